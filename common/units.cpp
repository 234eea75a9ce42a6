/*
 * Turns the stored unit settings into a conversion factor and into the texts that name the unit.
 * The preference picks one of three tables and the conversion picks a row in it; for feet, the
 * imperial mode then scales the foot and supplies the name. The plain getters return the stored
 * numbers unchecked, and ChosenRow and Mode do the range checks, so table access should go through
 * them. Nothing is cached, so a changed setting takes effect at the next call.
 */
#include "common/units.h"

#include "common/settings.h"

// The stored conversion is an index into these rows, so moving a row changes what saved settings
// mean. The row counts stand in the header, and the texts must fit its fixed arrays with their
// terminators: 23, 20 and 10 characters.
const LengthUnitRow kMetricUnits[kMetricUnitRows] = {
    {"Metres", 1.0, "Metres", " m"},
    {"Kilometers", 1000.0, "Kilometers", "Km"},
    {"Germany Legal", 1.0000135965, "Metres", " m"},
};

const LengthUnitRow kNauticalUnits[kNauticalUnitRows] = {
    {"Nautical Mile", 1852.0, "Miles", "Nm"},
    {"Cable", 185.2, "Cable", "cbl"},
    {"Fathom", 1.8288, "Fathom", "fth"},
    {"Kilograms", 1.0, "Kilograms", "Kgs"},
    {"Imperial", 0.45359237, "Pounds", "Lbs"},
    {"Tons", 1.0, "Tonnes", "Tons"},
    {"Kips", 2.2046226218487757, "Kips/Sq. Inch", "Kips"},
    {"Kiilonewtons", 9.80665, "Kilonewtons", "kN"},
};

// Each factor is the length of that definition's foot in metres. The unit name and abbreviation
// here are not shown, because feet take theirs from the imperial mode.
const LengthUnitRow kFeetUnits[kFeetUnitRows] = {
    {"International", 0.3048, "Feet", "ft"},
    {"US Survey", 0.30480060960121924, "Feet", "ft"},
    {"British 1865", 0.30480083333333335, "Feet", "ft"},
    {"Benoit 1895A", 0.30483306666666665, "Feet", "ft"},
    {"Benoit 1895B", 0.30479973476327077, "Feet", "ft"},
    {"Sear 1922", 0.3047994715386762, "Feet", "ft"},
    {"Clarke", 0.304797265, "Feet", "ft"},
    {"Gold Coast", 0.304799710181509, "Feet", "ft"},
    {"Indian", 0.3047995104977167, "Feet", "ft"},
    {"Indian 1937", 0.30479841, "Feet", "ft"},
    {"Indian 1962", 0.3047996, "Feet", "ft"},
    {"Indian 1975", 0.3047995, "Feet", "ft"},
};

// Indexed by the stored imperial mode. The multiplier counts feet of the chosen definition, not
// metres.
const ImperialModeRow kImperialModeRows[kImperialModes] = {
    {1.0, "Feet", "Ft."},
    {3.0, "Yards", "Yds"},
    {0.66, "Links", "Lnk"},
    {66.0, "Chains", "Chn"},
};

namespace {

constexpr const char* kSection = "Units";

// The chosen row of the preferred group; a stored row outside the group
// falls back to the group's first row. Null for a group outside 0 to 2.
const LengthUnitRow* ChosenRow(int preference, int conversion) {
  const LengthUnitRow* rows = nullptr;
  int count = 0;
  switch (preference) {
    case UNITS_METRIC: rows = kMetricUnits; count = kMetricUnitRows; break;
    case UNITS_NAUTICAL: rows = kNauticalUnits; count = kNauticalUnitRows; break;
    case UNITS_FEET: rows = kFeetUnits; count = kFeetUnitRows; break;
    default: return nullptr;
  }
  // With metric preferred, a stored conversion of 7 lies past the three rows and gives Metres.
  return &rows[conversion >= 0 && conversion < count ? conversion : 0];
}

// Null for a mode outside the table: the factor then stays that of the plain foot, and the name
// and abbreviation are empty.
const ImperialModeRow* Mode(int mode) {
  return mode >= 0 && mode < kImperialModes ? &kImperialModeRows[mode] : nullptr;
}

}  // namespace

int GetUnitsPreference() { return CSettings::GetInt(kSection, "Units Preference", 0); }
int GetUnitsConversion() { return CSettings::GetInt(kSection, "Conversion", 0); }
int GetImperialMode() { return CSettings::GetInt(kSection, "Imperial Mode", 0); }
int GetUnitsDecimals() { return CSettings::GetInt(kSection, "No Dps", 3); }

// Returns the preference; either pointer may be null when the caller doesn't need that value.
int GetUnitsSettings(int* conversion, int* imperialMode) {
  const int preference = GetUnitsPreference();
  if (conversion) *conversion = GetUnitsConversion();
  if (imperialMode) *imperialMode = GetImperialMode();
  return preference;
}

double GetUnitsFactor() {
  int conversion = 0, mode = 0;
  const int preference = GetUnitsSettings(&conversion, &mode);
  const LengthUnitRow* row = ChosenRow(preference, conversion);
  double factor = row ? row->metresFactor : 0.0;
  // US Survey feet in chains: 0.3048006 * 66 gives about 20.11684 metres to the unit.
  if (preference == UNITS_FEET && Mode(mode)) factor *= Mode(mode)->multiplier;
  // An unknown group has no row and ends up here with 0; using 1 keeps lengths in metres and keeps
  // MetresToUnits from dividing by zero.
  return factor > 0.0 ? factor : 1.0;
}

// The factor is metres per unit, hence the division: 3704 metres in nautical miles is 3704 / 1852
// = 2.
double MetresToUnits(double metres) { return metres / GetUnitsFactor(); }

std::string GetUnitsDefinitionName() {
  int conversion = 0;
  const int preference = GetUnitsSettings(&conversion, nullptr);
  const LengthUnitRow* row = ChosenRow(preference, conversion);
  return row ? row->definitionName : "";
}

namespace {
// The unit name or abbreviation: the imperial mode's for feet, else the row's.
template <class RowText, class ModeText>
std::string UnitsText(RowText rowText, ModeText modeText) {
  int conversion = 0, mode = 0;
  const int preference = GetUnitsSettings(&conversion, &mode);
  // The mode is looked up without ChosenRow, so the foot definition has no part in this text.
  if (preference == UNITS_FEET) return Mode(mode) ? std::string(modeText(*Mode(mode))) : "";
  const LengthUnitRow* row = ChosenRow(preference, conversion);
  return row ? std::string(rowText(*row)) : "";
}
}  // namespace

std::string GetUnitsName() {
  // The two functions return pointers into the constant tables, and UnitsText copies the text into
  // a string.
  return UnitsText([](const LengthUnitRow& r) { return r.unitName; }, [](const ImperialModeRow& m) { return m.unitName; });
}

std::string GetUnitsAbbreviation() {
  return UnitsText([](const LengthUnitRow& r) { return r.abbreviation; },
                   [](const ImperialModeRow& m) { return m.abbreviation; });
}

std::string GetUnitsLongName() {
  if (GetUnitsPreference() == UNITS_FEET) return GetUnitsDefinitionName() + " " + GetUnitsName();
  return GetUnitsDefinitionName();
}
