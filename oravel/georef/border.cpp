#include "oravel/georef/border.h"

#include <algorithm>
#include <cmath>

namespace Oravel {

namespace {

constexpr double kDegreesToRadians = 0.017453292519944444;
constexpr double kTestLineEndX = 9999999.0;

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

bool SegmentsCross(const BorderVertex& s1, const BorderVertex& s2, const BorderVertex& t1,
                   const BorderVertex& t2) {
  return Straddles(s1, s2, t1, t2) && Straddles(t1, t2, s1, s2);
}

}  // namespace

int PointInBorder(double x, double y, const BorderVertex* vertices, int count) {
  if (!vertices || count < 3) return 0;
  int lowest = 0;
  for (int i = 1; i < count; ++i) {
    if (vertices[i].y < vertices[lowest].y ||
        (vertices[i].y == vertices[lowest].y && vertices[i].x < vertices[lowest].x))
      lowest = i;
  }
  // Places 1..count from the lowest vertex round; place 0 closes the ring.
  std::vector<BorderVertex> ring(static_cast<size_t>(count) + 1);
  for (int i = 0; i < count; ++i) ring[i + 1] = vertices[(lowest + i) % count];
  ring[0] = ring[count];

  const BorderVertex t1{x, y};
  const BorderVertex t2{kTestLineEndX, y + 1.0};
  int crossings = 0;
  int j = 0;
  for (int i = 1; i <= count; ++i) {
    if (SegmentsCross(ring[i], ring[i], t1, t2)) continue;  // vertex on the test line
    if (SegmentsCross(ring[i], ring[j], t1, t2)) ++crossings;
    j = i;
  }
  return crossings % 2;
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
  std::vector<BorderVertex> vertices;
  for (int z = 0; z < count; ++z) {
    const auto& border = plan.zones[z].border;
    vertices.clear();
    for (const auto& p : border) vertices.push_back({p.lon, p.lat});
    if (PointInBorder(lon, lat, vertices.data(), static_cast<int>(vertices.size()))) return 1;
  }
  return 0;
}

int PixelInPlan(const ChartPlan& plan, int32_t x, int32_t y) {
  const int count = std::min(plan.zoneCount, kPlanMaxZones);
  std::vector<BorderVertex> vertices;
  for (int z = 0; z < count; ++z) {
    const auto& border = plan.zones[z].border;
    vertices.clear();
    for (const auto& p : border) vertices.push_back({double(p.x), double(p.y)});
    if (PointInBorder(x, y, vertices.data(), static_cast<int>(vertices.size()))) return 1;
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
