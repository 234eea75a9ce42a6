// Heading and water speed, ARPA targets from TTM, satellites from GSV.
#include "ports_fixture.h"

namespace {

// The clock stands at 5000 so that ages can be counted from a known second. R() reads the live
// record, so fields a sentence does not set still show what earlier sentences in the same test
// left.
class HeadingTest : public PortsTest {
 protected:
  void SetUp() override {
    PortsTest::SetUp();
    SetClockSeconds(5000);
  }
  static const Heading::HeadingRecord& R() { return Heading::S().record; }
};

// The compass reading is rounded to a whole degree before anything is added, and west counts as
// negative. Here 90.6 becomes 91, the deviation makes it 93 magnetic, and the variation of -4
// makes it 89 true.
TEST_F(HeadingTest, HdgTrueHeadingAddsDeviationAndVariation) {
  Heading::ParseHDG("$HCHDG,90.6,2,E,4,W*00\r\n");
  EXPECT_FLOAT_EQ(R().TrueHeading, 89.0f);  // 91 + 2 - 4
  EXPECT_EQ(R().MagHeading, 93);
  EXPECT_FLOAT_EQ(R().Deviation, 2.0f);
  EXPECT_FLOAT_EQ(R().Variation, -4.0f);
  // Halves to even; a missing deviation or variation keeps the last one.
  Heading::ParseHDG("$HCHDG,90.5,,,,*00\r\n");
  // 90.5 rounds down to the even 90, and the kept 2 and -4 give 88; rounding halves up would give
  // 89.
  EXPECT_FLOAT_EQ(R().TrueHeading, 88.0f);
  Heading::ParseHDG("$HCHDG,91.5,,,,*00\r\n");
  // 91.5 rounds up to the even 92, so the same corrections give 90.
  EXPECT_FLOAT_EQ(R().TrueHeading, 90.0f);
  // Brought into [0, 360).
  Heading::ParseHDG("$HCHDG,359,0,E,3,E*00\r\n");
  // 359 + 0 + 3 is 362, which wraps to 2. The 0 in the sentence is a real value and replaces the
  // earlier deviation of 2; had that been kept, the result would be 4.
  EXPECT_FLOAT_EQ(R().TrueHeading, 2.0f);
  Heading::ParseHDG("$HCHDG,1,0,E,3,W*00\r\n");
  // 1 + 0 - 3 is -2, which wraps upwards to 358.
  EXPECT_FLOAT_EQ(R().TrueHeading, 358.0f);
}

// A deviation is bounded as the compass card's editor bounds it (90 degrees
// either way): one beyond is refused like a word, and the earlier one stays
// in the record and in the magnetic heading.
TEST_F(HeadingTest, HdgDeviationBeyondNinetyDegreesKeepsTheEarlierOne) {
  // The rows run in order on one record with no reset between them, so each expected value depends
  // on the rows above. The limit itself is accepted: 90 W gives 100 - 90 = 10. The refused 90.5
  // then leaves -90 and 10 in place, and the rows after "2,E" all keep 2 and 102. Adding or moving
  // a row changes what the later ones must expect.
  struct Row {
    const char* sentence;
    float deviation;
    int16_t magHeading;
  } rows[] = {
      {"$HCHDG,100,90,E,,*00\r\n", 90.0f, 190},     {"$HCHDG,100,90,W,,*00\r\n", -90.0f, 10},
      {"$HCHDG,100,90.5,E,,*00\r\n", -90.0f, 10},   {"$HCHDG,100,2,E,,*00\r\n", 2.0f, 102},
      {"$HCHDG,100,99999,W,,*00\r\n", 2.0f, 102},   {"$HCHDG,100,1e300,E,,*00\r\n", 2.0f, 102},
      {"$HCHDG,100,-90.01,E,,*00\r\n", 2.0f, 102},  {"$HCHDG,100,abc,E,,*00\r\n", 2.0f, 102},
  };
  for (const Row& r : rows) {
    Heading::ParseHDG(r.sentence);
    EXPECT_FLOAT_EQ(R().Deviation, r.deviation) << r.sentence;
    EXPECT_EQ(R().MagHeading, r.magHeading) << r.sentence;
  }
}

TEST_F(HeadingTest, HdgWithoutAnyVariationLeavesTheTrueHeading) {
  // Puts in a true heading that the HDG could overwrite. With no variation ever received, the HDG
  // can only give the magnetic value, 90 + 1 = 91.
  Heading::ParseHDT("$HEHDT,123.4,T*00\r\n");
  Heading::ParseHDG("$HCHDG,90.0,1,E,,*00\r\n");
  EXPECT_FLOAT_EQ(R().TrueHeading, 123.4f);
  EXPECT_EQ(R().MagHeading, 91);
}

TEST_F(HeadingTest, HdtVhwOsdFieldByField) {
  // HDT is taken only with the letter "T"; with "M" neither the heading nor the headingTaken flag
  // changes.
  Heading::ParseHDT("$HEHDT,45.5,M*00\r\n");
  EXPECT_FLOAT_EQ(R().TrueHeading, 0.0f);
  EXPECT_FALSE(Heading::S().headingTaken);
  Heading::ParseHDT("$HEHDT,45.5,T*00\r\n");
  EXPECT_FLOAT_EQ(R().TrueHeading, 45.5f);

  Heading::ParseVHW("$VWVHW,,T,,M,6.5,N,12.0,K*00\r\n");
  EXPECT_FLOAT_EQ(R().TrueHeading, 45.5f);
  EXPECT_FLOAT_EQ(R().WaterSpeedKnots, 6.5f);
  EXPECT_FLOAT_EQ(R().WaterSpeedKmh, 12.0f);
  // Each speed depends on its own unit letter. The "X" leaves the knots at 6.5 while the "K" field
  // still moves to 13.0, and the magnetic 98.6 is stored rounded to 99.
  Heading::ParseVHW("$VWVHW,100.0,T,98.6,M,7.0,X,13.0,K*00\r\n");
  EXPECT_FLOAT_EQ(R().TrueHeading, 100.0f);
  EXPECT_EQ(R().MagHeading, 99);
  EXPECT_FLOAT_EQ(R().WaterSpeedKnots, 6.5f);
  EXPECT_FLOAT_EQ(R().WaterSpeedKmh, 13.0f);

  // OSD gives a heading only with status "A" and a filled field, so the 100.0 from the VHW has to
  // survive this line and the next.
  Heading::ParseOSD("$RAOSD,200.0,V,,,,,,,,,*00\r\n");
  EXPECT_FLOAT_EQ(R().TrueHeading, 100.0f);
  Heading::ParseOSD("$RAOSD,,A,,,,,,,,,*00\r\n");  // an empty heading is no heading
  EXPECT_FLOAT_EQ(R().TrueHeading, 100.0f);
  Heading::ParseOSD("$RAOSD,200.0,A,,,,,,,,,*00\r\n");
  EXPECT_FLOAT_EQ(R().TrueHeading, 200.0f);
}

TEST_F(HeadingTest, TrueHeadingAgesOutAndShowsNotAvailable) {
  Comm::S().settings.GPSDelay = 20;
  Heading::ParseHDT("$HEHDT,45.0,T*00\r\n");
  Heading::HeadingRecord out;
  SetClockSeconds(5019);
  Heading::GetHeadingData(out);
  EXPECT_TRUE(out.TrueHeadingValid);
  EXPECT_EQ(Heading::HeadingText(out), "045");
  // The heading was taken at 5000, so its age now equals the delay of 20 and it is no longer
  // valid; at 19 seconds it still was. The number itself stays at 45.0, so a reader of the record
  // must look at TrueHeadingValid first.
  SetClockSeconds(5020);
  Heading::GetHeadingData(out);
  EXPECT_FALSE(out.TrueHeadingValid);
  EXPECT_EQ(Heading::HeadingText(out), "N/A");
  EXPECT_FLOAT_EQ(out.TrueHeading, 45.0f);
}

using ArpaInput::S;

class ArpaTest : public PortsTest {
 protected:
  void SetUp() override {
    PortsTest::SetUp();
    SetClockSeconds(3000);
  }
  // Wraps the fields that follow "$RATTM,". The parser is called directly and does not test the
  // checksum, so "*00" will do. A HandlerFailure only ends the sentence, and the tests then look
  // at what it left in the table.
  static void Ttm(const std::string& fields) {
    try {
      ArpaInput::ParseTTM("$RATTM," + fields + "*00\r\n");
    } catch (const Sentence::HandlerFailure&) {
    }
  }
};

TEST_F(ArpaTest, UnitsLettersConvertToNauticalMiles) {
  struct Case {
    char units;
    double factor;
  };
  for (const Case c : {Case{'K', 1000.0 / 1852.0}, Case{'N', 1.0}, Case{'S', 1609.344 / 1852.0}}) {
    ArpaInput::Reset();
    Ttm(std::string("03,10,45,T,20,90,T,1,5,") + c.units + ",,T,");
    // Target number 03 is kept at index 2. Only range, speed and CPA are scaled by the unit; the
    // angles and the TCPA stay as sent, and the heading is set from the course.
    const auto& t = S().targets[2];
    EXPECT_FLOAT_EQ(t.Range, static_cast<float>(10 * c.factor)) << c.units;
    EXPECT_FLOAT_EQ(t.Speed, static_cast<float>(20 * c.factor)) << c.units;
    EXPECT_FLOAT_EQ(t.Cpa, static_cast<float>(1 * c.factor)) << c.units;
    EXPECT_FLOAT_EQ(t.Bearing, 45.0f);
    EXPECT_FLOAT_EQ(t.Course, 90.0f);
    EXPECT_FLOAT_EQ(t.Heading, 90.0f);
    EXPECT_FLOAT_EQ(t.Tcpa, 5.0f);
    EXPECT_EQ(t.UnitsLetter, c.units);
  }
  EXPECT_NEAR(1000.0 / 1852.0 * 10, 5.399568, 1e-6);
  // An unknown letter keeps distances and speed; empty fields keep their values.
  Ttm("03,99,50,T,99,100,T,9,,X,,T,");
  // The loop resets before each pass and not after, so the target from the "S" pass is still here:
  // 10 statute miles, about 8.69 nautical miles. The bearing and course of the "X" sentence are
  // taken all the same.
  EXPECT_FLOAT_EQ(S().targets[2].Range, static_cast<float>(10 * 1609.344 / 1852.0));
  Ttm("03,,,T,,,T,,,N,,T,");
  EXPECT_FLOAT_EQ(S().targets[2].Range, static_cast<float>(10 * 1609.344 / 1852.0));
  EXPECT_FLOAT_EQ(S().targets[2].Bearing, 50.0f);
  EXPECT_FLOAT_EQ(S().targets[2].Course, 100.0f);
  EXPECT_FLOAT_EQ(S().targets[2].Tcpa, 5.0f);
}

TEST_F(ArpaTest, NamesRenamesAndRemoval) {
  Ttm("03,1,1,T,1,1,T,1,1,N,,T,");
  EXPECT_EQ(S().targets[2].Name, "T#03");
  // highestUsed is an index and not a count: target 3 gives 2, and -1 means that no target is in
  // use.
  EXPECT_EQ(S().highestUsed, 2);
  Ttm("03,1,1,T,1,1,T,1,1,N,ALPHA,T,");
  EXPECT_EQ(S().targets[2].Name, "ALPHA");
  // A name, once received, is not replaced by another in a later "T" sentence; only the default
  // "T#03" gave way to ALPHA.
  Ttm("03,1,1,T,1,1,T,1,1,N,BRAVO,T,");
  EXPECT_EQ(S().targets[2].Name, "ALPHA");
  Ttm("03,1,1,T,1,1,T,1,1,N,  ,Q,");
  EXPECT_EQ(S().targets[2].Name, "T#03");
  EXPECT_EQ(S().targets[2].Status, 1);
  Ttm("07,1,1,T,1,1,T,1,1,N,,T,");
  EXPECT_EQ(S().highestUsed, 6);
  // Status "L" empties the name and marks the target lost. highestUsed then falls from 6 past the
  // unused entries to 2, where target 3 still is.
  Ttm("07,1,1,T,1,1,T,1,1,N,,L,");
  EXPECT_TRUE(S().targets[6].Name.empty());
  EXPECT_EQ(S().targets[6].Lost, -1);
  EXPECT_EQ(S().highestUsed, 2);
  // An empty status field removes the target as well.
  Ttm("03,1,1,T,1,1,T,1,1,N,,,");
  EXPECT_TRUE(S().targets[2].Name.empty());
  EXPECT_EQ(S().highestUsed, -1);
  // Target numbers 1 to 100 only.
  Ttm("100,1,1,T,1,1,T,1,1,N,,T,");
  EXPECT_EQ(S().targets[99].Name, "T#100");
  for (const char* n : {"0", "101", "102", "-1", "X", ""}) {
    // Entry 99 still holds "T#100" from above, so the table must be emptied before looking for
    // names left by a refused number.
    ArpaInput::Reset();
    Ttm(std::string(n) + ",1,1,T,1,1,T,1,1,N,,T,");
    for (const auto& t : S().targets) EXPECT_TRUE(t.Name.empty()) << n;
    EXPECT_EQ(S().highestUsed, -1) << n;
  }
}

TEST_F(ArpaTest, RelativeAnglesTurnTrueWithTheOwnHeadingOrAreRefused) {
  // No own heading has arrived yet, so the relative angles cannot be turned and the sentence is
  // dropped whole, without even a name for the target.
  Ttm("05,2,30,R,10,350,R,1,1,N,,T,");
  EXPECT_TRUE(S().targets[4].Name.empty());
  Heading::ParseHDT("$HEHDT,340.0,T*00\r\n");
  // With the heading at 340 the bearing is 340 + 30 = 370, so 10, and the course is 340 + 350 =
  // 690, so 330.
  Ttm("05,2,30,R,10,350,R,1,1,N,,T,");
  EXPECT_EQ(S().targets[4].Name, "T#05");
  EXPECT_FLOAT_EQ(S().targets[4].Bearing, 10.0f);
  EXPECT_FLOAT_EQ(S().targets[4].Course, 330.0f);
  // An aged heading is no heading.
  SetClockSeconds(3000 + Comm::S().settings.GPSDelay);
  Ttm("05,2,40,R,10,350,T,1,1,N,,T,");
  // One relative angle is enough to refuse the sentence, though the course is true. Had the aged
  // 340 been used, the bearing would now be 20.
  EXPECT_FLOAT_EQ(S().targets[4].Bearing, 10.0f);
}

TEST_F(ArpaTest, SilenceMarksTargetsLostWithOneNonModalWarning) {
  Comm::S().settings.ARPADelay = 20;
  Ttm("01,1,1,T,1,1,T,1,1,N,,T,");
  Ttm("02,1,1,T,1,1,T,1,1,N,,T,");
  Heading::HeadingRecord out;
  SetClockSeconds(3019);
  // The ARPA time-out is checked inside GetHeadingData, so that call drives this test and the
  // heading it returns is not looked at. The last TTM came at 3000: 19 seconds of silence is
  // within the delay, 20 is not.
  Heading::GetHeadingData(out);
  EXPECT_EQ(S().targets[0].Lost, 0);
  EXPECT_TRUE(notices.empty());
  SetClockSeconds(3020);
  Heading::GetHeadingData(out);
  SetClockSeconds(3060);
  Heading::GetHeadingData(out);
  EXPECT_EQ(S().targets[0].Lost, -1);
  EXPECT_EQ(S().targets[1].Lost, -1);
  // A target lost through silence keeps its name, unlike one removed by status "L".
  EXPECT_EQ(S().targets[0].Name, "T#01");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "No ARPA information has been received\nduring the specified timeout period.");
  EXPECT_TRUE(Prompter().Records().empty());
  // The next TTM clears its target's mark and arms the warning again.
  Ttm("01,1,1,T,1,1,T,1,1,N,,T,");
  EXPECT_EQ(S().targets[0].Lost, 0);
  SetClockSeconds(3100);
  Heading::GetHeadingData(out);
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(PortsTest, GsvKeepsOneTablePerTalkerSizedForTheCountsSent) {
  // Message m fills four places from index (m - 1) * 4, so message 2 starts at index 4 with
  // satellite 14. The GL sentence goes to a table of its own and leaves the GP entries alone.
  Satellites::ParseGSV(Nmea("$", "GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00"));
  Satellites::ParseGSV(Nmea("$", "GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00"));
  Satellites::ParseGSV(Nmea("$", "GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,"));
  Satellites::ParseGSV(Nmea("$", "GLGSV,1,1,02,65,10,100,30,66,20,200,35"));
  const Satellites::TalkerTable* gp = Satellites::Table("GP");
  ASSERT_NE(gp, nullptr);
  EXPECT_EQ(gp->SatsInView, 11);
  auto gpSats = Satellites::InView(*gp);
  ASSERT_EQ(gpSats.size(), 11u);
  EXPECT_EQ(gpSats[4].PRN, 14);  // message 2 fills entries 5 to 8
  EXPECT_EQ(gpSats[7].PRN, 19);
  EXPECT_EQ(gpSats[10].PRN, 27);
  EXPECT_EQ(gpSats[10].SNR, 0);  // empty SNR, never written
  const Satellites::TalkerTable* gl = Satellites::Table("GL");
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(Satellites::InView(*gl).size(), 2u);
  EXPECT_EQ(Satellites::InView(*gl)[1].SNR, 35);

  // An empty SNR keeps the satellite's last one; the checksum digits of a
  // short last message are never a satellite number.
  Satellites::ParseGSV(Nmea("$", "GPGSV,3,2,11,14,25,170,00,16,57,208,,18,67,296,40,19,40,246,00"));
  // Index 5 is the second place of message 2, satellite 16, whose 39 came with the first round.
  EXPECT_EQ(Satellites::InView(*Satellites::Table("GP"))[5].SNR, 39);
  // Another satellite in that place of the table takes none of the old one's.
  Satellites::ParseGSV(Nmea("$", "GPGSV,3,2,11,14,25,170,00,31,,,,18,67,296,40,19,40,246,00"));
  const auto moved = Satellites::InView(*Satellites::Table("GP"))[5];
  EXPECT_EQ(moved.PRN, 31);
  EXPECT_EQ(moved.SNR, 0);
  EXPECT_EQ(moved.Elevation, 0);
  EXPECT_EQ(moved.Azimuth, 0);
  Satellites::Reset();
  Satellites::ParseGSV("$GPGSV,1,1,01,22,42,067,42*45\r\n");
  ASSERT_EQ(Satellites::Table("GP")->sats.size(), 1u);

  // Many satellites: more messages than three, counts above 24, no error.
  Satellites::Reset();
  // Eight messages carry 32 satellites, numbered 4 to 35, but the count sent is 30. Index i holds
  // number i + 4, so the last one in view is 33, and 34 and 35 are left out.
  for (int m = 1; m <= 8; ++m) {
    std::string body = "GPGSV,8,"+ std::to_string(m) + ",30";
    for (int k = 0; k < 4; ++k) body += "," + std::to_string(m * 4 + k) + ",10,100,20";
    Satellites::ParseGSV(Nmea("$", body));
  }
  EXPECT_EQ(Satellites::Table("GP")->SatsInView, 30);
  auto many = Satellites::InView(*Satellites::Table("GP"));
  ASSERT_EQ(many.size(), 30u);
  EXPECT_EQ(many[29].PRN, 33);
  // Messages beyond the table, or numbered 0, are ignored.
  Satellites::ParseGSV(Nmea("$", "GPGSV,99,99,30,1,1,1,1"));
  Satellites::ParseGSV(Nmea("$", "GPGSV,3,0,30,1,1,1,1"));
  EXPECT_EQ(Satellites::InView(*Satellites::Table("GP")).size(), 30u);
}

}  // namespace
