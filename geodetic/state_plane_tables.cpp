// The two 1927 state plane table methods: the Lambert and the Transverse
// Mercator projection tables of the Clarke 1866 zones, worked in US survey
// feet with the tables' own constants (L1..L11, T1..T5) and the fixed
// Clarke 1866 series of the tables; off the central meridian the
// Transverse Mercator zones use the complete conformal series.
#include <cmath>

#include <algorithm>
#include <complex>

#include "geodetic/angle_wrap.h"
#include "geodetic/projection.h"
#include "geodetic/reach.h"

namespace {

constexpr double kArcSecond = 4.84813681109536e-06;
constexpr double kTmArcSecond = 4.848136811095278e-6;
constexpr double kSecondsPerRadian = 206264.80624716;
constexpr double kMetresPerFoot = 0.30480060960121924;
constexpr double kFeetPerMetre = 3.2808333333333333;
constexpr double kFeetPerArcSecond = 101.2794065;  // meridional arc, Clarke 1866
constexpr double kE2 = 0.006768658;
constexpr double kA = 20925832.16;  // semi-major axis, feet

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
double WrapSeconds(double seconds) { return AngleWrap::Wrap(seconds, 1296000); }

// The Transverse Mercator tables' constants derived from T1..T5: the
// central scale, the meridian arc's feet per second at that scale and the
// origin's rectified latitude in seconds.
struct TmTable {
  explicit TmTable(const double* T) : k0(T[4]), Hm(kFeetPerArcSecond * k0), tsec(60 * T[2] + T[3]) {}
  double k0, Hm, tsec;
};

// The complete conformal Transverse Mercator series (Krueger's, to the sixth
// power of the third flattening) on the tables' spheroid, at unit scale, in
// the complex form z = northing + i easting (metres from the equator and the
// central meridian), with its sums taken by Clenshaw's recurrence.
class KruegerSeries {
 public:
  using Complex = std::complex<double>;

  KruegerSeries() {
    const double f = 1 - std::sqrt(1 - kE2);
    const double n = f / (2 - f), n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
    m_e = std::sqrt(kE2);
    m_A = kA * kMetresPerFoot / (1 + n) * (1 + n2 / 4 + n4 / 64 + n6 / 256);
    m_alpha[0] = n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800;
    m_alpha[1] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360;
    m_alpha[2] = 61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440;
    m_alpha[3] = 49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600;
    m_alpha[4] = 34729 * n5 / 80640 - 3418889 * n6 / 1995840;
    m_alpha[5] = 212378941 * n6 / 319334400;
    m_beta[0] = n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360 - 81 * n5 / 512 + 96199 * n6 / 604800;
    m_beta[1] = n2 / 48 + n3 / 15 - 437 * n4 / 1440 + 46 * n5 / 105 - 1118711 * n6 / 3870720;
    m_beta[2] = 17 * n3 / 480 - 37 * n4 / 840 - 209 * n5 / 4480 + 5569 * n6 / 90720;
    m_beta[3] = 4397 * n4 / 161280 - 11 * n5 / 504 - 830251 * n6 / 7257600;
    m_beta[4] = 4583 * n5 / 161280 - 108847 * n6 / 3991680;
    m_beta[5] = 20648693 * n6 / 638668800;
  }

  // `east` radians east of the central meridian. The convergence (true
  // north to grid north, clockwise positive) and the point scale come from
  // the derivative of the conformal map.
  void Forward(double phi, double east, Complex& z, double& convergence, double& scale) const {
    const double tp = ConformalTan(std::tan(phi)), cl = std::cos(east), sl = std::sin(east);
    const Complex zeta(std::atan2(tp, cl), std::asinh(sl / std::hypot(tp, cl)));
    Complex derivative;
    z = m_A * (zeta + Series(m_alpha, zeta, &derivative));
    // dz/dw of w = isometric latitude + i longitude is A D / cosh w.
    const Complex coshW(std::sqrt(1 + tp * tp) * cl, tp * sl);
    convergence = std::arg(coshW) - std::arg(derivative);
    const double s = std::sin(phi);
    scale = m_A * std::abs(derivative) / std::abs(coshW) * std::sqrt(1 - kE2 * s * s) /
            (kA * kMetresPerFoot * std::cos(phi));
  }

  bool Inverse(const Complex& z, double& phi, double& east) const {
    const Complex zeta = z / m_A;
    const Complex sphere = zeta - Series(m_beta, zeta, nullptr);
    const double se = std::sinh(sphere.imag()), cx = std::cos(sphere.real());
    const double r = std::hypot(se, cx);
    if (!(r > 0)) return false;
    const double tp = std::sin(sphere.real()) / r;
    east = std::atan2(se, cx);
    // The latitude whose conformal tangent is tp, by Newton's method.
    double tau = tp / (1 - kE2);
    for (int i = 0; i < 10; ++i) {
      const double t1 = ConformalTan(tau);
      const double slope = (1 - kE2) * std::sqrt(1 + t1 * t1) * std::sqrt(1 + tau * tau) / (1 + (1 - kE2) * tau * tau);
      const double step = (tp - t1) / slope;
      tau += step;
      if (std::fabs(step) <= 1e-15 * std::max(1.0, std::fabs(tau))) break;
    }
    phi = std::atan(tau);
    return std::isfinite(phi) && std::isfinite(east);
  }

  // The meridian arc from the equator (metres at unit scale).
  double Arc(double phi) const {
    const Complex zeta(std::atan(ConformalTan(std::tan(phi))), 0);
    return m_A * (zeta + Series(m_alpha, zeta, nullptr)).real();
  }

 private:
  // tan of the conformal latitude from tan of the latitude.
  double ConformalTan(double tau) const {
    const double sigma = std::sinh(m_e * std::atanh(m_e * tau / std::sqrt(1 + tau * tau)));
    return tau * std::sqrt(1 + sigma * sigma) - sigma * std::sqrt(1 + tau * tau);
  }
  // The sum of c[j-1] sin(2 j zeta) for j = 1..6, and optionally the
  // derivative of zeta plus that sum, 1 + sum of 2 j c[j-1] cos(2 j zeta).
  static Complex Series(const double* c, const Complex& zeta, Complex* derivative) {
    const Complex s2 = std::sin(2.0 * zeta), c2 = std::cos(2.0 * zeta), twice = 2.0 * c2;
    Complex b1, b2, d1, d2;
    for (int j = 6; j >= 1; --j) {
      const Complex b = twice * b1 - b2 + c[j - 1];
      const Complex d = twice * d1 - d2 + 2.0 * j * c[j - 1];
      b2 = b1;
      b1 = b;
      d2 = d1;
      d1 = d;
    }
    // With b the Clenshaw terms of the sines and d those of the cosines'
    // coefficients: sum sin = s2 b1, sum cos = c2 d1 - d2 (the cosine series
    // starts at j = 1).
    if (derivative) *derivative = 1.0 + c2 * d1 - d2;
    return s2 * b1;
  }
  double m_e, m_A, m_alpha[6], m_beta[6];
};

const KruegerSeries& Kruger() {
  static const KruegerSeries series;
  return series;
}


// The tables' northing on the central meridian (metres from the zone's
// origin, by their own rectified latitude and constants) less the series'
// arc at the zone's scale: a constant to a part in a billion.
double ArcOffset(const TmTable& t, double phi) {
  return (RectifiedSeconds(phi, kSecondsPerRadian) - t.tsec) * t.Hm * kMetresPerFoot - t.k0 * Kruger().Arc(phi);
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
  if (c <= 0 || std::fabs(phi - std::asin(L[5])) > Reach::kLambertTables) return false;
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
  if (c <= 0 || !(std::fabs(phi - std::asin(L[5])) <= Reach::kLambertTables + Reach::kSlack)) return false;
  convergence = theta;
  scale = std::sqrt(1 - kE2 * sn * sn) * L[5] * R / (c * kA);
  return true;
}

// The Transverse Mercator tables' own series (as the 1927 tables print them:
// the easting to the third and the northing to the second power of the
// longitude difference, with a latitude shift for part of the fourth) hold
// 2 cm only to about 0.9 degrees from the central meridian: the northing's
// fourth power term is missing (1.7 cm at 1 degree, 29 cm at 2, metres at
// the 5.3 degrees that Michigan (West)'s area of use reaches). The tables'
// constants and meridian arc stay; the part of the grid off the central
// meridian comes from the complete conformal series below, so every zone
// holds over its whole area.
bool CProjection::StatePlaneTMForward(double phi, double lambda, double& E, double& N, double& convergence,
                                      double& scale) const {
  const double* T = m_table;
  const TmTable t(T);
  if (t.k0 <= 0 || !(std::cos(phi) > 0)) return false;
  // Radians east of the central meridian.
  const double east = WrapSeconds(lambda * kSecondsPerRadian + T[1]) / kSecondsPerRadian;
  if (!(std::fabs(east) <= Reach::kTransverseMercatorTables)) return false;
  KruegerSeries::Complex z;
  Kruger().Forward(phi, east, z, convergence, scale);
  E = T[0] * kMetresPerFoot + t.k0 * z.imag();
  N = ArcOffset(t, phi) + t.k0 * z.real();
  scale *= t.k0;
  return true;
}

bool CProjection::StatePlaneTMInverse(double E, double N, double& phi, double& lambda, double& convergence,
                                      double& scale) const {
  const double* T = m_table;
  const TmTable t(T);
  if (t.k0 <= 0) return false;
  // The tables' footpoint: the latitude whose meridian arc is the northing.
  const double phi1 = (kFeetPerMetre * N / t.Hm + t.tsec) * kTmArcSecond;
  double p = FromRectified(phi1, kTmArcSecond), east = 0;
  const double x = (E - T[0] * kMetresPerFoot) / t.k0;
  // The offset between the tables' arc and the series' is the same at the
  // footpoint and at the point to well under 0.1 mm.
  if (!(std::cos(p) > 0)) return false;
  const KruegerSeries::Complex grid((N - ArcOffset(t, p)) / t.k0, x);
  if (!Kruger().Inverse(grid, p, east)) return false;
  if (!(std::cos(p) > 0) || !(std::fabs(east) <= Reach::kTransverseMercatorTables + Reach::kSlack)) return false;
  phi = p;
  lambda = east - T[1] * kTmArcSecond;
  KruegerSeries::Complex z;
  Kruger().Forward(phi, east, z, convergence, scale);
  scale *= t.k0;
  return true;
}
