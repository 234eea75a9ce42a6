// Courses, dead reckoning and positions by range and bearing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "peer_tools.h"
#include "platform/errors.h"
#include "velkar/navcalc/rlgc.h"

namespace {

using RLGC::DeadReckon;

constexpr double kPi = 3.14159265358979323846;

struct DrCase {
  const char* name;
  GeoPosition from;
  double course, speed;
  float seconds;
  GeoPosition expected;
};

TEST(NavCalcRlgc, DeadReckonCases) {
  const DrCase cases[] = {
      {"speed 0", {1000, 2000}, 45, 0, 3600, {1000, 2000}},
      {"time 0", {1000, 2000}, 45, 10, 0, {1000, 2000}},
      {"east on the equator", {0, 0}, 90, 6, 3600, {360, 0}},
      {"north from the equator", {0, 0}, 0, 6, 3600, {0, 360}},
      {"across 180 eastward", {647990, 0}, 90, 1, 1200, {-647990, 0}},
      {"across 180 westward", {-647990, 0}, 270, 1, 1200, {647990, 0}},
      {"exactly 180 stays", {647980, 0}, 90, 1, 1200, {648000, 0}},
      {"at 60 N departure doubles", {0, 216000}, 90, 6, 3600, {720, 216000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GeoPosition p = DeadReckon(c.from, c.course, c.speed, c.seconds);
    EXPECT_NEAR(p.lon, c.expected.lon, 1e-6);
    EXPECT_NEAR(p.lat, c.expected.lat, 1e-6);
  }
}

TEST(NavCalcRlgc, DeadReckonFoldsAtThePolesWithoutDividingByZero) {
  // 60 NM north from 89.5 N: 0.5 degree past the pole, on the far meridian.
  GeoPosition p = DeadReckon({36000, 89.5 * 3600}, 0, 60, 3600);
  EXPECT_NEAR(p.lat, 89.5 * 3600, 1e-6);
  EXPECT_NEAR(p.lon, 36000 - 648000, 1e-6);
  p = DeadReckon({-36000, -89.5 * 3600}, 180, 60, 3600);
  EXPECT_NEAR(p.lat, -89.5 * 3600, 1e-6);
  EXPECT_NEAR(p.lon, -36000 + 648000, 1e-6);
  // Due east on the pole itself: the mid-latitude cosine is 0.
  p = DeadReckon({0, 324000}, 90, 10, 3600);
  EXPECT_TRUE(std::isfinite(p.lon));
  EXPECT_TRUE(std::isfinite(p.lat));
  EXPECT_LE(std::fabs(p.lon), 648000.0);
  EXPECT_LE(std::fabs(p.lat), 324000.0);
  // Near the pole the departure makes a large change of longitude; the
  // result stays a longitude.
  p = DeadReckon({0, 323999.9}, 90, 30, 3600);
  EXPECT_LE(std::fabs(p.lon), 648000.0);
}

// Mid-latitude sailing against the exact rhumb line of GeographicLib on the
// sphere on which one minute of latitude is one nautical mile.
TEST(NavCalcRlgc, DeadReckonAgreesWithRhumbSolveOnTheNauticalSphere) {
  struct Run {
    double lat, lon, course, speed;
    float seconds;
  };
  std::vector<Run> runs;
  for (double lat : {-60.0, -35.5, 0.0, 12.25, 50.0, 60.0})
    for (double course : {0.0, 33.0, 90.0, 135.0, 200.0, 271.0, 315.0})
      for (float seconds : {600.0f, 3600.0f, 36000.0f}) runs.push_back({lat, -4.5, course, 6.0, seconds});
  std::vector<std::string> input;
  for (const auto& r : runs) {
    char line[128];
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.9f", r.lat, r.lon, r.course,
                  r.speed * r.seconds / 3600.0 * 1852.0);
    input.push_back(line);
  }
  const double sphereRadius = 1852.0 * 60.0 * 180.0 / kPi;
  const auto rows = NavCalcTest::RunPeer(
      "RhumbSolve", {"-e", QString::number(sphereRadius, 'f', 9), "0", "-p", "12"}, input);
  if (rows.empty()) GTEST_SKIP() << "RhumbSolve not installed";
  ASSERT_EQ(rows.size(), runs.size());
  // The error of mid-latitude sailing grows with the square of the run: at
  // most 0.001 NM for the 1 NM and 6 NM runs, 0.05 NM for 60 NM runs
  // (latitudes up to 60 degrees).
  double worst[3] = {0, 0, 0};
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto& r = runs[i];
    const GeoPosition p = DeadReckon({r.lon * 3600, r.lat * 3600}, r.course, r.speed, r.seconds);
    const double dLatNm = (p.lat / 3600 - rows[i][0]) * 60;
    const double dLonNm = (p.lon / 3600 - rows[i][1]) * 60 * std::cos(rows[i][0] * kPi / 180);
    const double err = std::hypot(dLatNm, dLonNm);
    const int k = r.seconds < 1000 ? 0 : r.seconds < 10000 ? 1 : 2;
    worst[k] = std::max(worst[k], err);
  }
  std::printf("DeadReckon vs RhumbSolve, worst NM for 1/6/60 NM runs: %.2e %.2e %.2e\n", worst[0],
              worst[1], worst[2]);
  EXPECT_LT(worst[0], 0.001);
  EXPECT_LT(worst[1], 0.001);
  EXPECT_LT(worst[2], 0.05);
}

// A line of the direct problem: start (degrees), azimuth (degrees), metres.
struct DirectLine {
  double lat, lon, azimuth, metres;
};

// The module's end of each line, in radians.
RLGC::RadianPosition OurEnd(const DirectLine& l) {
  RLGC::RadianPosition to;
  RLGC::PositionFromRangeBearing({l.lon * kPi / 180, l.lat * kPi / 180},
                                 static_cast<float>(l.metres),
                                 static_cast<float>(l.azimuth * kPi / 180), to);
  return to;
}

// GeodSolve's end of each line (latitude, longitude, azimuth in degrees);
// empty when it is not installed.
std::vector<std::vector<double>> PeerEnds(const std::vector<DirectLine>& lines) {
  std::vector<std::string> input;
  for (const auto& l : lines) {
    // The range and bearing pass as 32-bit floats: give the peer the same.
    const float range = static_cast<float>(l.metres);
    const float bearing = static_cast<float>(l.azimuth * kPi / 180);
    char line[160];
    std::snprintf(line, sizeof line, "%.15f %.15f %.15f %.9f", l.lat, l.lon,
                  static_cast<double>(bearing) * 180 / kPi, static_cast<double>(range));
    input.push_back(line);
  }
  auto rows = NavCalcTest::RunPeer("GeodSolve", {"-p", "12"}, input);
  if (rows.empty()) return rows;
  EXPECT_EQ(rows.size(), lines.size());
  return rows.size() == lines.size() ? rows : std::vector<std::vector<double>>{};
}

TEST(NavCalcRlgc, PositionFromRangeBearingAgreesWithGeodSolve) {
  std::vector<DirectLine> lines;
  for (double lat : {-70.0, -33.9, 0.0, 1.5, 45.0, 51.5, 78.0})
    for (double az : {0.0, 47.0, 90.0, 163.0, 180.0, 250.0, 333.0})
      for (double nm : {0.1, 3.0, 12.0, 48.0}) lines.push_back({lat, 12.0, az, nm * 1852.0});
  const auto rows = PeerEnds(lines);
  if (rows.empty()) GTEST_SKIP() << "GeodSolve not installed";
  // The series solution is for short lines: its error grows with the cube of
  // the range. Stated bound: 0.01 m up to 12 NM, 0.5 m at 48 NM.
  double worstShort = 0, worstLong = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    const RLGC::RadianPosition to = OurEnd(l);
    const double dLat = (to.lat * 180 / kPi - rows[i][0]) * 111320.0;
    const double dLon = (to.lon * 180 / kPi - rows[i][1]) * 111320.0 * std::cos(l.lat * kPi / 180);
    const double err = std::hypot(dLat, dLon);
    (l.metres <= 12 * 1852.0 ? worstShort : worstLong) =
        std::max(l.metres <= 12 * 1852.0 ? worstShort : worstLong, err);
  }
  std::printf("PositionFromRangeBearing vs GeodSolve, worst metres: %.3e (<=12 NM) %.3e (48 NM)\n",
              worstShort, worstLong);
  EXPECT_LT(worstShort, 0.01);
  EXPECT_LT(worstLong, 0.5);
}

// Lines across the antimeridian and within 10 NM of a pole (over it, beside
// it, away from it) against GeographicLib: the longitude comes back within
// -180..180 and on the right meridian.
TEST(NavCalcRlgc, PositionFromRangeBearingAtTheAntimeridianAndThePoles) {
  std::vector<DirectLine> lines = {
      {0.0, 179.99, 90, 5 * 1852.0},    {45.0, 179.99, 60, 5 * 1852.0},
      {-60.0, -179.99, 270, 5 * 1852.0}, {12.5, 180.0, 90, 1852.0},
      {-33.0, -180.0, 225, 3 * 1852.0},  {70.0, 179.9, 100, 10 * 1852.0},
  };
  for (double lat : {89.95, 89.9, 89.84, -89.93})
    for (double az : {0.0, 15.0, 90.0, 135.0, 180.0, 270.0, 345.0})
      for (double nm : {1.0, 5.0, 10.0}) lines.push_back({lat, -20.0, az, nm * 1852.0});
  const auto rows = PeerEnds(lines);
  if (rows.empty()) GTEST_SKIP() << "GeodSolve not installed";
  // Both ends on the ellipsoid in metres from the centre: the distance
  // between them does not care on which turn a longitude is written.
  const auto ecef = [](double latDeg, double lonDeg, double out[3]) {
    const double lat = latDeg * kPi / 180, lon = lonDeg * kPi / 180;
    const double n = RLGC::kWgs84A / std::sqrt(1 - RLGC::kWgs84E2 * std::sin(lat) * std::sin(lat));
    out[0] = n * std::cos(lat) * std::cos(lon);
    out[1] = n * std::cos(lat) * std::sin(lon);
    out[2] = n * (1 - RLGC::kWgs84E2) * std::sin(lat);
  };
  double worst = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    SCOPED_TRACE(testing::Message() << l.lat << " " << l.lon << " " << l.azimuth << " " << l.metres);
    const RLGC::RadianPosition to = OurEnd(l);
    EXPECT_LE(std::fabs(to.lon), kPi);
    double ours[3], peer[3];
    ecef(to.lat * 180 / kPi, to.lon * 180 / kPi, ours);
    ecef(rows[i][0], rows[i][1], peer);
    const double err = std::hypot(ours[0] - peer[0], ours[1] - peer[1], ours[2] - peer[2]);
    EXPECT_LT(err, 0.01);
    worst = std::max(worst, err);
    // Away from the pole itself the longitude is the peer's, as written.
    if (std::fabs(rows[i][0]) < 89.99) {
      double dLon = to.lon * 180 / kPi - rows[i][1];
      EXPECT_LT(std::fabs(dLon) * std::cos(rows[i][0] * kPi / 180) * 111320.0, 0.01) << dLon;
    }
  }
  std::printf("PositionFromRangeBearing at 180 and the poles vs GeodSolve, worst metres: %.3e\n",
              worst);
}

// A course, speed, time or start that is not a number gives no position.
TEST(NavCalcRlgc, NotANumberIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(DeadReckon({0, 0}, nan, 6, 3600), Platform::VbError);
  EXPECT_THROW(DeadReckon({0, 0}, 90, nan, 3600), Platform::VbError);
  EXPECT_THROW(DeadReckon({0, 0}, 90, 6, std::numeric_limits<float>::quiet_NaN()),
               Platform::VbError);
  EXPECT_THROW(DeadReckon({nan, 0}, 90, 6, 3600), Platform::VbError);
  EXPECT_THROW(DeadReckon({0, 0}, std::numeric_limits<double>::infinity(), 6, 3600),
               Platform::VbError);
  EXPECT_THROW(RLGC::GreatCirclePosition({0, 0}, nan, 60), Platform::VbError);
  EXPECT_THROW(RLGC::GreatCirclePosition({0, nan}, 90, 60), Platform::VbError);
  EXPECT_THROW(RLGC::GreatCirclePosition({0, 0}, 90, std::numeric_limits<double>::infinity()),
               Platform::VbError);
  RLGC::RadianPosition to{1, 1};
  EXPECT_THROW(RLGC::PositionFromRangeBearing({0, 0}, 100.0f, std::nanf(""), to),
               Platform::VbError);
  EXPECT_THROW(RLGC::PositionFromRangeBearing({0, 0}, std::nanf(""), 1.0f, to),
               Platform::VbError);
  EXPECT_EQ(to.lon, 1);
  EXPECT_EQ(to.lat, 1);
}

TEST(NavCalcRlgc, RangeZeroAndTheHelpers) {
  RLGC::RadianPosition to;
  RLGC::PositionFromRangeBearing({0.3, 0.9}, 0.0f, 1.0f, to);
  EXPECT_NEAR(to.lon, 0.3, 1e-15);
  EXPECT_NEAR(to.lat, 0.9, 1e-12);

  EXPECT_NEAR(RLGC::ArcSin(0.5), kPi / 6, 1e-15);
  EXPECT_NEAR(RLGC::ArcSin(-1.0), -kPi / 2, 1e-15);
  EXPECT_THROW(RLGC::ArcSin(1.0000001), Platform::VbError);

  auto n = RLGC::PrimeVerticalRadius(RLGC::kWgs84A, RLGC::kWgs84E2, 0.0);
  ASSERT_TRUE(n);
  EXPECT_DOUBLE_EQ(*n, RLGC::kWgs84A);
  EXPECT_FALSE(RLGC::PrimeVerticalRadius(1.0, 1.0, 1.0));
}

#if defined(NAVCALC_HAVE_CHART_ENGINE)
// The rhumb line gives 360 due north where the great circle gives 0: the flag
// alone chooses the method.
TEST(NavCalcRlgc, CourseDistanceChoosesTheEngineMethodByTheFlag) {
  double course = -1, distance = -1;
  RLGC::CourseDistance(false, {0, 0}, {0, 3600}, course, distance);
  EXPECT_DOUBLE_EQ(course, 360.0);
  EXPECT_NEAR(distance, 60.0, 1e-9);
  RLGC::CourseDistance(true, {0, 0}, {0, 3600}, course, distance);
  EXPECT_NEAR(course, 0.0, 1e-9);
  EXPECT_NEAR(distance, 60.0, 1e-6);
  RLGC::CourseDistance(true, {0, 0}, {90 * 3600, 0}, course, distance);
  EXPECT_NEAR(course, 90.0, 1e-6);
  EXPECT_NEAR(distance, 5400.0, 1e-6);
}
#endif

}  // namespace
