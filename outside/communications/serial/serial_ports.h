// The library's numbered serial ports: each open port has its device and its
// line framer. One table per process, used from the program's one thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "outside/communications/serial/line_framer.h"
#include "platform/serial.h"

namespace Serial {

class PortTable {
 public:
  bool Open(int port, int32_t baudRate);
  bool Close(int port);
  bool IsOpen(int port) const;
  // The next whole line (at most `size` characters): its length, 0 for none
  // waiting, -1 when the port is not open or failed.
  int Read(int port, std::string& line, size_t size);
  // Count sent, or -1.
  int Write(int port, const char* data, size_t size);
  void CloseAll();

 private:
  struct OpenPort {
    Platform::Serial::Port port;
    LineFramer framer;
  };
  std::map<int, std::unique_ptr<OpenPort>> m_ports;
};

PortTable& Ports();

}  // namespace Serial
