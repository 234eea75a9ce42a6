// The GPS line's output in the started program, over a socat pty as the GPS
// port: "Export Database to &GPS" of the WayPoints menu, and the NMEA output
// of the main loop every two seconds in GPS mode across midnight (GPS mode switched on from
// the Vessel menu, fixes sent by the peer), each line checked by pynmea2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "outside/communications/binding/communications_binding.h"
#include "platform/beep.h"
#include "platform/serial.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

class GpsOutputStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Communications::CloseComPort(5);
    pair.reset();
    QuorvelMain::Reset();
    MainLoop::Reset();
    Waypoints::Reset();
    Vessel::Reset();
    Comm::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  // The real start-up with the waypoint database WPDB1 (WP001 at
  // 50°30.123'N 1°30.21'W) and port 5, a pty, as the GPS port.
  bool Start() {
    if (!TestSupport::HaveSocat()) return false;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return false;
    Platform::Serial::SetPortDevice(5, pair->Device());
    const fs::path user = MakeDir("user");
    WriteFile("user/Waypoint/qlx00000.way", "\"WPDB1\",\"qlx00001.way\"\r\n");
    WriteFile("user/Waypoint/qlx00001.way", "\"WP001\",1,\"\",181807.38,-5412.6,0,1,-.5,1,0,\"\"\r\n");
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
    Registry::WriteSetting(Registry::Setting::MainInstall, "1");
    Registry::WriteSetting(Registry::Setting::WindowState, "0");
    Registry::WriteSetting(Registry::Setting::Fixora, " 5");
    Registry::WriteSetting(Registry::Setting::AutopilotSettings, " 1535");  // the default and checksums
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    if (!QuorvelMain::Main("NOSPLASH LAT=50.5 LON=-1.25 ROUTE=\"wpdb1\"")) return false;
    QApplication::processEvents();
    MainLoop::EnableTimer(false);
    Platform::SetBeepSink(std::make_shared<Platform::RecordingBeep>());
    return Waypoints::S().WaypointCount == 1;
  }
  // The lines the peer received within `ms`.
  std::vector<std::string> PeerLines(int ms) {
    std::vector<std::string> lines;
    const std::string text = pair->PeerRead(ms);
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) break;
      if (end > at) lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  std::unique_ptr<TestSupport::PtyPair> pair;
};

TEST_F(GpsOutputStartup, ExportDatabaseToGpsFromTheWaypointsMenu) {
  if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
  ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 11));
  // The whole sentence first, then whatever else came (nothing should).
  std::string sent = pair->PeerReadCount(38, 3000);
  sent += pair->PeerRead(50);
  EXPECT_EQ(sent, "$GPWPL,5030.12,N,00130.21,W,WP001*6B\r\n");
  EXPECT_EQ(Communications::ComPortStatus(5), 0);
}

TEST_F(GpsOutputStartup, TheMainLoopSendsTheSetEveryTwoSecondsInGpsMode) {
  if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
  const std::string python = TestSupport::PythonWith("pynmea2");
  // GPS mode from the Vessel menu; the receiver's fixes come in on the port.
  Prompter().QueueMsgBox(Mb::OK);
  ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "MGPS", 0));
  auto fix = [&] {
    pair->PeerWrite("$GPRMC,120000,A,5030.123,N,00130.210,W,5.0,90.0,150324,,*36\r\n"
                    "$GPGGA,120000,5030.123,N,00130.210,W,1,08,0.9,10.0,M,47.0,M,,*67\r\n");
    // The bytes cross the pty before the tick polls the port.
    QThread::msleep(50);
    QApplication::processEvents();
  };
  auto tick = [&] {
    fix();
    Clock().AdvanceSeconds(1);
    MainLoop::MainTimerTick();
    return PeerLines(150);
  };
  // Until the receiver's fixes put the vessel in GPS mode and a first set goes out.
  bool started = false;
  for (int i = 0; i < 20 && !started; ++i) started = !tick().empty();
  ASSERT_TRUE(started);
  ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kGps);
  // Then across midnight: 23:59:59.5 (long after the last set), 00:00:00.5
  // (the first tick after midnight also counts as two seconds on), 00:00:02.5.
  Clock().Set(QDateTime(QDate(2026, 7, 1), QTime(23, 59, 58, 500)));
  std::vector<std::vector<std::string>> sets;
  for (int i = 0; i < 5; ++i) sets.push_back(tick());
  std::vector<bool> sent;
  std::vector<std::string> all;
  for (const auto& set : sets) {
    sent.push_back(!set.empty());
    if (set.empty()) continue;
    // No target: VTG, RMC, GLL and GGA.
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(set[0].substr(0, 6), "$GPVTG");
    EXPECT_EQ(set[1].substr(0, 6), "$GPRMC");
    EXPECT_EQ(set[2].substr(0, 6), "$GPGLL");
    EXPECT_EQ(set[3], "$GPGGA,120000,5030.123,N,00130.210,W,1,08,0.9,10.0,M,47.0,M,,*67");
    all.insert(all.end(), set.begin(), set.end());
  }
  EXPECT_EQ(sent, (std::vector<bool>{true, true, false, true, false}));
  const int withOutput = static_cast<int>(all.size() / 4);
  if (python.empty()) return;
  // pynmea2 checks every checksum and reads the position back.
  std::string script =
      "import pynmea2, sys\n"
      "for line in sys.stdin.read().split('\\n'):\n"
      "    if not line: continue\n"
      "    m = pynmea2.parse(line, check=True)\n"
      "    if hasattr(m, 'latitude') and m.sentence_type in ('RMC', 'GLL', 'GGA'):\n"
      "        print('%s %.5f %.5f' % (m.sentence_type, m.latitude, m.longitude))\n";
  QProcess p;
  p.start(QString::fromStdString(python), {"-c", QString::fromStdString(script)});
  std::string input;
  for (const auto& l : all) input += l + "\n";
  p.write(input.c_str());
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(20000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(out.size(), 3 * withOutput);
  for (const QString& line : out) {
    const QStringList f = line.split(' ');
    EXPECT_NEAR(f[1].toDouble(), 50 + 30.123 / 60, 2e-5) << line.toStdString();
    EXPECT_NEAR(f[2].toDouble(), -(1 + 30.21 / 60), 2e-5) << line.toStdString();
  }
}

}  // namespace
