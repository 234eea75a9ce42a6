// Navigation lines on a chart of twelve plans (the whole chart and eleven
// insets, 4,800 by 3,600 NM at 0.5 pixel per NM): a great circle of about
// 10,800 NM from the chart's centre to near its antipode, drawn on a
// 1,024 x 768 picture, printed through no-op engine calls, and hit-tested.
// Every step is dead-reckoned, placed on all twelve plans and cut at each
// plan's border.
#include <benchmark/benchmark.h>

#include "qt_bench_main.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "demo_chart_view.h"
#include "oravel/draw_target.h"
#include "platform/dc.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"

namespace {

// Chart 4000 with eleven inset plans in a grid, so that a long line crosses
// every plan.
void WriteGridChart(const std::string& root) {
  std::vector<std::string> titles;
  for (int i = 0; i < 12; ++i) titles.push_back("Plan " + std::to_string(i));
  ChartKit::ChartDescription d = ChartKit::SampleChart("4000", 2400, 1800, titles, 0.5);
  const ChartKit::Projection& p = d.plans[0].zones[0].projection;
  for (int i = 1; i < 12; ++i) {
    const int col = (i - 1) % 4, row = (i - 1) / 4;
    const int x0 = 100 + col * 560, y0 = 100 + row * 560;
    const ChartKit::LatLon a = p.ToLatLon(QPointF(x0, y0));
    const ChartKit::LatLon e = p.ToLatLon(QPointF(x0 + 450, y0 + 450));
    d.plans[static_cast<std::size_t>(i)].zones[0].border = {a, {a.lat, e.lon}, e, {e.lat, a.lon}};
  }
  const ChartKit::WrittenChart written = ChartKit::WriteChart(d, root);
  ChartKit::WriteCatalogue({{d, written}}, root);
}

struct BenchChart : DemoChartView {
  BenchChart() : DemoChartView(1024, 768, WriteGridChart) {}
  PositionRecord from, to;
  double course = 0, distance = 0;
  bool open = false;
};

BenchChart* g_chart = nullptr;

BenchChart& Setup() {
  static BenchChart* b = g_chart = [] {
    auto* c = new BenchChart;
    c->open = c->Open() && Chart::GetLastPlan() == 11;

    c->from.wgs84 = GeoPosition{-1.0 * 3600, 50.0 * 3600};
    c->to.wgs84 = GeoPosition{178.6 * 3600, -49.6 * 3600};
    ChartDisplay::PlaceWGS84Position(c->from);
    ChartDisplay::PlaceWGS84Position(c->to);
    RLGC::CourseDistance(true, c->from.wgs84, c->to.wgs84, c->course, c->distance);
    auto& pc = NavLines::Print();
    pc.PrintLineOnChart = [](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; };
    pc.PrintTextOnChart = [](int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t) {
      return 1;
    };
    return c;
  }();
  return *b;
}

void Counters(benchmark::State& state, const BenchChart& c) {
  state.counters["distance_NM"] = c.distance;
  state.counters["steps"] = RLGC::GreatCircleStepCount(c.distance);
  state.counters["plans"] = Chart::GetLastPlan() + 1;
}

void BM_DrawGreatCircle10800NM(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.open) return state.SkipWithError("the chart did not open");
  Platform::Dc dc(&c.image);
  const std::string label = RLGC::DistanceText(c.distance) + " GC";
  for (auto _ : state) RLGC::DrawGreatCircle(dc, c.from, c.to, c.course, c.distance, label);
  Counters(state, c);
}
BENCHMARK(BM_DrawGreatCircle10800NM)->Unit(benchmark::kMillisecond);

void BM_PrintGreatCircle10800NM(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.open) return state.SkipWithError("the chart did not open");
  for (auto _ : state)
    RLGC::PrintGreatCircle(0x1200, c.from, c.to, c.course, c.distance, "label", 0);
  Counters(state, c);
}
BENCHMARK(BM_PrintGreatCircle10800NM)->Unit(benchmark::kMillisecond);

void BM_HitTestGreatCircle10800NM(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.open) return state.SkipWithError("the chart did not open");
  for (auto _ : state)
    benchmark::DoNotOptimize(RLGC::HitTestGreatCircle(0, c.from, c.to, {5, 5}, 10.0F));
  Counters(state, c);
}
BENCHMARK(BM_HitTestGreatCircle10800NM)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The chart's folder goes with it; the window before the application.
  return RunQtBenchmarks(argc, argv, [] { delete g_chart; });
}
