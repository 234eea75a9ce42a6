// Route upload in the started program, the GPS port a socat pty: the route
// list window's "&Export to GPS" sends the selected route (its waypoints,
// then its route sentences) and the route window's sends its selected point
// alone, and neither is offered while GPS mode holds the port; in the
// MAGELLAN form a receiver on the far end answers every sentence with its
// checksum. What arrives is read back by pynmea2 (every checksum checked)
// and by gpsbabel (the waypoints' names and positions).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "outside/communications/binding/communications_binding.h"
#include "platform/serial.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/magellan_answer.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/ports/comm.h"
#include "velkar/routes/route_db.h"

namespace {

namespace fs = std::filesystem;

// Route "Entry" (3 points), then route "R3" in table place 2 with the ten
// points R3.WP1 .. R3.WP10: point i at 54°(49 + i)'N 4°(40 + i / 2)'E.
std::string RouteFile(const std::string& description) {
  std::string text = "\"Ver 2.25\"\r\n\"Harbour\"\r\n\"Entry\",1,\"\",3,-1,#FALSE#,12\r\n"
                     "\"E1\",1,\"\",197340,16720,0,1,.5,1,0,\"\",0\r\n"
                     "\"E2\",2,\"\",197400,16800,0,1,.5,1,0,\"\",0\r\n"
                     "\"E3\",3,\"\",197460,16900,0,1,.5,1,0,\"\",0\r\n";
  text += "\"R3\",2,\"" + description + "\",10,-1,#FALSE#,9\r\n";
  for (int i = 1; i <= 10; ++i)
    text += "\"R3.WP" + std::to_string(i) + "\"," + std::to_string(i) + ",\"\"," + std::to_string(197340 + 60 * i) +
            "," + std::to_string(16800 + 30 * i) + ",0,1,.5,1,0,\"\",0\r\n";
  return text;
}

std::string Line(const std::string& body) { return "$" + body + Comm::NMEAChecksum(body) + "\r\n"; }

// Point i's position as the sentences carry it, with `decimals` minute decimals.
std::string Position(int i, int decimals) {
  const std::string d = decimals == 2 ? ".00" : ".000", h = decimals == 2 ? ".50" : ".500";
  return "54" + std::to_string(49 + i) + d + ",N,0044" + std::to_string(i / 2) + (i % 2 ? h : d) + ",E,";
}

class RouteUploadStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    StopReceiver();
    Communications::CloseComPort(5);
    pair.reset();
    Routes::Reset();
    Comm::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // The real start-up with port 5, a pty, as the GPS port, the waypoint
  // output form `wpMode`, and the route database "Harbour" open.
  bool Start(const char* wpMode, const std::string& description = "") {
    if (!TestSupport::HaveSocat()) return false;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return false;
    Platform::Serial::SetPortDevice(5, pair->Device());
    const fs::path user = MakeDir("user");
    WriteFile("user/Routes/qlx00000.rte", "\"Harbour\",\"qlx00001.rte\"\r\n");
    WriteFile("user/Routes/qlx00001.rte", RouteFile(description));
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
    Registry::WriteSetting(Registry::Setting::MainInstall, "1");
    Registry::WriteSetting(Registry::Setting::WindowState, "0");
    Registry::WriteSetting(Registry::Setting::Fixora, " 5");
    Registry::WriteSetting(Registry::Setting::WPMode, wpMode);
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    Prompter().QueueMsgBox(Platform::Mb::No);  // not connecting to the GPS: the port stays free
    if (!QuorvelMain::Main("NOSPLASH LAT=54.9 LON=4.7")) return false;
    QApplication::processEvents();
    MainLoop::EnableTimer(false);
    MainModules::H().OpenRouteDBByName("HARBOUR");
    Prompter().Clear();
    return Routes::S().RouteCount == 2;
  }
  // What the far end got: `count` bytes or what came within 3 seconds, and
  // anything that followed within 50 ms.
  std::string Arrived(std::size_t count) {
    std::string got = pair->PeerReadCount(count, 3000);
    return got + pair->PeerRead(50);
  }
  // A receiver on the far end: every $PMGN sentence is answered with its own
  // checksum, as a MAGELLAN set does; everything received is kept.
  void StartReceiver() {
    stop = false;
    receiver = std::thread([this] {
      std::string pending;
      while (!stop) {
        StartedProgram::AnswerAsMagellan(*pair, pair->PeerRead(10), pending, guard, received);
      }
    });
  }
  // What the receiver got, once `count` bytes came or 3 seconds passed.
  std::string Received(std::size_t count) {
    for (int i = 0; i < 150; ++i) {
      {
        const std::lock_guard<std::mutex> lock(guard);
        if (received.size() >= count) break;
      }
      QTest::qWait(20);
    }
    StopReceiver();
    return received;
  }
  void StopReceiver() {
    if (!receiver.joinable()) return;
    stop = true;
    receiver.join();
  }
  bool CommunicationsProblemShown() {
    for (const auto& r : Prompter().Records())
      if (r.text.rfind("There is a communications problem with the GPS.", 0) == 0) return true;
    return false;
  }
  // pynmea2 parses every sentence of `captured`, each checksum checked.
  static void ExpectParsedWithChecksums(const std::string& captured) {
    const std::string python = TestSupport::PythonWith("pynmea2");
    if (python.empty()) return;
    QProcess p;
    p.start(QString::fromStdString(python),
            {"-c", "import pynmea2, sys\n"
                   "for line in sys.stdin.read().split('\\r\\n'):\n"
                   "    if line.startswith('$') and line != '$$': pynmea2.parse(line, check=True)\n"});
    p.write(captured.c_str());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
  // What gpsbabel's reader `format` takes from `captured`, as unicsv.
  std::string Gpsbabel(const char* format, const std::string& captured) {
    return StartedProgram::ReadWithGpsbabel(format, WriteFile("captured.txt", captured), Home() / "read.csv");
  }

  std::unique_ptr<TestSupport::PtyPair> pair;
  std::thread receiver;
  std::atomic<bool> stop{false};
  std::mutex guard;
  std::string received;
};

TEST_F(RouteUploadStartup, TheExportButtonsOfTheRouteListAndTheRouteWindowSendOverTheGpsPort) {
  if (!Start("0")) GTEST_SKIP() << "no socat pty pair, or the start failed";
  // The list's Down key moves to route 2; its Export sends a bare CR LF, the
  // ten waypoints and two route sentences, route number 02.
  std::string expected = "\r\n";
  for (int i = 1; i <= 10; ++i) expected += Line("GPWPL," + Position(i, 2) + "R3.WP" + std::to_string(i));
  expected += Line("GPRTE,2,1,C,02,R3.WP1,R3.WP2,R3.WP3,R3.WP4,R3.WP5,R3.WP6");
  expected += Line("GPRTE,2,2,C,02,R3.WP7,R3.WP8,R3.WP9,R3.WP10");
  // The route window of route 2, its point list moved to point 2: its
  // Export sends that waypoint alone, no CR LF before it.
  const std::string point = Line("GPWPL," + Position(2, 2) + "R3.WP2");
  std::string fromList, fromWindow;
  Prompter().QueueForm([&](QDialog* list) {
    QTest::keyClick(list->findChild<Common::PictureBox*>("PicRoutes"), Qt::Key_Down);
    auto* exportButton = list->findChild<QPushButton*>("ComExport");
    EXPECT_TRUE(exportButton->isEnabled());
    exportButton->click();
    fromList = Arrived(expected.size());
    Prompter().QueueForm([&](QDialog* route) {
      QTest::keyClick(route->findChild<Common::PictureBox*>("PicRoutePts"), Qt::Key_Down);
      route->findChild<QPushButton*>("ComExport")->click();
      fromWindow = Arrived(point.size());
      route->close();
      return 0;
    });
    list->findChild<QPushButton*>("ComProperties")->click();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 0));
  EXPECT_EQ(fromList, expected);
  EXPECT_EQ(fromWindow, point);
  EXPECT_EQ(Communications::ComPortStatus(5), 0) << "the port is closed after each upload";
  EXPECT_FALSE(CommunicationsProblemShown());
  ExpectParsedWithChecksums(fromList + fromWindow);
  if (!QStandardPaths::findExecutable("gpsbabel").isEmpty()) {
    const std::string read = Gpsbabel("nmea", fromList);
    EXPECT_NE(read.find("54.833333,4.675000,\"R3.WP1\""), std::string::npos) << read;
    EXPECT_NE(read.find("54.983333,4.750000,\"R3.WP10\""), std::string::npos) << read;
  }

  // Once GPS mode holds the port (the Vessel menu), the list's Export is off.
  ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "MGPS", 0));
  bool exportEnabled = true;
  Prompter().QueueForm([&](QDialog* list) {
    exportEnabled = list->findChild<QPushButton*>("ComExport")->isEnabled();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 0));
  EXPECT_FALSE(exportEnabled);
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
}

TEST_F(RouteUploadStartup, AMagellanReceiverAnswersEverySentenceOfTheRoute) {
  if (!Start("2", "Harbour approach")) GTEST_SKIP() << "no socat pty pair, or the start failed";
  std::string expected = "$PMGNCMD,HANDON*70\r\n\r\n\r\n";
  for (int i = 1; i <= 10; ++i)
    expected += Line("PMGNWPL," + Position(i, 3) + "0,M,R3W" + std::to_string(i) + ",,");
  expected += Line("PMGNRTE,3,1,c,02,R3W1,R3W2,R3W3,R3W4,R3W5,R3W6");
  expected += Line("PMGNRTE,3,2,c,02,R3W7,R3W8,R3W9,R3W10");
  expected += Line("PMGNRTE,3,3,m,02,HARBOUR APPROACH");
  expected += "$PMGNCMD,HANDOFF*3E\r\n$$\r\n";
  StartReceiver();
  Prompter().QueueForm([](QDialog* list) {
    QTest::keyClick(list->findChild<Common::PictureBox*>("PicRoutes"), Qt::Key_Down);
    list->findChild<QPushButton*>("ComExport")->click();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 0));
  EXPECT_EQ(Received(expected.size()), expected);
  EXPECT_FALSE(CommunicationsProblemShown());
  ExpectParsedWithChecksums(received);
  if (QStandardPaths::findExecutable("gpsbabel").isEmpty()) return;
  // gpsbabel's MAGELLAN reader, given the $PMGN lines (it refuses the bare
  // line ends of the port's sign-on), takes the ten waypoints, R3.WP1 and
  // R3.WP10 under two names.
  std::string sentences;
  for (std::size_t at = 0, end = 0; (end = received.find("\r\n", at)) != std::string::npos; at = end + 2)
    if (received.compare(at, 5, "$PMGN") == 0) sentences += received.substr(at, end + 2 - at);
  const std::string read = Gpsbabel("magellan", sentences);
  EXPECT_NE(read.find("54.833333,4.675000,\"R3W1\""), std::string::npos) << read;
  EXPECT_NE(read.find("54.983333,4.750000,\"R3W10\""), std::string::npos) << read;
}

}  // namespace
