// Heights, springs, high and low waters and the display zones of the NP159 engine.
#include <gtest/gtest.h>

#include <cmath>

#include "common/clock_functions.h"
#include "common/common_test.h"
#include "tools/tidekit/np159_writer.h"
#include "tide/engine/np159.h"

namespace {

using namespace Np159Files;

// Every day's angles 0 and factors 1: each constituent repeats daily.
std::string FlatTaf(int days, std::array<double, 8> record = {0, 1, 0, 1, 0, 1, 0, 1}) {
  std::string bytes;
  // Values follow the order angle, factor for M2, S2, K1 and O1. A day's height also reads the
  // next day's record, so covering all 366 days of 2024 takes 367 records.
  for (int i = 0; i < days; ++i) bytes += Taf(record);
  return bytes;
}

// Builds one MOON record. The engine takes springs from the first and third phases only, so the
// two quarters are fillers that borrow the dates of the new and full moon.
std::array<Phase, 4> Lunation(Phase newMoon, Phase fullMoon) {
  return {newMoon, {newMoon.year, newMoon.month, newMoon.day, 1, 0}, fullMoon,
          {fullMoon.year, fullMoon.month, fullMoon.day, 1, 0}};
}

class Np159PredictionTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    // An engine built without a year loads the clock's year, so the clock has to be set before a
    // test constructs its CNP159.
    Clock().Set(QDateTime(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc()));
  }
  // Turns a calendar date into the engine's absolute seconds by way of the day of the year;
  // seconds past 86400 are not needed by the callers.
  static double At(int day, int month, int year, double seconds = 0) {
    return DateToSeconds(DayOfYear(day, month, year), year, seconds);
  }
};

TEST_F(Np159PredictionTest, ZoneAndDaylightModes) {
  CNP159 engine;
  // Zones are 0 UTC, 1 Local and 2 Port; daylight modes are 0 Off, 1 On and 2 Auto. UTC allows
  // only Off, Port allows Off and On, Local allows all three, and a mode the zone does not allow
  // becomes Off.
  struct Case {
    int zone, dst, expected;
  } cases[] = {{0, 1, 0}, {0, 2, 0}, {2, 2, 0}, {2, 1, 1}, {2, 0, 0}, {1, 0, 0}, {1, 1, 1}, {1, 2, 2}};
  for (const Case& c : cases) {
    engine.SetTimeZoneMode(c.zone);
    engine.SetDaylightSavingMode(c.dst);
    EXPECT_EQ(engine.m_DaylightSavingMode, c.expected) << c.zone << " " << c.dst;
  }
  // Changing the zone re-validates the mode: Local's Auto becomes Off in Port.
  engine.SetTimeZoneMode(2);
  EXPECT_EQ(engine.m_DaylightSavingMode, 0);
}

TEST_F(Np159PredictionTest, PortZoneTimeAndCaptions) {
  // Only the zone field matters here, so all thirteen constants are zero. The field is hhmm with a
  // sign: -100 is -3600 seconds and 530 is 19800.
  Write(2024, "Part3",
        Port("0001", "West", "Land", 0, 0, {}, -100) + Port("0002", "Zero", "Land", 0, 0, {}, 0) +
            Port("0003", "East", "Land", 0, 0, {}, 530));
  CNP159 engine;
  engine.SetTimeZoneMode(2);
  engine.SetDaylightSavingMode(1);
  // The port's offset is added to display time to get UTC, and daylight saving takes off one more
  // hour: 12:00 - 1 h - 1 h = 10:00.
  engine.SetDisplayTime(At(3, 3, 2024, 12 * 3600));
  EXPECT_EQ(engine.m_Time, At(3, 3, 2024, 10 * 3600));
  EXPECT_EQ(engine.ToDisplayTime(engine.m_Time), At(3, 3, 2024, 12 * 3600));
  EXPECT_EQ(engine.GetTimeZoneName(), "Zone -01:00 with 1hr. DST");
  engine.SetDaylightSavingMode(0);
  EXPECT_EQ(engine.GetTimeZoneName(), "Zone -01:00");
  engine.SelectPort(1);
  EXPECT_EQ(engine.GetTimeZoneName(), "Zone UT(GMT)");
  engine.SelectPort(2);
  EXPECT_EQ(engine.GetTimeZoneName(), "Zone 05:30");
  // With a positive field the same sum moves forward, 12:00 + 5:30 = 17:30 UTC. The caption prints
  // the field's own sign, not the usual "ahead of UTC" sign.
  EXPECT_EQ(engine.FromDisplayTime(At(3, 3, 2024, 12 * 3600)), At(3, 3, 2024, 12 * 3600 + 5.5 * 3600));
  engine.SetTimeZoneMode(0);
  EXPECT_EQ(engine.GetTimeZoneName(), "UTC");
}

TEST_F(Np159PredictionTest, DisplayTimeOutsideTheYearIsClamped) {
  CNP159 engine;
  // In UTC the display time equals m_Time, so both can be compared with the same year limit.
  engine.SetTimeZoneMode(0);
  engine.SetDisplayTime(engine.m_YearStart - 86400);
  EXPECT_EQ(engine.m_Time, engine.m_YearStart);
  EXPECT_EQ(engine.m_DisplayTime, engine.m_YearStart);
  // The upper limit is the first second of the next year, and that second itself is still
  // accepted.
  engine.SetTime(engine.m_YearEnd + 5);
  EXPECT_EQ(engine.m_Time, engine.m_YearEnd);
}

// Local time follows the platform clock's zone: the offset in force at the
// clock's present moment for Auto, the zone's standard or summer offset for
// Off and On.
TEST_F(Np159PredictionTest, LocalTimeInRealZones) {
  struct Case {
    const char* zone;
    QDate date;
    int dst;
    double hoursAhead;  // local minus UTC
  } cases[] = {
      {"Europe/London", QDate(2024, 1, 15), 0, 0},     {"Europe/London", QDate(2024, 1, 15), 1, 1},
      {"Europe/London", QDate(2024, 1, 15), 2, 0},     {"Europe/London", QDate(2024, 7, 15), 2, 1},
      {"Europe/London", QDate(2024, 7, 15), 0, 0},     {"Asia/Kolkata", QDate(2024, 7, 15), 2, 5.5},
      {"Asia/Kolkata", QDate(2024, 7, 15), 0, 5.5},    {"Asia/Kolkata", QDate(2024, 7, 15), 1, 5.5},
      {"America/St_Johns", QDate(2024, 1, 15), 2, -3.5}, {"America/St_Johns", QDate(2024, 7, 15), 2, -2.5},
      {"America/St_Johns", QDate(2024, 7, 15), 0, -3.5}, {"America/St_Johns", QDate(2024, 1, 15), 1, -2.5},
      {"UTC", QDate(2024, 7, 15), 1, 0},               {"UTC", QDate(2024, 7, 15), 2, 0},
  };
  for (const Case& c : cases) {
    Clock().Set(QDateTime(c.date, QTime(12, 0), QTimeZone(c.zone)));
    CNP159 engine;
    engine.SetTimeZoneMode(1);
    engine.SetDaylightSavingMode(c.dst);
    // The moment converted lies in June in every case, while the clock may stand in January.
    // London with Auto and a January clock therefore expects 0 hours, which shows that the
    // converted date does not choose the offset.
    const double utc = At(10, 6, 2024, 6 * 3600);
    EXPECT_EQ(engine.ToDisplayTime(utc), utc + c.hoursAhead * 3600) << c.zone << " " << c.dst;
    // Both directions must use the same offset. Half-hour offsets are whole seconds, so the round
    // trip can be compared exactly.
    EXPECT_EQ(engine.FromDisplayTime(engine.ToDisplayTime(utc)), utc) << c.zone;
  }
}

TEST_F(Np159PredictionTest, LocalCaptions) {
  Clock().Set(QDateTime(QDate(2024, 1, 15), QTime(12, 0), QTimeZone("Europe/London")));
  CNP159 engine;
  engine.SetTimeZoneMode(1);
  engine.SetDaylightSavingMode(1);
  EXPECT_EQ(engine.GetTimeZoneName(), "BST");
  engine.SetDaylightSavingMode(0);
  EXPECT_EQ(engine.GetTimeZoneName(), "GMT");
  // Auto on 15 January resolves to standard time, hence the same caption as Off.
  engine.SetDaylightSavingMode(2);
  EXPECT_EQ(engine.GetTimeZoneName(), "GMT");
  // A zone without daylight saving shows its own name, not an empty one.
  Clock().Set(QDateTime(QDate(2024, 7, 15), QTime(12, 0), QTimeZone("Asia/Kolkata")));
  // The engine was built while the clock was in London, so the caption must be taken from the
  // clock's zone at the time of the call. The mode is still Auto.
  EXPECT_EQ(engine.GetTimeZoneName(), "IST");
}

TEST_F(Np159PredictionTest, TimeSettingsRoundTrip) {
  CSettings::WriteString("Tides", "TimeZoneMode", "Port");
  CSettings::WriteString("Tides", "DaylightSavingMode", "Auto");
  {
    CNP159 engine;
    EXPECT_EQ(engine.m_TimeZoneMode, 2);
    // The stored mode passes through the same check as SetDaylightSavingMode, so a pair the zone
    // does not allow is corrected on loading.
    EXPECT_EQ(engine.m_DaylightSavingMode, 0);  // Auto is no choice for port time
    engine.SetDaylightSavingMode(1);
    engine.SaveTimeSettings();
  }
  EXPECT_EQ(CSettings::GetString("Tides", "DaylightSavingMode", ""), "On");
  CSettings::WriteString("Tides", "TimeZoneMode", "local");  // the comparison is exact
  CNP159 engine;
  // An unknown zone text falls back to UTC, which in turn forces the stored "On" to Off. Saving
  // then writes the corrected pair over both settings.
  EXPECT_EQ(engine.m_TimeZoneMode, 0);
  EXPECT_EQ(engine.m_DaylightSavingMode, 0);
  engine.SaveTimeSettings();
  EXPECT_EQ(CSettings::GetString("Tides", "TimeZoneMode", ""), "UTC");
  EXPECT_EQ(CSettings::GetString("Tides", "DaylightSavingMode", ""), "Off");
}

TEST_F(Np159PredictionTest, DaysFromSprings) {
  Write(2024, "MOON",
        Moon(Lunation({2024, 1, 1, 3, 0}, {2024, 1, 16, 3, 0})) + Moon(Lunation({2024, 2, 3, 3, 0}, {2024, 2, 18, 3, 0})));
  CNP159 engine;
  // Springs fall on 1 and 16 January and 3 and 18 February. The result is the signed distance to
  // the nearest one, limited to 7 either way: 1 March is 12 days after and gives 7. On a tie the
  // coming springs win: 25 January is 9 days from both neighbours and gives -7.
  struct Case {
    int day, month, year, expected;
  } cases[] = {
      {4, 1, 2024, 3},   {12, 1, 2024, -4},  {25, 1, 2024, -7}, {16, 1, 2024, 0}, {1, 1, 2024, 0},
      {8, 1, 2024, 7},   {9, 1, 2024, -7},   {29, 12, 2023, -3}, {20, 12, 2023, -7}, {20, 2, 2024, 2},
      {1, 3, 2024, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine.GetDaysFromSprings(DayOfYear(c.day, c.month, c.year), c.year), c.expected)
        << c.day << "/" << c.month << "/" << c.year;
}

TEST_F(Np159PredictionTest, TableViMeanLevelLagsIntoThePreviousYear) {
  // Springs on 27 December 2023 and 10 January 2024; with a lag of two days
  // 1 January 2024 takes 30 December 2023, three days after springs.
  Write(2024, "MOON", Moon(Lunation({2023, 12, 27, 3, 0}, {2024, 1, 10, 3, 0})));
  Write(2024, "TAF", FlatTaf(367));
  // The Z0 of 9 is there to be noticed: once Table VI applies, its corrected level replaces Z0, so
  // 9 must not show up in the heights below.
  Write(2024, "Part3", Port("0001", "Lag", "Land", 0, 0, {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0));
  Write(2024, "TableVI", TableVi("0001", 2, 3, {10, 11, 12, 13, 14, 15, 16, 17}));
  Write(2024, "Seasonal", Seasonal("0001", "0001", Months(0.25)));
  CNP159 engine;
  const CTidalPort* port = engine.GetPort();
  ASSERT_TRUE(port && port->m_HasTableVI);
  // Three days after springs picks entry 3, which is 13. January's seasonal value 0.25 is added,
  // and the table's average level of 3 takes no part.
  EXPECT_DOUBLE_EQ(engine.GetHeight(1, 2024, 3600, port), 13 + 0.25);
  // 5 January takes 3 January: seven days before springs; July takes its own seasonal value.
  EXPECT_DOUBLE_EQ(engine.GetHeight(5, 2024, 0, port), 17 + 0.25);
  // The last springs known are those of 10 January, so the distance is held at 7 and picks the
  // last entry, 17. Months(0.25) rises by one a month, which makes July 6.25.
  EXPECT_DOUBLE_EQ(engine.GetHeight(DayOfYear(10, 7, 2024), 2024, 0, port), 17 + 6.25);
}

TEST_F(Np159PredictionTest, HeightTermsMatchTheirFormulas) {
  // A day with distinct angles and factors and a port with every term.
  Write(2024, "TAF", Taf({30, 1.1, 200, 0.9, 10, 1.05, 350, 0.95}) + Taf({10, 1.2, 220, 0.8, 9, 1.0, 20, 1.0}) +
                         FlatTaf(365));
  Write(2024, "Part3", Port("0001", "All", "Land", 0, 0, {2, 100, 1.5, 150, 0.5, 250, 0.2, 300, 0.15, 40, 0.02, 80,
                                                            0.005},
                            0));
  Write(2024, "M2", Monthly("0001", "Hm", Months(1.0)) + Monthly("0001", "g", Months(90)));
  CNP159 engine;
  const CTidalPort* port = engine.GetPort();
  ASSERT_TRUE(port);
  const double x = 7.5;  // hours
  const double deg = 0.017453292519943;
  // January's monthly M2 values 90 and 1.0 stand for the port's 100 and 1.5.
  auto term = [&](double a, double fa, double b, double fb, double g, double H, double limit, double* phase) {
    // The angle lost in a day is known only up to whole turns, so turns are added until it passes
    // the limit: 600 for the twice-daily M2 and S2, 300 for the daily K1 and O1. M2 goes 30 - 10 =
    // 20, 380, 740; O1 starts at 330 and stays.
    double d = a - b;
    while (d <= limit) d += 360;
    *phase = std::fmod(a + g - x * d / 24 + 720, 360);
    // The factor runs in a straight line from this day's value to the next day's. For M2 at 7.5
    // hours it is 1.1 + 7.5 * 0.1 / 24 = 1.13125.
    return (fa + x * (fb - fa) / 24) * H;
  };
  double pM, pS, pK, pO;
  const double aM = term(30, 1.1, 10, 1.2, 90, 1.0, 600, &pM);
  const double aS = term(200, 0.9, 220, 0.8, 150, 0.5, 600, &pS);
  const double aK = term(10, 1.05, 9, 1.0, 250, 0.2, 300, &pK);
  const double aO = term(350, 0.95, 20, 1.0, 300, 0.15, 300, &pO);
  // M2 and S2 are added as vectors first, because the two shallow-water terms depend on the length
  // R and angle theta of their sum: R squared with twice the angle, R cubed with three times. K1
  // and O1 stay outside that sum.
  const double X = aM * std::cos(pM * deg) + aS * std::cos(pS * deg);
  const double Y = aM * std::sin(pM * deg) + aS * std::sin(pS * deg);
  const double theta = std::atan2(Y, X), R = std::hypot(X, Y);
  const double expected = 2 + X + aK * std::cos(pK * deg) + aO * std::cos(pO * deg) +
                          0.02 * R * R * std::cos(40 * deg + 2 * theta) + 0.005 * R * R * R * std::cos(80 * deg + 3 * theta);
  EXPECT_NEAR(engine.GetHeight(1, 2024, x * 3600, port), expected, 1e-9);
}

TEST_F(Np159PredictionTest, HeightsWithoutDataHaveNoValue) {
  Clock().Set(QDateTime(QDate(2025, 6, 1), QTime(12, 0), QTimeZone::utc()));
  // K1 alone with amplitude 1, so a high or low water can come from no other term and the K1
  // factor decides whether a day counts.
  const Thirteen k1Only = {0, 0, 0, 0, 0, 94.25, 1, 0, 0, 0, 0, 0, 0};
  Write(2025, "Part3", Port("0001", "K1", "Land", 0, 0, k1Only, 0));
  {
    CNP159 engine;  // no TAF file
    CTidalPort* port = engine.GetPort();
    ASSERT_TRUE(port);
    EXPECT_FALSE(HasHeight(engine.GetHeight(10, 2025, 0, port)));
    // The curve is computed for the current port without an explicit SelectPort, and days without
    // heights add no high or low water.
    EXPECT_TRUE(port->m_HiLow.empty());
  }
  // 365 records: the last day has no next day. Day 100 has a zero factor.
  std::string taf = FlatTaf(99) + Taf({0, 1, 0, 1, 0, 0, 0, 1}) + FlatTaf(265);
  Write(2025, "TAF", taf);
  // A new engine is needed to see the TAF file, since a loaded year does not open its files again.
  CNP159 engine;
  CTidalPort* port = engine.GetPort();
  ASSERT_TRUE(port);
  EXPECT_FALSE(HasHeight(engine.GetHeight(365, 2025, 12 * 3600, port)));
  EXPECT_FALSE(HasHeight(engine.GetHeight(100, 2025, 12 * 3600, port)));
  EXPECT_FALSE(HasHeight(engine.GetHeight(99, 2025, 12 * 3600, port)));  // its next day has the zero
  EXPECT_TRUE(HasHeight(engine.GetHeight(98, 2025, 12 * 3600, port)));
  EXPECT_TRUE(HasHeight(engine.GetHeight(364, 2025, 12 * 3600, port)));
  // Days 99, 100 and 365 have no heights, so the scan must leave gaps there without inventing
  // turning points at their edges.
  for (const HiLowDef& h : port->m_HiLow) {
    int day = 0, year = 0;
    SecondsToDate(h.time, &day, &year, nullptr);
    EXPECT_TRUE(day != 365 && day != 99 && day != 100) << day;
    EXPECT_TRUE(HasHeight(h.height));
  }
  // Every other day has its 06:17 high and 18:17 low.
  EXPECT_EQ(port->m_HiLow.size(), 2u * (365 - 3));
}

TEST_F(Np159PredictionTest, TurningPointsOfADailyCosine) {
  // K1 alone, angles 0: a daily cosine whose high water is at 06:17 (g = 94.25 degrees).
  Write(2024, "TAF", FlatTaf(367));
  Write(2024, "Part3",
        Port("0001", "K1", "Land", 0, 0, {0, 0, 0, 0, 0, 94.25, 1, 0, 0, 0, 0, 0, 0}, 0) +
            Port("0002", "Flat", "Land", 0, 0, {1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0));
  CNP159 engine;
  CTidalPort* port = engine.SelectPort(0);
  ASSERT_TRUE(port);
  // Selecting the port has already filled the list. It holds one high and one low for each of 366
  // days, so index 731 is the last low of 31 December.
  ASSERT_EQ(port->m_HiLow.size(), 2u * 366);
  EXPECT_EQ(port->m_HiLow[0].kind, 'H');
  // With equal angles the daily loss becomes 360 degrees, or 15 an hour. The phase 94.25 - 15x
  // reaches zero at 6.2833 hours, which is minute 377, and the low follows 720 minutes later.
  EXPECT_EQ(port->m_HiLow[0].time, At(1, 1, 2024, 377 * 60));
  EXPECT_NEAR(port->m_HiLow[0].height, 1, 1e-12);
  EXPECT_EQ(port->m_HiLow[1].kind, 'L');
  EXPECT_EQ(port->m_HiLow[1].time, At(1, 1, 2024, (377 + 720) * 60));
  EXPECT_EQ(port->m_HiLow[731].time, At(31, 12, 2024, (377 + 720) * 60));
  // 1 January 2025 is day 367 of the loaded year, past its 367 records: no
  // value, never the loaded year's own 1 January.
  EXPECT_FALSE(HasHeight(engine.GetHeight(1, 2025, 0, port)));
  // Computed once: a second call keeps the list.
  port->m_HiLow.resize(3);
  engine.ComputeCurve(port);
  EXPECT_EQ(port->m_HiLow.size(), 3u);

  CTidalPort* flat = engine.SelectPort(1);
  ASSERT_TRUE(flat);
  // A constant height never turns, so the list stays empty although each height has a value, the
  // Z0 of 1.5.
  EXPECT_TRUE(flat->m_HiLow.empty());
  EXPECT_EQ(engine.GetHeight(40, 2024, 5000, flat), 1.5);
}

}  // namespace
