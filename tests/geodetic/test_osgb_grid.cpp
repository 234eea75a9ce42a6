#include <atomic>
#include <filesystem>

#include "common_test.h"
#include "geodetic/binary_fields.h"
#include "geodetic/osgb_grid.h"
#include "grid_files.h"
#include "platform/fs.h"

namespace {
namespace fs = std::filesystem;

struct Node {
  int east, north;
  double se, sn, sg;
};

// Three 1 km cells with data: one in the middle, the north-east corner cell
// (699-700 km east, 1249-1250 km north), and one whose north-east node has
// no data (a line of zeros).
const Node kNodes[] = {
    {400, 300, 95.0, -80.0, 50.0},      {401, 300, 96.0, -80.4, 50.8},    {400, 301, 95.5, -79.2, 49.6},
    {401, 301, 96.7, -79.8, 50.2},      {699, 1249, 100.1, -70.1, 55.1}, {700, 1249, 100.2, -70.2, 55.2},
    {699, 1250, 100.3, -70.3, 55.3},    {700, 1250, 100.4, -70.4, 55.4}, {100, 100, 90.0, -75.0, 45.0},
    {101, 100, 90.5, -75.5, 45.5},      {100, 101, 91.0, -76.0, 46.0},
};

// The published layout, with a heading, lines that do not give seven fields,
// a line of zeros and a node east of the grid among the nodes.
std::string Text() {
  std::string text = "Point_ID,ETRS89_Easting,ETRS89_Northing,ETRS_OSGB_Shift_E,ETRS_OSGB_Shift_N,Geoid,Flag\r\n";
  for (const Node& n : kNodes)
    text += GridFiles::OsgbTextLine(n.east + 701 * n.north + 1, n.east * 1000, n.north * 1000, n.se, n.sn, n.sg);
  text += GridFiles::OsgbTextLine(101 + 701 * 101 + 1, 101000, 101000, 0, 0, 0, 0);
  text += "5,1000,2000,1.0,2.0,3.0\r\n\r\n";
  text += GridFiles::OsgbTextLine(999999, 800000, 5000, 1, 2, 3);
  return text;
}

// The node file the text gives: the nodes with data, in the text's order.
std::string NodeFile() {
  std::string bytes;
  for (const Node& n : kNodes) {
    GeodeticFiles::PutInt32(bytes, n.east);
    GeodeticFiles::PutInt32(bytes, n.north);
    GeodeticFiles::PutDouble(bytes, n.se);
    GeodeticFiles::PutDouble(bytes, n.sn);
    GeodeticFiles::PutDouble(bytes, n.sg);
  }
  return bytes;
}

class OsgbTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_folder = MakeDir("grids");
  }
  std::string Folder() const { return m_folder.string() + "/"; }
  fs::path Bin() const { return m_folder / "OSTN02_OSGM02_GB.bin"; }
  fs::path Txt() const { return m_folder / "OSTN02_OSGM02_GB.txt"; }
  // Loads on the loader thread and waits for it to end.
  void Load(COsgbGrid& grid) {
    std::atomic<bool> running{false};
    ASSERT_TRUE(StartOsgbLoader(grid, Folder(), &running));
    GridFiles::WaitCleared(running);
    ASSERT_FALSE(running);
  }
  static void ExpectMiddleCell(const COsgbGrid& grid) {
    // fx 0.25, fy 0.6 by hand: se 28.5 + 42.975 + 9.6 + 14.505,
    // sn -24 - 35.64 - 8.04 - 11.97, sg 15 + 22.32 + 5.08 + 7.53.
    double E = 0, N = 0, H = 0;
    ASSERT_TRUE(grid.Forward(400250, 300600, 100, E, N, &H));
    EXPECT_NEAR(E, 400250 + 95.58, 1e-9);
    EXPECT_NEAR(N, 300600 - 79.65, 1e-9);
    EXPECT_NEAR(H, 100 - 49.93, 1e-9);
  }
  fs::path m_folder;
};

// The first load reads the text and writes the node file; the second reads
// the node file alone and gives the same nodes.
TEST_F(OsgbTest, TextLoadWritesTheNodeFileTheNextLoadReads) {
  Platform::Fs::AtomicWrite(Txt(), Text());
  {
    COsgbGrid grid;
    Load(grid);
    EXPECT_TRUE(grid.IsLoaded());
    EXPECT_FALSE(grid.HasFailed());
    EXPECT_EQ(grid.Loader()->Count(), 12);  // lines of seven fields with data, the one east of the grid too
    EXPECT_EQ(grid.Loader()->Total(), 876951);
    ExpectMiddleCell(grid);
  }
  EXPECT_EQ(Platform::Fs::ReadAll(Bin()), NodeFile());
  fs::remove(Txt());
  COsgbGrid again;
  Load(again);
  EXPECT_TRUE(again.IsLoaded());
  EXPECT_EQ(again.Loader()->Count(), 11);
  ExpectMiddleCell(again);
  double E = 0, N = 0;
  EXPECT_TRUE(again.Forward(699999.9, 1249999.9, 0, E, N));
  EXPECT_EQ(Platform::Fs::ReadAll(Bin()), NodeFile());
}

// Forward and inverse over the loaded cells, the grid's far edges and the
// cell without data; a point at an edge comes back from its shifted image.
TEST_F(OsgbTest, ForwardAndInverse) {
  Platform::Fs::AtomicWrite(Txt(), Text());
  COsgbGrid grid;
  double E = 1, N = 1, H = 1;
  EXPECT_FALSE(grid.Forward(400250, 300600, 0, E, N, &H));  // not loaded
  Load(grid);
  ExpectMiddleCell(grid);

  struct Case {
    double E, N;
    bool inside;
    const char* what;
  } cases[] = {
      {400250, 300600, true, "middle cell"},
      {400800, 300150, true, "the same cell, elsewhere"},
      {699999.9, 1249999.9, true, "just inside the north-east corner"},
      {400999.9, 300999.9, true, "the data's north-east corner, shifted off it"},
      {400000.1, 300000.1, true, "the data's south-west corner, shifted off it"},
      {699500, 1249500, true, "north of 700 km"},
      {700000, 1249500, false, "700 km east (the image of a point 100 m inside)"},
      {699500, 1250000, false, "1250 km north"},
      {-0.1, 5000, false, "west of the grid"},
      {100500, 100500, false, "a cell with a node without data"},
      {300500, 300500, false, "a cell without data"},
  };
  for (const Case& c : cases) {
    E = N = H = 1;
    EXPECT_EQ(grid.Forward(c.E, c.N, 20, E, N, &H), c.inside) << c.what;
    if (!c.inside) {
      EXPECT_EQ(E, 0) << c.what;
      EXPECT_EQ(N, 0) << c.what;
      EXPECT_EQ(H, 0) << c.what;
      // The inverse answers only a point the forward gives from the data.
      double e = 1, n = 1, h = 1;
      if (grid.Inverse(c.E, c.N, 20, e, n, &h)) {
        EXPECT_EQ(c.E, 700000) << c.what;
        ASSERT_TRUE(grid.Forward(e, n, h, E, N, &H)) << c.what;
        EXPECT_NEAR(E, c.E, 0.001) << c.what;
        EXPECT_NEAR(N, c.N, 0.001) << c.what;
        EXPECT_NEAR(H, 20, 0.001) << c.what;
      } else {
        EXPECT_EQ(e, 0) << c.what;
        EXPECT_EQ(h, 0) << c.what;
      }
      continue;
    }
    // Back from the forward result, on the edges too (the grid's own, and
    // the data's, which the shift moves the point across).
    double e = 0, n = 0, h = 0;
    ASSERT_TRUE(grid.Inverse(E, N, H, e, n, &h)) << c.what;
    EXPECT_NEAR(e, c.E, 0.001) << c.what;
    EXPECT_NEAR(n, c.N, 0.001) << c.what;
    EXPECT_NEAR(h, 20, 0.001) << c.what;
  }
}

// A node file that is not whole is ignored and written anew from the text;
// without the text there is nothing to load.
TEST_F(OsgbTest, BrokenNodeFilesAreRebuiltFromTheText) {
  std::string outside = NodeFile();
  std::string index;
  GeodeticFiles::PutInt32(index, 701);
  outside.replace(32, 4, index);
  const struct {
    std::string bytes;
    const char* what;
  } cases[] = {{NodeFile() + "short", "not a multiple of 32 bytes"},
               {outside, "an east index outside the grid"},
               {NodeFile().substr(0, 40), "a record cut short"}};
  for (const auto& c : cases) {
    Platform::Fs::AtomicWrite(Txt(), Text());
    Platform::Fs::AtomicWrite(Bin(), c.bytes);
    {
      COsgbGrid grid;
      Load(grid);
      EXPECT_TRUE(grid.IsLoaded()) << c.what;
      ExpectMiddleCell(grid);
    }
    EXPECT_EQ(Platform::Fs::ReadAll(Bin()), NodeFile()) << c.what;

    Platform::Fs::AtomicWrite(Bin(), c.bytes);
    fs::remove(Txt());
    COsgbGrid grid;
    Load(grid);
    EXPECT_FALSE(grid.IsLoaded()) << c.what;
    EXPECT_TRUE(grid.HasFailed()) << c.what;
  }
}

// A load held half-way: lookups refuse, the progress shows, and stopping it
// leaves no node file; a later load reads the whole text.
TEST_F(OsgbTest, LoaderStoppedHalfWayLeavesNoNodeFile) {
  Platform::Fs::AtomicWrite(Txt(), Text());
  COsgbGrid grid;
  std::atomic<bool> running{false};
  {
    GridFiles::LoaderGate gate(3);
    ASSERT_TRUE(StartOsgbLoader(grid, Folder(), &running, gate.Progress()));
    ASSERT_TRUE(gate.WaitHeld());
    EXPECT_TRUE(running);
    EXPECT_FALSE(grid.IsLoaded());
    double E = 0, N = 0;
    EXPECT_FALSE(grid.Forward(400250, 300600, 0, E, N));
    EXPECT_FALSE(grid.Inverse(400345, 300520, 0, E, N));
    EXPECT_EQ(grid.Loader()->Count(), 3);
    grid.StopLoader();
    EXPECT_FALSE(running);
    EXPECT_FALSE(grid.IsLoaded());
  }
  EXPECT_EQ(Platform::Fs::List(m_folder, "*", Platform::Fs::ListKind::Files),
            std::vector<std::string>{"OSTN02_OSGM02_GB.txt"});
  EXPECT_FALSE(fs::exists(Bin()));

  // Held again, then let go: the lookups work once the grid is filled.
  GridFiles::LoaderGate gate(5);
  ASSERT_TRUE(StartOsgbLoader(grid, Folder(), &running, gate.Progress()));
  ASSERT_TRUE(gate.WaitHeld());
  double E = 0, N = 0;
  EXPECT_FALSE(grid.Forward(400250, 300600, 0, E, N));
  gate.Open();
  GridFiles::WaitCleared(running);
  ASSERT_FALSE(running);
  EXPECT_TRUE(grid.IsLoaded());
  ExpectMiddleCell(grid);
  EXPECT_EQ(Platform::Fs::ReadAll(Bin()), NodeFile());
}

// A grid that goes away mid-load joins its loader; a folder without either
// file ends with the grid failed and the flag cleared.
TEST_F(OsgbTest, LoaderIsJoinedByTheGridAndClearsItsFlag) {
  Platform::Fs::AtomicWrite(Txt(), Text());
  std::atomic<bool> running{false};
  GridFiles::LoaderGate gate(2);
  auto grid = std::make_unique<COsgbGrid>();
  ASSERT_TRUE(StartOsgbLoader(*grid, Folder(), &running, gate.Progress()));
  ASSERT_TRUE(gate.WaitHeld());
  grid.reset();
  EXPECT_FALSE(running);
  EXPECT_FALSE(fs::exists(Bin()));

  COsgbGrid missing;
  ASSERT_TRUE(StartOsgbLoader(missing, MakeDir("empty").string() + "/", &running));
  GridFiles::WaitCleared(running);
  EXPECT_FALSE(running);
  EXPECT_TRUE(missing.HasFailed());
  EXPECT_FALSE(missing.IsLoaded());
}

}  // namespace
