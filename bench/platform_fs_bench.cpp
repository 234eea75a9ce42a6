// Case-insensitive lookups in a folder of 20,000 files, next to one sorted
// listing of the same folder measured in the same run:
// - a lookup spelled as on disk (no listing needed);
// - a mis-cased lookup (the folder is read once, then served from memory
//   while it is unchanged);
// - Platform::Fs::List of the whole folder.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 20000;

// The folder, made once, with a modification time from a while ago (a CD or
// a chart folder nobody is writing to).
const fs::path& BigFolder() {
  static QTemporaryDir dir;
  static const fs::path folder = [] {
    const fs::path f = fs::path(dir.path().toStdString()) / "big";
    fs::create_directories(f);
    for (int i = 0; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "CHART%05d.HDR", i);
      std::ofstream(f / name).put('x');
    }
    fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(1));
    return f;
  }();
  return folder;
}

std::string Name(int i, const char* format) {
  char name[32];
  std::snprintf(name, sizeof name, format, i);
  return name;
}

// Arg 0: spelled as on disk; arg 1: mis-cased.
void BM_Lookup(benchmark::State& state) {
  const fs::path& folder = BigFolder();
  const char* format = state.range(0) ? "chart%05d.hdr" : "CHART%05d.HDR";
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Platform::Fs::Find(folder, Name(i, format)));
    i = (i + 7919) % kFiles;
  }
}
BENCHMARK(BM_Lookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ListWholeFolder(benchmark::State& state) {
  const fs::path& folder = BigFolder();
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Fs::List(folder, "*"));
}
BENCHMARK(BM_ListWholeFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
