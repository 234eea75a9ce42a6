// Value types the navigation computations share with their callers.
#pragma once

#include <cstdint>

#include "velkar/foundation/geo_position.h"

namespace NavCalc {

// Positions (seconds of arc, longitude first) and chart pixels, as the whole
// program passes them.
using ::GeoPosition;
using ::ChartPixelPoint;

// Degrees <-> radians with pi taken as 3.14159265359, as every course,
// line and label computation of the program does.
constexpr double kDegToRad = 0.017453292519944444;
constexpr double kRadToDeg = 57.29577951307855;

}  // namespace NavCalc
