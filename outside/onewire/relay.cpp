/*
 * Turns a backend setting into one of four relays that share the same status and switch results.
 * One keeps its state in memory, one in a file of lines guarded by a lock, one in the DTR line of
 * a serial device, and one reports failure to every call. MakeRelay picks by the start of the
 * text. The DTR relay reaches its device through ModemLines, whose system version wraps open,
 * ioctl and close.
 */
#include "outside/onewire/relay.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace OneWire {

namespace {

// The state lives in the object, so a newly made relay starts as off.
class NullRelay : public RelayBackend {
 public:
  int16_t Status() override { return m_on ? 1 : 0; }
  int16_t TurnOn() override {
    m_on = true;
    return 0;
  }
  int16_t TurnOff() override {
    m_on = false;
    return 0;
  }

 private:
  bool m_on = false;
};

// A relay that cannot be used: an unknown backend setting.
class BrokenRelay : public RelayBackend {
 public:
  int16_t Status() override { return -1; }
  int16_t TurnOn() override { return 1; }
  int16_t TurnOff() override { return 1; }
};

// Each call holds an exclusive lock on the file while it reads the state
// (the last "ON" or "OFF" line; none is off) and appends its own line.
class RecordRelay : public RelayBackend {
 public:
  explicit RecordRelay(std::string file) : m_file(std::move(file)) {}
  int16_t Status() override {
    int state = -1;
    // The logged "STATUS 1" is neither "ON" nor "OFF", so asking for the state does not change it.
    // A failed open, lock, read or write gives -1.
    const bool ok = Locked([&](int fd) {
      state = ReadState(fd);
      return state >= 0 && Append(fd, "STATUS " + std::to_string(state));
    });
    return ok ? static_cast<int16_t>(state) : int16_t{-1};
  }
  int16_t TurnOn() override { return Switch("ON"); }
  int16_t TurnOff() override { return Switch("OFF"); }

 private:
  int16_t Switch(const char* line) {
    // The line is appended even when the relay is already in that state.
    return Locked([&](int fd) { return Append(fd, line); }) ? 0 : 1;
  }
  template <class F>
  bool Locked(F&& body) {
    // A missing file is created empty, which reads as off; O_APPEND puts each write at the file's
    // current end.
    const int fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = false;
    // Waits until other holders let go. The lock belongs to this one open of the file, so two
    // threads of one process exclude each other as well.
    if (::flock(fd, LOCK_EX) == 0) {
      ok = body(fd);
      ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return ok;
  }
  static int ReadState(int fd) {
    std::string text;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
      // Reads at an explicit offset, so a read interrupted by a signal is simply repeated from the
      // same place.
      const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
      if (n < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (n == 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    // Later lines override earlier ones: "ON", "STATUS 1", "OFF" gives 1, stays 1, then ends at 0.
    int state = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // A last line without a newline still counts; `start` then passes the end of the text and
      // the loop stops.
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line == "ON") state = 1;
      if (line == "OFF") state = 0;
      start = end + 1;
    }
    return state;
  }
  static bool Append(int fd, const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    // write may take only part of the text, so the loop goes on from what is done.
    while (done < text.size()) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  std::string m_file;
};

// The device stays open between calls: closing a serial line drops DTR.
// A request that fails closes it, so that the next call opens it again
// (a USB adapter that was pulled and put back).
class DtrRelay : public RelayBackend {
 public:
  DtrRelay(std::string device, std::shared_ptr<ModemLines> lines)
      : m_device(std::move(device)), m_lines(std::move(lines)) {}
  ~DtrRelay() override { Drop(); }
  int16_t Status() override {
    int bits = 0;
    if (!Ready() || !m_lines->Get(m_fd, bits)) {
      Drop();
      return -1;
    }
    return (bits & TIOCM_DTR) != 0 ? 1 : 0;
  }
  int16_t TurnOn() override { return Switch(true); }
  int16_t TurnOff() override { return Switch(false); }

 private:
  int16_t Switch(bool on) {
    if (!Ready() || !m_lines->SetDtr(m_fd, on)) {
      Drop();
      return 1;
    }
    return 0;
  }
  bool Ready() {
    // Opens only when no descriptor is held. With null `lines` it stays -1 and the call fails.
    if (m_fd < 0 && m_lines) m_fd = m_lines->Open(m_device);
    return m_fd >= 0;
  }
  void Drop() {
    if (m_fd >= 0 && m_lines) m_lines->Close(m_fd);
    // Resetting to -1 makes Ready open the device again and keeps a second Drop from closing the
    // same descriptor twice.
    m_fd = -1;
  }

  std::string m_device;
  std::shared_ptr<ModemLines> m_lines;
  int m_fd = -1;
};

class SystemLines : public ModemLines {
 public:
  int Open(const std::string& device) override {
    // O_NONBLOCK keeps open from waiting for a carrier signal on the line.
    return ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  bool Get(int fd, int& bits) override { return ::ioctl(fd, TIOCMGET, &bits) == 0; }
  bool SetDtr(int fd, bool on) override {
    int dtr = TIOCM_DTR;
    // These requests set or clear only the bits in the mask, so the other modem lines, such as
    // RTS, keep their state.
    return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &dtr) == 0;
  }
  void Close(int fd) override { ::close(fd); }
};

}  // namespace

std::shared_ptr<ModemLines> SystemModemLines() { return std::make_shared<SystemLines>(); }

std::unique_ptr<RelayBackend> MakeNullRelay() { return std::make_unique<NullRelay>(); }
std::unique_ptr<RelayBackend> MakeRecordRelay(const std::string& file) { return std::make_unique<RecordRelay>(file); }
std::unique_ptr<RelayBackend> MakeDtrRelay(const std::string& device, std::shared_ptr<ModemLines> lines) {
  return std::make_unique<DtrRelay>(device, std::move(lines));
}

std::unique_ptr<RelayBackend> MakeRelay(const std::string& setting, std::shared_ptr<ModemLines> lines) {
  if (setting.empty() || setting == "null") return MakeNullRelay();
  // "record:" is 7 characters long, so "record:a.txt" gives the file "a.txt", while the bare
  // prefix names no file and falls through to the unusable relay. "dtr:" works the same with 4.
  if (setting.starts_with("record:") && setting.size() > 7) return MakeRecordRelay(setting.substr(7));
  if (setting.starts_with("dtr:") && setting.size() > 4) return MakeDtrRelay(setting.substr(4), std::move(lines));
  return std::make_unique<BrokenRelay>();
}

}  // namespace OneWire
