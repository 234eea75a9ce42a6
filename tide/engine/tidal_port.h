// One standard port of the NP159 method: its harmonic constants from the
// Part3 file, the tables the supplement files add, and its high and low
// waters once the engine has computed its curve.
#pragma once

#include <array>
#include <string>
#include <vector>

// One high or low water: time in the port's zone time, height in metres.
struct HiLowDef {
  double time = 0;
  double height = 0;
  char kind = 'H';  // 'H' high water, 'L' low water
};

// Thirteen monthly values (January .. December and the next January) and
// whether the file that holds them had a record for the port.
struct MonthlyTable {
  bool found = false;
  std::array<double, 13> values{};
};

class CTidalPort {
 public:
  CTidalPort() = default;

  // Empty texts, every number, flag and table zero, no high and low waters.
  void Reset();

  // Hours from the high water of the low-high-low run that holds the date
  // and time (port zone time), negative before it; 0 when no run holds it.
  double GetHoursFromHighWater(int dayOfYear, int year, double secondsOfDay) const;

  std::string m_Name;
  std::string m_Number;  // the key of every supplement file, matched without regard to case
  double m_Longitude = 0;  // radians
  double m_Latitude = 0;   // radians
  std::string m_Country;
  double m_Z0 = 0;  // mean level, metres
  double m_M2g = 0, m_M2H = 0;
  double m_S2g = 0, m_S2H = 0;
  double m_K1g = 0, m_K1H = 0;
  double m_O1g = 0, m_O1H = 0;
  double m_f4 = 0, m_F4 = 0;  // quarter-diurnal shallow-water correction
  double m_f6 = 0, m_F6 = 0;  // sixth-diurnal shallow-water correction
  double m_ZoneOffset = 0;    // seconds; UTC minus the port's zone time
  MonthlyTable m_SeasonalMeanLevel;
  MonthlyTable m_M2gByMonth;
  MonthlyTable m_M2HByMonth;
  MonthlyTable m_S2gByMonth;
  MonthlyTable m_S2HByMonth;
  // Shallow-water corrections (Table VI).
  bool m_HasTableVI = false;
  int m_SpringsLag = 0;  // days by which springs follow new and full moon
  double m_AverageMeanLevel = 0;
  std::array<double, 8> m_CorrectedMeanLevel{};  // 0 .. 7 days before or after springs
  std::vector<HiLowDef> m_HiLow;
};
