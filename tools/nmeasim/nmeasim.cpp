// nmeasim: replays an NMEA log into a serial device, or into a pty that it
// makes, at a chosen rate, so that the program reads it as from a receiver.
//
//   nmeasim --log FILE (--device PATH | --pty [--map-port N])
//           [--rate SENTENCES_PER_SECOND] [--loop] [--count N]
//
// --pty prints the device's path on the first line of standard output;
// --map-port N also maps port N of the program to it (the serial port setting),
// so that the program opens it as COM N. The demo passage log
// (<build>/demo/data/passage.nmea, three sentences a second) plays in real
// time with --rate 3. Ends on SIGINT or SIGTERM, or after the log (--loop
// plays it again and again) or --count sentences.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/serial.h"
#include "tools/nmeasim/nmea_sim.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

int Usage() {
  std::fprintf(stderr,
               "usage: nmeasim --log FILE (--device PATH | --pty [--map-port N])\n"
               "               [--rate SENTENCES_PER_SECOND] [--loop] [--count N]\n");
  return 2;
}

// The handler is installed without SA_RESTART and the device is written
// without blocking: on a device that nobody reads (a full pty) the player
// waits for room at most 100 ms at a time, so SIGINT or SIGTERM ends it
// instead of a wait for a reader that never comes.
void OnStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// False when the write failed or a stop signal came in the middle of it.
bool WriteAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    if (g_stop) return false;
    ssize_t n = write(fd, text.data() + sent, text.size() - sent);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd room{fd, POLLOUT, 0};
        poll(&room, 1, 100);
        continue;
      }
      if (errno == EINTR) continue;
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string log, device;
  bool pty = false, loop = false;
  int mapPort = 0;
  double rate = 10.0;
  long count = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--log" && (v = value())) {
      log = v;
    } else if (a == "--device" && (v = value())) {
      device = v;
    } else if (a == "--pty") {
      pty = true;
    } else if (a == "--map-port" && (v = value())) {
      mapPort = std::atoi(v);
    } else if (a == "--rate" && (v = value())) {
      rate = std::atof(v);
    } else if (a == "--loop") {
      loop = true;
    } else if (a == "--count" && (v = value())) {
      count = std::atol(v);
    } else {
      return Usage();
    }
  }
  if (log.empty() || (device.empty() == !pty) || rate <= 0 || (mapPort != 0 && !pty) || mapPort < 0 ||
      mapPort > 255) {
    return Usage();
  }

  std::vector<std::string> sentences;
  try {
    sentences = NmeaSim::ReadLog(log);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nmeasim: %s\n", e.what());
    return 1;
  }
  if (sentences.empty()) {
    std::fprintf(stderr, "nmeasim: no sentences in %s\n", log.c_str());
    return 1;
  }

  OnStopSignals();
  std::signal(SIGPIPE, SIG_IGN);

  int fd = -1, slaveFd = -1;
  if (pty) {
    std::string slave;
    fd = NmeaSim::OpenPty(slave, slaveFd);
    if (fd < 0) {
      std::fprintf(stderr, "nmeasim: cannot make a pty: %s\n", std::strerror(errno));
      return 1;
    }
    if (mapPort) {
      try {
        Platform::Serial::SetPortDevice(mapPort, slave);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "nmeasim: cannot map port %d: %s\n", mapPort, e.what());
        return 1;
      }
    }
    std::printf("%s\n", slave.c_str());
    std::fflush(stdout);
  } else {
    fd = open(device.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) {
      std::fprintf(stderr, "nmeasim: cannot open %s: %s\n", device.c_str(), std::strerror(errno));
      return 1;
    }
  }

  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto interval = std::chrono::duration<double>(1.0 / rate);
  long sent = 0;
  size_t next = 0;
  int result = 0;
  while (!g_stop && (count < 0 || sent < count)) {
    if (next == sentences.size()) {
      if (!loop) break;
      next = 0;
    }
    const std::string& sentence = sentences[next++];
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(interval * sent));
    if (g_stop) break;
    if (!WriteAll(fd, sentence)) {
      if (g_stop) break;
      std::fprintf(stderr, "nmeasim: write failed: %s\n", std::strerror(errno));
      result = 1;
      break;
    }
    ++sent;
  }
  // Let a pty reader take what is still buffered before the line goes away.
  if (pty && !g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  if (slaveFd >= 0) close(slaveFd);
  close(fd);
  return result;
}
