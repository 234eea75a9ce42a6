// The GPS fix: GGA, GLL, RMC and VTG, the own-vessel report and the time-out.
#include <cmath>

#include "ports_fixture.h"

namespace {

using GpsFix::S;

class GpsFixTest : public PortsTest {
 protected:
  void SetUp() override {
    PortsTest::SetUp();
    SetClockSeconds(1000);
  }
  static double Lat() { return S().fix.Position.lat; }
  static double Lon() { return S().fix.Position.lon; }
};

TEST_F(GpsFixTest, CoordinateFieldsBecomeSecondsOfArc) {
  EXPECT_DOUBLE_EQ(GpsFix::FieldToSeconds("4916.45"), 177387.0);
  EXPECT_NEAR(GpsFix::FieldToSeconds("12311.12"), 443467.2, 1e-6);
  EXPECT_NEAR(GpsFix::FieldToSeconds("4959.9"), 49 * 3600 + 59.9 * 60, 1e-6);
  GpsFix::ParseGLL("$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n");
  EXPECT_EQ(S().fix.Status, 1);
  EXPECT_DOUBLE_EQ(Lat(), 177387.0);
  EXPECT_NEAR(Lon(), -443467.2, 1e-6);
  EXPECT_NEAR(S().fix.UtcTime * 86400, 22 * 3600 + 54 * 60 + 44, 1e-6);
}

TEST_F(GpsFixTest, RmcPositionOnlyWithItsSettingAndOnlyWithBothCoordinates) {
  const std::string a = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
  GpsFix::ParseRMC(a, false);
  EXPECT_EQ(S().fix.Status, 0);
  EXPECT_EQ(Lat(), 0);
  EXPECT_FLOAT_EQ(S().fix.SOG, 22.4f);
  EXPECT_EQ(S().fix.COG, 84);
  EXPECT_NEAR(S().fix.UtcTime * 86400, 12 * 3600 + 35 * 60 + 19, 1e-6);
  EXPECT_EQ(S().fix.UtcDate, QDate(1899, 12, 30).daysTo(QDate(1994, 3, 23)));
  EXPECT_TRUE(S().PositionSentenceSeen);

  GpsFix::ParseRMC(a, true);
  EXPECT_EQ(S().fix.Status, 1);
  EXPECT_NEAR(Lat(), 48 * 3600 + 7.038 * 60, 1e-6);
  EXPECT_NEAR(Lon(), 11 * 3600 + 31.0 * 60, 1e-6);
  EXPECT_EQ(S().LastFixSecond, 1000);
  EXPECT_EQ(S().lastSource.sentence, "RMC");

  // "V": times and date, but neither speed nor course, and no fix.
  SetClockSeconds(1010);
  GpsFix::ParseRMC("$GPRMC,123600,V,,,,,5.0,200.0,240394,,*00\r\n", true);
  EXPECT_EQ(S().fix.Status, 0);
  EXPECT_EQ(S().LastInvalidSecond, 1010);
  EXPECT_FLOAT_EQ(S().fix.SOG, 22.4f);
  EXPECT_EQ(S().fix.UtcDate, QDate(1899, 12, 30).daysTo(QDate(1994, 3, 24)));

  // "A" with a coordinate missing is no fix, and the old position stays whole.
  GpsFix::ParseRMC(a, true);
  GpsFix::ParseRMC("$GPRMC,123700,A,,S,01131.500,E,1.0,10.0,230394,,*00\r\n", true);
  EXPECT_EQ(S().fix.Status, 0);
  EXPECT_NEAR(Lat(), 48 * 3600 + 7.038 * 60, 1e-6);
  EXPECT_NEAR(Lon(), 11 * 3600 + 31.0 * 60, 1e-6);
  EXPECT_FLOAT_EQ(S().fix.SOG, 22.4f);

  // Any other status: nothing but the flags.
  GpsFix::ParseRMC("$GPRMC,130000,X,4807.038,N,01131.000,E,1,1,010100,,*00\r\n", true);
  EXPECT_NEAR(S().fix.UtcTime * 86400, 12 * 3600 + 37 * 60, 1e-6);
}

TEST_F(GpsFixTest, RmcYearsTakeTheCenturyNearestThePresent) {
  struct Case {
    int nowYear;
    std::string field;
    QDate date;
  };
  const std::vector<Case> cases = {
      {2026, "311299", QDate(1999, 12, 31)}, {2026, "010130", QDate(2030, 1, 1)},
      {2026, "010129", QDate(2029, 1, 1)},   {2026, "010176", QDate(2076, 1, 1)},
      {2026, "010177", QDate(1977, 1, 1)},   {2080, "010130", QDate(2130, 1, 1)},
      {2026, "290224", QDate(2024, 2, 29)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GpsFix::FieldToUtcDate(c.field, c.nowYear), QDate(1899, 12, 30).daysTo(c.date)) << c.field;
  }
  Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(0, 0), QTimeZone::utc()));
  GpsFix::ParseRMC("$GPRMC,000000,A,4807.038,N,01131.000,E,0,0,010130,,*00\r\n", false);
  EXPECT_EQ(S().fix.UtcDate, QDate(1899, 12, 30).daysTo(QDate(2030, 1, 1)));
}

TEST_F(GpsFixTest, GllValidityByStatusAndNumericCoordinates) {
  struct Case {
    std::string sentence;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n", true},
      {"$GPGLL,4916.45,N,12311.12,W,225444,V*2E\r\n", false},  // status "V" with checksum and CR LF
      {"$GPGLL,4916.45,N,12311.12,W,225444,A\r\n", true},
      {"$GPGLL,4916.45,N,12311.12,W,225444,V\r\n", false},
      {"$GPGLL,4916.45,N,12311.12,W,225444*2C\r\n", true},  // no status field
      {"$GPGLL,4916.45,N,12311.12,W,225444\r\n", true},
      {"$GPGLL,4916.45,N,12311.12,W\r\n", true},
      {"$GPGLL,4916.45,N,12311.12,W,225444,A,A*5D\r\n", true},  // with the mode field
      {"$GPGLL,,,,,225444,V*2E\r\n", false},
      {"$GPGLL,49x6.45,N,12311.12,W,225444,A*31\r\n", false},
      {"$GPGLL,4916.45,N,,W,225444,A*31\r\n", false},
  };
  for (const auto& c : cases) {
    GpsFix::Reset();
    GpsFix::ParseGLL(c.sentence);
    EXPECT_EQ(S().fix.Status, c.valid ? 1 : 0) << c.sentence;
    EXPECT_EQ(S().LastInvalidSecond, c.valid ? 0 : 1000) << c.sentence;
    EXPECT_EQ(Lat() != 0, c.valid) << c.sentence;
  }
}

TEST_F(GpsFixTest, GgaNeedsQualityAndBothCoordinatesAndIsCommittedWhole) {
  const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  GpsFix::ParseGGA(gga);
  EXPECT_EQ(S().fix.Status, 1);
  EXPECT_EQ(S().fix.Differential, 0);
  EXPECT_NEAR(Lat(), 48 * 3600 + 7.038 * 60, 1e-6);
  EXPECT_DOUBLE_EQ(S().HDOP, 0.9);
  EXPECT_EQ(S().LastGGASentence, gga);
  EXPECT_EQ(S().NoCourseSince, 1000);

  struct Case {
    std::string sentence;
    int status;
    bool invalidMarked;
    bool taken;  // the new position, time and sentence are kept
  };
  // Each starts from the fix above, ten seconds later.
  const std::vector<Case> cases = {
      {"$GPGGA,123529,4807.100,N,01131.100,E,0,08,0.9,545.4,M,46.9,M,,*00\r\n", 0, true, false},
      {"$GPGGA,123529,,N,01131.100,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n", 0, true, false},
      {"$GPGGA,123529,4807.100,N,,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n", 0, true, false},
      // A count or HDOP that is not a number ends the sentence.
      {"$GPGGA,123529,4807.100,N,01131.100,E,1,x8,0.9,545.4,M,46.9,M,,*00\r\n", 1, false, false},
      {"$GPGGA,123529,4807.100,N,01131.100,E,1,08,0.9.1,545.4,M,46.9,M,,*00\r\n", 1, false, false},
      // One left empty is not known, and the fix is taken (gpsd takes them too).
      {"$GPGGA,123529,4807.100,N,01131.100,E,1,,0.9,545.4,M,46.9,M,,*00\r\n", 1, false, true},
      {"$GPGGA,123529,4807.100,N,01131.100,E,2,08,,545.4,M,46.9,M,,*00\r\n", 1, false, true},
  };
  for (const auto& c : cases) {
    GpsFix::Reset();
    SetClockSeconds(1000);
    GpsFix::ParseGGA(gga);
    SetClockSeconds(1010);
    try {
      GpsFix::ParseGGA(c.sentence);
    } catch (const Sentence::HandlerFailure&) {
      // the poll ends the sentence here
    }
    EXPECT_EQ(S().fix.Status, c.status) << c.sentence;
    EXPECT_EQ(S().LastInvalidSecond, c.invalidMarked ? 1010 : 0) << c.sentence;
    // No half-taken fix: the position and fix time are both old or both new.
    EXPECT_NEAR(Lat(), 48 * 3600 + (c.taken ? 7.1 : 7.038) * 60, 1e-6) << c.sentence;
    EXPECT_EQ(S().LastFixSecond, c.taken ? 1010 : 1000) << c.sentence;
    EXPECT_EQ(S().LastGGASentence, c.taken ? c.sentence : gga) << c.sentence;
    if (c.taken) {
      EXPECT_EQ(std::isnan(S().HDOP), c.sentence.find(",08,,") != std::string::npos) << c.sentence;
    }
  }
  GpsFix::ParseGGA("$GPGGA,123519,4807.038,S,01131.000,W,6,08,1.5,545.4,M,46.9,M,,*47\r\n");
  EXPECT_EQ(S().fix.Differential, -1);
  EXPECT_LT(Lat(), 0);
  EXPECT_LT(Lon(), 0);
}

TEST_F(GpsFixTest, VtgCourseAndSpeedAndTheMissingCourseWarningOnce) {
  GpsFix::ParseVTG("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n");
  EXPECT_EQ(S().fix.COG, 55);
  EXPECT_FLOAT_EQ(S().fix.SOG, 5.5f);
  GpsFix::ParseVTG("$GPVTG,054.7,M,034.4,M,006.5,K,010.2,K*48\r\n");
  EXPECT_EQ(S().fix.COG, 55);
  EXPECT_FLOAT_EQ(S().fix.SOG, 5.5f);

  // GLL fixes without VTG: the warning comes after five minutes, once.
  GpsFix::ClearCourseWatch();
  const std::string gll = "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n";
  for (int t = 1000; t <= 1400; t += 50) {
    SetClockSeconds(t);
    GpsFix::ParseGLL(gll);
  }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "You are not receiving VTG sentences, your COG and SOG values are not accurate.");
  EXPECT_EQ(noticeTitles[0], "Test Title");
  EXPECT_TRUE(Prompter().Records().empty());  // never a modal box
  // A VTG ends the condition; a new one warns again.
  GpsFix::ParseVTG("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n");
  GpsFix::ParseRMC("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", false);
  for (int t = 2000; t <= 2400; t += 50) {
    SetClockSeconds(t);
    GpsFix::ParseGLL(gll);
  }
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(GpsFixTest, GetGpsFixAgesTheFixAcrossMidnight) {
  GpsFix::GpsFixRecord out;
  GpsFix::GetGPSFix(out);
  EXPECT_EQ(out.Status, -1);  // no position sentence yet

  const std::string gga = "$GPGGA,235959,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  SetClockSeconds(86399);
  GpsFix::ParseGGA(gga);
  SetClockSeconds(1);  // two seconds later, past midnight
  GpsFix::GetGPSFix(out);
  EXPECT_EQ(out.Status, 1);
  EXPECT_NEAR(out.Position.lat, 48 * 3600 + 7.038 * 60, 1e-6);

  // GPSDelay 20, fix 25 s old: poor when the last invalid sentence was 9 s ago, lost at 10 s.
  struct Case {
    double invalidAt;
    int status;
  };
  for (const Case c : {Case{15, 0}, Case{15.6, 0}, Case{14, -1}}) {
    GpsFix::Reset();
    SetClockSeconds(86399);
    GpsFix::ParseGGA(gga);
    SetClockSeconds(c.invalidAt);
    S().LastInvalidSecond = Sentence::WholeSecond(c.invalidAt);
    SetClockSeconds(24.0);
    GpsFix::GetGPSFix(out);
    EXPECT_EQ(out.Status, c.status) << c.invalidAt;
  }
  // Once lost it stays lost until the next position sentence.
  GpsFix::GetGPSFix(out);
  EXPECT_EQ(out.Status, -1);
  EXPECT_FALSE(S().PositionSentenceSeen);

  // A poor fix stays poor for GPSDelay seconds after the last invalid sentence.
  GpsFix::Reset();
  SetClockSeconds(100);
  GpsFix::ParseGGA("$GPGGA,000000,,,,,0,00,,,M,,M,,*00\r\n");
  SetClockSeconds(119);
  GpsFix::GetGPSFix(out);
  EXPECT_EQ(out.Status, 0);
  SetClockSeconds(120);
  GpsFix::GetGPSFix(out);
  EXPECT_EQ(out.Status, -1);
}

TEST_F(GpsFixTest, OwnVesselReport) {
  Comm::S().settings.GyroUseFixora = true;
  GpsFix::OwnVesselReport r{50.5, -8.25, 5.5, 30.4, 4.0, 2};
  GpsFix::TakeOwnVesselReport(r);
  EXPECT_EQ(S().fix.Status, 1);
  EXPECT_EQ(S().fix.Differential, -1);
  EXPECT_DOUBLE_EQ(Lat(), 50.5 * 3600);
  EXPECT_DOUBLE_EQ(Lon(), -8.25 * 3600);
  EXPECT_EQ(S().fix.COG, 30);
  EXPECT_FLOAT_EQ(Heading::S().record.TrueHeading, 4.0f);
  // An unknown heading (negative in the record) does not overwrite the heading.
  r.heading = -1;
  r.fixQuality = 0;
  GpsFix::TakeOwnVesselReport(r);
  EXPECT_EQ(S().fix.Status, 0);
  EXPECT_FLOAT_EQ(Heading::S().record.TrueHeading, 4.0f);
}

// A field no receiver can send drops the whole sentence, as a failed checksum
// does: the fix before it stays as it was, time and date included.
TEST_F(GpsFixTest, ImpossibleFieldsDropTheSentenceWhole) {
  struct Case {
    std::string body;  // between "$" and "*"
    bool possible;
  };
  const std::vector<Case> cases = {
      // Coordinates: minutes of 60 or more, beyond 90 / 180 degrees, signed.
      {"GPGGA,123519,9999.999,N,99999.999,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGGA,123519,-4807.038,N,-01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGGA,123519,+4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGGA,123519,4860.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGGA,123519,9000.001,S,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGGA,123519,4807.038,N,18000.001,W,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGGA,123519,4807.038,N,01160.5,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGGA,123519,4807.038,N,1e5,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGLL,9100.00,N,12311.12,W,225444,A", false},
      {"GPRMC,123519,A,4807.038,N,-01131.000,E,022.4,084.4,230394,003.1,W", false},
      // Times: an hour past 23, a minute or second past 59.
      {"GPGGA,999999,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGGA,240000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
      {"GPGLL,4916.45,N,12311.12,W,226044,A", false},
      {"GPRMC,123560,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false},
      {"GPRMC,-12351,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false},
      // Dates that are no calendar date.
      {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,999999,003.1,W", false},
      {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,320126,003.1,W", false},
      {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,290226,003.1,W", false},
      {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,001326,003.1,W", false},
      // Their neighbours inside the ranges are fixes.
      {"GPGGA,235959,9000.000,S,18000.000,W,1,08,0.9,545.4,M,46.9,M,,", true},
      {"GPGGA,000000.99,8959.9999,N,17959.9999,E,1,08,0.9,545.4,M,46.9,M,,", true},
      {"GPGGA,123519,0000.000,N,00000.000,E,1,08,0.9,545.4,M,46.9,M,,", true},
      {"GPGLL,4916.45,N,12311.12,W,225959.50,A", true},
      {"GPRMC,235959,A,4807.038,N,01131.000,E,022.4,084.4,290224,003.1,W", true},
      {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,311226,003.1,W", true},
  };
  const std::string before = Nmea("$", "GPRMC,101010,A,5000.000,N,00400.000,W,1.0,10.0,150626,,");
  Comm::S().settings.NMEA_GGA = Comm::S().settings.NMEA_GLL = Comm::S().settings.NMEA_RMC = true;
  for (const auto& c : cases) {
    GpsFix::Reset();
    ASSERT_TRUE(NmeaInput::HandleGPSLine(before));
    const GpsFix::GpsFixRecord fix = S().fix;
    const uint64_t taken = S().fixesTaken;
    SetClockSeconds(1001);
    NmeaInput::HandleGPSLine(Nmea("$", c.body));
    SetClockSeconds(1000);
    if (c.possible) {
      EXPECT_EQ(S().fixesTaken, taken + 1) << c.body;
      EXPECT_EQ(S().impossibleSentences, 0U) << c.body;
      continue;
    }
    EXPECT_EQ(S().impossibleSentences, 1U) << c.body;
    EXPECT_EQ(S().fixesTaken, taken) << c.body;
    EXPECT_EQ(S().LastFixSecond, 1000) << c.body;
    EXPECT_EQ(S().LastInvalidSecond, 0) << c.body;
    EXPECT_EQ(S().fix.Position.lat, fix.Position.lat) << c.body;
    EXPECT_EQ(S().fix.Position.lon, fix.Position.lon) << c.body;
    EXPECT_EQ(S().fix.UtcTime, fix.UtcTime) << c.body;
    EXPECT_EQ(S().fix.UtcDate, fix.UtcDate) << c.body;
    EXPECT_EQ(S().fix.Status, 1) << c.body;
  }
}

}  // namespace
