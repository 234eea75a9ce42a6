// The typing rules of the integer edit as plain functions on (text,
// selection, key): the number is typed over in place within its width, a
// sign only at the front, and a minimum or maximum undoes the digit that
// passes it.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/controls/edit_entry.h"

namespace EditEntry {

// The largest int32 stands for "no value" ("n/a").
inline constexpr int32_t kNoInteger = INT32_MAX;

struct IntegerField {
  int width = 5;
  bool plusSign = false;
  bool negativeAllowed = true;
  bool leadingZeros = false;
  bool minimumCheck = false;
  bool maximumCheck = false;
  int32_t minimum = 0;
  int32_t maximum = 0;
  std::string suffix;
};

// The leading integer of a text (blanks first; "n/a" and other words read 0),
// clamped to int32.
int32_t IntegerOfText(std::string_view text);
// The shown text: "n/a" for no value, else FormatInteger and the suffix, trimmed.
std::string IntegerFieldText(const IntegerField& field, int32_t value);
// A key on the text with the selection [selStart, selEnd): Backspace (8),
// Space, "+", "-" and digits. The selection goes first; Backspace on a
// selection only removes it.
Result IntegerChar(const IntegerField& field, std::string_view text, int selStart, int selEnd, char ch);
// The text after cutting [selStart, selEnd).
std::string IntegerCutText(std::string_view text, int selStart, int selEnd);
// The text after pasting `clip` over the selection, kept to the width.
std::string IntegerPasteText(const IntegerField& field, std::string_view text, int selStart, int selEnd,
                             std::string_view clip);

}  // namespace EditEntry
