// The main window shell with the demo chart opened in it: the caption, the
// status line, the banners and the overview in PicMain, compared with the
// chart kit's own reading of the chart. The window's picture is saved to
// the build folder for people to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStatusBar>

#include <filesystem>

#include "velkar/chartdisplay/chartdisplay_env.h"  // the chart display tests' fixture
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"

namespace {

using FrmMainTest = ChartDisplayEnv;

TEST_F(FrmMainTest, ShowsTheOpenedDemoChart) {
  ChartKit::DemoResult demo = ChartKit::WriteDemo(Globals::S().ChartFolder.string());
  FrmMain window;
  window.resize(1000, 700);
  window.show();
  QApplication::processEvents();
  ASSERT_GT(window.PicMain()->width(), 900);

  Chart::NewChart("4000    ");
  ASSERT_FALSE(Chart::IsNoChart()) << (Prompter().Records().empty() ? "" : Prompter().Last().text);
  QApplication::processEvents();

  EXPECT_EQ(window.windowTitle().left(8), "Kestavo ");
  EXPECT_TRUE(window.windowTitle().contains("GB4000     "));
  EXPECT_FALSE(window.InfoLinePanel(4).empty());  // the depth units
  EXPECT_EQ(window.WarningPanel(1), "WARNINGS");

  // The overview at pixel size 128, centred in PicMain: the picture's pixel
  // (x, y) is the overview's (x + cx - width / 2, y + cy - height / 2).
  const QImage kit = ChartKit::ReadChartPicture(demo.charts[0], true);
  const QImage shown = window.PicMain()->Image().convertToFormat(QImage::Format_RGB32);
  int32_t cx = 0, cy = 0;
  Chart::GetChartCentre(cx, cy);
  const int32_t chartWidth = Chart::S().chartWidth, chartHeight = Chart::S().chartHeight;
  ASSERT_GT(chartWidth, 0);
  EXPECT_LE(chartWidth, kit.width());
  EXPECT_LE(chartHeight, kit.height());
  const int x0 = cx - shown.width() / 2;
  const int y0 = cy - shown.height() / 2;
  int compared = 0, equal = 0;
  for (int y = 0; y < shown.height(); y += 5)
    for (int x = 0; x < shown.width(); x += 5) {
      const int kx = x + x0, ky = y + y0;
      if (kx < 0 || ky < 0 || kx >= chartWidth || ky >= chartHeight) continue;
      ++compared;
      if (shown.pixel(x, y) == kit.pixel(kx, ky)) ++equal;
    }
  ASSERT_GT(compared, 1000);
  EXPECT_EQ(equal, compared);

  const std::filesystem::path out = std::filesystem::path(TEST_BINARY_DIR) / "frm_main_demo.png";
  EXPECT_TRUE(window.grab().save(QString::fromStdString(out.string())));
}

TEST_F(FrmMainTest, WarningBannersMakeAndTakeTheirRoom) {
  FrmMain window;
  window.resize(800, 600);
  window.show();
  QApplication::processEvents();
  const int fullHeight = window.PicMain()->height();
  window.ShowChartWarning(1);
  window.ShowChartWarning(1);
  EXPECT_EQ(window.PicMain()->height(), fullHeight - 20);
  EXPECT_EQ(window.WarningPanel(2), "WGS84 positions cannot be accurately related to this chart");
  window.ShowChartWarning(5);
  EXPECT_EQ(window.WarningPanel(4), " This chart is not up to date: UNSAFE FOR NAVIGATION.");
  Chart::S().pixelSize = 256;
  window.ShowChartWarning(4);
  EXPECT_EQ(window.WarningPanel(3), "Chart Image Has Been Pixel Zoomed ( X  2 )  :  IT IS UNSAFE FOR NAVIGATION");
  window.ShowChartWarning(0);
  EXPECT_FALSE(window.IsWarningPanelShown(2));
  EXPECT_EQ(window.PicMain()->height(), fullHeight - 20);  // until the next layout
  window.ArrangeMainWindow();
  EXPECT_EQ(window.PicMain()->height(), fullHeight);
  EXPECT_TRUE(window.SBarWarnings()->isHidden());
}

}  // namespace
