/*
 * Converts bearings between true and the vessel's angle unit and runs the course-to-steer
 * dialogue. The conversions take variation and unit from the shared vessel record and end in whole
 * degrees, with the deviation table used only for compass bearings. ShowCourseToSteer checks for
 * an active vessel and a target, has the user confirm or change tide and speed, and only then asks
 * Tides for the course.
 */
#include "velkar/vessel/vessel_bearings.h"

#include <cmath>

#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/tides.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"

namespace Vessel {

namespace {

// Plus 360, rounded half to even, modulo 360: whole degrees 0 to 359.
float WholeDegrees(float value) {
  // The 360 is added first because fmod keeps the sign of its input: -5 becomes 355. Rounding
  // comes before the modulo, so 359.6 becomes 720 and then 0, never 360.
  const float shifted = value + 360.0F;
  return static_cast<float>(std::fmod(Vb::RoundEven(shifted), 360.0));
}

int DialogTab() { return GetVesselMode() == kGps ? 2 : 1; }

bool OpenVesselDialog() {
  const auto& hook = VesselHooks::H().ShowVesselProperties;
  // A missing hook counts as a dialog that was not confirmed, so the command ends there.
  return hook ? hook(DialogTab()) : false;
}

std::string SpeedText(float knots) {
  return Units::FormatInUnits(1, knots, "0.0") + " " + Units::UnitsLabel(1);
}

}  // namespace

float ConvertVesselBearing(float bearingTrue) {
  const State& s = S();
  const float variation = s.vessel.Variation;
  float value = 0.0F;
  switch (s.vessel.AngleUnit) {
    case 0: value = bearingTrue; break;
    case 1: value = bearingTrue - variation; break;
    case 2: {
      // The deviation is looked up by the magnetic bearing, so variation comes off and the value
      // is wrapped first: true 5 with variation 10 looks up 355.
      const float m = WholeDegrees(bearingTrue - variation);
      value = m + Deviation::GetDeviation(m);
      break;
    }
    default: value = 0.0F; break;
  }
  return WholeDegrees(value);
}

std::string FormatVesselBearing(float bearingTrue) {
  return Vb::Format(ConvertVesselBearing(bearingTrue), "000");
}

float VesselBearingToTrue(float bearing) {
  const State& s = S();
  const float variation = s.vessel.Variation;
  float value = 0.0F;
  switch (s.vessel.AngleUnit) {
    case 0: value = bearing; break;
    case 1: value = bearing + variation; break;
    // The way back looks the deviation up by the compass bearing, since the magnetic one is not
    // known yet, and subtracts what ConvertVesselBearing adds.
    case 2: value = bearing + variation - Deviation::GetCompassDeviation(bearing); break;
    default: value = 0.0F; break;
  }
  return WholeDegrees(value);
}

std::string VesselBearingUnit(int16_t blanks) {
  // The third literal is split because C is a hexadecimal digit and would otherwise be read as
  // part of the \xB0 escape. T and M are not, so they can follow directly.
  static const char* const units[3] = {"\xB0T", "\xB0M", "\xB0" "C"};
  const int16_t unit = S().vessel.AngleUnit;
  if (unit < 0 || unit > 2) return std::string();
  return units[unit] + std::string(blanks > 0 ? static_cast<size_t>(blanks) : 0U, ' ');
}

void ShowCourseToSteer() {
  if (IsVesselActive() == 0) return;
  auto& prompter = Platform::GetPrompter();
  const std::string title = Globals::S().ProgramTitle;
  const ActiveWaypointRecord target = GetActiveWaypoint();
  if (target.Kind == kNoTarget) {
    prompter.MsgBox("There is no active waypoint.", Platform::Mb::Exclamation, title);
    return;
  }
  // The bearing to the target as the console shows it (whole degrees in the
  // vessel angle unit), from the kept number, never read back from the label.
  const double track = S().steering.Valid ? ConvertVesselBearing(static_cast<float>(target.Bearing)) : 0.0;

  if (S().vessel.Speed != 0) {
    const std::string text = "Do you wish to use these values:\r\n\r\nTide Set\t" +
                             Vb::Format(Tides::GetTideSet(), "000") + " \xB0T\r\nTide Drift\t" +
                             SpeedText(Tides::GetTideDrift()) + "\r\nVessel Speed " +
                             SpeedText(static_cast<float>(S().vessel.Speed));
    const int answer = prompter.MsgBox(text, Platform::Mb::YesNoCancel | Platform::Mb::Question, title);
    if (answer == Platform::Mb::Cancel) return;
    if (answer == Platform::Mb::No && !OpenVesselDialog()) return;
  } else {
    prompter.MsgBox("Cannot calculate course to steer without a vessel speed.",
                    Platform::Mb::Exclamation, title);
    if (!OpenVesselDialog() || S().vessel.Speed == 0) return;
  }

  double course = 0.0;
  // Speed is read again here and not kept from before the dialog, so a change made there counts.
  if (Tides::CalcCourseToSteer(track, S().vessel.Speed, course)) {
    prompter.MsgBox("Course to steer:  " + Vb::Format(course, "000") + VesselBearingUnit(1),
                    Platform::Mb::Information, "Waypoint: " + GetActiveWaypoint().Name);
  } else {
    prompter.MsgBox("Cannot make this course", Platform::Mb::Information, title);
  }
}

}  // namespace Vessel
