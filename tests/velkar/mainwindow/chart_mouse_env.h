// The fixture of the chart mouse, picking and context menu tests: the main
// window fixture, the mouse mode, pick and menu state at their start, and a
// log that the recording fakes of the object owners write into.
#pragma once

#include <string>
#include <vector>

#include "frm_main_env.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"

class ChartMouseEnv : public FrmMainEnv {
 protected:
  void SetUp() override {
    FrmMainEnv::SetUp();
    ResetAll();
    ChartMouse::SetDragPointerHook([](bool sizing) { SizingPointer() = sizing; });
    // No menu is shown: each closes without a choice unless a test chooses.
    FrmPopups::SetMenuRunner([](QMenu*) { return nullptr; });
  }
  void TearDown() override {
    ResetAll();
    ChartMouse::SetDragPointerHook(nullptr);
    FrmMainEnv::TearDown();
  }
  static void ResetAll() {
    ChartMouse::Reset();
    Selection::Reset();
    ChartObjects::Reset();
    MainModules::Reset();
    VesselServices::Reset();
    FrmPopups::SetMenuRunner(nullptr);
    FrmPopups::Destroy();
    SizingPointer() = false;
  }
  static bool& SizingPointer() {
    static bool sizing = false;
    return sizing;
  }

  // A recording action: appends its name to the log.
  ChartObjects::Action Rec(const std::string& name) {
    return [this, name] { log.push_back(name); };
  }
  ChartObjects::CursorAction RecC(const std::string& name) {
    return [this, name](const CursorRecord&) { log.push_back(name); };
  }
  std::vector<std::string> log;
};
