// Small free-standing services: running statistics, grid range and bearing,
// the local clock and calendar formulas, comma-separated lines with the NMEA
// checksum, file-extension changes.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

struct StatisticsRecord {
  int started = 0;
  int count = 0;
  double mean = 0;
  double deviation = 0;
  double sum = 0;
  double sumOfSquares = 0;
  double minimum = 0;
  double maximum = 0;
};
void UpdateStatistics(double value, StatisticsRecord& record);

// Bearing (0 to 2 pi clockwise from grid north) and straight-line range from
// point 1 to point 2; either output may be null.
void GetRangeBearing(double easting1, double northing1, double easting2, double northing2, double* bearing,
                     double* range);

struct LocalClock {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  double secondsOfDay = 0;
  int day = 0, month = 0, year = 0;
  int dayOfWeek = 0;  // 1 Monday .. 7 Sunday
  int dayOfYear = 0;  // 1 for 1 January
  bool leapYear = false;
  int daylightOffset = 0;  // -60 while daylight saving time is in force, else 0
  int timeZoneBias = 0;    // minutes; UTC = local time + bias
  std::string timeZoneName;
  double runningSeconds = 0;  // since 2 January 2000, 00:00 local time
};

// A reading of the program's clock (Platform::GetClock, so tests can set it).
LocalClock GetLocalClock();
double GetLocalSeconds();
// Seconds from a fixed start on a monotonic clock: for timings and
// intervals, which must not jump with the wall clock or daylight saving.
double GetElapsedSeconds();

bool IsLeapYear(int year);
int GetDaysInMonth(int month, int year);
int GetDayOfYear(int day, int month, int year);
// 1 Monday .. 7 Sunday, for any year of the proleptic Gregorian calendar.
int GetDayOfWeek(int dayOfYear, int year);
double GetSecondsOfDay(int hour, int minute, int second, int millisecond);
double GetSecondsSinceEpoch(int dayOfYear, int year, double secondsOfDay);

class CCsvLine {
 public:
  void SetLine(std::string_view text);
  // Strips line ends; a "$...*hh" sentence loses its checksum, which is checked.
  void CheckNmeaChecksum();
  std::string NextField();
  // The next run of "+-0123456789.e?" characters (whatever stands before it
  // is dropped) with the comma after it; "" and the end flag on an empty line.
  std::string ReadNumberText();
  // The number text as an integer; 2147483647 when it is empty or holds "?".
  int ReadInt();
  // The next run of upper-case hex digits (whatever stands before it is
  // dropped) with the comma after it, decoded as the 8 bytes of a double and
  // their sum; the largest double unless exactly 18 digits with the right sum.
  double ReadHexDouble();
  const std::string& Line() const { return m_line; }
  bool End() const { return m_end; }
  bool ChecksumValid() const { return m_checksumValid; }

 private:
  std::string m_line;
  bool m_end = false;
  bool m_checksumValid = false;
};

// `name` (or `target` itself when name is null) cut before its first "." in
// the file name, then "." and the extension when one is given.
void ChangeFileExtension(std::string& target, const char* name, const char* extension);

// The name of a named record: its m_Name (or name) member, through a pointer too.
template <class T>
std::string_view EntryName(const T& entry) {
  if constexpr (std::is_pointer_v<T>)
    return entry ? EntryName(*entry) : std::string_view();
  else if constexpr (requires { entry.m_Name; })
    return entry.m_Name;
  else
    return entry.name;
}

// The index of the first record whose name is `name` exactly (letter case
// counts), -1 when none is.
template <class List>
int FindNamedEntry(const List& list, std::string_view name) {
  int index = 0;
  for (const auto& entry : list) {
    if (EntryName(entry) == name) return index;
    ++index;
  }
  return -1;
}
