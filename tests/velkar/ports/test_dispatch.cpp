// Sentence input: the tests of each port and the dispatch by type, settings
// and vessel mode.
#include "ports_fixture.h"

namespace {

// The checksums of these sentences match, so a row built on them is taken or dropped for its
// settings, vessel mode or form and not for a damaged line.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string kGll = "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n";
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";

// The AIS targets live outside the fixture and the tests compare exact counts, so they are cleared
// both before and after each test.
class DispatchTest : public PortsTest {
 protected:
  void SetUp() override {
    PortsTest::SetUp();
    SetClockSeconds(500);
    Communications::ClearAis();
  }
  void TearDown() override {
    Communications::ClearAis();
    PortsTest::TearDown();
  }
  // Gives a reference to the live settings, so a change made through it applies to the next line
  // handled.
  static Comm::CommSettings& Settings() { return Comm::S().settings; }
};

TEST_F(DispatchTest, GpsPortDispatchBySettingsAndVesselMode) {
  struct Case {
    std::string name;
    std::string line;
    std::function<void(Comm::CommSettings&)> set;
    int16_t mode;
    // The return value does not say whether the line was used. The VTG, HDT and GSV rows expect
    // false even where their data is taken; true goes with a GGA, GLL or RMC that sets
    // PositionSentenceSeen, even an RMC that yields no fix.
    bool result;
    std::function<bool()> handled;
  };
  auto fixTaken = [] { return GpsFix::S().PositionSentenceSeen; };
  // kVtg carries 054.7, which is stored rounded to 55. After a reset the course is 0, which is
  // what the row "VTG with neither" expects.
  auto courseTaken = [] { return GpsFix::S().fix.COG == 55; };
  auto headingTaken = [] { return Heading::S().headingTaken; };
  auto none = [](Comm::CommSettings&) {};
  // Each row states only its changes to the settings Comm::Reset leaves, where GGA is on and GLL
  // is off; VTG is taken while either of them is on. Two rows enclose the length limit: "$GPGGA,1"
  // has eight characters and is dropped, while the line feed makes a ninth and lets it through.
  // That short line holds no position, yet it still sets the flag.
  const std::vector<Case> cases = {
      {"GGA on", kGga, none, 2, true, fixTaken},
      {"GGA off", kGga, [](auto& c) { c.NMEA_GGA = false; }, 2, false, [] { return !GpsFix::S().PositionSentenceSeen; }},
      {"GLL off by default", kGll, none, 2, false, [] { return !GpsFix::S().PositionSentenceSeen; }},
      {"GLL on", kGll, [](auto& c) { c.NMEA_GLL = true; }, 2, true, fixTaken},
      {"RMC with 48 off still handled", kRmc, none, 2, true,
       [] { return GpsFix::S().PositionSentenceSeen && GpsFix::S().fix.Status == 0; }},
      {"RMC with 48 on", kRmc, [](auto& c) { c.NMEA_RMC = true; }, 2, true, [] { return GpsFix::S().fix.Status == 1; }},
      {"VTG with GGA on", kVtg, none, 2, false, courseTaken},
      {"VTG with GLL only", kVtg, [](auto& c) { c.NMEA_GGA = false; c.NMEA_GLL = true; }, 2, false, courseTaken},
      {"VTG with neither", kVtg, [](auto& c) { c.NMEA_GGA = false; }, 2, false, [] { return GpsFix::S().fix.COG == 0; }},
      {"HDT with 93 on", "$HEHDT,10.0,T*1E\r\n", none, 2, false, headingTaken},
      {"IIHDT talker", "$IIHDT,10.0,T*13\r\n", none, 2, false, headingTaken},
      {"HDT with 93 off", "$HEHDT,10.0,T*1E\r\n", [](auto& c) { c.GyroUseFixora = false; }, 2, false,
       [] { return !Heading::S().headingTaken; }},
      {"GGA in mode 0", kGga, none, 0, false, [] { return !GpsFix::S().PositionSentenceSeen; }},
      {"GSV", Nmea("$", "GPGSV,1,1,01,22,42,067,42"), none, 2, false, [] { return Satellites::S().SatsInView == 1; }},
      {"eight characters", "$GPGGA,1", none, 2, false, [] { return !GpsFix::S().PositionSentenceSeen; }},
      {"nine characters", "$GPGGA,1\n", none, 2, true, [] { return GpsFix::S().PositionSentenceSeen; }},
      {"starts mid-sentence", kGga.substr(5), none, 2, false, [] { return !GpsFix::S().PositionSentenceSeen; }},
      {"wrong checksum", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n", none, 2, false,
       [] { return !GpsFix::S().PositionSentenceSeen; }},
      {"no checksum, setting off", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n", none, 2, true,
       fixTaken},
      {"no checksum, setting on", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n",
       [](auto& c) { c.Checksums = true; }, 2, false, [] { return !GpsFix::S().PositionSentenceSeen; }},
  };
  for (const auto& c : cases) {
    // Comm::Reset has to run before c.set, or it would undo the row's change. The other resets
    // clear what the handled checks read, so a row cannot pass on values left by the one before.
    Comm::Reset();
    GpsFix::Reset();
    Heading::Reset();
    Satellites::Reset();
    c.set(Settings());
    vesselMode = c.mode;
    bool result = NmeaInput::HandleGPSLine(c.line);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_TRUE(c.handled()) << c.name;
  }
}

TEST_F(DispatchTest, GyroAndArpaPortsTestsAndTypes) {
  // Gyro port: only while 94 is on, no minimum length, mode not 0.
  NmeaInput::HandleGyroLine("$HEHDT,1,T\n");
  EXPECT_FALSE(Heading::S().headingTaken);
  Settings().GyroUseGyroPort = true;
  NmeaInput::HandleGyroLine("$HEHDT,1,T\n");
  EXPECT_TRUE(Heading::S().headingTaken);
  // headingTaken stays true once set, so it must be cleared before the line in mode 0 can show
  // that nothing was taken.
  Heading::Reset();
  vesselMode = 0;
  NmeaInput::HandleGyroLine("$HEHDT,1,T\n");
  EXPECT_FALSE(Heading::S().headingTaken);
  vesselMode = 2;
  // Joining these parts gives kGga again unchanged, so a well-formed sentence is refused here for
  // its type alone, with the port enabled and the mode back at 2.
  NmeaInput::HandleGyroLine("$GPGGA" + kGga.substr(6));  // not a gyro type
  EXPECT_FALSE(GpsFix::S().PositionSentenceSeen);

  // ARPA port: longer than 7 characters; TTM; OSD only while 93 is on.
  NmeaInput::HandleARPALine("$RATTM,");  // 7 characters
  // Nine characters with the line end pass the length test, and the flag is set although every
  // field after the target number is missing.
  NmeaInput::HandleARPALine("$RATTM,1\n");
  EXPECT_TRUE(ArpaInput::S().ArpaSentenceSeen);
  NmeaInput::HandleARPALine("$RATTM,01,1,1,T,1,1,T,1,1,N,,T,*69\r\n");
  // Target number 1 is kept at index 0, and the empty name field gives a name made from the
  // number.
  EXPECT_EQ(ArpaInput::S().targets[0].Name, "T#01");
  Settings().GyroUseFixora = false;
  NmeaInput::HandleARPALine("$RAOSD,200.0,A,,,,,,,,,*0A\r\n");
  EXPECT_FALSE(Heading::S().headingTaken);
  Settings().GyroUseFixora = true;
  NmeaInput::HandleARPALine("$RAOSD,200.0,A,,,,,,,,,*0A\r\n");
  EXPECT_FLOAT_EQ(Heading::S().record.TrueHeading, 200.0f);
}

TEST_F(DispatchTest, AisLinesGoToTheDecoderByPortAndSettings) {
  // Both lines carry the same payload under different talkers, so a different target count comes
  // from the routing and not from the decoding.
  const std::string vdm = "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A";
  const std::string bsvdm = "!BSVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*53";
  // On the GPS port only with 53 and 52 on, and only "AIVDM"; mode 0 does not matter.
  vesselMode = 0;
  NmeaInput::HandleGPSLine(vdm);
  EXPECT_EQ(Communications::GetNoAisTargets(), 0);
  Settings().AISUseFixora = true;
  // This setting is a number: -1 turns it on and 0 turns it off.
  Settings().AISEnable = -1;
  // The refused talker goes first, while the count is still 0; after the AIVDM line the same
  // target would already be there.
  NmeaInput::HandleGPSLine(bsvdm);
  EXPECT_EQ(Communications::GetNoAisTargets(), 0);
  NmeaInput::HandleGPSLine(vdm);
  EXPECT_EQ(Communications::GetNoAisTargets(), 1);
  // On the AIS port any "!" line, while 52 is on.
  Communications::ClearAis();
  // The target from the GPS port has just been cleared, so a count of 1 can only come from this
  // line.
  NmeaInput::HandleAISLine(bsvdm);
  EXPECT_EQ(Communications::GetNoAisTargets(), 1);
  Communications::ClearAis();
  Settings().AISEnable = 0;
  NmeaInput::HandleAISLine(vdm);
  EXPECT_EQ(Communications::GetNoAisTargets(), 0);
}

TEST_F(DispatchTest, OwnVesselReportFromAivdo) {
  // A Saab R4 transponder's own report: 50.213188 N, 8.114667 W, 0.5 kn, course 3, heading 4.
  const std::string vdo = "!AIVDO,1,1,,B,13`kvwO005wJnb0Lfo:@7P8F05`L,0*5B";
  EXPECT_FALSE(NmeaInput::HandleGPSLine(vdo));
  Settings().NMEA_AIVDO = true;
  EXPECT_TRUE(NmeaInput::HandleGPSLine(vdo));
  EXPECT_EQ(GpsFix::S().fix.Status, 1);
  // AIS sends positions in 1/10000 of a minute, 600000 to the degree, while the fix holds seconds
  // of arc. Dividing by 3600 brings both sides to degrees: 30127913 / 600000 is 50.213188. West is
  // negative.
  EXPECT_NEAR(GpsFix::S().fix.Position.lat / 3600, 30127913 / 600000.0, 1e-6);
  EXPECT_NEAR(GpsFix::S().fix.Position.lon / 3600, -4868800 / 600000.0, 1e-6);
  EXPECT_FLOAT_EQ(GpsFix::S().fix.SOG, 0.5f);
  EXPECT_EQ(GpsFix::S().fix.COG, 3);
  EXPECT_FLOAT_EQ(Heading::S().record.TrueHeading, 4.0f);
}

TEST_F(DispatchTest, MagellanReplyOnlyOffLineOrDuringASignOn) {
  // The "*" is already written by hand, so the first character of what NMEAChecksum returns is cut
  // off.
  const std::string csm = "$PMGNCSM,70*" + Comm::NMEAChecksum("PMGNCSM,70").substr(1) + "\r\n";
  vesselMode = 2;
  NmeaInput::HandleGPSLine(csm);
  EXPECT_EQ(NmeaInput::S().MagellanCSMReply, "");
  Comm::S().signOnRunning = true;
  NmeaInput::HandleGPSLine(csm);
  EXPECT_EQ(NmeaInput::S().MagellanCSMReply, "70");
  Comm::S().signOnRunning = false;
  // The earlier reply is the same "70", so without this the last check would pass even if the line
  // in mode 0 were ignored.
  NmeaInput::S().MagellanCSMReply.clear();
  vesselMode = 0;
  NmeaInput::HandleGPSLine(csm);
  EXPECT_EQ(NmeaInput::S().MagellanCSMReply, "70");
}

}  // namespace
