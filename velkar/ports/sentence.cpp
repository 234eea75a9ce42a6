#include "velkar/ports/sentence.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>

#include "platform/clock.h"

namespace Sentence {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Parses a number at the start of `text` (after blanks); returns the count of
// characters used, 0 when there is no number.
size_t ParseNumber(std::string_view text, double& out) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only digits or a point may follow: no "inf", "nan" or hexadecimal.
  if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return 0;
  // The usual form (digits with a fraction, no exponent, at most 15 digits)
  // is exact as a whole number divided by a power of ten; anything else goes
  // to the library's parser.
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                      1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  double v = 0;
  size_t j = i;
  uint64_t mantissa = 0;
  int digits = 0, fraction = 0;
  bool point = false;
  for (; j < text.size(); ++j) {
    char c = text[j];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const bool exponent = j < text.size() && (text[j] == 'e' || text[j] == 'E');
  if (digits == 0) return 0;
  if (!exponent && digits <= 15) {
    v = static_cast<double>(mantissa) / kPow10[fraction];
    out = negative ? -v : v;
    return j;
  }
  auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc()) {
    if (ec != std::errc::result_out_of_range) return 0;
    v = HUGE_VAL;
  }
  out = negative ? -v : v;
  return static_cast<size_t>(end - text.data());
}

}  // namespace

bool HasChecksumMark(std::string_view sentence) {
  size_t star = sentence.find('*');
  return star != std::string_view::npos && star > 0;
}

bool IsNMEAChecksumValid(std::string_view sentence) {
  size_t star = sentence.find('*');
  if (star == std::string_view::npos || star == 0 || star + 2 >= sentence.size()) return false;
  const unsigned sum = Platform::Text::NmeaChecksum(sentence.substr(1, star - 1));
  // Two hexadecimal digits of either case.
  const char* digits = sentence.data() + star + 1;
  unsigned given = 0;
  auto [end, ec] = std::from_chars(digits, digits + 2, given, 16);
  return ec == std::errc() && end == digits + 2 && given == sum;
}

bool PassesChecksum(std::string_view sentence, bool checksumSetting) {
  if (HasChecksumMark(sentence)) return IsNMEAChecksumValid(sentence);
  return !checksumSetting;
}

Pieces Split(std::string_view s, int lastPiece) {
  Pieces out;
  if (lastPiece >= kMaxPieces) lastPiece = kMaxPieces - 1;
  const char* d = s.data();
  const size_t n = s.size();
  size_t delim = 0;
  while (delim < n && d[delim] != ',') ++delim;
  if (delim == n) return out;
  // Commas while any comma is left; after the last one, "*", then CR, then
  // LF, each searched from the current delimiter on.
  const size_t lastComma = s.rfind(',');
  size_t begin = 0;
  while (true) {
    out.piece[out.count++] = std::string_view(d + begin, delim - begin);
    if (out.count > lastPiece) break;
    begin = delim + 1;
    size_t next = std::string_view::npos;
    if (delim < lastComma) {
      next = delim + 1;
      while (d[next] != ',') ++next;
    } else {
      for (char c : {'*', '\r', '\n'}) {
        next = s.find(c, delim + 1);
        if (next != std::string_view::npos) break;
      }
    }
    if (next == std::string_view::npos) break;
    delim = next;
  }
  return out;
}

int DataFieldCount(std::string_view s) {
  int n = 0;
  for (char c : s) {
    if (c == '*' || c == '\r' || c == '\n') break;
    if (c == ',') ++n;
  }
  return n;
}

std::optional<double> Num(std::string_view field) {
  double v = 0;
  size_t used = ParseNumber(field, v);
  if (used == 0) return std::nullopt;
  while (used < field.size() && IsBlank(field[used])) ++used;
  if (used != field.size()) return std::nullopt;
  return v;
}

bool IsNumeric(std::string_view field) { return Num(field).has_value(); }

double Value(std::string_view field) {
  double v = 0;
  return ParseNumber(field, v) ? v : 0.0;
}

int16_t Whole(double value) {
  if (!std::isfinite(value)) throw HandlerFailure{};
  double r = std::nearbyint(value);  // the default rounding mode: halves to even
  if (r < -32768.0 || r > 32767.0) throw HandlerFailure{};
  return static_cast<int16_t>(r);
}

double StrictValue(std::string_view field) {
  if (!IsNumeric(field)) throw HandlerFailure{};
  return Value(field);
}

int16_t StrictWhole(std::string_view field) { return Whole(StrictValue(field)); }

namespace {

// The local zone's offset and the local year, looked up once a minute (and
// whenever the clock is replaced or goes back): reading the local date and
// time in full for every sentence would cost more than handling it.
struct LocalCache {
  const Platform::Clock* clock = nullptr;
  qint64 at = 0;
  qint64 offsetMs = 0;
  int year = 0;
};

qint64 LocalMs(LocalCache& cache) {
  Platform::Clock& clock = Platform::GetClock();
  const qint64 ms = clock.EpochMs();
  if (&clock != cache.clock || ms < cache.at || ms - cache.at >= 60000) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toTimeZone(clock.Zone());
    cache.offsetMs = static_cast<qint64>(local.offsetFromUtc()) * 1000;
    cache.year = local.date().year();
    cache.clock = &clock;
    cache.at = ms;
  }
  return ms + cache.offsetMs;
}

LocalCache& Cache() {
  static LocalCache cache;
  return cache;
}

}  // namespace

double LocalClock() {
  qint64 local = LocalMs(Cache()) % 86400000;
  if (local < 0) local += 86400000;
  return static_cast<double>(local) / 1000.0;
}

int LocalYear() {
  LocalMs(Cache());
  return Cache().year;
}

int32_t WholeSecond(double clock) { return static_cast<int32_t>(std::nearbyint(clock)); }

int32_t AgeOf(int32_t second, double clock) {
  int32_t age = static_cast<int32_t>(std::nearbyint(clock - second + 86400.0)) % 86400;
  return age < 0 ? age + 86400 : age;
}

}  // namespace Sentence
