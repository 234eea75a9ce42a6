// The Display module: placing positions on the open chart's plans, and the
// one full redraw of the chart view with every overlay. Its namespace is
// ChartDisplay, as Qt's X11 header already names a type Display.
#pragma once

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/chartdisplay/cursor.h"

namespace ChartDisplay {

// Both position pairs 0; the plan arrays sized to the open chart's plans and
// cleared.
void InitPositionPlans(PositionRecord& record);
// Places the record from its WGS84 pair: a plan is marked when it holds the
// position and the position's pixel there lies in no higher plan. The
// chart-datum pair comes from the lowest marked plan, 0 when none is marked.
// With no chart open the record is left as it is.
void PlaceWGS84Position(PositionRecord& record);
// The same for one plan of the open chart: its flag and pixel as
// PlaceWGS84Position sets them, every other plan unmarked, the chart-datum
// pair left as it is. For tests that ask about one plan only.
void PlaceWGS84PositionInPlan(PositionRecord& record, int16_t plan);
// Places the record from the pointer: both pairs copied, plans marked from
// the chart-datum pair.
void PlaceChartDatumPosition(PositionRecord& record, const CursorRecord& cursor);

// The highest plan whose flag is set in the record, -1 when none is.
int16_t HighestMarkedPlan(const PositionRecord& record);

// Repaints the chart view: the raster, then every overlay in its fixed order.
// A redraw asked for while one runs is dropped.
void RedrawChartView();
// True while a redraw runs.
bool IsRedrawing();
void Reset();

}  // namespace ChartDisplay
