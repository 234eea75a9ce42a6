// The rectified skewed orthomorphic projection (Hotine's oblique Mercator,
// its grid turned by the fixed angle whose cosine is 0.8 and sine 0.6): the
// RSO rows and the oblique zone of the 1927 state plane type.
//
// Methods: 0 (Borneo) turns the grid without a shift; 1 (Malaysia) counts the
// longitude the other way and shifts the easting; 2 and 3 (Alaska) shift
// both co-ordinates. The six table values are sin and cos of the central
// line's azimuth, the shifts of the inverse (u, v) and of the forward (E, N).
#include <cmath>

#include "geodetic/projection.h"
#include "geodetic/projection_slots.h"

using namespace ProjectionSlots;

void CProjection::ComputeRsoConstants() {
  const CSpheroid& sp = *m_spheroid;
  const double c2 = m_cos0 * m_cos0;
  const double B = std::sqrt(1 + sp.GetSecondE2() * c2 * c2);
  const double A1 = B * std::sqrt(m_nu0 * m_rho0);
  const double D = m_cos0 != 0 ? A1 / (m_nu0 * m_cos0) : 1.0;
  const double lnE = std::log(D + std::sqrt(std::max(0.0, D * D - 1))) - B * m_q0;
  const double tanGamma = m_table[1] != 0 ? m_table[0] / m_table[1] : 0.0;
  m_derived[R_B] = B;
  m_derived[R_A1] = A1;
  m_derived[R_LNE] = lnE;
  m_derived[R_LAMBDAN] = m_originLongitude - std::asin(std::sinh(lnE + B * m_q0) * tanGamma) / B;
  m_derived[R_BA] = m_scaleFactor != 0 && A1 != 0 ? B / (m_scaleFactor * A1) : 0.0;
  // The grid shows its origin's co-ordinates as the false origin.
  double E = 0, N = 0, convergence = 0, scale = 0;
  if (RsoForward(m_originLatitude, m_originLongitude, E, N, convergence, scale)) {
    m_falseEasting = E;
    m_falseNorthing = N;
  }
}

bool CProjection::RsoForward(double phi, double lambda, double& E, double& N, double& convergence,
                             double& scale) const {
  const CSpheroid& sp = *m_spheroid;
  const double R1 = m_table[0], R2 = m_table[1];
  const double B = m_derived[R_B], BA = m_derived[R_BA], A1 = m_derived[R_A1];
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  if (BA == 0 || m_table[1] == 0 || std::fabs(sinPhi) >= 1 || m_method < 0 || m_method > 3) return false;
  const double tanGamma = R1 / R2, gamma = std::asin(R1);
  const double w = B * sp.GetIsometricLatitude(sinPhi) + m_derived[R_LNE];
  const double S = std::sinh(w), T = std::cosh(w);
  const double delta = B * (m_method == 1 ? m_derived[R_LAMBDAN] - lambda : lambda - m_derived[R_LAMBDAN]);
  const double V = std::sin(delta), U = std::cos(delta);
  double u = 0, Up = 0;
  if (m_method == 1) {
    u = std::atan((S * R2 - V * R1) / U) / BA;
    Up = (-V * R2 - S * R1) / T;
  } else {
    u = std::atan((V * R1 + S * R2) / U) / BA;
    Up = (V * R2 - S * R1) / T;
  }
  if (std::fabs(Up) >= 1) return false;
  const double v = 0.5 * std::log((1 + Up) / (1 - Up)) / BA;
  const double X = (V * S + tanGamma) / (T * U);
  switch (m_method) {
    case 0:
      E = 0.8 * u + 0.6 * v;
      N = 0.6 * u - 0.8 * v;
      convergence = std::atan(X) - gamma;
      break;
    case 1:
      E = 0.8 * v - 0.6 * u + m_table[4];
      N = 0.8 * u + 0.6 * v;
      convergence = std::atan((tanGamma - S * V) / (U * T)) - gamma;
      break;
    default:
      E = m_table[4] + 0.8 * v - 0.6 * u;
      N = 0.8 * u + 0.6 * v + m_table[5];
      convergence = std::atan((4 * X + 3) / (4 - 3 * X));
      break;
  }
  scale = std::cos(u * BA) / U * (A1 * m_scaleFactor) / (cosPhi * sp.GetNu(sinPhi));
  return true;
}

bool CProjection::RsoInverse(double E, double N, double& phi, double& lambda, double& convergence,
                             double& scale) const {
  const CSpheroid& sp = *m_spheroid;
  const double R1 = m_table[0], R2 = m_table[1];
  const double B = m_derived[R_B], BA = m_derived[R_BA], A1 = m_derived[R_A1];
  if (BA == 0 || B == 0 || R2 == 0 || m_method < 0 || m_method > 3) return false;
  const double tanGamma = R1 / R2, gamma = std::asin(R1);
  double u = 0, v = 0;
  if (m_method == 0) {
    v = 0.6 * E - 0.8 * N;
    u = 0.8 * E + 0.6 * N;
  } else {
    v = 0.8 * E + 0.6 * N + m_table[3];
    u = 0.8 * N - 0.6 * E + m_table[2];
  }
  const double S = std::sinh(v * BA), T = std::cosh(v * BA), V = std::sin(u * BA), U = std::cos(u * BA);
  const double Up = (V * R2 - S * R1) / T;
  if (std::fabs(Up) >= 1 || U == 0) return false;
  if (!sp.GetLatitudeFromIsometric((0.5 * std::log((1 + Up) / (1 - Up)) - m_derived[R_LNE]) / B, phi)) return false;
  if (m_method == 1)
    lambda = m_derived[R_LAMBDAN] - std::atan((-V * R1 - S * R2) / U) / B;
  else
    lambda = m_derived[R_LAMBDAN] + std::atan((S * R2 + V * R1) / U) / B;
  const double X = (V * S + tanGamma) / (T * U);
  convergence = m_method <= 1 ? std::atan(X) - gamma : std::atan((4 * X + 3) / (4 - 3 * X));
  const double s = std::sin(phi), c = std::cos(phi);
  scale = U / std::cos((lambda - m_derived[R_LAMBDAN]) * B) * (A1 * m_scaleFactor) / (sp.GetNu(s) * c);
  return true;
}
