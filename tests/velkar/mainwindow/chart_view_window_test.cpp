// The chart view in the main window: the scroll bars follow the view, the
// back buffer shows the full-resolution raster, and the redraw reaches the
// overlays with the picture's back buffer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "frm_main_env.h"
#include "oravel/draw_target.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"

namespace {

using ChartViewWindowTest = FrmMainEnv;

TEST_F(ChartViewWindowTest, ScrollBarsFollowTheView) {
  ChartKit::WriteDemo(Globals::S().ChartFolder.string());
  FrmMain window;
  window.resize(1000, 700);
  window.show();
  QApplication::processEvents();
  QImage* drawnOn = nullptr;
  WaypointServices::H().DrawWayPoints = [&](OravelDc* dc) { drawnOn = static_cast<QImage*>(dc->device); };

  Chart::NewChart("4000");
  ASSERT_FALSE(Chart::IsNoChart());
  EXPECT_EQ(drawnOn, &window.PicMain()->Image());
  Chart::CentreHiResChart({1265, 885});
  Chart::PixelZoomIn();
  QApplication::processEvents();
  ASSERT_EQ(Chart::GetPixelSize(), 256);
  ASSERT_FALSE(Chart::IsLoResChart());

  const int w = window.PicMain()->ScaleWidth(), h = window.PicMain()->ScaleHeight();
  int32_t cx = 0, cy = 0;
  Chart::GetChartCentre(cx, cy);
  EXPECT_EQ(window.HScroll1()->maximum(), Chart::S().chartWidth - (w + 1));
  EXPECT_EQ(window.VScroll1()->maximum(), Chart::S().chartHeight - (h + 1));
  EXPECT_EQ(window.HScroll1()->pageStep(), qRound(w / 3.0 * 2));
  EXPECT_NEAR(window.HScroll1()->value(), cx - w / 2.0, 0.5);
  EXPECT_NEAR(window.VScroll1()->value(), cy - h / 2.0, 0.5);
  EXPECT_TRUE(window.HScroll1()->isEnabled());
  // The picture's pixel under its centre is the full raster's pixel there.
  const ChartPixelPoint screen = GenFuncs::ChartPixelToScreen({1265, 885});
  EXPECT_NEAR(screen.x, w / 2.0, 1.0);
  EXPECT_NEAR(screen.y, h / 2.0, 1.0);
  const QImage kit = ChartKit::ReadChartPicture(ChartKit::FindHeaderFile(
      Globals::S().ChartFolder.string() + "/" + ChartKit::NativeChartFolder("", "4000")));
  EXPECT_EQ(window.PicMain()->Image().pixel(screen.x, screen.y), kit.pixel(1265, 885));
}

}  // namespace
