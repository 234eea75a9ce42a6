#include "velkar/navcalc/rlgc.h"

#include <cmath>

#include "platform/errors.h"
#include "velkar/navcalc/course_engine.h"

namespace RLGC {

using NavCalc::kDegToRad;

namespace {
constexpr double kHalfTurn = 648000.0;   // 180 degrees in seconds of arc
constexpr double kFullTurn = 1296000.0;  // 360 degrees
constexpr double kQuarterTurn = 324000.0;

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
  const double spsi = sphi * std::cos(sigma) + g * std::sin(sigma);
  const double psi = ArcSin(spsi);
  const double cpsi = std::cos(psi);
  if (cpsi == 0.0) Platform::Raise(11);  // destination on a pole
  const double secpsi = 1.0 / cpsi;
  to.lat = std::atan((spsi - zeta * kWgs84E2 * sphi) * kWgs84OnePlusEp2 * secpsi);
  to.lon = from.lon + ArcSin(secpsi * std::sin(sigma) * std::sin(alpha));
}

}  // namespace RLGC
