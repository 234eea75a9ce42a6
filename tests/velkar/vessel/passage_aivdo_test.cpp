// With the own vessel's AIS reports (AIVDO) taken as fixes, the vessel
// follows them to the positions gpsd's decoder gives for the same reports.
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <set>

#include "passage_env.h"

namespace {

using namespace PassageTest;

class PassageAivdo : public PassageEnv {};

// gpsdecode -j's positions (degrees) of the log's AIVDO sentences, in order.
std::vector<std::pair<double, double>> DecodedPositions(const std::string& log) {
  std::vector<std::pair<double, double>> out;
  const QString gpsdecode = QStandardPaths::findExecutable("gpsdecode");
  if (gpsdecode.isEmpty()) return out;
  QFile file(QString::fromStdString(log));
  if (!file.open(QIODevice::ReadOnly)) return out;
  QByteArray input;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("!AIVDO")) input += line.trimmed() + "\n";
  QProcess p;
  p.start(gpsdecode, {"-j"});
  p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(10000)) return out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o.contains("lat") && o.contains("lon")) out.emplace_back(o["lat"].toDouble(), o["lon"].toDouble());
  }
  return out;
}

TEST_F(PassageAivdo, TheVesselFollowsItsOwnAisReports) {
  REQUIRE_SHARED_DATA();
  const std::string log = (TestSupport::SharedData() / "nmea" / "saab-r4.log").string();
  const auto decoded = DecodedPositions(log);
  if (decoded.empty()) GTEST_SKIP() << "gpsdecode is not installed";
  ASSERT_EQ(decoded.size(), 12u);
  ASSERT_TRUE(MakePorts());
  // Only the AIS reports give positions: the receiver's own sentences are off.
  StartOnTheDemoChart([](Comm::CommSettings& c) {
    c.NMEA_AIVDO = true;
    c.NMEA_GGA = c.NMEA_GLL = c.NMEA_RMC = false;
  });
  Play(log, 40);
  RunFor(15000, [&] { return player->state() == QProcess::NotRunning; });
  ASSERT_EQ(player->state(), QProcess::NotRunning);
  RunFor(1200);

  // Every update in GPS mode sits on one of the decoded reports, and the
  // last one on the last report.
  size_t inGps = 0;
  std::set<size_t> seen;
  for (const Sample& s : samples) {
    if (s.mode != 2) continue;
    ++inGps;
    size_t match = decoded.size();
    for (size_t k = 0; k < decoded.size(); ++k) {
      if (std::fabs(s.position.wgs84.lat / 60.0 - decoded[k].first * 60.0) <= 0.0001 &&
          std::fabs(s.position.wgs84.lon / 60.0 - decoded[k].second * 60.0) <= 0.0001)
        match = k;
    }
    EXPECT_LT(match, decoded.size()) << s.position.wgs84.lat / 3600 << " " << s.position.wgs84.lon / 3600;
    seen.insert(match);
  }
  EXPECT_GT(inGps, 5u);
  EXPECT_GT(seen.size(), 3u);  // it moved from report to report
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples.back().mode, 2);
  EXPECT_NEAR(samples.back().position.wgs84.lat / 60.0, decoded.back().first * 60.0, 0.0001);
  EXPECT_NEAR(samples.back().position.wgs84.lon / 60.0, decoded.back().second * 60.0, 0.0001);
}

}  // namespace
