// Astronomical arguments, equilibrium arguments, nodal factors and speeds
// against XTide's tables and against the speeds implied by the arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "sennix/constituents.h"
#include "sennix/prediction.h"
#include "testenv/test_env.h"
#include "xtide_tables.h"

namespace {

using namespace Sennix;

double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

TEST(SennixAstronomy, TimeArgumentAndDeltaT) {
  EXPECT_DOUBLE_EQ(CenturiesFromJ2000(2000, 1), -0.5 / 36525);
  EXPECT_NEAR(CenturiesFromJ2000(1999, 1), -365.5 / 36525, 1e-15);
  // 1 March 1900 (no leap day in 1900) and 31 December 2100.
  EXPECT_NEAR(CenturiesFromJ2000(1900, 60), (-36524.5 + 59) / 36525, 1e-12);
  EXPECT_NEAR(CenturiesFromJ2000(2100, 365), (36524.5 + 364) / 36525, 1e-12);
  EXPECT_EQ(DeltaTSeconds(1899), 0.0);
  EXPECT_DOUBLE_EQ(DeltaTSeconds(1900), (-3.9 + -2.87) / 2);
  EXPECT_DOUBLE_EQ(DeltaTSeconds(1981), (51.81 + 52.57) / 2);
  EXPECT_DOUBLE_EQ(DeltaTSeconds(1982), 51.95);
}

TEST(SennixAstronomy, FixedConstituents) {
  for (int year : {1900, 2004, 2100}) {
    ConstituentTable t;
    PrepareDay(100, year, t);
    EXPECT_EQ(t.V0[36], 0.0);
    EXPECT_EQ(t.f[36], 1.0);
    EXPECT_EQ(t.u[36], 0.0);
    EXPECT_EQ(t.V0[16], 180.0);
    EXPECT_DOUBLE_EQ(t.speed[115], 29.5284789 * 3.14159265358979323846 / 180);
    EXPECT_DOUBLE_EQ(t.speed[115], t.speed[34]);
    for (int j = 1; j <= kConstituentCount; ++j) {
      EXPECT_GE(t.V0[j], 0.0) << j;
      EXPECT_LT(t.V0[j], 360.0) << j;
      EXPECT_GE(t.u[j], 0.0) << j;
      EXPECT_LT(t.u[j], 360.0) << j;
      EXPECT_GT(t.f[j], 0.0) << j;
    }
  }
  EXPECT_EQ(Normalise360(360.0), 0.0);
  EXPECT_EQ(Normalise360(-30.0), 330.0);
  EXPECT_EQ(Normalise360(725.0), 5.0);
}

// Each speed is the species' multiple of 15 degrees per hour plus the rates
// of s, h, p and p1 weighted by the equilibrium argument's coefficients.
TEST(SennixAstronomy, SpeedsFollowFromTheArguments) {
  const double perHour = 1.0 / (36525.0 * 24.0);
  const double ds = 481267.8813 * perHour, dh = 36000.7698 * perHour;
  const double dp = 4069.0139 * perHour, dp1 = 1.7195 * perHour;
  double worst = 0;
  for (int j = 1; j <= kConstituentCount; ++j) {
    const ConstituentInfo& c = Constituent(j);
    const double fromArguments = c.s * ds + c.h * dh + c.p * dp + c.p1 * dp1;
    const double species = std::round((c.speedDegrees - fromArguments) / 15.0);
    // 111 and 112 carry p1 in their argument but not its rate (2e-6 degrees
    // per hour) in their speed; every other speed agrees to its last digits.
    const double tolerance = (j == 111 || j == 112) ? 2.5e-6 : 3e-7;
    EXPECT_NEAR(c.speedDegrees, species * 15.0 + fromArguments, tolerance) << "constituent " << j;
    worst = std::max(worst, std::fabs(c.speedDegrees - species * 15.0 - fromArguments));
    // The constant holds the hour angle and the quarter turns of the argument.
    EXPECT_EQ(c.constant % 90, 0) << j;
  }
  std::printf("largest speed difference from the arguments: %.2e degrees per hour\n", worst);
}

// XTide's V0+u holds V0 at 00:00 UTC on 1 January with u of the middle of the
// year (the nodal angle held for the whole year, as published tables do);
// f is for the middle of the year. Where XTide's plain name is another
// constituent, its variant of the same speed is compared (M1C, OQ2-HORN,
// KJ2-IHO). The constituents listed as defined otherwise take another nodal
// rule in XTide: L2 its exact formula against the series here, MP1 and SO1
// the factor of J1, KJ2-IHO and M1C factors of their own (M1C also the
// opposite sign).
TEST(SennixAstronomy, AgreesWithXtideTables) {
  REQUIRE_SHARED_DATA();
  const auto tables = SennixTest::ReadXtideTables(
      TestSupport::SharedData() / "tides/xtide_congen_speeds_equilibrium_nodefactors_1700-2100.txt");
  ASSERT_EQ(tables.firstYear, 1700);
  ASSERT_EQ(tables.years, 401);
  const std::set<std::string> definedOtherwise = {"M1", "L2", "MP1", "SO1", "KJ2"};
  int compared = 0;
  std::printf("%-4s %-8s %10s %9s %9s %6s %7s\n", "no.", "name", "dspeed", "V0+u(1/1)",
              "V0+u(mid)", "year", "f");
  for (int j = 1; j <= kConstituentCount; ++j) {
    const ConstituentInfo& c = Constituent(j);
    if (!*c.name) continue;
    const std::map<std::string, std::string> variants = {
        {"M1", "M1C"}, {"OQ2", "OQ2-HORN"}, {"KJ2", "KJ2-IHO"}};
    const std::string upper = SennixTest::UpperName(c.name);
    const auto variant = variants.find(upper);
    const auto it = tables.byName.find(variant == variants.end() ? upper : variant->second);
    ASSERT_NE(it, tables.byName.end()) << c.name;
    const auto& x = it->second;
    double worstStart = 0, worstArg = 0, worstF = 0;
    int worstYear = 0;
    for (int year = 1900; year <= 2100; ++year) {
      ConstituentTable start, middle;
      PrepareDay(1, year, start);
      PrepareDay(IsLeapYear(year) ? 183 : 182, year, middle);
      const int i = year - tables.firstYear;
      const double arg = AngleDifference(start.V0[j] + middle.u[j], x.equilibrium[i]);
      if (std::fabs(arg) > std::fabs(worstArg)) {
        worstArg = arg;
        worstYear = year;
      }
      const double startArg = AngleDifference(start.V0[j] + start.u[j], x.equilibrium[i]);
      if (std::fabs(startArg) > std::fabs(worstStart)) worstStart = startArg;
      worstF = std::max(worstF, std::fabs(middle.f[j] - x.nodeFactor[i]));
    }
    std::printf("%-4d %-8s %10.7f %9.3f %9.3f %6d %7.4f\n", j, it->first.c_str(),
                c.speedDegrees - x.speed, worstStart, worstArg, worstYear, worstF);
    if (definedOtherwise.count(SennixTest::UpperName(c.name))) continue;
    EXPECT_NEAR(c.speedDegrees, x.speed, 2e-7) << c.name;
    EXPECT_LE(std::fabs(worstArg), 0.5) << c.name << " in " << worstYear;
    EXPECT_LE(worstF, 0.005) << c.name;
    ++compared;
  }
  EXPECT_EQ(compared, 55);
}

}  // namespace
