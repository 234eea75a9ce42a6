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
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "geodetic/datum.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"
#include "platform/text.h"
#include "tools/geoconv/geoconv_lines.h"

namespace {

using Geoconv::ParseNumber;

constexpr const char* kUsage =
    "usage: geoconv --type T [--index I | --name N --country C] [--method M]\n"
    "               [--spheroid N | --ellipsoid A,INVF] [--set key=value,...]\n"
    "               [--unit METRES] [--from-datum T,N,D] [--to-datum T,N,D]\n"
    "               [--inverse] [--list]\n"
    "Forward: \"longitude latitude\" in degrees gives \"easting northing convergence scale\";\n"
    "--inverse: \"easting northing\" gives \"longitude latitude convergence scale\".\n"
    "A point beyond the projection's reach, or one it can't convert, gives \"* *\".\n"
    "--set keys: lat0 lon0 sp1 sp2 (degrees), fe fn (metres), k; a value no\n"
    "projection can use is refused, named.\n"
    "Norwegian rows (--type 14): the forward picks the NGO axis by region; the\n"
    "inverse reads the axis of --method (0 to 7, default 0: axis I).\n";

int Usage(const char* message) {
  std::fprintf(stderr, "geoconv: %s\n", message);
  std::fputs(kUsage, stderr);
  return 2;
}

// Standard input whole.
std::string ReadAll(std::FILE* file) {
  std::string all;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) all.append(buffer, n);
  return all;
}

void Write(std::string_view out) { std::fwrite(out.data(), 1, out.size(), stdout); }

}  // namespace

int main(int argc, char** argv) {
  int type = -1, index = 0, method = 0, spheroidIndex = -1;
  bool inverse = false, list = false, byName = false, methodGiven = false;
  std::string name, country, ellipsoid, overrides, fromDatum, toDatum;
  double unit = 1.0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    double v = 0;
    if (arg == "--type" && ParseNumber(next(), v)) type = static_cast<int>(v);
    else if (arg == "--index" && ParseNumber(next(), v)) index = static_cast<int>(v);
    else if (arg == "--method" && ParseNumber(next(), v)) { method = static_cast<int>(v); methodGiven = true; }
    else if (arg == "--spheroid" && ParseNumber(next(), v)) spheroidIndex = static_cast<int>(v);
    else if (arg == "--ellipsoid") ellipsoid = next();
    else if (arg == "--name") { name = Platform::Text::Utf8ToCp1252(next()); byName = true; }
    else if (arg == "--country") country = Platform::Text::Utf8ToCp1252(next());
    else if (arg == "--set") overrides = next();
    else if (arg == "--unit" && ParseNumber(next(), v) && v > 0) unit = v;
    else if (arg == "--from-datum") fromDatum = next();
    else if (arg == "--to-datum") toDatum = next();
    else if (arg == "--inverse") inverse = true;
    else if (arg == "--list") list = true;
    else return Usage(("bad argument " + arg).c_str());
  }
  if (type < 0 || type >= kProjectionTypes) return Usage("--type 0 to 15 is needed");

  CSpheroid spheroid;
  CProjection projection;
  projection.SetSpheroid(&spheroid);
  if (list) {
    for (int i = 0; projection.SetProjection(i, type, method); ++i)
      std::printf("%d\t%s\t%s\t%s\n", i, Platform::Text::Cp1252ToUtf8(projection.GetName()).c_str(),
                  Platform::Text::Cp1252ToUtf8(projection.GetCountry()).c_str(),
                  Platform::Text::Cp1252ToUtf8(spheroid.GetDisplayName()).c_str());
    return 0;
  }
  const int found = byName ? projection.FindByNames(name.c_str(), country.c_str(), type, 0)
                           : projection.SetProjection(index, type, method);
  if (!found) return Usage("no such projection in the catalogue");
  if (methodGiven && projection.GetMethod() != method) {
    if (type != PROJ_MERCATOR || (method != 0 && method != 1))
      return Usage(("this row takes method " + std::to_string(projection.GetMethod()) + ", not " +
                    std::to_string(method))
                       .c_str());
    projection.SetType(type, method);  // its constants follow with the parameters below
  }

  if (spheroidIndex >= 0 && !spheroid.SetSpheroid(spheroidIndex)) return Usage("no such spheroid");
  if (!ellipsoid.empty()) {
    const size_t comma = ellipsoid.find(',');
    double a = 0, invf = 0;
    if (comma == std::string::npos || !ParseNumber(ellipsoid.substr(0, comma), a) ||
        !ParseNumber(ellipsoid.substr(comma + 1), invf) || !(a > 0) || invf < 0)
      return Usage("--ellipsoid wants A,INVF");
    spheroid.SetNames("User", "");
    if (invf == 0)
      spheroid.SetAxes(a, a);
    else
      spheroid.SetAxisAndFlattening(a, invf);
    if (const char* problem = CSpheroid::ShapeProblem(spheroid.GetSemiMajorAxis(), spheroid.GetSemiMinorAxis()))
      return Usage((std::string("--ellipsoid: ") + problem).c_str());
  }
  std::map<std::string, double> set;
  std::istringstream items(overrides);
  for (std::string item; std::getline(items, item, ',');) {
    const size_t eq = item.find('=');
    double v = 0;
    if (eq == std::string::npos || !ParseNumber(item.substr(eq + 1), v)) return Usage("--set wants key=value");
    set[item.substr(0, eq)] = v;
  }
  for (const auto& [key, value] : set)
    if (key != "lat0" && key != "lon0" && key != "fe" && key != "fn" && key != "k" && key != "sp1" && key != "sp2")
      return Usage(("unknown parameter " + key).c_str());
  const auto value = [&](const char* key, double current) { return set.count(key) ? set[key] : current; };
  if (set.count("sp1") || set.count("sp2"))
    projection.SetStandardParallels(value("sp1", projection.GetStandardParallel(1) * kRadToDeg),
                                    value("sp2", projection.GetStandardParallel(2) * kRadToDeg));
  projection.SetAll(value("lat0", projection.GetOriginLatitude() * kRadToDeg) * kDegToRad,
                    value("lon0", projection.GetOriginLongitude() * kRadToDeg) * kDegToRad,
                    value("fe", projection.GetFalseEasting()), value("fn", projection.GetFalseNorthing()),
                    value("k", projection.GetScaleFactor()));
  // The one check of every value the row and --set give.
  if (const std::string problem = projection.ValueProblem(); !problem.empty())
    return Usage(((set.empty() ? "" : "--set: ") + problem).c_str());
  Geoconv::DatumSide from, to;
  if (!fromDatum.empty() && !from.Select(fromDatum)) return Usage("--from-datum wants a built-in T,N,D");
  if (!toDatum.empty()) {
    if (spheroidIndex >= 0 || !ellipsoid.empty())
      return Usage("--to-datum gives the grid's spheroid: no --spheroid or --ellipsoid with it");
    if (!to.Select(toDatum)) return Usage("--to-datum wants a built-in T,N,D");
  }
  if (from.used && to.used &&
      (from.commonSpheroid.GetSemiMajorAxis() != to.commonSpheroid.GetSemiMajorAxis() ||
       from.commonSpheroid.GetSemiMinorAxis() != to.commonSpheroid.GetSemiMinorAxis()))
    return Usage("the two datums do not lead to one spheroid");
  // The grid is on the to datum's own spheroid when there is one.
  projection.SetSpheroid(to.used ? static_cast<CSpheroid*>(&to.datum) : &spheroid);

  Geoconv::ConvertLines(ReadAll(stdin), projection, from, to, inverse, unit, [](std::string_view out) { Write(out); });
  return 0;
}
