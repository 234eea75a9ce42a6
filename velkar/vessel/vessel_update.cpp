/*
 * Moves the own vessel once per call and passes the result on to the consoles, alarms, logbook and
 * chart. UpdateVesselPos takes the time once, lets the step for the present mode fill a Pass,
 * follows the position file, writes the age line and runs the follow-up chain. The vessel itself
 * lives in Vessel::S(), while g_state keeps what must outlast a call: the queued work, the pending
 * dialogs and the error history of the steps. Work given to Enqueue waits for RunAfterTick. The
 * hooks are empty until Reset, which Install calls, fills them.
 */
#include "velkar/vessel/vessel_update.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QtGlobal>

#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor_panel.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navcalc/tides.h"
#include "outside/communications/binding/communications_binding.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/sat_info.h"
#include "velkar/vessel/position_file.h"
#include "velkar/vessel/tide_track.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/vessel/vessel_services.h"

namespace VesselUpdate {

using namespace Vessel;

namespace {

Hooks g_hooks;
State g_state;

// Marks a call with nothing for the logbook; FollowUpChain tests for it before calling
// AddLogEntry.
constexpr int16_t kNoLog = -1;
// Kinds for AddLogEntry. GpsStep sends the lost and poor kinds itself; the regained and file kinds
// travel in Pass::logKind to FollowUpChain.
constexpr int16_t kLogLost = 3, kLogPoor = 4, kLogRegained = 5, kLogFileUpdate = 8;
constexpr int16_t kPlacingVessel = 8;  // the mouse mode of placing the vessel
// Counted in calls without a fix, not in seconds: position sentences can bring extra calls, so the
// question may come in less than 20 seconds.
constexpr int16_t kNoFixQuestionAt = 20;
// The clock's seconds start again at midnight; differences across it are corrected by this amount.
constexpr double kDay = 86400.0;
// The name a position file's vessel ID is never expected to equal, so that
// the first reading off line counts as a new vessel.
const char* const kUnknownVessel = "<no vessel read yet>";

// An empty hook is skipped. Forwarding keeps an lvalue an lvalue, so GetGPSFix fills the caller's
// own record, and with no hook that record keeps its initial values.
template <class F, class... A>
void Call(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

void GenLabel(int index, const std::string& text, int colour) {
  Call(VesselHooks::H().SetGenLabel, index, text, colour);
}

void StatusText(bool differential) {
  if (differential)
    GenLabel(49, "DIFF GPS", 10);
  else
    GenLabel(49, "RAW GPS", 2);
}

// The callers pass -1 or 0; a status other than -1 reads as a poor signal.
void NoSignalText(int16_t status) { GenLabel(49, status == -1 ? "No GPS Signal" : "Poor GPS signal", 4); }

// The hourglass while connecting, as one override on the application.
bool g_busyPointer = false;
// Qt stacks override cursors, and ConnectingStep asks for the hourglass on each call without a
// fix. The flag lets the first request through, so a single restore brings the normal pointer
// back.
void SetBusyPointer(bool busy) {
  if (busy == g_busyPointer) return;
  g_busyPointer = busy;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QGuiApplication::overrideCursor())
    QGuiApplication::restoreOverrideCursor();
}

// Queued work runs in order from RunAfterTick. The flag keeps one timer per batch: three jobs
// queued in one call schedule one run. With no ScheduleAfterTick hook the work waits for a call by
// hand.
void Enqueue(std::function<void()> work) {
  g_state.afterTick.push_back(std::move(work));
  if (!g_state.afterTickScheduled && g_hooks.ScheduleAfterTick) {
    g_state.afterTickScheduled = true;
    g_hooks.ScheduleAfterTick();
  }
}

// Runs one step; a failure is reported under "UpdateVesselPos" after the
// tick, once per kind (step and error number) while the step keeps failing,
// and the caller goes on with the next step.
template <class F>
void Step(const std::string& step, F&& body) {
  // The error record is made on the first use of a step name and kept, so the name is the key to
  // what has already been reported. Two places using one name share that record. Steps may nest:
  // inserting into a std::map leaves the iterator held here valid while the body adds steps of its
  // own.
  auto found = g_state.stepErrors.find(step);
  if (found == g_state.stepErrors.end()) {
    found = g_state.stepErrors
                .try_emplace(step, "UpdateVesselPos: " + step,
                             [](const Platform::VbError& error) {
                               // Queued rather than shown here, since a message box would hold up
                               // the steps still to come.
                               Enqueue([error] { Platform::ReportToTail("UpdateVesselPos", error); });
                             })
                .first;
  }
  found->second.Run(std::forward<F>(body));
}

void Place(PositionRecord& position) { ChartDisplay::PlaceWGS84Position(position); }

// Sets the geographic position alone; the caller must follow with Place before the position is
// used on the chart.
void TakeFix(OwnVesselRecord& v, const GpsFix::GpsFixRecord& fix) {
  v.Position.wgs84 = fix.Position;
  v.CourseOverGround = fix.COG;
  v.SpeedOverGround = fix.SOG;
}

// While an update runs, a message that only informs (an OK box) waits until
// after the tick and the update goes on as if it had been read; every other
// prompt goes to the program's prompter as usual.
class AfterTickPrompter : public Platform::Prompter {
 public:
  // Keeps a reference, so the inner prompter must outlive this one; the shared pointer held in
  // UpdateVesselPos sees to that for an installed prompter.
  explicit AfterTickPrompter(Platform::Prompter& inner) : m_inner(inner) {}
  int MsgBox(const std::string& text, int flags, const std::string& title) override {
    // A plain OK box has one possible answer, which can be given before it is shown. A box with a
    // choice needs the user, so it goes straight through.
    if (Platform::Mb::ButtonsOf(flags) != Platform::Mb::OKOnly) return m_inner.MsgBox(text, flags, title);
    // The prompter is looked up when the work runs. By then UpdateVesselPos has put the program's
    // own back, and this object may be gone.
    Enqueue([text, flags, title] { Platform::GetPrompter().MsgBox(text, flags, title); });
    return Platform::Mb::OK;
  }
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override {
    return m_inner.InputBox(prompt, title, defaultText);
  }
  int ListPick(const std::string& prompt, const std::string& title, const std::vector<std::string>& items) override {
    return m_inner.ListPick(prompt, title, items);
  }
  std::string OpenFile(const std::string& title, const std::string& folder, const std::string& filter) override {
    return m_inner.OpenFile(title, folder, filter);
  }
  std::string SaveFile(const std::string& title, const std::string& folder, const std::string& filter) override {
    return m_inner.SaveFile(title, folder, filter);
  }
  std::string ChooseFolder(const std::string& title, const std::string& start) override {
    return m_inner.ChooseFolder(title, start);
  }
  int ShowModal(QDialog* dialog, const std::string& name) override { return m_inner.ShowModal(dialog, name); }

 private:
  Platform::Prompter& m_inner;
};

// The keep-trying question, after the tick.
void AskKeepTrying(int16_t status) {
  const std::string text = std::string(status == -1 ? "No GPS signal is being received,"
                                                     : "No valid GPS position is being received,") +
                           "\r\nDo you wish to keep trying.";
  const int answer = Platform::GetPrompter().MsgBox(text, Platform::Mb::YesNo | Platform::Mb::Information,
                                                    Globals::S().ProgramTitle);
  // Cleared once the box has closed. Until then ConnectingStep does not count, so a second
  // question cannot queue up behind the first.
  g_state.questionPending = false;
  // A fix that came while the question was up has ended the connecting.
  if (answer == Platform::Mb::No && Vessel::S().vessel.Mode == kGpsConnecting) Call(g_hooks.StopGPSMode);
}

// One call's values.
struct Pass {
  // Stay 0 unless the tide step of this call sets them.
  float tideSet = 0, tideDrift = 0;
  int16_t logKind = kNoLog;
  GpsFix::GpsFixRecord fix;
  // Tells a status read in this call from the record's initial one; modes that read no GPS leave
  // it false and the call returns 0.
  bool fixRead = false;
  double age = 0;
  std::string agePrefix;
  int16_t fileResult = 0;
  bool endEarly = false;  // steps D to G do not run
  // Set while the vessel is being placed with the mouse: the age label is blanked, and the file
  // step and follow-up chain do not run.
  bool clearAgeOnly = false;
};

// The water track from the ground track and the tidal stream of this call.
void WaterTrackFromGround(OwnVesselRecord& v, const Pass& c) {
  // DeriveWaterTrack changes course and speed in place, so it gets copies. The ground track stays
  // as the fix or the file gave it.
  float course = static_cast<float>(v.CourseOverGround), speed = static_cast<float>(v.SpeedOverGround);
  float set = c.tideSet, drift = c.tideDrift;
  DeriveWaterTrack(course, speed, set, drift);
  v.Course = course;
  v.Speed = speed;
}

void DeadReckoningStep(Pass& c, float now) {
  OwnVesselRecord& v = Vessel::S().vessel;
  // Reckoning on would move the vessel while the user is placing it.
  if (ChartViewServices::GetMouseMode() == kPlacingVessel) {
    c.clearAgeOnly = true;
    return;
  }
  // Uses the ground track left by the previous call. The tide is added further down, so a changed
  // stream moves the vessel from the next call on.
  ReckonFromBase(now);
  c.age = now - v.DRBaseTime;
  c.agePrefix = "DR Mode Age : ";
  Place(v.Position);
  if (Tides::GetUseTideData()) {
    float course = static_cast<float>(v.Course), speed = static_cast<float>(v.Speed);
    // Starts from the water track on each call, so the stream is not added on top of a ground
    // track that already contains it.
    Tides::AddTideVector(course, speed, c.tideSet, c.tideDrift);
    v.CourseOverGround = course;
    v.SpeedOverGround = speed;
  }
}

void GpsStep(Pass& c, float now) {
  Vessel::State& vs = Vessel::S();
  OwnVesselRecord& v = vs.vessel;
  Heading::HeadingRecord heading;
  Call(g_hooks.GetGPSFix, c.fix);
  c.fixRead = true;
  Call(g_hooks.GetHeadingData, heading);
  const int16_t status = c.fix.Status;
  // An unexpected status leaves the vessel as it is, but the call still runs the follow-up chain,
  // with an empty age line. The other two GPS steps treat it the same way.
  if (status < -1 || status > 1) return;
  if (status != 1) {
    // The last known position becomes the base from which NoFixStep reckons on with the last
    // course and speed.
    v.DRBaseLongitude = v.Position.wgs84.lon;
    v.DRBaseLatitude = v.Position.wgs84.lat;
    // The last position is taken as 10 seconds old. Lost at 1000, the base time is 990, and a call
    // at 1001 reckons 11 seconds. Shortly after midnight the base goes negative, which still
    // works: lost at 4 gives -6, and a call at 5 again gives 11.
    v.DRBaseTime = now - 10.0F;
    int16_t kind = status == -1 ? kLogLost : kLogPoor;
    // Logged here because endEarly keeps this call from reaching the log step of FollowUpChain.
    Call(g_hooks.AddLogEntry, kind);
    NoSignalText(status);
    MainWindowServices::SetStatusPanel(2, "");
    GenLabel(50, "", -1);
    // The next call goes to NoFixStep, so one loss makes one log entry.
    v.Mode = kGpsNoFix;
    c.endEarly = true;
    return;
  }
  // Must come before TakeFix, which overwrites the old course being compared.
  CheckTrackCourseChange(static_cast<float>(std::fabs(v.CourseOverGround - c.fix.COG)));
  TakeFix(v, c.fix);
  // Must come after TakeFix, so that a heading taken from the course over ground is the new one.
  v.Heading = Comm::S().settings.GyroUseCOG ? v.CourseOverGround : heading.TrueHeading;
  Place(v.Position);
  v.FixTime = c.fix.UtcTime;
  v.FixDate = c.fix.UtcDate;
  if (Tides::GetUseTideData()) WaterTrackFromGround(v, c);
  // The label is rewritten when the kind of fix changes, not on each call.
  if (c.fix.Differential != vs.LastDifferential) StatusText(c.fix.Differential != 0);
  vs.LastDifferential = c.fix.Differential;
  c.age = now - c.fix.FixTime;
  c.agePrefix = "Position Age : ";
}

void ConnectingStep(Pass& c) {
  Vessel::State& vs = Vessel::S();
  OwnVesselRecord& v = vs.vessel;
  GenLabel(50, "", -1);
  Call(g_hooks.GetGPSFix, c.fix);
  c.fixRead = true;
  const int16_t status = c.fix.Status;
  if (status < -1 || status > 1) return;
  if (status != 1) {
    NoSignalText(status);
    MainWindowServices::SetStatusPanel(1, "Connecting to GPS, please wait.");
    SetBusyPointer(true);
    c.endEarly = true;
    if (g_state.questionPending) return;  // counted again once it is answered
    // Calls 1 to 19 without a fix return here and the 20th goes on to queue the question. The
    // count then restarts, so a Yes gives another 20 calls before the next one.
    if (++vs.NoFixCount != kNoFixQuestionAt) return;
    vs.NoFixCount = 0;
    g_state.questionPending = true;
    Enqueue([status] { AskKeepTrying(status); });
    return;
  }
  StatusText(c.fix.Differential != 0);
  MainWindowServices::SetStatusPanel(1, "");
  SetBusyPointer(false);
  TakeFix(v, c.fix);
  Place(v.Position);
  v.FixTime = c.fix.UtcTime;
  v.FixDate = c.fix.UtcDate;
  // Position and mode are complete before the two steps below, because the chart choice reads the
  // vessel's position.
  v.Mode = kGps;
  c.age = 0;
  c.agePrefix.clear();
  // Steps of their own inside the mode step: if the chart cannot be chosen, the track segment is
  // still started.
  Step("ChooseFirstChart", [] { ChooseFirstChart(); });
  Step("StartVesselTrackSegment", [] { StartVesselTrackSegment(); });
}

void NoFixStep(Pass& c, float now) {
  Vessel::State& vs = Vessel::S();
  OwnVesselRecord& v = vs.vessel;
  Call(g_hooks.GetGPSFix, c.fix);
  c.fixRead = true;
  const int16_t status = c.fix.Status;
  if (status < -1 || status > 1) return;
  if (status != 1) {
    // Set again on each call until the loss is acknowledged. Event 2, further down, follows a loss
    // that was acknowledged.
    if (vs.GPSLossAcknowledged == kFalse) vs.PendingGPSEvent = 1;
    NoSignalText(status);
    if (ChartViewServices::GetMouseMode() == kPlacingVessel) {
      c.clearAgeOnly = true;
      return;
    }
    // The base set at the loss stays put in this mode, so the elapsed time and the age shown grow
    // from call to call.
    ReckonFromBase(now);
    Place(v.Position);
    c.age = now - v.DRBaseTime;
    c.agePrefix = "DR Mode Age : ";
    return;
  }
  if (vs.GPSLossAcknowledged != kFalse) vs.PendingGPSEvent = 2;
  StatusText(c.fix.Differential != 0);
  TakeFix(v, c.fix);
  Place(v.Position);
  v.FixTime = c.fix.UtcTime;
  v.FixDate = c.fix.UtcDate;
  // Unlike a loss, a regained fix lets the call run to its end, so FollowUpChain writes the entry.
  c.logKind = kLogRegained;
  v.Mode = kGps;
  c.age = 0;
  c.agePrefix.clear();
}

void OffLineStep() {
  Vessel::State& vs = Vessel::S();
  // Already following the file; PositionFileStep looks for a newer one later in this call.
  if (vs.vessel.Mode == kFileDR) return;
  const std::string stamp = PositionFileStampOf(PositionFilePath().string());
  if (stamp.empty()) return;
  vs.vessel.Name = kUnknownVessel;
  vs.PositionFileStamp = "0";
  if (stamp != vs.PositionFileStamp) {
    int16_t noRedraw = kFalse;
    // Done ahead of PositionFileStep, so a file found while off line is read in this same call.
    SetVesselMode(kFileDR, noRedraw);
  }
}

void PositionFileStep(Pass& c, float now) {
  Vessel::State& vs = Vessel::S();
  OwnVesselRecord& v = vs.vessel;
  // The other modes keep the age and prefix their own step has set.
  if (v.Mode != kFileDR) return;
  c.fileResult = 0;
  const std::string stamp = PositionFileStampOf(PositionFilePath().string());
  // With no stamp, or the same one as before, the file is not read and the vessel is reckoned on
  // from the last base.
  if (!stamp.empty() && stamp != vs.PositionFileStamp) {
    // Remembered before the reading, so a file that gives result 0 is not read again until its
    // stamp changes.
    vs.PositionFileStamp = stamp;
    Registry::WriteSetting(Registry::Setting::LastFileDataStamp, stamp);
    c.fileResult = ReadPositionFile(v.DRBaseLongitude, v.DRBaseLatitude, v.DRBaseTime, v.Name,
                                    v.CourseOverGround, v.SpeedOverGround);
    if (c.fileResult != 0) c.logKind = kLogFileUpdate;
  }
  ReckonFromBase(now);
  c.age = now - v.DRBaseTime;
  c.agePrefix = "DR Mode Age : ";
  Place(v.Position);
  // Result 2 is treated like a first fix: a chart is chosen and a new track segment begins. Place
  // has to come first, as both start from the vessel's position.
  if (c.fileResult == 2) {
    Step("ChooseFirstChart", [] { ChooseFirstChart(); });
    Step("StartVesselTrackSegment", [] { StartVesselTrackSegment(); });
  }
  if (Tides::GetUseTideData()) WaterTrackFromGround(v, c);
}

void FollowUpChain(int16_t logKind) {
  const Hooks& h = g_hooks;
  Vessel::State& vs = Vessel::S();
  Step("ShowVesselConsole", [&] { Call(h.ShowVesselConsole); });
  Step("AddLogEntry", [&] {
    if (logKind != kNoLog) {
      int16_t kind = logKind;
      Call(h.AddLogEntry, kind);
    }
  });
  Step("ShowARPAConsole", [&] {
    // Both consoles share one step: if the first fails, the second is left out of this call.
    Call(h.ShowARPAConsole);
    Call(h.ShowTrackingConsole);
  });
  Step("CheckTrackTimeDistance", [&] {
    if (IsVesselActive() != 0) Call(h.CheckTrackTimeDistance);
  });
  Step("ShowActiveWaypointConsole", [&] { Call(h.ShowActiveWaypointConsole); });
  Step("RedrawChartView", [&] { Call(h.RedrawChartView); });
  // Off line the vessel's position is empty: no boundary or anchor alarm
  // is raised from it.
  Step("CheckBoundaries", [&] {
    if (IsVesselActive() != 0) Call(h.CheckBoundaries, vs.vessel.Position, vs.vessel.Predictor);
  });
  Step("CheckAnchorAlarm", [&] {
    if (IsVesselActive() != 0) Call(h.CheckAnchorAlarm, vs.vessel.Position);
  });
  Step("CheckArrivalAlarm", [&] {
    if (vs.target.Kind == kNoTarget) return;
    Call(h.CheckArrivalAlarm, vs.target);
    // The arrival check gets the target by reference and may clear it, so the kind is tested again
    // before the cross-track check.
    if (vs.target.Kind != kNoTarget) Call(h.CheckXTEAlarm, vs.target);
  });
  Step("ShowCursorPosition", [&] { Call(h.ShowCursorPosition); });
  Step("RefreshVesselVariation", [&] { Call(h.RefreshVesselVariation); });
  Step("CheckAutoLog", [&] { Call(h.CheckAutoLog); });
  Step("UpdateVesselTide", [&] { Call(h.UpdateVesselTide); });
  Step("RefreshSatInfo", [&] { Call(h.RefreshSatInfo); });
}

Hooks RealHooks() {
  Hooks h;
  h.GetGPSFix = [](GpsFix::GpsFixRecord& fix) { GpsFix::GetGPSFix(fix); };
  h.GetHeadingData = [](Heading::HeadingRecord& heading) { Heading::GetHeadingData(heading); };
  h.StopGPSMode = [] { Comm::StopGPSMode(false); };
  h.ShowVesselConsole = [] { ShowVesselConsole(); };
  // The main table is read at the time of the call, so a console that fills its hook after Reset
  // is still reached.
  h.ShowARPAConsole = [] { MainModules::Call(MainModules::H().ShowARPAConsole); };
  h.ShowTrackingConsole = [] { MainModules::Call(MainModules::H().ShowTrackingConsole); };
  h.CheckTrackTimeDistance = [] { CheckTrackTimeDistance(); };
  h.ShowActiveWaypointConsole = [] { ShowActiveWaypointConsole(); };
  h.RedrawChartView = [] { Vessel::RedrawChartView(); };
  h.ShowCursorPosition = [] { ChartDisplay::ShowCursorPosition(); };
  h.RefreshVesselVariation = [] { RefreshVesselVariation(); };
  h.UpdateVesselTide = [] { UpdateVesselTide(); };
  h.RefreshSatInfo = [] { SatInfo::RefreshSatInfo(); };
  h.ZoomToChart = [](const PositionRecord& position) { Zooming::ZoomToChart(position); };
  h.NewChart = [](const std::string& number) {
    // The main table's operation goes first; the chart module is called directly while that hook
    // is empty.
    if (MainModules::H().NewChart)
      MainModules::H().NewChart(number);
    else
      Chart::NewChart(number);
  };
  h.ShowHiResAtPosition = [](const PositionRecord& position) { PositionServices::ShowHiResAtPosition(position); };
  h.ScheduleAfterTick = [] {
    if (!QCoreApplication::instance()) return;
    // A zero-time timer fires once control is back in the event loop, after the present call has
    // finished.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { RunAfterTick(); });
  };
  return h;
}

}  // namespace

Hooks& H() { return g_hooks; }
State& S() { return g_state; }

void Reset() {
  // Queued work is dropped without being run. The pointer flag lives outside State, so the
  // hourglass is taken down separately.
  g_hooks = RealHooks();
  g_state = State();
  SetBusyPointer(false);
}

void ReckonFromBase(float now) {
  // Position is base plus course and speed over the elapsed time. The caller must still call
  // Place, since just the geographic position is set here.
  OwnVesselRecord& v = Vessel::S().vessel;
  float elapsed = now - v.DRBaseTime;
  // A base later than now means midnight has passed: base 86390 and now 20 give 20 + 86400 - 86390
  // = 30 seconds. This covers one midnight, not several days.
  if (now < v.DRBaseTime) elapsed = now + static_cast<float>(kDay) - v.DRBaseTime;
  const GeoPosition reckoned = RLGC::DeadReckon({v.DRBaseLongitude, v.DRBaseLatitude}, v.CourseOverGround,
                                                v.SpeedOverGround, elapsed);
  v.Position.wgs84 = reckoned;
  // Moving the base makes a later change of course or speed count from that moment on. The other
  // modes keep the base of the last fix or file, whose time also gives the age.
  if (v.Mode == kDeadReckoning) {
    v.DRBaseLongitude = reckoned.lon;
    v.DRBaseLatitude = reckoned.lat;
    v.DRBaseTime = now;
  }
}

std::string AgeText(const std::string& prefix, double age) {
  // Brings an age taken across midnight back into range: now 20 less base 86390 is -86370, and
  // adding a day gives "30.0 secs". A positive age comes out unchanged, so 90 reads "1.5 mins" and
  // 5400 "1.5 hours".
  age += kDay;
  if (age >= kDay) age -= kDay;
  // A fresh position has no age to show, so the prefix is dropped too and the label goes blank.
  if (age == 0) return std::string();
  std::string number;
  const char* unit;
  if (age < 60) {
    number = Vb::Format(age, "0.0");
    unit = " secs";
  } else if (age < 3600) {
    number = Vb::Format(age / 60.0, "0.0");
    unit = " mins";
  } else if (age < kDay) {
    number = Vb::Format(age / 3600.0, "0.0");
    unit = " hours";
  } else {
    number = Vb::Format(age / kDay, "0.0");
    unit = " days";
  }
  return prefix + number + unit;
}

void ChooseFirstChart() {
  OwnVesselRecord& v = Vessel::S().vessel;
  const auto offerCharts = [] {
    // The picker is modal: shown after the tick, at the vessel's position then.
    if (g_state.chartChoicePending) return;
    g_state.chartChoicePending = true;
    Enqueue([] {
      g_state.chartChoicePending = false;
      Call(g_hooks.ZoomToChart, Vessel::S().vessel.Position);
    });
  };
  // A setting other than "False" lets the program pick the chart, with the picker as the fallback
  // when no chart name comes back.
  if (Registry::ReadSetting(Registry::Setting::AutoStartupChart) == "False") {
    offerCharts();
    return;
  }
  const std::vector<std::string> charts =
      MainModules::Ask(MainModules::H().ChartSelectFromLL, std::vector<std::string>{}, v.Position.wgs84);
  const std::string chosen = ChartLibraryServices::SmallestScaleChart(charts);
  if (chosen.empty()) {
    offerCharts();
    return;
  }
  OpenChartAtVessel(chosen);
}

void OpenChartAtVessel(const std::string& number) {
  OwnVesselRecord& v = Vessel::S().vessel;
  Call(g_hooks.NewChart, number);
  // The position was last placed before the new chart was opened, so it is placed again before
  // ShowHiResAtPosition uses it.
  Place(v.Position);
  Call(g_hooks.ShowHiResAtPosition, v.Position);
}

// Lets other modules put work in the same queue, in order with the update's own.
void QueueAfterTick(std::function<void()> work) { Enqueue(std::move(work)); }

int16_t UpdateVesselPos() {
  // Held for the whole call: AfterTickPrompter refers to this prompter, and the guard below puts
  // it back on each way out.
  const std::shared_ptr<Platform::Prompter> program = Platform::CurrentPrompter();
  Platform::SetPrompter(std::make_shared<AfterTickPrompter>(Platform::GetPrompter()));
  const Platform::ScopeGuard restore([program] { Platform::SetPrompter(program); });
  Vessel::State& vs = Vessel::S();
  OwnVesselRecord& v = vs.vessel;
  // Read once, so that the reckoning and the ages in this call agree on the time.
  const float now = Platform::GetClock().Timer();
  Pass c;

  Step("UpdateTideAtVessel", [&] {
    // Works at the position left by the previous call, before the vessel moves. It runs first
    // because the mode steps and the file step use its set and drift.
    if (!Tides::GetUseTideData()) return;
    Tides::UpdateTideAtVessel(v.Position.wgs84);
    c.tideSet = Tides::GetTideSet();
    c.tideDrift = Tides::GetTideDrift();
  });

  Step("VesselMode", [&] {
    // Values a mode step stored in the Pass before failing stay there, and the rest of the call
    // works with them.
    switch (v.Mode) {
      case kDeadReckoning:
        DeadReckoningStep(c, now);
        break;
      case kGps:
        GpsStep(c, now);
        break;
      case kGpsConnecting:
        ConnectingStep(c);
        break;
      case kGpsNoFix:
        NoFixStep(c, now);
        break;
      default:
        OffLineStep();
        break;
    }
  });
  // Used when the call runs to its end; the two early returns below give 0 whatever the status
  // was.
  const int16_t result = c.fixRead ? c.fix.Status : int16_t{0};
  if (c.clearAgeOnly) {
    GenLabel(50, "", -1);
    return 0;
  }
  // Set on losing the fix and while connecting without one. The steps that set it have already
  // written their own labels.
  if (c.endEarly) return 0;

  // Must follow the mode step, which may just have switched to the file, and precede the age line,
  // whose text it can set.
  Step("PositionFile", [&] { PositionFileStep(c, now); });
  Step("AgeLine", [&] { GenLabel(50, AgeText(c.agePrefix, c.age), -1); });
  FollowUpChain(c.logKind);
  return result;
}

void RunAfterTick() {
  // Cleared first, so that work queued while a dialog is open schedules a run of its own.
  g_state.afterTickScheduled = false;
  std::vector<std::function<void()>> work;
  // Running from a local list keeps the loop valid when a job queues more work or a dialog's event
  // loop lets further updates in.
  work.swap(g_state.afterTick);
  for (auto& w : work) Platform::ErrorTail("UpdateVesselPos", w);
}

// Reset comes first, so the main loop is handed an update whose hooks are already filled.
void Install() {
  Reset();
  auto& m = MainModules::H();
  m.UpdateVesselPos = [] { return UpdateVesselPos(); };
  // The instrument ports, which cannot reach the main loop's table from
  // below it: the ports there are, their settings, the GPS port's poll each
  // tick and GPS mode on and off.
  m.TotalComPorts = [] { return static_cast<int>(Communications::TotalComPorts()); };
  m.PollGPSInput = [] { return NmeaInput::PollGPSInput(); };
  // The gyro, AIS and ARPA ports, each polled while it is in use: the gyro
  // and AIS on ports of their own, ARPA while enabled; while AIS is on, on
  // either port, targets not heard within the time-out leave the decoder's
  // table.
  m.GyroHasOwnPort = [] { return Comm::S().settings.GyroUseGyroPort; };
  m.PollGyroInput = [] { NmeaInput::PollGyroInput(); };
  m.IsAISEnabled = [] { return Comm::S().settings.AISEnable != 0; };
  m.AisOnOwnPort = [] {
    const Comm::CommSettings& c = Comm::S().settings;
    // AIS that comes in through the other source needs no polling of its own, so this is false
    // then.
    return c.AISEnable != 0 && !c.AISUseFixora;
  };
  m.PollAISInput = [] { NmeaInput::PollAISInput(); };
  m.AisTimeoutSeconds = [] { return Comm::S().settings.AISTimeout; };
  m.AisTimeout = [](double seconds) { Communications::AisTimeout(seconds); };
  m.IsARPAEnabled = [] { return Comm::IsARPAEnabled(); };
  m.PollARPAInput = [] { NmeaInput::PollARPAInput(); };
  m.LoadCommSettings = [] { Comm::LoadCommSettings(); };
  m.StartGPSMode = [] { Comm::StartGPSMode(); };
  m.StopGPSMode = [](bool noRedraw) { Comm::StopGPSMode(noRedraw); };
  VesselHooks::H().DefaultPointer = [] { SetBusyPointer(false); };
  // Until the chart library exists, the installed charts are those of the
  // chart folder's catalogue.
  ChartLibraryServices::H().FindChartInSet = [](const std::string& number, ChartListRecord& record,
                                                int16_t filter) -> int16_t {
    // Other filters find nothing here, and the caller's record is left untouched.
    if (filter != 1) return 0;
    // Entries count from 1: slot 0 is unused and the number asked for goes into slot 1.
    std::vector<ChartListRecord> list(2);
    list[1].chartNumber = number;
    ChartCat::GetChartCatChartManInfo(2, list);
    // The look-up gets the list itself, so its size is checked again before slot 1 is read. An
    // empty scale text counts as chart not found.
    if (list.size() < 2 || list[1].scaleText.empty()) return 0;
    record = list[1];
    return -1;
  };
}

}  // namespace VesselUpdate
