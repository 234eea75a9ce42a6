// What the benchmarks of the chart view put on the demo chart, shared so that
// the full redraw measures the same routes and targets as their own
// benchmarks: positions placed from a chart pixel of the main plan, 200
// routes of 500 points across a view, and 1,000 AIS targets entered into the
// decoder library by position reports.
#pragma once

#include <QPolygon>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "outside/communications/binding/communications_binding.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/routes/route_table.h"

namespace BenchScenes {

// A position at a chart pixel of the main plan, placed on the open chart.
inline PositionRecord PlacedAt(int x, int y) {
  OravelGeoPosition at{};
  Oravel::GetLatLong(1, 0, at, OravelChartPixelPoint{x, y});
  PositionRecord p;
  p.wgs84 = GeoPosition{at.longitude, at.latitude};
  ChartDisplay::PlaceWGS84Position(p);
  return p;
}

constexpr int kRoutes = 200, kRoutePoints = 500;

// 200 routes of 500 points each as the route table (database "Bench") over
// the width x height view centred on `centre`: zig-zags across the view,
// each route a few pixels below the last, every point with its symbol and
// every tenth with its name; every fortieth route ends in a great circle
// to a point about 3,000 NM away. No route is being entered. Returns the
// legs on the view as polylines, route by route.
inline std::vector<QPolygon> AddRoutes(const ChartPixelPoint& centre, int width, int height) {
  std::vector<QPolygon> polylines;
  auto& st = Routes::S();
  st.RouteDBName = "Bench";
  st.RouteTable.assign(1, RouteRecord());
  const int left = centre.x - width / 2, top = centre.y - height / 2;
  for (int r = 1; r <= kRoutes; ++r) {
    RouteRecord route;
    route.Number = static_cast<int16_t>(r);
    route.Name = "R" + std::to_string(r);
    route.Displayed = -1;
    route.Colour = static_cast<int16_t>(r % 16);
    route.PointCount = kRoutePoints;
    route.Points.resize(1);
    route.Legs.resize(kRoutePoints + 1);
    QPolygon polyline;
    for (int i = 1; i <= kRoutePoints; ++i) {
      const int x = left + 20 + (i - 1) * (width - 40) / kRoutePoints;
      const int y = top + 20 + (r * 5) % (height - 60) + ((i % 2) ? 0 : 30);
      PointRecord p;
      p.Name = "R" + std::to_string(r) + ".WP" + std::to_string(i);
      p.Number = static_cast<int16_t>(i);
      p.LabelMode = i % 10 == 0 ? 1 : 0;
      p.Position = PlacedAt(x, y);
      route.Points.push_back(p);
      const ChartPixelPoint v = GenFuncs::ChartPixelToScreen(ChartPixelPoint{x, y});
      polyline << QPoint(v.x, v.y);
    }
    // 50 degrees of latitude south of the last point.
    if (r % 40 == 0) {
      PointRecord& last = route.Points.back();
      last.Position.wgs84.lat -= 50.0 * 3600.0;
      ChartDisplay::PlaceWGS84Position(last.Position);
      route.Legs[kRoutePoints - 1].LegType = -1;
    }
    for (int j = 1; j < kRoutePoints; ++j) Routes::ComputeLeg(route, j);
    st.RouteTable.push_back(std::move(route));
    polylines.push_back(std::move(polyline));
  }
  st.RouteCount = kRoutes;
  return polylines;
}

// A position report (message type 1) as the sentence a transponder sends.
class AisBits {
 public:
  void Put(int64_t value, int length) {
    for (int i = length - 1; i >= 0; --i) m_bits.push_back(static_cast<char>((value >> i) & 1));
  }
  std::string Sentence() const {
    std::string payload;
    for (std::size_t i = 0; i + 6 <= m_bits.size(); i += 6) {
      int v = 0;
      for (std::size_t k = 0; k < 6; ++k) v = (v << 1) | m_bits[i + k];
      payload.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    const std::string body = "AIVDM,1,1,,A," + payload + ",0";
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "!" + body + tail;
  }

 private:
  std::vector<char> m_bits;
};

inline std::string PositionReport(uint32_t mmsi, double lat, double lon, int heading, int speedTenths,
                                  int courseTenths) {
  AisBits b;
  b.Put(1, 6);
  b.Put(0, 2);
  b.Put(mmsi, 30);
  b.Put(0, 4);  // under way using engine
  b.Put(0, 8);  // turn
  b.Put(speedTenths, 10);
  b.Put(1, 1);  // high accuracy
  b.Put(static_cast<int64_t>(lon * 600000.0) & 0xFFFFFFF, 28);
  b.Put(static_cast<int64_t>(lat * 600000.0) & 0x7FFFFFF, 27);
  b.Put(courseTenths, 12);
  b.Put(heading, 9);
  b.Put(30, 6);              // second
  b.Put(0, 2 + 3 + 1 + 19);  // manoeuvre, spare, RAIM, radio
  return b.Sentence();
}

constexpr int kAisTargets = 1000;

// 1,000 targets in a grid over the chart's main plan, the decoder's table
// cleared first: nine in ten with a heading (hulls), the rest at rest
// without one (circles). True when the decoder holds all of them.
inline bool AddAisTargets() {
  Communications::ClearAis();
  for (int i = 0; i < kAisTargets; ++i) {
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{200 + (i % 40) * 50, 200 + (i / 40) * 60});
    const bool moving = i % 10 != 0;
    Communications::DecodeAIS(PositionReport(244000000u + static_cast<uint32_t>(i), g.latitude / 3600.0,
                                             g.longitude / 3600.0, moving ? (i * 7) % 360 : 511, moving ? 85 : 0,
                                             moving ? (i * 7) % 3600 : 3600));
  }
  return Communications::GetNoAisTargets() == kAisTargets;
}

}  // namespace BenchScenes
