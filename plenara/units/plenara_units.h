// The value texts of the grid library: lengths, ranges, speeds,
// temperatures, pressures, weights and tensions in the user's preferred
// units, from the preferences of the settings store. The nautical mile is a
// library-wide value: 1852 m until a latitude has been given, then the length
// of one minute of latitude there on WGS 84. Numbers in the texts use "."
// whatever the locale.
#pragma once

#include <string>

#include "common/units.h"

namespace PlenaraUnits {

// The weight rows (kilograms, pounds; factor: kilograms in one unit) and the
// tension rows (tonnes, kips, kilonewtons; factor: units in one tonne-force)
// of the unit table, after its length rows.
const LengthUnitRow* WeightRows();    // 2 rows
const LengthUnitRow* TensionRows();   // 3 rows
inline constexpr int kWeightRows = 2, kTensionRows = 3;

// An integer preference of the settings store; a missing one is written
// back with its default.
int Preference(const char* section, const char* key, int defaultValue);

// The value with `decimals` places ("%.*f" in the C locale: "." always).
std::string FixedText(double value, int decimals);

// Metres in one preferred length unit (1 when not positive).
double GetMetresPerUnit();

// Section "Units"; a missing value is written back with its default.
int GetTemperatureMode();  // 1 Fahrenheit, else Celsius
int GetPressureMode();     // 1 kg/cm2, else bar
int GetWeightMode();       // 1 pounds, else kilograms
int GetTensionMode();      // row of the tension group, default 1 (kips)
// "Range Mode" and "Speed": their "Mode" and "Decimal Places".
int GetRangeMode();        // 0 m, 1 km, 2 nautical miles, 3 statute miles
int GetRangeDecimals();    // default 3
int GetSpeedMode();        // 0 knots, 1 mph, 2 kph, 3 m/s (default)
int GetSpeedDecimals();    // default 2
std::string RangeUnitText();  // "m.", "Km", "Nm", "Sm"; "" for another mode
std::string SpeedUnitText();  // "Kts.", "mph", "kph", "m/s"
std::string PressureUnitText();  // "KgCm" or "Bar"
std::string WeightUnitText();    // "Lbs" or "Kgs"
std::string TensionUnitText();   // the abbreviation of the tension row

double CelsiusToFahrenheit(double celsius);
double KilogramsToPounds(double kilograms);
double GetTensionFactor(int row);  // 1 outside 0..2
double ConvertTension(double tonnes);
// Normal gravity at a latitude (radians), m/s2.
double GetGravity(double latitude);
double BarToKgPerCm2(double bar, double latitude);

// The nautical mile becomes one minute of latitude at `latitude` (radians).
void ComputeNauticalMile(double latitude);
// Computes it first when a latitude is given; 1852 until one ever was.
double GetNauticalMile(const double* latitude = nullptr);
// Forgets the computed nautical mile (1852 m again).
void ResetNauticalMile();

double MetresPerSecondToKnots(double metresPerSecond, const double* latitude = nullptr);
double ConvertSpeed(double metresPerSecond, const double* latitude = nullptr);
// "N/A" for -1; otherwise the converted speed with the speed decimals, and
// with `showUnit` a blank and the unit text.
std::string FormatSpeed(double metresPerSecond, bool showUnit, const double* latitude = nullptr);
double ConvertRange(double metres, const double* latitude = nullptr);
// "0" for -1; otherwise the converted range with the range decimals and its
// trailing zeros trimmed; with `showUnit` the unit text right after it.
std::string FormatRange(double metres, bool showUnit, const double* latitude = nullptr);

// A speed (m/s, -1 none) with its text, recomputed on every assignment.
class SpeedText {
 public:
  SpeedText() { Update(); }
  explicit SpeedText(double value, const double* latitude = nullptr) : m_value(value), m_latitude(latitude) {
    Update();
  }
  SpeedText(const SpeedText& other) : m_value(other.m_value), m_latitude(other.m_latitude) { Update(); }
  SpeedText& operator=(const SpeedText& other) {
    m_value = other.m_value;
    m_latitude = other.m_latitude;
    Update();
    return *this;
  }
  SpeedText& operator=(double value) {
    m_value = value;
    Update();
    return *this;
  }
  void SetLatitude(const double* latitude) { m_latitude = latitude; }
  double Value() const { return m_value; }
  const std::string& Text() const { return m_text; }

 private:
  void Update() { m_text = FormatSpeed(m_value, true, m_latitude); }
  double m_value = -1.0;
  const double* m_latitude = nullptr;
  std::string m_text;
};

}  // namespace PlenaraUnits
