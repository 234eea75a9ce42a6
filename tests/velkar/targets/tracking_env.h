// The fixture of the tracking file tests: a main data folder of its own, the
// manual clock at a fixed start, the tracked-vessel table at its start-up
// state, and helpers that write the tracking file as the remote tracking
// program writes it.
#pragma once

#include <QDate>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "velkar/foundation/globals.h"
#include "velkar/targets/tracked_vessels.h"

// Days since 1899-12-30 of a date and time.
inline double Serial(int y, int mo, int d, int h, int mi, int s) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, mo, d))) + (h * 3600 + mi * 60 + s) / 86400.0;
}

class TrackingEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Targets::ResetTracking();
    Globals::S().ChartDataFolder = MakeDir("charts");
    Clock().Set(QDateTime(QDate(2004, 11, 16), QTime(9, 0), QTimeZone::utc()));
  }
  void TearDown() override {
    Targets::ResetTracking();
    Globals::Reset();
    TestEnv::TearDown();
  }

  static std::string Fixture(const std::string& name) {
    return Platform::Fs::ReadAll(std::filesystem::path(TEST_SOURCE_DIR) / "../../fixtures/tracking" / name);
  }
  // One block as the writer writes it (seven CR LF lines).
  static std::string Block(const std::string& name, double lat, double lon, double speed, double heading,
                           const std::string& dateTime) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "VESSEL ID: %s\r\nLatitude: %.8lf\r\nLongitude: %.8lf\r\nSpeed: %.2lf\r\n"
                  "Heading: %.2lf\r\nDate/Time: %s\r\nUpdate Code: 1100000000\r\n",
                  name.c_str(), lat, lon, speed, heading, dateTime.c_str());
    return text;
  }
  // Writes the tracking file (below the main data folder, `relative` spelt
  // as given) in place, as the writer does.
  std::filesystem::path WriteTracking(const std::string& bytes,
                                      const std::string& relative = "FileData/Tracking.dat") {
    const auto path = Globals::S().ChartDataFolder / relative;
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  double Now() const { return Platform::GetClock().Now(); }

  static Targets::TrackedVesselRecord& V(int index) {
    return Targets::Tracking().Vessels[static_cast<std::size_t>(index)];
  }
  // The names of the table's slots up to the highest index ("" for a free one).
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i <= Targets::Tracking().HighestTracked; ++i) names.push_back(V(i).VesselID);
    return names;
  }
};
