/*
 * Runs a socat child that joins two pseudo-terminals, resolves one link to its real device for the
 * program under test and holds the other end open as the peer. Plugging sets the child's pid, the
 * device path and the peer descriptor, and that descriptor alone decides Ready(). Unplugging
 * closes it, ends and reaps the child and removes both links, so that the next plug does not take
 * old links for new ones. Peer reads and writes need that descriptor, so call them once Ready() is
 * true.
 */
#include "testenv/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <thread>

namespace TestSupport {

namespace fs = std::filesystem;

bool HaveSocat() { return !QStandardPaths::findExecutable("socat").isEmpty(); }

PtyPair::PtyPair(const fs::path& folder) : m_folder(folder) {
  m_link = (folder / "tty-program").string();
  Plug();
}

void PtyPair::Plug() {
  if (!HaveSocat()) return;
  fs::path a = m_link;
  fs::path b = m_folder / "tty-peer";
  const std::string first = "pty,raw,echo=0,link=" + a.string();
  const std::string second = "pty,raw,echo=0,link=" + b.string();
  char* argv[] = {const_cast<char*>("socat"), const_cast<char*>(first.c_str()),
                  const_cast<char*>(second.c_str()), nullptr};
  if (::posix_spawnp(&m_socat, "socat", nullptr, nullptr, argv, environ) != 0) {
    m_socat = -1;
    return;
  }
  // socat makes its links some time after the spawn returns, so this waits up to 5 s (500 steps of
  // 10 ms). If one is still missing then, canonical() or open() below fails and m_peerFd stays -1.
  for (int i = 0; i < 500 && !(fs::exists(a) && fs::exists(b)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::error_code ec;
  fs::path device = fs::canonical(a, ec);
  if (ec) return;
  m_device = device.string();
  m_peerFd = ::open(b.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

void PtyPair::Unplug() {
  if (m_peerFd >= 0) ::close(m_peerFd);
  m_peerFd = -1;
  if (m_socat > 0) {
    ::kill(m_socat, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
      // waitpid gives 0 while the child runs; its pid or an error ends the wait, which leaves
      // socat 3 s before SIGKILL.
      ended = ::waitpid(m_socat, &status, WNOHANG) != 0;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      ::kill(m_socat, SIGKILL);
      ::waitpid(m_socat, &status, 0);
    }
    m_socat = -1;
  }
  // socat removes its links as it ends; a killed one may leave them.
  std::error_code ec;
  fs::remove(m_link, ec);
  fs::remove(m_folder / "tty-peer", ec);
  m_device.clear();
}

bool PtyPair::Replug() {
  Unplug();
  Plug();
  return Ready();
}

PtyPair::~PtyPair() { Unplug(); }

bool PtyPair::PeerWrite(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::write(m_peerFd, bytes.data() + sent, bytes.size() - sent);
    if (n < 0) {
      // The peer end does not block: a full buffer gives EAGAIN, and the write goes on from `sent`
      // a millisecond later.
      if (errno == EAGAIN) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::string PtyPair::PeerReadCount(size_t count, int ms) {
  std::string out;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (out.size() < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{m_peerFd, POLLIN, 0};
    // One look at least, even with no time to wait.
    if (::poll(&p, 1, std::max(0, static_cast<int>(left.count()))) <= 0) {
      if (left.count() <= 0) break;
      continue;
    }
    char buf[4096];
    ssize_t n = ::read(m_peerFd, buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

std::string PtyPair::PeerRead(int ms) { return PeerReadCount(static_cast<size_t>(-1), ms); }

}  // namespace TestSupport
