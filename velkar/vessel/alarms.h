// The alarm module: the user's switches and limits of the arrival,
// cross-track and boundary-predictor alarms with the running state of the
// arrival and cross-track alarms, the arrival and cross-track checks of every
// vessel update and their modeless windows.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/alarm_window.h"
#include "velkar/vessel/vessel_records.h"

namespace Alarms {

using Vessel::ActiveWaypointRecord;
using Vessel::kFalse;
using Vessel::kTrue;
using Vessel::ToVb;
using Vessel::VbBool;

// In this field order: the options dialog copies it whole. Switches are the
// platform's 16-bit booleans (-1/0).
struct AlarmSettingsRecord {
  VbBool WaypointAlarmStatus = kFalse;
  VbBool ArrivalRaised = kFalse;
  float WaypointAlarmRange = 0.0F;  // NM; negative: new points show their arrival circle
  VbBool XTEAlarmStatus = kFalse;
  VbBool XTERaised = kFalse;
  VbBool XTEAlerting = kFalse;
  float XTEAlarmRange = 0.0F;  // NM
  VbBool PredictorAlarmStatus = kFalse;
};

// The defaults, also taken for a stored limit that is not a usable number.
constexpr float kDefaultWaypointAlarmRange = 0.5F;
constexpr float kDefaultXTEAlarmRange = 0.3F;

// What the checks take from the routes and the ports; the neutral value
// beside each until its owner fills it (tests put scripted fakes here).
struct Hooks {
  std::function<bool()> HasNextRoutePoint;        // false
  std::function<void()> ActivateNextRoutePoint;   // nothing
  std::function<bool()> IsAutoWaypointAdvance;    // the GPS port's setting
};
Hooks& H();

class FrmAlarmWP;
class FrmAlarmXTE;

struct State {
  AlarmSettingsRecord settings;
  Platform::LoadedForm<FrmAlarmWP> alarmWP;
  Platform::LoadedForm<FrmAlarmXTE> alarmXTE;
};
State& S();
// Back to the start (all zero, windows unloaded, hooks neutral).
void Reset();

void LoadAlarmSettings();
AlarmSettingsRecord GetAlarmSettings();
void SaveAlarmSettings(AlarmSettingsRecord& record);
float GetWaypointAlarmRange();
VbBool GetPredictorAlarmStatus();
// The vessel went off line: the arrival and cross-track states are cleared
// and both windows unloaded.
void ClearVesselAlarms();

bool TestPerpendicularPassed(ActiveWaypointRecord& target);
void CheckArrivalAlarm(ActiveWaypointRecord& target);
void CheckXTEAlarm(ActiveWaypointRecord& target);

// Start-up, the options dialog's alarm page, the vessel's off-line step and
// the alarm steps of the vessel update.
void Install();

}  // namespace Alarms
