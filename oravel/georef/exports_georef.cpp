// The engine's exports for georeferencing, plan borders, and course and
// distance. Conversions and border tests act on the plans of the open chart.
#include "oravel/chart_object.h"
#include "oravel/georef/border.h"
#include "oravel/georef/course.h"
#include "oravel/georef/plan.h"
#include "oravel/oravel.h"

namespace {

// The result is null when no chart is open or PlanAt gives none, so callers test it before use.
// They borrow the plan and must not free it.
const Oravel::ChartPlan* OpenPlan(int16_t plan) {
  const Oravel::ChartObject& chart = Oravel::TheChart();
  if (!chart.IsOpen()) return nullptr;
  return chart.PlanAt(plan);
}

}  // namespace

extern "C" {

// On a null plan or argument the position stays as the caller left it, and nothing reports the
// failure.
void GetLatLong(int16_t datum, int16_t plan, OravelGeoPosition* position,
                const OravelChartPixelPoint* pixel) {
  const Oravel::ChartPlan* p = OpenPlan(plan);
  if (!p || !position || !pixel) return;
  Oravel::PixelToGeo(*p, datum, Oravel::kAnyZone, pixel->x, pixel->y, position->longitude,
                     position->latitude);
}

// The result is in whole pixels, so going back through GetLatLong need not give the starting
// position exactly.
void GetPixelPt(int16_t datum, int16_t plan, const OravelGeoPosition* position,
                OravelChartPixelPoint* pixel) {
  const Oravel::ChartPlan* p = OpenPlan(plan);
  if (!p || !position || !pixel) return;
  Oravel::GeoToPixel(*p, datum, Oravel::kAnyZone, position->longitude, position->latitude,
                     pixel->x, pixel->y);
}

// A plan without zones or scale also gives 1.0, so that value does not show whether a chart is
// open.
double GetPixelsPerNM(int16_t plan) {
  const Oravel::ChartPlan* p = OpenPlan(plan);
  if (!p) return 1.0;
  return Oravel::PixelsPerNM(*p);
}

// A result of 0 means outside the borders or no plan to test. The datum shift moves copies, not
// the caller's position.
int32_t IsLatLongInPlan(int16_t datum, int16_t plan, const OravelGeoPosition* position) {
  const Oravel::ChartPlan* p = OpenPlan(plan);
  if (!p || !position) return 0;
  return Oravel::GeoInPlan(*p, datum, position->longitude, position->latitude);
}

// No datum is taken because border pixels are worked out through the chart-datum set when the plan
// is parsed.
int32_t IsChartPtInPlan(int16_t plan, const OravelChartPixelPoint* pixel) {
  const Oravel::ChartPlan* p = OpenPlan(plan);
  if (!p || !pixel) return 0;
  return Oravel::PixelInPlan(*p, pixel->x, pixel->y);
}

// From (0, 0) at angle 0, the segment (10, -5) to (10, 5) is met at (10, 0), 10 pixels away; range
// 5 gives 0, range 0 sets no limit.
int32_t LineIntersectChartPt(const OravelChartPixelPoint* start, double angle,
                             const OravelChartPixelPoint* endA, const OravelChartPixelPoint* endB,
                             OravelChartPixelPoint* crossing, double range) {
  if (!start || !endA || !endB || !crossing) return 0;
  int32_t x = 0, y = 0;
  if (!Oravel::RaySegmentCrossing(start->x, start->y, angle, endA->x, endA->y, endB->x, endB->y,
                                  range, x, y))
    return 0;
  // Written only after a hit, so a miss keeps the caller's earlier point.
  crossing->x = x;
  crossing->y = y;
  return 1;
}

// Needs no open chart. From 0, 0 to longitude 3600 seconds on the equator gives course 90 and
// distance 60.
void CourseDistanceRL(const OravelGeoPosition* from, const OravelGeoPosition* to, double* course,
                      double* distance) {
  if (!from || !to || !course || !distance) return;
  Oravel::RhumbLineCourseDistance(from->longitude, from->latitude, to->longitude, to->latitude,
                                  *course, *distance);
}

// The course holds only at the start. Due north from the equator gives 0 here but 360 from
// CourseDistanceRL.
void CourseDistanceGC(const OravelGeoPosition* from, const OravelGeoPosition* to, double* course,
                      double* distance) {
  if (!from || !to || !course || !distance) return;
  Oravel::GreatCircleCourseDistance(from->longitude, from->latitude, to->longitude, to->latitude,
                                    *course, *distance);
}

}  // extern "C"
