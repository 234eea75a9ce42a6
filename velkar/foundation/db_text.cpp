/*
 * Writes and reads lines of comma-separated values: quoted texts, numbers, flags and dates. Writer
 * appends to one byte string, with Separate placing the commas and EndLine opening a new
 * statement. Reader moves one position through a file's bytes; its typed methods get their raw
 * value from Next, which also steps over the separator behind it. Since a line end separates
 * values just as a comma does, a caller must read values back in the order they were written.
 */
#include "velkar/foundation/db_text.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/vbnum.h"

namespace DbText {

namespace {

std::string FormatDigits(double value, int digits) {
  if (value == 0.0 || !std::isfinite(value)) return "0";
  // to_chars, not printf: the C library's locale may use a decimal comma.
  char buffer[64];
  // The precision counts digits after the point, hence one less than the significant digits
  // wanted.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  // "-1.81807380000000e+05": sign, mantissa digits, exponent.
  std::string text(buffer, written.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  std::string out = text[0] == '-' ? "-" : "";
  std::string mantissa;
  size_t i = out.size();
  for (; i < text.size() && text[i] != 'E'; ++i)
    if (text[i] != '.') mantissa.push_back(text[i]);
  const int exponent = std::atoi(text.c_str() + i + 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  // With 15 digits, 1E14 is still written out as 100000000000000 and 1E15 becomes 1E+15; at the
  // small end .0001 stays plain and .000015 becomes 1.5E-05.
  if (exponent >= digits || exponent < -4) {
    out += mantissa.substr(0, 1);
    if (mantissa.size() > 1) out += "." + mantissa.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + e;
  }
  // The exponent tells how many zeros follow the point: .05 has exponent -2 and so one zero before
  // the 5.
  if (exponent < 0) return out + "." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  const size_t whole = static_cast<size_t>(exponent) + 1;
  // Zeros trimmed from the mantissa are put back when they belong to the whole part: 1200 has
  // mantissa 12 and four whole digits, so two zeros are added.
  if (mantissa.size() <= whole) return out + mantissa + std::string(whole - mantissa.size(), '0');
  return out + mantissa.substr(0, whole) + "." + mantissa.substr(whole);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Fifteen digits hide binary rounding noise (0.1 + 0.2 is written .3), so a value read back can
// differ from the original in its last bits.
std::string FormatDouble(double value) { return FormatDigits(value, 15); }
std::string FormatSingle(float value) { return FormatDigits(static_cast<double>(value), 7); }

// Stricter than from_chars, which would also take "inf" and "nan". "5." and ".5" pass; ".", "1E"
// and "1 2" do not.
bool IsDecimalNumber(std::string_view text) {
  const std::string_view t = Trim(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

// ---- Writer

void Writer::Separate() {
  // The comma goes in front of a value, not behind it, so a line never ends in a comma that would
  // read back as an extra empty value.
  if (m_lineStarted) m_bytes.push_back(',');
  m_lineStarted = true;
}

void Writer::Text(std::string_view text) {
  Separate();
  m_bytes.push_back('"');
  // Other bytes go in unchanged, line ends too; Next looks only for the closing quote, so they
  // survive the round trip.
  for (char c : text) m_bytes.push_back(c == '"' ? '\'' : c);
  m_bytes.push_back('"');
}

void Writer::Integer(long value) {
  Separate();
  m_bytes += std::to_string(value);
}

void Writer::Double(double value) {
  Separate();
  m_bytes += FormatDouble(value);
}

void Writer::Single(float value) {
  Separate();
  m_bytes += FormatSingle(value);
}

void Writer::Boolean(bool value) {
  Separate();
  m_bytes += value ? "#TRUE#" : "#FALSE#";
}

void Writer::Date(double serialDay) {
  Separate();
  // floor, not truncation, keeps days before the base date right: -0.25 belongs to day -1,
  // 1899-12-29.
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serialDay)));
  char text[32];
  std::snprintf(text, sizeof text, "#%04d-%02d-%02d#", date.year(), date.month(), date.day());
  m_bytes += text;
}

void Writer::EndLine() {
  m_bytes += "\r\n";
  m_lineStarted = false;
}

// ---- Reader

namespace {
// Where reading starts: after the UTF-8 byte-order mark that editors put at
// the start of a file they saved, which is no part of the first value.
size_t PastMark(const std::string& bytes, size_t pos) {
  return pos == 0 && bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : pos;
}
}  // namespace

// Leaves the position on the first byte of the next value. An empty line or two commas in a row
// give an empty value, not an error.
std::string Reader::Next(bool& quoted) {
  m_pos = PastMark(m_bytes, m_pos);
  while (m_pos < m_bytes.size() && IsBlank(m_bytes[m_pos])) ++m_pos;
  if (m_pos >= m_bytes.size()) Platform::Raise(62);
  std::string value;
  quoted = m_bytes[m_pos] == '"';
  if (quoted) {
    const size_t close = m_bytes.find('"', m_pos + 1);
    // A text without its closing quote is a file cut short.
    if (close == std::string::npos) Platform::Raise(62);
    value = m_bytes.substr(m_pos + 1, close - m_pos - 1);
    m_pos = close + 1;
    // Anything after the closing quote up to the separator is skipped.
    while (m_pos < m_bytes.size() && m_bytes[m_pos] != ',' && !IsLineEnd(m_bytes[m_pos])) ++m_pos;
  } else {
    const size_t start = m_pos;
    while (m_pos < m_bytes.size() && m_bytes[m_pos] != ',' && !IsLineEnd(m_bytes[m_pos])) ++m_pos;
    value = std::string(Trim(std::string_view(m_bytes).substr(start, m_pos - start)));
  }
  if (m_pos < m_bytes.size()) {
    if (m_bytes[m_pos] == ',') {
      ++m_pos;
    } else if (m_bytes[m_pos] == '\r') {
      ++m_pos;
      // CR LF must count as one separator; otherwise the LF would be read as an empty value of its
      // own.
      if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') ++m_pos;
    } else {
      ++m_pos;  // LF
    }
  }
  return value;
}

std::string Reader::Text() {
  bool quoted = false;
  return Next(quoted);
}

// The quoted flag is ignored, so a number in quotes is accepted as well.
double Reader::Number() {
  bool quoted = false;
  const std::string raw = Next(quoted);
  std::string_view t = Trim(raw);
  if (t.empty()) return 0.0;
  if (SameLetters(t, "#TRUE#")) return -1.0;
  if (SameLetters(t, "#FALSE#")) return 0.0;
  if (!IsDecimalNumber(t)) Platform::Raise(13);
  // from_chars does not accept a leading plus sign.
  if (t.front() == '+') t.remove_prefix(1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large is an overflow; too small underflows towards 0.
    const double approx = std::strtod(std::string(t).c_str(), nullptr);
    if (std::isinf(approx)) Platform::Raise(6);
    return approx;
  }
  if (ec != std::errc() || end != t.data() + t.size()) Platform::Raise(13);
  return value;
}

int16_t Reader::Int16() { return Vb::CInt(Number()); }

int32_t Reader::Int32() { return Vb::CLng(Number()); }

double Reader::Date() {
  bool quoted = false;
  const std::string raw = Next(quoted);
  const std::string_view t = Trim(raw);
  // #yyyy-mm-dd#, or #yyyy-mm-dd hh:mm:ss#.
  if (quoted || t.size() < 12 || t.front() != '#' || t.back() != '#') Platform::Raise(13);
  const std::string_view body = Trim(t.substr(1, t.size() - 2));
  const std::string_view day = body.substr(0, std::min<size_t>(body.size(), 10));
  // Only the blank after the day is checked; what follows it is dropped unread.
  if (body.size() > 10 && body[10] != ' ') Platform::Raise(13);
  const QDate date = QDate::fromString(QString::fromLatin1(day.data(), static_cast<qsizetype>(day.size())),
                                       QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) Platform::Raise(13);
  return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

double Reader::Double() { return Number(); }

float Reader::Single() {
  const double value = Number();
  // Checked before the cast, because converting a double beyond the float range is undefined
  // behaviour.
  if (std::fabs(value) > static_cast<double>(FLT_MAX)) Platform::Raise(6);
  return static_cast<float>(value);
}

// Does not move the position. Loops must ask this before each statement, since Next would still
// return empty values for blank lines at the end of a file.
bool Reader::AtEnd() const {
  for (size_t i = PastMark(m_bytes, m_pos); i < m_bytes.size(); ++i)
    if (!IsBlank(m_bytes[i]) && !IsLineEnd(m_bytes[i])) return false;
  return true;
}

}  // namespace DbText
