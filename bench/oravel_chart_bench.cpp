// The chart engine's two costly paths, each next to a plain memory copy of
// the same number of bytes measured in the same run:
// - ReadChart of a 40 x 30-tile chart at full resolution (5,120 x 3,840 pixels);
// - RedrawChart of a 1,920 x 1,080 view at each pixel size.
#include <benchmark/benchmark.h>

#include "qt_bench_main.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "oravel/draw_target.h"
#include "oravel/oravel.h"
#include "tools/chartkit/chartkit.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 30;
// The tile counts set the image size, so the painted chart, the byte counts and the memcpy buffers
// change with them.
constexpr int kWidth = kColumns * 128;
constexpr int kHeight = kRows * 128;

// Holds what OpenChart and ReadChart are given on each run. The temporary folder deletes its files
// when destroyed, so it has to outlive every read of the chart.
struct BenchChart {
  QTemporaryDir folder;
  std::string header;
  std::string fullRaster;
  OravelChartTileLayout layout{};
  int headerLineLength = 0;
  std::unique_ptr<QWidget> window;
};

// A chart with sea, land, shallows, depth contours, lines and soundings-like
// specks, so tiles hold the mix of runs and repeats a real chart has.
BenchChart& Chart() {
  // Built on the first call, so painting and writing the chart happen once, before any timed loop.
  // It creates a QWidget, which needs a running Qt application, so it can't become a global built
  // before main.
  static BenchChart chart = [] {
    BenchChart c;
    ChartKit::ChartDescription recipe;
    recipe.number = "7777";
    recipe.image = ChartKit::MakeChartImage(kWidth, kHeight);
    ChartKit::PaintIndexed(recipe.image, [](QPainter& p) {
      p.fillRect(0, 0, kWidth, kHeight, ChartKit::Ink(ChartKit::SeaDeep));
      p.setPen(Qt::NoPen);
      p.setBrush(ChartKit::Ink(ChartKit::SeaShallow));
      // The multipliers and remainders scatter the shapes identically in every run: i = 6 gives x
      // = 5862 % 5120 = 742 and y = 3678.
      for (int i = 0; i < 40; ++i)
        p.drawEllipse(QPoint((i * 977) % kWidth, (i * 613) % kHeight), 300, 180);
      // Land goes on after the shallows, so it covers those beneath it.
      p.setBrush(ChartKit::Ink(ChartKit::Land));
      p.drawRect(0, 0, kWidth / 4, kHeight);
      p.drawEllipse(QPoint(kWidth * 2 / 3, kHeight / 3), 700, 500);
      // Without a brush the contours stay outlines; filled, each larger ellipse would paint over
      // the land and the smaller ones.
      p.setBrush(Qt::NoBrush);
      p.setPen(ChartKit::Ink(ChartKit::SeaContour));
      for (int r = 100; r < 2000; r += 150) p.drawEllipse(QPoint(kWidth * 2 / 3, kHeight / 3), r + 700, r + 500);
      p.setPen(ChartKit::Ink(ChartKit::Black));
      for (int x = 0; x < kWidth; x += 256) p.drawLine(x, 0, x, kHeight);
      for (int y = 0; y < kHeight; y += 256) p.drawLine(0, y, kWidth, y);
      // The largest product, 3999 * 104729, is about 419 million and fits an int; beyond i = 20505
      // it would overflow.
      for (int i = 0; i < 4000; ++i) p.drawRect((i * 7919) % kWidth, (i * 104729) % kHeight, 6, 9);
    });
    ChartKit::PlanDescription plan;
    plan.title = "Bench";
    ChartKit::ZoneDescription zone;
    zone.projection.reference = {50.0, -1.0};
    zone.projection.referencePixel = QPointF(kWidth / 2.0, kHeight / 2.0);
    ChartKit::LatLon nw = zone.projection.ToLatLon(QPointF(0, 0));
    ChartKit::LatLon se = zone.projection.ToLatLon(QPointF(kWidth - 1, kHeight - 1));
    // Corners run north-west, north-east, south-east, south-west, taken at the outermost pixels of
    // the image.
    zone.border = {nw, {nw.lat, se.lon}, se, {se.lat, nw.lon}};
    plan.zones.push_back(zone);
    recipe.plans.push_back(plan);
    ChartKit::WrittenChart w = ChartKit::WriteChart(recipe, c.folder.path().toStdString());
    c.header = w.headerPath;
    // Swaps the last three characters of the header's path, so this relies on a three-letter
    // extension.
    c.fullRaster = w.headerPath.substr(0, w.headerPath.size() - 3) + "CHR";
    c.layout = OravelChartTileLayout{0, static_cast<int16_t>(w.fullColumns),
                                     static_cast<int16_t>(w.fullRows),
                                     static_cast<int16_t>(w.lowColumns),
                                     static_cast<int16_t>(w.lowRows)};
    c.headerLineLength = w.headerLineLength;
    c.window = std::make_unique<QWidget>();
    // Same size as the target in BM_RedrawChart and the buffers in BM_MemcpyViewBytes; change them
    // together.
    c.window->resize(1920, 1080);
    return c;
  }();
  return chart;
}

// A failed open skips the read. The read here also comes before the timed loops, so the first one
// is never measured.
bool OpenBenchChart() {
  BenchChart& c = Chart();
  if (OpenChart(c.header.c_str(), &c.layout, static_cast<int16_t>(c.headerLineLength)) != 1) return false;
  return ReadChart(c.window.get(), nullptr, c.fullRaster.c_str(), 0) == 1;
}

void BM_ReadChartFull(benchmark::State& state) {
  BenchChart& c = Chart();
  if (!OpenBenchChart()) {
    state.SkipWithError("the bench chart does not open");
    return;
  }
  for (auto _ : state) {
    int16_t ok = ReadChart(c.window.get(), nullptr, c.fullRaster.c_str(), 0);
    benchmark::DoNotOptimize(ok);
  }
  // Counts one byte per pixel, 19,660,800 a read, the same as BM_MemcpyChartBytes copies.
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_ReadChartFull)->Unit(benchmark::kMillisecond);

void BM_MemcpyChartBytes(benchmark::State& state) {
  // Filling both buffers here touches their memory before timing starts.
  std::vector<uint8_t> from(size_t{kWidth} * kHeight, 7), to(size_t{kWidth} * kHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    // Makes the compiler treat the copied bytes as used, so it can't drop the copy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}
BENCHMARK(BM_MemcpyChartBytes)->Unit(benchmark::kMillisecond);

void BM_RedrawChart(benchmark::State& state) {
  const int pixelSize = static_cast<int>(state.range(0));
  BenchChart& c = Chart();
  if (!OpenBenchChart()) {
    state.SkipWithError("the bench chart does not open");
    return;
  }
  OravelSize size{};
  SetPixelSize(c.window.get(), &size, static_cast<int16_t>(pixelSize));
  QImage target(1920, 1080, QImage::Format_RGB32);
  OravelDc dc{&target, nullptr};
  // Centre the view on the chart (or on its middle when it is smaller).
  OravelDisplayPoint centre{size.width / 2, size.height / 2};
  // Of the sizes registered below, only 32 takes the first mode; 64 and up take the second.
  const int16_t mode = pixelSize < 33 ? ORAVEL_STRETCH_BLACKONWHITE : ORAVEL_STRETCH_COLORONCOLOR;
  for (auto _ : state) {
    RedrawChart(&dc, &centre, mode);
    benchmark::ClobberMemory();
  }
  // RGB32 holds four bytes a pixel, so a redraw counts as 8,294,400 bytes.
  state.SetBytesProcessed(state.iterations() * int64_t{1920} * 1080 * 4);
}
BENCHMARK(BM_RedrawChart)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_MemcpyViewBytes(benchmark::State& state) {
  std::vector<uint8_t> from(size_t{1920} * 1080 * 4, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}
BENCHMARK(BM_MemcpyViewBytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
