// The serial ports as the port utilities see them: a port layer that names
// the devices present and opens a port by number with a mode text, and the
// enumeration of the port numbers over it. The system layer stands on the
// platform's numbered ports; tests put a layer of their own in its place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial.h"

namespace PortUtils {

// One open port. Closes when destroyed.
class ComPortHandle {
 public:
  virtual ~ComPortHandle() = default;
  // Up to `count` bytes that have arrived, at once; 0 when none are
  // pending; -1 when the device failed (unplugged, hung up): the handle reads
  // nothing more and the port has to be opened again.
  virtual int Read(char* buffer, int count) = 0;
  // True when the port switches its transmitter by RTS for RS-485 half
  // duplex (asked for at the open and taken by the driver).
  virtual bool HalfDuplexActive() const { return false; }
};

// What a port opened for a reader thread is opened with.
struct ComPortOptions {
  Platform::Serial::LineSettings line;
  bool halfDuplex = false;  // RS-485: the transmitter switched by RTS while sending
};

class ComPortLayer {
 public:
  virtual ~ComPortLayer() = default;
  // The names of the serial devices present ("COM1", "COM3", ...), in the
  // layer's own order.
  virtual std::vector<std::string> DeviceNames() = 0;
  // Opens port `number` for this program alone with the mode text
  // ("4800,N,8,1"); null when it is missing, busy or refuses the settings.
  virtual std::unique_ptr<ComPortHandle> Open(int number, const std::string& modeText) = 0;
  // Opens a port that one thread opens and another reads: the handle holds
  // nothing tied to the opening thread. The line settings are applied as
  // given, without reading them back; null when the port is missing or busy.
  // By default the same as Open with the mode text.
  virtual std::unique_ptr<ComPortHandle> OpenForReader(int number, const ComPortOptions& options);
};

// The layer in use: the system's unless a test replaced it.
ComPortLayer& GetComPortLayer();
void SetComPortLayer(std::shared_ptr<ComPortLayer> layer);  // nullptr restores the system layer

// The system layer: the platform's numbered ports (the mapping setting, else
// the machine's serial devices in sorted order), each named "COM%d" when its
// device answers a line-state query.
class SystemComPortLayer : public ComPortLayer {
 public:
  std::vector<std::string> DeviceNames() override;
  std::unique_ptr<ComPortHandle> Open(int number, const std::string& modeText) override;
  // A terminal device in raw mode, without Qt objects; RS-485 half duplex
  // through the kernel's RS-485 mode where the driver has one.
  std::unique_ptr<ComPortHandle> OpenForReader(int number, const ComPortOptions& options) override;
};

// "baud,parity,data bits,stop bits" ("4800,N,8,1"; the parity letter one of
// "NOEMS" in either case); nothing when the text is not of that form.
std::optional<Platform::Serial::LineSettings> ParseModeText(const std::string& modeText);
std::string MakeModeText(const Platform::Serial::LineSettings& settings);

// Empties `ports`, then adds, for every device name longer than 3 characters
// that begins with "COM" in any case, the decimal number after it (0 when
// none follows), in the order of the names.
void EnumerateComPorts(std::vector<int>& ports);

}  // namespace PortUtils
