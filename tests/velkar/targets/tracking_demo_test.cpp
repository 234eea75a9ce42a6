// The demo chart with tracked vessels round the own vessel, drawn by the full
// redraw (saved as tracking_demo.png in the build folder for a look) and
// printed through the chart engine to a PDF page (tracking_demo.pdf,
// rendered by poppler's pdftoppm as tracking_demo_page.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_print.h"
#include "tracked_display_env.h"

namespace {

using DemoPrint::CountColour;

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);

class TrackingDemoTest : public TrackedDisplayEnv {
 protected:
  void SetUp() override {
    TrackedDisplayEnv::SetUp();
    // SEA WOLF in DR mode a quarter of an hour after its last report, 100
    // pixels east of it; KITTIWAKE active; PUFFIN with one report.
    Report("SEA WOLF", 800, 850, 30);
    Report("SEA WOLF", 1000, 850, 0);
    Report("KITTIWAKE", 1250, 1120, 0, 4, 45);
    Report("PUFFIN", 1350, 880, 0, 8, 200);
    Targets::SetTrackedVesselDR(0);
    Targets::SetActiveTrackedVessel(1);
    Clock().AdvanceSeconds(900);
    Targets::DeadReckonTrackedVessels();
    // The full-resolution raster, whose pixels the positions hold.
    Chart::CentreHiResChart(vessel.pixels[0]);
  }
};

TEST_F(TrackingDemoTest, PictureOfTheDemoChart) {
  const QImage plain = Plain();
  Redraw();
  ASSERT_TRUE(m_image.save(QString(TEST_BINARY_DIR) + "/tracking_demo.png"));
  const auto& wolf = V(0);
  const ChartPixelPoint last = Screen(wolf.LastReport), dr = Screen(wolf.Position);
  EXPECT_NEAR(dr.x - last.x, 100, 2);
  // Two blue symbols joined by a line two pixels wide.
  EXPECT_GT(ColourNear(last, kBlue, plain), 10);
  EXPECT_GT(ColourNear(dr, kBlue, plain), 10);
  EXPECT_EQ(ColourNear({(last.x + dr.x) / 2, last.y}, kBlue, plain, 0, 0, -4, 4), 2);
  // The name and the predictor at the dead-reckoned position only: under
  // the last report nothing is written.
  EXPECT_GT(ChangedNear(m_image, plain, dr.x, dr.y + 22, 6), 5);
  EXPECT_EQ(ChangedNear(m_image, plain, last.x, last.y + 22, 6), 0);
  const ChartPixelPoint end = Screen(wolf.Predictor.EndPosition);
  EXPECT_NEAR(end.x - dr.x, 40, 2);  // six minutes at 20 knots
  EXPECT_GT(ChangedNear(m_image, plain, (dr.x + end.x) / 2 + 6, dr.y, 1), 0);
  // The active vessel yellow with a red name; the others blue.
  const ChartPixelPoint active = Screen(V(1).Position);
  EXPECT_GT(ColourNear(active, kYellow, plain), 10);
  EXPECT_EQ(ColourNear(active, kBlue, plain), 0);
  EXPECT_GT(ColourNear(active, kRed, plain, -30, 30, 14, 30), 5);
  EXPECT_GT(ColourNear(Screen(V(2).Position), kBlue, plain), 10);
  EXPECT_EQ(labels[0], "KITTIWAKE");
}

TEST_F(TrackingDemoTest, PdfPageOfTheDemoChart) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler's pdftoppm is not installed";
  Redraw();
  const std::string base = std::string(TEST_BINARY_DIR) + "/tracking_demo";
  const std::string bare = MakeDir("print").string() + "/bare";
  // Four symbols: both of the vessel in DR mode.
  EXPECT_EQ(DemoPrint::PrintChart(base + ".pdf", [](int32_t unit) { Targets::PrintChartAllTargets(unit, unit); }), 4);
  DemoPrint::PrintChart(bare + ".pdf", nullptr);
  EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
  const QImage page = DemoPrint::RenderPage(base), plainPage = DemoPrint::RenderPage(bare);
  ASSERT_FALSE(page.isNull());
  ASSERT_FALSE(plainPage.isNull());
  EXPECT_GT(CountColour(page, 0, 0, 255), CountColour(plainPage, 0, 0, 255) + 20);
  EXPECT_GT(CountColour(page, 255, 255, 0), CountColour(plainPage, 255, 255, 0) + 5);
  EXPECT_GT(CountColour(page, 255, 0, 0), CountColour(plainPage, 255, 0, 0) + 5);
}

}  // namespace
