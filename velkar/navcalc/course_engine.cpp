/*
 * Passes a course and distance request to the chart engine, by great circle or rhumb line, or
 * raises an error when built without the binding.
 */
#include "velkar/navcalc/course_engine.h"

#include "platform/errors.h"

#if defined(NAVCALC_HAVE_ORAVEL_BINDING)
#include "oravel/binding/oravel_binding.h"
#endif

namespace NavCalc {

void EngineCourseDistance(bool greatCircle, const GeoPosition& from, const GeoPosition& to,
                          double& course, double& distance) {
#if defined(NAVCALC_HAVE_ORAVEL_BINDING)
  // Longitude comes first in both positions.
  OravelGeoPosition a{from.lon, from.lat};
  OravelGeoPosition b{to.lon, to.lat};
  if (greatCircle)
    Oravel::CourseDistanceGC(a, b, course, distance);
  else
    Oravel::CourseDistanceRL(a, b, course, distance);
#else
  (void)greatCircle, (void)from, (void)to, (void)course, (void)distance;
  Platform::Raise(48);  // the chart engine is not there
#endif
}

}  // namespace NavCalc
