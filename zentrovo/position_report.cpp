#include "zentrovo/position_report.h"

#include <QDate>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "common/text_scan.h"

namespace {

// The name as it may stand in the tracking file and a route file: without
// control characters (a CR or LF would add lines there), trimmed.
std::string CleanName(std::string_view raw) {
  std::string name;
  for (char c : raw) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) name += c;
  }
  return std::string(TrimCSpace(name));
}

std::string ColonsToBlanks(std::string text) {
  std::replace(text.begin(), text.end(), ':', ' ');
  return text;
}

// The date/time text of a real calendar day (four-digit year) and a time
// of day 00:00:00 to 23:59:59; empty (no usable time) for anything else, so
// that no reader meets a 31st of February or an hour 25.
std::string DateTimeText(int day, int month, int year, int hour, int minute, int second) {
  if (year < 1000 || year > 9999 || !QDate(year, month, day).isValid() || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    return {};
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", day, month, year, hour, minute, second);
  return buffer;
}

void SetIfInRange(double value, double limit, double& field, bool& set) {
  if (value >= -limit && value <= limit) {
    field = value;
    set = true;
  }
}

// --- plain text ---

// The text after a keyword up to the first carriage return; empty without one.
std::string Value(std::string_view text, size_t keywordEnd) {
  const size_t cr = text.find('\r', keywordEnd);
  if (cr == std::string_view::npos) return {};
  return std::string(text.substr(keywordEnd, cr - keywordEnd));
}

std::optional<std::string> KeywordValue(std::string_view text, std::string_view keyword, size_t from) {
  const size_t at = text.find(keyword, from);
  if (at == std::string_view::npos) return std::nullopt;
  return Value(text, at + keyword.size());
}

// "50=B045'30.0\"N" and the like: degrees, minutes, seconds, hemisphere.
bool ReadEncodedDms(TextScan& scan, double& value, char& hemisphere) {
  int degrees = 0, minutes = 0;
  double seconds = 0;
  if (!scan.Int(degrees) || !scan.Literal("=B0") || !scan.Int(minutes) || !scan.Literal("'") || !scan.Real(seconds) ||
      !scan.Literal("\"") || !scan.Char(hemisphere))
    return false;
  value = degrees + minutes / 60.0 + seconds / 3600.0;
  return true;
}

// A Latitude or Longitude line: degrees, a separator, minutes, a separator,
// seconds, quotes or blanks, the hemisphere letter.
void ReadLineAngle(const std::string& value, char negative, double limit, double& field, bool& set) {
  const std::string blanked = ColonsToBlanks(value);
  TextScan scan(blanked);
  int degrees = 0, minutes = 0;
  double seconds = 0;
  char separator = 0, hemisphere = 0;
  if (!scan.Int(degrees) || !scan.Char(separator) || !scan.Int(minutes) || !scan.Char(separator) ||
      !scan.Real(seconds) || !scan.SkipAnyOf("\" ") || !scan.Char(hemisphere))
    return;
  double angle = degrees + minutes / 60.0 + seconds / 3600.0;
  if (hemisphere == negative || hemisphere == negative + ('a' - 'A')) angle = -angle;
  SetIfInRange(angle, limit, field, set);
}

// --- XML ---

// The text of the first element `tag` at or after `from`: up to the first
// closing tag after it, empty when that is missing; nullopt without the
// opening tag.
std::optional<std::string_view> Element(std::string_view text, std::string_view tag, size_t from = 0) {
  const std::string open = "<" + std::string(tag) + ">";
  const size_t at = text.find(open, from);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t start = at + open.size();
  const size_t end = text.find("</" + std::string(tag) + ">", start);
  if (end == std::string_view::npos) return std::string_view{};
  return text.substr(start, end - start);
}

// A scan of the text after the first `tag` in `text`; nullopt without it.
std::optional<TextScan> After(std::string_view text, std::string_view tag) {
  const size_t at = text.find(tag);
  if (at == std::string_view::npos) return std::nullopt;
  return TextScan(text.substr(at + tag.size()));
}

bool IntAfter(std::string_view text, std::string_view tag, int& out) {
  auto scan = After(text, tag);
  return scan && scan->Int(out);
}

bool RealAfter(std::string_view text, std::string_view tag, double& out) {
  auto scan = After(text, tag);
  return scan && scan->Real(out);
}

// Whether the hemisphere after `tag` is the negative one: its text (leading
// blanks skipped) begins with the word ("south", "west": "Southern" too), or
// is its letter ("S", "W") alone, in any case.
bool NegativeHemisphere(std::string_view text, size_t tagEnd, std::string_view negative) {
  std::string_view rest = text.substr(tagEnd);
  while (!rest.empty() && IsCSpace(rest.front())) rest.remove_prefix(1);
  size_t length = 0;
  while (length < rest.size() && std::isalpha(static_cast<unsigned char>(rest[length])) != 0) ++length;
  std::string word(rest.substr(0, length));
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word.compare(0, negative.size(), negative) == 0 || word == negative.substr(0, 1);
}

struct XmlAngleTags {
  std::string_view degrees, minutes, seconds, hemisphere;
  bool wholeDegreesAndMinutes;  // "<degrees>" and "<minutes>" hold integers
};

void ReadXmlAngle(std::string_view text, const XmlAngleTags& tags, std::string_view negative, double limit,
                  double& field, bool& set) {
  double degrees = 0, minutes = 0, seconds = 0;
  if (tags.wholeDegreesAndMinutes) {
    int d = 0, m = 0;
    if (!IntAfter(text, tags.degrees, d) || !IntAfter(text, tags.minutes, m)) return;
    degrees = d;
    minutes = m;
  } else if (!RealAfter(text, tags.degrees, degrees) || !RealAfter(text, tags.minutes, minutes)) {
    return;
  }
  if (!RealAfter(text, tags.seconds, seconds)) return;
  const size_t hemisphere = text.find(tags.hemisphere);
  if (hemisphere == std::string_view::npos) return;
  double angle = degrees + minutes / 60.0 + seconds / 3600.0;
  if (NegativeHemisphere(text, hemisphere + tags.hemisphere.size(), negative)) angle = -angle;
  SetIfInRange(angle, limit, field, set);
}

// The value of a speed or heading element: after "<value-of-value>" when
// present, else after the unit-marked value tag.
void ReadXmlValue(std::string_view text, size_t from, std::string_view tag, std::string_view unitTag, double& out) {
  const auto element = Element(text, tag, from);
  if (!element) return;
  if (element->find("<value-of-value>") != std::string_view::npos)
    RealAfter(*element, "<value-of-value>", out);
  else
    RealAfter(*element, unitTag, out);
}

bool Accepted(const PositionReport& r) { return r.latitudeSet && r.longitudeSet && !r.name.empty(); }

}  // namespace

bool ParsePlainReport(std::string_view text, PositionReport& report) {
  report = PositionReport{};
  constexpr std::string_view kAssetName = "Asset name";
  const size_t at = text.find(kAssetName);
  if (at == std::string_view::npos) return false;
  report.name = CleanName(ColonsToBlanks(Value(text, at + kAssetName.size())));

  if (const auto position = KeywordValue(text, "Position", at)) {
    const std::string blanked = ColonsToBlanks(*position);
    TextScan scan(blanked);
    double lat = 0, lon = 0;
    char latHemisphere = 0, lonHemisphere = 0;
    if (ReadEncodedDms(scan, lat, latHemisphere) && (scan.Blanks(), ReadEncodedDms(scan, lon, lonHemisphere))) {
      if (latHemisphere == 'S' || latHemisphere == 's') lat = -lat;
      if (lonHemisphere == 'W' || lonHemisphere == 'w') lon = -lon;
      if (lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180) {
        report.latitude = lat;
        report.longitude = lon;
        report.latitudeSet = report.longitudeSet = true;
      }
    }
  } else {
    if (const auto lat = KeywordValue(text, "Latitude", at))
      ReadLineAngle(*lat, 'S', 90, report.latitude, report.latitudeSet);
    if (const auto lon = KeywordValue(text, "Longitude", at))
      ReadLineAngle(*lon, 'W', 180, report.longitude, report.longitudeSet);
  }

  // "ate & time" finds "Date & time" and "date & time".
  if (auto value = KeywordValue(text, "ate & time", at)) {
    if (!value->empty() && (*value)[0] == ':')
      (*value)[0] = ' ';
    else if (value->size() > 1 && (*value)[1] == ':')
      (*value)[1] = ' ';
    TextScan scan(*value);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (scan.Int(year) && scan.Literal("-") && scan.Int(month) && scan.Literal("-") && scan.Int(day) &&
        (scan.Blanks(), scan.Int(hour)) && scan.Literal(":") && scan.Int(minute) && scan.Literal(":") &&
        scan.Int(second))
      report.dateTime = DateTimeText(day, month, year, hour, minute, second);
  }
  if (const auto speed = KeywordValue(text, "Speed", at)) TextScan(ColonsToBlanks(*speed)).Real(report.speed);
  if (const auto heading = KeywordValue(text, "Heading", at)) TextScan(ColonsToBlanks(*heading)).Real(report.heading);
  return Accepted(report);
}

bool ParseXmlReport(std::string_view mail, PositionReport& report) {
  report = PositionReport{};
  // Quoted-printable soft line breaks may cut any tag.
  std::string text;
  text.reserve(mail.size());
  for (size_t i = 0; i < mail.size(); ++i) {
    if (mail.compare(i, 3, "=\r\n") == 0) {
      i += 2;
      continue;
    }
    text += mail[i];
  }

  constexpr std::string_view kOpen = "<asset-name>";
  const size_t at = text.find(kOpen);
  if (at == std::string::npos) return false;
  const size_t close = text.find("</asset-name>", at);
  if (close != std::string::npos) {
    std::string_view name = std::string_view(text).substr(at + kOpen.size(), close - at - kOpen.size());
    if (const size_t value = name.find("<value>"); value != std::string_view::npos) {
      const size_t end = name.find("</value>", value);
      name = end == std::string_view::npos ? std::string_view{} : name.substr(value + 7, end - value - 7);
    }
    report.name = CleanName(name);
  }

  if (const auto position = Element(text, "position", at)) {
    const XmlAngleTags tags{"<degrees>", "<minutes>", "<seconds>", "<hemisphere>", true};
    if (const auto lat = Element(*position, "latitude"))
      ReadXmlAngle(*lat, tags, "south", 90, report.latitude, report.latitudeSet);
    if (const auto lon = Element(*position, "longitude"))
      ReadXmlAngle(*lon, tags, "west", 180, report.longitude, report.longitudeSet);
  } else {
    const XmlAngleTags tags{"<degrees-of-value>", "<minutes-of-value>", "<seconds-of-value>", "<hemisphere-of-value>",
                            false};
    if (const auto lat = Element(text, "latitude", at))
      ReadXmlAngle(*lat, tags, "south", 90, report.latitude, report.latitudeSet);
    if (const auto lon = Element(text, "longitude", at))
      ReadXmlAngle(*lon, tags, "west", 180, report.longitude, report.longitudeSet);
  }

  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (const auto dt = Element(text, "date-time", at)) {
    if (IntAfter(*dt, "<year>", year) && IntAfter(*dt, "<month>", month) && IntAfter(*dt, "<day>", day) &&
        IntAfter(*dt, "<hour>", hour) && IntAfter(*dt, "<minute>", minute) && IntAfter(*dt, "<second>", second))
      report.dateTime = DateTimeText(day, month, year, hour, minute, second);
  } else if (const auto trail = Element(text, "trail-date-time", at)) {
    auto date = After(*trail, "<date-of-value>");
    auto time = After(*trail, "<time-of-value>");
    if (date && date->Int(year, 4) && date->Literal("-") && date->Int(month, 2) && date->Literal("-") &&
        date->Int(day, 2) && time && time->Int(hour, 2) && time->Literal(":") && time->Int(minute, 2) &&
        time->Literal(":") && time->Int(second, 2))
      report.dateTime = DateTimeText(day, month, year, hour, minute, second);
  }
  ReadXmlValue(text, at, "speed", "<value units=3D\"KNOTS\">", report.speed);
  ReadXmlValue(text, at, "heading", "<value units=3D\"DEGREES\">", report.heading);
  return Accepted(report);
}
