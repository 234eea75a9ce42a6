// Building the projection editor's list with 500 user projection files in
// its folder (each file is read twice: once to list it, once to show it),
// beside one listing of the folder and one read of each file.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>

#include "geodetic/dialogs/projection_editor.h"
#include "platform/fs.h"
#include "qt_bench_main.h"

namespace {

constexpr int kFiles = 500;

struct Folder {
  QTemporaryDir dir;
  std::string path = dir.path().toStdString() + "/";
  Folder() {
    CSpheroid wgs;
    for (int i = 0; i < kFiles; ++i) {
      char title[32];
      std::snprintf(title, sizeof title, "User %03d", i);
      CProjection p;
      p.SetFolder(path);
      p.SetSpheroid(&wgs);
      p.SetType(PROJ_TRANSVERSE_MERCATOR, 0);
      p.SetNames(title, "Bench");
      p.SetParameters(0, 3, 500000, 0, 0.9996);
      p.SaveFile(title);
    }
  }
};

Folder& Shared() {
  static Folder folder;
  return folder;
}

void BM_EditorList(benchmark::State& state) {
  CProjectionEditor editor;
  editor.SetPath(Shared().path);
  for (auto _ : state) {
    editor.DisplayItems();
    benchmark::DoNotOptimize(editor.List()->GetItemCount());
  }
}
BENCHMARK(BM_EditorList)->Unit(benchmark::kMillisecond);

void BM_ListFolder(benchmark::State& state) {
  const std::string folder = Shared().path;
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Fs::List(folder, "*.~TM").size());
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_ReadEachFile(benchmark::State& state) {
  const std::string folder = Shared().path;
  const auto files = Platform::Fs::List(folder, "*.~TM");
  CSpheroid wgs;
  CProjection p;
  p.SetFolder(folder);
  p.SetSpheroid(&wgs);
  for (auto _ : state)
    for (const std::string& file : files) benchmark::DoNotOptimize(p.LoadFile(file.c_str(), PROJ_TRANSVERSE_MERCATOR));
}
BENCHMARK(BM_ReadEachFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
