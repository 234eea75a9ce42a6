// Filling the geodetic selection lists with 500 user files of each kind in
// the data folder, beside one listing of the folder. The datum list reads
// user files of its type from one listing, numbered as SetDatum numbers them.
// The goal: every fill under 200 ms, the point where a user notices.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "common/data_folders.h"
#include "geodetic/dialogs/selection_combos.h"
#include "platform/fs.h"
#include "qt_bench_main.h"

namespace {

constexpr int kFiles = 500;

// The temporary data folder with the user files. It is filled once, and removed when the static
// instance is destroyed at exit.
struct Folder {
  QTemporaryDir home;
  Folder() {
    // Must come before the first SaveFile, so that the files land in the temporary folder.
    setenv("SUITE_COMMON_DATA", home.path().toStdString().c_str(), 1);
    CSpheroid wgs;
    wgs.SetSpheroid(0);
    for (int i = 0; i < kFiles; ++i) {
      char title[32];
      // The number is padded to three digits, so pass 7 gives "User 007". The title is also the
      // file name, so it has to differ on each pass or files would overwrite each other.
      std::snprintf(title, sizeof title, "User %03d", i);
      CSpheroid s;
      s.SetNames(title, "Bench");
      // The axis grows with the index, 6378007 for "User 007", so no two spheroids are alike.
      s.SetAxisAndFlattening(6378000 + i, 298.0);
      s.SaveFile(title);
      CProjection p;
      p.SetSpheroid(&wgs);
      p.SetType(PROJ_TRANSVERSE_MERCATOR, 0);
      p.SetNames(title, "Bench");
      p.SetParameters(0, 3, 500000, 0, 0.9996);
      p.SaveFile(title);
      CDatum d;
      CSpheroid to;
      d.SetTo(&to, nullptr);
      d.SetDatum(DATUM_WGS84, 2, 1);
      d.SetNames("WGS 84", "E.D. 50", title);
      // The three save calls below take no name, so it is set on the datum first.
      d.SetFileName(title);
      // One datum is saved in three forms, one for each type that BM_FillDatumCombo asks for. With
      // the spheroid and the projection that makes five saves a pass, 2,500 in all.
      d.SaveHelmertFile();
      d.SaveLatLonShiftFile();
      d.SaveGridShiftFile();
    }
  }
};

Folder& Shared() {
  static Folder folder;
  return folder;
}

// The yardstick for the fills below: one listing of a single file kind, with nothing read or
// shown.
void BM_ListFolder(benchmark::State& state) {
  Shared();
  // Read only after Shared() has set the data folder variable.
  const std::string folder = GetGlobalDataPath();
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Fs::List(folder, "*.DMF"));
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_FillSpheroidCombo(benchmark::State& state) {
  Shared();
  CSpheroid s;
  s.SetSpheroid(0);
  CSpheroidCombo combo;
  combo.SetSpheroid(&s);
  // The same combo is refilled on each iteration, so the time includes clearing away the entries
  // of the fill before.
  for (auto _ : state) combo.Refresh();
  // The entry count is printed beside the time, so a fill that is quick only because entries are
  // missing can be noticed.
  state.counters["entries"] = combo.count();
}
BENCHMARK(BM_FillSpheroidCombo)->Unit(benchmark::kMillisecond);

void BM_FillProjectionTypeCombo(benchmark::State& state) {
  Shared();
  CSpheroid s;
  s.SetSpheroid(0);
  CProjection p;
  p.SetSpheroid(&s);
  p.SetUTM(31, 0);
  CProjectionTypeCombo combo;
  // The benchmark's argument, 0 or 1, becomes the flag here, so both settings are timed as
  // separate rows.
  combo.SetProjection(&p, state.range(0) != 0);
  for (auto _ : state) combo.Refresh();
  state.counters["entries"] = combo.count();
}
BENCHMARK(BM_FillProjectionTypeCombo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillProjectionCombo(benchmark::State& state) {
  Shared();
  CSpheroid s;
  s.SetSpheroid(0);
  CProjection p;
  p.SetSpheroid(&s);
  p.SetProjection(0, PROJ_TRANSVERSE_MERCATOR, 0);
  CProjectionCombo combo;
  combo.SetProjection(&p, state.range(0) != 0);
  for (auto _ : state) combo.Refresh();
  state.counters["entries"] = combo.count();
}
BENCHMARK(BM_FillProjectionCombo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillDatumTypeCombo(benchmark::State& state) {
  Shared();
  CDatum d;
  CSpheroid to;
  d.SetTo(&to, nullptr);
  d.SetDatum(DATUM_WGS84, 2, 1);
  CDatumTypeCombo combo;
  // Set before SetDatum and before the timed refreshes, so that each of them runs in the mode
  // under test.
  combo.m_WGS84Mode = state.range(0) != 0;
  combo.SetDatum(&d);
  for (auto _ : state) combo.Refresh();
  state.counters["entries"] = combo.count();
}
BENCHMARK(BM_FillDatumTypeCombo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillDatumCombo(benchmark::State& state) {
  Shared();
  CDatum d;
  CSpheroid to;
  d.SetTo(&to, nullptr);
  // The argument is the datum type itself, so each of the three registered types gives a row for
  // its own kind of user file.
  d.SetDatum(static_cast<int>(state.range(0)), 0, 1);
  CDatumCombo combo;
  combo.SetDatum(&d);
  for (auto _ : state) combo.Refresh();
  state.counters["entries"] = combo.count();
}
BENCHMARK(BM_FillDatumCombo)->Arg(DATUM_USER)->Arg(DATUM_LATLON)->Arg(DATUM_GRID)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
