// The main module QuorvelMain: the start-up sequence Main that brings the
// program from nothing to a running main window, the shutdown, and the
// services other subsystems call (reprojection of the chart objects, the
// version texts, starting the tide program, choosing the chart folder,
// installing tidal stream regions).
#pragma once

#include <QPixmap>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FrmMain;
class QIcon;
class QWidget;

namespace QuorvelMain {

// ---- edition and command line

struct EditionFeatures {
  int16_t Edition = 1;      // 1 to 5
  bool GPSFeature = false;  // the machine has at least one serial port
  // The target sources the chart redraw draws and the chart printout offers:
  // off until the start-up switches them on (every edition has them all).
  bool ARPA = false, AIS = false, Tracking = false, DDE = false;
};

struct StartupRequest {
  bool NoSplash = false;
  bool HasLat = false, HasLon = false, HasRoute = false;
  double Latitude = 0.0;   // seconds of arc, north positive (both LAT= and LON= given)
  double Longitude = 0.0;  // seconds of arc, east positive
  std::string RouteName;   // upper-cased; empty without a quoted name
  // LAT=, LON= and ROUTE= together.
  bool IsRouteStart() const { return HasLat && HasLon && HasRoute; }
};

// Reads the command line: keywords in any letter case, "LAT=" and "LON="
// only together, the quoted route name upper-cased. A number too large for
// a double throws VbError 6.
StartupRequest ParseCommandLine(const std::string& commandLine);
// The leading decimal number of a text: leading blanks skipped, a sign,
// digits and one decimal point taken, blanks between digits skipped, any
// other character ends it; 0 when there is none. Overflow throws VbError 6.
double LeadingNumber(const std::string& text);

// ---- what the start-up shows and waits for: real windows by default,
// recording fakes in tests. An empty hook does the real thing.
struct UiHooks {
  std::function<void(int16_t edition)> ShowSplash;
  std::function<void()> HideSplash;
  std::function<void()> ProcessEvents;
  // Waits, letting the shown windows repaint and answer.
  std::function<void(int milliseconds)> Wait;
  // Makes the (hidden) main window; returns it or nullptr in tests.
  std::function<FrmMain*()> CreateMainWindow;
  std::function<void()> ShowMainWindow;
  // The number of colours of the desktop: -1 for more than 256.
  std::function<int()> ColourCount;
  std::function<void()> ShowColourWarning;
  // True when the user accepts the licence.
  std::function<bool()> ShowDisclaimer;
  std::function<void(bool enabled)> EnableMainTimer;
  // Ends the process's event loop (the end of ShutDownProgram).
  std::function<void()> EndProcess;
  // Told each start-up stage as it is reached (tests log them).
  std::function<void(const std::string& stage)> StageReached;
};

// ---- resources drawn by the program (filled by the program's main())
struct Resources {
  std::function<QPixmap(int id)> Picture;  // 102-106
  std::function<QIcon()> Icon;             // 101
  std::function<std::string()> DisclaimerText;
};

struct State {
  EditionFeatures Features;
  StartupRequest Request;
  std::string LastStartupStage;
  FrmMain* MainWindow = nullptr;
  bool Ended = false;  // ShutDownProgram ran
  bool ShuttingDown = false;
  bool EndingQuietly = false;  // an exit asked for from outside is under way
  std::string VersionText;
  int64_t TideProgramPid = 0;
  UiHooks Ui;
  Resources Res;
};
State& S();
void Reset();

// ---- start-up
// The whole start-up sequence; returns false when the program ended during
// it (a refused licence). `commandLine` is the arguments joined by blanks.
bool Main(const std::string& commandLine);
void InitModules();
// Removes the temporary files that saves cut short left beside the files the
// program keeps (databases, logs, tracks, chart lists, updated charts, the
// deviation table, the settings), before the modules read those folders.
void RemoveWriteLeftovers();
// Switches every target source on for the edition and lets the chart view
// and the print options read the switches (step 3 of the start-up).
void SetFeatureSwitches();
void LoadMainWindow();
// The main window, created (hidden) when it does not exist yet: the console,
// tooltip and toolbar set-up of the module initialisation works on its
// controls before the main window is loaded and shown.
FrmMain* EnsureMainWindow();
void SetUpMenusForEdition();
// Returns false when the licence was refused (the program then ends).
bool ShowDisclaimer();
// Chooses and opens the start chart; returns the chart number chosen, "" none.
std::string ChooseStartChart();
// The message of a failure in the start-up sequence.
std::string StartupFailureText(int number, const std::string& description,
                               const std::string& stage, const std::string& procedure = {});

// ---- shutdown and window placement
// Cancels the current interaction, saves the open databases, then writes the
// log, closes the ports and the other windows, closes the chart, restores
// the system colours and ends the event loop. Runs once. A database that
// cannot be saved asks Retry or Cancel; Cancel stops the exit before anything
// was stopped, and the result is false, the program running on as it was.
bool ShutDownProgram();
// The exit of ShutDownProgram asked for from outside (a signal, the desktop
// session's end; `what` names it): no question is shown, a failing step is
// told on standard error and the rest still done. Also while a message box,
// or the exit's own Retry or Cancel, is open.
void EndOnRequest(const std::string& what);
// Hands SIGTERM, SIGHUP, SIGINT and the session's end to EndOnRequest from
// the event loop (Reset stops it).
void WatchEndRequests();

// Window state as stored in setting 15: 0 normal, 1 minimised, 2 maximised.
struct Placement {
  int state = 0;
  double left = 0, top = 0;      // twips
  double width = 0, height = 0;  // client area, twips
};
// Settings 15, 17, 16, 18 and 19 for a normal window, 15 alone for a
// maximised one, nothing for a minimised one.
void WritePlacement(const Placement& placement);
// How the settings are written (Registry::WriteSetting unless a test records).
using SettingWriter = std::function<void(int16_t index, const std::string& text)>;
void SetSettingWriter(SettingWriter writer);
Placement PlacementOf(const QWidget& window);
// Applies settings 15 to 19 to the main window (left, top and state).
void ApplyPlacement(QWidget& window);

// ---- services
void ReprojectAllObjects();
std::string GetVersionString();  // "2.25"
std::string GetFullVersionString();  // "2.25.7"
void RunOtherProg(int16_t index);
// How the tide program is brought forward: false when its process is gone.
using ActivateProcess = std::function<bool(int64_t pid)>;
void SetActivateProcess(ActivateProcess activate);  // nullptr: the default
void SelectChartDataPath();
void InstallTideRegion();
void ShowAbout();

// Caption "Kestavo " and the edition title.
std::string MainCaption();

}  // namespace QuorvelMain
