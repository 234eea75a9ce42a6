#include "platform/serial.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/registry.h"

namespace Platform::Serial {

std::map<int, std::string> ParsePortMap(const std::string& text) {
  std::map<int, std::string> out;
  size_t start = 0;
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
        t.erase(t.find_last_not_of(" \t") + 1);
      };
      trim(number);
      trim(device);
      char* stop = nullptr;
      long n = std::strtol(number.c_str(), &stop, 10);
      if (!number.empty() && stop && *stop == '\0' && n >= 1 && n <= 255 && !device.empty()) {
        out[static_cast<int>(n)] = device;
      }
    }
    start = end + 1;
  }
  return out;
}

std::map<int, std::string> PortMap() {
  try {
    auto text = Registry::ReadString(kSettingPath, kSettingValue);
    return text ? ParsePortMap(*text) : std::map<int, std::string>{};
  } catch (...) {
    return {};
  }
}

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
  if (static_cast<size_t>(number) <= devices.size()) return devices[static_cast<size_t>(number) - 1];
  return {};
}

int TotalPorts() {
  auto map = PortMap();
  int highest = map.empty() ? 0 : map.rbegin()->first;
  return std::max(highest, static_cast<int>(Devices().size()));
}

Port::Port() = default;
Port::~Port() { Close(); }

bool AnswersLineState(const std::string& device) {
  if (device.empty()) return false;
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY || errno == EACCES;
  termios state{};
  bool answers = ::tcgetattr(fd, &state) == 0;
  ::close(fd);
  return answers;
}

bool Port::Open(const std::string& device, int baudRate) {
  // A pty takes any rate; a real device refuses the ones it lacks.
  LineSettings settings;
  settings.baudRate = baudRate;
  return Open(device, settings);
}

bool Port::Open(const std::string& device, const LineSettings& settings) {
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
  bool applied = (settings.baudRate <= 0 || port->setBaudRate(settings.baudRate)) &&
                 port->setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) &&
                 port->setParity(parity) &&
                 port->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                 port->setFlowControl(QSerialPort::NoFlowControl);
  if (!applied) {
    port->close();
    return false;
  }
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
}

bool Port::IsOpen() const { return m_port && m_port->isOpen(); }

bool Port::ReadAvailable(std::string& out) {
  if (!IsOpen()) return false;
  // No event loop is needed: a zero wait takes in what the device holds.
  m_port->waitForReadyRead(0);
  if (m_port->error() != QSerialPort::NoError && m_port->error() != QSerialPort::TimeoutError) {
    return false;
  }
  m_port->clearError();
  QByteArray bytes = m_port->readAll();
  out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool Port::Write(const char* data, size_t size) {
  if (!IsOpen()) return false;
  size_t sent = 0;
  while (sent < size) {
    qint64 n = m_port->write(data + sent, static_cast<qint64>(size - sent));
    if (n < 0) return false;
    sent += static_cast<size_t>(n);
  }
  while (m_port->bytesToWrite() > 0) {
    if (!m_port->waitForBytesWritten(2000)) return false;
  }
  return true;
}

}  // namespace Platform::Serial
