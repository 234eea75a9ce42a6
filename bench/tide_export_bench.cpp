// The export as the window runs it (the dialog shown, heights every 15
// minutes and the high and low waters, a whole year) of one port and of the
// tide kit's three ports in multiple mode, each on a freshly loaded year
// (no curve computed yet), beside the engine's own curve of the same ports:
// the export should cost little more than that one scan of the year.
#include <benchmark/benchmark.h>

#include <QCheckBox>

#include <algorithm>
#include <cstdlib>

#include "bench/qt_bench_main.h"
#include "bench/scratch_folder.h"
#include "common/settings.h"
#include "tide/engine/np159.h"
#include "tide/export_tides_to_csv.h"
#include "tools/tidekit/tidekit.h"

namespace {

constexpr int kYear = 2026;
constexpr int kPortYears = 10;

struct Fixture {
  BenchSupport::ScratchFolder home{"tide-export-bench"};
  std::unique_ptr<CNP159> engine;
  Fixture() {
    setenv("HOME", home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.path / "data").c_str(), 1);
    setenv("SUITE_PROGRAM_DIR", home.path.c_str(), 1);
    TideKit::WriteYear(GetTideDataPath(), kYear, nullptr);
    engine = std::make_unique<CNP159>();
    engine->LoadYear(kYear);
    const char* section = CExportTidesToCsv::m_SectionTxt;
    CSettings::WriteString(section, "Path", (home.path.string() + "/").c_str());
    CSettings::WriteInt(section, "Start Day", 1);
    CSettings::WriteInt(section, "Start Year", kYear);
    CSettings::WriteInt(section, "Stop Day", 1);
    CSettings::WriteInt(section, "Stop Year", kYear + 1);
    CSettings::WriteInt(section, "Interval", 15);
    CSettings::WriteInt(section, "CSV File", 1);
    CSettings::WriteInt(section, "Hi Low File", 1);
    CSettings::WriteInt(section, "Multiple Ports", 0);
  }
};

Fixture& F() {
  static Fixture* fixture = new Fixture;
  return *fixture;
}

// As after a load: no port has its high and low waters yet.
void ForgetCurves(CNP159& engine, int ports) {
  for (int i = 0; i < ports; ++i) engine.m_Ports[static_cast<size_t>(i)]->m_HiLow.clear();
}

// state.range(0): the ports exported (1: the current port alone; more: the
// first ones in multiple mode).
void BM_ExportYear(benchmark::State& state) {
  CNP159& engine = *F().engine;
  const int ports = std::min(static_cast<int>(state.range(0)), static_cast<int>(engine.m_Ports.size()));
  for (auto _ : state) {
    state.PauseTiming();
    engine.SelectPort(0);
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    dlg.OnInitDialog();
    if (ports > 1) {
      dlg.OnMultiplePorts();
      for (int row = 0; row < ports; ++row) dlg.OnClickPortList(row);
    } else {
      dlg.OnSinglePort();
    }
    dlg.show();
    // Opening the dialog made the current port's curve: forget it here.
    ForgetCurves(engine, ports);
    state.ResumeTiming();
    dlg.OnExport();
    benchmark::DoNotOptimize(dlg.Written().size());
  }
  state.counters["ports"] = ports;
}
BENCHMARK(BM_ExportYear)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ComputeCurveYear(benchmark::State& state) {
  CNP159& engine = *F().engine;
  const int ports = std::min(static_cast<int>(state.range(0)), static_cast<int>(engine.m_Ports.size()));
  for (auto _ : state) {
    for (int i = 0; i < ports; ++i) {
      CTidalPort* port = engine.m_Ports[static_cast<size_t>(i)].get();
      port->m_HiLow.clear();
      engine.ComputeCurve(port);
      benchmark::DoNotOptimize(port->m_HiLow.data());
    }
  }
  state.counters["ports"] = ports;
}
BENCHMARK(BM_ComputeCurveYear)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
