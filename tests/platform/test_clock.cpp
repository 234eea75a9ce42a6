/*
 * Checks the conversion between date-times and serial day numbers, then the clocks that report the
 * current time in that form. The conversion tests call ToSerialDate and FromSerialDate directly
 * with an explicit zone. The clock tests go through the global GetClock, which the test
 * environment points at a manual clock until SetClock(nullptr) brings the system clock back. The
 * last test changes the TZ variable of the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock.h"
#include "testenv/test_env.h"

namespace {

using Platform::FromSerialDate;
using Platform::ToSerialDate;

QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// Serial numbers as spreadsheets and the forms runtime both count them.
TEST(SerialDate, BothWays) {
  struct Case { QDateTime when; double serial; };
  const Case cases[] = {
      {Utc(1899, 12, 30), 0},
      {Utc(1899, 12, 31), 1},
      {Utc(1900, 1, 1), 2},
      {Utc(1900, 3, 1), 61},
      {Utc(2000, 1, 1), 36526},
      {Utc(2000, 1, 1, 18), 36526.75},
      {Utc(2026, 12, 16, 6), 46372.25},
      {Utc(1899, 12, 30, 12), 0.5},
      {Utc(1899, 12, 29), -1},
      {Utc(1899, 12, 29, 6), -1.25},   // the fraction is the time of day
      {Utc(1899, 12, 28, 18), -2.75},
      {Utc(1800, 1, 1, 12), -36522.5},
  };
  for (const auto& c : cases) {
    // Before the epoch the whole part counts days backwards while the fraction still runs forward:
    // -1.25 is day -1, 29 December, plus 0.25 * 24 = 6 hours.
    EXPECT_DOUBLE_EQ(ToSerialDate(c.when), c.serial) << c.when.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(FromSerialDate(c.serial, QTimeZone::utc()), c.when) << c.serial;
  }
  // Between -1 and 0 the day is the epoch itself, with the time running forward.
  EXPECT_EQ(FromSerialDate(-0.25, QTimeZone::utc()), Utc(1899, 12, 30, 6));
}

TEST(SerialDate, TimeRoundingUpToMidnightGivesTheNextDay) {
  // 1e-10 of a day is under 9 microseconds, so the time rounds to 24:00 and must carry into the
  // date.
  const double almost = 1.0 - 1e-10;
  EXPECT_EQ(FromSerialDate(36526 + almost, QTimeZone::utc()), Utc(2000, 1, 2));
  // The carry goes forward in time for negative serials too: day -1 is 29 December, so the result
  // is the 30th and not the 28th.
  EXPECT_EQ(FromSerialDate(-1 - almost, QTimeZone::utc()), Utc(1899, 12, 30));
  EXPECT_FALSE(FromSerialDate(std::nan(""), QTimeZone::utc()).isValid());
  // A serial from a damaged file far beyond any date gives no date.
  for (double far : {1e300, -1e300, 1e19, HUGE_VAL})
    EXPECT_FALSE(FromSerialDate(far, QTimeZone::utc()).isValid()) << far;
  EXPECT_EQ(FromSerialDate(2958465, QTimeZone::utc()), Utc(9999, 12, 31));
}

// The runtime's dates end on 31 December 9999 and start on 1 January 100.
TEST(SerialDate, DatesOutsideTheRuntimesRangeAreRefused) {
  EXPECT_EQ(FromSerialDate(2958465.5, QTimeZone::utc()), Utc(9999, 12, 31, 12));
  for (double past : {2958466.0, 2958465.0 + (1.0 - 1e-10), 2958500.0, 3e6, -657435.0, -657436.5, -1e6})
    EXPECT_FALSE(FromSerialDate(past, QTimeZone::utc()).isValid()) << past;
  EXPECT_EQ(FromSerialDate(-657434, QTimeZone::utc()).date(), QDate(100, 1, 1));
}

TEST(SerialDate, KeepsTheZoneGiven) {
  const QTimeZone zone("Europe/Berlin");
  if (!zone.isValid()) GTEST_SKIP() << "no zone data";
  const QDateTime summer(QDate(2026, 7, 1), QTime(14, 30), zone);
  // The serial holds the wall time of the zone, 14:30 as 14.5 / 24, and not the UTC time, which is
  // two hours earlier in summer.
  EXPECT_DOUBLE_EQ(ToSerialDate(summer), 46204 + 14.5 / 24);
  EXPECT_EQ(FromSerialDate(ToSerialDate(summer), zone), summer);
  EXPECT_EQ(FromSerialDate(ToSerialDate(summer), zone).toUTC().time(), QTime(12, 30));
}

class ClockTest : public TestSupport::TestEnv {};

TEST_F(ClockTest, ManualClockMovesAcrossMidnight) {
  Clock().Set(Utc(2026, 3, 14, 23, 59, 59).addMSecs(500));
  Platform::Clock& clock = Platform::GetClock();
  EXPECT_FLOAT_EQ(clock.Timer(), 86399.5f);
  EXPECT_DOUBLE_EQ(clock.Date(), 46095);
  const double before = clock.Now();

  Clock().AdvanceSeconds(1.0);
  EXPECT_FLOAT_EQ(clock.Timer(), 0.5f);
  EXPECT_DOUBLE_EQ(clock.Date(), 46096);
  // Serials of this size are about 0.6 microseconds apart as doubles, so the difference cannot be
  // expected to be exactly one second.
  EXPECT_NEAR((clock.Now() - before) * 86400, 1.0, 1e-6);
  EXPECT_EQ(clock.Zone(), QTimeZone::utc());
}

TEST_F(ClockTest, SetClockNullRestoresTheSystemClock) {
  EXPECT_EQ(&Platform::GetClock(), &Clock());
  Platform::SetClock(nullptr);
  Platform::Clock& system = Platform::GetClock();
  EXPECT_NE(&system, &Clock());
  const double expected = ToSerialDate(QDateTime::currentDateTime());
  EXPECT_NEAR(system.Now(), expected, 60.0 / 86400);
  EXPECT_GE(system.Timer(), 0.0f);
  EXPECT_LT(system.Timer(), 86400.0f);
}

// The system clock keeps the zone it asked the system for, but a changed TZ
// is seen at the next reading.
TEST_F(ClockTest, SystemZoneFollowsAChangedTz) {
  if (!QTimeZone("Asia/Tokyo").isValid() || !QTimeZone("America/Sao_Paulo").isValid())
    GTEST_SKIP() << "no zone data";
  const QByteArray saved = qgetenv("TZ");
  // qgetenv gives an empty value both for an unset and for an empty TZ, so whether it was set is
  // kept separately for the restore.
  const bool hadTz = qEnvironmentVariableIsSet("TZ");
  Platform::SystemClock clock;
  // Going back to the first zone shows that a kept zone is replaced at every change, not just the
  // first.
  for (const char* tz : {"Asia/Tokyo", "America/Sao_Paulo", "Asia/Tokyo"}) {
    qputenv("TZ", tz);
    EXPECT_EQ(clock.Zone().id(), QByteArray(tz));
    EXPECT_EQ(clock.Zone(), QTimeZone::systemTimeZone());
  }
  if (hadTz)
    qputenv("TZ", saved);
  else
    qunsetenv("TZ");
}

}  // namespace
