// The Comm module: the instrument port settings held in memory, GPS mode
// (opening and closing the GPS, ARPA, gyro and AIS ports), the way out to a
// GPS receiver or autopilot with the MAGELLAN sign-on and sign-off, and small
// queries on the settings.
#pragma once

#include <cstdint>
#include <QtGlobal>
#include <string>
#include <vector>

namespace Comm {

// The baud rates the serial layer sets on a port; other numbers are refused,
// by the settings dialogs and when the settings are read.
inline constexpr int32_t kLowestBaudRate = 50;
inline constexpr int32_t kHighestBaudRate = 4000000;
// Port numbers 1 and up name a port; 0 is none.
inline constexpr int32_t kHighestPortNumber = 32767;

struct CommSettings {
  int16_t Fixora = 1;
  int32_t GPSBaudRate = 4800;
  int32_t GPSDelay = 20;
  int16_t DiffGPS = 0;
  bool Checksums = false;
  int16_t WPMode = 0;  // 0 NMEA 0183, 1 FURUNO, 2 MAGELLAN, 3 LEICA
  bool NMEA_GGA = true;
  bool NMEA_GLL = false;
  bool NMEA_RMC = false;
  int16_t AISPort = 2;
  int32_t AISBaudRate = 4800;
  int16_t AISLabels = 0;
  int16_t AISEnable = 0;
  bool AISUseFixora = false;
  double AISTimeout = 300;
  int16_t ARPAPort = 2;
  int32_t ARPABaudRate = 4800;
  int32_t ARPADelay = 20;
  int16_t ARPALabels = 0;
  int16_t ARPAEnable = 0;
  int16_t AutopilotActive = 0;
  int16_t AutopilotAdvance = 0;
  int32_t AutopilotSettings = 511;
  bool NMEA_AIVDO = false;
  bool AISChecksums = false;
  int16_t GyroPort = 2;
  int32_t GyroBaudRate = 4800;
  bool GyroUseCOG = false;
  bool GyroUseFixora = true;
  bool GyroUseGyroPort = false;
};

inline constexpr int16_t kWpModeMagellan = 2;

// A port GPS mode opened: when its device goes, the polls open it again.
struct LostPortWatch {
  int16_t port = 0;
  int32_t baud = 0;
  qint64 lastTryMs = 0;  // the last try to open it again (0: none yet)
};

struct State {
  CommSettings settings;
  bool signOnRunning = false;  // a MAGELLAN sign-on is waiting for its reply
  bool outputFailing = false;  // the last write to the GPS port failed
  // Between StartGPSMode and StopGPSMode, and the ports opened then.
  bool gpsModeOn = false;
  std::vector<LostPortWatch> watched;
  // The GPS port's device went during GPS mode: no output until it starts again.
  bool outputGone = false;
  // Milliseconds the writes of the current upload have waited for the device.
  qint64 writeWaitMs = 0;
  // The user declined a course change with the autopilot output on
  // (DisableAutopilotOutput): no steering sentences until the output is
  // switched on again.
  bool steeringRefused = false;
  // A waypoint upload is under way: the MAGELLAN reply is kept whatever
  // the vessel mode, and the upload and database commands wait.
  bool uploadRunning = false;
};
State& S();
void Reset();

void LoadCommSettings();
void ResetInputState();
void StartGPSMode();
void StopGPSMode(bool noRedraw);

bool OpenGPSConnection();
bool CloseGPSConnection();
// Sends the text. Outside an upload it never waits: what the device cannot
// take at once is dropped, and the "output failing" state shows.
void SendToGPS(const std::string& text);
// In GPS mode, opens again a port GPS mode opened whose device went, at most
// once a second and without a word; true when it is open again.
bool ReopenLostPort(int16_t port);

bool OpenAISPort();
bool OpenARPAPort();
bool OpenGyroPort();
bool CloseAISPort();
bool CloseARPAPort();
bool CloseGyroPort();

bool IsARPAEnabled();
bool IsDiffGPS();
bool IsAutoWaypointAdvance();
bool ConfirmAutopilotChange();
void DisableAutopilotOutput();
// True while the steering sentences stay off after a declined course change;
// switching the autopilot output on again (the GPS dialog) ends it.
bool IsSteeringOutputRefused();

// "*" and two upper-case hexadecimal digits of the XOR of the text's characters.
std::string NMEAChecksum(const std::string& text);

// The longest the MAGELLAN sign-on keeps trying, and how long it waits for
// each reply, in seconds.
inline constexpr double kSignOnGiveUp = 20.0;
inline constexpr double kSignOnReplyWait = 4.0;
// The longest the writes of one upload (or sign-on and sign-off) wait for the
// device together, in seconds, and how often a lost port is tried again.
inline constexpr double kUploadWriteWait = 10.0;
inline constexpr qint64 kReopenIntervalMs = 1000;

}  // namespace Comm
