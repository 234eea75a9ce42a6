// Inside the kit: polynomial transforms fitted to a zone's projection.
#pragma once

#include "tools/chartkit/chartkit.h"

#include <array>
#include <functional>
#include <vector>

namespace ChartKit {

// One transform: two input offsets, two output offsets, 10 coefficients of the
// first output and 12 of the second (terms 1, X, Y, X², XY, Y², X³, X²Y, XY², Y³,
// then Y⁴, Y⁵ for the second output).
struct CoefficientSet {
    std::array<double, 2> inOffset{};
    std::array<double, 2> outOffset{};
    std::vector<double> firstCoefficients = std::vector<double>(10, 0.0);
    std::vector<double> secondCoefficients = std::vector<double>(12, 0.0);
    double worstResidual = 0;
    double Apply(bool second, double u, double v) const;
};

// Sets 0 (chart datum -> pixel), 1 (pixel -> chart datum), 2 (WGS84 -> pixel),
// 3 (pixel -> WGS84); positions in seconds of arc, longitude first.
struct ZoneTransforms {
    std::array<CoefficientSet, 4> sets;
    double worstResidual = 0;
};

ZoneTransforms MakeZoneTransforms(const ZoneDescription& zone);

// A position rounded to the thousandth of a minute the position fields hold.
LatLon RoundToField(LatLon position);

}  // namespace ChartKit
