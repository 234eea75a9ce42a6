/*
 * Checks the number, colour, statistics, bearing, calendar, text line and lookup helpers. Fixed
 * expectations stand in tables, while bearings and dates are compared with GeodSolve and Python:
 * the test writes one input line per case, runs the program once and reads the answers back in the
 * same order. Palette and clock tests first set the stored settings or the program's clock, which
 * the functions read when they are called.
 */
#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/settings.h"
#include "common/utilities.h"
#include "common_test.h"

namespace {

using NumberTest = CommonTest;

// The mode and the night factor stay set from one step to the next, so the steps can't be
// reordered freely.
TEST_F(NumberTest, PaletteColours) {
  EXPECT_EQ(PaletteColour(0x0080FF), 0x0080FFu);  // daylight
  CSettings::WriteInt("Colour Palette", "Mode", PALETTE_TWILIGHT);
  // Twilight dims each colour byte to 0.6 of its value: 0x80 is 128, and 76.8 rounds to 77 or
  // 0x4D; 255 becomes 153 or 0x99.
  EXPECT_EQ(PaletteColour(0x0080FF), 0x004D99u);
  EXPECT_EQ(PaletteColour(0xFF0080FF), 0x004D99u);  // the top byte goes
  CSettings::WriteInt("Colour Palette", "Mode", PALETTE_NIGHT);
  EXPECT_EQ(PaletteColour(0xFFFFFF), 0x4D4D4Du);  // 255 x 0.3 = 76.5, half away from zero
  // With a factor above 1 the colour comes back unchanged instead of running over its byte.
  CSettings::WriteDouble("Colour Palette", "Night", 1.5);
  EXPECT_EQ(PaletteColour(0x123456), 0x123456u);
  // A mode outside the known ones also leaves the colour as it is.
  CSettings::WriteInt("Colour Palette", "Mode", 3);
  EXPECT_EQ(PaletteColour(0x123456), 0x123456u);
  EXPECT_EQ(ScaleColour(0x0A0A0A, 0.05), 0x010101u);  // 0.5 rounds up
  EXPECT_EQ(ScaleColour(0x0A0A0A, 1.0), 0x0A0A0Au);
}

TEST_F(NumberTest, FixedWidthNumbers) {
  struct Case {
    double value;
    unsigned width;
    int decimals;
    bool isSigned, zeros;
    const char* text;
  } cases[] = {
      {-5, 8, 3, false, false, "  -5.000"},
      {9999.999, 8, 3, false, false, "9999.999"},
      {-999.999, 8, 3, false, false, "-999.999"},
      {12345.6, 8, 3, false, false, "********"},  // wider than the field
      {-5000, 8, 3, false, false, "********"},
      {9999.9996, 8, 3, false, false, "********"},  // rounds past the field
      {NAN, 6, 1, false, false, "******"},
      {12.4, 3, 2, false, false, " 12"},  // no room for decimals
      {0, 2, 0, true, false, "+0"},
      {5, 2, 0, true, false, "**"},
      {3.14159, 8, 2, false, true, "00003.14"},
      {5, 8, 3, true, true, "+005.000"},
      {-5, 8, 3, true, true, "-005.000"},
      {1.005, 6, -1, false, false, "  1.00"},  // negative decimals mean 2
      {7, 0, 2, false, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals, c.isSigned, c.zeros), c.text) << c.text;
}

// Zeros are taken away only behind a decimal point, so 100 stays whole, and the point goes when
// nothing follows it. Blanks at the end go too. A text of only a point and zeros becomes empty,
// while a minus sign and a leading 0 stay.
TEST_F(NumberTest, TrailingZeros) {
  const std::pair<const char*, const char*> cases[] = {
      {"12.500", "12.5"}, {"12.000", "12"}, {"0.000", "0"}, {"100", "100"},
      {"1.50  ", "1.5"},  {".000", ""},     {"-0.0", "-0"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TrimTrailingZeros(in), out) << in;
}

using UtilitiesTest = CommonTest;

// The record is updated in place with each value and no list of values is kept. The mean runs
// along: 2, then 3, then 4.
TEST_F(UtilitiesTest, Statistics) {
  StatisticsRecord r;
  for (double v : {2.0, 4.0, 6.0}) UpdateStatistics(v, r);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.mean, 4.0);
  EXPECT_EQ(r.minimum, 2.0);
  EXPECT_EQ(r.maximum, 6.0);
  EXPECT_NEAR(r.deviation, std::sqrt(12.0), 1e-12);
  // A record reused after it was zeroed starts again.
  r = StatisticsRecord{};
  // The first value of a zeroed record sets both extremes. If it were only compared with the
  // zeros, the maximum would be 0 instead of -1.
  UpdateStatistics(-1.0, r);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.minimum, -1.0);
  EXPECT_EQ(r.maximum, -1.0);
}

// Grid bearings against GeodSolve on a sphere so large that a few kilometres
// around the equator are a plane: the geodesic's azimuth is the grid bearing.
TEST_F(UtilitiesTest, RangeBearingQuadrantsAgreeWithGeodSolve) {
  // Dividing a distance by the radius gives the angle in radians. The points lie within a few
  // thousand units of the origin, so the curvature is far too small to show in the tolerances
  // below.
  const double radius = 1e9;
  const double toDegrees = 180.0 / M_PI;
  // Start x, start y, end x, end y. The first eight go round the compass in steps of 45 degrees,
  // so that every quadrant and every axis is met; the last two don't start at the origin.
  const double points[][4] = {
      {0, 0, 0, 10},  {0, 0, 10, 10},  {0, 0, 10, 0},   {0, 0, 10, -10}, {0, 0, 0, -10},
      {0, 0, -10, -10}, {0, 0, -10, 0}, {0, 0, -10, 10}, {500, -300, 1500, 2700}, {-2000, 900, -2600, -4100},
  };
  std::ostringstream input;
  // 10 units on this sphere are about 5.7e-7 degrees, which the default notation would write with
  // an exponent.
  input.setf(std::ios::fixed);
  input.precision(18);  // GeodSolve reads no exponents
  for (const auto& p : points)
    input << p[1] / radius * toDegrees << ' ' << p[0] / radius * toDegrees << ' ' << p[3] / radius * toDegrees
          << ' ' << p[2] / radius * toDegrees << '\n';
  // GeodSolve solves the inverse problem on a sphere of the same radius, given by a flattening of
  // 0. It takes latitude before longitude, which is why y is written before x.
  std::istringstream output(Run("GeodSolve", {"-i", "-e", "1e9", "0", "-p", "9"}, input.str()));
  for (const auto& p : points) {
    double azi1 = 0, azi2 = 0, s12 = 0;
    // Stops at the first answer that is missing, as the later points would be compared with the
    // wrong lines.
    ASSERT_TRUE(output >> azi1 >> azi2 >> s12);
    double bearing = -1, range = -1;
    GetRangeBearing(p[0], p[1], p[2], p[3], &bearing, &range);
    // GeodSolve counts azimuths west of north as negative and the function goes from 0 to 360:
    // towards (-10, -10) the azimuth -135 becomes 225.
    const double expected = azi1 < 0 ? azi1 + 360 : azi1;
    EXPECT_NEAR(bearing * toDegrees, expected, 1e-7) << p[2] << "," << p[3];
    EXPECT_NEAR(range, s12, 1e-6);
    EXPECT_GE(bearing, 0.0);
    EXPECT_LT(bearing, 2 * M_PI);
  }
  double bearing = -1, range = -1;
  // Two equal points have no direction; the bearing is then 0, not a value left from before.
  GetRangeBearing(5, 5, 5, 5, &bearing, &range);
  EXPECT_EQ(bearing, 0.0);
  EXPECT_EQ(range, 0.0);
  // The range may be left out by a null pointer.
  GetRangeBearing(0, 0, 0, -10, &bearing, nullptr);
  EXPECT_DOUBLE_EQ(bearing, M_PI);
  GetRangeBearing(0, 0, -10, 0, &bearing, nullptr);
  EXPECT_DOUBLE_EQ(bearing, 1.5 * M_PI);
}

// Day of week and running seconds against python's calendar, before 2000,
// before 1970 and before 1900 as well.
TEST_F(UtilitiesTest, CalendarAgreesWithPython) {
  // The dates surround leap days, the century 1900 without one and the start of the scale. Python
  // carries the Gregorian rules back to year 1, so the functions have to do the same for the dates
  // before 1582.
  const int dates[][3] = {{1, 1, 2000}, {2, 1, 2000}, {29, 2, 2000}, {1, 3, 2004}, {1, 3, 2005}, {31, 12, 2099},
                          {1, 1, 2001}, {31, 12, 1999}, {20, 7, 1969}, {1, 1, 1900}, {28, 2, 1900}, {1, 3, 1900},
                          {4, 7, 1776}, {15, 10, 1582}, {1, 1, 1}};
  std::ostringstream input;
  for (const auto& d : dates) input << d[0] << ' ' << d[1] << ' ' << d[2] << '\n';
  const QString script =
      "import sys,datetime\n"
      "e=datetime.date(2000,1,2)\n"
      "for l in sys.stdin:\n"
      "  d,m,y=map(int,l.split()); t=datetime.date(y,m,d)\n"
      "  print(t.timetuple().tm_yday, t.isoweekday(), (t-e).days*86400)\n";
  std::istringstream output(Run("python3", {"-c", script}, input.str()));
  for (const auto& d : dates) {
    int yday = 0, weekday = 0;
    double seconds = 0;
    ASSERT_TRUE(output >> yday >> weekday >> seconds);
    // The day of the year is worked out first because the weekday and the running seconds are both
    // calculated from it.
    const int dayOfYear = GetDayOfYear(d[0], d[1], d[2]);
    EXPECT_EQ(dayOfYear, yday) << d[0] << "." << d[1] << "." << d[2];
    EXPECT_EQ(GetDayOfWeek(dayOfYear, d[2]), weekday) << d[0] << "." << d[1] << "." << d[2];
    // Compared exactly: whole days in seconds plus 3600.5 have no rounding error in a double.
    EXPECT_EQ(GetSecondsSinceEpoch(dayOfYear, d[2], 3600.5), seconds + 3600.5) << d[2];
  }
  EXPECT_EQ(GetDayOfWeek(1, 2000), 6);
  EXPECT_EQ(GetSecondsSinceEpoch(1, 2000, 0), -86400.0);
  // 2000 has 366 days and the scale starts on its second, so 365 x 86400 seconds lie before 1
  // January 2001.
  EXPECT_EQ(GetSecondsSinceEpoch(1, 2001, 0), 31536000.0);
  for (int y : {2000, 2004}) EXPECT_TRUE(IsLeapYear(y));
  // Of the century years only those divisible by 400 are leap years.
  for (int y : {1900, 2100, 2005}) EXPECT_FALSE(IsLeapYear(y));
  EXPECT_EQ(GetDaysInMonth(2, 2004), 29);
  EXPECT_EQ(GetDaysInMonth(2, 1900), 28);
  // Month 13 counts as December: 334 days before it in 2005, plus 1.
  EXPECT_EQ(GetDayOfYear(1, 13, 2005), 335);  // a month out of range stays inside the table
}

// 1 January 2000 lies one day before the start of the scale, so its running seconds are negative:
// -86400 plus 12:30:15.25, which is 45015.25.
TEST_F(UtilitiesTest, LocalClockReadsTheProgramsClock) {
  Clock().Set(QDateTime(QDate(2000, 1, 1), QTime(12, 30, 15, 250), QTimeZone::utc()));
  const LocalClock c = GetLocalClock();
  EXPECT_EQ(c.year, 2000);
  EXPECT_EQ(c.dayOfYear, 1);
  EXPECT_EQ(c.dayOfWeek, 6);
  EXPECT_TRUE(c.leapYear);
  EXPECT_DOUBLE_EQ(c.secondsOfDay, 45015.25);
  EXPECT_DOUBLE_EQ(c.runningSeconds, -86400 + 45015.25);
  EXPECT_EQ(c.timeZoneBias, 0);
  EXPECT_EQ(c.daylightOffset, 0);
  EXPECT_EQ(GetSecondsOfDay(1, 2, 3, 4), 3723.004);

  // Timings do not follow the wall clock back.
  const double before = GetElapsedSeconds();
  Clock().Set(QDateTime(QDate(1999, 1, 1), QTime(0, 0), QTimeZone::utc()));
  EXPECT_GE(GetElapsedSeconds(), before);
  // The local time does follow the clock: 1 January 1999 is 366 days before the start of the
  // scale, well past the 300 asked for.
  EXPECT_LT(GetLocalSeconds(), -86400.0 * 300);
}

// The checksum is the exclusive or of the characters between $ and *, so for "$*00" it is 0. It is
// cut off the line whether it is right or wrong, along with the line end; only a line that doesn't
// begin with $ keeps it.
TEST_F(UtilitiesTest, CsvLinesAndChecksums) {
  struct Case {
    const char* line;
    bool valid;
    const char* left;
  } cases[] = {
      {"$GPGLL,5000.00,N,00100.00,W*7D\r\n", true, "$GPGLL,5000.00,N,00100.00,W"},
      {"$GPGLL,5000.00,N,00100.00,W*7B", false, "$GPGLL,5000.00,N,00100.00,W"},
      {"$GPGLL,5000.00,N,00100.00,W*7d", false, "$GPGLL,5000.00,N,00100.00,W"},  // upper case only
      {"GPGLL,5000.00,N,00100.00,W*7D", false, "GPGLL,5000.00,N,00100.00,W*7D"},
      {"$*00", true, "$"},
  };
  CCsvLine line;
  for (const Case& c : cases) {
    line.SetLine(c.line);
    EXPECT_EQ(line.ChecksumValid(), c.valid) << c.line;
    EXPECT_EQ(line.Line(), c.left) << c.line;
  }
  // Blanks before a field are skipped and those after it are kept. Quotes protect a comma, and
  // what follows the closing quote is dropped up to the next comma.
  line.SetLine("  a ,\"b,c\"x,d");
  EXPECT_EQ(line.NextField(), "a ");
  EXPECT_EQ(line.NextField(), "b,c");
  EXPECT_EQ(line.NextField(), "d");
  // The end is known only after a read that finds nothing more. After the last field End is still
  // false, and one further read gives an empty text and sets it.
  EXPECT_FALSE(line.End());
  EXPECT_EQ(line.NextField(), "");
  EXPECT_TRUE(line.End());
  // The second line through the same reader, with escapes and an empty field.
  line.SetLine("one\xAB" "COMMA>\xBBtwo,,\"x\xAB" "CR>\xBB\xAB" "LF>\xBB\"");
  EXPECT_FALSE(line.End());
  EXPECT_EQ(line.NextField(), "one,two");
  EXPECT_EQ(line.NextField(), "");
  EXPECT_EQ(line.NextField(), "x\r\n");
  EXPECT_EQ(line.NextField(), "");
  EXPECT_TRUE(line.End());
}

// A name, if given, replaces the target before the extension is changed. The file name is cut at
// its first point, so Data.Old.GEO becomes Data.DMF. The new extension may come with or without
// its point, and a null one only removes the old.
TEST_F(UtilitiesTest, FileExtensions) {
  struct Case {
    const char* target;
    const char* name;
    const char* extension;
    const char* result;
  } cases[] = {
      {"WGS84.SPD", nullptr, nullptr, "WGS84"},
      {"", "Data.Old.GEO", "DMF", "Data.DMF"},
      {"Grid", nullptr, ".GRD", "Grid.GRD"},
      {"/data/v1.2/Grid.GRD", nullptr, "DMF", "/data/v1.2/Grid.DMF"},  // a folder's point is not the file's
  };
  for (const Case& c : cases) {
    // The function changes its argument in place, so each row works on a copy.
    std::string target = c.target;
    ChangeFileExtension(target, c.name, c.extension);
    EXPECT_EQ(target, c.result);
  }
}

// The lookup gives the position of the first entry whose whole name is equal, letter case
// included, or -1. It works on lists of objects and of pointers, and takes the name from either
// m_Name or name, which is why two small types are declared here.
TEST_F(UtilitiesTest, NamedEntriesMatchWithLetterCase) {
  struct Port {
    std::string m_Name;
  };
  struct Region {
    std::string name;
  };
  const Port portrush{"PORTRUSH"}, port{"PORT"}, second{"Port"};
  // PORTRUSH stands before PORT so that a match on the beginning of a name alone would give 0
  // instead of 1.
  const std::vector<const Port*> ports = {&portrush, &port, &second, &second};
  EXPECT_EQ(FindNamedEntry(ports, "PORT"), 1);
  EXPECT_EQ(FindNamedEntry(ports, "Port"), 2);  // the first of two
  EXPECT_EQ(FindNamedEntry(ports, "port"), -1);
  EXPECT_EQ(FindNamedEntry(std::vector<Port>{{"PORT"}}, "Port"), -1);
  EXPECT_EQ(FindNamedEntry(std::vector<Region>{{"Solent"}, {"Port"}}, "Port"), 1);
  // An empty list gives -1 even when the name asked for is empty.
  EXPECT_EQ(FindNamedEntry(std::vector<Region>{}, ""), -1);
}

}  // namespace
