// geoconv and PROJ's cs2cs as whole programs on the same million-line file
// in the same run (output to a file): UTM zone 31 forward and inverse, and
// forward from E.D. 50 through the datum's Helmert shift. Items per second
// compare the two processes end to end, reading and writing included. Each
// program's answers are checked: a line for every point, the first point as
// the library's (for E.D. 50, as geoconv's answer for that point alone).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/peer_check.h"
#include "bench/projected_points.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"

namespace {

constexpr int kPoints = 1000000;

struct Points : ProjectedPoints {
  QTemporaryDir folder;
  CSpheroid spheroid;
  CProjection projection;

  Points() {
    // The library's data folder goes to the temporary folder, not the user's.
    setenv("SUITE_COMMON_DATA", folder.path().toStdString().c_str(), 1);
    projection.SetSpheroid(&spheroid);
    projection.SetUTM(31, 0);
    Make(projection, 31, kPoints, 0, 6, 0, 80, folder.filePath("utm31").toStdString());
  }
};

Points& Shared() {
  static Points points;
  return points;
}

// What the checks expect of the first point's answer, and to which tolerance.
struct Expected {
  std::vector<double> values;
  double tolerance;
};

void RunCommand(benchmark::State& state, const std::string& name, const std::string& program,
                const std::string& input, const Expected& expected) {
  const std::string output = Shared().folder.filePath(QString::fromStdString(name) + ".txt").toStdString();
  for (auto _ : state) BenchPeer::Run(name, program, input, output);
  BenchPeer::CheckColumns(name, output, kPoints, expected.values, expected.tolerance);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

const std::string kGeoconv = std::string("'") + GEOCONV_PATH + "' --type 1 --index 31";
const std::string kUtm31 = "+proj=longlat +datum=WGS84 +no_defs +to +proj=utm +zone=31 +datum=WGS84";
const std::string kCs2csEd50 =
    "cs2cs -f %.4f +proj=longlat +ellps=intl +towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2 +no_defs +to +proj=utm "
    "+zone=31 +datum=WGS84";
const std::string kGeoconvEd50 = kGeoconv + " --from-datum 1,2,-1";

Expected Forward() { return {{Shared().E[0], Shared().N[0]}, 1e-3}; }
Expected Inverse() { return {{Shared().lon[0], Shared().lat[0]}, 1e-8}; }

// geoconv's answer for the first point alone, read as the bench reads it.
Expected Ed50Forward() {
  static const Expected expected = [] {
    Points& p = Shared();
    const std::string one = p.folder.filePath("ed50-one.txt").toStdString();
    const std::string output = p.folder.filePath("ed50-one-output.txt").toStdString();
    if (FILE* f = std::fopen(one.c_str(), "w")) {
      std::fprintf(f, "%.10f %.10f\n", p.lon[0], p.lat[0]);
      std::fclose(f);
    }
    BenchPeer::Run("geoconv", kGeoconvEd50, one, output);
    std::vector<double> values;
    const std::string text = BenchPeer::ReadText(output);
    if (!BenchPeer::ReadNumbers(text, 2, values)) BenchPeer::Fail("geoconv", "no answer: " + BenchPeer::FirstLine(text));
    return Expected{values, 1e-3};
  }();
  return expected;
}

void BM_GeoconvUtmForward(benchmark::State& state) {
  RunCommand(state, "geoconv", kGeoconv, Shared().geographicFile, Forward());
}
void BM_Cs2csUtmForward(benchmark::State& state) {
  RunCommand(state, "cs2cs", "cs2cs -f %.4f " + kUtm31, Shared().geographicFile, Forward());
}
void BM_GeoconvUtmInverse(benchmark::State& state) {
  RunCommand(state, "geoconv", kGeoconv + " --inverse", Shared().gridFile, Inverse());
}
void BM_Cs2csUtmInverse(benchmark::State& state) {
  RunCommand(state, "cs2cs", "cs2cs -f %.10f -I " + kUtm31, Shared().gridFile, Inverse());
}
void BM_GeoconvEd50Forward(benchmark::State& state) {
  RunCommand(state, "geoconv", kGeoconvEd50, Shared().geographicFile, Ed50Forward());
}
void BM_Cs2csEd50Forward(benchmark::State& state) {
  RunCommand(state, "cs2cs", kCs2csEd50, Shared().geographicFile, Ed50Forward());
}

}  // namespace

BENCHMARK(BM_GeoconvUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GeoconvUtmInverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csUtmInverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GeoconvEd50Forward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csEd50Forward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
