// The C exports: one relay per process, made again whenever the backend
// setting changes. No exception leaves an export: a failure is a status of
// -1 or a switch result of 1.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "outside/onewire/onewire.h"
#include "outside/onewire/relay.h"
#include "platform/registry.h"

namespace {

std::mutex g_mutex;
std::string g_setting;
std::unique_ptr<OneWire::RelayBackend> g_relay;

template <class F>
int16_t WithRelay(int16_t failed, F&& call) {
  try {
    std::lock_guard lock(g_mutex);
    const std::optional<std::string> setting =
        Platform::Registry::ReadString(OneWire::kSettingPath, OneWire::kSettingKey);
    const std::string text = setting.value_or("null");
    if (!g_relay || text != g_setting) {
      g_relay = OneWire::MakeRelay(text);
      g_setting = text;
    }
    return call(*g_relay);
  } catch (...) {
    return failed;
  }
}

}  // namespace

extern "C" {

int16_t GetSwitchStatus(void) {
  return WithRelay(-1, [](OneWire::RelayBackend& r) { return r.Status(); });
}

int16_t TurnOnSwitch(void) {
  return WithRelay(1, [](OneWire::RelayBackend& r) { return r.TurnOn(); });
}

int16_t TurnOffSwitch(void) {
  return WithRelay(1, [](OneWire::RelayBackend& r) { return r.TurnOff(); });
}

}  // extern "C"
