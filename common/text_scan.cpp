/*
 * Scans a text from front to back with one position, m_pos, which never passes the end of the
 * text. The number readers skip white space, find the end of the number and convert it with
 * from_chars, while the character readers start exactly at the position. Outputs are written only
 * on success, so a caller may preset them. The text is a view, so the characters must outlive the
 * scan.
 */
#include "common/text_scan.h"

#include <charconv>
#include <climits>
#include <cmath>

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result points into the caller's characters; nothing is copied.
std::string_view TrimCSpace(std::string_view text) {
  while (!text.empty() && IsCSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCSpace(text.back())) text.remove_suffix(1);
  return text;
}

void TextScan::SkipSpace() {
  while (m_pos < m_text.size() && IsCSpace(m_text[m_pos])) ++m_pos;
}

void TextScan::Blanks() { SkipSpace(); }

bool TextScan::Long(long& out) {
  SkipSpace();
  size_t p = m_pos;
  bool negative = false;
  if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) negative = m_text[p++] == '-';
  const size_t digits = p;
  while (p < m_text.size() && m_text[p] >= '0' && m_text[p] <= '9') ++p;
  if (p == digits) return false;
  // The digits count as read even when the number turns out too large below; a sign without digits
  // leaves the position at the sign.
  m_pos = p;
  unsigned long long magnitude = 0;
  const auto r = std::from_chars(m_text.data() + digits, m_text.data() + p, magnitude);
  if (r.ec != std::errc()) return false;
  if (negative) {
    // The lowest long has a magnitude one above LONG_MAX, so it can't be made by negating a long
    // and gets its own case. With a 64-bit long that magnitude is 9223372036854775808.
    if (magnitude > static_cast<unsigned long long>(LONG_MAX) + 1) return false;
    out = magnitude == static_cast<unsigned long long>(LONG_MAX) + 1 ? LONG_MIN : -static_cast<long>(magnitude);
  } else {
    if (magnitude > static_cast<unsigned long long>(LONG_MAX)) return false;
    out = static_cast<long>(magnitude);
  }
  return true;
}

bool TextScan::Int(int& out, size_t width) {
  SkipSpace();
  // The field is cut at its width before it is converted.
  const std::string_view saved = m_text;
  const size_t start = m_pos;
  // A sign counts toward the width. With width 3, "12345" reads as 123 and leaves "45"; "-1234"
  // reads as -12.
  if (width != std::string_view::npos && m_text.size() - m_pos > width) m_text = m_text.substr(0, m_pos + width);
  long value = 0;
  const bool read = Long(value);
  // The full text must be back before any return, or later reads would end at this field's cut.
  m_text = saved;
  if (!read) {
    m_pos = start;
    return false;
  }
  if (value < INT_MIN || value > INT_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

bool TextScan::Real(double& out) {
  SkipSpace();
  size_t p = m_pos;
  bool negative = false;
  // from_chars takes no leading plus, so the sign is read here and applied at the end: "-2.5e3x"
  // gives -2500 and stops at the x.
  if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) negative = m_text[p++] == '-';
  // Only a decimal number: from_chars would take a second sign, "inf" and
  // "nan", none of which is a finite value.
  if (p >= m_text.size() || !((m_text[p] >= '0' && m_text[p] <= '9') || m_text[p] == '.')) return false;
  double value = 0;
  const auto r = std::from_chars(m_text.data() + p, m_text.data() + m_text.size(), value, std::chars_format::general);
  // Nothing was converted, as for a lone point; the position then stays at the sign or the first
  // character.
  if (r.ptr == m_text.data() + p) return false;
  m_pos = static_cast<size_t>(r.ptr - m_text.data());
  if (r.ec != std::errc() || !std::isfinite(value)) return false;
  out = negative ? -value : value;
  return true;
}

bool TextScan::Literal(std::string_view text) {
  // Near the end substr gives a shorter piece, which can't equal the text, so no separate length
  // check is needed.
  if (m_text.substr(m_pos, text.size()) != text) return false;
  m_pos += text.size();
  return true;
}

bool TextScan::Char(char& out) {
  if (m_pos >= m_text.size()) return false;
  out = m_text[m_pos++];
  return true;
}

bool TextScan::Until(char stop, std::string& out, size_t width) {
  size_t p = m_pos;
  while (p < m_text.size() && m_text[p] != stop && p - m_pos < width) ++p;
  // An empty run fails, as it does for a scanf set. With width 5, "abcdefg,h" gives "abcde" and
  // leaves "fg,h"; the stop character itself is never taken.
  if (p == m_pos) return false;
  out.assign(m_text.substr(m_pos, p - m_pos));
  m_pos = p;
  return true;
}

bool TextScan::SkipUntil(char stop) {
  // Without a stop character the run goes to the end of the text and still succeeds.
  size_t p = m_pos;
  while (p < m_text.size() && m_text[p] != stop) ++p;
  if (p == m_pos) return false;
  m_pos = p;
  return true;
}

bool TextScan::SkipAnyOf(std::string_view set) {
  size_t p = m_pos;
  while (p < m_text.size() && set.find(m_text[p]) != std::string_view::npos) ++p;
  if (p == m_pos) return false;
  m_pos = p;
  return true;
}
