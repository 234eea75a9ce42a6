// The check made before a route goes to the GPS: no two points may go out
// under one name. A route of 32,767 points with distinct names, in the
// FURUNO and the MAGELLAN form (the forms that cut names), beside building
// every name once (the floor of the check). Aim: under 50 ms a route.
#include <benchmark/benchmark.h>

#include <string>

#include "qt_bench_main.h"
#include "velkar/routes/route_upload.h"
#include "velkar/waypoints/waypoint_upload.h"

namespace {

constexpr int kPoints = 32767;

const RouteRecord& BigRoute() {
  static const RouteRecord route = [] {
    RouteRecord r;
    r.Number = 1;
    r.Name = "Big";
    r.PointCount = kPoints;
    r.Points.resize(kPoints + 1);
    r.Legs.resize(kPoints + 1);
    for (int i = 1; i <= kPoints; ++i) {
      r.Points[static_cast<std::size_t>(i)].Name = "P" + std::to_string(i);
      r.Points[static_cast<std::size_t>(i)].Number = static_cast<int16_t>(i);
    }
    return r;
  }();
  return route;
}

void BM_RefusalReason(benchmark::State& state) {
  const auto form = static_cast<int16_t>(state.range(0));
  const RouteRecord& route = BigRoute();
  for (auto _ : state) {
    const std::string reason = RouteUpload::RefusalReason(route, 1, form);
    if (!reason.empty()) state.SkipWithError("distinct names refused");
    benchmark::DoNotOptimize(reason.size());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.SetLabel(form == WaypointUpload::kFuruno ? "FURUNO" : "MAGELLAN");
}
BENCHMARK(BM_RefusalReason)
    ->Arg(WaypointUpload::kFuruno)
    ->Arg(WaypointUpload::kMagellan)
    ->Unit(benchmark::kMillisecond);

// Every MAGELLAN name built once, nothing compared.
void BM_NamesOnly(benchmark::State& state) {
  const RouteRecord& route = BigRoute();
  for (auto _ : state) {
    std::size_t length = 0;
    for (int i = 1; i <= kPoints; ++i)
      length += WaypointUpload::PointName(route.Points[static_cast<std::size_t>(i)], 1, WaypointUpload::kMagellan).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_NamesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
