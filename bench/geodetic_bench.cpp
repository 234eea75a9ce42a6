// A million UTM zone 30 conversions each way through the Geodetic library,
// and PROJ's cs2cs converting the same points (from a file, output to
// /dev/null) measured in the same run. Items per second compare the two.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/projected_points.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"

namespace {

constexpr int kPoints = 1000000;
constexpr double kToRad = 3.141592653589793 / 180;

struct Points : ProjectedPoints {
  QTemporaryDir folder;
  CSpheroid spheroid;
  CProjection* projection = nullptr;

  Points() {
    // The library's data folder goes to the temporary folder, not the user's.
    setenv("SUITE_COMMON_DATA", folder.path().toStdString().c_str(), 1);
    projection = new CProjection;
    projection->SetSpheroid(&spheroid);
    projection->SetUTM(30, 0);
    Make(*projection, 31, kPoints, -6, 0, 0, 80, folder.filePath("utm30").toStdString());
  }
};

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
      p.projection->GeographicalsToGridSimple(p.lat[i] * kToRad, p.lon[i] * kToRad, &e, &n, &c, &k);
      sum += e;
    }
  }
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

void RunCs2cs(benchmark::State& state, const std::string& options, const std::string& input) {
  const std::string command = "cs2cs -f %.4f " + options + " < '" + input + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cs2cs failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

const char* const kUtm30 = "+proj=longlat +datum=WGS84 +no_defs +to +proj=utm +zone=30 +datum=WGS84 +units=m +no_defs";

void BM_Cs2csUtmForward(benchmark::State& state) { RunCs2cs(state, kUtm30, Shared().geographicFile); }
void BM_Cs2csUtmInverse(benchmark::State& state) { RunCs2cs(state, std::string("-I ") + kUtm30, Shared().gridFile); }

}  // namespace

BENCHMARK(BM_GeodeticUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GeodeticUtmInverse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cs2csUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csUtmInverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
