// Route upload to the GPS receiver on the GPS port, in the waypoint output
// form of the GPS settings: NMEA 0183 ($GPRTE), FURUNO ($GPRTE with the
// $PFEC GPrtc and GPxfr sentences), MAGELLAN ($PMGNRTE, each sentence
// answered with its checksum) and LEICA ($GPRTE with numbered waypoints).
// The route's waypoint sentences go first, then its route sentences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/routes/route_table.h"

namespace RouteUpload {

// The route sentences of `route` under `routeNumber` in `form`, each "$...*hh"
// and CR LF, in the order they are sent (the FURUNO GPrtc and GPxfr and the
// MAGELLAN name sentence included). Names lose the characters that end a
// field or a sentence; no sentence passes 82 characters: a sentence whose
// six names would takes fewer, and the sentence count follows.
std::vector<std::string> RouteSentences(const RouteRecord& route, int16_t routeNumber, int16_t form);
// Why `route` cannot go out in `form` under `routeNumber` ("" when it can):
// two points that the FURUNO or MAGELLAN form would send under one name, or
// a LEICA route number whose identifiers pass the 16-bit range.
std::string RefusalReason(const RouteRecord& route, int16_t routeNumber, int16_t form);
// Sends the route sentences on the open GPS port, with the status texts;
// false at the first failed write or MAGELLAN reply (nothing after it sent).
bool SendRouteSentences(const RouteRecord& route, int16_t routeNumber);
// The selected route: a bare CR LF, its waypoints, its route sentences.
void ExportRouteToGPS();
// The selected point of the selected route, as one waypoint of route 0.
void ExportRoutePointToGPS();
// The two windows' "Export to GPS" buttons, and the route database commands
// held back while an upload runs (after the routes' own install).
void Install();

}  // namespace RouteUpload
