// Whether a point lies inside a plan's borders, and where a ray from a chart
// pixel meets a segment.
#pragma once

#include <cstdint>
#include <vector>

#include "oravel/georef/plan.h"

namespace Oravel {

struct BorderVertex {
  double x = 0.0;
  double y = 0.0;
};

// Crossing-parity test of (x, y) against the closed polygon of `count`
// vertices. Fewer than three vertices contain nothing.
int PointInBorder(double x, double y, const BorderVertex* vertices, int count);

// The plan's border tests. `datum` non-zero: the position is WGS84 and is
// moved by the shift of its zone (when that zone has one) before the test.
int GeoInPlan(const ChartPlan& plan, int datum, double lon, double lat);
int PixelInPlan(const ChartPlan& plan, int32_t x, int32_t y);

// Ray from (px, py) at `angleDegrees` (counter-clockwise from +x as seen on
// the screen, y down) against the segment A-B. Found (1) when it meets the
// segment at distance s >= 0 along the ray, and s <= range unless range is
// 0; the crossing is then written (truncated toward zero). A zero-length
// segment or a ray parallel to it never meets it.
int RaySegmentCrossing(int32_t px, int32_t py, double angleDegrees, int32_t ax, int32_t ay,
                       int32_t bx, int32_t by, double range, int32_t& crossX, int32_t& crossY);

}  // namespace Oravel
