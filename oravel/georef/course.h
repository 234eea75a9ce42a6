// Course and distance between two positions on a sphere where one minute of
// arc is one nautical mile. Positions in seconds of arc (east and north
// positive); courses in degrees true; distances in nautical miles.
#pragma once

namespace Oravel {

// Rhumb line, exact on the sphere (meridional parts), the shorter way round
// in longitude.
void RhumbLineCourseDistance(double lon1, double lat1, double lon2, double lat2, double& course,
                             double& distance);
// Great circle: initial course and distance.
void GreatCircleCourseDistance(double lon1, double lat1, double lon2, double lat2, double& course,
                               double& distance);

}  // namespace Oravel
