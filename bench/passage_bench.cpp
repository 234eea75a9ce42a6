// Tidal stream requests on the demo region's model: one GetTideStream
// through the real stand-in library (region choice, selection, the bound
// call and the harmonic sum), beside the harmonic library's DoPrediction
// alone at the same points and moments. A best-departure search makes about
// 10,000 such requests.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sennix/harmonic_model.h"
#include "sennix/sennix.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/foundation/globals.h"
#include "velkar/passage/tide_stream.h"

namespace {

// A folder under $TMPDIR removed when the program ends.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "passage-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
};

struct DemoRegion {
  ScratchFolder scratch;
  std::string model;
  DemoRegion() {
    std::filesystem::create_directories(scratch.path / "dat");
    model = ChartKit::WriteTidalRegion((scratch.path / "Dat").string(), 1, ChartKit::DemoTidalGrid());
    Globals::S().ProgramDatFolder = scratch.path / "dat";
    Globals::S().ChartDatFolder = scratch.path / "Dat";
    TideStream::InitTideStream();
  }
};

DemoRegion& Region() {
  static DemoRegion region;
  return region;
}

// Points along the demo channel (degrees) and the moment, stepping as a
// passage does: a tenth of a mile and about a minute at a time.
struct Request {
  double lat, lon, when;
};
std::vector<Request> Requests() {
  std::vector<Request> out;
  for (int i = 0; i < 100; ++i)
    out.push_back({54.849 - 0.0001 * i, 4.56 + 0.0013 * i, 46000.5 + i / 1440.0});
  return out;
}

void BM_GetTideStream(benchmark::State& state) {
  Region();
  const std::vector<Request> requests = Requests();
  if (TideStream::GetTideStreamRegionCount() != 1) state.SkipWithError("the stand-in library is not there");
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const Request& r = requests[i++ % requests.size()];
    TideStream::SetTideStreamTime(r.when);
    float rate = 0, set = 0;
    found += TideStream::GetTideStream({r.lon * 3600, r.lat * 3600}, rate, set);
    benchmark::DoNotOptimize(rate);
  }
  if (found != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a request found no stream");
}
BENCHMARK(BM_GetTideStream);

void BM_HarmonicPredictionAlone(benchmark::State& state) {
  Sennix::LoadHarmonicsFile(Region().model);
  const std::vector<Request> requests = Requests();
  std::size_t i = 0;
  for (auto _ : state) {
    const Request& r = requests[i++ % requests.size()];
    const TideStream::DateParts t = TideStream::SplitDate(r.when);
    double lat = r.lat, lon = r.lon, h = 0, e = 0, n = 0, speed = 0, direction = 0;
    benchmark::DoNotOptimize(DoPrediction(2, 1, &lat, &lon, t.day, t.month, t.year, t.hour, t.minute, t.second,
                                          0.0, 0.0, &h, &e, &n, &speed, &direction));
    benchmark::DoNotOptimize(speed);
  }
}
BENCHMARK(BM_HarmonicPredictionAlone);

}  // namespace

BENCHMARK_MAIN();
