// Serivo, the serial port set-up and monitor program: finds the ports, loads
// each port's record, starts its reader, and shows one port in the dialog
// "RS232 Setup" or several as pages of the sheet "Set Up COM Ports".
#pragma once

#include <QDialog>
#include <memory>
#include <mutex>

#include "portutils/common/rs232_port.h"

class CSerivoApp {
 public:
  static constexpr int kMaxPages = 99;

  CSerivoApp();
  ~CSerivoApp();

  // Starts the readers and builds the window for the ports found; null, after
  // the message "No COM Ports Detected", when there is none.
  QDialog* InitInstance();
  // InitInstance, then the window modally; the exit status.
  int Run();

  CRS232PortList& Ports() { return m_ports; }
  QDialog* Window() { return m_window.get(); }

 private:
  std::mutex m_lock;  // shared by every reader
  CRS232PortList m_ports;
  std::unique_ptr<QDialog> m_window;
};

// The program's pictures and tool-tip texts: icons 150 ("OK") and 151
// ("Cancel"), texts 105 and 106.
void RegisterSerivoResources();
