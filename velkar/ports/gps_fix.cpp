#include "velkar/ports/gps_fix.h"

#include <QDate>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/clock.h"
#include "platform/prompter.h"
#include "velkar/foundation/globals.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/heading.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/ports/sentence.h"

namespace GpsFix {

using Sentence::HandlerFailure;
using Sentence::IsNumeric;
using Sentence::Num;
using Sentence::Value;

namespace {

constexpr const char* kNoCourseWarning =
    "You are not receiving VTG sentences, your COG and SOG values are not accurate.";
constexpr int32_t kNoCourseSeconds = 300;

double SignedSeconds(std::string_view field, std::string_view hemisphere, char negative) {
  double v = FieldToSeconds(field);
  return hemisphere.size() == 1 && hemisphere[0] == negative ? -v : v;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Drops the sentence being handled: counted, nothing of it taken.
[[noreturn]] void Impossible() {
  ++S().impossibleSentences;
  throw HandlerFailure{};
}

// The coordinate fields of a sentence: a numeric one that no position can
// have drops the sentence (an empty or non-numeric one is the receiver's
// "no fix", handled by the caller).
void CheckCoordinates(std::string_view latitude, std::string_view longitude) {
  if (IsNumeric(latitude) && !IsPossibleCoordinate(latitude, 90.0)) Impossible();
  if (IsNumeric(longitude) && !IsPossibleCoordinate(longitude, 180.0)) Impossible();
}

double CheckedTime(std::string_view field) {
  try {
    return FieldToUtcTime(field);
  } catch (const HandlerFailure&) {
    Impossible();
  }
}

double CheckedDate(std::string_view field) {
  try {
    return FieldToUtcDate(field, Sentence::LocalYear());
  } catch (const HandlerFailure&) {
    Impossible();
  }
}

void MarkInvalid(double clock) {
  State& s = S();
  s.LastInvalidSecond = Sentence::WholeSecond(clock);
  s.fix.Status = 0;
}

void MarkFix(double clock, const char* source) {
  State& s = S();
  s.LastFixSecond = Sentence::WholeSecond(clock);
  // Stamped with the single-precision clock that the vessel update reads for
  // the fix's age: the millisecond clock can lie a few ms above that reading,
  // and a negative age would show as a day.
  s.fix.FixTime = Platform::GetClock().Timer();
  s.lastSource.sentence = source;
  ++s.fixesTaken;
}

// Position fixes without a course sentence: warn once the measurement has run
// for more than five minutes, once per run of the condition.
void CheckCourseSentences() {
  State& s = S();
  if (s.CourseSentenceSeen) return;
  if (s.NoCourseSince == 0) s.NoCourseSince = s.LastFixSecond;
  if (s.LastFixSecond - s.NoCourseSince > kNoCourseSeconds && !s.CourseWarningShown) {
    s.CourseWarningShown = true;
    PortsHooks::Notice(kNoCourseWarning, Platform::Mb::Critical, Globals::S().ProgramTitle);
  }
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

void ClearFix() {
  S().fix = GpsFixRecord{};
  S().PositionSentenceSeen = false;
}

void ClearCourseWatch() {
  S().CourseSentenceSeen = false;
  S().NoCourseSince = 0;
  S().CourseWarningShown = false;
}

double FieldToSeconds(std::string_view field) {
  double v = Value(field);
  double r = std::nearbyint(v);
  double d = std::trunc(r / 100.0);
  double m = v - 100.0 * d;
  return d * 3600.0 + m * 60.0;
}

bool IsPossibleCoordinate(std::string_view field, double maxDegrees) {
  // Digits and one decimal point only: the hemisphere letter gives the sign.
  const size_t point = field.find('.');
  const std::string_view whole = field.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : field.substr(point + 1);
  if (!(whole.empty() || AllDigits(whole)) || !(fraction.empty() || AllDigits(fraction))) return false;
  if (whole.empty() && fraction.empty()) return false;
  const double v = Value(field);
  if (!std::isfinite(v)) return false;
  const double degrees = std::trunc(v / 100.0);
  const double minutes = v - 100.0 * degrees;
  return minutes < 60.0 && degrees * 60.0 + minutes <= maxDegrees * 60.0;
}

double FieldToUtcTime(std::string_view field) {
  if (field.size() < 6 || !AllDigits(field.substr(0, 6))) throw HandlerFailure{};
  int h = Sentence::StrictWhole(field.substr(0, 2));
  int m = Sentence::StrictWhole(field.substr(2, 2));
  const double rawSeconds = Sentence::StrictValue(field.substr(4));
  if (h > 23 || m > 59 || !(rawSeconds >= 0.0 && rawSeconds < 60.0)) throw HandlerFailure{};
  int sec = Sentence::Whole(rawSeconds);
  double t = (h * 3600.0 + m * 60.0 + sec) / 86400.0;
  return t - std::floor(t);
}

double FieldToUtcDate(std::string_view field, int nowYear) {
  if (field.size() != 6 || !AllDigits(field)) throw HandlerFailure{};
  int d = Sentence::StrictWhole(field.substr(0, 2));
  int m = Sentence::StrictWhole(field.substr(2, 2));
  int yy = Sentence::StrictWhole(field.substr(4, 2));
  // The century that puts the year nearest the present one.
  int year = yy + 100 * static_cast<int>(std::floor((nowYear - yy + 50) / 100.0));
  const QDate date(year, m, d);
  if (!date.isValid()) throw HandlerFailure{};
  return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

void ParseRMC(std::string_view sentence, bool rmcGivesPosition) {
  State& s = S();
  Sentence::Pieces p = Sentence::Split(sentence, 13);
  CheckCoordinates(p[3], p[5]);
  const std::optional<double> time = p[1].size() >= 6 ? std::optional(CheckedTime(p[1])) : std::nullopt;
  const std::optional<double> date = p[9].size() == 6 ? std::optional(CheckedDate(p[9])) : std::nullopt;
  ClearCourseWatch();
  s.PositionSentenceSeen = true;
  std::string_view status = p[2];
  bool active = status == "A";
  if (!active && status != "V") return;
  double clock = Sentence::LocalClock();
  // A fix needs both coordinates; the record is built whole, then committed.
  bool coordinates = IsNumeric(p[3]) && p[3].size() > 2 && IsNumeric(p[5]) && p[5].size() > 3;
  GpsFixRecord f = s.fix;
  if (time) f.UtcTime = *time;
  if (date) f.UtcDate = *date;
  if (active && coordinates) {
    if (auto v = Num(p[7])) f.SOG = static_cast<float>(*v);
    if (auto v = Num(p[8])) f.COG = Sentence::Whole(*v);
  }
  if (rmcGivesPosition) {
    if (active && coordinates) {
      f.Position.lat = SignedSeconds(p[3], p[4], 'S');
      f.Position.lon = SignedSeconds(p[5], p[6], 'W');
      f.Status = 1;
      s.fix = f;
      MarkFix(clock, "RMC");
      return;
    }
    s.fix = f;
    MarkInvalid(clock);
    return;
  }
  s.fix = f;
}

void ParseGLL(std::string_view sentence) {
  State& s = S();
  Sentence::Pieces p = Sentence::Split(sentence, 8);
  CheckCoordinates(p[1], p[3]);
  const std::optional<double> time = p[5].size() >= 6 ? std::optional(CheckedTime(p[5])) : std::nullopt;
  s.PositionSentenceSeen = true;
  double clock = Sentence::LocalClock();
  // The status field, where the sentence has one, must say "A".
  bool hasStatus = Sentence::DataFieldCount(sentence) >= 6;
  bool valid = IsNumeric(p[1]) && IsNumeric(p[3]) && (!hasStatus || p[6] == "A");
  if (!valid) {
    MarkInvalid(clock);
    return;
  }
  GpsFixRecord f = s.fix;
  f.Position.lat = SignedSeconds(p[1], p[2], 'S');
  f.Position.lon = SignedSeconds(p[3], p[4], 'W');
  if (time) f.UtcTime = *time;
  f.Status = 1;
  s.fix = f;
  MarkFix(clock, "GLL");
  CheckCourseSentences();
}

void ParseGGA(std::string_view sentence) {
  State& s = S();
  Sentence::Pieces p = Sentence::Split(sentence, 16);
  CheckCoordinates(p[2], p[4]);
  const std::optional<double> time =
      IsNumeric(p[1]) && p[1].size() >= 6 ? std::optional(CheckedTime(p[1])) : std::nullopt;
  s.PositionSentenceSeen = true;
  double clock = Sentence::LocalClock();
  const std::optional<double> quality = Num(p[6]);
  if (!quality || *quality <= 0 || !IsNumeric(p[2]) || !IsNumeric(p[4])) {
    MarkInvalid(clock);
    return;
  }
  GpsFixRecord f = s.fix;
  f.Differential = *quality > 1 ? -1 : 0;
  f.Position.lat = SignedSeconds(p[2], p[3], 'S');
  f.Position.lon = SignedSeconds(p[4], p[5], 'W');
  if (time) f.UtcTime = *time;
  // A receiver that leaves the satellite count or HDOP empty still gives
  // its fix; the missing values are not known (a HDOP of NaN). A field that
  // holds text other than a number still ends the sentence.
  if (!p[7].empty()) Sentence::StrictWhole(p[7]);
  const double hdop = p[8].empty() ? std::numeric_limits<double>::quiet_NaN() : Sentence::StrictValue(p[8]);
  f.Status = 1;
  s.fix = f;
  s.LastGGASentence.assign(sentence);
  s.LastGGASecond = Sentence::WholeSecond(clock);
  s.HDOP = hdop;
  MarkFix(clock, "GGA");
  if (!s.CourseSentenceSeen && s.NoCourseSince == 0) s.NoCourseSince = s.LastFixSecond;
}

void ParseVTG(std::string_view sentence) {
  State& s = S();
  s.CourseSentenceSeen = true;
  s.CourseWarningShown = false;
  Sentence::Pieces p = Sentence::Split(sentence, 10);
  if (auto v = Num(p[1]); v && p[2] == "T") s.fix.COG = Sentence::Whole(*v);
  if (auto v = Num(p[5]); v && p[6] == "N") s.fix.SOG = static_cast<float>(*v);
}

void TakeOwnVesselReport(const OwnVesselReport& r) {
  State& s = S();
  s.PositionSentenceSeen = true;
  GpsFixRecord f = s.fix;
  f.Position.lat = r.latitude * 3600.0;
  f.Position.lon = r.longitude * 3600.0;
  if (r.fixQuality > 0) {
    f.Status = 1;
    f.Differential = r.fixQuality == 2 ? -1 : 0;
  } else {
    f.Status = 0;
  }
  int32_t second = Sentence::WholeSecond(Sentence::LocalClock());
  f.FixTime = second;
  f.SOG = static_cast<float>(r.sog);
  if (r.cog >= 0) f.COG = Sentence::Whole(r.cog);
  s.fix = f;
  s.LastFixSecond = second;
  s.lastSource.sentence = "AIVDO";
  if (f.Status == 1) ++s.fixesTaken;
  // The record says "unknown" with a negative heading: that is never taken.
  if (Comm::S().settings.GyroUseFixora && r.heading >= 0 && r.heading < 360) {
    Heading::SetTrueHeading(static_cast<float>(r.heading));
  }
}

void GetGPSFix(GpsFixRecord& out) {
  State& s = S();
  if (!s.PositionSentenceSeen) {
    out.Status = -1;
    return;
  }
  double clock = Sentence::LocalClock();
  double delay = Comm::S().settings.GPSDelay;
  bool lost = false;
  if (s.fix.Status == 1) {
    if (Sentence::AgeOf(s.LastFixSecond, clock) < delay) {
      out = s.fix;
      return;
    }
    if (Sentence::AgeOf(s.LastInvalidSecond, clock) < delay / 2.0) {
      s.fix.Status = 0;
      out = s.fix;
      return;
    }
    lost = true;
  } else if (Sentence::AgeOf(s.LastInvalidSecond, clock) >= delay) {
    lost = true;
  }
  if (lost) {
    s.fix.Status = -1;
    s.PositionSentenceSeen = false;
    out.Status = -1;
    return;
  }
  out = s.fix;
}

std::string GetLastGGASentence() { return S().LastGGASentence; }

std::string GetFreshGGASentence() {
  const State& s = S();
  if (s.LastGGASentence.empty()) return {};
  if (Sentence::AgeOf(s.LastGGASecond, Sentence::LocalClock()) >= Comm::S().settings.GPSDelay) return {};
  return s.LastGGASentence;
}

}  // namespace GpsFix
