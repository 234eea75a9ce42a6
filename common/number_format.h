// Colour palettes for twilight and night use, fixed-width number texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Windows colour values: red in bits 0-7, green 8-15, blue 16-23.
using ColourRef = uint32_t;

enum PaletteMode { PALETTE_DAY = 0, PALETTE_TWILIGHT = 1, PALETTE_NIGHT = 2 };

int GetPaletteMode();
double GetPaletteFactor(int mode);
ColourRef ScaleColour(ColourRef colour, double factor);
ColourRef PaletteColour(ColourRef colour);

// The value in a field of `width` characters. A value that does not fit the
// field is shown as `width` asterisks (never a different number).
std::string FormatNumber(double value, unsigned width, int decimals, bool isSigned, bool leadingZeros);
std::string TrimTrailingZeros(std::string_view text);
// An integer in a field of `width` characters: clamped between all nines
// ("+" in place of the first with the plus sign) and "-" followed by nines,
// then printed as "%+05d" and the like.
std::string FormatInteger(int32_t value, int width, bool plusSign, bool leadingZeros);
