// The fixture of the display options, cursor panel and layout tests: the
// chart view fixture with the Display module's options, warnings and their
// hook tables at their start-up state, and recording fakes for the main
// window's labels, zoom rectangle, menus and layout calls.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/cursor_panel.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/main_layout.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/units.h"
#include "view_env.h"

class DisplayEnv : public ChartViewEnv {
 protected:
  void SetUp() override {
    ChartViewEnv::SetUp();
    ResetDisplay();
    auto& m = MainLayoutServices::H();
    m.SetCursorLabel = [this](int i, const std::string& text) { labels[i] = text; };
    m.ShowZoomRect = [this](int l, int t, int w, int h, uint32_t fill) {
      zoomRects.push_back({l, t, w, h});
      zoomFill = fill;
    };
    m.ArrangeMainWindow = [this] { ++arranged; };
    m.RedrawToolbars = [this] { ++toolbarRedraws; };
    m.SetPictureBackColour = [this](uint32_t c) { backColours.push_back(c); };
    m.SetWarningPanel = [this](int panel, const std::string& text, bool shown) {
      panelCalls.push_back({panel, text, shown});
    };
    auto& v = VesselOptionServices::H();
    v.CourseDistance = [this](bool gc, const GeoPosition&, const GeoPosition&, double& course,
                              double& distance) {
      engineCalls.push_back(gc);
      course = fakeCourse;
      distance = fakeDistance;
    };
  }
  void TearDown() override {
    Oravel::ModifySystemPalette(0);
    ResetDisplay();
    VesselServices::Reset();  // its fakes hold this fixture
    ChartViewEnv::TearDown();
  }
  static void ResetDisplay() {
    Units::Reset();
    ResetOptionServices();
    ChartDisplay::ResetOptions();
    ChartDisplay::ResetWarnings();
  }

  std::map<int, std::string> labels;
  std::vector<ChartDisplay::LayoutRect> zoomRects;
  uint32_t zoomFill = 0;
  int arranged = 0, toolbarRedraws = 0;
  std::vector<uint32_t> backColours;
  std::vector<std::tuple<int, std::string, bool>> panelCalls;
  std::vector<bool> engineCalls;
  double fakeCourse = 0, fakeDistance = 0;
};
