// A device that never stops sending, for the flood tests of every reader
// (serial ports, the DDE socket, a mail server): one unit of bytes written
// over and over from a thread of its own for a while, then, optionally, a
// last unit the reader must still take in promptly.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace TestSupport {

class Flood {
 public:
  // Writes `unit` (repeated to about 64 KiB a write) through `write` for `ms`;
  // `write` returns false when the reader end is gone, which ends it.
  Flood(std::function<bool(const std::string&)> write, const std::string& unit, int ms = 1500)
      : m_write(std::move(write)) {
    std::string burst;
    while (burst.size() < 64 * 1024) burst += unit;
    m_thread = std::thread([this, burst, ms] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      while (std::chrono::steady_clock::now() < end && m_write(burst)) m_sent += burst.size();
      m_running = false;
    });
  }
  ~Flood() { Join(); }
  Flood(const Flood&) = delete;
  Flood& operator=(const Flood&) = delete;

  bool Running() const { return m_running; }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  size_t Sent() const { return m_sent; }

 private:
  std::function<bool(const std::string&)> m_write;
  std::atomic<bool> m_running = true;
  std::atomic<size_t> m_sent = 0;
  std::thread m_thread;
};

// How much a flood may add to the process's resident memory, in MiB. Under
// the address sanitizer freed blocks wait in its quarantine (256 MiB unless
// ASAN_OPTIONS says otherwise) before they are reused, so resident memory
// also holds what the program has already let go: the bound takes the
// quarantine on top. The plain build checks the program's own bound.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kFloodGrowthMiB = 16.0 + 256.0;
#else
inline constexpr double kFloodGrowthMiB = 16.0;
#endif

// The process's resident memory now, in MiB (from /proc/self/statm).
inline double ResidentMiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace TestSupport
