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

constexpr int kTargets = 1000;

// A position report (message type 1) as the sentence a transponder sends.
class Bits {
 public:
  void Put(int64_t value, int length) {
    for (int i = length - 1; i >= 0; --i) m_bits.push_back(static_cast<char>((value >> i) & 1));
  }
  std::string Sentence() const {
    std::string payload;
    for (std::size_t i = 0; i + 6 <= m_bits.size(); i += 6) {
      int v = 0;
      for (std::size_t k = 0; k < 6; ++k) v = (v << 1) | m_bits[i + k];
      payload.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    const std::string body = "AIVDM,1,1,,A," + payload + ",0";
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "!" + body + tail;
  }

 private:
  std::vector<char> m_bits;
};

std::string PositionReport(uint32_t mmsi, double lat, double lon, int heading, int speedTenths,
                           int courseTenths) {
  Bits b;
  b.Put(1, 6);
  b.Put(0, 2);
  b.Put(mmsi, 30);
  b.Put(0, 4);                                        // under way using engine
  b.Put(0, 8);                                        // turn
  b.Put(speedTenths, 10);
  b.Put(1, 1);                                        // high accuracy
  b.Put(static_cast<int64_t>(lon * 600000.0) & 0xFFFFFFF, 28);
  b.Put(static_cast<int64_t>(lat * 600000.0) & 0x7FFFFFF, 27);
  b.Put(courseTenths, 12);
  b.Put(heading, 9);
  b.Put(30, 6);                                       // second
  b.Put(0, 2 + 3 + 1 + 19);                           // manoeuvre, spare, RAIM, radio
  return b.Sentence();
}

struct BenchChart : DemoChartView {
  BenchChart() : DemoChartView(1920, 1080) {}
  bool ready = false;
};

BenchChart* g_chart = nullptr;

BenchChart& Setup() {
  static BenchChart* b = g_chart = [] {
    auto* c = new BenchChart;
    if (!c->Open()) return c;

    // A grid of targets over the chart's main plan: nine in ten with a
    // heading (hulls), the rest at rest without one (circles).
    Communications::ClearAis();
    for (int i = 0; i < kTargets; ++i) {
      OravelGeoPosition g{};
      Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{200 + (i % 40) * 50, 200 + (i / 40) * 60});
      const bool moving = i % 10 != 0;
      Communications::DecodeAIS(PositionReport(244000000u + static_cast<uint32_t>(i), g.latitude / 3600.0,
                                               g.longitude / 3600.0, moving ? (i * 7) % 360 : 511,
                                               moving ? 85 : 0, moving ? (i * 7) % 3600 : 3600));
    }
    Comm::S().settings.AISLabels = 1;
    Targets::SetActiveAisTarget(3);
    c->ready = Communications::GetNoAisTargets() == kTargets;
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
