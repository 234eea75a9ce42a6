// The start-up sequence Main and its steps.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cctype>
#include <cmath>
#include <memory>
#include <new>

#include "platform/end_requests.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"

namespace QuorvelMain {
namespace {

using MainModules::Ask;
using MainModules::Call;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;

// Windows the start-up made and keeps until the program ends.
struct Owned {
  // Null in a NOSPLASH start, null when a Ui hook shows the splash instead, and null again once
  // HideSplash has run.
  std::unique_ptr<FrmSplash> splash;
  // Stays null when Ui.CreateMainWindow supplies the window. The rest of the module reaches the
  // window through S().MainWindow, which is a plain pointer and owns nothing.
  std::unique_ptr<FrmMain> main;
  // Its Qt parent is the main window, and a parent deletes its children, so this dialog has to be
  // destroyed first or it would be deleted twice. Members go in reverse order of declaration, so
  // it must stay below main.
  std::unique_ptr<FrmDisclaimer> disclaimer;
};
Owned& Windows() {
  static Owned owned;
  return owned;
}

MainModules::Hooks& M() { return MainModules::H(); }

// Records how far the start-up has come. ReportStartupFailure quotes the stored name, so a failure
// message gives the last stage reached, not the step that failed.
void Stage(const char* name) {
  S().LastStartupStage = name;
  if (S().Ui.StageReached) S().Ui.StageReached(name);
}

void ReportStartupFailure(int number, const std::string& description, const std::string& procedure) {
  Platform::GetPrompter().MsgBox(
      StartupFailureText(number, description, S().LastStartupStage, procedure), Mb::OKOnly,
      Globals::S().ProgramTitle);
}

// Runs one step of the sequence: a failure is reported with the stage reached
// (and the procedure that failed, where one is named) and the sequence goes on.
template <class F>
bool Step(F&& body, const std::string& procedure = {}) {
  // bad_alloc has to be caught ahead of std::exception, its base class, or running out of memory
  // would be reported as 5 instead of 7. An exception of a type outside these three clauses leaves
  // Step and ends the sequence.
  try {
    body();
    return true;
  } catch (const Platform::VbError& e) {
    ReportStartupFailure(e.number, e.description, procedure);
  } catch (const std::bad_alloc&) {
    ReportStartupFailure(7, Platform::ErrorDescription(7), procedure);
  } catch (const std::exception& e) {
    ReportStartupFailure(5, e.what(), procedure);
  }
  return false;
}

// One module's initialisation, guarded on its own.
void InitModule(const char* name, const MainModules::Action& hook) {
  Step([&] { Call(hook); }, name);
}

bool Contains(const std::string& haystack, const char* needle) {
  return haystack.find(needle) != std::string::npos;
}

// As with the other Ui hooks here, a hook that is set replaces the real action altogether.
void ProcessEvents() {
  if (S().Ui.ProcessEvents) return S().Ui.ProcessEvents();
  QCoreApplication::processEvents();
}

void Wait(int milliseconds) {
  if (S().Ui.Wait) return S().Ui.Wait(milliseconds);
  // An event loop, so that the splash and the shown windows keep painting.
  QEventLoop loop;
  // The timer is what ends the loop; exec does not return before quit is called. Other events are
  // handled in the meantime, so their handlers can run before Wait returns.
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// A shown window gets its final size from the window manager a little later
// (a maximised one above all); the console's first page is chosen for that
// size, so wait for it, a second at most.
void WaitUntilExposed(QWidget& window) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // windowHandle is null until the native window exists, so it is tested before it is used.
    if (window.windowHandle() && window.windowHandle()->isExposed()) break;
    // The short sleep keeps the polling from occupying a processor core for the whole wait.
    QThread::msleep(5);
  }
  // Delivers what is still queued, whether the loop ended by exposure or by time.
  QCoreApplication::processEvents();
}

void ShowSplash() {
  if (S().Ui.ShowSplash) return S().Ui.ShowSplash(S().Features.Edition);
  Windows().splash = std::make_unique<FrmSplash>(S().Features.Edition);
  Windows().splash->show();
  // repaint draws at once. A plain update would wait for the event loop, which does not run while
  // the following steps do their work.
  Windows().splash->repaint();
  QCoreApplication::processEvents();
}

void HideSplash() {
  if (S().Ui.HideSplash) return S().Ui.HideSplash();
  if (!Windows().splash) return;
  Windows().splash->hide();
  Windows().splash->setParent(nullptr);
  Windows().splash.reset();
}

// Returns -1 for more than 256 colours, or when no screen is known, and otherwise the number of
// colours: a depth of 8 gives 1 << 8 = 256, a depth of 4 gives 16.
int ColourCount() {
  if (S().Ui.ColourCount) return S().Ui.ColourCount();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || screen->depth() > 8) return -1;
  return 1 << screen->depth();
}

// The ColourWarning setting remembers that the warning has been given, so it is not repeated at
// each start in a low colour mode. A start with more colours sets it back to "0", and a later
// return to 256 colours or fewer warns again.
void ColourCheck() {
  const int colours = ColourCount();
  if (!Registry::IsSettingOn(Setting::ColourWarning)) {
    if (colours != -1) {
      if (S().Ui.ShowColourWarning) {
        S().Ui.ShowColourWarning();
      } else {
        FrmWarning warning(S().MainWindow);
        Platform::GetPrompter().ShowModal(&warning, "FrmWarning");
      }
      // Written after the dialog has closed: if showing it throws, the setting stays off and the
      // next start tries again.
      Registry::WriteSetting(Setting::ColourWarning, "1");
    }
  } else if (colours == -1) {
    Registry::WriteSetting(Setting::ColourWarning, "0");
  }
}

// An empty base counts as "not there" before any search is made. With the error_code form,
// is_directory answers false on a file system error instead of throwing into the menu set-up.
bool FolderExists(const std::filesystem::path& base, const char* name) {
  if (base.empty()) return false;
  const auto found = Platform::Fs::Find(base, name);
  std::error_code ec;
  return found && std::filesystem::is_directory(*found, ec);
}

// Asks where charts are kept, once per installation. A MainInstall setting that is empty or not
// numeric evaluates to 0 and counts as a first run. "Yes" needs no action here, as only "No" leads
// to choosing a folder.
void FirstRunQuestion() {
  if (Vb::Val(Registry::ReadSetting(Setting::MainInstall)) != 0) return;
  const int answer = Platform::GetPrompter().MsgBox(
      "Do you want to store your charts in the Default Directory?\n\n"
      "Yes  = Use Default Directory (Recommended)\n"
      "No = Alternative Directory or Network Drive",
      Mb::YesNo | Mb::Question, Globals::S().ProgramTitle);
  if (answer == Mb::No) SelectChartDataPath();
  Call(M().SetCDDrives);
  Call(M().InstallUpdateInfo);
  // Set last, so that a failure in choosing the folder or in the two calls above leaves the
  // question to be asked again at the next start.
  Registry::WriteSetting(Setting::MainInstall, "1");
}

}  // namespace

State& S() {
  static State state;
  return state;
}

// Brings the module back to its state before Main. End requests are cut off first, so that none
// arrives while the windows are being destroyed.
void Reset() {
  Platform::StopWatchingEndRequests();
  Owned& w = Windows();
  // The disclaimer goes before main because it is a child of the main window.
  w.disclaimer.reset();
  w.splash.reset();
  w.main.reset();
  // Clears S().MainWindow too, which has pointed at a destroyed window since main.reset().
  S() = State{};
  MainLoop::Reset();
}

std::string MainCaption() { return "Kestavo " + Globals::S().ProgramTitle; }

// Reads the number at the start of the text and ignores what follows it. Spaces between the
// characters are skipped, and a second point or any other character ends the number: "-1.25,LON=3"
// gives -1.25, "50 30.5N" gives 5030.5, and "1E5" gives 1.
double LeadingNumber(const std::string& text) {
  std::string number;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else if (c != ' ') {
      break;
    }
  }
  double value = 0.0;
  bool digits = false;
  // A lone sign or point, or no number at all, has no digit and leaves the value at 0.
  for (char c : number) digits = digits || std::isdigit(static_cast<unsigned char>(c));
  if (digits) value = Vb::Val(number);
  // A very long row of digits can exceed the range of a double; that is raised as an error instead
  // of passing infinity on.
  if (!std::isfinite(value)) Platform::Raise(6);
  return value;
}

// Finds the keywords in any letter case and at any place in the line, taking the first occurrence
// of each. Only a non-finite number raises; a missing or malformed part leaves its field at the
// default.
StartupRequest ParseCommandLine(const std::string& commandLine) {
  StartupRequest r;
  std::string upper = commandLine;
  // Changes each character in place, so positions found in the upper-case copy also hold for
  // commandLine.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  r.NoSplash = Contains(upper, "NOSPLASH");
  const std::size_t lat = upper.find("LAT=");
  const std::size_t lon = upper.find("LON=");
  r.HasLat = lat != std::string::npos;
  r.HasLon = lon != std::string::npos;
  // The position is read only when both keywords are there; one alone sets its Has flag but no
  // coordinate.
  if (r.HasLat && r.HasLon) {
    // Turns degrees into seconds of arc: LAT=50.5 becomes 50.5 * 3600 = 181800.
    r.Latitude = LeadingNumber(commandLine.substr(lat + 4)) * 3600.0;
    r.Longitude = LeadingNumber(commandLine.substr(lon + 4)) * 3600.0;
    if (!std::isfinite(r.Latitude) || !std::isfinite(r.Longitude)) Platform::Raise(6);
  }
  const std::size_t route = upper.find("ROUTE=");
  r.HasRoute = route != std::string::npos;
  if (r.HasRoute) {
    // The name is what stands between the next two quotes after ROUTE=, taken from the upper-case
    // copy, so ROUTE="abc" gives ABC. With a quote missing, or nothing between them, RouteName
    // stays as it was while HasRoute is still true.
    const std::size_t open = upper.find('"', route);
    const std::size_t close = open == std::string::npos ? open : upper.find('"', open + 1);
    if (close != std::string::npos && close > open + 1)
      r.RouteName = upper.substr(open + 1, close - open - 1);
  }
  return r;
}

// Builds the message for a failed step. The "In:" line appears only when the step was given a
// procedure name.
std::string StartupFailureText(int number, const std::string& description,
                               const std::string& stage, const std::string& procedure) {
  std::string text = "Error in startup sequence:\nCode: " + Vb::Str(number) + "\n" + description +
                     "\nLast Statement: " + stage;
  if (!procedure.empty()) text += "\nIn: " + procedure;
  return text;
}

// The modules in their order of initialisation, each with the stage that is
// reached once it is done (nullptr: none).
struct ModuleInit {
  const char* procedure;
  MainModules::Action MainModules::Hooks::*hook;
  const char* stageAfter;
};
using H = MainModules::Hooks;
const ModuleInit kModuleOrder[] = {
    {"LoadCommSettings", &H::LoadCommSettings, "Comms"},
    {"LoadDisplayOptions", &H::LoadDisplayOptions, "Display"},
    {"LoadUnits", &H::LoadUnits, nullptr},
    {"InitConsole", &H::InitConsole, nullptr},
    {"InitZoomToChartList", &H::InitZoomToChartList, nullptr},
    {"InitZoomKIS", &H::InitZoomKIS, nullptr},
    {"InitZoomTervik", &H::InitZoomTervik, "Chartzoom"},
    {"InitChartSet", &H::InitChartSet, nullptr},
    {"InitTPNM", &H::InitTPNM, "Chart catalogues"},
    {"LoadAlarmSettings", &H::LoadAlarmSettings, nullptr},
    {"InitBoundaries", &H::InitBoundaries, nullptr},
    {"InitTracks", &H::InitTracks, nullptr},
    {"InitLogs", &H::InitLogs, nullptr},
    {"InitRoutesData", &H::InitRoutesData, "Nav Objects"},
    {"LoadVesselSettings", &H::LoadVesselSettings, "Vessel"},
    {"InitWaypointIconNames", &H::InitWaypointIconNames, nullptr},
    {"InitWayPointData", &H::InitWayPointData, nullptr},
    {"InitToolTips", &H::InitToolTips, "ToolTips"},
};

// Runs the modules strictly in table order, each in a Step of its own, so one that fails is
// reported and the next still gets its turn. The tide stream call at the end has no guard of its
// own and relies on the Step around InitModules in Main.
void InitModules() {
  MainModules::Hooks& m = M();
  S().VersionText = GetVersionString();
  for (const ModuleInit& module : kModuleOrder) {
    InitModule(module.procedure, m.*module.hook);
    // The stage is set even if the module failed, but after its report. A failure in LoadUnits is
    // therefore shown with "Last Statement: Display" and "In: LoadUnits".
    if (module.stageAfter) Stage(module.stageAfter);
  }
  Step(
      [&] {
        const int16_t palette = Vb::CInt(Vb::Val(Registry::ReadSetting(Setting::PaletteMode)));
        Call(m.SetChartPalette, palette);
      },
      "SetChartPalette");
  Step([&] { Call(m.SetFileDataStamp, Registry::ReadSetting(Setting::LastFileDataStamp)); },
       "LastFileDataStamp");
  // The folders are known: the tidal stream regions (errors are reported there).
  Call(m.InitTideStream);
}

// Creates the main window on the first call and returns the same one afterwards. A window made by
// the hook is not owned here; one made here belongs to Windows().main.
FrmMain* EnsureMainWindow() {
  State& s = S();
  if (s.MainWindow) return s.MainWindow;
  if (s.Ui.CreateMainWindow) {
    s.MainWindow = s.Ui.CreateMainWindow();
  } else {
    Windows().main = std::make_unique<FrmMain>();
    s.MainWindow = Windows().main.get();
  }
  return s.MainWindow;
}

// Prepares the window while it is still hidden; Main shows it in the step after this one. The menu
// and comms calls at the end are made even when the hook returned no window.
void LoadMainWindow() {
  State& s = S();
  EnsureMainWindow();
  Stage("frmMain");
  // The main window's services that live in this module.
  MainWindowServices::H().ReprojectAllObjects = [] { ReprojectAllObjects(); };
  if (FrmMain* w = s.MainWindow) {
    w->setWindowTitle(Platform::Text::FromCp1252(MainCaption()));
    if (s.Res.Icon) {
      w->setWindowIcon(s.Res.Icon());
      QGuiApplication::setWindowIcon(s.Res.Icon());
    }
    ApplyPlacement(*w);
    MainLoop::AttachToMainWindow(*w);
    w->ArrangeMainWindow();
  }
  Call(M().EnableRunMenu);
  Stage("InitRunMenu");
  Call(M().LoadCommsForms);
  Call(M().LoadDdeForm);
  Stage("Comms forms");
}

// Shows the menu entries that have something behind them: GPS needs a COM port, and the two coast
// data entries need their folder under ChartDataFolder.
void SetUpMenusForEdition() {
  MainModules::Hooks& m = M();
  const bool ports = Ask(m.TotalComPorts, 0) != 0;
  Call(m.SetMenuVisible, std::string("&GPS "), ports);
  Call(m.SetMenuVisible, std::string("GPS separator"), ports);
  Call(m.SetMenuVisible, std::string("&DDE"), true);
  const bool tervik = FolderExists(Globals::S().ChartDataFolder, "Tervik");
  const bool seafish = FolderExists(Globals::S().ChartDataFolder, "SeaFish");
  Call(m.SetMenuVisible, std::string("&Tervik Demonstration"), tervik);
  Call(m.SetMenuVisible, std::string("Sea&fish"), seafish);
  // The separator is hidden only when both entries beside it are; with one of them present it is
  // left as it is.
  if (!tervik && !seafish) Call(m.SetMenuVisible, std::string("Coast Data separator"), false);
  Call(m.ClearActiveTargets);
}

// Returns whether the licence was accepted. A refusal also starts the shut-down here, so the
// caller only has to stop.
bool ShowDisclaimer() {
  bool accepted = false;
  if (S().Ui.ShowDisclaimer) {
    accepted = S().Ui.ShowDisclaimer();
  } else {
    // The licence stays loaded, hidden, once it has been answered.
    auto& form = Windows().disclaimer;
    if (!form) form = std::make_unique<FrmDisclaimer>(S().MainWindow);
    // Repeated on each call, as a dialog kept from an earlier one would otherwise reappear where
    // the main window used to be.
    form->CentreOverMainWindow();
    accepted = Platform::GetPrompter().ShowModal(form.get(), "FrmDisclaimer") == QDialog::Accepted;
    form->hide();
  }
  if (!accepted) ShutDownProgram();
  return accepted;
}

// Turns the switches on and gives the chart view and the main window a way to ask for them. Both
// functions read S().Features when called, so a later change to a switch is seen without
// registering again.
void SetFeatureSwitches() {
  EditionFeatures& f = S().Features;
  f.ARPA = f.AIS = f.Tracking = f.DDE = true;
  ChartViewServices::H().GetFeatureSwitches = [] {
    const EditionFeatures& on = S().Features;
    return ChartViewServices::FeatureSwitches{on.ARPA, on.AIS, on.Tracking, on.DDE};
  };
  MainWindowServices::H().FeatureSwitches = [](bool& arpa, bool& ais, bool& tracking, bool& dde) {
    const EditionFeatures& on = S().Features;
    arpa = on.ARPA, ais = on.AIS, tracking = on.Tracking, dde = on.DDE;
  };
}

// Opens the first chart and returns its number, or returns an empty string when the chart manager
// or GPS mode was started instead. The order of preference is a route start, then GPS, then the
// last chart used, then the chart manager.
std::string ChooseStartChart() {
  State& s = S();
  MainModules::Hooks& m = M();
  if (s.Request.IsRouteStart()) {
    // Longitude comes first in GeoPosition; both values are in seconds of arc from
    // ParseCommandLine.
    const GeoPosition where{s.Request.Longitude, s.Request.Latitude};
    const std::vector<std::string> charts = Ask(m.ChartSelectFromLL, std::vector<std::string>{}, where);
    const std::string chosen = ChartLibraryServices::SmallestScaleChart(charts);
    if (chosen.empty()) {
      Call(m.ShowChartManager);
      return {};
    }
    Call(m.NewChart, chosen);
    return chosen;
  }
  if (s.Features.GPSFeature) {
    const int16_t initial = Vb::CInt(Vb::Val(Registry::ReadSetting(Setting::InitialSelect)));
    // 1 means do not connect and do not ask, any other non-zero value means connect without
    // asking, and 0 means ask, provided there is at least one COM port.
    const int16_t automatic = Vb::CInt(Vb::Val(Registry::ReadSetting(Setting::AutoStartupGPS)));
    bool connect = false;
    if (automatic == 1) {
      connect = false;
    } else if (automatic != 0) {
      connect = true;
    } else if (Ask(m.TotalComPorts, 0) >= 1) {
      // InitialSelect holds the user's last leaning: 256 after a start without connecting makes
      // "No" the default button, and connecting puts it back to "0".
      const int style = (Mb::YesNo | Mb::Question) | (initial == 256 ? Mb::DefaultButton2 : 0);
      connect = Platform::GetPrompter().MsgBox("Do you want to connect to your GPS set now.", style,
                                               Globals::S().ProgramTitle) == Mb::Yes;
    }
    if (connect) {
      if (initial == 256) Registry::WriteSetting(Setting::InitialSelect, "0");
      Call(m.StartGPSMode);
      return {};
    }
    if (initial == 0) Registry::WriteSetting(Setting::InitialSelect, "256");
  }
  const std::string last = Registry::ReadSetting(Setting::LastChartNumber);
  // The setting is compared as text, so only exactly "True" reopens the last chart, and only if
  // one is recorded.
  if (Registry::ReadSetting(Setting::AutoStartupChart) == "True" && !last.empty()) {
    Call(m.NewChart, last);
    return last;
  }
  Call(m.ShowChartManager);
  return {};
}

void WatchEndRequests() {
  Platform::WatchEndRequests([](const std::string& what) { EndOnRequest(what); });
}

// Runs the numbered steps in a fixed order, each in its own Step, so that a failed one is reported
// and the rest still run. Returns true when the program is to carry on, and false when the licence
// was refused or the program has ended meanwhile.
bool Main(const std::string& commandLine) {
  State& s = S();
  MainModules::Hooks& m = M();
  s.Ended = false;
  // Asked to end from outside, the program saves and ends, from here on.
  WatchEndRequests();
  std::string chosenChart;

  Step([&] { Call(m.SaveSystemPalette); }, "SaveSystemPalette");               // 1
  Step([&] { Call(m.ResetMouseMode); });                                       // 2
  Step([&] {                                                                   // 3
    Globals::S().EditionNumber = s.Features.Edition;
    Globals::InitGlobals();
    SetFeatureSwitches();
  });
  Step([&] {                                                                   // 4
    // Set to true before asking, so the feature is dropped only on a definite answer of no ports.
    s.Features.GPSFeature = true;
    if (Ask(m.TotalComPorts, 0) == 0) s.Features.GPSFeature = false;
  });
  Step([&] {                                                                   // 5
    std::string upper = commandLine;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Looked up here ahead of the full parse, so the splash appears early and does not depend on
    // the rest of the command line being readable.
    s.Request.NoSplash = Contains(upper, "NOSPLASH");
    if (!s.Request.NoSplash) {
      ShowSplash();
      Stage("Splash Screen");
    }
  });
  Step([&] {                                                                   // 6, 7
    const bool noSplash = s.Request.NoSplash;
    // If a coordinate raises an error, the assignment never happens and the request stays as step
    // 5 left it.
    s.Request = ParseCommandLine(commandLine);
    s.Request.NoSplash = noSplash;
  });
  Step([&] { ProcessEvents(); });                                              // 8
  Step([&] { RemoveWriteLeftovers(); }, "RemoveWriteLeftovers");
  Step([&] { InitModules(); }, "InitModules");                                 // 9
  Step([&] {                                                                   // 10
    // The folder is handed over with a closing slash, "/data" becoming "/data/"; an empty folder
    // stays empty and does not turn into the root.
    std::string folder = Globals::S().ProgramDatFolder.string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Call(m.ReadBoatOutline, folder, std::string("Vessel"));
  }, "ReadBoatOutline");
  Step([&] {                                                                   // 11
    Stage("Initialising Data");
    Call(m.CreateToolbars);
  }, "CreateToolbars");
  Step([&] {                                                                   // 12
    if (Ask(m.GetConsoleWidth, 0) == 0) Call(m.ToggleConsole);
  }, "ToggleConsole");
  Step([&] {                                                                   // 13
    Stage("Initialising Controls");
    Stage("Loading Forms");
    // Holds the sequence for 2.5 seconds, with or without a splash, before the main window is
    // created.
    Wait(2500);
  });
  Step([&] { LoadMainWindow(); }, "LoadMainWindow");                           // 14
  Step([&] {                                                                   // 15
    if (s.Ui.ShowMainWindow) {
      s.Ui.ShowMainWindow();
    } else if (s.MainWindow) {
      s.MainWindow->show();
      s.MainWindow->repaint();
      WaitUntilExposed(*s.MainWindow);
    }
  });
  // Comes after the main window is shown, so that the screen is not left empty between the two.
  Step([&] { HideSplash(); });                                                 // 16
  Step([&] {                                                                   // 17
    if (Ask(m.GetConsolePage, 0) != 0) {
      Call(m.SetConsolePage, 0);
      // The console is arranged from the top of the chart picture, so this has to follow the step
      // that shows the window and waits for its size.
      const int top = s.MainWindow ? s.MainWindow->PicMain()->y() : 0;
      Call(m.ArrangeConsole, top);
    }
  }, "ArrangeConsole");
  Step([&] { ColourCheck(); });                                                // 18
  Step([&] { SetUpMenusForEdition(); }, "SetUpMenusForEdition");               // 19
  bool accepted = true;
  Step([&] { accepted = ShowDisclaimer(); });                                  // 20
  // Nothing below may run after a refusal or an end request: the steps that follow open databases,
  // ask questions and start the timer.
  if (!accepted || s.Ended) return false;
  if (s.Request.IsRouteStart()) {
    Step([&] { Call(m.OpenRouteDBByName, s.Request.RouteName); }, "OpenRouteDBByName");
    Step([&] { Call(m.OpenWaypointDBByName, s.Request.RouteName); }, "OpenWaypointDBByName");
  }
  Step([&] { ProcessEvents(); });                                              // 21
  Step([&] { FirstRunQuestion(); });                                           // 22
  Step([&] { Call(m.ReadPubDate); }, "ReadPubDate");                           // 23
  Step([&] { chosenChart = ChooseStartChart(); });                             // 24
  Step([&] { Call(m.LoadGDDFile); }, "LoadGDDFile");                           // 25
  // The timer is enabled after the start chart has been dealt with, so this step does not set it
  // ticking while that choice is still open.
  Step([&] {                                                                   // 26
    if (s.Ui.EnableMainTimer)
      s.Ui.EnableMainTimer(true);
    else
      MainLoop::EnableTimer(true);
  });
  // The route is drawn only over a chart that was really opened; if no chart covered the position,
  // chosenChart is empty.
  if (s.Request.IsRouteStart() && !chosenChart.empty())                        // 27
    Step([&] { Call(m.ViewRouteDB); }, "ViewRouteDB");
  return !s.Ended;
}

}  // namespace QuorvelMain
