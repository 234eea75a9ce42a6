// The "All Charts" selection of the chart installation over a 3,500-chart
// catalogue spread over the update CD and RC1 to RC11 (which listed chart lies
// on which CD, for every CD, no copying), beside one pass over Chart.PTR (a
// catalogue look-up of the last chart). The selection reads Chart.PTR once,
// not once for every row and CD.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "bench_user_data.h"
#include "qt_bench_main.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/frm_chart_errors.h"

namespace {

constexpr int kCharts = 3500;

std::vector<std::string>& Rows() {
  static std::vector<std::string> rows;
  return rows;
}

void MakeCatalogue() {
  static QTemporaryDir folder;
  if (!Rows().empty()) return;
  SetUpBenchUserData();
  std::vector<std::pair<ChartKit::ChartDescription, ChartKit::WrittenChart>> charts;
  for (int i = 0; i < kCharts; ++i) {
    ChartKit::ChartDescription d;
    d.number = std::to_string(1000 + (i * 7919) % 8000);
    d.cdIdentifier = ChartSet::CdName(i % 12);
    ChartKit::PlanDescription plan;
    const double lat = 40.0 + 0.2 * (i / 100), lon = -10.0 + 0.2 * (i % 100);
    plan.outline = {{lat + 0.2, lon}, {lat + 0.2, lon + 0.2}, {lat, lon + 0.2}, {lat, lon}};
    d.plans.push_back(plan);
    Rows().push_back(d.number + std::string(8 - d.number.size(), ' '));
    charts.emplace_back(d, ChartKit::WrittenChart{});
  }
  ChartKit::WriteCatalogue(charts, folder.path().toStdString());
  Globals::S().ChartDataFolder = Globals::S().ChartFolder = folder.path().toStdString();
}

void BM_AllChartsSelection(benchmark::State& state) {
  MakeCatalogue();
  size_t selected = 0;
  for (auto _ : state) {
    Common::ClearChartErrors();
    ChartSet::CdIndex index(Globals::S().ChartDataFolder);
    selected = ChartSet::PlanCdInstall(index, Rows(), 0, ChartSet::kLastChartCd).charts.size();
  }
  state.counters["rows"] = static_cast<double>(Rows().size());
  state.counters["selected"] = static_cast<double>(selected);
}
BENCHMARK(BM_AllChartsSelection)->Unit(benchmark::kMillisecond);

void BM_OnePassOverChartPtr(benchmark::State& state) {
  MakeCatalogue();
  int32_t position = 0;
  for (auto _ : state) position = ChartCat::FindChartCatRecord(Globals::S().ChartDataFolder, Rows().back(), true);
  state.counters["found"] = position > 0 ? 1 : 0;
}
BENCHMARK(BM_OnePassOverChartPtr)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
