// The full redraw of the chart view on a 1920 x 1080 picture: the demo
// chart's full-resolution raster, with drawers that paint 1,000 waypoints
// (a mark and a name each) and a track of 5,000 points from their placed
// positions, as the overlay owners do. Also the raster alone, and placing
// one position on the demo chart's plans.
#include <benchmark/benchmark.h>

#include "demo_view.h"
#include "qt_bench_main.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <random>
#include <string>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "oravel/draw_target.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"

namespace {

constexpr int kWidth = DemoView::kWidth, kHeight = DemoView::kHeight;
constexpr int kWaypoints = 1000, kTrackPoints = 5000;

struct Scene : DemoView {
  std::vector<PositionRecord> waypoints, track;
  bool overlays = true;
  std::string error;
};

// The screen point of a placed record, false when no plan shows it.
bool ScreenPoint(const PositionRecord& r, QPoint& at) {
  const int16_t plan = ChartDisplay::HighestMarkedPlan(r);
  if (plan < 0) return false;
  const ChartPixelPoint p = GenFuncs::ChartPixelToScreen(r.pixels[static_cast<std::size_t>(plan)]);
  at = QPoint(p.x, p.y);
  return true;
}

Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene;
    s->Prepare();
    WaypointServices::H().DrawWayPoints = [s](OravelDc* dc) {
      if (!s->overlays) return;
      QPainter g(dc->device);
      g.setPen(QPen(Qt::red, 2));
      int n = 0;
      for (const PositionRecord& r : s->waypoints) {
        QPoint at;
        ++n;
        if (!ScreenPoint(r, at) || !dc->device || at.x() < -20 || at.y() < -20 || at.x() > kWidth + 20 ||
            at.y() > kHeight + 20)
          continue;
        g.drawEllipse(at, 5, 5);
        g.drawText(at + QPoint(7, -7), QString("WP%1").arg(n));
      }
    };
    LogbookServices::H().DrawTracks = [s](OravelDc* dc) {
      if (!s->overlays) return;
      QPainter g(dc->device);
      g.setPen(QPen(Qt::darkGreen, 1));
      QPolygon line;
      for (const PositionRecord& r : s->track) {
        QPoint at;
        if (ScreenPoint(r, at)) line << at;
      }
      g.drawPolyline(line);
    };
    VesselViewServices::H().GetTrackDisplay = [] { return int16_t{-1}; };

    Chart::NewChart("4000");
    if (Chart::IsNoChart()) {
      s->error = "the demo chart did not open";
      return s;
    }
    // Positions spread over the chart's area, placed through the engine.
    std::mt19937 random(18);
    std::uniform_int_distribution<int> x(60, 2470), y(60, 1710);
    auto place = [&](ChartPixelPoint p) {
      OravelGeoPosition at{};
      Oravel::GetLatLong(1, 0, at, OravelChartPixelPoint{p.x, p.y});
      PositionRecord r;
      r.wgs84 = GeoPosition{at.longitude, at.latitude};
      ChartDisplay::PlaceWGS84Position(r);
      return r;
    };
    for (int i = 0; i < kWaypoints; ++i) s->waypoints.push_back(place({x(random), y(random)}));
    ChartPixelPoint walk{300, 300};
    for (int i = 0; i < kTrackPoints; ++i) {
      walk.x = std::clamp(walk.x + (i % 997 < 500 ? 1 : -1) + static_cast<int>(random() % 3) - 1, 60, 2470);
      walk.y = std::clamp(walk.y + (i % 1999 < 1000 ? 1 : -1) * static_cast<int>(random() % 2), 60, 1710);
      s->track.push_back(place(walk));
    }
    int shown = 0;
    for (const PositionRecord& r : s->waypoints) shown += ChartDisplay::HighestMarkedPlan(r) >= 0 ? 1 : 0;
    if (shown < kWaypoints * 9 / 10) s->error = "too few waypoints on the chart's plans";
    Chart::CentreHiResChart({1265, 885});
    if (Chart::IsLoResChart()) s->error = "the full-resolution raster did not load";
    return s;
  }();
  return *scene;
}

void BM_RedrawChartView(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  s.overlays = state.range(0) != 0;
  for (auto _ : state) {
    ChartDisplay::RedrawChartView();
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.SetLabel(s.overlays ? "1000 waypoints, 5000 track points" : "raster only");
}
BENCHMARK(BM_RedrawChartView)->Arg(1)->Arg(0)->ArgName("overlays")->Unit(benchmark::kMillisecond);

void BM_PlaceWGS84Position(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  std::size_t i = 0;
  for (auto _ : state) {
    PositionRecord& r = s.track[i++ % s.track.size()];
    ChartDisplay::PlaceWGS84Position(r);
    benchmark::DoNotOptimize(r.pixels.data());
  }
}
BENCHMARK(BM_PlaceWGS84Position)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
