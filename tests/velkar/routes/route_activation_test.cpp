// Route activation and leg following: the vessel's target record built on
// activation and on each advance, the refusals, the autopilot question and
// the redraws.
#include <gtest/gtest.h>

#include "platform/prompter.h"
#include "velkar/ports/comm.h"
#include "velkar/routes/route_activation.h"
#include "route_chart_env.h"

namespace {

namespace Mb = Platform::Mb;

// Fixture for route activation, built on the chart environment that counts redraws. It loads a
// three-route table: one point, five points and none. A test sets the selected route and point,
// calls the activation functions, then reads back the active route numbers, the vessel's target
// record, the redraw count and the prompts recorded on the way.
class RouteActivationTest : public RouteTest::RouteChartEnv {
 protected:
  // The base set-up comes first because it resets the vessel. Run later, it would wipe the mode
  // and position set here.
  void SetUp() override {
    RouteChartEnv::SetUp();
    Comm::Reset();
    std::vector<PointRecord> points;
    for (int i = 1; i <= 5; ++i) {
      // Each point gets its own position, so a leg taken from the wrong point shows up: point 3 is
      // at latitude 36000 * 3 = 108000 and longitude -3600 * 3 = -10800.
      PointRecord p = Point("R2.WP" + std::to_string(i), i, 36000.0 * i, -3600.0 * i);
      // Stored negative, while the target is expected to hold the magnitude with the alarm armed:
      // point 3 has -0.75 here and an arrival radius of 0.75.
      p.AlarmRange = -0.25F * i;
      // Odd points carry the shift flag and even ones do not, so the step from point 3 to point 4
      // must change it from 1 to 0.
      p.HasShiftData = static_cast<int16_t>(i % 2);
      points.push_back(p);
    }
    // The vector counts from 0, so this renames point 5. The route table itself is indexed from 1,
    // as in RouteTable[2].Points[2].
    points[4].Name = "BUOY";
    SetTable({Route("R1", 1, {Point("x", 1, 0, 0)}, {}), Route("R2", 2, points, {}), Route("Empty", 3, {}, {})});
    Routes::S().RouteTable[2].Displayed = 0;
    Vessel::S().vessel.Mode = Vessel::kGps;
    // Longitude comes first here, unlike the latitude-first arguments of Point.
    Vessel::S().vessel.Position.wgs84 = GeoPosition{-1000.0, 18000.0};
  }
  void TearDown() override {
    Comm::Reset();
    RouteChartEnv::TearDown();
  }
  static Vessel::ActiveWaypointRecord Target() { return Vessel::GetActiveWaypoint(); }
};

// Starts in the middle of the route, at point 3, which leaves two advances (to 4 and 5) before the
// end is reached.
TEST_F(RouteActivationTest, TheFirstLegRunsFromTheVesselAndEachAdvanceFromThePointReached) {
  Routes::S().SelectedRoute = 2;
  Routes::S().SelectedRoutePoint = 3;
  Routes::ActivateRoute();
  EXPECT_EQ(Routes::S().ActiveRoute, 2);
  EXPECT_EQ(Routes::S().ActiveRoutePoint, 3);
  EXPECT_EQ(Routes::S().RouteTable[2].Displayed, -1);  // a hidden route is shown
  Vessel::ActiveWaypointRecord t = Target();
  EXPECT_EQ(t.Name, "WP3");
  // The first leg starts at the vessel and not at a route point, so no point name can stand here.
  EXPECT_EQ(t.OriginName, "000");
  EXPECT_EQ(t.Kind, Vessel::kRoutePoint);
  EXPECT_EQ(t.Position.wgs84.lat, 108000.0);
  EXPECT_EQ(t.HasShiftData, 1);
  EXPECT_EQ(t.LegStartLongitude, -1000.0);
  EXPECT_EQ(t.LegStartLatitude, 18000.0);
  EXPECT_FLOAT_EQ(t.LegStartVariation, 0.5F);  // the fake's value at the vessel
  EXPECT_FLOAT_EQ(t.ArrivalRadius, 0.75F);
  EXPECT_EQ(t.ArrivalAlarmArmed, Vessel::kTrue);
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(Routes::HasNextRoutePoint());

  Routes::ActivateNextRoutePoint();
  t = Target();
  EXPECT_EQ(Routes::S().ActiveRoutePoint, 4);
  EXPECT_EQ(t.Name, "WP4");
  EXPECT_EQ(t.OriginName, "WP3");
  EXPECT_EQ(t.LegStartLatitude, 108000.0);
  EXPECT_EQ(t.LegStartLongitude, -10800.0);
  // Both variations equal latitude / 36000: 18000 gives 0.5 at the vessel, 108000 gives 3.0 at
  // point 3. A value still taken at the vessel would fail here.
  EXPECT_FLOAT_EQ(t.LegStartVariation, 3.0F);
  EXPECT_EQ(t.HasShiftData, 0);
  EXPECT_EQ(redraws, 2);

  Routes::ActivateNextRoutePoint();
  EXPECT_EQ(Target().Name, "BUOY");  // no "." in the name
  EXPECT_EQ(Target().OriginName, "WP4");
  EXPECT_FALSE(Routes::HasNextRoutePoint());
  Routes::ActivateNextRoutePoint();  // the last point: no advance
  EXPECT_EQ(Routes::S().ActiveRoutePoint, 5);
  EXPECT_EQ(redraws, 3);
  EXPECT_TRUE(Prompter().Records().empty());

  // With true the target is cleared but nothing is redrawn. The call with false then redraws, even
  // though no route is active by that time.
  Routes::DeactivateRoute(true);
  EXPECT_EQ(Routes::S().ActiveRoute, 0);
  EXPECT_EQ(Target().Kind, Vessel::kNoTarget);
  EXPECT_EQ(redraws, 3);
  Routes::DeactivateRoute(false);
  EXPECT_EQ(redraws, 4);
}

TEST_F(RouteActivationTest, NoPointSelectedStartsAtPointOne) {
  Routes::S().SelectedRoute = 2;
  Routes::ActivateRoute();
  EXPECT_EQ(Routes::S().ActiveRoutePoint, 1);
  EXPECT_EQ(Target().Name, "WP1");
}

// Each refusal runs with the waypoint "Pier" as target and route 2 hidden, so an activation that
// did part of its work before refusing would be caught.
TEST_F(RouteActivationTest, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    int16_t route;
    int16_t mode;
    int16_t autopilot;
    int answer;           // to the autopilot question
    std::string message;  // "" when none is shown
  };
  // Each case breaks one condition and keeps the others good, so the message shown identifies the
  // check that refused.
  const std::vector<Case> cases = {
      {"no vessel", 2, Vessel::kOffLine, 0, 0, "You have no active vessel. Routes cannot be activated."},
      {"the autopilot question refused", 2, Vessel::kGps, -1, Mb::No,
       "Autopilot output is enabled.\r\nActivating a waypoint may cause a significant course change.\r\n"
       "Are you sure you wish to continue."},
      {"no route selected", 0, Vessel::kGps, 0, 0, "No route is selected. Select a route to activate it."},
      {"a route without points", 3, Vessel::kGps, 0, 0, "The route has no points. Add points before activating it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vessel::ActiveWaypointRecord waypoint;
    waypoint.Kind = Vessel::kWaypoint;
    waypoint.Name = "Pier";
    Vessel::SetActiveWaypoint(waypoint);
    Vessel::S().vessel.Mode = c.mode;
    Comm::S().settings.AutopilotActive = c.autopilot;
    Routes::S().SelectedRoute = c.route;
    Routes::S().RouteTable[2].Displayed = 0;
    Prompter().Clear();
    // An answer is queued just for the case that asks a question; 0 means no box with a choice is
    // expected.
    if (c.answer) Prompter().QueueMsgBox(c.answer);
    redraws = 0;
    Routes::ActivateRoute();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Routes::S().ActiveRoute, 0);
    EXPECT_EQ(Target().Name, "Pier");
    EXPECT_EQ(Routes::S().RouteTable[2].Displayed, 0);
    EXPECT_EQ(redraws, 0);
  }
  // A point off the globe (made in memory; the files refuse it) is not
  // steered to: 1e300 would give an infinite range and NaN times.
  Vessel::S().vessel.Mode = Vessel::kGps;
  Comm::S().settings.AutopilotActive = 0;
  Routes::S().SelectedRoute = 2;
  Routes::S().SelectedRoutePoint = 2;
  Routes::S().RouteTable[2].Points[2].Position.wgs84.lat = 1e300;
  Prompter().Clear();
  Routes::ActivateRoute();
  EXPECT_EQ(Messages(), std::vector<std::string>{"The point's position is impossible. It cannot be activated."});
  EXPECT_EQ(Routes::S().ActiveRoute, 0);
  // "Pier" is still the target from the last pass of the loop.
  EXPECT_EQ(Target().Name, "Pier");

  // Without a chart nothing is asked or done.
  Chart::S().rasterPath.clear();
  Prompter().Clear();
  // Being off line would normally bring up the "no active vessel" message. No prompt at all shows
  // that the missing chart is noticed before the vessel is looked at.
  Vessel::S().vessel.Mode = Vessel::kOffLine;
  Routes::S().SelectedRoute = 2;
  Routes::ActivateRoute();
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_EQ(Routes::S().ActiveRoute, 0);
}

TEST_F(RouteActivationTest, TheAdvanceAsksOnlyWhenItIsNotAutomatic) {
  Routes::S().SelectedRoute = 2;
  Routes::ActivateRoute();
  // Switched on after the activation, so that the question counted below comes from the advance
  // alone.
  Comm::S().settings.AutopilotActive = -1;
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::No);
  Routes::ActivateNextRoutePoint();
  EXPECT_EQ(Routes::S().ActiveRoutePoint, 1);
  EXPECT_EQ(Prompter().Records().size(), 1u);
  Prompter().QueueMsgBox(Mb::Yes);
  Routes::ActivateNextRoutePoint();
  EXPECT_EQ(Routes::S().ActiveRoutePoint, 2);
  // With both settings on, the advance from 2 to 3 must go through without a question. No answer
  // is queued for one.
  Comm::S().settings.AutopilotAdvance = -1;
  Prompter().Clear();
  Routes::ActivateNextRoutePoint();
  EXPECT_EQ(Routes::S().ActiveRoutePoint, 3);
  EXPECT_TRUE(Prompter().Records().empty());
}

// DeactivateRoute has to look at the kind of the target: a route point is cleared, as the first
// test shows, but a single waypoint stays.
TEST_F(RouteActivationTest, EndingTheRouteLeavesASingleWaypointTargetAlone) {
  Vessel::ActiveWaypointRecord waypoint;
  waypoint.Kind = Vessel::kWaypoint;
  waypoint.Name = "Pier";
  Vessel::SetActiveWaypoint(waypoint);
  // Closing the route database ends "the route" while a waypoint is steered to.
  Routes::DeactivateRoute(false);
  EXPECT_EQ(Target().Name, "Pier");
}

}  // namespace
