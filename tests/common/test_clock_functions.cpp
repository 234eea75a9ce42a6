// The clock functions of the tide windows: day numbers and instants against
// Python's datetime over 1900-2100, and the date and time texts.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <sstream>

#include "common/clock_functions.h"
#include "common/common_test.h"

namespace {

class ClockFunctions : public CommonTest {};

// Python prints one line per date and each line is checked in both directions, from date to day
// number and back. The script takes every day in years divisible by 50, which include 1900 and
// 2100 without a leap day and 2000 with one, and every 13th day in the others.
TEST_F(ClockFunctions, DayNumbersAndInstantsMatchPythonDatetime) {
  // One line per date: year month day day-of-year days-from-2-Jan-2000 ISO weekday.
  const std::string script =
      "import datetime\n"
      "base = datetime.date(2000, 1, 2)\n"
      "d = datetime.date(1900, 1, 1)\n"
      "while d.year <= 2100:\n"
      "    print(d.year, d.month, d.day, d.timetuple().tm_yday, (d - base).days, d.isoweekday())\n"
      "    d += datetime.timedelta(days=13 if d.year % 50 else 1)\n";
  std::istringstream lines(Run("python3", {"-c", QString::fromStdString(script)}));
  int y, m, d, doy, days, weekday, checked = 0;
  while (lines >> y >> m >> d >> doy >> days >> weekday) {
    // Adds the date to the message of a failure in this round, since the assertions show only the
    // numbers.
    SCOPED_TRACE(std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y));
    ASSERT_EQ(DayOfYear(d, m, y), doy);
    ASSERT_EQ(DayNumberOfDate(d, m, y), days);
    ASSERT_EQ(GetDayOfWeek(doy, y), weekday);
    int dayOfMonth = 0;
    ASSERT_EQ(MonthOfDayOfYear(doy, y, &dayOfMonth), m);
    ASSERT_EQ(dayOfMonth, d);
    // Round trip of an instant at the start, middle and last second of the day.
    for (const double sod : {0.0, 45296.0, 86399.0}) {
      const double instant = DateToSeconds(doy, y, sod);
      // Exact comparison is right here: whole days times 86400 plus whole seconds are integers far
      // below the 2^53 that a double holds exactly.
      ASSERT_EQ(instant, days * 86400.0 + sod);
      int backDoy = 0, backYear = 0;
      double backSod = -1;
      SecondsToDate(instant, &backDoy, &backYear, &backSod);
      ASSERT_EQ(backYear, y);
      ASSERT_EQ(backDoy, doy);
      ASSERT_EQ(backSod, sod);
    }
    ++checked;
  }
  // If python3 gave no output the loop would not run at all and the test would pass without having
  // checked a date.
  ASSERT_GT(checked, 0) << "no dates from python3";
}

// Day 0 of the scale is 2 January 2000, so earlier dates have negative day numbers and instants.
TEST_F(ClockFunctions, ScaleStartsOnSecondJanuary2000) {
  EXPECT_EQ(DayNumber(2, 2000), 0);
  EXPECT_EQ(DayNumber(1, 2000), -1);
  int doy = 0, year = 0;
  double sod = -1;
  SecondsToDate(0, &doy, &year, &sod);
  EXPECT_EQ(doy, 2);
  EXPECT_EQ(year, 2000);
  EXPECT_EQ(sod, 0);
  // The last second before the scale's start is 1 January 2000.
  SecondsToDate(-1, &doy, &year, &sod);
  // -1 has to be rounded down to day -1 with 86399 seconds left; rounding towards zero would give
  // day 0 and a negative time.
  EXPECT_EQ(doy, 1);
  EXPECT_EQ(year, 2000);
  EXPECT_EQ(sod, 86399);
  // A date that doesn't exist gives 0, which is no day of the year.
  EXPECT_EQ(DayOfYear(29, 2, 2007), 0);
  EXPECT_EQ(DayOfYear(1, 13, 2007), 0);
}

// Formats 0, 1 and 2 show minutes, seconds and milliseconds as the last field, and adding 4 leaves
// out the colons. Formats with seconds end in a blank. A minus in any field goes to the front of
// the whole text, so 1, -2, 3 becomes -01:02:03. Formats 3 and 7 give an empty text.
TEST_F(ClockFunctions, TimeTexts) {
  struct Case {
    int h, m, s, ms, format;
    const char* text;
  } cases[] = {
      {9, 5, 0, 0, 1, "09:05:00 "},       {9, 5, 0, 0, 5, "090500 "},        {-1, 30, 0, 0, 0, "-01:30"},
      {9, 5, 0, 0, 0, "09:05"},           {9, 5, 0, 0, 4, "0905"},           {23, 59, 59, 7, 2, "23:59:59.007 "},
      {23, 59, 59, 7, 6, "235959.007 "},  {1, -2, 3, 0, 1, "-01:02:03 "},    {9, 5, 0, 0, 3, ""},
      {9, 5, 0, 0, 7, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(c.h, c.m, c.s, c.ms, c.format), c.text) << c.text;
  EXPECT_EQ(FormatSecondsOfDay(45296.5, 2), "12:34:56.500 ");
  // Seconds beyond one day wrap round: 86460 - 86400 = 60, one minute past midnight.
  EXPECT_EQ(FormatSecondsOfDay(86400 + 60, 0), "00:01");
  // 16 takes the "Clock" preference, 1 unless set.
  EXPECT_EQ(FormatSecondsOfDay(45296, kClockPreference), "12:34:56 ");
  CSettings::WriteInt("Clock", "Time", 0);
  EXPECT_EQ(FormatSecondsOfDay(45296, kClockPreference), "12:34");
}

// Times are read with or without colons, and the seconds may be missing: 12:34 is 12 x 3600 + 34 x
// 60 = 45240.
TEST_F(ClockFunctions, ParsesTimes) {
  EXPECT_EQ(ParseTimeToSeconds("123456"), 45296);
  EXPECT_EQ(ParseTimeToSeconds("12:34"), 45240);
  EXPECT_DOUBLE_EQ(ParseTimeToSeconds("12:34:56.250"), 45296.25);
  // The digits after the point are a count of milliseconds, not a decimal fraction: .5 is 5 ms,
  // while .250 is 250 ms.
  EXPECT_DOUBLE_EQ(ParseTimeToSeconds("123456.5"), 45296.005);
  // A text without a time gives 0, the same as midnight.
  EXPECT_EQ(ParseTimeToSeconds(""), 0);
  EXPECT_EQ(ParseTimeToSeconds("ab"), 0);
  int h = -1, m = -1, s = -1, ms = -1;
  // A single number is the hour, and the fields that are missing are set to 0 rather than left at
  // -1.
  EXPECT_TRUE(ParseTime("7", &h, &m, &s, &ms));
  EXPECT_EQ(h, 7);
  EXPECT_EQ(m, 0);
  EXPECT_FALSE(ParseTime(":", &h, &m, &s, &ms));
}

TEST_F(ClockFunctions, DateTextsAreEnglishWhateverTheLocale) {
  // Expected texts from Python's strftime in the C locale.
  const std::string expected =
      Run("python3", {"-c", "import datetime; d = datetime.date(2007, 2, 3); "
                            "print(d.strftime('%d/%m/%Y|%d %b %Y|%d %B %Y|%m\\\\%d\\\\%Y'))"});
  // The text behind this pointer may be overwritten by the next setlocale call, so it is copied
  // before the locale changes.
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // when the machine has it
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The closing line break matches the one that Python's print adds.
  const std::string got = FormatDate(3, 2, 2007, 0) + "|" + FormatDate(3, 2, 2007, 1) + "|" +
                          FormatDate(3, 2, 2007, 2) + "|" + FormatDate(3, 2, 2007, 4) + "\n";
  // Day 34 is 31 days of January and 3 of February.
  const std::string fromDayOfYear = FormatDayOfYear(34, 2007, 2);
  // Both locales belong to the whole process. They are put back before the checks so that later
  // tests don't run in German.
  std::setlocale(LC_ALL, saved.c_str());
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(got.substr(0, 10), "03/02/2007");
  EXPECT_EQ(fromDayOfYear, "03 February 2007");
  // An unknown format and a month that doesn't exist both give an empty text.
  EXPECT_EQ(FormatDate(3, 2, 2007, 3), "");
  EXPECT_EQ(FormatDate(3, 13, 2007, 0), "");
  CSettings::WriteInt("Clock", "Date", 2);
  EXPECT_EQ(FormatDate(3, 2, 2007, kClockPreference), "03 February 2007");
}

// Each setter also brings the derived fields up to date: day of year, weekday, leap year and
// running seconds. The steps build on one another, so the year set in the middle still holds for
// the checks at the end.
TEST_F(ClockFunctions, ClockRecordSettersKeepTheRecordWhole) {
  ClockRecord r;
  r.SetDate(29, 2, 2008);
  r.SetTime(12, 34, 56, 250);
  // 31 days of January and 29 of February make 60.
  EXPECT_EQ(r.dayOfYear, 60);
  EXPECT_TRUE(r.leapYear);
  EXPECT_EQ(r.dayOfWeek, 5);  // a Friday
  EXPECT_DOUBLE_EQ(r.runningSeconds, DateToSeconds(60, 2008, 45296.25));
  // 29 February has no place in 2007: the last day of February takes it.
  r.SetYear(2007);
  EXPECT_EQ(r.day, 28);
  EXPECT_EQ(r.dayOfYear, 59);
  EXPECT_FALSE(r.leapYear);
  r.SetDayOfYear(365);
  EXPECT_EQ(r.day, 31);
  EXPECT_EQ(r.month, 12);
  r.SetDayOfYear(366);  // beyond 2007's days: 1 January
  EXPECT_EQ(r.day, 1);
  EXPECT_EQ(r.month, 1);
  // 3723.5 is 1 hour, 2 minutes, 3 seconds and 500 ms. The date stays at 1 January 2007, as the
  // running seconds show.
  r.SetSecondsOfDay(3723.5);
  EXPECT_EQ(r.hour, 1);
  EXPECT_EQ(r.minute, 2);
  EXPECT_EQ(r.second, 3);
  EXPECT_EQ(r.millisecond, 500);
  EXPECT_DOUBLE_EQ(r.runningSeconds, DateToSeconds(1, 2007, 3723.5));
  r.SetDaylight(true);
  EXPECT_EQ(r.daylightOffset, -60);
  r.SetDaylight(false);
  EXPECT_EQ(r.daylightOffset, 0);
}

// The program's clock is set instead of the system's, so the results are fixed. Noon in London on
// 1 July is 11:00 UTC, and in the leap year 2024 that date is day 182 + 1 = 183.
TEST_F(ClockFunctions, PresentTimeFromTheProgramClock) {
  Clock().Set(QDateTime(QDate(2024, 7, 1), QTime(12, 0), QTimeZone("Europe/London")));
  EXPECT_EQ(GetUtcSeconds(), DateToSeconds(183, 2024, 11 * 3600));
  EXPECT_TRUE(IsDaylightTime());
  int year = 0;
  EXPECT_EQ(GetLocalDayOfYear(&year), 183);
  EXPECT_EQ(year, 2024);
  const ClockRecord now = GetLocalClockRecord();
  EXPECT_TRUE(now.daylight);
  EXPECT_EQ(now.daylightOffset, -60);
  // The bias is UTC minus local time in minutes, with the hour of daylight time already in it, so
  // it must not be added to the daylight offset.
  EXPECT_EQ(now.timeZoneBias, -60);
  Clock().Set(QDateTime(QDate(2023, 12, 31), QTime(23, 30), QTimeZone("Europe/London")));
  EXPECT_FALSE(IsDaylightTime());
  EXPECT_EQ(GetLocalYear(), 2023);
  // In winter London keeps UTC, so 23:30 is the same instant in both and the year is still 2023.
  EXPECT_EQ(GetUtcSeconds(), DateToSeconds(365, 2023, 23 * 3600 + 1800));
}

}  // namespace
