/*
 * Keeps the state of the own vessel and the operations on it: settings, mode changes, target,
 * track points, variation and the acknowledgement of GPS alarms. The functions share the one
 * g_state, which S() hands out by reference, so other code can change it directly. Label output
 * goes through hooks that are skipped while empty. LoadVesselSettings replaces the whole vessel
 * record and so has to come before a mode is set, and Install enters this module's functions in
 * the hook tables through which other modules call them.
 */
#include "velkar/vessel/vessel.h"

#include <QDateTime>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/navcalc/nav_env.h"
#include "velkar/navcalc/tides.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/vessel/place_vessel.h"
#include "velkar/vessel/vessel_dialog.h"
#include "velkar/vessel/vessel_bearings.h"
#include "velkar/vessel/vessel_draw.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/vessel/vessel_dialog.h"
#include "velkar/vessel/vessel_update.h"
#include "velkar/vessel/vessel_services.h"

namespace Vessel {

namespace {

State g_state;

using Registry::ReadSetting;
namespace Setting = Registry::Setting;

// A flag setting: on only for the exact text "True".
VbBool SettingTrue(Registry::SettingIndex index) { return ToVb(ReadSetting(index) == "True"); }

// The number at the start of the setting's text (0 when there is none).
double SettingNumber(Registry::SettingIndex index) { return Vb::Val(ReadSetting(index)); }

// A 16-bit field: the number rounded half to even; a number beyond the
// 16-bit range keeps the field's default.
int16_t SettingInt16(Registry::SettingIndex index, int16_t fallback) {
  // The number is tested before the cast, because casting a double outside the 16-bit range is
  // undefined. The negated form also sends NaN to the fallback. "2.5" gives 2, "40000" gives the
  // fallback.
  const double value = Vb::RoundEven(SettingNumber(index));
  if (!(value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max()))
    return fallback;
  return static_cast<int16_t>(value);
}

// The predictor interval as the vessel dialog bounds it (whole minutes 1 to
// 1440); a stored value beyond that (a word reads as 0) reads as the default.
double PredictorMinutes() {
  const double value = SettingNumber(Setting::VesselPredictorTime);
  const double whole = Vb::RoundEven(value);
  // The limits are tested on the rounded number but the stored one is returned, so fractions
  // survive: with limits 1 and 1440, 0.6 rounds to 1 and stays 0.6, while 0.5 rounds to 0 and
  // gives the default.
  if (whole >= kPredictorMinMinutes && whole <= kPredictorMaxMinutes) return value;
  return Vb::Val(Registry::SettingDefault(Setting::VesselPredictorTime));
}

// Seconds since midnight rounded half to even to a whole number.
double WholeSecondsNow() { return Vb::RoundEven(Platform::GetClock().Timer()); }

template <class F, class... A>
void Call(const F& hook, A&&... args) {
  // An empty hook is passed over, so callers need no test of their own and the state changes
  // around the call still take place.
  if (hook) hook(std::forward<A>(args)...);
}

void AddTrackPointAtVessel() { Call(VesselHooks::H().AddTrackPoint, g_state.vessel.Position); }

}  // namespace

State& S() { return g_state; }
void Reset() { g_state = State(); }

void RedrawChartView() {
  auto& h = VesselHooks::H();
  if (h.RedrawChartView)
    h.RedrawChartView();
  else
    ChartDisplay::RedrawChartView();
}

void RefreshVesselConsole() { Call(VesselHooks::H().ShowVesselConsole); }

void LoadVesselSettings() {
  OwnVesselRecord& v = g_state.vessel;
  // Replaces the whole record, so the position, mode and speeds of a vessel under way are lost as
  // well. The target and the steering values in g_state stay.
  v = OwnVesselRecord();
  v.Name = ReadSetting(Setting::VesselName);
  // Unlike the flags read by SettingTrue, this one is on for every text except the exact "False",
  // so an empty or unknown text shows the name.
  v.NameDisplay = ToVb(ReadSetting(Setting::VesselNameDisplay) != "False");
  v.TrackColour = SettingInt16(Setting::VesselTrackColour, 10);
  v.TrackLineStyle = SettingInt16(Setting::VesselTrackLineStyle, 2);
  v.Predictor.Enabled = SettingTrue(Setting::VesselPredictor);
  v.Predictor.Minutes = static_cast<float>(PredictorMinutes());
  v.TrackDisplay = SettingTrue(Setting::VesselTrackDisplay);
  v.TrackMode = SettingTrue(Setting::VesselTrackMode);
  v.TrackTimeMode = SettingTrue(Setting::VesselTrackTimeMode);
  v.TrackTimeInterval = static_cast<float>(SettingNumber(Setting::VesselTrackTimeInterval));
  v.TrackCourseMode = SettingTrue(Setting::VesselTrackCourseMode);
  v.TrackCourseChange = static_cast<float>(SettingNumber(Setting::VesselTrackCourseChange));
  v.TrackDistanceMode = SettingTrue(Setting::VesselTrackDistanceMode);
  v.TrackDistance = static_cast<float>(SettingNumber(Setting::VesselTrackDistance));
  v.AngleUnit = Units::GetBearingUnits();
  v.Heading = -1;
  g_state.AutoscrollTime = static_cast<float>(SettingNumber(Setting::AutoscrollTime));
}

void SetVesselMode(int16_t mode, int16_t& noRedraw) {
  Platform::ErrorTail("SetVesselMode", [&] {
    auto& h = VesselHooks::H();
    OwnVesselRecord& v = g_state.vessel;
    switch (mode) {
      case kOffLine: {
        Call(h.DeactivateRoute, noRedraw);
        Call(h.DeactivateWaypoint, noRedraw);
        Call(h.ClearVesselAlarms);
        Call(h.ClearVectors);
        // IsVesselActive reads the mode being left, so v.Mode may be changed only after this
        // block. Set earlier, the last track point and the clearing of speeds and fix times would
        // be skipped.
        if (IsVesselActive()) {
          // The closing track point is recorded while the position is still untouched, because
          // InitPositionPlans is handed the position record next.
          if (v.TrackMode != 0) AddTrackPointAtVessel();
          ChartDisplay::InitPositionPlans(v.Position);
          v.Speed = v.Course = v.CourseOverGround = v.SpeedOverGround = 0;
          v.DRBaseLongitude = v.Position.wgs84.lon;
          v.DRBaseLatitude = v.Position.wgs84.lat;
          v.DRBaseTime = 0;
          v.FixTime = v.FixDate = 0;
        }
        Tides::SetTideSetDrift(0.0F, 0.0F);
        v.Mode = kOffLine;
        for (int i : {0, 1, 4, 5, 2, 3}) Call(h.SetLabVessel, i, std::string("N/A"));
        for (int i : {2, 3}) Call(h.SetLabCursor, i, std::string("N/A"));
        Call(h.SetGenLabel, 49, std::string("Off Line"), 0);
        Call(h.SetGenLabel, 50, std::string(), -1);
        MainWindowServices::SetStatusPanel(2, "");
        MainWindowServices::SetStatusPanel(1, "");
        Call(h.DefaultPointer);
        if (noRedraw == 0) RedrawChartView();
        break;
      }
      case kDeadReckoning:
        Call(h.SetGenLabel, 49, std::string("DR"), 1);
        MainWindowServices::SetStatusPanel(2, "");
        v.Mode = kDeadReckoning;
        break;
      case kGps: {
        GpsFix::GpsFixRecord fix;
        // The fix is read only for its Differential flag, which chooses the label. Nothing else of
        // it enters the vessel record here.
        GpsFix::GetGPSFix(fix);
        if (fix.Differential != 0)
          Call(h.SetGenLabel, 49, std::string("DIFF GPS"), 10);
        else
          Call(h.SetGenLabel, 49, std::string("RAW GPS"), 2);
        v.Mode = kGps;
        break;
      }
      case kGpsConnecting:
        // Every attempt to connect asks after its own run of updates
        // without a fix.
        if (v.Mode != kGpsConnecting) g_state.NoFixCount = 0;
        v.Mode = mode;
        break;
      // Only the mode changes. Label 49 keeps the text it had, and NoFixCount is not reset as it
      // is on entering kGpsConnecting.
      case kGpsNoFix:
        v.Mode = mode;
        break;
      case kFileDR:
        Call(h.SetGenLabel, 49, std::string("FILE DR"), 1);
        MainWindowServices::SetStatusPanel(2, "");
        v.Mode = kFileDR;
        break;
      default:
        break;
    }
  });
}

int16_t GetVesselMode() { return g_state.vessel.Mode; }

VbBool IsVesselActive() {
  // kGpsConnecting does not count as active, so while connecting ReprojectVessel, the vessel
  // console and the course-to-steer command return without doing anything.
  const int16_t m = g_state.vessel.Mode;
  return ToVb(m == kDeadReckoning || m == kGps || m == kGpsNoFix || m == kFileDR);
}

PositionRecord GetVesselPosition() { return g_state.vessel.Position; }
PredictorRecord GetVesselPredictor() { return g_state.vessel.Predictor; }
void SetVesselAngleUnit(int16_t unit) { g_state.vessel.AngleUnit = unit; }
float GetVesselVariation() { return g_state.vessel.Variation; }

void SetAutoscrollTime(float minutes) {
  g_state.AutoscrollTime = minutes;
  // The float's shortest text ("5", "0.1"), with a blank before a value from 0 up.
  char text[32];
  // The shortest text of a float fits well within 32 characters, so the error code is not
  // examined. to_chars writes no closing zero, which is why the string is built from both ends.
  // The value 5 is stored as " 5".
  const auto end = std::to_chars(text, text + sizeof text, minutes).ptr;
  const std::string number(text, end);
  Registry::WriteSetting(Setting::AutoscrollTime, minutes >= 0 ? " " + number : number);
}

float GetAutoscrollTime() { return g_state.AutoscrollTime; }
VbBool IsVesselCentring() { return g_state.VesselCentring; }
void SetVesselCentring(VbBool centring) { g_state.VesselCentring = centring; }
void MarkVesselPositionEdited() { g_state.VesselPositionEdited = kTrue; }

int16_t AcknowledgeGPSAlarm() {
  // A pending event is consumed once. Events 1 and 2 set or clear the acknowledgement and put the
  // event back to 0, so a second call reaches the default, returns 0 and leaves the flag as it is.
  switch (g_state.PendingGPSEvent) {
    case 1:
      g_state.GPSLossAcknowledged = kTrue;
      g_state.PendingGPSEvent = 0;
      return 1;
    case 2:
      g_state.GPSLossAcknowledged = kFalse;
      g_state.PendingGPSEvent = 0;
      return 0;
    default:
      return g_state.PendingGPSEvent;
  }
}

void SetActiveWaypoint(const ActiveWaypointRecord& target) {
  auto& h = VesselHooks::H();
  g_state.target = target;
  // The old steering values belong to the previous target and are dropped before the labels are
  // written. For a new target the waypoint console works them out again.
  g_state.steering = SteeringValues();
  // Only waypoints and route points are armed here. For the other kinds the flag stays as the
  // caller passed it.
  if (target.Kind == kWaypoint || target.Kind == kRoutePoint) g_state.target.ArrivalAlarmArmed = kTrue;
  if (target.Kind == kNoTarget) {
    Call(h.SetFrameCaption, 3, std::string("No Active Waypoint"));
    for (int i = 0; i <= 10; ++i) Call(h.SetLabWP, i, std::string("N/A"));
    Call(h.RepaintFrame, 3);
  } else {
    Call(h.SetFrameCaption, 3, std::string("Active Waypoint"));
    Call(h.SetLabWP, 0, target.Name);
    Call(h.ShowWaypointConsole);
  }
}

ActiveWaypointRecord GetActiveWaypoint() { return g_state.target; }
int16_t GetActiveWaypointKind() { return g_state.target.Kind; }
void SetArrivalRadius(float radius) { g_state.target.ArrivalRadius = radius; }

void ReprojectVessel() {
  // The early return covers the target as well: without a chart or an active vessel neither the
  // vessel, the predictor's end nor the target is placed.
  if (Chart::IsNoChart() || IsVesselActive() == 0) return;
  ChartDisplay::PlaceWGS84Position(g_state.vessel.Position);
  if (g_state.vessel.Predictor.Enabled == kTrue)
    ChartDisplay::PlaceWGS84Position(g_state.vessel.Predictor.EndPosition);
  if (g_state.target.Kind > 0) ChartDisplay::PlaceWGS84Position(g_state.target.Position);
}

void ResetVesselTide() {
  Tides::SetTideSetDrift(0.0F, 0.0F);
  OwnVesselRecord& v = g_state.vessel;
  switch (v.Mode) {
    case kDeadReckoning:
    case kFileDR:
      // With no stream the water track and the ground track are the same, so the ground values are
      // copied at once. In the GPS modes the ground track is left alone and only the console is
      // refreshed.
      v.CourseOverGround = v.Course;
      v.SpeedOverGround = v.Speed;
      RefreshVesselConsole();
      break;
    case kGps:
    case kGpsConnecting:
    case kGpsNoFix:
      RefreshVesselConsole();
      break;
    default:
      break;
  }
}

float CourseChange(double from, double to) {
  // fmod folds differences of more than one turn first: from -10 to 370 is 380, which becomes 20.
  // The result is 0 to 180 without a sign, so turns to either side count alike.
  double d = std::fmod(std::fabs(to - from), 360.0);
  if (d > 180.0) d = 360.0 - d;
  return static_cast<float>(d);
}

void CheckTrackCourseChange(float change) {
  const OwnVesselRecord& v = g_state.vessel;
  // The comparison is strict: with a limit of 10 degrees a change of exactly 10 records nothing.
  if (v.TrackMode == kTrue && v.TrackCourseMode == kTrue && change > v.TrackCourseChange)
    AddTrackPointAtVessel();
}

void CheckTrackTimeDistance() {
  OwnVesselRecord& v = g_state.vessel;
  if (v.TrackMode != kTrue) return;
  if (v.TrackTimeMode == kTrue) {
    const double s = WholeSecondsNow();
    // Time points fall on multiples of the interval counted from midnight, not from the last
    // point. An interval of 2.5 minutes gives n = 150, so points come at 00:02:30, 00:05:00 and so
    // on, provided the function is called during that second.
    const double n = Vb::RoundEven(static_cast<double>(v.TrackTimeInterval) * 60.0);
    // The update runs again within the same second when a position arrives;
    // the time point of that second is taken once, not again from the same fix.
    const double day = std::floor(Platform::GetClock().Date());
    if (n > 0 && std::fmod(s, n) == 0 && (g_state.LastTrackTimeDay != day || g_state.LastTrackTimeSecond != s)) {
      g_state.LastTrackTimeDay = day;
      g_state.LastTrackTimeSecond = s;
      AddTrackPointAtVessel();
    }
  }
  if (v.TrackDistanceMode == kTrue) {
    // Each call adds the distance run in one second. At 6 knots that is 6 / 3600, about 0.0017
    // miles, so a TrackDistance of 0.1 is reached after about 60 calls. The sum then restarts from
    // 0 and any excess is dropped.
    g_state.TrackDistanceRun += static_cast<float>(v.SpeedOverGround / 3600.0);
    if (g_state.TrackDistanceRun >= v.TrackDistance) {
      AddTrackPointAtVessel();
      g_state.TrackDistanceRun = 0;
    }
  }
}

VbBool StartVesselTrackSegment() {
  OwnVesselRecord& v = g_state.vessel;
  if (v.TrackMode == kTrue) Call(VesselHooks::H().StartTrackSegment, v.Position);
  float variation = v.Variation;
  // The lookup writes to a local copy, so a failure leaves the stored variation as it was. The new
  // track segment has already been started by then, whatever the lookup returns.
  const bool ok = MagVar::GetMagVar(v.Position.wgs84, variation);
  if (ok) v.Variation = variation;
  return ToVb(ok);
}

void RefreshVesselVariation() {
  // Passes only in the second of a full hour: 7200 goes on, 7201 returns. The caller therefore has
  // to run this about once a second for the variation to be renewed.
  if (std::fmod(WholeSecondsNow(), 3600.0) != 0) return;
  float variation = g_state.vessel.Variation;
  if (MagVar::GetMagVar(g_state.vessel.Position.wgs84, variation)) g_state.vessel.Variation = variation;
}

int16_t GetTrackRecording() { return g_state.vessel.TrackMode; }
int16_t GetTrackDisplay() { return g_state.vessel.TrackDisplay; }
int16_t GetTrackColour() { return g_state.vessel.TrackColour; }
int16_t GetTrackLineStyle() { return g_state.vessel.TrackLineStyle; }

void SetPositionFileStamp(const std::string& stamp) { g_state.PositionFileStamp = stamp; }

std::string PositionFileStampOf(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return std::string();
  // UTC keeps the text the same when the time zone or daylight saving changes, so an untouched
  // file keeps its stamp.
  return info.lastModified().toUTC().toString(Qt::ISODateWithMs).toStdString();
}

void Install() {
  // These are assignments into shared tables, so a hook set there earlier is replaced. The lambdas
  // bridge the types: VbBool results become bool by a test against 0.
  auto& m = MainModules::H();
  m.LoadVesselSettings = [] { LoadVesselSettings(); };
  m.SetFileDataStamp = [](const std::string& stamp) { SetPositionFileStamp(stamp); };
  m.ReprojectVessel = [] { ReprojectVessel(); };
  auto& c = VesselServices::H();
  c.IsVesselActive = [] { return IsVesselActive() != 0; };
  c.GetVesselPosition = [] { return GetVesselPosition(); };
  auto& d = VesselViewServices::H();
  d.IsVesselCentring = [] { return IsVesselCentring() != 0; };
  d.GetTrackDisplay = [] { return GetTrackDisplay(); };
  NavCalc::SetVesselBearingConverter([](double bearing) {
    return static_cast<double>(ConvertVesselBearing(static_cast<float>(bearing)));
  });
  NavCalc::SetVesselTideReset([] { ResetVesselTide(); });
  auto& p = PortsHooks::H();
  p.GetVesselMode = [] { return GetVesselMode(); };
  p.SetVesselMode = [](int16_t mode, bool noRedraw) {
    // SetVesselMode takes the flag by reference as a 16-bit value, so the bool needs a named
    // variable to bind to.
    int16_t flag = ToVb(noRedraw);
    SetVesselMode(mode, flag);
  };
  InstallVesselDrawing();
  // Centring, autoscroll and placing the vessel with the mouse.
  InstallVesselView();
  // The console panels on the main window's labels, the update in the main loop.
  InstallConsoleLabels();
  VesselUpdate::Install();
  // The vessel properties dialog, from the menus, the popup and the modules.
  InstallVesselDialog();
}

}  // namespace Vessel
