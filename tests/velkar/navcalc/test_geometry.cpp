// Segment crossings, pixel distances, hit tests and planes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <limits>

#include "peer_tools.h"
#include "velkar/navcalc/geometry.h"

namespace {

using namespace Geometry;

// Each row gives a start, an angle in degrees and a length instead of an end point. Angles turn
// counter-clockwise on a screen whose y grows downwards: from (10, 10) at 90 degrees over 20
// pixels the segment ends at (10, -10) and meets the edge y = 0 at (10, 0).
TEST(NavCalcGeometry, IntersectPixelSegmentsCases) {
  struct Case {
    const char* name;
    ChartPixelPoint start;
    double angle, length;
    PixelEdge edge;
    bool crosses;
    ChartPixelPoint crossing;
  } cases[] = {
      {"crosses the edge", {0, 0}, 0, 10, {5, -5, 5, 5}, true, {5, 0}},
      {"too short: the crossing of the lines is still written", {0, 0}, 0, 4, {5, -5, 5, 5}, false,
       {5, 0}},
      {"at the far end of the edge", {0, 0}, 0, 10, {5, -5, 5, 0}, true, {5, 0}},
      {"at the end of the segment", {0, 0}, 0, 5, {5, -5, 5, 5}, true, {5, 0}},
      {"parallel", {0, 0}, 0, 10, {0, 3, 10, 3}, false, {0, 0}},
      {"upwards is y minus", {10, 10}, 90, 20, {0, 0, 20, 0}, true, {10, 0}},
      {"beside the edge", {0, 0}, 0, 10, {5, 1, 5, 5}, false, {5, 0}},
      {"long off-screen segment", {-2000000000, 0}, 0, 4000000000.0, {0, -5, 0, 5}, true, {0, 0}},
      // No end point: not a crossing at (0, 0) on the way to it.
      {"angle not a number", {3, 0}, std::nan(""), 10, {0, -5, 0, 5}, false, {0, 0}},
      {"length not a number", {3, 0}, 180, std::nan(""), {0, -5, 0, 5}, false, {0, 0}},
      {"infinite angle", {3, 0}, HUGE_VAL, 10, {0, -5, 0, 5}, false, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The preset of -99 lies outside the expected results, so a row that expects false with (0, 0)
    // also proves that the output was written and not left alone.
    ChartPixelPoint crossing{-99, -99};
    EXPECT_EQ(IntersectPixelSegments(c.start, c.angle, c.length, c.edge, crossing), c.crosses);
    EXPECT_EQ(crossing.x, c.crossing.x);
    EXPECT_EQ(crossing.y, c.crossing.y);
  }
}

TEST(NavCalcGeometry, NearlyParallelCrossingIsHeldInRange) {
  // The edge drops one pixel in 2e9, so it reaches y = 0 at x = 4e9. That does not fit an int32_t,
  // so x must stop at the maximum instead of wrapping.
  ChartPixelPoint crossing;
  // The lines meet 4e9 pixels away.
  EXPECT_FALSE(IntersectPixelSegments({0, 0}, 0, 10, {0, 2, 2000000000, 1}, crossing));
  EXPECT_EQ(crossing.x, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(crossing.y, 0);
}

TEST(NavCalcGeometry, IntersectLatLongSegmentsCases) {
  // Positions are given longitude first. The variable is shared by the calls below: the parallel
  // pair at the end must bring lon back from 2.0 to 0, which shows that a failed call still writes
  // its result.
  GeoPosition crossing;
  EXPECT_TRUE(IntersectLatLongSegments({0, 0}, {10, 10}, {0, 10, 10, 0}, crossing));
  EXPECT_DOUBLE_EQ(crossing.lon, 5.0);
  EXPECT_DOUBLE_EQ(crossing.lat, 5.0);
  // Not rounded.
  EXPECT_TRUE(IntersectLatLongSegments({0, 0}, {3, 0}, {1.25, -1, 1.25, 1}, crossing));
  EXPECT_DOUBLE_EQ(crossing.lon, 1.25);
  EXPECT_FALSE(IntersectLatLongSegments({0, 0}, {1, 0}, {2, -1, 2, 1}, crossing));
  EXPECT_DOUBLE_EQ(crossing.lon, 2.0);
  EXPECT_FALSE(IntersectLatLongSegments({0, 0}, {1, 1}, {0, 1, 1, 2}, crossing));
  EXPECT_DOUBLE_EQ(crossing.lon, 0.0);
  EXPECT_DOUBLE_EQ(crossing.lat, 0.0);
}

TEST(NavCalcGeometry, PixelDistanceIn64Bits) {
  // Results are rounded to the nearest pixel: 1.414 gives 1, and 70710.68 gives 70711 further
  // down.
  EXPECT_EQ(PixelDistance({0, 0}, {3, 4}), 5);
  EXPECT_EQ(PixelDistance({0, 0}, {1, 1}), 1);
  // Differences beyond 46,340 pixels overflowed 32 bits.
  EXPECT_EQ(PixelDistance({0, 0}, {50000, 50000}), 70711);
  // Each difference here is 4294967295, whose square is about 1.8e19 and already beyond a signed
  // 64-bit integer. The result itself needs more than 32 bits.
  const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(PixelDistance({lo, lo}, {hi, hi}), 6074000999);
}

TEST(NavCalcGeometry, IsPointNearSegmentCases) {
  struct Case {
    const char* name;
    ChartPixelPoint a, b, p;
    int32_t tol;
    bool near;
  } cases[] = {
      {"on the segment", {0, 0}, {100, 0}, {50, 0}, 3, true},
      {"within the tolerance", {0, 0}, {100, 0}, {50, 3}, 3, true},
      {"beyond the tolerance", {0, 0}, {100, 0}, {50, 4}, 3, false},
      {"beyond B within the tolerance of B", {0, 0}, {100, 0}, {102, 2}, 3, true},
      {"beyond B outside the tolerance", {0, 0}, {100, 0}, {103, 3}, 3, false},
      {"zero length, P on it", {5, 5}, {5, 5}, {5, 5}, 3, false},
      {"diagonal", {0, 0}, {100, 100}, {52, 48}, 3, true},
      {"extreme coordinates", {std::numeric_limits<int32_t>::min(), 0},
       {std::numeric_limits<int32_t>::max(), 0}, {0, 1}, 2, true},
  };
  // The tolerance is inclusive and also reaches past the ends: (102, 2) is 2.83 pixels from B and
  // passes with 3, (103, 3) is 4.24 away and fails. A segment of zero length is never near, even
  // to a point lying on it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsPointNearSegment(c.a, c.b, c.p, c.tol), c.near);
  }
}

// Unit vector of a position in degrees: x points to (0, 0), y to longitude 90 east on the equator,
// z to the north pole.
SpaceVector Unit(double latDeg, double lonDeg) {
  const double k = 3.14159265358979323846 / 180;
  return {std::cos(latDeg * k) * std::cos(lonDeg * k), std::cos(latDeg * k) * std::sin(lonDeg * k),
          std::sin(latDeg * k)};
}

TEST(NavCalcGeometry, PlaneAndAngleCases) {
  Plane plane;
  PlaneThroughPoints({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, plane);
  EXPECT_DOUBLE_EQ(plane.a, 0);
  EXPECT_DOUBLE_EQ(plane.b, 0);
  EXPECT_DOUBLE_EQ(plane.c, 1);
  EXPECT_DOUBLE_EQ(plane.d, 0);
  // All three points have z = 2, so with the normal (0, 0, 1) the plane is z - 2 = 0 and d is -2.
  // The order of the points sets the direction of the normal, and with it the sign of the angles
  // below.
  PlaneThroughPoints({1, 0, 2}, {0, 1, 2}, {0, 0, 2}, plane);
  EXPECT_DOUBLE_EQ(plane.d, -2);

  const Plane xy{0, 0, 1, 0};
  // A zero vector or a zero normal has no direction; the answer is then 0, not a NaN from dividing
  // by a zero length.
  EXPECT_DOUBLE_EQ(AngleToPlane({0, 0, 0}, xy), 0);
  EXPECT_DOUBLE_EQ(AngleToPlane({1, 0, 0}, Plane{0, 0, 0, 0}), 0);
  // Along the normal and against it: the ends of the formula's own range.
  EXPECT_DOUBLE_EQ(AngleToPlane({0, 0, 2}, xy), -90);
  EXPECT_DOUBLE_EQ(AngleToPlane({0, 0, -2}, xy), 90);
  const double s = 0.999;
  EXPECT_NEAR(AngleToPlane({std::sqrt(1 - s * s), 0, s}, xy), -87.437, 0.001);
  // The vector need not have unit length: 1 / sqrt(2) is the sine of 45 degrees, negative because
  // the vector lies on the side the normal points to.
  EXPECT_NEAR(AngleToPlane({1, 0, 1}, xy), -45, 1e-9);
}

// Cross-track use: a great-circle leg along the equator eastward; a vessel
// 1 degree south is to the right of the track, 60 NM off.
TEST(NavCalcGeometry, CrossTrackAngleFromThePlaneOfTheLeg) {
  Plane leg;
  // With the earth's centre as third point the plane cuts the sphere along the great circle. For
  // an eastward leg the normal points north, to the left of the track, so a vessel on the right
  // gets a positive angle. Degrees times 60 are nautical miles.
  PlaneThroughPoints(Unit(0, 0), Unit(0, 10), {0, 0, 0}, leg);
  EXPECT_NEAR(AngleToPlane(Unit(-1, 5), leg) * 60, 60.0, 1e-6);
  EXPECT_NEAR(AngleToPlane(Unit(0.5, 5), leg) * 60, -30.0, 1e-6);
}

// Cross-track of short legs against GeographicLib on the sphere on which a
// minute of arc is a nautical mile: the vessel is put `off` NM square to the
// leg at its middle, so `off` is its cross-track distance (right positive).
TEST(NavCalcGeometry, CrossTrackOfShortLegsAgreesWithGeodSolve) {
  // Positions and course are in degrees, length and off in nautical miles.
  struct Leg {
    double lat, lon, course, length, off;
  };
  const Leg legs[] = {
      {50.1, -4.2, 37, 0.05, 0.01},  {50.1, -4.2, 37, 0.05, -0.02}, {-33.9, 151.2, 250, 0.002, 0.001},
      {0.0, 0.0, 90, 0.1, 0.03},     {60.0, 5.0, 180, 0.109, -0.05}, {10.0, 20.0, 300, 30, 2},
  };
  // Metres: one degree of arc is 60 * 1852 = 111120 m, which makes the radius about 6366707 m.
  const double radius = 1852.0 * 60.0 * 180.0 / 3.14159265358979323846;
  const QString sphere = QString::number(radius, 'f', 9);
  // Leg end and middle, with the course at the middle.
  std::vector<std::string> input;
  for (const auto& l : legs) {
    // Two lines go in for each leg, the end first and then the middle, so leg i is answered at 2 *
    // i and 2 * i + 1. The loops below rely on this order.
    for (double part : {1.0, 0.5}) {
      char line[128];
      std::snprintf(line, sizeof line, "%.15f %.15f %.15f %.9f", l.lat, l.lon, l.course,
                    l.length * part * 1852.0);
      input.push_back(line);
    }
  }
  const auto ends = NavCalcTest::RunPeer("GeodSolve", {"-e", sphere, "0", "-p", "15"}, input);
  if (ends.empty()) GTEST_SKIP() << "GeodSolve not installed";
  ASSERT_EQ(ends.size(), input.size());
  input.clear();
  for (size_t i = 0; i < std::size(legs); ++i) {
    const auto& mid = ends[2 * i + 1];
    char line[128];
    // The course of a great circle changes along the leg, so the right angle is taken from the
    // course at the middle. A negative off runs backwards along that line and puts the vessel on
    // the left.
    std::snprintf(line, sizeof line, "%.15f %.15f %.15f %.9f", mid[0], mid[1], mid[2] + 90,
                  legs[i].off * 1852.0);
    input.push_back(line);
  }
  const auto vessels = NavCalcTest::RunPeer("GeodSolve", {"-e", sphere, "0", "-p", "15"}, input);
  ASSERT_EQ(vessels.size(), std::size(legs));
  for (size_t i = 0; i < std::size(legs); ++i) {
    const auto& l = legs[i];
    SCOPED_TRACE(l.length);
    Plane plane;
    // The 0.002 NM leg spans only about 5.8e-7 radians, so the cross product of its ends is just
    // as small and must still count as a plane.
    PlaneThroughPoints(Unit(l.lat, l.lon), Unit(ends[2 * i][0], ends[2 * i][1]), {0, 0, 0}, plane);
    const double crossTrack = AngleToPlane(Unit(vessels[i][0], vessels[i][1]), plane) * 60;
    // The fixed part of the tolerance, 1e-6 NM, is about 2 mm; the relative part raises it to 3e-6
    // for the vessel 2 NM off.
    EXPECT_NEAR(crossTrack, l.off, 1e-6 + 1e-6 * std::fabs(l.off));
  }
  // A leg that has no length still has no plane.
  Plane none;
  // Equal end points give a normal of exactly zero, so the angle is exactly 0 although the point
  // tested lies 6 NM away.
  PlaneThroughPoints(Unit(50.1, -4.2), Unit(50.1, -4.2), {0, 0, 0}, none);
  EXPECT_EQ(AngleToPlane(Unit(50.2, -4.2), none), 0.0);
}

}  // namespace
