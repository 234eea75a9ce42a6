// The vessel tests' fixture: a temporary home with the settings section of
// the first edition, every module the vessel touches back at its start, and
// recording fakes in the vessel's hooks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/navcalc/nav_env.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/tides.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/vessel/tide_track.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"

namespace VesselTest {

// Lets the vessel module run without a main window and records what it asks for. SetUp clears the
// shared module state, installs the vessel module and then fills the hooks with lambdas that add
// one line of text to `calls`, so a test can compare the order of calls or count one of them. The
// lambdas hold `this`, so TearDown resets the hook tables before the fixture is gone. Tests steer
// the fakes through `bearingLabel` and `dialogAction`.
class VesselEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Globals::Reset();
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ProgramTitle = "Quorvel";
    Registry::Reset();
    Units::Reset();
    Tides::Reset();
    GpsFix::Reset();
    Vessel::Reset();
    Vessel::ResetDialogBoxes();
    VesselHooks::Reset();
    MainWindowServices::Reset();
    Vessel::Install();
    auto& h = VesselHooks::H();
    // The third argument follows a slash: index 2, text "5.0" and value 1 are recorded as
    // "GenLabel(2)=5.0/1".
    h.SetGenLabel = [this](int i, const std::string& t, int c) {
      calls.push_back("GenLabel(" + std::to_string(i) + ")=" + t + "/" + std::to_string(c));
    };
    h.SetLabVessel = [this](int i, const std::string& t) { Label("LabVessel", i, t); };
    h.SetLabCursor = [this](int i, const std::string& t) { Label("LabCursor", i, t); };
    h.SetLabWP = [this](int i, const std::string& t) { Label("LabWP", i, t); };
    h.SetLabTide = [this](int i, const std::string& t) { Label("LabTide", i, t); };
    // Only index 3 answers with text the test can set; other indexes read as empty. Reads are not
    // recorded in `calls`.
    h.GetLabWP = [this](int i) { return i == 3 ? bearingLabel : std::string(); };
    h.SetFrameCaption = [this](int f, const std::string& t) { Label("FrameConsole", f, t); };
    h.RepaintFrame = [this](int f) { calls.push_back("Repaint(" + std::to_string(f) + ")"); };
    h.DefaultPointer = [this] { calls.push_back("DefaultPointer"); };
    h.ShowVesselConsole = [this] { calls.push_back("ShowVesselConsole"); };
    h.ShowWaypointConsole = [this] { calls.push_back("ShowWaypointConsole"); };
    // The number comes by reference, but this fake and the next only record it, so the caller's
    // variable keeps its value.
    h.DeactivateRoute = [this](int16_t& n) { calls.push_back("DeactivateRoute(" + std::to_string(n) + ")"); };
    h.DeactivateWaypoint = [this](int16_t& n) {
      calls.push_back("DeactivateWaypoint(" + std::to_string(n) + ")");
    };
    h.ClearVesselAlarms = [this] { calls.push_back("ClearVesselAlarms"); };
    h.ClearVectors = [this] { calls.push_back("ClearVectors"); };
    // Each call adds one entry to both lists, so the nth point belongs to the nth "AddTrackPoint"
    // line.
    h.AddTrackPoint = [this](const PositionRecord& p) {
      calls.push_back("AddTrackPoint");
      trackPoints.push_back(p.wgs84);
    };
    h.StartTrackSegment = [this](const PositionRecord&) { calls.push_back("StartTrackSegment"); };
    // The call is recorded before `dialogAction` runs, so whatever the action causes comes after
    // it in `calls`. With no action set the answer is false.
    h.ShowVesselProperties = [this](int tab) {
      calls.push_back("ShowVesselProperties(" + std::to_string(tab) + ")");
      if (dialogAction) return dialogAction();
      return false;
    };
    h.RedrawChartView = [this] { calls.push_back("RedrawChartView"); };
    MainWindowServices::H().SetStatusPanel = [this](int p, const std::string& t) { Label("Panel", p, t); };
  }
  void TearDown() override {
    // Undo what Install filled.
    MainModules::Reset();
    VesselServices::Reset();
    VesselViewServices::Reset();
    PortsHooks::Reset();
    NavCalc::SetVesselBearingConverter(nullptr);
    NavCalc::SetVesselTideReset(nullptr);
    VesselHooks::Reset();
    MainWindowServices::Reset();
    Vessel::Reset();
    Tides::Reset();
    Units::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }

  void Label(const char* name, int i, const std::string& t) {
    calls.push_back(std::string(name) + "(" + std::to_string(i) + ")=" + t);
  }
  // Compares the whole line, arguments included: "Repaint(1)" is not counted when asked for
  // "Repaint".
  size_t Count(const std::string& call) const {
    size_t n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<GeoPosition> trackPoints;
  std::string bearingLabel;
  std::function<bool()> dialogAction;
};

}  // namespace VesselTest
