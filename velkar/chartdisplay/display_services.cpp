/*
 * Forwards the requests of the chart view, its redraw and the print job to the hooks that the
 * owning subsystems have filled in. Each namespace has its own hook table, reached through H(),
 * and thin wrappers that go through Call for actions or Ask for answers with a fallback value. Two
 * functions do more: RedrawChart falls back to the engine, and PrintChartOverlays picks its
 * printers by option bits. ResetDisplayServices empties the tables together.
 */
#include "velkar/chartdisplay/display_services.h"

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/hook_call.h"

using HookCall::Ask;
using HookCall::Call;

namespace ChartViewServices {
// Provides this namespace's H() and Reset(). It is repeated in each namespace, so the tables stay
// separate although their functions share names.
HOOK_SERVICE_TABLE
OravelWindow PictureWindow() { return Ask<OravelWindow>(H().PictureWindow, nullptr); }
// The result type is written out where the fallback has another type than the hook's answer, as
// with nullptr here and the int 0 for int16_t below.
OravelDc* PictureDc() { return Ask<OravelDc*>(H().PictureDc, nullptr); }
void RefreshPicture() { Call(H().RefreshPicture); }
void EnableScrollBars(bool enabled) { Call(H().EnableScrollBars, enabled); }
void SetScrollRanges(const ScrollRanges& ranges) { Call(H().SetScrollRanges, ranges); }
void GetScrollValues(int32_t& horizontal, int32_t& vertical) {
  // Cleared first, so the caller gets 0, 0 and not leftover values when no hook is there to write
  // them.
  horizontal = 0;
  vertical = 0;
  Call(H().GetScrollValues, horizontal, vertical);
}
void CursorClientPosition(int32_t& x, int32_t& y) {
  // Cleared for the same reason. Note that 0, 0 is also a real pixel, the picture's top left
  // corner.
  x = 0;
  y = 0;
  Call(H().CursorClientPosition, x, y);
}
bool IsZoomRectVisible() { return Ask(H().IsZoomRectVisible, false); }
void HideZoomRect() { Call(H().HideZoomRect); }
int16_t GetMouseMode() { return Ask<int16_t>(H().GetMouseMode, 0); }
FeatureSwitches GetFeatureSwitches() { return Ask(H().GetFeatureSwitches, FeatureSwitches{}); }
int16_t GetPaletteIndex() { return Ask<int16_t>(H().GetPaletteIndex, 0); }
// The hook is tested here and not through Call, because an empty one must still draw the raster. A
// hook replaces the engine's drawing and does not add to it.
void RedrawChart(OravelDc* dc, const OravelDisplayPoint& centre, int16_t stretchMode) {
  if (H().RedrawChart)
    H().RedrawChart(dc, centre, stretchMode);
  else
    Oravel::RedrawChart(dc, centre, stretchMode);
}
}  // namespace ChartViewServices

namespace VesselViewServices {
HOOK_SERVICE_TABLE
bool IsVesselCentring() { return Ask(H().IsVesselCentring, false); }
void SetAutoscroll(bool state, int16_t quiet) { Call(H().SetAutoscroll, state, quiet); }
// The fallback 0 differs from the -1 that turns tracks on, so without a hook they stay off.
int16_t GetTrackDisplay() { return Ask<int16_t>(H().GetTrackDisplay, 0); }
void DrawVessel(OravelDc* dc) { Call(H().DrawVessel, dc); }
void DrawAnchorAlarm(OravelDc* dc) { Call(H().DrawAnchorAlarm, dc); }
void DrawManOverboard(OravelDc* dc) { Call(H().DrawManOverboard, dc); }
}  // namespace VesselViewServices

namespace WaypointServices {
HOOK_SERVICE_TABLE
void DrawWayPoints(OravelDc* dc) { Call(H().DrawWayPoints, dc); }
void DrawBoundaries(OravelDc* dc) { Call(H().DrawBoundaries, dc); }
PositionRecord GetLastNewBoundaryMark() { return Ask(H().GetLastNewBoundaryMark, PositionRecord{}); }
}  // namespace WaypointServices

namespace RouteServices {
HOOK_SERVICE_TABLE
void DrawRoutes(OravelDc* dc) { Call(H().DrawRoutes, dc); }
PositionRecord GetLastNewRoutePoint() { return Ask(H().GetLastNewRoutePoint, PositionRecord{}); }
}  // namespace RouteServices

namespace TargetServices {
HOOK_SERVICE_TABLE
void DrawAllARPATargets(OravelDc* dc) { Call(H().DrawAllARPATargets, dc); }
void DrawAllAisTargets(OravelDc* dc) { Call(H().DrawAllAisTargets, dc); }
void DrawAllTargets(OravelDc* dc) { Call(H().DrawAllTargets, dc); }
void DrawAllDDETargets(OravelDc* dc) { Call(H().DrawAllDDETargets, dc); }
}  // namespace TargetServices

namespace PassageServices {
HOOK_SERVICE_TABLE
bool IsTideStreamDisplay() { return Ask(H().IsTideStreamDisplay, false); }
void SetTideStreamDisplay(bool on) { Call(H().SetTideStreamDisplay, on); }
void CalcTideStreamGrid(OravelDc* dc) { Call(H().CalcTideStreamGrid, dc); }
void DrawTideStreams(OravelDc* dc) { Call(H().DrawTideStreams, dc); }
void DrawPassage(OravelDc* dc) { Call(H().DrawPassage, dc); }
}  // namespace PassageServices

namespace LogbookServices {
HOOK_SERVICE_TABLE
void DrawTracks(OravelDc* dc) { Call(H().DrawTracks, dc); }
}  // namespace LogbookServices

namespace FileOverlayServices {
HOOK_SERVICE_TABLE
void DrawCoastData(OravelDc* dc) { Call(H().DrawCoastData, dc); }
void DrawSeafishData(OravelDc* dc) { Call(H().DrawSeafishData, dc); }
void DrawTervikData(OravelDc* dc) { Call(H().DrawTervikData, dc); }
void DrawGDD(OravelDc* dc) { Call(H().DrawGDD, dc); }
// These two answers also decide printing, in PrintChartOverlays below; without a hook the overlay
// is not printed.
bool IsSeafishDisplayChecked() { return Ask(H().IsSeafishDisplayChecked, false); }
bool IsTervikDisplayChecked() { return Ask(H().IsTervikDisplayChecked, false); }
}  // namespace FileOverlayServices

namespace DividerServices {
HOOK_SERVICE_TABLE
void DrawDividers(OravelDc* dc) { Call(H().DrawDividers, dc); }
}  // namespace DividerServices

namespace ChartPrintServices {
HOOK_SERVICE_TABLE
void PrintChartOverlays(int32_t options, const PageScale& scale, const PageArea& area) {
  // Each bit of the options chooses a printer. The calls run in the order written, which is not
  // the order of the bits: tracks (0x100) come after the anchor alarm (0x400).
  const Hooks& h = H();
  const auto on = [options](int32_t bit) { return (options & bit) != 0; };
  const int32_t sx = scale.horizontal, sy = scale.vertical;
  if (on(0x20)) Call(h.PrintChartWaypoints);
  // 0x80000 only adds icons to the routes: 0x80040 prints routes with icons, while 0x80000 alone
  // prints nothing.
  if (on(0x40)) Call(h.PrintChartRoutes, on(0x80000));
  if (on(0x80)) Call(h.PrintChartBoundaries);
  if (on(0x200)) Call(h.PrintChartDividers);
  if (on(0x400)) Call(h.PrintChartAnchorAlarm);
  if (on(0x100)) Call(h.PrintChartTracks);
  // The scale goes on as given; a caller that leaves it out passes 0, 0 to the vessel and target
  // printers.
  if (on(0x800)) Call(h.PrintChartVessel, sx, sy);
  if (on(0x1000)) Call(h.PrintChartManOverboard);
  // One bit runs both printers, so ARPA objects and the other targets cannot be chosen apart. DDE
  // targets have their own bit.
  if (on(0x40000)) {
    Call(h.PrintChartAllARPAObjects, sx, sy);
    Call(h.PrintChartAllTargets, sx, sy);
  }
  if (on(0x20000)) Call(h.PrintChartAllDDETargets, sx, sy);
  if (on(0x2000)) Call(h.PrintCoastData);
  // The print option alone is not enough: 0x8000 prints nothing while the display item is
  // unchecked.
  if (on(0x8000) && FileOverlayServices::IsSeafishDisplayChecked()) Call(h.PrintSeafishData);
  if (on(0x100000) && FileOverlayServices::IsTervikDisplayChecked()) Call(h.PrintTervikData);
  if (on(0x10000)) Call(h.PrintChartTideStreams, area);
}
}  // namespace ChartPrintServices

// Each table is listed by hand, so a new service namespace must be added here or its hooks outlive
// the reset, for example from one test into the next. Afterwards RedrawChart draws through the
// engine again.
void ResetDisplayServices() {
  ChartPrintServices::Reset();
  ChartViewServices::Reset();
  VesselViewServices::Reset();
  WaypointServices::Reset();
  RouteServices::Reset();
  TargetServices::Reset();
  PassageServices::Reset();
  LogbookServices::Reset();
  FileOverlayServices::Reset();
  DividerServices::Reset();
}
