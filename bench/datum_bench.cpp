// A million datum transformations, Helmert with Transverse Mercator on both
// sides: UTM zone 31 north on WGS 84 to the same zone on International
// (the "UKOOA Recommended" E.D. 50 row), grid to grid. Beside it, PROJ's cct
// with the equivalent pipeline on the same points in the same run, its
// answers checked against the library's.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/peer_check.h"
#include "geodetic/datum.h"

namespace {

constexpr int kPoints = 1000000;

struct Setup {
  QTemporaryDir folder;
  std::string input, output;
  std::vector<double> E, N;
  Setup() {
    setenv("SUITE_COMMON_DATA", folder.path().toStdString().c_str(), 1);
    std::mt19937 random(75);
    std::uniform_real_distribution<double> e(300000, 700000), n(4000000, 7000000);
    input = folder.filePath("grid.txt").toStdString();
    output = folder.filePath("cct-output.txt").toStdString();
    FILE* f = std::fopen(input.c_str(), "w");
    for (int i = 0; i < kPoints; ++i) {
      E.push_back(e(random));
      N.push_back(n(random));
      std::fprintf(f, "%.4f %.4f\n", E.back(), N.back());
    }
    std::fclose(f);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// WGS 84 UTM 31 north to the E.D. 50 row's UTM 31 north.
struct Transform {
  CSpheroid toSpheroid;
  CProjection toProjection;
  CDatum datum;
  CCoords a, b;
  Transform() {
    datum.SetTo(&toSpheroid, &toProjection);
    datum.SetDatum(DATUM_WGS84, 2, 1);
    datum.GetFromProjection()->SetUTM(31, 0);
    toProjection.SetUTM(31, 0);
    a.SetProjection(datum.GetFromProjection());
    b.SetProjection(&toProjection);
  }
  void operator()(double e, double n) {
    a.SetGrid(e, n, 0);
    datum.Transform(&a, &b, 1);
  }
};

void BM_HelmertTransformUtm(benchmark::State& state) {
  Setup& s = Shared();
  Transform transform;
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      transform(s.E[static_cast<size_t>(i)], s.N[static_cast<size_t>(i)]);
      sum += transform.b.GetEasting();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// cct reads "x y" with the height and time fixed (-z 0 -t 0).
void BM_CctPipeline(benchmark::State& state) {
  Setup& s = Shared();
  const std::string command =
      "cct -d 4 -z 0 -t 0 +proj=pipeline +step +inv +proj=utm +zone=31 +ellps=WGS84 +step +proj=cart +ellps=WGS84 "
      "+step +proj=helmert +x=89.5 +y=93.8 +z=123.1 +rz=0.156 +s=-1.2 +convention=position_vector "
      "+step +inv +proj=cart +ellps=intl +step +proj=utm +zone=31 +ellps=intl";
  for (auto _ : state) BenchPeer::Run("cct", command, s.input, s.output);
  Transform transform;
  transform(s.E[0], s.N[0]);
  BenchPeer::CheckColumns("cct", s.output, kPoints, {transform.b.GetEasting(), transform.b.GetNorthing()}, 1e-3);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(BM_HelmertTransformUtm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CctPipeline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
