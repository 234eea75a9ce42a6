// The typing rules of the edits as plain functions on (text, selection,
// character), so that they can be tested without a window. Texts are
// Windows-1252; a selection is [start, end) in characters.
#pragma once

#include <string>
#include <string_view>

namespace EditEntry {

inline constexpr char kBackspace = '\b';
inline constexpr char kCtrlX = '\x18';
inline constexpr char kCtrlV = '\x16';

// What a typed character does to a field.
struct Result {
  enum Action { Refused, Changed, Moved, Cut, Paste };
  Action action = Refused;
  std::string text;  // the text to show (Changed, Moved)
  int caret = 0;
  bool finished = false;  // the text edit reached its maximum length
};

// The masked overtype entry of the angle edit. `templ` is the widest text of
// the angle's format, `mask` the digits of the value just above its limit
// (90, 180, 360...), `zero` the zero angle's text in the same format and
// `hemisphereDefault` the letter Backspace puts back at the end.
struct AngleField {
  std::string templ;
  std::string mask;
  std::string zero;
  char hemisphereDefault = 'N';
};
bool IsAngleFieldPosition(const AngleField& field, int pos);
// The first field position at or after `pos` (the text length when none).
int NextAngleFieldPosition(const AngleField& field, int pos);
Result AngleChar(const AngleField& field, std::string_view text, int selStart, int selEnd, char ch);
// The text left by cutting [selStart, selEnd): the zero angle's characters in
// place of the cut ones.
std::string AngleCutText(const AngleField& field, std::string_view text, int selStart, int selEnd);
// The text after pasting `clip`; empty when nothing is replaced.
std::string AnglePasteText(std::string_view text, int selStart, int selEnd, std::string_view clip);

// The number edit's format.
struct NumberField {
  int width = 12;
  int decimals = 3;
  bool plusSign = false;
  bool negativeAllowed = true;
  bool leadingZeros = false;
  bool minimumCheck = false;
  bool maximumCheck = false;
  double minimum = 0;
  double maximum = 0;
  std::string suffix;
  int IntegerDigits() const { return width - decimals - 1; }
};
// The leading number of a field's text ("n/a" and other words read 0).
double NumberOfText(std::string_view text);
// True for the marker of a value too wide for its field (all asterisks).
bool IsOverflowText(std::string_view text);
// The shown text of a value: FormatNumber with the suffix, trimmed.
std::string FormatNumberField(const NumberField& field, double value);
Result NumberChar(const NumberField& field, std::string_view text, int selStart, int selEnd, char ch);
// The text after cutting [selStart, selEnd); `everything` when the whole text was selected.
std::string NumberCutText(const NumberField& field, std::string_view text, int selStart, int selEnd);
// The text after pasting `clip` (before it is formatted again).
std::string NumberPasteText(const NumberField& field, std::string_view text, int selStart, int selEnd,
                            std::string_view clip);

// The text edit's character classes.
enum TextClasses {
  TEXT_LETTERS = 1,
  TEXT_DIGITS = 2,
  TEXT_SPACE = 4,
  TEXT_FILE_NAME = 8,
  TEXT_PATH = 16,
  TEXT_PRINTABLE = 32,
  TEXT_UPPER_CASE = 64,
};
bool IsTextCharAllowed(int classes, char ch);
// The character as it is entered (upper case with bit 64), or 0 when refused.
char EnteredTextChar(int classes, char ch);
Result TextChar(int classes, int maxLength, std::string_view text, int selStart, int selEnd, char ch);
// The text after pasting: the allowed characters of `clip` inserted at the
// selection, up to the maximum length; `caret` gets the position after them.
std::string TextPasteText(int classes, int maxLength, std::string_view text, int selStart, int selEnd,
                          std::string_view clip, int* caret);

}  // namespace EditEntry
