// The Norwegian datum type of CDatum: the area method between WGS 84 and
// E.D. 50 (a Helmert with a polynomial correction in the south, a second
// fixed Helmert in the north, a blend between) and the two regional rows.
#include "geodetic/datum.h"

namespace {

// Converts points between two datums by rules that depend on latitude. For number 0 the datum's
// own Helmert is combined with a small second correction on the target spheroid: a polynomial
// south of 62 degrees, a fixed Helmert north of 65, and a linear blend between. Going back, the
// correction comes off before the Helmert is reversed. Other numbers use a Helmert alone, with the
// datum row picked by the point's latitude.
constexpr double kLatitude62 = 1.082104136236466;   // radians
constexpr double kLatitude65 = 1.1344640137962951;  // radians
// Turns the radians above 62 degrees into a weight: 62 gives 0, 63.5 gives 0.5 and 65 gives 1.
constexpr double kBlendFactor = 19.098593171027737;  // 1 / 3 degrees in radians

// The fixed northern parameters (Position Vector).
constexpr double kNorth[7] = {1.51, 0.84, 3.5, 0.3904592782258739, 0.14170392189179892, 0.5701159244671503, -0.609};

// Coefficients of the fifteen terms, latitude then longitude, degrees.
constexpr double kLatitudeTerms[15] = {5.56098e-06,  1.55391e-06,  4.0262e-07,  5.09693e-07, 8.19775e-07,
                                       2.47592e-07,  -1.36682e-07, -1.86198e-07, -1.2335e-07, -5.68797e-08,
                                       2.32217e-09,  7.69931e-09,  7.86953e-09, 6.12216e-09, 4.01382e-09};
// Paired by index with the terms in NorwegianPolynomial, so the order must stay the same in both
// tables and there.
constexpr double kLongitudeTerms[15] = {-1.48944e-05, -2.68191e-06, -2.4529e-06,  -2.944e-07,   -1.5226e-06,
                                        -9.10592e-07, 3.68241e-07,  8.51732e-07,  5.66713e-07,  1.85188e-07,
                                        -2.84312e-08, -6.84853e-08, -5.00828e-08, -4.15937e-08, -7.62236e-09};

// Uses these constants and this rotation convention whatever the datum's own parameters are.
void FixedHelmert(double X, double Y, double Z, double& outX, double& outY, double& outZ, int direction) {
  CDatum::HelmertWith(X, Y, Z, outX, outY, outZ, kNorth[0], kNorth[1], kNorth[2], kNorth[3], kNorth[4], kNorth[5],
                      kNorth[6], ROTATION_POSITION_VECTOR, direction);
}

}  // namespace

// `sign` adds the correction or takes it off. At 55 north on the zero meridian just the constant
// terms remain, and latitude moves by 5.56098e-06 degrees, about 0.02 seconds. Both sums are
// complete before an output is written, so callers may pass the same variables in and out.
void CDatum::NorwegianPolynomial(double phi, double lambda, double& outPhi, double& outLambda, int sign) {
  const double y = phi * 57.2957795131 - 55.0, x = lambda * 57.2957795131 - 0.0;
  const double terms[15] = {1,         y,         x,         y * y,         x * y,
                            x * x,     y * y * y, x * y * y, x * x * y,     x * x * x,
                            y * y * y * y, x * y * y * y, x * x * y * y, x * x * x * y, x * x * x * x};
  double dPhi = 0, dLambda = 0;
  for (int i = 0; i < 15; ++i) {
    dPhi += kLatitudeTerms[i] * terms[i];
    dLambda += kLongitudeTerms[i] * terms[i];
  }
  outPhi = phi + sign * dPhi * 0.017453292519943;
  outLambda = lambda + sign * dLambda * 0.017453292519943;
}

// `direction` 1 goes from this datum's spheroid to m_toSpheroid, and -1 goes back. The datum's own
// sign D enters the second correction alone, not the Helmert with the datum's parameters. The zone
// follows the latitude as passed in. The outputs are written last, so a failure leaves them
// untouched.
bool CDatum::StatensKartverk(double phi, double lambda, double h, double& outPhi, double& outLambda, double& outH,
                             int direction) const {
  if (!m_toSpheroid) return false;
  const CSpheroid& from = *this;
  const CSpheroid& to = *m_toSpheroid;
  const int D = m_direction;
  double X = 0, Y = 0, Z = 0, X2 = 0, Y2 = 0, Z2 = 0;
  // Cartesian on `s`, then back to geographicals on `t` starting from phi.
  auto geographicals = [](const CSpheroid& t, double x, double y, double z, double& p, double& l, double& hh) {
    return t.CartesianToGeographicals(x, y, z, p, l, hh);
  };
  double p = phi, l = lambda, hh = h;
  if (phi < kLatitude62) {
    if (direction == 1) {
      from.GeographicalsToCartesian(phi, lambda, h, X, Y, Z);
      Helmert(X, Y, Z, X2, Y2, Z2, 1);
      if (!geographicals(to, X2, Y2, Z2, p, l, hh)) return false;
      NorwegianPolynomial(p, l, p, l, D);
    } else {
      // Evaluated at the given point without iterating, which relies on the correction changing
      // very little over its own length.
      NorwegianPolynomial(phi, lambda, p, l, direction * D);
      to.GeographicalsToCartesian(p, l, h, X, Y, Z);
      Helmert(X, Y, Z, X2, Y2, Z2, direction);
      if (!geographicals(from, X2, Y2, Z2, p, l, hh)) return false;
    }
  } else if (phi > kLatitude65) {
    double X3 = 0, Y3 = 0, Z3 = 0;
    if (direction == 1) {
      from.GeographicalsToCartesian(phi, lambda, h, X, Y, Z);
      Helmert(X, Y, Z, X2, Y2, Z2, 1);
      FixedHelmert(X2, Y2, Z2, X3, Y3, Z3, D);
      if (!geographicals(to, X3, Y3, Z3, p, l, hh)) return false;
    } else {
      to.GeographicalsToCartesian(phi, lambda, h, X, Y, Z);
      // The fixed Helmert came last on the way out, so it is undone first.
      FixedHelmert(X, Y, Z, X2, Y2, Z2, direction * D);
      Helmert(X2, Y2, Z2, X3, Y3, Z3, direction);
      if (!geographicals(from, X3, Y3, Z3, p, l, hh)) return false;
    }
  } else {
    const int sign = direction == 1 ? D : direction * D;
    double w = 0, blendLambda = lambda, h2 = h;
    if (direction == 1) {
      from.GeographicalsToCartesian(phi, lambda, h, X, Y, Z);
      Helmert(X, Y, Z, X2, Y2, Z2, 1);
      double phi2 = 0;
      if (!geographicals(to, X2, Y2, Z2, phi2, blendLambda, h2)) return false;
      // The blend works on the target spheroid, so the weight needs the latitude after the
      // Helmert; on the way back the given latitude is already there.
      w = (phi2 - kLatitude62) * kBlendFactor;
    } else {
      w = (phi - kLatitude62) * kBlendFactor;
    }
    double phiS = 0, lambdaS = 0, phiN = 0, lambdaN = 0, hN = 0, X3 = 0, Y3 = 0, Z3 = 0;
    // Each correction is evaluated at its own border of the zone, on the point's meridian, which
    // makes the blend meet the neighbouring rules there.
    NorwegianPolynomial(kLatitude62, blendLambda, phiS, lambdaS, sign);
    to.GeographicalsToCartesian(kLatitude65, blendLambda, h, X, Y, Z);
    FixedHelmert(X, Y, Z, X3, Y3, Z3, sign);
    if (!geographicals(to, X3, Y3, Z3, phiN, lambdaN, hN)) return false;
    // Interpolates the corrected border positions, not the corrections. Since the borders are 62
    // and 65, this yields the point's own latitude plus a weighted mix of both corrections; at
    // 63.5 it is the midpoint.
    p = phiS + (phiN - phiS) * w;
    l = lambdaS + (lambdaN - lambdaS) * w;
    // The blend does not touch height, so hN is dropped.
    hh = h2;
    if (direction != 1) {
      to.GeographicalsToCartesian(p, l, h, X, Y, Z);
      Helmert(X, Y, Z, X2, Y2, Z2, direction);
      if (!geographicals(from, X2, Y2, Z2, p, l, hh)) return false;
    }
  }
  outPhi = p;
  outLambda = l;
  outH = hh;
  return true;
}

bool CDatum::TransformNorwegian(const CCoords& source, CCoords& target, int sense) {
  const double phi = source.GetLatitude(), lambda = source.GetLongitude(), h = source.GetHeight();
  if (m_number == 0) {
    double outPhi = 0, outLambda = 0, outH = 0;
    if (!StatensKartverk(phi, lambda, h, outPhi, outLambda, outH, sense)) return false;
    target.SetGeographicals(outPhi, outLambda, outH);
    return true;
  }
  // Rows 1 and 2 by the point's latitude; the row keeps the datum's own
  // direction, the transformation's applies to the Helmert step alone.
  const int row = phi < kLatitude62 ? 1 : 2;
  // This changes the datum itself, and the new row stays after the call. It must come before the
  // Helmert below, which belongs to the chosen row. A latitude of exactly 62 degrees takes row 2.
  if (m_number != row && !SetDatum(DATUM_NORWEGIAN, row, m_direction)) return false;
  double X = 0, Y = 0, Z = 0, outX = 0, outY = 0, outZ = 0;
  source.GetCartesian(X, Y, Z);
  Helmert(X, Y, Z, outX, outY, outZ, sense);
  target.SetCartesian(outX, outY, outZ);
  return true;
}
