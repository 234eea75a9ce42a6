/*
 * Carries out the user's commands on the selected route, leg or point, taking the indices from the
 * shared State, where 0 means none. ReverseRoute asks for a slot, fills it from a copy of the
 * source and then toggles the source's display. DeleteRoute deactivates the route, releases its
 * slot and clears its passage plan, in that order. The planner and the route windows are reached
 * through hooks, and each hook is tested before it is called because it may be unset.
 */
#include "velkar/routes/route_operations.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/routes/route_activation.h"
#include "velkar/routes/route_databases.h"
#include "velkar/routes/route_editing.h"
#include "velkar/routes/route_picking.h"
#include "velkar/routes/route_table.h"
#include "velkar/waypoints/frm_way_point.h"

namespace Routes {

namespace {

void Redraw() { ChartDisplay::RedrawChartView(); }

int16_t PlannedRoute() { return H().GetPlannedRoute ? H().GetPlannedRoute() : int16_t{0}; }

// Route 0 is ruled out because PlannedRoute also gives 0 when nothing is planned, and the two
// would match. Only indices are compared, so this works after the slot is released, as DeleteRoute
// needs.
void ClearPlanOf(int16_t route) {
  if (route != 0 && route == PlannedRoute() && H().SetPassagePlanState) H().SetPassagePlanState(0);
}

// Both PointCount and the vector's size are tested, so a count larger than the points held gives
// nullptr and not a read past the end. The pointer leads into the route table and must not be kept
// across a change that resizes the table or the point list.
PointRecord* SelectedPoint() {
  const State& s = S();
  RouteRecord* r = Route(s.SelectedRoute);
  if (!r || s.SelectedRoutePoint < 1 || s.SelectedRoutePoint > r->PointCount ||
      static_cast<std::size_t>(s.SelectedRoutePoint) >= r->Points.size())
    return nullptr;
  return &r->Points[static_cast<std::size_t>(s.SelectedRoutePoint)];
}

}  // namespace

void ReverseRoute() {
  if (Chart::IsNoChart()) return;
  State& s = S();
  const int16_t from = s.SelectedRoute;
  if (!Route(from)) return;
  // NewRouteSlot only finds a number and reserves nothing, so an empty answer below leaves the
  // table untouched.
  const int16_t n = NewRouteSlot();
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  const std::string answer = Platform::GetPrompter().InputBox(
      "Enter name of new route.", "Route:  " + Vb::Format(n, "000"), "R" + Vb::Format(n, "000"));
  if (answer.empty()) return;
  // A full copy, not a reference: UseRouteSlot may resize the table and move the routes in it.
  const RouteRecord original = *Route(from);
  RouteRecord& copy = UseRouteSlot(n);
  copy = original;
  copy.Name = ChartFields::Trim(answer);
  copy.Number = n;
  copy.Description.clear();
  const int16_t count = original.PointCount;
  copy.Points.assign(static_cast<std::size_t>(count) + 1, PointRecord{});
  copy.Legs.assign(static_cast<std::size_t>(count) + 1, PassageLegRecord{});
  // With 4 points, point 1 of the copy is point 4 of the original. Number and Name are set after
  // the assignment, which brings the old ones along. This loop must finish before the legs are
  // computed, since ComputeLeg reads both end points.
  for (int i = 1; i <= count; ++i) {
    PointRecord& p = copy.Points[static_cast<std::size_t>(i)];
    p = original.Points.at(static_cast<std::size_t>(count + 1 - i));
    p.Number = i;
    p.Name = RoutePointName(n, i);
  }
  // Leg j of the copy runs between the same two points as leg count - j of
  // the original: it takes that leg's type. The passage values were planned
  // for the other direction and are not copied.
  for (int j = 1; j < count; ++j) {
    // With 4 points, leg 1 of the copy takes the type of leg 3. The type has to be in place before
    // ComputeLeg, which chooses the kind of line by it.
    const auto k = static_cast<std::size_t>(count - j);
    copy.Legs[static_cast<std::size_t>(j)].LegType = k < original.Legs.size() ? original.Legs[k].LegType : int16_t{0};
    ComputeLeg(copy, j);
  }
  // The selection stays on the route reversed, which is now hidden.
  ToggleRouteDisplay();
}

void DeleteRoute(int16_t fromList) {
  State& s = S();
  if (s.RouteCount == 0) return;
  if (GenFuncs::ConfirmDeletion(2) == Platform::Mb::OK) {
    const int16_t route = s.SelectedRoute;
    // Done while the slot still holds the route; after the release the index may be a free slot or
    // past the end.
    if (route != 0 && route == s.ActiveRoute) DeactivateRoute(false);
    ReleaseRouteSlot(route);
    ClearPlanOf(route);
    if (fromList != 0) {
      if (s.RouteCount > 0) {
        const int16_t above = H().RouteListRowAbove ? H().RouteListRowAbove() : int16_t{0};
        // If the route above has a single point, SetSelectedRoute keeps point 1 but turns leg 1
        // into 0.
        if (above > 0)
          SetSelectedRoute(above, 1, 1);
        else
          SetSelectedRoute(0, 0, 0);
        if (H().FillRouteList) H().FillRouteList();
        Redraw();
        return;
      }
      if (H().ClearRouteList) H().ClearRouteList();
      if (H().HideRouteWindow) H().HideRouteWindow();
    }
  }
  Redraw();
}

void ToggleRouteDisplay() {
  State& s = S();
  if (RouteRecord* r = Route(s.SelectedRoute)) {
    // Bitwise not swaps 0 and -1, so the flag must hold one of these: a 1 would become -2 and
    // still count as shown.
    r->Displayed = static_cast<int16_t>(~r->Displayed);
    ClearPlanOf(s.SelectedRoute);
  }
  Redraw();
}

void ToggleLegType() {
  State& s = S();
  RouteRecord* r = Route(s.SelectedRoute);
  const int16_t leg = s.SelectedLeg;
  // The last point starts no leg, so with 4 points only legs 1 to 3 pass.
  if (r && leg >= 1 && leg < r->PointCount && static_cast<std::size_t>(leg) < r->Legs.size()) {
    PassageLegRecord& l = r->Legs[static_cast<std::size_t>(leg)];
    l.LegType = static_cast<int16_t>(~l.LegType);
    // Without this the leg would keep the course and distance of the other kind of line.
    ComputeLeg(*r, leg);
  }
  Redraw();
}

void SetRoutePointAttachment() {
  PointRecord* p = SelectedPoint();
  if (!p) return;
  const std::string chosen = Waypoints::SelectAttachmentFile(p->Attachment);
  // An empty answer keeps the present attachment.
  if (!chosen.empty()) p->Attachment = chosen;
}

void ViewRoutePointAttachment() {
  if (const PointRecord* p = SelectedPoint()) Waypoints::ShowAttachment(p->Attachment);
}

void ZoomToRoutePoint(int16_t flag) {
  const PointRecord* p = SelectedPoint();
  if (!p) return;
  Zooming::CentreOnPosition(p->Position);
  if (flag == 0 && H().MoveRouteWindow) H().MoveRouteWindow();
}

void CentreOnRoute() {
  const State& s = S();
  if (Chart::IsNoChart() || s.RouteDBName.empty() || s.RouteCount == 0) return;
  std::vector<std::string> rows;
  for (int i = 1; i <= s.RouteCount; ++i) {
    const RouteRecord* r = Route(i);
    // Free slots, hidden routes and routes without points are left out, so a row's place in the
    // list need not match its slot.
    if (r && r->Number > 0 && r->Displayed == -1 && r->PointCount > 0)
      rows.push_back(Vb::Format(i, "0000") + " - " + r->Name);
  }
  if (rows.empty()) return;
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  const int chosen = Common::ShowFrmList("Select Route To Centre On", rows);
  if (chosen >= 0 && chosen < static_cast<int>(rows.size())) {
    // The slot is read back from the number that starts the row: with slots 1 and 3 listed, the
    // second row has index 1 but starts with 0003 and gives 3.
    const auto route = static_cast<int16_t>(Vb::RoundEven(Vb::Val(rows[static_cast<std::size_t>(chosen)])));
    const RouteRecord* r = Route(route);
    if (r && r->PointCount > 0 && r->Points.size() > 1) Zooming::CentreInFirstPlan(r->Points[1].Position);
  }
  ChartMouse::SetMouseMode(ChartMouse::kModeNone);
  ChartViewServices::RefreshPicture();
}

void ViewRouteDB() {
  if (S().RouteDBName.empty()) {
    OpenExistingRouteDB();
    // Opening may end without a database, so the name is tested again before a window is shown.
    if (S().RouteDBName.empty()) return;
  }
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  if (H().FillRouteList) H().FillRouteList();
  if (H().ShowRouteListWindow) H().ShowRouteListWindow();
}

}  // namespace Routes
