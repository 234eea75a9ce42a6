// The content of an alphanumeric data window: groups of lines, each line a
// row of cells. A cell shows one of the host's variables through a typed
// reference (the alternative of the value matches the cell's kind), a text
// of its own, a status lamp, a push button or a separator. The window owns
// the groups; the host's variables must outlive it.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "plenara/plenara_api.h"

// Cell kinds (the low 9 bits of the code); the bits above choose colours.
enum AlphaKind : int {
  AK_DOUBLE = 1,
  AK_FLOAT = 2,
  AK_INT = 3,          // no data 2147483647
  AK_INT_MINUS1 = 4,   // no data -1
  AK_LONG = 5,
  AK_ULONG = 6,
  AK_SHORT = 7,
  AK_USHORT = 8,
  AK_TEXT_REF = 9,     // the host's text variable
  AK_TEXT = 10,        // the cell's own text
  AK_LAMP = 11,        // green when 1
  AK_LAMP_INVERSE = 12,  // green when 0
  AK_LAMP2 = 13,       // green when 1
  AK_BLANK = 14,
  AK_BLANK2 = 15,
  AK_BUTTON = 16,
  AK_BLANK3 = 17,
  AK_HEX = 18,
  AK_LABEL = 24,       // text kind with the label colour bits
  AK_TITLE = 257,      // title text with the title colour bits
};
inline constexpr int kAlphaSeparator = 768;  // the whole code of a separator line
inline constexpr int kAlphaKindMask = 0x1FF;

// Unit formats of a double cell.
enum AlphaUnitFormat : int {
  UF_VALUE = 0, UF_DATE = 1, UF_LATITUDE = 2, UF_LONGITUDE = 3, UF_BEARING = 4, UF_SIGNED_ANGLE = 5,
  UF_LENGTH = 6, UF_VALUE2 = 7, UF_TENSION = 8, UF_TIME = 9, UF_WEIGHT = 10, UF_TEMPERATURE = 11,
  UF_PRESSURE = 12, UF_WIDTH8 = 13, UF_DEGREES = 14
};

// The reference to the value a cell shows, one alternative per kind of
// variable (kinds 5 and 6 are the 32-bit long and unsigned long).
using AlphaValue = std::variant<std::monostate, const double*, const float*, const int32_t*, const uint32_t*,
                                const int16_t*, const uint16_t*, const std::string*, const uint8_t*, std::string>;

struct PLENARA_API AlphaCell {
  int code = 0;       // kind in the low 9 bits, colour flags above
  int align = 0;      // 0 left, 1 centre, 2 right (lamps and buttons: 0 left, 2 right, else centred)
  int unitFormat = 0; // kind 1
  int width = 0;      // characters, 0 = free
  int decimals = 0;
  AlphaValue value;   // text kinds 10, 16, 24, 257 hold their text
  std::string units;  // empty: none
  int pressed = 0;    // buttons: 1 while pressed
  int buttonId = 0;   // buttons: the id posted with UM_ALPHA_BUTTON

  int Kind() const { return code & kAlphaKindMask; }
  bool IsText() const;    // drawn by DrawText
  bool IsLamp() const;
  bool IsButton() const { return code != kAlphaSeparator && Kind() == AK_BUTTON; }
  bool IsSeparator() const { return code == kAlphaSeparator; }

  // Cells as hosts make them.
  static AlphaCell Label(std::string text, int align = 0);  // kind 24
  static AlphaCell Title(std::string text, int align = 1);  // kind 257
  static AlphaCell Text(std::string text, int align = 0);   // kind 10
  static AlphaCell Double(const double* value, int unitFormat, int width, int decimals, std::string units = {},
                          int align = 2);
  static AlphaCell Number(int kind, AlphaValue value, int width, int decimals = 0, std::string units = {},
                          int align = 2);
  static AlphaCell Lamp(int kind, const uint8_t* value, int align = 1);
  static AlphaCell Button(std::string label, int id, int align = 1);
  static AlphaCell Separator();
  static AlphaCell Blank();
};

struct AlphaRow {
  std::vector<AlphaCell> cells;
};

struct AlphaGroup {
  int lines = 0;            // number of lines (rows) shown
  int charsPerLine = 0;
  std::vector<AlphaRow> rows;  // one per line
};

// The text a text or value cell shows ("?" for a no-data value; "" for a
// cell of another kind or one whose reference is not of its kind's type).
// `latitude` (radians) is used by the pressure conversion.
PLENARA_API std::string AlphaCellText(const AlphaCell& cell, double latitude);

// Lamps: true when the lamp shows green.
PLENARA_API bool AlphaLampGreen(const AlphaCell& cell);
