// The fixture of the file overlay tests: the navigation line fixture (a kit
// chart in the recording chart view, the engine's print calls recorded)
// with the overlay modules at their start-up state.
#pragma once

#include <fstream>
#include <string>

#include "navlines_env.h"
#include "velkar/overlays/coast_db.h"
#include "velkar/overlays/dxf.h"
#include "velkar/overlays/frm_db_setup.h"
#include "velkar/overlays/frm_seafish.h"
#include "velkar/overlays/overlay_list.h"
#include "velkar/overlays/overlays_install.h"
#include "velkar/overlays/seafish.h"
#include "velkar/overlays/tervik.h"
#include "velkar/overlays/zoom_kis.h"
#include "velkar/overlays/zoom_tervik.h"
#include "velkar/mainwindow/main_menus.h"

class OverlaysEnv : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    ResetOverlays();
  }
  void TearDown() override {
    ResetOverlays();
    NavLinesEnv::TearDown();
  }
  static void ResetOverlays() {
    Overlays::ResetModules();
    MainMenus::Reset();
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const auto path = MakeDir("overlays") / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // The messages the prompter showed.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }
};
