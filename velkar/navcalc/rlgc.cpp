#include "velkar/navcalc/rlgc.h"

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "velkar/navcalc/course_engine.h"

namespace RLGC {

using NavCalc::kDegToRad;
using NavCalc::kRadToDeg;

namespace {
constexpr double kHalfTurn = 648000.0;   // 180 degrees in seconds of arc
constexpr double kFullTurn = 1296000.0;  // 360 degrees
constexpr double kQuarterTurn = 324000.0;
constexpr double kPi = 3.14159265358979323846;

// Brings a longitude into -648000..648000; the two ends stay as they are.
double WrapLongitude(double lon) {
  if (lon > kHalfTurn || lon < -kHalfTurn) {
    lon = std::fmod(lon, kFullTurn);
    if (lon > kHalfTurn) lon -= kFullTurn;
    if (lon < -kHalfTurn) lon += kFullTurn;
  }
  return lon;
}
}  // namespace

void CourseDistance(bool greatCircle, const GeoPosition& from, const GeoPosition& to,
                    double& course, double& distance) {
  NavCalc::EngineCourseDistance(greatCircle, from, to, course, distance);
}

GeoPosition DeadReckon(const GeoPosition& from, double course, double speed, float seconds) {
  // A course, speed, time or start that is not a number has no position to
  // give: refused rather than passed on as a NaN latitude.
  if (!std::isfinite(course) || !std::isfinite(speed) || !std::isfinite(seconds) ||
      !std::isfinite(from.lon) || !std::isfinite(from.lat))
    Platform::Raise(5);
  const double k = course * kDegToRad;
  const double run = speed / 60.0 * static_cast<double>(seconds);  // seconds of arc
  const double dLat = run * std::cos(k);
  double lat = from.lat + dLat;
  const double dep = run * std::sin(k);
  const double midLat = from.lat / 3600.0 + (dLat / 3600.0) / 2.0;
  const double cosMid = std::cos(midLat * kDegToRad);
  // At a pole the departure has no meaning in longitude: no change of
  // longitude rather than a division by zero.
  double dLong = 0.0;
  if (std::fabs(cosMid) > 1e-12) dLong = dep / cosMid;
  if (!std::isfinite(dLong)) dLong = 0.0;
  double lon = from.lon + dLong;
  // A latitude past a pole comes back down on the opposite meridian.
  if (lat > kQuarterTurn || lat < -kQuarterTurn) {
    lat = std::fmod(lat, kFullTurn);
    if (lat > kHalfTurn) lat -= kFullTurn;
    if (lat < -kHalfTurn) lat += kFullTurn;
    if (lat > kQuarterTurn) {
      lat = kHalfTurn - lat;
      lon += kHalfTurn;
    } else if (lat < -kQuarterTurn) {
      lat = -kHalfTurn - lat;
      lon += kHalfTurn;
    }
  }
  return GeoPosition{WrapLongitude(lon), lat};
}

GeoPosition GreatCirclePosition(const GeoPosition& from, double course, double distance) {
  if (!std::isfinite(course) || !std::isfinite(distance) || !std::isfinite(from.lon) ||
      !std::isfinite(from.lat))
    Platform::Raise(5);
  const double phi = from.lat / 3600.0 * kDegToRad, lambda = from.lon / 3600.0 * kDegToRad;
  const double theta = course * kDegToRad, delta = distance / 60.0 * kDegToRad;
  const double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda), cl = std::cos(lambda);
  // The start, and the directions north and east there, as unit vectors;
  // the end is the start turned by delta towards the course.
  const double north = std::cos(theta), east = std::sin(theta);
  const double cd = std::cos(delta), sd = std::sin(delta);
  const double x = cd * cp * cl + sd * (-north * sp * cl - east * sl);
  const double y = cd * cp * sl + sd * (-north * sp * sl + east * cl);
  const double z = cd * sp + sd * north * cp;
  const double lat = std::atan2(z, std::hypot(x, y)) * kRadToDeg * 3600.0;
  const double lon = std::atan2(y, x) * kRadToDeg * 3600.0;
  return GeoPosition{WrapLongitude(lon), lat};
}

double ArcSin(double x) {
  if (x >= 1.0 || x <= -1.0) {
    if (x == 1.0 || x == -1.0) return std::copysign(2.0 * std::atan(1.0), x);
    Platform::Raise(5);
  }
  return std::atan(x / std::sqrt(1.0 - x * x));
}

std::optional<double> PrimeVerticalRadius(double a, double e2, double sinLatitude) {
  const double w = 1.0 - e2 * sinLatitude * sinLatitude;
  if (!(w > 0.0)) return std::nullopt;
  return a / std::sqrt(w);
}

void PositionFromRangeBearing(const RadianPosition& from, float range, float bearing,
                              RadianPosition& to) {
  const double phi1 = from.lat;
  const double s = range;
  const double alpha = bearing;
  const double sphi = std::sin(phi1);
  const auto n = PrimeVerticalRadius(kWgs84A, kWgs84E2, sphi);
  if (!n) Platform::Raise(5);
  const double theta = s / *n;
  const double g = std::cos(phi1) * std::cos(alpha);
  const double r1 = -kWgs84Ep2 * g * g;
  const double r2 = 3.0 * kWgs84Ep2 * (1.0 - r1) * sphi * g;
  const double sigma =
      theta * (1.0 - (r1 * (1.0 + r1) - theta * r2 * (r2 + 1.0) / 4.0) * theta * theta / 6.0);
  const double zeta = 1.0 - (r2 * sigma / 6.0 + r1 / 2.0) * sigma * sigma;
  // The end point on the auxiliary sphere, projected on the equatorial
  // plane: `along` lies in the start's meridian plane, `east` across it.
  // Their angle is the change of longitude in every quadrant, also across or
  // beside a pole, where an arc sine of the east part alone lands on the
  // wrong meridian; their length is cos(psi) without cancellation.
  const double cphi = std::cos(phi1);
  const double ssig = std::sin(sigma), csig = std::cos(sigma);
  const double spsi = std::clamp(sphi * csig + g * ssig, -1.0, 1.0);
  const double along = cphi * csig - sphi * ssig * std::cos(alpha);
  const double east = ssig * std::sin(alpha);
  const double cpsi = std::hypot(along, east);
  const double lat = std::atan2((spsi - zeta * kWgs84E2 * sphi) * kWgs84OnePlusEp2, cpsi);
  // Into -pi..pi, as every longitude the program keeps.
  const double lon = std::remainder(from.lon + std::atan2(east, along), 2.0 * kPi);
  if (!std::isfinite(lat) || !std::isfinite(lon)) Platform::Raise(5);
  to = RadianPosition{lon, lat};
}

}  // namespace RLGC
