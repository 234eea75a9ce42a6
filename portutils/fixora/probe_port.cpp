/*
 * Keeps a port number and line settings; these reach the device only through the arguments given
 * at Open, so a port already open keeps its old ones.
 */
#include "portutils/fixora/probe_port.h"

#include <cstdio>

void CProbePort::SetPort(int number) {
  if (number == 0) Close();
  m_port = number;
}

std::string CProbePort::ModeText() const {
  char text[48];
  // Index 2 gives 'E', as in "4800,E,8,1"; an index outside 0 to 4 gives '?'.
  const char letter = m_parity >= 0 && m_parity < 5 ? kParityLetters[m_parity] : '?';
  std::snprintf(text, sizeof text, "%d,%c,%d,%d", m_baud, letter, m_dataBits, m_stopBits);
  return text;
}

bool CProbePort::Open() {
  if (m_port == 0) return false;
  if (m_handle) return true;
  m_handle = PortUtils::GetComPortLayer().Open(m_port, ModeText());
  return m_handle != nullptr;
}

int CProbePort::Read(char* buffer, int count) {
  if (!m_handle || count <= 0) return 0;
  const int n = m_handle->Read(buffer, count);
  return n > 0 ? n : 0;  // a failed device hears nothing more in this trial
}
