#include "velkar/vessel/alarms.h"

#include <QDebug>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/beep.h"
#include "platform/error_once.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/frm_alarm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/vessel/vessel_update.h"

namespace Alarms {

namespace {

namespace Setting = Registry::Setting;
using Registry::SettingIndex;
using Vessel::kRoutePoint;
using Vessel::SteeringValues;

Hooks NeutralHooks() {
  Hooks h;
  h.HasNextRoutePoint = [] { return false; };
  h.ActivateNextRoutePoint = [] {};
  h.IsAutoWaypointAdvance = [] { return Comm::IsAutoWaypointAdvance(); };
  h.LogWarning = [](const std::string& text) { qWarning().noquote() << Platform::Text::FromCp1252(text); };
  return h;
}

Hooks g_hooks = NeutralHooks();

State& TheState() {
  static State state;
  return state;
}

// A switch stored as "True"/"False": on unless the text is exactly the
// other one.
VbBool SwitchUnless(SettingIndex index, const char* off) { return ToVb(Registry::ReadSetting(index) != off); }

// A limit: the number the text begins with. A text without a usable number,
// 0, or a negative value where the sign means nothing would alarm on every
// update or never: the default instead.
float Limit(SettingIndex index, float fallback, bool signAllowed) {
  const double value = Vb::Val(Registry::ReadSetting(index));
  const auto limit = static_cast<float>(value);
  if (!std::isfinite(limit) || limit == 0.0F || (!signAllowed && limit < 0.0F)) return fallback;
  return limit;
}

// The shortest text that reads back as the same 32-bit value, with the
// stored form's blank before a value that is not negative.
std::string RangeText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  return value < 0.0F || std::signbit(value) ? text : " " + text;
}

void SaveSwitch(SettingIndex index, VbBool value) { Registry::WriteSetting(index, Vb::BoolText(value != 0)); }

bool IsRoutePointWithNext(const ActiveWaypointRecord& target) {
  return target.Kind == kRoutePoint && g_hooks.HasNextRoutePoint();
}

// Shows an alarm window; while a modal dialog is up the show is skipped
// (error 401) and the check goes on.
void ShowAlarmWindow(Platform::AlarmWindow& window) { (void)window.ShowModeless(); }

// Runs a check under its error trap: an error is reported under the check's
// name, once per kind while it repeats, and ends the check.
template <class F>
void Trapped(Platform::ErrorOnce& trap, F&& body) {
  trap.Run(std::forward<F>(body));
}

bool InsideArrivalZone(ActiveWaypointRecord& target) {
  const bool passed = TestPerpendicularPassed(target);
  return target.Range <= target.ArrivalRadius || passed;
}

void GiveArrivalAlarm(const ActiveWaypointRecord& target) {
  Platform::Beep();
  std::string first;
  if (target.PerpendicularPassed != 0) {
    first = "You have passed the perpendicular for " + target.Name + ".";
  } else {
    first = "You are now within " + Units::FormatInUnits(Units::KindDistance, target.ArrivalRadius, "0.00") +
            Units::UnitsLabel(Units::KindDistance) + " of " + target.Name + ".";
  }
  const std::string second = IsRoutePointWithNext(target) ? "Do you wish to activate the next waypoint in this route."
                                                           : "Do you wish to de-activate this waypoint.";
  FrmAlarmWP& window = S().alarmWP.Get();
  window.SetMessage(first + "\r\n" + second);
  ShowAlarmWindow(window);
}

void CarryOutAnswer(ActiveWaypointRecord& target, const std::string& answer) {
  AlarmSettingsRecord& a = S().settings;
  const bool yes = answer == "Yes";
  // Settle the state first: what the answer calls may replace the target.
  a.ArrivalRaised = kFalse;
  S().alarmWP.Unload();
  const bool routeWithNext = IsRoutePointWithNext(target);
  if (target.Kind == kRoutePoint && !routeWithNext) target.OriginName = target.Name;
  if (!yes) {
    target.ArrivalAlarmArmed = kFalse;
    return;
  }
  int16_t noRedraw = kFalse;
  if (routeWithNext) {
    g_hooks.ActivateNextRoutePoint();
  } else if (target.Kind == kRoutePoint) {
    if (const auto& deactivate = VesselHooks::H().DeactivateRoute) deactivate(noRedraw);
  } else {
    if (const auto& deactivate = VesselHooks::H().DeactivateWaypoint) deactivate(noRedraw);
  }
}

void GiveXTEAlarm(const std::string& crossTrackText) {
  Platform::Beep();
  FrmAlarmXTE& window = S().alarmXTE.Get();
  window.SetMessage("You are " + crossTrackText + " off track.");
  ShowAlarmWindow(window);
}

}  // namespace

Hooks& H() { return g_hooks; }
State& S() { return TheState(); }

void Reset() {
  State& s = S();
  s.alarmWP.Unload();
  s.alarmXTE.Unload();
  s.alarmAnchor.Unload();
  s.settings = AlarmSettingsRecord{};
  s.anchor = AnchorAlarmRecord{};
  s.anchorRadiusFixed = false;
  s.manOverboard = ManOverboardRecord{};
  s.ManOverboardFlash = kFalse;
  s.relayFailureShown = false;
  g_hooks = NeutralHooks();
}

void LoadAlarmSettings() {
  AlarmSettingsRecord& a = S().settings;
  a.WaypointAlarmStatus = SwitchUnless(Setting::WaypointAlarmStatus, "False");
  a.ArrivalRaised = kFalse;
  a.WaypointAlarmRange = Limit(Setting::WaypointAlarmRange, kDefaultWaypointAlarmRange, true);
  a.XTERaised = kFalse;
  a.XTEAlerting = kFalse;
  a.XTEAlarmStatus = SwitchUnless(Setting::XTEAlarmStatus, "False");
  a.XTEAlarmRange = Limit(Setting::XTEAlarmRange, kDefaultXTEAlarmRange, false);
  a.PredictorAlarmStatus = ToVb(Registry::ReadSetting(Setting::PredictorAlarmStatus) == "True");
}

AlarmSettingsRecord GetAlarmSettings() { return S().settings; }

void SaveAlarmSettings(AlarmSettingsRecord& record) {
  AlarmSettingsRecord& a = S().settings;
  a = record;
  SaveSwitch(Setting::WaypointAlarmStatus, a.WaypointAlarmStatus);
  Registry::WriteSetting(Setting::WaypointAlarmRange, RangeText(a.WaypointAlarmRange));
  SaveSwitch(Setting::XTEAlarmStatus, a.XTEAlarmStatus);
  Registry::WriteSetting(Setting::XTEAlarmRange, RangeText(a.XTEAlarmRange));
  SaveSwitch(Setting::PredictorAlarmStatus, a.PredictorAlarmStatus);
}

float GetWaypointAlarmRange() { return S().settings.WaypointAlarmRange; }

VbBool GetPredictorAlarmStatus() { return S().settings.PredictorAlarmStatus; }

void ClearVesselAlarms() {
  // The anchor alarm goes with its window and its demand on the relay: off
  // line nothing would ever switch them off.
  const bool anchorDemanded = S().anchor.Alerting != 0;
  S().anchor = AnchorAlarmRecord{};
  S().anchorRadiusFixed = false;
  S().alarmAnchor.Unload();
  if (anchorDemanded) DriveRelay();
  S().ManOverboardFlash = kFalse;
  AlarmSettingsRecord& a = S().settings;
  a.ArrivalRaised = kFalse;
  S().alarmWP.Unload();
  a.XTERaised = kFalse;
  a.XTEAlerting = kFalse;
  S().alarmXTE.Unload();
}

bool TestPerpendicularPassed(ActiveWaypointRecord& target) {
  double d = std::max(target.Bearing, target.LegCourse) - std::min(target.Bearing, target.LegCourse);
  if (d > 180) d = 360 - d;
  const bool passed = d >= 90;
  target.PerpendicularPassed = ToVb(passed);
  return passed;
}

void CheckArrivalAlarm(ActiveWaypointRecord& target) {
  static Platform::ErrorOnce trap("CheckArrivalAlarm");
  Trapped(trap, [&] {
    AlarmSettingsRecord& a = S().settings;
    if ((a.WaypointAlarmStatus & target.ArrivalAlarmArmed) == 0) return;
    if (target.Kind == kRoutePoint && g_hooks.HasNextRoutePoint() && g_hooks.IsAutoWaypointAdvance()) {
      if (InsideArrivalZone(target)) g_hooks.ActivateNextRoutePoint();
      return;
    }
    const bool inside = InsideArrivalZone(target);
    if (a.ArrivalRaised == kFalse) {
      if (inside) {
        a.ArrivalRaised = kTrue;
        GiveArrivalAlarm(target);
      }
      return;
    }
    if (!inside) {
      a.ArrivalRaised = kFalse;
      S().alarmWP.Unload();
      return;
    }
    const std::string answer = S().alarmWP.IsLoaded() ? S().alarmWP.Get().Tag() : std::string();
    if (answer.empty())
      GiveArrivalAlarm(target);
    else
      CarryOutAnswer(target, answer);
  });
}

void CheckXTEAlarm(ActiveWaypointRecord& target) {
  static Platform::ErrorOnce trap("CheckXTEAlarm");
  Trapped(trap, [&] {
    AlarmSettingsRecord& a = S().settings;
    if (a.XTEAlarmStatus == kFalse) return;
    const SteeringValues& steer = Vessel::S().steering;
    // The error as a number in NM from the console's own values; a leg whose
    // start is its target (the man-overboard mark) has no track to be off.
    const bool noLeg = target.LegStartLongitude == target.Position.wgs84.lon &&
                       target.LegStartLatitude == target.Position.wgs84.lat;
    const double x = steer.Valid && !noLeg ? steer.CrossTrackError : 0.0;
    const double limit = a.XTEAlarmRange;
    auto unload = [] { S().alarmXTE.Unload(); };
    if (a.XTERaised == kFalse) {
      if (x >= limit) {
        a.XTERaised = kTrue;
        a.XTEAlerting = kTrue;
        GiveXTEAlarm(steer.CrossTrackText);
      }
      return;
    }
    if (a.XTEAlerting != kFalse) {
      if (x >= limit) {
        const bool answered = S().alarmXTE.IsLoaded() && !S().alarmXTE.Get().Tag().empty();
        if (!answered) {
          GiveXTEAlarm(steer.CrossTrackText);
        } else {
          a.XTEAlerting = kFalse;
          unload();
        }
      } else {
        a.XTERaised = kFalse;
        a.XTEAlerting = kFalse;
        unload();
      }
      return;
    }
    if (x < limit) a.XTERaised = kFalse;
  });
}

void Install() {
  MainModules::H().LoadAlarmSettings = [] { LoadAlarmSettings(); };
  auto& o = VesselOptionServices::H();
  o.GetAlarmSettings = [] {
    const AlarmSettingsRecord& a = S().settings;
    AlarmSettings page;
    page.waypointAlarm = a.WaypointAlarmStatus != 0;
    page.waypointRange = a.WaypointAlarmRange;
    page.xteAlarm = a.XTEAlarmStatus != 0;
    page.xteRange = a.XTEAlarmRange;
    page.predictorAlarm = a.PredictorAlarmStatus != 0;
    return page;
  };
  // The options dialog saves a record built from a zeroed one: the states
  // go back to idle, the windows stay as they are.
  o.SaveAlarmSettings = [](const AlarmSettings& page) {
    AlarmSettingsRecord record;
    record.WaypointAlarmStatus = ToVb(page.waypointAlarm);
    record.WaypointAlarmRange = page.waypointRange;
    record.XTEAlarmStatus = ToVb(page.xteAlarm);
    record.XTEAlarmRange = page.xteRange;
    record.PredictorAlarmStatus = ToVb(page.predictorAlarm);
    SaveAlarmSettings(record);
  };
  VesselHooks::H().ClearVesselAlarms = [] { ClearVesselAlarms(); };
  auto& u = VesselUpdate::H();
  u.CheckArrivalAlarm = [](ActiveWaypointRecord& target) { CheckArrivalAlarm(target); };
  u.CheckXTEAlarm = [](ActiveWaypointRecord& target) { CheckXTEAlarm(target); };
  InstallAnchorAndManOverboard();
}

}  // namespace Alarms
