// The two 1927 state plane table methods: the Lambert and the Transverse
// Mercator projection tables of the Clarke 1866 zones, worked in US survey
// feet with the tables' own constants (L1..L11, T1..T6) and the fixed
// Clarke 1866 series of the tables.
#include <cmath>

#include "geodetic/projection.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kArcSecond = 4.84813681109536e-06;
constexpr double kTmArcSecond = 4.848136811095278e-6;
constexpr double kSecondsPerRadian = 206264.80624716;
constexpr double kMetresPerFoot = 0.30480060960121924;
constexpr double kFeetPerMetre = 3.2808333333333333;
constexpr double kFeetPerArcSecond = 101.2794065;  // meridional arc, Clarke 1866
constexpr double kE2 = 0.006768658;
constexpr double kA = 20925832.16;  // semi-major axis, feet
constexpr double kMetresPerArcSecond = 30.92241724;
constexpr double kC1 = 1.2374292282040178e-14;
constexpr double kC2 = 3.9174e-12;
constexpr double kC3 = 4.0831e-15;

// Latitude (radians) to the tables' rectified latitude, in seconds of arc.
double RectifiedSeconds(double phi, double secondsPerRadian) {
  const double c = std::cos(phi), s = std::sin(phi), c2 = c * c;
  return phi * secondsPerRadian - c * s * (1052.893882 - c2 * (4.483344 - 0.02352 * c2));
}

// Rectified latitude (radians) back to latitude.
double FromRectified(double phi1, double arcSecond) {
  const double c = std::cos(phi1), c2 = c * c;
  return phi1 + c * std::sin(phi1) * (1047.54671 + c2 * (6.19276 + 0.050912 * c2)) * arcSecond;
}

// A longitude difference in seconds of arc brought into -180..180 degrees,
// so that points across the 180th meridian stay on the zone's side.
double WrapSeconds(double seconds) {
  while (seconds > 648000) seconds -= 1296000;
  while (seconds < -648000) seconds += 1296000;
  return seconds;
}

// The Transverse Mercator tables' constants derived from T1..T6.
struct TmTable {
  explicit TmTable(const double* T)
      : k0(T[4]),
        H1(3.28083333 * k0),
        Hm(kFeetPerArcSecond * k0),
        tsec(60 * T[2] + T[3]),
        K2(k0 != 0 ? 1 / (8.81749162e14 * k0 * k0) : 0) {}
  // Point scale at the grid easting x (feet from the central meridian).
  double Scale(double x, double cosPhi) const {
    const double xs = x * (1 + 0.0068147849 * cosPhi * cosPhi);
    return (K2 * xs * xs + 1) * k0;
  }
  double k0, H1, Hm, tsec, K2;
};

// Grid convergence at `seconds` of longitude from the central meridian.
double TmConvergence(double seconds, double phiM) {
  const double sm = std::sin(phiM), cm = std::cos(phiM);
  return seconds * (sm + sm * cm * cm * seconds * seconds * 1.9587e-12) * kTmArcSecond;
}

}  // namespace

// The Lambert tables' radius is R = L3 + s L5 f(s), s the meridional
// distance in feet from the central parallel (south positive); this is f.
// Its fifth power term is +L11 s^5, the sign of the true expansion (the
// tables print L11 positive).
double CProjection::StatePlaneLambertRadiusFactor(double s) const {
  const double* L = m_table;
  return 1 + s * s * (L[8] - s * (L[9] - s * L[10] * 1e-8) * 1e-8) * 1e-16;
}

bool CProjection::StatePlaneLambertForward(double phi, double lambda, double& E, double& N, double& convergence,
                                           double& scale) const {
  const double* L = m_table;
  if (L[5] <= 0 || L[5] >= 1 || L[4] == 0) return false;
  const double c = std::cos(phi);
  if (c <= 0) return false;
  const double lsec = 60 * L[6] + L[7];
  const double sa = kFeetPerArcSecond * (lsec - RectifiedSeconds(phi, 1 / kArcSecond));
  const double R = L[2] + sa * L[4] * StatePlaneLambertRadiusFactor(sa);
  // Longitude west of the central meridian, in seconds.
  const double west = WrapSeconds(-lambda / kArcSecond - L[1]);
  const double theta = -west * L[5] * kArcSecond;
  const double half = std::sin(theta / 2);
  E = (R * std::sin(theta) + L[0]) * kMetresPerFoot;
  N = (2 * R * half * half + L[3] - R) * kMetresPerFoot;
  convergence = theta;
  const double s = std::sin(phi);
  scale = R * std::sqrt(1 - kE2 * s * s) * L[5] / (c * kA);
  return true;
}

bool CProjection::StatePlaneLambertInverse(double E, double N, double& phi, double& lambda, double& convergence,
                                           double& scale) const {
  const double* L = m_table;
  if (L[5] <= 0 || L[5] >= 1 || L[4] == 0) return false;
  const double x = kFeetPerMetre * E - L[0], y = L[3] - kFeetPerMetre * N;
  if (y <= 0) return false;
  const double theta = std::atan2(x, y);
  lambda = theta / L[5] - L[1] * kArcSecond;
  const double R = y / std::cos(theta);
  const double half = std::sin(theta / 2);
  const double s0 = (y - L[2] + 2 * R * half * half) / L[4];
  double s = s0;
  for (int pass = 0; pass < 3; ++pass) s = s0 / StatePlaneLambertRadiusFactor(s);
  const double lsec = 60 * L[6] + L[7];
  const double phi1 = (lsec - s / kFeetPerArcSecond) * kArcSecond;
  phi = FromRectified(phi1, kArcSecond);
  const double c = std::cos(phi), sn = std::sin(phi);
  if (c <= 0) return false;
  convergence = theta;
  scale = std::sqrt(1 - kE2 * sn * sn) * L[5] * R / (c * kA);
  return true;
}

bool CProjection::StatePlaneTMForward(double phi, double lambda, double& E, double& N, double& convergence,
                                      double& scale) const {
  const double* T = m_table;
  const TmTable t(T);
  if (t.k0 <= 0) return false;
  const double H3 = T[5] * std::pow(1e-5 * t.H1, 3);
  const double sn = std::sin(phi), c = std::cos(phi);
  if (c <= 0) return false;
  const double w2 = 1 - kE2 * sn * sn;
  // Seconds east of the central meridian.
  const double delta = WrapSeconds(lambda * kSecondsPerRadian + T[1]);
  double H = c * kMetresPerArcSecond / std::sqrt(w2) * (delta - kC2 * delta * delta * delta);
  H *= kC3 * H * H + 1;
  const double x = H * (t.H1 + H3 * H * H);
  E = (x + T[0]) * kMetresPerFoot;
  scale = t.Scale(x, c);
  const double a = kC1 * H * H;
  const double phiA = phi + w2 * w2 * a * std::tan(phi);
  const double sa = std::sin(phiA), w2a = 1 - kE2 * sa * sa;
  const double phiB = phi + w2a * w2a * a * std::tan(phiA);
  N = (RectifiedSeconds(phiB, kSecondsPerRadian) - t.tsec) * t.Hm * kMetresPerFoot;
  convergence = TmConvergence(delta, (phi + phiB) / 2);
  return true;
}

bool CProjection::StatePlaneTMInverse(double E, double N, double& phi, double& lambda, double& convergence,
                                      double& scale) const {
  const double* T = m_table;
  const TmTable t(T);
  if (t.k0 <= 0) return false;
  const double T6e = 1e-15 * T[5];
  const double phi1 = (kFeetPerMetre * N / t.Hm + t.tsec) * kTmArcSecond;
  const double phi2 = FromRectified(phi1, kTmArcSecond);
  const double s2 = std::sin(phi2), w2 = 1 - kE2 * s2 * s2;
  const double x = kFeetPerMetre * E - T[0];
  const double p1 = x - T6e * x * x * x;
  const double p = (x - T6e * p1 * p1 * p1) / t.H1;
  phi = phi2 - p * p * w2 * w2 * std::tan(phi2) * kC1;
  const double q1 = p - kC3 * p * p * p;
  const double q = p - kC3 * q1 * q1 * q1;
  const double sn = std::sin(phi), c = std::cos(phi);
  if (c <= 0 || std::fabs(phi) >= kPi / 2) return false;
  double J = std::sqrt(1 - kE2 * sn * sn) * q / (c * kMetresPerArcSecond);
  const double Lj = J + kC2 * J * J * J;
  J += kC2 * Lj * Lj * Lj;
  lambda = (J - T[1]) * kTmArcSecond;
  convergence = TmConvergence(J, (phi2 + phi) / 2);
  scale = t.Scale(x, c);
  return true;
}
