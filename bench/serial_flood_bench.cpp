// A two-second burst of noise sentences on a serial port (a pseudo-terminal
// pair), read as the main program's loop reads it: a poll every 100 ms of at
// most 2000 lines, window events let run after each line. Prints how much
// the process grew during the burst and how long the fix sent after it took
// to be read. The floor beside it: the same fix on a quiet port.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "outside/communications/serial/serial_ports.h"
#include "platform/serial.h"

namespace {

// Set when a run missed what it measures: the program then fails.
bool g_failed = false;

using Clock = std::chrono::steady_clock;

double ResidentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One main-loop poll: at most 2000 lines, events after each; true when
// `wanted` was among them.
bool Poll(Serial::PortTable& table, const std::string& wanted) {
  std::string line;
  bool seen = false;
  for (int i = 0; i < 2000; ++i) {
    if (table.Read(7, line, 255) <= 0) break;
    seen = seen || line == wanted;
    QCoreApplication::processEvents();
  }
  return seen;
}

void Flood(benchmark::State& state) {
  const bool burst = state.range(0) != 0;
  for (auto _ : state) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    Platform::Serial::SetPortDevice(7, ::ptsname(master));
    Serial::PortTable table;
    if (!table.Open(7, 4800)) {
      state.SkipWithError("the port did not open");
      return;
    }
    const double before = ResidentMb();
    double most = before;
    std::atomic<bool> flooding = burst;
    std::thread sender([&] {
      std::string noise;
      for (int i = 0; i < 2000; ++i) noise += "$GPTXT,01,01,02,NOISE*13\r\n";
      const auto end = Clock::now() + std::chrono::seconds(2);
      while (flooding && Clock::now() < end) {
        if (::write(master, noise.data(), noise.size()) < 0) break;
      }
      flooding = false;
    });
    while (flooding) {
      Poll(table, "");
      most = std::max(most, ResidentMb());
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    sender.join();
    const std::string fix = "$GPGGA,120000,5030.123,N,00130.210,W,1,08,0.9,10.0,M,47.0,M,,*67\r\n";
    const auto sent = Clock::now();
    if (::write(master, fix.data(), fix.size()) < 0) state.SkipWithError("write failed");
    // Thirty seconds without it: the fix never arrives.
    bool seen = false;
    for (int polls = 0; !(seen = Poll(table, fix)) && polls < 300; ++polls)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double delay = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    if (!seen) {
      g_failed = true;
      std::fprintf(stderr, "FAILED: the fix sent after the %s was not read within 30 s\n", burst ? "burst" : "quiet");
      state.SkipWithError("the fix was never read");
    }
    most = std::max(most, ResidentMb());
    state.counters["growth_MB"] = most - before;
    state.counters["fix_delay_ms"] = delay;
    table.CloseAll();
    ::close(slave);
    ::close(master);
  }
}
BENCHMARK(Flood)->Arg(1)->Arg(0)->ArgName("burst")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_failed ? 1 : 0;
}
