// The vessel log drawn by the grid view at 1920 x 1080: a log file of
// 100,000 fixes painted the first time (read and parsed whole), painted
// again unchanged (only the file's state checked) and painted after ten new
// fixes each time; beside one full parse of the file without drawing. Each
// paint runs with the fixes in view (argument 1: 100,000 symbols drawn) and
// with the view elsewhere (argument 0: the reading alone).
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "bench/qt_bench_main.h"
#include "bench/scratch_folder.h"
#include "common/file_paths.h"
#include "platform/dc.h"
#include "plenara/grid_view.h"
#include "plenara/trail.h"

namespace {

constexpr int kFixes = 100000;

std::string Hex(double v) { return HexEncodeWithSum(&v, sizeof v); }

std::string Line(int number, std::mt19937& random) {
  std::uniform_real_distribution<double> e(-300, 300), n(-170, 170), h(0, 360);
  std::string line = std::to_string(number) + "," + Hex(46000.25) + ",\"12:00:00\"," + Hex(1.5) + "," + Hex(2.5) +
                     "," + Hex(e(random)) + "," + Hex(n(random)) + "," + Hex(h(random)) + "," + Hex(0) + "," +
                     Hex(0) + ",3,";
  for (int i = 0; i < 4; ++i) line += Hex(i) + ",";
  return line + "Fix,Auto,\"Remark, with a comma\"\r\n";
}

struct LogFile {
  BenchSupport::ScratchFolder folder{"plenara-log"};
  std::mt19937 random{5};
  LogFile() {
    std::ofstream out(folder.path / "Vessel.LOG", std::ios::binary);
    for (int i = 0; i < kFixes; ++i) out << Line(i, random);
  }
  void Append(int count, int from) {
    std::ofstream out(folder.path / "Vessel.LOG", std::ios::binary | std::ios::app);
    for (int i = 0; i < count; ++i) out << Line(from + i, random);
  }
  CVesselLog Log() const {
    CVesselLog log;
    log.m_Folder = folder.path.string() + "/";
    log.m_Name = "Vessel";
    log.m_Enabled = 1;
    return log;
  }
};

struct Frame {
  QImage image{1920, 1080, QImage::Format_RGB32};
  Platform::Dc dc{&image};
  CGridView view;
  explicit Frame(bool inView) {
    CGridView::SetDeviceMetrics(1024, 320);
    view.SetTrackMode(3);
    view.SetCentreScreen(inView ? 0.5 : 100000.5, 0.5);
    view.UpdateNavGraphics(&dc, {0, 0, 1920, 1080}, 0, 0, 0, 0);
  }
  void Paint(const CVesselLog& log) {
    image.fill(Qt::black);
    const CPaletteSnapshot palette;  // as a paint holds it
    view.DrawLog(&dc, &log);
  }
};

void BM_DrawLogFirstPaint(benchmark::State& state) {
  LogFile file;
  Frame frame(state.range(0) != 0);
  for (auto _ : state) {
    const CVesselLog log = file.Log();
    frame.Paint(log);
  }
  state.SetItemsProcessed(state.iterations() * kFixes);
}
BENCHMARK(BM_DrawLogFirstPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DrawLogSteadyPaint(benchmark::State& state) {
  LogFile file;
  Frame frame(state.range(0) != 0);
  const CVesselLog log = file.Log();
  frame.Paint(log);
  for (auto _ : state) frame.Paint(log);
  state.SetItemsProcessed(state.iterations() * kFixes);
}
BENCHMARK(BM_DrawLogSteadyPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DrawLogTenNewFixesAPaint(benchmark::State& state) {
  LogFile file;
  Frame frame(state.range(0) != 0);
  const CVesselLog log = file.Log();
  frame.Paint(log);
  const uint64_t before = log.GetBytesRead();
  int next = kFixes;
  for (auto _ : state) {
    state.PauseTiming();
    file.Append(10, next);
    next += 10;
    state.ResumeTiming();
    frame.Paint(log);
  }
  state.counters["bytes_read_per_paint"] =
      benchmark::Counter(static_cast<double>(log.GetBytesRead() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DrawLogTenNewFixesAPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The file read and every line parsed, nothing drawn.
void BM_ParseWholeLog(benchmark::State& state) {
  LogFile file;
  const std::string path = (file.folder.path / "Vessel.LOG").string();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    tagLogFix fix;
    int parsed = 0;
    while (std::getline(in, line)) parsed += ParseLogLine(line, fix);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetItemsProcessed(state.iterations() * kFixes);
}
BENCHMARK(BM_ParseWholeLog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
