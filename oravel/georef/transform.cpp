// Polynomial transforms of a plan's zones between positions and pixels.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "oravel/georef/plan.h"

namespace Oravel {

namespace {

// Both conditions are needed: a WGS84 request on a zone without hasShift falls back to that zone's
// chart-datum coefficients.
bool ZoneUsesWgs84(const PlanZone& zone, int datum) { return datum != 0 && zone.hasShift; }

const PlanZone* ZoneAt(const ChartPlan& plan, int zone) {
  if (zone < 0 || zone >= kPlanMaxZones) return nullptr;
  return &plan.zones[zone];
}

}  // namespace

// Evaluates two polynomials over the same shifted inputs. The first uses 10 terms up to the third
// degree with coefficients 0 to 9; the second uses 12 terms with coefficients 10 to 21, adding the
// fourth and fifth powers of y.
void ApplyCoefficientSet(const PlanCoefficientSet& set, double u, double v, double& first,
                         double& second) {
  // Offsets and coefficients are split into a high and a low part. The high part goes first so
  // that the large digits cancel before the small remainder is subtracted; merging both into one
  // double beforehand could round the low part away.
  double x = u - set.firstInputOffset.high;
  x -= set.firstInputOffset.low;
  double y = v - set.secondInputOffset.high;
  y -= set.secondInputOffset.low;

  const double x2 = x * x;
  const double y2 = y * y;
  const double terms[12] = {1.0,    x,      y,      x2,          x * y,        y2,
                            x2 * x, x2 * y, x * y2, y2 * y, y2 * y2, y2 * y2 * y};

  double sum = 0.0;
  for (int k = 0; k < 10; ++k) sum += set.high[k] * terms[k];
  for (int k = 0; k < 10; ++k) sum += set.low[k] * terms[k];
  sum += set.firstOutputOffset.high;
  sum += set.firstOutputOffset.low;
  first = sum;

  sum = 0.0;
  for (int k = 0; k < 12; ++k) sum += set.high[10 + k] * terms[k];
  for (int k = 0; k < 12; ++k) sum += set.low[10 + k] * terms[k];
  sum += set.secondOutputOffset.high;
  sum += set.secondOutputOffset.low;
  second = sum;
}

int32_t TruncatePixel(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // The limits are tested before the cast because converting a double outside the int32_t range is
  // undefined in C++. So 3e9 gives 2147483647, and infinities are clamped too.
  if (truncated < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (truncated > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(truncated);
}

// Halves go away from zero: 2.5 becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3. NaN ends
// as 0.
int32_t RoundPixel(double value) { return TruncatePixel(value <= 0.0 ? value - 0.5 : value + 0.5); }

namespace {

// The first zone whose border box (bounds included) holds (u, v), `coords`
// giving the two coordinates of a border point; else 0.
template <typename Coords>
int ChooseZone(const ChartPlan& plan, double u, double v, Coords coords) {
  // A single zone is used wherever the point lies, so its border is not examined.
  if (plan.zoneCount < 2) return 0;
  const int count = std::min(plan.zoneCount, kPlanMaxZones);
  for (int z = 0; z < count; ++z) {
    const auto& border = plan.zones[z].border;
    if (border.empty()) continue;
    auto [minU, minV] = coords(border[0]);
    double maxU = minU, maxV = minV;
    for (const auto& p : border) {
      const auto [pu, pv] = coords(p);
      minU = std::min(minU, pu);
      maxU = std::max(maxU, pu);
      minV = std::min(minV, pv);
      maxV = std::max(maxV, pv);
    }
    // Where boxes overlap, the lower index wins. The box is tested, not the border's outline, so a
    // point outside the outline can still match.
    if (u >= minU && u <= maxU && v >= minV && v <= maxV) return z;
  }
  return 0;
}

}  // namespace

int ChooseZoneForGeo(const ChartPlan& plan, double lon, double lat) {
  return ChooseZone(plan, lon, lat,
                    [](const PlanBorderPoint& p) { return std::pair<double, double>{p.lon, p.lat}; });
}

int ChooseZoneForPixel(const ChartPlan& plan, double px, double py) {
  return ChooseZone(plan, px, py, [](const PlanBorderPoint& p) {
    return std::pair<double, double>{double(p.x), double(p.y)};
  });
}

void PixelToGeo(const ChartPlan& plan, int datum, int zone, double px, double py, double& lon,
                double& lat) {
  if (zone == kAnyZone) zone = ChooseZoneForPixel(plan, px, py);
  const PlanZone* z = ZoneAt(plan, zone);
  // A zone number out of range gives 0, 0, which the caller cannot tell from a real position.
  if (!z) {
    lon = lat = 0.0;
    return;
  }
  const auto& set = z->sets[ZoneUsesWgs84(*z, datum) ? kSetPixelToGeoWgs84 : kSetPixelToGeoChartDatum];
  ApplyCoefficientSet(set, px, py, lon, lat);
}

void GeoToPixel(const ChartPlan& plan, int datum, int zone, double lon, double lat, int32_t& x,
                int32_t& y) {
  if (zone == kAnyZone) zone = ChooseZoneForGeo(plan, lon, lat);
  const PlanZone* z = ZoneAt(plan, zone);
  if (!z) {
    x = y = 0;
    return;
  }
  const auto& set = z->sets[ZoneUsesWgs84(*z, datum) ? kSetGeoToPixelWgs84 : kSetGeoToPixelChartDatum];
  double fx = 0.0, fy = 0.0;
  ApplyCoefficientSet(set, lon, lat, fx, fy);
  x = RoundPixel(fx);
  y = RoundPixel(fy);
}

double PixelsPerNM(const ChartPlan& plan) {
  // A plan without zones (or with no usable scale) has no pixel size: the
  // same neutral 1.0 as when no chart is open.
  const int count = std::min(plan.zoneCount, kPlanMaxZones);
  if (count <= 0) return 1.0;
  double sum = 0.0;
  for (int z = 0; z < count; ++z) sum += plan.zones[z].latScale;
  const double mean = sum / count;
  // Dividing by a zero or non-finite mean would give no usable size. Otherwise a mean of 0.5, for
  // example, gives 120 pixels.
  if (!(std::isfinite(mean)) || mean == 0.0) return 1.0;
  return 60.0 / mean;
}

}  // namespace Oravel
