// Commands on a whole route, a leg or a point that enter no points:
// reversing into a new route, deleting, hiding and showing, the leg type,
// attachments, centring on a point or a route, and the route list window.
// Changes are in memory; the database is written whole when it is saved.
#pragma once

#include <cstdint>

namespace Routes {

// Copies the selected route into a new route with its points reversed;
// each leg keeps the type of the leg between the same two points.
void ReverseRoute();
// Deletes the selected route after confirmation; `fromList` non-zero when
// the route list window or the route window asks.
void DeleteRoute(int16_t fromList);
// Hides the selected route when shown, shows it when hidden.
void ToggleRouteDisplay();
// Switches the selected leg between rhumb line and great circle.
void ToggleLegType();
void SetRoutePointAttachment();
void ViewRoutePointAttachment();
// Centres the chart on the selected point; `flag` 0 from the route window,
// which then moves out of the way.
void ZoomToRoutePoint(int16_t flag);
// Lets the user choose a shown route with points and centres on its first
// point.
void CentreOnRoute();
// The route list window, a database opened first when none is.
void ViewRouteDB();

}  // namespace Routes
