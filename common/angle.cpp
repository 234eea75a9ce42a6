/*
 * Turns angles in radians into text and back, steered by a flags word that joins a kind with a
 * format. Formatter, parser and template builder each resolve the user's preference through
 * ApplyAnglePreference first and then branch on the bare kind and format. The formatter writes the
 * mark in front of the decimal point and the parser strips marks before it reads numbers, so
 * formatted text can be read back. The template builder follows the formatter's layout with the
 * largest digits of each kind. CAngle keeps one value with its degrees, sine and cosine and hands
 * its own flags and decimals to these functions.
 */
#include "common/angle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/settings.h"
#include "common/string_printf.h"

namespace {

constexpr const char* kSection = "Angle Format";
constexpr double kHalfPi = 1.5707963267948966;
constexpr int kMaxDecimals = 20;

// The kind must be compared as a whole value, not bit by bit: 17, 18 and 20 contain the bit of
// ANGLE_LONGITUDE but are kinds of their own.
int Kind(int flags) { return GetAngleKind(flags) & 0xFF; }
// Covers the five format bits without the preference bit. Two format bits set together, such as
// 256 + 512, match no case in the switches and end in an empty text.
int Format(int flags) { return flags & 0x1F00; }

bool IsMark(char c) { return c == kDegreeMark || c == '\'' || c == '"' || c == 'g'; }

// The value above which seconds (or minutes) written with `decimals`
// decimals would read 60: 59.5, 59.95, 59.995 ...
double CarryLimit(int decimals) { return 60.0 - 0.5 * std::pow(10.0, -decimals); }

}  // namespace

// The low five bits of the stored number are cleared because the result is joined with a kind by
// OR; a stray bit would change the kind.
int GetAnglePreference() { return CSettings::GetInt(kSection, "Angle Preference", 1024) & ~0x1F; }
int GetLatLonPreference() { return CSettings::GetInt(kSection, "Lat/Lon Preference", 512) & ~0x1F; }
// The letter for a latitude of exactly zero, held as a character code. GetEastWestDefault does the
// same for longitude.
int GetNorthSouthDefault() { return CSettings::GetInt(kSection, "North/South", 'N'); }
int GetEastWestDefault() { return CSettings::GetInt(kSection, "East/West", 'E'); }
// 0 counts from the horizontal, with a sign; 1 shows a quarter circle minus the stored value. The
// stored radians are the same in both cases.
int GetVerticalAngleOrigin() { return CSettings::GetInt(kSection, "Vertical Angle Origin", 0); }

// With the preference bit set, format bits in the word are thrown away: bearing + DMS + preference
// becomes bearing with the stored format. Without the bit the word passes unchanged, and so does
// an unknown kind.
int ApplyAnglePreference(int flags) {
  if (!(flags & ANGLE_PREFERENCE)) return flags;
  const int kind = GetAngleKind(flags);
  switch (kind) {
    case ANGLE_SIGNED:
    case ANGLE_BEARING:
    case ANGLE_VERTICAL:
      return kind | GetAnglePreference();
    case ANGLE_LATITUDE:
    case ANGLE_LONGITUDE:
      return kind | GetLatLonPreference();
    case ANGLE_BEARING_DD:
    case ANGLE_VERTICAL_DD:
    case ANGLE_SIGNED_DD:
      // These kinds do not follow the stored preference and come out in decimal degrees.
      return kind | ANGLE_DEGREES;
    default:
      return flags;
  }
}

// The defaults give the formats about the same resolution: 0.0001 seconds is 2.8e-8 degrees,
// 0.000001 minutes is 1.7e-8 and the eighth decimal of a degree is 1e-8.
int GetDefaultAngleDecimals(int flags) {
  flags = ApplyAnglePreference(flags);
  switch (Kind(flags)) {
    case 1: case 2: case 4: case 8: case 16:
      switch (Format(flags)) {
        case ANGLE_DMS: return 4;
        case ANGLE_DM: return 6;
        case ANGLE_DEGREES: case ANGLE_SIGNED_DEGREES: case ANGLE_GRADIANS: return 8;
        default: return 0;
      }
    case 17: case 18: case 20:
      return 2;
    default:
      return 0;
  }
}

// At 4 decimals the carry limit is 59.99995, so 12 degrees 59 minutes 59.99996 seconds becomes 13,
// 0 and 0. The sign is a field of its own because whole degrees of 0 cannot hold it: -0.5 degrees
// gives 0, 30 and sign -1.
SplitAngle SplitDegrees(double radians, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  SplitAngle s;
  double degrees = radians * kDegreesPerRadian;
  s.sign = degrees < 0 ? -1 : 1;
  degrees = std::fabs(degrees);
  const double whole = std::floor(degrees);
  const double minutes = (degrees - whole) * 60.0;
  const double wholeMinutes = std::floor(minutes);
  s.seconds = (minutes - wholeMinutes) * 60.0;
  s.degrees = static_cast<int>(whole);
  s.minutes = static_cast<int>(wholeMinutes);
  if (s.seconds >= CarryLimit(decimals)) {
    s.seconds = 0;
    if (++s.minutes > 59) {
      s.minutes = 0;
      ++s.degrees;
    }
  }
  return s;
}

// "45.25°N" becomes "45°.25N". In a DMS text the first point is that of the seconds, so the second
// mark is the one that moves. A text without a point, or with no mark right behind the decimals,
// stays as it is.
void MoveAngleMark(std::string& text) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return;
  size_t i = point + 1;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && IsMark(text[i])) {
    const char mark = text[i];
    // The mark lies behind the point, so erasing it first leaves the position of the point valid
    // for the insert.
    text.erase(i, 1);
    text.insert(point, 1, mark);
  }
}

int StripAngleMarks(std::string& text) {
  int result = 0;
  if (text.find_first_of("\xB0'\"") != std::string::npos)
    result = 1;
  else if (text.find('g') != std::string::npos)
    result = 2;
  // The marks must be classified before this line, which removes the evidence. They are removed
  // without a blank in their place, so "50°.25" closes up to "50.25" again.
  std::erase_if(text, IsMark);
  return result;
}

// Accepts small letters too and gives 0 for any other character. The cast keeps bytes above 127,
// such as the degree mark, in the range toupper accepts.
char HemisphereLetter(char c) {
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return (u == 'E' || u == 'N' || u == 'S' || u == 'W') ? u : 0;
}

std::string FormatAngle(double radians, int flags) { return FormatAngleDecimals(radians, flags, -1); }

// Gives an empty text for kNoValue, infinities, NaN and a kind or format that has no case.
// Negative decimals ask for the default of the kind and format.
std::string FormatAngleDecimals(double radians, int flags, int decimals) {
  if (decimals < 0) decimals = GetDefaultAngleDecimals(flags);
  decimals = std::min(decimals, kMaxDecimals);
  if (radians == kNoValue || !std::isfinite(radians)) return "";
  flags = ApplyAnglePreference(flags);
  const int kind = Kind(flags);
  const int format = Format(flags);
  const int origin = kind == ANGLE_VERTICAL ? GetVerticalAngleOrigin() : 0;
  // With this origin a stored elevation of 30 degrees is shown as 60. ParseAngle applies the same
  // formula, which is its own inverse.
  if (kind == ANGLE_VERTICAL && origin == 1) radians = kHalfPi - radians;

  SplitAngle split;
  int sign = radians < 0 ? -1 : 1;
  // Only these two formats need the parts; the others print one decimal number straight from the
  // radians.
  if (format == ANGLE_DMS || format == ANGLE_DM) {
    split = SplitDegrees(radians, decimals);
    sign = split.sign;
  } else if (format != ANGLE_DEGREES && format != ANGLE_SIGNED_DEGREES && format != ANGLE_GRADIANS) {
    return "";
  }

  int digits = 3;
  char signChar = 0;
  char letter = 0;
  const char signText = sign < 0 ? '-' : '+';
  switch (kind) {
    case ANGLE_SIGNED:
    case ANGLE_SIGNED_DD:
      signChar = signText;
      break;
    case ANGLE_BEARING:
    case ANGLE_BEARING_DD:
      break;
    case ANGLE_VERTICAL:
      if (origin == 0) {
        signChar = signText;
        if (format != ANGLE_GRADIANS) digits = 2;
      }
      break;
    case ANGLE_VERTICAL_DD:
      signChar = signText;
      if (format != ANGLE_GRADIANS) digits = 2;
      break;
    case ANGLE_LATITUDE:
      if (format != ANGLE_SIGNED_DEGREES && format != ANGLE_GRADIANS) digits = 2;
      letter = radians < 0 ? 'S' : radians > 0 ? 'N' : static_cast<char>(GetNorthSouthDefault());
      break;
    case ANGLE_LONGITUDE:
      // printf counts the sign in the width, so signed longitude needs a fourth place: -5.5 with 2
      // decimals gives "-005.50".
      if (format == ANGLE_SIGNED_DEGREES) digits = 4;
      letter = radians < 0 ? 'W' : radians > 0 ? 'E' : static_cast<char>(GetEastWestDefault());
      break;
    default:
      return "";
  }

  // Two digits, the point and the decimals: with 4 decimals the width is 7, as in "05.2500".
  // Without decimals no point is printed, hence 2.
  const int lastWidth = decimals ? decimals + 3 : 2;
  const int degreeWidth = decimals ? digits + decimals + 1 : digits;
  std::string text;
  switch (format) {
    case ANGLE_DMS:
      text = StringPrintf("%0*d\xB0 %02d' %0*.*f\"", digits, split.degrees, split.minutes, lastWidth, decimals,
                    split.seconds);
      break;
    case ANGLE_DM: {
      // SplitDegrees carries by the seconds, which is not enough here. At 6 decimals 59.99999
      // seconds stay below its limit, but 59 minutes with them make 59.99999983, which would print
      // as 60.000000.
      double minutes = split.minutes + split.seconds * 0.016666666666666666;
      // Minutes that would print as 60 carry into the degrees.
      if (minutes >= CarryLimit(decimals)) {
        minutes = 0;
        ++split.degrees;
      }
      text = StringPrintf("%0*d\xB0 %0*.*f'", digits, split.degrees, lastWidth, decimals, minutes);
      break;
    }
    case ANGLE_DEGREES:
      // The absolute value, because the sign is shown by the letter or by the sign character added
      // below.
      text = StringPrintf("%0*.*f\xB0", degreeWidth, decimals, std::fabs(radians) * kDegreesPerRadian);
      break;
    case ANGLE_SIGNED_DEGREES:
      // The number carries its own sign: no second sign goes in front.
      text = StringPrintf("%+0*.*f\xB0", degreeWidth, decimals, radians * kDegreesPerRadian);
      signChar = 0;
      letter = 0;
      break;
    case ANGLE_GRADIANS:
      text = StringPrintf("%0*.*fg", degreeWidth, decimals, std::fabs(radians) / kRadiansPerGradian);
      break;
  }
  if (letter) text += letter;
  if (signChar) text.insert(text.begin(), signChar);
  MoveAngleMark(text);
  return text;
}

std::string FormatAngleShort(double radians, int flags) {
  const std::string full =
      FormatAngle(radians, (flags & ANGLE_LATITUDE) ? (ANGLE_DMS | ANGLE_LATITUDE) : (ANGLE_DMS | ANGLE_LONGITUDE));
  if (full.size() < 2) return full;
  const char letter = full.back();
  std::string body = full.substr(0, full.size() - 1);
  const size_t point = body.find('.');
  if (point == std::string::npos) return full;
  std::string decimals = body.substr(point + 1);
  body.erase(point);
  if (decimals.find_first_not_of('0') == std::string::npos) {
    // No fraction: drop empty seconds, then empty minutes.
    size_t blank = body.rfind(' ');
    // Compares just the two digits, as the mark still stands behind them. Minutes are looked at
    // only once the seconds are gone, so 50° 00' 30" keeps its zero minutes.
    if (blank != std::string::npos && body.compare(blank + 1, 2, "00") == 0) {
      body.erase(blank);
      blank = body.rfind(' ');
      if (blank != std::string::npos && body.compare(blank + 1, 2, "00") == 0) body.erase(blank);
    }
  } else {
    while (decimals.size() > 1 && decimals.back() == '0') decimals.pop_back();
    body += "." + decimals;
  }
  return body + letter;
}

// Reads up to three numbers as degrees, minutes and seconds. Their count decides the meaning, not
// the format bits: "45.5" and "45 30" give the same angle. Gradians are recognised by their mark
// alone. As marks are removed, the fields need another separator, such as the formatter's blank.
double ParseAngle(std::string_view input, int flags, bool* ok) {
  if (ok) *ok = false;
  std::string text(input);
  const bool gradians = StripAngleMarks(text) == 2;
  // A comma is a decimal sign only when the text has no point: "45,5" is 45.5, while in "45,30.5"
  // it separates degrees from minutes.
  if (text.find('.') == std::string::npos) std::replace(text.begin(), text.end(), ',', '.');

  std::string fields[3];
  int current = 0;     // field being filled
  bool filling = false;
  int complete = 0;
  int sign = 1;
  bool minus = false;
  bool digitSeen = false;
  for (const char c : text) {
    // A minus sign outranks the hemisphere letters, which are skipped once it has been seen.
    if (c == '-') {
      sign = -1;
      minus = true;
      continue;
    }
    if (c == '+' && !digitSeen) continue;
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      // Digits of a fourth and later number are dropped.
      if (current < 3) fields[current] += c;
      filling = true;
      if (c != '.') digitSeen = true;
      continue;
    }
    if (filling) {
      ++current;
      ++complete;
      filling = false;
    }
    if (minus && complete >= 3) break;
    // A letter counts only behind a completed number, and the first one that fits the kind ends
    // the reading.
    if (complete == 0 || minus) continue;
    const char h = HemisphereLetter(c);
    if ((h == 'N' || h == 'S') && (flags == 0 || (flags & ANGLE_LATITUDE))) {
      sign = h == 'N' ? 1 : -1;
      break;
    }
    if ((h == 'E' || h == 'W') && (flags == 0 || (flags & ANGLE_LONGITUDE))) {
      sign = h == 'E' ? 1 : -1;
      break;
    }
  }
  if (!digitSeen) return 0.0;

  flags = ApplyAnglePreference(flags);
  const int kind = Kind(flags);
  const int origin = kind == ANGLE_VERTICAL ? GetVerticalAngleOrigin() : 0;
  const auto number = [](const std::string& f) { return f.empty() ? 0.0 : std::strtod(f.c_str(), nullptr); };

  double value = 0;
  if (gradians) {
    // Gradians have no minutes or seconds, so further numbers are ignored.
    value = number(fields[0]);
    double limit = 400;
    if (kind == ANGLE_LATITUDE || kind == ANGLE_VERTICAL_DD || (kind == ANGLE_VERTICAL && origin == 0))
      limit = 100;
    else if (kind == ANGLE_LONGITUDE || kind == ANGLE_SIGNED_DD || (kind == ANGLE_VERTICAL && origin == 1))
      limit = 200;
    if (!(value <= limit)) return 0.0;
    value = sign * value * kRadiansPerGradian;
  } else {
    double degrees = number(fields[0]);
    double minutes = number(fields[1]);
    double seconds = number(fields[2]);
    double limit = 360;
    if (kind == ANGLE_LATITUDE || kind == ANGLE_VERTICAL_DD || (kind == ANGLE_VERTICAL && origin == 0))
      limit = 90;
    else if (kind == ANGLE_LONGITUDE || kind == ANGLE_SIGNED_DD || kind == ANGLE_VERTICAL)
      limit = 180;
    if (!(degrees <= limit)) return 0.0;
    // Minutes of 60 or more are dropped together with the seconds, and the text still counts as
    // valid: "10 75 30" reads as 10 degrees. Seconds of 60 or more are dropped alone.
    if (minutes >= 60) {
      minutes = 0;
      seconds = 0;
    } else if (seconds >= 60) {
      seconds = 0;
    }
    const double total = seconds * 0.0002777777777777778 + minutes * 0.016666666666666666 + degrees;
    // The degrees alone may sit on the limit, so the sum is tested again: latitude "90 30" passes
    // the first test and fails here with 90.5.
    if (!(total <= limit)) return 0.0;
    // The sign goes on the whole sum, so "-0 30" gives minus half a degree.
    value = sign * kRadiansPerDegree * total;
  }
  if (kind == ANGLE_VERTICAL && origin == 1) value = kHalfPi - value;
  if (ok) *ok = true;
  return value;
}

// Latitude in decimal degrees with 2 decimals gives 90 - 0.01, shown as "89°.99N". The maximum
// depends on kind and unit, and the widths match the formatter's digits.
std::string BuildAngleTemplate(int flags, int decimals, std::string* mask) {
  if (decimals < 0) decimals = GetDefaultAngleDecimals(flags);
  decimals = std::min(decimals, kMaxDecimals);
  flags = ApplyAnglePreference(flags);
  const int kind = Kind(flags);
  const int format = Format(flags);
  const bool grad = (flags & ANGLE_GRADIANS) != 0;
  const int origin = kind == ANGLE_VERTICAL ? GetVerticalAngleOrigin() : 0;
  int maximum = 0;
  int digits = 3;
  bool sign = false;
  char letter = 0;
  switch (kind) {
    case ANGLE_SIGNED:
    case ANGLE_SIGNED_DD:
      sign = true;
      maximum = grad ? 199 : 179;
      break;
    case ANGLE_BEARING:
    case ANGLE_BEARING_DD:
      maximum = grad ? 399 : 359;
      break;
    case ANGLE_VERTICAL:
    case ANGLE_VERTICAL_DD:
      if (kind == ANGLE_VERTICAL && origin == 1) {
        maximum = grad ? 199 : 179;
      } else {
        sign = true;
        maximum = grad ? 99 : 89;
        digits = grad ? 3 : 2;
      }
      break;
    case ANGLE_LATITUDE:
      letter = 'N';
      maximum = grad ? 99 : 89;
      digits = grad ? 3 : 2;
      break;
    case ANGLE_LONGITUDE:
      letter = 'E';
      maximum = grad ? 199 : 179;
      break;
    default:
      if (mask) mask->clear();
      return "";
  }
  // One unit of the last decimal; subtracting it from the next whole number fills the decimals
  // with nines.
  const double step = decimals ? std::pow(10.0, -decimals) : 0.0;
  const int lastWidth = decimals ? decimals + 2 : 2;
  std::string text;
  switch (format) {
    case ANGLE_DMS:
      text = StringPrintf("%0*d\xB0 59' %0*.*f\"", digits, maximum, lastWidth, decimals, decimals ? 60.0 - step : 59.0);
      break;
    case ANGLE_DM:
      text = StringPrintf("%0*d\xB0 %0*.*f'", digits, maximum, lastWidth, decimals, decimals ? 60.0 - step : 59.0);
      break;
    case ANGLE_DEGREES:
    case ANGLE_GRADIANS: {
      const int width = decimals ? digits + decimals + 1 : digits;
      // The gradian template carries the gradian mark the formatter writes.
      text = StringPrintf("%0*.*f%c", width, decimals, decimals ? maximum + 1 - step : maximum,
                    format == ANGLE_GRADIANS ? 'g' : kDegreeMark);
      break;
    }
    // ANGLE_SIGNED_DEGREES also ends here, so its template is empty and its length 0.
    default:
      if (mask) mask->clear();
      return "";
  }
  if (letter) text += letter;
  if (sign) text.insert(text.begin(), '+');
  MoveAngleMark(text);
  if (mask) {
    // The first value out of range without its closing zeros: 90 gives "9", 180 gives "18" and 360
    // gives "36".
    std::string m = StringPrintf("%0*d", digits, maximum + 1);
    while (!m.empty() && m.back() == '0') m.pop_back();
    *mask = m;
  }
  return text;
}

int GetAngleTemplateLength(int flags, int decimals) {
  // The texts use one byte per character, so the byte count is the character count.
  return static_cast<int>(BuildAngleTemplate(flags, decimals).size());
}

int GetAngleTemplateLength(int flags) { return GetAngleTemplateLength(flags, -1); }

// The one place that writes the value, which keeps degrees, sine and cosine in step with the
// radians.
void CAngle::SetRadians(double radians) {
  m_radians = radians;
  m_degrees = radians * kDegreesPerRadian;
  m_sine = std::sin(radians);
  m_cosine = std::cos(radians);
}

void CAngle::Assign(const CAngle& other) {
  SetRadians(other.m_radians);
  m_flags = other.m_flags;
  m_decimals = other.m_decimals;
}

// Without extra flags the preference is asked for, and it then replaces a format stored in
// m_flags. Extra flags are merged with the stored ones, so they should bring a format and no
// second kind: bearing with 256 gives 258, but 2 with 8 gives 10, which is no kind.
int CAngle::EffectiveFlags(int extraFlags) const {
  return extraFlags ? (extraFlags | m_flags) : (m_flags | ANGLE_PREFERENCE);
}

bool CAngle::Parse(std::string_view text, int extraFlags) {
  bool ok = false;
  const double value = ParseAngle(text, EffectiveFlags(extraFlags), &ok);
  // Success is told by the flag, as 0 is a valid angle as well as the result for invalid text.
  if (ok) SetRadians(value);
  return ok;
}

std::string CAngle::Format(int extraFlags) const {
  const int flags = EffectiveFlags(extraFlags);
  return m_decimals == -1 ? FormatAngle(m_radians, flags) : FormatAngleDecimals(m_radians, flags, m_decimals);
}

int CAngle::GetTextLength(int extraFlags) const {
  return GetAngleTemplateLength(EffectiveFlags(extraFlags), m_decimals);
}

std::string CAngle::GetTemplate(std::string* mask, int extraFlags) const {
  return BuildAngleTemplate(EffectiveFlags(extraFlags), m_decimals, mask);
}
