// The fishing-hazard and Tervik overlays drawn into the picture of the demo
// chart (saved in the build folder) and printed through the recorded engine
// calls: symbol 23 through its mask, 1 and 2 pixel lines by "&Bold Lines",
// no symbols for Tervik tracks.
#include <gtest/gtest.h>

#include <set>

#include "overlays_env.h"
#include "velkar/waypoints/frm_way_point.h"

namespace {

// Draws hazard and track vertex lists over a demo chart picture and checks the changed pixels,
// then prints them and checks the recorded engine calls. SetUp centres and redraws the chart
// before it copies the picture to plain, so later differences come from the overlays alone. Tests
// place vertices by full-resolution offsets from the centre, and convert them to screen pixels
// before reading m_image. Drawing is judged against plain, printing by the order and numbers in
// prints.
class HazardDrawing : public OverlaysEnv {
 protected:
  void SetUp() override {
    OverlaysEnv::SetUp();
    SetPictureSize(500, 400);
    Open(ChartKit::DemoChart());
    Chart::CentreHiResChart({1265, 885});
    Chart::GetChartCentre(centre.x, centre.y);
    ChartDisplay::RedrawChartView();
    plain = m_image.copy();
    // The icon is stored third, so the tests read it as numbers[2].
    NavLines::Print().PrintWaypointOnChart = [this](int32_t x, int32_t y, const std::string& t1,
                                                    const std::string& t2, const std::string& t3, int16_t icon,
                                                    int32_t colour) {
      prints.push_back({"Waypoint", {x, y, icon, colour}, {t1, t2, t3}});
      return 1;
    };
  }
  // A vertex at a full-resolution pixel offset from the centre.
  static void Add(Overlays::OverlayVertexList& list, const ChartPixelPoint& at, int16_t colour, int16_t flag) {
    const PositionRecord r = At(0, at.x, at.y);
    list.AddVertex(r.wgs84.lat, r.wgs84.lon, colour, flag);
  }
  ChartPixelPoint Offset(int dx, int dy) const { return {centre.x + dx, centre.y + dy}; }
  static ChartPixelPoint Screen(const ChartPixelPoint& p) { return GenFuncs::ChartPixelToScreen(p); }
  // Changed pixels in the column through x, within 4 rows of y.
  int ColumnChanged(int x, int y) const {
    // Each differing pixel adds 1, so for a horizontal line the sum over the nine rows is its
    // thickness. The column must lie inside the picture, as nothing checks the bounds.
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy) n += m_image.pixel(x, y + dy) != plain.pixel(x, y + dy);
    return n;
  }
  void DrawSeafish() {
    Platform::Dc dc(&m_image);
    Seafish::DrawSeafishData(dc);
  }
  ChartPixelPoint centre;
  QImage plain;
};

TEST_F(HazardDrawing, SymbolThroughItsMaskAndBoldLines) {
  auto& list = Seafish::S().loaded.list;
  const ChartPixelPoint point = Offset(-60, -40), from = Offset(-100, 40), to = Offset(100, 40);
  // The end marker after this point keeps it apart from the line that follows.
  Add(list, point, 13, Overlays::kPointVertex);
  list.AddEndMarker();
  Add(list, from, 13, Overlays::kFigureStart);
  Add(list, to, 13, Overlays::kContinue);
  list.AddEndMarker();

  MainMenus::SetChecked("mnuSeafishSetup", 4, true);
  DrawSeafish();
  m_image.save(QString(TEST_BINARY_DIR) + "/seafish_demo_chart.png");
  const ChartPixelPoint s = Screen(point);
  const QImage& strip = Waypoints::WaypointIconStrip();
  // The strip has 16-pixel cells: symbol 23 starts at column 23 * 16 = 368. Its colours come from
  // the row of the current palette, index 1 giving row 16, while the mask is read at row 48
  // whatever the palette.
  const int row = 16 * ChartViewServices::GetPaletteIndex();
  int background = 0, symbol = 0;
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      // The cell reaches from 7 pixels before the point to 8 after it, so cell pixel (7, 7) is the
      // point.
      const int x = s.x - 7 + i, y = s.y - 7 + j;
      if (x == s.x && y == s.y) continue;  // the point's own pixel
      const QRgb now = m_image.pixel(x, y) & 0xFFFFFF;
      // White in the mask means the chart shows through; other mask pixels take the strip's
      // colour.
      if ((strip.pixel(368 + i, 48 + j) & 0xFFFFFF) == 0xFFFFFF) {
        ++background;
        EXPECT_EQ(now, plain.pixel(x, y) & 0xFFFFFF) << "under the mask's background at " << i << "," << j;
      } else {
        ++symbol;
        EXPECT_EQ(now, strip.pixel(368 + i, row + j) & 0xFFFFFF) << "the symbol at " << i << "," << j;
      }
    }
  // Without both counts, a mask of one kind throughout would leave half of the checks unrun.
  EXPECT_GT(background, 0);
  EXPECT_GT(symbol, 0);
  EXPECT_EQ(m_image.pixel(s.x, s.y), Platform::ToQRgb(*Overlays::OverlayColour(13)));
  const ChartPixelPoint mid = Screen(Offset(0, 40));
  EXPECT_EQ(ColumnChanged(mid.x, mid.y), 2) << "bold lines are 2 pixels";

  // Starts from the clean picture, or the bold line would still be counted.
  m_image = plain.copy();
  MainMenus::SetChecked("mnuSeafishSetup", 4, false);
  DrawSeafish();
  EXPECT_EQ(ColumnChanged(mid.x, mid.y), 1);
}

TEST_F(HazardDrawing, TervikDrawsNoSymbolAndBothPrintWithTheirStyles) {
  auto& track = Tervik::S().loaded.list;
  Add(track, Offset(-40, 0), Tervik::kTrackColour, Overlays::kFigureStart);
  track.AddEndMarker();
  {
    Platform::Dc dc(&m_image);
    Tervik::DrawTervikData(dc);
  }
  const ChartPixelPoint s = Screen(Offset(-40, 0));
  // Radius 8 spans a whole symbol cell, so a symbol drawn here would raise the count.
  EXPECT_EQ(ChangedNear(m_image, plain, s.x, s.y, 8), 1) << "a lone track point is one pixel";

  auto& hazards = Seafish::S().loaded.list;
  Add(hazards, Offset(-60, -40), 13, Overlays::kPointVertex);
  // With no end marker between them, this vertex continues from the point, giving a symbol and a
  // joined line.
  Add(hazards, Offset(60, -40), 13, Overlays::kContinue);
  hazards.AddEndMarker();
  track.Clear();
  Add(track, Offset(-40, 0), Tervik::kTrackColour, Overlays::kFigureStart);
  Add(track, Offset(40, 0), Tervik::kTrackColour, Overlays::kContinue);
  track.AddEndMarker();
  MainMenus::SetChecked("mnuSeafishSetup", 4, true);
  // Hazards print first, so the first two recorded calls are theirs.
  Seafish::PrintSeafishData();
  Tervik::PrintTervikData();
  // Plan 0 (the demo chart has more): the point's symbol, the line joined to
  // it, then the Tervik line in the thinner style.
  const std::vector<PrintCall>& plan0 = prints;
  ASSERT_GE(plan0.size(), 2u);
  const ChartPixelPoint a = Offset(-60, -40), b = Offset(60, -40);
  EXPECT_EQ(plan0[0].name, "Waypoint");
  EXPECT_EQ(plan0[0].numbers, (std::vector<int32_t>{a.x, a.y, 23, 0}));
  EXPECT_EQ(plan0[0].texts, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(plan0[1].name, "Line");
  const auto magenta = static_cast<int32_t>(*Overlays::OverlayColour(13));
  ASSERT_EQ(plan0[1].numbers.size(), 6u);
  EXPECT_EQ(plan0[1].numbers[0], 5120);
  EXPECT_NEAR(plan0[1].numbers[1], a.x, 1);
  EXPECT_NEAR(plan0[1].numbers[3], b.x, 1);
  EXPECT_EQ(plan0[1].numbers[5], magenta);
  const auto lines = PrintsNamed("Line");
  // Picked out by colour across the plans; the set comparison fails if no such line was printed or
  // if one has another style.
  std::set<int32_t> tervikStyles;
  for (const auto& l : lines)
    if (l.numbers[5] == static_cast<int32_t>(*Overlays::OverlayColour(4))) tervikStyles.insert(l.numbers[0]);
  EXPECT_EQ(tervikStyles, (std::set<int32_t>{4608}));
  for (const auto& w : PrintsNamed("Waypoint")) EXPECT_EQ(w.numbers[2], 23);
}

}  // namespace
