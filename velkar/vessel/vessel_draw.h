// The own vessel on the chart: its symbol, accuracy circle, header mark,
// name and predictor line drawn on the chart picture in the redraw, the same
// printed on the chart printout, and the vessel's hit test in the pick.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oravel/draw_target.h"
#include "platform/dc.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_records.h"

namespace Selection {
struct PickRecord;
}

namespace Vessel {

// Runs `action` for each plan of the open chart that holds the position,
// lowest plan first, with the position's chart pixel in that plan.
template <class F>
void ForEachPlanHolding(const PositionRecord& position, F&& action) {
  for (int plan = Chart::GetFirstPlan(); plan <= Chart::GetLastPlan(); ++plan) {
    if (plan < 0) continue;
    const auto k = static_cast<std::size_t>(plan);
    if (k >= position.inside.size() || k >= position.pixels.size() || !position.inside[k]) continue;
    action(plan, position.pixels[k]);
  }
}

// ---- the chart picture
// The vessel on every plan that holds it, then its predictor and the
// range/bearing lines. Draws only while the vessel is active or being placed
// (mouse mode 8).
void DrawVessel(OravelDc* dc);
// The predictor line from the vessel along its course over ground to where
// it will be in the predictor's time, with an arrow head; its end is stored
// in the vessel's predictor record.
void DrawVesselPredictor(Platform::Dc& dc);
// The GPS accuracy circle about the symbol at `screen` (GPS mode only).
void DrawVesselAccuracyCircle(Platform::Dc& dc, int16_t plan, const ChartPixelPoint& screen);
// A small cross at the chart pixel the header's transform makes of `pixel`.
void DrawVesselHeaderMark(Platform::Dc& dc, const ChartPixelPoint& pixel);

// ---- the pick: marks the vessel as hit when the cursor is within 8 display
// pixels of it (a square, bounds inclusive) in the pick's plan.
void HitTestVessel(Selection::PickRecord& pick);

// ---- the chart printout, with the page's symbol sizes
void PrintChartVessel(int32_t& horizontal, int32_t& vertical);
void PrintVesselPredictor(int32_t& strokeLength);
void PrintVesselAccuracyCircle(int16_t plan, const ChartPixelPoint& pixel);
void PrintVesselHeaderMark(const ChartPixelPoint& pixel, int32_t& halfLength);

// The drawer in the redraw, the printer in the printout's overlay list and
// the hit test in the pick.
void InstallVesselDrawing();
// Forgets which drawing and printing errors were shown (for tests).
void ResetDrawErrors();

}  // namespace Vessel
