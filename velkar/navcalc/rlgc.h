// Courses and distances, dead reckoning and positions by range and bearing.
// Pure functions without state.
#pragma once

#include <optional>

#include "velkar/navcalc/nav_types.h"

namespace RLGC {

using NavCalc::GeoPosition;

// Course (degrees true) and distance (nautical miles) from one position to
// another, by great circle when `greatCircle` is true, else by rhumb line,
// as the chart engine computes them. A missing chart engine raises
// Platform::VbError 48 (or 453) to the caller.
void CourseDistance(bool greatCircle, const GeoPosition& from, const GeoPosition& to,
                    double& course, double& distance);

// The position reached from `from` after `seconds` at `speed` knots on
// `course` degrees true: rhumb-line dead reckoning with mid-latitude scaling.
// A latitude driven past a pole comes back on the far meridian; the longitude
// is kept within -648000..648000 seconds of arc. An argument that is not a
// finite number raises Platform::VbError 5.
GeoPosition DeadReckon(const GeoPosition& from, double course, double speed, float seconds);

// The position `distance` nautical miles from `from` along the great circle
// that leaves it on `course` degrees true, on the chart engine's sphere (one
// minute of arc a nautical mile): the direct solution, exact at any distance,
// across the antimeridian and over a pole. At a pole the course is taken from
// the meridian of the start's longitude. An argument that is not a finite
// number raises Platform::VbError 5.
GeoPosition GreatCirclePosition(const GeoPosition& from, double course, double distance);

// Longitude and latitude in radians.
struct RadianPosition {
  double lon = 0.0;
  double lat = 0.0;
};

// The position at `range` metres and `bearing` radians true from `from` on
// the WGS84 ellipsoid (series solution of the direct problem, for short
// lines). The longitude comes back within -pi..pi; lines across or beside a
// pole end on the right meridian. A result that is not a number (an argument
// that is not one) raises Platform::VbError 5.
void PositionFromRangeBearing(const RadianPosition& from, float range, float bearing,
                              RadianPosition& to);

// asin(x) in radians, as atan(x / sqrt(1 - x^2)); +-1 give +-pi/2. An
// argument beyond +-1 raises Platform::VbError 5.
double ArcSin(double x);

// a / sqrt(1 - e2 sin^2(latitude)); no value when the root is not positive.
std::optional<double> PrimeVerticalRadius(double a, double e2, double sinLatitude);

// WGS84 constants of the range/bearing solution.
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84E2 = 0.0066943799901413165;
constexpr double kWgs84Ep2 = 0.006739496742276434;
constexpr double kWgs84OnePlusEp2 = 1.0067394967422765;

}  // namespace RLGC
