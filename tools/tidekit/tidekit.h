// Tide kit: a synthetic NP159 year for tests and the demo. Invented
// standard ports, the year's moon phases from the Moon's mean elongation
// and each day's tidal angles and factors of M2, S2, K1 and O1 at 00:00 UTC
// from the harmonic library's astronomical arguments.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace TideKit {

// Constituents in the order of the NP159 records.
enum { kM2, kS2, kK1, kO1, kConstituents };

struct KitPort {
  std::string number, name, country;
  double longitude = 0, latitude = 0;  // degrees
  int zone = 0;                        // signed hhmm, as the port file keeps it
  double meanLevel = 0;
  std::array<double, kConstituents> amplitude{};   // metres
  std::array<double, kConstituents> greenwich{};   // phase lag on UTC, degrees
  double f4 = 0, F4 = 0, f6 = 0, F6 = 0;           // shallow-water terms
  bool tableVi = false, seasonal = false, monthly = false;
};

const std::vector<KitPort>& Ports();
// The harmonic library's numbers of M2, S2, K1 and O1.
const std::array<int, kConstituents>& ConstituentNumbers();
// Speed in degrees per hour.
double Speed(int constituent);
// The port file's phase: referred to the port's zone time.
double ZonePhase(const KitPort& port, int constituent);

// The year's files: kind ("TAF", "MOON", "Part3", "TableVI", "Seasonal", "M2", "S2") -> bytes.
std::map<std::string, std::string> MakeYear(int year);
// Writes the year into `folder` ("<kind><yy>.DAT"); false with `error` set when a file fails.
bool WriteYear(const std::string& folder, int year, std::string* error);

}  // namespace TideKit
