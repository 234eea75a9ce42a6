// The routes of the open database on the chart printout: legs in the print
// style words, the selected route's passage track, the arrival circles, the
// point symbols and labels, all through the chart engine's print calls.
#pragma once

namespace Routes {

// Prints every shown route, in table order, after the waypoints and before
// the boundaries of a printed sheet; `icons` prints each point's symbol.
// Keeps nothing and changes nothing; an error ends the call and is reported
// once.
void PrintChartRoutes(bool icons);

}  // namespace Routes
