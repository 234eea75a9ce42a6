// The vessel moves on the demo chart: the passage log through a real pty into
// the GPS port, the real main loop updating the vessel, every update checked
// against python3-nmea2's reading of the same log.
#include <algorithm>
#include <cmath>

#include "passage_env.h"
#include "velkar/chartdisplay/cursor.h"

namespace {

using namespace PassageTest;

class PassageDemo : public PassageEnv {};

// The vessel's point in the chart picture (the highest plan that holds it).
bool ScreenPoint(const PositionRecord& p, ChartPixelPoint& out) {
  for (int plan = static_cast<int>(p.inside.size()) - 1; plan >= 0; --plan) {
    if (!p.inside[static_cast<size_t>(plan)]) continue;
    out = GenFuncs::ChartPixelToScreen(p.pixels[static_cast<size_t>(plan)]);
    return true;
  }
  return false;
}

// Pixels that differ between two pictures within `radius` of a point.
int Differing(const QImage& a, const QImage& b, const ChartPixelPoint& at, int radius) {
  int n = 0;
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x)
      if (a.valid(x, y) && b.valid(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}

TEST_F(PassageDemo, TheVesselFollowsTheFixesAcrossTheChart) {
  if (!HavePynmea2()) GTEST_SKIP() << "python3-nmea2 is not installed";
  const std::string log = std::string(DEMO_DATA_DIR) + "/passage.nmea";
  const auto expected = LogFixes(log);
  ASSERT_GT(expected.size(), 1000u);
  ASSERT_TRUE(MakePorts());
  StartOnTheDemoChart();
  // Connecting: a second or two of updates without a fix.
  RunFor(1500);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples.front().mode, 3);
  EXPECT_EQ(samples.front().status, "No GPS Signal");

  // Pictures at the start, the middle and the end of the passage.
  std::vector<QImage> pictures;
  std::vector<PositionRecord> pictured;
  size_t fixes = 0;
  onSample = [&](const Sample& s) {
    if (s.mode != 2) return;
    ++fixes;
    if (fixes == 1 || fixes == 60) {
      pictures.push_back(Picture());
      pictured.push_back(s.position);
    }
  };
  Play(log, 800);
  RunFor(30000, [&] { return player->state() == QProcess::NotRunning; });
  ASSERT_EQ(player->state(), QProcess::NotRunning) << "the replay did not end";
  RunFor(1500);  // the last sentences taken
  pictures.push_back(Picture());
  pictured.push_back(samples.back().position);

  // 3 -> 2 with "RAW GPS", and GPS mode from then on.
  size_t first = 0;
  while (first < samples.size() && samples[first].mode == 3) ++first;
  ASSERT_LT(first, samples.size());
  EXPECT_EQ(samples[first].status, "RAW GPS");
  size_t compared = 0;
  const Chart::State& chart = Chart::S();
  const auto& plans = chart.header.plans;
  ASSERT_GE(plans.size(), 2u);
  double lastX = -1e9;
  double worst = 0;
  for (size_t i = first; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    ASSERT_EQ(s.mode, 2) << "update " << i;
    EXPECT_EQ(s.status, "RAW GPS");
    // The WGS84 position is that of the fix with the vessel's fix time.
    const long centis = std::lround(s.fixTime * 8640000.0);
    const auto it = expected.find(centis);
    ASSERT_NE(it, expected.end()) << "no fix at " << centis;
    EXPECT_NEAR(s.position.wgs84.lat / 60.0, it->second.first * 60.0, 0.0001) << "update " << i;
    EXPECT_NEAR(s.position.wgs84.lon / 60.0, it->second.second * 60.0, 0.0001) << "update " << i;
    ++compared;
    // Its chart-datum pair is shifted by the datum shift of the plan it is on.
    int plan = -1;
    for (size_t p = 0; p < s.position.inside.size(); ++p)
      if (s.position.inside[p]) plan = static_cast<int>(p);
    ASSERT_GE(plan, 0) << "update " << i << " on no plan";
    const WGS84ShiftRecord& shift = plans[static_cast<size_t>(plan)].wgs84;
    ASSERT_EQ(shift.present, 1);
    // The chart-datum pair comes back through the plan's full-resolution
    // pixel: within one pixel (under 0.3" of arc on the main plan) of the shift.
    const double dLat = s.position.chartDatum.lat - s.position.wgs84.lat - shift.latMinutes * 60.0;
    const double dLon = s.position.chartDatum.lon - s.position.wgs84.lon - shift.lonMinutes * 60.0;
    EXPECT_LT(std::fabs(dLat), 0.3) << "update " << i;
    EXPECT_LT(std::fabs(dLon), 0.3) << "update " << i;
    worst = std::max({worst, std::fabs(dLat), std::fabs(dLon)});
    // The passage runs from west to east: the point on the main plan advances.
    if (s.position.inside.size() > 0 && s.position.inside[0]) {
      EXPECT_GE(s.position.pixels[0].x, lastX) << "update " << i;
      lastX = s.position.pixels[0].x;
    }
  }
  EXPECT_GT(compared, 20u);
  std::printf("passage: %zu updates compared against python3-nmea2; datum shift within %.3f\"\n", compared, worst);
  // The passage ends in the PORT ALDER inset: plan 1 holds it, at a pixel of
  // the inset's panel (1770, 1090 to 2460, 1700 on the sheet). The main plan
  // shows the harbour too, away from the inset's panel, so it holds it as well.
  const PositionRecord& end = samples.back().position;
  ASSERT_EQ(end.inside.size(), plans.size());
  EXPECT_TRUE(end.inside[1]);
  EXPECT_TRUE(end.pixels[1].x > 1770 && end.pixels[1].x < 2460) << end.pixels[1].x;
  EXPECT_TRUE(end.pixels[1].y > 1090 && end.pixels[1].y < 1700) << end.pixels[1].y;
  EXPECT_FALSE(samples[first].position.inside[1]);  // the start is out at sea
  EXPECT_EQ(samples.back().fixTime, (std::prev(expected.end())->first) / 8640000.0);

  // The pictures of the start, the middle and the end, beside the build.
  ASSERT_EQ(pictures.size(), 3u);
  const char* names[] = {"start", "middle", "end"};
  for (size_t i = 0; i < 3; ++i)
    pictures[i].save(QString(TEST_BINARY_DIR) + "/vessel_passage_" + names[i] + ".png");

  ASSERT_TRUE(VesselViewServices::H().DrawVessel) << "no vessel drawing installed";
  // PicMain shows the boat where the vessel is placed, and bare chart where
  // it was: the same view redrawn without the boat.
  const QImage withBoat = Picture();
  auto drawer = VesselViewServices::H().DrawVessel;
  VesselViewServices::H().DrawVessel = nullptr;
  ChartDisplay::RedrawChartView();
  const QImage bare = Picture();
  VesselViewServices::H().DrawVessel = drawer;
  ChartDisplay::RedrawChartView();
  ChartPixelPoint now{}, before{};
  ASSERT_TRUE(ScreenPoint(end, now));
  ASSERT_TRUE(ScreenPoint(pictured[0], before));
  EXPECT_GT(Differing(withBoat, bare, now, 6), 0) << "no boat at " << now.x << "," << now.y;
  if (std::hypot(double(now.x - before.x), double(now.y - before.y)) > 60) {
    EXPECT_EQ(Differing(withBoat, bare, before, 4), 0) << "a boat left at " << before.x << "," << before.y;
  }
  // At the start the boat was drawn at the start.
  EXPECT_GT(Differing(pictures[0], bare, before, 6), 0);
}

}  // namespace
