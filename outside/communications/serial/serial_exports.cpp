// The serial-port exports of the library.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "outside/communications/communications.h"
#include "outside/communications/serial/serial_ports.h"

extern "C" {

COMMUNICATIONS_API int16_t OpenComPort(int16_t port, int32_t baudRate) {
  return Serial::Ports().Open(port, baudRate) ? 1 : 0;
}

COMMUNICATIONS_API int16_t CloseComPort(int16_t port) { return Serial::Ports().Close(port) ? 1 : 0; }

COMMUNICATIONS_API int16_t ComPortStatus(int16_t port) { return Serial::Ports().IsOpen(port) ? 1 : 0; }

// A null buffer or a size below 1 returns before the port is touched, so no waiting line is
// consumed.
COMMUNICATIONS_API int16_t ComPortRead(int16_t port, char* buffer, int16_t size) {
  if (!buffer || size <= 0) return 0;
  // Read cuts the line to this limit, so the copy and its NUL fit in size + 1 bytes: a size of 300
  // gives at most 255 characters.
  size_t limit = std::min<size_t>(static_cast<size_t>(size), Serial::LineFramer::kMaxLine);
  std::string line;
  int n = Serial::Ports().Read(port, line, limit);
  if (n <= 0) {
    buffer[0] = '\0';
    return static_cast<int16_t>(n);
  }
  std::memcpy(buffer, line.data(), line.size());
  buffer[line.size()] = '\0';
  return static_cast<int16_t>(n);
}

COMMUNICATIONS_API int16_t ComPortWrite(int16_t port, const char* text, int16_t length) {
  if (!text || length < 0) return -1;
  return static_cast<int16_t>(Serial::Ports().Write(port, text, static_cast<size_t>(length)));
}

COMMUNICATIONS_API int32_t ComPortDropped(int16_t port) {
  // The 64-bit count is capped before narrowing; the -1 of a port that is not open passes through
  // the minimum unchanged.
  return static_cast<int32_t>(std::min<int64_t>(Serial::Ports().Dropped(port), INT32_MAX));
}

COMMUNICATIONS_API int16_t TotalComPorts(void) {
  // Without the cap a large total would turn negative in 16 bits: 40000 would come out as -25536.
  return static_cast<int16_t>(std::min(Platform::Serial::TotalPorts(), 32767));
}

}  // extern "C"
