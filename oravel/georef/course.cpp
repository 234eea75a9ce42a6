#include "oravel/georef/course.h"

#include <cmath>

namespace Oravel {

namespace {

constexpr double kDegreesToRadians = 0.017453292519944444;
constexpr double kRadiansToDegrees = 57.29577951307855;
constexpr double kSecondsToDegrees = 1.0 / 3600.0;
constexpr double kHalfTurnSeconds = 180.0 * 3600.0;

struct Vec3 {
  double x, y, z;
};

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

double ArcCosDegrees(double k) {
  if (k >= 1.0) return 0.0;
  if (k <= -1.0) return 180.0;
  return std::acos(k) * kRadiansToDegrees;
}

}  // namespace

void RhumbLineCourseDistance(double lon1, double lat1, double lon2, double lat2, double& course,
                             double& distance) {
  const double phi1 = lat1 * kSecondsToDegrees;
  const double phi2 = lat2 * kSecondsToDegrees;
  const double dPhi = phi2 - phi1;
  double dLambda = (lon2 - lon1) * kSecondsToDegrees;
  const double other = dLambda < 0.0 ? dLambda + 360.0 : dLambda - 360.0;
  if (std::fabs(other) <= std::fabs(dLambda)) dLambda = other;

  const double dLambdaR = dLambda * kDegreesToRadians;
  const double dPhiR = dPhi * kDegreesToRadians;

  if (dLambdaR == 0.0) {
    course = dPhi > 0.0 ? 360.0 : (dPhi < 0.0 ? 180.0 : 0.0);
    distance = std::fabs(dPhi) * 60.0;
    return;
  }
  const double phi1R = phi1 * kDegreesToRadians, phi2R = phi2 * kDegreesToRadians;
  if (dPhiR == 0.0) {
    // Due east or west: along the parallel.
    course = dLambda > 0.0 ? 90.0 : 270.0;
    distance = std::cos(phi1R) * std::fabs(dLambdaR) * kRadiansToDegrees * 60.0;
    return;
  }
  // Meridional parts: the rhumb line is straight on the Mercator projection,
  // where latitude phi lies at asinh(tan phi).
  const double dPsi = std::asinh(std::tan(phi2R)) - std::asinh(std::tan(phi1R));
  // Departure per radian of longitude. On short meridional spans the
  // difference of meridional parts loses its digits; the cosine of the mean
  // latitude is then exact to the square of the span.
  double q;
  if (std::fabs(dPhiR) < 1.0e-6 || !(std::fabs(dPsi) > 0.0))
    q = std::cos((phi1R + phi2R) / 2.0);
  else
    q = dPhiR / dPsi;
  course = std::atan2(q * dLambdaR, dPhiR) * kRadiansToDegrees;
  if (course <= 0.0) course += 360.0;
  distance = std::hypot(dPhiR, q * dLambdaR) * kRadiansToDegrees * 60.0;
}

void GreatCircleCourseDistance(double lon1, double lat1, double lon2, double lat2, double& course,
                               double& distance) {
  course = 0.0;
  distance = 0.0;
  if (lon1 == lon2 && lat1 == lat2) return;

  const double phi1 = lat1 * kSecondsToDegrees * kDegreesToRadians;
  const double lambda1 = lon1 * kSecondsToDegrees * kDegreesToRadians;
  const double phi2 = lat2 * kSecondsToDegrees * kDegreesToRadians;
  const double lambda2 = lon2 * kSecondsToDegrees * kDegreesToRadians;
  const Vec3 p1{std::cos(phi1) * std::cos(lambda1), std::cos(phi1) * std::sin(lambda1),
                std::sin(phi1)};
  const Vec3 p2{std::cos(phi2) * std::cos(lambda2), std::cos(phi2) * std::sin(lambda2),
                std::sin(phi2)};

  const double k = Dot(p1, p2);
  const double angle = ArcCosDegrees(k);
  distance = angle * 60.0;
  if (distance < 1.0e-6) return;

  // The great circle's pole, and the pole of the meridian plane through P1.
  const Vec3 n = Cross(p1, p2);
  const Vec3 m = Cross(p1, Vec3{0.0, 0.0, 1.0});
  const double nLength = Length(n), mLength = Length(m);
  // Closer than 1e-10 radians (under a millimetre) counts as the pole or the
  // antipode: the course is then undetermined.
  if (!(mLength > 1.0e-10)) {
    // Starting at a pole: every way leads south from the north pole and
    // north from the south pole.
    course = lat1 > 0.0 ? 180.0 : 0.0;
    return;
  }
  if (k <= -1.0 || !(nLength > 1.0e-10)) {
    // Antipodal points: every great circle through P1 reaches P2; take north.
    course = 0.0;
    return;
  }
  const double k2 = Dot(m, n) / (mLength * nLength);
  const double b = ArcCosDegrees(k2);

  // East when the longitude difference, not wrapped, lies in [0, 180) or
  // at or below -180 degrees.
  const double dLambda = lon2 - lon1;  // seconds of arc
  if ((dLambda >= 0.0 && dLambda < kHalfTurnSeconds) || dLambda <= -kHalfTurnSeconds)
    course = b;
  else
    course = std::fmod(360.0 - b, 360.0);  // due north over the pole is 0, not 360
}

}  // namespace Oravel
