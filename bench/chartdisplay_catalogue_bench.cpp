// The chart catalogue of a whole chart service (3,500 charts of three plans
// each, written by the chart kit):
// - the chart manager's whole-catalogue list (every Chart.PTR line, every
//   chart's Chart.CAT line 1);
// - the look-up of the last chart of Chart.PTR (a linear search);
// - the charts covering a position through the position index.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/foundation/globals.h"

namespace {

constexpr int kCharts = 3500;

struct BenchCatalogue {
  QTemporaryDir folder;
  std::string lastNumber;
  GeoPosition probe;
};

// Charts of 0.2 by 0.3 degrees on a grid north of 40N, 50 to a row, each
// with two plans in its halves.
BenchCatalogue& Catalogue() {
  static BenchCatalogue* c = [] {
    auto* b = new BenchCatalogue;
    std::vector<std::pair<ChartKit::ChartDescription, ChartKit::WrittenChart>> charts;
    charts.reserve(kCharts);
    for (int i = 0; i < kCharts; ++i) {
      ChartKit::ChartDescription d;
      d.number = std::to_string(10000 + i);
      d.title = "Chart " + d.number;
      const double lat = 40.0 + 0.2 * (i / 50);
      const double lon = -10.0 + 0.3 * (i % 50);
      auto box = [](double la, double lo, double h, double w) {
        return std::vector<ChartKit::LatLon>{{la + h, lo}, {la + h, lo + w}, {la, lo + w}, {la, lo}};
      };
      for (int p = 0; p < 3; ++p) {
        ChartKit::PlanDescription plan;
        plan.title = "Plan " + std::to_string(p);
        plan.scale = p == 0 ? 50000 : 12500;
        plan.outline = p == 0 ? box(lat, lon, 0.2, 0.3) : box(lat, lon + 0.15 * (p - 1), 0.2, 0.15);
        d.plans.push_back(plan);
      }
      charts.emplace_back(d, ChartKit::WrittenChart{});
    }
    ChartKit::WriteCatalogue(charts, b->folder.path().toStdString());
    b->lastNumber = charts.back().first.number;
    b->probe = GeoPosition{(-10.0 + 0.3 * 20 + 0.1) * 3600, (40.0 + 0.2 * 30 + 0.1) * 3600};
    Globals::S().ChartFolder = b->folder.path().toStdString();
    return b;
  }();
  return *c;
}

void BM_ChartManagerWholeCatalogue(benchmark::State& state) {
  Catalogue();
  std::vector<ChartListRecord> list;
  for (auto _ : state) {
    ChartCat::GetChartCatChartManInfo(1, list);
    benchmark::DoNotOptimize(list.data());
  }
  if (list.size() != kCharts + 1) state.SkipWithError("incomplete list");
  state.SetItemsProcessed(state.iterations() * kCharts);
}
BENCHMARK(BM_ChartManagerWholeCatalogue)->Unit(benchmark::kMillisecond);

void BM_FindLastChart(benchmark::State& state) {
  const BenchCatalogue& c = Catalogue();
  for (auto _ : state) {
    const int32_t position = ChartCat::FindChartCatRecord(Globals::S().ChartFolder, c.lastNumber, true);
    if (position <= 0) state.SkipWithError("not found");
    benchmark::DoNotOptimize(position);
  }
}
BENCHMARK(BM_FindLastChart)->Unit(benchmark::kMicrosecond);

void BM_ChartSelectFromLL(benchmark::State& state) {
  const BenchCatalogue& c = Catalogue();
  std::vector<std::string> list;
  for (auto _ : state) {
    ChartCat::ChartSelectFromLL(c.probe, list);
    benchmark::DoNotOptimize(list.data());
  }
  if (list.size() < 2) state.SkipWithError("no chart found");
}
BENCHMARK(BM_ChartSelectFromLL)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
