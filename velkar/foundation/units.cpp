/*
 * Keeps the user's three unit choices in one shared State and converts, formats and labels values
 * by them. LoadUnits fills the state from the registry and SetUnits changes both together. The
 * conversions read the state at each call, so a new choice takes effect at once.
 */
#include "velkar/foundation/units.h"

#include <charconv>

#include "platform/vbnum.h"
#include "velkar/foundation/registry.h"

namespace Units {
namespace {

const char* const kDistanceNames[] = {"NauticalMiles", "StatuteMiles", "Kilometres"};
const char* const kSpeedNames[] = {"Knots", "MPH", "KPH"};
const char* const kBearingNames[] = {"True", "Magnetic", "Compass"};

// Compares exactly, including case, and leaves the choice untouched when nothing matches.
void Lookup(const std::string& text, const char* const (&names)[3], int16_t& choice) {
  for (int i = 0; i < 3; ++i)
    if (text == names[i]) choice = i;
}

// A choice outside 0 to 2 gives "", which Lookup matches to no name when the setting is read back.
const char* NameOf(const char* const (&names)[3], int16_t choice) {
  return (choice >= 0 && choice < 3) ? names[choice] : "";
}

// A single-precision value as the number formatting sees it: the runtime
// turns a Single into its 7-significant-digit decimal before it rounds to the
// pattern, so 2.675 (held as 2.67499995) shows as "2.68" with "0.00".
double SingleValue(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                 std::chars_format::general, 7).ptr;
  // Starts as the plain value, so a failed parse still returns a number.
  double shown = value;
  std::from_chars(text, end, shown);
  return shown;
}

// The -1 for an unknown kind is what makes UnitsLabel return "".
int16_t ChoiceOf(int16_t kind) {
  if (kind == KindDistance) return S().DistanceUnits;
  if (kind == KindSpeed) return S().SpeedUnits;
  if (kind == KindBearing) return S().BearingUnits;
  return -1;
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

void LoadUnits() {
  State& s = S();
  Lookup(Registry::ReadSetting(Registry::Setting::UnitsDistance), kDistanceNames, s.DistanceUnits);
  Lookup(Registry::ReadSetting(Registry::Setting::UnitsSpeed), kSpeedNames, s.SpeedUnits);
  Lookup(Registry::ReadSetting(Registry::Setting::UnitsAngle), kBearingNames, s.BearingUnits);
}

void SetUnits(const UnitsRecord& units) {
  State& s = S();
  s.DistanceUnits = units.distance;
  s.SpeedUnits = units.speed;
  s.BearingUnits = units.bearing;
  Registry::WriteSetting(Registry::Setting::UnitsDistance, NameOf(kDistanceNames, s.DistanceUnits));
  Registry::WriteSetting(Registry::Setting::UnitsSpeed, NameOf(kSpeedNames, s.SpeedUnits));
  Registry::WriteSetting(Registry::Setting::UnitsAngle, NameOf(kBearingNames, s.BearingUnits));
}

UnitsRecord GetUnits() { return {S().DistanceUnits, S().SpeedUnits, S().BearingUnits}; }

int16_t GetBearingUnits() { return S().BearingUnits; }

bool IsCompassBearings() { return S().BearingUnits == 2; }

// 10 nautical miles become about 11.508 statute miles (10 x 1852 / 1609.3) or 18.52 km. Choice 0
// leaves the value as it is.
float InDisplayUnits(int16_t kind, float value) {
  if (kind == KindDistance || kind == KindSpeed) {
    const int16_t choice = ChoiceOf(kind);
    if (choice == 1) value = static_cast<float>(value * (1852.0 / 1609.3));
    else if (choice == 2) value = static_cast<float>(value * (1852.0 / 1000.0));
  }
  return value;
}

std::string FormatInUnits(int16_t kind, float value, std::string_view format) {
  return Vb::Format(SingleValue(InDisplayUnits(kind, value)), format);
}

// The factors are the inverses of those in InDisplayUnits, rounded: 10 km give 5.399568. Because
// the argument is overwritten, a second call on the same variable converts it again.
float ToNauticalUnits(int16_t kind, float& value) {
  if (kind == KindDistance || kind == KindSpeed) {
    const int16_t choice = ChoiceOf(kind);
    if (choice == 1) value = value * 0.8689525f;
    else if (choice == 2) value = value * 0.5399568f;
  }
  return value;
}

std::string UnitsLabel(int16_t kind) {
  // The last label is split in two literals because C is a hex digit and would otherwise be read
  // as part of the \xB0 escape.
  static const char* const labels[3][3] = {
      {"NM", "M", "Km"},
      {"Kts", "MPH", "K/H"},
      {"\xB0T", "\xB0M", "\xB0" "C"},
  };
  const int16_t choice = ChoiceOf(kind);
  if (kind < 0 || kind > 2 || choice < 0 || choice > 2) return "";
  return labels[kind][choice];
}

}  // namespace Units
