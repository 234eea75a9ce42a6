// The NMEA output: the example state's lines byte for byte in the normal and
// NMEA 1.5 forms, with and without checksums; the edge cases as a table; the
// GGA echo; the steering sentences after a declined course change.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/sentence.h"
#include "velkar/vessel/nmea_output.h"
#include "vessel_env.h"

namespace {

using namespace Vessel;
using Lines = std::vector<std::string>;
using NmeaOutput::BuildNMEAOutput;

// Nine low bits, one per sentence: with the example state and a valid fix this gives nine lines,
// without WPL, checksums or the 1.5 form.
constexpr int32_t kDefault = 511;
// Added to the sentence bits to have each line end in "*" and two digits. The edge-case rows leave
// it out, so their expected text stops at the last field.
constexpr int32_t kSums = 1024;

// Both parts must be positive, since the minutes are added to the degrees; the caller negates the
// whole sum for west. 50°12.346' gives 180000 + 740.76 = 180740.76, and 1°23.457'W is -5007.42.
double ArcSeconds(int degrees, double minutes) { return degrees * 3600.0 + minutes * 60.0; }

// The vessel, target, steering, port settings and kept GGA line are all global state that
// BuildNMEAOutput reads, so each test starts by filling them and ends by clearing the port and fix
// parts.
class NmeaOutputTest : public VesselTest::VesselEnv {
 protected:
  void SetUp() override {
    VesselEnv::SetUp();
    Comm::Reset();
    Comm::S().settings.GPSDelay = 20;
    ExampleState();
  }
  void TearDown() override {
    // The kept GGA line outlives the fixture object, so it is cleared here before it can reach the
    // next test.
    GpsFix::Reset();
    Comm::Reset();
    VesselEnv::TearDown();
  }
  // Replaces the three records whole before filling them, so a second call undoes any change a
  // test made to them. It leaves the settings in Comm and the clock alone.
  static void ExampleState() {
    S().vessel = OwnVesselRecord{};
    S().target = ActiveWaypointRecord{};
    S().steering = SteeringValues{};
    // The example: 50°12.346'N 1°23.457'W, 123.4° at 6.5 kn, variation 2° W,
    // fix at 12:34:56 on 15 March 2024.
    OwnVesselRecord& v = S().vessel;
    v.Mode = kGps;
    v.Position.wgs84 = {-ArcSeconds(1, 23.457), ArcSeconds(50, 12.346)};
    v.CourseOverGround = 123.4;
    v.SpeedOverGround = 6.5;
    // West is negative, and magnetic is true minus variation, rounded to a whole degree: 123.4 + 2
    // = 125.4, sent as 125.0.
    v.Variation = -2.0F;
    // The time is a fraction of a day: 45296 s / 86400 is about 0.524.
    v.FixTime = (12 * 3600 + 34 * 60 + 56) / 86400.0;
    // The date counts whole days from 30 December 1899, which makes 15 March 2024 day 45366.
    v.FixDate = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 15)));
    // WP007 at 50°20'N 1°10'W from 50°10'N 1°30'W.
    ActiveWaypointRecord& t = S().target;
    t.Name = "WP007";
    // Too short to cut an identifier from, so the normal form sends 001 in its place, while the
    // 1.5 form sends 000.
    t.OriginName = "000";
    t.Kind = kWaypoint;
    t.Position.wgs84 = {-ArcSeconds(1, 10), ArcSeconds(50, 20)};
    t.LegStartLongitude = -ArcSeconds(1, 30);
    t.LegStartLatitude = ArcSeconds(50, 10);
    t.LegStartVariation = -2.0F;
    t.Range = 10.5;
    t.Bearing = 45.3;
    t.LegCourse = 41.7;
    // Compared with Range for the arrival field: 10.5 is outside, so RMB ends in V.
    t.ArrivalRadius = 0.5F;
    SteeringValues& s = S().steering;
    s.Valid = true;
    s.CrossTrackError = 0.25;
    s.CrossTrackText = "0.250 NM";
    s.SteerSide = 'R';
    s.VmgShown = true;
    s.VelocityMadeGood = 6.10;
    KeepGGA("$GPGGA,123456,5012.346,N,00123.457,W,1,08,0.9,45.2,M,47.0,M,,*67");
  }
  // Stamps the line with the current test clock, so its age starts at 0 and grows only as a test
  // advances the clock.
  static void KeepGGA(const std::string& line) {
    GpsFix::S().LastGGASentence = line;
    GpsFix::S().LastGGASecond = Sentence::WholeSecond(Sentence::LocalClock());
  }
  // The address of each line ("GPVTG", ...).
  static Lines Addresses(const Lines& lines) {
    Lines out;
    for (const auto& l : lines) out.push_back(l.substr(1, 5));
    return out;
  }
  // Position 1 skips the "$". Only the first match is returned, which matters for WPL as it comes
  // twice, and an empty string means that the sentence was not sent.
  static std::string Find(const Lines& lines, const std::string& address) {
    for (const auto& l : lines)
      if (l.compare(1, address.size(), address) == 0) return l;
    return {};
  }
};

TEST_F(NmeaOutputTest, TheExampleStateGivesItsLinesByteForByte) {
  const Lines normal = {
      "$GPVTG,123.4,T,125.0,M,6.5,N,12.0,K*7C\r\n",
      "$GPRMC,123456,A,5012.346,N,00123.457,W,6.5,123.4,150324,2.0,W*74\r\n",
      "$GPRMB,A,0.25,R,001,007,5020.000,N,00110.000,W,10.5,45.3,6.10,V*0D\r\n",
      "$GPGLL,5012.346,N,00123.457,W,123456,A*3E\r\n",
      "$GPGGA,123456,5012.346,N,00123.457,W,1,08,0.9,45.2,M,47.0,M,,*67\r\n",
      "$GPXTE,A,A,0.25,R,N*77\r\n",
      "$GPBOD,41.7,T,44.0,M,007,001*43\r\n",
      "$GPBWR,123456,5020.000,N,00110.000,W,45.3,T,47.0,M,10.5,N,007*02\r\n",
      "$GPAPB,A,A,0.25,R,N,V,V,44.0,M,007,47.0,M,,*75\r\n",
  };
  // The first argument is the fix status; 1 stands for a valid fix, while 0 turns the XTE status
  // to V and drops GGA.
  EXPECT_EQ(BuildNMEAOutput(1, kDefault | kSums), normal);
  // Without checksums each line ends with its last field.
  Lines plain;
  // Cuts from the "*" onwards, which takes the line ending too, so CR LF is put back.
  for (std::string l : normal) plain.push_back(l.substr(0, l.find('*')) + "\r\n");
  EXPECT_EQ(BuildNMEAOutput(1, kDefault), plain);
  // WPL between RMB and GLL; APA in place of APB.
  const Lines wpl = BuildNMEAOutput(1, kDefault | kSums | NmeaOutput::kWPL);
  // The nine default lines plus two WPL lines, the start of the leg first and the destination
  // second.
  ASSERT_EQ(wpl.size(), 11u);
  EXPECT_EQ(wpl[3], "$GPWPL,5010.000,N,00130.000,W,001*6E\r\n");
  EXPECT_EQ(wpl[4], "$GPWPL,5020.000,N,00110.000,W,007*69\r\n");
  EXPECT_EQ(wpl[5], normal[3]);
  // The APB bit is cleared as the APA bit is set; the last line then stops after the destination
  // identifier, without APB's bearing to the waypoint.
  const Lines apa = BuildNMEAOutput(1, (kDefault & ~NmeaOutput::kAPB) | NmeaOutput::kAPA | kSums);
  EXPECT_EQ(apa.back(), "$GPAPA,A,A,0.25,R,N,V,V,44.0,M,007*26\r\n");
  // The NMEA 1.5 form.
  const Lines v15 = BuildNMEAOutput(1, kDefault | kSums | NmeaOutput::kNMEA15);
  // The 1.5 form pads speeds, courses and ranges to three whole digits (6.5 becomes 006.5) and
  // gives position minutes two decimals (12.346 becomes 12.35). It also leaves the VMG field of
  // RMB empty and ends GLL after the position. XTE and APB stay as they were.
  EXPECT_EQ(Find(v15, "GPVTG"), "$GPVTG,123.4,T,125.0,M,006.5,N,012.0,K*4C\r\n");
  EXPECT_EQ(Find(v15, "GPRMC"), "$GPRMC,123456,A,5012.35,N,00123.46,W,006.5,123.4,150324,002.0,W*77\r\n");
  EXPECT_EQ(Find(v15, "GPRMB"), "$GPRMB,A,0.25,R,000,007,5020.00,N,00110.00,W,010.5,045.3,,V*15\r\n");
  EXPECT_EQ(Find(v15, "GPGLL"), "$GPGLL,5012.35,N,00123.46,W*7B\r\n");
  EXPECT_EQ(Find(v15, "GPBOD"), "$GPBOD,041.7,T,044.0,M,007,000*42\r\n");
  EXPECT_EQ(Find(v15, "GPXTE"), normal[5]);
  EXPECT_EQ(Find(v15, "GPAPB"), normal[8]);
}

TEST_F(NmeaOutputTest, EdgeCases) {
  // Each row changes the example state and checks one line of the result. The carry rows depend on
  // the number of decimals: 59.99996 minutes reach 60 at three decimals, 59.996 at two, and both
  // must move into the degrees, since 60.000 minutes is no valid field.
  struct Row {
    const char* what;
    std::function<void()> change;
    int32_t bits;
    int16_t fixStatus;
    const char* address;  // the line looked at
    const char* expected;  // the line without its $ and CR LF
  } rows[] = {
      {"status V", [] {}, kDefault, 0, "GPXTE", "GPXTE,V,A,0.25,R,N"},
      {"latitude and longitude 0",
       [] { S().vessel.Position.wgs84 = {0, 0}; }, kDefault, 1, "GPGLL", "GPGLL,0000.000,N,00000.000,E,123456,A"},
      {"W vessel, E target",
       [] { S().target.Position.wgs84 = {ArcSeconds(2, 30), ArcSeconds(50, 20)}; }, kDefault, 1, "GPRMB",
       "GPRMB,A,0.25,R,001,007,5020.000,N,00230.000,E,10.5,45.3,6.10,V"},
      {"variation 0", [] { S().vessel.Variation = 0; }, kDefault, 1, "GPRMC",
       "GPRMC,123456,A,5012.346,N,00123.457,W,6.5,123.4,150324,0.0,E"},
      {"3.5 W and 358.7",
       [] {
         // 358.7 + 3.5 = 362.2 passes north and wraps to 2.2, which is sent as 2.0.
         S().vessel.Variation = -3.5F;
         S().vessel.CourseOverGround = 358.7;
       },
       kDefault, 1, "GPVTG", "GPVTG,358.7,T,2.0,M,6.5,N,12.0,K"},
      {"3.5 W and 358.7 in 1.5",
       [] {
         S().vessel.Variation = -3.5F;
         S().vessel.CourseOverGround = 358.7;
       },
       kDefault | NmeaOutput::kNMEA15, 1, "GPVTG", "GPVTG,358.7,T,002.0,M,006.5,N,012.0,K"},
      {"magnetic 360 written 0",
       [] {
         // 359.6 rounds up to 360 only after the wrap would have been applied, so the rounded
         // value has to be brought back to 0. The true course keeps its 359.6.
         S().vessel.Variation = 0;
         S().vessel.CourseOverGround = 359.6;
       },
       kDefault, 1, "GPVTG", "GPVTG,359.6,T,0.0,M,6.5,N,12.0,K"},
      {"XTE and VMG as numbers, whatever the labels say",
       [] {
         // 0.463 / 1.852 = 0.25 and 11.30 / 1.852 = 6.10, so the fields must match the example's
         // nautical miles and knots although the label reads in kilometres.
         S().steering.CrossTrackError = 0.463 / 1.852;
         S().steering.CrossTrackText = "0,463 Km";
         S().steering.VelocityMadeGood = 11.30 / 1.852;
       },
       kDefault, 1, "GPRMB", "GPRMB,A,0.25,R,001,007,5020.000,N,00110.000,W,10.5,45.3,6.10,V"},
      {"negative VMG, steer left, arrived",
       [] {
         S().steering.VelocityMadeGood = -1.2;
         S().steering.SteerSide = 'L';
         // Equal to the arrival radius, which already counts as arrived: the last field becomes A.
         S().target.Range = 0.5;
       },
       kDefault, 1, "GPRMB", "GPRMB,A,0.25,L,001,007,5020.000,N,00110.000,W,0.5,45.3,-1.20,A"},
      {"a three-character name", [] { S().target.Name = "WP7"; }, kDefault, 1, "GPBOD",
       "GPBOD,41.7,T,44.0,M,002,001"},
      {"route point", [] {
         // The route's name up to the dot is dropped before the identifier is cut, so R1.WP003
         // gives 003 and R1.WP002 gives 002.
         S().target.Name = "R1.WP003";
         S().target.OriginName = "R1.WP002";
       },
       kDefault, 1, "GPBOD", "GPBOD,41.7,T,44.0,M,003,002"},
      {"minutes that round to 60 carry",
       [] { S().vessel.Position.wgs84 = {-ArcSeconds(1, 59.99996), ArcSeconds(50, 59.99996)}; }, kDefault, 1,
       "GPGLL", "GPGLL,5100.000,N,00200.000,W,123456,A"},
      {"the same in 1.5",
       [] { S().vessel.Position.wgs84 = {-ArcSeconds(1, 59.996), ArcSeconds(50, 59.996)}; },
       kDefault | NmeaOutput::kNMEA15, 1, "GPGLL", "GPGLL,5100.00,N,00200.00,W"},
      {"great circle", [] { S().target.GreatCircle = kTrue; }, kDefault, 1, "GPBWC",
       "GPBWC,123456,5020.000,N,00110.000,W,45.3,T,47.0,M,10.5,N,007"},
      {"INGGA re-sent under GP",
       [] { KeepGGA("$INGGA,123456,5012.346,N,00123.457,W,2,08,0.9,45.2,M,47.0,M,,*7B\r\n"); }, kDefault, 1,
       "GPGGA", "GPGGA,123456,5012.346,N,00123.457,W,2,08,0.9,45.2,M,47.0,M,,"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Starts each row from the unchanged example; otherwise the changes of earlier rows would pile
    // up. It also renews the GGA line's time stamp.
    ExampleState();
    r.change();
    const std::string line = Find(BuildNMEAOutput(r.fixStatus, r.bits), r.address);
    EXPECT_EQ(line, "$" + std::string(r.expected) + "\r\n");
  }
}

TEST_F(NmeaOutputTest, WhatIsSentDependsOnTheModeTheBitsAndTheTarget) {
  // Only in GPS mode.
  for (const int16_t mode : {kDeadReckoning, kGpsConnecting, kGpsNoFix, kFileDR}) {
    // NMEAOutputLines looks at the mode and takes the sentence bits from the settings, whereas
    // BuildNMEAOutput is handed the bits directly.
    S().vessel.Mode = mode;
    EXPECT_TRUE(NmeaOutput::NMEAOutputLines(1).empty()) << mode;
  }
  S().vessel.Mode = kGps;
  Comm::S().settings.AutopilotSettings = 0;
  EXPECT_TRUE(NmeaOutput::NMEAOutputLines(1).empty());
  Comm::S().settings.AutopilotSettings = kDefault;
  EXPECT_EQ(Addresses(NmeaOutput::NMEAOutputLines(1)).size(), 9u);
  // No target: the four vessel sentences in order.
  S().target = ActiveWaypointRecord{};
  // The bits are still those of all nine sentences; the empty target alone removes RMB, XTE, BOD,
  // BWR and APB.
  EXPECT_EQ(Addresses(NmeaOutput::NMEAOutputLines(1)), (Lines{"GPVTG", "GPRMC", "GPGLL", "GPGGA"}));
}

TEST_F(NmeaOutputTest, GGAIsEchoedOnlyWhileTheFixIsValidAndTheLineIsCurrent) {
  EXPECT_FALSE(Find(BuildNMEAOutput(1, kDefault), "GPGGA").empty());
  EXPECT_TRUE(Find(BuildNMEAOutput(0, kDefault), "GPGGA").empty());
  EXPECT_TRUE(Find(BuildNMEAOutput(-1, kDefault), "GPGGA").empty());
  // Re-sent while current, across midnight too; not once the GPS time-out has passed.
  Clock().Set(QDateTime(QDate(2026, 7, 1), QTime(23, 59, 55)));
  KeepGGA("$GPGGA,235955,5012.346,N,00123.457,W,1,08,0.9,45.2,M,47.0,M,,*6B");
  // The clock now reads 00:00:05. The age must come out as 10 s, not as the negative difference
  // between 5 and 86395 seconds of the day.
  Clock().AdvanceSeconds(10);
  EXPECT_FALSE(Find(BuildNMEAOutput(1, kDefault), "GPGGA").empty());
  // The age is now 20 s, equal to GPSDelay, and that is already too old.
  Clock().AdvanceSeconds(10);
  EXPECT_TRUE(Find(BuildNMEAOutput(1, kDefault), "GPGGA").empty());
  // None kept, or too short to carry fields.
  KeepGGA("");
  EXPECT_TRUE(Find(BuildNMEAOutput(1, kDefault), "GPGGA").empty());
  // Freshly stamped and with the right address, so it is the content that keeps this line back,
  // not its age.
  KeepGGA("$GPGGA,1*5");
  EXPECT_TRUE(Find(BuildNMEAOutput(1, kDefault), "GPGGA").empty());
}

TEST_F(NmeaOutputTest, ADeclinedCourseChangeStopsTheSteeringSentencesUntilTheOutputIsOnAgain) {
  // The output never switched on (setting 80 "0"): the steering sentences go.
  ASSERT_EQ(Comm::S().settings.AutopilotActive, 0);
  // A flag of 0 does not by itself hold the steering sentences back; all eleven lines go out.
  EXPECT_EQ(BuildNMEAOutput(1, kDefault | NmeaOutput::kWPL).size(), 11u);
  // On, and the user says No to the course change.
  Comm::S().settings.AutopilotActive = -1;
  // The answer has to be queued before the call that asks the question.
  Prompter().QueueMsgBox(Platform::Mb::No);
  ASSERT_FALSE(Comm::ConfirmAutopilotChange());
  Comm::DisableAutopilotOutput();
  // The WPL lines go along with the other steering sentences although their bit is set; the
  // vessel's own four remain.
  EXPECT_EQ(Addresses(BuildNMEAOutput(1, kDefault | NmeaOutput::kWPL)), (Lines{"GPVTG", "GPRMC", "GPGLL", "GPGGA"}));
  // The GPS dialog switches it on again.
  Comm::S().settings.AutopilotActive = -1;
  // Setting the flag is enough to bring all eleven lines back, with no further call.
  EXPECT_EQ(BuildNMEAOutput(1, kDefault | NmeaOutput::kWPL).size(), 11u);
}

// Peers read the example's lines: pynmea2 checks each checksum and reads the
// steering fields back; gpsbabel takes the RMC/GGA stream as the vessel's
// track and the WPL lines as waypoints 001 and 007.
// Names as the user typed them (UTF-8 here, Windows-1252 in the records):
// the identifiers are cut from the names as the device gets them, so every
// byte of every sentence is printable ASCII and no name adds a field.
TEST_F(NmeaOutputTest, TargetNamesGoOutAsPrintableAsciiInEverySentence) {
  // The identifier is the third to fifth character of the ASCII form, after any route prefix. Sæby
  // becomes Saeby and gives "eby"; the comma in "Ost,Ærø" is dropped, which gives "tAE"; a tab
  // turns into a space, hence "v o". Boje has only four characters, so the fixed 002 is sent, or
  // 001 for an origin.
  struct Row {
    const char* name;
    const char* origin;
    const char* destinationID;
    const char* originID;
  } rows[] = {
      {"Ost,Ærø", "000", "tAE", "001"},
      {"Kø.Ærø1", "Sæby", "ro1", "eby"},
      {"Bøje", "Ø", "002", "001"},
      {"Måløy$*!\r\n", "Hav\tøst", "loy", "v o"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    S().target.Name = Platform::Text::Utf8ToCp1252(r.name);
    S().target.OriginName = Platform::Text::Utf8ToCp1252(r.origin);
    for (const int32_t apx : {int32_t{0}, int32_t{NmeaOutput::kAPA}}) {
      // APA takes the place of APB, so both passes expect the same eleven lines.
      const Lines lines = BuildNMEAOutput(1, (kDefault & ~(apx ? NmeaOutput::kAPB : 0)) | apx | kSums | NmeaOutput::kWPL);
      ASSERT_EQ(lines.size(), 11u);
      for (const std::string& line : lines) {
        ASSERT_GE(line.size(), 2u);
        // Stops short of the CR LF, which is checked on its own. A byte above 0x7E fails whether
        // char is signed or not, as a signed one is negative here.
        for (std::size_t i = 0; i + 2 < line.size(); ++i)
          EXPECT_TRUE(line[i] >= 0x20 && line[i] <= 0x7E) << line;
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
      }
      const auto fields = [](const std::string& line) {
        // Takes the text between the "$" and the last "*", so the address is field 0. A comma let
        // through from a name would raise the field counts checked below.
        return QString::fromLatin1(line.substr(1, line.rfind('*') - 1)).split(',');
      };
      const QStringList rmb = fields(Find(lines, "GPRMB"));
      ASSERT_EQ(rmb.size(), 14) << Find(lines, "GPRMB");
      // RMB names the origin before the destination; BOD has them the other way round.
      EXPECT_EQ(rmb[4].toStdString(), r.originID);
      EXPECT_EQ(rmb[5].toStdString(), r.destinationID);
      const QStringList bod = fields(Find(lines, "GPBOD"));
      ASSERT_EQ(bod.size(), 7);
      EXPECT_EQ(bod[5].toStdString(), r.destinationID);
      EXPECT_EQ(bod[6].toStdString(), r.originID);
      EXPECT_EQ(fields(Find(lines, "GPBWR")).size(), 13);
      EXPECT_EQ(fields(Find(lines, apx ? "GPAPA" : "GPAPB")).size(), apx ? 11 : 15);
    }
  }
}

TEST_F(NmeaOutputTest, PynmeaAndGpsbabelReadTheLinesBack) {
  std::string text;
  for (const auto& l : BuildNMEAOutput(1, kDefault | kSums | NmeaOutput::kWPL)) text += l;
  const std::string python = TestSupport::PythonWith("pynmea2");
  // Without a Python that has pynmea2 this half is passed over and the test goes on to gpsbabel.
  if (!python.empty()) {
    const char* script =
        "import pynmea2, sys\n"
        "for line in sys.stdin.read().splitlines():\n"
        "    m = pynmea2.parse(line, check=True)\n"
        "    t = m.sentence_type\n"
        "    if t == 'RMB': print('RMB', m.cross_track_error, m.cte_correction_dir, m.origin_waypoint_id,\n"
        "                         m.dest_waypoint_id, m.dest_range, m.dest_true_bearing, m.dest_velocity, m.arrival_alarm)\n"
        "    elif t == 'XTE': print('XTE', m.cross_track_err_dist, m.correction_dir)\n"
        "    elif t == 'BWR': print('BWR', m.range_next, m.true_track, m.waypoint_name)\n"
        "    elif t == 'APB': print('APB', m.cross_track_err_mag, m.dir_steer, m.arr_circle_entered, m.dest_waypoint_id)\n"
        "    else: print(t)\n";
    QProcess p;
    p.start(QString::fromStdString(python), {"-c", script});
    p.write(text.c_str());
    // The script reads its input to the end, so it would wait until the time-out if the channel
    // stayed open.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    // With check=True a wrong checksum raises an exception in the script, which shows here as a
    // non-zero exit code.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(out, (QStringList{"VTG", "RMC", "RMB 0.25 R 001 007 10.5 45.3 6.10 V", "WPL", "WPL", "GLL", "GGA",
                                "XTE 0.25 R", "BOD", "BWR 10.5 45.3 007", "APB 0.25 R V 007"}));
  }
  if (QStandardPaths::findExecutable("gpsbabel").isEmpty()) return;
  QTemporaryDir folder;
  const QString file = folder.filePath("output.nmea");
  {
    // The inner scope closes the file, so all of the text is on disk before gpsbabel opens it.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.c_str());
  }
  // Reads the file anew on each call and returns the CSV from standard output, with the column
  // headings as element 0.
  auto babel = [&](const QStringList& what) {
    QProcess b;
    b.start("gpsbabel", QStringList{"-i", "nmea", "-f", file} + what + QStringList{"-o", "unicsv", "-F", "-"});
    EXPECT_TRUE(b.waitForFinished(20000));
    return QString::fromUtf8(b.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  };
  const QStringList waypoints = babel({"-w"});
  // The headings and two waypoints; 50°10'N 1°30'W reads back as 50.166667, -1.5.
  ASSERT_EQ(waypoints.size(), 3) << waypoints.join("|").toStdString();
  EXPECT_TRUE(waypoints[1].contains("50.166667,-1.500000,\"001\"")) << waypoints[1].toStdString();
  EXPECT_TRUE(waypoints[2].contains("50.333333,-1.166667,\"007\"")) << waypoints[2].toStdString();
  const QStringList track = babel({"-t"});
  ASSERT_GE(track.size(), 2) << track.join("|").toStdString();
  // 50 + 12.346/60 = 50.205767 and 1 + 23.457/60 = 1.390950, negative for west.
  EXPECT_TRUE(track[1].contains("50.205767,-1.390950")) << track[1].toStdString();
}

// The body is passed without its "$", and the result brings its own "*". The second case needs the
// leading zero kept and the D in upper case.
TEST(NmeaChecksum, XorOfTheBodyWithTwoUpperCaseDigits) {
  EXPECT_EQ(Comm::NMEAChecksum("GPXTE,A,A,0.25,R,N"), "*77");
  EXPECT_EQ(Comm::NMEAChecksum("GPRMB,A,0.25,R,001,007,5020.000,N,00110.000,W,10.5,45.3,6.10,V"), "*0D");
}

}  // namespace
