// Track points by course change, time and distance, and the track segment.
#include <gtest/gtest.h>

#include "vessel_env.h"

namespace {

using namespace Vessel;

class VesselTracks : public VesselTest::VesselEnv {
 protected:
  void SetUp() override {
    VesselEnv::SetUp();
    LoadVesselSettings();  // recording on, time 5 min, course 10 degrees, distance off
    S().vessel.Mode = kDeadReckoning;
    S().vessel.Position.wgs84 = {-4635.0, 182704.0};
  }
  void At(int h, int m, int s, int ms = 0) {
    Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(h, m, s, ms), QTimeZone::utc()));
  }
};

TEST_F(VesselTracks, CourseChangeIsTheSmallestAngle) {
  struct Case {
    double from, to;
    float change;
    size_t points;  // at TrackCourseChange 10
  };
  const Case cases[] = {
      {359, 1, 2, 0},   {1, 359, 2, 0},  {350, 5, 15, 1},  {5, 350, 15, 1},
      {0, 10, 10, 0},   {0, 10.5, 10.5, 1}, {10, 200, 170, 1}, {0, 180, 180, 1},
      {90, 450, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    calls.clear();
    const float change = CourseChange(c.from, c.to);
    EXPECT_FLOAT_EQ(change, c.change);
    CheckTrackCourseChange(change);
    EXPECT_EQ(Count("AddTrackPoint"), c.points);
  }
  // Either flag off: no point whatever the change.
  calls.clear();
  S().vessel.TrackCourseMode = kFalse;
  CheckTrackCourseChange(90);
  S().vessel.TrackCourseMode = kTrue;
  S().vessel.TrackMode = kFalse;
  CheckTrackCourseChange(90);
  EXPECT_EQ(Count("AddTrackPoint"), 0U);
}

TEST_F(VesselTracks, TimeAndDistancePoints) {
  struct Case {
    const char* what;
    int h, m, s, ms;
    float interval;       // minutes
    VbBool distanceMode;
    double sog;           // knots
    float distance;       // NM between points
    int calls;            // updates, one a second from the time given
    size_t points;
  };
  const Case cases[] = {
      {"on the interval", 12, 5, 0, 0, 5.0F, kFalse, 0, 5, 1, 1},
      {"a second later", 12, 5, 1, 0, 5.0F, kFalse, 0, 5, 1, 0},
      {"timer rounds to the interval", 12, 4, 59, 600, 5.0F, kFalse, 0, 5, 1, 1},
      {"midnight", 0, 0, 0, 0, 5.0F, kFalse, 0, 5, 1, 1},
      {"interval rounds to 0 s, distance still runs", 12, 5, 0, 0, 0.004F, kTrue, 3600, 1, 1, 1},
      {"distance reached on the second update", 12, 5, 1, 0, 5.0F, kTrue, 1800, 1, 2, 1},
      {"distance off whatever the speed", 12, 5, 1, 0, 5.0F, kFalse, 36000, 1, 3, 0},
      {"time and distance in one call", 12, 5, 0, 0, 5.0F, kTrue, 3600, 1, 1, 2},
  };
  // Updates more often than once a second (a position arriving between
  // ticks): the second on the interval gives one time point, not one per update.
  {
    calls.clear();
    auto& v = S().vessel;
    v.TrackTimeInterval = 1.0F;
    v.TrackDistanceMode = kFalse;
    for (int ms : {0, 300, 600}) {
      At(12, 6, 0, ms);
      CheckTrackTimeDistance();
    }
    EXPECT_EQ(Count("AddTrackPoint"), 1U);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    S().TrackDistanceRun = 0;
    S().LastTrackTimeSecond = -1;  // each case a fresh run
    auto& v = S().vessel;
    v.TrackTimeInterval = c.interval;
    v.TrackDistanceMode = c.distanceMode;
    v.SpeedOverGround = c.sog;
    v.TrackDistance = c.distance;
    for (int i = 0; i < c.calls; ++i) {
      At(c.h, c.m, c.s, c.ms);
      Clock().AdvanceSeconds(i);
      CheckTrackTimeDistance();
    }
    EXPECT_EQ(Count("AddTrackPoint"), c.points);
  }
}

TEST_F(VesselTracks, DistanceRunRestartsAfterEachPoint) {
  auto& v = S().vessel;
  v.TrackTimeMode = kFalse;
  v.TrackDistanceMode = kTrue;
  v.TrackDistance = 1;
  v.SpeedOverGround = 1800;  // half a mile a second
  At(12, 0, 1);
  for (int i = 0; i < 5; ++i) CheckTrackTimeDistance();
  EXPECT_EQ(Count("AddTrackPoint"), 2U);
  EXPECT_FLOAT_EQ(S().TrackDistanceRun, 0.5F);
  v.TrackMode = kFalse;
  CheckTrackTimeDistance();
  EXPECT_FLOAT_EQ(S().TrackDistanceRun, 0.5F);
}

TEST_F(VesselTracks, SegmentStartsOnlyWhileRecording) {
  Prompter().QueueMsgBox(Platform::Mb::OK);  // a missing field model is told once
  S().vessel.Variation = 1.5F;
  const VbBool ok = StartVesselTrackSegment();
  EXPECT_EQ(Count("StartTrackSegment"), 1U);
  if (ok == 0) {
    EXPECT_FLOAT_EQ(S().vessel.Variation, 1.5F);  // kept when the model fails
  }
  calls.clear();
  S().vessel.TrackMode = kFalse;
  StartVesselTrackSegment();
  EXPECT_EQ(Count("StartTrackSegment"), 0U);
  EXPECT_EQ(GetTrackRecording(), 0);
  EXPECT_EQ(GetTrackDisplay(), -1);
  EXPECT_EQ(GetTrackColour(), 10);
  EXPECT_EQ(GetTrackLineStyle(), 2);
}

}  // namespace
