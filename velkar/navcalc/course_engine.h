// The chart engine's course and distance, reached through its binding.
#pragma once

#include "velkar/navcalc/nav_types.h"

namespace NavCalc {

void EngineCourseDistance(bool greatCircle, const GeoPosition& from, const GeoPosition& to,
                          double& course, double& distance);

}  // namespace NavCalc
