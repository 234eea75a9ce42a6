// A port layer for tests: devices with names, each speaking at one line
// setting and garbling its bytes at every other, paced by the program's
// clock. It records every open, so the trial order can be read back.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "portutils/common/com_ports.h"

namespace TestSupport {

struct FakeDevice {
  std::string setting = "4800,N,8,1";  // the one setting it speaks at; "*" speaks at all
  std::string stream;                  // what it sends, over and over (empty: silent)
  int bytesPerSecond = 480;            // 0: all of the stream at once, once only
};

class FakeComPortLayer : public PortUtils::ComPortLayer {
 public:
  std::vector<std::string> names;        // what DeviceNames() lists
  std::map<int, FakeDevice> devices;     // by port number
  std::vector<std::pair<int, std::string>> opened;  // every open: number, mode text

  std::vector<std::string> DeviceNames() override { return names; }

  std::unique_ptr<PortUtils::ComPortHandle> Open(int number, const std::string& modeText) override {
    opened.emplace_back(number, modeText);
    auto it = devices.find(number);
    if (it == devices.end()) return nullptr;
    return std::make_unique<Handle>(it->second, it->second.setting == "*" || it->second.setting == modeText);
  }

 private:
  class Handle : public PortUtils::ComPortHandle {
   public:
    Handle(const FakeDevice& device, bool speaks)
        : m_device(device), m_speaks(speaks), m_openMs(Platform::GetClock().EpochMs()) {}
    int Read(char* buffer, int count) override {
      if (m_device.stream.empty() || count <= 0) return 0;
      const size_t due = m_device.bytesPerSecond == 0
                             ? m_device.stream.size()
                             : static_cast<size_t>((Platform::GetClock().EpochMs() - m_openMs) *
                                                   m_device.bytesPerSecond / 1000);
      int n = 0;
      while (n < count && m_sent < due) {
        char byte = m_device.stream[m_sent % m_device.stream.size()];
        // At a wrong setting every byte arrives garbled (and never as "$").
        buffer[n++] = m_speaks ? byte : static_cast<char>(byte ^ 0x80);
        ++m_sent;
      }
      return n;
    }

   private:
    FakeDevice m_device;
    bool m_speaks;
    qint64 m_openMs;
    size_t m_sent = 0;
  };
};

// Puts the layer in place for the lifetime of the guard.
class FakeComPortsInstalled {
 public:
  explicit FakeComPortsInstalled(std::shared_ptr<FakeComPortLayer> layer) { PortUtils::SetComPortLayer(layer); }
  ~FakeComPortsInstalled() { PortUtils::SetComPortLayer(nullptr); }
};

}  // namespace TestSupport
