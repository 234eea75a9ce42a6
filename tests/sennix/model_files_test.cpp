// Model files, their checks and messages, and the result codes of the
// exported functions.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "sennix/model_files.h"
#include "sennix/site_lookup.h"
#include "sennix_fixture.h"

namespace {

using namespace SennixTest;
using Strings = std::vector<std::string>;

// The same set of calls is made in three states: after an empty path, after a missing file, and
// after a good model followed by a missing one. In each state the answer must be the no-model code
// 11, or 17 from GetExtraData.
TEST_F(SennixModel, EveryModelCallNeedsAModel) {
  double lat = 49.5, lon = -4, h = 0, e = 0, n = 0, rec[4][6];
  double east, west, north, south, value;
  auto expectNoModel = [&] {
    EXPECT_EQ(ModelDomain(&east, &west, &north, &south), 11);
    EXPECT_EQ(CheckIfValidLocation(lat, lon), 11);
    EXPECT_EQ(DoPrediction(1, 0, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, nullptr,
                           nullptr), 11);
    EXPECT_EQ(DoSeriesPrediction(1, 0, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, 1, 10, &h, &e, &n,
                                 nullptr, nullptr), 11);
    EXPECT_EQ(GetHarmonicConstants(0, &lat, &lon, rec[0], rec[1], rec[2], rec[3]), 11);
    // No such file was written here, and still the answer is 11 and not 1, so the model is looked
    // for before the path is opened.
    EXPECT_EQ(SetXtradataFile("extra.dat"), 11);
    EXPECT_EQ(GetExtraData(&lat, &lon, 2, &value), 17);
  };
  EXPECT_EQ(SetHarmonicsFile(""), 10);
  expectNoModel();
  EXPECT_EQ(SetHarmonicsFile(nullptr), 10);
  EXPECT_EQ(SetHarmonicsFile((Home() / "missing.hcf").c_str()), 1);
  // One message, although three calls have failed by now: a path refused with 10 adds none, and
  // neither do the calls made without a model.
  EXPECT_EQ(Messages(), Strings{"DLL data file missing"});
  expectNoModel();
  // A good model, then a failed change of model: the old one is forgotten.
  Load(Grid3());
  EXPECT_EQ(ModelDomain(&east, &west, &north, &south), 0);
  EXPECT_EQ(SetHarmonicsFile((Home() / "missing.hcf").c_str()), 1);
  expectNoModel();
}

// The names are padded so that folder and name together have exactly 99 or 100 characters. With a
// folder part of 30 characters the names are 69 and 70 long.
TEST_F(SennixModel, PathsUpTo99Characters) {
  const std::string bytes = Grid3().HarmonicsBytes();
  const std::string home = Home().string() + "/";
  ASSERT_LT(home.size(), 90u);
  const std::string path99 = Write(std::string(99 - home.size(), 'm'), bytes);
  // The longer file does exist, so the 10 below is for its length and cannot come from a failed
  // open.
  const std::string path100 = Write(std::string(100 - home.size(), 'm'), bytes);
  ASSERT_EQ(path99.size(), 99u);
  EXPECT_EQ(SetHarmonicsFile(path100.c_str()), 10);
  EXPECT_EQ(SetHarmonicsFile(path99.c_str()), 0);
  EXPECT_EQ(SetXtradataFile(""), 10);
  EXPECT_EQ(SetXtradataFile(path100.c_str()), 10);
  // A missing extra data file gives 1 as a missing model does, but without a message, as the empty
  // list at the end shows.
  EXPECT_EQ(SetXtradataFile((Home() / "no-extra.dat").c_str()), 1);
  // This is the harmonics file again. Setting it as extra data succeeds because the contents are
  // not checked until a record is wanted.
  EXPECT_EQ(SetXtradataFile(path99.c_str()), 0);
  EXPECT_TRUE(Messages().empty());
}

// Three rows 0.5 apart run from 50 down to 49, and three columns 1 apart from -5 to -3. No half
// cell is added around the outer nodes.
TEST_F(SennixModel, DomainRunsNodeToNode) {
  Load(Grid3());
  double east = 0, west = 0, north = 0, south = 0;
  EXPECT_EQ(ModelDomain(&east, &west, &north, &south), 0);
  EXPECT_DOUBLE_EQ(east, -3.0);
  EXPECT_DOUBLE_EQ(west, -5.0);
  EXPECT_DOUBLE_EQ(north, 50.0);
  EXPECT_DOUBLE_EQ(south, 49.0);
}

// A header outside its ranges, or shorter than it says, is refused whole:
// the library never reads beyond its room for 115 constituents.
TEST_F(SennixModel, BadHeadersAreRefused) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing. Each one changes
    // the model before its bytes are made, so the file itself carries the bad value.
    void (*breakIt)(GridModel&);
    std::size_t keepBytes;  // 0: the whole file
    const char* message;
  };
  const char* range = "Harmonics file header out of range";
  const char* shortRead = "Error in fread() of the harmonics file header";
  // With two constituents the header takes 44 + 2 * 4 = 52 bytes. A file of 46 bytes ends inside
  // the first constituent number, and one of 42 bytes ends before the fixed part is complete.
  const Case cases[] = {
      {"n above 115", [](GridModel& m) { m.numbers.assign(200, 31); m.n = 200; }, 0, range},
      {"n of 116 with 2 numbers", [](GridModel& m) { m.n = 116; }, 0, range},
      {"n of 0", [](GridModel& m) { m.n = 0; }, 0, range},
      {"n below 0", [](GridModel& m) { m.n = -3; }, 0, range},
      {"no rows", [](GridModel& m) { m.rows = 0; }, 0, range},
      {"negative columns", [](GridModel& m) { m.cols = -2; }, 0, range},
      {"zero spacing", [](GridModel& m) { m.latitudeSpacing = 0; }, 0, range},
      {"negative spacing", [](GridModel& m) { m.longitudeSpacing = -1; }, 0, range},
      {"NaN origin", [](GridModel& m) { m.north = std::nan(""); }, 0, range},
      {"constituent 116", [](GridModel& m) { m.numbers[1] = 116; }, 0, range},
      {"constituent 0", [](GridModel& m) { m.numbers[0] = 0; }, 0, range},
      {"grid too large to address", [](GridModel& m) { m.rows = m.cols = 0x7fffffff; }, 0, range},
      // One constituent: the harmonics records (64 bytes) could be
      // addressed, the extra data's 128-byte records could not.
      {"grid too large for the extra data's addresses",
       [](GridModel& m) {
         m.n = 1;
         m.numbers = {31};
         // Just under 2^31 * 3 * 2^24 = 3 * 2^55 nodes. At 64 bytes each that is about 3 * 2^61,
         // which a signed 64-bit offset holds (below 2^63). At 128 bytes it is about 3 * 2^62,
         // which it does not hold.
         m.rows = 0x7fffffff;
         m.cols = 0x3000000;
       },
       0, range},
      {"cut in the numbers", [](GridModel&) {}, 46, shortRead},
      {"cut before n", [](GridModel&) {}, 42, shortRead},
      {"empty file", [](GridModel&) {}, 0xffff, shortRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The messages pile up from call to call, so they are emptied here for the comparison with a
    // single message below.
    Messages().clear();
    GridModel m = Grid3();
    c.breakIt(m);
    std::string bytes = m.HarmonicsBytes();
    // In keepBytes 0 already means the whole file, so 0xffff marks the empty one.
    if (c.keepBytes == 0xffff) bytes.clear();
    else if (c.keepBytes) bytes.resize(c.keepBytes);
    const std::string path = Write("bad.hcf", bytes);
    EXPECT_EQ(SetHarmonicsFile(path.c_str()), 6);
    EXPECT_EQ(Messages(), Strings{c.message});
    double e, w, n, s;
    // Nothing of a refused header is kept: the library answers as if no model had been set.
    EXPECT_EQ(ModelDomain(&e, &w, &n, &s), 11);
  }
}

// Records lie row by row from the north-west node. The offset is the header size plus the number
// of nodes before the one wanted times the record size; for (2, 3) in three columns that is 1 * 3
// + 2 = 5 nodes.
TEST_F(SennixModel, RecordAddresses) {
  GridModel one(2, 3, 50, -5, 0.5, 1, {31}, {1, 0, 1, 0, 1, 0});
  const std::string path = Write("one.hcf", one.HarmonicsBytes());
  EXPECT_EQ(one.HarmonicsBytes().size(), 48u + 6 * 64);
  Sennix::HarmonicsHeader h;
  ASSERT_EQ(Sennix::ReadHarmonicsHeader(path, h), 0);
  EXPECT_EQ(h.headerSize, 48);
  EXPECT_EQ(h.recordSize, 64);
  EXPECT_EQ(Sennix::HarmonicsRecordOffset(h, 1, 1), 48);
  EXPECT_EQ(Sennix::HarmonicsRecordOffset(h, 1, 2), 112);
  EXPECT_EQ(Sennix::HarmonicsRecordOffset(h, 2, 3), 48 + 5 * 64);
  // The extra data has room for one 128-byte record in front of the first node, hence the 1 added
  // to the count of nodes before: node (2, 1) has 3 before it and starts at 4 * 128 = 512.
  EXPECT_EQ(Sennix::ExtraDataRecordOffset(h, 1, 1), 128);
  EXPECT_EQ(Sennix::ExtraDataRecordOffset(h, 2, 1), (3 + 1) * 128);
  // n = 3: header 56 bytes, records 160 bytes.
  GridModel three(2, 3, 50, -5, 0.5, 1, {31, 36, 10}, {1, 0, 1, 0, 1, 0});
  // The same header object is filled a second time, so the sizes must be worked out afresh from
  // the new file.
  ASSERT_EQ(Sennix::ReadHarmonicsHeader(Write("three.hcf", three.HarmonicsBytes()), h), 0);
  EXPECT_EQ(h.headerSize, 56);
  EXPECT_EQ(h.recordSize, 160);
  EXPECT_EQ(Sennix::HarmonicsRecordOffset(h, 2, 1), 56 + 3 * 160);
}

// Without interpolation the position is replaced by that of the nearest node, and the constants
// are those stored there. For 49.75 N the row step is (50 - 49.75) / 0.5 = 0.5, which rounds to 1
// and so to 49.5.
TEST_F(SennixModel, NearestNodeWithoutInterpolation) {
  GridModel m = Grid3();
  // The second constituent of the grid is the one returned as O1. Its negative phases are there to
  // test the conversion to 0 to 360.
  m.Node(2, 2).constituents[1] = {2.0, -30, 0.2, -90, 0.3, 45};
  Load(m);
  struct Case {
    double lat, lon;
    double nodeLat, nodeLon;
  };
  // Halves round away from the origin: to the south and to the east.
  for (const Case& c : {Case{49.6, -3.8, 49.5, -4}, Case{49.75, -4.5, 49.5, -4},
                        Case{49.26, -3.51, 49.5, -4}, Case{50, -5, 50, -5}}) {
    double lat = c.lat, lon = c.lon, m2[6], s2[6], o1[6], k1[6];
    ASSERT_EQ(GetHarmonicConstants(0, &lat, &lon, m2, s2, o1, k1), 0);
    EXPECT_EQ(lat, c.nodeLat);
    EXPECT_EQ(lon, c.nodeLon);
    if (c.nodeLat == 49.5) {
      // The first amplitude is 22 because node (r, c) holds 10 r + c; this tells the node apart
      // from its neighbours.
      EXPECT_EQ(std::vector<double>(m2, m2 + 6), (std::vector<double>{22, 30, 0.5, 60, 0.25, 90}));
      // Negative phases come back in 0 to 360.
      EXPECT_EQ(std::vector<double>(o1, o1 + 6), (std::vector<double>{2, 330, 0.2, 270, 0.3, 45}));
    }
    // S2 and K1 are not carried.
    EXPECT_EQ(std::vector<double>(s2, s2 + 6), std::vector<double>(6, -999.99));
    EXPECT_EQ(std::vector<double>(k1, k1 + 6), std::vector<double>(6, -999.99));
  }
  // A point outside keeps its position.
  double lat = 49.5, lon = -2.5, h = 0;
  EXPECT_EQ(Height(0, lat, lon, h), 3);
  EXPECT_EQ(lon, -2.5);
  // Only 0.02 of a row beyond the northern edge, so rounding would give the first row. The 4 shows
  // that the domain is tested on the position as given.
  lat = 50.01;
  lon = -4;
  EXPECT_EQ(Height(0, lat, lon, h), 4);
  EXPECT_EQ(lat, 50.01);
  EXPECT_TRUE(Messages().empty());
}

// The record read must lie within a tenth of the spacing of its node; with
// interpolation only the nearest corner is checked.
TEST_F(SennixModel, PositionCheckOfRecords) {
  struct Case {
    const char* what;
    double dLat, dLon;
    int interpolate;
    int row, col;  // node whose stored position is moved
    int code;
    const char* message;
  };
  // A tenth of the spacing is 0.05 in latitude and 0.1 in longitude: 0.06 and -0.11 fail, 0.049
  // and 0.099 pass. The final letter of the message tells latitude from longitude and a plain
  // lookup from an interpolated one.
  const Case cases[] = {
      {"latitude off", 0.06, 0, 0, 2, 2, 7, "Problem with the lat,lng calculation or data read - A"},
      {"longitude off", 0, -0.11, 0, 2, 2, 7,
       "Problem with the lat,lng calculation or data read - B"},
      {"within a tenth", 0.049, 0.099, 0, 2, 2, 0, nullptr},
      {"nearest corner latitude", -0.06, 0, 1, 2, 2, 7,
       "Problem with the lat,lng calculation or data read - C"},
      {"nearest corner longitude", 0, 0.2, 1, 2, 2, 7,
       "Problem with the lat,lng calculation or data read - D"},
      {"other corner", 5, 5, 1, 1, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Messages().clear();
    GridModel m = Grid3();
    m.Node(c.row, c.col).latitude += c.dLat;
    m.Node(c.row, c.col).longitude += c.dLon;
    Load(m);
    double lat = 49.6, lon = -4.2, h = 0;  // nearest node (2, 2), cell (1,1)-(2,2)
    EXPECT_EQ(Height(c.interpolate, lat, lon, h), c.code);
    // Compared before the location check is called, so that the list holds the messages of the
    // prediction alone.
    EXPECT_EQ(Messages(), c.message ? Strings{c.message} : Strings{});
    // The location check reads the nearest node only.
    EXPECT_EQ(CheckIfValidLocation(49.6, -4.2), c.row == 2 ? c.code : 0);
  }
}

// A file cut short inside the last node's record.
TEST_F(SennixModel, ShortFileGivesShortRecord) {
  struct Case {
    std::size_t cut;  // bytes removed from the end
    int interpolate;
    const char* message;
  };
  // A record is two doubles of position and six doubles for each of the two constituents, 112
  // bytes in all.
  const std::size_t record = 16 + 48 * 2;
  // Without its last 8 bytes the record still has a full position but its constituents are short
  // (B, D). With record - 8 bytes removed only 8 are left, so the position itself is short (A, C).
  const Case cases[] = {
      {8, 0, "Error in fread() of data record - B"},
      {record - 8, 0, "Error in fread() of data record - A"},
      {8, 1, "Error in fread() of data record - D"},
      {record - 8, 1, "Error in fread() of data record - C"},
  };
  for (const Case& c : cases) {
    Messages().clear();
    std::string bytes = Grid3().HarmonicsBytes();
    bytes.resize(bytes.size() - c.cut);
    // Setting the file succeeds since the header is whole; the length is not compared with the
    // size of the grid.
    ASSERT_EQ(SetHarmonicsFile(Write("short.hcf", bytes).c_str()), 0);
    double lat = 49.1, lon = -3.1, h = 0;  // nearest node (3, 3), the last record
    EXPECT_EQ(Height(c.interpolate, lat, lon, h), 6);
    EXPECT_EQ(Messages(), Strings{c.message});
    // The north-west node and its cell do not touch the last record, so a short file still serves
    // the rest of the grid.
    lat = 50;
    lon = -5;
    EXPECT_EQ(Height(c.interpolate, lat, lon, h), 0);
  }
}

// A node with neither quantity gives 8; a node that has one but lacks the one asked for gives 9.
// For the location check a single quantity is enough.
TEST_F(SennixModel, LandAndMissingQuantities) {
  GridModel m = Grid3();
  m.MakeDry(2, 2);
  m.RemoveStream(1, 1);  // heights only
  m.RemoveHeight(1, 3);  // streams only
  Load(m);
  double h = -7, e = -7, n = -7, speed = -7, dir = -7;
  // The position is taken by value, so the move to the node changes the copy and not the caller's
  // numbers.
  auto predict = [&](int selector, double lat, double lon) {
    return DoPrediction(selector, 0, &lat, &lon, 1, 6, 2021, 6, 0, 0, 0, 0, &h, &e, &n, &speed,
                        &dir);
  };
  EXPECT_EQ(predict(1, 49.5, -4), 8);
  EXPECT_EQ(CheckIfValidLocation(49.5, -4), 8);
  EXPECT_EQ(predict(1, 50, -5), 0);
  EXPECT_EQ(predict(2, 50, -5), 9);
  // Selector 3 asks for height and stream together, and the missing stream alone is enough for 9.
  EXPECT_EQ(predict(3, 50, -5), 9);
  EXPECT_EQ(CheckIfValidLocation(50, -5), 0);
  EXPECT_EQ(predict(2, 50, -3), 0);
  EXPECT_EQ(predict(1, 50, -3), 9);
  EXPECT_EQ(CheckIfValidLocation(50, -3), 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SennixModel, CheckIfValidLocationTestsTheDomainFirst) {
  Load(Grid3());
  EXPECT_EQ(CheckIfValidLocation(91, -4), 4);
  EXPECT_EQ(CheckIfValidLocation(-90.5, -4), 4);
  EXPECT_EQ(CheckIfValidLocation(49.5, 181), 3);
  EXPECT_EQ(CheckIfValidLocation(49.5, -6), 3);
  EXPECT_EQ(CheckIfValidLocation(48.9, -4), 4);
  // Comparisons with NaN are false, so a test for being beyond an edge would let it through. The 4
  // requires that a latitude counts as inside only when it is found to be so.
  EXPECT_EQ(CheckIfValidLocation(std::nan(""), -4), 4);
  EXPECT_EQ(CheckIfValidLocation(49, -3), 0);
  EXPECT_TRUE(Messages().empty());  // no read of a node the file lacks
}

// Selector 0 finds the node and moves the position to it without predicting. The outputs start at
// -7 so that a value written without being asked for would show.
TEST_F(SennixModel, SelectorAndLocateOnly) {
  Load(Grid3());
  double lat = 49.6, lon = -4.2, h = -7, e = -7, n = -7, speed = -7, dir = -7;
  for (int selector : {-1, 4}) {
    EXPECT_EQ(DoPrediction(selector, 0, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, &speed,
                           &dir), 2);
    EXPECT_EQ(DoSeriesPrediction(selector, 0, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, 1, 10, &h,
                                 &e, &n, &speed, &dir), 2);
  }
  // A refused selector leaves the position where it was; the next call, with a valid one, moves
  // it.
  EXPECT_EQ(lat, 49.6);
  EXPECT_EQ(DoPrediction(0, 0, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, &speed, &dir), 0);
  EXPECT_EQ(lat, 49.5);  // moved to the node
  EXPECT_EQ(lon, -4.0);
  EXPECT_EQ(h, -7);
  EXPECT_EQ(e, -7);
  EXPECT_EQ(speed, -7);
  // Stream without a speed pointer leaves speed and direction alone.
  EXPECT_EQ(DoPrediction(2, 0, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, nullptr, &dir),
            0);
  EXPECT_NE(e, -7);
  EXPECT_EQ(dir, -7);
  EXPECT_EQ(h, -7);
}

// Each file is opened again when a call needs it, so a removal shows at the next call. A handle
// kept open would go on reading the removed file here.
TEST_F(SennixModel, FilesThatDisappearAfterTheyWereSet) {
  GridModel m = Grid3();
  const std::string model = Load(m);
  const std::string extra = Write("extra.dat", ExtraDataBytes(ExtraRecords(m, 0.5, 0, 0)));
  ASSERT_EQ(SetXtradataFile(extra.c_str()), 0);
  double lat = 49.5, lon = -4, h = 0, value = 0;
  std::filesystem::remove(extra);
  // The model is still in place; the prediction fails because it needs the extra data that was set
  // along with it.
  EXPECT_EQ(Height(1, lat, lon, h), 1);
  EXPECT_EQ(GetExtraData(&lat, &lon, 2, &value), 1);
  EXPECT_EQ(Messages(), (Strings{"Extra Data file missing", "Extra Data file missing"}));
  Messages().clear();
  // Setting the model again drops the extra data, so from here on the failures are those of the
  // harmonics file.
  Load(m);  // forgets the extra data
  std::filesystem::remove(model);
  EXPECT_EQ(Height(0, lat, lon, h), 1);
  EXPECT_EQ(CheckIfValidLocation(49.5, -4), 1);
  double r[4][6];
  EXPECT_EQ(GetHarmonicConstants(1, &lat, &lon, r[0], r[1], r[2], r[3]), 1);
  EXPECT_EQ(Messages(), Strings(3, "Harmonics data file missing"));
}

TEST_F(SennixModel, ExtraData) {
  GridModel m = Grid3();
  Load(m);
  double lat = 49.6, lon = -3.8, value = 0, h0 = 0, h1 = 0, e0 = 0, n0 = 0, e1 = 0, n1 = 0;
  // The code is 17 although a model is loaded, because extra data has to be set separately.
  EXPECT_EQ(GetExtraData(&lat, &lon, 2, &value), 17);
  auto records = ExtraRecords(m, 0.5, 0.25, -0.125);
  // The records run row by row, so node (r, c) is at 3 * (r - 1) + (c - 1), here 4. The value -1e7
  // stands for missing: in place 2 it comes back as 0, while in place 7 it comes back unchanged.
  records[3 * 1 + 1][2] = -1e7;  // node (2, 2): level missing
  records[3 * 1 + 1][7] = -1e7;  // a further value is returned as it is
  const std::string extra = Write("extra.dat", ExtraDataBytes(records));
  // Predicts at node (3, 1), whose level is not missing. The same moment is asked for before and
  // after the extra data is set, so the tide cancels in the differences and the added level and
  // stream remain.
  auto predict = [&](double& h, double& e, double& n) {
    double la = 49.0, lo = -5.0;
    return DoPrediction(3, 0, &la, &lo, 3, 3, 2019, 5, 30, 0, 0, 0, &h, &e, &n, nullptr, nullptr);
  };
  ASSERT_EQ(predict(h0, e0, n0), 0);
  ASSERT_EQ(SetXtradataFile(extra.c_str()), 0);
  ASSERT_EQ(predict(h1, e1, n1), 0);
  EXPECT_NEAR(h1 - h0, 0.5, 1e-12);
  EXPECT_NEAR(e1 - e0, 0.25, 1e-12);
  EXPECT_NEAR(n1 - n0, -0.125, 1e-12);
  // Places 0 and 1 are the position of the node nearest to 49.6, -3.8, not the position asked for.
  const double expected[16] = {49.5, -4, 0, 0.25, -0.125, 105, 106, -1e7,
                               108,  109, 110, 111, 112, 113, 114, 115};
  for (int i = 0; i < 16; ++i) {
    ASSERT_EQ(GetExtraData(&lat, &lon, i, &value), 0);
    EXPECT_EQ(value, expected[i]) << i;
  }
  EXPECT_EQ(GetExtraData(&lat, &lon, 16, &value), 2);
  EXPECT_EQ(GetExtraData(&lat, &lon, -1, &value), 2);
  lon = -6;
  EXPECT_EQ(GetExtraData(&lat, &lon, 0, &value), 3);
  lon = -4;
  lat = 51;
  EXPECT_EQ(GetExtraData(&lat, &lon, 0, &value), 4);
  EXPECT_TRUE(Messages().empty());

  // A record of another node, and a file cut short.
  records[3 * 2 + 2][0] += 0.2;  // node (3, 3)
  ASSERT_EQ(SetXtradataFile(Write("moved.dat", ExtraDataBytes(records)).c_str()), 0);
  lat = 49;
  lon = -3;
  EXPECT_EQ(GetExtraData(&lat, &lon, 0, &value), 7);
  double h = 0;
  // The prediction reads the same extra data record, so it fails with the same code and adds the
  // second of the two equal messages.
  EXPECT_EQ(Height(1, lat, lon, h), 7);
  std::string cut = ExtraDataBytes(records);
  // Removes the last double of the record of node (3, 3). Asking for place 0 still fails, as the
  // record is read whole. That node is also still displaced, so the 6 shows that the short read is
  // reported before the position is checked.
  cut.resize(cut.size() - 8);
  ASSERT_EQ(SetXtradataFile(Write("cut.dat", cut).c_str()), 0);
  EXPECT_EQ(GetExtraData(&lat, &lon, 0, &value), 6);
  EXPECT_EQ(Messages(), (Strings{"Problem with the lat,lng calculation or extra data read",
                                 "Problem with the lat,lng calculation or extra data read",
                                 "Error in fread() of Extra Data."}));
  // A new model needs its extra data set again.
  Load(m);
  EXPECT_EQ(GetExtraData(&lat, &lon, 0, &value), 17);
}

// A null pointer where a value is read or written, or a level offset or air
// pressure that is not a finite number, gives 2 before anything is written.
TEST_F(SennixModel, ArgumentErrorsWriteNothing) {
  GridModel m = Grid3();
  Load(m);
  ASSERT_EQ(SetXtradataFile(Write("extra.dat", ExtraDataBytes(ExtraRecords(m, 0.5, 0, 0))).c_str()), 0);
  const double nan = std::nan(""), inf = HUGE_VAL;
  constexpr double kUntouched = -7;
  double lat, lon, out[5], rec[4][6];
  auto reset = [&] {
    lat = 49.6, lon = -3.8;  // off the node, so a move to it would show
    std::fill(out, out + 5, kUntouched);
    std::fill(&rec[0][0], &rec[0][0] + 24, kUntouched);
  };
  // A typed null, as a bare nullptr could not be held in a double* variable by deduction and the
  // calls read more clearly with a name.
  double* const none = nullptr;
  // The calls, each with one argument it cannot do without.
  struct Case {
    const char* what;
    // The calls capture local variables such as none, nan and rec, which a plain function pointer
    // could not carry.
    std::function<int(double* o, double* la, double* lo)> call;
  } cases[] = {
      {"ModelDomain east", [&](double* o, double*, double*) { return ModelDomain(none, o + 1, o + 2, o + 3); }},
      {"ModelDomain south", [&](double* o, double*, double*) { return ModelDomain(o, o + 1, o + 2, none); }},
      {"DoPrediction latitude", [&](double* o, double*, double* lo) {
         return DoPrediction(3, 0, none, lo, 1, 1, 2020, 0, 0, 0, 0, 0, o, o + 1, o + 2, o + 3, o + 4); }},
      {"DoPrediction longitude", [&](double* o, double* la, double*) {
         return DoPrediction(3, 1, la, none, 1, 1, 2020, 0, 0, 0, 0, 0, o, o + 1, o + 2, o + 3, o + 4); }},
      {"DoPrediction height", [&](double* o, double* la, double* lo) {
         return DoPrediction(1, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, 0, none, o + 1, o + 2, o + 3, o + 4); }},
      {"DoPrediction east", [&](double* o, double* la, double* lo) {
         return DoPrediction(2, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, 0, o, none, o + 2, o + 3, o + 4); }},
      {"DoPrediction north", [&](double* o, double* la, double* lo) {
         return DoPrediction(3, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, 0, o, o + 1, none, o + 3, o + 4); }},
      {"DoPrediction direction with a speed", [&](double* o, double* la, double* lo) {
         // A speed pointer makes the direction pointer necessary. The reverse does not hold: a
         // direction without a speed is accepted and left alone.
         return DoPrediction(2, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, 0, o, o + 1, o + 2, o + 3, none); }},
      {"DoPrediction NaN level offset", [&](double* o, double* la, double* lo) {
         return DoPrediction(1, 0, la, lo, 1, 1, 2020, 0, 0, 0, nan, 0, o, o + 1, o + 2, o + 3, o + 4); }},
      {"DoPrediction infinite pressure", [&](double* o, double* la, double* lo) {
         return DoPrediction(1, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, inf, o, o + 1, o + 2, o + 3, o + 4); }},
      {"DoPrediction NaN pressure", [&](double* o, double* la, double* lo) {
         return DoPrediction(1, 1, la, lo, 1, 1, 2020, 0, 0, 0, 0, nan, o, o + 1, o + 2, o + 3, o + 4); }},
      {"DoSeriesPrediction latitude", [&](double* o, double*, double* lo) {
         return DoSeriesPrediction(1, 1, none, lo, 1, 1, 2020, 0, 0, 0, 0, 0, 1, 10, o, o + 1, o + 2, o + 3, o + 4); }},
      {"DoSeriesPrediction heights", [&](double* o, double* la, double* lo) {
         return DoSeriesPrediction(1, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, 0, 1, 10, none, o + 1, o + 2, o + 3, o + 4); }},
      {"DoSeriesPrediction norths", [&](double* o, double* la, double* lo) {
         return DoSeriesPrediction(2, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, 0, 1, 10, o, o + 1, none, o + 3, o + 4); }},
      {"DoSeriesPrediction directions", [&](double* o, double* la, double* lo) {
         return DoSeriesPrediction(2, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, 0, 1, 10, o, o + 1, o + 2, o + 3, none); }},
      {"DoSeriesPrediction NaN level offset", [&](double* o, double* la, double* lo) {
         return DoSeriesPrediction(1, 0, la, lo, 1, 1, 2020, 0, 0, 0, nan, 0, 1, 10, o, o + 1, o + 2, o + 3, o + 4); }},
      {"DoSeriesPrediction infinite pressure", [&](double* o, double* la, double* lo) {
         return DoSeriesPrediction(1, 0, la, lo, 1, 1, 2020, 0, 0, 0, 0, -inf, 1, 10, o, o + 1, o + 2, o + 3, o + 4); }},
      {"GetHarmonicConstants latitude", [&](double*, double*, double* lo) {
         return GetHarmonicConstants(0, none, lo, rec[0], rec[1], rec[2], rec[3]); }},
      {"GetHarmonicConstants S2", [&](double*, double* la, double* lo) {
         return GetHarmonicConstants(0, la, lo, rec[0], none, rec[2], rec[3]); }},
      {"GetHarmonicConstants K1", [&](double*, double* la, double* lo) {
         return GetHarmonicConstants(1, la, lo, rec[0], rec[1], rec[2], none); }},
      {"GetExtraData longitude", [&](double* o, double* la, double*) { return GetExtraData(la, none, 2, o); }},
      {"GetExtraData value", [&](double*, double* la, double* lo) { return GetExtraData(la, lo, 2, none); }},
  };
  for (const Case& c : cases) {
    reset();
    EXPECT_EQ(c.call(out, &lat, &lon), 2) << c.what;
    EXPECT_EQ(lat, 49.6) << c.what;
    EXPECT_EQ(lon, -3.8) << c.what;
    // Most calls write to out, but GetHarmonicConstants writes to rec, so both are compared with
    // the filler after each call.
    EXPECT_TRUE(std::all_of(out, out + 5, [](double v) { return v == kUntouched; })) << c.what;
    EXPECT_TRUE(std::all_of(&rec[0][0], &rec[0][0] + 24, [](double v) { return v == kUntouched; })) << c.what;
  }
  // Outputs of what is not asked for may be null, and so may speed with direction.
  reset();
  EXPECT_EQ(DoPrediction(1, 1, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 1000, out, none, none, none, none), 0);
  EXPECT_TRUE(std::isfinite(out[0]));
  EXPECT_EQ(DoSeriesPrediction(2, 1, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, 1, 10, none, out + 1, out + 2,
                               none, none), 0);
  EXPECT_TRUE(std::isfinite(out[1]) && std::isfinite(out[2]));
  EXPECT_EQ(Test4(nullptr), nullptr);
  EXPECT_TRUE(Messages().empty());
}

// A folder opens for reading on this system but reads nothing: it is no data file.
TEST_F(SennixModel, FolderIsNoDataFile) {
  GridModel m = Grid3();
  Load(m);
  const std::string folder = (Home() / "models").string();
  std::filesystem::create_directories(folder);
  const std::string extra = Write("extra.dat", ExtraDataBytes(ExtraRecords(m, 0.5, 0, 0)));
  ASSERT_EQ(SetXtradataFile(extra.c_str()), 0);
  EXPECT_EQ(SetXtradataFile(folder.c_str()), 1);
  double lat = 49.5, lon = -4, value = 0, h = 0;
  EXPECT_EQ(GetExtraData(&lat, &lon, 2, &value), 0);  // the file set before stays
  EXPECT_EQ(value, 0.5);
  EXPECT_EQ(Height(0, lat, lon, h), 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(SetHarmonicsFile(folder.c_str()), 1);
  EXPECT_EQ(Messages(), Strings{"DLL data file missing"});
}

// Files that cannot seek (a pipe) give 5.
TEST_F(SennixModel, SeekFailures) {
  GridModel m = Grid3();
  const std::string fifo = (Home() / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening for both reading and writing keeps the pipe alive from the test's side. It must stay
  // open until the last call, since the library opens the pipe anew and would otherwise wait for a
  // writer.
  const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // keeps a writer, so opens do not block
  ASSERT_GE(fd, 0);
  Load(m);
  ASSERT_EQ(SetXtradataFile(fifo.c_str()), 0);
  double lat = 49.5, lon = -4, h = 0, value = 0;
  // The harmonics file is an ordinary one here; the 5 comes from the extra data, as the messages
  // confirm.
  EXPECT_EQ(Height(0, lat, lon, h), 5);
  EXPECT_EQ(GetExtraData(&lat, &lon, 0, &value), 5);
  EXPECT_EQ(Messages(), Strings(2, "Error in fseek() of Extra Data Set"));
  Messages().clear();
  // The header comes through the pipe; the record cannot be reached.
  const std::string bytes = m.HarmonicsBytes();
  // Exactly the header for two constituents, 44 + 2 * 4 = 52 bytes. That fits in the pipe's
  // buffer, so the write completes before anything reads it.
  ASSERT_EQ(write(fd, bytes.data(), 44 + 8), 44 + 8);
  // The new model also drops the pipe as extra data, so the messages below are those of the
  // harmonics file.
  ASSERT_EQ(SetHarmonicsFile(fifo.c_str()), 0);
  EXPECT_EQ(Height(0, lat, lon, h), 5);
  EXPECT_EQ(Height(1, lat, lon, h), 5);
  EXPECT_EQ(CheckIfValidLocation(49.5, -4), 5);
  EXPECT_EQ(Messages(), Strings(3, "Error in fseek()"));
  close(fd);
}

// The first of March shows the leap rule: 31 + 29 + 1 = 61 in 2000, but 31 + 28 + 1 = 60 in 1900,
// a century year not divisible by 400. A month outside 1 to 12 gives 0, however far off it is.
TEST(SennixCalendar, DayNumbers) {
  EXPECT_EQ(Date2DayNum(1, 3, 2000), 61);
  EXPECT_EQ(Date2DayNum(1, 3, 1900), 60);
  EXPECT_EQ(Date2DayNum(31, 12, 2004), 366);
  EXPECT_EQ(Date2DayNum(31, 12, 2003), 365);
  EXPECT_EQ(Date2DayNum(1, 1, 2001), 1);
  EXPECT_EQ(Date2DayNum(1, 0, 2001), 0);
  EXPECT_EQ(Date2DayNum(1, 13, 2001), 0);
  EXPECT_EQ(Date2DayNum(1, -400000, 2001), 0);
}

// Test1 answers 1 for a leap year and 0 otherwise, by the same century rule. The float results are
// compared exactly, which works because 5 and 10 have exact float values.
TEST(SennixTestExports, FixedAnswers) {
  EXPECT_EQ(Test0A(), 54321);
  EXPECT_EQ(Test0B(), 3.1415927f);
  EXPECT_EQ(Test1(2000), 1);
  EXPECT_EQ(Test1(1900), 0);
  EXPECT_EQ(Test1(2004), 1);
  EXPECT_EQ(Test1(2003), 0);
  EXPECT_EQ(Test2(7), 21);
  EXPECT_EQ(Test3(2.0f), 5.0f);
  float x = 4.0f;
  // The value is changed in place, from 4 to 10, and the caller's own pointer is returned.
  EXPECT_EQ(Test4(&x), &x);
  EXPECT_EQ(x, 10.0f);
  EXPECT_STREQ(Test5(), "Sennix DLL r.2.004");
  EXPECT_STREQ(DLLVersionInfo(), "Varnholt Labs Sennix DLL : 32-bit release 2.004");
}

}  // namespace
