// OneWire as the main program calls it: the relay of the vessel alarms
// behind one small interface. By default it is the library libonewire.so,
// each export bound by name at its first call (a missing library raises
// VbError 48, a missing export 453, at that call); tests install a
// recording relay instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OneWire {

class Relay {
 public:
  virtual ~Relay() = default;
  virtual int16_t GetSwitchStatus() = 0;  // 0 off, 1 on, -1 not usable
  virtual int16_t TurnOnSwitch() = 0;     // 0 done, else failed
  virtual int16_t TurnOffSwitch() = 0;
};

// Keeps the state in memory and records each call: "STATUS", "ON", "OFF".
// `error` set: every call raises that error number instead (48: the library
// is missing); `switchResult` is what a switch returns (the state changes
// only on 0); `status` -1 makes the relay unusable.
class RecordingRelay : public Relay {
 public:
  int16_t GetSwitchStatus() override;
  int16_t TurnOnSwitch() override;
  int16_t TurnOffSwitch() override;

  std::vector<std::string> calls;
  int16_t status = 0;
  int16_t switchResult = 0;
  int error = 0;
};

// The relay in use: the installed one, else the library.
Relay& TheRelay();
// nullptr puts the library back.
void SetRelay(std::shared_ptr<Relay> relay);
// A relay on the library of another file name, bound the same way.
std::shared_ptr<Relay> MakeLibraryRelay(const std::string& fileName);

}  // namespace OneWire
