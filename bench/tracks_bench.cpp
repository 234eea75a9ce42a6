// The track store with 20,000 points on the demo chart's 1920 x 1080
// full-resolution view: DrawTracks as the redraw calls it (goal under 30 ms),
// beside the chart redraw's own time; SaveTrackFile and ReadTrackFile of the
// same store.
#include <benchmark/benchmark.h>

#include <cmath>

#include "demo_chart_view.h"
#include "oravel/binding/oravel_binding.h"
#include "qt_bench_main.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/logbook/track_draw.h"
#include "velkar/logbook/tracks.h"
#include "velkar/vessel/vessel.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kPoints = 20000;

DemoChartView& TheScene() {
  static DemoChartView* scene = [] {
    auto* s = new DemoChartView(kWidth, kHeight);
    if (!s->Open() || !s->ShowFullResolution({1265, 885})) return s;
    // A winding track across the view, in segments of 1,000 points.
    auto& store = Tracks::S().TrackStore;
    for (int i = 0; i < kPoints; ++i) {
      if (i % 1000 == 0) store.emplace_back();
      const double t = i / static_cast<double>(kPoints);
      const int x = 400 + static_cast<int>(1700 * t);
      const int y = 885 + static_cast<int>(300 * std::sin(t * 40));
      OravelGeoPosition at{};
      Oravel::GetLatLong(1, 0, at, OravelChartPixelPoint{x, y});
      PositionRecord p;
      p.wgs84 = GeoPosition{at.longitude, at.latitude};
      ChartDisplay::PlaceWGS84Position(p);
      store.back().push_back(p);
    }
    Vessel::S().vessel.TrackLineStyle = 0;
    Vessel::S().vessel.TrackColour = 12;
    return s;
  }();
  return *scene;
}

void BM_DrawTracks(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) {
    Tracks::DrawTracks(&s.dc);
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.counters["points"] = kPoints;
}
BENCHMARK(BM_DrawTracks)->Unit(benchmark::kMillisecond);

void BM_RedrawChartViewWithoutTracks(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) ChartDisplay::RedrawChartView();
}
BENCHMARK(BM_RedrawChartViewWithoutTracks)->Unit(benchmark::kMillisecond);

// The Tracks folder in a temporary home, the store of the scene kept.
void UseBenchTracksFolder() {
  static QTemporaryDir home;
  Tracks::S().TracksFolder = home.path().toStdString();
}

void BM_SaveTrackFile(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  UseBenchTracksFolder();
  for (auto _ : state) Tracks::SaveTrackFile("bench.trk");
}
BENCHMARK(BM_SaveTrackFile)->Unit(benchmark::kMillisecond);

// Reading places every position on the open chart, as it does in the program.
void BM_ReadTrackFile(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  UseBenchTracksFolder();
  Tracks::SaveTrackFile("bench.trk");
  for (auto _ : state) Tracks::ReadTrackFile("bench.trk");
  size_t points = 0;
  for (const auto& segment : Tracks::S().TrackStore) points += segment.size();
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ReadTrackFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
