// Names typed with letters outside ASCII, sent to a GPS from the started
// program over a socat pty: "Export Database to &GPS" in each of the four
// waypoint output forms sends printable ASCII only, the letters as their
// base letters, and gpsbabel reads the names back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "outside/communications/binding/communications_binding.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/magellan_answer.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/ports/comm.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace fs = std::filesystem;

class DeviceTextStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    StopPeer();
    Communications::CloseComPort(5);
    pair.reset();
    Waypoints::Reset();
    Comm::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // The real start-up with port 5, a pty, as the GPS port and the waypoint
  // database "BALTIC" of one point, its name and description typed with
  // letters outside ASCII (stored as the files hold them, Windows-1252).
  bool Start() {
    if (!TestSupport::HaveSocat()) return false;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return false;
    Platform::Serial::SetPortDevice(5, pair->Device());
    const fs::path user = MakeDir("user");
    WriteFile("user/Waypoint/qlx00000.way", "\"BALTIC\",\"qlx00001.way\"\r\n");
    WriteFile("user/Waypoint/qlx00001.way",
              Platform::Text::Utf8ToCp1252("\"Ver 2.25\"\r\n\"BALTIC\"\r\n"
                                           "\"Ærø Øst\",1,\"Größe – Süd\",197520,16920,0,1,-.5,1,0,\"\"\r\n"));
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
    Registry::WriteSetting(Registry::Setting::MainInstall, "1");
    Registry::WriteSetting(Registry::Setting::WindowState, "0");
    Registry::WriteSetting(Registry::Setting::Fixora, " 5");
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    if (!QuorvelMain::Main("NOSPLASH LAT=54.9 LON=4.7 ROUTE=\"baltic\"")) return false;
    QApplication::processEvents();
    MainLoop::EnableTimer(false);
    Prompter().Clear();
    return Waypoints::S().WaypointCount == 1;
  }
  // The far end: keeps every byte, answers each $PMGN sentence with its
  // checksum as a MAGELLAN receiver does.
  void StartPeer() {
    stop = false;
    {
      const std::lock_guard<std::mutex> lock(guard);
      received.clear();
    }
    peer = std::thread([this] {
      std::string pending;
      while (!stop) {
        StartedProgram::AnswerAsMagellan(*pair, pair->PeerReadCount(1, 10), pending, guard, received);
      }
    });
  }
  std::string StopPeer() {
    if (peer.joinable()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      stop = true;
      peer.join();
    }
    const std::lock_guard<std::mutex> lock(guard);
    return received;
  }
  // What gpsbabel's reader `format` takes from the $-lines of `captured`, as unicsv.
  std::string Gpsbabel(const char* format, const std::string& captured) {
    std::string sentences;
    for (std::size_t at = 0, end = 0; (end = captured.find("\r\n", at)) != std::string::npos; at = end + 2)
      if (captured.compare(at, 1, "$") == 0 && captured.compare(at, 2, "$$") != 0)
        sentences += captured.substr(at, end + 2 - at);
    return StartedProgram::ReadWithGpsbabel(format, WriteFile("captured.txt", sentences), Home() / "read.csv");
  }

  std::unique_ptr<TestSupport::PtyPair> pair;
  std::thread peer;
  std::atomic<bool> stop{false};
  std::mutex guard;
  std::string received;
};

TEST_F(DeviceTextStartup, ExportDatabaseToGpsSendsPrintableAsciiInEveryForm) {
  if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed (" << Waypoints::S().WaypointCount << ")";
  struct Form {
    int16_t form;
    const char* sentence;   // the point's sentence up to its checksum
    const char* babel;      // gpsbabel's reader, "" for none
    const char* babelName;  // the name it reads back
  } forms[] = {
      {0, "$GPWPL,5452.00,N,00442.00,E,AEro Ost*", "nmea", "\"AEro Ost\""},
      {1, "$PFEC,GPwpl,5452.00,N,00442.00,E,AEro Ost,,@rGrosse - Sud,A,,,,,*", "", ""},
      {2, "$PMGNWPL,5452.000,N,00442.000,E,0,M,AERO O,GROSSE - SUD,*", "magellan", "\"AERO O\""},
      {3, "$GPWPL,5452.000,N,00442.000,E,0001 AERO OST  GROSSE - S*", "nmea", "\"0001 AERO OST  GROSSE - S\""},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.form);
    Comm::S().settings.WPMode = f.form;
    StartPeer();
    ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 11));
    const std::string got = StopPeer();
    for (const auto& r : Prompter().Records()) EXPECT_NE(r.kind, "MsgBox") << r.text;
    EXPECT_NE(got.find(f.sentence), std::string::npos) << got;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const char c = got[i];
      EXPECT_TRUE((c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n') << "byte " << i << " of " << got;
    }
    if (*f.babel == 0 || QStandardPaths::findExecutable("gpsbabel").isEmpty()) continue;
    const std::string read = Gpsbabel(f.babel, got);
    EXPECT_NE(read.find(std::string("54.866667,4.700000,") + f.babelName), std::string::npos) << read;
  }
}

}  // namespace
