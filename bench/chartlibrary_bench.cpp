// The mini catalogue list of a 10,000-chart kit catalogue: NewMiniChartCat
// (the catalogue read, the numbers sorted, each number's first record found,
// chartcat.dat written) beside one read of Chart.PTR and Chart.CAT alone.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "bench_user_data.h"
#include "qt_bench_main.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartlibrary/chart_set.h"

namespace {

constexpr int kCharts = 10000;

// Chart numbers in no order: numbers, numbers with a suffix, lettered ones.
void MakeCatalogue() {
  static QTemporaryDir folder;
  static bool made = false;
  if (made) return;
  made = true;
  SetUpBenchUserData();
  std::vector<std::pair<ChartKit::ChartDescription, ChartKit::WrittenChart>> charts;
  charts.reserve(kCharts);
  for (int i = 0; i < kCharts; ++i) {
    ChartKit::ChartDescription d;
    const int n = (i * 7919) % kCharts;
    d.number = n % 5 == 0 ? "L" + std::to_string(n) : std::to_string(n) + (n % 3 == 0 ? "A" : "");
    d.title = "Chart " + d.number;
    ChartKit::PlanDescription plan;
    plan.scale = i % 4 ? 25000 + i : 0;
    const double lat = 40.0 + 0.2 * (i / 100), lon = -10.0 + 0.2 * (i % 100);
    plan.outline = {{lat + 0.2, lon}, {lat + 0.2, lon + 0.2}, {lat, lon + 0.2}, {lat, lon}};
    d.plans.push_back(plan);
    charts.emplace_back(d, ChartKit::WrittenChart{});
  }
  ChartKit::WriteCatalogue(charts, folder.path().toStdString());
  Globals::S().ChartDataFolder = Globals::S().ChartFolder = folder.path().toStdString();
  Globals::S().ChartDatFolder = Globals::S().ChartFolder / "Dat";
  std::filesystem::create_directories(Globals::S().ChartDatFolder);
}

void BM_NewMiniChartCat(benchmark::State& state) {
  MakeCatalogue();
  for (auto _ : state) ChartSet::NewMiniChartCat();
  state.counters["charts"] = static_cast<double>(ChartSet::S().MiniChartCat.size());
}
BENCHMARK(BM_NewMiniChartCat)->Unit(benchmark::kMillisecond);

void BM_ReadChartPtrAndChartCat(benchmark::State& state) {
  MakeCatalogue();
  std::vector<ChartListRecord> list;
  for (auto _ : state) ChartCat::GetChartCatChartManInfo(1, list);
  state.counters["charts"] = static_cast<double>(list.size() - 1);
}
BENCHMARK(BM_ReadChartPtrAndChartCat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
