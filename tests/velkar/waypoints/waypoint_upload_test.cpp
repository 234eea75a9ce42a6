// The waypoint upload: the sentence of each form for a table of points, and
// whole uploads over a real pty to a scripted receiver that answers each
// MAGELLAN sentence rightly, wrongly or not at all.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "platform/text.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_upload.h"
#include "outside/communications/binding/communications_binding.h"

namespace {

using WaypointUpload::WaypointSentence;

// Turns degrees and minutes into arc seconds: 50° 30.123' gives 180000 + 1807.38 = 181807.38. For
// south or west negate the whole result, as the callers do; negative degrees with positive minutes
// would pull the two parts in opposite directions.
double ArcSeconds(int degrees, double minutes) { return degrees * 3600.0 + minutes * 60.0; }

// Takes latitude before longitude, both in arc seconds, so a longitude of -1800 is half a degree
// west.
PointRecord Point(const std::string& name, int16_t number, double lat, double lon,
                  const std::string& description = "") {
  PointRecord p;
  p.Name = name;
  p.Number = number;
  p.Description = description;
  // The stored position has the longitude first, the reverse of the parameters; swapping them
  // would still compile.
  p.Position.wgs84 = {lon, lat};
  return p;
}

// A point whose name and description are given in UTF-8 (the core holds Windows-1252).
PointRecord Cp(const std::string& name, int16_t number, const std::string& description) {
  return Point(Platform::Text::Utf8ToCp1252(name), number, 0, 0, Platform::Text::Utf8ToCp1252(description));
}

// WP001, number 1, at 50°30.123'N 1°30.21'W.
PointRecord WP001() { return Point("WP001", 1, ArcSeconds(50, 30.123), -ArcSeconds(1, 30.21)); }

// Each row gives a point and what must come out. An expected text ending in '*' is only the start
// of the sentence, and its checksum is worked out in the loop; the others are compared whole, down
// to the CR LF.
TEST(WaypointSentence, TheFourFormsAndTheirEdges) {
  using F = WaypointUpload::Form;
  struct Row {
    const char* what;
    PointRecord point;
    // In the LEICA form this goes into the four digits before the name: route 2 with point number
    // 1 expects 0200, while route 0 with number 3 expects 0003.
    int16_t route;
    int16_t form;
    const char* expected;
  } rows[] = {
      {"NMEA 0183", WP001(), 0, F::kNmea0183, "$GPWPL,5030.12,N,00130.21,W,WP001*6B\r\n"},
      {"FURUNO", WP001(), 0, F::kFuruno, "$PFEC,GPwpl,5030.12,N,00130.21,W,WP001,,@r,A,,,,,*04\r\n"},
      {"MAGELLAN", WP001(), 0, F::kMagellan, "$PMGNWPL,5030.123,N,00130.210,W,0,M,WP001,,*16\r\n"},
      {"LEICA", WP001(), 0, F::kLeica, "$GPWPL,5030.123,N,00130.210,W,0001 WP001     *69\r\n"},
      {"an unknown form is NMEA 0183", WP001(), 0, 9, "$GPWPL,5030.12,N,00130.21,W,WP001*6B\r\n"},
      {"empty name", Point("", 7, 0, -1800), 0, F::kNmea0183, "$GPWPL,0000.00,N,00030.00,W,000007*"},
      {"empty name MAGELLAN", Point("", 7, 0, 0), 0, F::kMagellan, "$PMGNWPL,0000.000,N,00000.000,E,0,M,000007,,*"},
      {"LEICA route 2 point 1", Point("R2.WP1", 1, 0, 0), 2, F::kLeica,
       "$GPWPL,0000.000,N,00000.000,E,0200 R2.WP1    *"},
      {"LEICA without name", Point("", 3, 0, 0, "Fairway buoy"), 0, F::kLeica,
       "$GPWPL,0000.000,N,00000.000,E,0003 FAIRWAY BUOY*"},
      {"FURUNO route point", Point("R3.WP12", 12, 0, 0, "Mark"), 0, F::kFuruno,
       "$PFEC,GPwpl,0000.00,N,00000.00,E,R3W12,,@rMark,A,,,,,*"},
      {"MAGELLAN name cut and upper-cased", Point("harbour entrance", 2, 0, 0, "north side of the entrance"), 0,
       F::kMagellan, "$PMGNWPL,0000.000,N,00000.000,E,0,M,HARBOU,NORTH SIDE OF THE EN,*"},
      {"minutes carried", Point("WP9", 9, ArcSeconds(50, 59.9999), -ArcSeconds(1, 59.9999)), 0, F::kMagellan,
       "$PMGNWPL,5100.000,N,00200.000,W,0,M,WP9,,*"},
      {"south and east", Point("WP5", 5, -ArcSeconds(33, 51.5), ArcSeconds(151, 12.25)), 0, F::kNmea0183,
       "$GPWPL,3351.50,S,15112.25,E,WP5*"},
      {"no field or sentence can be added", Point("W,P*1$!\r\n", 4, 0, 0, "a,b*c\r\n$GPWPL"), 0, F::kFuruno,
       "$PFEC,GPwpl,0000.00,N,00000.00,E,WP1 ,,@rabc GPWPL,A,,,,,*"},
      // Letters outside ASCII go out as their base letters, in every form,
      // mapped before they are upper-cased and cut; other signs are dropped.
      {"NMEA 0183 letters", Cp("Ärø Ost", 4, "Größe – Süd"), 0, F::kNmea0183, "$GPWPL,0000.00,N,00000.00,E,Aro Ost*"},
      {"FURUNO letters", Cp("Ärø Ost", 4, "Größe – Süd"), 0, F::kFuruno,
       "$PFEC,GPwpl,0000.00,N,00000.00,E,Aro Ost,,@rGrosse - Sud,A,,,,,*"},
      {"MAGELLAN letters", Cp("Ærø Ost", 4, "Größe – Süd"), 0, F::kMagellan,
       "$PMGNWPL,0000.000,N,00000.000,E,0,M,AERO O,GROSSE - SUD,*"},
      {"LEICA letters", Cp("Ärø Ost", 4, "Größe – Süd"), 0, F::kLeica,
       "$GPWPL,0000.000,N,00000.000,E,0004 ARO OST   GROSSE - S*"},
      {"MAGELLAN sharp s before the cut", Cp("Straßenbucht", 5, "«Œuvre» © 2€"), 0, F::kMagellan,
       "$PMGNWPL,0000.000,N,00000.000,E,0,M,STRASS,OEUVRE  2,*"},
      // The characters NMEA 0183 reserves stay out, typed or mapped.
      {"reserved signs NMEA 0183", Cp("A\\B^C~DˆE˜F", 6, ""), 0, F::kNmea0183, "$GPWPL,0000.00,N,00000.00,E,ABCDEF*"},
      {"reserved signs FURUNO", Cp("x^1", 6, "a\\b~cˆ˜"), 0, F::kFuruno,
       "$PFEC,GPwpl,0000.00,N,00000.00,E,x1,,@rabc,A,,,,,*"},
      {"reserved signs MAGELLAN", Cp("~ˆ^", 6, "\\x"), 0, F::kMagellan, "$PMGNWPL,0000.000,N,00000.000,E,0,M,000006,X,*"},
      {"reserved signs LEICA", Cp("Ost^2", 6, "~"), 0, F::kLeica, "$GPWPL,0000.000,N,00000.000,E,0006 OST2      *"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string sentence = WaypointSentence(r.point, r.route, r.form);
    // Every byte before the closing CR LF must be printable ASCII. Writing the limit as i + 2 <
    // size keeps the unsigned arithmetic from wrapping on a sentence shorter than two bytes.
    for (std::size_t i = 0; i + 2 < sentence.size(); ++i)
      EXPECT_TRUE(sentence[i] >= 0x20 && sentence[i] <= 0x7E) << "byte " << i << " of " << sentence;
    const std::string expected = r.expected;
    if (expected.back() == '*') {
      // The checksum is the one of the body.
      ASSERT_EQ(sentence.substr(0, expected.size()), expected);
      // The checksum covers what lies between '$' and the last '*', both left out: the length is
      // the star's index less one because the text starts at index 1. The assertion above has
      // already made sure that there is a star.
      const std::string body = sentence.substr(1, sentence.rfind('*') - 1);
      // NMEAChecksum returns the star together with its digits, so the comparison starts at the
      // star, the last character of the expected text.
      EXPECT_EQ(sentence.substr(expected.size() - 1), Comm::NMEAChecksum(body) + "\r\n");
    } else {
      EXPECT_EQ(sentence, expected);
    }
  }
}

// The ".WP" after a route name shrinks to "W", and a three-digit point number keeps its last two
// digits: R3.WP123 becomes R3W23. Names without that part, such as WP007, stay as they are.
TEST(WaypointSentence, RoutePointNamesForFuruno) {
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {{"R3.WP12", "R3W12"}, {"R3.WP5", "R3W5"}, {"R3.WP123", "R3W23"}, {"R12.WP7", "R12W7"},
              {"WP007", "WP007"}, {"Rock.WPx", "RockWx"}, {"Buoy", "Buoy"}, {"", ""}};
  for (const Row& r : rows) {
    // A copy is needed because the function changes the string it is given.
    std::string name = r.in;
    WaypointUpload::MakeGPSWaypointName(name);
    EXPECT_EQ(name, r.out) << r.in;
  }
}

// gpsbabel reads the uploads of a database back to its names and positions:
// the NMEA 0183 form as NMEA, the MAGELLAN form as Magellan.
TEST(WaypointSentence, GpsbabelReadsTheUploadsBack) {
  if (QStandardPaths::findExecutable("gpsbabel").isEmpty()) GTEST_SKIP() << "gpsbabel is not installed";
  // The names have at most six characters, so the MAGELLAN form, which cuts longer ones, still
  // gives them back whole. The third point covers the south and east signs.
  const std::vector<PointRecord> points = {WP001(), Point("Pier3", 3, ArcSeconds(50, 31.5), -ArcSeconds(1, 29.25)),
                                           Point("South", 4, -ArcSeconds(33, 51.5), ArcSeconds(151, 12.25))};
  QTemporaryDir folder;
  struct Form {
    int16_t form;
    const char* format;
    // Each tolerance is just above half of the last decimal sent: 0.005 minutes is about 0.000083
    // degrees, and 0.0005 minutes about 0.0000083.
    double tolerance;  // degrees: two or three decimals of a minute
  } forms[] = {{WaypointUpload::kNmea0183, "nmea", 1e-4}, {WaypointUpload::kMagellan, "magellan", 1e-5}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.format);
    const QString file = folder.filePath(f.format);
    {
      // The enclosing block closes the file, and so flushes it, before gpsbabel opens it.
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      for (const PointRecord& p : points) out.write(WaypointSentence(p, 0, f.form).c_str());
    }
    QProcess babel;
    babel.start("gpsbabel", {"-i", f.format, "-f", file, "-o", "unicsv", "-F", "-"});
    ASSERT_TRUE(babel.waitForFinished(20000));
    // The error text is read here only if the assertion fails, so the check on the next line still
    // sees everything gpsbabel wrote there.
    ASSERT_EQ(babel.exitCode(), 0) << babel.readAllStandardError().toStdString();
    EXPECT_TRUE(babel.readAllStandardError().isEmpty());
    QStringList rows = QString::fromUtf8(babel.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One heading row and three points; the heading is then removed so that row i belongs to point
    // i.
    ASSERT_EQ(rows.size(), 4) << rows.join("|").toStdString();
    rows.removeFirst();
    for (int i = 0; i < 3; ++i) {
      const QStringList c = rows[i].trimmed().split(',');
      ASSERT_GE(c.size(), 4);
      // The MAGELLAN form sends names in upper case, so Pier3 comes back as PIER3.
      const std::string expectedName =
          f.form == WaypointUpload::kMagellan ? QString::fromStdString(points[i].Name).toUpper().toStdString()
                                              : points[i].Name;
      EXPECT_EQ(c[3].toStdString(), "\"" + expectedName + "\"");
      // Dividing by 3600 turns the stored arc seconds into the degrees that gpsbabel writes.
      EXPECT_NEAR(c[1].toDouble(), points[i].Position.wgs84.lat / 3600, f.tolerance);
      EXPECT_NEAR(c[2].toDouble(), points[i].Position.wgs84.lon / 3600, f.tolerance);
    }
  }
}

// Whole uploads through port 5, a socat pty whose peer end is the receiver.
class UploadTest : public TestSupport::TestEnv {
 protected:
  // Starts from cleared state, then sets the hooks and the port. Without socat or a ready pair it
  // returns early, and the tests that need the port skip themselves through REQUIRE_PTY.
  void SetUp() override {
    TestEnv::SetUp();
    Reset();
    Globals::S().ProgramTitle = "Quorvel";
    PortsHooks::H().GetVesselMode = [] { return int16_t{1}; };  // a DR vessel
    // Only the texts for panel 1 are kept, in the order they arrive, so that a test can compare
    // the progress messages.
    MainWindowServices::H().SetStatusPanel = [this](int panel, const std::string& text) {
      if (panel == 1) panels.push_back(text);
    };
    if (!TestSupport::HaveSocat()) return;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return;
    // Port 5 now leads to the program's end of the pty. The settings below must carry the same
    // number, since the tests check port 5 after each upload.
    Platform::Serial::SetPortDevice(5, pair->Device());
    Comm::S().settings.Fixora = 5;
    Comm::S().settings.GPSBaudRate = 4800;
  }
  // The port is closed while its pty still exists, and only then is the pair destroyed. Reset
  // follows because the hooks set by the tests point into this fixture.
  void TearDown() override {
    Communications::CloseComPort(5);
    pair.reset();
    Reset();
    TestEnv::TearDown();
  }
  // Run before and after each test, as all of this state is global. MenuServices is not among it,
  // so a test that sets those hooks has to reset them itself.
  static void Reset() {
    PortsHooks::Reset();
    Comm::Reset();
    GpsFix::Reset();
    NmeaInput::Reset();
    // The table and its count are separate values and must be changed together, here and in
    // ThreeSlots.
    Waypoints::S().WaypointTable.clear();
    Waypoints::S().WaypointCount = 0;
    MainWindowServices::Reset();
    Globals::Reset();
  }
  // Slots 1 to 3: WP001, a free slot, WP003.
  static void ThreeSlots() {
    // Slot n is at index n - 1, so WP003 is WaypointTable[2]. The default record in the middle is
    // the free slot that an upload has to pass over.
    auto& table = Waypoints::S().WaypointTable;
    table = {WP001(), PointRecord{}, Point("WP003", 3, ArcSeconds(50, 31), -ArcSeconds(1, 29), "Pier")};
    Waypoints::S().WaypointCount = 3;
  }
  // The receiver: everything the program sent so far; it answers the
  // MAGELLAN sign-on rightly and each waypoint as `answer` says: "right",
  // "wrong" or "none".
  void Receiver(const std::string& answer) {
    // The receiver has no thread of its own: it works inside the event hook that the upload runs
    // while it waits. A read may end in the middle of a sentence, so the unfinished tail stays in
    // pending until the next call, while received keeps every byte for the final comparison.
    PortsHooks::H().ProcessEvents = [this, answer] {
      const std::string got = pair->PeerRead(0);
      received += got;
      pending += got;
      for (std::size_t end = pending.find("\r\n"); end != std::string::npos; end = pending.find("\r\n")) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        const std::size_t star = line.rfind('*');
        // The blank line after the sign-on and the "$$" after the sign-off carry no checksum and
        // need no answer.
        if (star == std::string::npos) continue;
        const std::string sum = line.substr(star + 1, 2);
        if (line.rfind("$PMGNCMD,HANDON", 0) == 0) {
          // The answer repeats the checksum of the sentence received, then adds its own: HANDON*70
          // is answered with $PMGNCSM,70 and the checksum of that text.
          pair->PeerWrite("$PMGNCSM," + sum + Comm::NMEAChecksum("PMGNCSM," + sum) + "\r\n");
        } else if (line.rfind("$PMGNWPL", 0) == 0 && answer != "none") {
          // A wrong answer is still a well-formed sentence with a valid checksum of its own; only
          // the repeated value is off, 00 where WP001 has 16.
          const std::string reply = answer == "right" ? sum : "00";
          pair->PeerWrite("$PMGNCSM," + reply + Comm::NMEAChecksum("PMGNCSM," + reply) + "\r\n");
        }
      }
    };
  }
  // What the receiver got, read on until `total` bytes came (or 3 s passed).
  std::string Received(std::size_t total) {
    // The event hook may already have taken part of the bytes, so only the rest is awaited. The
    // size test also keeps the unsigned subtraction from wrapping.
    if (received.size() < total) received += pair->PeerReadCount(total - received.size(), 3000);
    // The short extra read picks up bytes beyond the expected ones, so that a surplus makes the
    // comparison fail.
    return received + pair->PeerRead(50);
  }
  bool CommunicationsProblemShown() {
    for (const auto& r : Prompter().Records())
      if (r.text.rfind("There is a communications problem with the GPS.", 0) == 0) return true;
    return false;
  }

  std::unique_ptr<TestSupport::PtyPair> pair;
  // The first holds all that the receiver read, the second only the part not yet split into lines.
  // A test that runs several uploads must clear both between them.
  std::string received, pending;
  std::vector<std::string> panels;
};

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on.
#define REQUIRE_PTY() \
  if (!pair || !pair->Ready()) GTEST_SKIP() << "no socat pty pair"

TEST_F(UploadTest, TheUsedSlotsGoInOrderInEachPlainForm) {
  REQUIRE_PTY();
  ThreeSlots();
  const std::vector<int16_t> forms = {WaypointUpload::kNmea0183, WaypointUpload::kFuruno, WaypointUpload::kLeica};
  for (const int16_t form : forms) {
    SCOPED_TRACE(form);
    Comm::S().settings.WPMode = form;
    Prompter().Clear();
    WaypointUpload::ExportWaypointDBToGPS();
    // The expected bytes come from WaypointSentence itself, so this checks which slots are sent
    // and in what order; the wording of the sentences is checked by the table test above.
    const std::string expected = WaypointSentence(Waypoints::S().WaypointTable[0], 0, form) +
                                 WaypointSentence(Waypoints::S().WaypointTable[2], 0, form);
    EXPECT_EQ(pair->PeerReadCount(expected.size(), 3000) + pair->PeerRead(50), expected);
    EXPECT_EQ(Communications::ComPortStatus(5), 0) << "closed after the upload";
    EXPECT_FALSE(CommunicationsProblemShown());
  }
  EXPECT_EQ(WaypointSentence(WP001(), 0, WaypointUpload::kLeica),
            "$GPWPL,5030.123,N,00130.210,W,0001 WP001     *69\r\n");
  const std::vector<std::string> shown = {"Initialising GPS for Waypoint transfer.", "Exporting Waypoint 001 (WP001).",
                                          "Exporting Waypoint 003 (WP003).", ""};
  // Guards the step back of four from the end. The panel texts of all three uploads pile up, and
  // the last four belong to the LEICA one: no line for free slot 2, and an empty text at the end.
  ASSERT_GE(panels.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(panels.end() - 4, panels.end()), shown);
}

TEST_F(UploadTest, TheSelectedWaypointAloneOrNothingWithoutASelection) {
  REQUIRE_PTY();
  ThreeSlots();
  Waypoints::S().SelectedWaypoint = 0;
  WaypointUpload::ExportSelectedWaypointToGPS();
  EXPECT_TRUE(panels.empty()) << "nothing happens without a selection";
  // The selection is a slot number counted from 1, with 0 for none, so 3 means the record at index
  // 2.
  Waypoints::S().SelectedWaypoint = 3;
  WaypointUpload::ExportSelectedWaypointToGPS();
  // No form is set in this test, so the settings as Reset leaves them must give NMEA 0183.
  const std::string expected = WaypointSentence(Waypoints::S().WaypointTable[2], 0, WaypointUpload::kNmea0183);
  EXPECT_EQ(pair->PeerReadCount(expected.size(), 3000) + pair->PeerRead(50), expected);
  EXPECT_EQ(Communications::ComPortStatus(5), 0);
  EXPECT_FALSE(CommunicationsProblemShown());
}

TEST_F(UploadTest, AnEmptyTableOpensAndClosesThePortAndSendsNothing) {
  REQUIRE_PTY();
  WaypointUpload::ExportWaypointDBToGPS();
  // Waits 300 ms to show that nothing comes; an immediate read could miss late bytes.
  EXPECT_EQ(pair->PeerRead(300), "");
  EXPECT_EQ(Communications::ComPortStatus(5), 0);
  EXPECT_FALSE(CommunicationsProblemShown());
}

TEST_F(UploadTest, MagellanWaitsForEachChecksumAndStopsAtTheFirstWrongOrMissingOne) {
  REQUIRE_PTY();
  ThreeSlots();
  Comm::S().settings.WPMode = WaypointUpload::kMagellan;
  const std::string wp1 = WaypointSentence(Waypoints::S().WaypointTable[0], 0, WaypointUpload::kMagellan);
  const std::string wp3 = WaypointSentence(Waypoints::S().WaypointTable[2], 0, WaypointUpload::kMagellan);
  const std::string handOn = "$PMGNCMD,HANDON*70\r\n\r\n";
  const std::string handOff = "$PMGNCMD,HANDOFF*3E\r\n$$\r\n";
  // After a wrong or missing answer to WP001, WP003 must not be sent, but the sign-off still must.
  struct Row {
    const char* answer;
    std::string sent;
    bool problem;
  } rows[] = {{"right", handOn + wp1 + wp3 + handOff, false},
              {"wrong", handOn + wp1 + handOff, true},
              {"none", handOn + wp1 + handOff, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.answer);
    received.clear();
    pending.clear();
    Prompter().Clear();
    // The hook has to be in place before the upload starts, or the sign-on would go unanswered.
    Receiver(r.answer);
    WaypointUpload::ExportWaypointDBToGPS();
    EXPECT_EQ(Received(r.sent.size()), r.sent);
    EXPECT_EQ(CommunicationsProblemShown(), r.problem);
    EXPECT_FALSE(WaypointUpload::IsUploadRunning());
  }
}

TEST_F(UploadTest, WhileAnUploadWaitsTheUploadAndDatabaseCommandsDoNothing) {
  REQUIRE_PTY();
  ThreeSlots();
  Comm::S().settings.WPMode = WaypointUpload::kMagellan;
  int closes = 0;
  // Set before Install, which puts its own guard in front of this hook: the count stays 0 during
  // the upload and reaches 1 through the same hook afterwards.
  MenuServices::H().CloseWaypointDB = [&](bool) { ++closes; };
  WaypointUpload::Install();
  Receiver("right");
  // Keeps the receiver's hook so that the one below can wrap it and still answer the sentences.
  const auto answer = PortsHooks::H().ProcessEvents;
  int nested = 0;
  PortsHooks::H().ProcessEvents = [&] {
    // The user tries again, and tries to close the database, mid-transfer.
    if (WaypointUpload::IsUploadRunning() && nested++ == 0) {
      // Tried only on the first pass during the upload. The counter has already risen by then, so
      // a nested pass through this hook could not start the commands again.
      MenuServices::H().ExportWaypointDBToGPS();
      MenuServices::H().CloseWaypointDB(false);
    }
    answer();
  };
  MenuServices::H().ExportWaypointDBToGPS();
  // Proves that the commands really were tried during the transfer; without this the zero count
  // below would show nothing.
  EXPECT_GT(nested, 0);
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(CommunicationsProblemShown());
  MenuServices::H().CloseWaypointDB(false);
  EXPECT_EQ(closes, 1);
  // The close hook refers to the local counter, so it must be gone before the test returns;
  // TearDown does not reset these hooks.
  MenuServices::Reset();
}

}  // namespace
