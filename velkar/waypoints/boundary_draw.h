// Boundaries on the chart picture and on the chart printout: the rhumb-line
// outline, the mark squares and labels, the rubber band of a boundary being
// entered, and the hatched area of each plan, which is the boundary's outline
// in that plan's pixels cut to the plan's border.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dc.h"
#include "velkar/waypoints/boundary_db.h"

struct OravelDc;

namespace Boundaries {

// The sixteen-colour palette as 0x00BBGGRR; an index outside 0..15 is black.
uint32_t BoundaryColour(int16_t index);
// The hatch of a pattern index: 0 horizontal, 1 vertical, 2 rising left to
// right ("Up Diagonal"), 3 falling, 4 cross, 5 diagonal cross; outside
// 0..5 the nearest end.
Platform::Hatch BoundaryHatch(int16_t pattern);
// The chart engine's hatch index that prints the same hatch as the screen.
int16_t EngineHatch(int16_t pattern);

// The area of a boundary in `plan`: the polygon through its marks (and the
// pointer's end while it is entered, `openEnd`), in the plan's chart pixels,
// intersected with the plan's border, corners included. Empty when they do
// not meet. Rhumb lines are straight on a plan's Mercator grid, so this is
// the area the outline encloses there.
std::vector<ChartPixelPoint> BoundaryAreaInPlan(const BoundaryRecord& b, int16_t plan,
                                                const PositionRecord* openEnd = nullptr);

void DrawBoundaries(OravelDc* target);
void DrawBoundaries(Platform::Dc& dc);
void DrawBoundaryArea(Platform::Dc& dc, int16_t slot);
// The redraw keeps each hatched area's picture (with its outline) while the
// area, its colours and the pen stay the same; this drops them all, and the
// next redraw draws every area afresh.
void ForgetKeptAreas();
void PrintChartBoundaries();
// Forgets the errors already shown once.
void ResetDrawErrors();

}  // namespace Boundaries
