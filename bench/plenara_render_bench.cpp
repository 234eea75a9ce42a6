// A frame of the grid view's layers at 1920 x 1080: 1,000 target shapes
// (turned, filled) and 1,000 two-line symbol labels through the drawing
// helpers, beside the same turned polygons filled straight with QPainter
// and the same texts drawn straight with QPainter.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <random>
#include <vector>

#include "bench/qt_bench_main.h"
#include "platform/dc.h"
#include "plenara/render.h"

namespace {

// Times four ways of drawing a frame, two through the helpers on a Platform::Dc and two with plain
// QPainter, all over the one list that Objects makes. Each pass clears the frame first, so that
// cost is in all four figures. The QPainter pair sets up painter, pen, brush or font once before
// the timed loop, and only the drawing itself is repeated.
constexpr int kObjects = 1000;

struct Object {
  int x, y, shape;
  double heading;
};

// Made on the first call and then kept. The fixed seed gives the same objects in each run, so
// figures can be compared.
const std::vector<Object>& Objects() {
  static const std::vector<Object> objects = [] {
    std::mt19937 random(7);
    // Both ends are included, so centres stay inside the 1920 x 1080 frame, though shapes near an
    // edge are cut by it.
    std::uniform_int_distribution<int> x(0, 1919), y(0, 1079), shape(1, 6);
    std::uniform_real_distribution<double> heading(0, 2 * M_PI);
    std::vector<Object> list;
    for (int i = 0; i < kObjects; ++i) list.push_back({x(random), y(random), shape(random), heading(random)});
    return list;
  }();
  return objects;
}

void BM_HelpersTargetShapes(benchmark::State& state) {
  QImage frame(1920, 1080, QImage::Format_RGB32);
  Platform::Dc dc(&frame);
  for (auto _ : state) {
    frame.fill(Qt::black);
    const CPaletteSnapshot palette;  // as a paint holds it
    for (const Object& o : Objects())
      DrawTargetShape(&dc, o.shape, o.x, o.y, o.heading, 0, 1, 0x00FF00, -1, 1);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_HelpersTargetShapes)->Unit(benchmark::kMillisecond);

// The triangle, hull and arrow outlines turned by hand and filled by QPainter.
void BM_QPainterPolygons(benchmark::State& state) {
  QImage frame(1920, 1080, QImage::Format_RGB32);
  QPainter painter(&frame);
  painter.setPen(QColor(0, 255, 0));
  painter.setBrush(QColor(0, 255, 0));
  const int f = 21;
  // An arrow with its tip at (0, 21), y pointing forward. Integer division cuts 21 / 2 to 10 and
  // -21 / 2 to -10, so the shaft stays symmetrical.
  const std::vector<QPoint> shape = {{0, f}, {f, 0}, {f / 2, 0}, {f / 2, -f}, {-f / 2, -f}, {-f / 2, 0}, {-f, 0}};
  for (auto _ : state) {
    frame.fill(Qt::black);
    for (const Object& o : Objects()) {
      const double s = std::sin(o.heading), c = std::cos(o.heading);
      QPolygon polygon;
      // Turns clockwise from straight up; y is subtracted because image rows grow downwards. With
      // a heading of a quarter turn (s = 1, c about 0) the tip (0, 21) lands at (o.x + 21, o.y),
      // pointing right.
      for (const QPoint& p : shape)
        polygon << QPoint(o.x + static_cast<int>(p.y() * s + p.x() * c), o.y - static_cast<int>(p.y() * c - p.x() * s));
      painter.drawPolygon(polygon);
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_QPainterPolygons)->Unit(benchmark::kMillisecond);

void BM_HelpersSymbolLabels(benchmark::State& state) {
  QImage frame(1920, 1080, QImage::Format_RGB32);
  Platform::Dc dc(&frame);
  for (auto _ : state) {
    frame.fill(Qt::black);
    const CPaletteSnapshot palette;  // as a paint holds it
    for (const Object& o : Objects())
      DrawSymbolLabel(&dc, o.x, o.y, "Target\n12.3 kn", 0xFFFFFF, 1, 1, 400, 1, 0);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_HelpersSymbolLabels)->Unit(benchmark::kMillisecond);

void BM_QPainterTexts(benchmark::State& state) {
  QImage frame(1920, 1080, QImage::Format_RGB32);
  QPainter painter(&frame);
  QFont font("Verdana");
  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(Qt::white);
  for (auto _ : state) {
    frame.fill(Qt::black);
    for (const Object& o : Objects()) {
      // This form of drawText does not break lines, so the label's two lines are two calls, 16
      // pixels apart. The item count still takes them as one label.
      painter.drawText(o.x + 10, o.y, "Target");
      painter.drawText(o.x + 10, o.y + 16, "12.3 kn");
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_QPainterTexts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
