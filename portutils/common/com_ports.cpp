#include "portutils/common/com_ports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace PortUtils {

namespace {

std::mutex g_layerMutex;
std::shared_ptr<ComPortLayer> g_layer;

class SystemHandle : public ComPortHandle {
 public:
  bool Open(const std::string& device, const Platform::Serial::LineSettings& settings) {
    return m_port.Open(device, settings);
  }
  int Read(char* buffer, int count) override {
    if (count <= 0) return 0;
    if (m_pending.empty() && !m_port.ReadAvailable(m_pending)) return 0;
    int n = std::min(count, static_cast<int>(m_pending.size()));
    std::memcpy(buffer, m_pending.data(), static_cast<size_t>(n));
    m_pending.erase(0, static_cast<size_t>(n));
    return n;
  }

 private:
  Platform::Serial::Port m_port;
  std::string m_pending;  // what the device handed over beyond the last read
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
