// Reads the text form of XTide's constituent tables (speeds, equilibrium
// arguments at the start of each year, node factors at mid-year).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace SennixTest {

struct XtideConstituent {
  double speed = 0;                 // degrees per hour
  std::vector<double> equilibrium;  // V0+u, degrees, one per year
  std::vector<double> nodeFactor;   // f, one per year
};

struct XtideTables {
  int firstYear = 0;
  int years = 0;
  std::map<std::string, XtideConstituent> byName;
  std::vector<std::string> order;
};

// XTide spells every name in capitals ("MF" for Mf).
std::string UpperName(std::string name);

// Throws std::runtime_error when the file does not have the expected shape.
XtideTables ReadXtideTables(const std::filesystem::path& file);

}  // namespace SennixTest
