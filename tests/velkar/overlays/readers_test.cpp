// The GDD and coast line readers: the field rules of each format, lines
// that are skipped with one report a load, and the shared GDD fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "overlays_env.h"
#include "velkar/foundation/registry.h"

namespace {

// Tests the GDD and coast readers at three depths: one line parsed on its own, a whole text read
// into a vertex list, and a load that finds its file through settings or module state. The line
// tests are tables of input and expected fields. The text and load tests also check the line count
// in the report and the messages shown, which add up within a test, so each count includes the
// earlier loads. Two drawings from the shared fixtures are read back and split into figures at the
// vertices whose flag starts one.
class ReadersTest : public OverlaysEnv {};

// A GDD file of the shared fixtures read into `list`.
void ReadFixture(const std::string& name, Overlays::OverlayVertexList& list, Overlays::LoadReport& report) {
  // Read in binary so that the reader meets the line ends as they are in the file. A fixture that
  // cannot be opened gives an empty text, which shows up in the callers' figure counts.
  std::ifstream in(std::string(OVERLAYS_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  Dxf::ReadGDDText(bytes.str(), list, report);
}

// The expected position is in seconds of arc while the line holds degrees. Where read is false,
// the remaining values are not compared.
struct GDDCase {
  const char* line;
  bool read;
  double latSeconds, lonSeconds;
  int colour, flag;
};

TEST_F(ReadersTest, GDDLinesAsTheFormatGivesThem) {
  // 51.5 degrees are 51.5 * 3600 = 185400 seconds. The sign of the third field gives the flag,
  // negative starting a figure, and its size gives the colour modulo 16: 16 becomes 0 and -17
  // becomes 1. Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. Forms that C's own
  // number parsing would take, such as nan and 0x10, are refused.
  const GDDCase cases[] = {
      {"51.5,-1.25,-3", true, 185400, -4500, 3, -1},
      {"51.6,-1.3,3", true, 185760, -4680, 3, 0},
      {"0,0,16", true, 0, 0, 0, 0},
      {"0,0,-17", true, 0, 0, 1, -1},
      {"0,0,2.5", true, 0, 0, 2, 0},
      {"0,0,3.5", true, 0, 0, 4, 0},
      {" 1 0.5 , 2,\t7", true, 37800, 7200, 7, 0},  // blanks inside a number are skipped
      {"1,2,3,4", false, 0, 0, 0, 0},                // field 3 is "3,4"
      {"1,2", false, 0, 0, 0, 0},
      {"abc,2,3", false, 0, 0, 0, 0},
      {"1,,3", false, 0, 0, 0, 0},
      {"91,0,1", false, 0, 0, 0, 0},
      {"0,180.5,1", false, 0, 0, 0, 0},
      {"0,0,nan", false, 0, 0, 0, 0},
      {"0,0,0x10", false, 0, 0, 0, 0},
      {"0,0,1e999", false, 0, 0, 0, 0},
  };
  for (const GDDCase& c : cases) {
    SCOPED_TRACE(c.line);
    const auto v = Dxf::ParseGDDLine(c.line);
    // An assertion, because the checks below read through v; lines that are rightly refused leave
    // the loop at the continue.
    ASSERT_EQ(v.has_value(), c.read);
    if (!v) continue;
    EXPECT_NEAR(v->lat, c.latSeconds, 1e-6);
    EXPECT_NEAR(v->lon, c.lonSeconds, 1e-6);
    EXPECT_EQ(v->colour, c.colour);
    EXPECT_EQ(v->flag, c.flag);
  }
}

TEST_F(ReadersTest, MalformedAndBlankLinesAreSkippedWithOneReport) {
  Overlays::OverlayVertexList list;
  Overlays::LoadReport report;
  report.fileName = "x.GDD";
  // The text mixes CR LF, a lone CR and a lone LF, and each of them ends a line. That makes five
  // lines: a vertex, a blank, a bad line, a vertex and a line with only two fields.
  Dxf::ReadGDDText("51.5,-1.25,-3\r\n\r\nbad line\r51.6,-1.3,3\n0,0\r\n", list, report);
  ASSERT_EQ(list.Size(), 4u);  // entry 0, two vertices, the end marker
  EXPECT_EQ(list.LastEndMarker(), 3u);
  EXPECT_EQ(list.flag[1], -1);
  EXPECT_EQ(list.flag[2], 0);
  EXPECT_EQ(report.skipped, 2u);
  EXPECT_EQ(report.firstSkipped, 3u);
  EXPECT_NE(report.Text().find("2 lines"), std::string::npos);

  // Blank lines only: no vertex, no end marker, nothing to draw, nothing to tell.
  Overlays::LoadReport blank;
  // The list still holds the two vertices from above, so an end marker index of 0 also shows that
  // reading empties the list first.
  Dxf::ReadGDDText("\r\n\r\n\r\n", list, blank);
  EXPECT_EQ(list.LastEndMarker(), 0u);
  EXPECT_TRUE(blank.Text().empty());
}

TEST_F(ReadersTest, LoadGDDFileFromTheSettingTellsOnceAndEmptiesOnAnEmptyName) {
  const auto user = MakeDir("user");
  std::filesystem::create_directories(user / "AutoCAD");
  std::ofstream(user / "AutoCAD" / "Plan.GDD", std::ios::binary) << "51.5,-1.25,-3\r\nx,y,z\r\nq\r\n51.6,-1.3,3\r\n";
  // The load builds the path from two settings: the user folder, in which it looks under AutoCAD,
  // and the file name, to which it adds the extension.
  Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
  Registry::WriteSetting(Registry::Setting::GDDFileName, "Plan");
  Dxf::LoadGDDFile();
  // Two good lines at entries 1 and 2 put the end marker at 3; the two bad lines between them take
  // no entry.
  EXPECT_EQ(Dxf::GDDList().LastEndMarker(), 3u);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("(the first is line 2)"), std::string::npos) << Messages()[0];

  Registry::WriteSetting(Registry::Setting::GDDFileName, "Missing");
  Dxf::LoadGDDFile();
  // The drawing loaded before must not stay on when the new file cannot be read.
  EXPECT_EQ(Dxf::GDDList().LastEndMarker(), 0u);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].find("Cannot read"), std::string::npos);

  // Loads the drawing again so that the empty name has something to clear; after the missing file
  // the list was already empty.
  Registry::WriteSetting(Registry::Setting::GDDFileName, "Plan");
  Dxf::LoadGDDFile();
  Registry::WriteSetting(Registry::Setting::GDDFileName, "");
  Dxf::LoadGDDFile();
  EXPECT_EQ(Dxf::GDDList().LastEndMarker(), 0u);
  EXPECT_EQ(Messages().size(), 3u);  // only the second load of Plan told of its bad lines
}

TEST_F(ReadersTest, TheWrittenDrawingReadsBackAsItsFigures) {
  Overlays::OverlayVertexList list;
  Overlays::LoadReport report;
  ReadFixture("three_figures.GDD", list, report);
  EXPECT_EQ(report.skipped, 0u);
  // Figures: (first index, vertex count, colour).
  std::vector<std::tuple<std::size_t, std::size_t, int>> figures;
  // Splits the list into figures: a flag of -1 opens one, and each vertex, the opening one
  // included, adds to the count of the last. The assertion guards back() and demands that the
  // first vertex opens a figure.
  for (std::size_t k = 1; k < list.LastEndMarker(); ++k) {
    if (list.flag[k] == -1) figures.push_back({k, 0, list.colour[k]});
    ASSERT_FALSE(figures.empty());
    ++std::get<1>(figures.back());
    EXPECT_EQ(list.colour[k], std::get<2>(figures.back()));
  }
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_EQ(std::get<1>(figures[0]), 2u);
  EXPECT_EQ(std::get<2>(figures[0]), 12);
  EXPECT_EQ(std::get<1>(figures[1]), 361u);
  EXPECT_EQ(std::get<2>(figures[1]), 9);
  // The circle has a vertex for each degree, 0 to 360, which makes 361 with the last on top of the
  // first. Entry c0 + 90 is a quarter turn on, the northernmost point: centre 50.65 plus radius
  // 0.05, in seconds.
  const std::size_t c0 = std::get<0>(figures[1]), c360 = c0 + 360;
  EXPECT_NEAR(list.latitude[c0], list.latitude[c360], 1e-6);  // the circle closes
  EXPECT_NEAR(list.longitude[c0], list.longitude[c360], 1e-6);
  EXPECT_NEAR(list.latitude[c0 + 90], (50.65 + 0.05) * 3600, 1e-3);
  EXPECT_EQ(std::get<1>(figures[2]), 5u);
  const std::size_t p0 = std::get<0>(figures[2]);
  EXPECT_EQ(list.latitude[p0], list.latitude[p0 + 4]);  // the polyline repeats its first vertex
  EXPECT_EQ(list.longitude[p0], list.longitude[p0 + 4]);
  EXPECT_EQ(list.colour[list.LastEndMarker()], Overlays::kEndMarker);
}

// The overlay Dravlo writes of the shared drawing 2_polylines.dxf: every
// line reads, one two-vertex figure for each LINE that ezdxf finds in it
// (its arcs and texts are not converted), all in the drawing's area.
TEST_F(ReadersTest, DravlosOverlayOfASharedDrawingReadsBackAsItsLines) {
  Overlays::OverlayVertexList list;
  Overlays::LoadReport report;
  ReadFixture("2_polylines.GDD", list, report);
  EXPECT_EQ(report.skipped, 0u);
  std::size_t figures = 0;
  for (std::size_t k = 1; k < list.LastEndMarker(); ++k) {
    if (list.flag[k] == Overlays::kFigureStart) {
      ++figures;
      // Entry k + 1 must be a vertex before the end marker, or the next two checks would compare
      // the marker.
      ASSERT_LT(k + 1, list.LastEndMarker());
      EXPECT_EQ(list.flag[k + 1], Overlays::kContinue);
      EXPECT_EQ(list.colour[k], list.colour[k + 1]);
    }
    EXPECT_LT(std::fabs(list.latitude[k]), 60.0) << k;  // within a minute of arc of the equator
  }
  // Entry 0 comes first, then two vertices for each figure, then the marker: three figures would
  // fill 1 to 6 and put it at 7. A stray third vertex in some figure would break the equation.
  EXPECT_EQ(list.LastEndMarker(), 2 * figures + 1);
  const std::string dump = std::string(SHARED_DATA_DIR) + "/dxf/2_polylines.dxf.ezdxf-0.18.1.json";
  std::ifstream json(dump);
  // Only the comparison with the shared data is skipped; the checks above have run by then.
  if (!json) GTEST_SKIP() << "no shared data";
  std::stringstream text;
  text << json.rdbuf();
  std::size_t lines = 0;
  // The quote directly before LINE keeps POLYLINE and LWPOLYLINE out of the count. Stepping at by
  // one moves the search past the match just found.
  for (std::size_t at = 0; (at = text.str().find("\"type\": \"LINE\"", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(figures, lines);
  // Without this, an overlay and a dump that both gave no lines would agree at 0 and pass.
  EXPECT_GT(lines, 0u);
}

struct CoastCase {
  const char* line;
  bool read;
  // Set only for data lines that fail. A line that is not data at all gives neither a record nor
  // this mark.
  bool malformed;
  int layer;  // -999: no layer read
  double lat, lon;
  const char* label;
};

TEST_F(ReadersTest, CoastLinesAsTheFormatGivesThem) {
  // 50 degrees 30 minutes are 181800 seconds. Only capital S and W make a position negative, so
  // the lower-case line comes out north and east. The label is what follows the last comma, hence
  // "Last" from "A,B,Last". A layer of 2.5 rounds to the even 2. The layer is reported even when a
  // later field spoils the line, and the load below relies on that.
  const CoastCase cases[] = {
      {"S,3,50,30,N,1,15,W,x,12,Needles", true, false, 3, 181800, -4500, "Needles"},
      {"L,3,50,30,S,1,15,E,x,12,A,B,Last", true, false, 3, -181800, 4500, "Last"},
      {"L,3,50,30,s,1,15,w,x,12,lower", true, false, 3, 181800, 4500, "lower"},
      {"S,2.5,0,0,N,0,0,E,x,2.5,even", true, false, 2, 0, 0, "even"},
      {"S,7,0,0,N,0,0,E,x,16,sixteen", false, true, 7, 0, 0, ""},
      {"S,7,0,0,N,0,0,E,x,12", false, true, 7, 0, 0, ""},
      {"S,x,0,0,N,0,0,E,x,12,bad layer", false, true, -999, 0, 0, ""},
      {"S,7,95,0,N,0,0,E,x,12,far north", false, true, 7, 0, 0, ""},
      {"s,7,0,0,N,0,0,E,x,12,comment", false, false, -999, 0, 0, ""},
      {"no comma", false, false, -999, 0, 0, ""},
  };
  for (const CoastCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<int16_t> layer;
    bool malformed = false;
    const auto r = CoastDB::ParseCoastLine(c.line, layer, malformed);
    ASSERT_EQ(r.has_value(), c.read);
    EXPECT_EQ(malformed, c.malformed);
    EXPECT_EQ(layer.has_value() ? *layer : -999, c.layer);
    if (!r) continue;
    EXPECT_NEAR(r->position.wgs84.lat, c.lat, 1e-6);
    EXPECT_NEAR(r->position.wgs84.lon, c.lon, 1e-6);
    EXPECT_EQ(r->label, c.label);
  }
}

TEST_F(ReadersTest, CoastLoadListsLayersAsTextAndReportsBadLinesOnce) {
  // The slash belongs to the folder, since the file name is joined to it as plain text.
  CoastDB::S().folder = MakeDir("coast").string() + "/";
  CoastDB::S().fileName = "coast.txt";
  std::ofstream(CoastDB::S().folder + "coast.txt", std::ios::binary)
      << "S,2,50,0,N,1,0,W,x,1,a\r\nL,2,50,1,N,1,0,W,x,1,b\r\nS,10,50,0,N,1,0,W,x,16,c\r\n"
         "S,10,50,0,N,1,0,W,x,1\r\nheader line\r\nS,2,50,0,N,1,0,W,x,1,d\r\n";
  CoastDB::LoadCoastData();
  ASSERT_EQ(CoastDB::S().records.size(), 3u);
  ASSERT_EQ(CoastDB::S().layers.size(), 2u);
  // Captions sort as text, where "10" comes before "2".
  EXPECT_EQ(CoastDB::S().layers[0].Caption(), "Layer #10");  // dropped lines list their layer
  EXPECT_EQ(CoastDB::S().layers[1].Caption(), "Layer #2");
  // Layers found by a load start out selected, even one without a record; layer 3 is in no line.
  EXPECT_TRUE(CoastDB::IsCoastLayerSelected(10));
  EXPECT_TRUE(CoastDB::IsCoastLayerSelected(2));
  EXPECT_FALSE(CoastDB::IsCoastLayerSelected(3));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("2 lines"), std::string::npos) << Messages()[0];
  EXPECT_NE(Messages()[0].find("line 3"), std::string::npos) << Messages()[0];

  // A file that vanished: one message, the list left empty.
  CoastDB::S().fileName = "gone.txt";
  CoastDB::LoadCoastData();
  EXPECT_TRUE(CoastDB::S().records.empty());
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ReadersTest, LongPathsAreShortenedToTheLabelWidth) {
  struct Case {
    std::string path, label;
  };
  // A path of 41 characters is already too long. The first folder stays and those after it give
  // way to "..." until the rest fits. The file name is not cut while there are folders to drop, so
  // the fourth label stays overlong. With no folder at all, the end of the name is kept: 3 dots
  // and 37 letters make 40.
  const Case cases[] = {
      {"/data/coast/file.txt", "/data/coast/file.txt"},
      {"/home/skipper/coast/2026/region/sub/x.txt", "/home/.../coast/2026/region/sub/x.txt"},  // 41
      {"/home/skipper/a-very-long-folder-name/region/east/coast_lines.txt", "/home/.../region/east/coast_lines.txt"},
      {"/home/skipper/" + std::string(50, 'f') + ".txt", "/home/.../" + std::string(50, 'f') + ".txt"},
      {"/" + std::string(45, 'n'), "..." + std::string(37, 'n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CoastDB::ShortenCoastPath(c.path), c.label);
  }
}

}  // namespace
