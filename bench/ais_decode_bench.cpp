// AIS decoding throughput on a 500,000-sentence log: the decoder behind
// DecodeAIS, the exported DecodeAIS itself (lock and clock included), and
// gpsd's "gpsdecode -u -c" on the same log in the same run for comparison.
//
//   cmake -S . -B build -DSUITE_BUILD_BENCH=ON && cmake --build build --target ais_bench
//   build/bin/ais_bench
#include <benchmark/benchmark.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "outside/communications/ais/ais_decoder.h"
#include "outside/communications/communications.h"

namespace {

constexpr size_t kSentences = 500000;

// gpsd's AIS corpus (all its sentences) repeated to 500,000 sentences; a few
// sentences of our own when the shared data are absent.
const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> corpus = [] {
    std::vector<std::string> base;
    std::ifstream in(std::string(SHARED_DATA_DIR) + "/ais/sample.aivdm", std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] == '!') base.push_back(line);
    if (base.empty()) {
      base = {"!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A",
              "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C",
              "!AIVDM,2,2,1,A,88888888880,2*25",
              "!AIVDM,1,1,,A,15?MbV001TreeW0G;9p1hQHt0000,0*15"};
    }
    std::vector<std::string> out;
    out.reserve(kSentences);
    while (out.size() < kSentences) out.push_back(base[out.size() % base.size()]);
    return out;
  }();
  return corpus;
}

void BM_Decoder(benchmark::State& state) {
  const auto& corpus = Corpus();
  size_t taken = 0;
  for (auto _ : state) {
    Ais::Decoder decoder;
    int64_t now = 0;
    for (const std::string& line : corpus) taken += decoder.Decode(line, ++now) ? 1 : 0;
    benchmark::DoNotOptimize(taken);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * corpus.size()));
  state.counters["sentences/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * corpus.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decoder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeAISExport(benchmark::State& state) {
  const auto& corpus = Corpus();
  int taken = 0;
  for (auto _ : state) {
    ClearAis();
    for (const std::string& line : corpus) taken += DecodeAIS(line.c_str());
    benchmark::DoNotOptimize(taken);
  }
  state.counters["sentences/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * corpus.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAISExport)->Unit(benchmark::kMillisecond)->UseRealTime();

// gpsdecode -u -c reading the same log from a file, output discarded.
void BM_Gpsdecode(benchmark::State& state) {
  const QString gpsdecode = QStandardPaths::findExecutable("gpsdecode");
  if (gpsdecode.isEmpty()) {
    state.SkipWithError("gpsdecode not installed (Debian package gpsd-clients)");
    return;
  }
  QTemporaryDir dir;
  const std::string file = dir.filePath("corpus.aivdm").toStdString();
  {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : Corpus()) out << line << '\n';
  }
  const std::string command = "'" + gpsdecode.toStdString() + "' -u -c < '" + file + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("gpsdecode failed");
      return;
    }
  }
  state.counters["sentences/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * Corpus().size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Gpsdecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
