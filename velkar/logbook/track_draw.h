// The track store drawn on the chart window and printed on the chart
// printout in the user's track colour and line style.
#pragma once

#include <cstdint>

#include "platform/dc.h"

struct OravelDc;

namespace Tracks {

// What a track line style (setting 171) gives: the window's pen style and
// width, the printout's pen code.
struct TrackPen {
  Platform::PenStyle style;
  int width;
  int16_t printCode;
};
TrackPen TrackPenOf(int16_t style);

// Draws the store over the chart picture (nothing without a chart) and
// leaves its pen solid and 1 wide. Errors are reported under "DrawTracks".
void DrawTracks(OravelDc* dc);
// Prints the store on the chart printout under way.
void PrintChartTracks();

}  // namespace Tracks
