#include "outside/communications/serial/serial_ports.h"

namespace Serial {

PortTable& Ports() {
  static PortTable table;
  return table;
}

bool PortTable::Open(int port, int32_t baudRate) {
  if (port < 1 || m_ports.count(port)) return false;  // already open here
  std::string device = Platform::Serial::DeviceForPort(port);
  if (device.empty()) return false;
  // Two numbers mapped to one device are one port.
  for (const auto& [number, open] : m_ports) {
    if (open->port.Device() == device) return false;
  }
  auto entry = std::make_unique<OpenPort>();
  if (!entry->port.Open(device, baudRate)) return false;
  entry->bound = Platform::Serial::InputBound(device, baudRate);
  m_ports[port] = std::move(entry);
  return true;
}

bool PortTable::Close(int port) { return m_ports.erase(port) > 0; }

bool PortTable::IsOpen(int port) const {
  auto it = m_ports.find(port);
  return it != m_ports.end() && it->second->port.IsOpen();
}

int PortTable::Read(int port, std::string& line, size_t size) {
  auto it = m_ports.find(port);
  if (it == m_ports.end()) return -1;
  OpenPort& p = *it->second;
  // The device is read at every call, never more than the bound at once;
  // what would pass the bound pushes the oldest lines out.
  std::string bytes;
  const bool alive = p.port.ReadAvailable(bytes, p.bound);
  p.framer.Feed(bytes);
  p.dropped += static_cast<int64_t>(p.framer.DropOldest(p.bound));
  if (!p.framer.Next(line)) {
    if (!alive) {
      m_ports.erase(it);  // the device failed: the number is free again
      return -1;
    }
    return 0;
  }
  if (line.size() > size) line.resize(size);
  return static_cast<int>(line.size());
}

int PortTable::Write(int port, const char* data, size_t size) {
  auto it = m_ports.find(port);
  if (it == m_ports.end()) return -1;
  switch (it->second->port.TryWrite(data, size)) {
    case Platform::Serial::Port::WriteResult::Sent: return static_cast<int>(size);
    case Platform::Serial::Port::WriteResult::Busy: return 0;
    case Platform::Serial::Port::WriteResult::Gone: break;
  }
  m_ports.erase(it);
  return -1;
}

void PortTable::CloseAll() { m_ports.clear(); }

size_t PortTable::Held(int port) const {
  auto it = m_ports.find(port);
  return it == m_ports.end() ? 0 : it->second->framer.Held();
}

size_t PortTable::Bound(int port) const {
  auto it = m_ports.find(port);
  return it == m_ports.end() ? 0 : it->second->bound;
}

int64_t PortTable::Dropped(int port) const {
  auto it = m_ports.find(port);
  return it == m_ports.end() ? -1 : it->second->dropped;
}

}  // namespace Serial
