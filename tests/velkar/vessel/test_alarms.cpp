// The arrival and cross-track alarms with their settings: the settings store
// read and written, the checks of the vessel update against a scripted route,
// and the two modeless windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "platform/beep.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/frm_alarm.h"
#include "vessel_env.h"

namespace {

using namespace Vessel;
using Registry::ReadSetting;
using Registry::WriteSetting;
namespace Setting = Registry::Setting;

// The tests play the vessel update by hand: they set the range, bearing or cross-track values,
// call a check, and then read the beeps, the two windows, the recorded calls and the flags. The
// flags and limits live in Alarms::S(), while the target is handed to the check, which may change
// it. A button press does nothing by itself until the next check picks it up, so the order is
// check, press, check. The settings tests write the store, load it and compare, or save and read
// back.
class AlarmsTest : public VesselTest::VesselEnv {
 protected:
  void SetUp() override {
    VesselEnv::SetUp();
    // Reset and Install run first, so the hooks and limits written below stand over whatever those
    // two put in place.
    Alarms::Reset();
    Alarms::Install();
    // The fixture keeps its own pointer to the recorder, so a test can count and clear the beeps
    // that the alarms send to the platform.
    beeps = std::make_shared<Platform::RecordingBeep>();
    Platform::SetBeepSink(beeps);
    auto& h = Alarms::H();
    // The hooks read the fixture's flags when they are called, so a test can flip hasNext or
    // autoAdvance between two checks.
    h.HasNextRoutePoint = [this] { return hasNext; };
    h.ActivateNextRoutePoint = [this] { calls.push_back("ActivateNextRoutePoint"); };
    h.IsAutoWaypointAdvance = [this] { return autoAdvance; };
    auto& a = Alarms::S().settings;
    a.WaypointAlarmStatus = kTrue;
    // Both limits are 0.5 NM, and the tests place their values around that: 0.6 is outside the
    // arrival zone, 0.5 is on its edge and counts as inside.
    a.WaypointAlarmRange = 0.5F;
    a.XTEAlarmStatus = kTrue;
    a.XTEAlarmRange = 0.5F;
    // WP007 dead ahead on a leg running north.
    target.Name = "WP007";
    target.Kind = kWaypoint;
    target.ArrivalRadius = 0.5F;
    target.ArrivalAlarmArmed = kTrue;
    // Course and bearing agree, so the perpendicular is not passed and only the range can raise
    // the arrival alarm until a test turns the bearing.
    target.LegCourse = 0;
    target.Bearing = 0;
    target.Range = 3;
    // The leg runs from latitude 0 to 3600 arc seconds, one degree north. It must have a length,
    // because a leg that starts at its target raises no cross-track alarm.
    target.LegStartLatitude = 0;
    target.Position.wgs84 = {0, 3600};
  }
  void TearDown() override {
    Alarms::Reset();
    // The platform's sink outlives the fixture, so the recorder is taken out before the next test.
    Platform::SetBeepSink(nullptr);
    VesselEnv::TearDown();
  }

  // Null means that no window is loaded. The tests use this to tell an unloaded window from one
  // that is merely hidden, as it is between an answer and the next check.
  Alarms::FrmAlarmWP* WP() { return Alarms::S().alarmWP.Peek(); }
  Alarms::FrmAlarmXTE* XTE() { return Alarms::S().alarmXTE.Peek(); }
  bool WPShown() { return WP() && WP()->isVisible(); }
  bool XTEShown() { return XTE() && XTE()->isVisible(); }
  // A failed assertion leaves only this helper, not the test that called it. The click hides the
  // window and leaves the answer for the next check.
  void Press(Platform::AlarmWindow* window, const char* button) {
    ASSERT_NE(window, nullptr);
    window->ButtonNamed(button)->click();
  }
  // The console's cross-track values of one update.
  void OffTrack(double nm, const std::string& text) {
    // Number and text are set independently: the check compares the number with the limit and only
    // quotes the text, so a test can pair 0.5 with "0,926 Km".
    auto& steer = Vessel::S().steering;
    steer.Valid = true;
    steer.CrossTrackError = nm;
    steer.CrossTrackText = text;
  }

  std::shared_ptr<Platform::RecordingBeep> beeps;
  bool hasNext = false;
  bool autoAdvance = false;
  ActiveWaypointRecord target;
};

// ---- settings

TEST_F(AlarmsTest, LoadReadsTheStoredTextsAndFallsBackOnUnusableLimits) {
  // The first five fields are the raw texts put into the store, the other five the settings
  // expected after loading them.
  struct Row {
    const char* wpStatus;
    const char* wpRange;
    const char* xteStatus;
    const char* xteRange;
    const char* predictor;
    VbBool wpOn;
    float wpRangeNm;
    VbBool xteOn;
    float xteRangeNm;
    VbBool predictorOn;
  } rows[] = {
      {"True", " 0.5", "True", " 0.3", "True", kTrue, 0.5F, kTrue, 0.3F, kTrue},
      // Only the exact "False" switches off; only the exact "True" switches the predictor on.
      {"false", "-0.5", "", " 1.25", "true", kTrue, -0.5F, kTrue, 1.25F, kFalse},
      {"False", " 2", "False", " 0.3", "False", kFalse, 2.0F, kFalse, 0.3F, kFalse},
      // Hand-edited limits: not a number, zero, a negative cross-track limit.
      {"True", "abc", "True", " 0", "", kTrue, 0.5F, kTrue, 0.3F, kFalse},
      {"True", " 0", "True", "-0.2", "", kTrue, 0.5F, kTrue, 0.3F, kFalse},
      {"True", "0,7", "True", "xyz", "", kTrue, 0.5F, kTrue, 0.3F, kFalse},  // "0,7" reads as 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.wpRange) + " / " + r.xteRange);
    // All five texts are written for each row, so no value is left over from the row before.
    WriteSetting(Setting::WaypointAlarmStatus, r.wpStatus);
    WriteSetting(Setting::WaypointAlarmRange, r.wpRange);
    WriteSetting(Setting::XTEAlarmStatus, r.xteStatus);
    WriteSetting(Setting::XTEAlarmRange, r.xteRange);
    WriteSetting(Setting::PredictorAlarmStatus, r.predictor);
    // The three states are switched on by hand so that the load has something to clear; otherwise
    // the checks at the end of the loop would prove nothing.
    Alarms::S().settings.ArrivalRaised = kTrue;
    Alarms::S().settings.XTERaised = kTrue;
    Alarms::S().settings.XTEAlerting = kTrue;
    Alarms::LoadAlarmSettings();
    const auto a = Alarms::GetAlarmSettings();
    EXPECT_EQ(a.WaypointAlarmStatus, r.wpOn);
    // The arrival limit may be negative: "-0.5" loads as -0.5, and only zero or unreadable text
    // falls back to 0.5. The cross-track limit must be positive, so "-0.2" and " 0" both give 0.3.
    EXPECT_FLOAT_EQ(a.WaypointAlarmRange, r.wpRangeNm);
    EXPECT_FLOAT_EQ(Alarms::GetWaypointAlarmRange(), r.wpRangeNm);
    EXPECT_EQ(a.XTEAlarmStatus, r.xteOn);
    EXPECT_FLOAT_EQ(a.XTEAlarmRange, r.xteRangeNm);
    EXPECT_EQ(Alarms::GetPredictorAlarmStatus(), r.predictorOn);
    EXPECT_EQ(a.ArrivalRaised, kFalse);
    EXPECT_EQ(a.XTERaised, kFalse);
    EXPECT_EQ(a.XTEAlerting, kFalse);
  }
}

TEST_F(AlarmsTest, SavedSettingsReadBackEqual) {
  // Null texts mark the row whose stored digits are not compared; it checks the round trip alone.
  // The other rows show the stored form: a leading space for a positive number, the minus sign in
  // its place for a negative one.
  struct Row {
    float wp, xte;
    const char* wpText;
    const char* xteText;
  } rows[] = {{0.5F, 0.3F, " 0.5", " 0.3"}, {-0.5F, 0.3F, "-0.5", " 0.3"}, {1.0F / 3, 0.123456789F, nullptr, nullptr}};
  for (const Row& r : rows) {
    Alarms::AlarmSettingsRecord saved;
    saved.WaypointAlarmStatus = kFalse;
    saved.WaypointAlarmRange = r.wp;
    saved.XTEAlarmStatus = kTrue;
    saved.XTEAlarmRange = r.xte;
    saved.PredictorAlarmStatus = kTrue;
    Alarms::SaveAlarmSettings(saved);
    if (r.wpText) {
      EXPECT_EQ(ReadSetting(Setting::WaypointAlarmRange), r.wpText);
      EXPECT_EQ(ReadSetting(Setting::XTEAlarmRange), r.xteText);
    }
    EXPECT_EQ(ReadSetting(Setting::WaypointAlarmStatus), "False");
    EXPECT_EQ(ReadSetting(Setting::PredictorAlarmStatus), "True");
    // The settings in memory are wiped, so the values compared below can only have come from the
    // store.
    Alarms::S().settings = {};
    Alarms::LoadAlarmSettings();
    const auto a = Alarms::GetAlarmSettings();
    EXPECT_EQ(a.WaypointAlarmStatus, kFalse);
    // The comparison is exact, not approximate: the stored text has to carry enough digits to give
    // back the same float, even for 1/3.
    EXPECT_EQ(a.WaypointAlarmRange, r.wp);
    EXPECT_EQ(a.XTEAlarmStatus, kTrue);
    EXPECT_EQ(a.XTEAlarmRange, r.xte);
    EXPECT_EQ(a.PredictorAlarmStatus, kTrue);
  }
}

TEST_F(AlarmsTest, OptionsPageSaveResetsTheStatesAndLeavesTheWindowsUp) {
  // 0.4 NM is inside the 0.5 zone and 0.6 NM is beyond the cross-track limit, so both windows are
  // up before the page is saved.
  target.Range = 0.4;
  Alarms::CheckArrivalAlarm(target);
  OffTrack(0.6, "0.600 NM");
  Alarms::CheckXTEAlarm(target);
  ASSERT_TRUE(WPShown());
  ASSERT_TRUE(XTEShown());
  // The options page works on its own settings type, filled from the current values. The test
  // changes one field and saves the whole page, as the page would.
  AlarmSettings page = VesselOptionServices::GetAlarmSettings();
  EXPECT_TRUE(page.waypointAlarm);
  EXPECT_FLOAT_EQ(page.xteRange, 0.5F);
  page.xteRange = 0.8F;
  VesselOptionServices::SaveAlarmSettings(page);
  const auto a = Alarms::GetAlarmSettings();
  EXPECT_EQ(a.ArrivalRaised, kFalse);
  EXPECT_EQ(a.XTERaised, kFalse);
  EXPECT_EQ(a.XTEAlerting, kFalse);
  EXPECT_FLOAT_EQ(a.XTEAlarmRange, 0.8F);
  EXPECT_TRUE(WPShown());
  EXPECT_TRUE(XTEShown());
  // Going off line clears the states and unloads both windows.
  Alarms::S().settings.XTERaised = kTrue;
  // The save above has already cleared this state, so it was raised again by hand to show that the
  // mode change clears it too.
  int16_t noRedraw = kTrue;
  SetVesselMode(0, noRedraw);
  EXPECT_EQ(Alarms::S().settings.XTERaised, kFalse);
  EXPECT_EQ(WP(), nullptr);
  EXPECT_EQ(XTE(), nullptr);
}

// ---- arrival

TEST_F(AlarmsTest, PerpendicularIsPassedAtNinetyDegreesEitherWayRound) {
  // What counts is the angle between bearing and leg course, taken the short way round. 271
  // against 0 is 89 degrees, not passed; 10 against 350 is 20, not passed; 350 against 100 is 110,
  // passed.
  struct Row {
    double bearing, leg;
    bool passed;
  } rows[] = {{0, 0, false}, {89.9, 0, false}, {90, 0, true}, {270, 0, true}, {271, 0, false},
              {10, 350, false}, {170, 350, true}, {350, 100, true}, {180, 0, true}};
  for (const Row& r : rows) {
    target.Bearing = r.bearing;
    target.LegCourse = r.leg;
    EXPECT_EQ(Alarms::TestPerpendicularPassed(target), r.passed) << r.bearing << " " << r.leg;
    // The result is also stored in the target, so the call changes its argument.
    EXPECT_EQ(target.PerpendicularPassed, ToVb(r.passed));
  }
}

TEST_F(AlarmsTest, ArrivalRaisesWithTheRightLines) {
  // The message quotes the limit, not the distance: at 0.1 NM it still says 0.50NM, and in
  // kilometres 0.5 x 1.852 gives 0.93Km. At 2.0 NM with bearing 120 the zone is far off, but the
  // perpendicular is passed and raises the alarm alone. Only a route point with a next point
  // offers to go on; the others offer to de-activate.
  struct Row {
    int16_t kind;
    bool next;
    double range, bearing;
    int16_t distanceUnit;
    const char* message;
  } rows[] = {
      {kWaypoint, false, 0.5, 0, 0, "You are now within 0.50NM of WP007.\r\nDo you wish to de-activate this waypoint."},
      {kWaypoint, false, 0.5, 0, 2, "You are now within 0.93Km of WP007.\r\nDo you wish to de-activate this waypoint."},
      {kRoutePoint, true, 2.0, 120, 0,
       "You have passed the perpendicular for WP007.\r\nDo you wish to activate the next waypoint in this route."},
      {kRoutePoint, false, 0.1, 0, 0,
       "You are now within 0.50NM of WP007.\r\nDo you wish to de-activate this waypoint."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    // The row before leaves its question unanswered, so alarm and beep count are cleared before
    // the next one starts.
    Alarms::ClearVesselAlarms();
    beeps->Clear();
    // The units are read, changed in one field and written back, which leaves the other units as
    // they were.
    Units::UnitsRecord units = Units::GetUnits();
    units.distance = r.distanceUnit;
    Units::SetUnits(units);
    target.Kind = r.kind;
    hasNext = r.next;
    target.Range = 0.6;
    target.Bearing = 0;
    Alarms::CheckArrivalAlarm(target);  // outside: nothing
    EXPECT_FALSE(WPShown());
    target.Range = r.range;
    target.Bearing = r.bearing;
    Alarms::CheckArrivalAlarm(target);
    ASSERT_TRUE(WPShown());
    EXPECT_EQ(WP()->Message(), r.message);
    EXPECT_EQ(WP()->windowTitle(), "Waypoint Arrival");
    EXPECT_EQ(Alarms::S().settings.ArrivalRaised, kTrue);
    // Unanswered: the beep and the window again on every update.
    Alarms::CheckArrivalAlarm(target);
    EXPECT_EQ(beeps->Count(), 2);
  }
}

TEST_F(AlarmsTest, AnswersAreCarriedOutOnTheNextUpdate) {
  // Yes leaves the target armed and makes one call, which depends on the kind and on whether a
  // next point exists. No makes no call and disarms the target.
  struct Row {
    int16_t kind;
    bool next;
    const char* button;
    const char* call;  // "" none
    VbBool armed;
  } rows[] = {
      {kRoutePoint, true, "ComYes", "ActivateNextRoutePoint", kTrue},
      {kRoutePoint, true, "ComNo", "", kFalse},
      {kRoutePoint, false, "ComYes", "DeactivateRoute(0)", kTrue},
      {kRoutePoint, false, "ComNo", "", kFalse},
      {kWaypoint, false, "ComYes", "DeactivateWaypoint(0)", kTrue},
      {kWaypoint, false, "ComNo", "", kFalse},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.kind) + r.button + std::to_string(r.next));
    calls.clear();
    target.Kind = r.kind;
    target.OriginName = "WP006";
    // The same target serves all rows, and a No in the row before has disarmed it.
    target.ArrivalAlarmArmed = kTrue;
    hasNext = r.next;
    target.Range = 0.2;
    Alarms::CheckArrivalAlarm(target);
    Press(WP(), r.button);
    EXPECT_FALSE(WPShown());
    EXPECT_TRUE(calls.empty());  // nothing before the next update
    // The range is still 0.2, inside the zone, yet this check only carries out the answer: it
    // unloads the window and clears the state without raising the question again.
    Alarms::CheckArrivalAlarm(target);
    EXPECT_EQ(calls, r.call[0] ? std::vector<std::string>{r.call} : std::vector<std::string>{});
    EXPECT_EQ(target.ArrivalAlarmArmed, r.armed);
    // At the last point of a route the point reached becomes the origin, WP007 in place of WP006,
    // whichever button was pressed. In the other cases the origin stays.
    EXPECT_EQ(target.OriginName, r.kind == kRoutePoint && !r.next ? "WP007" : "WP006");
    EXPECT_EQ(Alarms::S().settings.ArrivalRaised, kFalse);
    EXPECT_EQ(WP(), nullptr);
  }
}

TEST_F(AlarmsTest, NoSilencesTheTargetForGoodAndTheNextTargetIsArmedAgain) {
  target.Range = 0.2;
  Alarms::CheckArrivalAlarm(target);
  Press(WP(), "ComNo");
  // This check takes up the No and disarms the target; the beeps are cleared after it so that the
  // zero below covers only the later approach.
  Alarms::CheckArrivalAlarm(target);
  beeps->Clear();
  target.Range = 3;  // away and back
  Alarms::CheckArrivalAlarm(target);
  target.Range = 0.1;
  Alarms::CheckArrivalAlarm(target);
  EXPECT_EQ(beeps->Count(), 0);
  EXPECT_EQ(WP(), nullptr);
  // The next target, set through the vessel, is armed again.
  ActiveWaypointRecord next = target;
  next.Name = "WP008";
  // The copy is disarmed explicitly, so the armed flag read back below can only come from
  // SetActiveWaypoint.
  next.ArrivalAlarmArmed = kFalse;
  SetActiveWaypoint(next);
  ActiveWaypointRecord armed = GetActiveWaypoint();
  EXPECT_EQ(armed.ArrivalAlarmArmed, kTrue);
  armed.Range = 0.1;
  Alarms::CheckArrivalAlarm(armed);
  EXPECT_EQ(beeps->Count(), 1);
}

TEST_F(AlarmsTest, LeavingTheZoneTakesAnUnansweredQuestionAway) {
  target.Range = 0.2;
  Alarms::CheckArrivalAlarm(target);
  ASSERT_TRUE(WPShown());
  target.Range = 0.8;
  Alarms::CheckArrivalAlarm(target);
  // Leaving the zone unloads the window without disarming the target, unlike the answer No, so
  // coming back to 0.3 NM asks again.
  EXPECT_EQ(WP(), nullptr);
  EXPECT_EQ(Alarms::S().settings.ArrivalRaised, kFalse);
  target.Range = 0.3;
  Alarms::CheckArrivalAlarm(target);
  EXPECT_TRUE(WPShown());
}

TEST_F(AlarmsTest, AutomaticAdvanceAndTheTargetsThatRaiseNone) {
  // With automatic advance a route moves on inside the zone, silently.
  autoAdvance = true;
  hasNext = true;
  target.Kind = kRoutePoint;
  target.Range = 0.6;
  Alarms::CheckArrivalAlarm(target);
  EXPECT_TRUE(calls.empty());
  target.Range = 0.5;
  Alarms::CheckArrivalAlarm(target);
  // One call, no beep and no window: the advance replaces the question as long as there is a next
  // point.
  EXPECT_EQ(calls, std::vector<std::string>{"ActivateNextRoutePoint"});
  EXPECT_EQ(beeps->Count(), 0);
  EXPECT_EQ(WP(), nullptr);
  // At the last point the question comes.
  hasNext = false;
  Alarms::CheckArrivalAlarm(target);
  ASSERT_TRUE(WPShown());
  EXPECT_NE(WP()->Message().find("Do you wish to de-activate this waypoint."), std::string::npos);
  Alarms::ClearVesselAlarms();
  beeps->Clear();
  // The arrival alarm switched off stops the advance too.
  hasNext = true;
  calls.clear();
  // The target is still at 0.5 NM with a next point and automatic advance on, so the switch alone
  // makes the difference here.
  Alarms::S().settings.WaypointAlarmStatus = kFalse;
  Alarms::CheckArrivalAlarm(target);
  EXPECT_TRUE(calls.empty());
  // The man-overboard target is never armed.
  Alarms::S().settings.WaypointAlarmStatus = kTrue;
  target.Kind = kManOverboard;
  target.ArrivalAlarmArmed = kFalse;
  // The range could not be smaller, so it is the disarmed flag that keeps the alarm quiet.
  target.Range = 0;
  Alarms::CheckArrivalAlarm(target);
  EXPECT_EQ(beeps->Count(), 0);
  EXPECT_EQ(WP(), nullptr);
}

// ---- cross-track

TEST_F(AlarmsTest, CrossTrackAlarmRaisesRepeatsAcknowledgesAndResets) {
  // The rows are one continuous run without a reset between them: each starts from the state the
  // row before left, and the beep count adds up. Raised lasts for the whole excursion, while
  // alerting ends with OK.
  struct Step {
    double x;
    const char* press;  // OK before the update
    bool shown;
    int beeps;  // in all so far
    VbBool raised, alerting;
  } steps[] = {
      {0.49, nullptr, false, 0, kFalse, kFalse},
      {0.5, nullptr, true, 1, kTrue, kTrue},     // raised at x = L
      {0.7, nullptr, true, 2, kTrue, kTrue},     // once per update until OK
      {0.7, "ComOK", false, 2, kTrue, kFalse},   // OK: silent
      {0.9, nullptr, false, 2, kTrue, kFalse},   // still off track: silent
      {0.3, nullptr, false, 2, kFalse, kFalse},  // below once: reset
      {0.6, nullptr, true, 3, kTrue, kTrue},     // the next excursion raises again
      {0.2, nullptr, false, 3, kFalse, kFalse},  // back below while alerting
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    // OK is pressed before the check, since the check is what takes up the answer and stops the
    // beep.
    if (s.press) Press(XTE(), s.press);
    OffTrack(s.x, "x");
    Alarms::CheckXTEAlarm(target);
    EXPECT_EQ(XTEShown(), s.shown);
    EXPECT_EQ(beeps->Count(), s.beeps);
    EXPECT_EQ(Alarms::S().settings.XTERaised, s.raised);
    EXPECT_EQ(Alarms::S().settings.XTEAlerting, s.alerting);
  }
}

TEST_F(AlarmsTest, CrossTrackMessageFollowsTheUnitButNeverTheMoment) {
  // The number comes from the console's values in NM, so a comma locale or
  // kilometres in the label change the text alone.
  struct Row {
    // The 0.49 row shows which value decides: its label reads 0,907 Km, more than 0.5 as a bare
    // number, but the distance in NM is below the limit and nothing is raised.
    double x;
    const char* text;
    bool raised;
  } rows[] = {{0.5, "0.500 NM", true}, {0.5, "0,926 Km", true}, {0.49, "0,907 Km", false}, {0.6, "1.111 Km", true}};
  for (const Row& r : rows) {
    Alarms::ClearVesselAlarms();
    OffTrack(r.x, r.text);
    Alarms::CheckXTEAlarm(target);
    EXPECT_EQ(XTEShown(), r.raised) << r.text;
    if (r.raised) {
      EXPECT_EQ(XTE()->Message(), std::string("You are ") + r.text + " off track.");
    }
  }
  // The last row raises the alarm, so its window is still there to be asked for its title.
  EXPECT_EQ(XTE()->windowTitle(), "XTE Alarm");
}

TEST_F(AlarmsTest, TheZeroLengthLegRaisesNoCrossTrackAlarm) {
  // The man-overboard mark: the leg starts at the target.
  target.Kind = kManOverboard;
  // Both coordinates of the leg start are set to the target's, which makes the length zero; 0.8 NM
  // off track would otherwise be past the limit.
  target.LegStartLongitude = target.Position.wgs84.lon;
  target.LegStartLatitude = target.Position.wgs84.lat;
  OffTrack(0.8, "0.800 NM");
  Alarms::CheckXTEAlarm(target);
  EXPECT_EQ(beeps->Count(), 0);
  EXPECT_EQ(XTE(), nullptr);
  // Switched off: nothing either.
  target.LegStartLatitude = 0;
  // The leg has its length back, so the zero-length rule no longer applies and the switch is what
  // is tested.
  Alarms::S().settings.XTEAlarmStatus = kFalse;
  Alarms::CheckXTEAlarm(target);
  EXPECT_EQ(beeps->Count(), 0);
}

// ---- modal dialogs

TEST_F(AlarmsTest, WithAModalDialogUpOnlyTheShowIsSkipped) {
  // The scripted prompter reports a modal dialog without opening one. The flags are raised and
  // each alarm beeps once; just the windows stay away.
  Prompter().SetModalUp(true);
  target.Range = 0.2;
  Alarms::CheckArrivalAlarm(target);
  OffTrack(0.7, "0.700 NM");
  Alarms::CheckXTEAlarm(target);
  EXPECT_EQ(beeps->Count(), 2);
  EXPECT_EQ(Alarms::S().settings.ArrivalRaised, kTrue);
  EXPECT_EQ(Alarms::S().settings.XTEAlerting, kTrue);
  EXPECT_FALSE(WPShown());
  EXPECT_FALSE(XTEShown());
  Prompter().SetModalUp(false);
  // Both alarms are still unanswered, so the ordinary repeat brings the windows up: two more beeps
  // make four.
  Alarms::CheckArrivalAlarm(target);
  Alarms::CheckXTEAlarm(target);
  EXPECT_EQ(beeps->Count(), 4);
  ASSERT_TRUE(WPShown());
  ASSERT_TRUE(XTEShown());
  // The windows: no close box, the answer buttons, pictures for a look by eye.
  for (Platform::AlarmWindow* w : {static_cast<Platform::AlarmWindow*>(WP()), static_cast<Platform::AlarmWindow*>(XTE())}) {
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(w->LabMsg()->wordWrap());
  }
  EXPECT_TRUE(WP()->ButtonNamed("ComYes")->isDefault());
  EXPECT_NE(WP()->ButtonNamed("ComNo"), nullptr);
  EXPECT_TRUE(XTE()->ButtonNamed("ComOK")->isDefault());
  const QString shots = QCoreApplication::applicationDirPath() + "/../shots";
  // Saving a picture does not create its folder, so the folder has to be there first.
  QDir().mkpath(shots);
  EXPECT_TRUE(WP()->grab().save(shots + "/alarm_waypoint_arrival.png"));
  EXPECT_TRUE(XTE()->grab().save(shots + "/alarm_xte.png"));
}

}  // namespace
