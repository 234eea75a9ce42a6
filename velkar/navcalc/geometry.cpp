#include "velkar/navcalc/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/vbnum.h"

namespace Geometry {

using NavCalc::kDegToRad;
using NavCalc::kRadToDeg;

namespace {
// Relative size below which a cross product is rounding noise.
constexpr double kCollinear = 1e-14;

// Rounds half to even and holds the result within the 32-bit range.
int32_t RoundToPixel(double v) {
  if (std::isnan(v)) return 0;
  const double r = Vb::RoundEven(v);
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Crossing of the segment P0 + t d with E1 + u e; den = d x e.
struct Crossing {
  bool parallel = true;
  bool inside = false;
  double t = 0;
};

Crossing Cross(double px, double py, double dx, double dy, double e1x, double e1y, double ex,
               double ey) {
  Crossing c;
  const double den = dx * ey - dy * ex;
  if (den == 0.0) return c;
  c.parallel = false;
  const double wx = e1x - px, wy = e1y - py;
  c.t = (ey * wx - ex * wy) / den;
  if (c.t >= 0.0 && c.t <= 1.0) {
    const double u = (dy * wx - dx * wy) / den;
    c.inside = u >= 0.0 && u <= 1.0;
  }
  return c;
}
}  // namespace

bool IntersectPixelSegments(const ChartPixelPoint& start, double angle, double length,
                            const PixelEdge& edge, ChartPixelPoint& crossing) {
  // An angle or length that is not a number has no end point: no crossing.
  if (!std::isfinite(angle) || !std::isfinite(length)) {
    crossing = ChartPixelPoint{0, 0};
    return false;
  }
  const double a = angle * kDegToRad;
  const double x0 = start.x, y0 = start.y;
  const double x1 = RoundToPixel(std::cos(a) * length + x0);
  const double y1 = RoundToPixel(y0 - length * std::sin(a));
  const double dx = x1 - x0, dy = y1 - y0;
  const double ex = static_cast<double>(edge.x2) - edge.x1;
  const double ey = static_cast<double>(edge.y2) - edge.y1;
  const Crossing c = Cross(x0, y0, dx, dy, edge.x1, edge.y1, ex, ey);
  if (c.parallel) {
    crossing = ChartPixelPoint{0, 0};
    return false;
  }
  crossing = ChartPixelPoint{RoundToPixel(dx * c.t + x0), RoundToPixel(dy * c.t + y0)};
  return c.inside;
}

int64_t PixelDistance(const ChartPixelPoint& a, const ChartPixelPoint& b) {
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  // Squares of 33-bit differences need more than 64 bits: take the root of
  // the exact sum in long double.
  const long double sum = static_cast<long double>(dx) * dx + static_cast<long double>(dy) * dy;
  return static_cast<int64_t>(Vb::RoundEven(static_cast<double>(std::sqrt(sum))));
}

bool IntersectLatLongSegments(const GeoPosition& first, const GeoPosition& second,
                              const LatLongEdge& edge, GeoPosition& crossing) {
  const double dx = second.lon - first.lon;
  const double dy = second.lat - first.lat;
  const double ex = edge.longitude2 - edge.longitude1;
  const double ey = edge.latitude2 - edge.latitude1;
  const Crossing c =
      Cross(first.lon, first.lat, dx, dy, edge.longitude1, edge.latitude1, ex, ey);
  if (c.parallel) {
    crossing = GeoPosition{0.0, 0.0};
    return false;
  }
  crossing = GeoPosition{dx * c.t + first.lon, dy * c.t + first.lat};
  return c.inside;
}

bool IsPointNearSegment(const ChartPixelPoint& a, const ChartPixelPoint& b,
                        const ChartPixelPoint& p, int32_t tolerance) {
  const int64_t tol = tolerance;
  if (p.x < static_cast<int64_t>(std::min(a.x, b.x)) - tol ||
      p.x > static_cast<int64_t>(std::max(a.x, b.x)) + tol ||
      p.y < static_cast<int64_t>(std::min(a.y, b.y)) - tol ||
      p.y > static_cast<int64_t>(std::max(a.y, b.y)) + tol)
    return false;
  const float dx = static_cast<float>(static_cast<int64_t>(b.x) - a.x);
  const float dy = static_cast<float>(static_cast<int64_t>(b.y) - a.y);
  const float l2 = dx * dx + dy * dy;
  if (l2 < 0.000001f) return false;
  const float wx = static_cast<float>(static_cast<int64_t>(a.x) - p.x);
  const float wy = static_cast<float>(static_cast<int64_t>(a.y) - p.y);
  float t = -(dx * wx + dy * wy) / l2;
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const float cx = wx + dx * t;
  const float cy = wy + dy * t;
  return std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy) <=
         static_cast<double>(tolerance);
}

void PlaneThroughPoints(const SpaceVector& p, const SpaceVector& q, const SpaceVector& r,
                        Plane& plane) {
  const SpaceVector u{p.x - r.x, p.y - r.y, p.z - r.z};
  const SpaceVector w{q.x - r.x, q.y - r.y, q.z - r.z};
  plane.a = u.y * w.z - u.z * w.y;
  plane.b = u.z * w.x - u.x * w.z;
  plane.c = u.x * w.y - u.y * w.x;
  // Points in one line up to the rounding of the cross product (compared
  // with the lengths of the two sides, whatever their size) span no plane:
  // the normal is then 0 rather than rounding noise.
  const double nn = plane.a * plane.a + plane.b * plane.b + plane.c * plane.c;
  const double uu = u.x * u.x + u.y * u.y + u.z * u.z;
  const double ww = w.x * w.x + w.y * w.y + w.z * w.z;
  if (std::sqrt(nn) <= kCollinear * std::sqrt(uu) * std::sqrt(ww)) plane.a = plane.b = plane.c = 0.0;
  plane.d = -(plane.a * p.x + plane.b * p.y + plane.c * p.z);
}

double AngleToPlane(const SpaceVector& v, const Plane& plane) {
  const double nn = plane.a * plane.a + plane.b * plane.b + plane.c * plane.c;
  const double vv = v.x * v.x + v.y * v.y + v.z * v.z;
  // Only a zero normal or a zero vector has no angle: a plane through a
  // short leg has a small normal that is just as good (the two lengths are
  // divided out one at a time, so nothing underflows).
  if (!(nn > 0.0) || !(vv > 0.0)) return 0.0;
  const double s =
      (plane.a * v.x + plane.b * v.y + plane.c * v.z) / (std::sqrt(nn) * std::sqrt(vv));
  // asin(-s): along the normal -90, against it 90.
  if (s >= 1.0) return -90.0;
  if (s <= -1.0) return 90.0;
  return std::atan(-s / std::sqrt(1.0 - s * s)) * kRadToDeg;
}

}  // namespace Geometry
