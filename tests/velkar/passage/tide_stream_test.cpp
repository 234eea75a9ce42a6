// Tidal stream regions and prediction over the recording fake library: the
// region table from the tidal data folder, the region a position falls in,
// the arguments the library gets and the conversion of its answer.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

#include "fake_stream_library.h"
#include "platform/clock.h"
#include "testenv/test_env.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/passage/tide_stream.h"

namespace {

using PassageTest::Domain;
using PassageTest::StreamAnswer;
using PassageTest::StreamRequest;
using TideStream::S;

// Each test lays out region files in temporary folders, tells the recording fake what to answer,
// then has the module build its region table or make a prediction. The build turns file names into
// entries and asks the library for each one's limits; a request looks up the position in that
// table, selects the region and converts the answer. The table and the library are shared by the
// whole module, so SetUp installs a new fake and TearDown drops both. Assertions read the table,
// the fake's list of calls and the message boxes.
class TideStreamTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ErrorReport::Install();
    Globals::S().ProgramDatFolder = MakeDir("program/dat");
    Globals::S().ChartDatFolder = MakeDir("charts/Dat");
    fake = PassageTest::InstallFakeLibrary();
  }
  void TearDown() override {
    TideStream::SetLibrary(nullptr);
    TideStream::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  // One letter is enough content: the entries expected here follow from the file names and from
  // the fake's domains.
  void Dat(const std::string& name) { WriteFile("charts/Dat/" + name, "x"); }
  // The error reports shown so far.
  std::vector<std::string> Reports() {
    std::vector<std::string> texts;
    // The prompter records other kinds of prompt too, so only message boxes count as reports.
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") texts.push_back(r.text);
    return texts;
  }
  std::shared_ptr<PassageTest::FakeStreamLibrary> fake;
};

// Ten million units make a degree and a degree has 3600 seconds, so 12345678 becomes about
// 4444.444. The arithmetic is done in double and narrowed once at the end; the exact comparisons
// below depend on that.
float Seconds(int32_t tenMillionths) { return static_cast<float>(tenMillionths * 3600.0 / 10000000.0); }

TEST_F(TideStreamTest, RegionsComeFromTheHeaderFilesInSortedListingOrder) {
  // The names are out of order and in mixed case. Three carry a digit after REGION and give
  // entries; REGION.HDR has none, and the other two match no region pattern that applies here.
  for (const char* name : {"region2.hdr", "REGION12.HDR", "NOTES.HDR", "REGION1.HDR", "REGION.HDR", "NEA_4.hrm"})
    Dat(name);
  // Domains are keyed by region number, so REGION1.HDR and REGION12.HDR, both read as region 1,
  // share this one.
  fake->domains[1] = {12345678, -2345678, 550000000, 540000001};
  fake->domains[2] = {1, 2, 3, 4};
  TideStream::InitTideStream();

  ASSERT_EQ(TideStream::GetTideStreamRegionCount(), 3);
  // REGION.HDR sorts first; it is skipped and the regions after it are read.
  const auto& r = S().StreamRegions;
  EXPECT_EQ(r[0].RegionNumber, 1);  // REGION1.HDR
  EXPECT_EQ(r[1].RegionNumber, 1);  // REGION12.HDR: only the seventh character
  EXPECT_EQ(r[2].RegionNumber, 2);  // region2.hdr
  for (const auto& region : r) {
    EXPECT_EQ(region.ModelName, TideStream::FixedText("CS3_10HC"));
    EXPECT_EQ(region.DataFileName, TideStream::FixedText("CS3_"));
  }
  EXPECT_EQ(r[0].ModelName.size(), 100u);
  // The text is ended by a NUL and then padded with spaces to 100 characters. The explicit length
  // of 10 covers the eight letters, the NUL and one space; without it the string would stop at the
  // NUL.
  EXPECT_EQ(r[0].ModelName.substr(0, 10), std::string("CS3_10HC\0 ", 10));
  // The library's E, W, N, S in ten-millionths of a degree, as seconds.
  EXPECT_EQ(r[0].EastLimit, Seconds(12345678));
  EXPECT_EQ(r[0].WestLimit, Seconds(-2345678));
  EXPECT_EQ(r[0].NorthLimit, Seconds(550000000));
  EXPECT_EQ(r[0].SouthLimit, Seconds(540000001));
  EXPECT_EQ(r[2].EastLimit, Seconds(1));
  EXPECT_EQ(r[2].SouthLimit, Seconds(4));

  // The data folder first, then our tidal data folder, then each region.
  const std::string dat = Globals::S().ProgramDatFolder.string() + "/";
  ASSERT_GE(fake->calls.size(), 2u);
  // Both folders must reach the library with a closing slash, which the folder settings themselves
  // lack.
  EXPECT_EQ(fake->calls[0], "WrapperSetPath " + dat);
  EXPECT_EQ(fake->calls[1], "WrapperSetRegionFolder " + Globals::S().ChartDatFolder.string() + "/");
  // The domain query is recorded without a region, so the selection before it decides whose limits
  // come back.
  EXPECT_EQ(fake->calls[2], "WrapperSetDataFileName CS3_10HC CS3_ 1");
  EXPECT_EQ(fake->calls[3], "WrapperModelDomain");

  // One report, naming the file.
  const auto reports = Reports();
  // NOTES.HDR and NEA_4.hrm are passed over in silence; only the REGION name without a number is
  // reported.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Error in 'InitTideStream'"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("REGION.HDR"), std::string::npos) << reports[0];
}

TEST_F(TideStreamTest, NeaFilesCountOnlyBesideNeaDat) {
  Dat("REGION3.Hdr");
  Dat("NEA_4.Hrm");
  // Lower case and the idx extension count as well as hrm, once NEA.dat is there.
  Dat("nea_7.idx");
  TideStream::InitTideStream();
  EXPECT_EQ(TideStream::GetTideStreamRegionCount(), 1);

  Dat("NEA.dat");
  TideStream::InitTideStream();  // a rebuild replaces the table
  const auto& r = S().StreamRegions;
  ASSERT_EQ(r.size(), 3u);
  // The REGION entries come ahead of the NEA ones, whose number is the digit after the underscore.
  EXPECT_EQ(r[0].RegionNumber, 3);
  EXPECT_EQ(r[1].ModelName, TideStream::FixedText("NEA"));
  EXPECT_EQ(r[1].DataFileName, TideStream::FixedText("NEA_"));
  EXPECT_EQ(r[1].RegionNumber, 4);
  EXPECT_EQ(r[2].RegionNumber, 7);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TideStreamTest, BuffersTheLibraryRewritesAreKept) {
  Dat("REGION1.Hdr");
  // A hundred letters leave no room for a NUL or padding, so this also shows that the whole buffer
  // is kept, not just text up to an end mark.
  fake->rewriteModel = std::string(100, 'Z');
  fake->rewriteDataFile = TideStream::FixedText("XYZ");
  TideStream::InitTideStream();
  ASSERT_EQ(TideStream::GetTideStreamRegionCount(), 1);
  EXPECT_EQ(S().StreamRegions[0].ModelName, std::string(100, 'Z'));
  EXPECT_EQ(S().StreamRegions[0].DataFileName, TideStream::FixedText("XYZ"));
  // The next selection hands the library what it left.
  fake->rewriteModel.clear();
  fake->field = [](const StreamRequest&) { return StreamAnswer{0, 0, 0}; };
  float rate = 0, set = 0;
  TideStream::GetTideStream({0, 0}, rate, set);
  // The prediction is the last call, so the selection is the one before it.
  EXPECT_EQ(fake->calls[fake->calls.size() - 2], "WrapperSetDataFileName " + std::string(100, 'Z') + " XYZ 1");
}

TEST_F(TideStreamTest, WithoutRegionFilesEveryRequestIsRefused) {
  EXPECT_EQ(TideStream::GetTideStreamRegionCount(), 0);  // never built
  TideStream::InitTideStream();
  EXPECT_EQ(TideStream::GetTideStreamRegionCount(), 0);
  // Values other than zero show that the refusal really writes zeros.
  float rate = 3, set = 4;
  EXPECT_FALSE(TideStream::GetTideStream({0, 0}, rate, set));
  EXPECT_EQ(rate, 0.0f);
  EXPECT_EQ(set, 0.0f);
  EXPECT_EQ(fake->requests.size(), 0u);
}

// Two overlapping regions: 1 covers 0..3600" both ways, 2 covers longitude
// 1800..7200" at the same latitudes.
class StreamRequests : public TideStreamTest {
 protected:
  void SetUp() override {
    TideStreamTest::SetUp();
    Dat("REGION1.Hdr");
    Dat("REGION2.Hdr");
    // Limits run east, west, north, south: 10000000 is one degree, or 3600", and the 5000000 below
    // is 1800".
    fake->domains[1] = {10000000, 0, 10000000, 0};
    fake->domains[2] = {20000000, 5000000, 10000000, 0};
    TideStream::InitTideStream();
    ASSERT_EQ(TideStream::GetTideStreamRegionCount(), 2);
    // Drops the calls made by the build, so the tests see only those of their own requests.
    fake->calls.clear();
  }
};

TEST_F(StreamRequests, RegionSelectionAndConversionOfTheAnswer) {
  struct Case {
    const char* what;
    GeoPosition at;  // lon, lat (seconds)
    StreamAnswer answer;
    bool ok;
    float rate, set;
    int16_t region;  // 0: the library is not asked
  };
  // Limits are inclusive, and the first row lies in both regions, so the earlier entry wins there
  // too. Speed is multiplied by 0.001944 (500 gives 0.972) and direction is divided by ten (900
  // gives 90.0). Only a result above 0 means no prediction.
  const Case cases[] = {
      {"on the north-east limit", {3600, 3600}, {0, 500, 900}, true, 0.972f, 90.0f, 1},
      {"on the south-west limit", {0, 0}, {0, 500, 900}, true, 0.972f, 90.0f, 1},
      {"overlap goes to the earlier entry", {2000, 100}, {0, 500, 900}, true, 0.972f, 90.0f, 1},
      {"only in the second", {5000, 100}, {0, 500, 900}, true, 0.972f, 90.0f, 2},
      {"outside every region", {8000, 100}, {0, 500, 900}, false, 0.0f, 0.0f, 0},
      {"just outside the north limit", {100, 3600.001}, {0, 500, 900}, false, 0.0f, 0.0f, 0},
      {"3599 tenths, 1000 mm/s", {100, 100}, {0, 1000, 3599}, true, 1.944f, 359.9f, 1},
      {"result 1: no prediction", {100, 100}, {1, 1000, 3599}, false, 0.0f, 0.0f, 1},
      {"result 0, speed 0", {100, 100}, {0, 0, 0}, true, 0.0f, 0.0f, 1},
      {"result below 0 is a prediction", {100, 100}, {-2, 250, 1805}, true, 0.486f, 180.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake->calls.clear();
    fake->requests.clear();
    fake->field = [&](const StreamRequest&) { return c.answer; };
    // Starting from 9 proves that a refused request sets both values to zero instead of leaving
    // them alone.
    float rate = 9, set = 9;
    EXPECT_EQ(TideStream::GetTideStream(c.at, rate, set), c.ok);
    EXPECT_FLOAT_EQ(rate, c.rate);
    EXPECT_FLOAT_EQ(set, c.set);
    // The lookup on its own must agree with the region the request used, and gives 0 where none
    // matches.
    EXPECT_EQ(TideStream::FindStreamRegion(c.at), c.region);
    if (c.region == 0) {
      EXPECT_TRUE(fake->calls.empty());
      continue;
    }
    // The region is selected right before the prediction.
    ASSERT_EQ(fake->calls.size(), 2u);
    EXPECT_EQ(fake->calls[0], "WrapperSetDataFileName CS3_10HC CS3_ " + std::to_string(c.region));
    ASSERT_EQ(fake->requests.size(), 1u);
    EXPECT_EQ(fake->requests[0].region, c.region);
  }
}

TEST_F(StreamRequests, PositionAndMomentGoToTheLibraryAsTheTableSays) {
  fake->field = [](const StreamRequest&) { return StreamAnswer{0, 100, 100}; };
  // 15:09:26 local clock time, as entered (the serial's fraction rounds to the second).
  TideStream::SetTideStreamTime(
      Platform::ToSerialDate(QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26), QTimeZone::utc())));
  float rate = 0, set = 0;
  // The position holds longitude first, but the library takes latitude first; unequal values would
  // expose a swap.
  ASSERT_TRUE(TideStream::GetTideStream({360, 180}, rate, set));
  ASSERT_EQ(fake->calls.size(), 2u);
  // 180" is 0.05 degree: 500000; 360" is 1000000; 1 first, 0 tenth.
  EXPECT_EQ(fake->calls[1], "WrapperDoPrediction 1 500000 1000000 14 3 2026 15 9 26 0");
  // Rounded to the nearest ten-millionth.
  fake->calls.clear();
  ASSERT_TRUE(TideStream::GetTideStream({100.00054, 100.00018}, rate, set));
  EXPECT_EQ(fake->requests.back().latitude, 277778);   // 277778.3
  EXPECT_EQ(fake->requests.back().longitude, 277779);  // 277779.2
  // Serial 0 is midnight on 30 December 1899, so the time set last is used even when it is zero.
  TideStream::SetTideStreamTime(0.0);
  TideStream::GetTideStream({360, 180}, rate, set);
  EXPECT_EQ(fake->calls.back(), "WrapperDoPrediction 1 500000 1000000 30 12 1899 0 0 0 0");
}

TEST_F(StreamRequests, AMissingLibraryRefusesQuietlyAndLeavesRateAndSet) {
  // The table is already built, so the position does find a region and only the library is
  // lacking. Unlike a position outside the regions, this leaves the caller's values untouched.
  fake->missing = true;
  float rate = 2.5f, set = 45.0f;
  EXPECT_FALSE(TideStream::GetTideStream({100, 100}, rate, set));
  EXPECT_EQ(rate, 2.5f);
  EXPECT_EQ(set, 45.0f);
  EXPECT_TRUE(Reports().empty());

  // The build itself reports it, and keeps the table it had.
  TideStream::InitTideStream();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("Error in 'InitTideStream'", 0), 0u) << reports[0];
  // The failed rebuild must not empty the table first, or the two regions from SetUp would be
  // lost.
  EXPECT_EQ(TideStream::GetTideStreamRegionCount(), 2);
}

TEST_F(TideStreamTest, ALibraryMissingFromTheStartBuildsNothing) {
  Dat("REGION1.Hdr");
  fake->missing = true;
  TideStream::InitTideStream();
  EXPECT_EQ(TideStream::GetTideStreamRegionCount(), 0);
  ASSERT_EQ(Reports().size(), 1u);
  float rate = 1, set = 2;
  EXPECT_FALSE(TideStream::GetTideStream({0, 0}, rate, set));
  // The table is empty here, yet the values are not zeroed as they are when only region files are
  // lacking: the missing library is noticed before the region lookup.
  EXPECT_EQ(rate, 1.0f);
  EXPECT_EQ(set, 2.0f);
  // Still the one report from the build; the request adds none.
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(TideStreamTest, ALibraryWithoutTheRegionFolderIsStillUsed) {
  Dat("REGION1.Hdr");
  // The call that sets the region folder is optional: without it the build goes on and reports
  // nothing.
  fake->hasRegionFolder = false;
  TideStream::InitTideStream();
  EXPECT_EQ(TideStream::GetTideStreamRegionCount(), 1);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
