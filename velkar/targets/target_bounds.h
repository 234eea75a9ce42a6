// What a target's speed and course may be when another program or a file
// hands them over: a number beyond these is refused like a word, so that no
// absurd value reaches the chart, the console or the predictor.
#pragma once

#include "velkar/foundation/geo_position.h"

namespace Targets {

inline constexpr double kFastestTarget = 1000.0;  // knots

// 0 to 1000 knots.
inline bool IsTargetSpeed(double knots) { return knots >= 0.0 && knots <= kFastestTarget; }
// 0 to 360 degrees.
inline bool IsTargetCourse(double degrees) { return degrees >= 0.0 && degrees <= 360.0; }

}  // namespace Targets
