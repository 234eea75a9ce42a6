// The Display module's user choices: the zoom rectangle, the active position
// display, range decimals, rhumb line or great circle for four uses, the
// default label modes and the chart palette, with the options dialog that
// edits them. Its namespace is ChartDisplay (see display.h).
#pragma once

#include <cstdint>
#include <string>

#include "velkar/chartdisplay/options_services.h"

namespace ChartDisplay {

struct DisplayOptions {
  bool zoomRect = true;
  bool activeCoord = true;
  int16_t rangeDecimals = 3;
  bool greatCircle[4] = {false, false, false, false};
  int16_t waypointLabel = 1, routeLabel = 1, boundaryLabel = 0;
  int16_t palette = 0;  // 0 Day, 1 Twilight, 2 Night
};
DisplayOptions& Options();
void ResetOptions();

// Settings 24 to 33 into the options.
void LoadDisplayOptions();
bool IsZoomRectShown();
bool IsActivePositionDisplay();
// "0.00" with two range decimals, else "0.000".
std::string GetRangeFormat();
// Use 0 vessel to cursor, 1 vessel to active waypoint, 2 range/bearing lines,
// 3 default for dividers and routes; false for any other use.
bool UseGreatCircle(int16_t use);
int16_t GetWaypointLabelMode();
int16_t GetRouteLabelMode();
int16_t GetBoundaryLabelMode();

int16_t GetPaletteIndex();
// Kind 0 the text colour, 1 and 2 the background, in the current palette, as
// an RGB value (red in the low byte); 0 for any other kind or palette.
uint32_t GetPaletteColour(int16_t kind);
// The palette colour for an explicit palette.
uint32_t PaletteColour(int16_t palette, int16_t kind);
// Makes the palette current, saves it, sets the system colours and the
// picture's background and, with a chart open, reloads the view in it.
void SetChartPalette(int16_t palette);

// The options dialog's pages filled from the stored choices and the other
// subsystems' settings.
void FillOptionsPages(OptionsPages& pages);
// Stores the pages back: display, alarms, sailing, start-up, units. A range
// text that is not a number is refused with a message and that range keeps
// its stored value.
void StoreOptionsPages(OptionsPages& pages);
// The "Program Options" command.
void ShowOptions();

// Label modes: "No Label", "Name Only", "Position Only", "Name & Position".
const char* LabelModeCaption(int16_t mode);

}  // namespace ChartDisplay
