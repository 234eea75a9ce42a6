// The waypoint database with 10,000 waypoints (each with its own name,
// position, description, icon and alarm range): the save of the whole file
// and the open (read, variation of every point), beside Python's csv module
// reading the same file (the interpreter's start included).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <cstdio>
#include <filesystem>

#include "platform/fs.h"
#include "bench_user_data.h"
#include "qt_bench_main.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWaypoints = 10000;

// A registered database of kWaypoints waypoints, open.
void MakeDatabase() {
  // The benchmarks all call this first, and the library may run a benchmark function several times
  // to settle its iteration count; the flag makes one database serve all of them.
  static bool made = false;
  if (made) return;
  made = true;
  SetUpBenchUserData();
  Waypoints::InitWayPointData();
  Waypoints::State& s = Waypoints::S();
  s.WaypointDBName = "Bench";
  for (int i = 1; i <= kWaypoints; ++i) {
    PointRecord p;
    char name[16];
    // Seven characters, WP00001 to WP10000, which fit the buffer with the terminating zero.
    std::snprintf(name, sizeof name, "WP%05d", i);
    p.Name = name;
    p.Number = static_cast<int16_t>(i);
    // Every third description holds a line break, so its record spans two lines of the file and a
    // reader that splits at line ends would miscount.
    p.Description = i % 3 ? "Buoy " + std::to_string(i) : "Two\r\nlines " + std::to_string(i);
    p.Position.wgs84 = GeoPosition{-5412.6 + i * 0.37, 181807.38 + i * 0.113};
    p.Icon = static_cast<int16_t>(i % 37);
    p.LabelMode = static_cast<int16_t>(i % 4);
    // Odd numbers get a negative range and even ones a positive one: 1 gives -1/37, 2 gives 2/37,
    // and multiples of 50 give 0.
    p.AlarmRange = (i % 2 ? -1.0F : 1.0F) * static_cast<float>(i % 50) / 37.0F;
    p.HasShiftData = static_cast<int16_t>(i % 2);
    s.WaypointTable.push_back(p);
  }
  s.WaypointCount = kWaypoints;
  // This first save puts the file on disk, so the open and the Python read work even when the save
  // benchmark is filtered out.
  Waypoints::SaveWaypointDB();
}

fs::path DataFile() { return Waypoints::S().WaypointFolder / Waypoints::S().WaypointDBFile; }

void BM_SaveWaypointDB(benchmark::State& state) {
  MakeDatabase();
  for (auto _ : state) Waypoints::SaveWaypointDB();
  // Asked after the loop, so the file system query is not timed.
  state.counters["bytes"] = static_cast<double>(fs::file_size(DataFile()));
}
BENCHMARK(BM_SaveWaypointDB)->Unit(benchmark::kMillisecond);

void BM_OpenWaypointDB(benchmark::State& state) {
  MakeDatabase();
  for (auto _ : state) {
    Waypoints::OpenWaypointDB();
    if (Waypoints::S().WaypointCount != kWaypoints) state.SkipWithError("not read whole");
  }
}
BENCHMARK(BM_OpenWaypointDB)->Unit(benchmark::kMillisecond);

void BM_PythonCsvRead(benchmark::State& state) {
  MakeDatabase();
  const QString file = Platform::Fs::PathToQString(DataFile());
  for (auto _ : state) {
    QProcess p;
    p.start("/usr/bin/python3", {"-c",
                                 "import csv,sys\n"
                                 "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                 "  rows = list(csv.reader(f))\n"
                                 "print(len(rows))\n",
                                 file});
    // The script must count 10,002 rows, two more than the waypoints; a description with a line
    // break still counts as one row. A timeout after 60 seconds also fails the run.
    if (!p.waitForFinished(60000) || p.readAllStandardOutput().trimmed() != QByteArray::number(kWaypoints + 2))
      state.SkipWithError("python3 did not read the file");
  }
}
BENCHMARK(BM_PythonCsvRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
