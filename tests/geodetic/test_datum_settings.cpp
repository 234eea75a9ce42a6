// Reading the geodetic set-up back from the settings, applying it, the grid
// loaders' start and one point through the datum and back.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "common/data_folders.h"
#include "common_test.h"
#include "geodetic/datum.h"
#include "grid_files.h"
#include "platform/fs.h"

namespace {

constexpr double kToRad = 0.017453292519943;

// A program's set-up as Dravlo's main frame holds it: the datum's to side is
// the TO projection on its own spheroid.
struct Frame {
  CSpheroid toSpheroid;
  CProjection toProjection;
  CDatum datum;
  Frame() {
    toProjection.SetSpheroid(&toSpheroid);
    datum.SetTo(&toSpheroid, &toProjection);
  }
};

class DatumSettingsTest : public CommonTest {};

TEST_F(DatumSettingsTest, EmptyStoreGivesWgs84OnUtmZone31AndTheDefaultDatum) {
  Frame s;
  s.datum.LoadSettings();
  EXPECT_EQ(s.datum.GetName(), "WGS 84");
  EXPECT_EQ(s.datum.GetFromProjection()->GetName(), "U.T.M. grid zone 31 (3 degs E)");
  EXPECT_EQ(s.datum.GetFromProjection()->GetCountry(), "North of Equator");
  EXPECT_EQ(s.datum.GetFromProjection()->GetType(), PROJ_UTM);
  EXPECT_EQ(s.toProjection.GetName(), "U.T.M. grid zone 31 (3 degs E)");
  EXPECT_EQ(s.datum.GetType(), DATUM_WGS84);
  EXPECT_EQ(s.datum.GetNumber(), 2);
  EXPECT_EQ(s.datum.GetDirection(), 1);
  // The zone really is 31 north: 3 E on the equator is the false easting.
  double e = 0, n = 0;
  ASSERT_TRUE(s.datum.GetFromProjection()->GeographicalsToGridSimple(0, 3 * kToRad, &e, &n, nullptr, nullptr));
  EXPECT_NEAR(e, 500000, 1e-6);
  EXPECT_NEAR(n, 0, 1e-6);
}

// What one program saves the next reads: both sides' names and countries,
// the projections (a southern zone, a zone of the other hemisphere) and the
// datum's type, number, direction and file name.
TEST_F(DatumSettingsTest, SavedSetUpLoadsBack) {
  struct Names {
    std::string fromSpheroid, fromCountry, fromProjection, fromProjectionCountry;
    std::string toSpheroid, toCountry, toProjection, toProjectionCountry;
    double toAxis = 0;
    bool operator==(const Names&) const = default;
  };
  const auto names = [](Frame& f) {
    return Names{f.datum.GetName(),        f.datum.GetCountry(),  f.datum.GetFromProjection()->GetName(),
                 f.datum.GetFromProjection()->GetCountry(),       f.toSpheroid.GetName(),
                 f.toSpheroid.GetCountry(), f.toProjection.GetName(), f.toProjection.GetCountry(),
                 f.toSpheroid.GetSemiMajorAxis()};
  };
  Names saved;
  {
    Frame s;
    ASSERT_TRUE(s.datum.SetDatum(DATUM_WGS84, 3, -1));
    ASSERT_EQ(s.datum.GetFromProjection()->SetUTM(30, 0), 1);
    ASSERT_EQ(s.toProjection.SetUTM(33, 1), 1);
    s.datum.SetFileName("Survey");
    s.datum.SaveSettings();
    saved = names(s);
  }
  Frame s;
  s.datum.LoadSettings();
  EXPECT_EQ(s.datum.GetType(), DATUM_WGS84);
  EXPECT_EQ(s.datum.GetNumber(), 3);
  EXPECT_EQ(s.datum.GetDirection(), -1);
  EXPECT_EQ(s.datum.GetFileName(), "Survey");
  EXPECT_TRUE(names(s) == saved);
  EXPECT_EQ(s.datum.GetFromProjection()->GetName(), CProjection::GetUTMZoneName(30));
  EXPECT_EQ(s.toProjection.GetName(), CProjection::GetUTMZoneName(33));
  EXPECT_NE(s.toProjection.GetCountry(), "North of Equator");
  EXPECT_NE(saved.fromSpheroid, saved.toSpheroid);
}

TEST_F(DatumSettingsTest, TypeZeroCopiesTheFromSpheroid) {
  ASSERT_TRUE(CSettings::WriteInt("Settings", "Datum Type", 0));
  CSpheroid airy;
  ASSERT_TRUE(airy.SetSpheroid(3));
  airy.SaveSettings("(From)");
  Frame s;
  ASSERT_TRUE(s.toSpheroid.SetSpheroid(0));
  s.datum.LoadSettings();
  EXPECT_EQ(s.datum.GetType(), DATUM_NONE);
  EXPECT_EQ(s.toSpheroid.GetName(), s.datum.GetName());
  EXPECT_EQ(s.toSpheroid.GetSemiMajorAxis(), s.datum.GetSemiMajorAxis());
  EXPECT_EQ(s.toSpheroid.GetInverseFlattening(), s.datum.GetInverseFlattening());
  EXPECT_NE(s.toSpheroid.GetSemiMajorAxis(), 6378137.0);
}

// Forward then back returns the start within the datum's accuracy (a
// Helmert row, a point of each hemisphere); with no to projection the to
// spheroid carries the point.
TEST_F(DatumSettingsTest, TransformPointForwardAndBackReturnsTheStart) {
  for (const bool projection : {true, false}) {
    Frame s;
    if (!projection) s.datum.SetTo(&s.toSpheroid, nullptr);
    ASSERT_TRUE(CSettings::WriteInt("Settings", "Datum Number", 3));
    s.datum.LoadSettings();
    for (const auto& [lat, lon] : {std::pair{51.5, -1.25}, std::pair{-33.9, 151.2}}) {
      double phi = lat * kToRad, lambda = lon * kToRad, h = 10;
      ASSERT_TRUE(s.datum.TransformPoint(phi, lambda, &h, 1));
      EXPECT_GT(std::fabs(phi - lat * kToRad) + std::fabs(lambda - lon * kToRad), 1e-7) << "the datum moves it";
      ASSERT_TRUE(s.datum.TransformPoint(phi, lambda, &h, -1));
      EXPECT_NEAR(phi / kToRad, lat, 1e-8) << projection;
      EXPECT_NEAR(lambda / kToRad, lon, 1e-8) << projection;
      EXPECT_NEAR(h, 10, 1e-3) << projection;
    }
  }
}

// A loaded grid gets no new loader; the one that failed is tried again.
TEST_F(DatumSettingsTest, SecondStartLeavesALoadedGridAlone) {
  const std::string global = GetGlobalDataPath();
  const std::string bytes = GridFiles::NTv2File({{"ONLY", "NONE", 144000, 151200, 252000, 262800, 1800, 1800,
                                                  [](int, int) { return std::vector<float>{1, 2, 0, 0}; }}});
  Platform::Fs::AtomicWrite(std::filesystem::path(global) / kNTv2FileName, bytes);
  Frame s;
  EXPECT_EQ(s.datum.StartGridLoaders(), 2);
  for (int i = 0; i < 500 && (s.datum.IsNTv2Loading() || s.datum.IsOsgbLoading()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(s.datum.IsNTv2Loading());
  ASSERT_TRUE(s.datum.GetNTv2Grid().IsLoaded());
  EXPECT_FALSE(s.datum.GetOsgbGrid().IsLoaded());
  const void* loader = s.datum.GetNTv2Grid().Loader();
  EXPECT_EQ(s.datum.StartGridLoaders(), 1);
  EXPECT_EQ(s.datum.GetNTv2Grid().Loader(), loader);
  EXPECT_TRUE(s.datum.GetNTv2Grid().IsLoaded());
}

}  // namespace
