// gpsd's AIS logs through the real decoder library (bound as the program
// binds it) and read back as the program reads them: the placed position of
// every target that sent one, and the console's MMSI, name, call sign and
// destination of those that sent static data, against the output of
// "gpsdecode -j" stored beside each log (positions to their printed
// precision). Then the demo chart with every kind of symbol, drawn by the
// full redraw and saved as ais_targets_demo.png in the build folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "ais_env.h"
#include "outside/communications/binding/communications_binding.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/targets/targets.h"

namespace {

namespace fs = std::filesystem;

// What gpsdecode's messages tell of one station, in the order they came.
struct Heard {
  std::optional<double> lat, lon;
  double latTolerance = 0, lonTolerance = 0;
  std::optional<std::string> name, callsign, destination;
};

// Half a unit of the last printed decimal of a number in the JSON text.
double PrintedTolerance(const QString& line, const char* key) {
  const QRegularExpression re(QStringLiteral("\"%1\":-?\\d+(?:\\.(\\d+))?").arg(QLatin1String(key)));
  const QRegularExpressionMatch m = re.match(line);
  const int decimals = m.hasMatch() ? static_cast<int>(m.capturedLength(1)) : 0;
  return 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

bool KeptType(int type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 18: case 19: case 21: case 24: case 27: return true;
    default: return false;
  }
}

std::map<uint32_t, Heard> ReadGpsdecode(const fs::path& path) {
  std::map<uint32_t, Heard> heard;
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) return heard;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    if (raw.trimmed().isEmpty()) continue;
    const QString line = QString::fromUtf8(raw);
    const QJsonObject o = QJsonDocument::fromJson(raw).object();
    const int type = o["type"].toInt();
    if (!KeptType(type)) continue;
    const auto mmsi = static_cast<uint32_t>(o["mmsi"].toDouble());
    Heard& h = heard[mmsi];
    if (o.contains("lat") && o.contains("lon")) {
      const double lat = o["lat"].toDouble(), lon = o["lon"].toDouble();
      if (std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
        h.lat = lat;
        h.lon = lon;
        h.latTolerance = PrintedTolerance(line, "lat");
        h.lonTolerance = PrintedTolerance(line, "lon");
      } else {
        // "Not available" (91, 181): the station's position is unknown again.
        h.lat.reset();
        h.lon.reset();
      }
    }
    auto text = [&](const char* key) { return o[key].toString().toStdString(); };
    if (type == 5 || type == 19 || (type == 24 && o.contains("shipname"))) h.name = text("shipname");
    if (type == 21) h.name = text("name").substr(0, 24);
    if ((type == 5 || type == 24) && o.contains("callsign")) h.callsign = text("callsign");
    if (type == 5) h.destination = text("destination");
  }
  return heard;
}

class AisEndToEnd : public AisEnv, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    AisEnv::SetUp();
    // The real library this time, with the recorded console.
    Targets::AisH().GetNoAisTargets = nullptr;
    Targets::AisH().GetAisTarget = nullptr;
    Communications::ClearAis();
  }
  void TearDown() override {
    Communications::ClearAis();
    AisEnv::TearDown();
  }
};

TEST_P(AisEndToEnd, TargetsAndConsoleAgreeWithGpsdecode) {
  const fs::path log = fs::path(SHARED_DATA_DIR) / "ais" / GetParam();
  const fs::path reference = fs::path(log.string() + ".gpsdecode-3.22.j.json");
  if (!fs::exists(log) || !fs::exists(reference)) GTEST_SKIP() << "no shared AIS data";
  const std::map<uint32_t, Heard> heard = ReadGpsdecode(reference);
  ASSERT_FALSE(heard.empty());

  std::ifstream in(log, std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '!') Communications::DecodeAIS(line);

  const int16_t n = Targets::GetNoAisTargets();
  std::map<uint32_t, int16_t> indexOf;
  Targets::AisTargetRecord record;
  EXPECT_FALSE(Targets::FetchAisTarget(n, record)) << "the count itself holds no target";
  for (int i = 0; i <= n; ++i) {
    if (!Targets::FetchAisTarget(i, record)) continue;
    const auto mmsi = static_cast<uint32_t>(std::stoul(record.Mmsi));
    SCOPED_TRACE(record.Mmsi);
    EXPECT_TRUE(indexOf.emplace(mmsi, i).second) << "one index per station";
    const auto found = heard.find(mmsi);
    ASSERT_NE(found, heard.end());
    ASSERT_TRUE(found->second.lat.has_value()) << "only stations with a position are answered";
    const PositionRecord placed = Targets::PlaceAisTarget(record);
    EXPECT_NEAR(placed.wgs84.lat / 3600.0, *found->second.lat, found->second.latTolerance);
    EXPECT_NEAR(placed.wgs84.lon / 3600.0, *found->second.lon, found->second.lonTolerance);
  }
  // Every station that sent a position is there.
  int positions = 0, statics = 0;
  for (const auto& [mmsi, h] : heard) {
    if (!h.lat) continue;
    ++positions;
    const auto index = indexOf.find(mmsi);
    ASSERT_NE(index, indexOf.end()) << mmsi;
    if (!h.name && !h.callsign && !h.destination) continue;
    // The console of the station as the active target.
    ++statics;
    SCOPED_TRACE(mmsi);
    labels.fill("");
    Targets::SetActiveAisTarget(index->second);
    Targets::ShowAISConsole();
    // The decoder writes MMSIs of nine digits with their leading zeros.
    EXPECT_EQ(std::stoul(labels[0]), mmsi);
    EXPECT_LE(labels[0].size(), 11u);
    if (h.name) {
      EXPECT_EQ(labels[4], h.name->substr(0, 16));
    }
    if (h.callsign) {
      EXPECT_EQ(labels[3], h.callsign->substr(0, 11));
    }
    if (h.destination) {
      EXPECT_EQ(labels[19], h.destination->substr(0, 16));
    }
  }
  EXPECT_EQ(static_cast<int>(indexOf.size()), positions);
  EXPECT_GT(positions, 5);
  EXPECT_GT(statics, 2);
}

INSTANTIATE_TEST_SUITE_P(GpsdLogs, AisEndToEnd,
                         ::testing::Values("ais-raw-messages.log", "sample.aivdm"));

class AisDemoPicture : public AisEnv {};

TEST_F(AisDemoPicture, DemoChartWithEveryKindOfTarget) {
  OpenDemo();
  Targets::Install();
  Comm::S().settings.AISLabels = 1;
  auto target = [](int x, int y, const char* name, double heading, double cog, double sog) {
    Targets::AisTargetRecord r = AtPixel(0, x, y);
    r.Name = name;
    r.Mmsi = "2440000" + std::to_string(x % 100);
    r.Heading = heading;
    r.Cog = cog;
    r.Sog = sog;
    r.DimBow = 120;
    r.DimStern = 30;
    r.DimPort = 10;
    r.DimStarboard = 10;
    r.ClassCode = 'A';
    return r;
  };
  Targets::AisTargetRecord highlighted = target(1500, 700, "ALERT", 300, -1, 0);
  highlighted.Highlight = 1;
  Targets::AisTargetRecord station = target(800, 350, "BASE STATION", -1, -1, 0);
  station.ClassCode = 88;
  Targets::AisTargetRecord anchored = target(300, 1200, "", -1, -1, 0);
  Hold({{0, target(1150, 1000, "NORDIC STAR", 45, 50, 12)},
        {1, target(1100, 600, "CYAN COURSE", -1, 120, 3.5)},
        {2, anchored},
        {4, highlighted},
        {5, station}});
  Targets::SetActiveAisTarget(1);
  ChartDisplay::RedrawChartView();
  const std::string path = std::string(TEST_BINARY_DIR) + "/ais_targets_demo.png";
  ASSERT_TRUE(m_image.save(QString::fromStdString(path)));
  for (const auto& [index, r] : table) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(SameAround(m_image, plain, ScreenOf(r, 0), 6));
  }
  EXPECT_EQ(labels[4], "CYAN COURSE");
}

}  // namespace
