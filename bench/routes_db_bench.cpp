// The route database with 300,000 points (ten polylines of 30,000 vertices,
// as the DXF import writes long coastlines; about 20 MB): the save of the
// whole file and the open (read, variation of every point, course and
// distance of every leg), beside reading the same bytes in one read and the
// 300,000 variation look-ups alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "platform/fs.h"
#include "bench_user_data.h"
#include "qt_bench_main.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/routes/route_db.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRoutes = 10;
constexpr int kPointsPerRoute = 30000;

// A registered database of kRoutes x kPointsPerRoute points, open.
void MakeDatabase() {
  static bool made = false;
  if (made) return;
  made = true;
  SetUpBenchUserData();
  Routes::InitRoutesData();
  Routes::State& s = Routes::S();
  s.RouteDBName = "Bench";
  for (int r = 1; r <= kRoutes; ++r) {
    RouteRecord route;
    route.Name = "R" + std::to_string(r);
    route.Number = static_cast<int16_t>(r);
    route.PointCount = kPointsPerRoute;
    route.Displayed = -1;
    route.Colour = static_cast<int16_t>(r % 16);
    route.Points.resize(1);
    route.Legs.resize(1);
    for (int i = 1; i <= kPointsPerRoute; ++i) {
      PointRecord p;
      p.Name = route.Name;
      p.Number = static_cast<int16_t>(i);
      p.Position.wgs84 = GeoPosition{-5412.123456 + i * 0.371234, 181807.654321 + r * 60 + (i % 97) * 0.113};
      p.Icon = 23;
      p.AlarmRange = 0.5F;
      p.HasShiftData = 1;
      route.Points.push_back(p);
      route.Legs.push_back(PassageLegRecord{0, 0, static_cast<int16_t>(i % 5 == 0 ? -1 : 0)});
    }
    s.RouteTable.push_back(std::move(route));
  }
  s.RouteCount = kRoutes;
  Routes::SaveRouteDB();
}

fs::path DataFile() { return Routes::S().RoutesFolder / Routes::S().RouteDBFile; }

void BM_SaveRouteDB(benchmark::State& state) {
  MakeDatabase();
  for (auto _ : state) Routes::SaveRouteDB();
  state.counters["bytes"] = static_cast<double>(fs::file_size(DataFile()));
}
BENCHMARK(BM_SaveRouteDB)->Unit(benchmark::kMillisecond);

void BM_OpenRouteDB(benchmark::State& state) {
  MakeDatabase();
  for (auto _ : state) {
    Routes::OpenRouteDB();
    if (Routes::S().RouteCount != kRoutes || Routes::S().ReadWithErrors) state.SkipWithError("not read whole");
  }
}
BENCHMARK(BM_OpenRouteDB)->Unit(benchmark::kMillisecond);

void BM_ReadBytesOnce(benchmark::State& state) {
  MakeDatabase();
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Fs::ReadAll(DataFile()));
}
BENCHMARK(BM_ReadBytesOnce)->Unit(benchmark::kMillisecond);

void BM_GetMagVarAlone(benchmark::State& state) {
  MakeDatabase();
  for (auto _ : state) {
    float variation = 0;
    for (const RouteRecord& r : Routes::S().RouteTable)
      for (size_t i = 1; i < r.Points.size(); ++i) MagVar::GetMagVar(r.Points[i].Position.wgs84, variation);
    benchmark::DoNotOptimize(variation);
  }
}
BENCHMARK(BM_GetMagVarAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
