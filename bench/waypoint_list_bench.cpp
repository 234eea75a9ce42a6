// The waypoint list window with 5,000 waypoints: FillWaypointList (every row
// with its position texts, then the drawing of the visible rows) and one
// step of the scroll bar, which refills and redraws. Aim: under 16 ms each,
// one frame.
#include <benchmark/benchmark.h>

#include <QScrollBar>

#include <string>

#include "qt_bench_main.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_list.h"

namespace {

constexpr int kWaypoints = 5000;

Waypoints::FrmWayPointDB& Setup() {
  static Waypoints::FrmWayPointDB* form = [] {
    Waypoints::State& s = Waypoints::S();
    s.WaypointDBName = "Bench";
    for (int i = 1; i <= kWaypoints; ++i) {
      PointRecord p;
      p.Name = "WP" + std::to_string(i);
      p.Number = static_cast<int16_t>(i);
      p.Position.wgs84 = GeoPosition{-5412.6 + i * 0.37, 181807.38 + i * 0.113};
      p.HasShiftData = static_cast<int16_t>(i % 2);
      s.WaypointTable.push_back(p);
    }
    s.WaypointCount = kWaypoints;
    Waypoints::InitWaypointList();
    Waypoints::FrmWayPointDB& f = Waypoints::WaypointDBForm();
    f.show();
    return &f;
  }();
  return *form;
}

void BM_FillWaypointList(benchmark::State& state) {
  Setup();
  for (auto _ : state) Waypoints::FillWaypointList();
}
BENCHMARK(BM_FillWaypointList)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state) {
  QScrollBar* bar = Setup().VScroll1();
  Waypoints::FillWaypointList();
  int value = bar->minimum();
  for (auto _ : state) {
    value = value < bar->maximum() ? value + 1 : bar->minimum();
    bar->setValue(value);
  }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] { Waypoints::UnloadWaypointListWindow(); });
}
