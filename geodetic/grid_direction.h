// The grid convergence of a projection at a point taken from its forward
// conversion alone: the direction of the image of a short piece of the
// meridian through the point. Serves the projections that have no closed
// form for it.
#pragma once

#include <algorithm>
#include <cmath>

namespace GridDirection {

// forward(phi, lambda, E, N) -> bool. Convergence is the angle from true
// north to grid north, clockwise positive; `scale` (may be null) receives
// the scale along the meridian, which is the point scale of a conformal
// projection; rho is the meridian's radius of curvature at the point.
template <class Forward>
bool FromMeridian(const Forward& forward, double phi, double lambda, double rho, double& convergence,
                  double* scale) {
  constexpr double kHalfPi = 1.5707963267948966, kStep = 1e-6;
  const double lo = std::max(-kHalfPi, phi - kStep), hi = std::min(kHalfPi, phi + kStep);
  double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
  if (!(hi > lo) || !forward(lo, lambda, e1, n1) || !forward(hi, lambda, e2, n2)) return false;
  convergence = -std::atan2(e2 - e1, n2 - n1);
  if (scale) *scale = std::hypot(e2 - e1, n2 - n1) / (rho * (hi - lo));
  return true;
}

}  // namespace GridDirection
