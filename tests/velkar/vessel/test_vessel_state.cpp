// The vessel's start-up load, its mode switch, its steering target and the
// GPS event acknowledgement.
#include <gtest/gtest.h>

#include "vessel_env.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/navcalc/nav_env.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/ports/ports_hooks.h"

namespace {

using namespace Vessel;
using Registry::WriteSetting;
namespace Setting = Registry::Setting;

// Fixture for the tests of the vessel's own state. They change the record S().vessel through the
// module's functions, then compare its fields with expected values. The neighbouring modules'
// calls arrive as text in the environment's `calls` list, which is how order and arguments are
// checked. A test that looks at a second action clears `calls` first, or the earlier entries would
// be counted again.
class VesselState : public VesselTest::VesselEnv {};

TEST_F(VesselState, LoadVesselSettingsFromDefaults) {
  // Set before the load, because the load copies it into the vessel's AngleUnit, checked below as
  // 2.
  Units::S().BearingUnits = 2;
  LoadVesselSettings();
  const OwnVesselRecord& v = S().vessel;
  EXPECT_EQ(v.Mode, 0);
  EXPECT_EQ(v.Name, "Kestavo");
  EXPECT_EQ(v.NameDisplay, kFalse);
  EXPECT_EQ(v.TrackColour, 10);
  EXPECT_EQ(v.TrackLineStyle, 2);
  EXPECT_EQ(v.Predictor.Enabled, kFalse);
  EXPECT_FLOAT_EQ(v.Predictor.Minutes, 5.0F);
  EXPECT_EQ(v.TrackDisplay, kTrue);
  EXPECT_EQ(v.TrackMode, kTrue);
  EXPECT_EQ(v.TrackTimeMode, kTrue);
  EXPECT_FLOAT_EQ(v.TrackTimeInterval, 5.0F);
  EXPECT_EQ(v.TrackCourseMode, kTrue);
  EXPECT_FLOAT_EQ(v.TrackCourseChange, 10.0F);
  EXPECT_EQ(v.TrackDistanceMode, kFalse);
  EXPECT_FLOAT_EQ(v.TrackDistance, 5.0F);
  EXPECT_EQ(v.AngleUnit, 2);
  // The load leaves -1, a value no compass heading can have, so it can't be mistaken for north at
  // 0.
  EXPECT_EQ(v.Heading, -1);
  EXPECT_EQ(GetAutoscrollTime(), 0.0F);
}

// Flags compare the exact text, and each falls to its own side when the text doesn't match. The
// predictor is on only for "True", so "true" gives 0; the name is hidden only for "False", so
// "false" gives -1.
TEST_F(VesselState, LoadVesselSettingsReadsEachSettingByItsRule) {
  struct Row {
    Registry::SettingIndex index;
    std::string stored;
    // A function, not a value: the table is built before any row is loaded, so the field must be
    // read after LoadVesselSettings. Returning double lets flags, integers and floats share one
    // comparison.
    std::function<double()> field;
    double expected;
  };
  const auto& v = S().vessel;
  // Whole numbers round halves to even, so 2.5 gives 2 and 3.5 gives 4. Text without a number
  // counts as 0, while 99999, too large for a 16-bit integer, gives the default colour 10. Numbers
  // with a fraction are read up to the first text that doesn't fit, so " 12.25 minutes" gives
  // 12.25. A predictor time within its bounds isn't rounded: 1.5 stays 1.5.
  const std::vector<Row> rows = {
      {Setting::VesselPredictor, "true", [&] { return v.Predictor.Enabled; }, 0},
      {Setting::VesselPredictor, "True", [&] { return v.Predictor.Enabled; }, -1},
      {Setting::VesselNameDisplay, "false", [&] { return v.NameDisplay; }, -1},
      {Setting::VesselNameDisplay, "", [&] { return v.NameDisplay; }, -1},
      {Setting::VesselNameDisplay, "False", [&] { return v.NameDisplay; }, 0},
      {Setting::VesselTrackMode, "TRUE", [&] { return v.TrackMode; }, 0},
      {Setting::VesselTrackDistanceMode, "True", [&] { return v.TrackDistanceMode; }, -1},
      {Setting::VesselTrackColour, " 12", [&] { return v.TrackColour; }, 12},
      {Setting::VesselTrackColour, "2.5", [&] { return v.TrackColour; }, 2},
      {Setting::VesselTrackColour, "3.5", [&] { return v.TrackColour; }, 4},
      {Setting::VesselTrackColour, "red", [&] { return v.TrackColour; }, 0},
      {Setting::VesselTrackColour, "99999", [&] { return v.TrackColour; }, 10},
      {Setting::VesselTrackLineStyle, " 4", [&] { return v.TrackLineStyle; }, 4},
      {Setting::VesselTrackTimeInterval, " 7.5", [&] { return v.TrackTimeInterval; }, 7.5},
      {Setting::VesselPredictorTime, " 12.25 minutes", [&] { return v.Predictor.Minutes; }, 12.25},
      // The dialog's bounds, whole minutes 1 to 1440: beyond them the default.
      {Setting::VesselPredictorTime, "1440", [&] { return v.Predictor.Minutes; }, 1440},
      {Setting::VesselPredictorTime, "1.5", [&] { return v.Predictor.Minutes; }, 1.5},
      {Setting::VesselPredictorTime, "1440.6", [&] { return v.Predictor.Minutes; }, 5},
      {Setting::VesselPredictorTime, "0.5", [&] { return v.Predictor.Minutes; }, 5},
      {Setting::VesselPredictorTime, "-10", [&] { return v.Predictor.Minutes; }, 5},
      {Setting::VesselPredictorTime, "99999", [&] { return v.Predictor.Minutes; }, 5},
      {Setting::VesselPredictorTime, "soon", [&] { return v.Predictor.Minutes; }, 5},
      {Setting::VesselTrackDistance, "0.5", [&] { return v.TrackDistance; }, 0.5},
      {Setting::AutoscrollTime, " 3", [&] { return GetAutoscrollTime(); }, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.index) + " '" + row.stored + "'");
    // Clears what the previous row wrote, so that no row depends on the order of the table.
    Registry::Reset();
    WriteSetting(row.index, row.stored);
    LoadVesselSettings();
    // Float fields are compared here as doubles, so a new row needs a value that binary holds
    // exactly, such as 0.5 or 12.25. With 0.1 the widened float would differ from the double and
    // the row would fail.
    EXPECT_DOUBLE_EQ(row.field(), row.expected);
  }
  WriteSetting(Setting::VesselName, "Sea Spray");
  LoadVesselSettings();
  EXPECT_EQ(S().vessel.Name, "Sea Spray");
}

TEST_F(VesselState, StartUpLoadsTheVesselAndTheFileStampThroughTheModuleHooks) {
  WriteSetting(Setting::VesselName, "Aurora");
  MainModules::H().LoadVesselSettings();
  MainModules::H().SetFileDataStamp("2026-01-01T12:00:00.250Z");
  EXPECT_EQ(S().vessel.Name, "Aurora");
  EXPECT_EQ(S().PositionFileStamp, "2026-01-01T12:00:00.250Z");
}

TEST_F(VesselState, SetAutoscrollTimeStoresTheNumberWithALeadingBlank) {
  SetAutoscrollTime(5.0F);
  // The shortest form of the number is stored, without a trailing ".0", and the load at the end of
  // the test reads the blank and the number back.
  EXPECT_EQ(Registry::ReadSetting(Setting::AutoscrollTime), " 5");
  SetAutoscrollTime(0.1F);
  EXPECT_EQ(Registry::ReadSetting(Setting::AutoscrollTime), " 0.1");
  LoadVesselSettings();
  EXPECT_FLOAT_EQ(GetAutoscrollTime(), 0.1F);
}

// Puts an active DR vessel at a position with a DR base.
void PlaceActiveVessel() {
  auto& v = S().vessel;
  v.Mode = kDeadReckoning;
  v.TrackMode = kTrue;
  // Longitude comes first, then latitude, both in seconds of arc: 182704 / 3600 is about 50.75
  // degrees north and -4635 / 3600 about 1.29 degrees west.
  v.Position.wgs84 = {-4635.0, 182704.0};
  v.Course = 45;
  v.Speed = 6;
  // Different from course 45 and speed 6, and not zero, so a test can tell which pair was kept,
  // copied or cleared.
  v.CourseOverGround = 50;
  v.SpeedOverGround = 7;
  v.DRBaseLongitude = -4000;
  v.DRBaseLatitude = 182000;
  v.DRBaseTime = 3600;
  v.FixTime = 0.5;
  v.FixDate = 46000;
}

TEST_F(VesselState, ModeZeroReleasesEverythingInOrderThenRedraws) {
  PlaceActiveVessel();
  Tides::SetTideSetDrift(90, 2);
  int16_t noRedraw = kFalse;
  SetVesselMode(kOffLine, noRedraw);
  // The whole list is compared, so an added, dropped or moved call fails the test. The 0 passed to
  // DeactivateRoute is the no-redraw flag handed on; with kTrue it becomes -1.
  const std::vector<std::string> expected = {
      "DeactivateRoute(0)", "DeactivateWaypoint(0)", "ClearVesselAlarms", "ClearVectors",
      "AddTrackPoint", "LabVessel(0)=N/A", "LabVessel(1)=N/A", "LabVessel(4)=N/A",
      "LabVessel(5)=N/A", "LabVessel(2)=N/A", "LabVessel(3)=N/A", "LabCursor(2)=N/A",
      "LabCursor(3)=N/A", "GenLabel(49)=Off Line/0", "GenLabel(50)=/-1", "Panel(2)=", "Panel(1)=",
      "DefaultPointer", "RedrawChartView"};
  EXPECT_EQ(calls, expected);
  // The track point has to be added before the position is cleared: it holds latitude 182704,
  // while the record afterwards holds 0.
  ASSERT_EQ(trackPoints.size(), 1U);
  EXPECT_EQ(trackPoints[0].lat, 182704.0);  // the last point is where the vessel stood
  const auto& v = S().vessel;
  EXPECT_EQ(v.Mode, 0);
  EXPECT_EQ(v.Position.wgs84.lat, 0.0);
  EXPECT_EQ(v.Position.wgs84.lon, 0.0);
  EXPECT_EQ(v.Course, 0.0);
  EXPECT_EQ(v.Speed, 0.0);
  EXPECT_EQ(v.CourseOverGround, 0.0);
  EXPECT_EQ(v.SpeedOverGround, 0.0);
  EXPECT_EQ(v.DRBaseLatitude, 0.0);
  EXPECT_EQ(v.DRBaseLongitude, 0.0);
  EXPECT_EQ(v.DRBaseTime, 0.0F);
  EXPECT_EQ(v.FixTime, 0.0);
  EXPECT_EQ(v.FixDate, 0.0);
  EXPECT_EQ(Tides::GetTideSet(), 0.0F);
  EXPECT_EQ(Tides::GetTideDrift(), 0.0F);
}

TEST_F(VesselState, ModeZeroWhenOffLineKeepsThePositionAndHonoursNoRedraw) {
  PlaceActiveVessel();
  // Mode 3 decides what is kept: without an active vessel there is no track point, and position,
  // ground course and DR base stay. Alarms, vectors and tide are cleared all the same.
  S().vessel.Mode = kGpsConnecting;  // not an active vessel
  Tides::SetTideSetDrift(90, 2);
  int16_t noRedraw = kTrue;
  SetVesselMode(kOffLine, noRedraw);
  EXPECT_EQ(calls.front(), "DeactivateRoute(-1)");
  EXPECT_EQ(Count("AddTrackPoint"), 0U);
  EXPECT_EQ(Count("RedrawChartView"), 0U);
  EXPECT_EQ(Count("ClearVesselAlarms"), 1U);
  EXPECT_EQ(Count("ClearVectors"), 1U);
  const auto& v = S().vessel;
  EXPECT_EQ(v.Mode, 0);
  EXPECT_EQ(v.Position.wgs84.lat, 182704.0);
  EXPECT_EQ(v.CourseOverGround, 50.0);
  EXPECT_EQ(v.DRBaseLatitude, 182000.0);
  EXPECT_EQ(v.DRBaseTime, 3600.0F);
  EXPECT_EQ(Tides::GetTideDrift(), 0.0F);

  // Track recording off: an active vessel going off line adds no point.
  calls.clear();
  // Needed again because the first switch left the mode at 0. The track point depends on both an
  // active mode and TrackMode, but clearing the position depends on the active mode alone.
  PlaceActiveVessel();
  S().vessel.TrackMode = kFalse;
  SetVesselMode(kOffLine, noRedraw);
  EXPECT_EQ(Count("AddTrackPoint"), 0U);
  EXPECT_EQ(S().vessel.Position.wgs84.lat, 0.0);
}

TEST_F(VesselState, OtherModesShowTheirStatusTexts) {
  struct Case {
    int16_t mode;
    std::vector<std::string> calls;
    int16_t resultMode;
  };
  // The rows run in order on one vessel, so each starts from the mode the row before left. Modes 3
  // and 4 are stored without any display call; 6 and -1 are ignored and leave the mode as it was.
  const std::vector<Case> cases = {
      {1, {"GenLabel(49)=DR/1", "Panel(2)="}, 1},
      {2, {"GenLabel(49)=RAW GPS/2"}, 2},
      {3, {}, 3},
      {4, {}, 4},
      {5, {"GenLabel(49)=FILE DR/1", "Panel(2)="}, 5},
      {6, {}, 4},   // unchanged from the previous row
      {-1, {}, 4},
  };
  int16_t noRedraw = kFalse;
  S().vessel.Mode = kOffLine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    calls.clear();
    // The row for mode 5 leaves 5 behind, so 4 is put back here; the row for -1 then finds the
    // same 4.
    if (c.mode == 6) S().vessel.Mode = 4;
    SetVesselMode(c.mode, noRedraw);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(GetVesselMode(), c.resultMode);
  }
}

TEST_F(VesselState, GpsModeShowsDifferentialFromTheLatestFix) {
  // One second after the sentence's 12:35:19, as GGA gives a time of day but no date. The 2 after
  // the longitude is its quality field, meaning a differential fix, which turns the label from RAW
  // GPS/2 to DIFF GPS/10.
  Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(12, 35, 20), QTimeZone::utc()));
  GpsFix::ParseGGA("$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,");
  GpsFix::GpsFixRecord fix;
  GpsFix::GetGPSFix(fix);
  ASSERT_EQ(fix.Status, 1) << "the GGA sentence gave no fix";
  int16_t noRedraw = kFalse;
  SetVesselMode(kGps, noRedraw);
  EXPECT_EQ(calls, std::vector<std::string>{"GenLabel(49)=DIFF GPS/10"});
}

TEST_F(VesselState, ActiveVesselModes) {
  // Indexed by mode: 1, 2, 4 and 5 are active, while off line, connecting and the unknown 6 are
  // not. The service must give the same answer as a bool.
  const VbBool expected[] = {0, -1, -1, 0, -1, -1, 0};
  for (int m = 0; m <= 6; ++m) {
    S().vessel.Mode = m;
    EXPECT_EQ(IsVesselActive(), expected[m]) << m;
    EXPECT_EQ(VesselServices::IsVesselActive(), expected[m] != 0) << m;
  }
}

TEST_F(VesselState, SetActiveWaypointArmsWaypointsAndClearsTheConsoleForNone) {
  ActiveWaypointRecord target;
  target.Name = "WP007";
  target.Kind = kRoutePoint;
  target.ArrivalRadius = 0.5F;
  SetActiveWaypoint(target);
  // The test never sets this flag on the target: SetActiveWaypoint derives it from the kind, so a
  // route point is armed and a man overboard isn't.
  EXPECT_EQ(GetActiveWaypoint().ArrivalAlarmArmed, kTrue);
  EXPECT_EQ(GetActiveWaypointKind(), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"FrameConsole(3)=Active Waypoint", "LabWP(0)=WP007",
                                             "ShowWaypointConsole"}));
  SetArrivalRadius(0.2F);
  EXPECT_FLOAT_EQ(GetActiveWaypoint().ArrivalRadius, 0.2F);

  target.Kind = kManOverboard;
  target.Name = "MOB";
  SetActiveWaypoint(target);
  EXPECT_EQ(GetActiveWaypoint().ArrivalAlarmArmed, kFalse);

  calls.clear();
  // A default record has kind 0, which means no target: all eleven labels, 0 to 10, must go to N/A
  // once each before the console is repainted.
  SetActiveWaypoint(ActiveWaypointRecord());
  EXPECT_EQ(calls.front(), "FrameConsole(3)=No Active Waypoint");
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(Count("LabWP(" + std::to_string(i) + ")=N/A"), 1U) << i;
  EXPECT_EQ(calls.back(), "Repaint(3)");
  EXPECT_EQ(GetActiveWaypointKind(), 0);
}

TEST_F(VesselState, AcknowledgeGPSAlarm) {
  struct Case {
    int16_t pending;
    VbBool acknowledgedBefore;
    int16_t result;
    VbBool acknowledgedAfter;
    int16_t pendingAfter;
  };
  // Event 1 is the only one that returns 1, and it sets the acknowledged flag. Event 2 clears the
  // flag and returns 0, and with nothing pending the flag keeps either value. The pending event
  // ends at 0 in each case.
  const Case cases[] = {
      {0, kFalse, 0, kFalse, 0},
      {0, kTrue, 0, kTrue, 0},
      {1, kFalse, 1, kTrue, 0},
      {2, kTrue, 0, kFalse, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    S().PendingGPSEvent = c.pending;
    S().GPSLossAcknowledged = c.acknowledgedBefore;
    EXPECT_EQ(AcknowledgeGPSAlarm(), c.result);
    EXPECT_EQ(S().GPSLossAcknowledged, c.acknowledgedAfter);
    EXPECT_EQ(S().PendingGPSEvent, c.pendingAfter);
  }
}

TEST_F(VesselState, ResetVesselTideByMode) {
  for (int16_t mode : {0, 1, 2, 5}) {
    SCOPED_TRACE(mode);
    calls.clear();
    Tides::SetTideSetDrift(90, 2);
    auto& v = S().vessel;
    v.Mode = mode;
    v.Course = 45;
    v.Speed = 6;
    v.CourseOverGround = 60;
    v.SpeedOverGround = 7;
    NavCalc::ResetVesselTide();  // the tide options' call, through the installed hook
    EXPECT_EQ(Tides::GetTideDrift(), 0.0F);
    // Without tide, movement over the ground equals movement through the water, so the two DR
    // modes take over course 45 and speed 6. The other modes keep their ground values of 60 and 7.
    const bool dr = mode == 1 || mode == 5;
    EXPECT_EQ(v.CourseOverGround, dr ? 45.0 : 60.0);
    EXPECT_EQ(v.SpeedOverGround, dr ? 6.0 : 7.0);
    EXPECT_EQ(Count("ShowVesselConsole"), mode == 0 ? 0U : 1U);
  }
}

}  // namespace

namespace {

// Same environment under its own name, for checks that go through the hooks other modules call.
class VesselInstall : public VesselTest::VesselEnv {};

TEST_F(VesselInstall, NeighboursReachTheVesselThroughTheirHooks) {
  // The GPS stop sets off line through the ports' hook, keeping no-redraw.
  S().vessel.Mode = Vessel::kGps;
  // The hook takes a bool, while the vessel uses -1 for true, hence the -1 that DeactivateRoute
  // receives below.
  PortsHooks::H().SetVesselMode(0, true);
  EXPECT_EQ(PortsHooks::H().GetVesselMode(), 0);
  EXPECT_EQ(Count("DeactivateRoute(-1)"), 1U);
  EXPECT_EQ(Count("RedrawChartView"), 0U);
  // The chart view and the course to steer read the vessel's own values.
  S().vessel.AngleUnit = 1;
  S().vessel.Variation = -3.5F;
  // The variation is subtracted and the result wrapped at 360, then given in whole degrees: 358.7
  // + 3.5 = 362.2, which is 2.2 and comes out as 2.
  EXPECT_EQ(NavCalc::ConvertVesselBearing(358.7), 2.0);
  S().VesselCentring = Vessel::kTrue;
  EXPECT_TRUE(VesselViewServices::IsVesselCentring());
  S().vessel.TrackDisplay = Vessel::kTrue;
  EXPECT_EQ(VesselViewServices::GetTrackDisplay(), -1);
  S().vessel.Mode = Vessel::kFileDR;
  S().vessel.Position.wgs84 = {10, 20};
  EXPECT_TRUE(VesselServices::IsVesselActive());
  EXPECT_EQ(VesselServices::GetVesselPosition().wgs84.lat, 20);
}

}  // namespace
