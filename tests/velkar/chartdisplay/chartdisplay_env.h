// The fixture of the chart display tests: a fresh home whose chart folder
// holds what each test writes with the chart kit, the modules at their
// start-up state and the common error report in place.
#pragma once

#include <QPainter>

#include <filesystem>
#include <string>

#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"

class ChartDisplayEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ResetModules();
    ErrorReport::Install();
    Globals::S().ProgramTitle = Globals::EditionTitle(1);
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ChartFolder = MakeDir("charts");
  }
  void TearDown() override {
    ResetModules();
    TestEnv::TearDown();
  }
  static void ResetModules() {
    Chart::Reset();
    ChartCat::Reset();
    ChartNotes::Reset();
    MainWindowServices::Reset();
    ChartLibraryServices::Reset();
    Registry::Reset();
    Globals::Reset();
  }
  std::string Root() const { return Globals::S().ChartFolder.string(); }

  // The error report's text for a procedure, as the user sees it.
  bool ReportedUnder(const std::string& procedure) {
    for (const auto& r : Prompter().Records())
      if (r.text.rfind("Error in '" + procedure + "'", 0) == 0) return true;
    return false;
  }

  // A chart of three plans on a 512 x 384 picture: plan 0 the whole chart,
  // plan 1 the upper left and plan 2 the lower right, each with its own
  // datum, scale, skew and shift.
  static ChartKit::ChartDescription ThreePlanChart(const std::string& number = "4000") {
    ChartKit::ChartDescription c = ChartKit::SampleChart(number, 512, 384, {"Whole", "Upper", "Lower"});
    c.title = "Kit chart of three plans";
    const ChartKit::Projection& p = c.plans[0].zones[0].projection;
    auto box = [&](int x0, int y0, int x1, int y1) {
      const ChartKit::LatLon a = p.ToLatLon(QPointF(x0, y0));
      const ChartKit::LatLon b = p.ToLatLon(QPointF(x1, y1));
      return std::vector<ChartKit::LatLon>{a, {a.lat, b.lon}, b, {b.lat, a.lon}};
    };
    c.plans[0].scale = 50000;
    c.plans[0].zones[0].wgs84ShiftMinutes = ChartKit::LatLon{-0.1, 0.2};
    c.plans[1].zones[0].border = box(40, 40, 250, 200);
    c.plans[1].horizontalDatum = "OGB";
    c.plans[1].skewDegrees = 2.5;
    c.plans[1].zones[0].wgs84ShiftMinutes = ChartKit::LatLon{0.052, -0.083};
    c.plans[2].zones[0].border = box(300, 220, 480, 360);
    c.plans[2].scale = 0;
    c.plans[2].horizontalDatum = "EUR";
    c.notes = {{{QRect(QPoint(21, 30), QPoint(120, 69)), "T1"},
                {QRect(QPoint(0, 0), QPoint(9, 9)), "ZZ"},
                {QRect(QPoint(100, 100), QPoint(140, 121)), "TQ"}},
               {{QRect(QPoint(60, 60), QPoint(80, 80)), "Q9"}},
               {}};
    return c;
  }

  ChartKit::WrittenChart Write(const ChartKit::ChartDescription& c) {
    return ChartKit::WriteChart(c, Root());
  }
};
