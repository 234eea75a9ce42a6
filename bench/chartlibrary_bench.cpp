// The mini catalogue list of a 10,000-chart kit catalogue: NewMiniChartCat
// (the catalogue read, the numbers sorted, each number's first record found,
// chartcat.dat written) beside one read of Chart.PTR and Chart.CAT alone; and
// the chart manager opened on that whole catalogue (chartcat.dat read, the
// list filled and drawn once: only its visible rows) beside reading
// chartcat.dat alone.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "bench_user_data.h"
#include "qt_bench_main.h"
#include "tools/chartkit/chartkit.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/foundation/registry.h"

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

// A prompter that lets every form go at once: ShowChartManager returns
// after preparing the window.
class ClosingPrompter : public Platform::ScriptedPrompter {
 public:
  int ShowModal(QDialog*, const std::string&) override { return 0; }
};

void BM_OpenManagerOnWholeCatalogue(benchmark::State& state) {
  MakeCatalogue();
  ChartSet::NewMiniChartCat();  // chartcat.dat
  Platform::SetPrompter(std::make_shared<ClosingPrompter>());
  ChartManager::InitChartSet();
  int rows = 0;
  for (auto _ : state) {
    ChartSet::Reset();  // read chartcat.dat every time, as at the first opening
    Registry::WriteSetting(Registry::Setting::ChartManList, "Whole Catalogue");
    ChartManager::ShowChartManager();
    rows = ChartManager::S().grid.Rows();
  }
  Platform::SetPrompter(nullptr);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenManagerOnWholeCatalogue)->Unit(benchmark::kMillisecond);

void BM_ReadChartCatDat(benchmark::State& state) {
  MakeCatalogue();
  ChartSet::NewMiniChartCat();
  for (auto _ : state) {
    ChartSet::Reset();
    ChartSet::ReadMiniChartCat();
  }
  state.counters["charts"] = static_cast<double>(ChartSet::S().MiniChartCat.size());
}
BENCHMARK(BM_ReadChartCatDat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
