// The latest GPS fix: the GGA, GLL, RMC and VTG handlers and the own-vessel
// AIS report write one fix record; the vessel update pulls it with GetGPSFix,
// which applies the GPS time-out first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "velkar/foundation/geo_position.h"

namespace GpsFix {

struct GpsFixRecord {
  int16_t Status = 0;         // -1 no fix, 0 poor, 1 fix
  int16_t Differential = 0;   // -1 true
  double UtcTime = 0;         // time of day as a fraction of a day
  double UtcDate = 0;         // whole days since 1899-12-30
  GeoPosition Position;       // WGS84, seconds of arc, east and north positive
  int16_t COG = 0;            // degrees as received
  float SOG = 0;              // knots as received
  double FixTime = 0;         // local clock of the last valid fix
};

// Where the last taken fix came from, for tools that show it.
struct FixSource {
  std::string sentence;  // "GGA", "GLL", "RMC", "AIVDO"
};

struct State {
  GpsFixRecord fix;
  bool PositionSentenceSeen = false;
  int32_t LastFixSecond = 0;
  int32_t LastInvalidSecond = 0;
  bool CourseSentenceSeen = false;
  int32_t NoCourseSince = 0;
  bool CourseWarningShown = false;  // the missing-VTG warning of this run of the condition
  std::string LastGGASentence;
  int32_t LastGGASecond = 0;  // when it arrived (whole second of the day)
  double HDOP = 0;  // NaN when the last GGA fix did not give it
  FixSource lastSource;
  uint64_t fixesTaken = 0;  // valid fixes committed since start
  // Position sentences dropped whole for a field no receiver can send: a
  // coordinate beyond its range or signed, a time or date that is no time or
  // date. Like a sentence failing its checksum, such a sentence changes nothing.
  uint64_t impossibleSentences = 0;
};
State& S();
void Reset();

// Handlers, called by the GPS port poll with one sentence each.
void ParseGGA(std::string_view sentence);
void ParseGLL(std::string_view sentence);
void ParseRMC(std::string_view sentence, bool rmcGivesPosition);
void ParseVTG(std::string_view sentence);

// The own vessel's AIS report as the Communications library gives it.
struct OwnVesselReport {
  double latitude = 0;   // degrees north
  double longitude = 0;  // degrees east
  double sog = 0;        // knots
  double cog = 0;        // degrees
  double heading = -1;   // degrees; negative when unknown
  int16_t fixQuality = 0;  // 0 or less: no position; 2: differential
};
void TakeOwnVesselReport(const OwnVesselReport& report);

// Fills `out` with the fix after the GPS time-out (setting 42).
void GetGPSFix(GpsFixRecord& out);
std::string GetLastGGASentence();
// The kept GGA line while it is younger than the GPS time-out (setting 42),
// else "": a stale line is never passed on as current.
std::string GetFreshGGASentence();

// Clears the fix (the reset of GPS mode and of loading the settings).
void ClearFix();
// Clears the missing-course measurement (the stop of GPS mode).
void ClearCourseWatch();

// A latitude or longitude field (ddmm.mmmm, dddmm.mmmm) in seconds of arc.
double FieldToSeconds(std::string_view field);
// Whether a numeric latitude (maxDegrees 90) or longitude (180) field can be
// a position: unsigned, minutes below 60, within the degrees given.
bool IsPossibleCoordinate(std::string_view field, double maxDegrees);
// Time of day from hhmmss(.ss) as a fraction of a day (throws HandlerFailure,
// also for an hour past 23 or a minute or second past 59).
double FieldToUtcTime(std::string_view field);
// Date from ddmmyy as days since 1899-12-30, the century nearest `nowYear`
// (throws HandlerFailure for a day and month that are no calendar date).
double FieldToUtcDate(std::string_view field, int nowYear);

}  // namespace GpsFix
