/*
 * Drains the instrument ports line by line and passes what survives the tests to the handlers. A
 * poll takes the shared polling flag, ReadPort fetches the lines, and the port's Handle function
 * filters and dispatches them. Pending window events run between lines on the GPS, gyro and ARPA
 * ports, so the vessel mode is read after that point, not before it. A handler failure costs one
 * sentence and the poll goes on.
 */
#include "velkar/ports/nmea_input.h"

#include <cstdint>
#include <cstring>

#include "outside/communications/binding/communications_binding.h"
#include "platform/prompter.h"
#include "velkar/foundation/globals.h"
#include "velkar/ports/arpa_input.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/heading.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/ports/satellites.h"
#include "velkar/ports/sentence.h"

namespace NmeaInput {

namespace {

// Runs a handler; a failure inside it ends that sentence silently.
template <class F>
void Guarded(F&& handler) {
  // Only HandlerFailure is caught; other exceptions leave the poll. Nothing is rolled back here,
  // so what a handler stored before it threw stays.
  try {
    handler();
  } catch (const Sentence::HandlerFailure&) {
  }
}

void YieldToEvents() {
  if (PortsHooks::H().ProcessEvents) PortsHooks::H().ProcessEvents();
}

// Reads back the own-vessel record that the decoder holds. False means there was none; true means
// a report was handed on, even if its handler then failed.
bool TakeOwnVessel() {
  Communications::AisRecordBlock record{};
  if (Communications::GetOwnVessel(record) == 0) return false;
  GpsFix::OwnVesselReport report;
  report.latitude = Communications::RecordDouble(record, AIS_LATITUDE);
  report.longitude = Communications::RecordDouble(record, AIS_LONGITUDE);
  report.sog = Communications::RecordDouble(record, AIS_SOG);
  report.cog = Communications::RecordDouble(record, AIS_COG);
  report.heading = Communications::RecordDouble(record, AIS_HEADING);
  report.fixQuality = Communications::RecordInt16(record, AIS_FIX_QUALITY);
  Guarded([&] { GpsFix::TakeOwnVesselReport(report); });
  return true;
}

// Skips the start character and the two-letter talker: "$GPHDT" and "$HEHDT" both give "HDT".
bool Type(std::string_view line, const char* type) { return line.substr(3, 3) == type; }

void DispatchHeading(std::string_view line) {
  if (Type(line, "HDT")) {
    Guarded([&] { Heading::ParseHDT(line); });
  } else if (Type(line, "HDG")) {
    Guarded([&] { Heading::ParseHDG(line); });
  } else if (Type(line, "VHW")) {
    Guarded([&] { Heading::ParseVHW(line); });
  }
}

// Reads the port until it has nothing waiting, handing each line on.
template <class F>
void ReadPort(int16_t port, F&& handle) {
  if (port == 0) return;
  // A port whose device went is opened again here, about once a second.
  if (Communications::ComPortStatus(port) != 1 && !Comm::ReopenLostPort(port)) return;
  std::string line;
  // The cap lets a port that fills as fast as it is read still end the poll.
  for (int i = 0; i < kMaxLinesPerPoll; ++i) {
    if (Communications::ComPortRead(port, line, 255) <= 0) break;
    // The view points into `line`, which the next read overwrites, so a handler must copy what it
    // keeps.
    handle(std::string_view(line));
  }
  // More came than the port holds: told once for each port.
  if (Communications::ComPortDropped(port) > 0 && S().floodTold.insert(port).second) {
    PortsHooks::Notice("Port " + std::to_string(port) +
                           " received more data than it can keep: the oldest sentences were dropped.",
                       Platform::Mb::Exclamation, Globals::S().ProgramTitle);
  }
}

// Polls do not nest: the events a poll lets run may reach the main loop's
// timer, whose own poll then returns at once.
struct PollGuard {
  bool entered;
  // `entered` is set from the old flag before the flag is raised. A nested guard therefore gets
  // false, and its destructor leaves the outer poll's flag standing. The flag is shared by the
  // four polls, so an AIS poll started during a GPS poll is turned away too.
  PollGuard() : entered(!S().polling) { S().polling = true; }
  ~PollGuard() {
    if (entered) S().polling = false;
  }
};

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

bool HandleGPSLine(std::string_view line) {
  const Comm::CommSettings& c = Comm::S().settings;
  // At least nine characters must be present, so the fixed substr offsets below, up to 9, cannot
  // throw.
  if (line.size() <= 8 || (line[0] != '$' && line[0] != '!')) return false;
  if (!Sentence::PassesChecksum(line, c.Checksums)) return false;
  if (line[0] == '!') {
    std::string_view kind = line.substr(1, 5);
    if (kind == "AIVDO" && c.NMEA_AIVDO) {
      Communications::DecodeAIS(std::string(line));
      // The decoder must have taken the sentence first, since TakeOwnVessel reads its result.
      return TakeOwnVessel();
    }
    if (kind == "AIVDM" && c.AISUseFixora && c.AISEnable != 0) Communications::DecodeAIS(std::string(line));
    return false;
  }
  int16_t mode = PortsHooks::VesselMode();
  // The MAGELLAN reply: off line, and whatever the mode while a sign-on or
  // an upload waits for it.
  if ((mode == 0 || Comm::S().signOnRunning || Comm::S().uploadRunning) && line.substr(0, 5) == "$PMGN" &&
      line.substr(5, 3) == "CSM") {
    S().MagellanCSMReply = std::string(line.substr(9, 2));
  }
  // AIS sentences and the MAGELLAN reply are dealt with above and so work off line; the sentences
  // below do not.
  if (mode == 0) return false;
  std::string_view type = line.substr(3, 3);
  if (type == "GGA") {
    if (!c.NMEA_GGA) return false;
    Guarded([&] { GpsFix::ParseGGA(line); });
    return true;
  }
  if (type == "GLL") {
    if (!c.NMEA_GLL) return false;
    Guarded([&] { GpsFix::ParseGLL(line); });
    return true;
  }
  if (type == "RMC") {
    // RMC is parsed even when it is not chosen as a position source; the setting goes along as a
    // flag, and the result is true either way.
    Guarded([&] { GpsFix::ParseRMC(line, c.NMEA_RMC); });
    return true;
  }
  if (type == "VTG") {
    // Course and speed hold no position, so the result stays false and the poll does not count the
    // line.
    if (c.NMEA_GGA || c.NMEA_GLL) Guarded([&] { GpsFix::ParseVTG(line); });
    return false;
  }
  if (type == "GSV") {
    Guarded([&] { Satellites::ParseGSV(line); });
    return false;
  }
  if (c.GyroUseFixora) DispatchHeading(line);
  return false;
}

void HandleAISLine(std::string_view line) {
  const Comm::CommSettings& c = Comm::S().settings;
  if (c.AISEnable == 0 || line.size() <= 8 || line[0] != '!') return;
  if (!Sentence::PassesChecksum(line, c.AISChecksums)) return;
  Communications::DecodeAIS(std::string(line));
}

void HandleGyroLine(std::string_view line) {
  const Comm::CommSettings& c = Comm::S().settings;
  if (!c.GyroUseGyroPort || line.empty() || line[0] != '$') return;
  if (!Sentence::PassesChecksum(line, c.Checksums)) return;
  // Events may change the vessel mode, so it is read after they have run.
  YieldToEvents();
  if (PortsHooks::VesselMode() == 0) return;
  DispatchHeading(line);
}

void HandleARPALine(std::string_view line) {
  const Comm::CommSettings& c = Comm::S().settings;
  if (line.size() <= 7 || line[0] != '$') return;
  if (!Sentence::PassesChecksum(line, c.Checksums)) return;
  YieldToEvents();
  if (PortsHooks::VesselMode() == 0) return;
  if (Type(line, "TTM")) {
    Guarded([&] { ArpaInput::ParseTTM(line); });
  } else if (Type(line, "OSD") && c.GyroUseFixora) {
    Guarded([&] { Heading::ParseOSD(line); });
  }
}

bool PollGPSInput() {
  PollGuard guard;
  // A poll that is turned away reports no position, just like one that found none.
  if (!guard.entered) return false;
  bool position = false;
  ReadPort(Comm::S().settings.Fixora, [&](std::string_view line) {
    YieldToEvents();
    // One position sentence among the lines is enough; later lines do not clear the result.
    if (HandleGPSLine(line)) position = true;
  });
  return position;
}

void PollAISInput() {
  PollGuard guard;
  if (!guard.entered) return;
  ReadPort(Comm::S().settings.AISPort, HandleAISLine);
}

void PollGyroInput() {
  PollGuard guard;
  if (!guard.entered) return;
  ReadPort(Comm::S().settings.GyroPort, HandleGyroLine);
}

void PollARPAInput() {
  PollGuard guard;
  if (!guard.entered) return;
  ReadPort(Comm::S().settings.ARPAPort, HandleARPALine);
}

}  // namespace NmeaInput
