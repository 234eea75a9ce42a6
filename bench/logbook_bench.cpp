// The daily log with 2,000 entries: SaveLog (the file composed and written
// atomically) beside one AtomicWrite of the same bytes, and the read back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_user_data.h"
#include "platform/fs.h"
#include "qt_bench_main.h"
#include "velkar/logbook/logs.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEntries = 2000;

// Today's log with kEntries entries, its folder made.
void MakeLog() {
  static bool made = false;
  if (made) return;
  made = true;
  SetUpBenchUserData();
  Globals::S().UserDataFolder = Globals::PathFromSetting(Registry::ReadSetting(Registry::Setting::UserDataPath));
  Logs::InitLogs();
  Logs::NewLog();
  Logs::LogbookRecord& log = Logs::S().Log;
  for (int i = 0; i < kEntries; ++i) {
    const std::string n = std::to_string(i);
    log.Entries.push_back({"10:00:" + n, "50 45." + n + "N", "001 17." + n + "W", "090", "5.5", "WP" + n, "1.20",
                           "045", n, "15", "SW", "1012", i % 3 ? "AutoLog Position." : "Two\r\nlines, " + n});
  }
  log.NumEntries = kEntries;
}

fs::path LogFile() { return Logs::S().LogsFolder / (Logs::DateDigits(Logs::GetLogDate()) + ".log"); }

void BM_SaveLog(benchmark::State& state) {
  MakeLog();
  for (auto _ : state) Logs::SaveLog();
  state.counters["bytes"] = static_cast<double>(fs::file_size(LogFile()));
}
BENCHMARK(BM_SaveLog)->Unit(benchmark::kMillisecond);

void BM_AtomicWriteOfTheSameBytes(benchmark::State& state) {
  MakeLog();
  const std::string bytes = Logs::LogFileBytes(Logs::S().Log);
  const fs::path file = LogFile().parent_path() / "copy.log";
  for (auto _ : state) Platform::Fs::AtomicWrite(file, bytes);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_AtomicWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_OpenLog(benchmark::State& state) {
  MakeLog();
  Logs::SaveLog();
  const std::string name = LogFile().filename().string();
  for (auto _ : state) Logs::OpenLog(name);
}
BENCHMARK(BM_OpenLog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
