// Units: everything is computed and stored in nautical miles and knots; what
// the user sees is converted at the last moment into the chosen unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Units {

// Unit kinds, the first argument of the conversions and labels.
enum : int16_t { KindDistance = 0, KindSpeed = 1, KindBearing = 2 };

// The three choices: distance 0 NM, 1 statute miles, 2 km; speed 0 knots,
// 1 MPH, 2 KPH; bearing 0 true, 1 magnetic, 2 compass.
struct UnitsRecord {
  int16_t distance = 0;
  int16_t speed = 0;
  int16_t bearing = 0;
};

struct State {
  int16_t DistanceUnits = 0;
  int16_t SpeedUnits = 0;
  int16_t BearingUnits = 0;
};
State& S();
void Reset();

// Reads settings 20 to 22; a text that is not one of the exact names leaves
// that choice as it was.
void LoadUnits();
// Takes the three choices and stores them as settings 20, 21, 22.
void SetUnits(const UnitsRecord& units);
UnitsRecord GetUnits();
int16_t GetBearingUnits();
bool IsCompassBearings();

// The value (nautical miles or knots) in the chosen unit, formatted with a
// "0"/"#" pattern ("0.00", "##0.0"). Kinds other than 0 and 1 convert nothing.
std::string FormatInUnits(int16_t kind, float value, std::string_view format);
// The value (nautical miles or knots) in the chosen unit, unformatted.
float InDisplayUnits(int16_t kind, float value);
// The value, given in the chosen unit, in nautical miles or knots; the argument
// is replaced by the result too.
float ToNauticalUnits(int16_t kind, float& value);
// "NM"/"M"/"Km", "Kts"/"MPH"/"K/H", "°T"/"°M"/"°C" (Windows-1252); "" otherwise.
std::string UnitsLabel(int16_t kind);

}  // namespace Units
