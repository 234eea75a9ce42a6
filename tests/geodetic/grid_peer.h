// PROJ, the peer the grid and projection tests compare with: cs2cs through a
// shift grid, and proj -V's convergence at a point.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace GridPeer {

struct Point {
  double lon = 0, lat = 0;
  bool outside = false;  // cs2cs printed "*": the point lies outside the grid
};

// cs2cs from geographicals on `fromEllipsoid` through `grid` (+nadgrids) to
// GRS80, forward or inverse, on (lon, lat) points in degrees; one answer a
// point, or fewer when cs2cs failed (the caller's count check says so).
std::vector<Point> Cs2cs(const std::string& grid, const std::string& fromEllipsoid,
                         const std::vector<std::pair<double, double>>& points, bool inverse);

// The grid convergence in degrees that `proj -V` gives at (lon, lat) degrees
// on the projection `definition` ("+proj=utm +zone=31 +ellps=WGS84"); NaN
// when proj gave none.
double ProjConvergence(const std::string& definition, double lon, double lat);

}  // namespace GridPeer
