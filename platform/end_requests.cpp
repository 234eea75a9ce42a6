/*
 * Turns termination signals and the session manager's commit request into calls of one handler
 * from the Qt event loop. The signal handler only writes the signal's number to a non-blocking
 * pipe; a socket notifier on the read end drains it and passes the signal's name on. One static
 * Watch holds the pipe, the earlier signal actions and the handler, and its read end is -1 while
 * not watching. A watch can start only once the Qt application exists.
 */
#include "platform/end_requests.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

namespace Platform {
namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe's write end as the signal handler sees it: -1 while not watching.
volatile sig_atomic_t g_writeEnd = -1;

// Runs in signal context, so it keeps to write, which POSIX allows there, and restores errno for
// the code it interrupted.
void OnSignal(int number) {
  const int saved = errno;
  const int fd = g_writeEnd;
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

const char* SignalName(int number) {
  switch (number) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "signal";
  }
}

struct Watch {
  int readEnd = -1, writeEnd = -1;
  std::array<struct sigaction, kSignals.size()> earlier{};
  std::array<bool, kSignals.size()> installed{};
  std::unique_ptr<QSocketNotifier> notifier;
  QMetaObject::Connection session;
  EndRequestHandler handler;
};

Watch& W() {
  static Watch watch;
  return watch;
}

void Deliver(const std::string& what) {
  // A copy: the handler may stop the watch.
  const EndRequestHandler handler = W().handler;
  if (!handler) return;
  try {
    handler(what);
  } catch (...) {
    // The request was handled as far as it went; nothing leaves the notifier.
  }
}

void ReadPipe() {
  std::array<unsigned char, 16> bytes{};
  for (;;) {
    // An empty pipe gives -1 at once instead of blocking, which ends the loop.
    const ssize_t n = ::read(W().readEnd, bytes.data(), bytes.size());
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      Deliver(SignalName(bytes[static_cast<std::size_t>(i)]));
      // The handler may have stopped the watch and closed the pipe; the bytes left are dropped.
      if (W().readEnd < 0) return;
    }
  }
}

}  // namespace

bool WatchingEndRequests() { return W().readEnd >= 0; }

bool WatchEndRequests(EndRequestHandler handler) {
  Watch& w = W();
  w.handler = std::move(handler);
  // While watching, a second call only replaces the handler.
  if (w.readEnd >= 0) return true;
  if (!QCoreApplication::instance()) return false;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  w.readEnd = fds[0];
  w.writeEnd = fds[1];
  // Set before the signal actions go in, so that the first signal already finds the pipe.
  g_writeEnd = w.writeEnd;
  w.notifier = std::make_unique<QSocketNotifier>(w.readEnd, QSocketNotifier::Read);
  QObject::connect(w.notifier.get(), &QSocketNotifier::activated, [] { ReadPipe(); });
  bool all = true;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    w.installed[i] = ::sigaction(kSignals[i], &action, &w.earlier[i]) == 0;
    all = all && w.installed[i];
  }
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    w.session = QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager&) {
      Deliver("session end");
    });
  // All three signals or none: those already installed are put back.
  if (!all) StopWatchingEndRequests();
  return all;
}

void StopWatchingEndRequests() {
  Watch& w = W();
  // The earlier actions return before the pipe closes, so that a later signal does not write to a
  // closed or reused descriptor.
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    if (w.installed[i]) {
      ::sigaction(kSignals[i], &w.earlier[i], nullptr);
      w.installed[i] = false;
    }
  g_writeEnd = -1;
  QObject::disconnect(w.session);
  // The notifier may be the one whose request is being handled.
  if (w.notifier) {
    w.notifier->setEnabled(false);
    w.notifier.release()->deleteLater();
  }
  if (w.readEnd >= 0) ::close(w.readEnd);
  if (w.writeEnd >= 0) ::close(w.writeEnd);
  w.readEnd = w.writeEnd = -1;
  w.handler = nullptr;
}

}  // namespace Platform
