// The printed route listings of the open route database, on landscape
// report pages: the descriptions listing (a row a point, with the leg that
// arrives there) and the from/to listing (a row a leg, with both its points).
#pragma once

#include <cstdint>
#include <functional>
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

// A bearing (degrees true) in the user's bearing unit, "045 °M": as it is
// for true bearings; less the variation in whole degrees (halves to even)
// for magnetic or compass, plus the deviation for compass, always 0 to 359.
std::string BearingText(double bearing, float variation);
// A leg's course as the listings print it, "~045 °M": the course in whole
// degrees (halves to even), then as BearingText.
std::string ListingCourseText(double course, float variation);

// What the route reports share. The refusals: false, after the message,
// when no chart or no route database is open.
bool RouteReportAllowed();
// Runs a report's printing after InitPrintout: the hourglass while it runs;
// a failure throws the document away (nothing is left as the result), and
// is reported once under `procedure` with the pointer back.
void RunRouteReport(const char* procedure, const std::function<void()>& body);

}  // namespace Routes
