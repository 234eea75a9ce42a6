// The receive path of a serial port record: bytes into the ring and lines out
// of it, beside a plain copy of the same bytes; and bytes per second through
// a real pty pair into the reader's line hook, with nothing lost.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/serial.h"
#include "portutils/common/byte_ring.h"
#include "portutils/common/rs232_port.h"
#include "qt_bench_main.h"

namespace {

std::string NmeaBlock(size_t size) {
  const std::string line = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
  std::string out;
  while (out.size() + line.size() <= size) out += line;
  return out;
}

// 1024-byte chunks appended and every LF-ended line taken.
void BM_RingTakeLine(benchmark::State& state) {
  const std::string block = NmeaBlock(64 * 1024);
  CByteRing ring;
  ring.Create(4096);
  std::string line;
  for (auto _ : state) {
    for (size_t at = 0; at < block.size(); at += 1024) {
      ring.Append(block.data() + at, static_cast<int>(std::min<size_t>(1024, block.size() - at)));
      while (ring.TakeLine(line, '\n', 0) > 0) benchmark::DoNotOptimize(line.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_RingTakeLine);

// The same bytes copied in the same chunks.
void BM_MemcpySameBytes(benchmark::State& state) {
  const std::string block = NmeaBlock(64 * 1024);
  std::string target(4096, '\0');
  for (auto _ : state) {
    for (size_t at = 0; at < block.size(); at += 1024) {
      std::memcpy(target.data(), block.data() + at, std::min<size_t>(1024, block.size() - at));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_MemcpySameBytes);

// A megabyte written at full speed into a pty whose other end is port 1,
// until the line hook has all of it. Stops with an error when a byte is lost.
void BM_PtyPairMegabyte(benchmark::State& state) {
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
  qputenv("SUITE_PROGRAM_DIR", home.filePath("program").toUtf8());
  int master = -1, slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    state.SkipWithError("no pty");
    return;
  }
  Platform::Serial::SetPortDevice(1, name);
  const std::string data = NmeaBlock(1 << 20);
  std::mutex lock;
  CRS232PortList list;
  list.Enumerate();
  int index = -1;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Record(i).PortNumber() == 1) index = i;
  if (index < 0) {
    state.SkipWithError("port 1 missing");
    return;
  }
  std::atomic<size_t> received{0};
  list.Record(index).SetLineHook([&](const char*, int length) { received += static_cast<size_t>(length); });
  list.Reader(index).SetHooksOn(true);
  list.StartReaders(lock);
  list.Record(index).SetStatus(true);
  for (auto _ : state) {
    received = 0;
    size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = ::write(master, data.data() + sent, data.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      else std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (received < data.size() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (received != data.size()) {
      state.SkipWithError("bytes lost");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
  list.StopReaders();
  ::close(master);
  ::close(slave);
}
BENCHMARK(BM_PtyPairMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
