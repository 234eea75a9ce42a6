// NMEA sentence input throughput on one core: the field split with the
// checksum test, and the whole GPS-port path (tests, checksum, dispatch by
// type and the handlers of the fix, course, satellites and heading) on the
// real receiver logs repeated to 500,000 sentences.
//
//   cmake -S . -B build -DSUITE_BUILD_BENCH=ON && cmake --build build --target nmea_bench
//   build/bin/nmea_bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/ports/sentence.h"

namespace {

constexpr size_t kSentences = 500000;

// The "$" sentences of gpsd's receiver logs (AIS lines left out: their
// decoder has a benchmark of its own), repeated; a few of our own without
// the shared data.
const std::vector<std::string>& Log() {
  static const std::vector<std::string> log = [] {
    std::vector<std::string> base;
    for (const char* name : {"GPSmap-76S", "hemi", "humminbird-M37", "nl2008u", "saab-r4", "sounder", "ublox-lea-4h"}) {
      std::ifstream in(std::string(SHARED_DATA_DIR) + "/nmea/" + name + ".log", std::ios::binary);
      for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '$') base.push_back(line + "\r\n");
      }
    }
    if (base.empty()) {
      base = {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
              "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n",
              "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n",
              "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n"};
    }
    std::vector<std::string> out;
    out.reserve(kSentences);
    while (out.size() < kSentences) out.push_back(base[out.size() % base.size()]);
    return out;
  }();
  return log;
}

void BM_SplitAndChecksum(benchmark::State& state) {
  const auto& log = Log();
  size_t pieces = 0;
  for (auto _ : state) {
    for (const std::string& s : log) {
      if (Sentence::PassesChecksum(s, true)) pieces += static_cast<size_t>(Sentence::Split(s, 21).count);
    }
  }
  benchmark::DoNotOptimize(pieces);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * log.size()));
  state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations() * log.size()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplitAndChecksum)->Unit(benchmark::kMillisecond);

// The GPS port's handling of each line, with every position sentence, the
// headings and the checksum test on. `manualClock` 1 reads a clock that
// stands still, 0 the system clock as the program does.
void BM_GpsPortDispatch(benchmark::State& state) {
  const auto& log = Log();
  if (state.range(0)) Platform::SetClock(std::make_shared<Platform::ManualClock>());
  Comm::CommSettings& c = Comm::S().settings;
  c.NMEA_GGA = c.NMEA_GLL = c.NMEA_RMC = true;
  c.GyroUseFixora = true;
  c.Checksums = true;
  PortsHooks::H().GetVesselMode = [] { return int16_t{2}; };
  PortsHooks::H().ShowNotice = [](const std::string&, int, const std::string&) {};
  size_t positions = 0;
  for (auto _ : state) {
    for (const std::string& s : log) positions += NmeaInput::HandleGPSLine(s) ? 1 : 0;
  }
  benchmark::DoNotOptimize(positions);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * log.size()));
  state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations() * log.size()),
                                                     benchmark::Counter::kIsRate);
  state.counters["fixes"] = static_cast<double>(GpsFix::S().fixesTaken);
  Platform::SetClock(nullptr);
  PortsHooks::Reset();
}
BENCHMARK(BM_GpsPortDispatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
