// Routes over the demo chart's 1920 x 1080 full-resolution view, as every
// mouse move redraws them while a route is entered (mouse mode 3): 200
// routes of 500 points each spread over the view, every point with its
// symbol and every tenth with its name, five of the routes ending in a great
// circle of about 3,000 NM, the last route being entered with its rubber
// band; beside QPainter drawing the same legs as plain polylines on the same
// image. Aim: DrawRoutes under 20 ms; on this machine it took about 1,000 ms
// (the symbols' three transfers about half of it, the 10,000 names a third,
// the rhumb lines a fifth); with each symbol in one pass, the names kept as
// images and the unlabelled legs drawn from their plan pieces, 165 to 200 ms
// under load, beside 80 to 95 ms for the polylines; with one-pixel lines
// written into the image, 92 to 99 ms at load 13 to 17 beside 80 to 90 ms
// (the symbols and the names most of what is left); with the painter's state
// held for the whole drawing (its writable area asked once, not per line and
// symbol), the symbol rows read without per-row look-ups, each name looked up
// once and the plans' outline boxes taken once, 55 to 60 ms at load 25 to 30,
// about the polylines' time (the symbols' pixels, bound by memory, a fifth
// of what is left; the name look-ups, the lines and the name images the rest).
// Profiled again in a steady run (61 to 83 ms at load 8 to 14): the
// symbols' masked transfers 28 %, the kept name images laid by the painter
// 16 %, the one-pixel lines 14 %, the names' table look-ups 9 %, the
// points' screen mapping (a division and a rounding each) 6 %, the loop
// itself 8 % and the legs' plan pieces (clip, outline boxes, rhumb lines)
// about 7 %. The points and legs are already placed in their records, so
// keeping placings between calls could spare at most those 7 %; the pixels
// of the first three alone take more than the aim. Laying the name images
// with our own source-over writer (identical to the painter's, four and
// eight pixels at a time) took as long as the painter: that part is bound
// by memory, not by the painter's set-up.
//
// Since only the route being entered changes from one mouse move to the
// next, the picture the other routes leave is kept with everything it was
// drawn from and put back while all of it is the same: 7 to 9 ms at load 1
// to 4 (comparing the 199 routes' records with their kept copy about a
// quarter of it, comparing and copying the 8 MB pictures most of the rest),
// beside 53 to 61 ms for drawing every route, which a scroll or zoom step
// still takes; keeping adds 3 to 8 ms to such a step (the records compared,
// the pictures compared and copied twice). On an idle machine: 4.5 ms kept,
// 41 to 43 ms with every route drawn, 46 to 49 ms when the chart under the
// routes changes, 40 to 41 ms for the polylines.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPolygon>

#include <cstring>
#include <vector>

#include "demo_chart_view.h"
#include "overlay_scenes.h"
#include "qt_bench_main.h"

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/routes/route_draw.h"
#include "velkar/routes/route_table.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
const ChartPixelPoint kCentre{1265, 885};

DemoChartView* g_scene = nullptr;
std::vector<QPolygon> g_polylines;  // the legs on the view, route by route

DemoChartView& TheScene() {
  static DemoChartView* scene = g_scene = [] {
    auto* s = new DemoChartView(kWidth, kHeight);
    if (!s->Open() || !s->ShowFullResolution(kCentre)) return s;
    g_polylines = BenchScenes::AddRoutes(kCentre, kWidth, kHeight);
    // The last route is being entered, its rubber band to the view's centre.
    auto& st = Routes::S();
    st.RouteBeingEntered = BenchScenes::kRoutes;
    st.RubberBandEnd = BenchScenes::PlacedAt(kCentre.x, kCentre.y);
    ChartMouse::SetMouseMode(ChartMouse::kModeRouteEntry);
    return s;
  }();
  return *scene;
}

// Each mouse move redraws the chart under the routes: the chart picture is
// put back before each call, outside the timing.
void DrawOnChart(benchmark::State& state, bool keep, bool chartMoves = false) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  Routes::SetKeepRoutesPicture(keep);
  const QImage chart = s.image.copy();
  // Once untimed: the first drawing of a run also loads the font and makes
  // the names' text images (about half a second), which would otherwise
  // make the first iteration the whole measurement.
  Routes::DrawRoutes(&s.dc);
  std::memcpy(s.image.bits(), chart.constBits(), static_cast<std::size_t>(chart.sizeInBytes()));
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(s.image.bits(), chart.constBits(), static_cast<std::size_t>(chart.sizeInBytes()));
    // A chart that changes under the routes: one pixel near the bottom.
    if (chartMoves) s.image.setPixel(kWidth / 2, kHeight - 2, qRgb(step++ % 2 ? 255 : 0, 0, 0));
    state.ResumeTiming();
    Routes::DrawRoutes(&s.dc);
    benchmark::DoNotOptimize(s.image.constBits());
  }
  std::memcpy(s.image.bits(), chart.constBits(), static_cast<std::size_t>(chart.sizeInBytes()));
  Routes::SetKeepRoutesPicture(true);
}

void BM_DrawRoutes(benchmark::State& state) {
  DrawOnChart(state, true);
  state.SetLabel("200 routes of 500 points, 5 long great circles, one entered");
}
BENCHMARK(BM_DrawRoutes)->Unit(benchmark::kMillisecond);

void BM_DrawRoutesNothingKept(benchmark::State& state) {
  DrawOnChart(state, false);
  state.SetLabel("the same, every route drawn (a scroll or zoom step)");
}
BENCHMARK(BM_DrawRoutesNothingKept)->Unit(benchmark::kMillisecond);

void BM_DrawRoutesChartChanged(benchmark::State& state) {
  DrawOnChart(state, true, true);
  state.SetLabel("kept, but the chart under the routes changes on every call");
}
BENCHMARK(BM_DrawRoutesChartChanged)->Unit(benchmark::kMillisecond);

void BM_PlainPolylines(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) {
    QPainter painter(&s.image);
    for (std::size_t r = 0; r < g_polylines.size(); ++r) {
      painter.setPen(QPen(QColor(Qt::blue), r + 1 == g_polylines.size() ? 2 : 1));
      painter.drawPolyline(g_polylines[r]);
    }
    painter.end();
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.SetLabel("the same legs as QPainter polylines");
}
BENCHMARK(BM_PlainPolylines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] { delete g_scene; });
}
