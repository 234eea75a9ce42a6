// geoconv's whole run: its options, then the points of its input.
#include "tools/geoconv/geoconv_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "geodetic/angle_wrap.h"
#include "geodetic/coords.h"
#include "geodetic/datum.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"
#include "platform/text.h"

namespace {

// The largest whole number an option takes, and the highest method (the
// Norwegian rows' eight axes).
constexpr int kMaxWhole = std::numeric_limits<int>::max();
constexpr int kMaxMethod = 7;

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


// A number as a C++ stream reads one in the classic locale: blanks skipped,
// then the longest run of sign, digits, one point and an exponent; the run
// must be a whole number, and one beyond the range of a double fails.
bool ReadNumber(const char*& at, const char* end, double& value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (at < end && blank(*at)) ++at;
  const char* p = at;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  bool mantissa = false, exponent = false, scientific = false, point = false;
  for (; p < end; ++p) {
    if (digit(*p)) {
      (scientific ? exponent : mantissa) = true;
    } else if (*p == '.' && !point && !scientific) {
      point = true;
    } else if ((*p == 'e' || *p == 'E') && !scientific && mantissa) {
      scientific = true;
      if (p + 1 < end && (p[1] == '+' || p[1] == '-')) ++p;
    } else {
      break;
    }
  }
  const char* start = at;
  at = p;
  if (!mantissa || (scientific && !exponent)) return false;
  if (*start == '+') ++start;
  const auto [stop, error] = std::from_chars(start, p, value);
  if (error == std::errc() && stop == p) return true;
  // Beyond the range of from_chars: as strtod takes it, an overflow failing.
  const std::string text(start, p);
  char* last = nullptr;
  value = std::strtod(text.c_str(), &last);
  return last == text.c_str() + text.size() && !std::isinf(value);
}

// The value in fixed notation with the decimals given, as printf's "%.Nf"
// writes it, then the separator.
void AppendFixed(std::string& out, double value, int decimals, char separator) {
  char text[400];
  const auto [stop, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error == std::errc()) {
    out.append(text, stop);
  } else {
    const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    out.append(text, static_cast<size_t>(std::max(n, 0)));
  }
  out += separator;
}

bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(value);
}

// A whole number from lo to hi, written as a number (1, 1.0 and 1e0 alike);
// anything else, a fraction or a value beyond the range fails.
bool ParseWhole(const std::string& text, int lo, int hi, int& value) {
  double v = 0;
  if (!ParseNumber(text, v) || v != std::floor(v) || v < lo || v > hi) return false;
  value = static_cast<int>(v);
  return true;
}

// One side's datum with the common side it leads to.
struct DatumSide {
  CDatum datum;
  CSpheroid commonSpheroid;
  CProjection commonProjection;
  bool used = false;

  // "T,N,D" chosen from the built-in tables.
  bool Select(const std::string& text) {
    std::istringstream in(text);
    std::string field;
    int v[3] = {0, 0, 0};
    for (int& x : v)
      if (!std::getline(in, field, ',') || !ParseWhole(field, &x == &v[2] ? -1 : 0, kMaxWhole, x)) return false;
    if (std::getline(in, field) || (v[2] != 1 && v[2] != -1)) return false;
    datum.SetTo(&commonSpheroid, &commonProjection);
    used = datum.SetDatum(v[0], v[1], v[2]);
    return used;
  }
  // Moves the geographicals from this datum's own spheroid to the common side
  // (direction +1) or back (-1). False, with the point unchanged, when the
  // datum can't transform it.
  bool Move(double& phi, double& lambda, double& h, int direction) {
    if (!used) return true;
    CCoords own, common;
    own.SetProjection(datum.GetFromProjection());
    common.SetProjection(&commonProjection);
    CCoords& source = direction == 1 ? own : common;
    CCoords& target = direction == 1 ? common : own;
    source.SetGeographicals(phi, lambda, h);
    if (!datum.Transform(&own, &common, direction)) return false;
    target.GetGeographicals(&phi, &lambda, &h);
    return std::isfinite(phi) && std::isfinite(lambda) && std::isfinite(h);
  }
};

}  // namespace

namespace Geoconv {

int Run(const std::vector<std::string>& args, const Reader& read, const Writer& write, const Writer& complain) {
  const auto Usage = [&](const std::string& message) {
    complain("geoconv: " + message + "\n");
    complain(kUsage);
    return 2;
  };
  const int argc = static_cast<int>(args.size()) + 1;
  const auto argv = [&](int i) -> const std::string& { return args[static_cast<size_t>(i - 1)]; };
  int type = -1, index = 0, method = 0, spheroidIndex = -1;
  bool inverse = false, list = false, byName = false, methodGiven = false;
  std::string name, country, ellipsoid, overrides, fromDatum, toDatum;
  double unit = 1.0;
  for (int i = 1; i < argc; ++i) {
    const std::string& arg = argv(i);
    if (arg == "--help" || arg == "-h") {
      write(kUsage);
      return 0;
    }
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv(++i) : std::string(); };
    // The whole-number options, each with its range.
    const struct {
      const char* name;
      int lo, hi;
      int* value;
    } wholes[] = {{"--type", 0, kProjectionTypes - 1, &type},
                  {"--index", 0, kMaxWhole, &index},
                  {"--method", 0, kMaxMethod, &method},
                  {"--spheroid", 0, kMaxWhole, &spheroidIndex}};
    const auto whole = std::find_if(std::begin(wholes), std::end(wholes), [&](const auto& w) { return arg == w.name; });
    if (whole != std::end(wholes)) {
      if (!ParseWhole(next(), whole->lo, whole->hi, *whole->value))
        return Usage(std::string(whole->name) + " wants a whole number from " + std::to_string(whole->lo) +
                     (whole->hi == kMaxWhole ? std::string(" up") : " to " + std::to_string(whole->hi)));
      methodGiven = methodGiven || whole->value == &method;
      continue;
    }
    double v = 0;
    if (arg == "--ellipsoid") ellipsoid = next();
    else if (arg == "--name") { name = Platform::Text::Utf8ToCp1252(next()); byName = true; }
    else if (arg == "--country") country = Platform::Text::Utf8ToCp1252(next());
    else if (arg == "--set") overrides = next();
    else if (arg == "--unit" && ParseNumber(next(), v) && v > 0) unit = v;
    else if (arg == "--from-datum") fromDatum = next();
    else if (arg == "--to-datum") toDatum = next();
    else if (arg == "--inverse") inverse = true;
    else if (arg == "--list") list = true;
    else return Usage("bad argument " + arg);
  }
  if (type < 0 || type >= kProjectionTypes) return Usage("--type 0 to 15 is needed");

  CSpheroid spheroid;
  CProjection projection;
  projection.SetSpheroid(&spheroid);
  if (list) {
    for (int i = 0; projection.SetProjection(i, type, method); ++i)
      write(std::to_string(i) + "\t" + Platform::Text::Cp1252ToUtf8(projection.GetName()) + "\t" +
            Platform::Text::Cp1252ToUtf8(projection.GetCountry()) + "\t" +
            Platform::Text::Cp1252ToUtf8(spheroid.GetDisplayName()) + "\n");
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
    if (const char* problem = spheroid.Problem())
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
  DatumSide from, to;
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

  // Exact degrees in and out: the library's own factors belong to its files
  // and dialogs, not to the numbers a peer is compared with.
  const double toRadians = M_PI / 180.0;
  const std::string input = read();
  std::string out;
  out.reserve(1 << 20);
  const char* p = input.data();
  const char* const end = p + input.size();
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!eol) eol = end;
    const char* at = p;
    const std::string_view line(p, static_cast<size_t>(eol - p));
    p = eol < end ? eol + 1 : end;
    double x = 0, y = 0, h = 0;
    if (!ReadNumber(at, eol, x) || !ReadNumber(at, eol, y)) {
      if (line.find_first_not_of(" \t\r") != std::string_view::npos) out += "* *\n";
      continue;
    }
    if (!ReadNumber(at, eol, h)) h = 0;
    double gamma = 0, k = 0;
    bool done = false;
    if (!inverse) {
      // A far longitude is the same meridian as its remainder in degrees,
      // taken before the radians so that no turn's worth of rounding creeps in.
      double E = 0, N = 0, phi = y * toRadians, lambda = AngleWrap::Wrap(x, 360) * toRadians;
      if (from.Move(phi, lambda, h, 1) && to.Move(phi, lambda, h, -1) &&
          projection.GeographicalsToGridSimple(phi, lambda, &E, &N, &gamma, &k)) {
        AppendFixed(out, E / unit, 4, ' ');
        AppendFixed(out, N / unit, 4, ' ');
        done = true;
      }
    } else {
      double phi = 0, lambda = 0;
      if (projection.GridToGeographicals(x * unit, y * unit, phi, lambda, &gamma, &k) && to.Move(phi, lambda, h, 1) &&
          from.Move(phi, lambda, h, -1)) {
        AppendFixed(out, lambda / toRadians, 10, ' ');
        AppendFixed(out, phi / toRadians, 10, ' ');
        done = true;
      }
    }
    if (done) {
      AppendFixed(out, gamma / toRadians, 9, ' ');
      AppendFixed(out, k, 9, '\n');
    } else {
      out += "* *\n";
    }
    if (out.size() >= (1u << 20)) {
      write(out);
      out.clear();
    }
  }
  write(out);
  return 0;
}

}  // namespace Geoconv
