// The 115 tidal constituents that a harmonics file can name: their speeds, and
// for one day their equilibrium arguments, nodal factors and nodal angles.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Sennix {

constexpr int kConstituentCount = 115;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 57.29577951;

// Mean longitudes in degrees, each in 0 to 360.
struct AstronomicalArguments {
  double s = 0;   // Moon
  double h = 0;   // Sun
  double p = 0;   // lunar perigee
  double N = 0;   // Moon's ascending node
  double p1 = 0;  // solar perigee
};

// Indexed 1 to 115; entry 0 is not used.
struct ConstituentTable {
  std::array<double, kConstituentCount + 1> speed{};  // radians per hour
  std::array<double, kConstituentCount + 1> V0{};     // degrees, 0 h of the day
  std::array<double, kConstituentCount + 1> f{};
  std::array<double, kConstituentCount + 1> u{};      // degrees
};

// The fixed definition of one constituent.
struct ConstituentInfo {
  const char* name;     // "" for the unnamed compounds
  double speedDegrees;  // degrees per hour
  int s, h, p, p1, constant;  // V0 = s·s + h·h + p·p + p1·p1 + constant
};
// number 1 to 115
const ConstituentInfo& Constituent(int number);

double Normalise360(double x);

// Delta T (seconds) as applied for a year.
double DeltaTSeconds(int year);
// Julian centuries from J2000.0 to 0 h of the day.
double CenturiesFromJ2000(int year, int dayOfYear);
AstronomicalArguments ComputeAstronomicalArguments(int year, int dayOfYear);
void ComputeEquilibriumArguments(const AstronomicalArguments& a, ConstituentTable& table);
void ComputeNodalFactors(const AstronomicalArguments& a, ConstituentTable& table);
void SetConstituentSpeeds(ConstituentTable& table);
// All of the above for one day.
void PrepareDay(int dayOfYear, int year, ConstituentTable& table);
// The same values for the listed constituents alone (numbers outside 1 to
// 115 are passed over); the table's other entries are left as they were.
void PrepareDay(int dayOfYear, int year, ConstituentTable& table, std::span<const int32_t> numbers);

}  // namespace Sennix
