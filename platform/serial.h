// Serial ports: QSerialPort behind numbered ports (COM1 = 1). A port number
// maps to a device through the serial port setting ("1=/dev/ttyUSB0,2=/dev/pts/5"
// in "Software\MarineSuite\Serial", value "Ports"); without an entry for it,
// to the machine's serial devices in sorted order.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QSerialPort;

namespace Platform::Serial {

inline constexpr const char* kSettingPath = "Software\\MarineSuite\\Serial";
inline constexpr const char* kSettingValue = "Ports";

// "1=/dev/ttyUSB0,2=/dev/pts/7" -> {1: "/dev/ttyUSB0", 2: "/dev/pts/7"};
// malformed entries are skipped.
std::map<int, std::string> ParsePortMap(const std::string& text);
// The stored mapping, and writing it (tools that make a port for the program).
std::map<int, std::string> PortMap();
void SetPortDevice(int number, const std::string& device);
// The machine's serial devices ("/dev/ttyS0", ...), sorted.
std::vector<std::string> Devices();
// The device of a port number, or "" when there is none.
std::string DeviceForPort(int number);
// Highest mapped number or count of devices, whichever is larger.
int TotalPorts();

// The line settings of a port: parity is one of the letters "NOEMS" (none,
// odd, even, mark, space), data bits 5 to 8, stop bits 1 or 2.
struct LineSettings {
  int baudRate = 9600;
  char parity = 'N';
  int dataBits = 8;
  int stopBits = 1;
  bool operator==(const LineSettings&) const = default;
};

// True when `device` is a terminal that answers a line-state query, or one
// that another program holds exclusively (it is there, only busy).
bool AnswersLineState(const std::string& device);

// The most received bytes a reader should hold for a device: a few seconds
// of its line at `baudRate` (ten bits a byte), at least 4 KiB; a
// pseudo-terminal, which has no line rate, 32 KiB.
size_t InputBound(const std::string& device, int baudRate);

// One open device. Not copyable; closes when destroyed.
class Port {
 public:
  Port();
  ~Port();
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  // Opens the device for this program alone (8 data bits, no parity, one
  // stop bit, no flow control). False when it does not exist or is in use.
  bool Open(const std::string& device, int baudRate);
  // Opens with the given line settings (no flow control); false when the
  // device is missing or busy, or refuses one of the settings.
  bool Open(const std::string& device, const LineSettings& settings);
  void Close();
  bool IsOpen() const;
  // Appends what has arrived to `out`, at most `most` bytes (the rest stays
  // in the device for the next read); false when the port failed.
  bool ReadAvailable(std::string& out, size_t most = kReadMost);
  static constexpr size_t kReadMost = 64 * 1024;
  // The most Qt holds of its own between reads.
  static constexpr size_t kQtReadBuffer = 16 * 1024;
  // Drops whatever arrived before now.
  void DiscardInput();

  enum class WriteResult { Sent, Busy, Gone };
  // Sends the bytes without waiting. Busy: the device takes nothing now (or
  // still holds the rest of earlier bytes), and none of these bytes were
  // taken. Sent: they went, or their first part did and the rest follows
  // before any later bytes (at the next write or read). Gone: the device
  // failed (an I/O error or a hang-up).
  WriteResult TryWrite(const char* data, size_t size);
  // Sends the rest of earlier bytes that the device can take now; false when
  // the device failed.
  bool FlushPending();
  // True once a read or write found the device failed (unplugged, or the far
  // end of a pseudo-terminal gone). It stays failed until opened again.
  bool Failed() const { return m_failed; }
  const std::string& Device() const { return m_device; }

 private:
  std::unique_ptr<QSerialPort> m_port;
  std::string m_device;
  std::string m_pending;  // the untaken rest of bytes begun
  bool m_failed = false;
};

}  // namespace Platform::Serial
