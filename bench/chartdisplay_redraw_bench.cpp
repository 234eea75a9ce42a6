// The full redraw of the chart view on a 1920 x 1080 picture of the demo
// chart's full-resolution raster, through the program's own drawers:
//   overlays:0  the raster alone, the reference of every run;
//   overlays:1  with 1,000 waypoints (an icon and a name each) and a track
//               of 5,000 points;
//   overlays:2  the whole picture after a pan: the view moved by 8 pixels
//               on every redraw (as a drag moves it), with the waypoints
//               and the track, the 200 routes of routes_draw_bench and the
//               1,000 AIS targets of targets_bench.
// Also placing one position on the demo chart's plans.
//
// Aim: overlays:1 at 5 ms or less. Before (medians of 5, load 21 to 22 on 8
// cores): 6.6 ms for overlays:1 beside 0.97 ms for the raster, 63 ms for
// overlays:2 (the earlier form of this bench, with stand-in drawers of its
// own, 9.4 ms beside 1.0 ms). The waypoints took about half of the redraw
// (their names' glyphs, three transfers per icon, the painter's state asked
// for at each of them, and every waypoint drawn though half lie off the
// picture), the track lines a quarter (each line's course and drawing angle,
// its plans' outline boxes and the painter's state taken again for every
// line), the raster the rest. With waypoints wholly off the picture left
// out, each icon in one pass, the track lines whose ends lie in the same
// plans drawn without course and angle, and the painter's state held for
// both: 4.4 ms beside 1.6 ms for the raster at load 24 to 25 (CPU time 3.6
// ms). What is left of overlays:1: the names' glyphs laid by the painter
// (its own blending) about 40 %, the raster about a third, the track about
// an eighth, the icons and the names' measuring the rest. overlays:2, 57 to
// 68 ms under that load, is two thirds the routes drawn whole (every route
// after a pan: see routes_draw_bench) and a tenth the AIS targets with the
// window events they let run.
#include <benchmark/benchmark.h>

#include "demo_chart_view.h"
#include "overlay_scenes.h"
#include "qt_bench_main.h"

#include <algorithm>
#include <random>
#include <string>

#include "oravel/binding/oravel_binding.h"
#include "outside/communications/binding/communications_binding.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/logbook/track_draw.h"
#include "velkar/logbook/tracks.h"
#include "velkar/ports/comm.h"
#include "velkar/routes/route_draw.h"
#include "velkar/targets/ais_targets.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_chart.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_draw.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kWaypoints = 1000, kTrackPoints = 5000;
const ChartPixelPoint kCentre{1265, 885};
constexpr int16_t kMouseModeDragChart = 19;

struct Scene : DemoChartView {
  Scene() : DemoChartView(kWidth, kHeight) {}
  int overlays = 2;  // as the benchmark's argument
  int16_t viewMouseMode = 0;
};

Scene* g_scene = nullptr;

Scene& TheScene() {
  static Scene* scene = g_scene = [] {
    auto* s = new Scene;
    WaypointServices::H().DrawWayPoints = [s](OravelDc* dc) {
      if (s->overlays >= 1) Waypoints::DrawWayPoints(dc);
    };
    LogbookServices::H().DrawTracks = [s](OravelDc* dc) {
      if (s->overlays >= 1) Tracks::DrawTracks(dc);
    };
    RouteServices::H().DrawRoutes = [s](OravelDc* dc) {
      if (s->overlays >= 2) Routes::DrawRoutes(dc);
    };
    TargetServices::H().DrawAllAisTargets = [s](OravelDc* dc) {
      if (s->overlays >= 2) Targets::DrawAllAisTargets(dc);
    };
    VesselViewServices::H().GetTrackDisplay = [] { return int16_t{-1}; };
    auto& v = ChartViewServices::H();
    v.GetFeatureSwitches = [] {
      ChartViewServices::FeatureSwitches on;
      on.ais = true;
      return on;
    };
    v.GetMouseMode = [s] { return s->viewMouseMode; };

    if (!s->Open() || !s->ShowFullResolution(kCentre)) return s;
    // Waypoints spread over the chart's area, each with an icon and its name.
    Waypoints::InitWaypointIconNames();
    auto& w = Waypoints::S();
    w.WaypointDBName = "Bench";
    std::mt19937 random(18);
    std::uniform_int_distribution<int> x(60, 2470), y(60, 1710);
    int shown = 0;
    for (int i = 0; i < kWaypoints; ++i) {
      const int16_t slot = Waypoints::NewWaypointSlot();
      PointRecord& p = w.WaypointTable.at(static_cast<std::size_t>(slot - 1));
      p.Name = Waypoints::NewWaypointName(slot);
      p.Number = slot;
      p.Icon = static_cast<int16_t>(i % 37);
      p.LabelMode = 1;
      p.AlarmRange = 0.5F;
      p.Position = BenchScenes::PlacedAt(x(random), y(random));
      shown += ChartDisplay::HighestMarkedPlan(p.Position) >= 0 ? 1 : 0;
    }
    if (shown < kWaypoints * 9 / 10) s->error = "too few waypoints on the chart's plans";
    // A track wandering over the chart in one segment.
    auto& store = Tracks::S().TrackStore;
    store.assign(1, {});
    ChartPixelPoint walk{300, 300};
    for (int i = 0; i < kTrackPoints; ++i) {
      walk.x = std::clamp(walk.x + (i % 997 < 500 ? 1 : -1) + static_cast<int>(random() % 3) - 1, 60, 2470);
      walk.y = std::clamp(walk.y + (i % 1999 < 1000 ? 1 : -1) * static_cast<int>(random() % 2), 60, 1710);
      store.back().push_back(BenchScenes::PlacedAt(walk.x, walk.y));
    }
    Vessel::S().vessel.TrackLineStyle = 0;
    Vessel::S().vessel.TrackColour = 12;
    BenchScenes::AddRoutes(kCentre, kWidth, kHeight);
    if (!BenchScenes::AddAisTargets()) s->error = "the decoder does not hold the targets";
    Comm::S().settings.AISLabels = 1;
    return s;
  }();
  return *scene;
}

void BM_RedrawChartView(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  s.overlays = static_cast<int>(state.range(0));
  const bool pan = s.overlays >= 2;
  // Outside the timing: the first drawing of a run loads the fonts and
  // shapes the names.
  ChartDisplay::RedrawChartView();
  s.viewMouseMode = pan ? kMouseModeDragChart : 0;
  int step = 0;
  for (auto _ : state) {
    if (pan)
      Chart::CentreChartAt(kCentre.x + (step++ % 2) * 8, kCentre.y, 2);
    else
      ChartDisplay::RedrawChartView();
    benchmark::DoNotOptimize(s.image.constBits());
  }
  s.viewMouseMode = 0;
  if (pan) s.ShowFullResolution(kCentre);
  static const char* const kLabels[] = {"raster only", "1000 waypoints, 5000 track points",
                                        "pan: and 200 routes, 1000 AIS targets"};
  state.SetLabel(kLabels[s.overlays]);
}
BENCHMARK(BM_RedrawChartView)->Arg(1)->Arg(2)->Arg(0)->ArgName("overlays")->Unit(benchmark::kMillisecond);

void BM_PlaceWGS84Position(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  std::size_t i = 0;
  auto& track = Tracks::S().TrackStore.front();
  for (auto _ : state) {
    PositionRecord& r = track[i++ % track.size()];
    ChartDisplay::PlaceWGS84Position(r);
    benchmark::DoNotOptimize(r.pixels.data());
  }
}
BENCHMARK(BM_PlaceWGS84Position)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The chart's folder goes with the view; the window before the application.
  return RunQtBenchmarks(argc, argv, [] {
    Communications::ClearAis();
    delete g_scene;
  });
}
