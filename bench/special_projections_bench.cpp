// A million conversions each way with the oblique stereographic ("Levant
// Oblique"), the RSO ("R.S.O." "Borneo") and the 1927 Transverse Mercator
// tables ("Alabama (East)"), next to PROJ's cct running the same operation on
// the same points (from a file, output to a file) in the same run. cct's
// answers are checked: a line for every point and the first point as the
// library's.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/peer_check.h"
#include "bench/projected_points.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"

namespace {

constexpr int kPoints = 1000000;
constexpr double kToRad = 3.141592653589793 / 180;

struct Case {
  int type, index;
  double west, east, south, north;
  const char* cct;  // PROJ's operation on the same spheroid
};

const Case kCases[] = {
    {PROJ_STEREOGRAPHIC, 0, 36.5, 41.8, 31.5, 36.9,
     "+proj=stere +lat_0=34.2 +lon_0=39.15 +k=0.9995341 +x_0=0 +y_0=0 +a=6378249.2 +rf=293.465"},
    {PROJ_RSO, 0, 109.31, 119.61, 0.85, 7.67,
     "+proj=omerc +no_uoff +lat_0=4 +lonc=115 +alpha=53.3158204722222 +gamma=53.1301023611111 +k=0.99984 +x_0=0 "
     "+y_0=0 +a=6377298.555679764 +b=6356097.549953267"},
    {PROJ_STATE_PLANE, 0, -86.7, -84.9, 31.0, 35.0, "+init=nad27:101"},
};

struct Points : ProjectedPoints {
  CSpheroid spheroid;
  std::unique_ptr<CProjection> projection;
  std::string output;

  Points(const Case& c, const QTemporaryDir& folder) : output(folder.filePath(QString::number(c.type) + "-cct.txt").toStdString()) {
    projection = std::make_unique<CProjection>();
    projection->SetSpheroid(&spheroid);
    projection->SetProjection(c.index, c.type, 0);
    Make(*projection, static_cast<unsigned>(c.type), kPoints, c.west, c.east, c.south, c.north,
         folder.filePath(QString::number(c.type)).toStdString());
  }
};

Points& Shared(int which) {
  static QTemporaryDir* folder = [] {
    auto* f = new QTemporaryDir;
    // The library's data folder goes to the temporary folder, not the user's.
    setenv("SUITE_COMMON_DATA", f->path().toStdString().c_str(), 1);
    return f;
  }();
  static std::unique_ptr<Points> points[std::size(kCases)];
  if (!points[which]) points[which] = std::make_unique<Points>(kCases[which], *folder);
  return *points[which];
}

void Forward(benchmark::State& state, int which) {
  Points& p = Shared(which);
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

void Inverse(benchmark::State& state, int which) {
  Points& p = Shared(which);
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

// cct reads "x y" with the height and time fixed (-z 0 -t 0): without them
// it takes a two-column line for an error and prints that.
void Cct(benchmark::State& state, int which, bool inverse) {
  Points& p = Shared(which);
  const std::string command = std::string("cct -z 0 -t 0 ") + (inverse ? "-d 10 -I " : "-d 4 ") + kCases[which].cct;
  for (auto _ : state) BenchPeer::Run("cct", command, inverse ? p.gridFile : p.geographicFile, p.output);
  if (inverse)
    BenchPeer::CheckColumns("cct", p.output, kPoints, {p.lon[0], p.lat[0]}, 1e-8);
  else
    BenchPeer::CheckColumns("cct", p.output, kPoints, {p.E[0], p.N[0]}, 1e-3);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

#define SPECIAL_BENCH(name, which)                                                                         \
  BENCHMARK_CAPTURE(Forward, name, which)->Unit(benchmark::kMillisecond)->UseRealTime();                  \
  BENCHMARK_CAPTURE(Inverse, name, which)->Unit(benchmark::kMillisecond)->UseRealTime();                  \
  BENCHMARK_CAPTURE(Cct, name##_forward, which, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2); \
  BENCHMARK_CAPTURE(Cct, name##_inverse, which, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

SPECIAL_BENCH(oblique_stereographic, 0)
SPECIAL_BENCH(rso_borneo, 1)
SPECIAL_BENCH(tm_tables_alabama_east, 2)

BENCHMARK_MAIN();
