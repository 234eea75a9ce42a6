// Placing positions on the open chart's plans.
#include <cstddef>

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"

namespace ChartDisplay {

namespace {

OravelGeoPosition ToEngine(const GeoPosition& p) { return {p.lon, p.lat}; }

// Both arrays sized to plans 0 .. last, every flag false, every point (0, 0).
void ClearPlans(PositionRecord& record) {
  const int last = Chart::GetLastPlan();
  const std::size_t count = last >= 0 ? static_cast<std::size_t>(last) + 1 : 0;
  record.inside.assign(count, false);
  record.pixels.assign(count, ChartPixelPoint{});
}

// True when the pixel lies in a plan above `plan`.
bool InHigherPlan(int16_t plan, const OravelChartPixelPoint& pixel) {
  for (int j = plan + 1; j <= Chart::GetLastPlan(); ++j)
    if (Oravel::IsChartPtInPlan(static_cast<int16_t>(j), pixel) != 0) return true;
  return false;
}

// Marks the plan when it shows the position given in `datum` (the position
// lies in it and its pixel there in no higher plan); true when marked.
bool MarkPlan(PositionRecord& record, int16_t datum, int16_t plan, const OravelGeoPosition& at,
              OravelChartPixelPoint& pixel) {
  if (Oravel::IsLatLongInPlan(datum, plan, at) == 0) return false;
  Oravel::GetPixelPt(datum, plan, at, pixel);
  if (InHigherPlan(plan, pixel)) return false;
  const auto p = static_cast<std::size_t>(plan);
  record.inside[p] = true;
  record.pixels[p] = ChartPixelPoint{pixel.x, pixel.y};
  return true;
}

// Marks each plan that shows the position given in `datum`; calls `marked`
// for each marked plan in ascending order.
template <class F>
void MarkPlans(PositionRecord& record, int16_t datum, const GeoPosition& position, F&& marked) {
  const OravelGeoPosition at = ToEngine(position);
  for (int i = Chart::GetFirstPlan(); i <= Chart::GetLastPlan(); ++i) {
    const auto plan = static_cast<int16_t>(i);
    OravelChartPixelPoint pixel{};
    if (MarkPlan(record, datum, plan, at, pixel)) marked(plan, pixel);
  }
}

}  // namespace

void InitPositionPlans(PositionRecord& record) {
  record.wgs84 = GeoPosition{};
  record.chartDatum = GeoPosition{};
  ClearPlans(record);
}

void PlaceWGS84Position(PositionRecord& record) {
  if (Chart::IsNoChart()) return;
  ClearPlans(record);
  bool found = false;
  MarkPlans(record, 1, record.wgs84, [&](int16_t plan, const OravelChartPixelPoint& pixel) {
    if (found) return;
    OravelGeoPosition datum{};
    Oravel::GetLatLong(0, plan, datum, pixel);
    record.chartDatum = GeoPosition{datum.longitude, datum.latitude};
    found = true;
  });
  // A position on no plan has no chart-datum position on this chart.
  if (!found) record.chartDatum = GeoPosition{};
}

void PlaceWGS84PositionInPlan(PositionRecord& record, int16_t plan) {
  if (Chart::IsNoChart()) return;
  ClearPlans(record);
  if (plan < Chart::GetFirstPlan() || plan > Chart::GetLastPlan()) return;
  OravelChartPixelPoint pixel{};
  MarkPlan(record, 1, plan, ToEngine(record.wgs84), pixel);
}

void PlaceChartDatumPosition(PositionRecord& record, const CursorRecord& cursor) {
  ClearPlans(record);
  record.wgs84 = cursor.wgs84;
  record.chartDatum = cursor.chartDatum;
  if (Chart::IsNoChart()) return;
  MarkPlans(record, 0, record.chartDatum, [](int16_t, const OravelChartPixelPoint&) {});
}

int16_t HighestMarkedPlan(const PositionRecord& record) {
  for (int i = Chart::GetLastPlan(); i >= Chart::GetFirstPlan(); --i) {
    const auto p = static_cast<std::size_t>(i);
    if (p < record.inside.size() && record.inside[p]) return static_cast<int16_t>(i);
  }
  return -1;
}

}  // namespace ChartDisplay
