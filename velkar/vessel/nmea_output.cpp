/*
 * Turns the own vessel's state and the active target into NMEA sentences and writes them to the
 * GPS line. The hook set by Install calls SendNMEAOutput, which gets its lines from
 * NMEAOutputLines; that checks the vessel mode and passes the setting's bits to BuildNMEAOutput.
 * There the shared vessel, target and steering records are read, formatted by the small helpers
 * and framed one sentence at a time. Nothing is kept between calls, so each output shows the
 * records as they stand at that moment.
 */
#include "velkar/vessel/nmea_output.h"

#include <QDate>

#include <cmath>

#include "platform/vbnum.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/device_text.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/vessel/vessel.h"

namespace NmeaOutput {

namespace {

using Vessel::ActiveWaypointRecord;
using Vessel::OwnVesselRecord;

// Numbers on the line use "." whatever the user's settings.
std::string Number(double value, const char* pattern) {
  std::string text = Vb::Format(value, pattern);
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

// A true value made magnetic with a variation: whole degrees 0 to 359.
double Magnetic(double trueValue, double variation) {
  // Adding 360 keeps a small course positive: 2 with a variation of 5 gives 357. Rounding comes
  // before the remainder, so 359.7 becomes 360 and then 0, never "360".
  return std::fmod(Vb::RoundEven(trueValue - variation + 360.0), 360.0);
}

// "hhmmss" of a time of day held as a fraction of a day.
std::string TimeText(double time) {
  // Only the fraction of the day counts: 0.75 is 64800 seconds, "180000". A time that rounds up to
  // 86400 seconds wraps to "000000".
  const auto seconds = static_cast<int64_t>(std::llround((time - std::floor(time)) * 86400.0)) % 86400;
  return Number(static_cast<double>(seconds / 3600), "00") + Number(static_cast<double>(seconds / 60 % 60), "00") +
         Number(static_cast<double>(seconds % 60), "00");
}

// "ddmmyy" of a day counted from 1899-12-30.
std::string DateText(double date) {
  // Floor drops the time of day. Day 2 is 1900-01-01 and gives "010100".
  const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
  return Number(d.day(), "00") + Number(d.month(), "00") + Number(d.year() % 100, "00");
}

// The three characters of a name that carry its number: from the sixth
// when the third is "." or "-" (R1.WP003), else from the third.
std::string NumberPart(const std::string& name) {
  // "R1.WP003" is cut from index 5 and "WP012" from index 2, giving "003" and "012". A name that
  // ends before the start gives an empty text, since substr would throw beyond the end.
  const std::size_t start = name.size() > 2 && (name[2] == '.' || name[2] == '-') ? 5 : 2;
  return start < name.size() ? name.substr(start, 3) : std::string();
}

// The checksum covers the body without the "$". Its text is appended as NMEAChecksum returns it;
// no separator is added here.
std::string Frame(const std::string& body, int32_t bits) {
  return "$" + body + ((bits & kChecksum) != 0 ? Comm::NMEAChecksum(body) : std::string()) + "\r\n";
}

}  // namespace

// 180740.76 arc-seconds are 50.20577 degrees: 50 whole degrees and 12.346 minutes, so a latitude
// reads "5012.346". The caller must add the hemisphere, as the sign is lost here.
std::string FormatDegreesMinutes(double arcSeconds, bool longitude, int decimals, bool singleDegrees) {
  double degrees = std::fabs(arcSeconds) / 3600.0;
  // Narrowing before the split carries the coarser degrees into the minutes, so their last
  // decimals can differ from those of the double value.
  if (singleDegrees) degrees = static_cast<float>(degrees);
  double whole = std::trunc(degrees);
  const auto minutes = static_cast<float>((degrees - whole) * 60.0);
  const char* minutePattern = decimals == 2 ? "00.00" : "00.000";
  std::string minuteText = Number(minutes, minutePattern);
  // The formatted text is tested because the rounding happens there. 7199.98 arc-seconds leave
  // 59.9997 minutes, which print as "60.000"; the carry turns 1 degree into 2 and the minutes into
  // "00.000".
  if (Vb::Val(minuteText) >= 60.0) {
    whole += 1;
    minuteText = Number(0, minutePattern);
  }
  return Number(whole, longitude ? "000" : "00") + minuteText;
}

// The sign survives only in the letters; zero counts as north and east.
NMEAPosition FormatNMEAPosition(double longitude, double latitude, bool nmea15) {
  NMEAPosition p;
  const int decimals = nmea15 ? 2 : 3;
  p.latitude = FormatDegreesMinutes(latitude, false, decimals, false);
  p.ns = latitude >= 0 ? "N" : "S";
  p.longitude = FormatDegreesMinutes(longitude, true, decimals, false);
  p.ew = longitude >= 0 ? "E" : "W";
  return p;
}

std::string OriginID(const std::string& stored, bool nmea15) {
  // The identifier is cut from the name as the device may carry it.
  const std::string name = DeviceText::Field(stored);
  // The 1.5 form sends a three-digit number, so "WP7" gives "007" and a part without digits "000".
  // The other form keeps the characters as they are: "WP07A" gives "07A".
  if (nmea15) return name.size() < 3 ? "001" : Number(std::trunc(Vb::Val(NumberPart(name))), "000");
  return name == "000" || name.size() < 5 ? "001" : NumberPart(name);
}

// Follows OriginID's rules, but falls back to "002", so a leg between two short names still has
// two different identifiers.
std::string DestinationID(const std::string& stored, bool nmea15) {
  const std::string name = DeviceText::Field(stored);
  if (nmea15) return name.size() < 3 ? "002" : Number(std::trunc(Vb::Val(NumberPart(name))), "000");
  return name.size() < 5 ? "002" : NumberPart(name);
}

// The order of the calls below is the order on the line. A fixStatus other than 1 does not stop
// the output: the sentences carry "V" instead of "A", and only GGA is left out.
std::vector<std::string> BuildNMEAOutput(int16_t fixStatus, int32_t bits) {
  std::vector<std::string> lines;
  const OwnVesselRecord& v = Vessel::S().vessel;
  const ActiveWaypointRecord& t = Vessel::S().target;
  const Vessel::SteeringValues& steer = Vessel::S().steering;
  const bool nmea15 = (bits & kNMEA15) != 0;
  // The 1.5 form pads to three whole digits: 7.2 is sent as "007.2", otherwise as "7.2".
  const char* n = nmea15 ? "000.0" : "0.0";
  const std::string status = fixStatus == 1 ? "A" : "V";
  const NMEAPosition vessel = FormatNMEAPosition(v.Position.wgs84.lon, v.Position.wgs84.lat, nmea15);
  const std::string fixTime = TimeText(v.FixTime);
  // The body is put together before the bit is tested, so the values used in it must be valid even
  // for a sentence that is not selected.
  auto add = [&](int32_t bit, const std::string& body) {
    if ((bits & bit) != 0) lines.push_back(Frame(body, bits));
  };
  // Steering sentences go with a target, unless the user declined the
  // course change to it while the autopilot output was on.
  const bool steering = t.Kind != Vessel::kNoTarget && !Comm::IsSteeringOutputRefused();
  std::string xte, side, arrival, perpendicular, origin, destination, vmg;
  NMEAPosition target, legStart;
  if (steering) {
    // The console's steering values as numbers (NM, knots), never its labels.
    xte = Number(steer.Valid ? std::fabs(steer.CrossTrackError) : 0.0, "0.00");
    // Without valid steering values the sentences still go out, with an error of 0.00 and side
    // "L".
    side = steer.Valid && steer.SteerSide == 'R' ? "R" : "L";
    arrival = t.Range <= t.ArrivalRadius ? "A" : "V";
    perpendicular = t.PerpendicularPassed != 0 ? "A" : "V";
    origin = OriginID(t.OriginName, nmea15);
    destination = DestinationID(t.Name, nmea15);
    // In the 1.5 form RMB keeps the commas around this value, so the field is empty but the later
    // fields stay in place.
    vmg = nmea15 ? std::string() : Number(steer.VmgShown ? steer.VelocityMadeGood : 0.0, "0.00");
    target = FormatNMEAPosition(t.Position.wgs84.lon, t.Position.wgs84.lat, nmea15);
    legStart = FormatNMEAPosition(t.LegStartLongitude, t.LegStartLatitude, nmea15);
  }

  // Dividing knots by 0.5399568 gives km/h: 10 knots are 18.52.
  add(kVTG, "GPVTG," + Number(v.CourseOverGround, n) + ",T," + Number(Magnetic(v.CourseOverGround, v.Variation), n) +
                ",M," + Number(v.SpeedOverGround, n) + ",N," + Number(v.SpeedOverGround / 0.5399568, n) + ",K");
  // The variation goes out as a size and a letter: -3.5 becomes "3.5,W".
  add(kRMC, "GPRMC," + fixTime + "," + status + "," + vessel.latitude + "," + vessel.ns + "," + vessel.longitude +
                "," + vessel.ew + "," + Number(v.SpeedOverGround, n) + "," + Number(v.CourseOverGround, n) + "," +
                DateText(v.FixDate) + "," + Number(std::fabs(v.Variation), n) + "," + (v.Variation >= 0 ? "E" : "W"));
  if (steering) {
    add(kRMB, "GPRMB," + status + "," + xte + "," + side + "," + origin + "," + destination + "," + target.latitude +
                  "," + target.ns + "," + target.longitude + "," + target.ew + "," + Number(t.Range, n) + "," +
                  Number(t.Bearing, n) + "," + vmg + "," + arrival);
    // One bit sends two waypoints, the leg's start and the target, under the identifiers that RMB
    // and BOD use.
    add(kWPL, "GPWPL," + legStart.latitude + "," + legStart.ns + "," + legStart.longitude + "," + legStart.ew + "," +
                  origin);
    add(kWPL, "GPWPL," + target.latitude + "," + target.ns + "," + target.longitude + "," + target.ew + "," +
                  destination);
  }
  add(kGLL, "GPGLL," + vessel.latitude + "," + vessel.ns + "," + vessel.longitude + "," + vessel.ew +
                (nmea15 ? std::string() : "," + fixTime + "," + status));
  if ((bits & kGGA) != 0 && fixStatus == 1) {
    // The last received GGA with a fix, while it is current, under the GP talker.
    const std::string gga = GpsFix::GetFreshGGASentence();
    if (gga.size() > 10) {
      // Drops "$" and the five-letter address, then the old checksum and line end.
      // "$GNGGA,1200*5A" leaves ",1200", and Frame works out a new checksum because the talker has
      // changed.
      std::string data = gga.substr(6);
      data = data.substr(0, data.find_first_of("*\r\n"));
      lines.push_back(Frame("GPGGA" + data, bits));
    }
  }
  if (steering) {
    add(kXTE, "GPXTE," + status + ",A," + xte + "," + side + ",N");
    // The leg's course is made magnetic with the variation at the leg's start; the bearing from
    // the vessel, in BWC and APB, uses the vessel's own. BOD names the destination before the
    // origin.
    add(kBOD, "GPBOD," + Number(t.LegCourse, n) + ",T," + Number(Magnetic(t.LegCourse, t.LegStartVariation), n) +
                  ",M," + destination + "," + origin);
    // One bit serves both forms: a great circle target is sent as BWC, a rhumb line one as BWR.
    add(kBWC, std::string(t.GreatCircle != 0 ? "GPBWC," : "GPBWR,") + fixTime + "," + target.latitude + "," +
                  target.ns + "," + target.longitude + "," + target.ew + "," + Number(t.Bearing, n) + ",T," +
                  Number(Magnetic(t.Bearing, v.Variation), n) + ",M," + Number(t.Range, n) + ",N," + destination);
    const std::string apa = status + ",A," + xte + "," + side + ",N," + arrival + "," + perpendicular + "," +
                            Number(Magnetic(t.LegCourse, t.LegStartVariation), "0.0") + ",M," + destination;
    // APB is the APA text with the magnetic bearing added, so when both bits are set only APB is
    // sent.
    if ((bits & kAPB) != 0)
      lines.push_back(Frame("GPAPB," + apa + "," + Number(Magnetic(t.Bearing, v.Variation), "0.0") + ",M,,", bits));
    else if ((bits & kAPA) != 0)
      lines.push_back(Frame("GPAPA," + apa, bits));
  }
  return lines;
}

// A mode other than kGps, kGpsNoFix included, gives an empty list, so nothing is sent.
std::vector<std::string> NMEAOutputLines(int16_t fixStatus) {
  if (Vessel::S().vessel.Mode != Vessel::kGps) return {};
  return BuildNMEAOutput(fixStatus, Comm::S().settings.AutopilotSettings);
}

void SendNMEAOutput(int16_t fixStatus) {
  for (const std::string& line : NMEAOutputLines(fixStatus)) Comm::SendToGPS(line);
}

void Install() {
  MainModules::H().SendNMEAOutput = [](int16_t fixStatus) { SendNMEAOutput(fixStatus); };
}

}  // namespace NmeaOutput
