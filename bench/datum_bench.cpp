// A million datum transformations, Helmert with Transverse Mercator on both
// sides: UTM zone 31 north on WGS 84 to the same zone on International
// (the "UKOOA Recommended" E.D. 50 row), grid to grid. Beside it, PROJ's cct
// with the equivalent pipeline on the same points in the same run.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "geodetic/datum.h"

namespace {

constexpr int kPoints = 1000000;

struct Setup {
  QTemporaryDir folder;
  std::string input;
  std::vector<double> E, N;
  Setup() {
    setenv("SUITE_COMMON_DATA", folder.path().toStdString().c_str(), 1);
    std::mt19937 random(75);
    std::uniform_real_distribution<double> e(300000, 700000), n(4000000, 7000000);
    input = folder.filePath("grid.txt").toStdString();
    FILE* f = std::fopen(input.c_str(), "w");
    for (int i = 0; i < kPoints; ++i) {
      E.push_back(e(random));
      N.push_back(n(random));
      std::fprintf(f, "%.4f %.4f 0\n", E.back(), N.back());
    }
    std::fclose(f);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_HelmertTransformUtm(benchmark::State& state) {
  Setup& s = Shared();
  CSpheroid toSpheroid;
  CProjection toProjection;
  CDatum datum;
  datum.SetTo(&toSpheroid, &toProjection);
  datum.SetDatum(DATUM_WGS84, 2, 1);
  datum.GetFromProjection()->SetUTM(31, 0);
  toProjection.SetUTM(31, 0);
  CCoords a, b;
  a.SetProjection(datum.GetFromProjection());
  b.SetProjection(&toProjection);
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      a.SetGrid(s.E[static_cast<size_t>(i)], s.N[static_cast<size_t>(i)], 0);
      datum.Transform(&a, &b, 1);
      sum += b.GetEasting();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_CctPipeline(benchmark::State& state) {
  const std::string command =
      "cct -d 4 +proj=pipeline +step +inv +proj=utm +zone=31 +ellps=WGS84 +step +proj=cart +ellps=WGS84 "
      "+step +proj=helmert +x=89.5 +y=93.8 +z=123.1 +rz=0.156 +s=-1.2 +convention=position_vector "
      "+step +inv +proj=cart +ellps=intl +step +proj=utm +zone=31 +ellps=intl < '" +
      Shared().input + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cct failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(BM_HelmertTransformUtm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CctPipeline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
