// The date and time conversions and texts of the tide windows and of the
// data windows: instants on the shared seconds scale (0 is 00:00 on
// 2 January 2000), day numbers, the clock record with its setters, time
// parsing and the date and time texts of the "Clock" preferences.
// Days and instants before 2000 use floor division, so every day has its
// own number and every weekday is 1 to 7.
#pragma once

#include <string>
#include <string_view>

#include "common/utilities.h"

// The shared seconds scale (GetSecondsSinceEpoch under its shared name).
double DateToSeconds(int dayOfYear, int year, double secondsOfDay);
// The day of the year (1 = 1 January); 0 when the month is outside 1-12 or
// the day outside the month.
int DayOfYear(int day, int month, int year);
// The day of year, year and seconds of day of an instant; each output may be null.
void SecondsToDate(double seconds, int* dayOfYear, int* year, double* secondsOfDay);
// Whole days on the same scale: 0 is 2 January 2000, -1 is 1 January 2000.
long DayNumber(int dayOfYear, int year);
long DayNumberOfDate(int day, int month, int year);
// The month 1-12 of a day of the year and, when asked, the day of that month.
int MonthOfDayOfYear(int dayOfYear, int year, int* dayOfMonth = nullptr);
// The seconds (reduced modulo 86400) as hour, minute, second and
// milliseconds; each output may be null.
void SplitSecondsOfDay(double seconds, int* hour, int* minute, int* second, int* milliseconds);

double GetUtcSeconds();
int GetLocalDayOfYear(int* year = nullptr);
int GetLocalYear();
bool IsDaylightTime();

// A clock record: the local clock's fields with the daylight flag, kept
// consistent by every setter.
struct ClockRecord : LocalClock {
  bool daylight = false;

  // From hour .. milliseconds and day, month, year: the leap flag, day of
  // year, day of week, seconds of day and the instant.
  void Normalise();
  // The daylight flag, the daylight bias (-60 or 0) and the zone's summer or standard name.
  void SetDaylight(bool flag);
  void SetTime(int h, int m, int s, int ms);
  void SetDate(int d, int m, int y);
  // Outside 1 .. the year's days becomes 1 January.
  void SetDayOfYear(int dayOfYear);
  // A day outside 1-31 or a month outside 1-12 becomes 1.
  void SetYear(int y);
  void SetSecondsOfDay(double seconds);
};
// The present local time as a clock record.
ClockRecord GetLocalClockRecord();

// Date formats: 0 "03/02/2007", 1 "03 Feb 2007", 2 "03 February 2007",
// 4 "02\03\2007". Time formats: 0 hh:mm, 1 with seconds, 2 with
// milliseconds; + 4 drops the colons. 16 stands for the preference.
inline constexpr int kClockPreference = 16;
// Section "Clock", values "Date" and "Time", default 1.
int GetDateFormatPreference();
int GetTimeFormatPreference();

// Reads "hh:mm[:ss[.mmm]]" (any separators) or "hhmmss[.mmm]"; true when a
// number was read. Outputs the fields read; the others are 0.
bool ParseTime(std::string_view text, int* hour, int* minute, int* second, int* milliseconds);
// The seconds of the day of the parsed text; 0 when nothing could be read.
double ParseTimeToSeconds(std::string_view text);
// Month names are English whatever the locale. Any other format gives "".
std::string FormatDate(int day, int month, int year, int format);
std::string FormatDayOfYear(int dayOfYear, int year, int format);
std::string FormatTime(int hour, int minute, int second, int milliseconds, int format);
std::string FormatSecondsOfDay(double seconds, int format);
// The English month name, full or three letters; empty outside 1-12.
std::string MonthName(int month, bool full);
