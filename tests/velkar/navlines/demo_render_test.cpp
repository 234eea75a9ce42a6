// The demo chart with a rhumb line, a great circle into the harbour inset,
// two range/bearing lines from the own vessel and a divider: drawn by the
// full redraw into the picture (saved as navlines_demo.png in the build
// folder for a look), and printed through the recorded engine calls.
#include <gtest/gtest.h>

#include <QImage>

#include "navlines_env.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/navcalc/rlgc.h"

namespace {

class DemoRenderTest : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    SetPictureSize(640, 448);
    models = InstallModels();
    ChartKit::WriteDemo(Root());
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    ASSERT_EQ(Chart::GetLastPlan(), 1);
  }
  // A route-like owner of the two lines draws them in the redraw.
  void AddLines() {
    rhumbA = At(0, 300, 1200);
    rhumbB = At(0, 1500, 700);
    gcA = At(0, 400, 1550);
    gcB = At(1, 2150, 1350);
    RouteServices::H().DrawRoutes = [this](OravelDc* target) {
      Platform::Dc dc(target->device, target->painter);
      dc.SetForeColour(Platform::Rgb(200, 0, 0));
      dc.SetDrawWidth(2);
      RLGC::DrawRhumbLine(dc, rhumbA, rhumbB, true, 0, 0);
      double course = 0, distance = 0;
      RLGC::CourseDistance(true, gcA.wgs84, gcB.wgs84, course, distance);
      dc.SetForeColour(Platform::Rgb(0, 0, 200));
      dc.SetDrawWidth(2);
      RLGC::DrawGreatCircle(dc, gcA, gcB, course, distance,
                            RLGC::DistanceText(distance) + " GC");
    };
    vessel = At(0, 1150, 1000);
    VesselViewServices::H().DrawVessel = [this](OravelDc* dc) { Vectors::DrawVectors(dc, vessel); };
    for (auto [x, y] : {std::pair{1950, 1250}, std::pair{800, 350}}) {
      Vectors::AddVector();
      Vectors::DropVectorEnd(CursorAt(x, y));
    }
    Dividers::StartDividers();
    Dividers::PlaceDividerPoint(CursorAt(1000, 1450));
    Dividers::PlaceDividerPoint(CursorAt(1600, 1250));
    NavLines::InstallNavLineHooks();
  }
  PositionRecord rhumbA, rhumbB, gcA, gcB;
  bool models = false;
};

TEST_F(DemoRenderTest, DrawsAndPrintsEveryLine) {
  ChartDisplay::RedrawChartView();
  const QImage plain = m_image.copy();
  AddLines();
  ASSERT_EQ(Vectors::S().count, 2);
  ASSERT_EQ(Dividers::S().count, 1);
  ChartDisplay::RedrawChartView();
  if (models) {
    EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
  }
  const std::string path = std::string(TEST_BINARY_DIR) + "/navlines_demo.png";
  ASSERT_TRUE(m_image.save(QString::fromStdString(path)));

  // Every object changed the picture where it lies.
  auto changedNear = [&](const ChartPixelPoint& chartPixel, int radius) {
    const ChartPixelPoint p = GenFuncs::ChartPixelToScreen(chartPixel);
    return ChangedNear(m_image, plain, p.x, p.y, radius);
  };
  EXPECT_GT(changedNear(Dividers::S().table[1].start.pixels[0], 8), 20);  // the "1" mark
  EXPECT_GT(changedNear(Vectors::S().lines[1].end.pixels[1], 3), 5);     // the end circle
  EXPECT_GT(changedNear({900, 950}, 3), 0);                               // the rhumb line
  EXPECT_GT(changedNear(gcB.pixels[1], 3), 0);                            // the great circle's end
  // The great circle's blue steps reach into the inset.
  int blue = 0;
  for (int y = 0; y < m_image.height(); ++y)
    for (int x = 0; x < m_image.width(); ++x)
      if (m_image.pixel(x, y) == qRgb(0, 0, 200)) ++blue;
  EXPECT_GT(blue, 100);

  // The same set on the printout.
  prints.clear();
  RLGC::PrintRhumbLine(0x1200, rhumbA, rhumbB, true, 0, 0, 0xC8);
  double course = 0, distance = 0;
  RLGC::CourseDistance(true, gcA.wgs84, gcB.wgs84, course, distance);
  RLGC::PrintGreatCircle(0x1200, gcA, gcB, course, distance, RLGC::DistanceText(distance) + " GC",
                         0xC80000);
  Vectors::PrintChartVectors(vessel, 12.0F);
  ChartPrintServices::PrintChartOverlays(512);
  // Both range/bearing ends; the one in the harbour inset is on the main
  // panel's picture of the harbour too.
  EXPECT_EQ(PrintsNamed("Ellipse").size(), 3u);
  const auto marks = PrintsNamed("Divider");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].texts[0], "1");
  EXPECT_EQ(marks[1].texts[0], "2");
  // Labels: the rhumb line, the great circle in both plans, two ranges and
  // three end positions, the divider's course and distance.
  EXPECT_EQ(PrintsNamed("Text").size(), 1u + 2u + 2u + 3u + 1u);
  std::size_t lines = PrintsNamed("Line").size();
  EXPECT_GE(lines, 1u + 10u + 2u + 1u);
  for (const auto& l : PrintsNamed("Line")) {
    const bool known = l.numbers[5] == 0xC8 || l.numbers[5] == 0xC80000 || l.numbers[5] == 0;
    EXPECT_TRUE(known);
  }
}

}  // namespace
