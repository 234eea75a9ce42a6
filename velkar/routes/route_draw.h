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
// the boundaries of the full redraw.
//
// While a route is entered or extended, or a route point dragged, every
// mouse move redraws the chart and with it every route, though only one
// route changes. The picture the routes ahead of it left is then kept with
// everything it was drawn from (the picture under it, those routes' records,
// the view, the display and unit choices, the painter); the next call that
// finds all of it the same puts that picture back instead of drawing those
// routes again, pixel for pixel what drawing them would give, and draws the
// rest. The routes ahead of it are those before the first route that is
// being entered or is selected (the selected route's passage is drawn with
// it).
void DrawRoutes(OravelDc* target);

// How often the kept picture of the routes was put back and how often it
// was drawn afresh (for tests); whether it is used at all (on by default;
// tests compare with a drawing that uses none, the picture staying kept
// meanwhile); and dropping it (the routes' reset does, and so does a
// drawing in any other mouse mode).
struct KeptRoutesUse {
  int putBack = 0;
  int drawn = 0;
};
KeptRoutesUse GetKeptRoutesUse();
void SetKeepRoutesPicture(bool keep);
void ForgetKeptRoutes();

// The label of a great-circle leg: the distance text, a blank, then the
// course as a bearing in the user's unit ("12.35 NM 047 °M"). Magnetic and
// compass bearings take the variation at the leg's first point; a compass
// bearing adds the deviation and stays within 0 to 359. Shared with the
// chart printout.
std::string GreatCircleLegLabel(double course, double distance, float variation, int16_t bearingUnit);

// Forgets which drawing errors were shown (for tests).
void ResetDrawErrors();

}  // namespace Routes
