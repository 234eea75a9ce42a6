// The engine over the tide kit's year: its harmonic sum against the harmonic
// library's prediction from the same constants, and the consistency of its
// high and low waters, hours from high water and springs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "common/clock_functions.h"
#include "tide_kit_test.h"
#include "sennix/harmonic_model.h"
#include "sennix/prediction.h"
#include "tide/engine/np159.h"
#include "tide/engine/np159_records.h"
#include "tide/yearcheck/taf_year.h"
#include "tools/tidekit/tidekit.h"
#include "xtide_tables.h"

namespace {

constexpr int kYear = 2026;

class TideKitYearTest : public TideKitTest {
 protected:
  void SetUp() override {
    TideKitTest::SetUp();
    UseKitYear(QDate(kYear, 6, 1), QTime(12, 0));
  }
  static const TideKit::KitPort& Kit(const std::string& number) {
    for (const auto& p : TideKit::Ports())
      if (p.number == number) return p;
    throw std::runtime_error("no kit port " + number);
  }
};

// Every minute of the year, in the port's zone time, against the harmonic
// library summing the same four constituents (Greenwich phases, UTC) at the
// same instant.
TEST_F(TideKitYearTest, HarmonicSumAgreesWithTheHarmonicLibrary) {
  CNP159 engine;
  ASSERT_EQ(engine.m_Year, kYear);
  for (const char* number : {"9001", "9003"}) {
    int index = 0;
    const CTidalPort* port = engine.FindPort(number, index);
    ASSERT_TRUE(port) << number;
    const TideKit::KitPort& kit = Kit(number);

    Sennix::HarmonicModel& model = Sennix::Model();
    model.header.n = TideKit::kConstituents;
    model.header.numbers.assign(TideKit::ConstituentNumbers().begin(), TideKit::ConstituentNumbers().end());
    model.site.constituents.assign(TideKit::kConstituents, {});
    for (int c = 0; c < TideKit::kConstituents; ++c) {
      model.site.constituents[c].v[0] = kit.amplitude[c];
      model.site.constituents[c].v[1] = kit.greenwich[c];
    }
    model.site.meanLevel = kit.meanLevel;
    model.request = {};
    model.cacheDay = 0;

    double worst = 0, worstAt = 0;
    for (double t = engine.m_YearStart; t < engine.m_YearEnd; t += 60) {
      int day = 0, year = 0;
      double seconds = 0;
      SecondsToDate(t, &day, &year, &seconds);
      const double ours = engine.GetHeight(day, year, seconds, port);
      ASSERT_TRUE(HasHeight(ours)) << number << " " << day;

      SecondsToDate(t + port->m_ZoneOffset, &day, &year, &seconds);
      int dayOfMonth = 0;
      model.request.month = MonthOfDayOfYear(day, year, &dayOfMonth);
      model.request.day = dayOfMonth;
      model.request.year = year;
      const int minutes = static_cast<int>(std::lround(seconds / 60));
      model.request.hour = minutes / 60;
      model.request.minute = minutes % 60;
      const double theirs = Sennix::PredictHeight(model);
      if (std::fabs(ours - theirs) > worst) {
        worst = std::fabs(ours - theirs);
        worstAt = t;
      }
    }
    EXPECT_LT(worst, 0.001) << number << " worst at " << worstAt;
  }
}

TEST_F(TideKitYearTest, HighAndLowWatersAreConsistent) {
  CNP159 engine;
  for (const auto& kit : TideKit::Ports()) {
    int index = 0;
    CTidalPort* port = engine.FindPort(kit.number.c_str(), index);
    ASSERT_TRUE(port);
    engine.ComputeCurve(port);
    ASSERT_GT(port->m_HiLow.size(), 600u) << kit.number;
    auto height = [&](double t) {
      int day = 0, year = 0;
      double seconds = 0;
      SecondsToDate(t, &day, &year, &seconds);
      return engine.GetHeight(day, year, seconds, port);
    };
    for (size_t i = 0; i < port->m_HiLow.size(); ++i) {
      const HiLowDef& hl = port->m_HiLow[i];
      const double before = height(hl.time - 60), after = height(hl.time + 60);
      EXPECT_EQ(hl.height, height(hl.time));
      const bool extremum = hl.kind == 'H' ? hl.height > before && hl.height > after
                                           : hl.height < before && hl.height < after;
      EXPECT_TRUE(extremum) << kit.number << " " << i << " " << hl.kind;
      if (i > 0) {
        EXPECT_NE(hl.kind, port->m_HiLow[i - 1].kind) << kit.number << " " << i;
      }
    }
    // Hours from high water: an hour after each high water (between its lows) reads 1.
    for (size_t i = 1; i + 1 < port->m_HiLow.size(); ++i) {
      const HiLowDef& hw = port->m_HiLow[i];
      if (hw.kind != 'H' || i % 97 != 1) continue;
      int day = 0, year = 0;
      double seconds = 0;
      SecondsToDate(hw.time + 3600, &day, &year, &seconds);
      EXPECT_NEAR(port->GetHoursFromHighWater(day, year, seconds), 1.0, 1e-9) << i;
      SecondsToDate(hw.time - 5400, &day, &year, &seconds);
      EXPECT_NEAR(port->GetHoursFromHighWater(day, year, seconds), -1.5, 1e-9) << i;
    }
  }
}

TEST_F(TideKitYearTest, SpringsFollowTheMoons) {
  CNP159 engine;
  ASSERT_GE(engine.m_MoonPhases.size(), 13u);
  for (const MoonPhaseDef& m : engine.m_MoonPhases) {
    // About 29.5 days a lunation, the quarters between.
    const long newMoon = DayNumberOfDate(m.phases[0].day, m.phases[0].month, m.phases[0].year);
    const long full = DayNumberOfDate(m.phases[2].day, m.phases[2].month, m.phases[2].year);
    EXPECT_NEAR(full - newMoon, 15, 1.5);
    for (int q : {0, 2}) {
      const auto& p = m.phases[q];
      if (p.year != kYear) continue;
      EXPECT_EQ(engine.GetDaysFromSprings(DayOfYear(p.day, p.month, p.year), kYear), 0);
      EXPECT_EQ(engine.GetMoonPhase(p.day, p.month, p.year), q + 1);
    }
    const auto& quarter = m.phases[1];
    if (quarter.year == kYear) {
      EXPECT_EQ(std::abs(engine.GetDaysFromSprings(DayOfYear(quarter.day, quarter.month, kYear), kYear)), 7);
    }
  }
}

// The kit's tidal angles and factors against XTide's tables, which nobody
// here made: on 1 July of every year from 1901 to 2099 (mid-year, where
// XTide takes its nodal corrections) the angle is -(V0 + u), XTide's
// start-of-year V0 + u carried on at the constituent's speed, and the
// factor XTide's f. Angles of nought are stored as 0, never -0.
TEST_F(TideKitYearTest, TidalAnglesAndFactorsAgreeWithXtidesTables) {
  REQUIRE_SHARED_DATA();
  const auto tables = SennixTest::ReadXtideTables(
      TestSupport::SharedData() / "tides/xtide_congen_speeds_equilibrium_nodefactors_1700-2100.txt");
  CNP159 engine;
  ASSERT_EQ(engine.m_TidalFactors.size(), 366u);
  double worstAngle = 0, worstFactor = 0;
  for (int year = 1901; year <= 2099; ++year) {
    SCOPED_TRACE(year);
    const std::vector<TidalFactorDef> days = Np159Records::ReadTaf(TideKit::MakeYear(year).at("TAF"));
    ASSERT_GE(days.size(), 365u);
    const int mid = DayOfYear(1, 7, year);
    const TidalFactorDef& f = days[static_cast<size_t>(mid - 1)];
    const std::map<std::string, std::pair<double, double>> kit = {
        {"M2", {f.m2Angle, f.m2Factor}}, {"S2", {f.s2Angle, f.s2Factor}}, {"K1", {f.k1Angle, f.k1Factor}},
        {"O1", {f.o1Angle, f.o1Factor}}};
    for (const auto& [name, angleAndFactor] : kit) {
      SCOPED_TRACE(name);
      const auto& x = tables.byName.at(name);
      const int i = year - tables.firstYear;
      const double hours = (mid - 1) * 24.0;
      const double expected = std::fmod(720 - std::fmod(x.equilibrium[i] + x.speed * hours, 360), 360);
      double diff = std::fabs(angleAndFactor.first - expected);
      diff = std::min(diff, 360 - diff);
      worstAngle = std::max(worstAngle, diff);
      worstFactor = std::max(worstFactor, std::fabs(angleAndFactor.second - x.nodeFactor[i]));
      // M2, S2 and K1 keep within 0.045 degrees. O1 reaches 0.071 (2098):
      // the harmonic core takes O1's nodal angle u from a three-term series
      // in N (10.80 sin N - 1.34 sin 2N + 0.19 sin 3N degrees), which departs
      // from the full 2 xi - nu that XTide's tables hold by up to 0.048
      // degrees; with the full form O1 would keep within 0.047.
      ASSERT_LE(diff, name == "O1" ? 0.08 : 0.05) << angleAndFactor.first << " against " << expected;
      ASSERT_NEAR(angleAndFactor.second, x.nodeFactor[i], 0.001);
    }
    for (const TidalFactorDef& day : days)
      for (const double angle : {day.m2Angle, day.s2Angle, day.k1Angle, day.o1Angle}) ASSERT_FALSE(std::signbit(angle));
  }
  std::printf("tide kit against XTide, 1 July 1901-2099: angles within %.4f deg, factors within %.5f\n", worstAngle,
              worstFactor);
}

// TAF rows hold no year, so their angles are judged against the year's
// own: every kit year from 1901 to 2099 passes as itself, and fails as the
// year before, the year after and the year 19 years on (the moon's phases
// nearly repeat after 19 years).
TEST_F(TideKitYearTest, TafAnglesAreJudgedAsTheYearTheyClaim) {
  for (int year = 1901; year <= 2099; ++year) {
    SCOPED_TRACE(year);
    const std::string taf = TideKit::MakeYear(year).at("TAF");
    EXPECT_EQ(TafYearProblem(taf, year), "");
    for (const int other : {year - 1, year + 1, year + 19}) EXPECT_NE(TafYearProblem(taf, other), "") << other;
  }
  // A day without data (factors of nought) is passed over; a day whose
  // angle is a degree off is named.
  std::string taf = TideKit::MakeYear(kYear).at("TAF");
  std::fill(taf.begin() + 64 * 9, taf.begin() + 64 * 10, '\0');
  EXPECT_EQ(TafYearProblem(taf, kYear), "");
  double angle = 0;
  std::memcpy(&angle, taf.data() + 64 * 20 + 48, sizeof angle);
  angle = std::fmod(angle + 1, 360);
  std::memcpy(taf.data() + 64 * 20 + 48, &angle, sizeof angle);
  EXPECT_EQ(TafYearProblem(taf, kYear), "record 21: tidal angles of another year than " + std::to_string(kYear));

  // A table short of the year leaves its later days without tides; a file
  // whose every factor of one constituent is nought is still judged by the
  // others, and one with no factor at all tells no year.
  const std::string good = TideKit::MakeYear(kYear).at("TAF");
  std::string other = TideKit::MakeYear(kYear + 1).at("TAF");
  for (size_t r = 0; r + 64 <= other.size(); r += 64) std::fill(other.begin() + r + 56, other.begin() + r + 64, '\0');
  std::string none = good;
  std::fill(none.begin(), none.end(), '\0');
  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {{"empty", ""},
                 {"January only", good.substr(0, 31 * 64)},
                 {"without the next 1 January", good.substr(0, good.size() - 64)},
                 {"next year's, O1 factors nought", other},
                 {"every factor nought", none}};
  for (const auto& row : refused) EXPECT_NE(TafYearProblem(row.bytes, kYear), "") << row.what;
}

}  // namespace
