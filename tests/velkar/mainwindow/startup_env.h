// The fixture of the start-up, main loop and main module tests: a fresh home,
// the main program's modules at their start-up state, and a recorder that
// stands in for every subsystem the main module calls and logs each call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"

// Tests call RecordEverything, set the answers they need in the fields at the end, run Main or a
// single step, and compare the log. The hooks read those fields when called, so a field may be
// changed after recording has been set up.
class StartupEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ResetModules();
    // Installed after the reset, so the start-up under test begins with error reporting in place.
    ErrorReport::Install();
  }
  void TearDown() override {
    // The recorders capture this fixture. They have to be dropped before it is destroyed, or a
    // later call would reach a dead object.
    ResetModules();
    TestEnv::TearDown();
  }
  // Also used between the cases of a table test. It drops the recorders and the edition's settings
  // section, so RecordEverything and UseEdition1 must be called again afterwards. The log and the
  // answer fields are left alone.
  static void ResetModules() {
    QuorvelMain::Reset();
    QuorvelMain::SetSettingWriter(nullptr);
    QuorvelMain::SetActivateProcess(nullptr);
    MainModules::Reset();
    MainLoop::Reset();
    Chart::Reset();
    ChartCat::Reset();
    ChartNotes::Reset();
    MainWindowServices::Reset();
    VesselServices::Reset();
    ChartLibraryServices::Reset();
    Registry::Reset();
    Globals::Reset();
  }
  // The edition's settings section, as InitGlobals would set it.
  static void UseEdition1() {
    // Needed by tests that call one step directly, such as ChooseStartChart, instead of going
    // through Main.
    Globals::S().ProgramTitle = Globals::EditionTitle(1);
    Globals::S().SettingsSection = Globals::EditionSection(1);
  }

  // Every subsystem hook and every window of the start-up logs its call.
  void RecordEverything() {
    MainModules::Hooks& h = MainModules::H();
// The entry is the hook's own name turned into text, so log and hook cannot drift apart. It fits
// only hooks without arguments or result; the others are written out below.
#define RECORD(name) h.name = [this] { Log(#name); }
    RECORD(SaveSystemPalette);
    RECORD(RestoreSystemPalette);
    RECORD(CloseChart);
    RECORD(LoadCommSettings);
    RECORD(PollGyroInput);
    RECORD(PollAISInput);
    RECORD(PollARPAInput);
    RECORD(StartGPSMode);
    RECORD(LoadDisplayOptions);
    RECORD(LoadUnits);
    RECORD(InitZoomToChartList);
    RECORD(EnableRunMenu);
    RECORD(ResetMouseMode);
    RECORD(InitConsole);
    RECORD(ToggleConsole);
    RECORD(InitToolTips);
    RECORD(CreateToolbars);
    RECORD(LoadCommsForms);
    RECORD(InitZoomKIS);
    RECORD(InitZoomTervik);
    RECORD(LoadGDDFile);
    RECORD(InitChartSet);
    RECORD(InitTPNM);
    RECORD(SetCDDrives);
    RECORD(InstallUpdateInfo);
    RECORD(ReadPubDate);
    RECORD(ShowChartManager);
    RECORD(LoadAlarmSettings);
    RECORD(LoadVesselSettings);
    RECORD(CheckAutoscroll);
    RECORD(ReprojectVessel);
    RECORD(ReprojectAlarms);
    RECORD(InitBoundaries);
    RECORD(InitWaypointIconNames);
    RECORD(InitWayPointData);
    RECORD(InitRoutesData);
    RECORD(ViewRouteDB);
    RECORD(SaveWaypointDB);
    RECORD(SaveRouteDB);
    RECORD(SaveBoundaryDB);
    RECORD(ProjectWaypoints);
    RECORD(ProjectRoutePoints);
    RECORD(ProjectBoundaryMarks);
    RECORD(ProjectVectors);
    RECORD(ProjectDividers);
    RECORD(InitTracks);
    RECORD(InitLogs);
    RECORD(SaveLog);
    RECORD(ReprojectTracks);
    RECORD(ReadTrackingFile);
    RECORD(ShowARPAConsole);
    RECORD(ShowTrackingConsole);
    RECORD(ClearActiveTargets);
    RECORD(InitTideStream);
#undef RECORD
    // The folder differs between machines, so just its form is logged: "/" when it ends in a
    // slash, "?" when it is empty or does not. The expected entry is "ReadBoatOutline /Vessel".
    h.ReadBoatOutline = [this](const std::string& folder, const std::string& name) {
      Log("ReadBoatOutline " + std::string(folder.empty() || folder.back() != '/' ? "?" : "/") + name);
    };
    h.TotalComPorts = [this] {
      Log("TotalComPorts");
      return comPorts;
    };
    h.StopGPSMode = [this](bool noRedraw) { Log(std::string("StopGPSMode ") + (noRedraw ? "1" : "0")); };
    h.SetChartPalette = [this](int16_t palette) { Log("SetChartPalette " + std::to_string(palette)); };
    // Longitude comes first, and to_string prints six decimals, as in "-4500.000000
    // 181800.000000".
    h.ChartSelectFromLL = [this](const GeoPosition& p) {
      Log("ChartSelectFromLL " + std::to_string(p.lon) + " " + std::to_string(p.lat));
      return chartsAtPosition;
    };
    h.NewChart = [this](const std::string& number) { Log("NewChart " + number); };
    h.HandleChartKey = [this](int key) { Log("HandleChartKey " + std::to_string(key)); };
    h.GetConsoleWidth = [this] {
      Log("GetConsoleWidth");
      return consoleWidth;
    };
    h.GetConsolePage = [this] {
      Log("GetConsolePage");
      return 0;
    };
    h.SetMenuVisible = [this](const std::string& entry, bool visible) {
      Log("SetMenuVisible " + entry + (visible ? " on" : " off"));
    };
    h.SetFileDataStamp = [this](const std::string& stamp) { Log("SetFileDataStamp " + stamp); };
    h.OpenRouteDBByName = [this](const std::string& name) { Log("OpenRouteDBByName " + name); };
    h.OpenWaypointDBByName = [this](const std::string& name) { Log("OpenWaypointDBByName " + name); };
    // Stands in for the chart library with the pairs in installedCharts. A match needs filter 1
    // and the exact number, padding blanks included. It fills the record and returns -1; otherwise
    // the result is 0 and the record stays untouched.
    ChartLibraryServices::H().FindChartInSet = [this](const std::string& number, ChartListRecord& record,
                                                      int16_t filter) -> int16_t {
      for (const auto& [n, scale] : installedCharts)
        if (n == number && filter == 1) {
          record.chartNumber = n;
          record.scaleText = scale;
          return -1;
        }
      return 0;
    };

    QuorvelMain::UiHooks& ui = QuorvelMain::S().Ui;
    ui.ShowSplash = [this](int16_t edition) { Log("ShowSplash " + std::to_string(edition)); };
    ui.HideSplash = [this] { Log("HideSplash"); };
    ui.ProcessEvents = [this] { Log("DoEvents"); };
    // Returns at once, so the tests see the length of the pause without sitting through it.
    ui.Wait = [this](int ms) { Log("Wait " + std::to_string(ms)); };
    // No window is built, so the steps after this one have to cope with a null main window.
    ui.CreateMainWindow = [this]() -> FrmMain* {
      Log("LoadFrmMain");
      return nullptr;
    };
    ui.ShowMainWindow = [this] { Log("ShowFrmMain"); };
    // Not logged, so the colour check leaves no entry unless it leads to the warning.
    ui.ColourCount = [this] { return colourCount; };
    ui.ShowColourWarning = [this] { Log("FrmWarning"); };
    ui.ShowDisclaimer = [this] {
      Log("FrmDisclaimer");
      return acceptLicence;
    };
    ui.EnableMainTimer = [this](bool on) { Log(on ? "MainTimer on" : "MainTimer off"); };
    ui.EndProcess = [this] { Log("EndProcess"); };
    ui.StageReached = [this](const std::string& stage) { Log("stage " + stage); };
  }

  void Log(const std::string& entry) { log.push_back(entry); }
  // Compares whole entries, arguments included: "Wait" does not find "Wait 2500".
  bool Logged(const std::string& entry) const {
    for (const auto& e : log)
      if (e == entry) return true;
    return false;
  }
  // Position of an entry in the log, -1 when absent.
  int IndexOf(const std::string& entry) const {
    // Gives the first position only. A missing entry plus one makes 0, which is a real position,
    // so tests that compare neighbours first make sure that the earlier entry exists.
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i] == entry) return static_cast<int>(i);
    return -1;
  }

  std::vector<std::string> log;
  // With no ports the start-up hides the GPS menu.
  int comPorts = 0;
  // A width of 0 stands for a hidden console, which the start-up then toggles.
  int consoleWidth = 208;
  // The value -1 counts as plenty of colours, so the default brings no warning.
  int colourCount = -1;
  bool acceptLicence = true;
  std::vector<std::string> chartsAtPosition;
  // Chart number and scale text, such as "1:25000".
  std::vector<std::pair<std::string, std::string>> installedCharts;
};
