// The NMEA output to an autopilot (or any listener) on the GPS line: the
// own vessel's position, course and speed and, with an active target, the
// steering data towards it, as the sentences that setting 82 selects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NmeaOutput {

// Setting 82's bits.
enum Bits : int32_t {
  kRMC = 1, kGLL = 2, kVTG = 4, kGGA = 8, kRMB = 16, kBWC = 32, kBOD = 64, kXTE = 128, kAPB = 256,
  kNMEA15 = 512, kChecksum = 1024, kAPA = 2048, kWPL = 4096,
};

// A position's texts: degrees and minutes ("5012.346", "00123.457"; two
// decimals in the NMEA 1.5 form) and the hemisphere letter. Minutes that
// round to 60 carry into the degrees.
struct NMEAPosition {
  std::string latitude, ns, longitude, ew;
};
NMEAPosition FormatNMEAPosition(double longitude, double latitude, bool nmea15);
// Degrees (two digits for a latitude, three for a longitude) and minutes
// with `decimals` decimals (2 or 3) of an angle in arc-seconds, its sign
// left out; minutes that round to 60 carry into the degrees. The upload
// takes the degrees as a 32-bit value first (`singleDegrees`).
std::string FormatDegreesMinutes(double arcSeconds, bool longitude, int decimals, bool singleDegrees);

// The identifiers of the origin and the destination of a target, cut from
// the name as DeviceText::Field gives it to the device.
std::string OriginID(const std::string& name, bool nmea15);
std::string DestinationID(const std::string& name, bool nmea15);

// The lines one call sends for the present vessel, target and steering
// values ("$...", with the checksum when selected, and CR LF), in order.
std::vector<std::string> BuildNMEAOutput(int16_t fixStatus, int32_t bits);

// The lines of setting 82's sentences; none unless the vessel is in GPS mode.
std::vector<std::string> NMEAOutputLines(int16_t fixStatus);
// Sends them on the GPS line, one write a line.
void SendNMEAOutput(int16_t fixStatus);

// The main loop's output every two seconds.
void Install();

}  // namespace NmeaOutput
