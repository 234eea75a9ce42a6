// The fixture of the main window's tests: edition 1, a chart folder and an
// empty tide program folder, and every module of the window back to its
// start state before and after each test.
#pragma once

#include <QApplication>
#include <QMenuBar>

#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "frm_main_env.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/tool_tip.h"
#include "velkar/mainwindow/toolbars.h"

class MainWindowEnv : public FrmMainEnv {
 protected:
  void SetUp() override {
    FrmMainEnv::SetUp();
    Reset();
    Globals::S().TideProgramFolder = MakeDir("tideprog");
  }
  void TearDown() override {
    Reset();
    FrmMainEnv::TearDown();
  }
  // The window sized so that its client area under the menu bar is
  // width x height.
  static void ResizeClient(FrmMain& window, int width, int height) {
    window.resize(width, height + window.menuBar()->sizeHint().height());
  }
  // The start-up's part: the modules, the toolbars, the window shown.
  void Start(FrmMain& window, int width = 1000, int height = 700) {
    Console::InitConsole();
    ToolTips::InitToolTips();
    Toolbars::CreateToolbars();
    ResizeClient(window, width, height);
    window.show();
    QApplication::processEvents();
    window.ArrangeMainWindow();
    // Start-up hides a console that setting 100 keeps off.
    if (Console::GetConsoleWidth() == 0) Console::ToggleConsole();
  }
  // The console, tooltips and toolbars on top of the window's own modules.
  static void Reset() {
    Toolbars::Reset();
    Console::Reset();
    ToolTips::Reset();
    MainWindowLinks::Reset();
  }
};
