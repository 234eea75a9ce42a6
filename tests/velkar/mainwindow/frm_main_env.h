// The fixture of the main window tests: a fresh home with a chart folder,
// the chart display's modules and hooks at their start-up state and the
// common error report in place.
#pragma once

#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"

class FrmMainEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Reset();
    ErrorReport::Install();
    Globals::S().ProgramTitle = Globals::EditionTitle(1);
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ChartFolder = MakeDir("charts");
  }
  void TearDown() override {
    Reset();
    TestEnv::TearDown();
  }
  static void Reset() {
    Chart::Reset();
    Chart::ResetChartView();
    ChartDisplay::Reset();
    ChartCat::Reset();
    ChartNotes::Reset();
    MainWindowServices::Reset();
    ResetDisplayServices();
    Registry::Reset();
    Globals::Reset();
  }
};
