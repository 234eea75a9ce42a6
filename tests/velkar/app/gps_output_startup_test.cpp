// The GPS line's output in the started program, over a socat pty as the GPS
// port: "Export Database to &GPS" of the WayPoints menu, and the NMEA output
// of the main loop every two seconds in GPS mode across midnight (GPS mode switched on from
// the Vessel menu, fixes sent by the peer), each line checked by pynmea2.
// Also the port's troubles: a receiver unplugged and plugged back in, a
// port nobody reads, a MAGELLAN receiver that does not answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "outside/communications/binding/communications_binding.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/serial.h"
#include "testenv/flood.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/arpa_input.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/heading.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

class GpsOutputStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    for (int16_t port : {5, 6, 7, 8}) Communications::CloseComPort(port);
    pair.reset();
    inputs.clear();
    Communications::ClearAis();
    Heading::Reset();
    ArpaInput::Reset();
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
  // The port is mapped by the pair's link, which names it across an unplug.
  // `more` writes further settings before the program starts.
  bool Start(const char* wpMode = "0", const char* autopilotSettings = " 1535",
             const std::function<void()>& more = {}) {
    if (!TestSupport::HaveSocat()) return false;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return false;
    Platform::Serial::SetPortDevice(5, pair->Link());
    const fs::path user = MakeDir("user");
    WriteFile("user/Waypoint/qlx00000.way", "\"WPDB1\",\"qlx00001.way\"\r\n");
    WriteFile("user/Waypoint/qlx00001.way", "\"WP001\",1,\"\",181807.38,-5412.6,0,1,-.5,1,0,\"\"\r\n");
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
    Registry::WriteSetting(Registry::Setting::MainInstall, "1");
    Registry::WriteSetting(Registry::Setting::WindowState, "0");
    Registry::WriteSetting(Registry::Setting::Fixora, " 5");
    Registry::WriteSetting(Registry::Setting::AutopilotSettings, autopilotSettings);  // 1535: the default and checksums
    Registry::WriteSetting(Registry::Setting::WPMode, wpMode);
    if (more) more();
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

  // The receiver's fix at 50°`minutes`'N 1°30.21'W.
  // `now`: stamped with the time and date of the system clock.
  void SendFix(const std::string& minutes, bool now = false) {
    auto line = [](const std::string& body) { return "$" + body + Comm::NMEAChecksum(body) + "\r\n"; };
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const std::string time = now ? utc.toString("hhmmss").toStdString() : "120000";
    const std::string date = now ? utc.toString("ddMMyy").toStdString() : "150324";
    pair->PeerWrite(line("GPRMC," + time + ",A,50" + minutes + ",N,00130.210,W,5.0,90.0," + date + ",,") +
                    line("GPGGA," + time + ",50" + minutes + ",N,00130.210,W,1,08,0.9,10.0,M,47.0,M,,"));
  }
  // A main loop tick one second after the last, the receiver's fix sent
  // before it when the peer is there.
  void Tick(const std::string& minutes) {
    if (pair->Ready()) SendFix(minutes);
    QThread::msleep(50);
    QApplication::processEvents();
    Clock().AdvanceSeconds(1);
    MainLoop::MainTimerTick();
  }
  // GPS mode from the Vessel menu, ticked until the receiver's fixes put
  // the vessel in GPS mode.
  bool StartGpsMode() {
    Prompter().QueueMsgBox(Mb::OK);
    if (!StartedProgram::ClickMenu("MVesselMain", "MGPS", 0)) return false;
    for (int i = 0; i < 20 && Vessel::GetVesselMode() != Vessel::kGps; ++i) Tick("30.123");
    return Vessel::GetVesselMode() == Vessel::kGps;
  }
  // The port warnings on screen with this text.
  static int NoticesSaying(const std::string& start) {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->objectName() == "PortNotice" && box->isVisible() &&
                                                     box->text().toStdString().rfind(start, 0) == 0)
        ++count;
    return count;
  }
  double FixMinutes() const { return GpsFix::S().fix.Position.lat / 60.0 - 50 * 60; }
  // Unplugs the receiver for a few seconds of the main loop and plugs it
  // back in: the position comes back with no restart and no message box.
  void UnplugAndReplug(bool output) {
    ASSERT_TRUE(StartGpsMode());
    EXPECT_NEAR(FixMinutes(), 30.123, 1e-6);
    const size_t asked = Prompter().Records().size();
    pair->Unplug();
    for (int i = 0; i < 4; ++i) Tick("");
    EXPECT_EQ(Communications::ComPortStatus(5), 0) << "a device gone leaves the port table";
    ASSERT_TRUE(pair->Replug());
    for (int i = 0; i < 6 && std::abs(FixMinutes() - 31.5) > 1e-6; ++i) Tick("31.500");
    EXPECT_NEAR(FixMinutes(), 31.5, 1e-6) << "the position resumes after the replug";
    EXPECT_EQ(Communications::ComPortStatus(5), 1);
    EXPECT_EQ(Prompter().Records().size(), asked) << "no message box while the device is away";
    // The output stops while its device is gone and resumes once the port
    // opens again, told once each way.
    EXPECT_EQ(NoticesSaying("The GPS port's device is gone"), output ? 1 : 0);
    EXPECT_EQ(NoticesSaying("The GPS port's device is back"), output ? 1 : 0);
    if (output) {
      std::string sent;
      for (int i = 0; i < 3 && sent.find("$GPGGA") == std::string::npos; ++i) {
        Tick("31.500");
        sent += pair->PeerRead(150);
      }
      EXPECT_NE(sent.find("$GPGGA"), std::string::npos) << "the output resumes after the replug";
      EXPECT_EQ(NoticesSaying("The GPS port's device is back"), 1);
    }
  }

  void MagellanUploadToASilentReceiver(bool answersSignOn);

  std::unique_ptr<TestSupport::PtyPair> pair;
  // The AIS, gyro and ARPA ports' devices (6, 7 and 8), when started with them.
  std::map<int, std::unique_ptr<TestSupport::PtyPair>> inputs;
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

TEST_F(GpsOutputStartup, TheReceiverIsReadAgainAfterAnUnplugWithTheOutputOn) {
  if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
  UnplugAndReplug(true);
}

// A flood of noise sentences on each input port in GPS mode (the GPS
// receiver's, the AIS receiver's, the gyro's and the radar's, each a pty
// of its own): the main loop goes on ticking, the process does not grow
// with the flood (what waits is bounded per port), the sentence sent after
// the flood is taken at the next tick, the user is told once per port that
// the oldest sentences were dropped, and a receiver unplugged as the flood
// ends is seen gone and read again once it is back.
TEST_F(GpsOutputStartup, AFloodOnAnyInputPortIsBoundedAndTheNextSentenceIsTakenAtTheNextTick) {
  auto line = [](const std::string& start, const std::string& body) {
    return start + body + Comm::NMEAChecksum(body) + "\r\n";
  };
  const bool started = Start("0", " 0", [&] {
    for (int port : {6, 7, 8}) {
      inputs[port] = std::make_unique<TestSupport::PtyPair>(MakeDir("pty" + std::to_string(port)));
      if (!inputs[port]->Ready()) return;
      Platform::Serial::SetPortDevice(port, inputs[port]->Link());
    }
    Registry::WriteSetting(Registry::Setting::AISPort, " 6");
    Registry::WriteSetting(Registry::Setting::AISEnable, "1");
    Registry::WriteSetting(Registry::Setting::AISUseFixora, "False");
    Registry::WriteSetting(Registry::Setting::GyroPort, " 7");
    Registry::WriteSetting(Registry::Setting::GyroUseGyroPort, "True");
    Registry::WriteSetting(Registry::Setting::ARPAPort, " 8");
    Registry::WriteSetting(Registry::Setting::ARPAEnable, "1");
  });
  if (!started || inputs.size() != 3 || !inputs[8]->Ready()) GTEST_SKIP() << "no socat pty pairs, or the start failed";
  ASSERT_TRUE(StartGpsMode());
  for (int port : {6, 7, 8}) ASSERT_EQ(Communications::ComPortStatus(static_cast<int16_t>(port)), 1) << port;

  struct Case {
    const char* reader;
    int port;
    std::string next;               // the sentence sent after the flood
    std::function<bool()> taken;    // whether the program took it
    bool replug;                    // unplugged as the flood ends, then plugged back in
  };
  const Case cases[] = {
      {"GPS", 5, line("$", "GPRMC,120000,A,5031.500,N,00130.210,W,5.0,90.0,150324,,") +
           line("$", "GPGGA,120000,5031.500,N,00130.210,W,1,08,0.9,10.0,M,47.0,M,,"),
       [&] { return std::abs(FixMinutes() - 31.5) < 1e-6; }, false},
      {"GPS replugged", 5, line("$", "GPRMC,120000,A,5032.250,N,00130.210,W,5.0,90.0,150324,,") +
           line("$", "GPGGA,120000,5032.250,N,00130.210,W,1,08,0.9,10.0,M,47.0,M,,"),
       [&] { return std::abs(FixMinutes() - 32.25) < 1e-6; }, true},
      {"AIS", 6, line("!", "AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0"),
       [] { return Communications::GetNoAisTargets() == 1; }, false},
      {"gyro", 7, line("$", "HEHDT,123.4,T"), [] { return std::abs(Heading::S().record.TrueHeading - 123.4) < 1e-3; },
       false},
      {"ARPA", 8, line("$", "RATTM,01,2.5,45.0,T,10.0,90.0,T,1.0,5.0,N,TGT01,T,,120000,A"),
       [] { return ArpaInput::S().ArpaSentenceSeen; }, false},
  };
  auto device = [&](int port) -> TestSupport::PtyPair& { return port == 5 ? *pair : *inputs[port]; };
  auto tick = [&] {
    QApplication::processEvents();
    Clock().AdvanceSeconds(1);
    MainLoop::MainTimerTick();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    ASSERT_FALSE(c.taken());
    const double before = TestSupport::ResidentMiB();
    double most = before;
    int ticks = 0;
    {
      TestSupport::Flood flood([&](const std::string& b) { return device(c.port).PeerWrite(b); },
                               "$GPTXT,01,01,02,NOISE*13\r\n");
      while (flood.Running()) {
        tick();
        most = std::max(most, TestSupport::ResidentMiB());
        ++ticks;
      }
    }
    EXPECT_GT(ticks, 3) << "the ticks go on during the flood";
    EXPECT_LT(most - before, TestSupport::kFloodGrowthMiB) << "MiB grown in the flood";
    if (c.replug) {
      device(c.port).Unplug();
      for (int i = 0; i < 5 && Communications::ComPortStatus(static_cast<int16_t>(c.port)) != 0; ++i) tick();
      EXPECT_EQ(Communications::ComPortStatus(static_cast<int16_t>(c.port)), 0) << "the unplug is seen";
      ASSERT_TRUE(device(c.port).Replug());
      for (int i = 0; i < 5 && Communications::ComPortStatus(static_cast<int16_t>(c.port)) != 1; ++i) tick();
      ASSERT_EQ(Communications::ComPortStatus(static_cast<int16_t>(c.port)), 1) << "the port opens again";
    }
    device(c.port).PeerWrite(c.next);
    QThread::msleep(100);
    tick();
    EXPECT_TRUE(c.taken()) << "the sentence after the flood is taken at the next tick";
    for (int i = 0; i < 2; ++i) tick();
    EXPECT_EQ(NoticesSaying("Port " + std::to_string(c.port) + " received more data than it can keep"), 1);
  }
}

TEST_F(GpsOutputStartup, TheReceiverIsReadAgainAfterAnUnplugWithTheOutputOff) {
  if (!Start("0", " 0")) GTEST_SKIP() << "no socat pty pair, or the start failed";
  UnplugAndReplug(false);
}

// A receiver that never reads its port: the output drops what the port
// cannot take and the screen's clock goes on every second, the lasting
// warning shown once. When the port's owner ends, one warning more and
// the program idles.
TEST_F(GpsOutputStartup, APortNobodyReadsNeverHoldsUpTheScreen) {
  if (!Start()) GTEST_SKIP() << "no socat pty pair, or the start failed";
  // The real clock from here on, and fixes stamped with it.
  Platform::SetClock(nullptr);
  Prompter().QueueMsgBox(Mb::OK);
  ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "MGPS", 0));
  for (int i = 0; i < 60 && Vessel::GetVesselMode() != Vessel::kGps; ++i) {
    SendFix("30.123", true);
    QThread::msleep(100);
    QApplication::processEvents();
    MainLoop::MainTimerTick();
  }
  ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kGps);
  // The port full, socat's buffers too: nothing more goes in.
  const std::string block(512, 'x');
  int written = 0;
  for (int round = 0, before = -1; round < 50 && written != before; ++round) {
    before = written;
    while (Communications::ComPortWrite(5, block) > 0 && written < 10000) ++written;
    QThread::msleep(100);
  }
  ASSERT_EQ(Communications::ComPortWrite(5, block), 0);
  const size_t asked = Prompter().Records().size();

  // The main loop's own timer from here on; the fixes keep coming.
  MainLoop::EnableTimer(true);
  QTimer feed;
  QObject::connect(&feed, &QTimer::timeout, [&] {
    if (pair->Ready()) SendFix("30.123", true);
  });
  feed.start(300);
  std::set<std::string> shown;
  QTimer look;
  std::set<QWidget*> failingBoxes;
  QObject::connect(&look, &QTimer::timeout, [&] {
    shown.insert(QuorvelMain::S().MainWindow->InfoLinePanel(5));
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == "Output to the GPS port is failing.")
        failingBoxes.insert(box);
  });
  look.start(50);
  constexpr int kSpan = 8;
  const QTime from = QTime::currentTime();
  QTest::qWait(kSpan * 1000);
  const QTime to = QTime::currentTime();
  // Every second of the span on the clock.
  for (QTime t = from.addSecs(1); t.secsTo(to) >= 1; t = t.addSecs(1))
    EXPECT_EQ(shown.count(Platform::Text::ToCp1252(QLocale::system().toString(t, QLocale::ShortFormat))), 1u)
        << t.toString().toStdString();
  EXPECT_EQ(failingBoxes.size(), 1u) << "the lasting warning shows once";
  EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kGps);

  pair->Unplug();
  timespec cpu0{}, cpu1{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
  QTest::qWait(3000);
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
  const double cpu = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
  MainLoop::EnableTimer(false);
  EXPECT_LT(cpu, 1.0) << "seconds of processor time in 3 s with the port's owner gone";
  EXPECT_EQ(NoticesSaying("The GPS port's device is gone"), 1);
  EXPECT_EQ(Prompter().Records().size(), asked) << "no message box";
}

// A MAGELLAN receiver that never answers, and one that answers the
// sign-on and then falls silent: the port stays open after the sign-on, the
// first waypoint fails after its wait, the sign-off goes out (HANDOFF, "$$"
// a second later) and the communications message shows.
void GpsOutputStartup::MagellanUploadToASilentReceiver(bool answersSignOn) {
  const std::string handOn = "$PMGNCMD,HANDON*70\r\n\r\n";
  const std::string waypoint = "$PMGNWPL,5030.123,N,00130.210,W,0,M,WP001,,*";
  const std::string signOff = "$PMGNCMD,HANDOFF*3E\r\n$$\r\n";
  // The program's clock moves while it waits (the sign-on counts on it).
  QTimer time;
  QObject::connect(&time, &QTimer::timeout, [&] { Clock().AdvanceSeconds(0.25); });
  time.start(2);
  std::string received;
  std::atomic<bool> stop{false};
  std::thread receiver([&] {
    bool answered = false;
    while (!stop) {
      received += pair->PeerRead(10);
      if (answersSignOn && !answered && received.find(handOn) != std::string::npos) {
        pair->PeerWrite("$PMGNCSM,70" + Comm::NMEAChecksum("PMGNCSM,70") + "\r\n");
        answered = true;
      }
    }
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 11));
  QThread::msleep(200);
  stop = true;
  receiver.join();
  time.stop();
  // Sign-on commands every 4 s for 20 s without a reply; one with it.
  std::string expected;
  for (int i = 0; i < (answersSignOn ? 1 : 5); ++i) expected += handOn;
  ASSERT_EQ(received.substr(0, expected.size()), expected) << received;
  const std::string rest = received.substr(expected.size());
  EXPECT_EQ(rest.substr(0, waypoint.size()), waypoint) << received;
  EXPECT_EQ(rest.substr(rest.find("\r\n") + 2), signOff) << received;
  EXPECT_EQ(Communications::ComPortStatus(5), 0);
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().text,
            "There is a communications problem with the GPS.\r\n\r\nPlease check your interface cable and port\r\n"
            "settings, before trying again");
}

TEST_F(GpsOutputStartup, AMagellanUploadToAReceiverThatNeverAnswers) {
  if (!Start("2")) GTEST_SKIP() << "no socat pty pair, or the start failed";
  MagellanUploadToASilentReceiver(false);
}

TEST_F(GpsOutputStartup, AMagellanUploadToAReceiverSilentAfterTheSignOn) {
  if (!Start("2")) GTEST_SKIP() << "no socat pty pair, or the start failed";
  MagellanUploadToASilentReceiver(true);
}

}  // namespace
