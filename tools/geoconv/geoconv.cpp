// geoconv: converts points with a projection of the built-in catalogue.
//
//   geoconv --type T [--index I | --name NAME --country COUNTRY] [--method M]
//           [--spheroid N | --ellipsoid A,INVF] [--set key=value,...]
//           [--unit METRES] [--from-datum T,N,D] [--to-datum T,N,D]
//           [--inverse] [--list]
//
// Forward: each input line "longitude latitude" (degrees, east and north
// positive) gives "easting northing convergence scale" (metres, convergence
// in degrees). Inverse: "easting northing" gives "longitude latitude
// convergence scale". A point that can't be converted gives "* *" and the
// run goes on. --set overrides the row's parameters: lat0, lon0, sp1, sp2
// (degrees), fe, fn (metres), k. --unit gives the metres in one grid unit
// (0.3048006096012192 for US survey feet). INVF 0 means a sphere.
// --method applies after the row: to a Mercator row (0 Equator, 1 Standard
// Parallel, where lat0 is both the standard parallel and the origin of the
// northings); any other row that would take another method than the one
// asked for is refused. Names are UTF-8 on the command line and in --list.
// --from-datum and --to-datum choose a built-in datum by type, number and
// direction (+1 or -1) for each side: the longitudes and latitudes (and an
// optional third value, the height in metres) are on the from datum's own
// spheroid, and the grid is on the to datum's own spheroid, which replaces
// --spheroid and --ellipsoid. The point goes through CDatum::Transform from the
// from datum's spheroid to its to side, then backwards through the to datum
// from its to side; the two to sides must be one spheroid (WGS 84 for the
// WGS 84 rows). Without one of them that side is the common one. Grid types
// whose grids this tool does not load give "* *".
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/geoconv/geoconv_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto readAll = [] {
    std::string input;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) input.append(buffer, n);
    return input;
  };
  return Geoconv::Run(
      args, readAll, [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); },
      [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); });
}
