// The port under trial: a port number and line settings, opened through the
// port layer so that a read returns at once with what has arrived.
#pragma once

#include <memory>
#include <string>

#include "portutils/common/com_ports.h"

class CProbePort {
 public:
  static constexpr const char* kParityLetters = "NOEMS";

  ~CProbePort() { Close(); }

  // Port 0 means none and closes the port.
  void SetPort(int number);
  void SetBaud(int baud) { m_baud = baud; }
  void SetParity(int index) { m_parity = index; }
  void SetDataBits(int bits) { m_dataBits = bits; }
  void SetStopBits(int bits) { m_stopBits = bits; }
  int Port() const { return m_port; }

  // "%d,%c,%d,%d": baud, parity letter, data bits, stop bits.
  std::string ModeText() const;
  // Fails without a port number; succeeds when already open; any failure
  // leaves the port closed.
  bool Open();
  void Close() { m_handle.reset(); }
  bool IsOpen() const { return m_handle != nullptr; }
  // The bytes read (up to `count`); 0 when closed or nothing is pending.
  int Read(char* buffer, int count);

 private:
  int m_port = 0;
  int m_baud = 9600;
  int m_parity = 0;
  int m_dataBits = 8;
  int m_stopBits = 1;
  std::unique_ptr<PortUtils::ComPortHandle> m_handle;
};
