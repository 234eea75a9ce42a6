// The anchor alarm and man overboard with the relay they share: the anchor
// check as a table of states against the distance, an excursion update by
// update, deleting and going off line, the man-overboard command with the
// scripted prompter and a recording log, the relay rule when both alarms
// meet, a relay that cannot be reached, and an end-to-end run through the
// real libonewire.so on its record relay.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "outside/onewire/binding/onewire_binding.h"
#include "outside/onewire/relay.h"
#include "platform/beep.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/frm_alarm.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/vessel/vessel_update.h"
#include "vessel_env.h"

namespace {

using namespace Vessel;
using V = std::vector<std::string>;

// One minute of latitude is a nautical mile on the chart engine's sphere.
constexpr double kArcSecondsPerNM = 60.0;

// The vessel is moved along a meridian around an anchor point at 0, 0, and after each check the
// tests read the flags, the window, the beeps and the commands a recording relay has noted. An
// anchor alarm needs its start, then the click that fixes the radius, and only then do checks
// measure against it. Man overboard is raised and cleared by one toggle command, where clearing
// asks first. Both alarms switch the same relay, so several tests combine them and watch who still
// holds it on. The last test swaps the recorder for the library, which writes to a file.
class AnchorMobTest : public VesselTest::VesselEnv {
 protected:
  void SetUp() override {
    VesselEnv::SetUp();
    Alarms::Reset();
    Alarms::Install();
    Comm::Reset();
    beeps = std::make_shared<Platform::RecordingBeep>();
    Platform::SetBeepSink(beeps);
    // The test holds the same recorder that the alarms use. It can read the calls, and it can set
    // the status, error and switch result that the relay will report.
    relay = std::make_shared<OneWire::RecordingRelay>();
    OneWire::SetRelay(relay);
    Alarms::H().LogWarning = [this](const std::string& text) { warnings.push_back(text); };
    VesselUpdate::H().AddLogEntry = [this](int16_t kind) { logKinds.push_back(kind); };
    // A DR vessel at 0, 0.
    int16_t noRedraw = kTrue;
    Vessel::SetVesselMode(kDeadReckoning, noRedraw);
    MoveVessel(0);
    // Whatever the mode change recorded is dropped, so a test counts only its own calls.
    calls.clear();
  }
  void TearDown() override {
    // The alarms are reset while the recorders are still in place, so anything the reset switches
    // or sounds ends there.
    Alarms::Reset();
    OneWire::SetRelay(nullptr);
    Platform::SetBeepSink(nullptr);
    VesselUpdate::Reset();
    Comm::Reset();
    VesselEnv::TearDown();
  }

  // The vessel `nm` north of the anchor point.
  static void MoveVessel(double nm) { Vessel::S().vessel.Position.wgs84 = {0, nm * kArcSecondsPerNM}; }
  // Gives the distance as the navigation code computes it. Radii are compared with this figure and
  // not with the nominal miles, which may differ in the last digits.
  static double DistanceTo(double nm) {
    double course = 0, distance = 0;
    RLGC::CourseDistance(false, {0, 0}, {0, nm * kArcSecondsPerNM}, course, distance);
    return distance;
  }
  // An anchor alarm at the vessel (at 0, 0) whose radius the click fixed `nm` north.
  static void AnchorHere(double nm) {
    // The start takes the anchor point from the vessel, so the vessel has to be at 0, 0 before it.
    // Tests move the vessel away only after this helper.
    MoveVessel(0);
    Alarms::StartAnchorAlarm();
    CursorRecord click;
    click.wgs84 = {0, nm * kArcSecondsPerNM};
    Alarms::SetAnchorRadius(click);
  }
  static void Check() { Alarms::CheckAnchorAlarm(Vessel::S().vessel.Position); }
  // Null while no window is loaded; asking does not create one.
  static Alarms::FrmAlarmAnchor* Window() { return Alarms::S().alarmAnchor.Peek(); }
  static bool WindowShown() { return Window() && Window()->isVisible(); }
  // Needs a loaded window, so it may only follow a check that raised the alarm. The click leaves
  // the answer for the next check.
  static void PressOK() { Window()->ButtonNamed("ComOK")->click(); }
  static const Alarms::AnchorAlarmRecord& Anchor() { return Alarms::S().anchor; }
  // The relay calls since the last look.
  V RelayCalls() {
    V out = relay->calls;
    relay->calls.clear();
    return out;
  }
  // Man overboard raised from the vessel where it is, no autopilot question.
  void RaiseManOverboard() {
    // The condition must be off when this is called, since the same command asks for confirmation
    // when it is on.
    Alarms::ToggleManOverboard();
    ASSERT_EQ(Alarms::S().manOverboard.Active, kTrue);
  }
  void ClearManOverboard() {
    // The answer has to be queued before the command runs, because the confirmation is asked
    // inside it.
    Prompter().QueueMsgBox(Platform::Mb::Yes);
    Alarms::ToggleManOverboard();
    ASSERT_EQ(Alarms::S().manOverboard.Active, kFalse);
  }

  // Message boxes under a caption, and error reports.
  int Asked(const std::string& title) {
    int n = 0;
    for (const auto& r : Prompter().Records()) n += r.title == title;
    return n;
  }
  int ErrorBoxes() {
    int n = 0;
    // Searching from position 0 and expecting 0 tests whether the text begins with these words.
    for (const auto& r : Prompter().Records()) n += r.text.rfind("Error in", 0) == 0;
    return n;
  }

  std::shared_ptr<Platform::RecordingBeep> beeps;
  std::shared_ptr<OneWire::RecordingRelay> relay;
  std::vector<std::string> warnings;
  std::vector<int16_t> logKinds;
};

// ---- the anchor alarm

TEST_F(AnchorMobTest, CheckTableOfStatesAgainstTheDistance) {
  // The starts stand for pairs of flags: Armed has neither, Alerting has raised and alerting,
  // Acknowledged has raised alone. On the circle they part ways: an alerting alarm ends
  // completely, while an acknowledged one stays raised until the vessel is strictly inside.
  enum Start { Armed, Alerting, Acknowledged };
  enum Where { Outside, OnCircle, Inside };
  // Each check asks the relay for its status and switches only on a difference. While alerting,
  // status 0 leads to ON and status 1 to nothing more; without a demand, status 1 leads to OFF. An
  // alerting row with status 0 therefore switches the relay on again.
  struct Row {
    Start start;
    Where where;
    const char* tag;  // the window's Tag while alerting
    int16_t status;   // the relay when the check starts
    VbBool raised, alerting;
    int beeps;
    bool shown;
    V relayCalls;
  } rows[] = {
      {Armed, Outside, "", 0, kTrue, kTrue, 1, true, {"STATUS", "ON"}},
      {Armed, Outside, "", 1, kTrue, kTrue, 1, true, {"STATUS"}},
      {Armed, OnCircle, "", 0, kFalse, kFalse, 0, false, {"STATUS"}},
      {Armed, Inside, "", 0, kFalse, kFalse, 0, false, {"STATUS"}},
      {Alerting, Outside, "", 1, kTrue, kTrue, 1, true, {"STATUS"}},
      {Alerting, Outside, "", 0, kTrue, kTrue, 1, true, {"STATUS", "ON"}},
      {Alerting, Outside, "OK", 1, kTrue, kFalse, 0, false, {"STATUS", "OFF"}},
      {Alerting, OnCircle, "", 1, kFalse, kFalse, 0, false, {"STATUS", "OFF"}},
      {Alerting, Inside, "", 1, kFalse, kFalse, 0, false, {"STATUS", "OFF"}},
      {Acknowledged, Outside, "", 1, kTrue, kFalse, 0, false, {"STATUS", "OFF"}},
      {Acknowledged, OnCircle, "", 0, kTrue, kFalse, 0, false, {"STATUS"}},
      {Acknowledged, Inside, "", 0, kFalse, kFalse, 0, false, {"STATUS"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "start " << r.start << " where " << r.where << " tag '" << r.tag
                                    << "' status " << r.status);
    Alarms::Reset();
    // The hook is set again because the reset comes first in each row.
    Alarms::H().LogWarning = [this](const std::string& text) { warnings.push_back(text); };
    AnchorHere(0.5);
    // d = R exactly: the radius is the distance the check measures.
    Alarms::S().anchor.Radius = DistanceTo(0.5);
    Alarms::AnchorAlarmRecord& a = Alarms::S().anchor;
    // The start state is written straight into the record, so each row tests a single check and
    // not the way that led to it.
    a.Raised = ToVb(r.start != Armed);
    a.Alerting = ToVb(r.start == Alerting);
    // The answer travels in the window's Tag: "OK" is what the check takes as pressed, an empty
    // Tag as still unanswered.
    if (r.start == Alerting) Alarms::S().alarmAnchor.Get().SetTag(r.tag);
    MoveVessel(r.where == Outside ? 0.6 : r.where == OnCircle ? 0.5 : 0.4);
    relay->status = r.status;
    // Calls and beeps are cleared last, so the expected values belong to the one check that
    // follows.
    relay->calls.clear();
    beeps->Clear();
    Check();
    EXPECT_EQ(a.Raised, r.raised);
    EXPECT_EQ(a.Alerting, r.alerting);
    EXPECT_EQ(beeps->Count(), r.beeps);
    EXPECT_EQ(WindowShown(), r.shown);
    if (r.start == Alerting && !r.alerting) {
      // Ending the alert must unload the window, not just hide it, so that no old Tag is left for
      // the next excursion.
      EXPECT_FALSE(Alarms::S().alarmAnchor.IsLoaded());
    }
    EXPECT_EQ(RelayCalls(), r.relayCalls);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AnchorMobTest, AnExcursionAlarmsEveryUpdateUntilOKThenWaitsUntilStrictlyInside) {
  AnchorHere(0.5);
  EXPECT_EQ(Anchor().Set, kTrue);
  EXPECT_DOUBLE_EQ(Anchor().Radius, DistanceTo(0.5));
  MoveVessel(0.7);
  // The count equals the number of checks, one beep for each update spent outside.
  for (int i = 1; i <= 3; ++i) {
    Check();
    EXPECT_EQ(beeps->Count(), i);
    ASSERT_TRUE(WindowShown());
  }
  EXPECT_EQ(Window()->windowTitle().toStdString(), "Anchor Alarm");
  EXPECT_EQ(Window()->Message(), "You have moved outside the area of your anchor alarm");
  EXPECT_EQ(relay->status, 1);
  // The close box is no answer: the window comes back with a beep.
  Window()->close();
  EXPECT_FALSE(WindowShown());
  Check();
  EXPECT_EQ(beeps->Count(), 4);
  EXPECT_TRUE(WindowShown());
  // OK: silence and the relay off at the next update, still outside.
  PressOK();
  // The press alone changes neither window nor relay; this check reads it, unloads the window and
  // switches off.
  Check();
  EXPECT_FALSE(Alarms::S().alarmAnchor.IsLoaded());
  EXPECT_EQ(relay->status, 0);
  Check();
  MoveVessel(0.5);
  // The radius is set from the same measurement that the check makes, so the vessel is exactly on
  // the circle and not a rounding error to one side.
  Alarms::S().anchor.Radius = DistanceTo(0.5);
  Check();
  MoveVessel(0.7);
  Check();
  // Four is still the count from before the OK, so it covers four silent checks: the one that took
  // the answer, one more outside, one on the circle and one outside again.
  EXPECT_EQ(beeps->Count(), 4) << "on the circle does not re-arm";
  // Strictly inside once: the next excursion alarms again.
  MoveVessel(0.2);
  // Being inside clears the raised flag, which is what lets the next excursion sound.
  Check();
  MoveVessel(0.7);
  Check();
  EXPECT_EQ(beeps->Count(), 5);
  EXPECT_TRUE(WindowShown());
}

TEST_F(AnchorMobTest, TheCheckWaitsForTheClickThatFixesTheRadius) {
  MoveVessel(0);
  Alarms::StartAnchorAlarm();
  EXPECT_EQ(Anchor().Set, kTrue);
  // No chart: no pixels to measure ten display pixels by.
  EXPECT_EQ(Anchor().Radius, 0.0);
  CursorRecord pointer;
  pointer.wgs84 = {0, 0.3 * kArcSecondsPerNM};
  // Dragging changes the radius but does not start the watch: the vessel goes 2 NM out, far beyond
  // 0.3, and the check stays idle.
  Alarms::DragAnchorRadius(pointer);
  EXPECT_DOUBLE_EQ(Anchor().Radius, DistanceTo(0.3));
  MoveVessel(2);
  Check();
  EXPECT_EQ(beeps->Count(), 0);
  // The relay is not even asked for its status before the radius is fixed.
  EXPECT_TRUE(relay->calls.empty());
  Alarms::SetAnchorRadius(pointer);
  Check();
  EXPECT_EQ(beeps->Count(), 1);
}

TEST_F(AnchorMobTest, DeletingOrGoingOffLineWhileAlertingClosesTheWindowAndDropsTheRelay) {
  for (const bool offLine : {false, true}) {
    SCOPED_TRACE(offLine ? "off line" : "delete");
    int16_t noRedraw = kTrue;
    // Each pass needs an active vessel again, whichever way the pass before ended.
    Vessel::SetVesselMode(kDeadReckoning, noRedraw);
    AnchorHere(0.5);
    MoveVessel(1);
    Check();
    ASSERT_TRUE(WindowShown());
    ASSERT_EQ(relay->status, 1);
    // Clearing the calls here leaves only those of the closing: the status is found to be 1, so
    // one OFF follows.
    relay->calls.clear();
    if (offLine)
      Vessel::SetVesselMode(kOffLine, noRedraw);
    else
      Alarms::ClearAnchorAlarm();
    EXPECT_EQ(Anchor().Set, kFalse);
    EXPECT_EQ(Anchor().Radius, 0.0);
    EXPECT_FALSE(Alarms::S().alarmAnchor.IsLoaded());
    EXPECT_EQ(RelayCalls(), (V{"STATUS", "OFF"}));
    // With the alarm gone the check has nothing to measure, so the one beep of the excursion stays
    // the only one although the vessel is still 1 NM away.
    Check();
    EXPECT_EQ(beeps->Count(), 1);
    beeps->Clear();
  }
}

TEST_F(AnchorMobTest, WithAModalDialogUpTheAlarmBeepsAndSwitchesWithoutItsWindow) {
  AnchorHere(0.5);
  MoveVessel(1);
  Prompter().SetModalUp(true);
  Check();
  EXPECT_EQ(beeps->Count(), 1);
  EXPECT_EQ(relay->status, 1);
  EXPECT_FALSE(WindowShown());
  Prompter().SetModalUp(false);
  // The alarm is still unanswered, so the next update shows the window that the dialog held back.
  Check();
  EXPECT_TRUE(WindowShown());
}

// ---- man overboard

TEST_F(AnchorMobTest, ManOverboardMarksTheSpotSteersBackAndClearsOnConfirmation) {
  // Positions are in arc seconds, longitude first: -5400 is 1.5 degrees west and 180000 is 50
  // degrees north.
  Vessel::S().vessel.Position.wgs84 = {-5400, 180000};
  // A route was being followed.
  ActiveWaypointRecord routePoint;
  routePoint.Name = "R1.WP003";
  routePoint.Kind = kRoutePoint;
  Vessel::SetActiveWaypoint(routePoint);
  RaiseManOverboard();
  const ActiveWaypointRecord t = Vessel::GetActiveWaypoint();
  EXPECT_EQ(t.Name, "MOB");
  EXPECT_EQ(t.OriginName, "000");
  EXPECT_EQ(t.Kind, kManOverboard);
  EXPECT_EQ(t.Position.wgs84.lon, -5400);
  EXPECT_EQ(t.Position.wgs84.lat, 180000);
  // The leg starts at the mark itself, and such a leg has no length, which keeps the cross-track
  // alarm quiet. The disarmed flag below does the same for the arrival alarm.
  EXPECT_EQ(t.LegStartLongitude, -5400);
  EXPECT_EQ(t.LegStartLatitude, 180000);
  EXPECT_EQ(t.ArrivalRadius, 0.0F);
  EXPECT_EQ(t.ArrivalAlarmArmed, kFalse);
  EXPECT_EQ(Count("DeactivateRoute(0)"), 1u);
  EXPECT_EQ(Count("DeactivateWaypoint(0)"), 1u);
  // Raising writes log entry 6 and clearing writes 7, so the list also shows that neither is
  // logged twice.
  EXPECT_EQ(logKinds, (std::vector<int16_t>{6}));
  EXPECT_EQ(RelayCalls(), (V{"STATUS", "ON"}));
  EXPECT_EQ(Asked("Man Overboard"), 0);

  // Each console update: "MAN OVERBOARD" in panel 1, one beep, the flash flips.
  Vessel::S().vessel.Position.wgs84 = {-5400, 180060};
  for (int i = 1; i <= 3; ++i) {
    Vessel::ShowActiveWaypointConsole();
    EXPECT_EQ(beeps->Count(), i);
    // The flash starts off and flips once per console update, so it is on after an odd number of
    // them.
    EXPECT_EQ(Alarms::S().ManOverboardFlash, i % 2 ? kTrue : kFalse);
  }
  EXPECT_EQ(Count("Panel(1)=MAN OVERBOARD"), 3u);

  // Asking to clear: No keeps it, Yes clears it.
  Prompter().QueueMsgBox(Platform::Mb::No);
  Alarms::ToggleManOverboard();
  EXPECT_EQ(Alarms::S().manOverboard.Active, kTrue);
  const Platform::PromptRecord& asked = Prompter().Last();
  EXPECT_EQ(asked.text, "Confirm clearing of Man overboard condition");
  EXPECT_EQ(asked.title, "Man Overboard");
  EXPECT_EQ(asked.flags, Platform::Mb::YesNo | Platform::Mb::Question);
  ClearManOverboard();
  EXPECT_EQ(Vessel::GetActiveWaypointKind(), kNoTarget);
  EXPECT_EQ(logKinds, (std::vector<int16_t>{6, 7}));
  // The redraw comes last, once the condition is off, so the mark does not stay on the chart.
  EXPECT_EQ(calls.back(), "RedrawChartView");
  EXPECT_EQ(Count("Panel(1)="), 1u);
  // These are all the calls since the raising: the console updates and the declined question left
  // the relay alone.
  EXPECT_EQ(RelayCalls(), (V{"STATUS", "OFF"}));
}

TEST_F(AnchorMobTest, DecliningTheAutopilotQuestionStillRaisesItAndTurnsTheOutputOff) {
  Comm::S().settings.AutopilotActive = -1;
  // The No answers the autopilot question and not the alarm itself: the output goes from -1 to 0,
  // and the mark is still set.
  Prompter().QueueMsgBox(Platform::Mb::No);
  RaiseManOverboard();
  EXPECT_EQ(Asked("Quorvel"), 1);
  EXPECT_EQ(Comm::S().settings.AutopilotActive, 0);
  EXPECT_EQ(Vessel::GetActiveWaypoint().Name, "MOB");
}

TEST_F(AnchorMobTest, WithoutAnActiveVesselTheUserIsToldAndNothingIsLogged) {
  int16_t noRedraw = kTrue;
  Vessel::SetVesselMode(kOffLine, noRedraw);
  Alarms::ToggleManOverboard();
  EXPECT_EQ(Alarms::S().manOverboard.Active, kFalse);
  EXPECT_TRUE(logKinds.empty());
  ASSERT_EQ(Asked("Man Overboard"), 1);
  EXPECT_EQ(Prompter().Last().text, "There is no active vessel, so no man overboard position can be marked.");
  // The refusal comes before anything is switched; even the status is not asked.
  EXPECT_TRUE(relay->calls.empty());
}

TEST_F(AnchorMobTest, GoingOffLineKeepsTheConditionAndStopsTheFlash) {
  RaiseManOverboard();
  // One update turns the flash on, so that its end can be seen when the vessel goes off line.
  Vessel::ShowActiveWaypointConsole();
  ASSERT_EQ(Alarms::S().ManOverboardFlash, kTrue);
  relay->calls.clear();
  int16_t noRedraw = kTrue;
  Vessel::SetVesselMode(kOffLine, noRedraw);
  EXPECT_EQ(Alarms::S().manOverboard.Active, kTrue);
  EXPECT_EQ(Alarms::S().ManOverboardFlash, kFalse);
  // Man overboard outlasts the vessel and still demands the relay, so it stays on without a single
  // call.
  EXPECT_EQ(relay->status, 1);
  EXPECT_TRUE(relay->calls.empty());
}

// ---- the shared relay

TEST_F(AnchorMobTest, TheRelayIsOnWhileEitherAlarmDemandsIt) {
  // Each way round: the anchor alarm acknowledged or deleted, man overboard
  // cleared, in both orders.
  enum Step { AnchorOK, AnchorDelete, MobClear };
  const std::vector<std::vector<Step>> orders = {
      {AnchorOK, MobClear}, {MobClear, AnchorOK}, {AnchorDelete, MobClear}, {MobClear, AnchorDelete}};
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::Message() << order[0] << " then " << order[1]);
    Alarms::Reset();
    // The relay recorder is not part of the alarms' state, so its status is put back by hand for
    // each order.
    relay->status = 0;
    AnchorHere(0.5);
    MoveVessel(1);
    Check();
    RaiseManOverboard();
    ASSERT_EQ(relay->status, 1);
    for (size_t i = 0; i < order.size(); ++i) {
      // After the first step the other alarm still holds the relay, so 1 is expected; only the
      // last step may bring it to 0.
      const bool last = i + 1 == order.size();
      switch (order[i]) {
        case AnchorOK:
          PressOK();
          Check();
          break;
        case AnchorDelete: Alarms::ClearAnchorAlarm(); break;
        case MobClear: ClearManOverboard(); break;
      }
      // Still outside: the anchor check of the next update keeps to the rule too.
      Check();
      EXPECT_EQ(relay->status, last ? 0 : 1) << "after step " << i;
    }
  }
}

TEST_F(AnchorMobTest, ARelayThatCannotBeReachedNeverSilencesAnAlarmAndIsShownOnce) {
  // The rows fail at different points: reaching the library (an error number), asking the status
  // (-1), and switching (a result other than 0).
  struct Row {
    const char* what;
    int error;
    int16_t status;
    int16_t switchResult;
  } rows[] = {{"library missing", 48, 0, 0}, {"unusable", 0, -1, 0}, {"switch fails", 0, 0, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Alarms::Reset();
    Alarms::H().LogWarning = [this](const std::string& text) { warnings.push_back(text); };
    warnings.clear();
    calls.clear();
    beeps->Clear();
    relay->error = r.error;
    relay->status = r.status;
    relay->switchResult = r.switchResult;
    AnchorHere(0.5);
    MoveVessel(1);
    for (int i = 0; i < 3; ++i) Check();
    EXPECT_EQ(beeps->Count(), 3);
    EXPECT_TRUE(WindowShown());
    // Man overboard meets the same broken relay. It must still set its target, and it adds no
    // second warning to the one from the anchor checks.
    RaiseManOverboard();
    EXPECT_EQ(Vessel::GetActiveWaypoint().Name, "MOB");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("The alarm relay is not working (", 0), 0u) << warnings[0];
    EXPECT_EQ(Count("Panel(1)=" + warnings[0]), 1u);
    // The failure goes to the log and to panel 1, not to a message box that would wait for an
    // answer in the middle of an alarm.
    EXPECT_EQ(ErrorBoxes(), 0);
    // Once the relay works again a new failure is shown again.
    relay->error = 0;
    relay->status = 0;
    relay->switchResult = 0;
    // One check that gets through ends the silence about failures, so the error set after it is
    // reported as the second warning.
    Check();
    relay->error = 48;
    Check();
    EXPECT_EQ(warnings.size(), 2u);
    relay->error = 0;
    // The relay works again by now, and the condition is taken back so that the next row can raise
    // it anew.
    ClearManOverboard();
    Prompter().Clear();
  }
}

TEST_F(AnchorMobTest, ThroughTheRealLibraryAnExcursionWritesOnAndAfterOKOff) {
  // The recording relay is taken away, so the setting written below decides which relay the
  // library uses: one that writes each command to the file.
  OneWire::SetRelay(nullptr);
  const auto file = Home() / "relay.txt";
  Platform::Registry::WriteString(OneWire::kSettingPath, OneWire::kSettingKey, "record:" + file.string());
  AnchorHere(0.5);
  Check();
  MoveVessel(1);
  Check();
  Check();
  PressOK();
  Check();
  // The text after the assertion is evaluated only when it fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // Four checks give four STATUS lines. The first, at the anchor, finds 0 and does nothing; the
  // second, 1 NM out, finds 0 and sends ON; the third finds 1 and leaves it; the fourth, after OK,
  // finds 1 and sends OFF.
  EXPECT_EQ(Platform::Fs::ReadAll(file), "STATUS 0\nSTATUS 0\nON\nSTATUS 1\nSTATUS 1\nOFF\n");
}

}  // namespace
