// A count of the changes of the engine's chart: it moves on every opening,
// closing, realigning and updating, so anything worked out from the engine's plans (a
// position's pixels, a line's piece in a plan) can be kept with the count it
// was worked out under and trusted while the count stays the same.
#pragma once

#include <cstdint>

namespace Oravel {

uint64_t ChartGeneration();
// Called by the binding's OpenChart, CloseChart, RealignChart and UpdateChart.
void NextChartGeneration();

}  // namespace Oravel
