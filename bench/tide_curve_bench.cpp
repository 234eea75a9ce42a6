// The tide engine's high and low waters for one port-year (a height every
// minute: 525,601 for a 365-day year), next to the harmonic library's sum of
// the same four constituents at the same instants, summed at each instant and
// as one series.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/qt_bench_main.h"
#include "bench/scratch_folder.h"
#include "common/clock_functions.h"
#include "sennix/harmonic_model.h"
#include "sennix/prediction.h"
#include "tide/engine/np159.h"
#include "tools/tidekit/tidekit.h"

namespace {

// The year is both written to the scratch data and loaded by the engine, so the two calls must go
// on sharing this constant.
constexpr int kYear = 2026;

// Built once, on the first call, and shared by the benchmarks below, so writing and loading the
// year stay outside their timed loops. The order matters: HOME points to the scratch folder before
// the data path is asked for, and the year is written before LoadYear runs.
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
    // Each pass starts from an empty list; the last pass's result stays in place for the counter
    // after the loop.
    port->m_HiLow.clear();
    engine.ComputeCurve(port);
    benchmark::DoNotOptimize(port->m_HiLow.data());
  }
  state.counters["turning points"] = static_cast<double>(port->m_HiLow.size());
}
BENCHMARK(BM_ComputeCurvePortYear)->Unit(benchmark::kMillisecond);

// The library's model holding the kit port's constants.
Sennix::HarmonicModel& KitPortModel() {
  const TideKit::KitPort& kit = TideKit::Ports()[1];
  Sennix::HarmonicModel& model = Sennix::Model();
  model.header.n = TideKit::kConstituents;
  model.header.numbers.assign(TideKit::ConstituentNumbers().begin(), TideKit::ConstituentNumbers().end());
  // Fresh entries on each call, so a second benchmark starts from the same constants. Index c
  // pairs a constituent's amplitude in v[0] with its Greenwich value in v[1].
  model.site.constituents.assign(TideKit::kConstituents, {});
  for (int c = 0; c < TideKit::kConstituents; ++c) {
    model.site.constituents[c].v[0] = kit.amplitude[c];
    model.site.constituents[c].v[1] = kit.greenwich[c];
  }
  return model;
}

void BM_HarmonicLibrarySumPortYear(benchmark::State& state) {
  CNP159& engine = Engine();
  Sennix::HarmonicModel& model = KitPortModel();
  for (auto _ : state) {
    double sum = 0;
    // Both ends count: 365 days of 1,440 minutes give 525,600 steps and 525,601 heights. The date
    // conversion of each instant is part of the time measured.
    for (double t = engine.m_YearStart; t <= engine.m_YearEnd; t += 60) {
      int day = 0, year = 0, dayOfMonth = 0;
      double seconds = 0;
      SecondsToDate(t, &day, &year, &seconds);
      model.request.month = MonthOfDayOfYear(day, year, &dayOfMonth);
      model.request.day = dayOfMonth;
      model.request.year = year;
      // Rounds to the nearest minute, since a cast alone cuts off: 3599.9999 s becomes 60, thus
      // 01:00, not 00:59.
      const int minutes = static_cast<int>(seconds / 60 + 0.5);
      model.request.hour = minutes / 60;
      model.request.minute = minutes % 60;
      sum += Sennix::PredictHeight(model);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_HarmonicLibrarySumPortYear)->Unit(benchmark::kMillisecond);

// The same minutes as one series of the library.
void BM_HarmonicLibrarySeriesPortYear(benchmark::State& state) {
  CNP159& engine = Engine();
  Sennix::HarmonicModel& model = KitPortModel();
  int day = 0, year = 0, dayOfMonth = 0;
  double seconds = 0;
  SecondsToDate(engine.m_YearStart, &day, &year, &seconds);
  const int month = MonthOfDayOfYear(day, year, &dayOfMonth);
  const int minutes = static_cast<int>(seconds / 60 + 0.5);
  // The added one is the height at the year's end: 31,536,000 s / 60 + 1 = 525,601.
  const int count = static_cast<int>((engine.m_YearEnd - engine.m_YearStart) / 60) + 1;
  std::vector<double> heights(static_cast<size_t>(count));
  for (auto _ : state) {
    // The start was converted once, before the loop; setting it again makes each pass begin at the
    // same instant, whatever the request held before.
    Sennix::Request& r = model.request;
    r.year = year, r.month = month, r.day = dayOfMonth, r.hour = minutes / 60, r.minute = minutes % 60;
    r.second = 0;
    Sennix::PredictSeries(model, Sennix::kHeight, 0, count, 1, heights.data(), nullptr, nullptr, nullptr,
                          nullptr);
    benchmark::DoNotOptimize(heights.data());
  }
}
BENCHMARK(BM_HarmonicLibrarySeriesPortYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
