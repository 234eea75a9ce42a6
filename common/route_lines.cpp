/*
 * Turns route and point records into comma-separated lines and reads such lines back. On the way
 * out, quoted texts pass through FieldText and reals are formatted by Fixed. On the way in, a
 * TextScan moves left to right over a single line and the reader gives up at the first value that
 * fails. Writers and readers hold the field order separately, so a change to it must be made in
 * both.
 */
#include "common/route_lines.h"

#include <charconv>

#include "common/text_scan.h"

namespace RouteLines {

namespace {

// Applies to reading only: a name of 130 characters is written in full but comes back as its first
// 127.
constexpr size_t kTextWidth = 127;
constexpr size_t kFlagWidth = 15;

std::string_view ToLineEnd(std::string_view text) {
  const size_t lf = text.find('\n');
  return lf == std::string_view::npos ? text : text.substr(0, lf);
}

bool SafeFlag(std::string_view flag) {
  if (flag.empty()) return false;
  for (unsigned char c : flag)
    if (c < 0x20 || c == 0x7F || c == '"' || c == ',') return false;
  return true;
}

// `"text"` followed by anything up to the comma, then the comma.
bool QuotedField(TextScan& scan, std::string& out) {
  out.clear();
  if (!scan.Literal("\"")) return false;
  if (!scan.Until('"', out, kTextWidth)) return false;
  return scan.SkipUntil(',') && scan.Literal(",");
}

// The description and attachment fields: everything up to the next quote is
// passed over, the quote taken, then the text.
bool NextQuotedField(TextScan& scan, std::string& out) {
  out.clear();
  return scan.SkipUntil('"') && scan.Literal("\"") && scan.Until('"', out, kTextWidth) && scan.SkipUntil(',') &&
         scan.Literal(",");
}

}  // namespace

std::string FieldText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20,
    // turning accented letters into blanks.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"')
      c = '\'';
    else if (u < 0x20 || u == 0x7F)
      c = ' ';
  }
  return out;
}

std::string Fixed(double value, int decimals) {
  // The largest double has 309 digits before the point; with sign and point, 89 decimals still
  // fit.
  char buffer[400];
  // std::to_chars ignores the locale, so the decimal sign can't become a comma and split the
  // field.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, r.ptr);
}

std::string VersionLine(double version) { return "\"Ver " + Fixed(version, 2) + "\"\r\n"; }

std::string DescriptionLine(std::string_view description) { return "\"" + FieldText(description) + "\"\r\n"; }

std::string RouteLineText(const RouteLine& r) {
  return "\"" + FieldText(r.name) + "\"," + std::to_string(r.number) + ",\"" + FieldText(r.description) + "\"," +
         std::to_string(r.points) + "," + std::to_string(r.displayed) + "," +
         (SafeFlag(r.legTexts) ? r.legTexts : std::string("#TRUE#")) + "," + std::to_string(r.colour) + "\r\n";
}

std::string PointLineText(const PointLine& p, int positionDecimals) {
  return "\"" + FieldText(p.name) + "\"," + std::to_string(p.number) + ",\"" + FieldText(p.description) + "\"," +
         Fixed(p.lat, positionDecimals) + "," + Fixed(p.lon, positionDecimals) + "," + std::to_string(p.icon) + "," +
         std::to_string(p.labelMode) + "," + (p.alarmRangeText.empty() ? Fixed(p.alarmRange, 2) : p.alarmRangeText) + "," + std::to_string(p.shiftData) + "," +
         std::to_string(p.reserved) + ",\"" + FieldText(p.attachment) + "\"," + std::to_string(p.legType) + "\r\n";
}

std::optional<double> ReadVersion(std::string_view text) {
  const size_t at = text.find("\"Ver");
  // The offset 5 passes the quote, "Ver" and one more character, so in "Ver 2.19" the scan starts
  // at the 2. The size check keeps substr from throwing when the text ends right after "Ver".
  if (at == std::string_view::npos || at + 5 > text.size()) return std::nullopt;
  TextScan scan(ToLineEnd(text.substr(at + 5)));
  double version = 0;
  if (!scan.Real(version)) return std::nullopt;
  return version;
}

bool ReadRouteLine(std::string_view line, RouteLine& out) {
  TextScan scan(ToLineEnd(line));
  RouteLine r;
  // No comma is read after the number because NextQuotedField skips ahead to the quote, and it
  // also takes the comma behind its text.
  if (!QuotedField(scan, r.name) || !scan.Int(r.number) || !NextQuotedField(scan, r.description) ||
      !scan.Int(r.points) || !scan.Literal(",") || !scan.Int(r.displayed) || !scan.Literal(",") ||
      !scan.Until(',', r.legTexts, kFlagWidth) || !scan.Literal(",") || !scan.Int(r.colour))
    return false;
  // Filled only once the whole line has read, so a failed line leaves the caller's record as it
  // was.
  out = std::move(r);
  return true;
}

bool ReadPointLine(std::string_view line, PointLine& out) {
  TextScan scan(ToLineEnd(line));
  PointLine p;
  // The alarm range is kept only as a number; alarmRangeText stays empty, so writing the point
  // again gives two decimals.
  if (!QuotedField(scan, p.name) || !scan.Int(p.number) || !NextQuotedField(scan, p.description) ||
      !scan.Real(p.lat) || !scan.Literal(",") || !scan.Real(p.lon) || !scan.Literal(",") || !scan.Int(p.icon) ||
      !scan.Literal(",") || !scan.Int(p.labelMode) || !scan.Literal(",") || !scan.Real(p.alarmRange) ||
      !scan.Literal(",") || !scan.Int(p.shiftData) || !scan.Literal(",") || !scan.Int(p.reserved) ||
      !NextQuotedField(scan, p.attachment) || !scan.Int(p.legType))
    return false;
  out = std::move(p);
  return true;
}

}  // namespace RouteLines
