// Course and distance, against the worked cases and against GeographicLib's
// GeodSolve and RhumbSolve and PROJ's geod on the sphere where one minute of
// arc is one nautical mile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "oravel/oravel.h"
#include "testenv/test_env.h"

namespace {

constexpr double kDeg = 3600.0;
// Radius of the sphere on which a minute of arc is 1852 m.
constexpr const char* kSphereRadius = "6366707.0195";
constexpr double kMetresPerNm = 1852.0;

struct Result {
  double course, distance;
};

Result Gc(double lon1, double lat1, double lon2, double lat2) {
  OravelGeoPosition a{lon1 * kDeg, lat1 * kDeg}, b{lon2 * kDeg, lat2 * kDeg};
  Result r{-1, -1};
  CourseDistanceGC(&a, &b, &r.course, &r.distance);
  return r;
}

Result Rl(double lon1, double lat1, double lon2, double lat2) {
  OravelGeoPosition a{lon1 * kDeg, lat1 * kDeg}, b{lon2 * kDeg, lat2 * kDeg};
  Result r{-1, -1};
  CourseDistanceRL(&a, &b, &r.course, &r.distance);
  return r;
}

// Difference of two courses, the short way round.
double CourseDiff(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

TEST(GeoCourse, WorkedCases) {
  struct Case {
    const char* name;
    bool greatCircle;
    double lon1, lat1, lon2, lat2;
    double course, distance;
  };
  const Case cases[] = {
      {"identical, rhumb", false, 3, 4, 3, 4, 0, 0},
      {"identical, great circle", true, 3, 4, 3, 4, 0, 0},
      {"due north, rhumb says 360", false, 0, 0, 0, 1, 360, 60},
      {"due north, great circle says 0", true, 0, 0, 0, 1, 0, 60},
      {"due south, rhumb", false, 0, 1, 0, 0, 180, 60},
      {"due east, rhumb", false, 0, 0, 1, 0, 90, 60},
      {"due west, rhumb", false, 0, 0, -1, 0, 270, 60},
      {"across 180 degrees, rhumb", false, 179, 0, -179, 0, 90, 120},
      {"quarter of the equator", true, 0, 0, 90, 0, 90, 5400},
      {"antipodes (any course would do; north)", true, 0, 0, 180, 0, 0, 10800},
  };
  for (const Case& c : cases) {
    Result r = c.greatCircle ? Gc(c.lon1, c.lat1, c.lon2, c.lat2) : Rl(c.lon1, c.lat1, c.lon2, c.lat2);
    EXPECT_NEAR(r.course, c.course, 1e-9) << c.name;
    EXPECT_NEAR(r.distance, c.distance, 1e-7) << c.name;
  }
  // Antipodes off the equator: the arc cosine near -1 keeps about half its
  // digits, so the distance is good to a few tenths of a metre.
  Result anti = Gc(10, 20, -170, -20);
  EXPECT_NEAR(anti.distance, 10800, 1e-3);
  EXPECT_FALSE(std::isnan(anti.course));
  // From 10 W to 170 E on one parallel the circle runs over the pole: due
  // north, which a great circle course gives as 0, never 360.
  Result over = Gc(-10, 40, 170, 40);
  EXPECT_EQ(over.course, 0.0);
  EXPECT_NEAR(over.distance, (180 - 80) * 60, 1e-6);
  // Starting at a pole: every way is south, or north.
  EXPECT_NEAR(Gc(0, 90, 30, 10).course, 180.0, 1e-12);
  EXPECT_NEAR(Gc(0, -90, 30, 10).course, 0.0, 1e-12);
  EXPECT_FALSE(std::isnan(Gc(0, 90, 30, 10).distance));
}

TEST(GeoCourse, LongitudeDifferenceJustBelow180IsNotMirrored) {
  // 179.95 degrees of longitude is more than 3.14 radians but less than pi:
  // the circle starts eastward, north of east.
  Result r = Gc(0, 10, 179.95, 20);
  EXPECT_LT(r.course, 180.0);
  Result back = Gc(0, 10, -179.95, 20);
  EXPECT_GT(back.course, 180.0);
  EXPECT_NEAR(r.course, 360.0 - back.course, 1e-9);
}

// Pairs (lat1, lon1, lat2, lon2 in degrees) for the references.
struct Pair {
  double lat1, lon1, lat2, lon2;
};

std::vector<Pair> GreatCirclePairs() {
  return {
      {0, 0, 0, 90},          {50.5, -4.25, 40.75, -73.5},  {-33.9, 18.4, -34.6, -58.4},
      {10, 0, 20, 179.95},    {10, 0, 20, -179.95},         {40, -10, 45, 169.9},
      {0, 0, 0.5, 179.5},     {1, 2, -1.05, -178.1},        {60, 5, 61, 5.5},
      {-45, 170, -44, -175},  {89, 0, 88, 120},             {12.345678, 98.7654321, -5.4321, 100.5},
      {0, 0, 0, 179.9},       {0.05, 0, -0.05, 179.9},      {30, 150, 30, -150},
      {-60, -60, 60, 120.1},  {25, 10, 25.5, 10.5},   {51.5, -0.1, 48.85, 2.35},
  };
}

std::vector<Pair> RhumbPairs() {
  return {
      // Short legs, where mid-latitude sailing was already close.
      {50, -5, 50.5, -4},     {50, -5, 49.5, -6},     {0, 0, 1, 1},        {-20, 30, -21, 31.5},
      {10, 179.5, 10.5, -179.5}, {60, 10, 60.2, 12},  {35, -120, 34, -121}, {-45, 0, -45.3, -0.5},
      {5, 5, 6, 5.000001},    {54.8, 4.6, 54.80000001, 4.7},
      // Long legs: 60 S to 60 N, transatlantic, high latitudes, across 180
      // degrees and nearly along a parallel.
      {-60, -30, 60, 10},     {50.5, -4.25, 40.75, -73.5}, {40.7, -74, 51.5, -0.1},
      {-33.9, 18.4, -34.6, -58.4}, {70, 20, 80, -100},  {-10, 170, 30, -120},
      {45, 0, 45.001, 90},    {0, -80, -75, 80},       {89, 0, 88, 120},
  };
}

// Runs a reference program on the pairs; one output line per pair.
std::vector<std::vector<double>> RunReference(const std::string& command, const std::vector<Pair>& pairs,
                                              const std::filesystem::path& dir, bool lonFirst = false) {
  const auto in = dir / "pairs.txt";
  const auto out = dir / "reference.txt";
  {
    std::ofstream f(in);
    f.precision(17);
    for (const Pair& p : pairs) {
      if (lonFirst)
        f << p.lon1 << ' ' << p.lat1 << ' ' << p.lon2 << ' ' << p.lat2 << '\n';
      else
        f << p.lat1 << ' ' << p.lon1 << ' ' << p.lat2 << ' ' << p.lon2 << '\n';
    }
  }
  const std::string full = command + " < '" + in.string() + "' > '" + out.string() + "' 2>/dev/null";
  if (std::system(full.c_str()) != 0) return {};
  std::vector<std::vector<double>> rows;
  std::ifstream f(out);
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream s(line);
    std::vector<double> row;
    double v;
    while (s >> v) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

bool HaveProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Each reference row (forward azimuth, back azimuth, distance in metres)
// against the great circle course and distance of its pair.
void ExpectGreatCircles(const std::vector<Pair>& pairs, const std::vector<std::vector<double>>& rows) {
  ASSERT_EQ(rows.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    ASSERT_EQ(rows[i].size(), 3u);
    Result r = Gc(p.lon1, p.lat1, p.lon2, p.lat2);
    const double nm = rows[i][2] / kMetresPerNm;
    EXPECT_NEAR(r.distance, nm, 1e-9 * nm) << "pair " << i;
    // The course comes from an arc cosine, which keeps about half its digits
    // near due north or south; 1e-6 degrees covers that everywhere.
    EXPECT_LT(CourseDiff(r.course, rows[i][0]), 1e-6) << "pair " << i << ": " << r.course << " vs " << rows[i][0];
  }
}

class GeoCourseReference : public TestSupport::TestEnv {};

TEST_F(GeoCourseReference, GreatCircleAgreesWithGeodSolve) {
  if (!HaveProgram("GeodSolve")) GTEST_SKIP() << "GeodSolve not installed (scripts/setup)";
  const auto pairs = GreatCirclePairs();
  // Inverse problem on the sphere (flattening 0): azi1 azi2 s12 in metres.
  ExpectGreatCircles(pairs,
                     RunReference(std::string("GeodSolve -i -e ") + kSphereRadius + " 0 -p 9", pairs, Home()));
}

// Legs over a pole start due north (0) or due south (180); the course is
// compared as it is, not the short way round, so 360 for 0 fails.
TEST_F(GeoCourseReference, LegsOverThePoleAgreeWithGeodSolveBelow360) {
  if (!HaveProgram("GeodSolve")) GTEST_SKIP() << "GeodSolve not installed (scripts/setup)";
  const std::vector<Pair> pairs = {{80, 0, 80, 180}, {-80, 0, -80, 180}, {40, -10, 40, 170},
                                   {-40, 10, -40, -170}, {89, 90, 89, -90}};
  const auto rows = RunReference(std::string("GeodSolve -i -e ") + kSphereRadius + " 0 -p 9", pairs, Home());
  ASSERT_EQ(rows.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    ASSERT_EQ(rows[i].size(), 3u);
    const double reference = std::fmod(rows[i][0] + 360.0, 360.0);
    EXPECT_NEAR(reference, i % 2 == 0 ? 0.0 : 180.0, 1e-6) << "pair " << i;
    Result r = Gc(p.lon1, p.lat1, p.lon2, p.lat2);
    EXPECT_GE(r.course, 0.0) << "pair " << i;
    EXPECT_LT(r.course, 360.0) << "pair " << i;
    EXPECT_NEAR(r.course, reference, 1e-6) << "pair " << i;
    EXPECT_NEAR(r.distance, rows[i][2] / kMetresPerNm, 1e-6) << "pair " << i;
  }
  // The rhumb line due north keeps its 360.
  EXPECT_EQ(Rl(0, 80, 0, 81).course, 360.0);
}

TEST_F(GeoCourseReference, GreatCircleAgreesWithProjGeod) {
  if (!HaveProgram("geod")) GTEST_SKIP() << "geod (proj-bin) not installed (scripts/setup)";
  const auto pairs = GreatCirclePairs();
  // Sphere of the same radius; output: azimuth, back azimuth, distance in
  // metres (-f for the angles, -F for the distance).
  const std::string cmd = std::string("geod +a=") + kSphereRadius + " +b=" + kSphereRadius +
                          " -I -f %.12f -F %.9f";
  ExpectGreatCircles(pairs, RunReference(cmd, pairs, Home()));
}

TEST_F(GeoCourseReference, RhumbLineAgreesWithRhumbSolve) {
  if (!HaveProgram("RhumbSolve")) GTEST_SKIP() << "RhumbSolve not installed (scripts/setup)";
  const auto pairs = RhumbPairs();
  // Inverse rhumb line on the sphere: azi12, s12 in metres, area.
  const auto rows = RunReference(std::string("RhumbSolve -i -e ") + kSphereRadius + " 0 -p 9", pairs, Home());
  ASSERT_EQ(rows.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    ASSERT_GE(rows[i].size(), 2u);  // azi12 s12 (and the area S12)
    Result r = Rl(p.lon1, p.lat1, p.lon2, p.lat2);
    const double nm = rows[i][1] / kMetresPerNm;
    // Exact on the sphere, short legs and long: a millimetre, a microdegree.
    EXPECT_NEAR(r.distance, nm, 1e-9 * nm + 1e-6) << "pair " << i;
    EXPECT_LT(CourseDiff(r.course, rows[i][0]), 1e-6) << "pair " << i << ": " << r.course << " vs " << rows[i][0];
  }
}

}  // namespace
