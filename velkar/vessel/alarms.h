// The alarm module: the user's switches and limits of the arrival,
// cross-track and boundary-predictor alarms with the running state of the
// arrival and cross-track alarms, the arrival and cross-track checks of every
// vessel update and their modeless windows; the anchor alarm and the
// man-overboard condition with the alarm relay they share.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/alarm_window.h"
#include "oravel/oravel.h"
#include "velkar/chartdisplay/chart_records.h"
#include "velkar/chartdisplay/cursor.h"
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

// The anchor alarm: a circle about where the vessel lay when it was made.
struct AnchorAlarmRecord {
  VbBool Set = kFalse;       // an anchor alarm exists
  VbBool Raised = kFalse;    // went outside, not yet strictly back inside
  VbBool Alerting = kFalse;  // sounding with its window up, not acknowledged
  PositionRecord Position;   // the anchor point
  double Radius = 0.0;       // NM
};

struct ManOverboardRecord {
  VbBool Active = kFalse;
  PositionRecord Position;  // where the vessel was when it was raised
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
  // The log's copy of a lasting warning (the relay failing).
  std::function<void(const std::string& text)> LogWarning;  // the program's log
};
Hooks& H();

class FrmAlarmWP;
class FrmAlarmXTE;
class FrmAlarmAnchor;

struct State {
  AlarmSettingsRecord settings;
  Platform::LoadedForm<FrmAlarmWP> alarmWP;
  Platform::LoadedForm<FrmAlarmXTE> alarmXTE;
  AnchorAlarmRecord anchor;
  // The radius was fixed by a click: only then does the check run.
  bool anchorRadiusFixed = false;
  Platform::LoadedForm<FrmAlarmAnchor> alarmAnchor;
  ManOverboardRecord manOverboard;
  VbBool ManOverboardFlash = kFalse;
  // The relay's failure is shown once until the relay works again.
  bool relayFailureShown = false;
};
State& S();
// Back to the start (all zero, windows unloaded, hooks neutral).
void Reset();

void LoadAlarmSettings();
AlarmSettingsRecord GetAlarmSettings();
void SaveAlarmSettings(AlarmSettingsRecord& record);
float GetWaypointAlarmRange();
VbBool GetPredictorAlarmStatus();
// The vessel went off line: the anchor alarm, the arrival and cross-track
// states are cleared and their windows unloaded, the relay follows; the
// man-overboard condition stays, its mark stops flashing.
void ClearVesselAlarms();

bool TestPerpendicularPassed(ActiveWaypointRecord& target);
void CheckArrivalAlarm(ActiveWaypointRecord& target);
void CheckXTEAlarm(ActiveWaypointRecord& target);

// The shared relay: on exactly while the anchor alarm is alerting or man
// overboard is active. Run after every change of either. A relay that
// cannot be reached or switched is shown once as a lasting warning (status
// bar and log) and never stops an alarm.
void DriveRelay();

// The anchor alarm. Creating it starts mouse mode 10 with a radius of ten
// display pixels at the vessel; the check runs once a click fixed the radius.
void StartAnchorAlarm();
void DragAnchorRadius(const CursorRecord& cursor);
void SetAnchorRadius(const CursorRecord& cursor);
// Deletes the alarm: its window goes and the relay follows.
void ClearAnchorAlarm();
void CheckAnchorAlarm(const PositionRecord& vessel);
void DrawAnchorAlarm(OravelDc* target);
void PrintChartAnchorAlarm();
// Re-places the anchor point and the man-overboard mark on a newly opened chart.
void ReprojectAlarms();

// Man overboard.
void ToggleManOverboard();
void FlashManOverboard();
void DrawManOverboard(OravelDc* target);
void PrintChartManOverboard();

// Start-up, the options dialog's alarm page, the vessel's off-line step and
// the alarm steps of the vessel update.
void Install();
// The anchor alarm's and man overboard's part of Install: the chart popup's
// anchor items, mouse mode 10, the man-overboard toolbar button and gesture,
// the redraw, the printout, the chart change, the vessel update's step 8
// and the console's flash.
void InstallAnchorAndManOverboard();

}  // namespace Alarms
