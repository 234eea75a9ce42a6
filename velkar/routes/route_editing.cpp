/*
 * Builds and edits routes in the route table, working through the shared state S(): the route
 * being entered, the selected route, point and leg, and where a drag began. Mouse work runs as
 * start, move, then finish or cancel; the start sets a mouse mode, and MoveRoutePointWithMouse
 * reads it to choose between rubber band and dragged point. Points and legs count from 1, and leg
 * j joins points j and j + 1, so a change must keep PointCount and both arrays in step and
 * recompute the legs it touches. Dialogs work on copies, and the route is looked up again after
 * them.
 */
#include "velkar/routes/route_editing.h"

#include <QGuiApplication>

#include <cmath>
#include <cstddef>
#include <string>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/small_dialogs.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/routes/route_databases.h"
#include "velkar/routes/route_table.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/place_vessel.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/frm_way_point.h"

namespace Routes {

namespace {

using ChartMouse::kModeAppendToRoute;
using ChartMouse::kModeDropRoutePoint;
using ChartMouse::kModeIdle;
using ChartMouse::kModeNone;
using ChartMouse::kModeRouteEntry;

void Redraw() { ChartDisplay::RedrawChartView(); }

int Message(const std::string& text, int flags) {
  return Platform::GetPrompter().MsgBox(text, flags, Globals::S().ProgramTitle);
}

// The point arrays hold 0..PointCount and the leg arrays as many records
// (the last one belongs to no leg), whatever layout the route was read from.
void KeepArraysWhole(RouteRecord& r) {
  // A route of 3 points gets 4 entries in each array: index 0 holds no point, and leg 3 is the
  // spare at the end. Callers run this before they insert or erase by index.
  const auto size = static_cast<std::size_t>(r.PointCount) + 1;
  r.Points.resize(size);
  r.Legs.resize(size);
}

// Stops at 32767, because a wrapped int16_t count would turn negative. Callers take the new count
// before they insert anything, so the raised error leaves points and legs as they were.
int16_t NextCount(int16_t count) {
  if (count == INT16_MAX) Platform::Raise(6, "Overflow");
  return static_cast<int16_t>(count + 1);
}

// A new point's values; its position is set by the caller.
PointRecord NewPoint(int16_t route, int16_t number, int16_t shiftData) {
  PointRecord p;
  p.Name = RoutePointName(route, number);
  p.Number = number;
  p.Icon = 0;
  p.LabelMode = ChartDisplay::GetRouteLabelMode();
  p.AlarmRange = Alarms::GetWaypointAlarmRange();
  p.HasShiftData = shiftData;
  return p;
}

// Appends a point and, from the second point on, the leg to it, rhumb line
// or great circle as chosen for routes now.
void AppendPoint(RouteRecord& r, const PointRecord& point) {
  // The arrays are brought to the old count first, so that the pushed point lands exactly at index
  // n. Appending a third point gives n = 3: it lies at Points[3], and leg 2, until now the spare
  // one, becomes the leg from point 2 to point 3.
  KeepArraysWhole(r);
  const int16_t n = NextCount(r.PointCount);
  r.PointCount = n;
  r.Points.push_back(point);
  r.Legs.emplace_back();
  if (n > 1) {
    r.Legs[static_cast<std::size_t>(n - 1)].LegType = ChartDisplay::UseGreatCircle(3) ? int16_t{-1} : int16_t{0};
    ComputeLeg(r, static_cast<int16_t>(n - 1));
  }
}

// The legs that touch point k.
void ComputeLegsAt(RouteRecord& r, int16_t k) {
  // Leg k - 1 arrives at point k and leg k leaves it. With 5 points, k = 3 computes legs 2 and 3,
  // k = 1 only leg 1 and k = 5 only leg 4; a lone point has none.
  if (r.PointCount < 2) return;
  if (k > 1) ComputeLeg(r, static_cast<int16_t>(k - 1));
  if (k < r.PointCount) ComputeLeg(r, k);
}

// Stops before PointCount, since the last record belongs to no leg. Insertion and deletion use it
// after the indexes have shifted.
void ComputeAllLegs(RouteRecord& r) {
  for (int j = 1; j < r.PointCount; ++j) ComputeLeg(r, j);
}

// Gives null when the selected route or point number does not fit the table; `route` is set either
// way and can be non-null beside a null result. The pointer leads into the Points vector, so it
// must be fetched again after anything that may change the table.
PointRecord* SelectedPoint(RouteRecord*& route) {
  const State& s = S();
  route = Route(s.SelectedRoute);
  if (!route || s.SelectedRoutePoint < 1 || s.SelectedRoutePoint > route->PointCount ||
      static_cast<std::size_t>(s.SelectedRoutePoint) >= route->Points.size())
    return nullptr;
  return &route->Points[static_cast<std::size_t>(s.SelectedRoutePoint)];
}

// The point is put where the pointer is, with the variation and the shift
// flag of the plan it lands on.
void PlacePointAt(PointRecord& p, const CursorRecord& cursor) {
  // The position has to be set first, because SetMagVar is given nothing but the point itself.
  ChartDisplay::PlaceChartDatumPosition(p.Position, cursor);
  SetMagVar(p);
  p.HasShiftData = cursor.plan >= 0 ? Chart::IsShiftData(cursor.plan) : int16_t{0};
}

}  // namespace

std::string RoutePointName(int16_t route, int16_t point) {
  return "R" + Vb::Format(route, "0") + ".WP" + Vb::Format(point, "0");
}

void CreateNewRoute() {
  if (Chart::IsNoChart()) return;
  State& s = S();
  if (s.RouteDBName.empty()) {
    const int answer = Common::ShowFrmTwoChoices("No Route database open",
                                                 "Open existing database file or create a new one?",
                                                 "Open Existing", "Create New");
    if (answer == 1) OpenExistingRouteDB();
    if (answer == 2) CreateNewRouteDB();
    // Either choice may end without an open database, and the dialog may be left with neither, so
    // the name is tested again.
    if (s.RouteDBName.empty()) return;
  }
  const int16_t n = NewRouteSlot();
  s.RouteBeingEntered = n;
  ChartMouse::SetMouseMode(kModeIdle);
  const std::string answer = Platform::GetPrompter().InputBox(
      "Enter name of new route.", "Route:  " + Vb::Format(n, "###0"), "R" + Vb::Format(n, "###0"));
  // An empty answer counts as cancel. The slot has not been filled yet, so taking back the number
  // is enough.
  if (answer.empty()) {
    s.RouteBeingEntered = 0;
    return;
  }
  RouteRecord& r = UseRouteSlot(n);
  // Clears whatever the slot held before, so that no old points or legs reach the new route.
  // KeepArraysWhole below then supplies index 0, and the first click puts its point at index 1.
  r = RouteRecord{};
  r.Name = ChartFields::Trim(answer);
  r.Number = n;
  r.Displayed = -1;
  r.ShowLegText = true;
  KeepArraysWhole(r);
  ChartMouse::SetMouseMode(kModeRouteEntry);
}

void AddRoutePointAtClick(const CursorRecord& cursor) {
  State& s = S();
  RouteRecord* r = Route(s.RouteBeingEntered);
  if (!r) return;
  PointRecord p = NewPoint(s.RouteBeingEntered, NextCount(r->PointCount), 0);
  PlacePointAt(p, cursor);
  AppendPoint(*r, p);
  // The band now ends on the point it starts from, so it has no length until the pointer moves.
  s.RubberBandEnd = p.Position;
  Redraw();
}

void MoveRoutePointWithMouse(const CursorRecord& cursor) {
  State& s = S();
  // With the pointer on no plan nothing moves, but the chart is still redrawn. A dragged point
  // gets only its position and its legs here; its variation and shift flag wait for
  // DropRoutePoint.
  if (cursor.plan != -1) {
    const int16_t mode = ChartMouse::GetMouseMode();
    RouteRecord* r = nullptr;
    if (mode == kModeRouteEntry || mode == kModeAppendToRoute) {
      ChartDisplay::PlaceChartDatumPosition(s.RubberBandEnd, cursor);
    } else if (PointRecord* p = SelectedPoint(r)) {
      ChartDisplay::PlaceChartDatumPosition(p->Position, cursor);
      ComputeLegsAt(*r, s.SelectedRoutePoint);
    }
  }
  Redraw();
}

void FinishRouteEntry() {
  State& s = S();
  // Kept in a local because the state is cleared before the redraw, while the number is still
  // needed to select the route.
  const int16_t entered = s.RouteBeingEntered;
  s.RouteBeingEntered = 0;
  ChartMouse::SetMouseMode(kModeNone);
  Redraw();
  // The window opens for the route just entered or extended, wherever it
  // lies in the table.
  s.SelectedRoute = Route(entered) ? entered : s.RouteCount;
  s.SelectedRoutePoint = s.SelectedLeg = 0;
  ChartObjects::Call(ChartObjects::H().EditRouteProperties);
}

void CancelNewRoute() {
  State& s = S();
  // Must come before the number is set to 0, which would lose the slot to release.
  ReleaseRouteSlot(s.RouteBeingEntered);
  s.RouteBeingEntered = 0;
  Redraw();
}

void StartAppendToRoute() {
  State& s = S();
  s.RouteBeingEntered = s.SelectedRoute;
  // The rubber band starts at the last point until the pointer moves.
  if (const RouteRecord* r = Route(s.SelectedRoute); r && r->PointCount > 0 &&
                                                     static_cast<std::size_t>(r->PointCount) < r->Points.size())
    s.RubberBandEnd = r->Points[static_cast<std::size_t>(r->PointCount)].Position;
  // Cleared only now, since both the entered route and the start of the rubber band are taken from
  // the selection above.
  s.SelectedRoute = s.SelectedRoutePoint = s.SelectedLeg = 0;
  ChartMouse::SetMouseMode(kModeAppendToRoute);
}

void CancelAppendToRoute() {
  ChartMouse::SetMouseMode(kModeNone);
  S().RouteBeingEntered = 0;
  Redraw();
}

void AddRoutePointByKeyboard() {
  const int16_t slot = S().SelectedRoute;
  RouteRecord* r = Route(slot);
  if (!r) return;
  PointRecord p = NewPoint(slot, NextCount(r->PointCount), 1);
  // The command is offered on the route's last point: the new one starts
  // there rather than at 0°N 0°E.
  if (r->PointCount > 0 && static_cast<std::size_t>(r->PointCount) < r->Points.size())
    p.Position = r->Points[static_cast<std::size_t>(r->PointCount)].Position;
  else
    ChartDisplay::InitPositionPlans(p.Position);
  const std::string name = r->Name;
  ChartMouse::SetMouseMode(kModeIdle);
  // The dialog edits the local point, so cancelling leaves the route untouched.
  if (!Waypoints::EditPointProperties("New Routepoint", "Route:", name, p, false)) {
    Redraw();
    return;
  }
  // The position may have been typed anew, so the variation is found after the dialog. The route
  // is then looked up again by slot, as the earlier pointer may no longer hold.
  SetMagVar(p);
  r = Route(slot);
  if (r) AppendPoint(*r, p);
  Redraw();
}

void SetRoutePopupPosition(const GeoPosition& wgs84) {
  PositionRecord& p = S().PopupPosition;
  // Starts from an empty record so that nothing of an earlier popup position stays behind.
  // InsertRoutePoint later reads this position and its `inside` flags.
  p = PositionRecord{};
  p.wgs84 = wgs84;
  ChartDisplay::PlaceWGS84Position(p);
}

void InsertRoutePoint() {
  State& s = S();
  const int16_t slot = s.SelectedRoute;
  RouteRecord* r = Route(slot);
  const int16_t k = s.SelectedRoutePoint;
  if (!r || k < 1 || k > r->PointCount) return;
  KeepArraysWhole(*r);
  PointRecord p = NewPoint(slot, static_cast<int16_t>(k + 1), 0);
  p.Position = s.PopupPosition;
  SetMagVar(p);
  // The first plan that contains the position decides the shift flag; with none it stays 0 from
  // NewPoint.
  for (int plan = Chart::GetFirstPlan(); plan <= Chart::GetLastPlan(); ++plan) {
    const auto i = static_cast<std::size_t>(plan);
    if (plan >= 0 && i < p.Position.inside.size() && p.Position.inside[i]) {
      p.HasShiftData = Chart::IsShiftData(plan);
      break;
    }
  }
  const int16_t count = NextCount(r->PointCount);
  // Inserting after point 2 of 4 makes the new point number 3 and turns the old 3 and 4 into 4 and
  // 5. Leg 2 now ends at the new point, the split leg becomes leg 3, and the old leg 3 becomes leg
  // 4.
  r->Points.insert(r->Points.begin() + k + 1, p);
  // Leg k is split into two legs of its type; every other leg keeps its
  // record.
  PassageLegRecord split;
  split.LegType = r->Legs[static_cast<std::size_t>(k)].LegType;
  r->Legs.insert(r->Legs.begin() + k + 1, split);
  r->PointCount = count;
  const std::string prefix = "R" + Vb::Format(slot, "0") + ".WP";
  for (int m = 1; m <= count; ++m) {
    PointRecord& q = r->Points[static_cast<std::size_t>(m)];
    // Only names holding this route's own prefix are renumbered, so "R3.WP3" may become "R3.WP4"
    // while a name the user chose stays.
    if (q.Name.find(prefix) != std::string::npos) q.Name = prefix + Vb::Format(m, "0");
    q.Number = m;
  }
  ComputeAllLegs(*r);
  // The vessel keeps steering to the same point.
  if (slot == s.ActiveRoute && s.ActiveRoutePoint > k) s.ActiveRoutePoint = static_cast<int16_t>(s.ActiveRoutePoint + 1);
  Redraw();
}

void StartMoveRoutePoint() {
  State& s = S();
  if (s.ActiveRoute != 0 && s.ActiveRoutePoint != 0 && s.SelectedRoute == s.ActiveRoute &&
      s.SelectedRoutePoint == s.ActiveRoutePoint) {
    Message("An active waypoint cannot be moved.\r\nYou must de-activate it first.",
            Platform::Mb::OKOnly | Platform::Mb::Information);
    return;
  }
  // Noted before the question is asked, because answering it can take the pointer elsewhere.
  const ChartPixelPoint noted = GenFuncs::ChartPixelToScreen(GenFuncs::GetCursorChartPixel());
  if (GenFuncs::ConfirmMove(1) != 0) return;
  RouteRecord* r = nullptr;
  const PointRecord* p = SelectedPoint(r);
  if (!p) return;
  // The pointer goes back to where the drag began (not on a screen without a
  // pointer).
  if (QGuiApplication::platformName() != "offscreen") Vessel::MovePointerTo(noted);
  // CancelMoveRoutePoint restores from this record, so it holds every value that dragging or
  // dropping changes, apart from the legs, which are computed again.
  s.MoveStart = State::MovedPoint{s.SelectedRoute, s.SelectedRoutePoint, p->Position, p->MagVar, p->HasShiftData};
  ChartMouse::SetMouseMode(kModeDropRoutePoint);
}

void DropRoutePoint(const CursorRecord& cursor) {
  State& s = S();
  RouteRecord* r = nullptr;
  PointRecord* p = SelectedPoint(r);
  // A click on no plan is ignored and the drag goes on.
  if (!p || cursor.plan == -1) return;
  PlacePointAt(*p, cursor);
  ComputeLegsAt(*r, s.SelectedRoutePoint);
  s.MoveStart = State::MovedPoint{};
  ChartMouse::SetMouseMode(kModeNone);
  Redraw();
}

void CancelMoveRoutePoint() {
  State& s = S();
  // The point is found by the numbers saved at the start of the drag, not by the current
  // selection. They are checked against the route again before anything is written.
  const State::MovedPoint start = s.MoveStart;
  s.MoveStart = State::MovedPoint{};
  RouteRecord* r = Route(start.route);
  if (r && start.point >= 1 && start.point <= r->PointCount &&
      static_cast<std::size_t>(start.point) < r->Points.size()) {
    PointRecord& p = r->Points[static_cast<std::size_t>(start.point)];
    p.Position = start.position;
    p.MagVar = start.magVar;
    p.HasShiftData = start.hasShiftData;
    ComputeLegsAt(*r, start.point);
  }
  Redraw();
}

void DeleteRoutePoint(int16_t fromRouteWindow) {
  State& s = S();
  const int16_t slot = s.SelectedRoute;
  const int16_t k = s.SelectedRoutePoint;
  if (slot != 0 && k != 0 && slot == s.ActiveRoute && k == s.ActiveRoutePoint) {
    Message("You must de-activate a route point before deleting it.", Platform::Mb::OKOnly | Platform::Mb::Exclamation);
    return;
  }
  RouteRecord* r = Route(slot);
  if (!r || r->PointCount == 0 || k < 1 || k > r->PointCount) return;
  if (GenFuncs::ConfirmDeletion(1) != Platform::Mb::OK) return;
  // A route does not stay behind without points: deleting its only one deletes the route through
  // the hook. `r` must not be used after that call.
  if (r->PointCount == 1) {
    ChartObjects::Call(ChartObjects::H().DeleteRoute, fromRouteWindow);
  } else {
    KeepArraysWhole(*r);
    r->Points.erase(r->Points.begin() + k);
    // The two legs at the point become the one that arrived at it; the
    // first or last point takes its one leg with it.
    const int16_t leg = k == r->PointCount ? static_cast<int16_t>(k - 1) : k;
    // With 5 points, deleting point 3 removes leg 3, and leg 2 then runs to the old point 4, now
    // number 3. Deleting point 5 removes leg 4, so the spare record stays last.
    r->Legs.erase(r->Legs.begin() + leg);
    r->PointCount = static_cast<int16_t>(r->PointCount - 1);
    for (int i = k; i <= r->PointCount; ++i) r->Points[static_cast<std::size_t>(i)].Number = i;
    ComputeAllLegs(*r);
    // The old point 4 is now 3, so an active point behind the deleted one moves down with it and
    // the vessel keeps its target.
    if (slot == s.ActiveRoute && s.ActiveRoutePoint > k) s.ActiveRoutePoint = static_cast<int16_t>(s.ActiveRoutePoint - 1);
  }
  Redraw();
  if (fromRouteWindow != 0) {
    // The new selection is set before the lists are filled again; without the hook no point stays
    // selected.
    s.SelectedRoutePoint = H().RoutePointListSelection ? H().RoutePointListSelection(k > 1) : int16_t{0};
    if (H().FillRoutePointList) H().FillRoutePointList();
    if (H().FillLegList) H().FillLegList();
  }
}

void EditRoutePointProperties() {
  State& s = S();
  RouteRecord* r = nullptr;
  PointRecord* p = SelectedPoint(r);
  if (!p) return;
  const int16_t slot = s.SelectedRoute, k = s.SelectedRoutePoint;
  ChartMouse::SetMouseMode(kModeIdle);
  const std::string caption = "Route " + Vb::Format(slot, "000") + "   Waypoint " + Vb::Format(k, "000");
  PointRecord copy = *p;
  const std::string name = r->Name;
  if (!Waypoints::EditPointProperties(caption, "Route:", name, copy, false)) return;
  // The dialog may have outlived the first pointer, so the point is looked up again before the
  // copy is written over it.
  p = SelectedPoint(r);
  if (!p) return;
  *p = copy;
  if (H().FillRoutePointList) H().FillRoutePointList();
  ComputeLegsAt(*r, k);
  // The active point's alarm range also serves as the vessel's arrival radius, so an edit is
  // passed on at once, without its sign.
  if (slot == s.ActiveRoute && k == s.ActiveRoutePoint) Vessel::SetArrivalRadius(std::fabs(copy.AlarmRange));
  Redraw();
}

}  // namespace Routes
