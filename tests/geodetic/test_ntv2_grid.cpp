#include <QProcess>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <thread>

#include "common/data_folders.h"
#include "common_test.h"
#include "geodetic/binary_fields.h"
#include "geodetic/ntv2_grid.h"
#include "grid_files.h"
#include "grid_peer.h"
#include "platform/fs.h"

// The largest single allocation while a test watches: a malformed file must
// not make the reader ask for more memory than the file holds.
namespace {
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_watching.load(std::memory_order_relaxed)) {
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The library's temporary buffers come from the nothrow form and go back
// through the plain delete above, so both come from malloc here too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {
namespace fs = std::filesystem;
using GridFiles::NTv2SubGridLayout;

constexpr double kToRad = 0.017453292519943;  // the library's factor

// A western-hemisphere parent (40-42 N, 70-73 W, 0.5 degree) with a child
// (40.5-41.5 N, 71-72 W, 0.25 degree) that has a child of its own
// (41-41.25 N, 71.5-71.75 W, 450 seconds). Shifts differ by grid.
std::vector<NTv2SubGridLayout> Tree() {
  return {
      {"PARENT", "NONE", 144000, 151200, 252000, 262800, 1800, 1800,
       [](int r, int c) { return std::vector<float>{1.0f + 0.1f * r + 0.05f * c, 2.0f - 0.07f * r + 0.03f * c, 0.01f, 0.02f}; }},
      {"CHILD", "PARENT", 145800, 149400, 255600, 259200, 900, 900,
       [](int r, int c) { return std::vector<float>{3.0f + 0.2f * r - 0.1f * c, -1.5f + 0.05f * r + 0.1f * c, 0.03f, 0.04f}; }},
      {"GRANDCH", "CHILD", 147600, 148500, 257400, 258300, 450, 450,
       [](int r, int c) { return std::vector<float>{-2.0f + 0.3f * r + 0.1f * c, 4.0f - 0.2f * r + 0.15f * c, 0.05f, 0.06f}; }},
  };
}

using Peer = GridPeer::Point;

class NTv2Test : public CommonTest {
 protected:
  // PROJ's cs2cs through `grid`, forward or inverse, on (lon, lat) points.
  static std::vector<Peer> Cs2cs(const std::string& grid, const std::string& fromEllipsoid,
                                 const std::vector<std::pair<double, double>>& points, bool inverse) {
    std::vector<Peer> peers = GridPeer::Cs2cs(grid, fromEllipsoid, points, inverse);
    EXPECT_EQ(peers.size(), points.size());
    return peers;
  }

  // Forward and inverse of every point against cs2cs, within 1e-8 degree.
  static void ExpectAgreesWithCs2cs(const CNTv2Grid& grid, const std::string& file, const std::string& ellipsoid,
                                    const std::vector<std::pair<double, double>>& points) {
    const std::vector<Peer> forward = Cs2cs(file, ellipsoid, points, false);
    std::vector<std::pair<double, double>> shifted;
    for (const Peer& p : forward) shifted.emplace_back(p.lon, p.lat);
    const std::vector<Peer> inverse = Cs2cs(file, ellipsoid, shifted, true);
    ASSERT_EQ(forward.size(), points.size());
    ASSERT_EQ(inverse.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const auto [lon, lat] = points[i];
      double phi = 0, lambda = 0;
      ASSERT_FALSE(forward[i].outside) << lon << " " << lat;
      ASSERT_GE(grid.Forward(lat * kToRad, lon * kToRad, &phi, &lambda), 0) << lon << " " << lat;
      EXPECT_NEAR(phi / kToRad, forward[i].lat, 1e-8) << lon << " " << lat;
      EXPECT_NEAR(lambda / kToRad, forward[i].lon, 1e-8) << lon << " " << lat;
      ASSERT_GE(grid.Inverse(forward[i].lat * kToRad, forward[i].lon * kToRad, &phi, &lambda), 0) << lon << " " << lat;
      EXPECT_NEAR(phi / kToRad, inverse[i].lat, 1e-8) << lon << " " << lat;
      EXPECT_NEAR(lambda / kToRad, inverse[i].lon, 1e-8) << lon << " " << lat;
    }
  }

  fs::path Write(const std::string& name, const std::string& bytes) const { return WriteFile(name, bytes); }
};

// PROJ's results on the French, German and New Zealand grids (east of
// Greenwich, both hemispheres), forward and by swapping the columns inverse;
// the point outside the French grid gives -1 both ways.
TEST_F(NTv2Test, AgreesWithProjOnPublishedGrids) {
  REQUIRE_SHARED_DATA();
  const fs::path geodesy = TestSupport::SharedData() / "geodesy";
  const std::map<std::string, std::string> files = {{"ntv2_ntf_r93", "ntf_r93.gsb"},
                                                    {"ntv2_beta2007", "BETA2007.gsb"},
                                                    {"ntv2_nzgd2k", "nzgd2kgrid0005.gsb"}};
  std::map<std::string, CNTv2Grid> grids;
  for (const auto& [key, file] : files) ASSERT_TRUE(grids[key].LoadBytes(Platform::Fs::ReadAll(geodesy / file))) << file;

  std::ifstream csv(geodesy / "cs2cs_points.csv");
  int rows = 0, outside = 0;
  for (std::string line; std::getline(csv, line);) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
    if (f.size() < 7 || !grids.count(f[0])) continue;
    const CNTv2Grid& grid = grids.at(f[0]);
    const double lon = std::stod(f[1]), lat = std::stod(f[2]);
    double phi = 99, lambda = 99;
    if (f[4] == "*") {
      ++outside;
      EXPECT_EQ(grid.Forward(lat * kToRad, lon * kToRad, &phi, &lambda), -1) << line;
      EXPECT_EQ(grid.Inverse(lat * kToRad, lon * kToRad, &phi, &lambda), -1) << line;
      EXPECT_EQ(phi, 99);
      EXPECT_EQ(lambda, 99);
      continue;
    }
    ++rows;
    const double outLon = std::stod(f[4]), outLat = std::stod(f[5]);
    ASSERT_GE(grid.Forward(lat * kToRad, lon * kToRad, &phi, &lambda), 0) << line;
    EXPECT_NEAR(phi / kToRad, outLat, 1e-8) << line;
    EXPECT_NEAR(lambda / kToRad, outLon, 1e-8) << line;
    ASSERT_GE(grid.Inverse(outLat * kToRad, outLon * kToRad, &phi, &lambda), 0) << line;
    EXPECT_NEAR(phi / kToRad, lat, 1e-8) << line;
    EXPECT_NEAR(lambda / kToRad, lon, 1e-8) << line;
  }
  EXPECT_EQ(rows, 17);
  EXPECT_EQ(outside, 1);
  EXPECT_EQ(grids.at("ntv2_ntf_r93").GetFromSystem(), "NTF");
  EXPECT_EQ(grids.at("ntv2_ntf_r93").GetToSystem(), "RGF93");
  EXPECT_EQ(grids.at("ntv2_ntf_r93").GetVersion(), "IGN07_01");
}

// Debian's Swiss grid at a thousand random points, both ways, against cs2cs.
TEST_F(NTv2Test, AgreesWithProjOnTheSwissGrid) {
  const fs::path file = "/usr/share/proj/CHENYX06.gsb";
  if (!fs::exists(file)) GTEST_SKIP() << "proj-data's CHENYX06.gsb is not installed";
  CNTv2Grid grid;
  ASSERT_TRUE(grid.LoadBytes(Platform::Fs::ReadAll(file)));
  std::mt19937 random(74);
  std::uniform_real_distribution<double> lon(5.6, 11.0), lat(45.5, 48.0);
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 1000; ++i) points.emplace_back(lon(random), lat(random));
  ExpectAgreesWithCs2cs(grid, file.string(), "bessel", points);
}

// The 180th meridian is one line: proj-data's New Zealand grid shifts
// -180 -40 as it shifts 180 -40, as PROJ's cct does both.
TEST_F(NTv2Test, TheAntimeridianTakesEitherSign) {
  const fs::path file = "/usr/share/proj/nzgd2kgrid0005.gsb";
  if (!fs::exists(file)) GTEST_SKIP() << "proj-data's nzgd2kgrid0005.gsb is not installed";
  CNTv2Grid grid;
  ASSERT_TRUE(grid.LoadBytes(Platform::Fs::ReadAll(file)));
  constexpr double d = M_PI / 180;
  for (double lon : {-180.0, 180.0}) {
    double phi = 0, lambda = 0;
    ASSERT_GE(grid.Forward(-40 * d, lon * d, &phi, &lambda), 0) << lon;
    // cct +proj=hgridshift +grids=nzgd2kgrid0005.gsb: 180.0001812117 -39.9982223282
    EXPECT_NEAR(phi / d, -39.9982223282, 1e-9) << lon;
    EXPECT_NEAR(std::remainder(lambda / d - 180.0001812117, 360.0), 0, 1e-9) << lon;
  }
}

// Points on the edges and corners of proj-data's New Zealand grid (48-34 S,
// 166 E-180): the forward takes each, and the inverse takes its image as
// printed to a ten-billionth of a degree and gives the point back, as
// cs2cs -I does where it answers, though the image may lie beyond the grid
// and the answer a rounding beyond it.
TEST_F(NTv2Test, EdgePointsComeBackFromTheirPrintedImage) {
  const fs::path file = "/usr/share/proj/nzgd2kgrid0005.gsb";
  if (!fs::exists(file)) GTEST_SKIP() << "proj-data's nzgd2kgrid0005.gsb is not installed";
  CNTv2Grid grid;
  ASSERT_TRUE(grid.LoadBytes(Platform::Fs::ReadAll(file)));
  const std::vector<std::pair<double, double>> edges = {{166, -48}, {170.25, -48}, {180, -48}, {180, -41.5},
                                                        {-180, -41.5}, {166, -40.05}, {172.5, -34}, {166, -34}};
  std::vector<std::pair<double, double>> printed;
  for (const auto& [lon, lat] : edges) {
    double phi = 0, lambda = 0;
    ASSERT_GE(grid.Forward(lat * kToRad, lon * kToRad, &phi, &lambda), 0) << lon << " " << lat;
    char line[64];
    std::snprintf(line, sizeof line, "%.10f %.10f", lambda / kToRad, phi / kToRad);
    double lonImage = 0, latImage = 0;
    ASSERT_EQ(std::sscanf(line, "%lf %lf", &lonImage, &latImage), 2);
    printed.emplace_back(lonImage, latImage);
  }
  const std::vector<Peer> inverse = GridPeer::Cs2cs(file.string(), "intl", printed, true);
  ASSERT_EQ(inverse.size(), edges.size());
  for (size_t i = 0; i < edges.size(); ++i) {
    const auto [lon, lat] = edges[i];
    double phi = 0, lambda = 0;
    ASSERT_GE(grid.Inverse(printed[i].second * kToRad, printed[i].first * kToRad, &phi, &lambda), 0)
        << lon << " " << lat;
    // cs2cs -I refuses every image beyond the grid; the shift carries
    // the points of every edge but the south one out of it. There the point
    // itself is the answer. Along the south edge cs2cs answers.
    if (lat == -48 && lon < 180) {
      EXPECT_FALSE(inverse[i].outside) << lon << " " << lat;
    }
    if (!inverse[i].outside) {
      EXPECT_NEAR(phi / kToRad, inverse[i].lat, 1e-8) << lon << " " << lat;
      EXPECT_NEAR(std::remainder(lambda / kToRad - inverse[i].lon, 360.0), 0, 1e-8) << lon << " " << lat;
    }
    EXPECT_NEAR(phi / kToRad, lat, 1e-8) << lon << " " << lat;
    EXPECT_NEAR(std::remainder(lambda / kToRad - lon, 360.0), 0, 1e-8) << lon << " " << lat;
  }
  // Images whose points lie beyond the grid stay refused: 36 seconds
  // south of it (the shift is 5.5 seconds north), 0.01 degree west, far off.
  for (const auto& [lon, lat] : std::vector<std::pair<double, double>>{{170.25, -48.01}, {165.99, -40}, {150, -40}}) {
    double phi = 0, lambda = 0;
    EXPECT_LT(grid.Inverse(lat * kToRad, lon * kToRad, &phi, &lambda), 0) << lon << " " << lat;
  }
}

// A point in a child takes the child's shift, in the grandchild the
// grandchild's: PROJ on the same file agrees at interior points of each.
TEST_F(NTv2Test, ChildGridsAgreeWithProj) {
  const fs::path file = Write("tree.gsb", GridFiles::NTv2File(Tree()));
  CNTv2Grid grid;
  ASSERT_TRUE(grid.LoadBytes(Platform::Fs::ReadAll(file)));
  ASSERT_EQ(grid.SubGridCount(), 3);
  const std::vector<std::pair<double, double>> points = {
      {-70.3, 40.2}, {-72.9, 41.9}, {-70.77, 41.6},   // parent only
      {-71.1, 40.6}, {-71.9, 41.4}, {-71.3, 41.1},    // child
      {-71.55, 41.05}, {-71.7, 41.2}, {-71.61, 41.13}  // grandchild
  };
  const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_EQ(grid.Forward(points[i].second * kToRad, points[i].first * kToRad), expected[i]) << i;
  ExpectAgreesWithCs2cs(grid, file.string(), "GRS80", points);
}

// The four ways a point is matched to a sub-grid (arc seconds, west positive).
TEST_F(NTv2Test, FindsTheDeepestSubGridByMatchKind) {
  CNTv2Grid grid;
  EXPECT_EQ(grid.FindSubGrid(145000, 253000), -1);  // nothing loaded
  ASSERT_TRUE(grid.LoadBytes(GridFiles::NTv2File(Tree())));
  struct Case {
    double lat, lon;
    int index;
    const char* what;
  } cases[] = {
      {144900, 253000, 0, "parent inside"},
      {146000, 256000, 1, "child inside"},
      {147800, 257600, 2, "grandchild inside"},
      {151199.5, 253000, 0, "half a second below the parent's north edge"},
      {151200, 253000, 0, "on the parent's north edge"},
      {151200.49, 253000, 0, "just above the north edge, rounding to it"},
      {151200.5, 253000, -1, "rounding past the north edge"},
      {145000, 262800, 0, "on the parent's west edge"},
      {145000, 262800.4, 0, "just west of the west edge"},
      {145000, 262800.5, -1, "rounding past the west edge"},
      {151200, 262800, 0, "the parent's north-west corner"},
      {151200.3, 262800.3, 0, "just outside the corner"},
      {149400, 256000, 1, "on the child's north edge"},
      {147700, 258300, 2, "on the grandchild's west edge"},
      {148500, 258300, 2, "the grandchild's north-west corner"},
      {148500, 256000, 1, "the grandchild's north edge line, outside it"},
      {145000, 251999, -1, "east of everything"},
      {143999, 253000, -1, "south of everything"},
  };
  for (const Case& c : cases) EXPECT_EQ(grid.FindSubGrid(c.lat, c.lon), c.index) << c.what;
}

// On an edge the neighbours beyond it carry no weight; past the last row
// or column there is no record, and the lookup fails with the outputs kept.
TEST_F(NTv2Test, EdgesUseTheirOwnRecordsAndNothingBeyond) {
  CNTv2Grid grid;
  ASSERT_TRUE(grid.LoadBytes(GridFiles::NTv2File(Tree())));
  auto rad = [](double seconds) { return seconds / 3600 * kToRad; };
  double phi = 0, lambda = 0, accLat = 0, accLong = 0;
  // The north-west corner is the last record: 1 + 0.4 + 0.3 and 2 - 0.28 + 0.18.
  ASSERT_EQ(grid.Forward(rad(151200), rad(-262800), &phi, &lambda, &accLat, &accLong), 0);
  EXPECT_NEAR(phi / kToRad * 3600, 151200 + 1.7, 1e-4);
  EXPECT_NEAR(lambda / kToRad * 3600, -(262800 + 1.9), 1e-4);
  EXPECT_NEAR(accLat, 0.01, 1e-6);
  EXPECT_NEAR(accLong, 0.02, 1e-6);

  struct Beyond {
    double lat, lon;
    const char* what;
  } beyond[] = {{151200.4, 253000, "above the last row"}, {145000, 262800.4, "west of the last column"}};
  for (const Beyond& b : beyond) {
    phi = lambda = 7;
    EXPECT_EQ(grid.FindSubGrid(b.lat, b.lon), 0) << b.what;
    EXPECT_EQ(grid.Forward(rad(b.lat), rad(-b.lon), &phi, &lambda), -1) << b.what;
    EXPECT_EQ(phi, 7) << b.what;
    EXPECT_EQ(lambda, 7) << b.what;
  }
}

// An inverse whose rounds do not settle within 10 fails and keeps the
// outputs, even where one co-ordinate has no shift at all.
TEST_F(NTv2Test, InverseThatDoesNotSettleFails) {
  // Latitude shift 0.9 x the distance from the south edge: each round
  // overshoots by 0.9 of the last error. No longitude shift.
  CNTv2Grid grid;
  ASSERT_TRUE(grid.LoadBytes(GridFiles::NTv2File(
      {{"STEEP", "NONE", 36000, 39600, 72000, 75600, 360, 360,
        [](int r, int) { return std::vector<float>{324.0f * r, 0, 0, 0}; }}})));
  double phi = 5, lambda = 5;
  const double lat = (36000 + 1900) / 3600.0 * kToRad, lon = -20.5 * kToRad;
  EXPECT_EQ(grid.Inverse(lat, lon, &phi, &lambda), -1);
  EXPECT_EQ(phi, 5);
  EXPECT_EQ(lambda, 5);
  // A gentle slope settles, to the point whose forward is the start.
  ASSERT_TRUE(grid.LoadBytes(GridFiles::NTv2File(
      {{"GENTLE", "NONE", 36000, 39600, 72000, 75600, 360, 360,
        [](int r, int c) { return std::vector<float>{-36.0f * r, 3.6f * c, 0, 0}; }}})));
  ASSERT_EQ(grid.Inverse(lat, lon, &phi, &lambda), 0);
  double back = 0, backLon = 0;
  ASSERT_EQ(grid.Forward(phi, lambda, &back, &backLon), 0);
  EXPECT_NEAR(back, lat, 1e-9);
  EXPECT_NEAR(backLon, lon, 1e-9);
}

// Malformed files load nothing, ask for no more memory than the file holds,
// and leave a grid that held a good file empty.
TEST_F(NTv2Test, MalformedFilesLoadNothing) {
  const std::string good = GridFiles::NTv2File(Tree());
  // Where the headers of the child and the grandchild start.
  const size_t child = 176 + 176 + 35 * 16, grandchild = child + 176 + 25 * 16;
  auto setInt = [](std::string bytes, size_t at, int32_t value) {
    std::string v;
    GeodeticFiles::PutInt32(v, value);
    bytes.replace(at, 4, v);
    return bytes;
  };
  auto setDouble = [](std::string bytes, size_t at, double value) {
    std::string v;
    GeodeticFiles::PutDouble(v, value);
    bytes.replace(at, 8, v);
    return bytes;
  };
  using GridFiles::OverviewValue;
  using GridFiles::SubGridValue;
  struct Case {
    std::string bytes;
    const char* what;
  } cases[] = {
      {setInt(good, OverviewValue(0), 10), "NUM_OREC 10"},
      {setInt(good, OverviewValue(1), 12), "NUM_SREC 12"},
      {setInt(good, OverviewValue(2), 2147483647), "NUM_FILE 2^31-1"},
      {setInt(good, OverviewValue(2), -1), "NUM_FILE negative"},
      {setInt(good, OverviewValue(2), 4), "NUM_FILE one more than there are"},
      {setInt(good, SubGridValue(grandchild, 10), 2147483647), "GS_COUNT far beyond the file"},
      {setInt(good, SubGridValue(grandchild, 10), 11), "GS_COUNT past the end of the file"},
      {setInt(good, SubGridValue(child, 10), 24), "GS_COUNT below rows x columns"},
      {setDouble(good, SubGridValue(0 + 176, 8), 0), "LAT_INC 0"},
      {setDouble(good, SubGridValue(0 + 176, 5), std::nan("")), "N_LAT not a number"},
      {good.substr(0, good.size() - 16 - 5 * 16), "the last sub-grid cut short"},
      {good.substr(0, good.size() - 16), "no end record"},
      {good.substr(0, 100), "shorter than the overview"},
      {std::string(), "empty"},
  };
  CNTv2Grid grid;
  for (const Case& c : cases) {
    ASSERT_TRUE(grid.LoadBytes(good)) << c.what;
    g_largest = 0;
    g_watching = true;
    const bool loaded = grid.LoadBytes(c.bytes);
    g_watching = false;
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_FALSE(grid.IsLoaded()) << c.what;
    EXPECT_TRUE(grid.IsFinished()) << c.what;
    EXPECT_EQ(grid.SubGridCount(), 0) << c.what;
    EXPECT_EQ(grid.Forward(41 * kToRad, -71 * kToRad), -1) << c.what;
    EXPECT_LE(g_largest.load(), std::max<size_t>(c.bytes.size(), 1024)) << c.what;
  }
}

// The loader on its thread: a lookup during the load refuses, progress is
// readable, and the lookup succeeds once the load is done.
TEST_F(NTv2Test, LoaderRefusesUntilLoadedAndClearsItsFlag) {
  const fs::path folder = MakeDir("grids");
  Write("grids/ntv2_0.gsb", GridFiles::NTv2File(Tree()));  // found whatever its case
  CNTv2Grid grid;
  std::atomic<bool> running{false};
  GridFiles::LoaderGate gate(1);
  ASSERT_TRUE(StartNTv2Loader(grid, folder.string() + "/", &running, gate.Progress()));
  ASSERT_TRUE(gate.WaitHeld());
  EXPECT_TRUE(running);
  EXPECT_FALSE(grid.IsLoaded());
  EXPECT_FALSE(grid.IsFinished());
  EXPECT_EQ(grid.Forward(41.05 * kToRad, -71.55 * kToRad), -1);
  EXPECT_EQ(grid.Inverse(41.05 * kToRad, -71.55 * kToRad), -1);
  EXPECT_EQ(grid.FindSubGrid(147800, 257600), -1);
  EXPECT_EQ(grid.Loader()->Count(), 1);
  EXPECT_EQ(grid.Loader()->Total(), 3);
  gate.Open();
  GridFiles::WaitCleared(running);
  ASSERT_FALSE(running);
  EXPECT_TRUE(grid.IsLoaded());
  EXPECT_TRUE(grid.IsFinished());
  EXPECT_EQ(grid.Forward(41.05 * kToRad, -71.55 * kToRad), 2);
  EXPECT_EQ(grid.Loader()->Count(), 3);
  EXPECT_FALSE(StartNTv2Loader(grid, folder.string() + "/", &running));  // already loaded

  // A folder without the file: finished, not loaded, flag cleared.
  CNTv2Grid missing;
  ASSERT_TRUE(StartNTv2Loader(missing, MakeDir("empty").string() + "/", &running));
  for (int i = 0; i < 10000 && !missing.IsFinished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  missing.StopLoader();
  EXPECT_TRUE(missing.IsFinished());
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_FALSE(running);

  EXPECT_NE(GetNTv2Notice().find("Natural Resources Canada"), std::string::npos);
  EXPECT_NE(GetNTv2Notice().find("licence"), std::string::npos);
}

// A new start stops and joins the loader before it; a grid that goes away
// mid-load joins its loader first.
TEST_F(NTv2Test, LoaderIsJoinedByRestartAndByTheGrid) {
  const fs::path folder = MakeDir("grids");
  Write("grids/NTV2_0.GSB", GridFiles::NTv2File(Tree()));
  std::atomic<bool> first{false}, second{false};
  {
    auto grid = std::make_unique<CNTv2Grid>();
    GridFiles::LoaderGate gate(0);
    ASSERT_TRUE(StartNTv2Loader(*grid, folder.string() + "/", &first, gate.Progress()));
    ASSERT_TRUE(gate.WaitHeld());
    ASSERT_TRUE(StartNTv2Loader(*grid, folder.string() + "/", &second));
    EXPECT_FALSE(first);  // stopped and joined before the new one began
    GridFiles::WaitCleared(second);
    EXPECT_FALSE(second);
    EXPECT_TRUE(grid->IsLoaded());
  }
  GridFiles::LoaderGate gate(1);
  auto grid = std::make_unique<CNTv2Grid>();
  ASSERT_TRUE(StartNTv2Loader(*grid, folder.string() + "/", &first, gate.Progress()));
  ASSERT_TRUE(gate.WaitHeld());
  grid.reset();
  EXPECT_FALSE(first);
}

}  // namespace
