// The own vessel's records: its mode, state, predictor line and steering
// target. Flags are the 16-bit -1/0 booleans of the forms runtime, never
// bool: the alarm checks combine them bitwise.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/chartdisplay/chart_records.h"

namespace Vessel {

using VbBool = int16_t;
constexpr VbBool kTrue = -1;
constexpr VbBool kFalse = 0;
inline VbBool ToVb(bool b) { return b ? kTrue : kFalse; }

// Where the vessel's position comes from.
enum VesselMode : int16_t {
  kOffLine = 0,       // no vessel
  kDeadReckoning = 1, // DR from a base position and time
  kGps = 2,           // each update takes the receiver's fix
  kGpsConnecting = 3, // GPS mode started, no fix yet
  kGpsNoFix = 4,      // fix lost or poor: DR from the last fix
  kFileDR = 5,        // DR from the position file
};

enum ActiveWaypointKind : int16_t { kNoTarget = 0, kWaypoint = 1, kRoutePoint = 2, kManOverboard = 3 };

struct PredictorRecord {
  VbBool Enabled = kFalse;
  float Minutes = 0.0F;
  PositionRecord EndPosition;
};

struct OwnVesselRecord {
  int16_t Mode = kOffLine;
  std::string Name;
  VbBool NameDisplay = kFalse;
  PositionRecord Position;
  double Course = 0.0;            // through the water, degrees true
  double Speed = 0.0;             // through the water, knots
  double CourseOverGround = 0.0;
  double SpeedOverGround = 0.0;
  double Heading = 0.0;           // -1: none
  int16_t AngleUnit = 0;          // 0 true, 1 magnetic, 2 compass
  float Variation = 0.0F;         // degrees, east positive
  double DRBaseLongitude = 0.0;   // arc-seconds
  double DRBaseLatitude = 0.0;
  float DRBaseTime = 0.0F;        // seconds since midnight
  double FixTime = 0.0;           // time of day of the last fix (date value)
  double FixDate = 0.0;
  VbBool TrackMode = kFalse;
  VbBool TrackTimeMode = kFalse;
  float TrackTimeInterval = 0.0F;  // minutes
  VbBool TrackCourseMode = kFalse;
  float TrackCourseChange = 0.0F;  // degrees
  VbBool TrackDistanceMode = kFalse;
  float TrackDistance = 0.0F;      // nautical miles
  VbBool TrackDisplay = kFalse;
  int16_t TrackColour = 0;         // 16-colour palette index
  int16_t TrackLineStyle = 0;
  PredictorRecord Predictor;
};

struct ActiveWaypointRecord {
  std::string Name;
  std::string OriginName;
  int16_t Kind = kNoTarget;
  PositionRecord Position;
  double Range = 0.0;
  double Bearing = 0.0;
  int16_t HasShiftData = 0;
  VbBool GreatCircle = kFalse;
  double LegCourse = 0.0;
  double LegStartLongitude = 0.0;
  double LegStartLatitude = 0.0;
  float LegStartVariation = 0.0F;
  float ArrivalRadius = 0.0F;
  VbBool ArrivalAlarmArmed = kFalse;
  VbBool PerpendicularPassed = kFalse;
};

// The steering values of the active target as the active-waypoint console
// last worked them out, kept as numbers beside the ActiveWaypointRecord (which
// holds the range, bearing, leg course and line kind of the same refresh): the
// NMEA output, the alarms, the course to steer and the log read them there and
// never parse a console label (whose decimal separator follows the locale).
struct SteeringValues {
  bool Valid = false;        // worked out since the target was set
  double CrossTrackError = 0.0;  // NM as shown (rhumb line: 0 below 0.005)
  std::string CrossTrackText;    // the label as shown, with its unit
  char SteerSide = ' ';          // 'R' steer to starboard, 'L' to port, ' ' on the track
  bool VmgShown = false;         // the VMG was worked out (modes 1, 2, 4 and 5)
  double VelocityMadeGood = 0.0; // knots, as shown (rounded to the label's 0.01 of its unit)
  bool TimeToGoKnown = false;    // false while the VMG is not above 0
  double TimeToGoMinutes = 0.0;
};

// The module's whole state.
struct State {
  OwnVesselRecord vessel;
  ActiveWaypointRecord target;
  float AutoscrollTime = 0.0F;
  VbBool VesselCentring = kFalse;
  // Autoscroll: on (never restored at start), when it last moved the view
  // or changed the chart (a date value; 0 counts as long ago), and the chart
  // picker it offered, queued or up.
  VbBool AutoscrollOn = kFalse;
  double LastRecentreTime = 0.0;
  bool autoscrollPickerPending = false;
  // The vessel's position when a move with the mouse started.
  PositionRecord SavedVesselPosition;
  VbBool VesselPositionEdited = kFalse;
  VbBool GpsWaterTrackEntered = kFalse;
  int16_t PendingGPSEvent = 0;  // 0 none, 1 lost or poor, 2 regained
  VbBool GPSLossAcknowledged = kFalse;
  float TrackDistanceRun = 0.0F;
  // The day and second of the last time-rule track point.
  double LastTrackTimeDay = -1, LastTrackTimeSecond = -1;
  std::string PositionFileStamp;
  SteeringValues steering;
  // The vessel update's memory between calls: updates without a fix while
  // connecting (reset whenever connecting starts) and the differential flag
  // of the previous fix.
  int16_t NoFixCount = 0;
  VbBool LastDifferential = kFalse;
};

}  // namespace Vessel
