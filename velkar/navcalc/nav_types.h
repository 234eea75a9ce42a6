// Value types the navigation computations share with their callers.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/vbnum.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/geo_position.h"

namespace NavCalc {

// Positions (seconds of arc, longitude first) and chart pixels, as the whole
// program passes them.
using ::GeoPosition;
using ::ChartPixelPoint;

// Degrees <-> radians as the whole program takes them.
using GenFuncs::kDegToRad;
using GenFuncs::kRadToDeg;

// An angle rounded to whole degrees (halves to even) and brought into
// 0 to 360: headings, bearings and courses the program shows and stores.
inline double WholeDegrees360(double degrees) {
  const double r = std::fmod(Vb::RoundEven(degrees), 360.0);
  return r < 0 ? r + 360.0 : r;
}

}  // namespace NavCalc
