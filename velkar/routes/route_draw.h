// The routes of the open database over the chart picture: legs with their
// labels, the arrival circles, the point symbols and labels, the active
// point's flash, and while a route is entered or extended the rubber band
// and the mark at the pointer.
#pragma once

#include <cstdint>
#include <string>

#include "oravel/draw_target.h"

namespace Routes {

// Draws every shown route, in table order, after the waypoints and before
// the boundaries of the full redraw. Keeps nothing between calls.
void DrawRoutes(OravelDc* target);

// The label of a great-circle leg: the distance text, a blank, then the
// course as a bearing in the user's unit ("12.35 NM 047 °M"). Magnetic and
// compass bearings take the variation at the leg's first point; a compass
// bearing adds the deviation and stays within 0 to 359. Shared with the
// chart printout.
std::string GreatCircleLegLabel(double course, double distance, float variation, int16_t bearingUnit);

// Forgets which drawing errors were shown (for tests).
void ResetDrawErrors();

}  // namespace Routes
