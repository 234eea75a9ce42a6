/*
 * Passes on the display settings the navigation lines need, holds the table of print calls they go
 * through, and connects the divider drawers to the chart redraw and the printout. Printing code
 * reaches the engine through Print(), so replacing an entry there redirects the calls made through
 * it. InstallNavLineHooks has to run before those hooks can reach the dividers.
 */
#include "velkar/navlines/line_support.h"

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/navlines/dividers.h"

namespace NavLines {

// The display options as loaded at start-up and stored by the options window.
std::string GetRangeFormat() { return ChartDisplay::GetRangeFormat(); }

// The palette index is read on each call, so a change of palette shows at the next drawing without
// any reset here.
Platform::ColourRef GetPaletteColour(int16_t kind) {
  // The display options' table, for the palette the chart view shows
  // (black for anything else).
  return ChartDisplay::PaletteColour(ChartViewServices::GetPaletteIndex(), kind);
}

bool IsActivePositionDisplay() { return ChartDisplay::IsActivePositionDisplay(); }

bool UseGreatCircle(int16_t use) { return ChartDisplay::UseGreatCircle(use); }

int16_t LabelOverride() { return Globals::S().ChartLabelMode; }

namespace {
// Builds a new table on each call. The lambdas capture nothing, so a table depends on no object
// that must outlive it.
PrintCalls EngineCalls() {
  PrintCalls c;
  c.PrintLineOnChart = [](int32_t style, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          int32_t colour) {
    return Oravel::PrintLineOnChart(style, x1, y1, x2, y2, colour);
  };
  c.PrintTextOnChart = [](int32_t style, int32_t x, int32_t y, const std::string& text,
                          int32_t alignment, int32_t colour) {
    return Oravel::PrintTextOnChart(style, x, y, text, alignment, colour);
  };
  c.PrintEllipseOnChart = [](int32_t style, int16_t hatch, int32_t x, int32_t y, int32_t radius,
                             int32_t colour) {
    return Oravel::PrintEllipseOnChart(style, hatch, x, y, radius, colour);
  };
  c.PrintDividerOnChart = [](int32_t x, int32_t y, const std::string& t1, const std::string& t2,
                             const std::string& t3, int32_t colour) {
    return Oravel::PrintDividerOnChart(x, y, t1, t2, t3, colour);
  };
  c.PrintWaypointOnChart = [](int32_t x, int32_t y, const std::string& t1, const std::string& t2,
                              const std::string& t3, int16_t icon, int32_t colour) {
    return Oravel::PrintWaypointOnChart(x, y, t1, t2, t3, icon, colour);
  };
  c.PrintBoundaryPointOnChart = [](int32_t x, int32_t y, const std::string& t1, const std::string& t2,
                                   const std::string& t3, int32_t colour) {
    return Oravel::PrintBoundaryPointOnChart(x, y, t1, t2, t3, colour);
  };
  c.PrintBoundaryAreaOnChart = [](int32_t style, int16_t hatch, int16_t count, ChartPixelPoint* points,
                                  int32_t colour) {
    // The cast relies on both point types having the same layout. Changing the fields of one alone
    // would still compile but hand over wrong coordinates.
    return Oravel::PrintBoundaryAreaOnChart(style, hatch, count, reinterpret_cast<const OravelChartPixelPoint*>(points),
                                            colour);
  };
  c.PrintChartBoat = [](int32_t x, int32_t y, float heading, int16_t plan, float scale,
                        int32_t colour, int32_t halfWidth, int32_t halfHeight) {
    return Oravel::PrintChartBoat(x, y, heading, plan, scale, colour, halfWidth, halfHeight);
  };
  c.PrintChartTarget = [](int32_t x, int32_t y, float heading, int32_t colour, int32_t unitX,
                          int32_t unitY) {
    return Oravel::PrintChartTarget(x, y, heading, colour, unitX, unitY);
  };
  return c;
}
}  // namespace

// Returns the one shared table by reference, so assigning to a member replaces that call for later
// users until ResetPrintCalls.
PrintCalls& Print() {
  static PrintCalls calls = EngineCalls();
  return calls;
}

// Assigns into the same object, so a reference taken earlier from Print() stays valid and sees the
// engine's calls again.
void ResetPrintCalls() { Print() = EngineCalls(); }

// The hooks are assigned, not appended, so a second call does not make the dividers draw twice.
void InstallNavLineHooks() {
  DividerServices::H().DrawDividers = [](OravelDc* dc) { Dividers::DrawDividers(dc); };
  ChartPrintServices::H().PrintChartDividers = [] { Dividers::PrintChartDividers(); };
}

}  // namespace NavLines
