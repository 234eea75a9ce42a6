// The value-by-value text form of the program's own text files (the
// waypoint, route and boundary databases and their indexes, the daily logs,
// the chart lists, the publication date): quoted texts, plain numbers,
// #TRUE#/#FALSE#, #yyyy-mm-dd# dates, values separated by commas, one
// statement a line ended by CR LF. One writer and one reader serve every
// such file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace DbText {

// A 64-bit float to 15 significant digits, a 32-bit float to 7: "." as the
// point, no trailing zeros, no zero before the point (.5, -.25), an integral
// value without a point, exponent form (1E+15, 1.5E-05) outside 1E-4 up to
// 10 to the power of the digits.
std::string FormatDouble(double value);
std::string FormatSingle(float value);

// Builds the text of a file statement by statement.
class Writer {
 public:
  // A double quote inside the text becomes an apostrophe: the form has no
  // escape, and a quote would end the value early.
  void Text(std::string_view text);
  void Integer(long value);
  void Double(double value);
  void Single(float value);
  void Boolean(bool value);
  // A date as days since 1899-12-30 (the whole days count): #yyyy-mm-dd#.
  // Day 0, the empty date, is #1899-12-30#.
  void Date(double serialDay);
  // Ends the statement (CR LF).
  void EndLine();
  const std::string& Bytes() const { return m_bytes; }

 private:
  void Separate();
  std::string m_bytes;
  bool m_lineStarted = false;
};

// Reads values one after the other from a whole file's bytes. A line end is a
// separator like a comma. Reading past the end, or a text whose closing quote
// is missing, raises error 62; a value that
// is not a number where one is expected raises 13 (an empty value reads as 0,
// #TRUE# as -1 and #FALSE# as 0); a number too large for its field raises 6.
class Reader {
 public:
  explicit Reader(std::string bytes) : m_bytes(std::move(bytes)) {}
  std::string Text();
  int16_t Int16();
  int32_t Int32();
  // A #yyyy-mm-dd# date (a time after the date is allowed and dropped) as
  // days since 1899-12-30; anything else raises 13.
  double Date();
  double Double();
  float Single();
  // True when only blanks and line ends are left.
  bool AtEnd() const;

 private:
  // The next raw value: the text of a quoted value, else the unquoted text
  // trimmed of blanks; `quoted` tells which.
  std::string Next(bool& quoted);
  double Number();
  std::string m_bytes;
  size_t m_pos = 0;
};

// True when the whole text (blanks around allowed) is a decimal number:
// sign, digits with at most one point, an optional exponent.
bool IsDecimalNumber(std::string_view text);

}  // namespace DbText
