// The GDD redraw keeps the walk's pieces between redraws: after each kind of
// change (a second redraw, a scroll, a zoom, other engine calls, the chart's
// plans moved, another chart, the drawing loaded anew, the chart closed) the
// picture equals a redraw of a new list of the same vertices, which has
// nothing kept, pixel for pixel; and each change that moves the drawing does
// move it, so a kept placing that went stale would show.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "overlays_env.h"

namespace {

class RedrawKept : public OverlaysEnv {
 protected:
  void SetUp() override {
    OverlaysEnv::SetUp();
    user = MakeDir("user");
    std::filesystem::create_directories(user / "AutoCAD");
    Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
    Registry::WriteSetting(Registry::Setting::GDDFileName, "Kept");
  }
  // A chart of three plans like the walk's: the whole, an inset at the
  // upper left and one at the lower right, their corners given.
  static ChartKit::ChartDescription Kit(const std::string& number, int width, int height, QRect upper,
                                          QRect lower) {
    ChartKit::ChartDescription c = ChartKit::SampleChart(number, width, height, {"Whole", "Upper", "Lower"});
    const ChartKit::Projection& p = c.plans[0].zones[0].projection;
    const auto box = [&](const QRect& r) {
      const ChartKit::LatLon a = p.ToLatLon(QPointF(r.left(), r.top()));
      const ChartKit::LatLon b = p.ToLatLon(QPointF(r.right(), r.bottom()));
      return std::vector<ChartKit::LatLon>{a, {a.lat, b.lon}, b, {b.lat, a.lon}};
    };
    c.plans[1].zones[0].border = box(upper);
    c.plans[2].zones[0].border = box(lower);
    return c;
  }
  // Writes and loads a drawing of figures given in plan 0's pixels of the
  // chart open now: each figure a zig-zag, some of them along and across
  // the insets' borders.
  void LoadDrawing(const std::vector<std::vector<ChartPixelPoint>>& figures) {
    std::string text;
    int pen = 1;
    for (const auto& figure : figures) {
      for (std::size_t i = 0; i < figure.size(); ++i) {
        const PositionRecord r = At(0, figure[i].x, figure[i].y);
        char line[96];
        std::snprintf(line, sizeof line, "%.9f,%.9f,%d\r\n", r.wgs84.lat / 3600, r.wgs84.lon / 3600,
                      i == 0 ? -pen : pen);
        text += line;
      }
      pen = pen % 15 + 1;
    }
    std::ofstream(user / "AutoCAD" / "Kept.GDD", std::ios::binary) << text;
    Dxf::LoadGDDFile();
    ASSERT_NE(Dxf::GDDList().LastEndMarker(), 0u);
  }
  QImage Blank() const {
    QImage image(m_width, m_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  }
  // The module's redraw, with whatever it kept.
  QImage Redrawn() const {
    QImage image = Blank();
    Platform::Dc dc(&image);
    Dxf::DrawGDD(dc);
    return image;
  }
  // The same vertices in a list of their own: a redraw with nothing kept.
  QImage Fresh() const {
    const Overlays::OverlayVertexList& kept = Dxf::GDDList();
    Overlays::OverlayVertexList list;
    for (std::size_t k = 1; k < kept.Size(); ++k)
      if (kept.IsEndMarker(k))
        list.AddEndMarker();
      else
        list.AddVertex(kept.latitude[k], kept.longitude[k], kept.colour[k], kept.flag[k]);
    QImage image = Blank();
    Platform::Dc dc(&image);
    Overlays::DrawOverlay(dc, list, 1);
    return image;
  }
  std::filesystem::path user;
};

const std::vector<std::vector<ChartPixelPoint>> kFigures = {
    {{10, 10}, {300, 120}, {60, 250}, {500, 370}},
    {{40, 40}, {250, 40}, {250, 200}, {40, 200}, {40, 40}},  // along the upper inset's border
    {{20, 210}, {490, 215}, {300, 380}, {300, 5}},           // across both insets
    {{400, 300}},                                            // one vertex, inside the lower inset
    {{100, 100}, {101, 100}, {103, 101}},                    // short steps inside the upper inset
};

TEST_F(RedrawKept, EveryChangeRedrawsAsANewList) {
  Open(Kit("4000", 512, 384, QRect(40, 40, 211, 161), QRect(300, 220, 181, 141)));
  LoadDrawing(kFigures);
  struct Change {
    const char* what;
    std::function<void()> make;
    bool moves;  // the drawing on the picture moves
  };
  const std::vector<Change> changes = {
      {"a second redraw", [] {}, false},
      {"a scroll",
       [this] {
         scrollH += 37;
         scrollV += 23;
       },
       true},
      {"a zoom to full resolution", [] { Chart::CentreHiResChart({250, 190}); }, true},
      {"another scroll", [this] { scrollH -= 11; }, true},
      {"other engine calls",
       [] {
         auto& engine = Overlays::Engine();
         const auto pixel = engine.GetPixelPt;
         engine.GetPixelPt = [pixel](int16_t plan, const GeoPosition& g) {
           const ChartPixelPoint p = pixel(plan, g);
           return ChartPixelPoint{p.x + 6, p.y - 4};
         };
       },
       true},
      {"the engine calls back", [] { Overlays::ResetEngine(); }, true},
      {"the chart's insets moved",
       [this] {
         Open(Kit("4000", 512, 384, QRect(60, 30, 211, 161), QRect(280, 230, 181, 141)));
         Chart::CentreHiResChart({250, 190});
       },
       true},
      {"another chart",
       [this] {
         Open(Kit("4001", 640, 480, QRect(40, 40, 211, 161), QRect(300, 220, 181, 141)));
         Chart::CentreHiResChart({300, 220});
       },
       true},
      {"the drawing loaded anew", [this] { LoadDrawing({{{30, 30}, {200, 150}, {90, 260}}, {{310, 230}, {350, 300}}}); },
       true},
  };
  QImage before = Redrawn();
  ASSERT_EQ(before, Fresh());
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    const QImage now = Redrawn();
    EXPECT_EQ(now, Fresh());
    EXPECT_EQ(now != before, c.moves);
    EXPECT_EQ(Redrawn(), now) << "the redraw after it";
    before = now;
  }
  // No chart: nothing drawn, and the chart opened again draws afresh.
  Oravel::CloseChart();
  Chart::Reset();
  EXPECT_EQ(Redrawn(), Blank());
  Open(Kit("4000", 512, 384, QRect(40, 40, 211, 161), QRect(300, 220, 181, 141)));
  EXPECT_EQ(Redrawn(), Fresh());
}

}  // namespace
