// Placing positions on the plans of kit charts: an inset drawn over the
// area it enlarges, overlapping plans, a chart whose first plan is 1, datum
// shifts; and the full-resolution view centred on a placed position.
#include <gtest/gtest.h>

#include <cmath>

#include "view_env.h"

namespace {

GeoPosition Seconds(const ChartKit::LatLon& p) { return {p.lon * 3600.0, p.lat * 3600.0}; }

class PositionsTest : public ChartViewEnv {
 protected:
  // 1024 x 768, plan 0 the whole chart; plan 1 an inset in the panel
  // (600, 400) - (1000, 740) showing at twice the scale the area around
  // plan 0's pixel (800, 570), which lies on the main panel under the inset.
  ChartKit::ChartDescription InsetChart() {
    ChartKit::ChartDescription c = ChartKit::SampleChart("4200", 1024, 768, {"Main", "Harbour"});
    m_main = c.plans[0].zones[0].projection;
    m_inset = m_main;
    m_inset.reference = m_main.ToLatLon(QPointF(800, 570));
    m_inset.referencePixel = QPointF(800, 570);
    m_inset.pixelsPerNm = 2 * m_main.pixelsPerNm;
    c.plans[0].zones[0].wgs84ShiftMinutes = m_shift;
    ChartKit::ZoneDescription& z = c.plans[1].zones[0];
    z.projection = m_inset;
    z.border = {m_inset.ToLatLon(QPointF(600, 400)), m_inset.ToLatLon(QPointF(1000, 400)),
                m_inset.ToLatLon(QPointF(1000, 740)), m_inset.ToLatLon(QPointF(600, 740))};
    z.wgs84ShiftMinutes = m_shift;
    return c;
  }
  // WGS84 = chart datum - shift.
  GeoPosition ToWgs84(const ChartKit::LatLon& chartDatum) const {
    return Seconds({chartDatum.lat - m_shift.lat / 60, chartDatum.lon - m_shift.lon / 60});
  }
  static CursorRecord Pointer(const GeoPosition& chartDatum) {
    CursorRecord c;
    c.chartDatum = chartDatum;
    c.wgs84 = GeoPosition{1, 2};
    return c;
  }
  ChartKit::Projection m_main, m_inset;
  ChartKit::LatLon m_shift{0.06, -0.09};
};

void ExpectPixel(const PositionRecord& r, size_t plan, QPointF expected) {
  ASSERT_LT(plan, r.pixels.size());
  EXPECT_NEAR(r.pixels[plan].x, expected.x(), 1.0) << "plan " << plan;
  EXPECT_NEAR(r.pixels[plan].y, expected.y(), 1.0) << "plan " << plan;
}

TEST_F(PositionsTest, InsetPositionIsShownInTheInsetOnly) {
  Open(InsetChart());
  const ChartKit::LatLon harbour = m_main.ToLatLon(QPointF(800, 570));
  const ChartKit::LatLon nearHarbour = m_main.ToLatLon(QPointF(850, 540));

  PositionRecord cd;
  ChartDisplay::PlaceChartDatumPosition(cd, Pointer(Seconds(nearHarbour)));
  EXPECT_EQ(cd.inside, (std::vector<bool>{false, true}));
  EXPECT_EQ(cd.pixels[0].x, 0);
  EXPECT_EQ(cd.pixels[0].y, 0);
  ExpectPixel(cd, 1, m_inset.ToPixel(nearHarbour));  // (900, 510) on the inset
  EXPECT_EQ(cd.wgs84.lon, 1);
  EXPECT_EQ(cd.wgs84.lat, 2);

  PositionRecord w;
  w.wgs84 = ToWgs84(nearHarbour);
  ChartDisplay::PlaceWGS84Position(w);
  EXPECT_EQ(w.inside, (std::vector<bool>{false, true}));
  ExpectPixel(w, 1, m_inset.ToPixel(nearHarbour));
  // The chart-datum pair is that of the inset pixel's centre: within a pixel.
  const double pixelSeconds = 3600.0 / 60 / m_inset.pixelsPerNm;
  EXPECT_NEAR(w.chartDatum.lat, nearHarbour.lat * 3600, pixelSeconds);
  EXPECT_NEAR(w.chartDatum.lon, nearHarbour.lon * 3600, 2 * pixelSeconds);

  // The full-resolution view centres on the inset's pixel, not the corner.
  PositionRecord h;
  h.wgs84 = ToWgs84(harbour);
  ChartDisplay::PlaceWGS84Position(h);
  ASSERT_EQ(h.inside, (std::vector<bool>{false, true}));
  Chart::ShowHiResAtPosition(h);
  EXPECT_FALSE(Chart::IsLoResChart());
  EXPECT_NEAR(Centre().x, 800, 1);
  EXPECT_NEAR(Centre().y, 570, 1);
}

TEST_F(PositionsTest, PositionsOnTheMainPanelAndUnderTheInset) {
  Open(InsetChart());
  // On the main panel away from the inset.
  const ChartKit::LatLon open = m_main.ToLatLon(QPointF(200, 200));
  PositionRecord r;
  r.wgs84 = ToWgs84(open);
  ChartDisplay::PlaceWGS84Position(r);
  EXPECT_EQ(r.inside, (std::vector<bool>{true, false}));
  ExpectPixel(r, 0, QPointF(200, 200));
  Chart::ShowHiResAtPosition(r);
  EXPECT_EQ(Centre().x, 200);
  EXPECT_EQ(Centre().y, 200);

  // On the main panel where the inset covers it, outside the inset's area:
  // shown nowhere, and no chart-datum position is kept from before.
  const ChartKit::LatLon hidden = m_main.ToLatLon(QPointF(620, 420));
  r.wgs84 = ToWgs84(hidden);
  r.chartDatum = GeoPosition{111, 222};
  ChartDisplay::PlaceWGS84Position(r);
  EXPECT_EQ(r.inside, (std::vector<bool>{false, false}));
  EXPECT_EQ(r.chartDatum.lon, 0);
  EXPECT_EQ(r.chartDatum.lat, 0);
  PositionRecord cd;
  ChartDisplay::PlaceChartDatumPosition(cd, Pointer(Seconds(hidden)));
  EXPECT_EQ(cd.inside, (std::vector<bool>{false, false}));
  EXPECT_EQ(cd.chartDatum.lat, hidden.lat * 3600);
  // A position on no plan: the view goes to the raster's top-left corner.
  Chart::ShowHiResAtPosition(r);
  EXPECT_EQ(Centre().x, 200);
  EXPECT_EQ(Centre().y, 150);
  // A record never placed on this chart: the view stays where it is.
  Chart::CentreHiResChart({500, 400});
  Chart::ShowHiResAtPosition(PositionRecord{});
  EXPECT_FALSE(Chart::IsLoResChart());
  EXPECT_EQ(Centre().x, 500);
  EXPECT_EQ(Centre().y, 400);
}

TEST_F(PositionsTest, OverlappingPlansMarkTheHigherOne) {
  // Plans 0, 1 (40, 40)-(250, 200) and 2 (300, 220)-(480, 360) share plan 0's projection.
  const ChartKit::ChartDescription c = ThreePlanChart("4000");
  Open(c);
  const ChartKit::Projection& p = c.plans[0].zones[0].projection;
  struct Case {
    QPointF pixel;
    std::vector<bool> inside;
  };
  for (const Case& k : std::vector<Case>{{{100, 100}, {false, true, false}},
                                         {{400, 300}, {false, false, true}},
                                         {{280, 100}, {true, false, false}}}) {
    PositionRecord r;
    ChartDisplay::PlaceChartDatumPosition(r, Pointer(Seconds(p.ToLatLon(k.pixel))));
    EXPECT_EQ(r.inside, k.inside) << k.pixel.x();
    for (size_t i = 0; i < k.inside.size(); ++i)
      if (k.inside[i]) ExpectPixel(r, i, k.pixel);
  }

  // Plan 1 shifts to WGS84 by (0.052', -0.083'): the pixel of a WGS84
  // position is that of WGS84 + shift in chart datum.
  const ChartKit::LatLon at = p.ToLatLon(QPointF(120, 90));
  PositionRecord w;
  w.wgs84 = Seconds({at.lat - 0.052 / 60, at.lon + 0.083 / 60});
  ChartDisplay::PlaceWGS84Position(w);
  EXPECT_EQ(w.inside, (std::vector<bool>{false, true, false}));
  ExpectPixel(w, 1, QPointF(120, 90));
  EXPECT_NEAR(w.chartDatum.lat, at.lat * 3600, 0.5);
  // Plan 2 has no shift: WGS84 numbers are placed as chart datum.
  const GeoPosition same = Seconds(p.ToLatLon(QPointF(350, 300)));
  PositionRecord a, b;
  a.wgs84 = same;
  ChartDisplay::PlaceWGS84Position(a);
  ChartDisplay::PlaceChartDatumPosition(b, Pointer(same));
  ASSERT_EQ(a.inside, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(a.inside, b.inside);
  EXPECT_EQ(a.pixels[2].x, b.pixels[2].x);
  EXPECT_EQ(a.pixels[2].y, b.pixels[2].y);
}

TEST_F(PositionsTest, ChartWhoseFirstPlanIsOneNeverSetsElementZero) {
  ChartKit::ChartDescription c = ThreePlanChart("4100");
  c.firstPlanIsFrame = true;
  Open(c);
  const ChartKit::Projection& p = c.plans[0].zones[0].projection;
  PositionRecord r;
  ChartDisplay::PlaceChartDatumPosition(r, Pointer(Seconds(p.ToLatLon(QPointF(100, 100)))));
  EXPECT_EQ(r.inside, (std::vector<bool>{false, true, false}));
  ChartDisplay::PlaceChartDatumPosition(r, Pointer(Seconds(p.ToLatLon(QPointF(280, 210)))));
  EXPECT_EQ(r.inside, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(r.pixels[0].x, 0);
  // In no plan of such a chart the view shows the top-left corner.
  Chart::ShowHiResAtPosition(r);
  EXPECT_FALSE(Chart::IsLoResChart());
  EXPECT_EQ(Centre().x, 200);
  EXPECT_EQ(Centre().y, 150);
}

TEST_F(PositionsTest, PlacingInOnePlanMarksItAsPlacingInAll) {
  // Every 7th pixel of the three-plan chart, past its edges, on a chart
  // whose plan 0 is shown and on one whose plan 0 is only the frame.
  for (const bool frame : {false, true}) {
    ChartKit::ChartDescription c = ThreePlanChart(frame ? "4100" : "4000");
    c.firstPlanIsFrame = frame;
    Open(c);
    const ChartKit::Projection& p = c.plans[0].zones[0].projection;
    int marked = 0;
    for (int y = -6; y < 400; y += 7)
      for (int x = -6; x < 530; x += 7) {
        PositionRecord all;
        all.wgs84 = Seconds(p.ToLatLon(QPointF(x, y)));
        ChartDisplay::PlaceWGS84Position(all);
        for (int plan = -1; plan <= 3; ++plan) {
          PositionRecord one;
          one.wgs84 = all.wgs84;
          one.chartDatum = GeoPosition{7, 8};
          ChartDisplay::PlaceWGS84PositionInPlan(one, plan);
          ASSERT_EQ(one.inside.size(), all.inside.size());
          for (std::size_t i = 0; i < all.inside.size(); ++i) {
            const bool asked = static_cast<int>(i) == plan && plan >= Chart::GetFirstPlan();
            EXPECT_EQ(one.inside[i], asked && all.inside[i]) << x << ", " << y << " plan " << plan;
            EXPECT_EQ(one.pixels[i].x, one.inside[i] ? all.pixels[i].x : 0);
            EXPECT_EQ(one.pixels[i].y, one.inside[i] ? all.pixels[i].y : 0);
            marked += one.inside[i];
          }
          EXPECT_EQ(one.chartDatum.lon, 7);
        }
      }
    EXPECT_GT(marked, frame ? 1000 : 3000);  // plan 0 of the frame chart is never marked
  }
}

TEST_F(PositionsTest, WithoutAChart) {
  PositionRecord r;
  r.wgs84 = GeoPosition{10, 20};
  r.chartDatum = GeoPosition{30, 40};
  r.inside = {true, false, true};
  r.pixels.resize(3, ChartPixelPoint{5, 6});
  ChartDisplay::PlaceWGS84Position(r);
  EXPECT_EQ(r.inside, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(r.pixels[2].x, 5);
  EXPECT_EQ(r.chartDatum.lat, 40);

  CursorRecord c;
  c.wgs84 = GeoPosition{1, 2};
  c.chartDatum = GeoPosition{3, 4};
  ChartDisplay::PlaceChartDatumPosition(r, c);
  EXPECT_EQ(r.inside, std::vector<bool>{false});
  EXPECT_EQ(r.wgs84.lat, 2);
  EXPECT_EQ(r.chartDatum.lon, 3);

  ChartDisplay::InitPositionPlans(r);
  EXPECT_EQ(r.wgs84.lon, 0);
  EXPECT_EQ(r.chartDatum.lat, 0);
  EXPECT_EQ(r.pixels.size(), 1u);
}

}  // namespace
