// The overlay walk on a kit chart of three plans (the whole chart, a
// rectangular inset and a five-sided one): the pieces of each segment
// inside each plan against python3-shapely's intersection, the figure
// boundaries, one-vertex figures, the engine calls per vertex and plan, and
// the drawing into an image (saved in the build folder).
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <cmath>
#include <map>
#include <sstream>

#include "overlays_env.h"
#include "peer_tools.h"

namespace {

class WalkTest : public OverlaysEnv {
 protected:
  void SetUp() override {
    OverlaysEnv::SetUp();
    ChartKit::ChartDescription c = ThreePlanChart();
    const ChartKit::Projection& p = c.plans[0].zones[0].projection;
    std::vector<ChartKit::LatLon> pentagon;
    for (auto [x, y] : {std::pair{300, 230}, {470, 220}, {480, 300}, {420, 360}, {310, 340}})
      pentagon.push_back(p.ToLatLon(QPointF(x, y)));
    c.plans[2].zones[0].border = pentagon;
    Open(c);
    ASSERT_EQ(Chart::GetLastPlan(), 2);
  }
  // Adds a vertex at a chart pixel of plan 0.
  void Add(int x, int y, int16_t colour, int16_t flag) {
    const PositionRecord r = At(0, x, y);
    list.AddVertex(r.wgs84.lat, r.wgs84.lon, colour, flag);
  }
  Overlays::OverlayVertexList list;
};

struct Recorded : Overlays::WalkSink {
  struct P {
    int16_t plan;
    ChartPixelPoint a, b;
    int16_t colour;
  };
  std::vector<P> pieces;
  std::vector<P> vertices;
  void Piece(int16_t plan, const ChartPixelPoint& a, const ChartPixelPoint& b, int16_t colour) override {
    pieces.push_back({plan, a, b, colour});
  }
  void Vertex(int16_t plan, const ChartPixelPoint& p, int16_t colour, int16_t) override {
    vertices.push_back({plan, p, p, colour});
  }
};

// Each query line: n, the polygon's n points, the segment's two ends; the
// answer: the pieces' end points, x1 y1 x2 y2 each.
const char* kShapely = R"(
import sys
from shapely.geometry import LineString, Polygon
for line in sys.stdin:
    v = [float(t) for t in line.split()]
    n = int(v[0]); poly = Polygon([(v[1+2*i], v[2+2*i]) for i in range(n)])
    a = v[1+2*n:3+2*n]; b = v[3+2*n:5+2*n]
    g = LineString([a, b]).intersection(poly)
    parts = [g] if g.geom_type == 'LineString' else [p for p in getattr(g, 'geoms', []) if p.geom_type == 'LineString']
    out = []
    for p in parts:
        if p.is_empty: continue
        c = list(p.coords); s, e = c[0], c[-1]
        if (s[0]-a[0])**2 + (s[1]-a[1])**2 > (e[0]-a[0])**2 + (e[1]-a[1])**2: s, e = e, s
        out += [s[0], s[1], e[0], e[1]]
    print(' '.join('%.3f' % x for x in out))
)";

TEST_F(WalkTest, PiecesEqualShapelysIntersectionInEveryPlan) {
  // Figure 1 crosses the upper inset with both ends outside it; figure 2
  // leaves the five-sided inset and comes back; figure 3 is one vertex.
  Add(20, 120, 12, -1);
  Add(300, 130, 12, 0);
  Add(350, 280, 9, -1);
  Add(500, 260, 9, 0);
  Add(440, 320, 9, 0);
  Add(380, 300, 9, 0);
  list.AddEndMarker();
  Add(100, 100, 4, -1);
  list.AddEndMarker();

  std::map<int16_t, int> pixelCalls, insideCalls;
  auto& engine = Overlays::Engine();
  const auto pixel = engine.GetPixelPt;
  const auto inside = engine.IsLatLongInPlan;
  engine.GetPixelPt = [&](int16_t plan, const GeoPosition& g) {
    ++pixelCalls[plan];
    return pixel(plan, g);
  };
  engine.IsLatLongInPlan = [&](int16_t plan, const GeoPosition& g) {
    ++insideCalls[plan];
    return inside(plan, g);
  };
  Recorded rec;
  EXPECT_EQ(Overlays::WalkOverlay(list, rec), 0u);
  for (int plan = 0; plan <= 2; ++plan) {
    EXPECT_EQ(pixelCalls[plan], 7) << "one pixel a vertex, plan " << plan;
    EXPECT_EQ(insideCalls[plan], 3) << "figure starts only, plan " << plan;
  }

  // The segments of each figure (no segment between figures), per plan, to shapely.
  std::vector<std::string> queries;
  struct Query {
    int16_t plan;
    std::size_t from;
  };
  std::vector<Query> order;
  for (int plan = 0; plan <= 2; ++plan) {
    std::vector<ChartPixelPoint> outline;
    for (const OutlinePoint& o : Chart::GetPlanOutline(plan)) outline.push_back(o.pixel);
    for (std::size_t k = 2; k < list.Size(); ++k) {
      if (!list.IsVertex(k) || !list.IsVertex(k - 1) || list.flag[k] != 0) continue;
      const ChartPixelPoint a = pixel(plan, {list.longitude[k - 1], list.latitude[k - 1]});
      const ChartPixelPoint b = pixel(plan, {list.longitude[k], list.latitude[k]});
      std::ostringstream q;
      q << outline.size();
      for (const auto& o : outline) q << ' ' << o.x << ' ' << o.y;
      q << ' ' << a.x << ' ' << a.y << ' ' << b.x << ' ' << b.y;
      queries.push_back(q.str());
      order.push_back({static_cast<int16_t>(plan), k});
    }
  }
  const auto answers = NavCalcTest::RunPeer("/usr/bin/python3", {"-c", kShapely}, queries);
  if (answers.empty()) GTEST_SKIP() << "python3-shapely is not installed";
  ASSERT_EQ(answers.size(), queries.size());
  std::vector<std::array<double, 4>> expected;
  std::vector<int16_t> expectedPlans;
  for (std::size_t i = 0; i < answers.size(); ++i)
    for (std::size_t j = 0; j + 3 < answers[i].size(); j += 4) {
      expected.push_back({answers[i][j], answers[i][j + 1], answers[i][j + 2], answers[i][j + 3]});
      expectedPlans.push_back(order[i].plan);
    }
  ASSERT_EQ(rec.pieces.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rec.pieces[i].plan, expectedPlans[i]);
    EXPECT_NEAR(rec.pieces[i].a.x, expected[i][0], 1.0);
    EXPECT_NEAR(rec.pieces[i].a.y, expected[i][1], 1.0);
    EXPECT_NEAR(rec.pieces[i].b.x, expected[i][2], 1.0);
    EXPECT_NEAR(rec.pieces[i].b.y, expected[i][3], 1.0);
  }
  // The crossing of the upper inset: a real piece in plan 1, not a dot.
  bool crossing = false;
  for (const auto& p : rec.pieces)
    if (p.plan == 1 && p.colour == 12) crossing = std::hypot(p.b.x - p.a.x, p.b.y - p.a.y) > 100;
  EXPECT_TRUE(crossing);
  // Figure 2 leaves the pentagon and comes back: two pieces there for that segment pair, no chord.
  int inPentagon = 0;
  for (const auto& p : rec.pieces)
    if (p.plan == 2 && p.colour == 9) ++inPentagon;
  EXPECT_EQ(inPentagon, 3);  // to the border, from the border, then the last segment inside
  // The one-vertex figure is a vertex in plans 0 and 1 (it lies in both), not in 2.
  std::vector<int16_t> onePlans;
  for (const auto& v : rec.vertices)
    if (v.colour == 4) onePlans.push_back(v.plan);
  EXPECT_EQ(onePlans, (std::vector<int16_t>{0, 1}));
}

TEST_F(WalkTest, DrawsIntoThePictureWithOnePixelFiguresAndSavesIt) {
  ChartDisplay::RedrawChartView();
  const QImage plain = m_image.copy();
  Add(20, 120, 12, -1);
  Add(300, 130, 12, 0);
  Add(150, 300, 4, -1);
  list.AddEndMarker();
  // Entries after the last end marker are not drawn.
  Add(60, 360, 10, -1);
  Add(200, 360, 10, 0);
  Platform::Dc dc(&m_image);
  Overlays::DrawOverlay(dc, list, 1);
  const std::string path = std::string(TEST_BINARY_DIR) + "/overlay_walk.png";
  ASSERT_TRUE(m_image.save(QString::fromStdString(path)));

  const ChartPixelPoint mid = GenFuncs::ChartPixelToScreen({160, 125});
  EXPECT_GT(ChangedNear(m_image, plain, mid.x, mid.y, 2), 0);
  const ChartPixelPoint one = GenFuncs::ChartPixelToScreen({150, 300});
  EXPECT_EQ(ChangedNear(m_image, plain, one.x, one.y, 3), 1);
  EXPECT_EQ(m_image.pixel(one.x, one.y), Platform::ToQRgb(*Overlays::OverlayColour(4)));
  const ChartPixelPoint after = GenFuncs::ChartPixelToScreen({130, 360});
  EXPECT_EQ(ChangedNear(m_image, plain, after.x, after.y, 2), 0);
}

// Segments that skim the rectangular inset's box (a pixel outside each
// side, along each side, ending on it, a figure start on the border) give
// in every plan just the pieces that clipping their own pixels gives.
TEST_F(WalkTest, SegmentsBesideAPlansBoxGiveTheClippedPieces) {
  std::vector<ChartPixelPoint> outline;
  for (const OutlinePoint& o : Chart::GetPlanOutline(1)) outline.push_back(o.pixel);
  ASSERT_GE(outline.size(), 3u);
  int left = outline[0].x, right = left, top = outline[0].y, bottom = top;
  for (const ChartPixelPoint& p : outline) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  // Figures in plan 1's own pixels.
  const std::vector<std::vector<ChartPixelPoint>> figures = {
      {{left - 30, top - 1}, {right + 30, top - 1}, {right + 1, bottom + 30}, {right + 1, top - 30}},
      {{left - 30, bottom + 1}, {right + 30, bottom + 1}, {left - 1, bottom + 30}, {left - 1, top - 30}},
      {{left - 30, top}, {right + 30, top}, {right, bottom + 30}, {left, bottom}, {left - 40, midY}},
      {{left, midY}, {midX, midY}, {midX, top - 2}, {midX + 5, top}},
      {{left, top - 20}, {left, bottom + 20}, {left + 1, bottom + 20}, {left + 1, top - 20}},
      {{right, bottom + 20}, {right, top - 20}, {right - 1, top - 20}, {right - 1, bottom + 20}},
  };
  for (const auto& figure : figures) {
    for (std::size_t i = 0; i < figure.size(); ++i) {
      const PositionRecord r = At(1, figure[i].x, figure[i].y);
      list.AddVertex(r.wgs84.lat, r.wgs84.lon, 5, i == 0 ? Overlays::kFigureStart : Overlays::kContinue);
    }
    list.AddEndMarker();
  }
  Recorded rec;
  EXPECT_EQ(Overlays::WalkOverlay(list, rec), 0u);

  // What clipping each segment's own pixels in each plan gives.
  std::vector<Recorded::P> expected;
  for (int plan = 0; plan <= 2; ++plan) {
    std::vector<ChartPixelPoint> shape;
    for (const OutlinePoint& o : Chart::GetPlanOutline(plan)) shape.push_back(o.pixel);
    for (std::size_t k = 1; k <= list.LastEndMarker(); ++k) {
      if (list.IsEndMarker(k) || list.flag[k] != Overlays::kContinue) continue;
      const auto pixel = [&](std::size_t j) {
        return Overlays::Engine().GetPixelPt(plan, GeoPosition{list.longitude[j], list.latitude[j]});
      };
      for (const auto& [a, b] : Overlays::ClipToOutline(shape, pixel(k - 1), pixel(k))) expected.push_back({static_cast<int16_t>(plan), a, b, 5});
    }
  }
  const auto text = [](const std::vector<Recorded::P>& pieces) {
    std::ostringstream out;
    for (const Recorded::P& p : pieces) out << p.plan << ":" << p.a.x << "," << p.a.y << "-" << p.b.x << "," << p.b.y << " ";
    return out.str();
  };
  EXPECT_EQ(text(rec.pieces), text(expected));
  // The sides drawn along and the segment into the inset leave pieces in plan 1.
  EXPECT_NE(text(rec.pieces).find("1:"), std::string::npos);
}

TEST_F(WalkTest, ClippingCasesOnASquare) {
  const std::vector<ChartPixelPoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  using Pieces = std::vector<std::pair<ChartPixelPoint, ChartPixelPoint>>;
  auto flat = [](const Pieces& pieces) {
    std::vector<int> v;
    for (const auto& [a, b] : pieces) v.insert(v.end(), {a.x, a.y, b.x, b.y});
    return v;
  };
  EXPECT_EQ(flat(Overlays::ClipToOutline(square, {10, 10}, {90, 50})), (std::vector<int>{10, 10, 90, 50}));
  EXPECT_EQ(flat(Overlays::ClipToOutline(square, {-50, 50}, {150, 50})), (std::vector<int>{0, 50, 100, 50}));
  EXPECT_EQ(flat(Overlays::ClipToOutline(square, {50, 50}, {50, 200})), (std::vector<int>{50, 50, 50, 100}));
  EXPECT_TRUE(Overlays::ClipToOutline(square, {-10, -10}, {-10, 200}).empty());
  EXPECT_EQ(flat(Overlays::ClipToOutline(square, {-50, -50}, {150, 150})), (std::vector<int>{0, 0, 100, 100}));
  EXPECT_EQ(flat(Overlays::ClipToOutline(square, {40, 40}, {40, 40})), (std::vector<int>{40, 40, 40, 40}));
  // Pixels far off the chart reach the ends of the 32-bit range: a segment
  // between them, and an outline spanning the whole range.
  constexpr int32_t kFar = 2147483647;
  EXPECT_EQ(flat(Overlays::ClipToOutline(square, {-kFar, 50}, {kFar, 50})), (std::vector<int>{0, 50, 100, 50}));
  const std::vector<ChartPixelPoint> plane{{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}};
  EXPECT_EQ(flat(Overlays::ClipToOutline(plane, {10, 10}, {90, 50})), (std::vector<int>{10, 10, 90, 50}));
  EXPECT_EQ(flat(Overlays::ClipToOutline(plane, {-kFar, 0}, {kFar, 0})), (std::vector<int>{-kFar, 0, kFar, 0}));
}

}  // namespace
