// The printed route listings of the open route database, on landscape
// report pages: the descriptions listing (a row a point, with the leg that
// arrives there) and the from/to listing (a row a leg, with both its points).
#pragma once

#include <cstdint>
#include <string>

#include "velkar/routes/route_table.h"

namespace Routes {

// Route 0 lists every displayed route in table order; any other number that
// route alone, shown or not. Refused with a message without a chart or a
// route database. A failure while printing throws the document away, puts
// the pointer back and is reported once under the listing's own name.
int16_t PrintRouteDescriptionListing(int16_t route);
int16_t PrintRouteFromToListing(int16_t route);
// The from/to listing of the selected route (every displayed route when
// none is selected): the route window's "Print" without a passage plan.
void PrintSelectedRouteListing();

// A leg's course as the listings print it, "~045 °M": whole degrees (halves
// to even), less the reference point's variation for magnetic or compass
// bearings, plus the deviation for compass bearings, always 0 to 359.
std::string ListingCourseText(double course, float variation);

}  // namespace Routes
