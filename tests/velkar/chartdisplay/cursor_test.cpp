// Position texts and the pointer on the chart.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view_env.h"

namespace {

using CursorTest = ChartViewEnv;

// Texts as the user sees them, written here in UTF-8.
std::string Shown(const std::string& cp1252) {
  std::string out;
  for (char c : cp1252) {
    if (c == '\xB0')
      out += "°";
    else if (c == '\xB4')
      out += "´";
    else
      out += c;
  }
  return out;
}

struct Texts {
  std::string lat, lon;
};

Texts Format(double latSeconds, double lonSeconds, int16_t mode, int16_t known,
             std::vector<bool> inside = {}) {
  PositionRecord r;
  r.wgs84 = GeoPosition{lonSeconds, latSeconds};
  r.inside = std::move(inside);
  r.pixels.resize(r.inside.size());
  Texts t;
  GenFuncs::FormatLatLong(t.lat, t.lon, r, mode, known);
  return {Shown(t.lat), Shown(t.lon)};
}

TEST_F(CursorTest, FormatLatLongTexts) {
  struct Case {
    double lat, lon;
    int16_t mode, known;
    const char* latText;
    const char* lonText;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {183600, -5400, 1, 1, "51°00.000´N", "1°30.000´W"},
      {183600, -5400, 1, 0, "51°00.000´N *", "1°30.000´W *"},
      {0, 0, 1, 1, "0°00.000´N", "0°00.000´E"},
      {-0.5, 0.5, 1, 1, "0°00.008´S", "0°00.008´E"},
      {180450, -5013, 1, 1, "50°07.500´N", "1°23.550´W"},
      // 50°59.9998' (as a 32-bit float) rounds to a whole degree, never to 60 minutes.
      {183599.9863, -3599.986, 1, 1, "51°00.000´N", "1°00.000´W"},
      // No chart: no shift data in chart datum, so the mark.
      {183600, -5400, 0, 1, "51°00.000´N *", "1°30.000´W *"},
      {nan, 0, 1, 1, "N/A", "N/A"},
      {0, std::numeric_limits<double>::infinity(), 1, 1, "N/A", "N/A"},
  };
  for (const Case& k : cases) {
    const Texts t = Format(k.lat, k.lon, k.mode, k.known);
    EXPECT_EQ(t.lat, k.latText) << k.lat;
    EXPECT_EQ(t.lon, k.lonText) << k.lon;
  }
}

TEST_F(CursorTest, FormatLatLongInChartDatumUsesTheLowestMarkedPlan) {
  Open(ThreePlanChart("4000"));  // shifts: plan 0 (-0.1', 0.2'), plan 1 (0.052', -0.083'), plan 2 none
  EXPECT_EQ(Format(180000, -3600, 0, 1, {false, true, true}).lat, "50°00.052´N");
  EXPECT_EQ(Format(180000, -3600, 0, 1, {false, true, true}).lon, "1°00.083´W");
  EXPECT_EQ(Format(180000, -3600, 0, 1, {false, false, true}).lat, "50°00.000´N *");
  // On no plan: the first plan's shift.
  EXPECT_EQ(Format(180000, -3600, 0, 1, {false, false, false}).lat, "49°59.900´N");
  EXPECT_EQ(Format(180000, -3600, 0, 1, {false, false, false}).lon, "0°59.800´W");
  // WGS84 asked for: no shift whatever the plan.
  EXPECT_EQ(Format(180000, -3600, 1, 1, {false, true, false}).lat, "50°00.000´N");
}

TEST_F(CursorTest, PointerPixelAndScreenRoundTrip) {
  OpenPlain(2048, 1536);
  struct Step {
    int16_t pixelSize;
    bool overview;
    double tolerance;  // pixel -> screen -> pixel, in full-resolution pixels
  };
  for (const Step& s : std::vector<Step>{{128, false, 0}, {256, false, 0}, {64, false, 1}, {128, true, 2}}) {
    SCOPED_TRACE(std::to_string(s.pixelSize) + (s.overview ? " overview" : ""));
    if (s.overview) {
      Chart::ShowLoResChart();
    } else {
      Chart::ShowHiResAtPosition(PositionRecord{});
      Chart::S().pixelSize = s.pixelSize;
      Chart::CentreChartAt(1000 * s.pixelSize / 128, 700 * s.pixelSize / 128, 0);
    }
    for (int32_t sx : {0, 1, 37, 199, 398}) {
      cursorX = sx;
      cursorY = sx / 2 + 3;
      const ChartPixelPoint full = GenFuncs::GetCursorChartPixel();
      const ChartPixelPoint back = GenFuncs::ChartPixelToScreen(full);
      const double scale = Chart::GetChartPixelScale();
      EXPECT_NEAR(full.x, (sx + scrollH) * scale, 0.5);
      // Screen -> pixel -> screen returns within half a display pixel's worth.
      EXPECT_NEAR(back.x, sx, scale > 1 ? 0.5 : 1.0);
      EXPECT_NEAR(back.y, cursorY, scale > 1 ? 0.5 : 1.0);
      const ChartPixelPoint again = GenFuncs::GetCursorChartPixel();
      cursorX = back.x;
      cursorY = back.y;
      const ChartPixelPoint round = GenFuncs::GetCursorChartPixel();
      EXPECT_NEAR(round.x, again.x, s.tolerance + 0.5);
      EXPECT_NEAR(round.y, again.y, s.tolerance + 0.5);
    }
  }
}

TEST_F(CursorTest, PointerPositionThroughThePlanUnderIt) {
  ChartKit::ChartDescription c = ThreePlanChart("4100");
  c.firstPlanIsFrame = true;
  Open(c);
  Chart::CentreHiResChart({0, 0});  // the full raster from its top-left corner
  ASSERT_EQ(scrollH, 0);
  const ChartKit::Projection& p = c.plans[0].zones[0].projection;

  cursorX = 100;
  cursorY = 80;
  CursorRecord r = GenFuncs::GetCursorLatLong();
  EXPECT_EQ(r.plan, 1);
  EXPECT_EQ(r.pixel.x, 100);
  EXPECT_EQ(r.pixel.y, 80);
  const ChartKit::LatLon at = p.ToLatLon(QPointF(100, 80));
  EXPECT_NEAR(r.chartDatum.lat, at.lat * 3600, 0.3);
  EXPECT_NEAR(r.chartDatum.lon, at.lon * 3600, 0.3);
  // WGS84 = chart datum - plan 1's shift (0.052' north, -0.083' east).
  EXPECT_NEAR(r.wgs84.lat, at.lat * 3600 - 0.052 * 60, 0.3);
  EXPECT_NEAR(r.wgs84.lon, at.lon * 3600 + 0.083 * 60, 0.3);

  // Between the plans: none, both positions through the first plan.
  cursorX = 280;
  cursorY = 210;
  r = GenFuncs::GetCursorLatLong();
  EXPECT_EQ(r.plan, -1);
  EXPECT_EQ(r.wgs84.lat, r.chartDatum.lat);
  EXPECT_EQ(r.wgs84.lon, r.chartDatum.lon);
}

}  // namespace
