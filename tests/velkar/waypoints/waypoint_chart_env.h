// The fixture of the waypoint chart and drawing tests: the demo chart open
// in the recording chart view, a waypoint database "Trip" open, the vessel's
// and the routes' hooks recorded, the point dialog answered from a queue.
#pragma once

#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialog_answers.h"
#include "navlines_env.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_chart.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_draw.h"

class WaypointChartEnv : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    ResetWaypointModules();
    Globals::S().ProgramTitle = "Quorvel";
    Globals::S().ChartLabelMode = 0;
    haveModel = InstallModels();
    Waypoints::InitWaypointIconNames();
    SetPictureSize(640, 448);
    ChartKit::WriteDemo(Root());
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    ASSERT_EQ(Chart::GetLastPlan(), 1);
    Waypoints::S().WaypointDBName = "Trip";
    auto& o = ChartObjects::H();
    o.CancelMoveWaypoint = [] { Waypoints::CancelMoveWaypoint(); };
    o.CancelNewWaypoint = [] { Waypoints::CancelNewWaypoint(); };
    o.DeactivateRoute = [this](int16_t noRedraw) { calls.push_back("DeactivateRoute(" + std::to_string(noRedraw) + ")"); };
    Waypoints::H().FillWaypointList = [this] { calls.push_back("FillWaypointList"); };
    VesselHooks::H().SetFrameCaption = [this](int frame, const std::string& caption) {
      if (frame == 3) captions.push_back({caption, Waypoints::S().WaypointCount});
    };
    NavLines::Print().PrintWaypointOnChart = [this](int32_t x, int32_t y, const std::string& t1,
                                                    const std::string& t2, const std::string& t3,
                                                    int16_t icon, int32_t colour) {
      prints.push_back({"Waypoint", {x, y, icon, colour}, {t1, t2, t3}});
      return 1;
    };
  }
  void TearDown() override {
    ResetWaypointModules();
    NavLinesEnv::TearDown();
  }
  static void ResetWaypointModules() {
    Waypoints::UnloadWayPointForm();
    Waypoints::Reset();
    Waypoints::ResetDrawErrors();
    ChartObjects::Reset();
    ChartMouse::Reset();
    Selection::Reset();
    Vessel::Reset();
    VesselHooks::Reset();
    Comm::Reset();
    Globals::S().ChartLabelMode = 0;
  }

  // A used slot at a full-resolution pixel of a plan (appended or in `slot`).
  int16_t AddAt(int16_t plan, int x, int y, int16_t slot = 0) {
    auto& s = Waypoints::S();
    if (slot == 0) slot = static_cast<int16_t>(s.WaypointCount + 1);
    if (slot > s.WaypointCount) {
      s.WaypointTable.resize(static_cast<std::size_t>(slot));
      s.WaypointCount = slot;
    }
    PointRecord& p = Table(slot);
    p = PointRecord{};
    p.Name = Waypoints::NewWaypointName(slot);
    p.Number = slot;
    p.Position = At(plan, x, y);
    p.LabelMode = 0;
    p.AlarmRange = 0.5F;
    p.HasShiftData = 1;
    return slot;
  }
  static PointRecord& Table(int16_t slot) { return Waypoints::S().WaypointTable.at(static_cast<std::size_t>(slot - 1)); }
  // A full-resolution pixel inside `plan` alone, found along the chart's diagonal.
  static ChartPixelPoint PixelInPlan(int16_t plan) {
    for (int i = 0; i < 400; ++i) {
      const ChartPixelPoint p{200 + 10 * i, 150 + 7 * i};
      if (Chart::FindPlanAtChartPt(p) == plan) return p;
    }
    ADD_FAILURE() << "no pixel in plan " << plan;
    return {};
  }
  // Answers the next point dialog: `fill` works its controls, then OK or Cancel.
  void AnswerDialog(bool ok, std::function<void(Waypoints::FrmWayPoint&)> fill = nullptr) {
    WaypointTest::AnswerPointDialog(Prompter(), ok, std::move(fill));
  }
  // The own vessel on line at a pixel of plan 0.
  void VesselAt(int x, int y) {
    Vessel::S().vessel.Mode = Vessel::kGps;
    Vessel::S().vessel.Position = At(0, x, y);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& r : const_cast<WaypointChartEnv*>(this)->Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }

  // One page of the demo chart printed into `pdf` in headless printing with
  // `overlay` called on it, read back by poppler's pdftoppm at 200 dpi.
  struct PrintedPage {
    QImage image;  // null when printing or reading back failed
    int32_t left = 0, top = 0, width = 0, height = 0, chartWidth = 0, chartHeight = 0;
    // Printer pixel p (600 dpi, from the 5 mm margin) is rendered pixel (p + 118) / 3.
    ChartPixelPoint Rendered(double x, double y) const {
      return ChartPixelPoint{static_cast<int>((left + x * width / chartWidth + 118) / 3),
                             static_cast<int>((top + y * height / chartHeight + 118) / 3)};
    }
  };
  PrintedPage PrintDemoPage(const std::string& name, const std::function<void()>& overlay) {
    PrintedPage page;
    const std::string pdf = (Home() / (name + ".pdf")).string();
    auto dialogs = Platform::SetHeadlessPrinting(pdf);
    int32_t first = 0, last = 0;
    if (Oravel::BeginPrinting(nullptr, "Chart 4000", 1, first, last) != 1) return page;
    if (Oravel::PrintChart(nullptr, "", 1, 0, "Velkar", "Demo chart", "GB 4000", "Not for navigation") != 1) return page;
    OravelDc* printer = nullptr;
    int32_t dpiX = 0, dpiY = 0;
    Oravel::GetPrintChartArea(printer, page.left, page.top, page.width, page.height, dpiX, dpiY, page.chartWidth,
                              page.chartHeight);
    if (page.chartWidth <= 0 || page.chartHeight <= 0) return page;
    overlay();
    if (Oravel::EndPrinting() != 1) return page;
    Platform::ClearHeadlessPrinting();
    const std::string prefix = (Home() / name).string();
    QProcess tool;
    tool.start(WAYPOINTS_PDFTOPPM, {"-r", "200", "-png", "-singlefile", QString::fromStdString(pdf),
                                    QString::fromStdString(prefix)});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return page;
    page.image = QImage(QString::fromStdString(prefix + ".png"));
    return page;
  }

  bool haveModel = false;
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, int16_t>> captions;  // console caption, waypoint count then
};
