// The daily log with 2,000 entries: SaveLog (the file composed and written
// atomically) beside one AtomicWrite of the same bytes, and the read back;
// the log window's entry grid redrawn during a column drag.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_user_data.h"
#include "platform/fs.h"
#include "qt_bench_main.h"
#include <QMouseEvent>
#include <QScrollBar>

#include "velkar/logbook/frm_log.h"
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

// The log window's entry grid of a 5,000-entry log during a column drag: one
// mouse move on the header strip moves an edge and redraws the visible rows.
void BM_EntryGridRedrawDuringDrag(benchmark::State& state) {
  Logs::S().Log = {};
  Logs::LogbookRecord& log = Logs::S().Log;
  log.LogDate = 46095;
  for (int i = 0; i < 5000; ++i) {
    const std::string n = std::to_string(i);
    log.Entries.push_back({"10:00:00", "50 45." + n + "N", "001 17." + n + "W", "090", "5.5", "WP" + n, "1.20",
                           "045", n, "15", "SW", "1012", "Narrative of entry " + n});
  }
  log.NumEntries = 5000;
  Logs::InitLogColumns();
  Logs::FrmLog* f = Logs::LogWindow();
  Logs::DrawLogEntryGrid();
  f->VScrollLogEntry()->setValue(2500);
  QWidget* header = f->PicLogEntryHeader();
  const int edge = Logs::W().EntryEdges[4] - f->HScrollLogEntry()->value();
  auto send = [header](QEvent::Type type, int x) {
    QMouseEvent e(type, QPointF(x, 5), header->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &e);
  };
  send(QEvent::MouseButtonPress, edge);
  int x = edge;
  for (auto _ : state) {
    x = x == edge ? edge + 10 : edge;  // back and forth
    send(QEvent::MouseMove, x);
  }
  send(QEvent::MouseButtonRelease, x);
}
BENCHMARK(BM_EntryGridRedrawDuringDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv, [] { Logs::ResetLogWindow(); }); }
