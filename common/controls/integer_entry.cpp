/*
 * Turns a text, a selection and a key or clipboard string into the next text of an integer field,
 * holding no state of its own. IntegerChar handles one key, checking a typed digit against the
 * bounds through IntegerOfText; cutting and pasting are plain string edits that check no digits,
 * so the caller reads the result back as a number.
 */
#include "common/controls/integer_entry.h"

#include <algorithm>
#include <cctype>

#include "common/number_format.h"

namespace EditEntry {

namespace {

// Strips spaces only, not tabs; a text of nothing but spaces gives an empty string.
std::string Trimmed(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  return std::string(text.substr(a, b - a));
}

bool IsSign(char c) { return c == '+' || c == '-'; }

// Whether the field's bounds let the text's value stand.
bool WithinBounds(const IntegerField& field, std::string_view text) {
  const int32_t v = IntegerOfText(text);
  if (field.maximumCheck && v > field.maximum) return false;
  if (field.minimumCheck && v < field.minimum) return false;
  return true;
}

}  // namespace

int32_t IntegerOfText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // Either sign is consumed, but only one: "-" alone reads 0, and so does "--5".
  if (i < text.size() && IsSign(text[i])) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + (text[i] - '0');
    // Stopping here keeps v far from overflowing: "-5000000000" leaves the loop at 5000000000 and
    // is then clamped to -2147483648.
    if (v > 1LL << 32) break;  // past every int32 already
  }
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

std::string IntegerFieldText(const IntegerField& field, int32_t value) {
  if (value == kNoInteger) return "n/a";
  return Trimmed(FormatInteger(value, field.width, field.plusSign, field.leadingZeros) + field.suffix);
}

Result IntegerChar(const IntegerField& field, std::string_view original, int selStart, int selEnd, char ch) {
  std::string text(original);
  const int size0 = static_cast<int>(text.size());
  selStart = std::clamp(selStart, 0, size0);
  // The lower limit is the clamped start, so the length erased below is never negative.
  selEnd = std::clamp(selEnd, selStart, size0);
  int caret = selStart;
  const bool hadSelection = selEnd > selStart;
  // Once a selection is gone the result counts as Changed, even if the key itself is not taken.
  // That is why the branches below return early only when there was no selection.
  if (hadSelection) text.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
  const int size = static_cast<int>(text.size());
  Result r;
  r.action = Result::Changed;

  if (ch == kBackspace) {
    if (!hadSelection) {
      if (caret <= 0) return {};
      if (field.leadingZeros) {
        // With leading zeros the length stays the same: Backspace after "00123" gives "00120" with
        // the caret before the last place.
        text[static_cast<size_t>(caret - 1)] = (caret == 1 && field.plusSign) ? '+' : '0';
      } else if (caret == size) {
        text.pop_back();
      } else if (caret == 1 && field.plusSign) {
        // The first place is kept for a sign, so "-12" becomes "+12" instead of losing a
        // character.
        text[0] = '+';
      } else {
        text.erase(static_cast<size_t>(caret - 1), 1);
      }
      --caret;
    }
  } else if (ch == ' ') {
    // Space only steps the caret to the right, and no further than the width or the end of the
    // text.
    if (caret < std::min(size, field.width)) ++caret;
    r.action = hadSelection ? Result::Changed : Result::Moved;
  } else if (ch == '+' || ch == '-') {
    if (caret != 0 || (ch == '+' && !field.plusSign) || (ch == '-' && !field.negativeAllowed)) {
      if (!hadSelection) return {};
    } else if (!text.empty() && (IsSign(text[0]) || text[0] == ' ')) {
      // A sign or blank in front is replaced, so "+12" becomes "-12" and never "-+12".
      text[0] = ch;
      caret = 1;
    } else if (size < field.width) {
      text.insert(text.begin(), ch);
      caret = 1;
    } else if (!hadSelection) {
      return {};
    }
  } else if (std::isdigit(static_cast<unsigned char>(ch))) {
    // Taken after the selection was removed, so undoing a digit does not bring the selection back.
    const std::string before = text;
    const int caretBefore = caret;
    if (field.plusSign && caret == 0) {
      if (text.empty() || !IsSign(text[0])) text.insert(text.begin(), '+');
      caret = 1;
    }
    const int n = static_cast<int>(text.size());
    if (caret >= field.width || (caret >= n && n >= field.width)) {
      text = before;
      caret = caretBefore;
      if (!hadSelection) return {};
    } else {
      // Inside the text a digit overwrites: "123" with the caret at 1 and a typed 9 gives "193",
      // caret 2.
      if (caret < n)
        text[static_cast<size_t>(caret)] = ch;
      else
        text.push_back(ch);
      ++caret;
      // With a maximum of 100, typing 5 after "10" makes 105, so the text goes back to "10". A
      // plus sign put in just above is undone with it.
      if (!WithinBounds(field, text)) {
        text = before;
        caret = caretBefore;
        if (!hadSelection) return {};
      }
    }
  } else {
    if (!hadSelection) return {};
  }
  r.text = text;
  r.caret = caret;
  return r;
}

std::string IntegerCutText(std::string_view text, int selStart, int selEnd) {
  std::string out(text);
  const int n = static_cast<int>(out.size());
  selStart = std::clamp(selStart, 0, n);
  // A reversed range such as 4 to 2 becomes empty, and the text comes back unchanged.
  selEnd = std::clamp(selEnd, selStart, n);
  out.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
  return out;
}

std::string IntegerPasteText(const IntegerField& field, std::string_view text, int selStart, int selEnd,
                             std::string_view clip) {
  std::string out = IntegerCutText(text, selStart, selEnd);
  const size_t at = static_cast<size_t>(std::clamp(selStart, 0, static_cast<int>(out.size())));
  out.insert(at, Trimmed(clip));
  // What is pushed past the width falls off the end: "99" pasted at 1 into "12345" with width 5
  // gives "1992345", cut to "19923".
  if (field.width > 0 && out.size() > static_cast<size_t>(field.width)) out.resize(static_cast<size_t>(field.width));
  return out;
}

}  // namespace EditEntry
