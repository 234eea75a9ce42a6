// A year's high and low water export (one-minute scan) of ten port-years of
// the tide kit (its ports in turn), beside the engine's own curve of the
// same ports.
#include <benchmark/benchmark.h>

#include <QCheckBox>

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
    CSettings::WriteInt(section, "Stop Day", 365);
    CSettings::WriteInt(section, "Stop Year", kYear);
    CSettings::WriteInt(section, "Interval", 60);
    CSettings::WriteInt(section, "CSV File", 0);
    CSettings::WriteInt(section, "Hi Low File", 1);
    CSettings::WriteInt(section, "Multiple Ports", 0);
  }
};

Fixture& F() {
  static Fixture* fixture = new Fixture;
  return *fixture;
}

void BM_HiLowExportYear(benchmark::State& state) {
  CNP159& engine = *F().engine;
  const int ports = static_cast<int>(engine.m_Ports.size());
  for (auto _ : state) {
    for (int i = 0; i < kPortYears; ++i) {
      engine.SelectPort(i % ports);
      CExportTidesToCsv dlg;
      dlg.SetData(&engine);
      dlg.OnInitDialog();
      dlg.OnExport();
    }
  }
  state.counters["port_years"] = kPortYears;
}
BENCHMARK(BM_HiLowExportYear)->Unit(benchmark::kMillisecond);

void BM_ComputeCurveYear(benchmark::State& state) {
  CNP159& engine = *F().engine;
  const size_t ports = engine.m_Ports.size();
  for (auto _ : state) {
    for (size_t i = 0; i < kPortYears; ++i) {
      CTidalPort* port = engine.m_Ports[i % ports].get();
      port->m_HiLow.clear();
      engine.ComputeCurve(port);
      benchmark::DoNotOptimize(port->m_HiLow.data());
    }
  }
  state.counters["port_years"] = kPortYears;
}
BENCHMARK(BM_ComputeCurveYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
