// A live paint of the grid view at 1920 x 1080 with 1,000 AIS targets
// (labels on), 100 waypoints with their ten range rings and 10 routes of
// 10 points with exclusion zones, at 1:50,000 (the view 30 km across; the
// rings 118 pixels apart). In edit mode the overlays are drawn over the
// background on every paint; otherwise only the targets are, over the
// cached background.
//
// Medians of three runs on the shared 8-core machine under a load of about
// 25 (so high): live paint in edit mode 88 ms (78 ms CPU), live paint over
// the cached overlays 37 ms, routes and waypoint rings alone 65 ms, the
// 1,000 AIS targets with their labels alone 42 ms (the label texts' layout
// is most of it). Before the ring chords were joined into one line per ring
// and the distance texts made once per list, the overlays alone took 134 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <random>

#include "bench/qt_bench_main.h"
#include "platform/dc.h"
#include "plenara/grid_view.h"
#include "plenara/layers/marks.h"
#include "plenara/layers/targets.h"

namespace {

constexpr int kTargets = 1000, kWaypoints = 100, kRoutes = 10, kRoutePoints = 10;

struct Layers {
  CAis ais;
  CWaypointList waypoints;
  CRouteList routes;
};

// Everything spread over the view about (0, 0): 30 by 17 km.
Layers& MakeLayers() {
  static Layers layers = [] {
    Layers l;
    std::mt19937 random(29);
    std::uniform_real_distribution<double> e(-15000, 15000), n(-8400, 8400), angle(0, 360), speed(0, 8);
    l.ais.m_Targets.SetSize(kTargets);
    for (int i = 0; i < kTargets; ++i) {
      CAisTarget& t = l.ais.m_Targets[i];
      t.m_Easting = e(random);
      t.m_Northing = n(random);
      t.m_Latitude = 0.9;
      t.m_Longitude = 0.01;
      t.m_Heading = i % 7 == 0 ? -1 : angle(random);
      t.m_Course = angle(random);
      t.m_Speed = i % 5 == 0 ? 0 : speed(random);
      t.m_Mmsi = std::to_string(235000000 + i);
      t.m_Alert = i % 50 == 0;
    }
    l.ais.m_Selected = 3;
    for (int i = 0; i < kWaypoints; ++i) {
      CWaypoint w(MarkCode::Make(0, 2, 1, 8, 0));
      w.m_Name = "WP" + std::to_string(i);
      w.m_Easting = e(random);
      w.m_Northing = n(random);
      w.m_RangeRings.m_On = 1;
      l.waypoints.Add(w);
    }
    for (int r = 0; r < kRoutes; ++r) {
      CRoute route;
      route.m_ExclusionZone = 1;
      route.m_PortWidth = 300;
      route.m_StarboardWidth = 200;
      double x = e(random), y = n(random);
      for (int p = 0; p < kRoutePoints; ++p) {
        const double bearing = angle(random) * M_PI / 180;
        CRoutePoint point(MarkCode::Make(0, 7, 1, 5, 0));
        point.m_Name = "R" + std::to_string(r) + "." + std::to_string(p);
        point.m_Easting = x;
        point.m_Northing = y;
        point.m_Sine = std::sin(bearing);
        point.m_Cosine = std::cos(bearing);
        route.m_Points.Add(point);
        x += 2000 * point.m_Sine;
        y += 2000 * point.m_Cosine;
      }
      l.routes.Add(route);
    }
    return l;
  }();
  return layers;
}

void LivePaint(benchmark::State& state, bool editMode) {
  CGridView::SetDeviceMetrics(1024, 320);
  Layers& layers = MakeLayers();
  CGridView view;
  view.SetTrackMode(3);
  view.SetScaleIndex(12);
  view.SetCentreScreen(0.5, 0.5);
  view.SetAis(&layers.ais);
  view.SetWaypoints(&layers.waypoints);
  view.SetRoutes(&layers.routes);
  view.SetEditMode(editMode);
  QImage window(1920, 1080, QImage::Format_RGB32);
  Platform::Dc dc(&window);
  view.Draw(&dc, {0, 0, 1920, 1080});
  for (auto _ : state) {
    view.Update();
    view.Draw(&dc, {0, 0, 1920, 1080});
  }
  state.counters["backgrounds"] = view.GetBackgroundBuilds();
  CGridView::SetDeviceMetrics(0, 0);
}

void BM_LivePaintEditMode(benchmark::State& state) { LivePaint(state, true); }
BENCHMARK(BM_LivePaintEditMode)->Unit(benchmark::kMillisecond);

void BM_LivePaintCachedOverlays(benchmark::State& state) { LivePaint(state, false); }
BENCHMARK(BM_LivePaintCachedOverlays)->Unit(benchmark::kMillisecond);

// A view at the benchmarks' scale with its co-ordinates set for the image,
// for drawing layers straight into it.
struct StraightView {
  StraightView() : window(1920, 1080, QImage::Format_RGB32), dc(&window) {
    CGridView::SetDeviceMetrics(1024, 320);
    view.SetTrackMode(3);
    view.SetScaleIndex(12);
    view.SetCentreScreen(0.5, 0.5);
    view.UpdateNavGraphics(&dc, {0, 0, 1920, 1080}, 0, 0, 0, 0);
  }
  ~StraightView() { CGridView::SetDeviceMetrics(0, 0); }
  CGridView view;
  QImage window;
  Platform::Dc dc;
};

// The overlays alone, drawn straight into an image at the same scale.
void BM_OverlaysAlone(benchmark::State& state) {
  Layers& layers = MakeLayers();
  StraightView v;
  for (auto _ : state) {
    v.window.fill(Qt::black);
    const CPaletteSnapshot palette;
    v.view.DrawRoutes(&v.dc, &layers.routes);
    v.view.DrawWaypoints(&v.dc, &layers.waypoints);
  }
}
BENCHMARK(BM_OverlaysAlone)->Unit(benchmark::kMillisecond);

// The AIS targets alone.
void BM_AisAlone(benchmark::State& state) {
  Layers& layers = MakeLayers();
  StraightView v;
  for (auto _ : state) {
    v.window.fill(Qt::black);
    const CPaletteSnapshot palette;
    v.view.DrawAIS(&v.dc, &layers.ais);
  }
  state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_AisAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
