// One paint of a 1920 x 1080 tide view over the tide kit's year: with the
// heights computed again (a new port, start or span) and with the heights
// kept (a timer tick, the pointer moving), beside filling the same QImage.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdlib>

#include "bench/qt_bench_main.h"
#include "bench/scratch_folder.h"
#include "common/clock_functions.h"
#include "tide/engine/np159.h"
#include "tide/tide_view.h"
#include "tools/tidekit/tidekit.h"

namespace {

constexpr int kYear = 2026;

struct Fixture {
  BenchSupport::ScratchFolder home{"tide-view-bench"};
  std::unique_ptr<CNP159> engine;
  std::unique_ptr<CTideView> view;
  Fixture() {
    setenv("HOME", home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.path / "data").c_str(), 1);
    TideKit::WriteYear(GetTideDataPath(), kYear, nullptr);
    engine = std::make_unique<CNP159>();
    engine->LoadYear(kYear);
    engine->SelectPort(1);
    view = std::make_unique<CTideView>();
    view->resize(1920, 1080);
    view->SetData(engine.get(), nullptr);
  }
};

Fixture& F() {
  static Fixture* fixture = new Fixture;
  return *fixture;
}

void BM_PaintHeightsComputed(benchmark::State& state) {
  CTideView& view = *F().view;
  for (auto _ : state) {
    view.InvalidateHeights();
    view.OnDraw();
    benchmark::DoNotOptimize(view.Bitmap().constBits());
  }
  state.counters["heights"] = static_cast<double>(view.Heights().size());
}
BENCHMARK(BM_PaintHeightsComputed)->Unit(benchmark::kMillisecond);

void BM_PaintHeightsKept(benchmark::State& state) {
  CTideView& view = *F().view;
  view.OnDraw();
  for (auto _ : state) {
    view.OnDraw();
    benchmark::DoNotOptimize(view.Bitmap().constBits());
  }
}
BENCHMARK(BM_PaintHeightsKept)->Unit(benchmark::kMillisecond);

void BM_FillSameImage(benchmark::State& state) {
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::black);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_FillSameImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv, [] { F().view.reset(); }); }
