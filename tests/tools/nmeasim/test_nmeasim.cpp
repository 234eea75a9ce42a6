// nmeasim: a log replayed into a pty of its own that the program opens as a
// mapped port, and the demo voyage into one end of a socat pair.
#include <QProcess>
#include <QThread>

#include "outside/communications/binding/communications_binding.h"
#include "platform/serial.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/sentence.h"

namespace {

class NmeaSimTest : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Communications::CloseComPort(2);
    if (sim.state() != QProcess::NotRunning) {
      sim.terminate();
      sim.waitForFinished(3000);
    }
    TestEnv::TearDown();
  }
  // Reads `n` lines from port 2 (waiting up to about 5 seconds).
  std::vector<std::string> ReadLines(size_t n) {
    std::vector<std::string> out;
    std::string line;
    for (int tries = 0; tries < 5000 && out.size() < n; ++tries) {
      int16_t got = Communications::ComPortRead(2, line);
      if (got > 0) {
        out.push_back(line);
      } else {
        QThread::msleep(1);
      }
    }
    return out;
  }
  QProcess sim;
};

TEST_F(NmeaSimTest, ReplaysALogIntoAPtyMappedAsAPort) {
  const auto log = WriteFile("voyage.log",
                             "# a receiver log\n"
                             "$GPGGA,1,2*00\n"
                             "not a sentence\r\n"
                             "$GPRMC,3,4*00\r\n"
                             "!AIVDM,5*00\n");
  sim.start(NMEASIM_PATH, {"--log", QString::fromStdString(log.string()), "--pty", "--map-port", "2", "--rate", "100",
                           "--loop", "--count", "7"});
  ASSERT_TRUE(sim.waitForReadyRead(5000));
  const std::string device = sim.readLine().trimmed().toStdString();
  ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
  EXPECT_EQ(Platform::Serial::PortMap()[2], device);
  ASSERT_NE(Communications::OpenComPort(2, 4800), 0);
  const std::vector<std::string> lines = ReadLines(7);
  const std::vector<std::string> expected = {"$GPGGA,1,2*00\r\n", "$GPRMC,3,4*00\r\n", "!AIVDM,5*00\r\n",
                                             "$GPGGA,1,2*00\r\n", "$GPRMC,3,4*00\r\n", "!AIVDM,5*00\r\n",
                                             "$GPGGA,1,2*00\r\n"};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(sim.waitForFinished(5000));
  EXPECT_EQ(sim.exitCode(), 0);
}

TEST_F(NmeaSimTest, DemoVoyageIntoADeviceMovesNorthEast) {
  if (!TestSupport::HaveSocat()) GTEST_SKIP() << "socat is not installed";
  TestSupport::PtyPair pair(MakeDir("pty"));
  ASSERT_TRUE(pair.Ready());
  // nmeasim writes into the program's end; the test reads at the peer.
  sim.start(NMEASIM_PATH, {"--demo", "--device", QString::fromStdString(pair.Device()), "--rate", "400", "--count", "40"});
  ASSERT_TRUE(sim.waitForFinished(10000));
  EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
  std::string text = pair.PeerRead(300);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end + 2 - at));
  }
  ASSERT_EQ(lines.size(), 40u);
  std::vector<double> lats, lons;
  for (const auto& line : lines) {
    EXPECT_TRUE(Sentence::IsNMEAChecksumValid(line)) << line;
    if (line.compare(3, 3, "GGA") == 0) {
      Sentence::Pieces p = Sentence::Split(line, 16);
      lats.push_back(GpsFix::FieldToSeconds(p[2]) / 3600);
      lons.push_back(GpsFix::FieldToSeconds(p[4]) / 3600);
    }
  }
  ASSERT_EQ(lats.size(), 10u);
  // Near the demo chart (54°50'N 4°40'E), one second at 6 knots on 045 apart.
  EXPECT_NEAR(lats[0], 54 + 50.0 / 60, 0.05);
  EXPECT_NEAR(lons[0], 4 + 40.0 / 60, 0.1);
  // The positions carry minutes to four decimals: the speed north over nine seconds.
  EXPECT_NEAR((lats[9] - lats[0]) * 60 * 3600 / 9, 6 * std::cos(M_PI / 4), 0.05);
  for (size_t i = 1; i < lons.size(); ++i) EXPECT_GT(lons[i], lons[i - 1]);
}

TEST_F(NmeaSimTest, RefusesBadArguments) {
  for (const QStringList& args : {QStringList{}, QStringList{"--demo"}, QStringList{"--demo", "--pty", "--rate", "0"},
                                  QStringList{"--log", "x", "--demo", "--pty"},
                                  QStringList{"--demo", "--device", "/dev/null", "--map-port", "1"}}) {
    EXPECT_EQ(QProcess::execute(NMEASIM_PATH, args), 2) << args.join(' ').toStdString();
  }
  EXPECT_EQ(QProcess::execute(NMEASIM_PATH, {"--log", "/nonexistent.log", "--pty"}), 1);
}

}  // namespace
