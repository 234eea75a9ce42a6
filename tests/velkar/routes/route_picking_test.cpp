// Route picking: the point and leg hit tests at their tolerances, one entry
// per route, hidden routes, the leg's own kind of line; and the selection
// with its index checks and the passage-plan state.
#include <gtest/gtest.h>

#include "velkar/mainwindow/pick.h"
#include "velkar/routes/route_picking.h"
#include "route_chart_env.h"

namespace {

using Selection::PickRecord;

class RoutePickingTest : public RouteTest::RouteChartEnv {
 protected:
  void SetUp() override {
    RouteChartEnv::SetUp();
    Routes::H().HitTestLeg = [this](bool gc, int16_t plan, const PositionRecord& from, const PositionRecord& to,
                                    const ChartPixelPoint& click, float tolerance) {
      legTests.push_back(std::string(gc ? "GC" : "RL") + " " + std::to_string(from.pixels[0].x) + "-" +
                         std::to_string(to.pixels[0].x) + " t" + std::to_string(static_cast<int>(tolerance)) +
                         " p" + std::to_string(plan));
      // Legs here run along y = 0: hit within the tolerance of that line.
      return click.y >= -tolerance && click.y <= tolerance && click.x >= from.pixels[0].x && click.x <= to.pixels[0].x;
    };
  }
  static PickRecord Click(int16_t button, int32_t x, int32_t y) {
    PickRecord p;
    p.Button = button;
    p.Cursor.plan = 0;
    p.Cursor.pixel = ChartPixelPoint{x, y};
    Routes::HitTestRoutes(p);
    return p;
  }
  static std::vector<std::string> Hits(const PickRecord& p) {
    std::vector<std::string> out;
    for (const auto& h : p.RouteHits)
      out.push_back(std::to_string(h.Route) + "/" + std::to_string(h.Point) + "/" + std::to_string(h.Leg));
    return out;
  }
  // Route 1: points at x 0, 100, 200 on y 0; route 2 the same at x 1000...
  void TwoRoutes(int16_t secondLegType = 0) {
    SetTable({Route("R1", 1, {PlacedPoint("R1.WP1", 1, 0, 0), PlacedPoint("R1.WP2", 2, 100, 0),
                              PlacedPoint("R1.WP3", 3, 200, 0)}, {0, 0}),
              Route("R2", 2, {PlacedPoint("R2.WP1", 1, 1000, 0), PlacedPoint("R2.WP2", 2, 1100, 0)},
                    {secondLegType})});
  }
  std::vector<std::string> legTests;
};

TEST_F(RoutePickingTest, APointIsHitWithinEightDisplayPixelsOnBothAxes) {
  TwoRoutes();
  struct Case {
    float scale;
    int32_t dx, dy;
    bool hit;
  };
  const std::vector<Case> cases = {
      {1.0F, 8, 8, true},   {1.0F, -8, -8, true}, {1.0F, 9, 0, false}, {1.0F, 0, -9, false},
      {0.25F, 2, 2, true},  {0.25F, 3, 0, false}, {2.0F, 16, 16, true}, {2.0F, 17, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
    SetScale(c.scale);
    const PickRecord p = Click(1, 100 + c.dx, c.dy);
    EXPECT_EQ(Hits(p), c.hit ? std::vector<std::string>{"1/2/0"} : std::vector<std::string>{});
    EXPECT_EQ(p.Kinds, c.hit ? Selection::kPickRoutePoint : 0);
  }
  // 8 x 0.3125 = 2.5 rounds to the even 2.
  SetLowResScale(5, 16);
  EXPECT_EQ(Hits(Click(1, 102, 0)), std::vector<std::string>{"1/2/0"});
  EXPECT_TRUE(Hits(Click(1, 103, 0)).empty());
}

TEST_F(RoutePickingTest, EachRouteGivesOneEntryAndAHiddenRouteNone) {
  // Route 2 shares route 1's second point; route 1 has two points there.
  SetTable({Route("R1", 1, {PlacedPoint("a", 1, 0, 0), PlacedPoint("b", 2, 100, 0), PlacedPoint("c", 3, 101, 0)}, {}),
            Route("R2", 2, {PlacedPoint("d", 1, 100, 0)}, {}),
            Route("R3", 3, {PlacedPoint("e", 1, 100, 0)}, {})});
  Routes::S().RouteTable[3].Displayed = 0;
  const PickRecord p = Click(1, 100, 0);
  EXPECT_EQ(Hits(p), (std::vector<std::string>{"1/2/0", "2/1/0"}));
  EXPECT_EQ(p.Kinds, Selection::kPickRoutePoint);  // a bit, not a sum
  // A point placed off the plan clicked is not there.
  Routes::S().RouteTable[2].Points[1].Position.inside = {false};
  EXPECT_EQ(Hits(Click(1, 100, 0)), std::vector<std::string>{"1/2/0"});
}

TEST_F(RoutePickingTest, LegsAreFoundOnlyByARightClickThatFoundNoPoint) {
  TwoRoutes(-1);
  EXPECT_TRUE(Hits(Click(1, 50, 3)).empty());
  EXPECT_TRUE(legTests.empty());
  const PickRecord right = Click(2, 50, 3);
  EXPECT_EQ(Hits(right), std::vector<std::string>{"1/0/1"});
  EXPECT_EQ(right.Kinds, Selection::kPickRouteLeg);
  // Every route is asked, with ten display pixels; the great-circle leg takes
  // its own test.
  EXPECT_EQ(legTests, (std::vector<std::string>{"RL 0-100 t10 p0", "GC 1000-1100 t10 p0"}));
  // The second leg of route 1, and a point found first wins.
  EXPECT_EQ(Hits(Click(2, 150, 0)), std::vector<std::string>{"1/0/2"});
  legTests.clear();
  EXPECT_EQ(Hits(Click(2, 100, 5)), std::vector<std::string>{"1/2/0"});
  EXPECT_TRUE(legTests.empty());
  // A hidden route's legs are never tested.
  Routes::S().RouteTable[1].Displayed = 0;
  EXPECT_TRUE(Hits(Click(2, 50, 3)).empty());
}

TEST_F(RoutePickingTest, SelectionChecksItsIndicesAndSetsThePassagePlanState) {
  std::vector<RouteRecord> table;
  for (int i = 1; i <= 3; ++i)
    table.push_back(Route("R" + std::to_string(i), i,
                          {PlacedPoint("a", 1, 0, 0), PlacedPoint("b", 2, 1, 0), PlacedPoint("c", 3, 2, 0),
                           PlacedPoint("d", 4, 3, 0), PlacedPoint("e", 5, 4, 0)},
                          {}));
  table.push_back(Route("Empty", 4, {}, {}));
  SetTable(table);
  int16_t planned = 3, best = 2;
  Routes::H().GetPlannedRoute = [&] { return planned; };
  Routes::H().GetBestDepartureIndex = [&] { return best; };
  struct Case {
    int16_t route, point, leg;
    std::string selected;  // route/point/leg after
    std::string state;     // the passage-plan state set, "" when none
  };
  const std::vector<Case> cases = {
      {3, 5, 7, "3/5/0", "PassageState(2)"}, {3, 9, 0, "0/0/0", "PassageState(2)"},
      {2, 2, 2, "2/2/2", "PassageState(0)"}, {3, 0, 4, "3/0/4", "PassageState(2)"},
      {5, 1, 1, "0/0/0", ""},                {0, 0, 0, "0/0/0", ""},
      // A route without points has no leg to select.
      {4, 0, 0, "0/0/0", "PassageState(0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.route) + "," + std::to_string(c.point) + "," + std::to_string(c.leg));
    Routes::SetSelectedRoute(1, 1, 1);
    calls.clear();
    redraws = 0;
    Routes::SetSelectedRoute(c.route, c.point, c.leg);
    const Routes::State& s = Routes::S();
    EXPECT_EQ(std::to_string(s.SelectedRoute) + "/" + std::to_string(s.SelectedRoutePoint) + "/" +
                  std::to_string(s.SelectedLeg),
              c.selected);
    EXPECT_EQ(calls, c.state.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.state});
    EXPECT_GE(redraws, 1);
  }
  best = 0;
  calls.clear();
  Routes::SetSelectedRoute(3, 1, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"PassageState(1)"});
}

}  // namespace
