// The DXF reader on a generated drawing of 100,000 entities (lines, circles,
// arcs, bulged lightweight polylines and texts on a few layers, about 12 MB),
// in MB/s; beside a plain read of the same bytes and ezdxf's readfile of the
// same file, which python3 times (manual time). And drawings of 20,000 and
// 50,000 blocks, each inserted once, read and expanded, beside ezdxf reading
// them and expanding every INSERT (virtual_entities). ezdxf's answers are
// checked: as many entities (and expanded entities) as the reader's, and the
// first line where the reader puts it. BENCH_PYTHON names the interpreter
// with ezdxf (/usr/bin/python3 when unset).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bench/peer_check.h"
#include "bench/scratch_folder.h"
#include "outside/database/dxf_reader.h"
#include "platform/fs.h"

namespace {

constexpr int kEntities = 100000;

std::string MakeDrawing() {
  std::ostringstream out;
  out.precision(12);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
  out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n4\n";
  for (int l = 0; l < 4; ++l) out << "0\nLAYER\n2\nL" << l << "\n70\n0\n62\n" << l + 1 << "\n6\nCONTINUOUS\n";
  out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < kEntities; ++i) {
    const double x = 500000 + (i % 1000) * 1.25, y = 6000000 + (i / 1000) * 2.5;
    const int layer = i % 4;
    switch (i % 5) {
      case 0:
        out << "0\nLINE\n8\nL" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0.0\n11\n" << x + 1.1 << "\n21\n"
            << y + 0.7 << "\n31\n0.0\n";
        break;
      case 1:
        out << "0\nCIRCLE\n8\nL" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0.0\n40\n0.45\n";
        break;
      case 2:
        out << "0\nARC\n8\nL" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0.0\n40\n0.6\n50\n15.0\n51\n195.0\n";
        break;
      case 3:
        out << "0\nPOLYLINE\n8\nL" << layer << "\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n0\n";
        for (int v = 0; v < 4; ++v)
          out << "0\nVERTEX\n8\nL" << layer << "\n10\n" << x + v * 0.3 << "\n20\n" << y + (v % 2) * 0.2
              << "\n30\n0.0\n42\n" << (v == 1 ? 0.4 : 0.0) << "\n";
        out << "0\nSEQEND\n8\nL" << layer << "\n";
        break;
      default:
        out << "0\nTEXT\n8\nL" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0.0\n40\n0.25\n1\nPoint " << i
            << "\n50\n30.0\n";
        break;
    }
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return out.str();
}

struct Drawing {
  BenchSupport::ScratchFolder folder{"dxf-bench"};
  std::filesystem::path file = folder.path / "survey.dxf";
  size_t size = 0;
  Drawing() {
    const std::string bytes = MakeDrawing();
    size = bytes.size();
    std::ofstream(file, std::ios::binary) << bytes;
  }
};

const Drawing& TheDrawing() {
  static const Drawing drawing;
  return drawing;
}

void BM_ReadDxf(benchmark::State& state) {
  const Drawing& d = TheDrawing();
  DataBase::CDxf dxf;
  dxf.SetPath(d.file.string());
  for (auto _ : state) {
    const DataBase::DxfReadResult r = DataBase::ReadDxfFile(dxf);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(dxf.m_entities.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size));
  state.counters["entities"] = static_cast<double>(dxf.m_entities.size());
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);

void BM_ReadBytesOnly(benchmark::State& state) {
  const Drawing& d = TheDrawing();
  for (auto _ : state) {
    const std::string bytes = Platform::Fs::ReadAll(d.file);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size));
}
BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond);

// Runs `script` (python, no single quotes) on `file` through ezdxf and reads
// the `count` numbers of its one line; stops the bench when it fails.
std::vector<double> RunEzdxf(const std::string& script, const std::filesystem::path& file, size_t count) {
  const char* python = std::getenv("BENCH_PYTHON");
  const std::string command = std::string("'") + (python && *python ? python : "/usr/bin/python3") + "' -c '" +
                              script + "' '" + file.string() + "'";
  const std::string output = file.string() + ".ezdxf.txt";
  BenchPeer::Run("ezdxf", command, "/dev/null", output);
  std::vector<double> values;
  const std::string text = BenchPeer::ReadText(output);
  if (!BenchPeer::ReadNumbers(text, count, values)) BenchPeer::Fail("ezdxf", "no answer: " + BenchPeer::FirstLine(text));
  return values;
}

void ExpectEqual(const char* what, double peer, double reader) {
  if (!(std::fabs(peer - reader) <= 1e-9 * std::max(1.0, std::fabs(reader))))
    BenchPeer::Fail("ezdxf", std::string(what) + " is " + std::to_string(peer) + ", the reader's " +
                                 std::to_string(reader));
}

// ezdxf.readfile of the same file: the best of three, as python measures it;
// then the modelspace's size and its first line's start.
void BM_EzdxfReadfile(benchmark::State& state) {
  const Drawing& d = TheDrawing();
  static double seconds = [&] {
    const std::vector<double> answer = RunEzdxf(
        "import sys, timeit, ezdxf\n"
        "def read():\n"
        "    global doc\n"
        "    doc = ezdxf.readfile(sys.argv[1])\n"
        "t = min(timeit.repeat(read, number=1, repeat=3))\n"
        "m = doc.modelspace()\n"
        "print(t, len(m), m[0].dxf.start.x, m[0].dxf.start.y)",
        d.file, 4);
    DataBase::CDxf dxf;
    dxf.SetPath(d.file.string());
    const DataBase::DxfReadResult r = DataBase::ReadDxfFile(dxf);
    if (!r.ok || dxf.m_entities.empty()) BenchPeer::Fail("dxf_reader_bench", "the reader refuses the drawing");
    ExpectEqual("the number of entities", answer[1], static_cast<double>(dxf.m_entities.size()));
    ExpectEqual("the first line's x", answer[2], dxf.m_entities[0].p[0].x);
    ExpectEqual("the first line's y", answer[3], dxf.m_entities[0].p[0].y);
    return answer[0];
  }();
  for (auto _ : state) state.SetIterationTime(seconds);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size));
}
BENCHMARK(BM_EzdxfReadfile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Blocks of one line each, every block inserted once in a grid of inserts.
std::string MakeBlockDrawing(int blocks) {
  std::ostringstream out;
  out.precision(12);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
  out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n";
  out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  char name[16];
  for (int i = 0; i < blocks; ++i) {
    std::snprintf(name, sizeof name, "B%06d", i);
    out << "0\nBLOCK\n8\n0\n2\n" << name << "\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\n" << name
        << "\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n0\nENDBLK\n8\n0\n";
  }
  out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < blocks; ++i) {
    std::snprintf(name, sizeof name, "B%06d", i);
    out << "0\nINSERT\n8\n0\n2\n" << name << "\n10\n" << 450000 + i % 1000 << "\n20\n" << 5500000 + i / 1000
        << "\n30\n0.0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return out.str();
}

struct BlockDrawing {
  BenchSupport::ScratchFolder folder{"dxf-blocks-bench"};
  std::filesystem::path file;
  explicit BlockDrawing(int blocks) : file(folder.path / ("blocks" + std::to_string(blocks) + ".dxf")) {
    std::ofstream(file, std::ios::binary) << MakeBlockDrawing(blocks);
  }
};

const BlockDrawing& TheBlockDrawing(int blocks) {
  static const BlockDrawing twenty(20000), fifty(50000);
  return blocks == 20000 ? twenty : fifty;
}

void BM_ReadBlocks(benchmark::State& state) {
  const BlockDrawing& d = TheBlockDrawing(static_cast<int>(state.range(0)));
  DataBase::CDxf dxf;
  dxf.SetPath(d.file.string());
  for (auto _ : state) {
    const DataBase::DxfReadResult r = DataBase::ReadDxfFile(dxf);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(dxf.m_entities.data());
  }
  state.counters["entities"] = static_cast<double>(dxf.m_entities.size());
}
BENCHMARK(BM_ReadBlocks)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

// ezdxf reading the same file and expanding every INSERT, once; it must
// expand as many entities as the reader.
void BM_EzdxfReadBlocks(benchmark::State& state) {
  const BlockDrawing& d = TheBlockDrawing(static_cast<int>(state.range(0)));
  const std::vector<double> answer = RunEzdxf(
      "import sys, time, ezdxf\n"
      "t = time.perf_counter(); doc = ezdxf.readfile(sys.argv[1]); n = 0\n"
      "for i in doc.modelspace().query(\"INSERT\"): n += len(list(i.virtual_entities()))\n"
      "print(time.perf_counter() - t, n)",
      d.file, 2);
  DataBase::CDxf dxf;
  dxf.SetPath(d.file.string());
  if (!DataBase::ReadDxfFile(dxf).ok) BenchPeer::Fail("dxf_reader_bench", "the reader refuses the drawing");
  double expanded = 0;
  for (const auto& entity : dxf.m_entities) expanded += entity.expanded ? 1 : 0;
  ExpectEqual("the number of expanded entities", answer[1], expanded);
  for (auto _ : state) state.SetIterationTime(answer[0]);
  state.counters["expanded"] = answer[1];
}
BENCHMARK(BM_EzdxfReadBlocks)->Arg(20000)->Arg(50000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
