// Plane geometry on chart pixels and positions, and planes through points in
// space. Pure functions without state.
#pragma once

#include <cstdint>

#include "velkar/navcalc/nav_types.h"

namespace Geometry {

using NavCalc::ChartPixelPoint;
using NavCalc::GeoPosition;

// An edge on the chart raster: first point, then second point.
struct PixelEdge {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// An edge between two positions, seconds of arc: longitude then latitude.
struct LatLongEdge {
  double longitude1 = 0, latitude1 = 0, longitude2 = 0, latitude2 = 0;
};

struct SpaceVector {
  double x = 0, y = 0, z = 0;
};

// A x + B y + C z + D = 0; (A, B, C) is the normal.
struct Plane {
  double a = 0, b = 0, c = 0, d = 0;
};

// Does the segment from `start` along the drawing angle (degrees anticlockwise
// from east, y down) for `length` pixels cross `edge`? Both ends count. The
// crossing of the two lines is written whenever they are not parallel (then
// (0, 0)); a crossing beyond the 32-bit range is held at the range's end.
// An angle or length that is not a finite number gives false and (0, 0).
bool IntersectPixelSegments(const ChartPixelPoint& start, double angle, double length,
                            const PixelEdge& edge, ChartPixelPoint& crossing);

// Rounded distance between two pixels, in 64-bit arithmetic.
int64_t PixelDistance(const ChartPixelPoint& a, const ChartPixelPoint& b);

// Does the segment first-second (longitude as x, latitude as y) cross `edge`?
// The crossing is written as for IntersectPixelSegments, unrounded.
bool IntersectLatLongSegments(const GeoPosition& first, const GeoPosition& second,
                              const LatLongEdge& edge, GeoPosition& crossing);

// Is P within `tolerance` pixels of the segment A-B? A segment of zero length
// is never near.
bool IsPointNearSegment(const ChartPixelPoint& a, const ChartPixelPoint& b,
                        const ChartPixelPoint& p, int32_t tolerance);

// The plane through P, Q and R, normal (P - R) x (Q - R); a zero normal when
// the three points lie in one line to the precision of the arithmetic.
void PlaneThroughPoints(const SpaceVector& p, const SpaceVector& q, const SpaceVector& r,
                        Plane& plane);

// Angle in degrees between `v` and the plane, asin(-s) with s the sine on
// the side of the normal: -90 along the normal, 90 against it, 0 for a zero
// vector or normal (however short the vectors otherwise are).
double AngleToPlane(const SpaceVector& v, const Plane& plane);

}  // namespace Geometry
