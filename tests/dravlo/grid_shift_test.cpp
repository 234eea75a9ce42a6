// The grid-shift copy: which values move and which stay, by a shift that
// shows itself, then the shared drawings moved by ezdxf and copied from
// U.T.M. zone 30 to zone 31 against PROJ's cs2cs.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>

#include "dravlo/grid_shift.h"
#include "dravlo_test.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
using namespace DravloTest;

// x + 1000, y - 2000: every moved value is told apart from its input.
const Dravlo::PointShift kShift = [](double x, double y, double& outX, double& outY) {
  // The axes move by different amounts and in opposite directions, so a copy that swapped X and Y
  // or shifted both alike would not match: (10, 20) has to become (1010, -1980).
  outX = x + 1000;
  outY = y - 2000;
  // True says the point was converted. RefusesBinaryAndCountsFailures uses a shift that answers
  // false to take the other path.
  return true;
};

// Group code and value lines, joined with LF (the copy answers with CR LF).
std::string Dxf(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its LF too, so the text ends on a complete line. The mixed line-end test
  // writes its text by hand to cover a last line without one.
  for (const std::string& l : lines) text += l + "\n";
  return text;
}
// Builds the expected side. Input and expectation differ in their line ends even where no value
// moves, so comparing whole texts checks the line ends along with the values.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Runs the copy with kShift and hands back the text alone. Tests that look at the failure count,
// the unknown kinds or a refusal call ShiftDxfText themselves.
std::string Copy(const std::vector<std::string>& lines) {
  const Dravlo::ShiftedText out = Dravlo::ShiftDxfText(Dxf(lines), kShift);
  // EXPECT rather than ASSERT, because googletest's fatal assertions need a function returning
  // void. After a refused copy the caller still compares the text, so both failures are reported.
  EXPECT_TRUE(out.ok) << out.error;
  return out.text;
}

// The extents are 10/20 pairs that look just like an entity's point. They must come back in their
// own spelling, "100.5" and not "100.500".
const std::vector<std::string> kHeader = {"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", "100.5",
                                          " 20", "200.25", "  9", "$EXTMAX", " 10", "300.0", " 20", "400.0",
                                          "  0", "ENDSEC"};
// The LINE's layer is called ENTITIES, under group 8, so a search for the bare word would open the
// section here and move the points that follow. Block geometry must stay because an insert places
// it by its own point; moving both would shift the figure twice.
const std::vector<std::string> kBlocks = {"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", "B",
                                          " 10", "5.0",     " 20", "6.0",    "  0", "LINE", "  8", "ENTITIES",
                                          " 10", "1.0",     " 20", "2.0",    "  0", "ENDBLK", "  0", "ENDSEC"};

// Wraps input and expectation in the same section lines, so a difference between them can come
// from the body alone. An empty body gives a section that opens and closes with nothing in it,
// which the marker test uses.
std::vector<std::string> Entities(const std::vector<std::string>& body) {
  std::vector<std::string> lines = {"  0", "SECTION", "  2", "ENTITIES"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.insert(lines.end(), {"  0", "ENDSEC"});
  return lines;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Moved values are written with at least three decimals, while those outside the entity section
// are spelt with one or two. A value that was merely read and written again would therefore show
// up as well as one that was shifted.
TEST(ShiftDxfText, OutsideTheEntitySectionNothingChanges) {
  // The XRECORD has a 10/20 pair of its own and later follows the entity section, so 7.0 and 8.0
  // would move if the copy did not stop at ENDSEC.
  const std::vector<std::string> objects = {"  0", "SECTION", "  2", "OBJECTS", "  0", "XRECORD", " 10", "7.0",
                                            " 20", "8.0",     "  0", "ENDSEC",  "  0", "EOF"};
  // A file without entities comes back line for line, with CR LF.
  EXPECT_EQ(Copy(Join({kHeader, kBlocks, objects})), Crlf(Join({kHeader, kBlocks, objects})));
  // Around an entity section: only the section's own pair moves.
  const auto entities = Entities({"  0", "POINT", " 10", "1.5", " 20", "2.5"});
  // The section stands between others, so the copy must begin outside it, enter it and leave it
  // again. The pair 1.5, 2.5 becomes 1001.500 and 2.5 - 2000 = -1997.500.
  EXPECT_EQ(Copy(Join({kHeader, kBlocks, entities, objects})),
            Crlf(Join({kHeader, kBlocks, Entities({"  0", "POINT", " 10", "1001.500", " 20", "-1997.500"}),
                       objects})));
}

// Entity by entity: positions move (all of 10-18 with 20-28), heights and
// the values that are vectors or sizes stay, and so does a polyline's own
// (0, 0); a point on the zero easting moves like any other.
TEST(ShiftDxfText, PositionsMoveAndEverythingElseStays) {
  // in and out are bodies for Entities(), and what labels a failure. Some bodies start with a bare
  // 10/20 pair and no entity name before it; such a pair moves too. Decimals follow the input but
  // never drop below three: 1000.123456 gives 2000.123456, while 2000.5 gives 0.500.
  struct Case {
    const char* what;
    std::vector<std::string> in, out;
  } cases[] = {
      {"line with heights",
       {"  0", "LINE", " 10", "10.0", " 20", "20.0", " 30", "3.5", " 11", "30.0", " 21", "40.0", " 31", "4.5"},
       {"  0", "LINE", " 10", "1010.000", " 20", "-1980.000", " 30", "3.5", " 11", "1030.000", " 21",
        "-1960.000", " 31", "4.5"}},
      {"the four-line example",
       {" 10", "1000.123456", " 20", "2000.5"},
       {" 10", "2000.123456", " 20", "0.500"}},
      {"zero easting",
       {"  0", "POINT", " 10", "0.0", " 20", "5000.0"},
       {"  0", "POINT", " 10", "1000.000", " 20", "3000.000"}},
      {"polyline's own point, then its vertex at (0, 0)",
       {"  0", "POLYLINE", " 10", "0.0", " 20", "0.0", " 30", "12.0", "  0", "VERTEX", " 10", "0.0", " 20", "0.0"},
       {"  0", "POLYLINE", " 10", "0.0", " 20", "0.0", " 30", "12.0", "  0", "VERTEX", " 10", "1000.000", " 20",
        "-2000.000"}},
      {"solid corners",
       {"  0", "SOLID", " 10", "1", " 20", "2", " 11", "3", " 21", "4", " 12", "5", " 22", "6", " 13", "7", " 23",
        "8"},
       {"  0", "SOLID", " 10", "1001.000", " 20", "-1998.000", " 11", "1003.000", " 21", "-1996.000", " 12",
        "1005.000", " 22", "-1994.000", " 13", "1007.000", " 23", "-1992.000"}},
      {"mtext direction",
       {"  0", "MTEXT", " 10", "5.0", " 20", "6.0", " 11", "0.7071", " 21", "0.7071"},
       {"  0", "MTEXT", " 10", "1005.000", " 20", "-1994.000", " 11", "0.7071", " 21", "0.7071"}},
      {"image vectors, size and clip boundary",
       {"  0", "IMAGE", " 10", "5.0", " 20", "6.0", " 11", "0.01", " 21", "0.0", " 12", "0.0", " 22", "0.01",
        " 13", "640.0", " 23", "480.0", " 14", "-0.5", " 24", "-0.5"},
       {"  0", "IMAGE", " 10", "1005.000", " 20", "-1994.000", " 11", "0.01", " 21", "0.0", " 12", "0.0", " 22",
        "0.01", " 13", "640.0", " 23", "480.0", " 14", "-0.5", " 24", "-0.5"}},
      {"ellipse axis", {"  0", "ELLIPSE", " 11", "50.0", " 21", "0.0"}, {"  0", "ELLIPSE", " 11", "50.0", " 21", "0.0"}},
      {"an X without its Y", {"  0", "POINT", " 10", "1.0", " 30", "2.0"}, {"  0", "POINT", " 10", "1.0", " 30", "2.0"}},
      {"a Y of another pair", {" 10", "1.0", " 21", "2.0"}, {" 10", "1.0", " 21", "2.0"}},
      {"not a number", {" 10", "east", " 20", "2.0"}, {" 10", "east", " 20", "2.0"}},
      {"precision of each value, at least a millimetre",
       {" 10", "1.5", " 20", "2.123456789"},
       {" 10", "1001.500", " 20", "-1997.876543211"}},
  };
  // Each case is copied as a drawing of its own, so no state carries over from one to the next,
  // and a mismatch does not stop the cases after it.
  for (const Case& c : cases)
    EXPECT_EQ(Copy(Entities(c.in)), Crlf(Entities(c.out))) << c.what;
}

// Kinds whose codes change meaning inside the entity: a MULTILEADER's
// block scale, its context's normals, directions and plane axes stay while
// its base point, text and block locations, plane origin, leader points and
// leader line vertices move; an attribute's embedded MTEXT moves its
// insertion point and keeps its direction; an MPOLYGON keeps its pattern
// offset; paper space keeps its sheet co-ordinates; a kind the copy does
// not know is copied unchanged and named with its count.
TEST(ShiftDxfText, EachKindMovesItsPositionsOnly) {
  // One group code can mean different things within an entity. In the MULTILEADER, 10/20 moves
  // inside the context, a leader and a leader line, but stays after the closing 301; 11/21 stays
  // in the leader and moves in the leader line. The polyface vertices carry their flag, group 70,
  // after their point, so the point cannot be settled until the flag has been read. unknown holds
  // the expected kinds with their counts; an empty list demands that the copy reports none.
  struct Case {
    const char* what;
    std::vector<std::string> in, out;
    std::vector<std::pair<std::string, size_t>> unknown;
  } cases[] = {
      {"multileader",
       {"  0", "MULTILEADER", "300", "CONTEXT_DATA{", " 10", "5", " 20", "6", " 11", "0", " 21", "0", " 12", "7",
        " 22", "8", " 13", "1", " 23", "0", " 14", "0", " 24", "0", " 15", "9", " 25", "10", " 16", "2", " 26", "2",
        "110", "11", "120", "12", "111", "1", "121", "0", "112", "0", "122", "1", "302", "LEADER{", " 10", "13", " 20",
        "14", " 11", "-1", " 21", "0", " 12", "15", " 22", "16", "304", "LEADER_LINE{", " 10", "17", " 20", "18",
        " 11", "19", " 21", "20", "305", "}", "303", "}", "301", "}", " 10", "1", " 20", "1", " 30", "1"},
       {"  0", "MULTILEADER", "300", "CONTEXT_DATA{", " 10", "1005.000", " 20", "-1994.000", " 11", "0", " 21", "0",
        " 12", "1007.000", " 22", "-1992.000", " 13", "1", " 23", "0", " 14", "0", " 24", "0", " 15", "1009.000",
        " 25", "-1990.000", " 16", "2", " 26", "2", "110", "1011.000", "120", "-1988.000", "111", "1", "121", "0",
        "112", "0", "122", "1", "302", "LEADER{", " 10", "1013.000", " 20", "-1986.000", " 11", "-1", " 21", "0",
        " 12", "1015.000", " 22", "-1984.000", "304", "LEADER_LINE{", " 10", "1017.000", " 20", "-1982.000", " 11",
        "1019.000", " 21", "-1980.000", "305", "}", "303", "}", "301", "}", " 10", "1", " 20", "1", " 30", "1"},
       {}},
      {"attribute with an embedded MTEXT",
       {"  0", "ATTRIB", " 10", "1", " 20", "2", " 11", "3", " 21", "4", "101", "Embedded Object", " 10", "5", " 20",
        "6", " 11", "0.6", " 21", "0.8"},
       {"  0", "ATTRIB", " 10", "1001.000", " 20", "-1998.000", " 11", "1003.000", " 21", "-1996.000", "101",
        "Embedded Object", " 10", "1005.000", " 20", "-1994.000", " 11", "0.6", " 21", "0.8"},
       {}},
      {"mpolygon as ezdxf writes it: its path moves, the offset after the paths stays",
       {"  0", "MPOLYGON", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 91", "1", " 92", "3", " 73", "1", " 72",
        "0", " 93", "2", " 10", "1", " 20", "2", " 10", "3", " 20", "4", " 76", "1", " 52", "0.0", " 41", "1.0",
        " 77", "0", " 78", "0", " 11", "0.5", " 21", "0.25", " 99", "0"},
       {"  0", "MPOLYGON", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 91", "1", " 92", "3", " 73", "1", " 72",
        "0", " 93", "2", " 10", "1001.000", " 20", "-1998.000", " 10", "1003.000", " 20", "-1996.000", " 76",
        "1", " 52", "0.0", " 41", "1.0", " 77", "0", " 78", "0", " 11", "0.5", " 21", "0.25", " 99", "0"},
       {}},
      {"mpolygon of no path keeps its offset",
       {"  0", "MPOLYGON", " 10", "0.0", " 20", "0.0", " 91", "0", " 76", "1", " 11", "0.5", " 21", "0.25"},
       {"  0", "MPOLYGON", " 10", "0.0", " 20", "0.0", " 91", "0", " 76", "1", " 11", "0.5", " 21", "0.25"},
       {}},
      {"hatch: an ellipse edge keeps its axis, the seed points after the paths move",
       {"  0", "HATCH", " 10", "0.0", " 20", "0.0", " 91", "1", " 92", "1", " 93", "1", " 72", "3", " 10", "1",
        " 20", "2", " 11", "3", " 21", "4", " 97", "0", " 75", "1", " 76", "1", " 98", "1", " 10", "5", " 20", "6"},
       {"  0", "HATCH", " 10", "0.0", " 20", "0.0", " 91", "1", " 92", "1", " 93", "1", " 72", "3", " 10",
        "1001.000", " 20", "-1998.000", " 11", "3", " 21", "4", " 97", "0", " 75", "1", " 76", "1", " 98", "1",
        " 10", "1005.000", " 20", "-1994.000"},
       {}},
      {"polyface mesh: its vertices move, a face record's placeholder point stays",
       {"  0", "POLYLINE", " 10", "0.0", " 20", "0.0", " 70", "64", "  0", "VERTEX", " 10", "1.0", " 20", "2.0",
        " 70", "192", "  0", "VERTEX", " 10", "0.0", " 20", "0.0", " 70", "128", " 71", "1", "  0", "SEQEND"},
       {"  0", "POLYLINE", " 10", "0.0", " 20", "0.0", " 70", "64", "  0", "VERTEX", " 10", "1001.000", " 20",
        "-1998.000", " 70", "192", "  0", "VERTEX", " 10", "0.0", " 20", "0.0", " 70", "128", " 71", "1", "  0",
        "SEQEND"},
       {}},
      {"helix axis and spline tangents",
       {"  0", "HELIX", " 12", "0", " 22", "1", " 10", "1", " 20", "2", " 11", "3", " 21", "4"},
       {"  0", "HELIX", " 12", "0", " 22", "1", " 10", "1001.000", " 20", "-1998.000", " 11", "1003.000", " 21",
        "-1996.000"},
       {}},
      {"paper space",
       {"  0", "LINE", " 67", "1", " 10", "10", " 20", "10", " 11", "280", " 21", "10", "  0", "LINE", " 10", "1",
        " 20", "2"},
       {"  0", "LINE", " 67", "1", " 10", "10", " 20", "10", " 11", "280", " 21", "10", "  0", "LINE", " 10",
        "1001.000", " 20", "-1998.000"},
       {}},
      {"kinds not known",
       {"  0", "ACAD_PROXY_ENTITY", " 10", "1", " 20", "2", "  0", "AEC_WALL", " 10", "3", " 20", "4", "  0",
        "ACAD_PROXY_ENTITY", " 10", "5", " 20", "6", "  0", "POINT", " 10", "7", " 20", "8"},
       {"  0", "ACAD_PROXY_ENTITY", " 10", "1", " 20", "2", "  0", "AEC_WALL", " 10", "3", " 20", "4", "  0",
        "ACAD_PROXY_ENTITY", " 10", "5", " 20", "6", "  0", "POINT", " 10", "1007.000", " 20", "-1992.000"},
       {{"ACAD_PROXY_ENTITY", 2}, {"AEC_WALL", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Dravlo::ShiftedText out = Dravlo::ShiftDxfText(Dxf(Entities(c.in)), kShift);
    // Ends the whole test, later cases included, since a refused copy leaves no text worth
    // comparing.
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.text, Crlf(Entities(c.out)));
    // The order of the kinds counts as well as their numbers: two proxies and one wall must come
    // as {ACAD_PROXY_ENTITY, 2}, {AEC_WALL, 1}.
    EXPECT_EQ(out.unknown, c.unknown);
  }
}

// A layer named for the entities does not open them; the section ends at
// its ENDSEC; a last line without its pair is kept.
TEST(ShiftDxfText, TheEntitySectionIsFoundByItsMarkers) {
  // The layer's name has the same group code, 2, and the same word as the section's name would.
  // What tells them apart is that a section's name follows 0/SECTION; here it follows 0/LAYER, so
  // the pair after it stays.
  const std::vector<std::string> tables = {"  0", "SECTION", "  2", "TABLES", "  0", "LAYER", "  2", "ENTITIES",
                                           " 10", "1.0",     " 20", "2.0",    "  0", "ENDSEC"};
  EXPECT_EQ(Copy(tables), Crlf(tables));
  // Eleven lines: five pairs and a final EOF without its group code line. A reader taking lines
  // two at a time has to carry that odd one over.
  const auto objects = std::vector<std::string>{"  0", "SECTION", "  2", "OBJECTS", " 10", "1.0", " 20", "2.0",
                                                "  0", "ENDSEC", "EOF"};
  EXPECT_EQ(Copy(Join({Entities({}), objects})), Crlf(Join({Entities({}), objects})));
  // Line ends of every kind are read.
  const Dravlo::ShiftedText mixed =
      Dravlo::ShiftDxfText("  0\r\nSECTION\r  2\nENTITIES\r\n 10\n1.0\r\n 20\r\n2.0\n  0\nENDSEC", kShift);
  // The input mixes CR LF, a lone CR and LF, and its ENDSEC has no line end at all. The copy ends
  // every line with CR LF, the last one too.
  EXPECT_EQ(mixed.text, Crlf(Entities({" 10", "1001.000", " 20", "-1998.000"})));
}

// Two outcomes are kept apart: a file of the wrong format is refused as a whole, while a point
// that cannot be converted leaves the copy valid and is counted.
TEST(ShiftDxfText, RefusesBinaryAndCountsFailures) {
  // The length is given because the text ends in a NUL, which a plain C string would lose: 18
  // letters and spaces, CR, LF, 0x1A and NUL make 22.
  const Dravlo::ShiftedText binary = Dravlo::ShiftDxfText(std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), kShift);
  EXPECT_FALSE(binary.ok);
  EXPECT_NE(binary.error.find("binary"), std::string::npos);
  // This shift never writes its outputs, so the copy must not use them after a false.
  const Dravlo::ShiftedText failing = Dravlo::ShiftDxfText(
      Dxf(Entities({" 10", "1.0", " 20", "2.0"})), [](double, double, double&, double&) { return false; });
  EXPECT_TRUE(failing.ok);
  // The pair counts once, not once for each co-ordinate.
  EXPECT_EQ(failing.failed, 1u);
  // The unconverted values keep their spelling, "1.0" and not "1.000".
  EXPECT_EQ(failing.text, Crlf(Entities({" 10", "1.0", " 20", "2.0"})));
}

// Tests the export from file to file. Export loads a new geodetic set-up on every call, so a test
// chooses its zones and datum with SetProjections first. Peer runs shift_peer.py in a process of
// its own and reads its answer as a JSON array.
class GridShiftExportTest : public ExportTest {
 protected:
  // The ezdxf peer's answer; empty when python3-ezdxf is missing.
  static QJsonArray Peer(const QStringList& args) {
    const std::string python = TestSupport::PythonWith("ezdxf");
    if (python.empty()) return {};
    QProcess p;
    p.start(QString::fromStdString(python), QStringList{QString(TEST_SOURCE_DIR) + "/shift_peer.py"} + args);
    // A failure here or in the exit code is recorded and the output is parsed all the same. Output
    // that is no JSON array gives an empty one, which the callers' size checks then catch.
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  }
  Dravlo::ExportResult Export(const std::string& path) {
    Dravlo::CGeodeticSetup setup;
    setup.Load();
    DataBase::CDxf dxf;
    dxf.SetPath(path);
    // The drawing has been given its path and nothing has been loaded into it here. The pointers
    // are to locals of this method, so they hold for the length of this call.
    return Dravlo::ExportGridShiftCopy({&dxf, &setup.Datum(), &setup.ToProjection()});
  }
};

// Each shared drawing, moved into zone 30 by ezdxf and copied to zone 31
// (both WGS84), then through the default Helmert datum: ezdxf reads every
// copy with the same entities, and every moved position is cs2cs's within
// a millimetre.
TEST_F(GridShiftExportTest, SharedDrawingsAgreeWithCs2cs) {
  // Checked before the folder is walked, since directory_iterator throws on a folder that does not
  // exist.
  if (TestSupport::SharedData().empty()) GTEST_SKIP() << "no shared data";
  if (TestSupport::PythonWith("ezdxf").empty()) GTEST_SKIP() << "python3-ezdxf is needed";
  // type selects the program's datum and to describes the same target to cs2cs. The two belong
  // together: changing one alone makes the comparison fail.
  struct Datum {
    int type;
    QStringList to;
  } datums[] = {
      {0, {"+proj=utm", "+zone=31", "+datum=WGS84"}},
      {1, {"+proj=utm", "+zone=31", "+ellps=intl", "+towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2"}},
  };
  // After the command and its two numbers come pairs of paths, the shared drawing and then its
  // moved counterpart under Home(), so one run of the peer handles the whole set.
  QStringList moves = {"move", "700000", "5600000"};
  std::vector<fs::path> drawings;
  for (const fs::directory_entry& entry : fs::directory_iterator(TestSupport::SharedData() / "dxf")) {
    if (entry.path().extension() != ".dxf" && entry.path().extension() != ".DXF") continue;
    drawings.push_back(Home() / entry.path().filename());
    moves << QString::fromStdString(entry.path().string()) << QString::fromStdString(drawings.back().string());
  }
  // The peer answers with one entry for each drawing. A different count ends the test before a
  // moved file that was never written is exported.
  ASSERT_EQ(Peer(moves).size(), static_cast<qsizetype>(drawings.size()));
  QJsonArray jobs;
  // Runs parallel to jobs: entry i names the drawing and datum of job i, and so of summary i.
  std::vector<std::string> what;
  for (const Datum& d : datums) {
    SetProjections(30, 31, d.type);
    for (const fs::path& moved : drawings) {
      const Dravlo::ExportResult r = Export(moved.string());
      ASSERT_TRUE(r.ok) << moved << ": " << r.message;
      // The copy lies beside its input, with an underscore in front and the extension in capitals:
      // plan.dxf gives _plan.DXF.
      EXPECT_EQ(r.file, Home() / ("_" + moved.stem().string() + ".DXF"));
      // Kept aside: the next datum's copy takes the same name.
      const fs::path kept = Home() / (std::to_string(d.type) + r.file.filename().string());
      fs::rename(r.file, kept);
      QJsonObject job;
      job["input"] = QString::fromStdString(moved.string());
      job["copy"] = QString::fromStdString(kept.string());
      // The source is the same for both datums, zone 30 on WGS84; the part after +to changes with
      // the datum.
      job["cs2cs"] = QJsonArray::fromStringList(QStringList{"+proj=utm", "+zone=30", "+datum=WGS84", "+to"} + d.to);
      jobs.append(job);
      what.push_back(moved.filename().string() + " datum type " + std::to_string(d.type));
    }
  }
  const QJsonArray summaries =
      Peer({"compare", QString::fromUtf8(QJsonDocument(jobs).toJson(QJsonDocument::Compact))});
  // Fatal, because the loop below uses a summary's index to look up its name in what.
  ASSERT_EQ(summaries.size(), jobs.size());
  for (qsizetype i = 0; i < summaries.size(); ++i) {
    const QJsonObject s = summaries[i].toObject();
    const std::string& name = what[static_cast<size_t>(i)];
    EXPECT_TRUE(s["counts_equal"].toBool()) << name;
    EXPECT_TRUE(s["pairs_equal"].toBool()) << name;
    // Without a moved position the worst difference would mean nothing, so at least one is
    // required.
    EXPECT_GT(s["moved"].toInt(), 0) << name;
    EXPECT_LE(s["worst_mm"].toDouble(), 1.0) << name;
    EXPECT_TRUE(s["bad"].toArray().isEmpty())
        << name << ": " << QJsonDocument(s["bad"].toArray()).toJson().toStdString();
  }
  // The loops above would pass with nothing to do if the folder held no drawings, so a minimum
  // number is asked for.
  EXPECT_GE(drawings.size(), 5u);
}

// A failed export must name its input and leave the output of an earlier run as it was.
TEST_F(GridShiftExportTest, UnreadableInputIsToldAndAnOldCopyStays) {
  const fs::path input = Home() / "Plan.dxf";
  fs::create_directories(input);  // a folder where the drawing should be
  // This is the very name the export would write for Plan.dxf, so a copy that opened or emptied
  // its target before reading the input would destroy the old text.
  Platform::Fs::AtomicWrite(Home() / "_Plan.DXF", "old");
  const Dravlo::ExportResult r = Export(input.string());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(input.string()), std::string::npos) << r.message;
  EXPECT_EQ(Platform::Fs::ReadAll(Home() / "_Plan.DXF"), "old");
}

}  // namespace
