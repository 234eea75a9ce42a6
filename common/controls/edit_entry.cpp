/*
 * Decides what one typed character does to an angle, number or text field, without touching a
 * window. AngleChar, NumberChar and TextChar clamp the selection, edit a copy of the text and
 * return it with the new caret; a default Result means refused and carries no text. Ctrl+X and
 * Ctrl+V come back only as an action, and the cut and paste functions build the new text for them.
 * No state is kept between calls, so format, text and selection are passed in each time.
 */
#include "common/controls/edit_entry.h"

#include <algorithm>
#include <cctype>

#include "common/number_format.h"
#include "platform/vbnum.h"

namespace EditEntry {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The selection clamped to the text, start <= end.
void ClampSelection(std::string_view text, int& selStart, int& selEnd) {
  const int n = static_cast<int>(text.size());
  selStart = std::clamp(selStart, 0, n);
  selEnd = std::clamp(selEnd, 0, n);
  if (selEnd < selStart) std::swap(selStart, selEnd);
}

Result Show(std::string text, int caret) {
  Result r;
  r.action = Result::Changed;
  r.text = std::move(text);
  r.caret = caret;
  return r;
}

Result MoveTo(std::string_view text, int caret) {
  Result r;
  r.action = Result::Moved;
  r.text = std::string(text);
  r.caret = caret;
  return r;
}

Result Action(Result::Action action) {
  Result r;
  r.action = action;
  return r;
}

std::string Trim(std::string_view text) {
  // Only blanks are trimmed; tabs stay.
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return std::string(text.substr(b, e - b));
}

}  // namespace

// ---- Angle ----------------------------------------------------------------

bool IsAngleFieldPosition(const AngleField& field, int pos) {
  if (pos < 0 || pos >= static_cast<int>(field.templ.size())) return false;
  const char t = field.templ[static_cast<size_t>(pos)];
  // A hemisphere letter counts only as the last character; signs, points and other separators are
  // never stops for the caret.
  return IsDigit(t) || ((t == 'N' || t == 'E') && pos + 1 == static_cast<int>(field.templ.size()));
}

int NextAngleFieldPosition(const AngleField& field, int pos) {
  const int n = static_cast<int>(field.templ.size());
  for (int p = std::max(pos, 0); p < n; ++p)
    if (IsAngleFieldPosition(field, p)) return p;
  return n;
}

Result AngleChar(const AngleField& field, std::string_view text, int selStart, int selEnd, char ch) {
  const std::string& t = field.templ;
  const int n = static_cast<int>(t.size());
  if (ch == kCtrlX) return Action(Result::Cut);
  if (ch == kCtrlV) return Action(Result::Paste);
  // Positions index the template and the zero text alike, so without two texts of equal length
  // nothing can be typed.
  if (n == 0 || field.zero.size() != t.size()) return {};

  // The working text always has the template's layout.
  std::string w(text);
  ClampSelection(w, selStart, selEnd);
  int b = selStart;
  // A fully selected text, or one that does not have the template's length, is started afresh from
  // the zero angle at column 0.
  if ((selStart == 0 && selEnd >= n) || static_cast<int>(w.size()) != n) {
    w = field.zero;
    b = 0;
  } else if (selEnd - selStart > 1) {
    // A single selected character is not zeroed, as typing overwrites it anyway; a wider selection
    // would otherwise leave old digits behind the new one.
    for (int p = selStart; p < selEnd; ++p) w[static_cast<size_t>(p)] = field.zero[static_cast<size_t>(p)];
  }
  b = std::min(b, n);
  const bool sign = t[0] == '+';
  const char last = t.back();
  const int p0 = sign ? 1 : 0;
  const int k = static_cast<int>(field.mask.size());

  if (ch == kBackspace) {
    if (b < 1) return {};
    // Nothing is ever removed, since that would shift the layout: Backspace puts back the plus
    // sign, the default hemisphere or a 0.
    if (b == 1 && sign) {
      w[0] = '+';
      return Show(w, 0);
    }
    if (b == n && (last == 'N' || last == 'E')) {
      w[static_cast<size_t>(n - 1)] = field.hemisphereDefault;
      return Show(w, n - 1);
    }
    // Separators are stepped over: with the template 359.99 and the caret at 4, the point at 3 is
    // skipped and the digit at 2 becomes 0.
    int p = b - 1;
    while (p > 0 && !IsDigit(t[static_cast<size_t>(p)])) --p;
    w[static_cast<size_t>(p)] = '0';
    return Show(w, p);
  }
  if (ch == ' ') return MoveTo(w, NextAngleFieldPosition(field, b + 1));
  // A separator typed by hand jumps behind its next occurrence at or after the caret, so short
  // fields need not be filled up with zeros.
  if (ch == '"' || ch == '\'' || ch == '.') {
    const size_t at = t.find(ch, static_cast<size_t>(b));
    if (at == std::string::npos) return {};
    return MoveTo(w, NextAngleFieldPosition(field, static_cast<int>(at) + 1));
  }
  if (ch == '+' || ch == '-') {
    if (b != 0 || !sign) return {};
    w[0] = ch;
    return Show(w, 1);
  }
  if (IsDigit(ch)) {
    if (b >= n) return {};
    // This is the last degree digit. If it makes the degrees equal to the mask, all later digits
    // are zeroed at once: with mask 180, a 0 typed after 18 turns a following .45 into .00. The
    // general check further down would refuse the limit while those digits are not 0.
    if (k > 0 && b - p0 + 1 == k && b >= p0) {
      std::string lead = w.substr(static_cast<size_t>(p0), static_cast<size_t>(k));
      lead[static_cast<size_t>(b - p0)] = ch;
      if (lead == field.mask) {
        w[static_cast<size_t>(b)] = ch;
        int lastZeroed = b;
        for (int p = b + 1; p < n; ++p)
          if (IsDigit(t[static_cast<size_t>(p)])) {
            w[static_cast<size_t>(p)] = '0';
            lastZeroed = p;
          }
        return Show(w, NextAngleFieldPosition(field, lastZeroed + 1));
      }
    }
    const char tb = t[static_cast<size_t>(b)];
    if (!IsDigit(tb)) return {};
    // The template digit is the highest one its column takes. The second degree digit may exceed
    // it while the first is below its own limit: with the template 359, 29 is accepted and 39 is
    // not.
    if (ch > tb) {
      const char firstLimit = t[static_cast<size_t>(p0)];
      const bool underLimit = b - p0 == 1 && (firstLimit == '3' || firstLimit == '1') &&
                              w[static_cast<size_t>(p0)] < firstLimit;
      if (!underLimit) return {};
    }
    w[static_cast<size_t>(b)] = ch;
    // The degrees may reach the limit only with every later digit 0: a
    // leading digit that takes them past it (095 -> 195) clears the degree
    // digits after it (105), and a digit after the limit (90 -> 95) is refused.
    if (k > 0 && n >= p0 + k) {
      // Both strings have k digits, so comparing them as text orders them as numbers. With mask
      // 180, a 1 typed at the front of 095 gives 195, which is too large; both later degree digits
      // are zeroed and 100 remains.
      std::string lead = w.substr(static_cast<size_t>(p0), static_cast<size_t>(k));
      if (std::all_of(lead.begin(), lead.end(), IsDigit)) {
        if (lead > field.mask)
          for (int p = b + 1; p < p0 + k; ++p) w[static_cast<size_t>(p)] = lead[static_cast<size_t>(p - p0)] = '0';
        if (lead > field.mask) return {};
        if (lead == field.mask)
          for (int p = p0 + k; p < n; ++p)
            if (IsDigit(t[static_cast<size_t>(p)]) && w[static_cast<size_t>(p)] != '0') return {};
      }
    }
    return Show(w, NextAngleFieldPosition(field, b + 1));
  }
  // The hemisphere letter is taken at any caret position and in either case, but only for the
  // template's own axis: E or W where it ends in E, N or S where it ends in N. The unsigned cast
  // keeps toupper defined for characters above 127.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (((upper == 'E' || upper == 'W') && last == 'E') || ((upper == 'N' || upper == 'S') && last == 'N')) {
    w[static_cast<size_t>(n - 1)] = upper;
    return Show(w, n);
  }
  return {};
}

std::string AngleCutText(const AngleField& field, std::string_view text, int selStart, int selEnd) {
  std::string w(text);
  ClampSelection(w, selStart, selEnd);
  // Without the format's length the columns do not correspond, so the whole text is replaced by
  // the zero angle.
  if (w.size() != field.zero.size()) return field.zero;
  for (int p = selStart; p < selEnd; ++p) w[static_cast<size_t>(p)] = field.zero[static_cast<size_t>(p)];
  return w;
}

std::string AnglePasteText(std::string_view text, int selStart, int selEnd, std::string_view clip) {
  ClampSelection(text, selStart, selEnd);
  // Without a selection the clip overtypes from the caret, short of the last two characters. With
  // 10 characters, the caret at 3 and a clip of 4, the count is min(5, 4) = 4 and columns 3 to 6
  // are replaced.
  int count = selEnd > selStart ? selEnd - selStart : static_cast<int>(text.size()) - 2 - selStart;
  count = std::min(count, static_cast<int>(clip.size()));
  if (count <= 0) return {};
  std::string w(text.substr(0, static_cast<size_t>(selStart)));
  w += clip;
  w += text.substr(static_cast<size_t>(selStart + count));
  return w;
}

// ---- Number ---------------------------------------------------------------

double NumberOfText(std::string_view text) { return Vb::Val(text); }

bool IsOverflowText(std::string_view text) {
  const std::string t = Trim(text);
  // An empty or blank text is not an overflow marker.
  return !t.empty() && t.find_first_not_of('*') == std::string::npos;
}

std::string FormatNumberField(const NumberField& field, double value) {
  // A negative width would become a huge unsigned number, so it is raised to 0 first.
  std::string text = FormatNumber(value, static_cast<unsigned>(std::max(field.width, 0)), field.decimals,
                                  field.plusSign, field.leadingZeros);
  if (!field.suffix.empty()) text += field.suffix;
  return Trim(text);
}

Result NumberChar(const NumberField& field, std::string_view original, int selStart, int selEnd, char ch) {
  if (ch == kCtrlX) return Action(Result::Cut);
  if (ch == kCtrlV) return Action(Result::Paste);
  ClampSelection(original, selStart, selEnd);
  std::string s(original);
  // The selection is gone from the working copy before any rule runs. A refusal still keeps it,
  // because then the copy is not returned.
  s.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
  const bool deleted = selEnd > selStart;
  int c = selStart;
  // The integer part, sign included, fills columns 0 to i - 1 and the point of a full field stands
  // in column i: width 12 with 3 decimals gives i = 8.
  const int w = field.width, d = field.decimals, i = field.IntegerDigits();
  auto len = [&] { return static_cast<int>(s.size()); };
  auto at = [&](int p) { return p >= 0 && p < len() ? s[static_cast<size_t>(p)] : '\0'; };
  // Overtypes column p, or extends the text to reach it with zeros between: 5 put at column 4 of
  // "12" gives "12005".
  auto put = [&](int p, char v) {
    if (p < len())
      s[static_cast<size_t>(p)] = v;
    else {
      s.resize(static_cast<size_t>(p), '0');
      s.push_back(v);
    }
  };
  auto isSign = [](char v) { return v == '+' || v == '-'; };

  if (ch == ' ') {
    if (c >= w) return {};
    // One column to the right, and one more if that lands on the point; the text itself does not
    // change.
    ++c;
    if (d > 0 && at(c) == '.') ++c;
    return MoveTo(original, std::min(c, static_cast<int>(original.size())));
  }
  if (ch == '+' && !field.plusSign) return {};
  if (ch == '+' || ch == '-') {
    // A sign is taken only at column 0, and a minus only where negative values are allowed.
    if ((ch == '-' && !field.negativeAllowed) || c != 0) return {};
    // A sign that is there, or the sign column of a zero-padded field, is
    // overtyped; otherwise the sign goes in front of the digits.
    if (len() > 0 && (isSign(s[0]) || field.leadingZeros))
      s[0] = ch;
    else if (len() < w)
      s.insert(s.begin(), ch);
    else
      return {};
    return Show(s, 1);
  }
  if (ch == kBackspace) {
    if (c == 0) return deleted ? Show(s, 0) : Result{};
    // In a zero-padded field each column stays put, so the character becomes 0 and the point is
    // skipped: "0012.50" with the caret at 5 becomes "0010.50" with the caret at 3.
    if (field.leadingZeros) {
      int p = c - 1;
      if (d > 0 && at(p) == '.') --p;
      if (p < 0) return deleted ? Show(s, 0) : Result{};
      put(p, p == 0 && field.plusSign ? '+' : '0');
      return Show(s, p);
    }
    if (c == len()) {
      s.pop_back();
      return Show(s, len());
    }
    bool cutInteger = false;
    // Directly before the point the digit is replaced by 0 so that the integer part does not
    // vanish: "-5.25" with the caret at 2 becomes "-0.25". Where negatives are not allowed, "5.25"
    // with the caret at 1 becomes "0.25".
    if (field.negativeAllowed && c <= 2 && at(c) == '.') {
      --c;
      if (c == 1) s[1] = '0';
    } else if (!field.negativeAllowed && c <= 1 && at(c) == '.') {
      s[0] = '0';
      c = 0;
    } else if (field.plusSign && c == 1) {
      // The sign column of a plus format cannot be deleted; a minus there turns into a plus.
      s[0] = '+';
      cutInteger = true;
    } else {
      s.erase(static_cast<size_t>(c - 1), 1);
      --c;
      cutInteger = true;
    }
    // Deleting the point joins the decimals to the integer part, which may then be too long: with
    // i = 8, "12345678.123" would become an 11-digit integer and is cut back to "12345678".
    if (cutInteger && d > 0 && s.find('.') == std::string::npos && len() > i) s.resize(static_cast<size_t>(i));
    return Show(s, std::min(c, len()));
  }
  if (ch == '.') {
    if (d <= 0) return {};
    if (field.leadingZeros) {
      if (c < i) {
        // The digits left of the caret become the whole integer part, moved right against the
        // point. With width 8 and 2 decimals, "12000.00" with the caret at 2 becomes "00012.00",
        // and the caret goes to the first decimal.
        const int from = isSign(at(0)) ? 1 : 0;
        const std::string typed = c > from ? s.substr(static_cast<size_t>(from), static_cast<size_t>(c - from)) : "";
        std::string integer = s.substr(0, static_cast<size_t>(from));
        integer.append(static_cast<size_t>(std::max(i - from - static_cast<int>(typed.size()), 0)), '0');
        integer += typed;
        const std::string fraction = len() > i + 1 ? s.substr(static_cast<size_t>(i + 1)) : "";
        s = integer + "." + fraction;
        return Show(s, i + 1);
      }
      if (c == i) {
        put(i, '.');
        return Show(s, i + 1);
      }
      return {};
    }
    // A point typed in front of the digits makes them decimals behind a new 0: with 3 decimals,
    // "12.5" with the caret at 0 becomes "0.125". Digits beyond the allowed decimals are dropped.
    if (c == 0 || (c == 1 && field.plusSign)) {
      std::string head = s.substr(0, static_cast<size_t>(c));
      if (c == 1 && !isSign(head[0])) head = "+";
      std::string rest;
      for (size_t p = static_cast<size_t>(c); p < s.size(); ++p)
        if (s[p] != '.') rest.push_back(s[p]);
      rest.resize(std::min(rest.size(), static_cast<size_t>(d)));
      s = head + "0." + rest;
      return Show(s, c + 2);
    }
    // Typing the point where it already stands just steps over it, while a second point to the
    // right of the first is refused.
    if (at(c) == '.') return MoveTo(s, c + 1);
    const size_t point = s.find('.');
    if (point != std::string::npos && static_cast<int>(point) < c) return {};
    // The point overtypes the character at the caret, and a later point is removed so that one
    // remains: "123.45" with the caret at 1 becomes "1.345".
    put(c, '.');
    std::string fraction = s.substr(static_cast<size_t>(c + 1));
    fraction.erase(std::remove(fraction.begin(), fraction.end(), '.'), fraction.end());
    fraction.resize(std::min(fraction.size(), static_cast<size_t>(d)));
    s = s.substr(0, static_cast<size_t>(c + 1)) + fraction;
    return Show(s, c + 1);
  }
  if (IsDigit(ch)) {
    // The sign column is never given to a digit: a missing sign is inserted and the digit goes to
    // column 1.
    if (field.plusSign && c == 0) {
      if (!isSign(at(0))) s.insert(s.begin(), '+');
      c = 1;
    }
    if (c >= w) return {};
    if (field.leadingZeros) {
      put(c, ch);
      ++c;
      // After the last integer column the point is written and passed, so typing runs straight on
      // into the decimals.
      if (d > 0 && c == i) {
        put(i, '.');
        ++c;
      }
    } else if (d == 0) {
      put(c, ch);
      ++c;
    } else {
      const size_t point = s.find('.');
      if (point == std::string::npos) {
        // Without a point yet, the columns from i on are reserved for the point and the decimals.
        if (c >= i) return {};
        put(c, ch);
        ++c;
      } else if (c < static_cast<int>(point)) {
        s[static_cast<size_t>(c)] = ch;
        ++c;
      } else if (c > static_cast<int>(point)) {
        // With 3 decimals and the point at 1, columns 2 to 4 can be typed and column 5 is refused.
        if (c - static_cast<int>(point) > d) return {};
        put(c, ch);
        ++c;
      } else {
        // On the point the digit joins the integer part, while that part
        // has room for it.
        const int digits = c - (isSign(at(0)) ? 1 : 0);
        // A sign uses up one integer column: with i = 8, "-1234567.5" takes no further integer
        // digit, while an unsigned number may have 8.
        if (digits >= i - (isSign(at(0)) ? 1 : 0) || len() >= w) return {};
        s.insert(static_cast<size_t>(c), 1, ch);
        ++c;
      }
    }
    // The limits apply to the value as it stands after this digit, unfinished entries included.
    // Sign, point and Backspace have returned earlier and are not tested.
    const double value = NumberOfText(s);
    if ((field.maximumCheck && value > field.maximum) || (field.minimumCheck && value < field.minimum)) return {};
    return Show(s, c);
  }
  return {};
}

std::string NumberCutText(const NumberField& field, std::string_view text, int selStart, int selEnd) {
  ClampSelection(text, selStart, selEnd);
  const std::string zero = field.leadingZeros ? FormatNumber(0, static_cast<unsigned>(std::max(field.width, 0)),
                                                             field.decimals, field.plusSign, true)
                                              : std::string(field.plusSign ? "+0" : "0");
  // Cutting everything leaves a valid zero with its suffix, not an empty field.
  if (selStart == 0 && selEnd >= static_cast<int>(text.size())) return zero + field.suffix;
  std::string s(text);
  if (field.leadingZeros) {
    // Padded fields keep their length: each cut column takes the character of the zero text, or a
    // blank where that text is shorter.
    for (int p = selStart; p < selEnd; ++p)
      s[static_cast<size_t>(p)] = static_cast<size_t>(p) < zero.size() ? zero[static_cast<size_t>(p)] : ' ';
    return s;
  }
  s.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
  if (s.empty()) return zero + field.suffix;
  // What is left must still read as a number in the format, so ".5" becomes "+0.5" when the plus
  // sign is shown.
  if (field.plusSign && s[0] != '+' && s[0] != '-') s.insert(0, s[0] == '.' ? "+0" : "+");
  if (field.decimals > 0) {
    const size_t start = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (start < s.size() && s[start] == '.') s.insert(start, "0");
    // As with Backspace, decimals that lost their point are cut off where they exceed the integer
    // part.
    if (s.find('.') == std::string::npos && static_cast<int>(s.size()) > field.IntegerDigits())
      s.resize(static_cast<size_t>(std::max(field.IntegerDigits(), 0)));
  }
  return s;
}

std::string NumberPasteText(const NumberField& field, std::string_view text, int selStart, int selEnd,
                            std::string_view clip) {
  ClampSelection(text, selStart, selEnd);
  std::string s(text);
  if (field.leadingZeros) {
    // Padded fields are overtyped: without a selection the clip may run from the caret to the
    // field width, and a shorter text is first filled up with blanks.
    if (selEnd == selStart) selEnd = std::max(field.width, selStart);
    const size_t count = std::min(clip.size(), static_cast<size_t>(selEnd - selStart));
    if (s.size() < static_cast<size_t>(selStart) + count) s.resize(static_cast<size_t>(selStart) + count, ' ');
    s.replace(static_cast<size_t>(selStart), count, clip.substr(0, count));
    return s;
  }
  s.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
  // Other fields insert, limited to the free width: with width 12 and 10 characters left, the
  // first 2 of the clip go in.
  const size_t room = static_cast<size_t>(std::max(field.width - static_cast<int>(s.size()), 0));
  s.insert(static_cast<size_t>(selStart), clip.substr(0, std::min(room, clip.size())));
  return s;
}

// ---- Text -----------------------------------------------------------------

bool IsTextCharAllowed(int classes, char ch) {
  // One matching class is enough to accept a character. The unsigned form is needed for isalpha,
  // which is undefined for negative values.
  const unsigned char u = static_cast<unsigned char>(ch);
  const bool printable = u >= '!' && u <= '~';
  if ((classes & TEXT_PRINTABLE) && printable) return true;
  // The file name class takes precedence over the path class. A path also accepts blanks, the
  // backslash, the colon and characters above 127.
  if (classes & TEXT_FILE_NAME) {
    if (printable && std::string_view("\\/:*?\"<>|").find(ch) == std::string_view::npos) return true;
  } else if (classes & TEXT_PATH) {
    if (u >= ' ' && u != 0x7F && std::string_view("/*?\"<>|").find(ch) == std::string_view::npos) return true;
  }
  if ((classes & TEXT_LETTERS) && std::isalpha(u) && u < 0x80) return true;
  if ((classes & TEXT_DIGITS) && IsDigit(ch)) return true;
  if ((classes & TEXT_SPACE) && ch == ' ') return true;
  return false;
}

char EnteredTextChar(int classes, char ch) {
  if (!IsTextCharAllowed(classes, ch)) return 0;
  if ((classes & TEXT_UPPER_CASE) && ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
  return ch;
}

Result TextChar(int classes, int maxLength, std::string_view original, int selStart, int selEnd, char ch) {
  if (ch == kCtrlX) return Action(Result::Cut);
  if (ch == kCtrlV) return Action(Result::Paste);
  ClampSelection(original, selStart, selEnd);
  std::string s(original);
  s.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
  int c = selStart;
  if (ch == kBackspace) {
    // With a selection, Backspace removes just that; otherwise it removes the character before the
    // caret.
    if (c > 0 && selEnd == selStart) s.erase(static_cast<size_t>(--c), 1);
    return Show(s, c);
  }
  const char entered = EnteredTextChar(classes, ch);
  // A refused character still returns the text without its selection, so typing over a selection
  // deletes it either way.
  if (entered == 0 || c >= maxLength) return Show(s, c);
  if (c < static_cast<int>(s.size()))
    s[static_cast<size_t>(c)] = entered;
  else
    s.push_back(entered);
  ++c;
  Result r = Show(s, c);
  // Set when the caret reaches the end of the field: with a maximum of 3, the third character sets
  // it.
  r.finished = c == maxLength;
  return r;
}

std::string TextPasteText(int classes, int maxLength, std::string_view text, int selStart, int selEnd,
                          std::string_view clip, int* caret) {
  ClampSelection(text, selStart, selEnd);
  std::string s(text);
  s.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
  std::string insert;
  for (char ch : clip) {
    // Only accepted characters use up room, so refused ones in the clip are skipped without
    // shortening the result. Unlike typing, pasting moves the following text to the right.
    if (static_cast<int>(s.size() + insert.size()) >= maxLength) break;
    if (const char entered = EnteredTextChar(classes, ch)) insert.push_back(entered);
  }
  s.insert(static_cast<size_t>(selStart), insert);
  if (caret) *caret = selStart + static_cast<int>(insert.size());
  return s;
}

}  // namespace EditEntry
