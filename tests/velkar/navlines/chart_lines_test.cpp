// Rhumb lines and great circles on a kit chart of three plans (the whole
// chart with two insets): the pieces per plan, great-circle steps against
// GeographicLib, the label texts, where labels go and the hit tests.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <limits>

#include "velkar/chartdisplay/display_options.h"
#include "navlines_env.h"
#include "peer_tools.h"
#include "velkar/navcalc/geometry.h"
#include "velkar/navcalc/rlgc.h"

namespace {

class ChartLinesTest : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    Open(ThreePlanChart());
  }
  // Distance of a pixel from the nearest edge of the plan's outline.
  static double FromOutline(int16_t plan, const ChartPixelPoint& p) {
    const auto outline = Chart::GetPlanOutline(plan);
    double best = 1e300;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const ChartPixelPoint a = outline[i].pixel, b = outline[(i + 1) % outline.size()].pixel;
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double l2 = dx * dx + dy * dy;
      double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
  }
  static ChartPixelPoint PixelOf(const PositionRecord& r, int16_t plan) {
    return r.pixels[static_cast<std::size_t>(plan)];
  }
};

// What an end of a piece must be: an end of the line, the line's far end as
// the plan places it, or a point on the plan's border.
enum class EndKind { A, B, FarB, Border };

struct SegmentCase {
  const char* name;
  int16_t planA;
  int ax, ay;
  int16_t planB;
  int bx, by;
  struct Piece {
    int16_t plan;
    EndKind start, end;
  };
  std::vector<Piece> pieces;
};

TEST_F(ChartLinesTest, PiecesPerPlanForEveryCaseAndBothClipMethods) {
  using K = EndKind;
  const SegmentCase cases[] = {
      {"both ends in the upper inset", 1, 100, 100, 1, 200, 150, {{1, K::A, K::B}}},
      {"from the upper inset into the lower one",
       1, 100, 100, 2, 420, 290, {{1, K::A, K::Border}, {2, K::Border, K::B}}},
      {"through the upper inset between two ends on the whole chart",
       0, 20, 120, 0, 290, 130, {{0, K::A, K::B}, {1, K::Border, K::Border}}},
      {"from the whole chart into the upper inset",
       0, 20, 300, 1, 100, 100, {{0, K::A, K::FarB}, {1, K::Border, K::B}}},
      {"beside both insets", 0, 20, 250, 0, 280, 370, {{0, K::A, K::B}}},
  };
  for (const auto& c : cases) {
    const PositionRecord a = At(c.planA, c.ax, c.ay);
    const PositionRecord b = At(c.planB, c.bx, c.by);
    ASSERT_TRUE(a.inside[static_cast<std::size_t>(c.planA)]) << c.name;
    ASSERT_TRUE(b.inside[static_cast<std::size_t>(c.planB)]) << c.name;
    const RLGC::RhumbGeometry g = RLGC::RhumbLineGeometry(a, b);
    for (auto method : {RLGC::ClipMethod::DrawingAngle, RLGC::ClipMethod::RhumbCourse}) {
      SCOPED_TRACE(std::string(c.name) +
                   (method == RLGC::ClipMethod::DrawingAngle ? " (drawing angle)" : " (rhumb course)"));
      const auto pieces = RLGC::LineSegments(a, b, method, g.angle, g.distance);
      ASSERT_EQ(pieces.size(), c.pieces.size());
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& want = c.pieces[i];
        const auto& got = pieces[i];
        EXPECT_EQ(got.plan, want.plan);
        auto check = [&](const ChartPixelPoint& p, EndKind kind) {
          switch (kind) {
            case K::A:
              EXPECT_EQ(p.x, PixelOf(a, got.plan).x);
              EXPECT_EQ(p.y, PixelOf(a, got.plan).y);
              break;
            case K::B:
              EXPECT_EQ(p.x, PixelOf(b, got.plan).x);
              EXPECT_EQ(p.y, PixelOf(b, got.plan).y);
              break;
            case K::FarB: {
              OravelChartPixelPoint far{};
              Oravel::GetPixelPt(1, got.plan, OravelGeoPosition{b.wgs84.lon, b.wgs84.lat}, far);
              EXPECT_EQ(p.x, far.x);
              EXPECT_EQ(p.y, far.y);
              break;
            }
            case K::Border:
              EXPECT_LE(FromOutline(got.plan, p), 1.5) << p.x << "," << p.y;
              break;
          }
        };
        check(got.start, want.start);
        check(got.end, want.end);
      }
    }
  }
}

// The quick drawer of many unlabelled lines gives the line drawer's own
// pixels for a line whose ends lie in the same plans, and leaves any other
// line to it untouched.
TEST_F(ChartLinesTest, UnlabelledLinesDrawAsTheLineDrawerOrNotAtAll) {
  const struct {
    const char* name;
    int16_t planA;
    int ax, ay;
    int16_t planB;
    int bx, by;
    bool quick;
  } cases[] = {
      {"both ends in the upper inset", 1, 100, 100, 1, 200, 150, true},
      {"through the upper inset between two ends on the whole chart", 0, 20, 120, 0, 290, 130, true},
      {"beside both insets", 0, 20, 250, 0, 280, 370, true},
      {"from the upper inset into the lower one", 1, 100, 100, 2, 420, 290, false},
      {"from the whole chart into the upper inset", 0, 20, 300, 1, 100, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PositionRecord a = At(c.planA, c.ax, c.ay);
    const PositionRecord b = At(c.planB, c.bx, c.by);
    QImage byLineDrawer(m_width, m_height, QImage::Format_RGB32), quick(m_width, m_height, QImage::Format_RGB32);
    byLineDrawer.fill(Qt::white);
    quick.fill(Qt::white);
    const QImage blank = quick.copy();
    {
      Platform::Dc dc(&byLineDrawer);
      dc.SetForeColour(Platform::Rgb(0, 0, 255));
      RLGC::DrawRhumbLine(dc, a, b, false, 0, 0.0);
    }
    bool drawn = false;
    {
      Platform::Dc dc(&quick);
      dc.SetForeColour(Platform::Rgb(0, 0, 255));
      drawn = RLGC::UnlabelledRhumbLines().Draw(dc, a, b);
    }
    EXPECT_EQ(drawn, c.quick);
    EXPECT_NE(byLineDrawer, blank);
    EXPECT_EQ(quick, drawn ? byLineDrawer : blank);
  }
}

TEST_F(ChartLinesTest, ClippingFromTheFarEndUsesTheWholeDegreeReverseAngle) {
  const struct {
    double angle, reverse;
  } cases[] = {{10.4, 190}, {10.5, 190}, {11.5, 192}, {180, 0}, {359.6, 180}, {0, 180}};
  for (const auto& c : cases) EXPECT_EQ(RLGC::ReverseDrawingAngle(c.angle), c.reverse) << c.angle;
}

TEST_F(ChartLinesTest, WithinOnePlanTheLabelShowsTheDirectionOnTheChart) {
  // Plan 1 is drawn turned by its skew; due east on its raster is 090 on the chart.
  const PositionRecord a = At(1, 60, 150), b = At(1, 200, 150);
  const RLGC::RhumbGeometry g = RLGC::RhumbLineGeometry(a, b);
  EXPECT_DOUBLE_EQ(g.angle, 0.0);
  EXPECT_DOUBLE_EQ(g.course, 90.0);
  double course = 0, distance = 0;
  RLGC::CourseDistance(false, a.wgs84, b.wgs84, course, distance);
  EXPECT_DOUBLE_EQ(g.distance, distance);
  // Straight up the raster: 90 degrees, north.
  const RLGC::RhumbGeometry up = RLGC::RhumbLineGeometry(At(1, 100, 180), At(1, 100, 60));
  EXPECT_DOUBLE_EQ(up.angle, 90.0);
  EXPECT_DOUBLE_EQ(up.course, 0.0);
}

TEST_F(ChartLinesTest, GreatCircleStepCounts) {
  const struct {
    double distance;
    int16_t steps;
  } cases[] = {{0.5, 10}, {30, 10}, {540, 10}, {569, 10}, {570, 11}, {630, 11}, {600, 11}, {1200, 21}, {10800, 181}};
  for (const auto& c : cases) EXPECT_EQ(RLGC::GreatCircleStepCount(c.distance), c.steps) << c.distance;
}

// The dead-reckoned steps of a great circle lie on the geodesic that
// GeographicLib's GeodSolve finds between the two ends.
TEST_F(ChartLinesTest, GreatCircleStepsFollowTheGeodesic) {
  for (const auto& ends : {std::array<double, 4>{50.0, -1.0, 49.6, -0.2},
                           std::array<double, 4>{50.0, -10.0, 40.0, -60.0}}) {
    PositionRecord a, b;
    a.wgs84 = GeoPosition{ends[1] * 3600, ends[0] * 3600};
    b.wgs84 = GeoPosition{ends[3] * 3600, ends[2] * 3600};
    double course = 0, distance = 0;
    RLGC::CourseDistance(true, a.wgs84, b.wgs84, course, distance);
    const auto steps = RLGC::GreatCircleSteps(a, b, course, distance);
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(RLGC::GreatCircleStepCount(distance)) + 1);
    std::vector<std::string> input;
    char line[160];
    std::snprintf(line, sizeof line, "%.9f %.9f %.9f %.9f", ends[0], ends[1], ends[2], ends[3]);
    input.push_back(line);
    for (const auto& s : steps) {
      std::snprintf(line, sizeof line, "%.9f %.9f %.9f %.9f", ends[0], ends[1], s.wgs84.lat / 3600,
                    s.wgs84.lon / 3600);
      input.push_back(line);
      std::snprintf(line, sizeof line, "%.9f %.9f %.9f %.9f", s.wgs84.lat / 3600, s.wgs84.lon / 3600,
                    ends[2], ends[3]);
      input.push_back(line);
    }
    const auto rows = NavCalcTest::RunPeer("GeodSolve", {"-i"}, input);
    if (rows.empty()) GTEST_SKIP() << "GeodSolve is not installed";
    ASSERT_EQ(rows.size(), input.size());
    const double whole = rows[0][2] / 1852.0;
    EXPECT_NEAR(whole, distance, whole * 0.006);  // the engine's sphere against the ellipsoid
    double previous = -1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const double toStep = rows[1 + 2 * i][2] / 1852.0, toEnd = rows[2 + 2 * i][2] / 1852.0;
      // On the path: no detour through the step, and the steps move on.
      EXPECT_NEAR(toStep + toEnd, whole, 0.002 * whole + 0.05) << "step " << i;
      EXPECT_GT(toStep, previous) << "step " << i;
      previous = toStep;
    }
  }
}

// Every step of a great circle lies on the true great circle of the chart
// engine's sphere (one minute of arc a nautical mile), where GeodSolve's
// direct solution puts the point at the same distance from the start:
// within 0.01 NM on ocean crossings, over a pole, from a pole and between
// nearly opposite points.
TEST_F(ChartLinesTest, GreatCircleStepsLieOnTheEnginesSphere) {
  const QStringList sphere = {"-e", "6366707.0194937075", "0"};  // 1852 m x 10800 / pi
  const struct {
    const char* name;
    double lat1, lon1, lat2, lon2;
  } cases[] = {
      {"Yokohama to San Francisco, across the antimeridian", 35.4, 139.7, 37.8, -122.5},
      {"the Channel to Tasmania", 50.0, -2.0, -43.0, 147.5},
      {"over the north pole", 70.0, 20.0, 65.0, -160.0},
      {"beside the north pole", 75.0, 10.0, 70.0, -155.0},
      {"down a meridian from the south pole", -90.0, 30.0, -50.0, -75.0},
      {"nearly opposite points", 10.0, 20.0, -9.8, -160.3},
      {"Cape Town to Hobart, through the southern ocean", -34.0, 18.5, -43.0, 147.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PositionRecord a, b;
    a.wgs84 = GeoPosition{c.lon1 * 3600, c.lat1 * 3600};
    b.wgs84 = GeoPosition{c.lon2 * 3600, c.lat2 * 3600};
    double course = 0, distance = 0;
    RLGC::CourseDistance(true, a.wgs84, b.wgs84, course, distance);
    const auto steps = RLGC::GreatCircleSteps(a, b, course, distance);
    const int count = RLGC::GreatCircleStepCount(distance);
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(count) + 1);
    char line[200];
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.12f", c.lat1, c.lon1, c.lat2, c.lon2);
    const auto whole = NavCalcTest::RunPeer("GeodSolve", QStringList(sphere) << "-i", {line});
    if (whole.empty()) GTEST_SKIP() << "GeodSolve is not installed";
    ASSERT_EQ(whole[0].size(), 3u);
    const double azimuth = whole[0][0], length = whole[0][2];
    EXPECT_NEAR(length / 1852, distance, 1e-6);
    std::vector<std::string> direct;
    for (int i = 0; i <= count; ++i) {
      std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.6f", c.lat1, c.lon1, azimuth, length * i / count);
      direct.push_back(line);
    }
    const auto truth = NavCalcTest::RunPeer("GeodSolve", sphere, direct);
    ASSERT_EQ(truth.size(), direct.size());
    std::vector<std::string> pairs;
    for (int i = 0; i <= count; ++i) {
      const auto& s = steps[static_cast<std::size_t>(i)].wgs84;
      std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.12f", s.lat / 3600, s.lon / 3600, truth[i][0], truth[i][1]);
      pairs.push_back(line);
    }
    const auto apart = NavCalcTest::RunPeer("GeodSolve", QStringList(sphere) << "-i", pairs);
    ASSERT_EQ(apart.size(), pairs.size());
    for (int i = 0; i <= count; ++i) EXPECT_LE(apart[i][2] / 1852, 0.01) << "step " << i << " of " << count;
  }
}

TEST_F(ChartLinesTest, CourseAndDistanceLabelTexts) {
  for (int i = 0; i < 36; ++i) Deviation::S().DeviationTable[static_cast<std::size_t>(i)] = 8.0F;
  const struct {
    double course, distance;
    int16_t unit;
    double variation;
    const char* rangeDp;
    const char* text;
  } cases[] = {
      {47, 12.35, 0, 0, "3", "12.350 NM 047 \xB0T RL"},
      {359.6, 1, 0, 0, "3", "1.000 NM 360 \xB0T RL"},
      {47, 12.35, 0, 0, "2", "12.35 NM 047 \xB0T RL"},
      {50, 2, 1, 3, "3", "2.000 NM 047 \xB0M RL"},
      {2, 2, 1, 5.5, "3", "2.000 NM 356 \xB0M RL"},  // 356.5 rounds to even
      {357, 2, 2, 2, "3", "2.000 NM 003 \xB0" "C RL"},  // magnetic 355 + 8
  };
  for (const auto& c : cases) {
    Registry::WriteSetting(Registry::Setting::RangeDP, c.rangeDp);
    ChartDisplay::LoadDisplayOptions();
    EXPECT_EQ(RLGC::CourseDistanceLabel(c.course, c.distance, c.unit, c.variation), c.text);
  }
  // Distances in the user's unit.
  Registry::WriteSetting(Registry::Setting::RangeDP, "3");
  ChartDisplay::LoadDisplayOptions();
  Units::SetUnits({2, 0, 0});
  EXPECT_EQ(RLGC::CourseDistanceLabel(90, 10, 0, 0), "18.520 Km 090 \xB0T RL");
}

TEST_F(ChartLinesTest, PrintedLabelGoesOnTheLongestPieceUnlessHidden) {
  const PositionRecord a = At(1, 100, 100), b = At(2, 420, 290);
  const struct {
    int16_t override;
    bool show;
    int texts;
  } cases[] = {{0, true, 1}, {0, false, 0}, {1, false, 1}, {2, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.override);
    Globals::S().ChartLabelMode = c.override;
    prints.clear();
    RLGC::PrintRhumbLine(0x1200, a, b, c.show, 0, 0, 0x123456);
    const auto lines = PrintsNamed("Line");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_EQ(l.numbers[5], 0x123456);
    const auto texts = PrintsNamed("Text");
    ASSERT_EQ(static_cast<int>(texts.size()), c.texts);
    if (texts.empty()) continue;
    // The piece in plan 1 (A to its border) is the longer one here.
    const auto& l = lines[0];
    const double len0 = std::hypot(l.numbers[3] - l.numbers[1], l.numbers[4] - l.numbers[2]);
    const double len1 = std::hypot(lines[1].numbers[3] - lines[1].numbers[1],
                                   lines[1].numbers[4] - lines[1].numbers[2]);
    const auto& longest = len0 >= len1 ? lines[0] : lines[1];
    EXPECT_EQ(texts[0].numbers, (std::vector<int32_t>{0x101, Vb::CLng((longest.numbers[1] + longest.numbers[3]) / 2.0),
                                                      Vb::CLng((longest.numbers[2] + longest.numbers[4]) / 2.0),
                                                      0x22, 0}));
  }
  // A labelled line: the caller's text and colour; an empty box under Force On.
  Globals::S().ChartLabelMode = 1;
  prints.clear();
  RLGC::PrintLabelledRhumbLine(0x1200, a, b, "", 0x0000FF);
  ASSERT_EQ(PrintsNamed("Text").size(), 1u);
  EXPECT_EQ(PrintsNamed("Text")[0].texts[0], "");
  EXPECT_EQ(PrintsNamed("Text")[0].numbers[4], 0x0000FF);
  Globals::S().ChartLabelMode = 0;
  prints.clear();
  RLGC::PrintLabelledRhumbLine(0x1200, a, b, "", 0x0000FF);
  EXPECT_TRUE(PrintsNamed("Text").empty());
}

TEST_F(ChartLinesTest, GreatCircleIsLabelledOnceInEveryPlanItCrosses) {
  const PositionRecord a = At(1, 100, 100), b = At(2, 420, 290);
  double course = 0, distance = 0;
  RLGC::CourseDistance(true, a.wgs84, b.wgs84, course, distance);
  for (int16_t override : {0, 1, 2}) {
    Globals::S().ChartLabelMode = override;
    prints.clear();
    RLGC::PrintGreatCircle(0x1200, a, b, course, distance, "GC label", 7);
    EXPECT_GE(PrintsNamed("Line").size(), 10u);
    const auto texts = PrintsNamed("Text");
    // The steps between the insets lie on the whole chart: three plans.
    ASSERT_EQ(texts.size(), override == 2 ? 0u : 3u);
    for (const auto& t : texts) EXPECT_EQ(t.numbers[4], 0);
    if (override == 2) continue;
    // Each label sits inside its own plan, in plan order.
    EXPECT_GT(texts[0].numbers[1], 200);
    EXPECT_LT(texts[0].numbers[1], 330);
    EXPECT_LT(texts[1].numbers[1], 250);
    EXPECT_GT(texts[2].numbers[1], 300);
  }
  // Equal ends: nothing at all.
  prints.clear();
  RLGC::PrintGreatCircle(0x1200, a, a, 0, 0, "x", 0);
  EXPECT_TRUE(prints.empty());
}

TEST_F(ChartLinesTest, HitTestsLookOnlyAtTheGivenPlan) {
  const PositionRecord a = At(1, 60, 100), b = At(1, 200, 100);
  EXPECT_TRUE(RLGC::HitTestRhumbLine(1, a, b, {130, 103}, 4));
  EXPECT_FALSE(RLGC::HitTestRhumbLine(1, a, b, {130, 110}, 4));
  EXPECT_FALSE(RLGC::HitTestRhumbLine(0, a, b, {130, 100}, 4));  // no piece in plan 0
  EXPECT_FALSE(RLGC::HitTestRhumbLine(1, a, a, {60, 100}, 4));   // zero length is never near
  EXPECT_TRUE(RLGC::HitTestGreatCircle(1, a, b, {130, 101}, 4));
  EXPECT_FALSE(RLGC::HitTestGreatCircle(1, a, a, {60, 100}, 4));
  // Across two plans: a hit on the piece in the lower inset only there.
  const PositionRecord c = At(1, 100, 100), d = At(2, 420, 290);
  const ChartPixelPoint onD{PixelOf(d, 2).x - 32, PixelOf(d, 2).y - 19};
  EXPECT_TRUE(RLGC::HitTestRhumbLine(2, c, d, onD, 4));
  EXPECT_FALSE(RLGC::HitTestRhumbLine(1, c, d, onD, 4));
}

// Pieces far outside the picture at a high zoom: distances and midpoints in
// 64 bits, no overflow.
TEST_F(ChartLinesTest, LongPiecesFarOffTheRasterDoNotOverflow) {
  PositionRecord a = At(0, 10, 10), b = At(0, 500, 370);
  const int32_t big = std::numeric_limits<int32_t>::max() - 10;
  a.pixels[0] = {-big, -big};
  b.pixels[0] = {big, big};
  Globals::S().ChartLabelMode = 1;
  EXPECT_NO_THROW(RLGC::PrintLabelledRhumbLine(0x1200, a, b, "far", 0));
  const auto texts = PrintsNamed("Text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].numbers[1], 0);
  EXPECT_EQ(Geometry::PixelDistance(a.pixels[0], b.pixels[0]),
            static_cast<int64_t>(std::llround(std::hypot(2.0 * big, 2.0 * big))));
}

}  // namespace
