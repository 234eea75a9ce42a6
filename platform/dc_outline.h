// Polygon outlines with fewer steps for the painter: a closed outline whose
// points repeat (many points of a long outline that fall on one pixel once
// scaled down) is stroked by the painter over the same pixels when each
// point that repeats the one before it is left out; the painter then walks
// only the steps that draw. A pixel may then be drawn once where it was
// drawn twice, so this serves the draw modes where that is the same: copy,
// mask, merge, black and white, not xor.
#pragma once

#include <vector>

#include "platform/dc.h"

namespace Platform {

// The points less each one equal to the point before it. The first two are
// always kept, and the last point's value stays last, so the closing step
// and the painter's treatment of the first step are unchanged.
std::vector<Point> WithoutRepeatedPoints(const std::vector<Point>& points);

}  // namespace Platform
