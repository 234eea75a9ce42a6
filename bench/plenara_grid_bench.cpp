// A background rebuild of the grid view at 1920 x 1080: 100,000 segments
// drawn by a custom draw callback through the view's clipped DrawLine, plus
// the grid; beside the same segments drawn straight with QPainter.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <random>
#include <vector>

#include "bench/qt_bench_main.h"
#include "platform/dc.h"
#include "plenara/grid_view.h"

namespace {

constexpr int kSegments = 100000;

struct Segment {
  double e1, n1, e2, n2;
};

// Segments around the centre (0, 0) spread over 1.5 times the view at
// 1:1000 (the view spans 600 x 340 m on a 1024 px / 320 mm screen), so
// some are clipped and some fall outside.
const std::vector<Segment>& Segments() {
  static const std::vector<Segment> segments = [] {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> e(-450, 450), n(-255, 255), d(-20, 20);
    std::vector<Segment> list;
    for (int i = 0; i < kSegments; ++i) {
      const double x = e(random), y = n(random);
      list.push_back({x, y, x + d(random), y + d(random)});
    }
    return list;
  }();
  return segments;
}

void BM_GridViewBackground(benchmark::State& state) {
  CGridView::SetDeviceMetrics(1024, 320);
  CGridView view;
  view.SetTrackMode(3);
  view.SetCentreScreen(0.5, 0.5);
  view.SetCustomDraw(nullptr, [](Platform::Dc* dc, CGridView* grid, void*) {
    dc->SetForeColour(0x00FFFF);
    for (const Segment& s : Segments()) grid->DrawLine(dc, s.e1, s.n1, s.e2, s.n2);
  });
  QImage window(1920, 1080, QImage::Format_RGB32);
  Platform::Dc dc(&window);
  for (auto _ : state) {
    view.SetRedraw();
    view.Draw(&dc, {0, 0, 1920, 1080});
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
  CGridView::SetDeviceMetrics(0, 0);
}
BENCHMARK(BM_GridViewBackground)->Unit(benchmark::kMillisecond);

// The same segments converted by hand and drawn with QPainter into one image.
void BM_QPainterSegments(benchmark::State& state) {
  QImage window(1920, 1080, QImage::Format_RGB32);
  const double k = 3.2;
  for (auto _ : state) {
    window.fill(Qt::black);
    QPainter painter(&window);
    painter.setPen(QColor(255, 255, 0));
    for (const Segment& s : Segments())
      painter.drawLine(QPointF(960 + k * s.e1, 540 - k * s.n1), QPointF(960 + k * s.e2, 540 - k * s.n2));
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_QPainterSegments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
