// Angles brought into half a turn either side of zero, in whatever unit
// (radians, seconds of arc, degrees) the caller counts its turn.
#pragma once

#include <cmath>
#include <limits>

namespace AngleWrap {

// The angle within -turn/2..turn/2. A far angle is reduced by its exact
// remainder first, so that any finite value answers at once; an infinite or
// undefined one gives NaN, which no conversion takes.
inline double Wrap(double angle, double turn) {
  if (!std::isfinite(angle)) return std::numeric_limits<double>::quiet_NaN();
  angle = std::fmod(angle, turn);
  const double half = turn / 2;
  if (angle > half) {
    angle -= turn;
  } else if (angle < -half) {
    angle += turn;
  }
  return angle;
}

// Radians into -pi..pi.
inline double WrapPi(double angle) { return Wrap(angle, 2 * 3.141592653589793); }

}  // namespace AngleWrap
