// nmeasim: a log replayed into a pty of its own that the program opens as a
// mapped port, and the demo voyage into one end of a socat pair.
#include <QProcess>
#include <QThread>

#include "outside/communications/binding/communications_binding.h"
#include "platform/serial.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"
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

TEST_F(NmeaSimTest, DemoPassageIntoADeviceMovesTheVessel) {
  if (!TestSupport::HaveSocat()) GTEST_SKIP() << "socat is not installed";
  const std::string log = std::string(TEST_BINARY_DIR) + "/demo/data/passage.nmea";
  ASSERT_TRUE(std::filesystem::exists(log));
  TestSupport::PtyPair pair(MakeDir("pty"));
  ASSERT_TRUE(pair.Ready());
  // nmeasim writes into the program's end; the test reads at the peer.
  sim.start(NMEASIM_PATH, {"--log", QString::fromStdString(log), "--device", QString::fromStdString(pair.Device()),
                           "--rate", "600", "--count", "60"});
  ASSERT_TRUE(sim.waitForFinished(10000));
  EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
  const std::string text = pair.PeerRead(300);
  // The program's own parsers take a fix from every second of the passage, each further on.
  Comm::S().settings.NMEA_RMC = true;
  PortsHooks::H().GetVesselMode = [] { return int16_t{2}; };
  std::vector<GeoPosition> fixes;
  size_t lines = 0;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    ++lines;
    uint64_t before = GpsFix::S().fixesTaken;
    NmeaInput::HandleGPSLine(text.substr(at, end + 2 - at));
    if (GpsFix::S().fixesTaken != before && GpsFix::S().lastSource.sentence == "GGA") fixes.push_back(GpsFix::S().fix.Position);
  }
  PortsHooks::Reset();
  EXPECT_EQ(lines, 60u);
  ASSERT_EQ(fixes.size(), 20u);
  for (size_t i = 1; i < fixes.size(); ++i) {
    EXPECT_TRUE(fixes[i].lat != fixes[i - 1].lat || fixes[i].lon != fixes[i - 1].lon) << i;
  }
  // Near the demo chart, 54°50'N 4°40'E.
  EXPECT_NEAR(fixes[0].lat / 3600, 54 + 50.0 / 60, 0.2);
  EXPECT_NEAR(fixes[0].lon / 3600, 4 + 40.0 / 60, 0.3);
}

// Nobody reads the pty: once it is full the player waits for room, and a
// SIGTERM (the program it fed has gone) ends it at once and quietly.
TEST_F(NmeaSimTest, EndsOnSigtermWhileThePtyIsFull) {
  const auto log = WriteFile("fast.log", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n");
  sim.start(NMEASIM_PATH, {"--log", QString::fromStdString(log.string()), "--pty", "--rate", "100000", "--loop"});
  ASSERT_TRUE(sim.waitForReadyRead(5000));
  // Far more than a pty holds has been offered by now.
  EXPECT_FALSE(sim.waitForFinished(1500));
  sim.terminate();
  const bool ended = sim.waitForFinished(2000);
  if (!ended) sim.kill();
  EXPECT_TRUE(ended) << "the player stayed in its write";
  EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(sim.exitCode(), 0);
  EXPECT_EQ(sim.readAllStandardError().toStdString(), "");
}

TEST_F(NmeaSimTest, RefusesBadArguments) {
  for (const QStringList& args : {QStringList{}, QStringList{"--log", "x"}, QStringList{"--log", "x", "--pty", "--rate", "0"},
                                  QStringList{"--log", "x", "--pty", "--device", "/dev/null"},
                                  QStringList{"--log", "x", "--device", "/dev/null", "--map-port", "1"}}) {
    EXPECT_EQ(QProcess::execute(NMEASIM_PATH, args), 2) << args.join(' ').toStdString();
  }
  EXPECT_EQ(QProcess::execute(NMEASIM_PATH, {"--log", "/nonexistent.log", "--pty"}), 1);
}

}  // namespace
