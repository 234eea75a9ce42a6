// The real stand-in library, bound by name as the program binds it, on a
// crafted model: its domain and predictions are the harmonic library's own,
// converted; models are found in either folder and under deep folders.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <fstream>

#include "model_writer.h"
#include "platform/clock.h"
#include "sennix/harmonic_model.h"
#include "sennix/sennix.h"
#include "testenv/test_env.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/passage/stream_library.h"
#include "velkar/passage/tide_stream.h"

namespace {

namespace fs = std::filesystem;

class StandIn : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ErrorReport::Install();
    // The bound library, found beside the test program.
    TideStream::SetLibrary(nullptr);
    Globals::S().ProgramDatFolder = MakeDir("program/dat");
  }
  void TearDown() override {
    SetHarmonicsFile("");
    TideStream::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  // A 4 x 5 grid from 55 N 4 E, a tenth of a degree apart, with M2 and S2
  // streams that differ from node to node; one node is land.
  static SennixTest::GridModel Model() {
    SennixTest::GridModel m(4, 5, 55.0, 4.0, 0.1, 0.1, {31, 36}, {1.2, 40, 0.9, 75, 0.2, 160});
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 5; ++c) {
        m.Node(r, c).constituents[0][2] = 0.5 + 0.1 * r + 0.05 * c;
        m.Node(r, c).constituents[1][4] = 0.1 * c;
      }
    m.MakeDry(4, 5);
    return m;
  }
  fs::path InstallRegion(const fs::path& dat, int number) {
    fs::create_directories(dat);
    std::ofstream(dat / ("REGION" + std::to_string(number) + ".Hdr")) << "Crafted region\r\n";
    const fs::path model = dat / ("region" + std::to_string(number) + ".hrm");
    std::ofstream(model, std::ios::binary) << Model().HarmonicsBytes();
    return model;
  }
  // What the harmonic library predicts there (selector 2, interpolated).
  static int HarmonicAnswer(const fs::path& model, double lat, double lon, int hour, double& speed, double& direction) {
    EXPECT_EQ(Sennix::LoadHarmonicsFile(model.string()), 0);
    double h = 0, e = 0, n = 0;
    return DoPrediction(2, 1, &lat, &lon, 14, 3, 2026, hour, 9, 26, 0.0, 0.0, &h, &e, &n, &speed, &direction);
  }
};

double When(int hour) {
  return Platform::ToSerialDate(QDateTime(QDate(2026, 3, 14), QTime(hour, 9, 26), QTimeZone::utc()));
}

TEST_F(StandIn, AnswersWhatTheHarmonicLibraryAnswersConverted) {
  Globals::S().ChartDatFolder = Home() / "charts" / "Dat";
  const fs::path model = InstallRegion(Globals::S().ChartDatFolder, 1);
  TideStream::InitTideStream();
  ASSERT_EQ(TideStream::GetTideStreamRegionCount(), 1);

  // The domain is the model's, x 1e7, as seconds.
  ASSERT_EQ(Sennix::LoadHarmonicsFile(model.string()), 0);
  double e = 0, w = 0, n = 0, s = 0;
  ASSERT_EQ(ModelDomain(&e, &w, &n, &s), 0);
  int32_t le = 0, lw = 0, ln = 0, ls = 0;
  TideStream::SelectRegion(TideStream::S().StreamRegions[0]);
  TideStream::Library().WrapperModelDomain(le, lw, ln, ls);
  EXPECT_EQ(le, std::lround(e * 1e7));
  EXPECT_EQ(lw, std::lround(w * 1e7));
  EXPECT_EQ(ln, std::lround(n * 1e7));
  EXPECT_EQ(ls, std::lround(s * 1e7));
  const auto& region = TideStream::S().StreamRegions[0];
  EXPECT_EQ(region.EastLimit, static_cast<float>(le * 3600.0 / 1e7));
  EXPECT_EQ(region.SouthLimit, static_cast<float>(ls * 3600.0 / 1e7));

  struct Point {
    double lat, lon;
    int hour;
  };
  for (const Point& p : {Point{54.83, 4.17, 15}, Point{54.95, 4.02, 3}, Point{54.71, 4.33, 22}}) {
    SCOPED_TRACE(p.lat);
    double speed = 0, direction = 0;
    ASSERT_LE(HarmonicAnswer(model, p.lat, p.lon, p.hour, speed, direction), 0);
    TideStream::SetTideStreamTime(When(p.hour));
    float rate = 0, set = 0;
    ASSERT_TRUE(TideStream::GetTideStream({p.lon * 3600, p.lat * 3600}, rate, set));
    const long mm = std::lround(speed * 1000);
    EXPECT_GT(mm, 100);
    EXPECT_FLOAT_EQ(rate, static_cast<float>(mm / 1e6 * 3600 * 0.54));
    EXPECT_FLOAT_EQ(set, static_cast<float>(std::lround(direction * 10) % 3600 / 10.0));
  }
  // The land node's corner: the harmonic library finds no stream, nor do we.
  double speed = 0, direction = 0;
  const int code = HarmonicAnswer(model, 54.7, 4.4, 12, speed, direction);
  float rate = 5, set = 5;
  EXPECT_EQ(TideStream::GetTideStream({4.4 * 3600, 54.7 * 3600}, rate, set), code <= 0);
  EXPECT_TRUE(code > 0 || rate > 0);
}

TEST_F(StandIn, FindsModelsUnderDeepFoldersAndKeepsUnreadableRegionsEmpty) {
  // A home folder deep enough to pass the harmonic library's 99 characters.
  const fs::path deep = Home() / std::string(60, 'd') / std::string(50, 'e') / "charts" / "Dat";
  Globals::S().ChartDatFolder = deep;
  const fs::path model = InstallRegion(deep, 2);
  ASSERT_GT(model.string().size(), 100u);
  std::ofstream(deep / "REGION3.Hdr") << "no model beside it\r\n";
  TideStream::InitTideStream();
  ASSERT_EQ(TideStream::GetTideStreamRegionCount(), 2);
  TideStream::SetTideStreamTime(When(9));
  float rate = 0, set = 0;
  EXPECT_TRUE(TideStream::GetTideStream({4.15 * 3600, 54.85 * 3600}, rate, set));
  EXPECT_GT(rate, 0.0f);
  // Region 3's model cannot be read: an empty domain that holds nothing.
  const auto& empty = TideStream::S().StreamRegions[1];
  EXPECT_GT(empty.WestLimit, empty.EastLimit);
  EXPECT_GT(empty.SouthLimit, empty.NorthLimit);
}

TEST_F(StandIn, AModelInTheProgramDataFolderServesToo) {
  Globals::S().ChartDatFolder = MakeDir("charts/Dat");
  std::ofstream(Globals::S().ChartDatFolder / "REGION1.Hdr") << "x";
  // Only the data folder holds the model.
  std::ofstream(Globals::S().ProgramDatFolder / "REGION1.HRM", std::ios::binary) << Model().HarmonicsBytes();
  TideStream::InitTideStream();
  ASSERT_EQ(TideStream::GetTideStreamRegionCount(), 1);
  EXPECT_FLOAT_EQ(TideStream::S().StreamRegions[0].NorthLimit, 55.0f * 3600);
}

}  // namespace
