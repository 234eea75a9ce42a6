// The Display module's cursor panel ("Vessel - Cursor" in the console), the
// zoom rectangle on the overview, and the scroll bars and picture resizing
// turned into re-centring requests. Namespace ChartDisplay (see display.h).
#pragma once

#include "velkar/chartdisplay/cursor.h"

namespace ChartDisplay {

// The latitude, longitude, bearing and range of the pointer in LabCursor;
// returns the pointer's record, all zero when nothing was done.
CursorRecord ShowCursorPosition();
// The rectangle of the full-resolution view around the pointer, kept inside
// the picture.
void ShowZoomRect(const CursorRecord& cursor);
// The picture's centre in display pixels from the scroll bars.
void ViewCentre(int32_t& x, int32_t& y);
// Re-centres on the scroll bars' values while the chart is idle.
void ScrollChart();
// Re-centres on the same view after the picture changed size.
void ResizeChartView();
// The full-resolution raster at the object being edited, the vessel or the
// view's centre.
void ShowHiResChart();

}  // namespace ChartDisplay
