// A million UTM zone 30 conversions each way through the Geodetic library,
// and PROJ's cs2cs converting the same points (from a file, output to a
// file) measured in the same run. Items per second compare the two; cs2cs's
// answers are checked against the library's.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/peer_check.h"
#include "bench/projected_points.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"

namespace {

// The same count sizes the generated point files, the timed loops, the line check on cs2cs's
// output and the items per second, so all of these must change together.
constexpr int kPoints = 1000000;
constexpr double kToRad = 3.141592653589793 / 180;

// The points, the files and the projection that the four benchmarks share. E and N belong to lat
// and lon at the same index, so index 0 can serve as the expected answer for a program's first
// output line.
struct Points : ProjectedPoints {
  QTemporaryDir folder;
  CSpheroid spheroid;
  CProjection* projection = nullptr;

  Points() {
    // The library's data folder goes to the temporary folder, not the user's.
    setenv("SUITE_COMMON_DATA", folder.path().toStdString().c_str(), 1);
    // Created in the body and not as a plain member, so the variable set above is already in place
    // when CProjection's constructor runs. The object lives until the process ends.
    projection = new CProjection;
    projection->SetSpheroid(&spheroid);
    // Zone 30 starts at 30 * 6 - 186 = -6 degrees and ends at 0, which matches the -6 and 0 passed
    // to Make; another zone needs another range.
    projection->SetUTM(30, 0);
    Make(*projection, 31, kPoints, -6, 0, 0, 80, folder.filePath("utm30").toStdString());
  }
};

// The points are built on the first call. Every benchmark calls this before its timed loop, so the
// set-up is not measured.
Points& Shared() {
  static Points points;
  return points;
}

void BM_GeodeticUtmForward(benchmark::State& state) {
  Points& p = Shared();
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double e = 0, n = 0, c = 0, k = 0;
      // The stored points are in degrees and the library takes radians, so two multiplications per
      // point are part of the measured time.
      p.projection->GeographicalsToGridSimple(p.lat[i] * kToRad, p.lon[i] * kToRad, &e, &n, &c, &k);
      sum += e;
    }
  }
  // The running sum depends on each call's result; handing it over here keeps the compiler from
  // dropping the conversions as unused.
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_GeodeticUtmInverse(benchmark::State& state) {
  Points& p = Shared();
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double phi = 0, lambda = 0, c = 0, k = 0;
      p.projection->GridToGeographicals(p.E[i], p.N[i], phi, lambda, &c, &k);
      sum += phi;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

const char* const kUtm30 = "+proj=longlat +datum=WGS84 +no_defs +to +proj=utm +zone=30 +datum=WGS84 +units=m +no_defs";

void BM_Cs2csUtmForward(benchmark::State& state) {
  Points& p = Shared();
  const std::string output = p.folder.filePath("cs2cs-forward.txt").toStdString();
  for (auto _ : state) BenchPeer::Run("cs2cs", std::string("cs2cs -f %.4f ") + kUtm30, p.geographicFile, output);
  // Checked after the timed loop, so it costs no measured time. Four decimals round by at most
  // 0.00005, well inside the tolerance of 0.001.
  BenchPeer::CheckColumns("cs2cs", output, kPoints, {p.E[0], p.N[0]}, 1e-3);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Cs2csUtmInverse(benchmark::State& state) {
  Points& p = Shared();
  const std::string output = p.folder.filePath("cs2cs-inverse.txt").toStdString();
  for (auto _ : state) BenchPeer::Run("cs2cs", std::string("cs2cs -f %.10f -I ") + kUtm30, p.gridFile, output);
  // With -I the answer is longitude, then latitude, in degrees. A tolerance of 1e-8 degrees is
  // about a millimetre on the ground.
  BenchPeer::CheckColumns("cs2cs", output, kPoints, {p.lon[0], p.lat[0]}, 1e-8);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(BM_GeodeticUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GeodeticUtmInverse)->Unit(benchmark::kMillisecond)->UseRealTime();
// The work happens in another process, which this process's CPU time would not show, hence real
// time.
BENCHMARK(BM_Cs2csUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csUtmInverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
