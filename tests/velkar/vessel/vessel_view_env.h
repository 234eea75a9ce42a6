// The fixture of the centring, autoscroll and placing tests: an offscreen
// main window on the demo chart, whose catalogue also lists two charts east
// of it (1:25000 and 1:50000) that overlap its eastern half and reach well
// beyond it, the vessel module installed, the manual clock and the scripted
// prompter.
#pragma once

#include <QApplication>
#include <QCursor>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "oravel/binding/oravel_binding.h"
#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/vessel/autoscroll.h"
#include "velkar/vessel/place_vessel.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/vessel/vessel_update.h"

namespace VesselViewTest {

namespace fs = std::filesystem;

// A chart east of the demo chart: one Mercator plan of 1024 pixels square,
// 60 pixels to the mile (17 NM across), its centre `eastNm` east of the demo
// chart's centre, listed in the catalogue at the given scale.
inline ChartKit::ChartDescription EastChart(const std::string& number, int scale, double eastNm) {
  const double lat = 54 + 50.0 / 60, lon = 4 + 40.0 / 60;
  ChartKit::ChartDescription c = ChartKit::SampleChart(number, 1024, 1024, {"East " + number}, 60);
  ChartKit::PlanDescription& plan = c.plans[0];
  plan.scale = scale;
  ChartKit::ZoneDescription& zone = plan.zones[0];
  zone.projection.reference = {lat, lon + eastNm / (60 * std::cos(lat * 3.14159265358979323846 / 180))};
  zone.border.clear();
  for (const QPointF corner : {QPointF(0, 0), QPointF(1023, 0), QPointF(1023, 1023), QPointF(0, 1023)})
    zone.border.push_back(zone.projection.ToLatLon(corner));
  zone.checkPoints.clear();
  plan.outline.clear();
  c.outline.clear();
  return c;
}

class VesselViewEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ResetAll();
    ErrorReport::Install();
    Globals::S().ProgramTitle = Globals::EditionTitle(1);
    Globals::S().SettingsSection = Globals::EditionSection(1);
    const fs::path charts = MakeDir("charts");
    Globals::S().ChartFolder = charts.string();
    WriteCharts(charts.string());
    MainModules::InstallExisting();
    Vessel::Install();
    Vessel::LoadVesselSettings();
    // Nothing of the update's after-tick work runs unless a test asks.
    VesselUpdate::H().ScheduleAfterTick = nullptr;
    window = std::make_unique<FrmMain>();
    window->resize(1100, 760);
    window->show();
    QApplication::processEvents();
    Toolbars::CreateToolbars();
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    MainWindowServices::ChartPictureSize(W, H);
    ASSERT_GT(W, 300);
    ASSERT_GT(H, 300);
  }
  void TearDown() override {
    window.reset();
    ResetAll();
    TestEnv::TearDown();
  }
  static void ResetAll() {
    MainLoop::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartDisplay::Reset();
    ChartCat::Reset();
    ChartMouse::Reset();
    ChartObjects::Reset();
    MainWindowLinks::Reset();
    MainWindowServices::Reset();
    ResetDisplayServices();
    MainModules::Reset();
    PortsHooks::Reset();
    VesselServices::Reset();
    ChartLibraryServices::Reset();
    VesselHooks::Reset();
    VesselUpdate::Reset();
    Vessel::Reset();
    Comm::Reset();
    Toolbars::Reset();
    MainMenus::Reset();
    Registry::Reset();
    Globals::Reset();
  }
  static void WriteCharts(const std::string& root) {
    const ChartKit::ChartDescription demo = ChartKit::DemoChart();
    const ChartKit::WrittenChart written = ChartKit::WriteChart(demo, root);
    ChartKit::WriteCdMarker(written.folder, "ReadMe.CDV", "RC1", demo.fileIssueDate, "HCRF_A");
    const ChartKit::ChartDescription fine = EastChart("4001", 25000, 8);
    const ChartKit::ChartDescription coarse = EastChart("4002", 50000, 8);
    ChartKit::WriteCatalogue({{demo, written},
                              {fine, ChartKit::WriteChart(fine, root)},
                              {coarse, ChartKit::WriteChart(coarse, root)}},
                             root);
  }

  // The vessel in a mode at a full-resolution pixel of a plan of the demo
  // chart, with its ground track.
  void PlaceVessel(int16_t mode, const ChartPixelPoint& pixel, double cog = 90, double sog = 0, int16_t plan = 0) {
    Vessel::OwnVesselRecord& v = Vessel::S().vessel;
    v.Mode = mode;
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, plan, g, OravelChartPixelPoint{pixel.x, pixel.y});
    v.Position.wgs84 = {g.longitude, g.latitude};
    ChartDisplay::PlaceWGS84Position(v.Position);
    v.CourseOverGround = v.Course = cog;
    v.SpeedOverGround = v.Speed = sog;
    v.DRBaseLongitude = g.longitude;
    v.DRBaseLatitude = g.latitude;
    v.DRBaseTime = Clock().Timer();
  }
  static ChartPixelPoint VesselPixel(int plan = 0) {
    return Vessel::S().vessel.Position.pixels.at(static_cast<std::size_t>(plan));
  }
  static ChartPixelPoint Centre() {
    ChartPixelPoint c;
    Chart::GetChartCentre(c.x, c.y);
    return c;
  }
  // The full-resolution raster centred on a pixel (one chart pixel to a picture pixel).
  static void HiResAt(const ChartPixelPoint& p) {
    Chart::CentreHiResChart(p);
    ASSERT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  }
  static bool AutoscrollOn() { return Vessel::IsAutoscrollOn() == Vessel::kTrue; }
  static bool ToolbarShowsOn() {
    cToolbar* bar = Toolbars::ViewToolbar();
    return bar && bar->ButtonPressed(10) != 0 && bar->ButtonPressed(9) == 0;
  }
  static bool ToolbarShowsOff() {
    cToolbar* bar = Toolbars::ViewToolbar();
    return bar && bar->ButtonPressed(9) != 0 && bar->ButtonPressed(10) == 0;
  }
  // The MsgBox texts asked so far.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }

  std::unique_ptr<FrmMain> window;
  int W = 0, H = 0;
};

}  // namespace VesselViewTest
