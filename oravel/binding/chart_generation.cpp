/*
 * Holds one counter, starting at 1 and raised by one per call.
 */
#include "oravel/binding/chart_generation.h"

namespace Oravel {

namespace {
uint64_t g_generation = 1;
}  // namespace

uint64_t ChartGeneration() { return g_generation; }

void NextChartGeneration() { ++g_generation; }

}  // namespace Oravel
