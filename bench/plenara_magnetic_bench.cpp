// The declination of the grid library's geomagnetic model per call at degree
// 13 (the repository's IGRF table in the model file layout, synthesised for
// the date and a year later), beside the main program's magnetic variation
// per call (its own model files in the program's "dat" folder).
#include <benchmark/benchmark.h>

#include <QDate>

#include <vector>

#include "platform/fs.h"
#include "qt_bench_main.h"
#include "plenara/heading/magnetic_model.h"
#include "velkar/navcalc/mag_var.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

struct Point {
  double lat, lon;  // degrees
};
std::vector<Point> Points() {
  std::vector<Point> out;
  for (int i = 0; i < 64; ++i) out.push_back({-70.0 + 2.1 * i, -170.0 + 5.3 * i});
  return out;
}

void BM_PlenaraGetDeclination(benchmark::State& state) {
  Plenara::CMagneticModel model("BENCH");
  model.ReadModels(Plenara::IgrfTableToModelFile(Platform::Fs::ReadAll(IGRF_TABLE)));
  if (model.Models().empty() || model.Models().back().mainDegree != 13)
    return state.SkipWithError("the IGRF table did not give a degree 13 model");
  const std::vector<Point> points = Points();
  std::size_t i = 0;
  for (auto _ : state) {
    const Point& p = points[i++ % points.size()];
    benchmark::DoNotOptimize(model.GetDeclinationAt(2026.5, p.lat * kDegToRad, p.lon * kDegToRad, 0.0));
  }
}
BENCHMARK(BM_PlenaraGetDeclination);

void BM_VelkarMagVar(benchmark::State& state) {
  const std::vector<Point> points = Points();
  const QDate date(2026, 7, 2);
  float variation = 0;
  if (!MagVar::GetMagVar(GeoPosition{0, 0}, date, variation))
    return state.SkipWithError("the program's model files are not in bin/dat");
  std::size_t i = 0;
  for (auto _ : state) {
    const Point& p = points[i++ % points.size()];
    MagVar::GetMagVar(GeoPosition{p.lon * 3600, p.lat * 3600}, date, variation);
    benchmark::DoNotOptimize(variation);
  }
}
BENCHMARK(BM_VelkarMagVar);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
