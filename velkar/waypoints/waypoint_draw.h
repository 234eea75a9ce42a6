// The waypoints of the open database on the chart picture (alarm circles,
// icons, labels), on the chart printout, and their places on a newly opened
// chart.
#pragma once

#include "oravel/draw_target.h"

namespace Waypoints {

void DrawWayPoints(OravelDc* dc);
void PrintChartWaypoints();
void ProjectWaypoints();
// Forgets which drawing and printing errors were shown (for tests).
void ResetDrawErrors();

}  // namespace Waypoints
