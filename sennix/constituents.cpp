/*
 * Computes, for a given day, the starting phase V0, the nodal factor f, the nodal angle u and the
 * speed of each tidal constituent. Year and day become a time T in centuries, T gives five
 * astronomical angles, and those angles feed both V0 and the ten basic nodal corrections. The
 * definition table then says how each constituent combines the basic corrections. Constituent
 * numbers start at 1 while kTable starts at 0, so lookups subtract 1. In the results V0 and u are
 * in degrees, but speed is in radians per hour.
 */
#include "sennix/constituents.h"

#include <cmath>
#include <numbers>

namespace Sennix {
namespace {

// The constituents whose nodal corrections are computed directly; every
// other one combines them.
enum Basic { Mm, Mf, O1, K1, J1, OO1, M2, K2, M1, L2, kBasicCount };

// One basic correction and its weight. A weight of 0 marks the end of a term list, so a real term
// must not use it.
struct Term {
  Basic basic;
  double weight;  // power of f, multiple of u
};

// One row of kTable. The row's position fixes the constituent's number, so rows must not be
// reordered. Speed does not identify a row: L2 and the last row share speed and V0 but differ in
// their nodal terms.
struct Definition {
  const char* name;
  double speed;
  struct {
    int s, h, p, p1, constant;
  } v0;
  // The f and u lists are separate because a constituent taken away still multiplies f but
  // subtracts from u. 2SM2 has M2 with weight 1 for f and -1 for u; four M2 less one gives 5 for f
  // and 3 for u.
  Term fTerms[3];
  Term uTerms[3];
  // f = (f(M2)² + f(M2)³) / 2 in place of a product.
  bool meanSquareCube = false;
  int fCount() const { return Count(fTerms); }
  int uCount() const { return Count(uTerms); }
  // Counts the leading terms up to the first zero weight. Omitted terms are zero-initialised, so
  // an empty list counts 0 and leaves f at 1 or u at 0.
  static int Count(const Term (&t)[3]) {
    int n = 0;
    while (n < 3 && t[n].weight != 0) ++n;
    return n;
  }
};

// Speed in degrees per hour, V0 as s, h, p, p1 and a constant in degrees,
// f as a product of powers, u as a sum of multiples.
const Definition kTable[kConstituentCount] = {
    {"Sa", 0.0410686, {0, 1, 0, 0, 0}, {}, {}},
    {"Ssa", 0.0821373, {0, 2, 0, 0, 0}, {}, {}},
    {"Mm", 0.5443747, {1, 0, -1, 0, 0}, {{Mm, 1}}, {}},
    {"MSf", 1.0158958, {2, -2, 0, 0, 0}, {{M2, 1}}, {{M2, -1}}},
    {"Mf", 1.0980331, {2, 0, 0, 0, 0}, {{Mf, 1}}, {{Mf, 1}}},
    {"2Q1", 12.8542862, {-4, 1, 2, 0, 270}, {{O1, 1}}, {{O1, 1}}},
    {"SIG1", 12.9271398, {-4, 3, 0, 0, 270}, {{O1, 1}}, {{O1, 1}}},
    {"Q1", 13.3986609, {-3, 1, 1, 0, 270}, {{O1, 1}}, {{O1, 1}}},
    {"RHO1", 13.4715145, {-3, 3, -1, 0, 270}, {{O1, 1}}, {{O1, 1}}},
    {"O1", 13.9430356, {-2, 1, 0, 0, 270}, {{O1, 1}}, {{O1, 1}}},
    {"MP1", 14.0251729, {-2, 3, 0, 0, 90}, {{M2, 1}}, {{M2, 1}}},
    {"M1", 14.4920521, {-1, 1, 0, 0, 90}, {{M1, 1}}, {{M1, 1}}},
    {"CHI1", 14.5695476, {-1, 3, -1, 0, 90}, {{J1, 1}}, {{J1, 1}}},
    {"PI1", 14.9178647, {0, -2, 0, 1, 270}, {}, {}},
    {"P1", 14.9589314, {0, -1, 0, 0, 270}, {}, {}},
    {"S1", 15.0000000, {0, 0, 0, 0, 180}, {}, {}},
    {"K1", 15.0410686, {0, 1, 0, 0, 90}, {{K1, 1}}, {{K1, 1}}},
    {"PSI1", 15.0821353, {0, 2, 0, -1, 90}, {}, {}},
    {"PHI1", 15.1232059, {0, 3, 0, 0, 90}, {}, {}},
    {"THE1", 15.5125897, {1, -1, 1, 0, 90}, {{J1, 1}}, {{J1, 1}}},
    {"J1", 15.5854433, {1, 1, -1, 0, 90}, {{J1, 1}}, {{J1, 1}}},
    {"SO1", 16.0569644, {2, -1, 0, 0, 90}, {{O1, 1}}, {{O1, -1}}},
    {"OO1", 16.1391017, {2, 1, 0, 0, 90}, {{OO1, 1}}, {{OO1, 1}}},
    {"OQ2", 27.3416965, {-5, 2, 1, 0, 180}, {{O1, 2}}, {{O1, 2}}},
    {"MNS2", 27.4238337, {-5, 4, 1, 0, 0}, {{M2, 2}}, {{M2, 2}}},
    {"2N2", 27.8953548, {-4, 2, 2, 0, 0}, {{M2, 1}}, {{M2, 1}}},
    {"MU2", 27.9682084, {-4, 4, 0, 0, 0}, {{M2, 1}}, {{M2, 1}}},
    {"N2", 28.4397295, {-3, 2, 1, 0, 0}, {{M2, 1}}, {{M2, 1}}},
    {"NU2", 28.5125831, {-3, 4, -1, 0, 0}, {{M2, 1}}, {{M2, 1}}},
    {"OP2", 28.9019669, {-2, 0, 0, 0, 180}, {{O1, 1}}, {{O1, 1}}},
    {"M2", 28.9841042, {-2, 2, 0, 0, 0}, {{M2, 1}}, {{M2, 1}}},
    {"MKS2", 29.0662415, {-2, 4, 0, 0, 0}, {{M2, 1}, {K2, 1}}, {{M2, 1}, {K2, 1}}},
    {"LDA2", 29.4556253, {-1, 0, 1, 0, 180}, {{M2, 1}}, {{M2, 1}}},
    {"L2", 29.5284789, {-1, 2, -1, 0, 180}, {{L2, 1}}, {{L2, 1}}},
    {"T2", 29.9589333, {0, -1, 0, 1, 0}, {}, {}},
    {"S2", 30.0000000, {0, 0, 0, 0, 0}, {}, {}},
    {"R2", 30.0410667, {0, 1, 0, -1, 180}, {}, {}},
    {"K2", 30.0821373, {0, 2, 0, 0, 0}, {{K2, 1}}, {{K2, 1}}},
    {"MSN2", 30.5443747, {1, 0, -1, 0, 0}, {{M2, 2}}, {}},
    {"KJ2", 30.6265120, {1, 2, -1, 0, 180}, {{K1, 1}, {J1, 1}}, {{K1, 1}, {J1, 1}}},
    {"2SM2", 31.0158958, {2, -2, 0, 0, 0}, {{M2, 1}}, {{M2, -1}}},
    {"MO3", 42.9271398, {-4, 3, 0, 0, 270}, {{O1, 1}, {M2, 1}}, {{O1, 1}, {M2, 1}}},
    {"M3", 43.4761563, {-3, 3, 0, 0, 180}, {{M2, 1.5}}, {{M2, 1.5}}},
    {"SO3", 43.9430356, {-2, 1, 0, 0, 270}, {{O1, 1}}, {{O1, 1}}},
    {"MK3", 44.0251729, {-2, 3, 0, 0, 90}, {{K1, 1}, {M2, 1}}, {{K1, 1}, {M2, 1}}},
    {"SK3", 45.0410686, {0, 1, 0, 0, 90}, {{K1, 1}}, {{K1, 1}}},
    {"MN4", 57.4238337, {-5, 4, 1, 0, 0}, {{M2, 2}}, {{M2, 2}}},
    {"M4", 57.9682084, {-4, 4, 0, 0, 0}, {{M2, 2}}, {{M2, 2}}},
    {"SN4", 58.4397295, {-3, 2, 1, 0, 0}, {{M2, 1}}, {{M2, 1}}},
    {"MS4", 58.9841042, {-2, 2, 0, 0, 0}, {{M2, 1}}, {{M2, 1}}},
    {"MK4", 59.0662415, {-2, 4, 0, 0, 0}, {{M2, 1}, {K2, 1}}, {{M2, 1}, {K2, 1}}},
    {"S4", 60.0000000, {0, 0, 0, 0, 0}, {}, {}},
    {"SK4", 60.0821373, {0, 2, 0, 0, 0}, {{K2, 1}}, {{K2, 1}}},
    {"2MN6", 86.4079380, {-7, 6, 1, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"M6", 86.9523127, {-6, 6, 0, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"MSN6", 87.4238337, {-5, 4, 1, 0, 0}, {{M2, 2}}, {{M2, 2}}},
    {"2MS6", 87.9682084, {-4, 4, 0, 0, 0}, {{M2, 2}}, {{M2, 2}}},
    {"2MK6", 88.0503457, {-4, 6, 0, 0, 0}, {{M2, 2}, {K2, 1}}, {{M2, 2}, {K2, 1}}},
    {"2SM6", 88.9841042, {-2, 2, 0, 0, 0}, {{M2, 1}}, {{M2, 1}}},
    {"MSK6", 89.0662415, {-2, 4, 0, 0, 0}, {{M2, 1}, {K2, 1}}, {{M2, 1}, {K2, 1}}},
    {"", 26.4079379, {-7, 6, 1, 0, 0}, {}, {}},
    {"", 26.8701754, {-6, 4, 0, 0, 0}, {{M2, 3}, {K2, 1}}, {{M2, 3}, {K2, -1}}},
    {"", 26.9523127, {-6, 6, 0, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"", 27.5059710, {-5, 6, 1, 0, 0}, {{M2, 2}, {K2, 1}}, {{M2, 2}, {K2, 1}}},
    {"", 28.3575922, {-3, 0, 1, 0, 0}, {{M2, 1}, {K2, 1}}, {{M2, 1}, {K2, -1}}},
    {"", 29.9178627, {0, -2, 0, 0, 0}, {{K2, 1}}, {{K2, -1}}},
    {"", 31.0887494, {2, 0, -2, 0, 0}, {{M2, 4}}, {}},
    {"", 42.3827651, {-5, 3, 1, 0, 270}, {{O1, 1}, {M2, 1}}, {{O1, 1}, {M2, 1}}},
    {"", 43.0092770, {-4, 5, 0, 0, 90}, {{M2, 2}}, {{M2, 2}}},
    {"", 44.5695475, {-1, 3, -1, 0, 90}, {{O1, 1}, {M2, 2}}, {{O1, -1}, {M2, 2}}},
    {"", 56.8701754, {-6, 4, 0, 0, 0}, {{M2, 3}, {K2, 1}}, {{M2, 3}, {K2, -1}}},
    {"", 56.9523127, {-6, 6, 0, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"", 57.8860711, {-4, 2, 0, 0, 0}, {{M2, 2}, {K2, 1}}, {{M2, 2}, {K2, -1}}},
    {"", 71.9112441, {-6, 5, 0, 0, 270}, {{K1, 1}, {M2, 3}}, {{K1, -1}, {M2, 3}}},
    {"", 72.4602605, {-5, 5, 0, 0, 180}, {}, {{M2, 2.5}}, true},
    {"", 73.0092771, {-4, 5, 0, 0, 90}, {{O1, 1}, {M2, 3}}, {{O1, -1}, {M2, 3}}},
    {"", 84.8476674, {-10, 8, 2, 0, 0}, {{M2, 4}}, {{M2, 4}}},
    {"", 85.3920422, {-9, 8, 1, 0, 0}, {{M2, 4}}, {{M2, 4}}},
    {"", 85.8542795, {-8, 6, 0, 0, 0}, {{M2, 4}, {K2, 1}}, {{M2, 4}, {K2, -1}}},
    {"", 85.9364168, {-8, 8, 0, 0, 0}, {{M2, 4}}, {{M2, 4}}},
    {"", 86.3258006, {-7, 4, 1, 0, 0}, {{M2, 3}, {K2, 1}}, {{M2, 3}, {K2, -1}}},
    {"", 86.4807915, {-7, 8, -1, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"", 86.8701754, {-6, 4, 0, 0, 0}, {{M2, 3}, {K2, 1}}, {{M2, 3}, {K2, -1}}},
    {"", 87.4966873, {-5, 6, -1, 0, 0}, {{M2, 5}}, {{M2, 3}}},
    {"", 88.5125832, {-3, 4, -1, 0, 0}, {{M2, 4}}, {{M2, 2}}},
    {"", 88.5947204, {-3, 6, -1, 0, 180}, {{M2, 1}, {L2, 1}, {K2, 1}}, {{M2, 1}, {L2, 1}, {K2, 1}}},
    {"", 114.8476674, {-10, 8, 2, 0, 0}, {{M2, 4}}, {{M2, 4}}},
    {"", 115.3920422, {-9, 8, 1, 0, 0}, {{M2, 4}}, {{M2, 4}}},
    {"", 115.9364168, {-8, 8, 0, 0, 0}, {{M2, 4}}, {{M2, 4}}},
    {"", 116.4079379, {-7, 6, 1, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"", 116.9523127, {-6, 6, 0, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"", 117.0344500, {-6, 8, 0, 0, 0}, {{M2, 3}, {K2, 1}}, {{M2, 3}, {K2, 1}}},
    {"", 117.5059710, {-5, 6, 1, 0, 0}, {{M2, 2}, {K2, 1}}, {{M2, 2}, {K2, 1}}},
    {"", 117.9682084, {-4, 4, 0, 0, 0}, {{M2, 2}}, {{M2, 2}}},
    {"", 118.0503457, {-4, 6, 0, 0, 0}, {{M2, 2}, {K2, 1}}, {{M2, 2}, {K2, 1}}},
    {"", 145.9364168, {-8, 8, 0, 0, 0}, {{M2, 4}}, {{M2, 4}}},
    {"", 146.9523127, {-6, 6, 0, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"", 174.3761463, {-11, 10, 1, 0, 0}, {{M2, 5}}, {{M2, 5}}},
    {"", 174.9205210, {-10, 10, 0, 0, 0}, {{M2, 5}}, {{M2, 5}}},
    {"", 175.9364168, {-8, 8, 0, 0, 0}, {{M2, 4}}, {{M2, 4}}},
    {"", 27.4966873, {-5, 6, -1, 0, 0}, {{M2, 2}}, {{M2, 2}}},
    {"", 27.8860711, {-4, 2, 0, 0, 0}, {{M2, 2}, {K2, 1}}, {{M2, 2}, {K2, -1}}},
    {"", 28.9430356, {-2, 1, 0, 0, 0}, {}, {}},
    {"", 29.0251728, {-2, 3, 0, 0, 0}, {}, {}},
    {"", 30.4715211, {1, -2, 1, 0, 0}, {}, {}},
    {"", 31.0980331, {2, 0, 0, 0, 0}, {{M2, 1}, {K2, 1}}, {{M2, -1}, {K2, 1}}},
    {"", 56.4079379, {-7, 6, 1, 0, 0}, {{M2, 3}}, {{M2, 3}}},
    {"", 57.4966873, {-5, 6, -1, 0, 0}, {{M2, 2}}, {{M2, 2}}},
    {"", 58.5125830, {-3, 4, -1, 0, 0}, {}, {}},
    {"", 59.5284789, {-1, 2, -1, 0, 180}, {{M2, 3}}, {{M2, 1}}},
    {"", 28.3986609, {-3, 1, 1, 1, 0}, {}, {}},
    {"", 28.4807981, {-3, 3, 1, -1, 0}, {}, {}},
    {"", 72.9271398, {-4, 3, 0, 0, 0}, {{O1, 1}, {M2, 1}}, {{O1, 1}, {M2, 1}}},
    {"", 74.0251728, {-2, 3, 0, 0, 0}, {{K1, 1}, {M2, 1}}, {{K1, 1}, {M2, 1}}},
    {"", 29.5284789, {-1, 2, -1, 0, 180}, {{M2, 3}}, {{M2, 1}}},
};

// Delta T at the start of each year from 1900 to 1982, seconds.
constexpr double kDeltaT[83] = {
    -3.9,  -2.87, -0.58, 0.71,  1.8,   3.08,  4.63,  5.86,  7.21,  8.58,  10.5,  12.1,
    12.49, 14.41, 15.59, 15.81, 17.52, 19.01, 18.39, 19.55, 20.36, 21.01, 21.81, 21.76,
    22.35, 22.68, 22.94, 22.93, 22.69, 22.94, 23.2,  23.31, 23.63, 23.47, 23.68, 23.62,
    23.53, 23.59, 23.99, 23.8,  24.2,  24.99, 24.97, 25.72, 26.21, 26.37, 26.89, 27.68,
    28.13, 28.94, 29.42, 29.66, 30.29, 30.96, 31.09, 31.59, 31.52, 31.92, 32.45, 32.91,
    33.39, 33.8,  34.23, 34.73, 35.4,  36.14, 36.99, 37.87, 38.75, 39.7,  40.7,  41.68,
    42.82, 43.96, 45,    45.98, 47,    48.03, 49.1,  50.1,  50.97, 51.81, 52.57};

// atan(Y / X) in the half-plane of X: the angle of (X, Y) in radians.
double AngleOf(double x, double y) {
  // atan alone covers only -90 to 90 degrees. For (-1, 1) it gives -45 degrees, and the half turn
  // added for a negative x makes that 135. x and y must not both be 0, as 0/0 has no angle.
  double u = std::atan(y / x);
  if (x < 0) u += std::numbers::pi;
  return u;
}

}  // namespace

const ConstituentInfo& Constituent(int number) {
  // Built once, at the first call, and then shared, so the returned reference stays valid. The
  // number must lie in 1 to kConstituentCount, as it is not checked here.
  static const auto infos = [] {
    std::array<ConstituentInfo, kConstituentCount> a{};
    for (int i = 0; i < kConstituentCount; ++i) {
      const Definition& d = kTable[i];
      a[i] = {d.name, d.speed, d.v0.s, d.v0.h, d.v0.p, d.v0.p1, d.v0.constant};
    }
    return a;
  }();
  return infos[number - 1];
}

double Normalise360(double x) {
  // Taking 360 from infinity leaves infinity, so without this return the loop below would never
  // end. NaN also comes back unchanged.
  if (!std::isfinite(x)) return x;
  // fmod keeps the sign of x: -725 becomes -5, and the last loop adds one turn to give 355. Taking
  // whole turns off first keeps the loops short for large angles.
  if (x >= 360.0 || x < 0.0) x = std::fmod(x, 360.0);  // whole turns at once
  while (x >= 360.0) x -= 360.0;
  while (x < 0.0) x += 360.0;
  return x;
}

double DeltaTSeconds(int year) {
  if (year <= 1899) return 0.0;
  // The mean of this year's start and the next one's stands for the whole year: 1900 gives (-3.9 -
  // 2.87) / 2 = -3.385 seconds. The year 1981 reads the last entry, index 82, so the table can
  // serve no later year.
  if (year <= 1981) return (kDeltaT[year - 1900] + kDeltaT[year - 1899]) / 2.0;
  // Later years follow a straight line: 1982 gives 50.5 + 0.725 * 2 = 51.95 seconds.
  return 50.5 + 0.725 * (year - 1980);
}

// Counts days from noon on 1 January 2000, in centuries of 36525 days. The 1.5 puts the result at
// midnight starting the day, so day 1 of 2000 gives -0.5 / 36525.
double CenturiesFromJ2000(int year, int dayOfYear) {
  const int c = year / 100;
  const int y = year - 100 * c;
  // Corrects for Gregorian centuries that have 36524 days instead of 36525. It gives 1 for 1900, 0
  // for 2000 and 2100, and -1 for 2200. Integer division rounds towards zero, so centuries before
  // and after 2000 need different forms.
  const int e = c < 20 ? (c - 20) / 4 + 20 - c : (c - 17) / 4 + 20 - c;
  // Days from the start of the century to the start of year y. The last term is the leap day of
  // the century year itself, present only when c divides by 4: 2001 gives 365 + 0 + 1 = 366.
  const int g = y == 0 ? 0 : 365 * y + (y - 1) / 4 + (c % 4 == 0 ? 1 : 0);
  return (e + g + dayOfYear - 1.5) / 36525.0 + (c - 20);
}

AstronomicalArguments ComputeAstronomicalArguments(int year, int dayOfYear) {
  const double T = CenturiesFromJ2000(year, dayOfYear);
  const double T2 = T * T;
  // Delta T is scaled to millionths, so 52.19 seconds adds 152 * 0.00005219, about 0.008 degrees,
  // to s.
  const double d = DeltaTSeconds(year) * 0.000001;
  AstronomicalArguments a;
  // s advances by 481267.8813 / 36525, about 13.18 degrees a day, so the raw sums reach many turns
  // and each angle is wrapped.
  a.s = Normalise360(218.3165 + 481267.8813 * T - 0.0016 * T2 + 152 * d);
  a.h = Normalise360(280.4661 + 36000.7698 * T + 0.0003 * T2 + 11 * d);
  a.p = Normalise360(83.3535 + 4069.0139 * T - 0.0103 * T2 + d);
  a.N = Normalise360(125.0445 - 1934.1363 * T + 0.0021 * T2 - d);
  a.p1 = Normalise360(282.9384 + 1.7195 * T + 0.0005 * T2);
  return a;
}

namespace {

// The nodal factors (f) and angles (u, radians) of the ten basic constituents.
struct BasicFactors {
  std::array<double, kBasicCount> f{};
  std::array<double, kBasicCount> u{};
};

BasicFactors ComputeBasicFactors(const AstronomicalArguments& a) {
  // The arguments are held in degrees, while the standard cosine and sine take radians.
  const double N = a.N * kDegToRad;
  const double p = a.p * kDegToRad;
  // Each cosine and sine of the node is taken once for all the series.
  const double cN = std::cos(N), c2N = std::cos(2 * N), c3N = std::cos(3 * N);
  const double sN = std::sin(N), s2N = std::sin(2 * N), s3N = std::sin(3 * N);
  BasicFactors b;
  auto& f = b.f;
  auto& u = b.u;
  // The series depend on N alone, and u comes out in radians. With N = 0, f[M2] is 1.0004 - 0.0373
  // + 0.0002 = 0.9633 and u[M2] is 0; with N = 180 degrees, f[M2] rises to 1.0379.
  f[Mm] = 1 - 0.13 * cN + 0.0013 * c2N;
  u[Mm] = 0;
  f[Mf] = 1.0429 + 0.4135 * cN - 0.004 * c2N;
  u[Mf] = -0.4143 * sN + 0.0468 * s2N - 0.0066 * s3N;
  f[O1] = 1.0089 + 0.1871 * cN - 0.0147 * c2N + 0.0014 * c3N;
  u[O1] = 0.1885 * sN - 0.0234 * s2N + 0.0033 * s3N;
  f[K1] = 1.006 + 0.115 * cN - 0.0088 * c2N + 0.0006 * c3N;
  u[K1] = -0.1546 * sN + 0.0119 * s2N - 0.0012 * s3N;
  f[J1] = 1.0129 + 0.1676 * cN - 0.017 * c2N + 0.0016 * c3N;
  u[J1] = -0.2258 * sN + 0.0234 * s2N - 0.0033 * s3N;
  f[OO1] = 1.1027 + 0.6504 * cN + 0.0317 * c2N - 0.0014 * c3N;
  u[OO1] = -0.6402 * sN + 0.0702 * s2N - 0.0099 * s3N;
  f[M2] = 1.0004 - 0.0373 * cN + 0.0002 * c2N;
  u[M2] = -0.0374 * sN;
  f[K2] = 1.0241 + 0.2863 * cN + 0.0083 * c2N - 0.0015 * c3N;
  u[K2] = -0.3096 * sN + 0.0119 * s2N - 0.0007 * s3N;
  {
    // M1 takes the length and angle of a vector that depends on p as well as N. Here x can be
    // negative, which is why AngleOf must choose the half-plane. The length stays between 0.8 and
    // 2.4, so x and y are never both 0.
    const double x = 2 * std::cos(p) + 0.4 * std::cos(p - N);
    const double y = std::sin(p) + 0.2 * std::sin(p - N);
    f[M1] = std::sqrt(x * x + y * y);
    u[M1] = AngleOf(x, y);
  }
  {
    // The cosine weights add up to 0.4133, so x stays above 0.58 and the division in AngleOf
    // cannot meet a zero.
    const double x = 1 - 0.2505 * std::cos(2 * p) - 0.1102 * std::cos(2 * p - N) -
                     0.0156 * std::cos(2 * p - 2 * N) - 0.037 * cN;
    const double y = -0.2505 * std::sin(2 * p) - 0.1102 * std::sin(2 * p - N) -
                     0.0156 * std::sin(2 * p - 2 * N) - 0.037 * sN;
    f[L2] = std::sqrt(x * x + y * y);
    u[L2] = AngleOf(x, y);
  }
  return b;
}

// f and u of constituent j from the basic ones.
void CombineNodalFactors(const BasicFactors& b, int j, ConstituentTable& table) {
  const Definition& d = kTable[j - 1];
  // Starting from 1 lets a constituent without f terms keep an uncorrected amplitude. M3 uses the
  // power 1.5 of f(M2), while MKS2 multiplies f(M2) by f(K2).
  double fj = 1.0;
  for (int i = 0; i < d.fCount(); ++i) {
    const Term& t = d.fTerms[i];
    // A plain factor needs no power (the power of 1 is the factor itself).
    fj *= t.weight == 1 ? b.f[t.basic] : std::pow(b.f[t.basic], t.weight);
  }
  // Replaces the product, which is still 1 because the flagged row has no f terms. With f(M2) =
  // 1.0379 the result is (1.0772 + 1.1181) / 2, about 1.0976.
  if (d.meanSquareCube) fj = (b.f[M2] * b.f[M2] + b.f[M2] * b.f[M2] * b.f[M2]) / 2.0;
  double uj = 0.0;
  for (int i = 0; i < d.uCount(); ++i) uj += d.uTerms[i].weight * b.u[d.uTerms[i].basic];
  table.f[j] = fj;
  // The sum is in radians and is converted before wrapping. With N = 90 degrees, u(M2) is -0.0374,
  // about -2.14 degrees, stored as 357.86; MSf, with weight -1, gets 2.14.
  table.u[j] = Normalise360(uj * kRadToDeg);
}

// Adds whole multiples of the angles and a constant phase. For M2, s = 100 and h = 40 give -200 +
// 80 = -120, stored as 240. The angles belong to midnight, so no hour enters here.
double EquilibriumArgument(const AstronomicalArguments& a, int j) {
  const auto& v = kTable[j - 1].v0;
  return Normalise360(v.s * a.s + v.h * a.h + v.p * a.p + v.p1 * a.p1 + v.constant);
}

}  // namespace

void ComputeEquilibriumArguments(const AstronomicalArguments& a, ConstituentTable& table) {
  // Fills slots 1 to kConstituentCount and leaves slot 0 alone, as the two loops below do.
  for (int j = 1; j <= kConstituentCount; ++j) table.V0[j] = EquilibriumArgument(a, j);
}

void ComputeNodalFactors(const AstronomicalArguments& a, ConstituentTable& table) {
  // The basic factors are worked out once and reused for the whole table, as they depend only on
  // the day's angles.
  const BasicFactors b = ComputeBasicFactors(a);
  for (int j = 1; j <= kConstituentCount; ++j) CombineNodalFactors(b, j, table);
}

void SetConstituentSpeeds(ConstituentTable& table) {
  // Speeds do not depend on the day. M2's 28.9841042 degrees per hour becomes about 0.5059 radians
  // per hour, so code that adds V0 or u to speed times hours must first bring them to one unit.
  for (int j = 1; j <= kConstituentCount; ++j) table.speed[j] = kTable[j - 1].speed * kDegToRad;
}

void PrepareDay(int dayOfYear, int year, ConstituentTable& table) {
  // Day and year change places in this call. Both are int, so the compiler would not report a
  // swap.
  const AstronomicalArguments a = ComputeAstronomicalArguments(year, dayOfYear);
  ComputeEquilibriumArguments(a, table);
  ComputeNodalFactors(a, table);
  SetConstituentSpeeds(table);
}

// Does the same work for the listed constituents only, through the same helpers, so their values
// match those of the full version. Slots not listed keep what they held before, and a repeated
// number just writes the same values again.
void PrepareDay(int dayOfYear, int year, ConstituentTable& table, std::span<const int32_t> numbers) {
  const AstronomicalArguments a = ComputeAstronomicalArguments(year, dayOfYear);
  const BasicFactors b = ComputeBasicFactors(a);
  for (const int32_t j : numbers) {
    // Numbers outside the table are skipped, since j - 1 would otherwise index past either end of
    // kTable.
    if (j < 1 || j > kConstituentCount) continue;
    table.V0[j] = EquilibriumArgument(a, j);
    CombineNodalFactors(b, j, table);
    table.speed[j] = kTable[j - 1].speed * kDegToRad;
  }
}

}  // namespace Sennix
