// The started program with a live vessel. Its exit: GPS mode on over a
// socat pty, an active waypoint, an anchor alarm sounding in its window, an
// added waypoint not yet saved. Asked by the user (Chart > Exit, the close
// box) with the database folder blocked, Cancel leaves all as it was and the
// output goes on; Retry after freeing it saves and ends. Asked from outside
// (SIGTERM, SIGHUP, SIGINT, the session's end) the program saves, writes the
// day's log, closes the port and ends without a question, also with a save
// failing or a message box open. And man overboard raised on line, then
// pressed again off line: the condition is cleared as on line; with none,
// the refusal writes nothing into the log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSessionManager>
#include <QThread>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "outside/communications/binding/communications_binding.h"
#include "outside/onewire/binding/onewire_binding.h"
#include "platform/beep.h"
#include "platform/fs.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tests/velkar/waypoints/dialog_answers.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/logbook/logs.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/ports/comm.h"
#include "velkar/routes/route_table.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/frm_alarm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/waypoint_chart.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

constexpr int kPort = 5;

class LiveVesselStartup : public StartedProgram::Test {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    OneWire::SetRelay(nullptr);
    Platform::SetBeepSink(nullptr);
    Communications::CloseComPort(kPort);
    pair.reset();
    Waypoints::Reset();
    Routes::Reset();
    Comm::Reset();
    StartedProgram::Test::TearDown();
  }

  // The program on the demo chart, port 5 a pty as the GPS port, the
  // database "ONE" (WP001) open and WP002 added by the "Waypoint" button.
  bool Start() {
    if (!TestSupport::HaveSocat()) return false;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return false;
    Platform::Serial::SetPortDevice(kPort, pair->Link());
    Clock().Set(QDateTime(QDate(2026, 7, 4), QTime(10, 0), QTimeZone::utc()));
    WriteFile("user/Waypoint/qlx00000.way", "\"ONE\",\"qlx00001.way\"\r\n");
    WriteFile("user/Waypoint/qlx00001.way",
              "\"Ver 2.25\"\r\n\"ONE\"\r\n\"WP001\",1,\"\",197352,16632,0,1,.5,1,0,\"\"\r\n");
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Registry::WriteSetting(Registry::Setting::Fixora, " 5");
    if (!StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user")) return false;
    QuorvelMain::S().Ui.EndProcess = [this] { ++ended; };
    relay = std::make_shared<OneWire::RecordingRelay>();
    OneWire::SetRelay(relay);
    Platform::SetBeepSink(std::make_shared<Platform::RecordingBeep>());
    // Today's log, from the Logs menu.
    if (!StartedProgram::ClickMenu("MLogsMain", "MLogs", 2)) return false;
    Waypoints::OpenWaypointDBByName("ONE");
    Prompter().Clear();
    Toolbars::ToolbarButtonClick("Waypoint");
    WaypointTest::AnswerPointDialog(Prompter(), true);
    StartedProgram::ClickPicture(Picture(), {200, 150});
    // Escape ends the placing mode, as the user ends it.
    MainModules::H().HandleChartKey(27);
    Prompter().Clear();
    return Waypoints::S().WaypointCount == 2;
  }
  static QWidget* Picture() { return QuorvelMain::S().MainWindow->PicMain(); }

  // The receiver's fix `south` minutes of latitude below WP002, the
  // waypoint added on the chart.
  void SendFix(double south) {
    auto line = [](const std::string& body) { return "$" + body + Comm::NMEAChecksum(body) + "\r\n"; };
    const auto& at = Waypoints::S().WaypointTable.at(1).Position.wgs84;
    auto field = [](double seconds, int degreeDigits) {
      const int degrees = static_cast<int>(seconds / 3600);
      const double minutes = seconds / 60 - degrees * 60;
      return QString("%1%2").arg(degrees, degreeDigits, 10, QChar('0')).arg(minutes, 6, 'f', 3, QChar('0')).toStdString();
    };
    const std::string pos = field(at.lat - south * 60, 2) + ",N," + field(at.lon, 3) + ",E";
    pair->PeerWrite(line("GPRMC,100000,A," + pos + ",0.0,0.0,040726,,") +
                    line("GPGGA,100000," + pos + ",1,08,0.9,10.0,M,47.0,M,,"));
  }
  // One main loop tick two seconds on, a fix sent before it; what the GPS
  // port sent out.
  std::string Tick(double south) {
    SendFix(south);
    QThread::msleep(50);
    QApplication::processEvents();
    Clock().AdvanceSeconds(2);
    MainLoop::MainTimerTick();
    return pair->PeerRead(150);
  }

  // GPS mode from the Vessel menu; WP002 activated; an anchor
  // alarm made from the vessel's popup, its radius clicked; then the vessel
  // moved well outside it, so that the alarm sounds in its window.
  void GoLive() {
    GpsModeOn();
    if (HasFatalFailure()) return;

    // WP002 selected and activated, as its popup's "&Activate" does.
    Waypoints::S().SelectedWaypoint = 2;
    Waypoints::ActivateWaypoint();
    ASSERT_EQ(Vessel::GetActiveWaypoint().Name, "WP002");

    StartedProgram::ChoosePopupItem("&Create");
    const QPoint vessel = OnScreen(Vessel::S().vessel.Position);
    StartedProgram::ClickPicture(Picture(), vessel, true);
    StartedProgram::MovePointer(Picture(), vessel + QPoint(20, 0));
    StartedProgram::ClickPicture(Picture(), vessel + QPoint(20, 0));
    ASSERT_EQ(Alarms::S().anchor.Set, Vessel::kTrue);
    FrmPopups::SetMenuRunner(nullptr);
    for (int i = 0; i < 3; ++i) Tick(2.0);
    ASSERT_TRUE(AnchorWindowShown());
    ASSERT_EQ(relay->status, 1);
    Prompter().Clear();
  }
  void GpsModeOn() {
    Prompter().QueueMsgBox(Mb::OK);
    ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "MGPS", 0));
    for (int i = 0; i < 20 && Vessel::GetVesselMode() != Vessel::kGps; ++i) Tick(0.3);
    ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kGps);
    Prompter().Clear();
  }
  static QPoint OnScreen(const PositionRecord& p) {
    const ChartPixelPoint s = GenFuncs::ChartPixelToScreen(p.pixels.at(0));
    return {s.x, s.y};
  }
  static bool AnchorWindowShown() {
    auto* w = Alarms::S().alarmAnchor.Peek();
    return w && w->isVisible();
  }

  // The database file made a folder with something in it: no file can be
  // renamed over it, so its save fails.
  void BlockSave() { BlockSave(DataFile()); }
  static void BlockSave(const fs::path& file) {
    fs::remove(file);
    fs::create_directories(file / "held");
  }
  // The route database "Harbour": one route, "Entry".
  void WriteRoutes() {
    WriteFile("user/Routes/qlx00000.rte", "\"Harbour\",\"qlx00001.rte\"\r\n");
    WriteFile("user/Routes/qlx00001.rte",
              "\"Ver 2.25\"\r\n\"Harbour\"\r\n\"Entry\",1,\"\",2,-1,#TRUE#,12\r\n"
              "\"E1\",1,\"\",197340,16720,0,3,.5,1,0,\"\",0\r\n"
              "\"E2\",2,\"\",197400,16800,0,1,-.3,1,0,\"\",-1\r\n");
  }
  fs::path RouteFile() const { return Home() / "user" / "Routes" / "qlx00001.rte"; }
  void FreeSave() { fs::remove_all(DataFile()); }
  fs::path DataFile() const { return Home() / "user" / "Waypoint" / "qlx00001.way"; }
  std::string Saved() const { return fs::is_regular_file(DataFile()) ? Platform::Fs::ReadAll(DataFile()) : ""; }
  fs::path DayLog() const { return Home() / "user" / "Logs" / "20260704.log"; }

  std::unique_ptr<TestSupport::PtyPair> pair;
  std::shared_ptr<OneWire::RecordingRelay> relay;
  int ended = 0;
};

// How the user asks to end.
const std::vector<std::pair<const char*, std::function<void()>>>& UserExits() {
  static const std::vector<std::pair<const char*, std::function<void()>>> exits = {
      {"Chart > Exit", [] { ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart", 8)); }},
      {"close box", [] { QuorvelMain::S().MainWindow->close(); }},
  };
  return exits;
}

TEST_F(LiveVesselStartup, CancelAtAFailingSaveLeavesAllAsItWasRetrySavesAndEnds) {
  // The database whose save fails: the waypoints (by either exit), or the
  // route database opened beside them with a change not yet saved.
  struct Row {
    std::size_t exit;
    bool routes;
  };
  for (const Row row : {Row{0, false}, Row{1, false}, Row{0, true}}) {
    const auto& [how, exit] = UserExits()[row.exit];
    SCOPED_TRACE(std::string(how) + (row.routes ? ", the route save failing" : ""));
    if (row.routes) WriteRoutes();
    if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
    GoLive();
    if (HasFatalFailure()) return;
    if (row.routes) {
      MainModules::H().OpenRouteDBByName("HARBOUR");
      ASSERT_EQ(Routes::S().RouteCount, 1);
      Routes::S().RouteTable[1].Name = "Renamed";
    }
    const fs::path blocked = row.routes ? RouteFile() : DataFile();
    BlockSave(blocked);
    Prompter().Clear();
    Prompter().QueueMsgBox(Mb::Cancel);
    exit();
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Last().text.rfind(row.routes ? "Error in 'SaveRouteDB'" : "Error in 'SaveWaypointDB'", 0), 0u)
        << Prompter().Last().text;
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(QuorvelMain::S().MainWindow->isVisible());
    // All as it was: on line, steering to WP002, the anchor alarm and its
    // window, the relay, the port; the output goes on.
    EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kGps);
    EXPECT_EQ(Vessel::GetActiveWaypoint().Name, "WP002");
    EXPECT_EQ(Alarms::S().anchor.Set, Vessel::kTrue);
    EXPECT_TRUE(AnchorWindowShown());
    EXPECT_EQ(relay->status, 1);
    EXPECT_EQ(Communications::ComPortStatus(kPort), 1);
    std::string sent;
    for (int i = 0; i < 3; ++i) sent += Tick(2.0);
    EXPECT_NE(sent.find("APB,"), std::string::npos) << sent;
    EXPECT_EQ(Waypoints::S().WaypointCount, 2);

    // Retry after the folder is freed saves and ends.
    Prompter().Clear();
    Prompter().QueueAfter([blocked] { fs::remove_all(blocked); }, Mb::Retry);
    exit();
    EXPECT_EQ(ended, 1);
    EXPECT_NE(Saved().find("\"WP002\""), std::string::npos);
    if (row.routes) {
      EXPECT_TRUE(fs::is_regular_file(RouteFile()));
      if (fs::is_regular_file(RouteFile())) {
        EXPECT_NE(Platform::Fs::ReadAll(RouteFile()).find("\"Renamed\""), std::string::npos);
      }
    }
    EXPECT_EQ(Communications::ComPortStatus(kPort), 0);

    TearDown();
    ended = 0;
    SetUp();
  }
}

// How the process is asked to end from outside.
struct EndRequest {
  const char* name;
  std::function<void()> send;
};

void Signal(int number) {
  // Only when the program handles it: unhandled, it would end the tests.
  struct sigaction now {};
  ASSERT_EQ(::sigaction(number, nullptr, &now), 0);
  ASSERT_NE(now.sa_handler, SIG_DFL) << "the signal is not handled";
  ASSERT_NE(now.sa_handler, SIG_IGN) << "the signal is ignored";
  ::kill(::getpid(), number);
  // The request wakes the event loop.
  for (int i = 0; i < 20 && QuorvelMain::S().Ended == false; ++i) {
    QThread::msleep(10);
    QApplication::processEvents();
  }
}

void SessionEnd() {
  // The desktop session asks for the program's data; the manager itself is
  // Qt's to make, so its request is stood in by the signal's emission.
  alignas(QSessionManager) unsigned char manager[sizeof(QSessionManager)] = {};
  emit qGuiApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(manager));
  QApplication::processEvents();
}

TEST_F(LiveVesselStartup, EndedFromOutsideItSavesLogsClosesThePortAndEndsWithoutAQuestion) {
  const std::vector<EndRequest> requests = {
      {"SIGTERM", [] { Signal(SIGTERM); }},
      {"SIGHUP", [] { Signal(SIGHUP); }},
      {"SIGINT", [] { Signal(SIGINT); }},
      {"session end", SessionEnd},
  };
  for (const EndRequest& request : requests) {
    SCOPED_TRACE(request.name);
    if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
    GoLive();
    if (HasFatalFailure()) return;
    request.send();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(QuorvelMain::S().Ended);
    EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
    EXPECT_NE(Saved().find("\"WP002\""), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(DayLog()));
    EXPECT_EQ(Communications::ComPortStatus(kPort), 0);
    EXPECT_FALSE(QuorvelMain::S().MainWindow->isVisible());
    TearDown();
    ended = 0;
    SetUp();
  }
}

TEST_F(LiveVesselStartup, EndedFromOutsideWithASaveFailingOrTheExitsQuestionOpen) {
  WriteRoutes();
  if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
  GoLive();
  if (HasFatalFailure()) return;
  // A route database with a change not yet saved, saved although the
  // waypoint save fails.
  MainModules::H().OpenRouteDBByName("HARBOUR");
  ASSERT_EQ(Routes::S().RouteCount, 1);
  Routes::S().RouteTable[1].Name = "Renamed";
  Prompter().Clear();
  BlockSave();
  testing::internal::CaptureStderr();
  Signal(SIGTERM);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
  EXPECT_NE(told.find("Error in 'SaveWaypointDB'"), std::string::npos) << told;
  EXPECT_NE(Platform::Fs::ReadAll(RouteFile()).find("\"Renamed\""), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(DayLog()));
  EXPECT_EQ(Communications::ComPortStatus(kPort), 0);
  TearDown();
  ended = 0;
  SetUp();

  // The user's exit asks Retry or Cancel; the signal comes while it is open.
  if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
  GoLive();
  if (HasFatalFailure()) return;
  BlockSave();
  Prompter().QueueAfter([this] {
    FreeSave();
    Signal(SIGTERM);
  }, Mb::Cancel);
  StartedProgram::ClickMenu("MChartMain", "MChart", 8);
  EXPECT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(QuorvelMain::S().Ended);
  EXPECT_NE(Saved().find("\"WP002\""), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(DayLog()));
  EXPECT_EQ(Communications::ComPortStatus(kPort), 0);
  // The answer that came after the end changes nothing.
  EXPECT_FALSE(QuorvelMain::S().MainWindow->isVisible());
}

// The two ways to press man overboard: the toolbar button, and on the chart
// a second button pressed while the first is held, then both released.
void TwoButtonPress(QWidget* picture) {
  const QPoint at{100, 100};
  auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(picture->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(picture, &e);
  };
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

TEST_F(LiveVesselStartup, ManOverboardRaisedOnLineIsClearedOffLineWithoutItNothingIsLogged) {
  const std::vector<std::pair<const char*, std::function<void()>>> presses = {
      {"toolbar", [] { Toolbars::ToolbarButtonClick("ManOverboard"); }},
      {"two buttons", [] { TwoButtonPress(Picture()); }},
  };
  for (const auto& [how, press] : presses) {
    SCOPED_TRACE(how);
    if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
    GpsModeOn();
    if (HasFatalFailure()) return;
    const auto narratives = [] {
      std::vector<std::string> out;
      for (const Logs::LogEntryRecord& e : Logs::S().Log.Entries) out.push_back(e.Narrative);
      return out;
    };
    const std::vector<std::string> before = narratives();
    Toolbars::ToolbarButtonClick("ManOverboard");
    ASSERT_EQ(Alarms::S().manOverboard.Active, Vessel::kTrue);
    ASSERT_EQ(relay->status, 1);
    // GPS mode off from the Vessel menu: off line, the condition stays.
    ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "MGPS", 1));
    ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kOffLine);
    ASSERT_EQ(Alarms::S().manOverboard.Active, Vessel::kTrue);
    Prompter().Clear();

    // Pressed off line with the condition held: asked, and cleared.
    Prompter().QueueMsgBox(Mb::Yes);
    press();
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Last().text, "Confirm clearing of Man overboard condition");
    EXPECT_EQ(Alarms::S().manOverboard.Active, Vessel::kFalse);
    EXPECT_EQ(relay->status, 0);
    std::vector<std::string> expected = before;
    expected.push_back("Man overboard condition.");
    expected.push_back("Man overboard condition cleared.");
    EXPECT_EQ(narratives(), expected);

    // Pressed again without one: refused, and the log left alone.
    Prompter().Clear();
    press();
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Last().text, "There is no active vessel, so no man overboard position can be marked.");
    EXPECT_EQ(Alarms::S().manOverboard.Active, Vessel::kFalse);
    EXPECT_EQ(narratives(), expected);

    TearDown();
    SetUp();
  }
}

// A waypoint named as a user may type it (letters outside ASCII, signs that
// end a field or that NMEA 0183 reserves) activated in GPS mode: every line
// of the steering output on the port is whole, printable, without a
// reserved sign, its fields where they belong.
TEST_F(LiveVesselStartup, SteeringSentencesToAWaypointWithAMappedNameAreWholeAndPrintable) {
  if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
  // The identifiers are the third to fifth characters of the name as sent.
  Waypoints::S().WaypointTable.at(1).Name = Platform::Text::Utf8ToCp1252("WPˆ˜\\^~,Ærø*2");
  GpsModeOn();
  if (HasFatalFailure()) return;
  Prompter().QueueMsgBox(Mb::Yes);  // the course change, when the autopilot is asked
  Waypoints::S().SelectedWaypoint = 2;
  Waypoints::ActivateWaypoint();
  ASSERT_EQ(Vessel::GetActiveWaypoint().Name, Waypoints::S().WaypointTable.at(1).Name);
  std::string sent;
  for (int i = 0; i < 3; ++i) sent += Tick(2.0);
  int steering = 0;
  for (std::size_t at = 0, end = 0; (end = sent.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = sent.substr(at, end - at);
    SCOPED_TRACE(line);
    ASSERT_GE(line.size(), 4u);
    EXPECT_EQ(line[0], '$');
    for (const char c : line.substr(1)) {
      EXPECT_TRUE(c >= 0x20 && c <= 0x7E);
      EXPECT_EQ(std::string("$!\\^~").find(c), std::string::npos);
    }
    const std::size_t star = line.rfind('*');
    if (star != std::string::npos) {
      EXPECT_EQ(line.substr(star), Comm::NMEAChecksum(line.substr(1, star - 1)));
    }
    const std::string body = line.substr(1, star == std::string::npos ? std::string::npos : star - 1);
    const auto fields = std::count(body.begin(), body.end(), ',') + 1;
    const std::string type = body.substr(2, 3);
    // The sentence and its fields: a name never adds one.
    const std::map<std::string, long> kFields = {{"RMB", 14}, {"WPL", 6}, {"BOD", 7}};
    if (const auto known = kFields.find(type); known != kFields.end()) {
      EXPECT_EQ(fields, known->second);
    }
    steering += type == "RMB" || type == "WPL" || type == "BOD" || type == "APB" || type == "BWC";
  }
  EXPECT_GT(steering, 0) << sent;
}

}  // namespace
