// NADCON state (HPGN) regions: the first lookup of a point in the last of the
// 46 regions, which loads every region pair before it, then a million
// lookups in that region once it is held. Beside them, PROJ's cs2cs with
// +nadgrids on the NTv2 twin of the same grid, the same points, in the same
// run: one point (start-up and grid open), then the million, its answers
// checked against the library's.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/peer_check.h"
#include "common/data_folders.h"
#include "geodetic/datum.h"
#include "grid_files.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPoints = 1000000;

// Region i: 80 x 60 nodes, 0.0125 degrees apart, from 110W and 20 + i
// degrees north, so that each band of latitude holds one region only.
GridFiles::NadconGrid Region(int i) {
  return {80, 60, -110.f, 0.0125f, static_cast<float>(20 + i), 0.0125f,
          [i](int c, int r) { return 0.01 * i + 0.002 * c - 0.003 * r + 1e-5 * r * c; },
          [i](int c, int r) { return -0.02 * i + 0.001 * c + 0.004 * r - 2e-5 * r * c; }};
}

struct Setup {
  QTemporaryDir folder;
  GridFiles::NadconGrid last;
  std::string twin, onePoint, points;
  std::vector<double> lat, lon;

  Setup() {
    setenv("SUITE_COMMON_DATA", folder.path().toStdString().c_str(), 1);
    const fs::path global = GetGlobalDataPath();
    const auto regions = CDatum::HpgnRegions();
    for (size_t i = 0; i < regions.size(); ++i) {
      const GridFiles::NadconGrid g = Region(static_cast<int>(i));
      Platform::Fs::AtomicWrite(global / (std::string(regions[i].name) + ".las"), GridFiles::NadconFile(g, true));
      Platform::Fs::AtomicWrite(global / (std::string(regions[i].name) + ".los"), GridFiles::NadconFile(g, false));
    }
    last = Region(static_cast<int>(regions.size()) - 1);
    twin = folder.filePath("twin.gsb").toStdString();
    Platform::Fs::AtomicWrite(twin, GridFiles::NTv2Twin(last));
    std::mt19937 random(76);
    std::uniform_real_distribution<double> lonD(-109.99, -109.02), latD(last.ymin + 0.01, last.ymin + 0.73);
    onePoint = folder.filePath("one.txt").toStdString();
    points = folder.filePath("points.txt").toStdString();
    FILE* f = std::fopen(points.c_str(), "w");
    for (int i = 0; i < kPoints; ++i) {
      lat.push_back(latD(random));
      lon.push_back(lonD(random));
      std::fprintf(f, "%.10f %.10f 0\n", lon.back(), lat.back());
    }
    std::fclose(f);
    f = std::fopen(onePoint.c_str(), "w");
    std::fprintf(f, "%.10f %.10f 0\n", lon[0], lat[0]);
    std::fclose(f);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_FirstLookupInLastHpgnRegion(benchmark::State& state) {
  Setup& s = Shared();
  CDatum datum;
  NadconRecord& record = datum.GetNadconRecord(1);
  double outLat = 0, outLon = 0;
  for (auto _ : state) {
    CDatum::ClearNadconRecord(record);
    if (!datum.NadconForward(s.lat[0], s.lon[0], outLat, outLon, record, 2)) state.SkipWithError("not found");
    benchmark::DoNotOptimize(outLat);
  }
  if (record.regionName != CDatum::HpgnRegions().back().name) state.SkipWithError("another region was found");
}

void BM_LookupsInHeldRegion(benchmark::State& state) {
  Setup& s = Shared();
  CDatum datum;
  NadconRecord& record = datum.GetNadconRecord(1);
  double outLat = 0, outLon = 0, sum = 0;
  int misses = 0;
  if (!datum.FindHpgnRegion(s.lat[0], s.lon[0], record)) state.SkipWithError("not found");
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      if (!datum.NadconForward(s.lat[static_cast<size_t>(i)], s.lon[static_cast<size_t>(i)], outLat, outLon, record, 2))
        ++misses;
      sum += outLat;
    }
  }
  if (misses) state.SkipWithError("a point fell outside the region");
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void Cs2cs(benchmark::State& state, const std::string& input, int count) {
  Setup& s = Shared();
  const std::string command = "PROJ_NETWORK=OFF cs2cs -f %.10f +proj=longlat +ellps=GRS80 +nadgrids=" + s.twin +
                              " +no_defs +to +proj=longlat +ellps=GRS80 +towgs84=0,0,0 +no_defs";
  const std::string output = s.folder.filePath("cs2cs-output.txt").toStdString();
  for (auto _ : state) BenchPeer::Run("cs2cs", command, input, output);
  // The peer must shift the point through the twin grid as the library does,
  // not report it outside its grid ("*").
  CDatum datum;
  double lat = 0, lon = 0;
  if (!datum.NadconForward(s.lat[0], s.lon[0], lat, lon, datum.GetNadconRecord(1), 2))
    BenchPeer::Fail("nadcon_bench", "the library finds no region for the first point");
  BenchPeer::CheckColumns("cs2cs", output, static_cast<size_t>(count), {lon, lat}, 1e-8);
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_Cs2csOnePoint(benchmark::State& state) { Cs2cs(state, Shared().onePoint, 1); }
void BM_Cs2csMillionPoints(benchmark::State& state) { Cs2cs(state, Shared().points, kPoints); }

}  // namespace

BENCHMARK(BM_FirstLookupInLastHpgnRegion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookupsInHeldRegion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cs2csOnePoint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Cs2csMillionPoints)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
