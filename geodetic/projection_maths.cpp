// Forward and inverse conversions of CProjection: Redfearn's Transverse
// Mercator series, Mercator, the conformal conic (series and closed form),
// Cassini-Soldner, the Guam azimuthal equidistant and the polyconic.
#include <algorithm>
#include <cmath>

#include "geodetic/angle_wrap.h"
#include "geodetic/grid_direction.h"
#include "geodetic/projection.h"
#include "geodetic/projection_slots.h"
#include "geodetic/reach.h"
#include "geodetic/small_turns.h"

using namespace ProjectionSlots;
using SmallTurns::SinCosNearZero;
using SmallTurns::TurnBy;
using AngleWrap::WrapPi;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;


// Holds an angle at the limit instead of wrapping it: a convergence of 3.2 comes out as pi, where
// WrapPi would turn it to about -3.08 and flip its sign. A NaN fails both comparisons and passes
// through, so the callers test for finite values first.
double ClampPi(double angle) { return angle > kPi ? kPi : angle < -kPi ? -kPi : angle; }


// The first test is a range over the enumeration, so the types from PROJ_UTM to PROJ_TM_USA must
// stay together; a type inserted between them is converted by the Transverse Mercator series.
// State plane belongs here with method 0 alone, its other methods having their own branches.
bool IsTransverseMercator(int type, int method) {
  return (type >= PROJ_UTM && type <= PROJ_TM_USA) || (type == PROJ_STATE_PLANE && method == 0);
}

using Reach::kReachSlack;

// The difference is wrapped before it is measured, so a point at 179 degrees is 2 degrees from a
// central meridian at -179, not 358. The slack lets the inverse accept an answer that rounding has
// put just outside the limit the forward keeps.
bool WithinTransverseMercatorReach(double lambda, double centralLongitude, double slack = 0) {
  return std::fabs(WrapPi(lambda - centralLongitude)) <= Reach::kTransverseMercator + slack;
}

}  // namespace

// The order matters: the pointer is tested before it is used, and the projection's values are
// judged last.
bool CProjection::CanConvert() const {
  return m_spheroid && m_spheroid->IsUsable() && ValueFault(nullptr) == 0;
}

bool CProjection::GeographicalsToGridSimple(double phi, double lambda, double* E, double* N, double* convergence,
                                            double* scale) const {
  // The radii below are read from the spheroid before GeographicalsToGrid makes its own checks, so
  // the null test is needed here as well.
  if (!m_spheroid) return false;
  // Only some types work from the point's sine, cosine, tangent and radii;
  // the others take what they need from the latitude themselves.
  if (!TakesPointTerms()) return GeographicalsToGrid(phi, lambda, 0, 0, 0, 0, 0, E, N, convergence, scale);
  const double s = std::sin(phi), c = std::cos(phi);
  // The tangent is replaced by zero for a cosine of exactly zero. The cosine of the double nearest
  // to pi / 2 is about 6e-17, so there the quotient is merely huge.
  return GeographicalsToGrid(phi, lambda, s, c, c != 0 ? s / c : 0.0, m_spheroid->GetRho(s), m_spheroid->GetNu(s), E,
                             N, convergence, scale);
}

// Must agree with the branches of GeographicalsToGrid. A type that reads the sine, cosine, tangent
// or radii there but is not listed here gets zeros from GeographicalsToGridSimple; Mercator, for
// one, would divide by nu * cosPhi = 0. The polyconic is listed for the sake of rho, which its
// convergence needs.
bool CProjection::TakesPointTerms() const {
  switch (m_type) {
    case PROJ_MERCATOR:
    case PROJ_CASSINI:
    case PROJ_AZIMUTHAL_EQUIDISTANT:
    case PROJ_POLYCONIC:
      return true;
    default:
      return IsTransverseMercator(m_type, m_method);
  }
}

// Picks the formulas by type and method and gathers the results in locals. The outputs may be
// null, and apart from the local grid's convergence and scale they are written only once the whole
// conversion has succeeded. The sine, cosine, tangent and radii must belong to phi, as they are
// not checked against it.
bool CProjection::GeographicalsToGrid(double phi, double lambda, double sinPhi, double cosPhi, double tanPhi,
                                      double rho, double nu, double* E, double* N, double* convergence,
                                      double* scale) const {
  if (!CanConvert() || !std::isfinite(phi) || !std::isfinite(lambda) || std::fabs(phi) > kHalfPi) return false;
  double e = 0, n = 0, gamma = 0, k = m_scaleFactor;
  bool ok = false;
  const CSpheroid& sp = *m_spheroid;
  if (m_type == PROJ_LOCAL_GRID) {
    // A local grid has no geographical relation: only its scale and a zero
    // convergence are defined; the grid is left as it was.
    if (convergence) *convergence = 0;
    if (scale) *scale = m_scaleFactor;
    // False is returned although the convergence and scale have been set, so a caller who wants
    // those two for a local grid must read them in spite of the result.
    return false;
  }
  if (IsTransverseMercator(m_type, m_method)) {
    ok = WithinTransverseMercatorReach(lambda, m_originLongitude) &&
         TransverseMercatorForward(phi, lambda, sinPhi, cosPhi, tanPhi, rho, nu, e, n, gamma, k);
  } else if (m_type == PROJ_STEREOGRAPHIC) {
    // (the RD polynomial's reach is judged here, so that its direction may
    // be taken from a step beyond it)
    if (m_method == 3 && Reach::AngleBetween(m_originLatitude, m_originLongitude, phi, lambda) > Reach::kRdPolynomial)
      return false;
    // Methods 0 and 1 give scale and convergence along with the grid. The others need the separate
    // StereographicDirection, which is run only if one of the two is wanted; otherwise gamma and k
    // keep their starting values, which are finite and pass the test at the end.
    if (m_method == 0 || m_method == 1)
      ok = StereographicForward(phi, lambda, e, n, &k, &gamma);
    else
      ok = StereographicForward(phi, lambda, e, n, nullptr) &&
           (!convergence && !scale ? true : StereographicDirection(phi, lambda, gamma, k));
  } else if (m_type == PROJ_NORWEGIAN) {
    ok = NorwegianForward(phi, lambda, e, n, gamma, k);
  } else if (m_type == PROJ_DANISH) {
    ok = DanishForward(phi, lambda, e, n, gamma, k);
  } else {
    switch (m_type) {
      case PROJ_MERCATOR: {
        // The isometric latitude grows without bound towards a pole, and the sine rounds to 1
        // slightly before the pole is reached, so the test is on the sine and not on the latitude.
        if (std::fabs(sinPhi) >= 1) return false;
        const double K = m_derived[M_K];
        e = m_falseEasting + K * WrapPi(lambda - m_originLongitude);
        n = m_falseNorthing + K * sp.GetIsometricLatitude(sinPhi) - m_derived[M_Q0];
        gamma = 0;
        // K is the grid length of one radian of longitude and nu * cosPhi is the ground length of
        // it along the parallel, so their quotient is the point scale.
        k = K / (nu * cosPhi);
        ok = true;
        break;
      }
      case PROJ_LAMBERT:
        ok = LambertForward(phi, lambda, e, n, gamma, k);
        break;
      case PROJ_CASSINI: {
        // Further out the truncated series of CassiniForward is not used. Convergence and scale
        // are both reported as zero for this type, so a caller must not divide by the scale.
        if (std::fabs(WrapPi(lambda - m_originLongitude)) > Reach::kCassini) return false;
        CassiniForward(phi, lambda, cosPhi, tanPhi, nu, e, n);
        gamma = 0;
        k = 0;
        ok = true;
        break;
      }
      case PROJ_AZIMUTHAL_EQUIDISTANT: {
        if (Reach::AngleBetween(m_originLatitude, m_originLongitude, phi, lambda) > Reach::kGuam) return false;
        // x is the distance along the parallel. The last term of the northing allows for the
        // parallel's curve: at latitude 13.5 degrees and x = 10000 m it adds 1e8 * 0.240 / (2 *
        // 6.379e6), about 1.9 m. As with Cassini, convergence and scale are reported as zero.
        const double x = nu * WrapPi(lambda - m_originLongitude) * cosPhi;
        e = m_falseEasting + x;
        n = m_falseNorthing + sp.GetMeridionalArc(phi) - m_mo + x * x * tanPhi / (2 * nu);
        gamma = 0;
        k = 0;
        ok = true;
        break;
      }
      case PROJ_POLYCONIC: {
        ok = PolyconicForward(phi, lambda, e, n, k);
        if (ok) {
          // The polyconic is not conformal: its convergence is the angle of
          // the meridian's image.
          const auto forward = [this](double p, double l, double& e1, double& n1) {
            double k1 = 0;
            return PolyconicForward(p, l, e1, n1, k1);
          };
          double meridian = 0;
          // If the direction of the meridian can't be found, gamma stays at zero and the
          // conversion still succeeds.
          if (GridDirection::FromMeridian(forward, phi, lambda, rho, meridian, nullptr)) gamma = meridian;
        }
        break;
      }
      case PROJ_RSO:
        ok = RsoForward(phi, lambda, e, n, gamma, k);
        break;
      // Method 0 has already been taken by the Transverse Mercator branch above. A method that
      // matches none of these leaves ok false, and the point is refused.
      case PROJ_STATE_PLANE:
        if (m_method == 1)
          ok = StatePlaneLambertForward(phi, lambda, e, n, gamma, k);
        else if (m_method == 2)
          ok = StatePlaneTMForward(phi, lambda, e, n, gamma, k);
        else if (m_method == 3)
          ok = RsoForward(phi, lambda, e, n, gamma, k);
        break;
      default:
        return false;
    }
  }
  // An infinite or undefined convergence or scale (at a point where the
  // projection's scale grows without bound) is no conversion either.
  if (!ok || !std::isfinite(e) || !std::isfinite(n) || !std::isfinite(gamma) || !std::isfinite(k)) return false;
  if (E) *E = e;
  if (N) *N = n;
  if (convergence) *convergence = ClampPi(gamma);
  if (scale) *scale = k;
  return true;
}

// Mirrors GeographicalsToGrid branch by branch, so a change to the formulas of one has to be made
// in the other. phi and lambda are left untouched on failure, since the branches work on lat and
// lon; the optional outputs may be null.
bool CProjection::GridToGeographicals(double E, double N, double& phi, double& lambda, double* convergence,
                                      double* scale, double* sinPhi, double* cosPhi, double* rho, double* nu) const {
  if (!CanConvert() || !std::isfinite(E) || !std::isfinite(N)) return false;
  const CSpheroid& sp = *m_spheroid;
  double lat = 0, lon = 0, gamma = 0, k = m_scaleFactor;
  bool ok = false;
  if (m_type == PROJ_LOCAL_GRID) {
    if (convergence) *convergence = 0;
    if (scale) *scale = m_scaleFactor;
    return false;
  }
  if (IsTransverseMercator(m_type, m_method)) {
    ok = TransverseMercatorGeographicalsFromGrid(E, N, lat, lon, gamma, k);
  } else if (m_type == PROJ_STEREOGRAPHIC) {
    // For method 3 the answer is judged against the forward's reach widened by kRdRoundTrip, so
    // that a point converted at the edge can still come back. The direction comes last because it
    // needs the latitude and longitude just found.
    if (m_method == 0 || m_method == 1)
      ok = StereographicInverse(E, N, lat, lon, &gamma, &k) && std::fabs(lat) <= kHalfPi;
    else
      ok = StereographicInverse(E, N, lat, lon) && std::fabs(lat) <= kHalfPi &&
           (m_method != 3 ||
            Reach::AngleBetween(m_originLatitude, m_originLongitude, lat, lon) <=
                Reach::kRdPolynomial + Reach::kRdRoundTrip) &&
           (!convergence && !scale ? true : StereographicDirection(lat, lon, gamma, k));
  } else if (m_type == PROJ_NORWEGIAN) {
    ok = NorwegianInverse(E, N, lat, lon, gamma, k);
  } else if (m_type == PROJ_DANISH) {
    ok = DanishInverse(E, N, lat, lon, gamma, k);
  } else {
    switch (m_type) {
      case PROJ_MERCATOR: {
        const double K = m_derived[M_K];
        // Undoes the forward's northing: M_Q0, subtracted there, is added back before dividing by
        // K. If no latitude is found, the k worked out below is dropped with the rest.
        ok = sp.GetLatitudeFromIsometric((N - m_falseNorthing + m_derived[M_Q0]) / K, lat);
        lon = m_originLongitude + (E - m_falseEasting) / K;
        k = K / (sp.GetNu(std::sin(lat)) * std::cos(lat));
        break;
      }
      case PROJ_LAMBERT:
        ok = LambertInverse(E, N, lat, lon, gamma, k);
        break;
      case PROJ_CASSINI: {
        // M1 is the meridian arc to the footpoint, the point on the central meridian with the same
        // northing. The terms marked 1 below are taken at its latitude, and D is the easting in
        // units of nu there.
        const double M1 = m_mo + (N - m_falseNorthing) / m_scaleFactor;
        double phi1 = 0;
        ok = sp.GetLatitudeFromArc(m_originLatitude, M1, phi1);
        if (!ok) break;
        const double s1 = std::sin(phi1), c1 = std::cos(phi1), t1 = s1 / c1;
        const double nu1 = sp.GetNu(s1), rho1 = sp.GetRho(s1), T1 = t1 * t1;
        const double D = (E - m_falseEasting) / (nu1 * m_scaleFactor), D2 = D * D;
        lat = phi1 - (nu1 * t1 / rho1) * (D2 / 2 - (1 + 3 * T1) * D2 * D2 / 24);
        lon = m_originLongitude + (D - T1 * D2 * D / 3 + (1 + 3 * T1) * T1 * D2 * D2 * D / 15) / c1;
        // The reach is judged twice. The first test, with a margin of 1e-3 radian (about 3.4
        // minutes of arc), only keeps hopeless starts out of the refinement, as the series may
        // place a good point slightly outside. The second judges the refined longitude closely.
        ok = std::fabs(WrapPi(lon - m_originLongitude)) <= Reach::kCassini + 1e-3 && RefineInverse(E, N, lat, lon) &&
             std::fabs(WrapPi(lon - m_originLongitude)) <= Reach::kCassini + kReachSlack;
        gamma = 0;
        k = 0;
        break;
      }
      case PROJ_AZIMUTHAL_EQUIDISTANT: {
        const double x = E - m_falseEasting, y = N - m_falseNorthing;
        double p = m_originLatitude;
        // The northing's curvature term depends on the latitude being sought, so the footpoint is
        // found again from each new latitude, starting at the origin's. The loop relies on ok
        // being false on entry, and gives up after 100 rounds without two successive latitudes
        // agreeing to kMilliArcSecond.
        for (int i = 0; i < 100 && !ok; ++i) {
          const double next = sp.GetFootpointLatitude(x, y, p, m_mo);
          ok = std::fabs(next - p) <= kMilliArcSecond;
          p = next;
        }
        if (!ok) break;
        lat = p;
        lon = m_originLongitude + x / (sp.GetNu(std::sin(p)) * std::cos(p));
        ok = Reach::AngleBetween(m_originLatitude, m_originLongitude, lat, lon) <= Reach::kGuam + kReachSlack;
        gamma = 0;
        k = 0;
        break;
      }
      case PROJ_RSO:
        ok = RsoInverse(E, N, lat, lon, gamma, k);
        break;
      case PROJ_STATE_PLANE:
        if (m_method == 1)
          ok = StatePlaneLambertInverse(E, N, lat, lon, gamma, k);
        else if (m_method == 2)
          ok = StatePlaneTMInverse(E, N, lat, lon, gamma, k);
        else if (m_method == 3)
          ok = RsoInverse(E, N, lat, lon, gamma, k);
        break;
      case PROJ_POLYCONIC:
        // PolyconicInverse gives the scale but no convergence. That is fetched by converting the
        // answer forward again, with the second scale thrown away; should that call fail, gamma
        // stays zero.
        ok = PolyconicInverse(E, N, lat, lon, k);
        if (ok) {
          double ignored = 0;
          GeographicalsToGridSimple(lat, lon, nullptr, nullptr, &gamma, &ignored);
        }
        break;
      default:
        return false;
    }
  }
  if (!ok || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > kHalfPi || !std::isfinite(gamma) ||
      !std::isfinite(k))
    return false;
  // The branches add an offset to the origin's longitude without wrapping: 177 degrees plus 5
  // gives 182, returned as -178.
  lon = WrapPi(lon);
  phi = lat;
  lambda = lon;
  if (convergence) *convergence = ClampPi(gamma);
  if (scale) *scale = k;
  if (sinPhi || rho || nu) {
    const double s = std::sin(lat);
    if (sinPhi) *sinPhi = s;
    if (rho) *rho = sp.GetRho(s);
    if (nu) *nu = sp.GetNu(s);
  }
  if (cosPhi) *cosPhi = std::cos(lat);
  return true;
}

// Makes no test of reach or pole, so the caller must do both and pass a finite tangent. The T
// terms draw the easting in: at latitude 45 degrees and 3 degrees of longitude, A is 0.0370 and A
// cubed / 6 takes off about 54 m.
void CProjection::CassiniForward(double phi, double lambda, double cosPhi, double tanPhi, double nu, double& E,
                                 double& N) const {
  const CSpheroid& sp = *m_spheroid;
  const double A = cosPhi * WrapPi(lambda - m_originLongitude);
  const double T = tanPhi * tanPhi, C = sp.GetSecondE2() * cosPhi * cosPhi;
  const double A2 = A * A;
  E = m_falseEasting + m_scaleFactor * nu * (A - T * A2 * A / 6 - (8 - T + 8 * C) * T * A2 * A2 * A / 120);
  N = m_falseNorthing + m_scaleFactor * (sp.GetMeridionalArc(phi) - m_mo +
                                         nu * tanPhi * (A2 / 2 + (5 - T + 6 * C) * A2 * A2 / 24));
}

// Improves a first estimate by Newton steps on the forward conversion until easting and northing
// agree within 1e-6. phi and lambda carry the start in and the answer out, and on failure are left
// wherever the last step put them. sinCosPhi, if given, must hold the sine and cosine of the
// starting phi.
bool CProjection::RefineInverse(double E, double N, double& phi, double& lambda, double* convergence,
                                double* scale, const double* sinCosPhi) const {
  const CSpheroid& sp = *m_spheroid;
  // The Cassini-Soldner steps, like the Transverse Mercator ones below, use
  // the series without its reach.
  const auto forward = [&](double p, double l, double& e, double& n) {
    if (m_type != PROJ_CASSINI) return GeographicalsToGridSimple(p, l, &e, &n, nullptr, nullptr);
    if (!(std::fabs(p) < kHalfPi)) return false;
    const double s = std::sin(p), c = std::cos(p);
    CassiniForward(p, l, c, s / c, sp.GetNu(s), e, n);
    return std::isfinite(e) && std::isfinite(n);
  };
  // The national grids refine their UTM stage.
  const bool conformal = IsTransverseMercator(m_type, m_method) || m_type == PROJ_NORWEGIAN || m_type == PROJ_DANISH;
  // The Transverse Mercator steps use the series without its reach, so that
  // a start just beyond it can still come back to a point inside; the caller
  // judges where the answer lies.
  // The Transverse Mercator steps sum the meridian arc from the latitude's
  // sine and cosine (the same to a micrometre's fraction) and keep the radii
  // for the step that follows.
  const double a = sp.GetSemiMajorAxis(), e2 = sp.GetE2();
  // Filled by the step below and read after it by the loop that divides by the radii, so these
  // describe the latitude of the latest step.
  double sinPhi = 0, cosPhi = 1, rhoPhi = 0, nuPhi = 0;
  const auto step = [&](double p, double l, double& e, double& n, double& gamma, double& k) {
    if (m_type == PROJ_CASSINI) {
      gamma = k = 0;
      return forward(p, l, e, n);
    }
    if (!conformal) return GeographicalsToGridSimple(p, l, &e, &n, &gamma, &k);
    sinPhi = std::sin(p);
    cosPhi = std::cos(p);
    const double w2 = 1 - e2 * sinPhi * sinPhi, w = std::sqrt(w2);
    nuPhi = a / w;
    rhoPhi = a * (1 - e2) / (w2 * w);
    const double arc = sp.GetMeridionalArcFast(p, sinPhi, cosPhi);
    return TransverseMercatorForward(p, l, sinPhi, cosPhi, sinPhi / cosPhi, rhoPhi, nuPhi, e, n, gamma, k, &arc);
  };
  if (conformal && std::fabs(phi) < kHalfPi) {
    // One sine and cosine of the latitude, turned on by each small step
    // rather than taken again; the turn of the convergence by its series
    // where it is small. The last step is the forward at the answer.
    double s = sinCosPhi ? sinCosPhi[0] : std::sin(phi), c = sinCosPhi ? sinCosPhi[1] : std::cos(phi);
    // Few divisions: nu / rho is w^2 / (1 - e^2) and the step divides by
    // rho = a (1 - e^2) / w^3 and nu cos phi = a cos phi / w.
    const double flip = m_type == PROJ_TM_SOUTH_ORIENTATED ? -1.0 : 1.0;
    const double oneMinusE2 = 1 - e2, onePlusSecondE2 = sp.GetOnePlusSecondE2();
    // Each pass tests before it moves, so the convergence and scale handed back belong to the
    // latitude and longitude returned. A move made in the eighth pass is never tested, and the
    // result is then failure.
    for (int i = 0; i < 8; ++i) {
      if (!(std::fabs(phi) < kHalfPi) || !(c > 0)) return false;
      const double w2 = 1 - e2 * s * s, w = std::sqrt(w2), secant = 1 / c;
      // onePlusSecondE2 equals 1 / (1 - e2), which makes psi the ratio nu / rho without a
      // division.
      const double nu = a / w, psi = w2 * onePlusSecondE2;
      const double arc = sp.GetMeridionalArcFast(phi, s, c);
      double e = 0, n = 0, gamma = 0, k = 0;
      // rho is passed as zero because psi stands in for it; without the pointer to psi the forward
      // would refuse the zero.
      if (!TransverseMercatorForward(phi, lambda, s, c, s * secant, 0, nu, e, n, gamma, k, &arc, &psi)) return false;
      const double dE = E - e, dN = N - n;
      if (std::fabs(dE) < 1e-6 && std::fabs(dN) < 1e-6) {
        if (convergence) *convergence = gamma;
        if (scale) *scale = k;
        return true;
      }
      // Far from the central meridian the truncated series can yield a scale of zero or less, by
      // which the step could not be divided. Written this way round, the test catches a NaN too.
      if (!(k > 0)) return false;
      double cg = 0, sg = 0;
      if (std::fabs(gamma) < 0.25) {
        SinCosNearZero(gamma, sg, cg);
      } else {
        cg = std::cos(gamma);
        sg = std::sin(gamma);
      }
      const double turn = flip / k;
      // Turns the grid misfit by the convergence into ground metres east and north. With gamma =
      // 0.02, k = 1, dE = 0 and dN = 10, the step is 0.2 m east and 9.998 m north.
      const double east = (dE * cg + dN * sg) * turn, north = (dN * cg - dE * sg) * turn;
      const double dPhi = north * w2 * w / (a * oneMinusE2);
      phi += dPhi;
      lambda += east * w * secant / a;
      // Keeps s and c in step with phi; without it the next pass would evaluate the forward at the
      // old latitude's sine and cosine.
      TurnBy(dPhi, s, c);
    }
    return false;
  }
  // The general loop. Where the simple turn and scaling of a conformal grid does not hold, it
  // measures the derivatives by differences and solves for the step.
  for (int i = 0; i < 8; ++i) {
    if (std::fabs(phi) >= kHalfPi) return false;
    double e = 0, n = 0, gamma = 0, k = 0;
    if (!step(phi, lambda, e, n, gamma, k)) return false;
    const double dE = E - e, dN = N - n;
    if (std::fabs(dE) < 1e-6 && std::fabs(dN) < 1e-6) {
      if (convergence) *convergence = gamma;
      if (scale) *scale = k;
      return true;
    }
    if (conformal && k > 0 && rhoPhi > 0) {
      // A conformal grid is the ground turned by the convergence and
      // scaled by the point scale factor.
      const double cg = std::cos(gamma), sg = std::sin(gamma);
      // (a south orientated grid counts its axes the other way round)
      const double flip = m_type == PROJ_TM_SOUTH_ORIENTATED ? -1.0 : 1.0;
      const double east = flip * (dE * cg + dN * sg) / k, north = flip * (dN * cg - dE * sg) / k;
      phi += north / rhoPhi;
      lambda += east / (nuPhi * cosPhi);
      continue;
    }
    // The Jacobian from two nearby points, each about a metre away.
    const double s = std::sin(phi);
    const double hp = 1.0 / sp.GetRho(s), hl = 1.0 / (sp.GetNu(s) * std::cos(phi));
    double ep = 0, np = 0, el = 0, nl = 0;
    if (!forward(phi + hp, lambda, ep, np) || !forward(phi, lambda + hl, el, nl)) return false;
    // The first index is easting or northing and the second longitude or latitude, so a12 is the
    // change of easting per radian of latitude. The two corrections below solve this pair of
    // equations by determinants.
    const double a11 = (el - e) / hl, a12 = (ep - e) / hp, a21 = (nl - n) / hl, a22 = (np - n) / hp;
    const double det = a11 * a22 - a12 * a21;
    if (!(std::fabs(det) > 0)) return false;
    lambda += (a22 * dE - a12 * dN) / det;
    phi += (a11 * dN - a21 * dE) / det;
  }
  double e = 0, n = 0, gamma = 0, k = 0;
  // The loop's last move has not been tested yet. The answer is accepted here under a looser limit
  // of 1e-4, so slow convergence near the end does not lose a usable point.
  if (!step(phi, lambda, e, n, gamma, k) || !(std::fabs(E - e) < 1e-4 && std::fabs(N - n) < 1e-4)) return false;
  if (convergence) *convergence = gamma;
  if (scale) *scale = k;
  return true;
}

// ---- Transverse Mercator ----------------------------------------------------------

bool CProjection::TransverseMercatorGridFromGeographicals(double phi, double lambda, double& E, double& N,
                                                          double& convergence, double& scale) const {
  const double s = std::sin(phi), c = std::cos(phi);
  return WithinTransverseMercatorReach(lambda, m_originLongitude) &&
         TransverseMercatorForward(phi, lambda, s, c, c != 0 ? s / c : 0.0, m_spheroid->GetRho(s),
                                   m_spheroid->GetNu(s), E, N, convergence, scale);
}

bool CProjection::TransverseMercatorGeographicalsFromGrid(double E, double N, double& phi, double& lambda,
                                                          double& convergence, double& scale) const {
  // The refinement's last step is the forward conversion at the answer: its
  // convergence and scale are the point's, not the series'.
  double sinCosPhi[2] = {0, 1};
  // The series gives the start, the refinement settles it, and the reach is judged last because
  // the refinement may move the longitude across the limit. phi and lambda are written even if the
  // result is false.
  return TransverseMercatorInverse(E, N, phi, lambda, nullptr, nullptr, sinCosPhi) &&
         RefineInverse(E, N, phi, lambda, &convergence, &scale, sinCosPhi) &&
         WithinTransverseMercatorReach(lambda, m_originLongitude, kReachSlack);
}

// The bare series, with no test of reach, which the callers make where they want it. If arc is
// given it must be the meridian arc at phi, and if nuOverRho is given rho is not read at all.
bool CProjection::TransverseMercatorForward(double phi, double lambda, double sinPhi, double cosPhi, double tanPhi,
                                            double rho, double nu, double& E, double& N, double& convergence,
                                            double& scale, const double* arc, const double* nuOverRho) const {
  if (!nuOverRho && rho == 0) return false;
  const double k0 = m_scaleFactor;
  const double dl = WrapPi(lambda - m_originLongitude), dl2 = dl * dl;
  const double psi = nuOverRho ? *nuOverRho : nu / rho, T = tanPhi, T2 = T * T, c = cosPhi;
  // A shared factor that hides the usual denominators: A / 2 is cos^2 phi dl^2 / 6, A / 8 is the
  // same product over 24, and A * A * 3 / 40 is its square over 120.
  const double A = c * c * dl2 / 3;
  const double psi2 = psi * psi;
  N = k0 * ((arc ? *arc : m_spheroid->GetMeridionalArc(phi)) - m_mo +
            nu * sinPhi * c * dl2 * (0.5 + A * (4 * psi2 + psi - T2) / 8)) +
      m_falseNorthing;
  E = k0 * nu * c * dl *
          (1 + A * (psi - T2) / 2 +
           (A * A / 40) * 3 * (psi2 * (4 * psi * (1 - 6 * T2) + 1 + 8 * T2) - T2 * (2 * psi - T2))) +
      m_falseEasting;
  // The leading term is dl * sin phi: 3 degrees east of the central meridian at latitude 30 north
  // gives about 1.5 degrees, and west of it the sign turns.
  convergence = dl * sinPhi *
                (1 + A * (2 * psi2 - psi) +
                 0.6 * A * A *
                     (psi2 * psi2 * (11 - 24 * T2) - psi2 * psi * (11 - 36 * T2) + 2 * psi2 * (1 - 7 * T2) + psi * T2));
  // On the central meridian A is zero and the scale is k0. On the equator 3 degrees away, with k0
  // = 0.9996 and psi about 1.007, it has grown to about 1.00098.
  scale = k0 * (1 + 1.5 * psi * A + 0.375 * A * A * (psi2 * (4 * psi * (1 - 6 * T2) + 1 + 24 * T2) - 4 * psi * T2));
  // The signs are changed after the false origin has been added, so the false easting and northing
  // are negated as well. The inverse follows the same order, taking e as -E - m_falseEasting.
  if (m_type == PROJ_TM_SOUTH_ORIENTATED) {
    E = -E;
    N = -N;
  }
  return true;
}

bool CProjection::TransverseMercatorInverse(double E, double N, double& phi, double& lambda, double* convergence,
                                            double* scale, double* sinCosPhi) const {
  const CSpheroid& sp = *m_spheroid;
  const double k0 = m_scaleFactor;
  double e = E - m_falseEasting, n = N - m_falseNorthing;
  if (m_type == PROJ_TM_SOUTH_ORIENTATED) {
    e = -E - m_falseEasting;
    n = -N - m_falseNorthing;
  }
  // Meridian arc from the equator to the footpoint, the point on the central meridian with this
  // northing.
  const double mf = m_mo + n / k0;
  // The footpoint latitude from the rectifying latitude's series (to a
  // hundredth of a micrometre); the refining steps that follow take the
  // answer the rest of the way.
  if (!(sp.GetAM0() > 0)) return false;
  // One sine and cosine, of mu: those of 2 mu by the double angle, those of
  // the footpoint latitude turned from mu's by the series' small correction.
  const double mu = mf / sp.GetAM0();
  double s = std::sin(mu), c = std::cos(mu);
  const double s2 = 2 * s * c, c2 = (c - s) * (c + s), twoC = 2 * c2;
  // Clenshaw's recurrence sums J1 sin 2mu + J2 sin 4mu + J3 sin 6mu + J4 sin 8mu with no further
  // sines; y1 times sin 2mu is the whole sum.
  const double y4 = sp.GetJ(4), y3 = sp.GetJ(3) + twoC * y4, y2 = sp.GetJ(2) + twoC * y3 - y4,
               y1 = sp.GetJ(1) + twoC * y2 - y3;
  const double fpCorrection = y1 * s2;
  const double fp = mu + fpCorrection;
  if (!std::isfinite(fp) || std::fabs(fp) >= kHalfPi) return false;
  TurnBy(fpCorrection, s, c);
  // Divisions are few: psi = nu / rho is w^2 / (1 - e^2), and
  // x = E' / (k0 nu) is E' w / (k0 a).
  const double secant = 1 / c, T = s * secant, T2 = T * T;
  const double w2 = 1 - sp.GetE2() * s * s, w = std::sqrt(w2);
  const double psi = w2 * sp.GetOnePlusSecondE2(), psi2 = psi * psi;
  constexpr double kThird = 1.0 / 3;
  const double x = e * w / (k0 * sp.GetSemiMajorAxis()), x2 = x * x, X = x2 * kThird;
  // The footpoint lies further from the equator than the point itself, hence the minus sign. For
  // E' = 300000 m at latitude 45 degrees x is about 0.047, and the correction about -0.0011
  // radian, or 3.8 minutes.
  const double phiCorrection = -T * psi * x2 / 2 * (1 - (9 * psi * (1 - T2) - 4 * psi2 + 12 * T2) * X / 4);
  phi = fp + phiCorrection;
  if (sinCosPhi) {
    // Only the caller's copies are turned on to the final latitude. s and c must stay at the
    // footpoint, because the secant and the series for longitude, convergence and scale are
    // expanded there.
    sinCosPhi[0] = s;
    sinCosPhi[1] = c;
    TurnBy(phiCorrection, sinCosPhi[0], sinCosPhi[1]);
  }
  lambda = m_originLongitude +
           x * (1 - (psi + 2 * T2) * X / 2 +
                x2 * X * (psi2 * (9 - 68 * T2 - 4 * psi * (1 - 6 * T2)) + 24 * T2 * (T2 + 3 * psi)) * 0.025) *
               secant;
  if (convergence)
    *convergence = T * x *
                   (1 - (-2 * psi2 + 3 * psi + T2) * X +
                    0.2 * x2 * X *
                        (psi2 * psi2 * (11 - 24 * T2) - 3 * psi2 * psi * (8 - 23 * T2) + 5 * psi2 * (3 - 14 * T2) +
                         30 * psi * T2 + 3 * T2 * T2));
  if (scale)
    *scale =
        k0 * (1 + x2 * (psi / 2 + psi2 * x2 * (4 * psi * (1 - 6 * T2) - 3 * (1 - 16 * T2) - 24 * T2 / psi) / 24));
  return true;
}

// ---- Lambert -------------------------------------------------------------------

double CProjection::LambertSeriesScale(double s) const {
  const double s2 = s * s;
  return m_scaleFactor * (1 + m_table[S_S2] * s2 + m_table[S_S3] * s2 * s + m_table[S_S4] * s2 * s2);
}

bool CProjection::LambertForward(double phi, double lambda, double& E, double& N, double& convergence,
                                 double& scale) const {
  const CSpheroid& sp = *m_spheroid;
  const double a = sp.GetSemiMajorAxis();
  const double dl = WrapPi(lambda - m_originLongitude);
  // Method 2 is the closed form; the others use a series in the meridian distance, which is good
  // only near the origin latitude.
  if (m_method == 2) {
    const double n = m_table[L_N];
    const double s = std::sin(phi);
    if (n == 0 || std::fabs(s) >= 1) return false;
    // The radius of the parallel on the developed cone. The isometric latitude is infinite at the
    // poles and n = 0 leaves no cone, which is why both were refused above.
    const double rho = m_table[L_AF] * std::exp(-n * sp.GetIsometricLatitude(s));
    const double theta = n * dl;
    E = m_falseEasting + rho * std::sin(theta);
    // The false northing is not added here: L_RHO0_FN carries it with the origin's radius, and the
    // inverse subtracts N from the same entry.
    N = m_table[L_RHO0_FN] - rho * std::cos(theta);
    convergence = theta;
    scale = sp.GetW(s) * rho * n / (a * std::cos(phi));
    return true;
  }
  if (m_nu0 == 0 || m_tan0 == 0 || std::fabs(phi - m_originLatitude) > Reach::kLambertSeries) return false;
  const double s = sp.GetMeridionalArc(phi) - m_mo, s2 = s * s, s3 = s2 * s;
  const double r = m_scaleFactor * (s + m_table[S_A1] * s3 + m_table[S_A2] * s3 * s + m_table[S_A3] * s3 * s2 +
                                    m_table[S_A4] * s3 * s3);
  const double theta = m_table[S_N] * dl;
  const double e = (m_table[S_R0K] - r) * std::sin(theta);
  // With R = S_R0K - r, the rise R (1 - cos theta) of the parallel's arc equals e * tan(theta /
  // 2). This form avoids subtracting two nearly equal numbers when theta is small.
  N = r + e * std::tan(theta / 2) + m_falseNorthing;
  E = e + m_falseEasting;
  convergence = theta;
  scale = LambertSeriesScale(s);
  return true;
}

bool CProjection::LambertInverse(double E, double N, double& phi, double& lambda, double& convergence,
                                 double& scale) const {
  const CSpheroid& sp = *m_spheroid;
  const double a = sp.GetSemiMajorAxis();
  if (m_method == 2) {
    const double n = m_table[L_N];
    if (n == 0) return false;
    // For n < 0 the radius is negative. Multiplying both arguments of atan2 by the sign keeps
    // theta near zero by the central meridian, instead of near pi.
    const double sign = n < 0 ? -1.0 : 1.0;
    const double y = E - m_falseEasting, x = m_table[L_RHO0_FN] - N;
    const double theta = std::atan2(sign * y, sign * x);
    lambda = m_originLongitude + theta / n;
    const double rho = sign * std::hypot(x, y);
    // At the cone's apex the logarithm below has no value; the apex is the pole on the side given
    // by the sign of n.
    if (rho == 0 || m_table[L_AF] / rho <= 0) {
      phi = sign * kHalfPi;
    } else {
      const double qt = std::log(m_table[L_AF] / rho) / n;
      // The sine is exactly tanh(qt) on a sphere, so it makes a close start for Newton's method on
      // the spheroid.
      double s = std::tanh(qt);
      bool converged = false;
      for (int i = 0; i < 100 && !converged; ++i) {
        const double next = s - (sp.GetIsometricLatitude(s) - qt) / sp.GetIsometricDerivative(s);
        if (!std::isfinite(next)) return false;
        converged = std::fabs(next - s) < 1e-15;
        // A step can overshoot past 1 near a pole, where neither the isometric latitude nor the
        // arcsine is defined.
        s = std::clamp(next, -1.0, 1.0);
      }
      if (!converged) return false;
      phi = std::asin(s);
    }
    convergence = theta;
    const double c = std::cos(phi);
    scale = c > 0 ? std::fabs(rho) * std::fabs(n) * sp.GetW(std::sin(phi)) / (a * c) : 0.0;
    return true;
  }
  if (m_nu0 == 0 || m_tan0 == 0) return false;
  const double y = E - m_falseEasting;
  double h = N - m_falseNorthing;
  const double theta = std::atan(y / (m_table[S_R0K] - h));
  lambda = m_originLongitude + theta / m_table[S_N];
  // Takes off the arc's rise that the forward added as e * tan(theta / 2), leaving h equal to
  // r(s). theta has to be found first, from the northing before this change.
  h -= y * std::tan(theta / 2);
  // Solve r(s) = h by Newton's method on the forward series, so that the
  // inverse undoes the forward exactly.
  const double k0 = m_scaleFactor;
  double s = h / k0;
  bool converged = false;
  for (int i = 0; i < 50 && !converged; ++i) {
    const double s2 = s * s, s3 = s2 * s;
    const double r = k0 * (s + m_table[S_A1] * s3 + m_table[S_A2] * s3 * s + m_table[S_A3] * s3 * s2 +
                           m_table[S_A4] * s3 * s3);
    // The derivative of r, term by term. It has to be changed together with the polynomial above
    // and the one in LambertForward, or the round trip no longer closes.
    const double dr = k0 * (1 + 3 * m_table[S_A1] * s2 + 4 * m_table[S_A2] * s3 + 5 * m_table[S_A3] * s3 * s +
                            6 * m_table[S_A4] * s3 * s2);
    const double next = s - (r - h) / dr;
    if (!std::isfinite(next)) return false;
    converged = std::fabs(next - s) < 1e-7;
    s = next;
  }
  if (!converged || !sp.GetLatitudeFromArc(m_originLatitude, s + m_mo, phi)) return false;
  if (std::fabs(phi - m_originLatitude) > Reach::kLambertSeries + kReachSlack) return false;
  convergence = theta;
  // Works from the arc of the latitude being returned, as the forward does, so both directions
  // report the same scale for a point.
  scale = LambertSeriesScale(sp.GetMeridionalArc(phi) - m_mo);
  return true;
}

// ---- Polyconic -------------------------------------------------------------------

bool CProjection::PolyconicForward(double phi, double lambda, double& E, double& N, double& scale) const {
  const CSpheroid& sp = *m_spheroid;
  const double a = sp.GetSemiMajorAxis(), e2 = sp.GetE2();
  const double dl = WrapPi(lambda - m_originLongitude);
  const double m0 = sp.GetMeridionalArc(m_originLatitude);
  // On the equator the cotangent is infinite, so its limit is used: the parallel becomes a
  // straight line and the easting is a * dl.
  if (phi == 0) {
    E = m_falseEasting + a * dl;
    N = m_falseNorthing - m0;
    scale = (sp.GetArcSlopeAtEquator() + dl * dl / 2) / (1 - e2);
    return true;
  }
  const double s = std::sin(phi), c = std::cos(phi);
  if (c == 0) return false;
  const double cot = c / s;
  const double Ep = dl * s;
  // Radius of the circle that the parallel is drawn as. Ep is the angle along it from the central
  // meridian, so L sin Ep and L (1 - cos Ep) are the offsets from the parallel's crossing of that
  // meridian.
  const double L = sp.GetNu(s) * cot;
  E = m_falseEasting + L * std::sin(Ep);
  N = m_falseNorthing + sp.GetMeridionalArc(phi) - m0 + L * (1 - std::cos(Ep));
  const double w2 = 1 - e2 * s * s;
  const double D = std::atan((Ep - std::sin(Ep)) / (1 / (c * c) - std::cos(Ep) - e2 * s * s * w2));
  const double half = std::sin(Ep / 2);
  // On the central meridian Ep, D and half are zero, and the quotient is (1 - e2) / (1 - e2) = 1.
  scale = (2 * cot * cot * w2 * half * half + (1 - e2)) / (1 - e2 * std::cos(D));
  return true;
}

bool CProjection::PolyconicInverse(double E, double N, double& phi, double& lambda, double& scale) const {
  const CSpheroid& sp = *m_spheroid;
  const double a = sp.GetSemiMajorAxis(), e2 = sp.GetE2();
  const double x = E - m_falseEasting, y = N - m_falseNorthing;
  const double m0 = sp.GetMeridionalArc(m_originLatitude);
  // The counterpart of phi == 0 in the forward. The iteration cannot start there: p would be 0,
  // and its step divides by C and by sin 2p.
  if (y == -m0) {
    phi = 0;
    lambda = m_originLongitude + x / a;
    scale = (sp.GetArcSlopeAtEquator() + (x / a) * (x / a) / 2) / (1 - e2);
    return true;
  }
  // A is the meridian arc that the northing would have on the central meridian, in units of a. It
  // serves as the first latitude too, since arc over radius is close to the latitude in radians.
  const double A = (y + m0) / a, B = x * x / (a * a) + A * A;
  double p = A;
  bool converged = false;
  for (int i = 0; i < 100 && !converged; ++i) {
    const double s = std::sin(p);
    const double C = std::sqrt(1 - e2 * s * s) * std::tan(p);
    const double Mn = sp.GetMeridionalArc(p) / a, Mn1 = sp.GetMeridionalArcDerivative(p);
    const double s2p = std::sin(2 * p);
    // One Newton step on the equation in latitude alone, from which the longitude has been
    // eliminated; the longitude follows once p has settled.
    const double next = p - (A * (C * Mn + 1) - Mn - (Mn * Mn + B) * C / 2) /
                                (e2 * s2p * (Mn * Mn + B - 2 * A * Mn) / (4 * C) + (A - Mn) * (C * Mn1 - 2 / s2p) - Mn1);
    if (!std::isfinite(next)) return false;
    converged = std::fabs(next - p) <= kMilliArcSecond * 1e-3;
    p = next;
  }
  if (!converged) return false;
  const double s = std::sin(p);
  const double C = std::sqrt(1 - e2 * s * s) * std::tan(p);
  // a / C equals nu cot phi, the circle's radius L in the forward, so arg is sin Ep. Beyond 1 in
  // size the easting lies outside that circle and there is no such point.
  const double arg = x * C / a;
  if (arg < -1 || arg > 1) return false;
  const double Ep = std::asin(arg);
  phi = p;
  lambda = m_originLongitude + Ep / s;
  double e = 0, n = 0;
  // Run for the scale alone; the grid values it gives are dropped and are not compared with E and
  // N.
  return PolyconicForward(phi, lambda, e, n, scale);
}
