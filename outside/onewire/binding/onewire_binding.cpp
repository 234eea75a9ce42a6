/*
 * Hands callers the relay in use: an installed one, or else a process-wide one that forwards to
 * the library's exports. Both come through TheRelay, which looks at the shared slot at each call,
 * so a change by SetRelay shows at the next one.
 */
#include "outside/onewire/binding/onewire_binding.h"

#include "outside/onewire/onewire.h"
#include "platform/errors.h"
#include "platform/latebind.h"

namespace OneWire {

namespace {

// Binds each export of its library at the first call; the library of the
// program is "libonewire.so".
class LibraryRelay : public Relay {
 public:
  explicit LibraryRelay(Platform::LateLibrary& library) : m_library(&library) {}
  explicit LibraryRelay(const std::string& fileName)
      : m_own(std::make_unique<Platform::LateLibrary>(fileName)), m_library(m_own.get()) {}
  int16_t GetSwitchStatus() override { return m_library->Fn<decltype(::GetSwitchStatus)>("GetSwitchStatus")(); }
  int16_t TurnOnSwitch() override { return m_library->Fn<decltype(::TurnOnSwitch)>("TurnOnSwitch")(); }
  int16_t TurnOffSwitch() override { return m_library->Fn<decltype(::TurnOffSwitch)>("TurnOffSwitch")(); }

 private:
  // Declared before m_library, which is initialised from it; empty when the caller owns the
  // library.
  std::unique_ptr<Platform::LateLibrary> m_own;
  Platform::LateLibrary* m_library;
};

Relay& ProgramRelay() {
  // The library is built before the relay that points to it, and so is destroyed after it.
  static Platform::LateLibrary library("libonewire.so");
  static LibraryRelay relay(library);
  return relay;
}

std::shared_ptr<Relay>& Installed() {
  static std::shared_ptr<Relay> relay;
  return relay;
}

}  // namespace

int16_t RecordingRelay::GetSwitchStatus() {
  // Raised before the call is recorded, so a failing call leaves no entry in `calls`.
  if (error != 0) Platform::Raise(error);
  calls.push_back("STATUS");
  return status;
}

int16_t RecordingRelay::TurnOnSwitch() {
  if (error != 0) Platform::Raise(error);
  calls.push_back("ON");
  if (switchResult == 0) status = 1;
  return switchResult;
}

int16_t RecordingRelay::TurnOffSwitch() {
  if (error != 0) Platform::Raise(error);
  calls.push_back("OFF");
  if (switchResult == 0) status = 0;
  return switchResult;
}

// The reference does not keep an installed relay alive: SetRelay can destroy it, so fetch it again
// instead of holding it.
Relay& TheRelay() {
  if (Installed()) return *Installed();
  return ProgramRelay();
}

std::shared_ptr<Relay> MakeLibraryRelay(const std::string& fileName) {
  return std::make_shared<LibraryRelay>(fileName);
}

void SetRelay(std::shared_ptr<Relay> relay) { Installed() = std::move(relay); }

}  // namespace OneWire
