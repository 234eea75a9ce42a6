// What the navigation lines read of the display options and the labels
// choice, and the engine's print calls they make (replaceable, so a
// printout can be recorded).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dc.h"
#include "velkar/foundation/geo_position.h"

namespace NavLines {

// Number format of ranges: "0.00" with two range decimals (setting 26),
// else "0.000".
std::string GetRangeFormat();
// Palette colours of the chart picture: kind 0 text, 1 and 2 background,
// for the chart palette now shown (Day, Twilight, Night); black otherwise.
Platform::ColourRef GetPaletteColour(int16_t kind);
// Setting 25: the position of the object being moved is shown.
bool IsActivePositionDisplay();
// Great circles for: 0 vessel to cursor, 1 to the active waypoint, 2
// range/bearing lines, 3 dividers and routes (settings 27 to 30); false for
// any other use.
bool UseGreatCircle(int16_t use);
// The labels choice of the View menu: 0 each object's own, 1 all on, 2 all off.
int16_t LabelOverride();

// The engine's overlay print calls (the own vessel's symbol too), bound to the engine unless replaced.
struct PrintCalls {
  std::function<int32_t(int32_t style, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t colour)>
      PrintLineOnChart;
  std::function<int32_t(int32_t style, int32_t x, int32_t y, const std::string& text,
                        int32_t alignment, int32_t colour)>
      PrintTextOnChart;
  std::function<int32_t(int32_t style, int16_t hatch, int32_t x, int32_t y, int32_t radius,
                        int32_t colour)>
      PrintEllipseOnChart;
  std::function<int32_t(int32_t x, int32_t y, const std::string& text1, const std::string& text2,
                        const std::string& text3, int32_t colour)>
      PrintDividerOnChart;
  std::function<int32_t(int32_t x, int32_t y, const std::string& text1, const std::string& text2,
                        const std::string& text3, int16_t icon, int32_t colour)>
      PrintWaypointOnChart;
  std::function<int32_t(int32_t x, int32_t y, const std::string& text1, const std::string& text2,
                        const std::string& text3, int32_t colour)>
      PrintBoundaryPointOnChart;
  // The engine maps the points onto the page in place.
  std::function<int32_t(int32_t style, int16_t hatch, int16_t count, ChartPixelPoint* points, int32_t colour)>
      PrintBoundaryAreaOnChart;
  std::function<int32_t(int32_t x, int32_t y, float heading, int16_t plan, float scale,
                        int32_t colour, int32_t halfWidth, int32_t halfHeight)>
      PrintChartBoat;
  std::function<int32_t(int32_t x, int32_t y, float heading, int32_t colour, int32_t unitX,
                        int32_t unitY)>
      PrintChartTarget;
};
PrintCalls& Print();
// Back to the engine's own calls.
void ResetPrintCalls();

// Runs one drawing or printing step: an overflow (6) or a value the picture
// refuses (380) skips the step; any other error goes on to the caller.
template <class F>
void SkippableStep(F&& step);

// Installs the drawers in the chart redraw and the printout's overlay list.
void InstallNavLineHooks();

}  // namespace NavLines

#include "platform/errors.h"

template <class F>
void NavLines::SkippableStep(F&& step) {
  try {
    step();
  } catch (const Platform::VbError& e) {
    if (e.number != 6 && e.number != 380) throw;
  }
}
