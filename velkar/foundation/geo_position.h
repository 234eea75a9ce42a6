// Positions and chart pixels as the whole main program passes them.
#pragma once

#include <cmath>
#include <cstdint>

// A position in seconds of arc: longitude (east positive) first, then latitude
// (north positive). Files write latitude before longitude.
struct GeoPosition {
  double lon = 0.0;
  double lat = 0.0;
  bool operator==(const GeoPosition&) const = default;
};

// True when the pair (seconds of arc) lies on the globe: latitude within
// 90 degrees, longitude within 180 either way; NaN is never on it. Every
// position read from outside (point files, target feeds) is held to it.
inline bool IsPositionOnGlobe(const GeoPosition& position) {
  return std::fabs(position.lat) <= 324000.0 && std::fabs(position.lon) <= 648000.0;
}

// A point on the full-resolution chart raster: x to the right, y down.
struct ChartPixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const ChartPixelPoint&) const = default;
};
