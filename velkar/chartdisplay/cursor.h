// The shown text of a position and the pointer on the chart: the functions of
// the general module that need the open chart.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/chartdisplay/chart_records.h"

// The pointer on the chart: the plan under it (-1 none), its WGS84 and
// chart-datum positions and its full-resolution pixel.
struct CursorRecord {
  int16_t plan = -1;
  GeoPosition wgs84;
  GeoPosition chartDatum;
  ChartPixelPoint pixel;
};

namespace GenFuncs {

// The position's texts, e.g. 50°07.250´N and 1°23.500´W (Windows-1252).
// datumMode 0 shows chart datum through the shift of the lowest plan that
// shows the position, 1 shows WGS84. " *" follows both texts when the
// position is not in the datum asked for (mode 1 with shiftKnown 0, or mode 0
// on a plan without shift data). Minutes are rounded to 0.001 before the
// degrees are split off. When the texts cannot be made both read "N/A".
void FormatLatLong(std::string& latitude, std::string& longitude, const PositionRecord& record,
                   int16_t datumMode, int16_t shiftKnown);

// The full-resolution pixel under the pointer.
ChartPixelPoint GetCursorChartPixel();
// The full-resolution pixel under a point of the chart picture.
ChartPixelPoint ScreenToChartPixel(int32_t x, int32_t y);
// The pointer's record: plan, both positions and pixel.
CursorRecord GetCursorLatLong();
// The record of the pointer over a full-resolution pixel.
CursorRecord CursorAtChartPixel(const ChartPixelPoint& chartPixel);
// A full-resolution pixel as a point of the chart picture.
ChartPixelPoint ChartPixelToScreen(const ChartPixelPoint& point);
// The same mapping with the scale and scroll position taken once, for a
// drawing that maps many points while neither changes.
struct ScreenMapping {
  double scale = 1;
  int32_t h = 0, v = 0;
  ChartPixelPoint operator()(const ChartPixelPoint& point) const;
};
ScreenMapping CurrentScreenMapping();

}  // namespace GenFuncs
