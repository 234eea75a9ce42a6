// AIS decoding throughput on a 500,000-sentence log: the decoder behind
// DecodeAIS, the exported DecodeAIS itself (lock and clock included), and
// gpsd's "gpsdecode -u -c" on the same log in the same run for comparison,
// its answers checked: a line for every message the decoder completes, and
// the first message's type, MMSI and position as the decoder reads them.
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

#include "bench/peer_check.h"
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

// gpsdecode's "|"-separated fields of one line.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t bar = line.find('|', start);
    fields.emplace_back(line.substr(start, bar == std::string_view::npos ? line.npos : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

// Checks gpsdecode's output against the decoder on the same corpus: one line
// per completed message, each starting with a message type, and the first
// line's type, MMSI and (for a position report) raw longitude and latitude
// equal to the decoder's.
void CheckGpsdecode(const std::string& output) {
  Ais::LineDecoder lines;
  size_t messages = 0;
  Ais::Report first;
  bool decoded = false;
  for (const std::string& line : Corpus()) {
    if (!lines.Feed(line)) continue;
    if (messages++ == 0) decoded = Ais::DecodeReport(lines.Body(), first);
  }
  const std::string text = BenchPeer::ReadText(output);
  size_t count = 0;
  std::vector<std::string> firstFields;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    std::vector<std::string> fields = Fields(line);
    if (fields.size() < 3 || fields[0].empty() || fields[0].find_first_not_of("0123456789") != std::string::npos)
      BenchPeer::Fail("gpsdecode", "line " + std::to_string(count + 1) + " is no message: " + BenchPeer::FirstLine(line));
    if (count++ == 0) firstFields = std::move(fields);
    start = end + 1;
  }
  if (count != messages)
    BenchPeer::Fail("gpsdecode", "answered " + std::to_string(count) + " lines for " + std::to_string(messages) +
                                     " messages");
  if (!decoded) BenchPeer::Fail("ais_bench", "the decoder does not read the first message");
  std::vector<std::string> expected = {std::to_string(first.type), std::to_string(first.repeat),
                                       std::to_string(first.mmsi)};
  if (first.type >= 1 && first.type <= 3) {
    expected.resize(7);
    expected.push_back(std::to_string(first.lon));
    expected.push_back(std::to_string(first.lat));
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].empty()) continue;
    std::string field = i < firstFields.size() ? firstFields[i] : std::string("(none)");
    if (i == 2) field.erase(0, std::min(field.find_first_not_of('0'), field.size() - 1));  // MMSI "003669702"
    if (field != expected[i])
      BenchPeer::Fail("gpsdecode", "the first message's field " + std::to_string(i + 1) + " is " + field +
                                       ", the decoder's " + expected[i]);
  }
}

// gpsdecode -u -c reading the same log from a file, output to a file.
void BM_Gpsdecode(benchmark::State& state) {
  const QString gpsdecode = QStandardPaths::findExecutable("gpsdecode");
  if (gpsdecode.isEmpty()) {
    state.SkipWithError("gpsdecode not installed (Debian package gpsd-clients)");
    return;
  }
  QTemporaryDir dir;
  const std::string file = dir.filePath("corpus.aivdm").toStdString();
  const std::string output = dir.filePath("gpsdecode.txt").toStdString();
  {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : Corpus()) out << line << '\n';
  }
  const std::string command = "'" + gpsdecode.toStdString() + "' -u -c";
  for (auto _ : state) BenchPeer::Run("gpsdecode", command, file, output);
  CheckGpsdecode(output);
  state.counters["sentences/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * Corpus().size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Gpsdecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
