// The own vessel's drawer on the demo chart's 1920 x 1080 full-resolution
// view: symbol, GPS accuracy circle, header cross, name and a 30-minute
// predictor with its arrow head, drawn over the chart picture as the redraw
// calls it (with and without the predictor, which dead-reckons and places
// its end on every draw); the same printed through no-op engine calls; and
// the vessel's hit test.
#include <benchmark/benchmark.h>

#include "demo_chart_view.h"
#include "qt_bench_main.h"

#include <string>

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/navlines/line_support.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_draw.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

DemoChartView* g_scene = nullptr;

DemoChartView& TheScene() {
  static DemoChartView* scene = g_scene = [] {
    auto* s = new DemoChartView(kWidth, kHeight);
    if (!s->Open() || !s->ShowFullResolution({1265, 885})) return s;
    ChartDisplay::RedrawChartView();

    // A vessel by GPS in the middle of the view, steering north-east at 6 knots.
    Vessel::OwnVesselRecord& vessel = Vessel::S().vessel;
    vessel.Mode = Vessel::kGps;
    vessel.Name = "Kestavo";
    vessel.NameDisplay = Vessel::kTrue;
    vessel.Heading = vessel.Course = vessel.CourseOverGround = 45;
    vessel.SpeedOverGround = 6;
    vessel.Predictor.Minutes = 30;
    OravelGeoPosition at{};
    Oravel::GetLatLong(1, 0, at, OravelChartPixelPoint{1265, 885});
    vessel.Position.wgs84 = GeoPosition{at.longitude, at.latitude};
    ChartDisplay::PlaceWGS84Position(vessel.Position);
    Chart::S().header.transformX = 60;
    Chart::S().header.transformY = 40;
    Chart::S().header.transformDivisor = 1;
    auto& p = NavLines::Print();
    p.PrintLineOnChart = [](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; };
    p.PrintTextOnChart = [](int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t) { return 1; };
    p.PrintEllipseOnChart = [](int32_t, int16_t, int32_t, int32_t, int32_t, int32_t) { return 1; };
    p.PrintChartBoat = [](int32_t, int32_t, float, int16_t, float, int32_t, int32_t, int32_t) { return 1; };
    vessel.Predictor.Enabled = Vessel::kTrue;
    Vessel::DrawVessel(&s->dc);
    const auto& end = vessel.Predictor.EndPosition;
    if (end.inside.empty() || !end.inside[0]) s->error = "the predictor's end is off the chart";
    return s;
  }();
  return *scene;
}

void BM_DrawVessel(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  Vessel::S().vessel.Predictor.Enabled = state.range(0) != 0 ? Vessel::kTrue : Vessel::kFalse;
  for (auto _ : state) {
    Vessel::DrawVessel(&s.dc);
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.SetLabel(state.range(0) != 0 ? "GPS, name, header cross, 3 NM predictor"
                                     : "GPS, name, header cross");
}
BENCHMARK(BM_DrawVessel)->Arg(1)->Arg(0)->ArgName("predictor")->Unit(benchmark::kMicrosecond);

void BM_PrintChartVessel(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  Vessel::S().vessel.Predictor.Enabled = Vessel::kTrue;
  for (auto _ : state) {
    int32_t sx = 12, sy = 12;
    Vessel::PrintChartVessel(sx, sy);
  }
  state.SetLabel("no-op engine calls");
}
BENCHMARK(BM_PrintChartVessel)->Unit(benchmark::kMicrosecond);

void BM_HitTestVessel(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  Selection::PickRecord pick;
  pick.Cursor.plan = 0;
  pick.Cursor.pixel = {1270, 880};
  for (auto _ : state) {
    pick.VesselHit = false;
    Vessel::HitTestVessel(pick);
    benchmark::DoNotOptimize(pick.VesselHit);
  }
  if (!pick.VesselHit) state.SkipWithError("the vessel was not hit");
}
BENCHMARK(BM_HitTestVessel)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  // The chart's folder goes with the view; the window before the application.
  return RunQtBenchmarks(argc, argv, [] { delete g_scene; });
}
