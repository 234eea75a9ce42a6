/*
 * Computes the next text and caret for an edit of a fixed-length time, without touching a window.
 * The editing functions first bring the text to the given length, so that indexes stay valid, and
 * then overwrite characters in place. TimeChar also checks each typed digit, keeping hours below
 * 24 and minutes and seconds below 60, while a paste is taken as it comes and left for the caller
 * to parse.
 */
#include "common/controls/time_entry.h"

#include <algorithm>

#include "common/clock_functions.h"

namespace EditEntry {

namespace {

bool IsSeparator(int pos) { return pos == 2 || pos == 5 || pos == 8; }
char Digit(std::string_view text, int pos) { return pos < static_cast<int>(text.size()) ? text[pos] : '0'; }

}  // namespace

int TimeTextLength(int format) {
  // Formats 2 and 3 both give 12. 16 would give 5, so the caller resolves the clock preference
  // first.
  switch (format % 4) {
    case 0: return 5;
    case 1: return 8;
    default: return 12;
  }
}

std::string TimeZeroText(int length) {
  return std::string("00:00:00.000").substr(0, static_cast<size_t>(std::clamp(length, 0, 12)));
}

std::string TimeText(double seconds, int length) {
  const int format = length <= 5 ? 0 : length <= 8 ? 1 : 2;
  return FormatSecondsOfDay(seconds, format).substr(0, static_cast<size_t>(length));
}

Result TimeChar(std::string_view original, int length, int selStart, int selEnd, char ch) {
  std::string text(original);
  text.resize(static_cast<size_t>(length), '0');
  const std::string zero = TimeZeroText(length);
  int caret = std::clamp(selStart, 0, length);
  selEnd = std::clamp(selEnd, caret, length);
  Result r;
  r.action = Result::Changed;
  // A selection is cleared to the zero text first.
  if (caret == 0 && selEnd == length && length > 0) {
    text = zero;
  } else if (selEnd - caret > 1) {
    // A single selected character is left alone, as the typed one replaces it. With [3, 8)
    // selected in 12:34:56 the text becomes 12:00:00, and a typed 4 then gives 12:40:00.
    text.replace(static_cast<size_t>(caret), static_cast<size_t>(selEnd - caret), zero, static_cast<size_t>(caret),
                 static_cast<size_t>(selEnd - caret));
  }
  const auto done = [&](int pos) {
    r.text = text;
    r.caret = std::clamp(pos, 0, length);
    return r;
  };
  if (ch == kBackspace) {
    if (caret == 0) return done(0);
    --caret;
    // Steps over the separator: from 3 in 12:34:56 the caret goes to 1 and the text becomes
    // 10:34:56.
    if (IsSeparator(caret) && caret > 0) --caret;
    text[caret] = '0';
    return done(caret);
  }
  if (ch == ' ') {
    if (caret == 1 || caret == 2) return done(3);
    if (caret == 4 || caret == 5) return done(6);
    if (caret == 7 || caret == 8) return done(9);
    return done(caret + 1);
  }
  if (ch == '.') return done(length == 12 ? 9 : caret);
  // From the end of the minutes to the seconds where there are any, otherwise to the minutes.
  if (ch == ':') return done(length >= 8 && caret >= 4 && caret <= 6 ? 6 : 3);
  if (ch < '0' || ch > '9' || caret >= length) {
    r.action = Result::Refused;
    return done(caret);
  }
  const int d = ch - '0';
  switch (caret) {
    case 0:
      if (d > 2) break;
      text[0] = ch;
      // Keeps the hour in range: 2 typed over the 1 of 19:30 gives 23:30, not 29:30.
      if (d == 2 && Digit(text, 1) > '3') text[1] = '3';
      return done(1);
    case 1:
      if ((Digit(text, 0) - '0') * 10 + d >= 24) break;
      text[1] = ch;
      return done(3);
    case 3:
    case 6:
      if (d > 5) break;
      text[caret] = ch;
      return done(caret + 1);
    case 4:
    case 7:
      text[caret] = ch;
      return done(caret + 2);
    case 2:
    case 5:
    // A digit typed on a separator is dropped and the caret moves past it.
    case 8: return done(caret + 1);
    default: text[caret] = ch; return done(caret + 1);
  }
  r.action = Result::Refused;
  return done(caret);
}

std::string TimeCutText(std::string_view original, int length, int selStart, int selEnd) {
  std::string text(original);
  text.resize(static_cast<size_t>(length), '0');
  const std::string zero = TimeZeroText(length);
  selStart = std::clamp(selStart, 0, length);
  selEnd = std::clamp(selEnd, selStart, length);
  // The zero text has its separators at the same positions, so they survive the cut.
  for (int i = selStart; i < selEnd; ++i) text[i] = zero[i];
  return text;
}

std::string TimePasteText(std::string_view original, int length, int selStart, std::string_view clip) {
  std::string text(original);
  text.resize(static_cast<size_t>(length), '0');
  selStart = std::clamp(selStart, 0, length);
  // A clip that runs past the end is cut: 1234 pasted at 6 in 12:34:56 gives 12:34:12.
  const size_t n = std::min(clip.size(), static_cast<size_t>(length - selStart));
  text.replace(static_cast<size_t>(selStart), n, clip.substr(0, n));
  return text;
}

}  // namespace EditEntry
