// Plan border tests and the ray/segment crossing.
#include <gtest/gtest.h>

#include "oravel/georef/border.h"
#include "oravel/oravel.h"
#include "plan_fixture.h"

namespace {

using Oravel::BorderVertex;

int Inside(std::vector<BorderVertex> border, double x, double y) {
  return Oravel::PointInBorder(x, y, border.data(), static_cast<int>(border.size()));
}

TEST(GeoBorder, SquareAndDegenerateBorders) {
  const std::vector<BorderVertex> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    double x, y;
    int inside;
  };
  for (Case c : {Case{5, 5, 1}, {15, 5, 0}, {-1, 5, 0}, {5, -1, 0}, {5, 11, 0}, {9.9, 0.1, 1}}) {
    EXPECT_EQ(Inside(square, c.x, c.y), c.inside) << c.x << "," << c.y;
  }
  EXPECT_EQ(Inside({{0, 0}, {10, 10}}, 5, 5), 0);  // two points contain nothing
  EXPECT_EQ(Inside({}, 0, 0), 0);
  EXPECT_EQ(Oravel::PointInBorder(1, 1, nullptr, 4), 0);
  // The same square listed from another corner and the other way round.
  EXPECT_EQ(Inside({{10, 10}, {10, 0}, {0, 0}, {0, 10}}, 5, 5), 1);
  EXPECT_EQ(Inside({{10, 10}, {10, 0}, {0, 0}, {0, 10}}, 15, 5), 0);
}

// Points around a border's box, a little and far outside it on every side
// and just inside its edges: outside is 0 however near, inside is 1, on
// whole and fractional coordinates and on seconds of arc as large as a
// chart's.
TEST(GeoBorder, PointsNextToTheBordersBox) {
  for (double base : {0.0, 180000.0, -640000.0}) {
    // A slanted four-sided border whose box is (0..20, 0..16) from `base`.
    std::vector<BorderVertex> border = {{0, 2}, {20, 0}, {18, 16}, {3, 12}};
    for (BorderVertex& v : border) v = {v.x + base, v.y + base};
    struct Case {
      double x, y;
      int inside;
    };
    const Case cases[] = {
        {20.5, 1.0, 0},  {21, 1, 0},     {22.5, 8, 0},    {1e9, 8, 0},      // right of it
        {-0.5, 2.1, 0},  {-1, 2, 0},     {-3000, 8, 0},                     // left of it
        {10, 16.5, 0},   {10, 17, 0},    {10, 19.25, 0},                    // below it (y down)
        {10, -0.5, 0},   {10, -1, 0},    {10, -2.5, 0},   {12, -1e7, 0},    // above it
        {19.5, 1.0, 1},  {0.5, 2.1, 1},  {10, 13.5, 1},   {10, 1.25, 1},    // just inside its edges
        {17.9, 15.2, 1}, {3.3, 11.9, 1}, {10, 8, 1},
    };
    for (const Case& c : cases)
      EXPECT_EQ(Inside(border, c.x + base, c.y + base), c.inside) << base << ": " << c.x << "," << c.y;
  }
}

TEST(GeoBorder, DiamondWithTheTestLineNextToItsVertices) {
  const std::vector<BorderVertex> diamond = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
  EXPECT_EQ(Inside(diamond, 2, 5), 1);
  EXPECT_EQ(Inside(diamond, -1, 5), 0);
  EXPECT_EQ(Inside(diamond, 5, 5), 1);
  EXPECT_EQ(Inside(diamond, 9, 1), 0);
  EXPECT_EQ(Inside(diamond, 11, 5), 0);
}

TEST(GeoBorder, LowestVertexTieStartsAtSmallerX) {
  // Lowest y shared by (8, 0) and (2, 0); a concave notch makes the start matter
  // for a point whose test line grazes a vertex.
  const std::vector<BorderVertex> notch = {{8, 0}, {8, 8}, {5, 4}, {2, 8}, {2, 0}};
  EXPECT_EQ(Inside(notch, 3, 2), 1);
  EXPECT_EQ(Inside(notch, 5, 6), 0);  // in the notch
  EXPECT_EQ(Inside(notch, 7, 6), 1);
  EXPECT_EQ(Inside(notch, 1, 3), 0);
}

TEST(GeoBorder, ShiftedZoneTestsWgs84PositionsInChartDatum) {
  using namespace GeoTest;
  LinearZone z = SquareZone(0, 3600);
  z.latShift = "+0.1000";  // +0.1 minute of latitude, none of longitude
  z.lonShift = "+0.0000";
  z.latShiftSeconds = 6.0;
  Oravel::ChartPlan shifted;
  ASSERT_TRUE(Oravel::ParsePlanData(PlanFile({z}), kCrLfHeaderLength, shifted));
  Oravel::ChartPlan plain;
  ASSERT_TRUE(Oravel::ParsePlanData(PlanFile({SquareZone(0, 3600)}), kCrLfHeaderLength, plain));

  // Positions near the top edge (latitude 3600) and the bottom edge (-1200).
  for (double lat : {3590.0, 3594.0, 3597.0, 3600.5, 3605.0, -1197.0, -1203.0, -1206.5}) {
    for (double lon : {-1.0, 100.0, 6001.0}) {
      EXPECT_EQ(Oravel::GeoInPlan(shifted, 1, lon, lat), Oravel::GeoInPlan(shifted, 0, lon, lat + 6.0))
          << lon << "," << lat;
      EXPECT_EQ(Oravel::GeoInPlan(plain, 1, lon, lat), Oravel::GeoInPlan(plain, 0, lon, lat))
          << lon << "," << lat;
    }
  }
  EXPECT_EQ(Oravel::GeoInPlan(shifted, 0, 100, 3597), 1);
  EXPECT_EQ(Oravel::GeoInPlan(shifted, 1, 100, 3597), 0);  // 3603 in chart datum: outside
  EXPECT_EQ(Oravel::PixelInPlan(shifted, 500, 400), 1);
  EXPECT_EQ(Oravel::PixelInPlan(shifted, 1001, 400), 0);

  Oravel::ChartPlan empty;  // a plan without zones holds nothing
  EXPECT_EQ(Oravel::GeoInPlan(empty, 0, 0, 0), 0);
  EXPECT_EQ(Oravel::PixelInPlan(empty, 0, 0), 0);
}

TEST(GeoLineIntersect, RayAgainstSegment) {
  struct Case {
    const char* name;
    OravelChartPixelPoint start;
    double angle;
    OravelChartPixelPoint a, b;
    double range;
    int found;
    OravelChartPixelPoint crossing;
  };
  const Case cases[] = {
      {"east to a vertical segment", {0, 0}, 0, {10, -5}, {10, 5}, 0, 1, {10, 0}},
      {"beyond the range", {0, 0}, 0, {10, -5}, {10, 5}, 8, 0, {}},
      {"within the range", {0, 0}, 0, {10, -5}, {10, 5}, 10, 1, {10, 0}},
      {"up the screen at 90 degrees", {0, 0}, 90, {-5, -10}, {5, -10}, 0, 1, {0, -10}},
      {"down the screen at 270 degrees", {0, 0}, 270, {-5, 10}, {5, 10}, 0, 1, {0, 10}},
      {"segment behind the ray", {0, 0}, 180, {10, -5}, {10, 5}, 0, 0, {}},
      {"ray passing beside the segment", {0, 0}, 0, {10, 1}, {10, 5}, 0, 0, {}},
      {"diagonal", {0, 0}, 45, {10, -20}, {10, 0}, 0, 1, {10, -10}},
      {"zero-length segment", {0, 0}, 0, {10, 0}, {10, 0}, 0, 0, {}},
      {"parallel segment", {0, 0}, 0, {5, 0}, {15, 0}, 0, 0, {}},
      {"parallel vertical", {0, 0}, 90, {0, -5}, {0, -15}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    OravelChartPixelPoint crossing{-777, -777};
    EXPECT_EQ(LineIntersectChartPt(&c.start, c.angle, &c.a, &c.b, &crossing, c.range), c.found)
        << c.name;
    if (c.found) {
      EXPECT_EQ(crossing.x, c.crossing.x) << c.name;
      EXPECT_EQ(crossing.y, c.crossing.y) << c.name;
    } else {
      EXPECT_EQ(crossing.x, -777) << c.name << ": crossing written";
    }
  }
}

}  // namespace
