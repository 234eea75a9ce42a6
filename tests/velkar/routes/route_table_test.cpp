// The route table's queries, the clearing of the model and the 16-colour
// table.
#include <gtest/gtest.h>

#include "routes_env.h"

namespace {

using namespace RouteTest;
using Routes::S;

class RouteTableTest : public RouteEnv {};

TEST_F(RouteTableTest, ClearRouteTableEmptiesTheModelAndTheQueriesAnswerForSlotZero) {
  // Leg types are given from leg 1 on, so the -1 belongs to leg 1, the one selected below, and
  // makes the great-circle query true before the clear.
  SetTable({Route("One", 1, {Point("A", 1, 10, 20), Point("B", 2, 30, 40)}, {-1, 0})});
  Routes::State& s = S();
  s.RouteDBName = "Trip";
  s.RouteDBFile = "qlx00003.rte";
  s.SelectedRoute = 1, s.SelectedRoutePoint = 1, s.SelectedLeg = 1;
  s.ActiveRoute = 1, s.ActiveRoutePoint = 1, s.FlashState = -1, s.RouteBeingEntered = 1;
  // Both queries must be true here, or their false answers after the clear would prove nothing.
  // Point 1 of two is active, so there is a next point.
  ASSERT_TRUE(Routes::IsSelectedLegGreatCircle());
  ASSERT_TRUE(Routes::HasNextRoutePoint());

  Routes::ClearRouteTable();
  EXPECT_EQ(calls, std::vector<std::string>{"ClearPassageTrials"});
  EXPECT_FALSE(Routes::IsRouteDBOpen());
  EXPECT_EQ(Routes::GetRouteDBName(), "");
  EXPECT_EQ(s.RouteDBFile, "");
  EXPECT_EQ(s.RouteCount, 0);
  // Slot 0 stays, because routes are numbered from 1 and the queries below, with the selection
  // back at 0, answer from that empty slot.
  EXPECT_EQ(s.RouteTable.size(), 1u);
  EXPECT_EQ(s.FlashState, 0);
  EXPECT_TRUE(Routes::IsLastRoutePointSelected());  // 0 = 0 points
  EXPECT_FALSE(Routes::HasNextRoutePoint());
  EXPECT_TRUE(Routes::IsSelectedRouteActive());  // 0 = 0
  EXPECT_TRUE(Routes::IsSelectedRoutePointActive());
  EXPECT_FALSE(Routes::IsSelectedLegGreatCircle());
  const PositionRecord last = Routes::GetLastNewRoutePoint();
  EXPECT_EQ(last.wgs84.lat, 0.0);
  EXPECT_TRUE(last.inside.empty());
  // The folder and index set at start stay.
  EXPECT_EQ(s.RouteIndexPath, Index());
}

TEST_F(RouteTableTest, SelectionQueriesFollowTheSelectedAndActiveRoutes) {
  // The latitudes differ from point to point, so a latitude of 70 further down can only come from
  // point D, the fourth.
  const std::vector<PointRecord> four = {Point("A", 1, 10, 20), Point("B", 2, 30, 40), Point("C", 3, 50, 60),
                                         Point("D", 4, 70, 80)};
  // Leg types 1 (another program's great circle), -1 and 0.
  SetTable({Route("One", 1, four, {1, -1, 0, 0}), Route("Two", 2, four, {0, 0, 0, 0}), RouteRecord()});
  Routes::State& s = S();
  // Point 3 of route 1 selected, point 3 of route 2 active: the point query
  // does not compare routes.
  s.SelectedRoute = 1, s.SelectedRoutePoint = 3;
  s.ActiveRoute = 2, s.ActiveRoutePoint = 3;
  EXPECT_TRUE(Routes::IsSelectedRoutePointActive());
  EXPECT_FALSE(Routes::IsSelectedRouteActive());
  EXPECT_FALSE(Routes::IsLastRoutePointSelected());
  EXPECT_TRUE(Routes::HasNextRoutePoint());
  // Point 4 is the last of four, so the active route has nothing after it.
  s.ActiveRoutePoint = 4;
  EXPECT_FALSE(Routes::HasNextRoutePoint());
  s.SelectedRoutePoint = 4;
  EXPECT_TRUE(Routes::IsLastRoutePointSelected());

  struct Case {
    int16_t route, leg;
    bool greatCircle;
  };
  // Any leg type but 0 counts as a great circle, so 1 and -1 both do. Leg 0, leg 9, the free slot
  // 3 and route 7 beyond the table must answer false and not read outside the vectors.
  for (const Case& c : {Case{1, 1, true}, Case{1, 2, true}, Case{1, 3, false}, Case{2, 1, false},
                        Case{1, 0, false}, Case{1, 9, false}, Case{3, 1, false}, Case{7, 1, false}}) {
    s.SelectedRoute = c.route, s.SelectedLeg = c.leg;
    EXPECT_EQ(Routes::IsSelectedLegGreatCircle(), c.greatCircle) << c.route << "/" << c.leg;
  }

  // The last point of the route being entered; none for a free slot.
  s.RouteBeingEntered = 2;
  EXPECT_EQ(Routes::GetLastNewRoutePoint().wgs84.lat, 70.0);
  s.RouteBeingEntered = 3;
  EXPECT_EQ(Routes::GetLastNewRoutePoint().wgs84.lat, 0.0);

  // The state flips between 0 and -1, so a second call restores the first value.
  Routes::ToggleActiveRoutePointFlash();
  EXPECT_EQ(s.FlashState, -1);
  Routes::ToggleActiveRoutePointFlash();
  EXPECT_EQ(s.FlashState, 0);
}

TEST_F(RouteTableTest, ColourTableGivesNamesAndRgbValues) {
  struct Case {
    int16_t index;
    const char* name;
    uint32_t bgr;
  };
  // Red is in the lowest byte and blue in the highest: index 4 gives 0x000080 and index 1 gives
  // 0x800000.
  for (const Case& c : {Case{0, "Black", 0x000000}, Case{1, "Blue", 0x800000}, Case{4, "Red", 0x000080},
                        Case{7, "White", 0xC0C0C0}, Case{12, "Light Red", 0x0000FF},
                        Case{14, "Light Yellow", 0x00FFFF}, Case{15, "Bright White", 0xFFFFFF}}) {
    EXPECT_STREQ(kRouteColours[static_cast<size_t>(c.index)].Name, c.name);
    EXPECT_EQ(RouteColourValue(c.index), c.bgr) << c.name;
  }
  // An index outside 0 to 15 gives 0, the value of entry 0, black.
  EXPECT_EQ(RouteColourValue(16), 0u);
  EXPECT_EQ(RouteColourValue(-1), 0u);
}

TEST_F(RouteTableTest, ProjectRoutePointsWaitsForAChart) {
  SetTable({Route("One", 1, {Point("A", 1, 10, 20)}, {0})});
  Routes::ProjectRoutePoints();  // no chart open: nothing placed, nothing fails
  EXPECT_TRUE(S().RouteTable[1].Points[1].Position.inside.empty());
}

}  // namespace
