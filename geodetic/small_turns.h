// Sines and cosines of small angles without the library's sin and cos: the
// projections' iterations turn a known sine and cosine on by a small step.
#pragma once

#include <cmath>

namespace SmallTurns {

// The sine and cosine of a small angle by their series to the sixth power
// (the first term left out is below 2.5e-21 under 1e-2, below 4e-10 under
// 0.25), with the coefficients as products.
inline void SinCosNearZero(double x, double& sinX, double& cosX) {
  constexpr double c2 = 1.0 / 2, c4 = 1.0 / 24, c6 = 1.0 / 720;
  constexpr double s3 = 1.0 / 6, s5 = 1.0 / 120, s7 = 1.0 / 5040;
  const double x2 = x * x;
  cosX = 1 - x2 * (c2 - x2 * (c4 - x2 * c6));
  sinX = x * (1 - x2 * (s3 - x2 * (s5 - x2 * s7)));
}

// The sine and cosine of x + d from those of x, by the series when d is
// below 1e-2, else from d's own.
inline void TurnBy(double d, double& sinX, double& cosX) {
  double sd = 0, cd = 0;
  if (std::fabs(d) < 1e-2) {
    SinCosNearZero(d, sd, cd);
  } else {
    sd = std::sin(d);
    cd = std::cos(d);
  }
  const double turned = sinX * cd + cosX * sd;
  cosX = cosX * cd - sinX * sd;
  sinX = turned;
}

}  // namespace SmallTurns
