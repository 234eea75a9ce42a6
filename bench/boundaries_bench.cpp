// Boundaries on a chart of six plans (the whole chart and five insets): 100
// shown boundaries of 500 marks each, rings spread over the chart. The pick's
// two hit tests at a click that hits nothing (every mark, and with the right
// button every edge, is tested), ProjectBoundaryMarks placing all 50,000
// marks on the six plans after another chart is opened, and DrawBoundaries
// (outlines, squares and hatched areas) on a 1,024 x 768 picture, again and
// with nothing kept from the redraw before. Aims: under 10 ms a pick, under
// 20 ms a redraw. Apart from the chart: CheckBoundaries with 200 boundaries
// of 1,000 marks, the vessel and the predictor outside all of them (every
// outline's marks are walked for its box); aim under 5 ms an update.
// Figures (Release, CPU median, load about 11): redraw 8.9 ms (19.8 ms
// before the areas were kept and the edge and square steps cut), check
// 2.5 ms (4.2 ms before the walk read ahead).
#include <benchmark/benchmark.h>

#include "qt_bench_main.h"

#include <cmath>
#include <string>
#include <vector>

#include "demo_chart_view.h"
#include "oravel/binding/oravel_binding.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "platform/dc.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/vessel/alarms.h"
#include "velkar/waypoints/boundary_alarm.h"
#include "velkar/waypoints/boundary_chart.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/boundary_draw.h"

namespace {

constexpr int kBoundaries = 100;
constexpr int kMarks = 500;
constexpr int kPlans = 6;

// Chart 4000 with five inset plans in a row across its middle.
void WriteSixPlanChart(const std::string& root) {
  std::vector<std::string> titles;
  for (int i = 0; i < kPlans; ++i) titles.push_back("Plan " + std::to_string(i));
  ChartKit::ChartDescription d = ChartKit::SampleChart("4000", 2400, 1800, titles, 0.5);
  const ChartKit::Projection& p = d.plans[0].zones[0].projection;
  for (int i = 1; i < kPlans; ++i) {
    const int x0 = 100 + (i - 1) * 450, y0 = 600;
    const ChartKit::LatLon a = p.ToLatLon(QPointF(x0, y0));
    const ChartKit::LatLon e = p.ToLatLon(QPointF(x0 + 400, y0 + 600));
    d.plans[static_cast<std::size_t>(i)].zones[0].border = {a, {a.lat, e.lon}, e, {e.lat, a.lon}};
  }
  const ChartKit::WrittenChart written = ChartKit::WriteChart(d, root);
  ChartKit::WriteCatalogue({{d, written}}, root);
}

struct BenchChart : DemoChartView {
  BenchChart() : DemoChartView(1024, 768, WriteSixPlanChart) {}
  bool open = false;
};

// Ten by ten rings of 80 full-resolution pixels' radius over plan 0.
BenchChart& Setup() {
  static BenchChart* chart = [] {
    auto* c = new BenchChart;
    c->open = c->Open() && Chart::GetLastPlan() == kPlans - 1;
    if (!c->open) return c;
    Boundaries::State& s = Boundaries::S();
    s.BoundaryDBName = "Bench";
    for (int b = 1; b <= kBoundaries; ++b) {
      Boundaries::BoundaryRecord r;
      r.Number = static_cast<int16_t>(b);
      r.Name = "BA" + std::to_string(b);
      r.Displayed = -1;
      r.Filled = 1;
      r.Pattern = static_cast<int16_t>(b % 6);
      r.Colour = static_cast<int16_t>(b % 16);
      const double cx = 120 + ((b - 1) % 10) * 230, cy = 90 + ((b - 1) / 10) * 170;
      for (int m = 0; m < kMarks; ++m) {
        const double a = 2 * M_PI * m / kMarks;
        OravelGeoPosition g{};
        Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{static_cast<int32_t>(cx + 80 * std::cos(a)),
                                                          static_cast<int32_t>(cy + 80 * std::sin(a))});
        PointRecord p;
        p.Number = static_cast<int16_t>(m + 1);
        p.Position.wgs84 = GeoPosition{g.longitude, g.latitude};
        r.Marks.push_back(p);
      }
      r.PointCount = kMarks;
      s.BoundaryTable.push_back(std::move(r));
    }
    s.BoundaryCount = kBoundaries;
    Boundaries::ProjectBoundaryMarks();
    return c;
  }();
  return *chart;
}

// Between the rings, so nothing is hit and every mark or edge is tested.
void BM_PickThatHitsNothing(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.open) return state.SkipWithError("the chart did not open");
  const auto button = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    Selection::PickRecord p;
    p.Button = button;
    p.Cursor.plan = 0;
    p.Cursor.pixel = ChartPixelPoint{235, 175};
    Boundaries::HitTestBoundaries(p);
    benchmark::DoNotOptimize(p.BoundaryHits.size());
  }
  state.counters["marks"] = kBoundaries * kMarks;
  state.counters["plans"] = Chart::GetLastPlan() + 1;
}
BENCHMARK(BM_PickThatHitsNothing)->ArgName("button")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ProjectBoundaryMarks(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.open) return state.SkipWithError("the chart did not open");
  for (auto _ : state) Boundaries::ProjectBoundaryMarks();
  state.counters["marks"] = kBoundaries * kMarks;
  state.counters["plans"] = Chart::GetLastPlan() + 1;
}
BENCHMARK(BM_ProjectBoundaryMarks)->Unit(benchmark::kMillisecond);

void BM_DrawBoundaries(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.open) return state.SkipWithError("the chart did not open");
  // The view over the middle of the chart at a fifth of full resolution shows every ring.
  Chart::CentreChartAt(1200 / 5, 900 / 5, 0);
  Platform::Dc dc(&c.image);
  for (auto _ : state) Boundaries::DrawBoundaries(dc);
  state.counters["marks"] = kBoundaries * kMarks;
  state.counters["plans"] = Chart::GetLastPlan() + 1;
}
BENCHMARK(BM_DrawBoundaries)->Unit(benchmark::kMillisecond);

// The same redraw with nothing kept from the one before, as after a change
// to every boundary: each area cut and its layer drawn afresh.
void BM_DrawBoundariesAfresh(benchmark::State& state) {
  BenchChart& c = Setup();
  if (!c.open) return state.SkipWithError("the chart did not open");
  Chart::CentreChartAt(1200 / 5, 900 / 5, 0);
  Platform::Dc dc(&c.image);
  for (auto _ : state) {
    Boundaries::ForgetKeptAreas();
    Boundaries::DrawBoundaries(dc);
  }
  state.counters["marks"] = kBoundaries * kMarks;
  state.counters["plans"] = Chart::GetLastPlan() + 1;
}
BENCHMARK(BM_DrawBoundariesAfresh)->Unit(benchmark::kMillisecond);

// 200 rings of 1,000 marks around the Channel, the vessel and the predictor's
// end in a gap between them.
void BM_CheckBoundaries(benchmark::State& state) {
  constexpr int kWatched = 200, kRingMarks = 1000;
  Boundaries::State kept = Boundaries::S();
  Boundaries::State& s = Boundaries::S();
  s = Boundaries::State{};
  s.BoundaryDBName = "Alarms";
  for (int b = 1; b <= kWatched; ++b) {
    Boundaries::BoundaryRecord r;
    r.Number = static_cast<int16_t>(b);
    r.Name = "BA" + std::to_string(b);
    r.Displayed = -1;
    const double cx = (-5.0 + 0.05 * ((b - 1) % 20)) * 3600, cy = (50.0 + 0.05 * ((b - 1) / 20)) * 3600;
    for (int m = 0; m < kRingMarks; ++m) {
      const double a = 2 * M_PI * m / kRingMarks;
      PointRecord p;
      p.Position.wgs84 = GeoPosition{cx + 60 * std::cos(a), cy + 60 * std::sin(a)};
      r.Marks.push_back(p);
    }
    r.PointCount = kRingMarks;
    s.BoundaryTable.push_back(std::move(r));
  }
  s.BoundaryCount = kWatched;
  Alarms::S().settings.PredictorAlarmStatus = Vessel::kTrue;
  PositionRecord vessel;
  vessel.wgs84 = GeoPosition{-5.025 * 3600, 50.025 * 3600};
  Vessel::PredictorRecord predictor;
  predictor.Enabled = Vessel::kTrue;
  predictor.EndPosition.wgs84 = GeoPosition{-4.975 * 3600, 50.025 * 3600};
  for (auto _ : state) Boundaries::CheckBoundaries(vessel, predictor);
  state.counters["marks"] = kWatched * kRingMarks;
  s = std::move(kept);
}
BENCHMARK(BM_CheckBoundaries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
