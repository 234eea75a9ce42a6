/*
 * Scales colours for the dimmed palettes and formats numbers into fields of fixed width. The
 * palette functions read the mode and factors from the settings on every call. The two formatters
 * treat a value that does not fit differently: FormatNumber returns a field of asterisks, while
 * FormatInteger clamps to the nearest value the field can hold.
 */
#include "common/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/settings.h"

namespace {
constexpr const char* kSection = "Colour Palette";
}

int GetPaletteMode() { return CSettings::GetInt(kSection, "Mode", PALETTE_DAY); }

double GetPaletteFactor(int mode) {
  switch (mode) {
    case PALETTE_TWILIGHT: return CSettings::GetDouble(kSection, "Twilight", 0.6);
    case PALETTE_NIGHT: return CSettings::GetDouble(kSection, "Night", 0.3);
    default: return 1.0;
  }
}

ColourRef ScaleColour(ColourRef colour, double factor) {
  // Written as a negation so that a NaN factor also returns the colour unchanged.
  if (!(factor < 1.0)) return colour;
  if (factor < 0.0) factor = 0.0;
  ColourRef out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double c = static_cast<double>((colour >> shift) & 0xFF) * factor;
    // Each of the three low bytes is scaled and rounded by itself: 100 at factor 0.6 becomes 60.
    // Bits above the low 24 are dropped.
    out |= static_cast<ColourRef>(std::lround(c) & 0xFF) << shift;
  }
  return out;
}

ColourRef PaletteColour(ColourRef colour) {
  const int mode = GetPaletteMode();
  if (mode == PALETTE_DAY) return colour;
  const double factor = GetPaletteFactor(mode);
  return factor >= 1.0 ? colour : ScaleColour(colour, factor);
}

std::string FormatNumber(double value, unsigned width, int decimals, bool isSigned, bool leadingZeros) {
  if (decimals < 0) decimals = 2;
  if (width == 0) return "";
  const int w = static_cast<int>(std::min(width, 64u));
  std::string pattern(static_cast<size_t>(w), '9');
  // The pattern spells the largest number that fits: width 8 with 3 decimals gives "9999.999", or
  // "+999.999" when signed. If no digit would remain before the point, as with width 3 and 2
  // decimals, the decimals are given up.
  if (w - decimals - 1 < 1)
    decimals = 0;
  else if (decimals)
    pattern[static_cast<size_t>(w - decimals - 1)] = '.';
  if (isSigned) pattern[0] = '+';
  double upper = std::strtod(pattern.c_str(), nullptr);
  double lower = 0;
  // The minus sign takes the first place, so the same field reaches down to -999.999. With two or
  // fewer places besides the decimals, lower stays 0 and negative values overflow.
  if (w - decimals > 2) {
    pattern[0] = '-';
    lower = std::strtod(pattern.c_str(), nullptr);
  } else if (isSigned) {
    upper = 0;
  }
  const std::string overflow(static_cast<size_t>(w), '*');
  // NaN passes both comparisons, so it needs the isfinite test. The bounds also keep the text well
  // within the buffer.
  if (!std::isfinite(value) || value > upper || value < lower) return overflow;
  char format[32];
  std::snprintf(format, sizeof format, "%%%s%s%d.%dlf", isSigned ? "+" : "", leadingZeros ? "0" : "", w, decimals);
  char buffer[128];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  // Rounding may still widen the text (9999.9996 at 3 decimals).
  if (n < 0 || n > w) return overflow;
  return buffer;
}

std::string TrimTrailingZeros(std::string_view text) {
  if (text.find('.') == std::string_view::npos) return std::string(text);
  // The scan stops at the point at the latest, so zeros before it survive: "100.00" becomes "100"
  // and "12.50" becomes "12.5".
  size_t end = text.size() - 1;
  while (end > 0 && (text[end] == '0' || text[end] == ' ')) --end;
  if (text[end] == '.') return std::string(text.substr(0, end));
  return std::string(text.substr(0, end + 1));
}

std::string FormatInteger(int32_t value, int width, bool plusSign, bool leadingZeros) {
  if (width < 0) width = 0;
  // The bounds as the nines of the field; a field wider than ten places
  // holds every int32.
  const auto nines = [](int digits) -> long long {
    long long v = 0;
    for (int i = 0; i < std::min(digits, 10); ++i) v = v * 10 + 9;
    return v;
  };
  // A sign costs one digit: width 4 holds -999 to 9999, or up to 999 with a plus sign, so 12345
  // prints as "9999". A digit count of 0 or less gives the bound 0, so at width 1 negatives become
  // 0.
  const long long upper = nines(plusSign ? width - 1 : width);
  const long long lower = -nines(width - 1);
  const long long clamped = std::clamp(static_cast<long long>(value), lower, upper);
  char format[32];
  std::snprintf(format, sizeof format, "%%%s%s%dd", plusSign ? "+" : "", leadingZeros ? "0" : "", width);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, static_cast<int>(clamped));
  return buffer;
}
