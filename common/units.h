// The units preference: the one length unit in which the program shows every
// length, read afresh from section "Units" of the settings store at each call.
#pragma once

#include <string>

struct LengthUnitRow {
  char definitionName[24];
  double metresFactor;
  char unitName[21];
  char abbreviation[11];
};

enum UnitsGroup { UNITS_METRIC = 0, UNITS_NAUTICAL = 1, UNITS_FEET = 2 };

inline constexpr int kMetricUnitRows = 3;
inline constexpr int kNauticalUnitRows = 8;
inline constexpr int kFeetUnitRows = 12;
extern const LengthUnitRow kMetricUnits[kMetricUnitRows];
extern const LengthUnitRow kNauticalUnits[kNauticalUnitRows];
extern const LengthUnitRow kFeetUnits[kFeetUnitRows];

struct ImperialModeRow {
  double multiplier;
  const char* unitName;
  const char* abbreviation;
};
inline constexpr int kImperialModes = 4;
extern const ImperialModeRow kImperialModeRows[kImperialModes];

int GetUnitsPreference();
int GetUnitsConversion();
int GetImperialMode();
int GetUnitsDecimals();
int GetUnitsSettings(int* conversion, int* imperialMode);
double GetUnitsFactor();
double MetresToUnits(double metres);
std::string GetUnitsDefinitionName();
std::string GetUnitsName();
std::string GetUnitsAbbreviation();
// The long form the units static shows: the definition name, and for feet
// "definition unit" ("US Survey Chains").
std::string GetUnitsLongName();
