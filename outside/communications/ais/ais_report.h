// The fields of the AIS messages that describe a station: position reports
// (types 1, 2, 3, 18, 19, 27), base station reports (4, 11), static and
// voyage data (5, 24), search and rescue aircraft (9) and aids to navigation
// (21), as raw values of ITU-R M.1371 with their "not available" codes.
#pragma once

#include <cstdint>

#include "outside/communications/ais/ais_bits.h"

namespace Ais {

// Codes meaning "not available".
inline constexpr int32_t kLatNotAvailable = 91 * 600000;   // 1/10000 minute
inline constexpr int32_t kLonNotAvailable = 181 * 600000;
inline constexpr int kSpeedNotAvailable = 1023;            // 0.1 knot
inline constexpr int kCourseNotAvailable = 3600;           // 0.1 degree
inline constexpr int kHeadingNotAvailable = 511;
inline constexpr int kTurnNotAvailable = -128;

struct Report {
  int type = 0;
  int repeat = 0;
  uint32_t mmsi = 0;

  // Position. lat/lon in 1/`positionDivisor` degree: 600000 (1/10000
  // minute) for most types, 600 (1/10 minute) for type 27.
  bool hasPosition = false;
  int32_t lat = 0, lon = 0;
  int32_t positionDivisor = 600000;
  bool accuracy = false;
  bool raim = false;
  int second = 60;

  // Movement. For types 1-3, 18, 19: speed in 0.1 knot, course in 0.1 degree;
  // type 9: speed in knots; type 27: speed in knots (63 n/a), course in
  // degrees (511 n/a).
  bool hasMovement = false;
  int speed = kSpeedNotAvailable;
  int course = kCourseNotAvailable;
  int heading = kHeadingNotAvailable;
  int turn = kTurnNotAvailable;
  int status = -1;  // navigational status 0-15, -1 when the message has none
  int maneuver = 0;
  uint32_t radio = 0;

  // Base station time (types 4, 11).
  int year = 0, month = 0, day = 0, hour = 24, minute = 60, utcSecond = 60;
  int epfd = -1;  // position fixing device, -1 when the message has none

  // Static and voyage data.
  bool hasStatic = false;   // name and/or type and dimensions present
  int partNo = -1;          // type 24: 0 part A, 1 part B
  uint32_t imo = 0;
  int aisVersion = 0;
  char callsign[8] = {};
  char shipname[21] = {};
  int shiptype = -1;
  int toBow = 0, toStern = 0, toPort = 0, toStarboard = 0;
  bool hasDimensions = false;
  int etaMonth = 0, etaDay = 0, etaHour = 24, etaMinute = 60;
  int draught = 0;  // 0.1 m
  char destination[21] = {};
  bool dte = false;
  char vendorid[8] = {};
  int model = 0;
  uint32_t serial = 0;
  uint32_t mothershipMmsi = 0;

  // Type 9.
  int altitude = 4095;
  // Types 18, 19.
  int reserved = 0, regional = 0;
  bool cs = false, display = false, dsc = false, band = false, msg22 = false, assigned = false;
  // Type 21.
  int aidType = 0;
  char aidName[35 + 15] = {};
  bool offPosition = false, virtualAid = false;
  // Type 27.
  bool gnss = false;
};

// Decodes `body` when its type is one of those above and its length fits the
// type. False for other types and for bodies too short for their type.
bool DecodeReport(const Payload& body, Report& out);

// Position in degrees, valid only when the value is not the "not available"
// code and lies on the globe.
bool PositionValid(const Report& r);
double LatitudeDegrees(const Report& r);
double LongitudeDegrees(const Report& r);

// Texts of the coded values (ITU-R M.1371 tables); "" for codes outside them.
const char* NavStatusText(int status);
const char* ShipTypeText(int shiptype);
const char* EpfdText(int epfd);
const char* AidTypeText(int aidType);

}  // namespace Ais
