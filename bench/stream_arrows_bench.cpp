// The tidal stream arrows on a 1920 x 1080 chart picture of the demo chart at
// full resolution, through the real stand-in library and the demo region:
// - CalcTideStreamGrid, one recompute (as after each scroll while the arrows
//   are shown), with the number of sea samples it predicted for;
// - one prediction of the selected region at those samples, so that the
//   grid's cost can be set beside samples x one prediction;
// - DrawTideStreams, the kept grid drawn again by every redraw.
#include <benchmark/benchmark.h>

#include <vector>

#include "demo_chart_view.h"
#include "qt_bench_main.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/passage/stream_arrows.h"
#include "velkar/passage/stream_library.h"
#include "velkar/passage/tide_stream.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Scene : DemoChartView {
  Scene() : DemoChartView(kWidth, kHeight) {
    Globals::S().ProgramDatFolder = Globals::S().ChartFolder / "program";
    Globals::S().ChartDatFolder = Globals::S().ChartFolder / "Dat";
    TideStream::InitTideStream();
    if (TideStream::GetTideStreamRegionCount() != 1) error = "the stand-in library or the demo region is not there";
    if (error.empty() && Open()) ShowFullResolution(ChartPixelPoint{1265, 885});
    TideStream::S().StreamWindowTime = 46100.4;  // 19 March 2026, 09:36
    TideStream::S().TideStreamsShown = true;
  }
};

Scene* g_scene = nullptr;
Scene& TheScene() {
  static Scene* scene = g_scene = new Scene;
  return *scene;
}

// The sea samples of the last grid: the chart-datum positions of the cells
// that got an arrow.
std::vector<GeoPosition> SeaSamples() {
  std::vector<GeoPosition> out;
  const auto& grid = TideStream::S().StreamGrid;
  for (std::size_t i = 1; i < grid.size(); ++i)
    for (std::size_t j = 1; j < grid[i].size(); ++j)
      if (grid[i][j].Rate > 0) out.push_back(grid[i][j].position.chartDatum);
  return out;
}

void BM_CalcTideStreamGrid(benchmark::State& state) {
  Scene& scene = TheScene();
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  for (auto _ : state) TideStream::CalcTideStreamGrid(&scene.dc);
  state.counters["sea_samples"] = static_cast<double>(SeaSamples().size());
}
BENCHMARK(BM_CalcTideStreamGrid)->Unit(benchmark::kMillisecond);

void BM_OnePredictionAtTheSamples(benchmark::State& state) {
  Scene& scene = TheScene();
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  TideStream::CalcTideStreamGrid(&scene.dc);
  const std::vector<GeoPosition> samples = SeaSamples();
  if (samples.empty()) return state.SkipWithError("no sea samples");
  TideStream::SelectRegion(TideStream::S().StreamRegions[0]);
  const TideStream::DateParts when = TideStream::SplitDate(TideStream::S().StreamWindowTime);
  std::size_t i = 0;
  for (auto _ : state) {
    float rate = 0, set = 0;
    benchmark::DoNotOptimize(TideStream::PredictStream(samples[i++ % samples.size()], when, rate, set));
  }
}
BENCHMARK(BM_OnePredictionAtTheSamples)->Unit(benchmark::kMicrosecond);

void BM_DrawTideStreams(benchmark::State& state) {
  Scene& scene = TheScene();
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  TideStream::CalcTideStreamGrid(&scene.dc);
  for (auto _ : state) TideStream::DrawTideStreams(&scene.dc);
}
BENCHMARK(BM_DrawTideStreams)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] { delete g_scene; });
}
