// AIS targets on the chart: 1,000 targets in the real decoder library (each
// entered by a position report), drawn over the demo chart on a 1,920 x 1,080
// picture with their names, once letting the application's window events run
// after every target as the program does and once with a pump that does nothing;
// next to the library's own cost, 1,000 bare GetAisTarget fetches, and the
// same fetches read into the program's record.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo_chart_view.h"
#include "overlay_scenes.h"
#include "oravel/binding/oravel_binding.h"
#include "oravel/draw_target.h"
#include "outside/communications/binding/communications_binding.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/ports/comm.h"
#include "velkar/targets/ais_targets.h"

namespace {

constexpr int kTargets = BenchScenes::kAisTargets;

struct BenchChart : DemoChartView {
  BenchChart() : DemoChartView(1920, 1080) {}
  bool ready = false;
};

BenchChart* g_chart = nullptr;

BenchChart& Setup() {
  static BenchChart* b = g_chart = [] {
    auto* c = new BenchChart;
    if (!c->Open()) return c;

    // A grid of targets over the chart's main plan.
    const bool entered = BenchScenes::AddAisTargets();
    Comm::S().settings.AISLabels = 1;
    Targets::SetActiveAisTarget(3);
    c->ready = entered;
    return c;
  }();
  return *b;
}

void Counters(benchmark::State& state) {
  state.counters["targets"] = Communications::GetNoAisTargets();
  state.counters["per_target_us"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kTargets,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DrawAllAisTargets1000WithEvents(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.ready) return state.SkipWithError("the chart or the decoder is not ready");
  Targets::AisH().ProcessEvents = nullptr;  // the application's event loop
  for (auto _ : state) Targets::DrawAllAisTargets(&c.dc);
  Counters(state);
}
BENCHMARK(BM_DrawAllAisTargets1000WithEvents)->Unit(benchmark::kMillisecond);

void BM_DrawAllAisTargets1000WithoutEvents(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.ready) return state.SkipWithError("the chart or the decoder is not ready");
  Targets::AisH().ProcessEvents = [] {};
  for (auto _ : state) Targets::DrawAllAisTargets(&c.dc);
  Targets::AisH().ProcessEvents = nullptr;
  Counters(state);
}
BENCHMARK(BM_DrawAllAisTargets1000WithoutEvents)->Unit(benchmark::kMillisecond);

// The same drawing without the names: what the symbols and the placing cost.
void BM_DrawAllAisTargets1000WithoutLabels(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.ready) return state.SkipWithError("the chart or the decoder is not ready");
  Targets::AisH().ProcessEvents = [] {};
  Comm::S().settings.AISLabels = 0;
  for (auto _ : state) Targets::DrawAllAisTargets(&c.dc);
  Comm::S().settings.AISLabels = 1;
  Targets::AisH().ProcessEvents = nullptr;
  Counters(state);
}
BENCHMARK(BM_DrawAllAisTargets1000WithoutLabels)->Unit(benchmark::kMillisecond);

void BM_GetAisTarget1000Bare(benchmark::State& state) {
  if (!Setup().ready) return state.SkipWithError("the chart or the decoder is not ready");
  Communications::AisRecordBlock block{};
  for (auto _ : state)
    for (int i = 0; i < kTargets; ++i) benchmark::DoNotOptimize(Communications::GetAisTarget(i, block));
  Counters(state);
}
BENCHMARK(BM_GetAisTarget1000Bare)->Unit(benchmark::kMicrosecond);

void BM_FetchAisTarget1000IntoTheRecord(benchmark::State& state) {
  if (!Setup().ready) return state.SkipWithError("the chart or the decoder is not ready");
  Targets::AisTargetRecord record;
  for (auto _ : state)
    for (int i = 0; i < kTargets; ++i) benchmark::DoNotOptimize(Targets::FetchAisTarget(i, record));
  Counters(state);
}
BENCHMARK(BM_FetchAisTarget1000IntoTheRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The chart's folder goes with it; the window before the application.
  Communications::ClearAis();
  delete g_chart;
  return 0;
}
