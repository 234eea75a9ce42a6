// Harmonic sums, the inverse barometer, stream speed and direction, series
// stepping across midnight, month and year ends, and an end-to-end check
// against NOAA's published predictions for Santa Barbara.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "sennix/constituents.h"
#include "sennix/prediction.h"
#include "sennix_fixture.h"
#include "xtide_tables.h"

namespace {

using namespace SennixTest;

// One constituent of amplitude 1 m and phase 0 at a node without extra data:
// the height is f cos(w t + (V0 + u)) with the day's table.
TEST_F(SennixModel, SingleConstituentHeight) {
  for (int number : {31, 17, 12, 34, 75, 43, 1}) {
    SCOPED_TRACE(number);
    Load(GridModel(1, 1, 10, 20, 1, 1, {number}, {1, 0, 0, 0, 0, 0}));
    Sennix::ConstituentTable t;
    Sennix::PrepareDay(Date2DayNum(17, 9, 2023), 2023, t);
    for (double hours : {0.0, 5.5, 13.25, 23.99}) {
      const int hour = int(hours), minute = int((hours - hour) * 60 + 1e-9);
      const double exact = hour + minute / 60.0;
      double lat = 10, lon = 20, h = 0;
      ASSERT_EQ(Height(0, lat, lon, h, 17, 9, 2023, hour), 0);
      double e, n;
      ASSERT_EQ(DoPrediction(1, 0, &lat, &lon, 17, 9, 2023, hour, minute, 0, 0, 0, &h, &e, &n,
                             nullptr, nullptr), 0);
      EXPECT_NEAR(h, t.f[number] * std::cos(t.speed[number] * exact +
                                             (t.V0[number] + t.u[number]) * M_PI / 180),
                  1e-12);
    }
  }
}

TEST_F(SennixModel, LevelOffsetAndInverseBarometer) {
  Load(GridModel(1, 1, 10, 20, 1, 1, {36}, {1, 0, 0, 0, 0, 0}));  // S2: cos(30 t)
  auto height = [](double offset, double pressure) {
    double lat = 10, lon = 20, h = 0, e, n;
    EXPECT_EQ(DoPrediction(1, 1, &lat, &lon, 2, 2, 2002, 1, 0, 0, offset, pressure, &h, &e, &n,
                           nullptr, nullptr), 0);
    return h;
  };
  const double base = std::cos(30 * M_PI / 180);
  EXPECT_NEAR(height(0, 0), base, 1e-12);
  EXPECT_NEAR(height(0, 0.01), base, 1e-12);
  EXPECT_NEAR(height(0, 1020), base - 0.10, 1e-12);
  EXPECT_NEAR(height(0, 990), base + 0.20, 1e-12);
  EXPECT_NEAR(height(2.5, 1010), base + 2.5, 1e-12);
}

TEST_F(SennixModel, StreamSpeedAndDirection) {
  struct Case {
    double east, north, speed, direction;
  };
  for (const Case& c : {Case{0, 1, 1, 0}, Case{1, 0, 1, 90}, Case{0, -1, 1, 180},
                        Case{-1, 0, 1, 270}, Case{-1, 1, M_SQRT2, 315}}) {
    double speed = 0, direction = 0;
    Sennix::StreamSpeedDirection(c.east, c.north, speed, direction);
    EXPECT_NEAR(speed, c.speed, 1e-12);
    EXPECT_NEAR(direction, c.direction, 1e-6);
  }
  // S2 east 2 m/s phase 0, north 1 m/s phase 90: at 0 h east 2, north 0 -> 090.
  Load(GridModel(1, 1, 10, 20, 1, 1, {36}, {0, 0, 2, 0, 1, 90}));
  double lat = 10, lon = 20, h = -7, e = 0, n = 0, speed = 0, dir = 0;
  ASSERT_EQ(DoPrediction(2, 0, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, &speed, &dir), 0);
  EXPECT_NEAR(e, 2, 1e-12);
  EXPECT_NEAR(n, 0, 1e-9);
  EXPECT_NEAR(speed, 2, 1e-9);
  EXPECT_NEAR(dir, 90, 1e-6);
  EXPECT_EQ(h, -7);
  // At 6 h (180 degrees on): east -2, north 0 -> 270.
  ASSERT_EQ(DoPrediction(3, 0, &lat, &lon, 1, 1, 2020, 6, 0, 0, 0, 0, &h, &e, &n, &speed, &dir), 0);
  EXPECT_NEAR(dir, 270, 1e-6);
  EXPECT_NEAR(speed, 2, 1e-9);
  EXPECT_NEAR(h, 0, 1e-12);  // no height amplitude
}

TEST(SennixCalendar, AdvanceTime) {
  struct Case {
    int y, mo, d, h, mi, step;
    int ey, emo, ed, eh, emi;
  };
  const Case cases[] = {
      {2003, 12, 31, 23, 45, 30, 2004, 1, 1, 0, 15},
      {2004, 2, 28, 23, 0, 60, 2004, 2, 29, 0, 0},
      {2003, 2, 28, 23, 0, 60, 2003, 3, 1, 0, 0},
      {2000, 2, 28, 23, 0, 60, 2000, 2, 29, 0, 0},
      {1900, 2, 28, 23, 0, 60, 1900, 3, 1, 0, 0},
      {2004, 3, 1, 0, 10, -20, 2004, 2, 29, 23, 50},
      {2004, 1, 1, 0, 0, -1, 2003, 12, 31, 23, 59},
      {2004, 1, 31, 12, 0, 1440 * 40, 2004, 3, 11, 12, 0},   // several months at once
      {2004, 3, 31, 12, 0, -1440 * 400, 2003, 2, 25, 12, 0},  // back more than a month
      {2004, 13, 1, 0, 0, 0, 2005, 1, 1, 0, 0},               // month carried into the year
      {2004, 0, 1, 0, 0, 0, 2003, 12, 1, 0, 0},
  };
  for (const Case& c : cases) {
    int y = c.y, mo = c.mo, d = c.d, h = c.h, mi = c.mi;
    Sennix::AdvanceTime(y, mo, d, h, mi, c.step);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi}), std::vector<int>({c.ey, c.emo, c.ed, c.eh, c.emi}))
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << " + " << c.step;
  }
}

// Each instant of a series equals a single prediction at that instant: the
// table follows the date across midnight, month and year ends.
TEST_F(SennixModel, SeriesMatchesSinglePredictions) {
  GridModel m(2, 2, 10, 20, 1, 1, {31, 17, 10, 5, 1}, {0.8, 123, 0.4, 10, 0.3, 200});
  Load(m);
  struct Start {
    int d, mo, y, h, mi, steps, step;
  };
  for (const Start& s : {Start{31, 12, 2003, 23, 45, 6, 30}, Start{28, 2, 2004, 22, 0, 30, 60},
                         Start{30, 4, 1999, 20, 10, 20, 25}, Start{1, 1, 2000, 1, 0, 5, -30}}) {
    const int n = s.steps;
    std::vector<double> hs(n), es(n), ns(n), sp(n), dir(n);
    double lat = 9.7, lon = 20.6;
    ASSERT_EQ(DoSeriesPrediction(3, 1, &lat, &lon, s.d, s.mo, s.y, s.h, s.mi, 0, 0.5, 1000, n,
                                 s.step, hs.data(), es.data(), ns.data(), sp.data(), dir.data()),
              0);
    EXPECT_EQ(lat, 9.7);
    int y = s.y, mo = s.mo, d = s.d, h = s.h, mi = s.mi;
    for (int i = 0; i < n; ++i) {
      double la = 9.7, lo = 20.6, hh, e, nn, speed, direction;
      ASSERT_EQ(DoPrediction(3, 1, &la, &lo, d, mo, y, h, mi, 0, 0.5, 1000, &hh, &e, &nn, &speed,
                             &direction), 0);
      EXPECT_NEAR(hs[i], hh, 1e-9) << i;
      EXPECT_NEAR(es[i], e, 1e-9) << i;
      EXPECT_NEAR(ns[i], nn, 1e-9) << i;
      EXPECT_NEAR(sp[i], speed, 1e-9) << i;
      EXPECT_NEAR(dir[i], direction, 1e-6) << i;
      Sennix::AdvanceTime(y, mo, d, h, mi, s.step);
    }
  }
  // A series without speeds, and the node position written back.
  std::vector<double> hs(3), es(3, -7), ns(3, -7);
  double lat = 9.7, lon = 20.6;
  ASSERT_EQ(DoSeriesPrediction(1, 0, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, 3, 10, hs.data(),
                               es.data(), ns.data(), nullptr, nullptr), 0);
  EXPECT_EQ(lat, 10);
  EXPECT_EQ(lon, 21);
  EXPECT_EQ(es[0], -7);
}

// A series at a fixed step reaches each instant by stepping the constituents'
// angles on from the day's first instants: every height and stream component
// stays within a nanometre of the sum of cosines at that instant (a single
// prediction), at the ends of the years the tables serve, across a year end
// and 29 February, over a whole leap year of ten-minute steps, with steps
// that are odd, backwards, a minute (days longer than a restart), a day and
// a minute (a new day each instant) and none; for a station of a few
// constituents and one carrying all 115, the slowest among them.
TEST_F(SennixModel, SeriesStaysWithinANanometreOfTheSumAtEachInstant) {
  struct Station {
    const char* name;
    GridModel model;
  };
  const std::vector<int32_t> coastal = {21, 17, 38, 34, 31, 43, 48, 28, 26, 10, 23, 15, 8,
                                        6,  37, 16, 36, 35, 33, 27, 29, 9,  41, 5,  1,  2};
  std::vector<int32_t> all(115);
  for (int j = 1; j <= 115; ++j) all[static_cast<size_t>(j - 1)] = j;
  std::vector<Station> stations;
  for (const auto& numbers : {coastal, all}) {
    GridModel m(1, 1, 34.4, -119.7, 0.01, 0.01, numbers, {});
    auto& node = m.Node(1, 1).constituents;
    for (std::size_t k = 0; k < node.size(); ++k) {
      node[k] = {1.5 / (k + 1), 37.0 * k, 0.9 / (k + 1), 20.0 * k + 5, 0.6 / (k + 1), 300 - 30.0 * k};
    }
    stations.push_back({numbers.size() == 115 ? "115 constituents" : "coastal", m});
  }
  struct Run {
    int d, mo, y, h, mi, s, steps, step;
  };
  const Run runs[] = {
      {1, 1, 1901, 0, 0, 0, 3000, 10},       {31, 12, 2099, 20, 0, 0, 2000, 7},
      {1, 1, 2024, 0, 0, 0, 52704, 10},      {28, 2, 2024, 22, 30, 0, 600, 13},
      {28, 2, 2000, 23, 0, 0, 3000, 1},      {1, 1, 2000, 0, 5, 0, 800, -11},
      {30, 12, 1981, 12, 34, 56, 400, 1441}, {17, 9, 2023, 6, 0, 0, 300, 0},
      {31, 12, 2023, 23, 59, 59, 200, 37},
  };
  for (const Station& station : stations) {
    Load(station.model);
    for (const Run& run : runs) {
      SCOPED_TRACE(std::string(station.name) + " from " + std::to_string(run.y) + "-" + std::to_string(run.mo) + "-" +
                   std::to_string(run.d) + " " + std::to_string(run.h) + ":" + std::to_string(run.mi) + ":" +
                   std::to_string(run.s) + " step " + std::to_string(run.step));
      const auto n = static_cast<size_t>(run.steps);
      std::vector<double> hs(n), es(n), ns(n), sp(n), dir(n);
      double lat = 34.4, lon = -119.7;
      ASSERT_EQ(DoSeriesPrediction(3, 0, &lat, &lon, run.d, run.mo, run.y, run.h, run.mi, run.s, 0.25, 1003,
                                   run.steps, run.step, hs.data(), es.data(), ns.data(), sp.data(), dir.data()),
                0);
      // The reference: the sum of cosines at each instant, with the day's table.
      Sennix::HarmonicModel& model = Sennix::Model();
      Sennix::Request& r = model.request;
      int y = run.y, mo = run.mo, d = run.d, h = run.h, mi = run.mi;
      double worst = 0;
      for (size_t i = 0; i < n; ++i) {
        r.year = y, r.month = mo, r.day = d, r.hour = h, r.minute = mi, r.second = run.s, r.levelOffset = 0.25;
        const double hh = Sennix::PredictHeight(model) + Sennix::InverseBarometer(1003);
        double e = 0, nn = 0, speed = 0, direction = 0;
        Sennix::PredictStream(model, e, nn);
        Sennix::StreamSpeedDirection(e, nn, speed, direction);
        worst = std::max({worst, std::fabs(hs[i] - hh), std::fabs(es[i] - e), std::fabs(ns[i] - nn),
                          std::fabs(sp[i] - speed)});
        if (speed > 1e-3) {
          EXPECT_NEAR(dir[i], direction, 1e-6) << i;
        }
        ASSERT_LE(worst, 1e-9) << "instant " << i << " at " << y << "-" << mo << "-" << d << " " << h << ":" << mi;
        Sennix::AdvanceTime(y, mo, d, h, mi, run.step);
      }
    }
  }
}

// A date or time that does not exist, or lies outside the years of the
// astronomical tables, is an argument error that writes nothing, single or
// series; its valid neighbours predict.
TEST_F(SennixModel, ImpossibleDatesAreRefusedBesideTheirValidNeighbours) {
  Load(GridModel(1, 1, 10, 20, 1, 1, {31}, {1, 0, 0, 0, 0, 0}));
  struct Case {
    int d, mo, y, h, mi, s;
    int code;
  };
  const Case cases[] = {
      {1, 13, 2026, 0, 0, 0, 2},    {1, 0, 2026, 0, 0, 0, 2},     {0, 3, 2026, 0, 0, 0, 2},
      {32, 1, 2026, 0, 0, 0, 2},    {31, 4, 2026, 0, 0, 0, 2},    {29, 2, 2100, 0, 0, 0, 2},
      {29, 2, 2023, 0, 0, 0, 2},    {1, 1, 2026, 24, 0, 0, 2},    {1, 1, 2026, 25, 0, 0, 2},
      {1, 1, 2026, -1, 0, 0, 2},    {1, 1, 2026, 0, 60, 0, 2},    {1, 1, 2026, 0, 0, 60, 2},
      {1, 1, 2026, 0, -1, 0, 2},    {1, 1, 20026, 0, 0, 0, 2},    {31, 12, 1699, 0, 0, 0, 2},
      {1, 1, 2101, 0, 0, 0, 2},     {29, 2, 2024, 0, 0, 0, 0},    {29, 2, 2000, 12, 0, 0, 0},
      {31, 12, 2026, 23, 59, 59, 0}, {1, 1, 1700, 0, 0, 0, 0},    {31, 12, 2100, 23, 59, 59, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d) + " " +
                 std::to_string(c.h) + ":" + std::to_string(c.mi) + ":" + std::to_string(c.s));
    double lat = 10, lon = 20, h = -7, e = -7, n = -7;
    EXPECT_EQ(DoPrediction(1, 0, &lat, &lon, c.d, c.mo, c.y, c.h, c.mi, c.s, 0, 0, &h, &e, &n, nullptr, nullptr),
              c.code);
    EXPECT_EQ(c.code != 0, h == -7 && e == -7);
    std::vector<double> hs(3, -7), es(3, -7), ns(3, -7);
    // The series runs into the years it starts in (at the last year's end, backwards).
    const int step = c.y >= 2100 ? -30 : 30;
    EXPECT_EQ(DoSeriesPrediction(1, 0, &lat, &lon, c.d, c.mo, c.y, c.h, c.mi, c.s, 0, 0, 3, step, hs.data(),
                                 es.data(), ns.data(), nullptr, nullptr),
              c.code);
    EXPECT_EQ(c.code != 0, hs == std::vector<double>(3, -7));
  }
}

// A series is judged by every instant it would predict, not by its first:
// one that leaves the tables' years on the way, forwards or back, or that
// has no instants, is refused whole with its arrays untouched.
TEST_F(SennixModel, ASeriesLeavingTheTablesYearsIsRefusedWhole) {
  Load(GridModel(1, 1, 10, 20, 1, 1, {31}, {1, 0, 0, 0, 0, 0}));
  struct Case {
    int d, mo, y, h, mi;
    int count, step;
    int code;
  };
  const Case cases[] = {
      {31, 12, 2099, 0, 0, 3, 525600, 2},     {31, 12, 2099, 0, 0, 3, 2147483647, 2},
      {1, 1, 1701, 0, 0, 3, -525600, 2},      {1, 1, 1701, 0, 0, 3, -2147483647, 2},
      {31, 12, 2100, 23, 58, 3, 1, 2},        {1, 1, 1700, 0, 1, 3, -1, 2},
      {15, 6, 2026, 12, 0, 0, 30, 2},         {15, 6, 2026, 12, 0, -5, 30, 2},
      {31, 12, 2100, 23, 57, 3, 1, 0},        {31, 12, 2099, 23, 59, 2, 525600, 0},
      {1, 1, 1700, 0, 2, 3, -1, 0},           {15, 6, 2026, 12, 0, 1, 2147483647, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d) + " " +
                 std::to_string(c.h) + ":" + std::to_string(c.mi) + " x" + std::to_string(c.count) + " step " +
                 std::to_string(c.step));
    for (const int selector : {1, 2}) {
      double lat = 10, lon = 20;
      std::vector<double> hs(3, -7), es(3, -7), ns(3, -7), sp(3, -7), dir(3, -7);
      EXPECT_EQ(DoSeriesPrediction(selector, 0, &lat, &lon, c.d, c.mo, c.y, c.h, c.mi, 0, 0, 0, c.count, c.step,
                                   hs.data(), es.data(), ns.data(), sp.data(), dir.data()),
                c.code);
      const std::vector<double> untouched(3, -7);
      const bool written = hs != untouched || es != untouched || ns != untouched;
      EXPECT_EQ(written, c.code == 0 && c.count > 0);
    }
  }
}

// The Santa Barbara constants of XTide's harmonics file (NOAA's, in feet,
// Greenwich phases) in a one-node model predict NOAA's hourly heights.
TEST_F(SennixModel, SantaBarbaraAgainstNoaa) {
  REQUIRE_SHARED_DATA();
  const auto dir = TestSupport::SharedData() / "tides";
  const auto tables =
      ReadXtideTables(dir / "xtide_congen_speeds_equilibrium_nodefactors_1700-2100.txt");
  std::ifstream station(dir / "xtide_station_9411340_santa_barbara.txt");
  ASSERT_TRUE(station);
  std::vector<std::string> lines;
  for (std::string line; std::getline(station, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 3 + tables.order.size());
  const double feet = 0.3048;
  const double datum = std::stod(lines[2]) * feet;

  std::map<std::string, int> ours;
  for (int j = 1; j <= Sennix::kConstituentCount; ++j) {
    if (*Sennix::Constituent(j).name) ours[SennixTest::UpperName(Sennix::Constituent(j).name)] = j;
  }
  std::vector<int32_t> numbers;
  std::vector<Constants> constants;
  std::vector<std::string> lacking;
  for (std::size_t i = 0; i < tables.order.size(); ++i) {
    std::istringstream fields(lines[3 + i]);
    std::string name;
    double amplitude = 0, phase = 0;
    fields >> name >> amplitude >> phase;
    if (name == "x") continue;
    const auto it = ours.find(SennixTest::UpperName(name));
    // Same name and same speed: the same constituent.
    if (it == ours.end() ||
        std::fabs(Sennix::Constituent(it->second).speedDegrees - tables.byName.at(name).speed) >
            1e-6) {
      lacking.push_back(name + " " + std::to_string(amplitude * feet * 100) + " cm");
      continue;
    }
    numbers.push_back(it->second);
    constants.push_back({amplitude * feet, phase, 0, 0, 0, 0});
  }
  EXPECT_EQ(numbers.size() + lacking.size(), 26u);
  EXPECT_EQ(lacking, std::vector<std::string>{"M1 1.219200 cm"});
  GridModel model(1, 1, 34.4031, -119.6928, 0.01, 0.01, numbers, {});
  model.Node(1, 1).constituents = constants;
  Load(model);

  std::ifstream csv(dir / "noaa_9411340_santa_barbara_2018-08_hourly_predictions.csv");
  ASSERT_TRUE(csv);
  std::string line;
  std::getline(csv, line);
  int rows = 0;
  double worst = 0, sum = 0;
  while (std::getline(csv, line)) {
    int id, month, day, year, hour, minute;
    double predicted;
    ASSERT_EQ(std::sscanf(line.c_str(), "\"%d\",\"%d/%d/%d\",\"%d:%d\",%lf", &id, &month, &day,
                          &year, &hour, &minute, &predicted), 7) << line;
    // PDT is UTC - 7.
    int y = 2000 + year, mo = month, d = day, h = hour, mi = minute;
    Sennix::AdvanceTime(y, mo, d, h, mi, 7 * 60);
    double lat = 34.4031, lon = -119.6928, height = 0, e, n;
    ASSERT_EQ(DoPrediction(1, 1, &lat, &lon, d, mo, y, h, mi, 0, datum, 0, &height, &e, &n,
                           nullptr, nullptr), 0);
    const double diff = height - predicted;
    worst = std::max(worst, std::fabs(diff));
    sum += diff;
    ++rows;
    EXPECT_NEAR(height, predicted, 0.02) << line;
  }
  EXPECT_EQ(rows, 111);
  std::printf("Santa Barbara: %d hours, largest difference %.4f m, mean %.4f m\n", rows, worst,
              sum / rows);
}

}  // namespace
