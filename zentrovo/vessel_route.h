// The route file of one tracked vessel: a route database of the main
// program's format holding one route, the newest position first, at most
// 100 points.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Whether a vessel name may name its route file: one plain file name, not
// empty, not made of dots only, without a slash, backslash, colon or control
// character (NUL included), short enough for the file system.
bool IsSafeRouteFileName(const std::string& name);

// Adds the report's position to folder / (name + ".rte"): the new point
// first, named by the date/time text, then the file's earlier points (at
// most 99). A file that does not read as version 2.19 or later is replaced
// by a one-point route. The file is written atomically; the result is true
// when it was written (or already held the point). A position with the time
// and place of a point already in the file is the same report again and is
// not added. Latitude and longitude in decimal degrees.
bool WriteVesselRoute(const std::filesystem::path& folder, const std::string& name, const std::string& dateTime,
                      double latitude, double longitude);

struct RoutePosition {
  std::string dateTime;
  double latitude = 0;
  double longitude = 0;
};
// The same for several reports of one vessel at once, oldest first: the file
// is read and written once and ends as the one-at-a-time writes would leave
// it.
bool WriteVesselRoute(const std::filesystem::path& folder, const std::string& name,
                      const std::vector<RoutePosition>& positions);
