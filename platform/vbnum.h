// The forms runtime's number rules, which the main program's files and texts
// rely on. Files and sentences always use "." whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vb {

// Lenient leading-number parse: leading blanks, tabs and line ends are skipped,
// as are blanks between digits ("5 0.5" -> 50.5, " 12abc" -> 12, "" -> 0);
// accepts a sign, a decimal point, an exponent (E or D), and &H / &O prefixes.
double Val(std::string_view text);
// True when the whole text (blanks around allowed) is one number.
bool IsNumeric(std::string_view text);

// Round half to even, then range-check: 16-bit (CInt) or 32-bit (CLng);
// out of range throws Platform::VbError 6 (Overflow).
int16_t CInt(double value);
int32_t CLng(double value);
// Round half to even without a range check (as CInt/CLng round).
double RoundEven(double value);
// Round(value, digits) as the forms runtime does it (half to even).
double Round(double value, int digits = 0);
// Fix and Int: toward zero, and toward minus infinity.
double Fix(double value);
double Int(double value);

// Format(value, pattern) with the numeric patterns of "0", "#", "." and ","
// (e.g. "0", "00", "0.0", "0.000", "##0", "##0.0", "###0", "####", "#0.#").
// Halves round away from zero (see docs/architecture.md). Scientific
// patterns ("0.00E+00") raise error 5.
std::string Format(double value, std::string_view pattern);
// Str(value): a leading blank for values from 0 up, "-" otherwise; shortest form.
std::string Str(double value);
// CStr(value): the shortest form without the leading blank.
std::string CStr(double value);

// Booleans as the runtime shows and stores them.
inline std::string BoolText(bool b) { return b ? "True" : "False"; }
inline int BoolValue(bool b) { return b ? -1 : 0; }
// CBool of a settings text: "True"/"False" (any case) or a number (non-zero = true).
bool CBool(std::string_view text);

// Numbers shown to the user in the system's locale (never in files).
std::string LocaleNumber(double value, int decimals);

}  // namespace Vb
