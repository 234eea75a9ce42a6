/*
 * Tries the ports under one setting after another, moving on when a trial has lasted more than
 * five seconds without a known sentence. Start or Reset opens the first trial; the caller then
 * calls Tick at intervals until it returns false. Tick first judges the trial by the found flags,
 * then feeds the waiting bytes to Take, which sets those flags. m_dataSeen outlives the single
 * trial and decides which of the two failed results is given.
 */
#include "portutils/fixora/fixora_search.h"

#include <cstdio>

#include "common/utilities.h"
#include "portutils/common/com_ports.h"

bool FixoraSearch::Start() {
  PortUtils::EnumerateComPorts(m_ports);
  if (m_ports.empty()) {
    m_state = NoComPorts;
    return false;
  }
  StartTrial();
  return true;
}

std::vector<std::string> FixoraSearch::PortListLines() const {
  std::vector<std::string> lines;
  char text[32];
  for (int port : m_ports) {
    if (port == 0) continue;
    std::snprintf(text, sizeof text, "COM%02d", port);
    lines.push_back(text);
  }
  return lines;
}

std::string FixoraSearch::CheckingText() const {
  char text[32];
  std::snprintf(text, sizeof text, "Checking Com %02d", m_probe.Port());
  return text;
}

void FixoraSearch::StartTrial() {
  // Must come first: CProbePort::Open keeps a port that is already open, and so its old setting.
  m_probe.Close();
  m_text.clear();
  m_gga = m_gll = m_rmc = false;
  m_dataShown = false;
  const bool havePort = m_portIndex >= 0 && m_portIndex < static_cast<int>(m_ports.size());
  m_probe.SetPort(havePort ? m_ports[static_cast<size_t>(m_portIndex)] : 0);
  m_probe.SetBaud(kBaudRates[m_baudIndex]);
  m_probe.SetParity(m_parityIndex);
  m_probe.SetDataBits(m_dataBits);
  m_probe.SetStopBits(m_stopBits);
  m_probe.Open();  // a port that does not open makes a silent trial
  // Taken after Open, so a slow open does not shorten the listening time.
  m_trialStart = GetLocalSeconds();
  m_heard.clear();
  ++m_trials;
}

void FixoraSearch::ResetIndices() {
  m_portIndex = m_baudIndex = m_parityIndex = 0;
  m_dataBits = 8;
  m_stopBits = 1;
  m_text.clear();
  m_gga = m_gll = m_rmc = false;
  m_dataShown = false;
  m_dataSeen = false;
}

bool FixoraSearch::Tick() {
  bool run = true;
  if (GetLocalSeconds() - m_trialStart > kTrialSeconds) {
    // Judged only once the time is up, so that the sentence kinds heard during the trial are
    // listed together, as in "GGA / RMC".
    if (m_gga || m_gll || m_rmc) {
      m_state = NmeaFound;
      char text[32];
      std::snprintf(text, sizeof text, "COM Port %02d", m_probe.Port());
      m_portText = text;
      m_settingText = m_probe.ModeText();
      m_sentenceList.clear();
      for (auto [found, id] : {std::pair{m_gga, "GGA"}, std::pair{m_gll, "GLL"}, std::pair{m_rmc, "RMC"}}) {
        if (!found) continue;
        if (!m_sentenceList.empty()) m_sentenceList += " / ";
        m_sentenceList += id;
      }
      run = false;  // the port stays open with the setting found
    } else {
      bool over = false;
      // Counts like an odometer with the port as its fastest wheel: 12 rates, 5 parities, 4 data
      // sizes and 2 stop settings make 480 trials per port, over 40 minutes.
      if (++m_portIndex >= static_cast<int>(m_ports.size())) {
        m_portIndex = 0;
        if (++m_baudIndex > 11) {
          m_baudIndex = 0;
          if (++m_parityIndex > 4) {
            m_parityIndex = 0;
            if (--m_dataBits < 5) {
              m_dataBits = 8;
              over = ++m_stopBits > 2;
            }
          }
        }
      }
      if (over) {
        // Must be read before ResetIndices, which clears m_dataSeen.
        m_state = m_dataSeen ? DataNoNmea : NoActivity;
        ResetIndices();
        run = false;
      }
      if (m_state == Searching) StartTrial();
    }
  }
  // What has arrived, one byte at a time, at most kMaxBytesPerTick: a port
  // that never stops sending leaves the rest for the next tick.
  char byte;
  for (size_t n = 0; n < kMaxBytesPerTick && m_probe.Read(&byte, 1) == 1; ++n) Take(byte);
  return run;
}

void FixoraSearch::Take(char byte) {
  if (!m_dataShown) {
    m_heard.push_back("Data On Port");
    m_dataShown = true;
  }
  m_dataSeen = true;
  // With 999 bytes held, the next one replaces them all.
  if (m_text.size() + 1 >= kTextLimit) {
    // Too long without a sentence: start again from the newest byte.
    m_text.assign(1, byte);
    return;
  }
  m_text.push_back(byte);
  if (size_t dollar = m_text.find('$'); dollar != std::string::npos) m_text.erase(0, dollar);
  // In "$GPGGA," the id stands at index 3 to 5; the test waits for a seventh byte.
  if (m_text.size() > 6) {
    const std::string id = m_text.substr(3, 3);
    for (auto [flag, name] : {std::pair{&m_gga, "GGA"}, std::pair{&m_gll, "GLL"}, std::pair{&m_rmc, "RMC"}}) {
      if (*flag || id != name) continue;
      *flag = true;
      m_heard.push_back(std::string(name) + " String Found");
    }
  }
  if (size_t lf = m_text.find('\n'); lf != std::string::npos) m_text.erase(0, lf + 1);
}

bool FixoraSearch::Reset() {
  ResetIndices();
  m_state = Searching;
  StartTrial();
  return true;
}

std::vector<std::string> FixoraSearch::ResultLines() const {
  switch (m_state) {
    case NoComPorts: return {"NO", "Com Ports !"};
    case NoActivity: return {"No Activity", "on", "Com Ports"};
    case DataNoNmea: return {"NO", "NMEA Data", "Found"};
    case NmeaFound: return {"NMEA Data Found", m_portText, m_settingText, m_sentenceList};
    default: return {};
  }
}
