// Route picking and selection: the routes' answer to the chart pick (a
// displayed route found by one of its points, or on a right click that found
// no point, by one of its legs) and the selection the popups act on.
#pragma once

#include <cstdint>

namespace Selection {
struct PickRecord;
}

namespace Routes {

// Point hits, then leg hits for a right click (button 2) with no route hit.
void HitTestRoutes(Selection::PickRecord& pick);
// One entry (route, point, 0) per displayed route: its first point within 8
// display pixels of the click on both axes.
void HitTestRoutePoints(Selection::PickRecord& pick);
// One entry (route, 0, leg) per displayed route: its first leg within 10
// display pixels, by the leg's own kind of line.
void HitTestRouteLegs(Selection::PickRecord& pick);
// The selection after checking the indices (see route_picking.cpp), and the
// passage-plan state: 0 for a route that is not the planned one, else 1, or
// 2 while a best-departure table exists.
void SetSelectedRoute(int16_t route, int16_t point, int16_t leg);

}  // namespace Routes
