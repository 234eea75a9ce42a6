/*
 * Finds the device behind a port number and moves bytes over one open device without waiting.
 * DeviceForPort asks the stored mapping first and the sorted device list second. A Port lets
 * QSerialPort open and configure the line, then works on its descriptor, so the loops here decide
 * how much is taken. Bytes the device has not taken yet wait in m_pending, which goes out before
 * newer bytes. Once m_failed is set, reads and writes refuse until Close clears it, and Open
 * begins with Close.
 */
#include "platform/serial.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/registry.h"

namespace Platform::Serial {

std::map<int, std::string> ParsePortMap(const std::string& text) {
  std::map<int, std::string> out;
  size_t start = 0;
  // The test is <= so that the text after a final comma is still looked at; it has no "=" and is
  // skipped, and start then passes the size and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    size_t eq = entry.find('=');
    if (eq != std::string::npos) {
      std::string number = entry.substr(0, eq);
      std::string device = entry.substr(eq + 1);
      auto trim = [](std::string& t) {
        t.erase(0, t.find_first_not_of(" \t"));
        // For an empty text the search gives npos, and npos + 1 wraps to 0, so the text stays
        // empty.
        t.erase(t.find_last_not_of(" \t") + 1);
      };
      trim(number);
      trim(device);
      char* stop = nullptr;
      long n = std::strtol(number.c_str(), &stop, 10);
      // The whole number text must be digits strtol consumes: "3x" stops at the "x" and is
      // dropped, as are 0 and 256.
      if (!number.empty() && stop && *stop == '\0' && n >= 1 && n <= 255 && !device.empty()) {
        // A later entry for the same number replaces an earlier one: "1=a,1=b" leaves b.
        out[static_cast<int>(n)] = device;
      }
    }
    start = end + 1;
  }
  return out;
}

// A store that cannot be read counts as an empty mapping, so lookups fall through to the device
// list instead of throwing.
std::map<int, std::string> PortMap() {
  try {
    auto text = Registry::ReadString(kSettingPath, kSettingValue);
    return text ? ParsePortMap(*text) : std::map<int, std::string>{};
  } catch (...) {
    return {};
  }
}

// Rewrites the whole setting from the merged map, in ascending port order. Unlike a failed read, a
// failed write throws to the caller.
void SetPortDevice(int number, const std::string& device) {
  auto map = PortMap();
  map[number] = device;
  std::string text;
  for (const auto& [n, d] : map) {
    if (!text.empty()) text += ',';
    text += std::to_string(n) + "=" + d;
  }
  Registry::WriteString(kSettingPath, kSettingValue, text);
}

std::vector<std::string> Devices() {
  std::vector<std::string> out;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    out.push_back(info.systemLocation().toStdString());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string DeviceForPort(int number) {
  if (number < 1) return {};
  auto map = PortMap();
  if (auto it = map.find(number); it != map.end()) return it->second;
  auto devices = Devices();
  // Mapped ports do not shift this list: with only port 1 mapped, port 2 is still the second
  // device, devices[1].
  if (static_cast<size_t>(number) <= devices.size()) return devices[static_cast<size_t>(number) - 1];
  return {};
}

int TotalPorts() {
  auto map = PortMap();
  // The map is ordered by number, so its last key is the highest: one entry for port 7 and two
  // devices give 7.
  int highest = map.empty() ? 0 : map.rbegin()->first;
  return std::max(highest, static_cast<int>(Devices().size()));
}

Port::Port() = default;
Port::~Port() { Close(); }

bool AnswersLineState(const std::string& device) {
  if (device.empty()) return false;
  // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the terminal from
  // becoming the controlling one.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY || errno == EACCES;
  termios state{};
  // The query fails on anything that is not a terminal, such as a plain file.
  bool answers = ::tcgetattr(fd, &state) == 0;
  ::close(fd);
  return answers;
}

size_t InputBound(const std::string& device, int baudRate) {
  std::error_code error;
  // Links are resolved first, so a link to a pseudo-terminal is recognised too. A path that does
  // not resolve gets the bound by rate.
  const std::string real = std::filesystem::canonical(device, error).string();
  if (!error && real.rfind("/dev/pts/", 0) == 0) return 32 * 1024;
  const size_t perSecond = baudRate > 0 ? static_cast<size_t>(baudRate) / 10 : 0;
  // Four seconds of line: 115200 baud gives 11520 * 4 = 46080 bytes, while 9600 gives 3840 and is
  // raised to 4096.
  return std::clamp<size_t>(perSecond * 4, 4096, 64 * 1024);
}

bool Port::Open(const std::string& device, int baudRate) {
  // A pty takes any rate; a real device refuses the ones it lacks.
  LineSettings settings;
  settings.baudRate = baudRate;
  return Open(device, settings);
}

bool Port::Open(const std::string& device, const LineSettings& settings) {
  // The earlier device is closed before the settings are checked, so a refused call leaves the
  // port closed.
  Close();
  QSerialPort::Parity parity;
  switch (settings.parity) {
    case 'N': parity = QSerialPort::NoParity; break;
    case 'O': parity = QSerialPort::OddParity; break;
    case 'E': parity = QSerialPort::EvenParity; break;
    case 'M': parity = QSerialPort::MarkParity; break;
    case 'S': parity = QSerialPort::SpaceParity; break;
    default: return false;
  }
  if (settings.dataBits < 5 || settings.dataBits > 8) return false;
  if (settings.stopBits != 1 && settings.stopBits != 2) return false;
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(QString::fromStdString(device));
  if (!port->open(QIODevice::ReadWrite)) return false;
  // A rate of zero or less leaves the rate as the port has it.
  bool applied = (settings.baudRate <= 0 || port->setBaudRate(settings.baudRate)) &&
                 port->setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) &&
                 port->setParity(parity) &&
                 port->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                 port->setFlowControl(QSerialPort::NoFlowControl);
  if (!applied) {
    port->close();
    return false;
  }
  // Qt reads into its own buffer while events run: no more than this.
  port->setReadBufferSize(static_cast<qint64>(kQtReadBuffer));
  // Stored only after every setting was accepted, so IsOpen never sees a half-configured port.
  m_port = std::move(port);
  m_device = device;
  return true;
}

void Port::Close() {
  if (m_port) {
    m_port->close();
    m_port.reset();
  }
  m_device.clear();
  // The untaken rest of an earlier write is dropped here, not sent.
  m_pending.clear();
  m_failed = false;
}

bool Port::IsOpen() const { return m_port && m_port->isOpen(); }

namespace {

// A device that will take no more: unplugged, hung up, or a pseudo-terminal
// whose far end closed.
bool DeviceGone(int error) { return error != EAGAIN && error != EWOULDBLOCK && error != EINTR; }

}  // namespace

bool Port::ReadAvailable(std::string& out, size_t most) {
  if (!IsOpen() || m_failed) return false;
  // What Qt took in while events ran comes first (its buffer is bounded),
  // then the descriptor is read straight, no more than `most` in all: a
  // flood stays in the device, which holds back its sender.
  const size_t before = out.size();
  QByteArray bytes = m_port->read(static_cast<qint64>(std::min<size_t>(most, kQtReadBuffer)));
  out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
  const QSerialPort::SerialPortError error = m_port->error();
  if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
    m_failed = true;
    return false;
  }
  // The error would otherwise persist in the QSerialPort and be seen again by the next read.
  m_port->clearError();
  const int fd = m_port->handle();
  char chunk[4096];
  while (out.size() - before < most) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, most - (out.size() - before)));
    if (n > 0) {
      out.append(chunk, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && DeviceGone(errno)) {
      // What arrived before a failure is still delivered.
      m_failed = true;
      return false;
    } else {
      break;  // nothing more now
    }
  }
  if (out.size() == before) {
    // A hung-up terminal reads as empty: the poll tells it from a quiet one.
    pollfd p{m_port->handle(), POLLIN, 0};
    // The zero timeout makes this a check, not a wait.
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      m_failed = true;
      return false;
    }
  }
  // Reading also drives unfinished writes, so a false from here can come with new bytes in `out`.
  return FlushPending();
}

void Port::DiscardInput() {
  if (!IsOpen()) return;
  m_port->clear(QSerialPort::Input);
  (void)m_port->readAll();
}

// True means the device has not failed, not that all went out; a caller must look at m_pending to
// know.
bool Port::FlushPending() {
  if (!IsOpen() || m_failed) return false;
  const int fd = m_port->handle();
  while (!m_pending.empty()) {
    const ssize_t n = ::write(fd, m_pending.data(), m_pending.size());
    if (n > 0) {
      m_pending.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && DeviceGone(errno)) {
      m_failed = true;
      return false;
    } else {
      break;  // full for now
    }
  }
  return true;
}

Port::WriteResult Port::TryWrite(const char* data, size_t size) {
  if (!FlushPending()) return WriteResult::Gone;
  // New bytes must not overtake the rest of earlier ones.
  if (!m_pending.empty()) return WriteResult::Busy;
  // Written straight to the descriptor (opened non-blocking), never through
  // a queue of Qt's: what the device cannot take now is not taken at all.
  const int fd = m_port->handle();
  size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::write(fd, data + sent, size - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && DeviceGone(errno)) {
      m_failed = true;
      return WriteResult::Gone;
    } else {
      break;
    }
  }
  // Nothing was taken, so the caller can offer the same bytes again without sending any twice.
  if (sent == 0 && size > 0) return WriteResult::Busy;
  // Once begun, a message has to be finished: if 4 of 10 bytes went, the other 6 wait here.
  m_pending.assign(data + sent, size - sent);
  return WriteResult::Sent;
}

}  // namespace Platform::Serial
