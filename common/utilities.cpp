/*
 * Gathers independent helpers that share little but a few calendar and text functions. The
 * calendar part works on a day of the year and a year: GetLocalClock takes one clock reading and
 * derives the day of the year first, since the weekday and the running seconds are computed from
 * it. CCsvLine holds the unread rest of a line, and each read removes what it took from the front,
 * so fields come in order and can't be read twice. Its end flag is raised only by a read that
 * finds the line already empty, not by the one that takes the last field.
 */
#include "common/utilities.h"

#include "common/settings.h"
#include "platform/text.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Indexed by month - 1: the days before that month in a common year. February's leap day is added
// by the callers.
constexpr int kDaysBefore[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Division rounding toward minus infinity, so the calendar formulas hold
// for years before 1 as well.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// For a positive b the result lies in 0 to b - 1, where % could be negative: -1 with 7 gives 6.
long long FloorMod(long long a, long long b) { return a - FloorDiv(a, b) * b; }

// Leap days from year 1 to the end of year - 1.
long long LeapDaysBefore(int year) {
  const long long y = static_cast<long long>(year) - 1;
  // For 2000, y is 1999 and the sum is 499 - 19 + 4 = 484; the leap day of 2000 itself is not in
  // it.
  return FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

// The result is built apart from the text, so inserted characters are not searched again. `from`
// must not be empty, or the search would never advance.
void Replace(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out.append(to);
    start = at + from.size();
  }
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

}  // namespace

void UpdateStatistics(double value, StatisticsRecord& r) {
  // A record with a zero count or a cleared `started` begins anew. The first value seeds both
  // extremes; starting from 0 would leave a false minimum for a series of positive values.
  if (r.count == 0 || !r.started) {
    r.minimum = r.maximum = value;
    r.sum = r.sumOfSquares = 0;
    r.count = 0;
    r.started = 1;
  }
  r.sum += value;
  r.count += 1;
  r.sumOfSquares += value * value;
  r.mean = r.sum / r.count;
  if (r.count > 1) r.deviation = std::sqrt(std::max(0.0, r.sumOfSquares / (r.count - 1) - r.mean * r.mean));
  if (value < r.minimum) r.minimum = value;
  if (value > r.maximum) r.maximum = value;
}

void GetRangeBearing(double easting1, double northing1, double easting2, double northing2, double* bearing,
                     double* range) {
  const double dE = easting2 - easting1;
  const double dN = northing2 - northing1;
  if (bearing) {
    if (dE == 0 && dN == 0) {
      *bearing = 0;
    } else {
      *bearing = std::atan2(dE, dN);
      // With east as the first argument, atan2 gives the angle clockwise from north in -pi to pi,
      // and the negative half is moved up: due west is -pi/2 and becomes 3 pi/2.
      if (*bearing < 0) *bearing += kTwoPi;
    }
  }
  if (range) *range = std::hypot(dE, dN);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int GetDaysInMonth(int month, int year) {
  // A month outside 1 to 12 has 0 days, so a check of the day against this result rejects it as
  // well.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDaysIn[month - 1];
}

int GetDayOfYear(int day, int month, int year) {
  // The month is forced into range to keep the table index valid; the day is taken as given. 1
  // March of a leap year is 59 + 1 + 1 = 61.
  if (month < 1) month = 1;
  if (month > 12) month = 12;
  return kDaysBefore[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0) + day;
}

int GetDayOfWeek(int dayOfYear, int year) {
  // The constant lines the count up so that remainder 0 is a Monday. 1 January 2000: 730000 + 1 +
  // 484 - 730480 = 5, and 5 + 1 = 6, a Saturday.
  const long long days = 365LL * year + dayOfYear + LeapDaysBefore(year) - 730480;
  return static_cast<int>(FloorMod(days, 7)) + 1;
}

double GetSecondsOfDay(int hour, int minute, int second, int millisecond) {
  return hour * 3600.0 + minute * 60.0 + second + millisecond * 0.001;
}

double GetSecondsSinceEpoch(int dayOfYear, int year, double secondsOfDay) {
  // 1 January 2000 has 484 leap days before it, so the first term is -1 day and the others are 0:
  // the count reaches 0 one day later. Whole 365-day years and leap days are added separately.
  return static_cast<double>(LeapDaysBefore(year) - 485) * 86400.0 + (year - 2000) * 31536000.0 +
         (dayOfYear - 1) * 86400.0 + secondsOfDay;
}

LocalClock GetLocalClock() {
  const Platform::Clock& clock = Platform::GetClock();
  // Date, time and zone data all come from this one instant; reading the clock again could
  // straddle midnight or a change of summer time.
  const QDateTime now = clock.LocalNow();
  const QDate date = now.date();
  const QTime time = now.time();
  LocalClock c;
  c.hour = time.hour();
  c.minute = time.minute();
  c.second = time.second();
  c.millisecond = time.msec();
  c.day = date.day();
  c.month = date.month();
  c.year = date.year();
  c.leapYear = IsLeapYear(c.year);
  c.dayOfYear = GetDayOfYear(c.day, c.month, c.year);
  c.dayOfWeek = GetDayOfWeek(c.dayOfYear, c.year);
  c.secondsOfDay = GetSecondsOfDay(c.hour, c.minute, c.second, c.millisecond);
  c.runningSeconds = GetSecondsSinceEpoch(c.dayOfYear, c.year, c.secondsOfDay);
  const QTimeZone zone = clock.Zone();
  const bool summerTime = zone.isDaylightTime(now);
  c.daylightOffset = summerTime ? -60 : 0;
  // Qt gives seconds east of UTC, so the sign is turned. The offset includes summer time: a zone
  // at UTC+1 gives -60 in winter and -120 in summer, and daylightOffset must not be added again.
  c.timeZoneBias = -zone.offsetFromUtc(now) / 60;
  c.timeZoneName = zone.abbreviation(now).left(32).toStdString();
  return c;
}

double GetLocalSeconds() { return GetLocalClock().runningSeconds; }

double GetElapsedSeconds() {
  using namespace std::chrono;
  // The start is fixed by the first call, which therefore returns about 0; only differences
  // between results mean anything.
  static const steady_clock::time_point start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

// Keeps its own copy of the text and clears the end flag, so one object can serve line after line.
void CCsvLine::SetLine(std::string_view text) {
  m_line = std::string(text);
  CheckNmeaChecksum();
  m_end = false;
}

void CCsvLine::CheckNmeaChecksum() {
  // The line ends must go first, because the star is looked for at a fixed distance from the end.
  std::erase_if(m_line, [](char c) { return c == '\r' || c == '\n'; });
  m_checksumValid = false;
  const size_t n = m_line.size();
  // In "$AB*03" the size is 6, the star stands at 3 and the checksum covers the 2 characters
  // between "$" and "*". The shortest form that fits is "$*hh".
  if (n >= 4 && m_line.front() == '$' && m_line[n - 3] == '*') {
    char expected[8];
    std::snprintf(expected, sizeof expected, "*%02X",
                  Platform::Text::NmeaChecksum(std::string_view(m_line).substr(1, n - 4)));
    // The comparison is with upper-case digits, so lower-case ones don't match. The checksum is
    // cut off even when it is wrong; ChecksumValid tells the difference, and it is also false for
    // a line without one.
    m_checksumValid = m_line.compare(n - 3, 3, expected) == 0;
    m_line.erase(n - 3);
  }
}

std::string CCsvLine::NextField() {
  const size_t start = m_line.find_first_not_of(' ');
  m_line.erase(0, start == std::string::npos ? m_line.size() : start);
  // An empty field between two commas also returns "", but without the end flag, so callers need
  // End() to tell the two apart.
  if (m_line.empty()) {
    m_end = true;
    return "";
  }
  std::string field;
  // Commas inside quotes belong to the field. Anything between the closing quote and the next
  // comma is dropped, and an unclosed quote takes the rest of the line.
  if (m_line.front() == '"') {
    const size_t close = m_line.find('"', 1);
    field = m_line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    m_line.erase(0, close == std::string::npos ? m_line.size() : close + 1);
    const size_t comma = m_line.find(',');
    m_line.erase(0, comma == std::string::npos ? m_line.size() : comma);
  } else {
    const size_t comma = m_line.find(',');
    field = m_line.substr(0, comma);
    m_line.erase(0, comma == std::string::npos ? m_line.size() : comma);
  }
  if (!m_line.empty() && m_line.front() == ',') m_line.erase(0, 1);
  while (!m_line.empty() && m_line.back() == ' ') m_line.pop_back();
  // The markers are replaced only after the split, so a comma restored here doesn't divide the
  // field. The literals are written in two parts because the C after \xAB would otherwise be read
  // as another hex digit.
  Replace(field, "\xAB" "CR>\xBB", "\r");
  Replace(field, "\xAB" "LF>\xBB", "\n");
  Replace(field, "\xAB" "COMMA>\xBB", ",");
  return field;
}

namespace {

// Drops the leading blanks; true (and the end flag) when nothing is left.
bool AtLineEnd(std::string& line, bool& end) {
  const size_t start = line.find_first_not_of(' ');
  line.erase(0, start == std::string::npos ? line.size() : start);
  if (!line.empty()) return false;
  end = true;
  return true;
}

// The run of `allowed` characters from the first of them, removed with the
// comma that follows it.
std::string TakeRun(std::string& line, const char* allowed) {
  // "x12.5,7" gives "12.5" and leaves "7". Without an allowed character the whole line is used up,
  // and the end flag follows only at the next read.
  const size_t first = line.find_first_of(allowed);
  if (first == std::string::npos) {
    line.clear();
    return "";
  }
  size_t last = line.find_first_not_of(allowed, first);
  if (last == std::string::npos) last = line.size();
  std::string run = line.substr(first, last - first);
  // Only a comma directly after the run goes with it.
  if (last < line.size() && line[last] == ',') ++last;
  line.erase(0, last);
  return run;
}

}  // namespace

std::string CCsvLine::ReadNumberText() {
  if (AtLineEnd(m_line, m_end)) return "";
  return TakeRun(m_line, "+-0123456789.e?");
}

int CCsvLine::ReadInt() {
  const std::string text = ReadNumberText();
  if (text.empty() || text.find('?') != std::string::npos) return 2147483647;
  // atoi stops at the first character that doesn't fit an integer, so "12.5" gives 12.
  return std::atoi(text.c_str());
}

double CCsvLine::ReadHexDouble() {
  double value = 1.7976931348623157e308;
  if (AtLineEnd(m_line, m_end)) return value;
  const std::string run = TakeRun(m_line, "0123456789ABCDEF");
  double decoded = 0;
  // Decoding goes into a separate variable, so the largest double stays the result unless all 8
  // bytes were decoded.
  if (HexToBinary(run, &decoded, sizeof decoded) == sizeof decoded) value = decoded;
  return value;
}

void ChangeFileExtension(std::string& target, const char* name, const char* extension) {
  std::string result = name ? std::string(name) : target;
  // Only the file name's point counts, never one in a folder name.
  const size_t slash = result.find_last_of("/\\");
  // "a.b/line.01.txt" with "dxf" becomes "a.b/line.dxf": the search starts after the last slash of
  // either kind and cuts at the first point, not the last.
  const size_t point = result.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (point != std::string::npos) result.erase(point);
  if (extension) {
    // The extension may come with or without its point. An empty one leaves a bare point at the
    // end, while null leaves none.
    if (*extension != '.') result += '.';
    result += extension;
  }
  // The target is assigned last, so `name` and `extension` may point into its own characters.
  target = result;
}
