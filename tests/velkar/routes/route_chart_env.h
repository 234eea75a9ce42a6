// A route fixture with an open chart stand-in: a raster path (so the view
// counts as showing a chart), a pixel size that sets the chart pixel scale,
// the raster drawer replaced, and the route drawer counting the redraws.
#pragma once

#include "velkar/chartdisplay/display_services.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"
#include "routes_env.h"

namespace RouteTest {

class RouteChartEnv : public RouteEnv {
 protected:
  void SetUp() override {
    RouteEnv::SetUp();
    Vessel::Reset();
    VesselHooks::Reset();
    ResetDisplayServices();
    SetScale(1.0F);
    ChartViewServices::H().RedrawChart = [](OravelDc*, const OravelDisplayPoint&, int16_t) {};
    RouteServices::H().DrawRoutes = [this](OravelDc*) { ++redraws; };
  }
  void TearDown() override {
    ResetDisplayServices();
    Vessel::Reset();
    VesselHooks::Reset();
    RouteEnv::TearDown();
  }
  // Full-resolution chart pixels per display pixel: 128 / pixel size, or a
  // low-resolution chart's multiplier / divisor at pixel size 128.
  static void SetScale(float scale) {
    Chart::S().rasterPath = "chart.tif";
    Chart::S().pixelSize = static_cast<int16_t>(128.0F / scale);
  }
  static void SetLowResScale(int16_t multiplier, int16_t divisor) {
    Chart::S().rasterPath = "chart.LOR";
    Chart::S().pixelSize = 128;
    Chart::S().header.lowResMultiplier = multiplier;
    Chart::S().header.lowResDivisor = divisor;
  }
  // A point placed on plan 0 at a pixel.
  static PointRecord PlacedPoint(const std::string& name, int16_t number, int32_t x, int32_t y) {
    PointRecord p = Point(name, number, 180000.0 + y, -5400.0 + x);
    p.Position.inside = {true};
    p.Position.pixels = {ChartPixelPoint{x, y}};
    return p;
  }
  int redraws = 0;
};

}  // namespace RouteTest
