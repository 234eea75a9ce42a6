#include "oravel/georef/border.h"

#include <algorithm>
#include <cmath>

namespace Oravel {

namespace {

constexpr double kDegreesToRadians = 0.017453292519944444;
constexpr double kTestLineEndX = 9999999.0;
constexpr double kBoxMargin = 1.0;

double Cross(const BorderVertex& origin, const BorderVertex& a, const BorderVertex& dir) {
  return (a.y - origin.y) * dir.x - (a.x - origin.x) * dir.y;
}

// Product of the sides on which A and B lie of the line P1 -> P2; <= 0 when
// they are on different sides or one is on the line.
bool Straddles(const BorderVertex& p1, const BorderVertex& p2, const BorderVertex& a,
               const BorderVertex& b) {
  const BorderVertex dir{p2.x - p1.x, p2.y - p1.y};
  const double first = Cross(p1, a, dir);
  if (first == 0.0) return true;
  const double second = Cross(p2, b, dir);
  return first * second <= 0.0;
}

// The crossing-parity test over `count` vertices read through `at(i)` (a
// BorderVertex), without copying them. The ring runs from the lowest vertex
// (smallest x among equals) round; a vertex on the test line is passed over,
// so the edge to the next one starts from the vertex before it. An edge
// crosses the test line when each straddles the other's line.
template <typename At>
int BorderParity(double x, double y, int count, At at) {
  if (count < 3) return 0;
  int lowest = 0;
  BorderVertex first = at(0);
  double minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
  for (int i = 1; i < count; ++i) {
    const BorderVertex v = at(i), low = at(lowest);
    if (v.y < low.y || (v.y == low.y && v.x < low.x)) lowest = i;
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  // The test line runs from (x, y) to x = kTestLineEndX, rising by one unit.
  // When the border's box lies wholly to the left of it, or above or below
  // it, no edge meets it; the margin of a unit keeps rounding in the exact
  // test below from mattering.
  if (std::min(x, kTestLineEndX) > maxX + kBoxMargin || y > maxY + kBoxMargin ||
      y + 1.0 + kBoxMargin < minY)
    return 0;

  // Ring place k (1..count) is vertex (lowest + k - 1) mod count; place 0
  // closes the ring with the vertex before the lowest.
  auto ring = [&](int k) { return at((lowest + (k == 0 ? count : k) - 1) % count); };
  const BorderVertex t1{x, y};
  const BorderVertex t2{kTestLineEndX, y + 1.0};
  const BorderVertex along{t2.x - t1.x, t2.y - t1.y};
  // The sides of each vertex seen from both ends of the test line, worked
  // out once for the vertex and for the edge it ends: Straddles(t1, t2, a, b)
  // is the side of a from t1 against the side of b from t2.
  const auto straddlesTestLine = [](double aFromStart, double bFromEnd) {
    return aFromStart == 0.0 || aFromStart * bFromEnd <= 0.0;
  };
  int crossings = 0;
  BorderVertex previous = ring(0);
  double previousFromEnd = Cross(t2, previous, along);
  for (int i = 1; i <= count; ++i) {
    const BorderVertex v = ring(i);
    const double fromStart = Cross(t1, v, along), fromEnd = Cross(t2, v, along);
    // A vertex on the test line is passed over.
    if (Straddles(v, v, t1, t2) && straddlesTestLine(fromStart, fromEnd)) continue;
    if (straddlesTestLine(fromStart, previousFromEnd) && Straddles(v, previous, t1, t2)) ++crossings;
    previous = v;
    previousFromEnd = fromEnd;
  }
  return crossings % 2;
}

}  // namespace

int PointInBorder(double x, double y, const BorderVertex* vertices, int count) {
  if (!vertices) return 0;
  return BorderParity(x, y, count, [vertices](int i) { return vertices[i]; });
}

int GeoInPlan(const ChartPlan& plan, int datum, double lon, double lat) {
  const int count = std::min(plan.zoneCount, kPlanMaxZones);
  if (count <= 0) return 0;
  const int shiftZone = count >= 2 ? ChooseZoneForGeo(plan, lon, lat) : 0;
  const PlanZone& sz = plan.zones[shiftZone];
  if (datum != 0 && sz.hasShift) {
    lon += sz.lonShift;
    lat += sz.latShift;
  }
  for (int z = 0; z < count; ++z) {
    const auto& border = plan.zones[z].border;
    const auto at = [&border](int i) { return BorderVertex{border[i].lon, border[i].lat}; };
    if (BorderParity(lon, lat, static_cast<int>(border.size()), at)) return 1;
  }
  return 0;
}

int PixelInPlan(const ChartPlan& plan, int32_t x, int32_t y) {
  const int count = std::min(plan.zoneCount, kPlanMaxZones);
  for (int z = 0; z < count; ++z) {
    const auto& border = plan.zones[z].border;
    const auto at = [&border](int i) { return BorderVertex{double(border[i].x), double(border[i].y)}; };
    if (BorderParity(x, y, static_cast<int>(border.size()), at)) return 1;
  }
  return 0;
}

int RaySegmentCrossing(int32_t px, int32_t py, double angleDegrees, int32_t ax, int32_t ay,
                       int32_t bx, int32_t by, double range, int32_t& crossX, int32_t& crossY) {
  // Work with y upwards (y' = -y), so the angle turns counter-clockwise on screen.
  const double pX = px, pY = -double(py);
  const double aX = ax, aY = -double(ay);
  const double dx = double(bx) - aX, dy = -double(by) - aY;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0)) return 0;  // zero-length segment
  const double ux = dx / length, uy = dy / length;

  const double theta = angleDegrees * kDegreesToRadians;
  const double sinT = std::sin(theta), cosT = std::cos(theta);
  double t = 0.0, s = 0.0;
  if (std::fabs(sinT) < 1.0e-6) {
    if (uy == 0.0) return 0;  // parallel
    t = (pY - aY) / uy;
    s = (t * ux + aX - pX) / cosT;
  } else if (std::fabs(cosT) < 1.0e-6) {
    if (ux == 0.0) return 0;
    t = (pX - aX) / ux;
    s = (t * uy + aY - pY) / sinT;
  } else {
    const double denominator = ux / cosT - uy / sinT;
    if (denominator == 0.0) return 0;
    t = ((aY - pY) / sinT - (aX - pX) / cosT) / denominator;
    s = t * ux / cosT + (aX - pX) / cosT;
  }
  if (!std::isfinite(t) || !std::isfinite(s)) return 0;
  if (t < 0.0 || t > length || s < 0.0) return 0;
  if (range != 0.0 && s > range) return 0;
  crossX = TruncatePixel(aX + t * ux);
  crossY = TruncatePixel(-(aY + t * uy));
  return 1;
}

}  // namespace Oravel
