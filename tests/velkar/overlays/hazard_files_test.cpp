// The fishing-hazard (.kis) and Tervik track readers and their loads over a
// folder: hazard kinds and vertex flags, line ends, the start table, the
// one message per file with bad lines, a file gone after the listing, the
// progress texts, and the Tervik line reader with its Yes/No question.
#include <gtest/gtest.h>

#include <filesystem>

#include "overlays_env.h"

namespace {

namespace fs = std::filesystem;

// Tests two readers of overlay lines, for hazards and for tracks, first on single texts and then
// through loads over a folder. The text tests call a reader directly and compare colour, flag,
// position and how a bad line is told. The load tests write files, list them, run the loader and
// look at the module's loaded set, where the files' vertices stand one after another, with an end
// marker behind each file that gave some and a start index for each file. The prompter records the
// messages and hands out queued answers, so answers are queued before the load that asks for them.
struct V {
  int16_t colour, flag;
  bool operator==(const V&) const = default;
};

// Makes pairs that EXPECT_EQ can compare as a whole. The walk starts at 1 because entry 0 holds no
// vertex; an end marker comes out as {-1, 0}, with the marker in place of a colour.
std::vector<V> Vertices(const Overlays::OverlayVertexList& list) {
  std::vector<V> out;
  for (std::size_t k = 1; k < list.Size(); ++k) out.push_back({list.colour[k], list.flag[k]});
  return out;
}

// Follows a one-letter tag, and its three commas give the line the four fields a data line needs.
// The position is 57 degrees 30.25 minutes north, 1 degree 15.5 minutes west.
const char* kData = ",57 30.25 N,1 15.5 W,x";

std::string Data(const char* tag) { return std::string(tag) + kData; }

class HazardFiles : public OverlaysEnv {
 protected:
  fs::path Folder(const std::string& name) { return MakeDir(name); }
  // Binary mode keeps the line ends exactly as given; text mode may rewrite them on some
  // platforms, and the cases mix CR LF, LF and CR on purpose.
  void Put(const fs::path& folder, const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> Boxes() { return Messages(); }
};

TEST_F(HazardFiles, KisLinesGiveKindsAndFlags) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<V> expected;
    // Counts bad data lines only: header lines and blank lines leave it at 0.
    std::size_t skipped;
  };
  // Flag -1 starts a figure, 0 continues it and 1 marks a point. WATER alone gives 9 in the load
  // test below, so the 13 of the WATER TELECOM line comes from its second word. In the last case
  // the bad lines have, in turn, three fields, a latitude without minutes and a latitude of 95
  // degrees.
  const std::vector<Case> cases = {
      {"untagged lines continue, in kind 4 at the start", Data("X") + "\r\n" + Data("X") + "\r\n", {{4, 0}, {4, 0}}, 0},
      {"U starts a figure, P is a point", Data("U") + "\r\n" + Data("X") + "\r\n" + Data("P") + "\r\n",
       {{4, -1}, {4, 0}, {4, 1}}, 0},
      {"a K0 line with ,P makes later untagged lines points", Data("X") + "\r\nK0,LL,p\r\n" + Data("X") + "\r\n" +
                                                                    Data("U") + "\r\n",
       {{4, 0}, {4, 1}, {4, -1}}, 0},
      {"a K0 line without ,P changes nothing", "K0,LL\r\n" + Data("X") + "\r\n", {{4, 0}}, 0},
      {"GAS with PIPELINE gives 8", "#GAS PIPELINE\r\n" + Data("X"), {{8, 0}}, 0},
      {"gas in lower case gives 10", "Kgas export\r\n" + Data("X"), {{10, 0}}, 0},
      {"the table's order decides, not the line's", "KWATER TELECOM\r\n" + Data("X"), {{13, 0}}, 0},
      {"a header without a keyword keeps CABLE's 13", "KCABLE\r\nK nothing here\r\n" + Data("X"), {{13, 0}}, 0},
      {"k starts a data line", "k,57 30.25 N,1 15.5 W,x\r\n", {{4, 0}}, 0},
      {"lone LF and mixed line ends", Data("U") + "\n" + Data("X") + "\r" + Data("X") + "\r\n\r\n" + Data("X"),
       {{4, -1}, {4, 0}, {4, 0}, {4, 0}}, 0},
      {"fewer than four fields and unreadable positions are bad lines",
       "X,57 30.25 N,1 15.5 W\r\n" + Data("X") + "\r\nX,57 N,1 15.5 W,x\r\nX,95 0 N,1 15.5 W,x\r\n", {{4, 0}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Overlays::OverlayVertexList list;
    Overlays::LoadReport report;
    // A new reader for each case starts again in kind 4; a shared one could bring along the kind
    // of the case before.
    Seafish::SeafishReader reader;
    reader.ReadFile(c.text, list, report);
    EXPECT_EQ(Vertices(list), c.expected);
    EXPECT_EQ(report.skipped, c.skipped);
  }
  Overlays::OverlayVertexList list;
  Overlays::LoadReport report;
  Seafish::SeafishReader().ReadFile(Data("X"), list, report);
  // Entry 0 and the one vertex: ReadFile itself adds no end marker, which is why the expected
  // lists above have no {-1, 0}.
  ASSERT_EQ(list.Size(), 2u);
  // Positions are kept in seconds of arc: 57 * 3600 + 30.25 * 60 = 207015. West is negative, so
  // the longitude is -4530.
  EXPECT_DOUBLE_EQ(list.latitude[1], 57 * 3600 + 30.25 * 60);
  EXPECT_DOUBLE_EQ(list.longitude[1], -(3600 + 15.5 * 60));
  EXPECT_TRUE(Messages().empty()) << "the reader shows nothing itself";
}

TEST_F(HazardFiles, KisLoadKeepsStartsCarriesTheKindAndTellsEachBadFileOnce) {
  const fs::path dir = Folder("seafish");
  Put(dir, "a.kis", "KCABLE\r\n" + Data("U") + "\r\n" + Data("X") + "\r\n");
  Put(dir, "B.KIS", "# header only\r\nKWATER\r\n");
  Put(dir, "c.kis", Data("X") + "\nX,bad\n" + Data("X") + "\nX,1,2,3\n");
  Put(dir, "d.kis", "X,bad\r\n");
  Put(dir, ".hidden.kis", Data("P"));
  Put(dir, "notes.txt", Data("X"));
  const auto files = Overlays::ListOverlayFiles(dir.string(), "*.kis");
  // The pattern and the sort both ignore case, so B.KIS is found and stands between a and c. The
  // order matters to the load, because a kind set in one file holds for the next.
  EXPECT_EQ(files, (std::vector<std::string>{".hidden.kis", "a.kis", "B.KIS", "c.kis", "d.kis"}));

  std::vector<std::string> shown;
  int fileCount = -1;
  Overlays::LoadProgress progress;
  progress.SetFileCount = [&](int n) { fileCount = n; };
  // Both texts go into one vector, so the checks on shown also fix their order: the number of a
  // file comes before its name.
  progress.SetFileNumber = [&](int, const std::string& text) { shown.push_back(text); };
  progress.SetFileName = [&](const std::string& text, std::uintmax_t) { shown.push_back(text); };
  Seafish::LoadSeafishData(dir.string(), files, progress);

  const auto& set = Seafish::S().loaded;
  // .hidden: one point; a: a figure of two in CABLE's 13; B: nothing;
  // c: two lines in WATER's 9 (the kind carried over), two bad lines.
  EXPECT_EQ(Vertices(set.list), (std::vector<V>{{4, 1}, {-1, 0}, {13, -1}, {13, 0}, {-1, 0}, {9, 0}, {9, 0}, {-1, 0}}));
  // Entry 1 is the point of .hidden.kis and 2 its marker; a.kis has 3 and 4 with its marker at 5;
  // B.KIS adds nothing, so it shares start 6 with c.kis, which takes 6 to 8. The start of d.kis,
  // 9, lies past the last entry.
  EXPECT_EQ(set.fileStart, (std::vector<int32_t>{1, 3, 6, 6, 9}));
  EXPECT_EQ(set.FirstVertexOf(2), 6u) << "a file without vertices zooms to the next file's first";
  EXPECT_EQ(set.FirstVertexOf(4), 0u) << "no later file gave a vertex";
  // The files are numbered 0 to 4, so 5 is out of range and gives 0 too.
  EXPECT_EQ(set.FirstVertexOf(5), 0u);
  EXPECT_EQ(fileCount, 5);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], "Processing File  1 Out Of  5.");
  EXPECT_EQ(shown[1], "Current File Is '.hidden.kis'");
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u) << "one message for each file with bad lines";
  EXPECT_EQ(boxes[0], "Kis Data File " + (dir / "c.kis").string() +
                          " Has Errors\r\n\r\n2 lines could not be read and were skipped; the first is line 2.");
  EXPECT_NE(boxes[1].find("d.kis Has Errors\r\n\r\n1 line could not be read and was skipped; the first is line 1."),
            std::string::npos);

  // A file gone after the listing: told once, the others load.
  Prompter().Clear();
  fs::remove(dir / "a.kis");
  fs::remove(dir / "c.kis");
  fs::remove(dir / "d.kis");
  Seafish::LoadSeafishData(dir.string(), files, {});
  EXPECT_EQ(Vertices(Seafish::S().loaded.list), (std::vector<V>{{4, 1}, {-1, 0}}));
  // One message for each of the three removed files. Boxes returns whatever has been recorded, so
  // without the Clear above the two earlier messages would count as well.
  EXPECT_EQ(Boxes().size(), 3u);
  EXPECT_NE(Boxes().at(0).find("a.kis"), std::string::npos);

  // An empty folder: nothing listed, nothing loaded, the bar left alone.
  fileCount = -1;
  const fs::path empty = Folder("empty");
  // The set still holds the point of .hidden.kis at this moment, so the empty results also show
  // that a load replaces what was there.
  Seafish::LoadSeafishData(empty.string(), Overlays::ListOverlayFiles(empty.string(), "*.kis"), progress);
  EXPECT_EQ(Seafish::S().loaded.list.LastEndMarker(), 0u);
  EXPECT_TRUE(Seafish::S().loaded.files.empty());
  EXPECT_EQ(fileCount, -1);
}

// A Tervik point line: the latitude and longitude tokens, then the rest.
std::string T(const std::string& rest) { return "T N57\xB0" "30.125' W001\xB0" "15.5' " + rest; }

TEST_F(HazardFiles, TervikLinesGiveTrackFlagsOrAreMalformed) {
  struct Case {
    std::string line;
    bool isPoint;
    bool read;
    int16_t flag;
    // Tells a position that was found but refused from a line that is cut short; both give no
    // point.
    bool rejected;
  };
  // Only a third field of exactly 1 with a blank after it gives -1; 10, or a 1 in another field,
  // gives 0. The literals break after \xB0 because a hex escape takes in all hex digits that
  // follow it, so the minutes would otherwise become part of it.
  const std::vector<Case> cases = {
      {T("a b 1 c"), true, true, -1, false},
      {T("a b 10 c"), true, true, 0, false},
      {T("a b 1"), true, true, 0, false},  // "1" as the line's last character
      {T("1 b 2 c"), true, true, 0, false},
      {T("a 1 2 c"), true, true, 0, false},
      {"T n57\xB0" "30.125' w001\xB0" "15.5' a b 1 c", true, true, -1, false},
      {"t N57\xB0" "30.125' W001\xB0" "15.5' a b 1 c", false, false, 0, false},
      {"X " + T("a b 1 c"), false, false, 0, false},
      {"T N", true, false, 0, false},
      {"T ", true, false, 0, false},
      {"T N57\xB0" "30.125'", true, false, 0, false},               // no blank after the latitude
      {"T N57\xB0" "30.125' W001\xB0" "15.5'", true, false, 0, false},  // nor after the longitude
      {"T NAME N57\xB0" "30.125' W001\xB0" "15.5' a b 1 c", true, false, 0, true},  // N of NAME is the letter
      {"T N57\xB0" "30.125' W181\xB0" "00' a b 1 c", true, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool isPoint = false, rejected = false;
    const auto p = Tervik::ReadTrackLine(c.line, isPoint, rejected);
    EXPECT_EQ(isPoint, c.isPoint);
    ASSERT_EQ(p.has_value(), c.read);
    EXPECT_EQ(rejected, c.rejected);
    if (!p) continue;
    EXPECT_EQ(p->flag, c.flag);
    EXPECT_DOUBLE_EQ(p->lat, 57 * 3600 + 30.125 * 60);
    EXPECT_DOUBLE_EQ(p->lon, -(3600 + 15.5 * 60));
  }
}

TEST_F(HazardFiles, TervikLoadAsksAtMalformedLinesAndNoEndsTheFile) {
  const fs::path dir = Folder("tervik");
  Put(dir, "one.gps", T("a b 1 c") + "\r\n" + T("a b 0 c") + "\r\nT N\r\n" + T("a b 0 c") + "\nT NAME N1\xB0" "0' E1\xB0" "0' a\n" +
                          T("a b 0 c") + "\n");
  Put(dir, "two.GPS", "header\r\nt lower case\r\n");
  Put(dir, "three.gps", T("a b 0 c") + "\r\n");
  const auto files = Overlays::ListOverlayFiles(dir.string(), "*.gps");
  ASSERT_EQ(files, (std::vector<std::string>{"one.gps", "three.gps", "two.GPS"}));
  // Answers are used in the order of the boxes. Yes goes to the short line "T N", so the point
  // after it is still read. The NAME line first brings the position warning and then the question,
  // where No drops the last point of one.gps but not the files after it.
  Prompter().QueueMsgBox(Platform::Mb::Yes);
  Prompter().QueueMsgBox(Platform::Mb::OK);  // the position format warning
  Prompter().QueueMsgBox(Platform::Mb::No);
  Tervik::LoadTervikData(dir.string(), files, {});
  const auto& set = Tervik::S().loaded;
  // one: three points before the No (the file's first with the pen up
  // after the end marker), three: one, two: none.
  EXPECT_EQ(Vertices(set.list), (std::vector<V>{{4, -1}, {4, 0}, {4, 0}, {-1, 0}, {4, 0}, {-1, 0}}));
  // one.gps takes entries 1 to 3 and its marker 4, three.gps takes 5 and its marker 6, and two.GPS
  // has no point line, so its start is 7, past the end.
  EXPECT_EQ(set.fileStart, (std::vector<int32_t>{1, 5, 7}));
  std::vector<std::string> asked;
  // Eighteen characters reach just to the slash that begins the path, so the comparison does not
  // depend on the test folder.
  for (const auto& r : Prompter().Records()) asked.push_back(r.text.substr(0, 18));
  EXPECT_EQ(asked, (std::vector<std::string>{"Tervik Data File /", "Invalid Latitude a", "Tervik Data File /"}));
  EXPECT_EQ(Prompter().Records().at(0).text,
            "Tervik Data File " + (dir / "one.gps").string() +
                "\r\n Has An Incorrectly Formatted Record!\r\nDo You Wish To Continue With This File?");
  EXPECT_EQ(Platform::Mb::ButtonsOf(Prompter().Records().at(0).flags), Platform::Mb::YesNo);
}

}  // namespace
