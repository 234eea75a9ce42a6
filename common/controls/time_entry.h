// The typing rules of the time-of-day edit as plain functions: the text is
// always complete ("12:34:56"), typed over in place, with separators at
// positions 2, 5 and 8.
#pragma once

#include <string>
#include <string_view>

#include "common/controls/edit_entry.h"

namespace EditEntry {

// The text length of a time format: 5 (hh:mm), 8 (with seconds), 12 (with milliseconds).
int TimeTextLength(int format);
// "00:00", "00:00:00" or "00:00:00.000" cut to `length`.
std::string TimeZeroText(int length);
// The shown text of seconds of the day in a text of `length`.
std::string TimeText(double seconds, int length);
// A typed character (Backspace 8; digits, Space, ":" and ".") on the text
// with the selection [selStart, selEnd).
Result TimeChar(std::string_view text, int length, int selStart, int selEnd, char ch);
// The text after cutting [selStart, selEnd): the zero text's characters in their place.
std::string TimeCutText(std::string_view text, int length, int selStart, int selEnd);
// The text after pasting `clip` over the selection, or from the caret as far
// as the text length allows (before it is read and shown again).
std::string TimePasteText(std::string_view text, int length, int selStart, std::string_view clip);

}  // namespace EditEntry
