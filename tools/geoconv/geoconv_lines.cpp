#include "tools/geoconv/geoconv_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <system_error>

#include "geodetic/angle_wrap.h"
#include "geodetic/coords.h"

namespace Geoconv {

namespace {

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

}  // namespace

bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(value);
}

bool DatumSide::Select(const std::string& text) {
  std::istringstream in(text);
  std::string field;
  double v[3] = {0, 0, 0};
  for (double& x : v)
    if (!std::getline(in, field, ',') || !ParseNumber(field, x) || x != std::floor(x)) return false;
  if (std::getline(in, field) || (v[2] != 1 && v[2] != -1)) return false;
  datum.SetTo(&commonSpheroid, &commonProjection);
  used = datum.SetDatum(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
  return used;
}

bool DatumSide::Move(double& phi, double& lambda, double& h, int direction) {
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

Converted ConvertLines(std::string_view input, CProjection& projection, DatumSide& from, DatumSide& to, bool inverse,
                       double unit, const std::function<void(std::string_view)>& write) {
  Converted converted;
  // Exact degrees in and out: the library's own factors belong to its files
  // and dialogs, not to the numbers a peer is compared with.
  const double toRadians = M_PI / 180.0;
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
      if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
        out += "* *\n";
        ++converted.lines;
      }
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
      ++converted.points;
    } else {
      out += "* *\n";
    }
    ++converted.lines;
    if (out.size() >= (1u << 20)) {
      write(out);
      out.clear();
    }
  }
  write(out);
  return converted;
}

}  // namespace Geoconv
