/*
 * Turns one message body into a Report of raw field values, and turns coded values into display
 * texts. DecodeReport resets the Report, reads the type, repeat and MMSI that come first in each
 * body, then hands over to the reader for that type. Each reader checks the bit count before it
 * takes fields at fixed bit offsets, and sets the has... flags that tell TargetTable which groups
 * were present. Values stay unscaled here, so "not available" codes pass through, and only
 * PositionValid and the two degree functions interpret the position.
 */
#include "outside/communications/ais/ais_report.h"

#include <array>
#include <cstdlib>
#include <string>

namespace Ais {

namespace {

// The position takes 55 bits, 28 for longitude and then 27 for latitude, both signed. Called with
// 61 it ends at bit 116, where the class A course begins. hasPosition only says that the fields
// were in the message; PositionValid tells whether they hold a real place.
void ReadPosition(const Payload& p, int lonAt, Report& r) {
  r.lon = p.S(lonAt, 28);
  r.lat = p.S(lonAt + 28, 27);
  r.positionDivisor = 600000;
  r.hasPosition = true;
}

bool ClassAPosition(const Payload& p, Report& r) {
  // Some transmitters send fewer than the 168 bits; every field but the
  // radio status is complete from 149 bits on.
  if (p.BitCount() < 149) return false;
  r.status = static_cast<int>(p.U(38, 4));
  r.turn = p.S(42, 8);
  r.speed = static_cast<int>(p.U(50, 10));
  r.accuracy = p.B(60);
  ReadPosition(p, 61, r);
  r.course = static_cast<int>(p.U(116, 12));
  r.heading = static_cast<int>(p.U(128, 9));
  r.second = static_cast<int>(p.U(137, 6));
  r.maneuver = static_cast<int>(p.U(143, 2));
  r.raim = p.B(148);
  // Takes what is left of the 19 radio bits: a body of 168 bits gives 19, one of 160 gives 11, and
  // one of 149 gives none, which stores 0.
  const int radioBits = p.BitCount() - 149 < 19 ? p.BitCount() - 149 : 19;
  r.radio = radioBits > 0 ? p.U(149, radioBits) : 0;
  r.hasMovement = true;
  return true;
}

// Serves types 4 and 11. hasMovement stays false, so a station's stored speed and course are not
// touched by such a report.
bool BaseStation(const Payload& p, Report& r) {
  if (p.BitCount() < 168) return false;
  r.year = static_cast<int>(p.U(38, 14));
  r.month = static_cast<int>(p.U(52, 4));
  r.day = static_cast<int>(p.U(56, 5));
  r.hour = static_cast<int>(p.U(61, 5));
  r.minute = static_cast<int>(p.U(66, 6));
  r.utcSecond = static_cast<int>(p.U(72, 6));
  r.accuracy = p.B(78);
  ReadPosition(p, 79, r);
  r.epfd = static_cast<int>(p.U(134, 4));
  r.raim = p.B(148);
  r.radio = p.U(149, 19);
  return true;
}

// Four distances in 30 bits, 9 + 9 + 6 + 6, so bow and stern reach 511 and the sides reach 63.
// Read at 240 they end at 270, where the type 5 fixing device follows.
void Dimensions(const Payload& p, int at, Report& r) {
  r.toBow = static_cast<int>(p.U(at, 9));
  r.toStern = static_cast<int>(p.U(at + 9, 9));
  r.toPort = static_cast<int>(p.U(at + 18, 6));
  r.toStarboard = static_cast<int>(p.U(at + 24, 6));
  r.hasDimensions = true;
}

bool StaticVoyage(const Payload& p, Report& r) {
  if (p.BitCount() < 420) return false;
  r.aisVersion = static_cast<int>(p.U(38, 2));
  r.imo = p.U(40, 30);
  // Text takes six bits a character: 7 characters from bit 70 end at 112, where the name starts,
  // and 20 more end at 232, where the ship type starts. Changing one length means moving the
  // offsets after it.
  p.Text(70, 7, r.callsign);
  p.Text(112, 20, r.shipname);
  r.shiptype = static_cast<int>(p.U(232, 8));
  Dimensions(p, 240, r);
  r.epfd = static_cast<int>(p.U(270, 4));
  r.etaMonth = static_cast<int>(p.U(274, 4));
  r.etaDay = static_cast<int>(p.U(278, 5));
  r.etaHour = static_cast<int>(p.U(283, 5));
  r.etaMinute = static_cast<int>(p.U(288, 6));
  r.draught = static_cast<int>(p.U(294, 8));
  p.Text(302, 20, r.destination);
  r.dte = p.B(422);
  r.hasStatic = true;
  return true;
}

// Speed and course are read but hasMovement stays false. TargetTable does not keep type 9, so
// these values go no further than the Report.
bool SarAircraft(const Payload& p, Report& r) {
  if (p.BitCount() < 168) return false;
  r.altitude = static_cast<int>(p.U(38, 12));
  r.speed = static_cast<int>(p.U(50, 10));
  r.accuracy = p.B(60);
  ReadPosition(p, 61, r);
  r.course = static_cast<int>(p.U(116, 12));
  r.second = static_cast<int>(p.U(128, 6));
  r.regional = static_cast<int>(p.U(134, 8));
  r.dte = p.B(142);
  r.assigned = p.B(146);
  r.raim = p.B(147);
  r.radio = p.U(148, 20);
  return true;
}

// Bits 38 to 138 are laid out alike in types 18 and 19, so both readers share this. Neither type
// carries a navigational status or a rate of turn, which keep their defaults from the reset
// Report. The callers check the length first.
void ClassBMovement(const Payload& p, Report& r) {
  r.reserved = static_cast<int>(p.U(38, 8));
  r.speed = static_cast<int>(p.U(46, 10));
  r.accuracy = p.B(56);
  ReadPosition(p, 57, r);
  r.course = static_cast<int>(p.U(112, 12));
  r.heading = static_cast<int>(p.U(124, 9));
  r.second = static_cast<int>(p.U(133, 6));
  r.hasMovement = true;
}

bool ClassBPosition(const Payload& p, Report& r) {
  if (p.BitCount() < 168) return false;
  ClassBMovement(p, r);
  r.regional = static_cast<int>(p.U(139, 2));
  r.cs = p.B(141);
  r.display = p.B(142);
  r.dsc = p.B(143);
  r.band = p.B(144);
  r.msg22 = p.B(145);
  r.assigned = p.B(146);
  r.raim = p.B(147);
  r.radio = p.U(148, 20);
  return true;
}

bool ClassBExtended(const Payload& p, Report& r) {
  if (p.BitCount() < 312) return false;
  ClassBMovement(p, r);
  // Four regional bits here against two in type 18; the name then starts at 143, where type 18 has
  // single-bit flags.
  r.regional = static_cast<int>(p.U(139, 4));
  p.Text(143, 20, r.shipname);
  r.shiptype = static_cast<int>(p.U(263, 8));
  Dimensions(p, 271, r);
  r.epfd = static_cast<int>(p.U(301, 4));
  r.raim = p.B(305);
  r.dte = p.B(306);
  r.assigned = p.B(307);
  r.hasStatic = true;
  return true;
}

bool AidToNavigation(const Payload& p, Report& r) {
  if (p.BitCount() < 272) return false;
  r.aidType = static_cast<int>(p.U(38, 5));
  p.Text(43, 20, r.aidName);
  r.accuracy = p.B(163);
  ReadPosition(p, 164, r);
  Dimensions(p, 219, r);
  r.epfd = static_cast<int>(p.U(249, 4));
  r.second = static_cast<int>(p.U(253, 6));
  r.offPosition = p.B(259);
  r.regional = static_cast<int>(p.U(260, 8));
  r.raim = p.B(268);
  r.virtualAid = p.B(269);
  r.assigned = p.B(270);
  // The name extension: up to 14 more characters in the bits that follow.
  const int extraChars = (p.BitCount() - 272) / 6;
  // Each extra character needs six whole bits: a body of 360 bits has 88 left over, which makes 14
  // characters, and fewer than six left over make none.
  if (extraChars > 0) {
    size_t n = 0;
    while (r.aidName[n]) ++n;
    // The extension is joined only to a name that fills all 20 characters, since text placed at
    // index 20 could not be reached behind an earlier terminator. With 14 more the name is 34
    // characters, within aidName.
    if (n == 20) p.Text(272, extraChars > 14 ? 14 : extraChars, r.aidName + 20);
  }
  r.hasStatic = true;
  return true;
}

// Parts A and B arrive as separate messages, and each fills only its own fields; Take in the
// target table merges them. The length is checked per part because part A ends at bit 160 and part
// B at 162. Part numbers 2 and 3 are refused.
bool StaticDataReport(const Payload& p, Report& r) {
  if (p.BitCount() < 40) return false;
  r.partNo = static_cast<int>(p.U(38, 2));
  if (r.partNo == 0) {
    if (p.BitCount() < 160) return false;
    p.Text(40, 20, r.shipname);
  } else if (r.partNo == 1) {
    if (p.BitCount() < 162) return false;
    r.shiptype = static_cast<int>(p.U(40, 8));
    // Seven characters from bit 48 reach bit 89, so model and serial below are read a second time
    // out of the same bits.
    p.Text(48, 7, r.vendorid);
    r.model = static_cast<int>(p.U(66, 4));
    r.serial = p.U(70, 20);
    p.Text(90, 7, r.callsign);
    // Auxiliary craft (MMSI 98xxxyyyy) carry their mother ship's MMSI in
    // place of the dimensions.
    if (r.mmsi / 10000000 == 98) {
      // hasDimensions stays false on this path, so dimensions already stored for the station are
      // left alone.
      r.mothershipMmsi = p.U(132, 30);
    } else {
      Dimensions(p, 132, r);
    }
  } else {
    return false;
  }
  r.hasStatic = true;
  return true;
}

// The short long-range form: whole knots and whole degrees, and a position in 1/600 degree. The
// divisor must be set with it, or the validity check and the degree functions would be wrong by a
// factor of 1000.
bool LongRange(const Payload& p, Report& r) {
  if (p.BitCount() < 96) return false;
  r.accuracy = p.B(38);
  r.raim = p.B(39);
  r.status = static_cast<int>(p.U(40, 4));
  r.lon = p.S(44, 18);
  r.lat = p.S(62, 17);
  r.positionDivisor = 600;
  r.hasPosition = true;
  r.speed = static_cast<int>(p.U(79, 6));
  r.course = static_cast<int>(p.U(85, 9));
  r.gnss = p.B(94);
  r.hasMovement = true;
  return true;
}

}  // namespace

bool DecodeReport(const Payload& body, Report& out) {
  // 38 bits cover type (6), repeat (2) and MMSI (30).
  if (body.BitCount() < 38) return false;
  // Clears what an earlier message left, as the caller reuses one Report. When the result is false
  // `out` may be partly filled, so use it only on true.
  out = Report();
  out.type = static_cast<int>(body.U(0, 6));
  out.repeat = static_cast<int>(body.U(6, 2));
  // Must be set before the switch: the type 24 reader looks at the MMSI to tell auxiliary craft
  // apart.
  out.mmsi = body.U(8, 30);
  switch (out.type) {
    case 1:
    case 2:
    case 3: return ClassAPosition(body, out);
    case 4:
    case 11: return BaseStation(body, out);
    case 5: return StaticVoyage(body, out);
    case 9: return SarAircraft(body, out);
    case 18: return ClassBPosition(body, out);
    case 19: return ClassBExtended(body, out);
    case 21: return AidToNavigation(body, out);
    case 24: return StaticDataReport(body, out);
    case 27: return LongRange(body, out);
    default: return false;
  }
}

bool PositionValid(const Report& r) {
  if (!r.hasPosition) return false;
  const int32_t d = r.positionDivisor;
  // The "not available" codes fail this range test by themselves: 91 degrees is 54600000 at the
  // divisor 600000, above the limit of 54000000. The same holds at 600.
  return std::abs(r.lat) <= 90 * d && std::abs(r.lon) <= 180 * d;
}

// Call these only after PositionValid, as a code would come out as 91 or 181 degrees. A raw
// 22350000 at 600000 gives 37.25.
double LatitudeDegrees(const Report& r) { return static_cast<double>(r.lat) / r.positionDivisor; }
double LongitudeDegrees(const Report& r) { return static_cast<double>(r.lon) / r.positionDivisor; }

const char* NavStatusText(int status) {
  static const char* const kTexts[16] = {"Under way using engine",
                                         "At anchor",
                                         "Not under command",
                                         "Restricted manoeuverability",
                                         "Constrained by her draught",
                                         "Moored",
                                         "Aground",
                                         "Engaged in fishing",
                                         "Under way sailing",
                                         "Reserved for HSC",
                                         "Reserved for WIG",
                                         "Power-driven towing astern",
                                         "Power-driven pushing ahead",
                                         "Reserved",
                                         "AIS-SART is active",
                                         "Not defined"};
  return status >= 0 && status < 16 ? kTexts[status] : "";
}

const char* ShipTypeText(int t) {
  // Built once, on the first call, and never changed, so the returned pointers stay good until the
  // program ends.
  static const std::array<std::string, 256> kTexts = [] {
    std::array<std::string, 256> texts;
    static const char* const kSpecial[] = {
        "Fishing", "Towing", "Towing: length exceeds 200m or breadth exceeds 25m",
        "Dredging or underwater ops", "Diving ops", "Military ops", "Sailing", "Pleasure Craft"};
    static const char* const kService[] = {
        "Pilot Vessel", "Search and Rescue vessel", "Tug", "Port Tender",
        "Anti-pollution equipment", "Law Enforcement", "Spare - Local Vessel",
        "Spare - Local Vessel", "Medical Transport",
        "Noncombatant ship according to RR Resolution No. 18"};
    static const char* const kKinds[] = {"Wing in ground (WIG)", "", "High speed craft (HSC)", "",
                                         "Passenger", "Cargo", "Tanker", "Other Type"};
    static const char* const kCategory[] = {
        "all ships of this type", "Hazardous category A", "Hazardous category B",
        "Hazardous category C", "Hazardous category D", "Reserved for future use",
        "Reserved for future use", "Reserved for future use", "Reserved for future use",
        "No additional information"};
    texts[0] = "Not available";
    // The table is filled in layers and the order matters: reserved texts first, then the regular
    // kinds, then the special rows over them. Codes 38 and 39 keep the reserved text.
    for (int i = 1; i < 256; ++i) texts[i] = i >= 100 && i < 200 ? "Reserved for regional use"
                                                                 : "Reserved for future use";
    for (int i = 20; i < 100; ++i) {
      // The tens digit picks the kind and the units digit the category: 74 gives kind 5 and
      // category 4, "Cargo - Hazardous category D". The thirties and fifties are skipped because
      // they have texts of their own.
      const int kind = i / 10 - 2;
      if (kind == 1 || kind == 3) continue;
      texts[i] = std::string(kKinds[kind]) + " - " + kCategory[i % 10];
    }
    for (int i = 0; i < 8; ++i) texts[30 + i] = kSpecial[i];
    for (int i = 0; i < 10; ++i) texts[50 + i] = kService[i];
    return texts;
  }();
  return t >= 0 && t < 256 ? kTexts[t].c_str() : "";
}

const char* EpfdText(int epfd) {
  static const char* const kTexts[] = {"Undefined", "GPS",        "GLONASS",  "Combined GPS/GLONASS",
                                       "Loran-C",   "Chayka",     "Integrated navigation system",
                                       "Surveyed",  "Galileo"};
  if (epfd >= 0 && epfd <= 8) return kTexts[epfd];
  // Codes 9 to 15 fit the four-bit field but have no entry; -1, meaning that the message had no
  // such field, gives "".
  return epfd > 8 && epfd <= 15 ? "INVALID EPFD" : "";
}

const char* AidTypeText(int aidType) {
  static const char* const kTexts[32] = {
      "Unspecified", "Reference point", "RACON", "Fixed offshore structure", "Spare",
      "Light, without sectors", "Light, with sectors", "Leading Light Front", "Leading Light Rear",
      "Beacon, Cardinal N", "Beacon, Cardinal E", "Beacon, Cardinal S", "Beacon, Cardinal W",
      "Beacon, Port hand", "Beacon, Starboard hand", "Beacon, Preferred Channel port hand",
      "Beacon, Preferred Channel starboard hand", "Beacon, Isolated danger", "Beacon, Safe water",
      "Beacon, Special mark", "Cardinal Mark N", "Cardinal Mark E", "Cardinal Mark S",
      "Cardinal Mark W", "Port hand Mark", "Starboard hand Mark", "Preferred Channel Port hand",
      "Preferred Channel Starboard hand", "Isolated danger", "Safe Water", "Special Mark",
      "Light Vessel / LANBY / Rigs"};
  return aidType >= 0 && aidType < 32 ? kTexts[aidType] : "";
}

}  // namespace Ais
