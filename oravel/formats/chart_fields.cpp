/*
 * Turns text fields of chart files into numbers and measures header lines in raw bytes. A datum
 * shift passes from field pair to single field to LeadingNumber, which rebuilds the text in a form
 * std::from_chars accepts. Malformed text therefore yields a number, never an error, and a caller
 * who must reject it has to test the text first. Nothing is kept between calls.
 */
#include "oravel/formats/chart_fields.h"

#include <charconv>
#include <string>

namespace ChartFormats {

double LeadingNumber(std::string_view text) {
  // Blanks and tabs are dropped wherever they stand, as the fixed-column
  // readers have always done.
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t') s.push_back(c);
  }
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  std::string body;
  bool seenDigit = false;
  bool seenPoint = false;
  while (i < s.size()) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      seenDigit = true;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    body.push_back(c);
    ++i;
  }
  // An empty field or a lone "." ends here, so body.front() below has a character to read.
  if (!seenDigit) return 0.0;
  // Optional exponent: only when at least one digit follows it.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    // std::from_chars knows no D exponent, so the marker is rewritten: "1.5D+02" becomes "1.5e02"
    // and gives 150.
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      if (s[j] == '-') exponent.push_back('-');
      ++j;
    }
    size_t digitsStart = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') exponent.push_back(s[j++]);
    if (j > digitsStart) body += exponent;
  }
  if (body.front() == '.') body.insert(body.begin(), '0');
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: tell which by the exponent.
    value = body.find("e-") != std::string::npos ? 0.0 : 1.0e308;
  } else if (ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

double DatumShiftMinutes(std::string_view field) {
  if (field.empty()) return 0.0;
  double magnitude = LeadingNumber(field.substr(1));
  // The first character alone decides the direction: "-01.250" gives -1.25, and "+-1.5" gives 1.5.
  if (magnitude < 0) magnitude = -magnitude;
  return field.front() == '+' ? magnitude : -magnitude;
}

DatumShift ParseDatumShift(std::string_view latField, std::string_view lonField) {
  DatumShift shift;
  if (latField == kNoDatumShift) return shift;
  shift.present = true;
  shift.latMinutes = DatumShiftMinutes(latField);
  shift.lonMinutes = DatumShiftMinutes(lonField);
  return shift;
}

std::size_t HeaderLineLength(std::string_view data, std::size_t expected) {
  // The sum is formed only when expected is below the data size, so it cannot wrap. With expected
  // 40, an LF at index 40 still counts and gives 41.
  const std::size_t window = expected < data.size() ? expected + 1 : data.size();
  const std::size_t lf = data.substr(0, window).find('\n');
  if (lf == std::string_view::npos) return expected;
  return lf + 1;
}

}  // namespace ChartFormats
