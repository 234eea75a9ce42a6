// The chart view: which raster is shown, at which pixel size and where.
// Display points are pixels of the loaded raster at the current pixel size;
// full-resolution points are pixels of the full-resolution raster.
#pragma once

#include <cstdint>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display_services.h"

namespace Chart {

// Loads the raster the raster path names and centres it on the display
// point. When the engine cannot load it, the user is told and the view
// shown before stays.
void ReloadChart(int32_t x, int32_t y);
// Re-centres the loaded raster: mode 0 after a pixel-size change, 1 keeping
// the scroll ranges, 2 from the scroll bars (centre taken as it is).
void CentreChartAt(int32_t x, int32_t y, int16_t mode);
// The full-resolution raster centred on a full-resolution point.
void CentreHiResChart(const ChartPixelPoint& point);
// The full-resolution raster centred on the position in the highest plan
// that shows it.
void ShowHiResAtPosition(const PositionRecord& record);
// The overview at pixel size 128 over the same area.
void ShowLoResChart();
// Doubles (up to 512) or halves (down to 32) the pixel size, same area.
void PixelZoomIn();
void PixelZoomOut();
// Scrolls once per new target while the pointer is near the picture's edge.
void ScrollChartAtEdge(int16_t mouseMode, const CursorRecord& cursor);
// The "Plans" list; each plan chosen is shown until the list is cancelled.
void SelectPlan();

// The display centre kept inside the loaded raster for the picture's size.
void ClampChartCentre(int32_t& x, int32_t& y);
// The scroll ranges the picture's size gives on the loaded raster.
ChartViewServices::ScrollRanges ChartScrollRanges();
// The target of the last edge scroll.
ChartPixelPoint GetEdgeScrollCentre();
// Forgets the view's own state (the edge-scroll target, the raster last shown).
void ResetChartView();

}  // namespace Chart
