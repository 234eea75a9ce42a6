// The routes' answer to a chart click: HitTestRoutes over 100 displayed
// routes holding 100,000 points, a left click that hits nothing (every point
// is tested), beside a bare loop over the same pixel points (the memory
// floor of the walk). Aim: under 10 ms a click.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "qt_bench_main.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/routes/route_picking.h"
#include "velkar/routes/route_table.h"

namespace {

constexpr int kRoutes = 100;
constexpr int kPointsPerRoute = 1000;

// Both benchmarks call this, and the static flag lets only the first call fill the table, so they
// walk the same points.
void MakeRoutes() {
  static bool made = false;
  if (made) return;
  made = true;
  Chart::S().rasterPath = "chart.tif";
  Chart::S().pixelSize = 128;
  Routes::State& s = Routes::S();
  // Entry 0 is a blank record, so a route's number is also its index: routes 1 to 100 sit at 1 to
  // 100.
  s.RouteTable.assign(1, RouteRecord());
  for (int r = 1; r <= kRoutes; ++r) {
    RouteRecord route;
    route.Number = static_cast<int16_t>(r);
    route.Displayed = -1;
    route.PointCount = kPointsPerRoute;
    route.Points.resize(1);
    // Points and legs leave element 0 unused as well, hence 1001 legs for points 1 to 1000.
    route.Legs.resize(kPointsPerRoute + 1);
    for (int i = 1; i <= kPointsPerRoute; ++i) {
      PointRecord p;
      p.Position.inside = {true};
      // One pixel position per point, at index 0, matching the plan number that MissingClick puts
      // in the cursor.
      p.Position.pixels = {ChartPixelPoint{r * 2000 + i * 3, i * 5}};
      route.Points.push_back(p);
    }
    s.RouteTable.push_back(std::move(route));
  }
  s.RouteCount = kRoutes;
}

// The smallest x in the table is 2000 + 3 = 2003, which is 102,003 pixels from this click, so no
// point comes near it.
Selection::PickRecord MissingClick(int16_t button) {
  Selection::PickRecord p;
  p.Button = button;
  p.Cursor.plan = 0;
  p.Cursor.pixel = ChartPixelPoint{-100000, -100000};
  return p;
}

void BM_HitTestRoutesLeftClick(benchmark::State& state) {
  MakeRoutes();
  for (auto _ : state) {
    // A new record for each pass, so nothing found or set by one click carries into the next.
    Selection::PickRecord p = MissingClick(1);
    Routes::HitTestRoutes(p);
    benchmark::DoNotOptimize(p.RouteHits.size());
  }
  state.SetItemsProcessed(state.iterations() * kRoutes * kPointsPerRoute);
}
BENCHMARK(BM_HitTestRoutesLeftClick)->Unit(benchmark::kMillisecond);

void BM_BarePixelLoop(benchmark::State& state) {
  MakeRoutes();
  const ChartPixelPoint click{-100000, -100000};
  for (auto _ : state) {
    int hits = 0;
    for (const RouteRecord& r : Routes::S().RouteTable)
      for (size_t i = 1; i < r.Points.size(); ++i) {
        const ChartPixelPoint& q = r.Points[i].Position.pixels[0];
        // The x test already fails for these points, so the y test is not evaluated and hits stays
        // 0.
        hits += std::abs(q.x - click.x) <= 8 && std::abs(q.y - click.y) <= 8;
      }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kRoutes * kPointsPerRoute);
}
BENCHMARK(BM_BarePixelLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
