// The library's numbered serial ports: each open port has its device and its
// line framer. One table per process, used from the program's one thread.
// A port whose device fails (unplugged, hung up) leaves the table at the
// read or write that finds it, so that it reads as closed and opens again
// once the device is back. What waits unread is bounded per port: a few
// seconds of the line, the oldest lines dropped and counted beyond it.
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
  // Sends without waiting: the count when the bytes went (a first part may
  // follow before any later bytes), 0 when the device takes nothing now
  // (none of them went), -1 when the port is not open or failed.
  int Write(int port, const char* data, size_t size);
  void CloseAll();
  // Bytes received and not yet taken; the most a port holds; the lines
  // dropped unread since it opened (-1 when it is not open).
  size_t Held(int port) const;
  size_t Bound(int port) const;
  int64_t Dropped(int port) const;

 private:
  // Each read takes in what the device has, so the newest lines are never
  // held back behind a flood; past the port's bound the oldest lines go.
  struct OpenPort {
    Platform::Serial::Port port;
    LineFramer framer;
    size_t bound = 0;
    int64_t dropped = 0;
  };
  std::map<int, std::unique_ptr<OpenPort>> m_ports;
};

PortTable& Ports();

}  // namespace Serial
