// The worked values of the water track, the stream, the tide labels and the
// vessel bearings, and the course-to-steer command.
#include <gtest/gtest.h>

#include <cmath>

#include "vessel_env.h"
#include "velkar/vessel/vessel_bearings.h"

namespace {

using namespace Vessel;
using Platform::Mb::Result;

class VesselBearings : public VesselTest::VesselEnv {
 protected:
  void SetUp() override {
    VesselEnv::SetUp();
    Deviation::Reset();
  }
  void TearDown() override {
    Deviation::Reset();
    VesselEnv::TearDown();
  }
  void Unit(int16_t unit, float variation) {
    S().vessel.AngleUnit = unit;
    S().vessel.Variation = variation;
  }
};

TEST_F(VesselBearings, WorkedValues) {
  // Water track from ground track 090 at 6 knots and a stream 090 at 2 knots.
  float course = 90, speed = 6, set = 90, drift = 2;
  DeriveWaterTrack(course, speed, set, drift);
  EXPECT_NEAR(course, 90.0F, 1e-3);
  EXPECT_NEAR(speed, 4.0F, 1e-5);
  // Stream along the track at the ground speed: no water speed, course kept.
  course = 10, speed = 2, set = 10, drift = 2;
  DeriveWaterTrack(course, speed, set, drift);
  EXPECT_EQ(course, 10.0F);
  EXPECT_NEAR(speed, 0.0F, 1e-5);
  // The set is left in the bearing unit (magnetic, variation 4 W).
  Units::S().BearingUnits = 1;
  Unit(1, -4);
  course = 0, speed = 6, set = 90, drift = 2;
  DeriveWaterTrack(course, speed, set, drift);
  EXPECT_EQ(set, 94.0F);
  Units::S().BearingUnits = 0;

  // Direction: east 0 and north negative is 180; west is above 180.
  EXPECT_EQ(DirectionOf(-3, 0), 180.0F);
  EXPECT_EQ(DirectionOf(3, 0), 0.0F);
  EXPECT_NEAR(DirectionOf(0, -2), 270.0F, 1e-3);

  // Stream from equal ground and water tracks: drift 0, set 0 in true and
  // 356 with a magnetic vessel unit and variation -4.
  auto& v = S().vessel;
  v.CourseOverGround = 0, v.SpeedOverGround = 5, v.Course = 0, v.Speed = 5;
  int16_t fromDialog = kFalse;
  Unit(0, 0);
  Tides::SetTideSetDrift(123, 4);
  DeriveTideFromTracks(fromDialog);
  EXPECT_EQ(Tides::GetTideSet(), 0.0F);
  EXPECT_EQ(Tides::GetTideDrift(), 0.0F);
  Unit(1, -4);
  DeriveTideFromTracks(fromDialog);
  EXPECT_EQ(Tides::GetTideSet(), 356.0F);

  // Bearings in the vessel unit.
  struct Case {
    int16_t unit;
    float variation;
    float bearing;
    const char* shown;
  };
  Deviation::S().DeviationTable[0] = -2.4F;
  Deviation::S().DeviationTable[1] = -2.4F;
  const Case cases[] = {
      {1, -3.5F, 358.7F, "002"}, {2, 0.0F, 2.0F, "000"},   {0, 0, 359.5F, "000"},
      {0, 0, 0.5F, "000"},       {0, 0, 1.5F, "002"},      {0, 0, 45.0F, "045"},
      {1, 10.0F, 5.0F, "355"},   {3, 10.0F, 45.0F, "000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + " " + std::to_string(c.bearing));
    Unit(c.unit, c.variation);
    EXPECT_EQ(FormatVesselBearing(c.bearing), c.shown);
    EXPECT_EQ(ConvertVesselBearing(c.bearing), std::stof(c.shown));
  }
  Unit(1, 10);
  EXPECT_EQ(VesselBearingToTrue(355), 5.0F);
  Unit(0, 0);
  EXPECT_EQ(VesselBearingUnit(0), "\xB0T");
  EXPECT_EQ(VesselBearingUnit(1), "\xB0T ");
  Unit(2, 0);
  EXPECT_EQ(VesselBearingUnit(0), "\xB0" "C");
  Unit(5, 0);
  EXPECT_EQ(VesselBearingUnit(1), "");
  EXPECT_EQ(VesselBearingToTrue(100), 0.0F);
}

TEST_F(VesselBearings, TideStepShowsTheStreamAndTheDialogGroundTrack) {
  Tides::SetTideSetDrift(45.6F, 1.5F);
  auto& v = S().vessel;
  v.Mode = kGps;  // no entered water track: set and drift stay
  UpdateVesselTide();
  EXPECT_EQ(calls, (std::vector<std::string>{"LabTide(0)=046 \xB0T", "LabTide(1)=1.5 Kts"}));
  EXPECT_FLOAT_EQ(Tides::GetTideSet(), 45.6F);

  // In DR the dialog's ground track follows; "," is read as ".".
  auto& boxes = DialogBoxes();
  boxes.TxtCourse = "90";
  boxes.TxtSpeed = "6,0";
  boxes.TxtSet = "90";
  boxes.TxtDrift = "2";
  v.Mode = kDeadReckoning;
  UpdateVesselTide();
  EXPECT_EQ(boxes.TxtCOG, "090");
  EXPECT_EQ(boxes.TxtSOG, "8.0");
  EXPECT_EQ(boxes.TxtSpeed, "6.0");
  boxes.TxtDrift = "0";
  UpdateDialogGroundTrack();
  EXPECT_EQ(boxes.TxtSOG, "6.0");

  // GPS with an entered water track derives the stream from the tracks.
  v.Mode = kGps;
  S().GpsWaterTrackEntered = kTrue;
  v.CourseOverGround = 90, v.SpeedOverGround = 6, v.Course = 90, v.Speed = 4;
  UpdateVesselTide();
  EXPECT_EQ(Tides::GetTideSet(), 90.0F);
  EXPECT_NEAR(Tides::GetTideDrift(), 2.0F, 1e-5);

  // The dialog's GPS tab: stream into its boxes, not into the tide module.
  boxes.TxtCogGPS = "0";
  boxes.TxtSogGPS = "5";
  boxes.TxtCourseGPS = "0";
  boxes.TxtSpeedGPS = "3,5";
  int16_t fromDialog = kTrue;
  DeriveTideFromTracks(fromDialog);
  EXPECT_EQ(boxes.TxtSetGPS, "000");
  EXPECT_EQ(boxes.TxtDriftGPS, "1.5");
  EXPECT_EQ(Tides::GetTideSet(), 90.0F);
}

class CourseToSteer : public VesselBearings {
 protected:
  void SetUp() override {
    VesselBearings::SetUp();
    auto& v = S().vessel;
    v.Mode = kDeadReckoning;
    v.Speed = 6;
    Tides::SetTideSetDrift(90, 2);
    ActiveWaypointRecord target;
    target.Name = "WP007";
    target.Kind = kWaypoint;
    SetActiveWaypoint(target);
    SteerOn045();
    calls.clear();
  }
  // The console has worked out a bearing of 045 degrees true to the target.
  static void SteerOn045() {
    S().steering.Valid = true;
    S().target.Bearing = 45;
  }
};

TEST_F(CourseToSteer, WorkedExample) {
  Prompter().QueueMsgBox(Result::Yes);
  Prompter().QueueMsgBox(Result::OK);
  ShowCourseToSteer();
  const auto& asked = Prompter().Records();
  ASSERT_EQ(asked.size(), 2U);
  EXPECT_EQ(asked[0].text,
            "Do you wish to use these values:\r\n\r\nTide Set\t090 \xB0T\r\nTide Drift\t2.0 Kts\r\n"
            "Vessel Speed 6.0 Kts");
  EXPECT_EQ(asked[0].flags, Platform::Mb::YesNoCancel | Platform::Mb::Question);
  EXPECT_EQ(asked[0].title, "Quorvel");
  EXPECT_EQ(asked[1].text, "Course to steer:  031\xB0T ");
  EXPECT_EQ(asked[1].title, "Waypoint: WP007");
  EXPECT_EQ(asked[1].flags, Platform::Mb::Information);
}

TEST_F(CourseToSteer, ConditionsAndAnswers) {
  // No vessel: nothing at all.
  S().vessel.Mode = kGpsConnecting;
  ShowCourseToSteer();
  EXPECT_TRUE(Prompter().Records().empty());
  S().vessel.Mode = kGps;

  // No target.
  SetActiveWaypoint(ActiveWaypointRecord());
  Prompter().QueueMsgBox(Result::OK);
  ShowCourseToSteer();
  EXPECT_EQ(Prompter().Last().text, "There is no active waypoint.");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Exclamation);
  ActiveWaypointRecord target;
  target.Name = "WP007";
  target.Kind = kWaypoint;
  SetActiveWaypoint(target);
  SteerOn045();

  // Zero speed: the warning, the dialog on the GPS tab, a speed entered, OK.
  Prompter().Clear();
  calls.clear();
  S().vessel.Speed = 0;
  dialogAction = [] {
    S().vessel.Speed = 6;
    return true;
  };
  Prompter().QueueMsgBox(Result::OK);
  Prompter().QueueMsgBox(Result::OK);
  ShowCourseToSteer();
  ASSERT_EQ(Prompter().Records().size(), 2U);
  EXPECT_EQ(Prompter().Records()[0].text, "Cannot calculate course to steer without a vessel speed.");
  EXPECT_EQ(Prompter().Records()[1].text, "Course to steer:  031\xB0T ");
  EXPECT_EQ(calls, std::vector<std::string>{"ShowVesselProperties(2)"});

  // Zero speed and OK without a speed: stop after the dialog.
  Prompter().Clear();
  S().vessel.Speed = 0;
  dialogAction = [] { return true; };
  Prompter().QueueMsgBox(Result::OK);
  ShowCourseToSteer();
  EXPECT_EQ(Prompter().Records().size(), 1U);

  // No, then the dialog cancelled (DR tab in DR mode): nothing more.
  Prompter().Clear();
  calls.clear();
  S().vessel.Mode = kDeadReckoning;
  S().vessel.Speed = 6;
  dialogAction = [] { return false; };
  Prompter().QueueMsgBox(Result::No);
  ShowCourseToSteer();
  EXPECT_EQ(Prompter().Records().size(), 1U);
  EXPECT_EQ(calls, std::vector<std::string>{"ShowVesselProperties(1)"});

  // Cancel: nothing more, no dialog.
  Prompter().Clear();
  calls.clear();
  Prompter().QueueMsgBox(Result::Cancel);
  ShowCourseToSteer();
  EXPECT_EQ(Prompter().Records().size(), 1U);
  EXPECT_TRUE(calls.empty());

  // A cross stream as fast as the vessel: the course cannot be made.
  Prompter().Clear();
  Tides::SetTideSetDrift(135, 6);
  Prompter().QueueMsgBox(Result::Yes);
  Prompter().QueueMsgBox(Result::OK);
  ShowCourseToSteer();
  EXPECT_EQ(Prompter().Last().text, "Cannot make this course");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Information);
}

}  // namespace
