/*
 * Finds the displayed routes under a click and keeps the selection that the route commands work
 * on. The point pass runs first, and both passes append to the same PickRecord and set a bit in
 * its Kinds. Point tests read the pixels stored in each position for the clicked plan, so the
 * points must have been placed on the open chart beforehand. SetSelectedRoute stands apart from
 * the pick: it checks the indices it is given, writes them to the shared State and tells the
 * planner which state applies.
 */
#include "velkar/routes/route_picking.h"

#include "velkar/chartdisplay/display.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/routes/route_table.h"

namespace Routes {

namespace {

// The point's pixel on `plan`, when the point lies in that plan.
const ChartPixelPoint* PixelOnPlan(const PositionRecord& position, int16_t plan) {
  // Both vectors are indexed by plan and may be shorter than the plan number, so their lengths are
  // tested before the flag is read.
  if (plan < 0) return nullptr;
  const size_t i = static_cast<size_t>(plan);
  if (i >= position.inside.size() || i >= position.pixels.size() || !position.inside[i]) return nullptr;
  return &position.pixels[i];
}

bool HitTestLeg(bool greatCircle, int16_t plan, const PositionRecord& from, const PositionRecord& to,
                const ChartPixelPoint& click, float tolerance) {
  if (H().HitTestLeg) return H().HitTestLeg(greatCircle, plan, from, to, click, tolerance);
  return greatCircle ? RLGC::HitTestGreatCircle(plan, from, to, click, tolerance)
                     : RLGC::HitTestRhumbLine(plan, from, to, click, tolerance);
}

// The points (1..PointCount) a route really holds.
size_t PointsHeld(const RouteRecord& r) {
  const size_t count = r.PointCount > 0 ? static_cast<size_t>(r.PointCount) : 0;
  // Element 0 is unused, so a vector of 4 holds 3 points, and a PointCount of 5 is cut to 3. The
  // empty test keeps size() - 1 from wrapping round to a huge number.
  return r.Points.empty() ? 0 : std::min(count, r.Points.size() - 1);
}

}  // namespace

void HitTestRoutes(Selection::PickRecord& pick) {
  HitTestRoutePoints(pick);
  if (pick.Button == 2 && pick.RouteHits.empty()) HitTestRouteLegs(pick);
}

void HitTestRoutePoints(Selection::PickRecord& pick) {
  const int32_t t = Selection::PickTolerance(8);
  const int16_t plan = pick.Cursor.plan;
  const ChartPixelPoint& click = pick.Cursor.pixel;
  for (int slot = 1; slot <= S().RouteCount; ++slot) {
    const RouteRecord* r = Route(slot);
    if (!r || r->Displayed == 0) continue;
    const size_t n = PointsHeld(*r);
    for (size_t i = 1; i <= n; ++i) {
      const ChartPixelPoint* p = PixelOnPlan(r->Points[i].Position, plan);
      if (!p || !Selection::IsPointHit(*p, click, t)) continue;
      pick.RouteHits.push_back({static_cast<int16_t>(slot), static_cast<int16_t>(i), 0});
      // A kind bit: a second route found must not turn it into another kind.
      pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickRoutePoint);
      // Ends the search in this route only; where routes overlap, each adds its own entry.
      break;
    }
  }
}

void HitTestRouteLegs(Selection::PickRecord& pick) {
  const float t = static_cast<float>(Selection::PickTolerance(10));
  const int16_t plan = pick.Cursor.plan;
  for (int slot = 1; slot <= S().RouteCount; ++slot) {
    const RouteRecord* r = Route(slot);
    if (!r || r->Displayed == 0 || r->Legs.empty()) continue;
    // Leg i needs points i and i + 1 as well as an entry in Legs. With 4 points and 5 entries n is
    // 4, so legs 1 to 3 are tested.
    const size_t n = std::min(PointsHeld(*r), r->Legs.size());
    for (size_t i = 1; i < n; ++i) {
      if (!HitTestLeg(r->Legs[i].LegType != 0, plan, r->Points[i].Position, r->Points[i + 1].Position,
                      pick.Cursor.pixel, t))
        continue;
      pick.RouteHits.push_back({static_cast<int16_t>(slot), 0, static_cast<int16_t>(i)});
      pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickRouteLeg);
      break;
    }
  }
}

void SetSelectedRoute(int16_t route, int16_t point, int16_t leg) {
  State& s = S();
  const RouteRecord* r = Route(route);
  if (r) {
    const int16_t planned = H().GetPlannedRoute ? H().GetPlannedRoute() : int16_t{0};
    int16_t state = 0;
    // The route is at least 1 here, so a planned route of 0, meaning none, cannot match.
    if (route == planned) state = (H().GetBestDepartureIndex ? H().GetBestDepartureIndex() : 0) <= 0 ? 1 : 2;
    if (H().SetPassagePlanState) H().SetPassagePlanState(state);
    ChartDisplay::RedrawChartView();
    s.SelectedRoute = route;
    if (point >= 0 && point <= r->PointCount) {
      s.SelectedRoutePoint = point;
      // Leg 0 is accepted as no leg. With 4 points, legs 0 to 3 are kept, while leg 4 becomes 0
      // below and the route and point stay selected.
      if (leg >= 0 && leg <= r->PointCount - 1) {
        s.SelectedLeg = leg;
        return;
      }
      if (r->PointCount > 0) {
        s.SelectedLeg = 0;
        return;
      }
    }
  }
  // Reached for an unknown route, a point out of range or a route without points. All three
  // indices are cleared together, so no half-valid selection remains.
  s.SelectedRoute = s.SelectedRoutePoint = s.SelectedLeg = 0;
  ChartDisplay::RedrawChartView();
}

}  // namespace Routes
