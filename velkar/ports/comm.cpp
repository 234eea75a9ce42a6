/*
 * Loads the port settings and opens, watches, writes to and closes the serial ports for GPS, AIS,
 * ARPA and gyro. StartGPSMode needs the GPS port; the other enabled ports are optional, and those
 * that open are listed in `watched`, the list ReopenLostPort works from. Sentences for the
 * receiver pass from SendToGPS to WriteGPS, which keeps the shared record of whether output is
 * failing or gone and how long writes have waited. StopGPSMode ends the mode before it closes the
 * ports, so that none is opened again meanwhile.
 */
#include "velkar/ports/comm.h"
#include "platform/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "outside/communications/binding/communications_binding.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/ports/arpa_input.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"

namespace Comm {

namespace {

namespace Set = Registry::Setting;

std::string Trimmed(std::string t) {
  // A text of nothing but blanks is emptied here. The next line then finds no character, and its
  // npos + 1 wraps to 0, which is harmless.
  t.erase(0, t.find_first_not_of(" \t"));
  t.erase(t.find_last_not_of(" \t") + 1);
  return t;
}

// Just the exact text "True" counts. "true", "1" and an empty text read as false.
bool ReadBool(Registry::SettingIndex index) { return Trimmed(Registry::ReadSetting(index)) == "True"; }

// A stored number; a text that is not one reads as the setting's default.
double ReadNumber(Registry::SettingIndex index) {
  std::string text = Registry::ReadSetting(index);
  if (!Vb::IsNumeric(text)) text = Registry::SettingDefault(index);
  return Vb::Val(text);
}

int16_t ReadInt16(Registry::SettingIndex index) {
  try {
    // A number beyond 16 bits, such as 40000, raises in CInt and so reads as the default.
    return Vb::CInt(ReadNumber(index));
  } catch (const Platform::VbError&) {
    return Vb::CInt(Vb::Val(Registry::SettingDefault(index)));
  }
}

int32_t ReadInt32(Registry::SettingIndex index) {
  try {
    return Vb::CLng(ReadNumber(index));
  } catch (const Platform::VbError&) {
    return Vb::CLng(Vb::Val(Registry::SettingDefault(index)));
  }
}

// A number setting that the settings dialog bounds: a stored value beyond
// the bounds (an older build, a hand edit) reads as the default, as a text
// that is not a number does.
int32_t ReadBounded(Registry::SettingIndex index, int32_t lowest, int32_t highest) {
  const int32_t value = ReadInt32(index);
  if (value >= lowest && value <= highest) return value;
  return Vb::CLng(Vb::Val(Registry::SettingDefault(index)));
}
int16_t ReadPortNumber(Registry::SettingIndex index) {
  // 0 is within the bounds and stands for no port chosen, which the opening functions test for.
  return static_cast<int16_t>(ReadBounded(index, 0, kHighestPortNumber));
}
int32_t ReadBaudRate(Registry::SettingIndex index) { return ReadBounded(index, kLowestBaudRate, kHighestBaudRate); }

void Warn(const std::string& text, const std::string& title = "") {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 title.empty() ? Globals::S().ProgramTitle : title);
}

void ShowOutputFailing(bool failing) {
  State& s = S();
  // Acts on a change of state only, so a run of failed sentences is shown once. Without the hook,
  // the start of the failure is told but not its end.
  if (failing == s.outputFailing) return;
  s.outputFailing = failing;
  if (PortsHooks::H().SetOutputFailing) {
    PortsHooks::H().SetOutputFailing(failing);
  } else if (failing) {
    PortsHooks::Notice("Output to the GPS port is failing.", Platform::Mb::Exclamation, Globals::S().ProgramTitle);
  }
}

// Writes to the GPS port. The periodic output never waits: a sentence the
// device cannot take at once is dropped whole, and the lasting "output
// failing" state shows until a write goes through again. Uploads and the
// MAGELLAN sign-on and sign-off wait for the device, all their writes
// together at most kUploadWriteWait seconds. A device that is gone ends the
// output until the port opens again (told once each way).
void WriteGPS(const std::string& text, bool wait) {
  State& s = S();
  if (s.outputGone) return;
  // The result is the count of characters taken: 0 when the device takes none now, negative on an
  // error. 60 of 100 characters counts as failing, just as 0 does.
  int16_t n = Communications::ComPortWrite(s.settings.Fixora, text);
  // writeWaitMs adds up over calls and returns to 0 when the GPS connection is opened or closed.
  // Once the allowance is used up, a waiting write gets a single try. A negative result ends the
  // loop at once.
  while (n == 0 && wait && static_cast<double>(s.writeWaitMs) < kUploadWriteWait * 1000) {
    const auto start = std::chrono::steady_clock::now();
    if (PortsHooks::H().ProcessEvents) PortsHooks::H().ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Measures the whole turn, including the time spent in ProcessEvents, not just the 5 ms of
    // sleep.
    s.writeWaitMs += std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    n = Communications::ComPortWrite(s.settings.Fixora, text);
  }
  // Outside GPS mode or during an upload a negative result counts as failing output, not as a
  // device gone, because ReopenLostPort, which would clear outputGone, works only in GPS mode.
  if (n < 0 && s.gpsModeOn && !s.uploadRunning) {
    s.outputGone = true;
    PortsHooks::Notice("The GPS port's device is gone: output to it has stopped until it is back.",
                       Platform::Mb::Exclamation, Globals::S().ProgramTitle);
    return;
  }
  // Counts cross as 16-bit numbers: a longer text reports 32767 when all went.
  ShowOutputFailing(n <= 0 || static_cast<size_t>(n) != std::min<size_t>(text.size(), 32767));
}

// The waiting form, used by the MAGELLAN sign-on and sign-off.
void WriteGPS(const std::string& text) { WriteGPS(text, true); }

double SecondsSince(qint64 startMs) {
  return static_cast<double>(Platform::GetClock().EpochMs() - startMs) / 1000.0;
}

// The MAGELLAN sign-on: sends the command until the receiver answers with its
// checksum, for at most 20 seconds. The reply arrives through the GPS poll,
// which runs here and in the main loop during the wait.
bool MagellanSignOn() {
  State& s = S();
  // ProcessEvents runs during the wait and may lead back here. A nested sign-on is refused, so two
  // of them never share the one reply field.
  if (s.signOnRunning) return false;
  s.signOnRunning = true;
  // The destructor clears the flag on every way out, an exception included. Otherwise one failed
  // sign-on would block all later ones.
  struct Clear {
    ~Clear() { S().signOnRunning = false; }
  } clear;
  const std::string body = "PMGNCMD,HANDON";
  const std::string sum = NMEAChecksum(body);
  const std::string command = "$" + body + sum + "\r\n\r\n";
  // The checksum without its leading '*', the form in which the reply is compared.
  const std::string expected = sum.substr(1);
  qint64 t0 = Platform::GetClock().EpochMs();
  while (SecondsSince(t0) < kSignOnGiveUp) {
    // Emptied before each sending, so that an earlier reply is not taken as the answer to this
    // one.
    NmeaInput::S().MagellanCSMReply.clear();
    qint64 t1 = Platform::GetClock().EpochMs();
    WriteGPS(command);
    while (NmeaInput::S().MagellanCSMReply.empty() && SecondsSince(t1) < kSignOnReplyWait &&
           SecondsSince(t0) < kSignOnGiveUp) {
      if (PortsHooks::H().ProcessEvents) PortsHooks::H().ProcessEvents();
      NmeaInput::PollGPSInput();
      if (NmeaInput::S().MagellanCSMReply.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A different reply, or none in time, leads to another sending until the overall limit has
    // passed.
    if (NmeaInput::S().MagellanCSMReply == expected) return true;
  }
  return false;
}

void SetPortSettingsLocked(bool locked) {
  if (PortsHooks::H().LockPortSettings) PortsHooks::H().LockPortSettings(locked);
}

bool OpenInputPort(int16_t port, int32_t baud, const char* missingText, const std::function<void()>& dialog,
                   const char* failureText) {
  // After the warning the settings dialog opens if there is one, but the port is not tried again
  // here: the result is false whatever the user picks.
  if (port == 0) {
    Warn(missingText, Globals::S().ProgramTitle);
    if (dialog) dialog();
    return false;
  }
  if (Communications::OpenComPort(port, baud) == 0) {
    Warn(failureText);
    return false;
  }
  return true;
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

std::string NMEAChecksum(const std::string& text) {
  char out[8];
  // Always two hexadecimal digits: a checksum of 10 gives "*0A".
  std::snprintf(out, sizeof out, "*%02X", Platform::Text::NmeaChecksum(text));
  return out;
}

void LoadCommSettings() {
  CommSettings& c = S().settings;
  c.Fixora = ReadPortNumber(Set::Fixora);
  c.GPSBaudRate = ReadBaudRate(Set::GPSBaudRate);
  c.GPSDelay = ReadInt32(Set::GPSDelay);
  c.DiffGPS = ReadInt16(Set::DiffGPS);
  c.Checksums = ReadBool(Set::Checksums);
  c.WPMode = ReadInt16(Set::WPMode);
  c.NMEA_GGA = ReadBool(Set::NMEA_GGA);
  c.NMEA_GLL = ReadBool(Set::NMEA_GLL);
  c.NMEA_RMC = ReadBool(Set::NMEA_RMC);
  c.AISPort = ReadPortNumber(Set::AISPort);
  c.AISBaudRate = ReadBaudRate(Set::AISBaudRate);
  c.AISLabels = ReadInt16(Set::AISLabels);
  c.AISEnable = ReadInt16(Set::AISEnable);
  c.AISUseFixora = ReadBool(Set::AISUseFixora);
  c.AISTimeout = ReadNumber(Set::AISTimeout);
  c.ARPAPort = ReadPortNumber(Set::ARPAPort);
  c.ARPABaudRate = ReadBaudRate(Set::ARPABaudRate);
  c.ARPADelay = ReadInt32(Set::ARPADelay);
  c.ARPALabels = ReadInt16(Set::ARPALabels);
  c.ARPAEnable = ReadInt16(Set::ARPAEnable);
  c.AutopilotActive = ReadInt16(Set::AutopilotActive);
  c.AutopilotAdvance = ReadInt16(Set::AutopilotAdvance);
  try {
    // Read without the check that ReadInt32 makes: a text that is not a number goes straight to
    // Val and is not replaced by the setting's default. The fallback below applies when the
    // conversion raises.
    c.AutopilotSettings = Vb::CLng(Vb::Val(Registry::ReadSetting(Set::AutopilotSettings)));
  } catch (const Platform::VbError&) {
    c.AutopilotSettings = 511;
  }
  c.NMEA_AIVDO = ReadBool(Set::NMEA_AIVDO);
  c.AISChecksums = ReadBool(Set::AISChecksums);
  c.GyroPort = ReadPortNumber(Set::GyroPort);
  c.GyroBaudRate = ReadBaudRate(Set::GyroBaudRate);
  c.GyroUseCOG = ReadBool(Set::GyroUseCOG);
  c.GyroUseFixora = ReadBool(Set::GyroUseFixora);
  c.GyroUseGyroPort = ReadBool(Set::GyroUseGyroPort);
  // Loading the settings therefore also drops the current fix and the ARPA target names.
  ResetInputState();
}

void ResetInputState() {
  GpsFix::ClearFix();
  // With the flag down, CheckArpaTimeout stays quiet until a new ARPA sentence has come.
  ArpaInput::S().ArpaSentenceSeen = false;
  ArpaInput::ClearAllNames();
}

void StartGPSMode() {
  State& s = S();
  // Must come before the port is opened: WriteGPS sends nothing while outputGone is set, so the
  // sign-on would go unsent.
  s.outputGone = false;
  s.watched.clear();
  NmeaInput::S().floodTold.clear();
  // Without the GPS port the mode does not start, and the other ports are not tried.
  if (!OpenGPSConnection()) return;
  const CommSettings& c = s.settings;
  // The ports open now are watched: one whose device goes is opened again.
  s.gpsModeOn = true;
  // A last try of 0 means none yet, so the first loss is answered at once. A port that fails to
  // open below is not listed and so is not opened again later.
  s.watched.push_back({c.Fixora, c.GPSBaudRate, 0});
  if (c.ARPAEnable != 0 && OpenARPAPort()) s.watched.push_back({c.ARPAPort, c.ARPABaudRate, 0});
  if (c.GyroUseGyroPort && OpenGyroPort()) s.watched.push_back({c.GyroPort, c.GyroBaudRate, 0});
  // With AISUseFixora set, no AIS port is opened here.
  if (!c.AISUseFixora && c.AISEnable != 0 && OpenAISPort()) s.watched.push_back({c.AISPort, c.AISBaudRate, 0});
  // Runs after the opening, so that a fix or target names read during the sign-on's polls are
  // dropped as well.
  ResetInputState();
  if (PortsHooks::H().SetVesselMode) PortsHooks::H().SetVesselMode(3, false);
  SetPortSettingsLocked(true);
}

void StopGPSMode(bool noRedraw) {
  auto& h = PortsHooks::H();
  if (h.SetBusyPointer) h.SetBusyPointer(true);
  if (h.ClearActiveTargets) h.ClearActiveTargets();
  // Ended before the ports are closed, so that ReopenLostPort refuses to open one of them again.
  // Clearing outputGone also lets the sign-off below be written.
  S().gpsModeOn = false;
  S().outputGone = false;  // an upload opens the port afresh
  S().watched.clear();
  CloseGPSConnection();
  const CommSettings& c = S().settings;
  // These conditions match those in StartGPSMode and must change together with them. The settings
  // are locked while the mode runs; a switch turned off in between would leave its port open.
  if (c.ARPAEnable != 0) CloseARPAPort();
  if (!c.AISUseFixora && c.AISEnable != 0) CloseAISPort();
  if (c.GyroUseGyroPort) CloseGyroPort();
  if (h.SetVesselMode) h.SetVesselMode(0, noRedraw);
  SetPortSettingsLocked(false);
  if (h.SetBusyPointer) h.SetBusyPointer(false);
  if (!noRedraw && h.RedrawChartView) h.RedrawChartView();
  GpsFix::ClearCourseWatch();
}

bool OpenGPSConnection() {
  const CommSettings& c = S().settings;
  if (c.Fixora == 0) return false;
  // Gives this connection a fresh waiting allowance. It must come before the sign-on, whose writes
  // already use it.
  S().writeWaitMs = 0;
  if (Communications::OpenComPort(c.Fixora, c.GPSBaudRate) == 0) {
    Warn("The GPS serial port is already open or does not exist!\n"
         "Check no other programs are using the port, and that your GPS port\n"
         "does not match your mouse connection.");
    return false;
  }
  // The port stays open whether or not the receiver answered: the first
  // sentence that waits for its reply tells.
  if (c.WPMode == kWpModeMagellan) MagellanSignOn();
  return true;
}

bool CloseGPSConnection() {
  const CommSettings& c = S().settings;
  S().writeWaitMs = 0;
  // The sign-off is sent only while the port is open (status 1). The wait allowance was reset just
  // above, so these writes can wait for the device.
  if (c.WPMode == kWpModeMagellan && Communications::ComPortStatus(c.Fixora) == 1) {
    const std::string body = "PMGNCMD,HANDOFF";
    WriteGPS("$" + body + NMEAChecksum(body) + "\r\n");
    // Leaves a second between the two commands; the calling thread is blocked for that time.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    WriteGPS("$$\r\n");
  }
  Communications::CloseComPort(c.Fixora);
  return true;
}

void SendToGPS(const std::string& text) {
  State& s = S();
  if (s.outputGone) return;
  if (Communications::ComPortStatus(s.settings.Fixora) != 1) {
    // In GPS mode the port was lost: the polls open it again, and the
    // output does not ask (nor warn) on every sentence.
    if (s.gpsModeOn && !s.uploadRunning) {
      // If this write reports an error, WriteGPS sets outputGone and gives its notice once. Later
      // sentences then end at the first test of this function.
      WriteGPS(text, false);
      return;
    }
    // Outside GPS mode, or during an upload, the port is opened on demand, with the warning and
    // the MAGELLAN sign-on that belong to it.
    if (!OpenGPSConnection()) return;
  }
  WriteGPS(text, s.uploadRunning);
}

bool ReopenLostPort(int16_t port) {
  State& s = S();
  if (!s.gpsModeOn || port == 0) return false;
  for (LostPortWatch& w : s.watched) {
    if (w.port != port) continue;
    const qint64 now = Platform::GetClock().EpochMs();
    // Limits the tries to one per interval. If the clock was set back, now lies before the last
    // try and the port is tried at once instead of waiting for the clock to catch up.
    if (w.lastTryMs != 0 && now - w.lastTryMs < kReopenIntervalMs && now >= w.lastTryMs) return false;
    // Noted before the result is known, so that failed tries keep the interval too.
    w.lastTryMs = now;
    // Opens the port directly: a failure shows no warning, and no sign-on is sent.
    if (Communications::OpenComPort(port, w.baud) == 0) return false;
    // The GPS device is back: output that stopped when it went resumes.
    if (port == s.settings.Fixora && s.outputGone) {
      // WriteGPS sends again from here on. Without this, the reopened port would still get no
      // output.
      s.outputGone = false;
      PortsHooks::Notice("The GPS port's device is back: output to it has resumed.", Platform::Mb::Information,
                         Globals::S().ProgramTitle);
    }
    return true;
  }
  return false;
}

bool OpenAISPort() {
  const CommSettings& c = S().settings;
  return OpenInputPort(c.AISPort, c.AISBaudRate, "No port selected for AIS input!", PortsHooks::H().ShowAISSettings,
                       "The AIS serial port is already open or does not exist!");
}

bool OpenARPAPort() {
  const CommSettings& c = S().settings;
  if (!OpenInputPort(c.ARPAPort, c.ARPABaudRate, "No port selected for ARPA input!",
                     PortsHooks::H().ShowARPASettings,
                     "The ARPA serial port is already open or does not exist!\n"
                     "Check no other programs are using the port, and that your ARPA port\n"
                     "does not match your mouse connection.")) {
    return false;
  }
  // Old targets go only once the port is open; a failed opening leaves the table as it was. The
  // count must follow, because clearing an entry does not update highestUsed.
  for (int i = 0; i < 100; ++i) ArpaInput::ClearARPATarget(i);
  ArpaInput::CountARPATargets();
  return true;
}

bool OpenGyroPort() {
  const CommSettings& c = S().settings;
  return OpenInputPort(c.GyroPort, c.GyroBaudRate, "No port selected for Gyro input!",
                       PortsHooks::H().ShowGyroSettings,
                       "The Gyro serial port is already open or does not exist!\n"
                       "Check no other programs are using the port, and that your Gyro port\n"
                       "does not match your mouse connection.");
}

bool CloseAISPort() {
  Communications::CloseComPort(S().settings.AISPort);
  return true;
}

bool CloseARPAPort() {
  Communications::CloseComPort(S().settings.ARPAPort);
  return true;
}

bool CloseGyroPort() {
  Communications::CloseComPort(S().settings.GyroPort);
  return true;
}

bool IsARPAEnabled() { return S().settings.ARPAEnable != 0; }
bool IsDiffGPS() { return S().settings.DiffGPS != 0; }
bool IsAutoWaypointAdvance() { return S().settings.AutopilotAdvance != 0; }

bool ConfirmAutopilotChange() {
  // With the autopilot output off there is nothing to confirm, so the change is allowed without a
  // question.
  if (S().settings.AutopilotActive == 0) return true;
  int answer = Platform::GetPrompter().MsgBox(
      "Autopilot output is enabled.\r\nActivating a waypoint may cause a significant course change.\r\n"
      "Are you sure you wish to continue.",
      Platform::Mb::YesNo | Platform::Mb::Question, Globals::S().ProgramTitle);
  return answer == Platform::Mb::Yes;
}

void DisableAutopilotOutput() {
  // Changes the setting in memory and does not store it, so loading the settings again brings back
  // the stored value.
  S().settings.AutopilotActive = 0;
  S().steeringRefused = true;
}

bool IsSteeringOutputRefused() {
  State& s = S();
  // The refusal has no reset of its own: it ends when this is asked while the autopilot setting is
  // on again.
  if (s.settings.AutopilotActive != 0) s.steeringRefused = false;
  return s.steeringRefused;
}

}  // namespace Comm
