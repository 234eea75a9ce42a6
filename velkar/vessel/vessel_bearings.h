// The own vessel's bearings in its angle unit (true, magnetic or compass),
// and the course-to-steer command.
#pragma once

#include <cstdint>
#include <string>

namespace Vessel {

// A true bearing in the vessel angle unit, whole degrees 0 to 359.
float ConvertVesselBearing(float bearingTrue);
// The same as three digits ("000", "045", "359").
std::string FormatVesselBearing(float bearingTrue);
// A bearing in the vessel angle unit back to true, whole degrees 0 to 359.
float VesselBearingToTrue(float bearing);
// "°T", "°M" or "°C" followed by `blanks` blanks; "" for any other unit.
std::string VesselBearingUnit(int16_t blanks);

// The "Course to Steer" command for the active target.
void ShowCourseToSteer();

}  // namespace Vessel
