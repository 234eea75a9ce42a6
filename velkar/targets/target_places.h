// What the target sources share of the chart: where a placed position lies
// plan by plan, centring on a target, and the printed arrow head at the end
// of a predictor.
#pragma once

#include <cstdint>

#include <string>

#include "platform/dc.h"
#include "velkar/chartdisplay/chart_records.h"

namespace Targets {

// True when the placed position lies in `plan` (a plan outside its arrays
// holds nothing).
bool InPlan(const PositionRecord& r, int plan);
// Its full-resolution pixel in a plan InPlan accepted.
const ChartPixelPoint& PixelIn(const PositionRecord& r, int plan);
// Centres the full-resolution chart on the position in the first plan that
// holds it, else zooms to a chart at it.
void CentreOnPosition(const PositionRecord& position);
// The two printed strokes of an arrow head at `tip` (full-resolution pixels
// of the printout) for a line on `course` in `plan`: strokes of `length` at
// 135 and 225 degrees off it, style 0x1200.
void PrintArrowHead(const ChartPixelPoint& tip, double course, int plan, int32_t length,
                    int32_t colour);

// Where a predictor ends: dead reckoning from `from` on `course` at `speed`
// knots for `minutes`, placed on the open chart.
PositionRecord PlacedPredictorEnd(const GeoPosition& from, double course, double speed, float minutes);
// The name centred under a target's symbol at the screen point `at`, its top
// `below` pixels under the point: red (and bold with `boldActive`) for the
// active target, else in the palette's text colour `text`.
void DrawTargetName(Platform::Dc& dc, const ChartPixelPoint& at, const std::string& name, bool active,
                    Platform::ColourRef text, int below = 16, bool boldActive = false);
// A predictor line from `from` to `end` in the text colour, with its arrow
// head on `course` when the end lies in `plan`.
void DrawPredictorLine(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& end, double course,
                       int plan, Platform::ColourRef text);

}  // namespace Targets
