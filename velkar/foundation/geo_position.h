// Positions and chart pixels as the whole main program passes them.
#pragma once

#include <cstdint>

// A position in seconds of arc: longitude (east positive) first, then latitude
// (north positive). Files write latitude before longitude.
struct GeoPosition {
  double lon = 0.0;
  double lat = 0.0;
  bool operator==(const GeoPosition&) const = default;
};

// A point on the full-resolution chart raster: x to the right, y down.
struct ChartPixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const ChartPixelPoint&) const = default;
};
