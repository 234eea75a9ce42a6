/*
 * Turns mouse events and the Enter and Escape keys on the chart into actions of the one current
 * mode. ChartMouseEvent reads the cursor and the mode once and passes both to a handler, which
 * drags the chart itself or calls a hook from ChartObjects. Apart from Reset, the mode changes
 * through SetMouseMode, which also undoes abandoned moves, updates the zoom rectangle and sets the
 * prompt. Mode, click count and drag record share one static State, and a press begins what later
 * moves and clicks finish, so the order of events matters.
 */
#include "velkar/mainwindow/mouse_modes.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/pick.h"

namespace ChartMouse {

namespace {

using ChartObjects::Call;

struct State {
  int16_t mode = kModeNone;
  // 0 at rest, 1 after a press, 2 after a second press with no click between, 3 after the first
  // click that follows.
  int16_t clickState = 0;
  ChartDragRecord drag;
  bool sizingPointer = false;
};
State& G() {
  static State state;
  return state;
}

void DefaultDragPointer(bool sizing) {
  // Qt stacks override cursors, so the flag pairs each set with one restore; repeated calls with
  // the same value would otherwise leave a cursor on the stack or remove one set elsewhere.
  if (sizing && !G().sizingPointer) {
    QApplication::setOverrideCursor(QCursor(Qt::SizeAllCursor));
    G().sizingPointer = true;
  } else if (!sizing && G().sizingPointer) {
    QApplication::restoreOverrideCursor();
    G().sizingPointer = false;
  }
}
void (*g_dragPointer)(bool) = &DefaultDragPointer;

void DragPointer(bool sizing) { g_dragPointer(sizing); }

CursorRecord CursorPosition() {
  const auto& h = ChartObjects::H();
  return h.ShowCursorPosition ? h.ShowCursorPosition() : GenFuncs::GetCursorLatLong();
}

// The moves whose object has left its place and must go back when the
// interaction is abandoned.
bool IsMoveMode(int16_t mode) {
  return mode == kModeDropRoutePoint || mode == kModePlaceVessel || mode == kModeDropWaypoint ||
         mode == kModeDropBoundaryMark;
}

void CancelMove(int16_t mode) {
  const auto& h = ChartObjects::H();
  switch (mode) {
    case kModeDropRoutePoint: Call(h.CancelMoveRoutePoint); break;
    case kModePlaceVessel: Call(h.CancelPlaceVessel); break;
    case kModeDropWaypoint: Call(h.CancelMoveWaypoint); break;
    case kModeDropBoundaryMark: Call(h.CancelMoveBoundaryMark); break;
    default: break;
  }
}

int32_t Clamp32(double value) {
  const double r = Vb::RoundEven(value);
  // Clamping comes before the cast because converting a double outside the int32_t range is
  // undefined; 3e9 becomes 2147483647.
  return static_cast<int32_t>(std::clamp<double>(r, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

// Records scroll, pixel, centre and scale at the start. DragChart works out each position from
// these and not from the previous move, so rounding errors do not add up. LastPixel starts equal
// to StartPixel, so a move that stays on that pixel does not count as a drag.
void StartDrag(const CursorRecord& c) {
  SetMouseMode(kModeDragChart);
  DragPointer(true);
  ChartDragRecord& d = G().drag;
  ChartViewServices::GetScrollValues(d.StartHScroll, d.StartVScroll);
  d.StartPixel = c.pixel;
  d.LastPixel = c.pixel;
  Chart::GetChartCentre(d.StartCentreX, d.StartCentreY);
  d.Scale = Chart::GetChartPixelScale();
  d.Moved = false;
}

void EndDrag() {
  DragPointer(false);
  SetMouseMode(kModeNone);
  // Otherwise the press that began the drag would still count, and the next press would be taken
  // for a second one.
  G().clickState = 0;
}

void DragChart(const CursorRecord& c, int16_t button) {
  if (button != kLeft) {
    EndDrag();
    return;
  }
  ChartDragRecord& d = G().drag;
  int32_t h = 0, v = 0;
  ChartViewServices::GetScrollValues(h, v);
  const double s = d.Scale > 0 ? d.Scale : 1.0;
  // Takes out the current scroll and puts back the scroll at the start, so that scrolling during
  // the drag does not count as pointer movement. With scale 2, start scroll 100 and start pixel
  // 1000, a pixel of 1100 at scroll 150 gives 2 * (550 - 150 + 100) = 1000: no movement.
  const ChartPixelPoint at{Clamp32(s * (c.pixel.x / s - h + d.StartHScroll)),
                           Clamp32(s * (c.pixel.y / s - v + d.StartVScroll))};
  if (at.x == d.LastPixel.x && at.y == d.LastPixel.y) return;
  d.LastPixel = at;
  // Whole-chart differences: a drag across a large raster stays exact.
  const int64_t dx = static_cast<int64_t>(d.StartPixel.x) - at.x;
  const int64_t dy = static_cast<int64_t>(d.StartPixel.y) - at.y;
  const float fx = static_cast<float>(dx) / d.Scale;
  const float fy = static_cast<float>(dy) / d.Scale;
  // The centre moves against the pointer: 40 chart pixels to the right at scale 2 give fx = -20,
  // so a start centre of 500 becomes 480.
  Chart::CentreChartAt(Clamp32(static_cast<double>(fx) + d.StartCentreX),
                       Clamp32(static_cast<double>(fy) + d.StartCentreY), 1);
  d.Moved = true;
}

void Press(int16_t button, int16_t m, const CursorRecord& c) {
  State& g = G();
  // A second press while the first still waits for its click only advances the count; it neither
  // picks nor starts a drag.
  if (g.clickState == 1) {
    g.clickState = 2;
    return;
  }
  g.clickState = 1;
  if (button == kLeft) VesselViewServices::SetAutoscroll(false, 0);
  if (m == kModeNone) {
    if (ChartViewServices::IsZoomRectVisible()) return;
    Selection::PickObjects(button, c);
    // This pick only asks whether something lies under the pointer; if so, no drag starts and the
    // release picks again. A right press on bare chart yields kPickChart and so starts no drag
    // either.
    if (Selection::GetPickKinds() != 0) {
      Selection::ClearPick();
      return;
    }
    StartDrag(c);
  } else if (m == kModeRouteEntry || m == kModeBoundaryEntry || m == kModeAppendToRoute) {
    if (button == kLeft) Selection::PickObjects(button, c);
  }
}

void Move(int16_t button, int16_t m, const CursorRecord& c) {
  const auto& h = ChartObjects::H();
  Chart::ScrollChartAtEdge(m, c);
  switch (m) {
    // ChoosePickedObject sets idle before its dialog; the first move over the chart afterwards
    // brings back mode 0.
    case kModeIdle: SetMouseMode(kModeNone); break;
    case kModeAddWaypoint:
    case kModeDropWaypoint: Call(h.MoveWaypointWithMouse, c); break;
    case kModeRouteEntry:
    case kModeDropRoutePoint:
    case kModeAppendToRoute: Call(h.MoveRoutePointWithMouse, c); break;
    case kModePlaceVessel: Call(h.DragVessel, c); break;
    case kModeAnchorRadius: Call(h.DragAnchorRadius, c); break;
    case kModeBoundaryEntry:
    case kModeDropBoundaryMark: Call(h.MoveBoundaryMarkWithMouse, c); break;
    case kModeVector:
    case kModeDropVectorEnd: Call(h.TrackVectorEnd, c); break;
    case kModeDivider:
    case kModeDropDividerEnd: Call(h.TrackDividerEnd, c); break;
    case kModeDragChart: DragChart(c, button); break;
    default: break;
  }
}

void Click(int16_t m, const CursorRecord& c) {
  const auto& h = ChartObjects::H();
  State& g = G();
  switch (g.clickState) {
    case 1: g.clickState = 0; break;
    // Press, press, click, click toggles man overboard. This first click only counts; the second
    // sends Escape before the toggle, so that an unfinished interaction is cancelled while its
    // mode is still set.
    case 2: g.clickState = 3; return;
    case 3:
      HandleChartKey(27);
      g.clickState = 0;
      Call(h.ToggleManOverboard);
      return;
    default: break;
  }
  if (m == kModeIdle || m == kModeDragChart) {
    if (m == kModeDragChart) DragPointer(false);
    SetMouseMode(kModeNone);
    // Only the drag that ends here decides; an older drag's record does not.
    if (m == kModeDragChart && g.drag.Moved) return;
    // A drag that never moved the chart goes on as an ordinary click in mode 0, so it can still
    // act on a picked item or centre the chart.
    m = kModeNone;
  }
  if (FrmPopups::SelectedItemAction(m)) return;
  switch (m) {
    case kModeNone: Chart::CentreHiResChart(c.pixel); break;
    case kModeAddWaypoint:
    case kModeDropWaypoint: Call(h.PlaceWaypointAtClick, c); break;
    case kModeRouteEntry:
    case kModeAppendToRoute: Call(h.AddRoutePointAtClick, c); break;
    case kModeDropRoutePoint: Call(h.DropRoutePoint, c); break;
    case kModePlaceVessel: Call(h.DropVessel, c); break;
    case kModeAnchorRadius: Call(h.SetAnchorRadius, c); break;
    case kModeBoundaryEntry: Call(h.AddBoundaryMark, c); break;
    case kModeDropBoundaryMark: Call(h.DropBoundaryMark, c); break;
    case kModeVector:
    case kModeDropVectorEnd: Call(h.DropVectorEnd, c); break;
    case kModeDivider: Call(h.PlaceDividerPoint, c); break;
    case kModeDropDividerEnd: Call(h.DropDividerEnd, c); break;
    default: break;
  }
}

void DoubleClick(int16_t m) {
  const auto& h = ChartObjects::H();
  if (m == kModeRouteEntry || m == kModeAppendToRoute)
    Call(h.FinishRouteEntry);
  else if (m == kModeBoundaryEntry)
    Call(h.FinishNewBoundary);
}

}  // namespace

const char* ModePrompt(int16_t mode) {
  switch (mode) {
    // An empty text makes SetMouseMode blank the panel, while nullptr makes it leave the panel
    // alone.
    case 0:
    case 1: return "";
    case 2: return "Single Click on chart to add new Waypoint";
    case 3: return "Single Click on each Route Point double click to end";
    case 7: return "Single Click to Drop Route Point in new position";
    case 8: return "Single Click on chart to place Vessel";
    case 9: return "Single Click to Drop Waypoint in new position";
    case 10: return "Single Click to Set Alarm Radius";
    case 11: return "Single Click chart for each Boundary Point, double click to end";
    case 13: return "Single Click to Drop Boundary Mark in new position";
    case 14: return "Single Click on chart to place Range Bearing Line";
    case 15: return "Single Click on first Point followed by the second Point";
    case 16: return "Single Click to Drop Range Bearing Line in new position";
    case 17: return "Single Click to Drop Divider Line in new position";
    case 18: return "Single Click on chart to append new Waypoint.";
    case 19: return "Drag chart while holding left mouse button down";
    default: return nullptr;
  }
}

void SetMouseMode(int16_t mode) {
  State& g = G();
  const int16_t previous = g.mode;
  if (mode == kModeIdle && IsMoveMode(previous)) {
    // A menu or dialog abandons the move: the object goes back first.
    g.mode = kModeNone;
    // The mode is already 0 here, so a hook that reads it or calls SetMouseMode itself does not
    // find the move still active and start the cancel again.
    CancelMove(previous);
  }
  g.mode = mode;
  // A boundary being entered never outlives its mode.
  if (previous == kModeBoundaryEntry && mode != kModeBoundaryEntry) Call(ChartObjects::H().EndBoundaryEntry);
  const auto& h = ChartObjects::H();
  const bool zoomRect = ChartObjects::Ask(h.IsZoomRectShown, false);
  if (zoomRect && mode == kModeNone && !Chart::IsNoChart() && Chart::IsLoResChart()) {
    const CursorRecord c = CursorPosition();
    Call(h.ShowZoomRect, c);
  } else {
    ChartViewServices::HideZoomRect();
  }
  if (const char* prompt = ModePrompt(mode)) MainWindowServices::SetStatusPanel(1, prompt);
}

int16_t GetMouseMode() { return G().mode; }

void HandleChartKey(int key) {
  const auto& h = ChartObjects::H();
  const int16_t m = G().mode;
  // Enter calls a finish hook and sets no mode here, whereas Escape goes on to set mode 0 even in
  // modes that have no cancel hook.
  if (key == 13) {
    if (m == kModeRouteEntry || m == kModeAppendToRoute)
      Call(h.FinishRouteEntry);
    else if (m == kModeBoundaryEntry)
      Call(h.FinishNewBoundary);
    return;
  }
  if (key != 27) return;
  switch (m) {
    case kModeAddWaypoint: Call(h.CancelNewWaypoint); break;
    case kModeRouteEntry: Call(h.CancelNewRoute); break;
    case kModeDropRoutePoint: Call(h.CancelMoveRoutePoint); break;
    case kModePlaceVessel: Call(h.CancelPlaceVessel); break;
    case kModeDropWaypoint: Call(h.CancelMoveWaypoint); break;
    case kModeAnchorRadius: Call(h.ClearAnchorAlarm); break;
    case kModeBoundaryEntry: Call(h.CancelNewBoundary); break;
    case kModeDropBoundaryMark: Call(h.CancelMoveBoundaryMark); break;
    case kModeVector:
    case kModeDropVectorEnd: Call(h.CancelVector); break;
    case kModeDivider:
    case kModeDropDividerEnd: Call(h.CancelDivider); break;
    case kModeAppendToRoute: Call(h.CancelAppendToRoute); break;
    default: break;
  }
  SetMouseMode(kModeNone);
}

void ChartMouseEvent(int16_t kind, int16_t button) {
  if (Chart::IsNoChart()) return;
  Call(ChartObjects::H().ShowToolTip, int16_t{0});
  const CursorRecord c = CursorPosition();
  const int16_t m = G().mode;
  switch (kind) {
    case kPress: Press(button, m, c); break;
    case kMove: Move(button, m, c); break;
    case kRelease:
      // A running drag has mode 19, so its release picks nothing; in mode 0 the release fills the
      // record that a following click finds.
      if (m == kModeNone) Selection::PickObjects(button, c);
      break;
    case kClick: Click(m, c); break;
    case kDoubleClick: DoubleClick(m); break;
    default: break;
  }
}

void AbsorbDoubleClickPress() {
  State& g = G();
  if (g.clickState == 1) g.clickState = 0;
  if (g.mode == kModeDragChart && !g.drag.Moved) {
    DragPointer(false);
    SetMouseMode(kModeNone);
  }
  Selection::ClearPick();
}

int16_t ChartClickState() { return G().clickState; }
const ChartDragRecord& DragRecord() { return G().drag; }

void SetDragPointerHook(void (*hook)(bool sizing)) {
  g_dragPointer = hook ? hook : &DefaultDragPointer;
}

void Reset() {
  // The cursor is restored while the flag is still set, because a fresh State forgets that an
  // override is on the stack. An installed pointer hook survives the reset.
  if (G().sizingPointer) DefaultDragPointer(false);
  G() = State{};
}

}  // namespace ChartMouse
