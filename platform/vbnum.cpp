// Rounding. CInt, CLng, RoundEven and Round round a half to the even
// neighbour, as the forms runtime's conversions do (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Format rounds a half away from zero, as the forms runtime's
// Format does (Format(2.5, "0") = "3", Format(-0.125, "0.00") = "-0.13"), and
// it rounds the decimal form of the value to 15 significant digits first, so
// a value typed as 2.675 formats as "2.68" although its binary double lies a
// hair below the half. A value that rounds to zero shows no minus sign
// (Format(-0.001, "0.00") = "0.00"), so a file never holds "-0.00".
#include "platform/vbnum.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QLocale>

#include <charconv>
#include <clocale>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"

namespace Vb {

namespace {

// Numbers in files and sentences always use "." whatever the user's locale, so
// parsing and printing go through the "C" locale explicitly.
locale_t CLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Qt applies the user's locale to the C library when the application object
// is made (setlocale(LC_ALL, "")), which would turn every printf("%.2f") and
// strtod of the program into "3,14". The old platform's C runtime stayed in
// the "C" locale; so do we for numbers. Texts the user reads are shown through
// LocaleNumber (QLocale), which does not depend on this.
void KeepCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
Q_COREAPP_STARTUP_FUNCTION(KeepCNumericLocale)

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// &H / &O literal: the runtime keeps them as 16-bit when they fit, else 32-bit.
double RadixValue(const std::string& digits, int radix) {
  uint64_t v = 0;
  for (char c : digits) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                        : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) break;
  }
  if (v <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
  if (v <= 0xFFFFFFFFull) return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
  return static_cast<double>(v);
}

bool IsRadixDigit(char c, int radix) {
  if (radix == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  return c >= '0' && c <= '7';
}

// Parses the longest number at the start of `s` (blanks already removed).
// Returns the number of characters used (0 when there is no number).
size_t ParseNumber(const std::string& s, double& value) {
  size_t i = 0;
  value = 0;
  if (s.size() >= 2 && s[0] == '&') {
    const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    const int radix = k == 'H' ? 16 : (k == 'O' ? 8 : 0);
    if (radix != 0) {
      i = 2;
      std::string digits;
      while (i < s.size() && IsRadixDigit(s[i], radix)) digits.push_back(s[i++]);
      if (digits.empty()) return 0;
      value = RadixValue(digits, radix);
      return i;
    }
  }
  std::string text;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) text.push_back(s[i++]);
  size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) text.push_back(s[i++]), ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    text.push_back(s[i++]);
    while (i < s.size() && IsDigit(s[i])) text.push_back(s[i++]), ++mantissaDigits;
  }
  if (mantissaDigits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    size_t expDigits = 0;
    while (j < s.size() && IsDigit(s[j])) exp.push_back(s[j++]), ++expDigits;
    if (expDigits > 0) {
      text += exp;
      i = j;
    }
  }
  value = ::strtod_l(text.c_str(), nullptr, CLocale());
  return i;
}

// The 15 significant digits the runtime shows of a double, and the position
// of the decimal point relative to them (digits "123..." with point 1 = 1.23...).
struct Decimal {
  std::string digits;  // exactly 15 digits
  int point = 0;
};

Decimal ToDecimal(double magnitude) {
  Decimal d;
  char buf[64];
  const auto printed = std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific, 14);
  *printed.ptr = '\0';
  // "d.ddddddddddddddde+XX"
  const char* p = buf;
  d.digits.push_back(*p++);
  if (*p == '.') ++p;
  while (IsDigit(*p)) d.digits.push_back(*p++);
  int exp = 0;
  if (*p == 'e' || *p == 'E') exp = std::atoi(p + 1);
  d.point = exp + 1;
  return d;
}

// round(value * 10^decimals) half away from zero, as a digit string without
// leading zeros ("" for zero).
std::string ScaledDigits(double magnitude, int decimals) {
  if (magnitude == 0) return "";
  Decimal d = ToDecimal(magnitude);
  const int shift = d.point - 15 + decimals;  // value*10^decimals = digits * 10^shift
  std::string r;
  if (shift >= 0) {
    r = d.digits + std::string(static_cast<size_t>(shift), '0');
  } else {
    const int keep = 15 + shift;
    if (keep < 0) return "";
    r = d.digits.substr(0, static_cast<size_t>(keep));
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    if (up) {
      int k = static_cast<int>(r.size()) - 1;
      while (k >= 0 && r[static_cast<size_t>(k)] == '9') r[static_cast<size_t>(k--)] = '0';
      if (k < 0)
        r.insert(r.begin(), '1');
      else
        ++r[static_cast<size_t>(k)];
    }
  }
  size_t nz = r.find_first_not_of('0');
  return nz == std::string::npos ? "" : r.substr(nz);
}

std::string Shortest(double value, bool dropLeadingZero);

struct Section {
  std::string prefix, suffix;
  std::string intPattern;   // '0' and '#' of the integer part
  std::string fracPattern;  // '0' and '#' after the point
  bool point = false;
  bool thousands = false;
  bool percent = false;
};

Section ParseSection(std::string_view pattern) {
  Section s;
  bool seenDigit = false, afterDigits = false;
  std::string pendingLiteral;  // literals met between placeholders go to the suffix
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    std::string literal;
    if (c == '0' || c == '#') {
      if (afterDigits) {
        // A placeholder after literal text: keep it simple and treat as suffix text.
        s.suffix.push_back(c);
        continue;
      }
      seenDigit = true;
      (s.point ? s.fracPattern : s.intPattern).push_back(c);
      continue;
    }
    if (c == '.' && !s.point && !afterDigits) {
      s.point = true;
      seenDigit = true;
      continue;
    }
    if (c == ',' && seenDigit && !s.point && !afterDigits) {
      s.thousands = true;
      continue;
    }
    if (c == '%') s.percent = true;
    // Scientific notation ("0.00E+00") is not one of the patterns we show:
    // the runtime's invalid procedure call, never the pattern as text.
    if ((c == 'E' || c == 'e') && i + 1 < pattern.size() &&
        (pattern[i + 1] == '+' || pattern[i + 1] == '-') && seenDigit && !afterDigits)
      Platform::Raise(5, Platform::ErrorDescription(5) + ": Format \"" + std::string(pattern) + "\"");
    if (c == '\\' && i + 1 < pattern.size()) {
      literal.push_back(pattern[++i]);
    } else if (c == '"') {
      size_t end = pattern.find('"', i + 1);
      if (end == std::string_view::npos) end = pattern.size();
      literal = std::string(pattern.substr(i + 1, end - i - 1));
      i = end;
    } else {
      literal.push_back(c);
    }
    if (seenDigit) {
      afterDigits = true;
      s.suffix += literal;
    } else {
      s.prefix += literal;
    }
  }
  return s;
}

std::string FormatSection(double magnitude, const Section& s) {
  if (s.percent) magnitude *= 100.0;
  // A percentage of a value near the top of the range has no digits to show.
  if (!std::isfinite(magnitude)) return s.prefix + Shortest(magnitude, false) + s.suffix;
  const int decimals = static_cast<int>(s.fracPattern.size());
  std::string digits = ScaledDigits(magnitude, decimals);
  if (digits.size() < static_cast<size_t>(decimals))
    digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
  std::string intDigits = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  std::string fracDigits = digits.substr(digits.size() - static_cast<size_t>(decimals));

  // Integer part: at least as many digits as there are '0' placeholders.
  size_t minInt = 0;
  for (char c : s.intPattern) minInt += c == '0';
  if (intDigits.size() < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');
  if (s.thousands && intDigits.size() > 3) {
    std::string grouped;
    const size_t n = intDigits.size();
    for (size_t i = 0; i < n; ++i) {
      if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
      grouped.push_back(intDigits[i]);
    }
    intDigits = grouped;
  }
  // Fraction: trailing zeros in '#' places are dropped.
  size_t keep = fracDigits.size();
  while (keep > 0 && s.fracPattern[keep - 1] == '#' && fracDigits[keep - 1] == '0') --keep;
  fracDigits.resize(keep);

  std::string out = s.prefix + intDigits;
  if (s.point) out += "." + fracDigits;
  return out + s.suffix;
}

std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '"') quoted = !quoted;
    else if (pattern[i] == '\\') ++i;
    else if (pattern[i] == ';' && !quoted) {
      parts.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(pattern.substr(start));
  return parts;
}

std::string Shortest(double value, bool dropLeadingZero) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  const double magnitude = std::fabs(value);
  Decimal d = ToDecimal(magnitude);
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int point = d.point;
  std::string out;
  if (point > 15 || point < -3) {
    // Scientific form: 1.5E+20, 1E-05.
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", point - 1 >= 0 ? '+' : '-', std::abs(point - 1));
    out += exp;
  } else if (point <= 0) {
    out = (dropLeadingZero ? "" : "0") + std::string(".") +
          std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
  }
  return (value < 0 ? "-" : "") + out;
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

}  // namespace

double Val(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c)) compact.push_back(c);
  double value = 0;
  ParseNumber(compact, value);
  if (!std::isfinite(value)) Platform::Raise(6);  // "1E999"
  return value;
}

bool IsNumeric(std::string_view text) {
  const std::string s(Trim(text));
  if (s.empty()) return false;
  double value = 0;
  return ParseNumber(s, value) == s.size();
}

double RoundEven(double value) {
  if (!std::isfinite(value)) return value;
  // Below 2^51 the sum with 1.5 x 2^52 keeps no fraction: the processor
  // rounds it half to even, as wanted (zero keeps its sign).
  constexpr double kShift = 6755399441055744.0;
  if (value != 0 && std::fabs(value) < 2251799813685248.0) return (value + kShift) - kShift;
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  // Halfway: to the even neighbour (floor is a whole number, so half of it
  // is whole exactly when it is even).
  return std::floor(floor * 0.5) * 2.0 == floor ? floor : floor + 1;
}

int16_t CInt(double value) {
  const double r = RoundEven(value);
  if (!(r >= -32768.0 && r <= 32767.0)) Platform::Raise(6);
  return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
  const double r = RoundEven(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) Platform::Raise(6);
  return static_cast<int32_t>(r);
}

double Round(double value, int digits) {
  if (digits < 0) Platform::Raise(5);
  if (!std::isfinite(value) || digits > 15) return value;
  const double scale = std::pow(10.0, digits);
  const double scaled = value * scale;
  if (!std::isfinite(scaled)) return value;
  return RoundEven(scaled) / scale;
}

double Fix(double value) { return std::trunc(value); }
double Int(double value) { return std::floor(value); }

std::string Format(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return Shortest(value, false);
  if (pattern.empty()) return CStr(value);
  const auto sections = SplitSections(pattern);
  const Section positive = ParseSection(sections[0]);
  // Decide the section on the value as it will be shown: a value that rounds
  // to zero is shown as zero, without a minus sign.
  const int decimals = static_cast<int>(positive.fracPattern.size());
  const double shown = std::fabs(value) * (positive.percent ? 100.0 : 1.0);
  const bool zero = std::isfinite(shown) && ScaledDigits(shown, decimals).empty();
  if (zero && sections.size() >= 3 && !sections[2].empty())
    return FormatSection(0.0, ParseSection(sections[2]));
  if (value < 0 && !zero) {
    if (sections.size() >= 2 && !sections[1].empty())
      return FormatSection(-value, ParseSection(sections[1]));
    return "-" + FormatSection(-value, positive);
  }
  return FormatSection(std::fabs(value), positive);
}

std::string Str(double value) {
  std::string s = Shortest(value, true);
  return (value >= 0 || std::isnan(value)) && s[0] != '-' ? " " + s : s;
}

std::string CStr(double value) { return Shortest(value, false); }

bool CBool(std::string_view text) {
  const std::string_view t = Trim(text);
  if (t.size() == 4 && QString::fromLatin1(t.data(), 4).compare("true", Qt::CaseInsensitive) == 0) return true;
  if (t.size() == 5 && QString::fromLatin1(t.data(), 5).compare("false", Qt::CaseInsensitive) == 0) return false;
  if (!IsNumeric(t)) Platform::Raise(13);
  return Val(t) != 0;
}

std::string LocaleNumber(double value, int decimals) {
  return Platform::Text::ToCp1252(QLocale::system().toString(value, 'f', decimals));
}

}  // namespace Vb
