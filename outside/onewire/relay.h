// The relays behind the OneWire exports, chosen by the backend setting:
// "null" (in memory, the default), "record:<file>" (the test relay, which
// appends each call to the file and keeps the state there, so that other
// processes see it) and "dtr:<device>" (a serial line's DTR up for on, down
// for off, read back through the modem-status request).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace OneWire {

// Where the backend is chosen: "Software\MarineSuite\OneWire\Relay", value "Backend".
inline constexpr const char* kSettingPath = "Software\\MarineSuite\\OneWire\\Relay";
inline constexpr const char* kSettingKey = "Backend";

class RelayBackend {
 public:
  virtual ~RelayBackend() = default;
  virtual int16_t Status() = 0;  // 0 off, 1 on, -1 not usable
  virtual int16_t TurnOn() = 0;  // 0 done, else failed
  virtual int16_t TurnOff() = 0;
};

// The modem-line calls of the DTR relay, so that tests can record them.
class ModemLines {
 public:
  virtual ~ModemLines() = default;
  // A descriptor for the device, or -1.
  virtual int Open(const std::string& device) = 0;
  // The modem-status bits (TIOCM_*); false when the request failed.
  virtual bool Get(int fd, int& bits) = 0;
  // Raises (on) or drops DTR; false when the request failed.
  virtual bool SetDtr(int fd, bool on) = 0;
  virtual void Close(int fd) = 0;
};
// The real calls: open(2) without becoming the controlling terminal, and ioctl(2).
std::shared_ptr<ModemLines> SystemModemLines();

std::unique_ptr<RelayBackend> MakeNullRelay();
std::unique_ptr<RelayBackend> MakeRecordRelay(const std::string& file);
std::unique_ptr<RelayBackend> MakeDtrRelay(const std::string& device, std::shared_ptr<ModemLines> lines);
// The backend a setting names; an unknown text gives a relay that cannot be used.
std::unique_ptr<RelayBackend> MakeRelay(const std::string& setting,
                                        std::shared_ptr<ModemLines> lines = SystemModemLines());

}  // namespace OneWire
