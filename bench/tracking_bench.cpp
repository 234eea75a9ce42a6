// The tracking file on the main timer's tick: the tick with 100 vessels in
// DR mode and an unchanged file, next to one stat of the file (the floor the
// tick cannot go below); and a reading of a 100-vessel file into an empty
// table, next to reading its bytes.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <QDate>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/fs.h"
#include "velkar/foundation/globals.h"
#include "velkar/targets/tracked_vessels.h"

namespace {

// A folder holding FileData/Tracking.dat with 100 vessels as the remote
// tracking program writes them.
struct TrackingFolder {
  QTemporaryDir dir;
  std::filesystem::path file;
  TrackingFolder() {
    const std::filesystem::path root = dir.path().toStdString();
    std::filesystem::create_directories(root / "FileData");
    std::string text;
    for (int i = 0; i < 100; ++i) {
      char block[512];
      std::snprintf(block, sizeof block,
                    "VESSEL ID: VESSEL %03d\r\nLatitude: %.8f\r\nLongitude: %.8f\r\nSpeed: 8.50\r\n"
                    "Heading: 123.00\r\nDate/Time: 15/11/2004 10:%02d:00\r\nUpdate Code: 1100000000\r\n",
                    i, 50.0 + i / 100.0, -1.0 - i / 50.0, i % 60);
      text += block;
    }
    file = root / "FileData" / "Tracking.dat";
    Platform::Fs::AtomicWrite(file, text);
    Globals::S().ChartDataFolder = root;
  }
};

void BM_TickWithUnchangedFile(benchmark::State& state) {
  TrackingFolder folder;
  Targets::ResetTracking();
  Targets::ReadTrackingFile();
  // Every vessel in DR mode with two reports.
  for (int i = 0; i < 100; ++i) {
    auto& v = Targets::Tracking().Vessels[static_cast<std::size_t>(i)];
    v.ReportCount = 2;
    v.DRSpeed = 8.5F;
    v.DRCourse = 123.0F;
    v.DRMode = -1;
  }
  for (auto _ : state) Targets::ReadTrackingFile();
  benchmark::DoNotOptimize(Targets::Tracking().Vessels[99].Position.wgs84.lat);
}
BENCHMARK(BM_TickWithUnchangedFile);

void BM_StatOfTheFile(benchmark::State& state) {
  TrackingFolder folder;
  struct stat st {};
  for (auto _ : state) benchmark::DoNotOptimize(::stat(folder.file.c_str(), &st));
}
BENCHMARK(BM_StatOfTheFile);

void BM_ReadHundredVesselFile(benchmark::State& state) {
  TrackingFolder folder;
  for (auto _ : state) {
    Targets::ResetTracking();
    Targets::ReadTrackingFile();
  }
  if (Targets::Tracking().HighestTracked != 99) state.SkipWithError("the file was not read whole");
}
BENCHMARK(BM_ReadHundredVesselFile);

void BM_ReadBytesOfTheFile(benchmark::State& state) {
  TrackingFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Fs::ReadAll(folder.file));
}
BENCHMARK(BM_ReadBytesOfTheFile);

}  // namespace

BENCHMARK_MAIN();
