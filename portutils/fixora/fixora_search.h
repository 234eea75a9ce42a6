// The search of the GPS port finder, without widgets: the port list, the
// trial order (ports fastest, then baud rate, parity, data bits and stop bits
// slowest), the received-text rules, the found flags and the result state.
// The dialog ticks it every 500 ms and shows what it holds.
#pragma once

#include <string>
#include <vector>

#include "portutils/fixora/probe_port.h"

class FixoraSearch {
 public:
  enum State : int { Searching = 0, NoComPorts = 1, NoActivity = 2, DataNoNmea = 3, NmeaFound = 4 };
  static constexpr int kBaudRates[12] = {4800, 9600, 19200, 38400, 57600, 115200,
                                         230400, 460800, 921600, 2400, 300, 110};
  static constexpr double kTrialSeconds = 5.0;
  static constexpr size_t kTextLimit = 1000;
  // The most bytes one tick takes from the port.
  static constexpr size_t kMaxBytesPerTick = 64 * 1024;

  // Enumerates the ports; with at least one, starts the first trial and
  // returns true (the timer is to run), else goes to state 1.
  bool Start();
  // One timer tick; returns false when the timer is to stop.
  bool Tick();
  // Back to the first trial from any result; returns true (timer to run).
  bool Reset();

  State GetState() const { return m_state; }
  const std::vector<int>& Ports() const { return m_ports; }
  // List box of the ports: "COM%02d" for every port number but 0.
  std::vector<std::string> PortListLines() const;
  // What was heard on the port under trial ("Data On Port", "RMC String Found", ...).
  const std::vector<std::string>& Heard() const { return m_heard; }
  const std::string& ReceivedText() const { return m_text; }
  // The trial: "Checking Com %02d" and the setting "4800,N,8,1".
  std::string CheckingText() const;
  std::string SettingText() const { return m_probe.ModeText(); }
  // The lines shown for the state (none while searching).
  std::vector<std::string> ResultLines() const;
  bool DataSeen() const { return m_dataSeen; }
  // Trials started since the program began (each start counts one).
  int TrialsStarted() const { return m_trials; }

 private:
  void StartTrial();
  void Take(char byte);
  void ResetIndices();

  CProbePort m_probe;
  std::vector<int> m_ports;
  int m_portIndex = 0, m_baudIndex = 0, m_parityIndex = 0, m_dataBits = 8, m_stopBits = 1;
  double m_trialStart = 0;
  std::string m_text;
  bool m_gga = false, m_gll = false, m_rmc = false;
  bool m_dataShown = false;
  bool m_dataSeen = false;
  State m_state = Searching;
  int m_trials = 0;
  std::string m_portText, m_settingText, m_sentenceList;
  std::vector<std::string> m_heard;
};
