// The tide engine's high and low waters for one port-year (a height every
// minute: 525,601 for a 365-day year), next to the harmonic library's sum of
// the same four constituents at the same instants.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/qt_bench_main.h"
#include "bench/scratch_folder.h"
#include "common/clock_functions.h"
#include "sennix/harmonic_model.h"
#include "sennix/prediction.h"
#include "tide/engine/np159.h"
#include "tools/tidekit/tidekit.h"

namespace {

constexpr int kYear = 2026;

CNP159& Engine() {
  static BenchSupport::ScratchFolder home("tide-bench");
  static CNP159* engine = [] {
    setenv("HOME", home.path.c_str(), 1);
    TideKit::WriteYear(GetTideDataPath(), kYear, nullptr);
    auto* e = new CNP159;
    e->LoadYear(kYear);
    return e;
  }();
  return *engine;
}

void BM_ComputeCurvePortYear(benchmark::State& state) {
  CNP159& engine = Engine();
  int index = 0;
  CTidalPort* port = engine.FindPort("9002", index);
  if (!port) {
    state.SkipWithError("no kit port");
    return;
  }
  for (auto _ : state) {
    port->m_HiLow.clear();
    engine.ComputeCurve(port);
    benchmark::DoNotOptimize(port->m_HiLow.data());
  }
  state.counters["turning points"] = static_cast<double>(port->m_HiLow.size());
}
BENCHMARK(BM_ComputeCurvePortYear)->Unit(benchmark::kMillisecond);

void BM_HarmonicLibrarySumPortYear(benchmark::State& state) {
  CNP159& engine = Engine();
  const TideKit::KitPort& kit = TideKit::Ports()[1];
  Sennix::HarmonicModel& model = Sennix::Model();
  model.header.n = TideKit::kConstituents;
  model.header.numbers.assign(TideKit::ConstituentNumbers().begin(), TideKit::ConstituentNumbers().end());
  model.site.constituents.assign(TideKit::kConstituents, {});
  for (int c = 0; c < TideKit::kConstituents; ++c) {
    model.site.constituents[c].v[0] = kit.amplitude[c];
    model.site.constituents[c].v[1] = kit.greenwich[c];
  }
  for (auto _ : state) {
    double sum = 0;
    for (double t = engine.m_YearStart; t <= engine.m_YearEnd; t += 60) {
      int day = 0, year = 0, dayOfMonth = 0;
      double seconds = 0;
      SecondsToDate(t, &day, &year, &seconds);
      model.request.month = MonthOfDayOfYear(day, year, &dayOfMonth);
      model.request.day = dayOfMonth;
      model.request.year = year;
      const int minutes = static_cast<int>(seconds / 60 + 0.5);
      model.request.hour = minutes / 60;
      model.request.minute = minutes % 60;
      sum += Sennix::PredictHeight(model);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_HarmonicLibrarySumPortYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
