// The route upload: the route sentences of each form for a table of routes
// (the worked example byte for byte), the refusals, and whole uploads over a
// real pty to a scripted receiver that answers each MAGELLAN sentence
// rightly, wrongly or not at all.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "outside/communications/binding/communications_binding.h"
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
#include "velkar/routes/route_table.h"
#include "velkar/routes/route_upload.h"
#include "velkar/waypoints/waypoint_upload.h"

namespace {

using WaypointUpload::kFuruno;
using WaypointUpload::kLeica;
using WaypointUpload::kMagellan;
using WaypointUpload::kNmea0183;

// Route `name` with points <name>.WP1 .. <name>.WP<count>, a little apart.
RouteRecord Route(const std::string& name, int count, const std::string& description = "") {
  RouteRecord r;
  r.Name = name;
  r.Number = 1;
  r.Description = description;
  r.PointCount = static_cast<int16_t>(count);
  // Points are numbered from 1, so the vector has one element more than the route has points and
  // slot 0 stays unused.
  r.Points.resize(static_cast<std::size_t>(count + 1));
  for (int i = 1; i <= count; ++i) {
    PointRecord& p = r.Points[static_cast<std::size_t>(i)];
    p.Name = name + ".WP" + std::to_string(i);
    p.Number = static_cast<int16_t>(i);
    // Longitude comes first, then latitude, both in seconds of arc. Point 1 is at -5460 / 3600 =
    // -1.516667 and 181830 / 3600 = 50.508333 degrees, the figures gpsbabel is expected to read
    // back below.
    p.Position.wgs84 = {-5400.0 - 60.0 * i, 181800.0 + 30.0 * i};
  }
  return r;
}

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s;
  return out;
}

// Past 999 sentences the count and the sentence's number take four digits
// and more; three names that fill a sentence whose numbers have three take
// two sentences there.
TEST(RouteSentences, ThousandsOfSentencesKeepWithinTheLongestSentence) {
  // Three 18-character names a sentence would make 1200 sentences. With three-digit numbers such a
  // line has 19 + 3 x 19 + 5 = 81 characters; with four digits in both the count and the number it
  // has 83, one too many, so a name must move on.
  constexpr int kPoints = 3600;
  RouteRecord route = Route("R1", kPoints);
  for (int i = 1; i <= kPoints; ++i) {
    const std::string n = std::to_string(i);
    // The N's fill each name up to exactly 18 characters, and the number at its end keeps the
    // names distinct.
    route.Points[static_cast<std::size_t>(i)].Name = std::string(18 - n.size(), 'N') + n;
  }
  const std::vector<std::string> got = RouteUpload::RouteSentences(route, 1, kNmea0183);
  // Without more than 999 sentences the four-digit case would not be reached and the length check
  // would pass for nothing.
  ASSERT_GT(got.size(), 999u);
  // 82 characters is the NMEA 0183 limit, counted from the dollar sign to the closing CR LF.
  for (const std::string& line : got) ASSERT_LE(line.size(), 82u) << line;
}

TEST(RouteSentences, TheWorkedExampleAndTheFormsEdges) {
  RouteRecord reserved = Route("R3", 2);
  // The comma, asterisk, dollar and exclamation mark vanish and the CR LF becomes one space, which
  // gives "ABCDE F" in the row that uses this route.
  reserved.Points[1].Name = "A,B*C$D!E\r\nF";
  RouteRecord longNames = Route("R9", 6);
  // Each name has 23 characters. Two of them make a line of 15 + 2 x 24 + 5 = 68 characters; a
  // third would make 92, so six points need three sentences.
  for (int i = 1; i <= 6; ++i) longNames.Points[static_cast<std::size_t>(i)].Name = "Harbour entrance buoy " + std::to_string(i);
  // In the rows, FURUNO and MAGELLAN shorten R3.WP1 to R3W1, and FURUNO sets a space before the
  // name and pads it to six. LEICA counts from route x 100, so point 1 of route 3 is 0300. A
  // MAGELLAN description goes last as a sentence of type m and is part of the count: ten points
  // take two sentences and the description makes the total 3.
  struct Row {
    const char* what;
    RouteRecord route;
    int16_t number;
    int16_t form;
    std::vector<std::string> expected;  // a line ending in "*" is checked by prefix
  } rows[] = {
      {"NMEA 0183 worked example", Route("R3", 8), 3, kNmea0183,
       {"$GPRTE,2,1,C,03,R3.WP1,R3.WP2,R3.WP3,R3.WP4,R3.WP5,R3.WP6*10\r\n", "$GPRTE,2,2,C,03,R3.WP7,R3.WP8*1B\r\n"}},
      {"FURUNO worked example", Route("R3", 8), 3, kFuruno,
       {"$GPRTE,2,1,C,03, R3W1  , R3W2  , R3W3  , R3W4  , R3W5  , R3W6  ,*", "$GPRTE,2,2,C,03, R3W7  , R3W8  ,*37\r\n",
        "$PFEC,GPrtc,8,R3*17\r\n", "$PFEC,GPxfr,CTL,E*59\r\n"}},
      {"six points, one sentence", Route("R1", 6), 1, kNmea0183,
       {"$GPRTE,1,1,C,01,R1.WP1,R1.WP2,R1.WP3,R1.WP4,R1.WP5,R1.WP6*"}},
      {"seven points, two sentences", Route("R1", 7), 1, kNmea0183,
       {"$GPRTE,2,1,C,01,R1.WP1,R1.WP2,R1.WP3,R1.WP4,R1.WP5,R1.WP6*", "$GPRTE,2,2,C,01,R1.WP7*"}},
      {"no points NMEA 0183", Route("R1", 0), 1, kNmea0183, {}},
      {"no points FURUNO", Route("Empty", 0), 1, kFuruno, {"$PFEC,GPrtc,0,Empty*", "$PFEC,GPxfr,CTL,E*59\r\n"}},
      {"no points MAGELLAN with a description", Route("R1", 0, "Night passage"), 1, kMagellan,
       {"$PMGNRTE,1,1,m,01,NIGHT PASSAGE*"}},
      {"FURUNO description before name", Route("R1", 1, "To the pier"), 1, kFuruno,
       {"$GPRTE,1,1,C,01, R1W1  ,*", "$PFEC,GPrtc,1,To the pier*", "$PFEC,GPxfr,CTL,E*59\r\n"}},
      {"LEICA numbers from route x 100", Route("R3", 8), 3, kLeica,
       {"$GPRTE,2,1,c,03,0300,0301,0302,0303,0304,0305*", "$GPRTE,2,2,c,03,0306,0307*"}},
      {"route 123", Route("R1", 1), 123, kNmea0183, {"$GPRTE,1,1,C,123,R1.WP1*"}},
      {"MAGELLAN names and a description cut to 20", Route("R3", 10, "Round the island and home"), 3, kMagellan,
       {"$PMGNRTE,3,1,c,03,R3W1,R3W2,R3W3,R3W4,R3W5,R3W6*", "$PMGNRTE,3,2,c,03,R3W7,R3W8,R3W9,R3W10*",
        "$PMGNRTE,3,3,m,03,ROUND THE ISLAND AND*"}},
      {"reserved characters leave the names", reserved, 3, kNmea0183, {"$GPRTE,1,1,C,03,ABCDE F,R3.WP2*"}},
      {"long names: fewer a sentence", longNames, 9, kNmea0183,
       {"$GPRTE,3,1,C,09,Harbour entrance buoy 1,Harbour entrance buoy 2*",
        "$GPRTE,3,2,C,09,Harbour entrance buoy 3,Harbour entrance buoy 4*",
        "$GPRTE,3,3,C,09,Harbour entrance buoy 5,Harbour entrance buoy 6*"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::vector<std::string> got = RouteUpload::RouteSentences(r.route, r.number, r.form);
    // The sizes must agree before the loop, which uses one index for both vectors.
    ASSERT_EQ(got.size(), r.expected.size()) << Join(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
      const std::string& want = r.expected[i];
      EXPECT_LE(got[i].size(), 82u) << got[i];
      // The checksum is worked out again from the text between the dollar sign and the last
      // asterisk, so lines compared by prefix have theirs checked too. NMEAChecksum supplies the
      // asterisk itself.
      const std::string body = got[i].substr(1, got[i].rfind('*') - 1);
      EXPECT_EQ(got[i], "$" + body + Comm::NMEAChecksum(body) + "\r\n");
      // A whole sentence ends in CR LF, so an asterisk at the end can only mark a prefix.
      if (want.back() == '*')
        EXPECT_EQ(got[i].substr(0, want.size()), want);
      else
        EXPECT_EQ(got[i], want);
    }
  }
}

// A route whose points carry `names` (UTF-8 here, Windows-1252 in the route).
RouteRecord Named(const std::vector<std::string>& names) {
  RouteRecord r = Route("R1", static_cast<int>(names.size()));
  // The names start at slot 1, since slot 0 is unused.
  for (std::size_t i = 0; i < names.size(); ++i) r.Points[i + 1].Name = Platform::Text::Utf8ToCp1252(names[i]);
  return r;
}

TEST(RouteSentences, RefusedBeforeAnythingIsSent) {
  // In capitals and cut to six characters both names become HARBOU, so MAGELLAN must refuse them.
  // The NMEA 0183 form sends them whole and they stay apart.
  RouteRecord clash = Route("R3", 2);
  clash.Points[1].Name = "Harbour1";
  clash.Points[2].Name = "HARBOUR2";
  // LEICA numbers points from route x 100: 327 gives 32700, which a signed 16-bit number can hold,
  // and 328 gives 32800, which it cannot. In the row that starts with Alpha-1 and Bravo-1 the
  // Bravo pair is complete first, yet Alpha is named because its first point comes earlier.
  struct Row {
    RouteRecord route;
    int16_t number;
    int16_t form;
    const char* reason;  // a part of it (UTF-8), "" for none
  } rows[] = {
      {Route("R3", 10), 3, kMagellan, ""},  // R3W1 and R3W10
      {Route("R3", 10), 3, kFuruno, ""},
      {clash, 3, kMagellan, "Harbour1 and HARBOUR2 would both be sent to the GPS as HARBOU"},
      {clash, 3, kNmea0183, ""},
      {Route("R1", 1), 327, kLeica, ""},
      {Route("R1", 1), 328, kLeica, "Route 328 cannot be sent in the LEICA form"},
      // The pair named is the first point that shares its name with a later
      // one, and the first such later one, however many pairs there are.
      {Named({"Alpha-1", "Bravo-1", "Bravo-2", "Alpha-2"}), 1, kFuruno,
       "Alpha-1 and Alpha-2 would both be sent to the GPS as Alpha-."},
      {Named({"Bravo-1", "Alpha-1", "Alpha-2", "Bravo-2", "Alpha-3"}), 1, kMagellan,
       "Bravo-1 and Bravo-2 would both be sent to the GPS as BRAVO-."},
      // Names compared as they go out: equal only once mapped to ASCII.
      {Named({"Ærø", "AERO"}), 1, kMagellan, "Ærø and AERO would both be sent to the GPS as AERO."},
      {Named({"Öl", "Ol"}), 1, kFuruno, "Öl and Ol would both be sent to the GPS as Ol."},
      {Named({"Ærø", "AERO"}), 1, kNmea0183, ""},
      {Named({"Straße 1", "Strasse 2"}), 1, kMagellan, "would both be sent to the GPS as STRASS."},
      // Names that leave nothing to send go out as their point numbers,
      // which another point's name may be.
      {Named({"°", "§"}), 1, kFuruno, ""},
      {Named({"°", "§"}), 1, kMagellan, ""},
      {Named({"°", "000001"}), 1, kFuruno, "° and 000001 would both be sent to the GPS as 000001."},
      {Named({"°", "000001"}), 1, kMagellan, "° and 000001 would both be sent to the GPS as 000001."},
  };
  for (const Row& r : rows) {
    // The reason comes back in Windows-1252, while the expected texts in this source are UTF-8, so
    // it is converted before the comparison.
    const std::string reason = Platform::Text::Cp1252ToUtf8(RouteUpload::RefusalReason(r.route, r.number, r.form));
    // An empty expectation needs its own test, because searching for an empty string succeeds in
    // any text.
    if (*r.reason == 0)
      EXPECT_EQ(reason, "") << r.number;
    else
      EXPECT_NE(reason.find(r.reason), std::string::npos) << reason << "\n" << r.reason;
  }
}

// The fields of a sentence between "$" and "*".
std::vector<std::string> Fields(const std::string& sentence) {
  std::vector<std::string> out;
  const std::string body = sentence.substr(1, sentence.rfind('*') - 1);
  // Empty fields are kept, also one after a closing comma, so the field numbers stay true to the
  // sentence.
  for (std::size_t at = 0;;) {
    const std::size_t comma = body.find(',', at);
    // After the last comma the length is npos minus the start, which substr cuts to the end of the
    // text.
    out.push_back(body.substr(at, comma - at));
    if (comma == std::string::npos) return out;
    at = comma + 1;
  }
}

// A receiver joins a route to its waypoints by name, so a name that came out differently in the
// two kinds of sentence would leave the route pointing at nothing.
TEST(RouteSentences, EachPointIsNamedAsItsWaypointSentenceNamesIt) {
  // Names that change on the way out: nothing left once mapped, a route
  // point name whose last character is not sent, a letter outside ASCII.
  const RouteRecord route = Named({"°", "a", "R3.WP12°", "b", "Ærø Ost", "c"});
  struct Row {
    int16_t form;
    // Counted from 0, where field 0 is the sentence's own name, such as GPRTE.
    std::size_t nameField;  // of the waypoint sentence
    std::vector<std::string> names;
  } rows[] = {
      {kNmea0183, 5, {"000001", "a", "R3.WP12", "b", "AEro Ost", "c"}},
      {kFuruno, 6, {"000001", "a", "R3W12", "b", "AEro Ost", "c"}},
      {kMagellan, 7, {"000001", "A", "R3W12", "B", "AERO O", "C"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.form);
    std::string sent;
    std::vector<std::string> fromWaypoints, fromRoute;
    for (int i = 1; i <= route.PointCount; ++i) {
      const std::string line = WaypointUpload::WaypointSentence(route.Points[static_cast<std::size_t>(i)], 3, r.form);
      sent += line;
      fromWaypoints.push_back(Fields(line).at(r.nameField));
    }
    for (const std::string& line : RouteUpload::RouteSentences(route, 3, r.form)) {
      sent += line;
      const std::vector<std::string> f = Fields(line);
      // FURUNO's closing $PFEC sentences carry no point names and are passed over.
      if (f[0] != "GPRTE" && f[0] != "PMGNRTE") continue;
      // Fields 0 to 4 are the sentence name, the count, the sentence's number, the type and the
      // route number, so the point names start at 5.
      for (std::size_t k = 5; k < f.size(); ++k) {
        if (r.form != kFuruno) {
          fromRoute.push_back(f[k]);
        } else if (!f[k].empty()) {
          // " " and the name padded or cut to 6: the receiver's name.
          ASSERT_EQ(f[k].size(), 7u) << f[k];
          // The start is 1, so the index of the last character that is not a space is also the
          // length without the leading space: in " R3W12 " it is 5, which gives R3W12.
          fromRoute.push_back(f[k].substr(1, f[k].find_last_not_of(' ')));
        }
      }
    }
    EXPECT_EQ(fromWaypoints, r.names);
    // FURUNO's route sentence has room for six characters where its waypoint sentence sends more,
    // so "AEro Ost" is expected as "AEro O" in the route alone.
    std::vector<std::string> expectedRoute = r.names;
    if (r.form == kFuruno)
      for (std::string& n : expectedRoute) n = n.substr(0, 6);
    EXPECT_EQ(fromRoute, expectedRoute);
    // gpsbabel is an extra check by an independent reader; where it is not installed the
    // comparisons above still stand.
    if (r.form != kMagellan || QStandardPaths::findExecutable("gpsbabel").isEmpty()) continue;
    // gpsbabel's MAGELLAN reader makes a route of the points whose names
    // name a waypoint it read. It takes a name and a symbol a point, so of
    // these names, that carry none, it reads the 1st, 3rd and 5th as names.
    QTemporaryDir dir;
    const QString in = dir.filePath("sent.txt");
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sent.c_str());
    file.close();
    QProcess babel;
    babel.start("gpsbabel", {"-r", "-i", "magellan", "-f", in, "-o", "unicsv", "-F", "-"});
    ASSERT_TRUE(babel.waitForFinished(30000));
    const std::string read = babel.readAllStandardOutput().toStdString();
    std::size_t at = 0;
    for (const char* name : {"\"000001\"", "\"R3W12\"", "\"AERO O\""}) {
      // Each search starts where the last name was found, so the names must also appear in route
      // order.
      at = read.find(name, at);
      EXPECT_NE(at, std::string::npos) << name << " in\n" << read;
    }
  }
}

// Drives real uploads through port 5, which is tied to one end of a pty while the test reads the
// other. The upload runs in the test's own thread and calls the ProcessEvents hook as it works, so
// a scripted receiver lives in that hook. Without socat the pair stays null and the tests skip.
class RouteUploadTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // The modules keep their state in globals, so it is cleared before the test as well as after
    // it.
    Reset();
    Globals::S().ProgramTitle = "Quorvel";
    PortsHooks::H().GetVesselMode = [] { return int16_t{1}; };
    MainWindowServices::H().SetStatusPanel = [this](int panel, const std::string& text) {
      // Texts for other panels are dropped; the tests check the order of those on panel 1.
      if (panel == 1) panels.push_back(text);
    };
    // Four slots make index 3 valid for route 3, and slots 1 and 2 stay empty records.
    Routes::S().RouteTable.resize(4);
    Routes::S().RouteTable[3] = Route("R3", 10, "Round the island");
    Routes::S().SelectedRoute = 3;
    if (!TestSupport::HaveSocat()) return;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return;
    // Port number 5 is pointed at the pty's device, and the GPS settings below then choose that
    // port, so the program opens it as it would a real one.
    Platform::Serial::SetPortDevice(5, pair->Device());
    Comm::S().settings.Fixora = 5;
    Comm::S().settings.GPSBaudRate = 38400;
  }
  void TearDown() override {
    // The port is closed while its pty still exists, and the pair goes after it.
    Communications::CloseComPort(5);
    pair.reset();
    Reset();
    TestEnv::TearDown();
  }
  static void Reset() {
    PortsHooks::Reset();
    Comm::Reset();
    GpsFix::Reset();
    NmeaInput::Reset();
    Routes::S().RouteTable = std::vector<RouteRecord>(1);
    // The selection goes back to 0 together with the table, since an index left at 3 would point
    // past the single remaining slot.
    Routes::S().SelectedRoute = 0;
    Routes::S().SelectedRoutePoint = 0;
    MainWindowServices::Reset();
    Globals::Reset();
  }
  static const RouteRecord& R3() { return Routes::S().RouteTable[3]; }
  // The receiver answers the MAGELLAN sign-on, and each $PMGN sentence as
  // `answer` says ("right", "wrong", "none"); "wrong-at-N" answers the Nth
  // data sentence wrongly.
  void Receiver(const std::string& answer, int wrongAt = 0) {
    // The answer and the count are captured by value, because the hook runs after Receiver has
    // returned.
    PortsHooks::H().ProcessEvents = [this, answer, wrongAt] {
      const std::string got = pair->PeerRead(0);
      // One string keeps all that was read, for the comparison at the end; the other holds just
      // what has not yet been answered.
      received += got;
      pending += got;
      // A read may end in the middle of a sentence, so a line is handled once its CR LF is in, and
      // the rest waits for the next call.
      for (std::size_t end = pending.find("\r\n"); end != std::string::npos; end = pending.find("\r\n")) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        const std::size_t star = line.rfind('*');
        // Blank lines and the closing "$$" have no checksum to answer.
        if (star == std::string::npos) continue;
        const std::string sum = line.substr(star + 1, 2);
        const bool handOn = line.rfind("$PMGNCMD,HANDON", 0) == 0;
        const bool data = line.rfind("$PMGNWPL", 0) == 0 || line.rfind("$PMGNRTE", 0) == 0;
        // Counted even when no answer follows, because the silent case watches this number to know
        // that the first waypoint is out.
        if (data) ++answered;
        if (handOn || (data && answer != "none")) {
          // The sign-on is acknowledged in every case, so failures fall on data sentences. The
          // count starts at 1, so a wrongAt of 0 matches none of them. A refusal is "00", a
          // checksum other than the one sent.
          const std::string reply = handOn || (answer == "right" && answered != wrongAt) ? sum : "00";
          // The reply echoes the checksum received and carries one of its own over "PMGNCSM," and
          // that value.
          pair->PeerWrite("$PMGNCSM," + reply + Comm::NMEAChecksum("PMGNCSM," + reply) + "\r\n");
        }
      }
    };
  }
  // `count` bytes (or what came within 3 seconds), then anything that
  // followed within 50 ms: two statements, read in that order.
  std::string Arrived(std::size_t count) {
    std::string got = pair->PeerReadCount(count, 3000);
    return got + pair->PeerRead(50);
  }
  std::string Received(std::size_t total) {
    // The hook has already taken part of the upload from the pty, so the wait is for the
    // remainder. The short read after it catches bytes sent beyond what was expected.
    if (received.size() < total) received += pair->PeerReadCount(total - received.size(), 3000);
    return received + pair->PeerRead(50);
  }
  bool CommunicationsProblemShown() {
    // All the prompts are searched, as the message need not be the last one, and by their
    // beginning, as more text may follow.
    for (const auto& r : Prompter().Records())
      if (r.text.rfind("There is a communications problem with the GPS.", 0) == 0) return true;
    return false;
  }
  // The whole upload of route 3 in `form`: CR LF, the waypoints, the route.
  static std::string Expected(int16_t form, int waypoints = 10, int routeSentences = 99) {
    // The two counts cut the upload short for the failure cases: 10 and 2 stop after the second
    // route sentence, 1 and 0 after the first waypoint. The default of 99 lies above the number of
    // route sentences and so takes them all.
    std::string out = "\r\n";
    for (int i = 1; i <= waypoints; ++i)
      out += WaypointUpload::WaypointSentence(R3().Points[static_cast<std::size_t>(i)], 3, form);
    const std::vector<std::string> route = RouteUpload::RouteSentences(R3(), 3, form);
    for (int k = 0; k < routeSentences && k < static_cast<int>(route.size()); ++k) out += route[static_cast<std::size_t>(k)];
    return out;
  }

  // pynmea2 parses every captured sentence with its checksum checked.
  static void ExpectParsedWithChecksums(const std::string& captured) {
    const std::string python = TestSupport::PythonWith("pynmea2");
    // Without pynmea2 this check is left out and the byte comparison in the caller stands alone.
    if (python.empty()) return;
    const std::string script =
        "import pynmea2, sys\n"
        "n = 0\n"
        "for line in sys.stdin.read().split('\\r\\n'):\n"
        "    if not line: continue\n"
        "    pynmea2.parse(line, check=True)\n"
        "    n += 1\n"
        "print(n)\n";
    QProcess p;
    p.start(QString::fromStdString(python), {"-c", QString::fromStdString(script)});
    p.write(captured.c_str());
    // The script reads its input to the end, so it would not finish while this channel stayed
    // open.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Each sentence has one dollar sign. Comparing their number with the lines parsed shows that
    // none was lost or run together with another.
    std::size_t lines = 0;
    for (std::size_t at = captured.find("$"); at != std::string::npos; at = captured.find("$", at + 1)) ++lines;
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString(), std::to_string(lines));
  }

  std::unique_ptr<TestSupport::PtyPair> pair;
  std::string received, pending;
  int answered = 0;
  std::vector<std::string> panels;
};

// A macro and not a function, since GTEST_SKIP returns from the function it stands in, and that
// must be the test itself.
#define REQUIRE_PTY() \
  if (!pair || !pair->Ready()) GTEST_SKIP() << "no socat pty pair"

TEST_F(RouteUploadTest, TheWholeRouteGoesOutInEachPlainForm) {
  REQUIRE_PTY();
  QTemporaryDir folder;
  for (const int16_t form : {kNmea0183, kFuruno, kLeica}) {
    SCOPED_TRACE(form);
    Comm::S().settings.WPMode = form;
    Prompter().Clear();
    panels.clear();
    RouteUpload::ExportRouteToGPS();
    const std::string expected = Expected(form);
    // The upload has already ended when the far end is first read; the pty holds the bytes until
    // then.
    const std::string got = Arrived(expected.size());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Communications::ComPortStatus(5), 0) << "closed after the upload";
    EXPECT_FALSE(CommunicationsProblemShown());
    ASSERT_GE(panels.size(), 3u);
    EXPECT_EQ(panels.front(), "Initialising GPS for Waypoint transfer.");
    // The number in the panel text is padded to three digits, so the first route sentence shows as
    // 001.
    EXPECT_NE(std::find(panels.begin(), panels.end(), "Exporting Route message 001."), panels.end());
    EXPECT_EQ(panels.back(), "");
    ExpectParsedWithChecksums(got);
    // gpsbabel reads the NMEA form's waypoints back, R3.WP1 and R3.WP10 apart.
    if (form != kNmea0183 || QStandardPaths::findExecutable("gpsbabel").isEmpty()) continue;
    const QString in = folder.filePath("route.nmea"), out = folder.filePath("route.csv");
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(got.data(), static_cast<qint64>(got.size()));
    f.close();
    QProcess babel;
    babel.start("gpsbabel", {"-i", "nmea", "-f", in, "-o", "unicsv", "-F", out});
    ASSERT_TRUE(babel.waitForFinished(30000));
    QFile csv(out);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    // Point 1 lies at 181830 and -5460 seconds of arc. Point 10, at 182100 and -6000, gives
    // 50.583333 and -1.666667 in the next check.
    EXPECT_TRUE(text.contains("1,50.508333,-1.516667,\"R3.WP1\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("10,50.583333,-1.666667,\"R3.WP10\"")) << text.toStdString();
  }
}

TEST_F(RouteUploadTest, OnePointGoesOutAloneWithoutTheLeadingLineEnd) {
  REQUIRE_PTY();
  Routes::S().SelectedRoutePoint = 2;
  RouteUpload::ExportRoutePointToGPS();
  // A single point is sent with route number 0, not 3. The test leaves WPMode as Reset set it, and
  // the upload then uses the NMEA 0183 form.
  const std::string expected = WaypointUpload::WaypointSentence(R3().Points[2], 0, kNmea0183);
  EXPECT_EQ(Arrived(expected.size()), expected);
  EXPECT_FALSE(CommunicationsProblemShown());
}

TEST_F(RouteUploadTest, MagellanWaitsForEachChecksumAndStopsAtTheFirstWrongOrMissingOne) {
  REQUIRE_PTY();
  Comm::S().settings.WPMode = kMagellan;
  const std::string handOn = "$PMGNCMD,HANDON*70\r\n\r\n";
  // The hand-off is expected in all three rows, so the receiver is signed off after a failed
  // upload too.
  const std::string handOff = "$PMGNCMD,HANDOFF*3E\r\n$$\r\n";
  struct Row {
    const char* answer;
    int wrongAt;
    // With ten waypoints, data sentence 12 is the second of the route's three, and nothing but the
    // hand-off may follow it. With no replies the upload stops after its first waypoint.
    std::string sent;
    bool problem;
  } rows[] = {{"right", 0, handOn + Expected(kMagellan) + handOff, false},
              {"right", 12, handOn + Expected(kMagellan, 10, 2) + handOff, true},  // the second route sentence
              {"none", 0, handOn + Expected(kMagellan, 1, 0) + handOff, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.answer) + std::to_string(r.wrongAt));
    received.clear();
    pending.clear();
    // The count must start again for each row, or wrongAt would refer to sentences of the row
    // before.
    answered = 0;
    Prompter().Clear();
    // This replaces the whole hook, including the clock wrapper that the silent row puts around
    // it.
    Receiver(r.answer, r.wrongAt);
    // The silent receiver's wait crosses midnight on the program's clock: it
    // still lasts its 5 seconds.
    const bool silent = std::string(r.answer) == "none";
    if (silent) {
      Clock().Set(QDateTime(QDate(2026, 7, 1), QTime(23, 59, 58), QTimeZone::utc()));
      // The receiver is copied before the hook is replaced; calling the hook from inside the new
      // one would call itself without end.
      const auto answer = PortsHooks::H().ProcessEvents;
      PortsHooks::H().ProcessEvents = [this, answer] {
        answer();
        // Midnight passes once the first waypoint waits for its reply.
        if (answered > 0 && Clock().LocalNow().time().hour() == 23)
          Clock().Set(QDateTime(QDate(2026, 7, 2), QTime(0, 0, 0, 500), QTimeZone::utc()));
      };
    }
    // The steady clock runs on real time and is untouched by the jump in the program's clock, so
    // it can show how long the wait really took.
    const auto start = std::chrono::steady_clock::now();
    RouteUpload::ExportRouteToGPS();
    if (silent) {
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
      // Without this check a jump that never happened would go unnoticed and the row would test an
      // ordinary wait.
      EXPECT_EQ(Clock().LocalNow().date(), QDate(2026, 7, 2)) << "the wait ran past midnight";
    }
    EXPECT_EQ(Received(r.sent.size()), r.sent);
    EXPECT_EQ(CommunicationsProblemShown(), r.problem);
    EXPECT_EQ(Communications::ComPortStatus(5), 0);
  }
}

TEST_F(RouteUploadTest, TheFarEndClosingMidUploadEndsWithTheCommunicationsMessage) {
  REQUIRE_PTY();
  int calls = 0;
  PortsHooks::H().ProcessEvents = [&] {
    // Destroying the pair closes the far end in the middle of the upload, between two sentences,
    // so the program's later use of the port must fail.
    if (++calls == 3) pair.reset();  // the receiver goes away after two waypoints
  };
  RouteUpload::ExportRouteToGPS();
  EXPECT_TRUE(CommunicationsProblemShown());
  // The running mark must be cleared on this way out too, because the route database commands do
  // nothing while it is set.
  EXPECT_FALSE(WaypointUpload::IsUploadRunning());
  ASSERT_FALSE(panels.empty());
  EXPECT_EQ(panels.back(), "");
}

TEST_F(RouteUploadTest, ARefusedRouteSendsNothing) {
  REQUIRE_PTY();
  Comm::S().settings.WPMode = kLeica;
  // The table must reach index 399 for the selection to be valid, so that the refusal comes from
  // the LEICA numbering: 399 x 100 = 39900.
  Routes::S().RouteTable.resize(400);
  Routes::S().RouteTable[399] = Route("R399", 2);
  Routes::S().SelectedRoute = 399;
  RouteUpload::ExportRouteToGPS();
  // Waits 300 ms for bytes that must not come; not even the leading CR LF may go out.
  EXPECT_EQ(pair->PeerRead(300), "");
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_NE(Prompter().Last().text.find("Route 399 cannot be sent"), std::string::npos);
}

TEST_F(RouteUploadTest, WhileAnUploadWaitsTheRouteDatabaseCommandsDoNothing) {
  REQUIRE_PTY();
  Comm::S().settings.WPMode = kMagellan;
  int closes = 0;
  MenuServices::H().CloseRouteDB = [&](bool) { ++closes; };
  // Install puts its guard around the command that is set at that moment, so the counting hook has
  // to be in place first.
  RouteUpload::Install();
  Receiver("right");
  const auto answer = PortsHooks::H().ProcessEvents;
  PortsHooks::H().ProcessEvents = [&] {
    // The command is tried on each pass of the event hook during the upload, before the receiver
    // gets to answer.
    if (WaypointUpload::IsUploadRunning()) MenuServices::H().CloseRouteDB(false);
    answer();
  };
  RouteUpload::ExportRouteToGPS();
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(CommunicationsProblemShown());
  // With the upload over, the same call must get through, which shows that the guard holds the
  // command back for the upload's duration and does not disable it.
  MenuServices::H().CloseRouteDB(false);
  EXPECT_EQ(closes, 1);
  // The fixture's Reset leaves MenuServices alone, and the hook refers to a local counter of this
  // test, so it has to be removed here.
  MenuServices::Reset();
}

}  // namespace
