// The stereographic projection: oblique and equatorial on Snyder's conformal
// sphere, polar (at the pole or with a latitude of true scale), and the
// published polynomial of the Dutch RD system.
//
// The grid convergence of every method is taken from the image of the
// meridian (GridDirection); the RD polynomial's point scale likewise.
#include <algorithm>
#include <cmath>

#include "geodetic/angle_wrap.h"
#include "geodetic/grid_direction.h"
#include "geodetic/projection.h"
#include "geodetic/projection_slots.h"
#include "geodetic/small_turns.h"

using namespace ProjectionSlots;
using AngleWrap::WrapPi;

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
// Tolerance of the latitude iterations: far below a millimetre, so that the
// inverse undoes the forward.
constexpr double kLatitudeTolerance = kMilliArcSecond * 1e-3;
constexpr int kIterations = 100;


// The RD polynomial: radians to units of 10000 seconds of arc.
constexpr double kRdUnits = 20.626480624716;

struct Term {
  int p, q;
  double value;
};

// Easting and northing in metres from dphi^p dlambda^q.
constexpr Term kRdEasting[] = {{0, 1, 190066.98903}, {1, 1, -11830.85831}, {2, 1, -114.19754}, {0, 3, -32.3836},
                               {3, 1, -2.34078},     {1, 3, -0.60639},     {2, 3, 0.15774},    {4, 1, -0.04158},
                               {0, 5, -0.00661}};
constexpr Term kRdNorthing[] = {{1, 0, 309020.3181}, {0, 2, 3638.36193}, {2, 0, 72.97141},  {1, 2, -157.95222},
                                {3, 0, 59.79734},    {2, 2, -6.43481},   {0, 4, 0.09351},   {1, 4, -0.05419},
                                {3, 2, -0.07379},    {4, 0, -0.03444}};
// Latitude and longitude in seconds of arc from dx^p dy^q (units of 100 km).
constexpr Term kRdLatitude[] = {{0, 1, 3236.0331637}, {2, 0, -32.5915821}, {0, 2, -0.2472814}, {2, 1, -0.8501341},
                                {0, 3, -0.0655238},   {2, 2, -0.0171137},  {4, 0, 0.0052771},  {2, 3, -0.0003859},
                                {4, 1, 0.0003314},    {0, 4, 3.71e-05},    {4, 2, 1.43e-05},   {2, 4, -9e-06}};
constexpr Term kRdLongitude[] = {{1, 0, 5261.3028966}, {1, 1, 105.9780241}, {1, 2, 2.4576469}, {3, 0, -0.8192156},
                                 {1, 3, 0.0560089},    {3, 1, -0.0560092},  {1, 4, 0.001277},  {3, 2, -0.0025614},
                                 {5, 0, 0.0002574},    {3, 3, -9.73e-05},   {1, 5, 2.91e-05},  {5, 1, 2.93e-05}};

template <size_t n>
double Polynomial(const Term (&terms)[n], double x, double y) {
  double powX[6] = {1, x, x * x, x * x * x, x * x * x * x, x * x * x * x * x};
  double powY[6] = {1, y, y * y, y * y * y, y * y * y * y, y * y * y * y * y};
  double sum = 0;
  for (const Term& t : terms) sum += t.value * powX[t.p] * powY[t.q];
  return sum;
}

// The convergence of the oblique or equatorial form at a point of conformal
// latitude chi (sine sc, cosine cc) and longitude difference dl (sine sd,
// cosine cd): the direction of the image of the meridian, from the
// derivatives of E and N along chi in closed form (the conformal latitude
// grows with the latitude and the longitude is kept, so the meridian's image
// is that of the sphere's).
double ConformalSphereConvergence(double sin0, double cos0, double sc, double cc, double sd, double cd) {
  const double D = 1 + sin0 * sc + cos0 * cc * cd;
  const double dD = sin0 * cc - cos0 * sc * cd;
  const double dE = -sc * sd * D - cc * sd * dD;
  const double dN = (cos0 * cc + sin0 * sc * cd) * D - (cos0 * sc - sin0 * cc * cd) * dD;
  return -std::atan2(dE, dN);
}

}  // namespace

bool CProjection::IsPolarAtPole() const { return std::fabs(m_originLatitude) >= 90 * kDegToRad; }

void CProjection::ComputeStereographicConstants() {
  const CSpheroid& sp = *m_spheroid;
  const double a = sp.GetSemiMajorAxis();
  if (m_method == 0 || m_method == 1) {
    double chi0 = 0, A0 = 2 * a * m_scaleFactor;
    if (m_method == 0) {
      chi0 = sp.GetConformalLatitude(m_originLatitude, m_sin0);
      A0 *= (m_cos0 / sp.GetW(m_sin0)) / std::cos(chi0);
    }
    m_table[ST_CHI0] = chi0;
    m_table[ST_SIN_CHI0] = std::sin(chi0);
    m_table[ST_COS_CHI0] = std::cos(chi0);
    m_table[ST_A0] = A0;
  } else if (m_method == 2) {
    m_table[ST_TC] = m_originLatitude >= 0 ? sp.GetConformalT(m_originLatitude, m_sin0)
                                           : sp.GetInverseConformalT(m_originLatitude, m_sin0);
    m_table[ST_MC] = m_cos0 / sp.GetW(m_sin0);
    m_table[ST_P] = 2 * a * m_scaleFactor / sp.GetPolarConstant();
  }
}

bool CProjection::StereographicForward(double phi, double lambda, double& E, double& N, double* scale,
                                       double* convergence) const {
  const CSpheroid& sp = *m_spheroid;
  const double a = sp.GetSemiMajorAxis();
  const double s = std::sin(phi), c = std::cos(phi);
  const double dl = WrapPi(lambda - m_originLongitude);
  // The scale factors take their limit at the poles from a latitude a
  // hair's breadth away.
  const double phiS = std::clamp(phi, -kHalfPi + 1e-9, kHalfPi - 1e-9);
  switch (m_method) {
    case 0:
    case 1: {
      // The conformal latitude's sine and cosine from t = tan(pi/4 + chi/2)
      // without chi itself: sin chi = (t^2 - 1) / (t^2 + 1), cos chi = 2t / (t^2 + 1).
      const double t = sp.GetInverseConformalT(phi, s), invT = 1 / (1 + t * t);
      const double sc = (t * t - 1) * invT, cc = 2 * t * invT, sd = std::sin(dl), cd = std::cos(dl);
      const double sin0 = m_table[ST_SIN_CHI0], cos0 = m_table[ST_COS_CHI0];
      const double denominator = 1 + sin0 * sc + cos0 * cc * cd;
      if (!(denominator > 1e-12)) return false;  // the antipode of the origin
      const double Achi = m_table[ST_A0] / denominator;
      E = m_falseEasting + Achi * cc * sd;
      N = m_falseNorthing + Achi * (cos0 * sc - sin0 * cc * cd);
      if (scale) {
        // A0 / D cos chi / (a m), m = cos phi / W; at a pole from the clamped latitude.
        const double sS = phiS == phi ? s : std::sin(phiS);
        const double ccS = phiS == phi ? cc : std::cos(sp.GetConformalLatitude(phiS, sS));
        *scale = Achi * ccS * sp.GetW(sS) / (a * (phiS == phi ? c : std::cos(phiS)));
      }
      if (convergence) *convergence = ConformalSphereConvergence(sin0, cos0, sc, cc, sd, cd);
      return true;
    }
    case 2: {
      const double sS = std::sin(phiS), m = std::cos(phiS) / sp.GetW(sS);
      const bool north = m_originLatitude >= 0;
      const double tp = north ? sp.GetConformalT(phi, s) : sp.GetInverseConformalT(phi, s);
      if (!IsPolarAtPole() && (m_table[ST_TC] == 0 || m_table[ST_MC] == 0)) return false;
      const double K = IsPolarAtPole() ? m_table[ST_P] : a * m_table[ST_MC] / m_table[ST_TC];
      const double rho = K * tp;
      E = m_falseEasting + rho * std::sin(dl);
      N = north ? m_falseNorthing - rho * std::cos(dl) : m_falseNorthing + rho * std::cos(dl);
      if (scale) {
        const double tS = north ? sp.GetConformalT(phiS, sS) : sp.GetInverseConformalT(phiS, sS);
        *scale = K * tS / (a * m);
      }
      return true;
    }
    case 3: {
      const double dphi = kRdUnits * (phi - m_originLatitude), dlam = kRdUnits * dl;
      E = m_falseEasting + Polynomial(kRdEasting, dphi, dlam);
      N = m_falseNorthing + Polynomial(kRdNorthing, dphi, dlam);
      return true;
    }
    default:
      return false;
  }
}

bool CProjection::StereographicInverse(double E, double N, double& phi, double& lambda, double* convergence,
                                       double* scale) const {
  const CSpheroid& sp = *m_spheroid;
  const double a = sp.GetSemiMajorAxis(), e = sp.GetE();
  const double x = E - m_falseEasting, y = N - m_falseNorthing;
  switch (m_method) {
    case 0:
    case 1: {
      // (lengths far inside the range where squaring them overflows, and
      // few divisions: sin c / rho is 2 / (A0 (1 + t^2)))
      const double rho = std::sqrt(x * x + y * y);
      const double sin0 = m_table[ST_SIN_CHI0], cos0 = m_table[ST_COS_CHI0];
      // The conformal latitude's sine and cosine, and the longitude
      // difference's, straight from the grid.
      double sc = sin0, cc = cos0, sd = 0, cd = 1;
      if (rho > 0) {
        const double invA0 = 1 / m_table[ST_A0];
        const double t = rho * invA0, t2 = t * t, inv = 1 / (1 + t2);  // t = tan(c / 2)
        const double cosC = (1 - t2) * inv, sinC = 2 * t * inv;
        sc = std::clamp(cosC * sin0 + y * cos0 * 2 * invA0 * inv, -1.0, 1.0);
        // atan2 keeps the quadrant beyond a quarter turn of longitude.
        const double across = x * sinC, along = rho * cos0 * cosC - y * sin0 * sinC;
        const double h2 = across * across + along * along;
        // The cosine from its own parts, not from 1 - sin^2, which loses
        // all but a few digits near the poles (0.13 m at the pole itself).
        cc = std::min(1.0, std::sqrt(h2) / rho);
        if (h2 > 0) {
          const double invH = 1 / std::sqrt(h2);
          sd = across * invH;
          cd = along * invH;
        }
      }
      // The latitude of the conformal one: the series in the conformal
      // latitude (to e^8), then a Newton step on the isometric latitude,
      // which leaves well under a micrometre; a start that the step still
      // moves by more than that goes on by Newton on sin(phi).
      // Near a pole the sine rounds to 1 and says nothing (1e-6 degrees off
      // 0.1 m): the isometric latitudes are taken from the tangent, sine
      // over cosine, each from its own parts.
      if (const double r = std::hypot(sc, cc); r > 0) {
        sc /= r;
        cc /= r;
      }
      double sinPhi = sc, cosPhi = cc;
      if (!(cc > 0)) {
        phi = sc > 0 ? kHalfPi : -kHalfPi;
        cosPhi = 0;
      } else {
        const double psi = std::asinh(sc / cc);
        const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
        const double sin2 = 2 * sc * cc, cos2 = (cc - sc) * (cc + sc);
        const double sin4 = 2 * sin2 * cos2, cos4 = (cos2 - sin2) * (cos2 + sin2);
        const double sin6 = sin4 * cos2 + cos4 * sin2, sin8 = 2 * sin4 * cos4;
        const double chi = std::atan2(sc, cc);
        const double correction = (e2 / 2 + 5 * e4 / 24 + e6 / 12 + 13 * e8 / 360) * sin2 +
                                  (7 * e4 / 48 + 29 * e6 / 240 + 811 * e8 / 11520) * sin4 +
                                  (7 * e6 / 120 + 81 * e8 / 1120) * sin6 + 4279 * e8 / 161280 * sin8;
        const double start = chi + correction;
        // The start's sine and cosine: the conformal latitude's turned by
        // the (small) correction.
        double s0 = sc, c0 = cc;
        SmallTurns::TurnBy(correction, s0, c0);
        const double slope = (1 - e2) / ((1 - e2 * s0 * s0) * c0);  // d(isometric latitude) / d(phi)
        const double delta = (std::asinh(s0 / c0) - e * std::atanh(e * s0) - psi) / slope;
        if (std::isfinite(delta) && std::fabs(delta) < 1e-9) {
          phi = start - delta;
          sinPhi = s0 - c0 * delta;
          cosPhi = c0 + s0 * delta;
        } else {
          double sn = std::tanh(psi + e * std::atanh(e * sc));
          bool converged = false;
          for (int i = 0; i < kIterations && !converged; ++i) {
            if (!(sn > -1 && sn < 1)) break;
            const double next = sn - (sp.GetIsometricLatitude(sn) - psi) / sp.GetIsometricDerivative(sn);
            if (!std::isfinite(next)) return false;
            converged = std::fabs(next - sn) <= kLatitudeTolerance * 1e-2;
            sn = next;
          }
          if (!converged || !(sn >= -1 && sn <= 1)) return false;
          phi = std::asin(sn);
          sinPhi = sn;
          cosPhi = std::cos(phi);
        }
      }
      lambda = m_originLongitude + std::atan2(sd, cd);
      if (convergence) *convergence = ConformalSphereConvergence(sin0, cos0, sc, cc, sd, cd);
      if (scale) {
        const double phiS = std::clamp(phi, -kHalfPi + 1e-9, kHalfPi - 1e-9);
        const bool inside = phiS == phi;
        const double sS = inside ? sinPhi : std::sin(phiS), cS = inside ? cosPhi : std::cos(phiS);
        const double ccS = inside ? cc : std::cos(sp.GetConformalLatitude(phiS, sS));
        const double D = 1 + sin0 * sc + cos0 * cc * cd;
        *scale = m_table[ST_A0] / D * ccS * sp.GetW(sS) / (a * cS);
      }
      return true;
    }
    case 2: {
      const bool north = m_originLatitude >= 0;
      const double rho = std::hypot(x, y);
      if (!IsPolarAtPole() && (m_table[ST_TC] == 0 || m_table[ST_MC] == 0)) return false;
      const double tp = IsPolarAtPole() ? rho / m_table[ST_P] : rho * m_table[ST_TC] / (a * m_table[ST_MC]);
      lambda = rho > 0 ? m_originLongitude + (north ? std::atan2(x, -y) : std::atan2(x, y)) : m_originLongitude;
      double p = kHalfPi - 2 * std::atan(tp);
      for (int i = 0; i < kIterations; ++i) {
        const double sp1 = e * std::sin(p);
        const double next = kHalfPi - 2 * std::atan(tp * std::pow((1 - sp1) / (1 + sp1), e / 2));
        if (!std::isfinite(next)) return false;
        if (std::fabs(next - p) <= kLatitudeTolerance) {
          phi = north ? next : -next;
          return true;
        }
        p = next;
      }
      return false;
    }
    case 3: {
      const double dx = 1e-5 * x, dy = 1e-5 * y;
      phi = m_originLatitude + Polynomial(kRdLatitude, dx, dy) / 3600 * kDegToRad;
      lambda = m_originLongitude + Polynomial(kRdLongitude, dx, dy) / 3600 * kDegToRad;
      return true;
    }
    default:
      return false;
  }
}

bool CProjection::StereographicDirection(double phi, double lambda, double& convergence, double& scale) const {
  const auto forward = [this](double p, double l, double& e, double& n) {
    return StereographicForward(p, l, e, n, nullptr);
  };
  double meridianScale = 0;
  if (!GridDirection::FromMeridian(forward, phi, lambda, m_spheroid->GetRho(std::sin(phi)), convergence,
                                   &meridianScale))
    return false;
  // The RD polynomial has no scale formula of its own: it is close enough to
  // conformal for the meridian's scale to be the point's.
  if (m_method == 3) {
    scale = meridianScale;
    return true;
  }
  double e = 0, n = 0;
  return StereographicForward(phi, lambda, e, n, &scale);
}
