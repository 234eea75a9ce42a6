// The real receiver logs replayed through a pty into the GPS port: every
// fix taken agrees, sentence by sentence, with python3-nmea2's parse.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "platform/serial.h"
#include "ports_fixture.h"
#include "testenv/pty_pair.h"

namespace {

// Replays seven receiver logs through a pty pair into port 6 and compares the fixes taken with
// those the nmea_expect.py script prints for the same log. For each log the expected list is made
// first, then the port is opened, and the sentences are sent, read back and handled one at a time,
// so that a rise in fixesTaken belongs to a known line number. Both sides end as vectors of one
// record type in log order and are compared index by index. Without socat or pynmea2 the test is
// skipped.
struct Fix {
  int line = 0;
  std::string sentence;
  double lat = 0;
  double lon = 0;
  // Minus one marks a speed or course the sentence did not carry; the comparison tests for >= 0
  // and passes over it.
  double speed = -1;
  int course = -1;
};

// python3-nmea2's view of the log (tests/velkar/ports/nmea_expect.py).
bool ExpectedFixes(const std::string& log, std::vector<Fix>& out) {
  QProcess p;
  p.start("/usr/bin/python3", {QString(TEST_SOURCE_DIR) + "/nmea_expect.py", QString::fromStdString(log)});
  // A failed start, a run over 30 seconds or a non-zero exit code gives false and leaves `out` as
  // it was.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return false;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    // Records are the lines opening with a brace; this also drops the empty piece split leaves
    // after the last newline.
    if (!line.startsWith('{')) continue;
    QJsonObject o = QJsonDocument::fromJson(line).object();
    Fix f{o["line"].toInt(), o["sentence"].toString().toStdString(), o["lat"].toDouble(), o["lon"].toDouble(),
          o.contains("speed") ? o["speed"].toDouble() : -1, o.contains("course") ? o["course"].toInt() : -1};
    out.push_back(f);
  }
  return true;
}

bool HavePynmea2() {
  return QProcess::execute("/usr/bin/python3", {"-c", "import pynmea2"}) == 0;
}

class ReplayTest : public PortsTest {
 protected:
  // An ASSERT can leave the loop before its own close, so port 6 is closed here as well.
  void TearDown() override {
    Communications::CloseComPort(6);
    PortsTest::TearDown();
  }
};

TEST_F(ReplayTest, ReceiverLogsThroughAPtyGiveTheFixesNmea2Parses) {
  REQUIRE_SHARED_DATA();
  if (!TestSupport::HaveSocat()) GTEST_SKIP() << "socat is not installed";
  if (!HavePynmea2()) GTEST_SKIP() << "python3-nmea2 is not installed";
  int compared = 0;
  for (const char* name : {"GPSmap-76S", "hemi", "humminbird-M37", "nl2008u", "saab-r4", "sounder", "ublox-lea-4h"}) {
    SCOPED_TRACE(name);
    const std::string log = (TestSupport::SharedData() / "nmea" / (std::string(name) + ".log")).string();
    std::vector<Fix> expected;
    ASSERT_TRUE(ExpectedFixes(log, expected));

    GpsFix::Reset();
    TestSupport::PtyPair pair(MakeDir(std::string("pty-") + name));
    ASSERT_TRUE(pair.Ready());
    Platform::Serial::SetPortDevice(6, pair.Device());
    Comm::CommSettings& c = Comm::S().settings;
    c.Fixora = 6;
    c.NMEA_GGA = c.NMEA_GLL = c.NMEA_RMC = true;
    ASSERT_TRUE(Comm::OpenGPSConnection());

    QFile file(QString::fromStdString(log));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The sentences of the log with their line numbers, sent sixteen at a time.
    std::vector<std::pair<int, std::string>> sentences;
    // Skipped lines are counted too, or the numbers would not match the script's.
    for (int lineNumber = 1; !file.atEnd(); ++lineNumber) {
      const std::string raw = file.readLine().toStdString();
      if (!raw.empty() && (raw[0] == '$' || raw[0] == '!')) sentences.emplace_back(lineNumber, raw);
    }
    std::vector<Fix> got;
    // At most sixteen sentences wait unread in the pty before the inner loop has taken them out.
    for (size_t first = 0; first < sentences.size(); first += 16) {
      size_t last = std::min(sentences.size(), first + 16);
      std::string batch;
      for (size_t i = first; i < last; ++i) batch += sentences[i].second;
      ASSERT_TRUE(pair.PeerWrite(batch));
      for (size_t i = first; i < last; ++i) {
        const auto& [lineNumber, raw] = sentences[i];
        std::string line;
        // The bytes arrive some time after the write, so up to 2000 tries 200 µs apart allow at
        // least 0.4 s.
        for (int tries = 0; tries < 2000 && Communications::ComPortRead(6, line) == 0; ++tries) QThread::usleep(200);
        ASSERT_EQ(line, raw) << "line " << lineNumber;  // one whole line, bytes unchanged
        uint64_t before = GpsFix::S().fixesTaken;
        NmeaInput::HandleGPSLine(line);
        if (GpsFix::S().fixesTaken == before) continue;
        const auto& f = GpsFix::S().fix;
        // Positions are held in seconds of arc: 176400 / 3600 gives 49 degrees.
        got.push_back({lineNumber, GpsFix::S().lastSource.sentence, f.Position.lat / 3600, f.Position.lon / 3600,
                       f.SOG, f.COG});
      }
    }
    Communications::CloseComPort(6);

    // Equal sizes come first, since the loop indexes both vectors by the size of one.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].line, expected[i].line);
      EXPECT_EQ(got[i].sentence, expected[i].sentence) << "line " << got[i].line;
      EXPECT_NEAR(got[i].lat, expected[i].lat, 1e-9) << "line " << got[i].line;
      EXPECT_NEAR(got[i].lon, expected[i].lon, 1e-9) << "line " << got[i].line;
      if (expected[i].speed >= 0) {
        EXPECT_NEAR(got[i].speed, expected[i].speed, 1e-4) << "line " << got[i].line;
      }
      if (expected[i].course >= 0) {
        EXPECT_EQ(got[i].course, expected[i].course) << "line " << got[i].line;
      }
    }
    compared += static_cast<int>(got.size());
  }
  // A floor over all logs together, so that empty lists that agree cannot pass.
  EXPECT_GT(compared, 200);
}

}  // namespace
