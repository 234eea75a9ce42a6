// The start-up sequence: its order with every subsystem recorded, the
// command line, the start chart, the colour check, failures that the
// sequence survives, a refused licence, and the whole start on the demo
// chart with the real main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/prompter.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "startup_env.h"

namespace {

namespace Mb = Platform::Mb;
using QuorvelMain::S;

class StartupTest : public StartupEnv {};

// Compares the complete log, so an added, dropped or moved call fails here. A step that is changed
// on purpose needs its entry changed in the list too.
TEST_F(StartupTest, CallLogFollowsTheStartupOrder) {
  RecordEverything();
  Prompter().QueueMsgBox(Mb::Yes);  // first run: charts in the default folder
  ASSERT_TRUE(QuorvelMain::Main(""));
  // A stage entry follows the work it names, which is why an error message quotes the stage before
  // the failing step. comPorts is 0, so the GPS menu entries are switched off. "SetFileDataStamp "
  // ends in a blank because the stamp is empty.
  const std::vector<std::string> expected = {
      "SaveSystemPalette", "ResetMouseMode", "TotalComPorts", "ShowSplash 1", "stage Splash Screen",
      "DoEvents",
      // InitModules
      "LoadCommSettings", "stage Comms", "LoadDisplayOptions", "stage Display", "LoadUnits",
      "InitConsole", "InitZoomToChartList", "InitZoomKIS", "InitZoomTervik", "stage Chartzoom",
      "InitChartSet", "InitTPNM", "stage Chart catalogues", "LoadAlarmSettings", "InitBoundaries",
      "InitTracks", "InitLogs", "InitRoutesData", "stage Nav Objects", "LoadVesselSettings",
      "stage Vessel", "InitWaypointIconNames", "InitWayPointData", "InitToolTips", "stage ToolTips",
      "SetChartPalette 0", "SetFileDataStamp ", "InitTideStream",
      // boat outline, toolbars, console, wait
      "ReadBoatOutline /Vessel", "stage Initialising Data", "CreateToolbars", "GetConsoleWidth",
      "stage Initialising Controls", "stage Loading Forms", "Wait 2500",
      // LoadMainWindow
      "LoadFrmMain", "stage frmMain", "EnableRunMenu", "stage InitRunMenu", "LoadCommsForms",
      "stage Comms forms",
      "ShowFrmMain", "HideSplash", "GetConsolePage",
      // SetUpMenusForEdition
      "TotalComPorts", "SetMenuVisible &GPS  off", "SetMenuVisible GPS separator off",
      "SetMenuVisible &DDE on", "SetMenuVisible &Tervik Demonstration off", "SetMenuVisible Sea&fish off",
      "SetMenuVisible Coast Data separator off", "ClearActiveTargets",
      "FrmDisclaimer", "DoEvents", "SetCDDrives", "InstallUpdateInfo", "ReadPubDate", "ShowChartManager", "LoadGDDFile",
      "MainTimer on"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(S().VersionText, "2.25");
  EXPECT_FALSE(S().Features.GPSFeature);
  // Every target source is on: the redraw draws them and the print options
  // offer their boxes.
  const ChartViewServices::FeatureSwitches drawn = ChartViewServices::GetFeatureSwitches();
  EXPECT_TRUE(drawn.arpa && drawn.ais && drawn.tracking && drawn.dde);
  bool arpa = false, ais = false, tracking = false, dde = false;
  MainWindowServices::FeatureSwitches(arpa, ais, tracking, dde);
  EXPECT_TRUE(arpa && ais && tracking && dde);
  // The first-run question was asked once and is not asked again.
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text,
            "Do you want to store your charts in the Default Directory?\n\n"
            "Yes  = Use Default Directory (Recommended)\nNo = Alternative Directory or Network Drive");
  EXPECT_EQ(Prompter().Last().flags, Mb::YesNo | Mb::Question);
  // This mark is what keeps the question from being asked at the next start.
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::MainInstall), "1");
}

// The switch is given in small letters here and in capitals elsewhere, and both work. Leaving out
// the splash does not shorten the pause.
TEST_F(StartupTest, NoSplashStillWaitsAndAHiddenConsoleIsToggledOnce) {
  RecordEverything();
  consoleWidth = 0;
  ASSERT_TRUE(QuorvelMain::Main("nosplash"));
  EXPECT_FALSE(Logged("ShowSplash 1"));
  EXPECT_FALSE(Logged("stage Splash Screen"));
  EXPECT_TRUE(Logged("Wait 2500"));
  // The width is asked first and the toggle follows directly, since 0 means that the console is
  // hidden.
  EXPECT_EQ(IndexOf("ToggleConsole"), IndexOf("GetConsoleWidth") + 1);
}

// Latitude and longitude are given in degrees for easy reading. The parser returns seconds, so the
// test multiplies by 3600.
struct CommandLineCase {
  const char* line;
  bool hasLat, hasLon, hasRoute;
  double latDegrees, lonDegrees;
  const char* route;
};

TEST_F(StartupTest, CommandLineCases) {
  // Numbers are read only when both LAT and LON are present, so LAT alone sets HasLat but leaves
  // Latitude at 0. Reading "+1x" stops at the x and gives 1, and "1.2.3" stops at the second point
  // and gives 1.2. Only quotes after ROUTE= count, and the name is returned in capitals.
  const CommandLineCase cases[] = {
      {"LAT=50.5 LON=-1.25", true, true, false, 50.5, -1.25, ""},
      {"lat=50.5 lon=-1.25", true, true, false, 50.5, -1.25, ""},  // any letter case
      {"LAT=50.5", true, false, false, 0, 0, ""},                  // LAT without LON: no position
      {"LAT= LON=", true, true, false, 0, 0, ""},                  // no numbers read as 0
      {"LAT=5 0.5 LON=+1x", true, true, false, 50.5, 1, ""},       // blanks between digits skipped
      {"LAT=1.2.3 LON=-.5", true, true, false, 1.2, -0.5, ""},     // one decimal point
      {"ROUTE=Solent", false, false, true, 0, 0, ""},              // no quotes: no name
      {"ROUTE=\"\"", false, false, true, 0, 0, ""},                // nothing between the quotes
      {"route=\"Solent Run\" x", false, false, true, 0, 0, "SOLENT RUN"},
      {"\"early\" ROUTE=\"late\"", false, false, true, 0, 0, "LATE"},
      {"LAT=50 LON=1 ROUTE=\"r1\"", true, true, true, 50, 1, "R1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const QuorvelMain::StartupRequest r = QuorvelMain::ParseCommandLine(c.line);
    EXPECT_EQ(r.HasLat, c.hasLat);
    EXPECT_EQ(r.HasLon, c.hasLon);
    EXPECT_EQ(r.HasRoute, c.hasRoute);
    // For 50.5 degrees this is 181800 seconds.
    EXPECT_DOUBLE_EQ(r.Latitude, c.latDegrees * 3600);
    EXPECT_DOUBLE_EQ(r.Longitude, c.lonDegrees * 3600);
    EXPECT_EQ(r.RouteName, c.route);
  }
  EXPECT_TRUE(QuorvelMain::ParseCommandLine("x NoSplash").NoSplash);
  // A number beyond a double is a failure of the start-up.
  try {
    // Four hundred nines go past the largest double, about 1.8e308, and must raise error 6,
    // overflow. LON is included because without it the number would not be read.
    QuorvelMain::ParseCommandLine("LAT=" + std::string(400, '9') + " LON=1");
    ADD_FAILURE() << "no overflow";
  } catch (const Platform::VbError& e) {
    EXPECT_EQ(e.number, 6);
  }
}

TEST_F(StartupTest, RouteStartOpensTheLargestScaleInstalledChartAfterTheLicence) {
  RecordEverything();
  // Numbers are padded with blanks to eight characters. 9999 lies at the position but is not
  // installed, so it must be passed over without ending the search.
  chartsAtPosition = {"1111    ", "2222    ", "9999    ", "3333    ", "4444    "};
  // The largest scale has the smallest number after the colon. 25000 beats 75000 and 30000, and of
  // the two charts with 25000 the later one, 3333, wins.
  installedCharts = {{"1111    ", "1:75000"}, {"2222    ", "1:25000"}, {"3333    ", "1:25000"},
                     {"4444    ", "1:30000"}};
  Prompter().QueueMsgBox(Mb::Yes);
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH LAT=50.5 LON=-1.25 ROUTE=\"solent\""));
  // The licence is shown on a route start too, before the databases open.
  const int licence = IndexOf("FrmDisclaimer");
  ASSERT_GE(licence, 0);
  // Both databases take the name from ROUTE, in capitals, and open directly after the licence,
  // routes before waypoints.
  EXPECT_EQ(IndexOf("OpenRouteDBByName SOLENT"), licence + 1);
  EXPECT_EQ(IndexOf("OpenWaypointDBByName SOLENT"), licence + 2);
  // The degrees of the command line have become seconds: -1.25 * 3600 = -4500 and 50.5 * 3600 =
  // 181800.
  EXPECT_TRUE(Logged("ChartSelectFromLL -4500.000000 181800.000000"));
  EXPECT_TRUE(Logged("NewChart 3333    "));  // the later of the two 1:25000 charts
  EXPECT_FALSE(Logged("ShowChartManager"));
  // The route list comes only after the main timer has been switched on.
  EXPECT_EQ(IndexOf("ViewRouteDB"), IndexOf("MainTimer on") + 1);
}

TEST_F(StartupTest, RouteStartWithoutAnInstalledChartShowsTheChartManagerOnly) {
  RecordEverything();
  // The chart covers the position but installedCharts is empty, so nothing can be opened.
  chartsAtPosition = {"1111    "};
  Prompter().QueueMsgBox(Mb::Yes);
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH LAT=50.5 LON=-1.25 ROUTE=\"solent\""));
  EXPECT_TRUE(Logged("ShowChartManager"));
  EXPECT_FALSE(Logged("ViewRouteDB"));
}

// A route start needs both coordinates. With one missing the route name is ignored as well, and
// the program starts in the ordinary way, licence included.
TEST_F(StartupTest, LatWithoutLonIsNoRouteStart) {
  RecordEverything();
  Prompter().QueueMsgBox(Mb::Yes);
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH LAT=50.5 ROUTE=\"solent\""));
  EXPECT_TRUE(Logged("FrmDisclaimer"));
  EXPECT_FALSE(Logged("OpenRouteDBByName SOLENT"));
  EXPECT_FALSE(Logged("ChartSelectFromLL -4500.000000 181800.000000"));
  EXPECT_TRUE(Logged("ShowChartManager"));
}

struct GpsCase {
  const char* name;
  int ports;
  // "0" asks, "1" never connects and "2" connects without asking.
  const char* autoStartupGPS;
  // Holds the default button of the question as a message box flag: "0" makes Yes the default and
  // "256" makes No.
  const char* initialSelect;
  int answer;            // 0: no question expected
  // 36 is YesNo (4) plus Question (32); adding 256 moves the default to the second button, No.
  int flags;             // of the question
  bool startsGPS;
  const char* initialAfter;
};

// The outcome is stored as the next default. Answering No turns "0" into "256", so the next
// question opens with No preselected. This also happens without a question: never connecting
// stores "256" and connecting directly stores "0".
TEST_F(StartupTest, StartChartByGpsQuestionAndSettings) {
  const GpsCase cases[] = {
      {"ask, default No, answer No", 1, "0", "256", Mb::No, 36 + 256, false, "256"},
      {"ask, default Yes, answer No", 2, "0", "0", Mb::No, 36, false, "256"},
      {"ask, default No, answer Yes", 1, "0", "256", Mb::Yes, 36 + 256, true, "0"},
      {"ask, default Yes, answer Yes", 1, "0", "0", Mb::Yes, 36, true, "0"},
      {"connect without asking", 1, "2", "256", 0, 0, true, "0"},
      {"never connect", 1, "1", "0", 0, 0, false, "256"},
      {"no serial ports", 0, "0", "256", 0, 0, false, "256"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the reset drops the hooks and the settings section, so the edition, the
    // recorders and the settings have to follow it.
    ResetModules();
    Prompter().Clear();
    UseEdition1();
    RecordEverything();
    log.clear();
    comPorts = c.ports;
    // Main is not run here, so the switch is set by hand. It is off just for the case without
    // ports whose setting is "0".
    S().Features.GPSFeature = c.ports != 0 || std::string(c.autoStartupGPS) != "0";
    Registry::WriteSetting(Registry::Setting::AutoStartupGPS, c.autoStartupGPS);
    Registry::WriteSetting(Registry::Setting::InitialSelect, c.initialSelect);
    if (c.answer) Prompter().QueueMsgBox(c.answer);
    QuorvelMain::ChooseStartChart();
    if (c.answer) {
      ASSERT_EQ(Prompter().Records().size(), 1u);
      EXPECT_EQ(Prompter().Last().text, "Do you want to connect to your GPS set now.");
      EXPECT_EQ(Prompter().Last().flags, c.flags);
      EXPECT_EQ(Prompter().Last().title, "Quorvel (Skipper Service)");
    } else {
      EXPECT_TRUE(Prompter().Records().empty());
    }
    EXPECT_EQ(Logged("StartGPSMode"), c.startsGPS);
    // Connecting to the GPS takes the place of the chart manager, so exactly one of the two is
    // called.
    EXPECT_EQ(Logged("ShowChartManager"), !c.startsGPS);
    EXPECT_EQ(Registry::ReadSetting(Registry::Setting::InitialSelect), c.initialAfter);
  }
}

TEST_F(StartupTest, StartChartLastChartOrChartManager) {
  UseEdition1();
  RecordEverything();
  // Nothing is stored yet, so opening the last chart is off and the chart manager appears.
  QuorvelMain::ChooseStartChart();
  EXPECT_EQ(log, std::vector<std::string>{"ShowChartManager"});

  log.clear();
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "True");
  // LastChartNumber has not been written, so 4000 is the setting's default, padded to eight
  // characters.
  EXPECT_EQ(QuorvelMain::ChooseStartChart(), "4000    ");
  EXPECT_EQ(log, std::vector<std::string>{"NewChart 4000    "});

  log.clear();
  // A stored empty number is not replaced by the default, so there is no chart to open.
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "");
  QuorvelMain::ChooseStartChart();
  EXPECT_EQ(log, std::vector<std::string>{"ShowChartManager"});

  log.clear();
  // The number is valid again, which leaves the small "t" in the next setting as the only reason
  // for the chart manager.
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "4000");
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "true");  // only "True" counts
  QuorvelMain::ChooseStartChart();
  EXPECT_EQ(log, std::vector<std::string>{"ShowChartManager"});
}

TEST_F(StartupTest, ColourWarningOnceOnFewColoursAndAgainAfterAColourfulStart) {
  RecordEverything();
  Prompter().QueueMsgBox(Mb::Yes);
  colourCount = 256;
  QuorvelMain::Main("NOSPLASH");
  EXPECT_TRUE(Logged("FrmWarning"));
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ColourWarning), "1");

  // Plays another start of the program. The settings are not reset, so the stored mark of the
  // warning carries over, while the hooks must be recorded anew after the reset.
  auto again = [&](int colours) {
    QuorvelMain::Reset();
    RecordEverything();
    log.clear();
    colourCount = colours;
    QuorvelMain::Main("NOSPLASH");
    return Logged("FrmWarning");
  };
  // The mark is "1" from the first start, so 256 colours bring no second warning. The start with
  // -1 sets it back to "0", and the one with 16 colours then warns again.
  EXPECT_FALSE(again(256));
  EXPECT_FALSE(again(-1));
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ColourWarning), "0");
  EXPECT_TRUE(again(16));
}

TEST_F(StartupTest, FailuresAreReportedWithTheirStageAndTheSequenceGoesOn) {
  RecordEverything();
  // Set after RecordEverything, which would otherwise overwrite it. The replaced hooks do not log
  // themselves.
  MainModules::H().LoadDisplayOptions = [] { Platform::Raise(53); };
  MainModules::H().CreateToolbars = [] { throw std::runtime_error("no toolbar art"); };
  // Two answers are for the error boxes and the third is for the question about the charts folder.
  // That question comes after both errors, as records[0] and records[1] show.
  Prompter().QueueMsgBox(Mb::OK);
  Prompter().QueueMsgBox(Mb::OK);
  Prompter().QueueMsgBox(Mb::Yes);
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  const auto& records = Prompter().Records();
  ASSERT_GE(records.size(), 2u);
  // "Comms" is the last stage reached, because "stage Display" is logged only after
  // LoadDisplayOptions. The number 53 brings its own text, File not found.
  EXPECT_EQ(records[0].text,
            "Error in startup sequence:\nCode:  53\nFile not found\nLast Statement: Comms\nIn: LoadDisplayOptions");
  EXPECT_EQ(records[0].flags, Mb::OKOnly);
  // An ordinary C++ exception has no number and is reported as code 5 with its own message.
  EXPECT_EQ(records[1].text,
            "Error in startup sequence:\nCode:  5\nno toolbar art\nLast Statement: Initialising Data\n"
            "In: CreateToolbars");
  // Every other module still initialised and the program runs.
  for (const char* after : {"stage Display", "LoadUnits", "InitToolTips", "GetConsoleWidth", "MainTimer on"})
    EXPECT_TRUE(Logged(after)) << after;
}

TEST_F(StartupTest, RefusedLicenceShutsDownInOrder) {
  RecordEverything();
  acceptLicence = false;
  // The recorded EndProcess only logs and returns, so Main comes back and reports the refusal as
  // false.
  EXPECT_FALSE(QuorvelMain::Main("NOSPLASH"));
  const int licence = IndexOf("FrmDisclaimer");
  ASSERT_GE(licence, 0);
  // Takes just the entries after the licence, so the check does not depend on the start-up before
  // it.
  const std::vector<std::string> shutdown(log.begin() + licence + 1, log.end());
  // Key 27 is Escape. The databases are saved before the GPS is stopped, the chart is closed
  // before the palette is restored, and ending the process comes last.
  const std::vector<std::string> expected = {
      "HandleChartKey 27", "SaveWaypointDB", "SaveRouteDB", "SaveBoundaryDB",
      "StopGPSMode 1", "SaveLog", "CloseChart", "RestoreSystemPalette", "EndProcess"};
  EXPECT_EQ(shutdown, expected);
  EXPECT_TRUE(S().Ended);
  // A second call (the main window's close) does nothing more.
  QuorvelMain::ShutDownProgram();
  EXPECT_EQ(log.back(), "EndProcess");
  EXPECT_EQ(std::count(log.begin(), log.end(), "EndProcess"), 1);
}

// The stored values are twips, 15 to a pixel. With Left at -500 the window is not moved at all,
// even though the stored Top is usable.
TEST_F(StartupTest, StoredLeftBelowMinusOneCountsAsUnset) {
  UseEdition1();
  QWidget window;
  window.move(40, 30);
  Registry::WriteSetting(Registry::Setting::WindowState, "0");
  Registry::WriteSetting(Registry::Setting::WindowLeft, "-500");
  Registry::WriteSetting(Registry::Setting::WindowTop, "1500");
  Registry::WriteSetting(Registry::Setting::WindowWidth, "9000");
  Registry::WriteSetting(Registry::Setting::WindowHeight, "6000");
  QuorvelMain::ApplyPlacement(window);
  EXPECT_EQ(window.pos(), QPoint(40, 30));

  Registry::WriteSetting(Registry::Setting::WindowLeft, "3000");
  QuorvelMain::ApplyPlacement(window);
  // 3000 / 15 = 200 and 1500 / 15 = 100.
  EXPECT_EQ(window.pos(), QPoint(200, 100));
  EXPECT_FALSE(window.isMaximized());
}

// The whole start with the real windows, the chart engine and the demo chart:
// the licence accepted through its button, the last chart opened, the timer on.
TEST_F(StartupTest, StartsOnTheDemoChartWithTheRealMainWindow) {
  const std::filesystem::path charts = MakeDir("charts");
  ChartKit::WriteDemo(charts.string());
  // Must come before the settings are written, so that they land in the section the start-up will
  // read.
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Registry::WriteSetting(Registry::Setting::MainDataPath, charts.string() + "/");
  // Marks the charts folder as chosen, so the first-run question stays away.
  Registry::WriteSetting(Registry::Setting::MainInstall, "1");
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "True");
  Registry::WriteSetting(Registry::Setting::WindowState, "0");
  MainModules::InstallExisting();
  S().Ui.Wait = [](int) {};
  std::string licenceTitle;
  // A dialog of another type is answered with 0 and leaves licenceTitle empty, which the title
  // check below would show.
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* licence = qobject_cast<QuorvelMain::FrmDisclaimer*>(dialog);
    if (!licence) return 0;
    licenceTitle = licence->windowTitle().toStdString();
    licence->ComAccept()->click();
    return dialog->result();
  });
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  EXPECT_EQ(licenceTitle, "Licence Acceptance");
  EXPECT_EQ(Prompter().Unanswered(), 0);
  // Errors of the start-up are reported in message boxes, so a record that is not a form means
  // that a step failed. Its text is printed.
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.kind, "Form") << r.text;
  ASSERT_NE(S().MainWindow, nullptr);
  EXPECT_TRUE(S().MainWindow->isVisible());
  EXPECT_FALSE(Chart::IsNoChart());
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
  EXPECT_TRUE(S().MainWindow->windowTitle().startsWith("Kestavo "));
  EXPECT_TRUE(MainLoop::IsTimerEnabled());
  // The status line shows the time after one tick.
  MainLoop::MainTimerTick();
  EXPECT_EQ(S().MainWindow->InfoLinePanel(5), MainLoop::ShortTimeText());
  // The console opens on its first page, and the toolbar buttons run their
  // commands: zoom in and out on the open chart, the night palette and back.
  EXPECT_EQ(Console::S().CurrentPage, 0);
  EXPECT_GT(Console::GetConsoleWidth(), 0);
  const int16_t pixelSize = Chart::GetPixelSize();
  Toolbars::ToolbarButtonClick("In");
  // One step doubles the pixel size and the opposite step halves it again, so the chart ends as it
  // began.
  EXPECT_EQ(Chart::GetPixelSize(), pixelSize * 2);
  Toolbars::ToolbarButtonClick("Out");
  EXPECT_EQ(Chart::GetPixelSize(), pixelSize);
  Toolbars::ToolbarButtonClick("Night");
  EXPECT_EQ(ChartDisplay::GetPaletteIndex(), 2);
  Toolbars::ToolbarButtonClick("Day");
  EXPECT_EQ(ChartDisplay::GetPaletteIndex(), 0);

  // Closing the main window stores its placement and ends the program in order.
  bool ended = false;
  // Has to be replaced before the window closes, or the real hook would run inside the test
  // program.
  S().Ui.EndProcess = [&] { ended = true; };
  // A placeholder width, so the value read after the close can only have been stored by it.
  Registry::WriteSetting(Registry::Setting::WindowWidth, "-1");
  S().MainWindow->move(30, 20);
  S().MainWindow->close();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(S().Ended);
  EXPECT_TRUE(Chart::IsNoChart());
  EXPECT_FALSE(MainLoop::IsTimerEnabled());
  // Numbers are stored with a leading blank where a minus sign would stand, so the text is " 0"
  // and not "0".
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::WindowState), " 0");
  // Pixels go back to twips: a window 600 pixels wide is stored as " 9000". The window object can
  // still be read, as closing hides it and does not destroy it.
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::WindowWidth),
            " " + std::to_string(S().MainWindow->width() * 15));
  EXPECT_FALSE(S().MainWindow->isVisible());
}

}  // namespace
