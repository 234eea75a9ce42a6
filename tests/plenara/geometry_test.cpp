// The grid view's geometry helpers on hand-made cases: the angle difference,
// the segment clipper, the polygon clipper's inside, around, outside and
// on-edge cases, the point tests, the line meeting point and the turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "plenara/geometry.h"

namespace {

// The drawing rectangle as the grid view passes it: a closed ring of five
// corners, eastings 0 to 100, northings 0 to 100.
const std::vector<tagXY> kView = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};

bool IsSeparator(const tagXY& p) { return p.x == kPieceSeparator && p.y == kPieceSeparator; }

// The pieces of a clipper result; each must end with its first point again
// and the separator.
std::vector<std::vector<tagXY>> Pieces(const std::vector<tagXY>& result) {
  std::vector<std::vector<tagXY>> pieces(1);
  for (const tagXY& p : result) {
    if (IsSeparator(p)) {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(p);
    }
  }
  EXPECT_TRUE(pieces.back().empty()) << "the result ends with a separator";
  pieces.pop_back();
  return pieces;
}

double Area(const std::vector<tagXY>& ring) {
  double twice = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const tagXY& a = ring[i];
    const tagXY& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

double ClippedArea(const std::vector<tagXY>& clip, const std::vector<tagXY>& subject, int* code = nullptr) {
  std::vector<tagXY> result;
  const int r = IntersectPolygons(clip.data(), static_cast<int>(clip.size()), subject.data(),
                                  static_cast<int>(subject.size()), result, 0.001);
  if (code) *code = r;
  double area = 0;
  for (const auto& piece : Pieces(result)) area += Area(piece);
  return area;
}

TEST(GeometryTest, AngleDifferenceTakesTheShortWay) {
  const struct {
    double a, b;
    int mode;
    double expected;
  } cases[] = {
      {350, 10, 1, -20}, {10, 350, 1, 20}, {200, 10, 1, -170}, {190, 185, 1, 5}, {90, 270, 1, -180},
      {6.0, 0.2, 0, 5.8 - 2 * M_PI}, {0.2, 6.0, 2, 2 * M_PI - 5.8},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AngleDifference(c.a, c.b, c.mode), c.expected, 1e-12) << c.a << " - " << c.b;
  }
}

TEST(GeometryTest, ClipSegmentSlidesEndsOntoTheRectangle) {
  const double left = 0, top = 0, right = 100, bottom = 50;
  const struct {
    double x1, y1, x2, y2;
    int result;
    double cx1, cy1, cx2, cy2;  // the ends afterwards
  } cases[] = {
      {10, -1, 90, -1, 1, 10, -1, 90, -1},       // horizontal, above the top
      {5, 5, 5, 5, 2, 5, 5, 5, 5},               // a single point
      {10, 10, 500, 30, 0, 10, 10, 100, 10 + 90.0 * 20 / 490},
      {-50, 20, 150, 40, 0, 0, 25, 100, 35},     // through both sides
      {20, -30, 20, 80, 0, 20, 0, 20, 50},       // vertical, through top and bottom
      {120, 10, 120, 40, 1, 120, 10, 120, 40},   // vertical, right of the rectangle
      {150, 10, 200, 20, 1, 150, 10, 200, 20},   // wholly to the right: collapses onto the edge
      {10, 10, 40, 30, 0, 10, 10, 40, 30},       // wholly inside
  };
  for (const auto& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(ClipSegment(x1, y1, x2, y2, left, top, right, bottom), c.result) << c.x1 << "," << c.y1;
    EXPECT_NEAR(x1, c.cx1, 1e-9);
    EXPECT_NEAR(y1, c.cy1, 1e-9);
    EXPECT_NEAR(x2, c.cx2, 1e-9);
    EXPECT_NEAR(y2, c.cy2, 1e-9);
  }
}

TEST(GeometryTest, PolygonInsideAroundAndOutsideTheView) {
  std::vector<tagXY> result;
  const std::vector<tagXY> inside = {{10, 10}, {20, 10}, {15, 20}};
  ASSERT_EQ(IntersectPolygons(kView.data(), 5, inside.data(), 3, result, 0.001), 1);
  ASSERT_EQ(result.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(result[i].x, inside[i].x);
    EXPECT_EQ(result[i].y, inside[i].y);
  }
  EXPECT_TRUE(IsSeparator(result[3]));

  const std::vector<tagXY> around = {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}};
  ASSERT_EQ(IntersectPolygons(kView.data(), 5, around.data(), 4, result, 0.001), 1);
  ASSERT_EQ(result.size(), 6u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(result[i].x, kView[i].x);
    EXPECT_EQ(result[i].y, kView[i].y);
  }

  const std::vector<tagXY> outside = {{200, 200}, {300, 200}, {250, 300}};
  result.assign(3, tagXY{1, 1});
  EXPECT_EQ(IntersectPolygons(kView.data(), 5, outside.data(), 3, result, 0.001), 0);
  EXPECT_TRUE(result.empty());
  EXPECT_EQ(IntersectPolygons(nullptr, 0, outside.data(), 3, result, 0.001), 0);
  EXPECT_EQ(IntersectPolygons(kView.data(), 5, outside.data(), 0, result, 0.001), 0);
}

// A square over the view's corner, and a U shape whose arms leave the view
// at the top: two pieces, each closed by its first point and a separator.
TEST(GeometryTest, PolygonCrossingTheViewComesBackInPieces) {
  int code = 0;
  EXPECT_NEAR(ClippedArea(kView, {{50, 50}, {150, 50}, {150, 150}, {50, 150}}, &code), 2500, 1e-9);
  EXPECT_EQ(code, 1);

  const std::vector<tagXY> u = {{10, 50}, {90, 50}, {90, 150}, {70, 150}, {70, 70}, {30, 70}, {30, 150}, {10, 150}};
  std::vector<tagXY> result;
  ASSERT_EQ(IntersectPolygons(kView.data(), 5, u.data(), static_cast<int>(u.size()), result, 0.001), 1);
  const auto pieces = Pieces(result);
  ASSERT_EQ(pieces.size(), 1u) << "the U's arms join below the top edge";
  EXPECT_NEAR(Area(pieces[0]), 80 * 20 + 2 * 20 * 30, 1e-9);
  EXPECT_EQ(pieces[0].front().x, pieces[0].back().x);
  EXPECT_EQ(pieces[0].front().y, pieces[0].back().y);

  const std::vector<tagXY> two = {{10, 150}, {10, 80}, {90, 80}, {90, 150}, {70, 150}, {70, 120}, {30, 120},
                                  {30, 150}};
  ASSERT_EQ(IntersectPolygons(kView.data(), 5, two.data(), static_cast<int>(two.size()), result, 0.001), 1);
  EXPECT_NEAR(ClippedArea(kView, two), 80 * 20, 1e-9);
  const std::vector<tagXY> hat = {{10, 50}, {30, 50}, {30, 150}, {70, 150}, {70, 50}, {90, 50}, {90, 180}, {10, 180}};
  ASSERT_EQ(IntersectPolygons(kView.data(), 5, hat.data(), static_cast<int>(hat.size()), result, 0.001), 1);
  EXPECT_EQ(Pieces(result).size(), 2u) << "two legs below the top edge";
  EXPECT_NEAR(ClippedArea(kView, hat), 2 * 20 * 50, 1e-9);
}

// A vertex exactly on a horizontal or vertical edge of the view is clipped
// as if it lay 0.001 m beside it: up, or to the right.
TEST(GeometryTest, VertexOnAViewEdgeMovesByTheTolerance) {
  const struct {
    std::vector<tagXY> onEdge, moved;
  } cases[] = {
      {{{20, 50}, {80, 50}, {50, 100}}, {{20, 50}, {80, 50}, {50, 100.001}}},     // on the top edge
      {{{50, 20}, {50, 80}, {100, 50}}, {{50, 20}, {50, 80}, {100.001, 50}}},     // on the right edge
      {{{50, 0}, {150, 50}, {20, 50}}, {{50, 0.001}, {150, 50}, {20, 50}}},       // first vertex, bottom edge
      {{{20, 120}, {80, 120}, {100, 100}}, {{20, 120}, {80, 120}, {100, 100.001}}},  // at a corner, outside
  };
  for (const auto& c : cases) {
    std::vector<tagXY> a, b;
    const int ra = IntersectPolygons(kView.data(), 5, c.onEdge.data(), 3, a, 0.001);
    const int rb = IntersectPolygons(kView.data(), 5, c.moved.data(), 3, b, 0.001);
    EXPECT_EQ(ra, rb);
    ASSERT_EQ(a.size(), b.size()) << c.onEdge[2].x << "," << c.onEdge[2].y;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].x, b[i].x) << i;
      EXPECT_EQ(a[i].y, b[i].y) << i;
    }
  }
}

// A view turned by 45 or 30 degrees with a vertex exactly on a slanted edge
// or at a corner: the clip finishes, with the area of a vertex moved by the
// tolerance.
TEST(GeometryTest, VertexOnATurnedViewEdgeFinishes) {
  const std::vector<tagXY> diamond = {{0, 10}, {10, 0}, {0, -10}, {-10, 0}, {0, 10}};
  EXPECT_NEAR(ClippedArea(diamond, {{0, 0}, {5, 5}, {0, 8}}), 20, 0.001 * 25);
  EXPECT_NEAR(ClippedArea(diamond, {{-5, 5}, {5, 5}, {5, 15}, {-5, 15}}), 25, 0.001 * 40);
  EXPECT_NEAR(ClippedArea(diamond, {{0, 10}, {-20, 20}, {20, 20}}), 0, 0.001 * 100);

  std::vector<tagXY> turned;
  const double s = std::sin(M_PI / 6), c = std::cos(M_PI / 6);
  for (const tagXY& p : kView) turned.push_back({p.x * c - p.y * s, p.x * s + p.y * c});
  // A triangle with a vertex at the turned view's corner, and one at the
  // middle of an edge as computed.
  const tagXY mid{(turned[1].x + turned[2].x) / 2, (turned[1].y + turned[2].y) / 2};
  EXPECT_NEAR(ClippedArea(turned, {turned[0], {turned[2].x / 2, turned[2].y / 2}, {50 * c, 50 * s}}),
              Area({turned[0], {turned[2].x / 2, turned[2].y / 2}, {50 * c, 50 * s}}), 0.001 * 300);
  EXPECT_NEAR(ClippedArea(turned, {mid, {turned[2].x / 2, turned[2].y / 2}, {mid.x, mid.y - 200}}),
              ClippedArea(turned, {{mid.x + 0.001, mid.y - 0.001}, {turned[2].x / 2, turned[2].y / 2},
                                   {mid.x, mid.y - 200}}),
              0.001 * 600);

  // A vertex that is not a number: the clipper still finishes.
  std::vector<tagXY> result;
  const std::vector<tagXY> broken = {{10, 10}, {NAN, 50}, {150, 50}};
  IntersectPolygons(kView.data(), 5, broken.data(), 3, result, 0.001);
}

// A subject side along a view edge runs through the view's corners: the
// corners move off it by the tolerance, as a subject vertex on an edge
// does, and the right part is kept. Areas and boxes are shapely's.
TEST(GeometryTest, SubjectSideAlongAViewEdgeKeepsTheRightPart) {
  const std::vector<tagXY> ring = {{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}};
  const struct {
    std::vector<tagXY> subject;
    double area;
    tagXY low, high;  // the box of what is kept (when anything is)
  } cases[] = {
      {{{0, -10}, {50, -10}, {50, 70}, {0, 70}}, 3000, {0, 0}, {50, 60}},       // along the left edge, inside
      {{{-10, 0}, {110, 0}, {110, 30}, {-10, 30}}, 3000, {0, 0}, {100, 30}},    // along the bottom edge
      {{{-20, -10}, {0, -10}, {0, 70}, {-20, 70}}, 0, {}, {}},                  // along the left edge, outside
      {{{-10, 60}, {110, 60}, {110, 90}, {-10, 90}}, 0, {}, {}},                // along the top edge, outside
      {{{-10, 30}, {110, 30}, {110, 60}, {-10, 60}}, 3000, {0, 30}, {100, 60}}, // along the top edge, inside
      {{{100, -10}, {150, -10}, {150, 70}, {100, 70}}, 0, {}, {}},              // along the right edge, outside
      {{{50, -10}, {100, -10}, {100, 70}, {50, 70}}, 3000, {50, 0}, {100, 60}}, // along the right edge, inside
  };
  const double band = 0.001 * 320;  // the tolerance along the ring's length
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.subject[0].x << "," << c.subject[0].y);
    std::vector<tagXY> result;
    IntersectPolygons(ring.data(), 5, c.subject.data(), 4, result, 0.001);
    double area = 0;
    tagXY low{1e300, 1e300}, high{-1e300, -1e300};
    for (const auto& piece : Pieces(result)) {
      area += Area(piece);
      for (const tagXY& p : piece) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
      }
    }
    EXPECT_NEAR(area, c.area, band);
    if (c.area > 0) {
      EXPECT_NEAR(low.x, c.low.x, 0.002);
      EXPECT_NEAR(low.y, c.low.y, 0.002);
      EXPECT_NEAR(high.x, c.high.x, 0.002);
      EXPECT_NEAR(high.y, c.high.y, 0.002);
    }
  }
}

TEST(GeometryTest, PointInPolygonCountsEdgesAndVertices) {
  const std::vector<tagXY> square = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  const std::vector<tagXY> notched = {{0, 0}, {100, 0}, {100, 100}, {50, 40}, {0, 100}};
  const struct {
    const std::vector<tagXY>* polygon;
    double x, y;
    bool inside;
  } cases[] = {
      {&square, 50, 50, true},   {&square, 0, 50, true},    {&square, 100, 50, true}, {&square, 50, 100, true},
      {&square, 50, 0, true},    {&square, 0, 0, true},     {&square, 100, 100, true}, {&square, 150, 50, false},
      {&square, -0.01, 50, false}, {&square, 50, 100.01, false}, {&notched, 50, 60, false}, {&notched, 50, 30, true},
      {&notched, 95, 90, true},  {&notched, 50, 40, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPointInPolygon(c.x, c.y, c.polygon->data(), static_cast<int>(c.polygon->size())), c.inside)
        << c.x << "," << c.y;
  }
  EXPECT_FALSE(IsPointInPolygon(0, 0, square.data(), 2));
  EXPECT_FALSE(IsPointInPolygon(0, 0, nullptr, 4));
}

TEST(GeometryTest, PointNearSegmentTruncatesTheDistance) {
  const struct {
    Platform::Point point, start, end;
    bool near;
  } cases[] = {
      {{0, 6}, {0, 0}, {10, 1}, true},     // 5.97 px across: truncated to 5
      {{0, 7}, {0, 0}, {10, 1}, false},    // 6.97 px
      {{50, 5}, {0, 0}, {100, 0}, true},
      {{50, 7}, {0, 0}, {100, 0}, false},
      {{50, 6}, {0, 0}, {100, 0}, false},  // a whole 6 px off an east-going line
      {{50, -6}, {100, 0}, {0, 0}, false}, // and off a west-going one
      {{6, 50}, {0, 100}, {0, 0}, false},  // and off an upward one
      {{-3, 0}, {0, 0}, {100, 0}, false},  // before the first end
      {{103, 0}, {0, 0}, {100, 0}, false}, // beyond the second
      {{100, 2}, {0, 0}, {100, 0}, true},
      {{3, 50}, {0, 100}, {0, 0}, true},   // drawn upwards
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPointNearSegment(c.point, c.start, c.end, 5), c.near) << c.point.x << "," << c.point.y;
  }
}

TEST(GeometryTest, IntersectLinesAndRotatePoint) {
  double x = -1, y = -1;
  EXPECT_EQ(IntersectLines(0, 0, 10, 10, 0, 10, 10, 0, x, y), 2);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 5);
  EXPECT_EQ(IntersectLines(0, 0, 1, 1, 0, 10, 10, 0, x, y), 1);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 5);
  EXPECT_EQ(IntersectLines(0, 0, 10, 0, 0, 5, 10, 5, x, y), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  x = 110;
  y = 50;
  RotatePoint(x, y, 100, 50, 1, 0);  // a quarter turn about (100, 50)
  EXPECT_NEAR(x, 100, 1e-12);
  EXPECT_NEAR(y, 60, 1e-12);
  for (int i = 0; i < 12; ++i) RotatePoint(x, y, 100, 50, std::sin(M_PI / 6), std::cos(M_PI / 6));
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 60, 1e-9);
}

}  // namespace
