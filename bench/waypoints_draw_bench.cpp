// Waypoints over the demo chart's 1920 x 1080 full-resolution view: 2,000
// waypoints spread over the view with names, every tenth with its alarm
// circle, one being dragged with its live position (mouse mode 2), drawn as
// the redraw calls the drawer; the full redraw with them beside the redraw
// of the chart alone; and the pick's hit test at the last waypoint of the
// main panel (nearly every slot tested).
#include <benchmark/benchmark.h>

#include "demo_chart_view.h"
#include "qt_bench_main.h"

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_chart.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_draw.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kWaypoints = 2000;
const ChartPixelPoint kCentre{1265, 885};

DemoChartView* g_scene = nullptr;
ChartPixelPoint g_last;

DemoChartView& TheScene() {
  static DemoChartView* scene = g_scene = [] {
    auto* s = new DemoChartView(kWidth, kHeight);
    if (!s->Open() || !s->ShowFullResolution(kCentre)) return s;
    Waypoints::InitWaypointIconNames();
    auto& w = Waypoints::S();
    w.WaypointDBName = "Bench";
    // A grid of 50 x 40 over the view, about 38 x 27 pixels apart.
    for (int i = 0; i < kWaypoints; ++i) {
      const int16_t slot = Waypoints::NewWaypointSlot();
      PointRecord& p = w.WaypointTable.at(static_cast<std::size_t>(slot - 1));
      p.Name = Waypoints::NewWaypointName(slot);
      p.Number = slot;
      p.Icon = static_cast<int16_t>(i % 36);
      p.LabelMode = 1;
      p.AlarmRange = i % 10 == 0 ? -0.05F : 0.5F;
      p.HasShiftData = 1;
      const int x = kCentre.x - kWidth / 2 + 20 + (i % 50) * (kWidth - 40) / 50;
      const int y = kCentre.y - kHeight / 2 + 20 + (i / 50) * (kHeight - 40) / 40;
      OravelGeoPosition at{};
      Oravel::GetLatLong(1, 0, at, OravelChartPixelPoint{x, y});
      p.Position.wgs84 = GeoPosition{at.longitude, at.latitude};
      ChartDisplay::PlaceWGS84Position(p.Position);
      // The pick's target: the last slot held by the main panel.
      if (!p.Position.inside.empty() && p.Position.inside[0]) g_last = ChartPixelPoint{x, y};
    }
    // One is being dragged: it shows its live position.
    w.NewWaypointIndex = 1000;
    ChartMouse::SetMouseMode(ChartMouse::kModeAddWaypoint);
    return s;
  }();
  return *scene;
}

void BM_DrawWayPoints(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) {
    Waypoints::DrawWayPoints(&s.dc);
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.SetLabel("2,000 waypoints, one dragged");
}
BENCHMARK(BM_DrawWayPoints)->Unit(benchmark::kMillisecond);

void BM_RedrawChartView(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  const bool withWaypoints = state.range(0) != 0;
  WaypointServices::H().DrawWayPoints = [withWaypoints](OravelDc* dc) {
    if (withWaypoints) Waypoints::DrawWayPoints(dc);
  };
  for (auto _ : state) {
    ChartDisplay::RedrawChartView();
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.SetLabel(withWaypoints ? "chart and 2,000 waypoints" : "chart alone");
}
BENCHMARK(BM_RedrawChartView)->Arg(0)->Arg(1)->ArgName("waypoints")->Unit(benchmark::kMillisecond);

void BM_HitTestWaypoints(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  Selection::PickRecord pick;
  pick.Cursor.pixel = g_last;
  pick.Cursor.plan = 0;
  for (auto _ : state) {
    pick.WaypointHits.clear();
    Waypoints::HitTestWaypoints(pick);
    benchmark::DoNotOptimize(pick.WaypointHits.data());
  }
  if (pick.WaypointHits.empty()) state.SkipWithError("the last waypoint was not hit");
  state.SetLabel("the last main-panel slot of 2,000");
}
BENCHMARK(BM_HitTestWaypoints)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] { delete g_scene; });
}
