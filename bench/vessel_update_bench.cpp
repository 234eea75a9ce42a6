// The vessel update in GPS mode on the demo chart: one call with a new fix
// each time (the position placed on the chart's plans, the consoles, the
// alarms' hooks, the cursor panel and the tide step), without and with the
// full redraw of a 1920 x 1080 view that it asks for, beside a plain copy of
// that view image. The main loop allows 100 ms a tick: the "tick_percent"
// counter gives the part of it one update takes.
//
//   build/bin/vessel_update_bench
#include <benchmark/benchmark.h>

#include "demo_chart_view.h"
#include "qt_bench_main.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <string>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "oravel/draw_target.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_update.h"

namespace {

constexpr double kTickSeconds = 0.1;

constexpr int kWidth = 1920, kHeight = 1080;

struct Scene : DemoChartView {
  Scene() : DemoChartView(kWidth, kHeight) {}
  std::vector<GeoPosition> fixes;  // WGS84 positions across the main plan
  std::size_t next = 0;
  bool redraw = true;
};

Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene;
    MainModules::InstallExisting();
    Vessel::Install();
    Vessel::LoadVesselSettings();
    Chart::NewChart("4000");
    if (Chart::IsNoChart()) {
      s->error = "the demo chart did not open";
      return s;
    }
    Chart::CentreHiResChart({1265, 885});
    // A walk across the main plan, one fix a call.
    for (int i = 0; i < 2000; ++i) {
      OravelGeoPosition at{};
      Oravel::GetLatLong(1, 0, at, OravelChartPixelPoint{300 + i, 600 + (i % 400)});
      s->fixes.push_back(GeoPosition{at.longitude, at.latitude});
    }
    auto& h = VesselUpdate::H();
    h.GetGPSFix = [s](GpsFix::GpsFixRecord& fix) {
      fix.Status = 1;
      fix.Position = s->fixes[s->next++ % s->fixes.size()];
      fix.COG = 95;
      fix.SOG = 9;
      fix.UtcTime = 0.5;
      fix.UtcDate = 46000;
    };
    auto realRedraw = h.RedrawChartView;
    h.RedrawChartView = [s, realRedraw] {
      if (s->redraw) realRedraw();
    };
    h.ScheduleAfterTick = nullptr;
    Vessel::S().vessel.Mode = Vessel::kGps;
    return s;
  }();
  return *scene;
}

// The per-cent of the main loop's 100 ms tick that one iteration took (wall clock).
void TickShare(benchmark::State& state, std::chrono::steady_clock::time_point started) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (state.iterations() > 0) state.counters["tick_percent"] = 100.0 * seconds / state.iterations() / kTickSeconds;
}

void BM_UpdateVesselPos(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  s.redraw = state.range(0) != 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(VesselUpdate::UpdateVesselPos());
    VesselUpdate::RunAfterTick();
  }
  TickShare(state, started);
  state.SetLabel(s.redraw ? "with the 1920 x 1080 redraw" : "update alone");
}
BENCHMARK(BM_UpdateVesselPos)->Arg(0)->Arg(1)->ArgName("redraw")->Unit(benchmark::kMillisecond);

// A plain deep copy of the view image, the least any redraw must do.
void BM_CopyViewImage(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    QImage copy = s.image.copy();
    benchmark::DoNotOptimize(copy.constBits());
  }
  TickShare(state, started);
}
BENCHMARK(BM_CopyViewImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
