// Small drawing pieces the range/bearing lines and the dividers share: the
// position texts of a line's end and the error tail of their drawers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dc.h"
#include "velkar/chartdisplay/chart_records.h"

namespace NavLines {

// Latitude and longitude texts of the position, WGS84 when `wgs84` is set,
// else in the datum of the chart.
void EndPositionTexts(const PositionRecord& record, bool wgs84, std::string& latitude,
                      std::string& longitude);
// The two texts centred across x, their tops at the two heights.
void DrawEndPositionTexts(Platform::Dc& dc, int x, const PositionRecord& record, bool wgs84,
                          int latitudeTop, int longitudeTop);
// Solid fill in the palette's background, pen and text in its text colour.
void SetMarkColours(Platform::Dc& dc);

}  // namespace NavLines
