// A count of the charts the engine has been given: it moves on every
// opening and closing, so anything worked out from the engine's plans (a
// position's pixels, a line's piece in a plan) can be kept with the count it
// was worked out under and trusted while the count stays the same.
#pragma once

#include <cstdint>

namespace Oravel {

uint64_t ChartGeneration();
// Called by the binding's OpenChart and CloseChart.
void NextChartGeneration();

}  // namespace Oravel
