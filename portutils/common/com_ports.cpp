#include "portutils/common/com_ports.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace PortUtils {

namespace {

std::mutex g_layerMutex;
std::shared_ptr<ComPortLayer> g_layer;

class SystemHandle : public ComPortHandle {
 public:
  bool Open(const std::string& device, const Platform::Serial::LineSettings& settings) {
    if (!m_port.Open(device, settings)) return false;
    m_bound = Platform::Serial::InputBound(device, settings.baudRate);
    // Reception starts with the open: what a closed port was sent is gone,
    // as on a line whose port was not listening (a pty keeps it otherwise).
    m_port.DiscardInput();
    return true;
  }
  int Read(char* buffer, int count) override {
    if (count <= 0) return 0;
    // No more than the port's bound is taken from the device at once; the
    // rest waits there.
    if (m_pending.empty() && !m_port.ReadAvailable(m_pending, m_bound)) return m_port.Failed() ? -1 : 0;
    int n = std::min(count, static_cast<int>(m_pending.size()));
    std::memcpy(buffer, m_pending.data(), static_cast<size_t>(n));
    m_pending.erase(0, static_cast<size_t>(n));
    return n;
  }

 private:
  Platform::Serial::Port m_port;
  std::string m_pending;  // what the device handed over beyond the last read
  size_t m_bound = 0;
};

// A terminal device opened raw with a plain descriptor: any thread may read
// it, whichever opened it.
class ReaderHandle : public ComPortHandle {
 public:
  ~ReaderHandle() override {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Open(const std::string& device, const ComPortOptions& options) {
    m_fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return false;
    // For this program alone: other openers are refused, and so is a second
    // open of ours (the descriptor lock holds for root too).
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(m_fd, TIOCEXCL) != 0) return false;
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) return false;  // not a terminal
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    const int bits = std::clamp(options.line.dataBits, 5, 8);
    tio.c_cflag |= kSizes[bits - 5];
    switch (options.line.parity) {
      case 'O': tio.c_cflag |= PARENB | PARODD; break;
      case 'E': tio.c_cflag |= PARENB; break;
      case 'M': tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
      case 'S': tio.c_cflag |= PARENB | CMSPAR; break;
      default: break;
    }
    if (options.line.stopBits == 2) tio.c_cflag |= CSTOPB;
    if (options.halfDuplex) tio.c_cflag |= CRTSCTS;  // output held by CTS
    if (const speed_t speed = Speed(options.line.baudRate)) ::cfsetspeed(&tio, speed);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // Applied as asked; a device that keeps some of its own settings (a pty
    // keeps 8 data bits without parity) still opens.
    ::tcsetattr(m_fd, TCSANOW, &tio);
    // Reception starts with the open: what a closed port was sent is gone,
    // as on a line whose port was not listening.
    ::tcflush(m_fd, TCIFLUSH);
    if (options.halfDuplex) {
      serial_rs485 rs485{};
      rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
      m_halfDuplex = ::ioctl(m_fd, TIOCSRS485, &rs485) == 0;
    }
    return true;
  }
  int Read(char* buffer, int count) override {
    if (m_fd < 0) return -1;
    if (count <= 0) return 0;
    const ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(count));
    if (n > 0) return static_cast<int>(n);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return Failed();
    // Nothing waiting reads as 0, and so does a hung-up terminal: the poll
    // tells them apart.
    pollfd p{m_fd, POLLIN, 0};
    if (n == 0 && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Failed();
    return 0;
  }
  bool HalfDuplexActive() const override { return m_halfDuplex; }

 private:
  // The device failed (unplugged, hung up, the far end of a pty gone).
  int Failed() {
    ::close(m_fd);
    m_fd = -1;
    return -1;
  }
  static speed_t Speed(int baud) {
    static constexpr std::pair<int, speed_t> kSpeeds[] = {
        {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
        {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
        {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto& [rate, speed] : kSpeeds)
      if (rate == baud) return speed;
    return 0;  // another rate: the device keeps its own
  }

  int m_fd = -1;
  bool m_halfDuplex = false;
};

// A whole decimal number of at most 7 digits, or nothing.
std::optional<int> WholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 7) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

ComPortLayer& GetComPortLayer() {
  std::lock_guard lock(g_layerMutex);
  if (!g_layer) g_layer = std::make_shared<SystemComPortLayer>();
  return *g_layer;
}

void SetComPortLayer(std::shared_ptr<ComPortLayer> layer) {
  std::lock_guard lock(g_layerMutex);
  g_layer = std::move(layer);
}

std::vector<std::string> SystemComPortLayer::DeviceNames() {
  // A number reaches a device through the mapping first, then through the
  // sorted device list, exactly as the port is opened later.
  std::set<int> numbers;
  for (const auto& entry : Platform::Serial::PortMap()) numbers.insert(entry.first);
  const int devices = static_cast<int>(Platform::Serial::Devices().size());
  for (int n = 1; n <= devices && n <= 255; ++n) numbers.insert(n);
  std::vector<std::string> names;
  for (int n : numbers) {
    if (Platform::Serial::AnswersLineState(Platform::Serial::DeviceForPort(n)))
      names.push_back("COM" + std::to_string(n));
  }
  return names;
}

std::unique_ptr<ComPortHandle> SystemComPortLayer::Open(int number, const std::string& modeText) {
  auto settings = ParseModeText(modeText);
  if (!settings || number < 1) return nullptr;
  const std::string device = Platform::Serial::DeviceForPort(number);
  if (device.empty()) return nullptr;
  auto handle = std::make_unique<SystemHandle>();
  if (!handle->Open(device, *settings)) return nullptr;
  return handle;
}

std::unique_ptr<ComPortHandle> ComPortLayer::OpenForReader(int number, const ComPortOptions& options) {
  return Open(number, MakeModeText(options.line));
}

std::unique_ptr<ComPortHandle> SystemComPortLayer::OpenForReader(int number, const ComPortOptions& options) {
  if (number < 1) return nullptr;
  const std::string device = Platform::Serial::DeviceForPort(number);
  if (device.empty()) return nullptr;
  auto handle = std::make_unique<ReaderHandle>();
  if (!handle->Open(device, options)) return nullptr;
  return handle;
}

std::optional<Platform::Serial::LineSettings> ParseModeText(const std::string& modeText) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t comma = modeText.find(',', start);
    fields.push_back(modeText.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (fields.size() != 4 || fields[1].size() != 1) return std::nullopt;
  auto baud = WholeNumber(fields[0]);
  auto dataBits = WholeNumber(fields[2]);
  auto stopBits = WholeNumber(fields[3]);
  const char parity = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[1][0])));
  if (!baud || *baud <= 0 || !dataBits || *dataBits < 5 || *dataBits > 8 || !stopBits ||
      (*stopBits != 1 && *stopBits != 2) || std::strchr("NOEMS", parity) == nullptr || parity == '\0')
    return std::nullopt;
  Platform::Serial::LineSettings settings;
  settings.baudRate = *baud;
  settings.parity = parity;
  settings.dataBits = *dataBits;
  settings.stopBits = *stopBits;
  return settings;
}

std::string MakeModeText(const Platform::Serial::LineSettings& settings) {
  char text[48];
  std::snprintf(text, sizeof text, "%d,%c,%d,%d", settings.baudRate, settings.parity, settings.dataBits,
                settings.stopBits);
  return text;
}

void EnumerateComPorts(std::vector<int>& ports) {
  ports.clear();
  for (const std::string& name : GetComPortLayer().DeviceNames()) {
    if (name.size() <= 3) continue;
    bool com = true;
    for (size_t i = 0; i < 3; ++i)
      com = com && std::toupper(static_cast<unsigned char>(name[i])) == "COM"[i];
    if (!com) continue;
    // The decimal number that follows; 0 when there is none.
    int number = 0;
    for (size_t i = 3; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
      number = number * 10 + (name[i] - '0');
      if (number > 0xFFFF) break;
    }
    ports.push_back(number);
  }
}

}  // namespace PortUtils
