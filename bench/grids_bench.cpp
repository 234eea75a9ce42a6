// The shift grids: the British grid loaded from a full-size published text
// (876,951 lines) and from the node file that load writes; Debian's Swiss
// NTv2 grid (CHENYX06.gsb) loaded, and a million Forward and Inverse calls
// on it, next to PROJ's cs2cs with +nadgrids on the same points and grid in
// the same run, its answers checked against the grid's.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/peer_check.h"
#include "geodetic/ntv2_grid.h"
#include "geodetic/osgb_grid.h"
#include "grid_files.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPoints = 1000000;
// Used to go to radians for the grid and back to degrees for the files, so both directions share
// one factor.
constexpr double kToRad = 0.017453292519943;
const fs::path kSwissGrid = "/usr/share/proj/CHENYX06.gsb";

// Units differ between the vectors: lat and lon are in degrees, shiftedLat and shiftedLon in
// radians as Forward returns them. Both text files hold degrees, longitude first.
struct Setup {
  QTemporaryDir folder;
  std::string osgbFolder, ntv2Folder, geographicFile, shiftedFile;
  std::vector<double> lat, lon, shiftedLat, shiftedLon;
  CNTv2Grid swiss;

  Setup() {
    setenv("SUITE_COMMON_DATA", folder.path().toStdString().c_str(), 1);
    // The trailing slash matters, because file names are appended to the folder by plain
    // concatenation.
    osgbFolder = folder.filePath("osgb/").toStdString();
    fs::create_directories(osgbFolder);
    Platform::Fs::AtomicWrite(osgbFolder + "OSTN02_OSGM02_GB.txt", GridFiles::OsgbFullText());
    // Without the Swiss grid the set-up ends here, with the British files ready and ntv2Folder,
    // the file paths and the vectors empty. The NTv2 benchmarks test for that emptiness and skip
    // themselves.
    if (!fs::exists(kSwissGrid)) return;
    ntv2Folder = folder.filePath("ntv2/").toStdString();
    fs::create_directories(ntv2Folder);
    // The loader is given a folder and no file name, so the grid is linked there under this name
    // without copying it.
    fs::create_symlink(kSwissGrid, ntv2Folder + "NTV2_0.GSB");
    // This copy serves the lookups; the load benchmark fills grids of its own.
    swiss.LoadBytes(Platform::Fs::ReadAll(kSwissGrid));
    // A fixed seed, so repeated runs with the same standard library use the same points.
    std::mt19937 random(74);
    std::uniform_real_distribution<double> lonD(5.6, 11.0), latD(45.5, 48.0);
    geographicFile = folder.filePath("geographic.txt").toStdString();
    shiftedFile = folder.filePath("shifted.txt").toStdString();
    FILE* g = std::fopen(geographicFile.c_str(), "w");
    FILE* s = std::fopen(shiftedFile.c_str(), "w");
    for (int i = 0; i < kPoints; ++i) {
      lat.push_back(latD(random));
      lon.push_back(lonD(random));
      double phi = 0, lambda = 0;
      swiss.Forward(lat.back() * kToRad, lon.back() * kToRad, &phi, &lambda);
      shiftedLat.push_back(phi);
      shiftedLon.push_back(lambda);
      // Ten decimals keep the rounding of the input near 5e-11 degrees, far below the 1e-8 allowed
      // when the answers are checked.
      std::fprintf(g, "%.10f %.10f\n", lon.back(), lat.back());
      std::fprintf(s, "%.10f %.10f\n", lambda / kToRad, phi / kToRad);
    }
    // Closing flushes the buffered lines, which cs2cs must find complete when it opens the files.
    std::fclose(g);
    std::fclose(s);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// Times a load from start to finish. Each iteration has a new grid, so nothing loaded earlier is
// reused, and the wait on the flag keeps grid and flag alive while the loader uses them.
template <typename Grid, typename Start>
void LoadOnThread(benchmark::State& state, const std::string& folder, Start start) {
  for (auto _ : state) {
    Grid grid;
    std::atomic<bool> running{false};
    // The wait below ends as soon as the flag is false, and it begins false, so it relies on start
    // having raised it before returning. The progress argument is spelled out because a default
    // argument is not available through a function pointer.
    start(grid, folder, &running, GridLoadProgress{});
    while (running) std::this_thread::yield();
    if (!grid.IsLoaded()) state.SkipWithError("the grid did not load");
  }
}

void BM_OsgbLoadText(benchmark::State& state) {
  const std::string folder = Shared().osgbFolder;
  for (auto _ : state) {
    state.PauseTiming();
    // Loading the text writes the node file, so from the second iteration on it would be there to
    // load instead. Removing it with the clock stopped makes every iteration read the text.
    fs::remove(folder + "OSTN02_OSGM02_GB.bin");
    state.ResumeTiming();
    COsgbGrid grid;
    std::atomic<bool> running{false};
    StartOsgbLoader(grid, folder, &running);
    while (running) std::this_thread::yield();
    if (!grid.IsLoaded()) state.SkipWithError("the grid did not load");
  }
  state.SetItemsProcessed(state.iterations() * kOsgbNodes);
}

void BM_OsgbLoadNodeFile(benchmark::State& state) {
  // The node file may not exist yet, for instance when a filter runs this benchmark alone. One
  // load of the text, outside the timed loop, then creates it.
  if (!fs::exists(Shared().osgbFolder + "OSTN02_OSGM02_GB.bin")) {
    COsgbGrid grid;
    std::atomic<bool> running{false};
    StartOsgbLoader(grid, Shared().osgbFolder, &running);
    while (running) std::this_thread::yield();
  }
  LoadOnThread<COsgbGrid>(state, Shared().osgbFolder, StartOsgbLoader);
}

void BM_NTv2LoadSwissGrid(benchmark::State& state) {
  if (Shared().ntv2Folder.empty()) return state.SkipWithError("no CHENYX06.gsb (proj-data)");
  LoadOnThread<CNTv2Grid>(state, Shared().ntv2Folder, StartNTv2Loader);
}

// A million lookups through `call` (the grid, the point's index) on the Swiss grid.
template <typename Call>
void Lookups(benchmark::State& state, Call call) {
  // The shared set-up is checked before any indexing, as its vectors are empty when the Swiss grid
  // is not installed.
  Setup& s = Shared();
  if (s.lat.empty()) return state.SkipWithError("no CHENYX06.gsb (proj-data)");
  double sum = 0;
  for (auto _ : state) {
    // Adding up the returned values makes every lookup count towards a result the compiler has to
    // keep.
    for (int i = 0; i < kPoints; ++i) sum += call(s, i);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_NTv2Forward(benchmark::State& state) {
  Lookups(state, [](const Setup& s, int i) {
    double phi = 0, lambda = 0;
    s.swiss.Forward(s.lat[i] * kToRad, s.lon[i] * kToRad, &phi, &lambda);
    return phi;
  });
}

void BM_NTv2Inverse(benchmark::State& state) {
  Lookups(state, [](const Setup& s, int i) {
    double phi = 0, lambda = 0;
    // The shifted points are already in radians, so unlike the forward case no conversion is
    // included in the time.
    s.swiss.Inverse(s.shiftedLat[i], s.shiftedLon[i], &phi, &lambda);
    return phi;
  });
}

// Runs cs2cs over a whole file on each iteration, then compares the first output line with first,
// given as longitude and latitude in degrees.
void RunCs2cs(benchmark::State& state, const std::string& direction, const std::string& input,
             const std::vector<double>& first) {
  if (input.empty()) return state.SkipWithError("no CHENYX06.gsb (proj-data)");
  // The network is turned off so that PROJ can only use local grids. The grid belongs to the
  // source side, before +to, so a plain run applies the shift and -I takes it off again.
  const std::string command = "PROJ_NETWORK=OFF cs2cs -f %.10f " + direction +
                              " +proj=longlat +ellps=bessel +nadgrids=" + kSwissGrid.string() +
                              " +no_defs +to +proj=longlat +ellps=GRS80 +towgs84=0,0,0 +no_defs";
  const std::string output = Shared().folder.filePath("cs2cs-output.txt").toStdString();
  for (auto _ : state) BenchPeer::Run("cs2cs", command, input, output);
  BenchPeer::CheckColumns("cs2cs", output, kPoints, first, 1e-8);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Cs2csNTv2Forward(benchmark::State& state) {
  const Setup& s = Shared();
  // This has to come before the call below, whose arguments read element 0 of vectors that may be
  // empty.
  if (s.lat.empty()) return state.SkipWithError("no CHENYX06.gsb (proj-data)");
  // Converted to degrees and put longitude first, to match cs2cs's columns.
  RunCs2cs(state, "", s.geographicFile, {s.shiftedLon[0] / kToRad, s.shiftedLat[0] / kToRad});
}
void BM_Cs2csNTv2Inverse(benchmark::State& state) {
  const Setup& s = Shared();
  if (s.lat.empty()) return state.SkipWithError("no CHENYX06.gsb (proj-data)");
  // The input is the grid's own forward result, so the expected answer is the original point,
  // already in degrees.
  RunCs2cs(state, "-I", s.shiftedFile, {s.lon[0], s.lat[0]});
}

}  // namespace

// The full text is read on every pass, so the count is fixed at three; the faster loads and
// lookups below leave it to the library.
BENCHMARK(BM_OsgbLoadText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OsgbLoadNodeFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NTv2LoadSwissGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NTv2Forward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NTv2Inverse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cs2csNTv2Forward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csNTv2Inverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
