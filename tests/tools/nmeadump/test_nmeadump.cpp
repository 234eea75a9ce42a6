// nmeadump on the real receiver logs: every position and heading gpsd took
// from a log (its expected output, the .chk beside it) is printed by nmeadump
// too, equal and in the same order.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <vector>

#include "testenv/test_env.h"

namespace {

struct Point {
  double a = 0;
  double b = 0;
};

// Consecutive repeats are one: gpsd reports a cycle, nmeadump each sentence.
void AddDistinct(std::vector<Point>& list, Point p) {
  if (list.empty() || std::fabs(list.back().a - p.a) > 1e-7 || std::fabs(list.back().b - p.b) > 1e-7) {
    list.push_back(p);
  }
}

std::vector<QJsonObject> JsonLines(const QByteArray& text) {
  std::vector<QJsonObject> out;
  for (const QByteArray& line : text.split('\n')) {
    if (line.startsWith('{')) out.push_back(QJsonDocument::fromJson(line).object());
  }
  return out;
}

// The items of `expected` not found in `got` in order (a subsequence test).
std::vector<Point> NotFoundInOrder(const std::vector<Point>& expected, const std::vector<Point>& got) {
  std::vector<Point> missing;
  size_t j = 0;
  for (const Point& e : expected) {
    size_t k = j;
    while (k < got.size() && (std::fabs(got[k].a - e.a) > 1e-7 || std::fabs(got[k].b - e.b) > 1e-6)) ++k;
    if (k == got.size()) {
      missing.push_back(e);
    } else {
      j = k + 1;
    }
  }
  return missing;
}

QByteArray RunNmeaDump(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(NMEADUMP_PATH, args);
  p.write(input);
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

TEST(NmeaDump, AgreesWithTheLogsExpectedOutputPositionByPosition) {
  REQUIRE_SHARED_DATA();
  int compared = 0;
  for (const char* name : {"GPSmap-76S", "hemi", "humminbird-M37", "nl2008u", "saab-r4", "sounder", "ublox-lea-4h"}) {
    const QString log = QString::fromStdString((TestSupport::SharedData() / "nmea" / (std::string(name) + ".log")).string());
    QFile chk(log + ".chk");
    ASSERT_TRUE(chk.open(QIODevice::ReadOnly)) << name;
    std::vector<Point> expectedFixes, expectedHeadings, fixes, headings;
    for (const QJsonObject& o : JsonLines(chk.readAll())) {
      if (o["class"] == "TPV" && o.contains("lat")) AddDistinct(expectedFixes, {o["lat"].toDouble(), o["lon"].toDouble()});
      if (o["class"] == "ATT" && o.contains("heading")) AddDistinct(expectedHeadings, {o["heading"].toDouble(), 0});
    }
    int ggaFixes = 0;
    for (const QJsonObject& o : JsonLines(RunNmeaDump({log}))) {
      if (o["sentence"] == "AIVDO") continue;  // gpsd does not take own-vessel reports as fixes
      if (o["sentence"] == "GGA") ++ggaFixes;
      if (o["class"] == "FIX") {
        EXPECT_EQ(o["status"].toInt(), 1);
        AddDistinct(fixes, {o["lat"].toDouble(), o["lon"].toDouble()});
      }
      if (o["class"] == "HEADING") AddDistinct(headings, {o["heading"].toDouble(), 0});
    }
    auto missing = NotFoundInOrder(expectedFixes, fixes);
    EXPECT_TRUE(missing.empty()) << name << ": " << missing.size() << " positions missing, first "
                                 << (missing.empty() ? 0 : missing[0].a) << " " << (missing.empty() ? 0 : missing[0].b);
    // Fixes gpsd left out come only before its first one (it waits for satellites in use).
    EXPECT_GE(fixes.size(), expectedFixes.size()) << name;
    if (!headings.empty()) {
      EXPECT_TRUE(NotFoundInOrder(expectedHeadings, headings).empty()) << name;
    }
    // Its GGA sentences leave the satellite count and HDOP empty; gpsd
    // takes each as a differential fix, and so do we.
    if (std::string(name) == "saab-r4") {
      EXPECT_EQ(ggaFixes, 12);
    }
    compared += static_cast<int>(expectedFixes.size());
  }
  EXPECT_GT(compared, 50);
}

TEST(NmeaDump, ReadsStandardInputAndPrintsTargets) {
  const QByteArray input =
      "# a comment\n"
      "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n"
      "$RATTM,03,10,45,T,20,90,T,1,5,N,ALPHA,T,*30\r\n"
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n";  // wrong checksum
  auto lines = JsonLines(RunNmeaDump({}, input));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["sentence"], "GLL");
  EXPECT_EQ(lines[0]["line"].toInt(), 2);
  EXPECT_EQ(lines[0]["time"], "22:54:44");
  EXPECT_NEAR(lines[0]["lat"].toDouble(), 49 + 16.45 / 60, 1e-9);
  EXPECT_NEAR(lines[0]["lon"].toDouble(), -(123 + 11.12 / 60), 1e-9);
  EXPECT_EQ(lines[1]["class"], "TARGET");
  EXPECT_EQ(lines[1]["name"], "ALPHA");
  EXPECT_EQ(lines[1]["target"].toInt(), 3);
  EXPECT_NEAR(lines[1]["range"].toDouble(), 10, 1e-4);
}

// A NUL byte, as a line noise burst may leave in a capture, costs only the
// sentence it is in: the next sentence is read whole, on its own line.
TEST(NmeaDump, ANulByteCostsOnlyItsOwnSentence) {
  const QByteArray input("\0\n$GPGLL,4916.\0" "45,N,12311.12,W,225444,A*31\r\n"
                         "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n", 85);
  auto lines = JsonLines(RunNmeaDump({}, input));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["line"].toInt(), 3);
  EXPECT_NEAR(lines[0]["lat"].toDouble(), 49 + 16.45 / 60, 1e-9);
}

}  // namespace
