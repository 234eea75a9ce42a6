/*
 * Converts between calendar dates, days of the year, a running count of seconds, times of day and
 * their texts. The seconds scale rests on GetSecondsSinceEpoch, and the way back in SecondsToDate
 * searches for the year with the same function, so both directions agree. The ClockRecord setters
 * change date or time fields and then call Normalise, which rebuilds the derived ones. The current
 * time comes from Platform::GetClock. Formatters look up the stored preference only when the
 * caller asks for it.
 */
#include "common/clock_functions.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/settings.h"
#include "platform/clock.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

std::string Printf(const char* format, auto... values) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, values...);
  // snprintf returns the length the full text would have had, so it is capped at the 63 characters
  // that fit; a negative result, an error, gives an empty text.
  return n > 0 ? std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1))) : std::string();
}

// The preference is read (from the settings file) only when it is asked for:
// a caller with a fixed format may format thousands of lines.
int Resolve(int format, int (*preference)()) { return format == kClockPreference ? preference() : format; }

}  // namespace

double DateToSeconds(int dayOfYear, int year, double secondsOfDay) {
  return GetSecondsSinceEpoch(dayOfYear, year, secondsOfDay);
}

// Gives 0 for a date that does not exist, such as 29 February 2023. The month is tested first, so
// GetDaysInMonth is not asked about an invalid one.
int DayOfYear(int day, int month, int year) {
  if (month < 1 || month > 12 || day < 1 || day > GetDaysInMonth(month, year)) return 0;
  return GetDayOfYear(day, month, year);
}

void SecondsToDate(double seconds, int* dayOfYear, int* year, double* secondsOfDay) {
  // The floor rounds negative values down to the earlier year: -1 gives the guess 1999, where a
  // plain cast would give 2000.
  int y = 2000 + static_cast<int>(std::floor(seconds / 31536000.0));
  // The 365-day guess is at most a few years out; the year start decides.
  while (DateToSeconds(1, y, 0) > seconds) --y;
  while (DateToSeconds(1, y + 1, 0) <= seconds) ++y;
  const double intoYear = seconds - DateToSeconds(1, y, 0);
  const double days = std::floor(intoYear / kSecondsPerDay);
  // Days of the year count from 1, so no whole day past the year start means 1 January. Each
  // output pointer may be null.
  if (dayOfYear) *dayOfYear = static_cast<int>(days) + 1;
  if (year) *year = y;
  if (secondsOfDay) *secondsOfDay = intoYear - days * kSecondsPerDay;
}

long DayNumber(int dayOfYear, int year) {
  // The seconds scale counts whole days from the same start.
  return std::lround(DateToSeconds(dayOfYear, year, 0) / kSecondsPerDay);
}

long DayNumberOfDate(int day, int month, int year) { return DayNumber(DayOfYear(day, month, year), year); }

// Takes off whole months while days are left: day 60 of 2023 leaves 1 after January and February,
// hence 1 March; in 2024 it stays 29 February. The loop stops at December, so a day past the end
// of the year comes back as a December day above 31.
int MonthOfDayOfYear(int dayOfYear, int year, int* dayOfMonth) {
  int month = 1;
  while (month < 12 && dayOfYear > GetDaysInMonth(month, year)) {
    dayOfYear -= GetDaysInMonth(month, year);
    ++month;
  }
  if (dayOfMonth) *dayOfMonth = dayOfYear;
  return month;
}

void SplitSecondsOfDay(double seconds, int* hour, int* minute, int* second, int* milliseconds) {
  // Rounds to whole milliseconds before splitting, so no part can read 60 or 1000. 86399.9996
  // rounds to a full day and wraps to 00:00:00.000, and -1 wraps to 23:59:59.
  long long ms = std::llround(seconds * 1000.0) % 86400000LL;
  if (ms < 0) ms += 86400000LL;
  if (hour) *hour = static_cast<int>(ms / 3600000);
  if (minute) *minute = static_cast<int>(ms / 60000 % 60);
  if (second) *second = static_cast<int>(ms / 1000 % 60);
  if (milliseconds) *milliseconds = static_cast<int>(ms % 1000);
}

double GetUtcSeconds() {
  // Converted before date and time are taken apart, because near midnight the UTC date differs
  // from the local one.
  const QDateTime utc = Platform::GetClock().LocalNow().toUTC();
  const QDate d = utc.date();
  const QTime t = utc.time();
  return DateToSeconds(GetDayOfYear(d.day(), d.month(), d.year()), d.year(),
                       GetSecondsOfDay(t.hour(), t.minute(), t.second(), t.msec()));
}

int GetLocalDayOfYear(int* year) {
  const QDate d = Platform::GetClock().LocalNow().date();
  if (year) *year = d.year();
  return GetDayOfYear(d.day(), d.month(), d.year());
}

int GetLocalYear() { return Platform::GetClock().LocalNow().date().year(); }

bool IsDaylightTime() {
  const Platform::Clock& clock = Platform::GetClock();
  return clock.Zone().isDaylightTime(clock.LocalNow());
}

// The order matters: the day of the week needs the day of the year, and the running seconds need
// both that and the seconds of the day. Code that sets date or time fields directly has to call
// this afterwards.
void ClockRecord::Normalise() {
  leapYear = IsLeapYear(year);
  dayOfYear = DayOfYear(day, month, year);
  dayOfWeek = GetDayOfWeek(dayOfYear, year);
  secondsOfDay = GetSecondsOfDay(hour, minute, second, millisecond);
  runningSeconds = DateToSeconds(dayOfYear, year, secondsOfDay);
}

// Changes only the flag, the offset and the zone name; the time fields and the running seconds
// stay.
void ClockRecord::SetDaylight(bool flag) {
  daylight = flag;
  daylightOffset = flag ? -60 : 0;
  const QTimeZone zone = Platform::GetClock().Zone();
  timeZoneName = zone.displayName(flag ? QTimeZone::DaylightTime : QTimeZone::StandardTime, QTimeZone::ShortName)
                     .left(32)
                     .toStdString();
}

void ClockRecord::SetTime(int h, int m, int s, int ms) {
  hour = h;
  minute = m;
  second = s;
  millisecond = ms;
  Normalise();
}

void ClockRecord::SetDate(int d, int m, int y) {
  day = d;
  month = m;
  year = y;
  Normalise();
}

void ClockRecord::SetDayOfYear(int doy) {
  const int daysInYear = IsLeapYear(year) ? 366 : 365;
  // A day outside the record's current year falls back to 1 January. Set the year first, as it
  // decides whether 366 is accepted.
  if (doy < 1 || doy > daysInYear) doy = 1;
  month = MonthOfDayOfYear(doy, year, &day);
  Normalise();
}

void ClockRecord::SetYear(int y) {
  // Day and month are brought into range first, since the length of the month is looked up with
  // them.
  if (day < 1 || day > 31) day = 1;
  if (month < 1 || month > 12) month = 1;
  year = y;
  // 29 February of a leap year becomes 28 February, not a date without a day of the year.
  if (day > GetDaysInMonth(month, year)) day = GetDaysInMonth(month, year);
  Normalise();
}

// The seconds wrap at midnight and the date does not move: 86400 gives 00:00 of the same day.
void ClockRecord::SetSecondsOfDay(double seconds) {
  SplitSecondsOfDay(seconds, &hour, &minute, &second, &millisecond);
  Normalise();
}

ClockRecord GetLocalClockRecord() {
  ClockRecord r;
  // Copies only the LocalClock part of the record; the daylight flag belongs to ClockRecord and is
  // derived from the offset afterwards.
  static_cast<LocalClock&>(r) = GetLocalClock();
  r.daylight = r.daylightOffset != 0;
  return r;
}

int GetDateFormatPreference() { return CSettings::GetInt("Clock", "Date", 1); }
int GetTimeFormatPreference() { return CSettings::GetInt("Clock", "Time", 1); }

// With a colon, any run of other characters separates the numbers; without one, the digits are
// taken in pairs, so "143025.250" gives 14, 30, 25 and 250. Parts that are absent stay 0, and one
// number is enough for success.
bool ParseTime(std::string_view text, int* hour, int* minute, int* second, int* milliseconds) {
  const std::string s(text);
  int v[4] = {0, 0, 0, 0};
  const int n = s.find(':') != std::string::npos
                    ? std::sscanf(s.c_str(), "%d%*[^0-9]%d%*[^0-9]%d%*[^0-9]%d", &v[0], &v[1], &v[2], &v[3])
                    : std::sscanf(s.c_str(), "%2d%2d%2d%*[^0-9]%d", &v[0], &v[1], &v[2], &v[3]);
  if (hour) *hour = v[0];
  if (minute) *minute = v[1];
  if (second) *second = v[2];
  if (milliseconds) *milliseconds = v[3];
  return n >= 1;
}

double ParseTimeToSeconds(std::string_view text) {
  int h, m, s, ms;
  // Text without a time gives 0, the same value as midnight; callers that must tell them apart
  // need ParseTime.
  if (!ParseTime(text, &h, &m, &s, &ms)) return 0;
  return GetSecondsOfDay(h, m, s, ms);
}

std::string MonthName(int month, bool full) {
  if (month < 1 || month > 12) return {};
  const std::string name = kMonthNames[month - 1];
  return full ? name : name.substr(0, 3);
}

std::string FormatDate(int day, int month, int year, int format) {
  // Resolved first, so the switch sees a real format number. A number without a case gives an
  // empty text, as does a month outside 1 to 12.
  format = Resolve(format, &GetDateFormatPreference);
  if (month < 1 || month > 12) return {};
  switch (format) {
    case 0: return Printf("%02d/%02d/%d", day, month, year);
    case 1: return Printf("%02d ", day) + MonthName(month, false) + Printf(" %d", year);
    case 2: return Printf("%02d ", day) + MonthName(month, true) + Printf(" %d", year);
    case 4: return Printf("%02d\\%02d\\%d", month, day, year);
    default: return {};
  }
}

std::string FormatDayOfYear(int dayOfYear, int year, int format) {
  int day = 0;
  const int month = MonthOfDayOfYear(dayOfYear, year, &day);
  return FormatDate(day, month, year, format);
}

std::string FormatTime(int hour, int minute, int second, int milliseconds, int format) {
  format = Resolve(format, &GetTimeFormatPreference);
  // One minus sign goes in front of the whole text, whichever part is negative, and the parts are
  // printed without theirs.
  const bool negative = hour < 0 || minute < 0 || second < 0;
  hour = std::abs(hour);
  minute = std::abs(minute);
  second = std::abs(second);
  const bool colons = format < 4;
  std::string text;
  // Formats 4 to 6 are 0 to 2 without colons: 5 uses case 1 and gives "143025 ". The layouts with
  // seconds end in a blank. 3 and 7 have no case and give an empty text.
  switch (colons ? format : format - 4) {
    case 0: text = Printf(colons ? "%02d:%02d" : "%02d%02d", hour, minute); break;
    case 1: text = Printf(colons ? "%02d:%02d:%02d " : "%02d%02d%02d ", hour, minute, second); break;
    case 2:
      text = Printf(colons ? "%02d:%02d:%02d.%03d " : "%02d%02d%02d.%03d ", hour, minute, second, milliseconds);
      break;
    default: return {};
  }
  return negative ? "-" + text : text;
}

// The split wraps into one day, so no minus sign can appear here: -1 is written as 23:59:59.
std::string FormatSecondsOfDay(double seconds, int format) {
  int h, m, s, ms;
  SplitSecondsOfDay(seconds, &h, &m, &s, &ms);
  return FormatTime(h, m, s, ms, format);
}
