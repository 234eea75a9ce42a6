// Reading values out of text the way the formatted-input conversions do
// ("%d", "%lf", "%c", "%[^x]"), but with checked numbers and in the C
// locale whatever the process's locale: a number out of its type's range,
// or a real that is not finite, does not read (never undefined behaviour).
// Each call moves past what it read; a false result ends a scan.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TextScan {
 public:
  explicit TextScan(std::string_view text) : m_text(text) {}

  // "%d" (at most `width` characters after the skipped white space).
  bool Int(int& out, size_t width = std::string_view::npos);
  // "%ld".
  bool Long(long& out);
  // "%lf": leading white space skipped, a finite value only.
  bool Real(double& out);
  // Exactly these characters, nothing skipped.
  bool Literal(std::string_view text);
  // A blank of a format: any white space, none included.
  void Blanks();
  // "%c": the next character, white space included.
  bool Char(char& out);
  // "%<width>[^stop]": one or more characters up to `stop`; longer runs are
  // cut at `width`, the rest left for the next conversion.
  bool Until(char stop, std::string& out, size_t width);
  // "%*[^stop]": one or more characters up to `stop`.
  bool SkipUntil(char stop);
  // "%*[set]": one or more characters of `set`.
  bool SkipAnyOf(std::string_view set);

  size_t Position() const { return m_pos; }
  bool AtEnd() const { return m_pos >= m_text.size(); }

 private:
  void SkipSpace();
  std::string_view m_text;
  size_t m_pos = 0;
};

// White space as the C locale knows it (blank, tab, CR, LF, VT, FF).
bool IsCSpace(char c);
// `text` without white space at either end.
std::string_view TrimCSpace(std::string_view text);
