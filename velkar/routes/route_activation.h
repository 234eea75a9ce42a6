// Route activation and leg following: one point of a route is the own
// vessel's steering target (its ActiveWaypointRecord), the first leg running
// from the vessel and each later one from the point just reached.
#pragma once

#include <string>

#include "velkar/routes/route_table.h"
#include "velkar/vessel/vessel_records.h"

namespace Routes {

// Makes the selected route active from its selected point (point 1 when
// none is selected). Refused with a message when there is no active vessel,
// no route selected or the route has no points; nothing without a chart.
void ActivateRoute();
// Clears the active route and, when it steered the vessel, the vessel's
// target; redraws unless `withoutRedraw`.
void DeactivateRoute(bool withoutRedraw);
// The active route's next point becomes the target, its leg starting at the
// point reached. Nothing at the last point; asks the autopilot question
// unless the advance is automatic.
void ActivateNextRoutePoint();

// A point's name after its first "." (the whole name when it has none).
std::string ShortPointName(const std::string& name);
// The vessel's record for steering to `point`, the leg starting at `legStart`.
Vessel::ActiveWaypointRecord RoutePointTarget(const PointRecord& point, const std::string& fromName,
                                              const GeoPosition& legStart);

}  // namespace Routes
