/*
 * Turns metric values into numbers and texts in the user's units. The mode and decimals getters go
 * through Preference on each call, so a changed setting shows in the next text without a reload.
 * The format functions convert first, then round to the preferred decimals, then append the unit.
 * The nautical mile is the state they share: a latitude passed to a conversion that needs it
 * replaces the length for later calls that pass none.
 */
#include "plenara/units/plenara_units.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/number_format.h"
#include "common/settings.h"

namespace PlenaraUnits {

namespace {

constexpr const char* kUnits = "Units";
constexpr double kPoundsPerKilogram = 2.2046226218487757;
// WGS 84: first eccentricity squared, semi-major axis, one minute of arc.
constexpr double kE2 = 0.0066943799901413165;
constexpr double kA = 6378137.0;
constexpr double kArcMinute = 0.0002908882086657216;

struct NauticalMile {
  double metres = 1852.0;
  double latitude = 0.0;
  bool computed = false;
};
NauticalMile g_mile;


std::string Fixed(double value, int decimals) { return FixedText(value, decimals); }

// The mode comes from the settings store and may be any integer, so one outside the list gives an
// empty text: mode 4 of four texts yields "".
const char* Pick(int mode, std::initializer_list<const char*> texts) {
  return mode >= 0 && mode < static_cast<int>(texts.size()) ? texts.begin()[mode] : "";
}

}  // namespace

// An empty string marks a missing value, which GetInt alone could not tell from a stored default.
// Reading a preference can therefore write to the store.
int Preference(const char* section, const char* key, int defaultValue) {
  if (CSettings::GetString(section, key, "").empty()) {
    CSettings::WriteInt(section, key, defaultValue);
    return defaultValue;
  }
  return CSettings::GetInt(section, key, defaultValue);
}

std::string FixedText(double value, int decimals) {
  // Room for the longest result: sign, 309 integer digits, point and 60 decimals make 371
  // characters. The clamp on the decimals keeps that bound.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                               std::clamp(decimals, 0, 60));
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

// Weights sit at rows 3 and 4 and tensions at 5 to 7, so a row inserted before them in the table
// shifts these indexes.
const LengthUnitRow* WeightRows() { return &kNauticalUnits[3]; }
const LengthUnitRow* TensionRows() { return &kNauticalUnits[5]; }

double GetMetresPerUnit() { return GetUnitsFactor(); }

int GetTemperatureMode() { return Preference(kUnits, "Temperature Mode", 0); }
int GetPressureMode() { return Preference(kUnits, "Pressure Mode", 0); }
int GetWeightMode() { return Preference(kUnits, "Weight Mode", 0); }
int GetTensionMode() { return Preference(kUnits, "Tension Mode", 1); }
int GetRangeMode() { return Preference("Range Mode", "Mode", 0); }
int GetRangeDecimals() { return Preference("Range Mode", "Decimal Places", 3); }
int GetSpeedMode() { return Preference("Speed", "Mode", 3); }
int GetSpeedDecimals() { return Preference("Speed", "Decimal Places", 2); }

std::string RangeUnitText() { return Pick(GetRangeMode(), {"m.", "Km", "Nm", "Sm"}); }
std::string SpeedUnitText() { return Pick(GetSpeedMode(), {"Kts.", "mph", "kph", "m/s"}); }
std::string PressureUnitText() { return GetPressureMode() == 1 ? "KgCm" : "Bar"; }
std::string WeightUnitText() { return GetWeightMode() == 1 ? "Lbs" : "Kgs"; }
std::string TensionUnitText() {
  const int row = GetTensionMode();
  return row >= 0 && row < kTensionRows ? TensionRows()[row].abbreviation : "";
}

double CelsiusToFahrenheit(double celsius) { return celsius * 1.8 + 32.0; }
double KilogramsToPounds(double kilograms) { return kilograms * kPoundsPerKilogram; }
double GetTensionFactor(int row) { return row >= 0 && row < kTensionRows ? TensionRows()[row].metresFactor : 1.0; }
double ConvertTension(double tonnes) { return tonnes * GetTensionFactor(GetTensionMode()); }

double GetGravity(double latitude) {
  const double s = std::sin(latitude), s2 = s * s;
  return 9.780318 * (1.0 + 0.0052788 * s2 + 0.0000236 * s2 * s2);
}

double BarToKgPerCm2(double bar, double latitude) { return bar * 10.0 / GetGravity(latitude); }

void ComputeNauticalMile(double latitude) {
  g_mile.latitude = latitude;
  g_mile.computed = true;
  const double s = std::sin(latitude);
  const double b = 1.0 - kE2 * s * s;
  // The meridian's radius of curvature times one arc minute: about 1842.9 m at the equator and
  // 1861.6 m at the poles.
  g_mile.metres = (1.0 - kE2) * kA / std::pow(b, 1.5) * kArcMinute;
}

double GetNauticalMile(const double* latitude) {
  if (latitude) ComputeNauticalMile(*latitude);
  return g_mile.computed ? g_mile.metres : 1852.0;
}

void ResetNauticalMile() { g_mile = NauticalMile(); }

double MetresPerSecondToKnots(double metresPerSecond, const double* latitude) {
  return metresPerSecond * 3600.0 / GetNauticalMile(latitude);
}

double ConvertSpeed(double metresPerSecond, const double* latitude) {
  switch (GetSpeedMode()) {
    case 0: return MetresPerSecondToKnots(metresPerSecond, latitude);
    case 1: return metresPerSecond * 2.236936292054402;
    case 2: return metresPerSecond * 3.6;
    default: return metresPerSecond;
  }
}

std::string FormatSpeed(double metresPerSecond, bool showUnit, const double* latitude) {
  // The mark for no speed is tested before conversion, which would change it. Otherwise 10 m/s in
  // knots with a mile of 1852 m and two decimals reads "19.44 Kts.".
  if (metresPerSecond == -1.0) return "N/A";
  std::string text = Fixed(ConvertSpeed(metresPerSecond, latitude), GetSpeedDecimals());
  if (showUnit) text += " " + SpeedUnitText();
  return text;
}

double ConvertRange(double metres, const double* latitude) {
  // A zero returns before GetNauticalMile, so its latitude does not change the shared mile.
  if (metres == 0.0) return 0.0;
  switch (GetRangeMode()) {
    case 0: return metres;
    case 1: return metres * 0.001;
    case 2: return metres / GetNauticalMile(latitude);
    // Metres to feet, then feet to miles of 5280 feet: 1609.344 m gives 1.
    case 3: return metres * 3.280839895013123 * 0.0001893939393939394;
    default: return 0.0;
  }
}

// With three decimals, 1500 m in kilometres goes from "1.500" to "1.5Km".
std::string FormatRange(double metres, bool showUnit, const double* latitude) {
  std::string text =
      metres == -1.0 ? std::string("0") : TrimTrailingZeros(Fixed(ConvertRange(metres, latitude), GetRangeDecimals()));
  if (showUnit) text += RangeUnitText();
  return text;
}

}  // namespace PlenaraUnits
