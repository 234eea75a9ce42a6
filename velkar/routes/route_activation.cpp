/*
 * Ties the selected route to the vessel's steering by keeping ActiveRoute and ActiveRoutePoint in
 * the shared State in step with the vessel's active waypoint record. ActivateRoute starts from the
 * selection, ActivateNextRoutePoint moves one point on, and DeactivateRoute clears both; the first
 * two build the record through RoutePointTarget. Points are numbered from 1 and index the Points
 * vector directly, while 0 in ActiveRoute means that no route is active.
 */
#include "velkar/routes/route_activation.h"

#include <QCoreApplication>

#include <cmath>

#include "platform/prompter.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/waypoint_db.h"

namespace Routes {

namespace {

namespace Mb = Platform::Mb;

void Refuse(const std::string& text) {
  Platform::GetPrompter().MsgBox(text, Mb::Exclamation, Globals::S().ProgramTitle);
  QCoreApplication::processEvents();
}

}  // namespace

// Only the first dot splits: "R1.A.B" gives "A.B", and a name whose only dot comes last gives an
// empty string.
std::string ShortPointName(const std::string& name) {
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

Vessel::ActiveWaypointRecord RoutePointTarget(const PointRecord& point, const std::string& fromName,
                                              const GeoPosition& legStart) {
  Vessel::ActiveWaypointRecord t;
  t.Name = ShortPointName(point.Name);
  t.OriginName = fromName;
  t.Kind = Vessel::kRoutePoint;
  t.Position = point.Position;
  t.HasShiftData = point.HasShiftData;
  t.LegStartLongitude = legStart.lon;
  t.LegStartLatitude = legStart.lat;
  t.LegStartVariation = VariationAt(legStart);
  // The sign of AlarmRange is dropped, so -0.5 gives a radius of 0.5.
  t.ArrivalRadius = std::fabs(point.AlarmRange);
  return t;
}

void ActivateRoute() {
  State& s = S();
  if (Chart::IsNoChart() || s.RouteCount < 1) return;
  RouteRecord* r = Route(s.SelectedRoute);
  // A free slot or a route still without points has nothing to steer to.
  if (!r) return Refuse("No route is selected. Select a route to activate it.");
  // Element 0 is not counted as a point: a vector of 4 elements holds points 1 to 3.
  const int16_t held = static_cast<int16_t>(r->Points.empty() ? 0 : r->Points.size() - 1);
  if (r->PointCount < 1 || held < 1) return Refuse("The route has no points. Add points before activating it.");
  if (!Vessel::IsVesselActive()) return Refuse("You have no active vessel. Routes cannot be activated.");
  if (!Comm::ConfirmAutopilotChange()) return;
  if (Waypoints::H().DeactivateWaypoint) Waypoints::H().DeactivateWaypoint(0);
  int16_t point = s.SelectedRoutePoint == 0 ? int16_t{1} : s.SelectedRoutePoint;
  // A selection beyond the lower of the two counts falls back to the start: with PointCount 5 and
  // held 3, point 4 becomes 1.
  if (point > std::min(r->PointCount, held)) point = 1;
  if (!IsPositionOnGlobe(r->Points[static_cast<size_t>(point)].Position.wgs84))
    return Refuse("The point's position is impossible. It cannot be activated.");
  s.ActiveRoute = s.SelectedRoute;
  s.ActiveRoutePoint = point;
  r->Displayed = -1;
  const GeoPosition vessel = Vessel::GetVesselPosition().wgs84;
  Vessel::SetActiveWaypoint(RoutePointTarget(r->Points[static_cast<size_t>(point)], "000", vessel));
  ChartDisplay::RedrawChartView();
}

void DeactivateRoute(bool withoutRedraw) {
  State& s = S();
  // Worked out before the fields are zeroed, because it reads ActiveRoute.
  const bool steering = s.ActiveRoute != 0 || Vessel::GetActiveWaypointKind() == Vessel::kRoutePoint;
  s.ActiveRoutePoint = 0;
  s.ActiveRoute = 0;
  // A single waypoint or a man-overboard mark the vessel steers to is not
  // the route's to clear.
  if (steering) Vessel::SetActiveWaypoint(Vessel::ActiveWaypointRecord());
  if (!withoutRedraw) ChartDisplay::RedrawChartView();
}

void ActivateNextRoutePoint() {
  State& s = S();
  RouteRecord* r = Route(s.ActiveRoute);
  if (!r || s.ActiveRoutePoint < 1) return;
  const size_t held = r->Points.empty() ? 0 : r->Points.size() - 1;
  if (s.ActiveRoutePoint >= r->PointCount || static_cast<size_t>(s.ActiveRoutePoint) >= held) return;
  if (!IsPositionOnGlobe(r->Points[static_cast<size_t>(s.ActiveRoutePoint + 1)].Position.wgs84)) return;
  // The question is skipped when the advance is automatic; a refusal keeps the current target,
  // since nothing is stored yet.
  if (!Comm::IsAutoWaypointAdvance() && !Comm::ConfirmAutopilotChange()) return;
  // Taken before the index moves on, because the point reached gives the new leg its start and
  // origin name.
  const PointRecord& previous = r->Points[static_cast<size_t>(s.ActiveRoutePoint)];
  s.ActiveRoutePoint = static_cast<int16_t>(s.ActiveRoutePoint + 1);
  Vessel::SetActiveWaypoint(RoutePointTarget(r->Points[static_cast<size_t>(s.ActiveRoutePoint)],
                                             ShortPointName(previous.Name), previous.Position.wgs84));
  ChartDisplay::RedrawChartView();
}

}  // namespace Routes
