/*
 * Helpers for positions, typed numbers, dates, bearings, chart numbers and paths, a polygon test
 * and confirmation questions. Typed and catalogue positions both become signed seconds of arc,
 * north and east positive, and dates become days since 1899-12-30. Chart numbers are split into
 * prefix, number and suffix for sorting, and are checked before a path is built from them. The
 * functions keep no state of their own; those that show a message take its title from the shared
 * globals.
 */
#include "velkar/foundation/gen_funcs.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"

namespace GenFuncs {
namespace {

// Single-byte character codes, as in code page 1252; the texts are handled byte by byte, not as
// UTF-8.
constexpr char kDegreeSign = '\xB0';
constexpr char kAcuteAccent = '\xB4';

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string RTrim(const std::string& s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? "" : s.substr(0, e + 1);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Up to 15 significant digits, "." as decimal point whatever the locale.
std::string DoubleText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

// The letter must end the text, in either case, optionally followed by " *": "51 28.57 N *" is
// north. Gives 1, -1, or 0 when neither letter is there.
int Hemisphere(const std::string& t, char plus, char minus) {
  auto ends = [&](char c) {
    const char lower = static_cast<char>(c + ('a' - 'A'));
    return EndsWith(t, std::string(1, c) + " *") || EndsWith(t, std::string(1, lower) + " *") ||
           EndsWith(t, std::string(1, c)) || EndsWith(t, std::string(1, lower));
  };
  if (ends(plus)) return 1;
  if (ends(minus)) return -1;
  return 0;
}

// One coordinate of ParseLatLong: cleans the text and, when valid, replaces it
// with seconds of arc. The whole value (degrees and minutes) may not exceed
// maxDegrees.
bool ParseCoordinate(std::string& text, char plus, char minus, int maxDegrees) {
  std::string t = Trim(text);
  for (char& c : t) {
    if (c == kDegreeSign || c == kAcuteAccent || c == '\'') c = ' ';
    else if (c == ',') c = '.';
  }
  // The cleaned text is stored before the checks, so a refused coordinate also comes back changed:
  // 51°28,57'N becomes "51 28.57 N".
  text = t;
  const int sign = Hemisphere(t, plus, minus);
  if (sign == 0) return false;
  const size_t first = t.find(' ');
  if (first == std::string::npos) return false;
  // Two blanks are required, one after the degrees and one after the minutes; "51 28.57N" is
  // refused.
  const size_t second = t.find(' ', first + 1);
  if (second == std::string::npos) return false;
  const std::string degText = t.substr(0, first + 1);
  const std::string minText = t.substr(first + 1, second - first - 1);
  if (!Vb::IsNumeric(degText) || !Vb::IsNumeric(minText)) return false;
  double degValue = 0, minValue = 0;
  try {
    degValue = Vb::Val(degText);
    minValue = Vb::Val(minText);
  } catch (const Platform::VbError&) {
    return false;  // "1E999": no position either
  }
  const double degReal = Vb::RoundEven(degValue);
  // The negated comparison refuses NaN too, and the range is settled before the cast to int.
  if (!(degReal >= 0.0 && degReal <= maxDegrees)) return false;
  const int degrees = static_cast<int>(degReal);
  const float minutes = static_cast<float>(minValue);
  // Exactly 60 minutes is accepted: "51 60 N" is the same as 52 degrees.
  if (!(minutes >= 0.0f && minutes <= 60.0f)) return false;
  // A total beyond the limit ("90 60 N", "180 60 E") is no position.
  if (degrees * 60.0 + minutes > maxDegrees * 60.0) return false;
  const float minuteSeconds = minutes * 60.0f;
  // "2 36.6 W" gives 2196 seconds from the minutes plus 7200 from the degrees, negated: -9396.
  const double seconds = (static_cast<double>(minuteSeconds) + degrees * 3600.0) * sign;
  text = DoubleText(seconds);
  return true;
}

// Positions count from 1. A start past the end gives an empty text, where substr would throw.
std::string Mid(const std::string& s, size_t start1, size_t length) {
  if (start1 == 0 || start1 > s.size()) return "";
  return s.substr(start1 - 1, length);
}

std::string Right(const std::string& s, size_t length) {
  return length >= s.size() ? s : s.substr(s.size() - length);
}

// The field is a sign, the degrees, two digits of minutes and, as its last three characters, the
// decimals of the minute. "+5128570" with two degree digits is 51 degrees 28.570 minutes, or
// 185314.2 seconds. Anything but "-" in front counts as positive.
double CatalogueValue(const std::string& field, size_t degDigits) {
  const double degrees = Vb::Val(Mid(field, 2, degDigits));
  const double minutes = Vb::Val(Mid(field, 2 + degDigits, 2) + "." + Right(field, 3));
  double v = minutes * 60.0 + degrees * 3600.0;
  return Mid(field, 1, 1) == "-" ? -v : v;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct ChartKey {
  std::string prefix;
  std::string number;  // digits without leading zeros
  std::string suffix;
};

// "GB0123A" splits into GB, 123 and A. Only the first run of digits is the number; a text without
// digits is all prefix, and a number of zeros only becomes empty.
ChartKey SplitChartNumber(const std::string& s) {
  ChartKey k;
  size_t i = 0;
  while (i < s.size() && !IsDigit(s[i])) ++i;
  k.prefix = s.substr(0, i);
  size_t j = i;
  while (j < s.size() && IsDigit(s[j])) ++j;
  std::string digits = s.substr(i, j - i);
  size_t nz = digits.find_first_not_of('0');
  k.number = nz == std::string::npos ? "" : digits.substr(nz);
  k.suffix = s.substr(j);
  return k;
}

// Compares as unsigned bytes, so accented characters sort after ASCII whether or not char is
// signed; a text sorts before a longer one that begins with it.
int CompareBytes(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool ChartLess(const ChartKey& a, const ChartKey& b) {
  if (int c = CompareBytes(a.prefix, b.prefix)) return c < 0;
  // Without leading zeros the longer number is the larger, so 99 comes before 100 with no
  // conversion that could overflow.
  if (a.number.size() != b.number.size()) return a.number.size() < b.number.size();
  if (int c = CompareBytes(a.number, b.number)) return c < 0;
  return CompareBytes(a.suffix, b.suffix) < 0;
}

double Cross(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

struct Pt {
  double x, y;
};

// Negative when p and q lie on opposite sides of the line through a and b, 0 when one is on it.
// For the line (0,0)-(10,0), the points (5,-1) and (5,1) give -10 times 10, or -100.
double Side(Pt a, Pt b, Pt p, Pt q) {
  const double bx = b.x - a.x, by = b.y - a.y;
  return Cross(bx, by, p.x - a.x, p.y - a.y) * Cross(bx, by, q.x - a.x, q.y - a.y);
}

// Touching counts as meeting. Segments on one common line pass both tests even when they are
// apart, so PointInPolygon calls this only when no vertex lies at the ray's latitude.
bool Meet(Pt a, Pt b, Pt p, Pt q) { return Side(a, b, p, q) <= 0 && Side(p, q, a, b) <= 0; }

}  // namespace

bool TryParseLatLong(std::string& latitude, std::string& longitude) {
  const bool latOk = ParseCoordinate(latitude, 'N', 'S', 90);
  // Parsed even when the latitude failed. After a false result one text may already hold seconds
  // of arc, so a caller who needs the typed text must keep a copy.
  const bool lonOk = ParseCoordinate(longitude, 'E', 'W', 180);
  return latOk && lonOk;
}

bool ParseLatLong(std::string& latitude, std::string& longitude) {
  if (TryParseLatLong(latitude, longitude)) return true;
  ShowLatLongFormatWarning();
  return false;
}

void ShowLatLongFormatWarning() {
  Platform::GetPrompter().MsgBox(
      "Invalid Latitude and/or Longitude\r\n\r\nCorrect Format:\r\n\t51 28.57 N\r\n\t2 36.6 W"
      "\r\n\r\ni.e Degrees space minutes space N, S, E, or W.",
      Platform::Mb::OKOnly | Platform::Mb::Exclamation, Globals::S().ProgramTitle);
}

bool ReadTypedNumber(const std::string& text, double& value) {
  std::string s = text;
  // A comma is taken as the decimal point, never as a thousands separator: "2,5" is 2.5.
  std::replace(s.begin(), s.end(), ',', '.');
  // Plain decimals only: the runtime's hexadecimal and octal forms are no
  // typed number.
  if (s.find('&') != std::string::npos || !Vb::IsNumeric(s)) return false;
  double v = 0;
  try {
    v = Vb::Val(s);
  } catch (const Platform::VbError&) {
    return false;  // beyond any double
  }
  if (!std::isfinite(v)) return false;
  // Set only on success; after a false result the caller's value is untouched.
  value = v;
  return true;
}

// Latitude has two degree digits and longitude three: "-00236600" is 2 degrees 36.6 minutes west,
// -9396 seconds. The fields are not checked for range.
GeoPosition ParseCatalogueLatLong(const std::string& latitude, const std::string& longitude) {
  GeoPosition p;
  p.lat = CatalogueValue(latitude, 2);
  p.lon = CatalogueValue(longitude, 3);
  return p;
}

// Expects yyyymmdd: "20240315" gives 45366. A year field of "0024" is taken as 2024 and "0095" as
// 1995.
std::optional<double> TryParseDateText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double year = Vb::RoundEven(Vb::Val(Mid(text, 1, 4)));
  const double month = Vb::RoundEven(Vb::Val(Mid(text, 5, 2)));
  const double day = Vb::RoundEven(Vb::Val(Mid(text, 7, 2)));
  // Two-digit years as the date rules of the forms runtime take them.
  if (year >= 0 && year <= 29) year += 2000;
  else if (year >= 30 && year <= 99) year += 1900;
  // Checked before the casts below, so the year fits an int and a four-digit date.
  if (!(year >= 100 && year <= 9999)) return std::nullopt;
  const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
  if (!(month >= 1 && month <= 12 && day >= 1 && day <= 31) || !date.isValid()) return std::nullopt;
  return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

// An invalid date gives 0, which is also the value of 1899-12-30; use TryParseDateText where the
// two must be told apart.
double ParseDateText(const std::string& text) { return TryParseDateText(text).value_or(0.0); }

double BearingToAngle(double x) {
  // The exact quarter bearings are answered directly. Zero needs it: its sine is 0, and the
  // formula below would end at 270 instead of 90.
  if (x == 0) return 90;
  if (x == 90) return 0;
  if (x == 180) return 270;
  if (x == 270) return 180;
  const double a = x * kDegToRad;
  const double s = std::sin(a), c = std::cos(a);
  // atan covers only half a circle, so the signs of sine and cosine choose the correction. Bearing
  // 135 gives -45, plus 360 is 315; bearing 225 gives 45, plus 180 is 225.
  const double r = std::atan(c / s) * kRadToDeg;
  if (s > 0 && c <= 0) return r + 360;
  if (s <= 0) return r + 180;
  return r;
}

// Both directions are 90 minus the value, taken round the circle, so the same function undoes
// itself.
double AngleToBearing(double x) { return BearingToAngle(x); }

void SortChartNumbers(std::vector<std::string>& list, size_t first) {
  // Also keeps the subtraction below from wrapping round. Entries before first stay where they
  // are.
  if (first >= list.size()) return;
  std::vector<std::pair<ChartKey, std::string>> keyed;
  keyed.reserve(list.size() - first);
  for (size_t i = first; i < list.size(); ++i) keyed.emplace_back(SplitChartNumber(list[i]), list[i]);
  // "0123" and "123" have equal keys; the stable sort leaves them in the order they came in.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return ChartLess(a.first, b.first); });
  for (size_t i = 0; i < keyed.size(); ++i) list[first + i] = std::move(keyed[i].second);
}

// Trailing blanks are allowed, so the form padded to eight characters passes; blanks in front or
// inside do not.
bool IsValidChartNumber(const std::string& number) {
  const std::string n = RTrim(number);
  if (n.empty() || n.size() > 8) return false;
  return std::all_of(n.begin(), n.end(), IsAlnum);
}

bool IsSafeName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    // Without the unsigned cast, bytes above 0x7F could be negative and would be refused as
    // control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\' || ch == ':') return false;
  }
  return true;
}

std::string GetChartHeaderPath(const std::string& number) {
  if (number.empty()) return "";
  const std::string n = RTrim(number);
  if (!IsValidChartNumber(n)) return "";
  std::string digits;
  if (Vb::IsNumeric(n)) {
    digits = n;
  } else {
    for (char c : n)
      if (IsDigit(c)) digits += c;
  }
  // The folder is the first three of five digits, so a hundred consecutive numbers share one: 2675
  // becomes 02675 and gives raschts\026\2675\2675.HDR.
  const std::string folder = Vb::Format(Vb::Val(digits), "00000").substr(0, 3);
  return "raschts\\" + folder + "\\" + n + "\\" + n + ".HDR";
}

std::string GetChartNumberFromPath(const std::string& path) {
  const size_t sep = path.find_last_of("\\/");
  if (sep == std::string::npos) {
    Platform::GetPrompter().MsgBox("Unable to re-create chart number",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                   Globals::S().ProgramTitle);
    return "";
  }
  std::string name = path.substr(sep + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  // A path ending in a separator leaves an empty name and lands here too; unlike the missing
  // separator above, this is not reported to the user.
  if (!IsValidChartNumber(name)) return "";
  // Padded with blanks to the fixed eight characters; GetChartHeaderPath trims them again.
  name.resize(8, ' ');
  return name;
}

bool PointInPolygon(int16_t mode, double x, double y, const std::vector<PolygonVertex>& vertices) {
  (void)mode;  // mode 1 is the only one
  const size_t n = vertices.size();
  if (n == 0) return false;

  // A vertex exactly on the point's latitude: the even-odd rule with half-open
  // edges, which counts a crossing at such a vertex once and only when it
  // really crosses to the east of the point.
  const bool vertexOnRay = std::any_of(vertices.begin(), vertices.end(),
                                       [&](const PolygonVertex& v) { return v.pos.lat == y; });
  if (vertexOnRay) {
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const GeoPosition& a = vertices[i].pos;
      const GeoPosition& b = vertices[j].pos;
      // Only edges with one end above y and the other at or below it count, so the division below
      // never meets equal latitudes. In a square from 0 to 10, a point at (5,0) crosses only the
      // east side and is inside; at (5,10) no edge counts and it is outside.
      if ((a.lat > y) != (b.lat > y)) {
        const double cx = a.lon + (y - a.lat) * (b.lon - a.lon) / (b.lat - a.lat);
        if (x <= cx) inside = !inside;
      }
    }
    return inside;
  }

  size_t start = 0;
  for (size_t i = 1; i < n; ++i) {
    const GeoPosition& v = vertices[i].pos;
    const GeoPosition& s = vertices[start].pos;
    // The ring starts at the southernmost vertex, the westernmost of these on a tie.
    if (v.lat < s.lat || (v.lat == s.lat && v.lon < s.lon)) start = i;
  }
  std::vector<Pt> w(n + 1);
  for (size_t i = 1; i <= n; ++i) {
    // With four vertices and start 2, the order is 2, 3, 0, 1. Slot 0 then repeats the last one,
    // so the first edge tested is the closing one.
    const GeoPosition& v = vertices[(start + i - 1) % n].pos;
    w[i] = {v.lon, v.lat};
  }
  w[0] = w[n];
  // The ray's end must lie east of the whole polygon; 180 degrees is 648000 seconds of arc.
  const Pt rayStart{x, y}, rayEnd{999999.0, y};
  size_t prev = 0;
  int count = 0;
  for (size_t i = 1; i <= n; ++i) {
    if (Meet(rayStart, rayEnd, w[prev], w[i])) ++count;
    prev = i;
  }
  // An odd number of crossings means inside. In the same square, a point on the west side meets
  // both sides and is outside, while one on the east side meets one and is inside.
  return count % 2 == 1;
}

int16_t ConfirmMove(int16_t kind) {
  static const char* const objects[] = {"Vessel.", "Waypoint.", "Boundary Mark."};
  const std::string object = (kind >= 0 && kind <= 2) ? objects[kind] : "";
  const int answer = Platform::GetPrompter().MsgBox(
      "Do you wish to move this " + object, Platform::Mb::YesNo | Platform::Mb::Question,
      Globals::S().ProgramTitle);
  // Yes gives 0 and No gives 1, so the result must not be read as a true/false answer.
  return answer == Platform::Mb::Yes ? 0 : 1;
}

int16_t ConfirmDeletion(int16_t kind) {
  static const char* const texts[] = {"Confirm deletion.", "Confirm deletion of waypoint.",
                                      "Confirm deletion of route."};
  const std::string text = (kind >= 0 && kind <= 2) ? texts[kind] : texts[0];
  // Returns the button's own code, unlike ConfirmMove; callers compare it with the OK and Cancel
  // values.
  return static_cast<int16_t>(Platform::GetPrompter().MsgBox(
      text, Platform::Mb::OKCancel | Platform::Mb::Question, Globals::S().ProgramTitle));
}

}  // namespace GenFuncs
