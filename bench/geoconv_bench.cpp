// geoconv and PROJ's cs2cs as whole programs on the same million-line file
// in the same run (output to /dev/null): UTM zone 31 forward and inverse,
// and forward from E.D. 50 through the datum's Helmert shift. Items per
// second compare the two processes end to end, reading and writing included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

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

void RunCommand(benchmark::State& state, const std::string& program, const std::string& input) {
  const std::string command = program + " < '" + input + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

const std::string kGeoconv = std::string("'") + GEOCONV_PATH + "' --type 1 --index 31";
const std::string kCs2cs = "cs2cs -f %.4f +proj=longlat +datum=WGS84 +no_defs +to +proj=utm +zone=31 +datum=WGS84";
const std::string kCs2csEd50 =
    "cs2cs -f %.4f +proj=longlat +ellps=intl +towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2 +no_defs +to +proj=utm "
    "+zone=31 +datum=WGS84";

void BM_GeoconvUtmForward(benchmark::State& state) { RunCommand(state, kGeoconv, Shared().geographicFile); }
void BM_Cs2csUtmForward(benchmark::State& state) { RunCommand(state, kCs2cs, Shared().geographicFile); }
void BM_GeoconvUtmInverse(benchmark::State& state) {
  RunCommand(state, kGeoconv + " --inverse", Shared().gridFile);
}
void BM_Cs2csUtmInverse(benchmark::State& state) { RunCommand(state, kCs2cs + " -I", Shared().gridFile); }
void BM_GeoconvEd50Forward(benchmark::State& state) {
  RunCommand(state, kGeoconv + " --from-datum 1,2,-1", Shared().geographicFile);
}
void BM_Cs2csEd50Forward(benchmark::State& state) { RunCommand(state, kCs2csEd50, Shared().geographicFile); }

}  // namespace

BENCHMARK(BM_GeoconvUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GeoconvUtmInverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csUtmInverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GeoconvEd50Forward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csEd50Forward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
