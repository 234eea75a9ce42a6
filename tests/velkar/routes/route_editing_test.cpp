// Routes made and changed on the demo chart, in scripted sequences through
// the chart's mouse and key dispatch with the prompter answering: naming a
// new route in its slot, entering and appending points, inserting, dragging,
// deleting and editing a point, and the legs and the active point that
// follow each change. The redraws, the leg computations, the route window
// and the route deletion are recorded.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <string>
#include <vector>

#include "dialog_answers.h"
#include "route_edit_env.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/routes/route_editing.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/frm_way_point.h"

namespace RouteTest {
namespace {

using RouteEditTest = RouteEditEnv;

TEST_F(RouteEditTest, NewRouteTakesTheFirstFreeSlot) {
  struct Case {
    int routes, freeSlot;  // 0: none free
    std::string answer;
    int16_t slot;          // 0: no route made
    std::string title, defaultName, name;
  } cases[] = {
      {3, 2, "Harbour", 2, "Route:  2", "R2", "Harbour"},
      {5, 0, " Outer ", 6, "Route:  6", "R6", "Outer"},
      {1, 0, "   ", 2, "Route:  2", "R2", ""},
      {3, 0, "", 0, "Route:  4", "R4", ""},
  };
  for (const Case& c : cases) {
    std::vector<RouteRecord> table;
    for (int i = 1; i <= c.routes; ++i) table.push_back(Row("Old" + std::to_string(i), static_cast<int16_t>(i), {"A"}, 900));
    if (c.freeSlot) table[static_cast<size_t>(c.freeSlot - 1)] = RouteRecord{};
    SetRouteTable(table);
    ChartMouse::SetMouseMode(0);
    Prompter().Clear();
    Prompter().QueueText(c.answer);
    Routes::CreateNewRoute();
    const auto& asked = Prompter().Last();
    EXPECT_EQ(asked.kind, "InputBox");
    EXPECT_EQ(asked.text, "Enter name of new route.");
    EXPECT_EQ(asked.title, c.title);
    EXPECT_EQ(asked.defaultText, c.defaultName);
    const auto& s = Routes::S();
    if (c.slot == 0) {
      EXPECT_EQ(s.RouteCount, c.routes);
      EXPECT_EQ(s.RouteBeingEntered, 0);
      EXPECT_EQ(ChartMouse::GetMouseMode(), 1);
      continue;
    }
    EXPECT_EQ(s.RouteCount, std::max<int>(c.routes, c.slot)) << c.title;
    const RouteRecord& r = s.RouteTable.at(static_cast<size_t>(c.slot));
    EXPECT_EQ(r.Name, c.name);
    EXPECT_EQ(r.Number, c.slot);
    EXPECT_EQ(r.PointCount, 0);
    EXPECT_EQ(r.Displayed, -1);
    EXPECT_TRUE(r.ShowLegText);
    EXPECT_EQ(s.RouteBeingEntered, c.slot);
    EXPECT_EQ(ChartMouse::GetMouseMode(), 3);
  }
}

TEST_F(RouteEditTest, ClicksEnterPointsAndADoubleClickFinishes) {
  Prompter().QueueText("Coast");
  Routes::CreateNewRoute();
  ClickAt(800, 900);
  EXPECT_TRUE(calls.empty());  // no leg yet
  ChartDisplay::Options().greatCircle[3] = true;
  ClickAt(1000, 950);
  ChartDisplay::Options().greatCircle[3] = false;
  MoveTo(1100, 1000);
  EXPECT_EQ(Routes::S().RubberBandEnd.pixels.at(0).x, 1100);
  DoubleClickAt(1200, 1000);
  EXPECT_EQ(Names(1), (std::vector<std::string>{"R1.WP1#1", "R1.WP2#2", "R1.WP3#3"}));
  EXPECT_EQ(Legs(1), (std::vector<std::string>{"GC", "RL"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"GC(R1.WP1,R1.WP2)", "RL(R1.WP2,R1.WP3)", "RouteWindow(1)"}));
  const PointRecord& third = Routes::S().RouteTable[1].Points[3];
  EXPECT_EQ(third.Position.pixels.at(0).x, 1200);
  EXPECT_EQ(third.HasShiftData, Chart::IsShiftData(0));
  EXPECT_EQ(Routes::S().RouteBeingEntered, 0);
  EXPECT_EQ(Routes::S().SelectedRoute, 1);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  EXPECT_GE(redraws, 4);
}

TEST_F(RouteEditTest, FinishingOrCancellingAnEntryOrAnAppend) {
  SetRouteTable({Row("One", 1, {"A"}, 800), Row("Two", 2, {"R2.WP1", "R2.WP2", "R2.WP3"}, 900),
                 Row("Three", 3, {"C"}, 1000), Row("Four", 4, {"D"}, 1100)});
  // Enter finishes a new route without points: it stays and its window opens.
  Prompter().QueueText("Empty");
  Routes::CreateNewRoute();
  ChartMouse::HandleChartKey(13);
  EXPECT_EQ(Routes::S().RouteCount, 5);
  EXPECT_EQ(Routes::S().RouteTable[5].PointCount, 0);
  EXPECT_EQ(calls.back(), "RouteWindow(5)");
  // Appending to route 2 of 4: numbered on, and route 2's window opens.
  Routes::S().SelectedRoute = 2;
  Routes::S().SelectedRoutePoint = 3;
  Routes::StartAppendToRoute();
  EXPECT_EQ(ChartMouse::GetMouseMode(), 18);
  EXPECT_EQ(Routes::S().SelectedRoute, 0);
  ClickAt(1400, 900);
  DoubleClickAt(1500, 950);
  EXPECT_EQ(Names(2), (std::vector<std::string>{"R2.WP1#1", "R2.WP2#2", "R2.WP3#3", "R2.WP4#4", "R2.WP5#5"}));
  EXPECT_EQ(calls.back(), "RouteWindow(2)");
  EXPECT_EQ(Routes::S().SelectedRoute, 2);
  // Escape in mode 18 keeps what was appended and selects nothing.
  Routes::S().SelectedRoute = 3;
  Routes::S().SelectedRoutePoint = 1;
  Routes::StartAppendToRoute();
  ClickAt(1400, 1100);
  ChartMouse::HandleChartKey(27);
  EXPECT_EQ(Names(3), (std::vector<std::string>{"C#1", "R3.WP2#2"}));
  EXPECT_EQ(Routes::S().SelectedRoute, 0);
  EXPECT_EQ(Routes::S().RouteBeingEntered, 0);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  // Escape in mode 3 empties the slot; only the last slot shrinks the table.
  Routes::S().RouteTable[2] = RouteRecord{};
  for (int16_t slot : {int16_t{2}, int16_t{6}}) {
    Prompter().QueueText("Gone");
    Routes::CreateNewRoute();
    ASSERT_EQ(Routes::S().RouteBeingEntered, slot);
    ClickAt(900, 1200);
    ClickAt(1000, 1200);
    ClickAt(1100, 1200);
    ChartMouse::HandleChartKey(27);
    EXPECT_EQ(Routes::S().RouteCount, 5) << slot;
    EXPECT_EQ(Routes::S().RouteTable.size(), 6u) << slot;
    if (slot == 2) {
      EXPECT_EQ(Routes::S().RouteTable[2].Number, 0);
      EXPECT_EQ(Routes::S().RouteTable[2].PointCount, 0);
    }
    EXPECT_EQ(Routes::S().RouteBeingEntered, 0);
    EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
    // Slot 2 in use again (as a route of its own): the next goes to the end.
    Routes::S().RouteTable[2].Number = 2;
  }
}

TEST_F(RouteEditTest, InsertingSplitsTheLegAndRenamesByThePrefix) {
  SetRouteTable({Row("1", 1, {"A"}, 800), Row("2", 2, {"B"}, 850), Row("3", 3, {"C"}, 900),
                 Row("Four", 4, {"R4.WP1", "r4.wp2", "Buoy", "XR4.WP9", "R4.WP5"}, 1000, {0, 0, 0, -1})});
  auto& s = Routes::S();
  s.SelectedRoute = 4;
  s.SelectedRoutePoint = 2;
  s.ActiveRoute = 4;
  s.ActiveRoutePoint = 4;
  Routes::SetRoutePopupPosition(At(0, 1300, 1100).wgs84);
  calls.clear();
  Routes::InsertRoutePoint();
  EXPECT_EQ(Names(4), (std::vector<std::string>{"R4.WP1#1", "r4.wp2#2", "R4.WP3#3", "Buoy#4", "R4.WP5#5",
                                                 "R4.WP6#6"}));
  EXPECT_EQ(Legs(4), (std::vector<std::string>{"RL", "RL", "RL", "RL", "GC"}));
  const PointRecord& inserted = s.RouteTable[4].Points[3];
  EXPECT_EQ(inserted.Position.pixels.at(0).x, 1300);
  EXPECT_EQ(inserted.HasShiftData, Chart::IsShiftData(0));
  EXPECT_EQ(inserted.LabelMode, ChartDisplay::GetRouteLabelMode());
  // Both halves of the split leg are computed between their new ends.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "RL(r4.wp2,R4.WP3)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "RL(R4.WP3,Buoy)"), calls.end());
  // The vessel still steers to the former point 4.
  EXPECT_EQ(s.ActiveRoutePoint, 5);
}

TEST_F(RouteEditTest, DraggingRecomputesTheLegsAtThePointAndEscapePutsItBack) {
  SetRouteTable({Row("Drag", 1, {"P1", "P2", "P3", "P4"}, 1000, {0, -1, 0})});
  auto& s = Routes::S();
  s.SelectedRoute = 1;
  struct Case {
    int16_t point;
    std::vector<std::string> computed;
  } cases[] = {
      {1, {"RL(P1,P2)"}},
      {3, {"GC(P2,P3)", "RL(P3,P4)"}},
      {4, {"RL(P3,P4)"}},
  };
  for (const Case& c : cases) {
    s.SelectedRoutePoint = c.point;
    Prompter().QueueMsgBox(Mb::Yes);
    Routes::StartMoveRoutePoint();
    ASSERT_EQ(ChartMouse::GetMouseMode(), 7);
    EXPECT_EQ(Prompter().Last().text, "Do you wish to move this Waypoint.");
    calls.clear();
    MoveTo(900 + 150 * c.point, 1200);
    EXPECT_EQ(calls, c.computed) << c.point;
    EXPECT_EQ(s.RouteTable[1].Points[static_cast<size_t>(c.point)].Position.pixels.at(0).y, 1200);
    // Dropped outside every plan: mode 7 goes on.
    CursorRecord outside = CursorAt(900, 1250);
    outside.plan = -1;
    Routes::DropRoutePoint(outside);
    EXPECT_EQ(ChartMouse::GetMouseMode(), 7);
    ClickAt(900 + 150 * c.point, 1250);
    EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
    EXPECT_NEAR(s.RouteTable[1].Points[static_cast<size_t>(c.point)].Position.pixels.at(0).y, 1250, Chart::GetChartPixelScale());
  }
  // Escape puts the point and its legs back.
  s.SelectedRoutePoint = 2;
  const RouteRecord before = s.RouteTable[1];
  Prompter().QueueMsgBox(Mb::Yes);
  Routes::StartMoveRoutePoint();
  MoveTo(1200, 1300);
  calls.clear();
  ChartMouse::HandleChartKey(27);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  EXPECT_EQ(s.RouteTable[1].Points[2].Position.wgs84.lat, before.Points[2].Position.wgs84.lat);
  EXPECT_EQ(s.RouteTable[1].Points[2].Position.pixels.at(0).y, before.Points[2].Position.pixels.at(0).y);
  EXPECT_EQ(calls, (std::vector<std::string>{"RL(P1,P2)", "GC(P2,P3)"}));
  // The active point is refused; a move not confirmed changes nothing.
  s.ActiveRoute = 1;
  s.ActiveRoutePoint = 2;
  Routes::StartMoveRoutePoint();
  EXPECT_EQ(Prompter().Last().text, "An active waypoint cannot be moved.\r\nYou must de-activate it first.");
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  s.SelectedRoutePoint = 3;
  Prompter().QueueMsgBox(Mb::No);
  Routes::StartMoveRoutePoint();
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
}

TEST_F(RouteEditTest, DeletingJoinsTheLegsAndTheActivePointFollows) {
  SetRouteTable({Row("Del", 1, {"R1.WP1", "R1.WP2", "R1.WP3", "R1.WP4", "R1.WP5"}, 1000, {0, -1, 0, -1}),
                 Row("Lone", 2, {"L"}, 1200)});
  auto& s = Routes::S();
  s.SelectedRoute = 1;
  s.SelectedRoutePoint = 3;
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoutePoint(0);
  EXPECT_EQ(Prompter().Last().text, "Confirm deletion of waypoint.");
  EXPECT_EQ(Names(1), (std::vector<std::string>{"R1.WP1#1", "R1.WP2#2", "R1.WP4#3", "R1.WP5#4"}));
  // Leg 2 now reaches the former point 4 and keeps its great circle; the
  // former leg 4 is leg 3 with its own.
  EXPECT_EQ(Legs(1), (std::vector<std::string>{"RL", "GC", "GC"}));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GC(R1.WP2,R1.WP4)"), calls.end());
  // The first and the last point take their one leg with them.
  s.SelectedRoutePoint = 4;
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoutePoint(0);
  EXPECT_EQ(Legs(1), (std::vector<std::string>{"RL", "GC"}));
  s.SelectedRoutePoint = 1;
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoutePoint(0);
  EXPECT_EQ(Names(1), (std::vector<std::string>{"R1.WP2#1", "R1.WP4#2"}));
  EXPECT_EQ(Legs(1), (std::vector<std::string>{"GC"}));
  EXPECT_EQ(s.RouteTable[1].Legs.size(), 3u);
  // Cancel keeps the point.
  Prompter().QueueMsgBox(Mb::Cancel);
  Routes::DeleteRoutePoint(0);
  EXPECT_EQ(s.RouteTable[1].PointCount, 2);
  // The only point: the route's deletion takes over, with the flag.
  s.SelectedRoute = 2;
  Prompter().QueueMsgBox(Mb::OK);
  calls.clear();
  Routes::DeleteRoutePoint(-1);
  EXPECT_EQ(Messages().back(), "Confirm deletion of waypoint.");
  EXPECT_EQ(calls.front(), "DeleteRoute(-1)");
}

TEST_F(RouteEditTest, TheActivePointIsRefusedAndFollowsADeletionBeforeIt) {
  SetRouteTable({Row("Act", 1, {"P1", "P2", "P3", "P4", "P5"}, 1000)});
  auto& s = Routes::S();
  s.SelectedRoute = s.ActiveRoute = 1;
  s.SelectedRoutePoint = s.ActiveRoutePoint = 4;
  Routes::DeleteRoutePoint(0);
  EXPECT_EQ(Prompter().Last().text, "You must de-activate a route point before deleting it.");
  EXPECT_EQ(Prompter().Last().flags & Mb::Exclamation, Mb::Exclamation);
  EXPECT_EQ(s.RouteTable[1].PointCount, 5);
  const GeoPosition target = s.RouteTable[1].Points[4].Position.wgs84;
  s.SelectedRoutePoint = 2;
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoutePoint(0);
  EXPECT_EQ(s.ActiveRoutePoint, 3);
  EXPECT_EQ(s.RouteTable[1].Points[3].Position.wgs84.lat, target.lat);
  // From the route window: the list's selection moves up and is read back,
  // then both lists are refilled.
  std::vector<std::string> window;
  Routes::H().RoutePointListSelection = [&](bool up) {
    window.push_back(up ? "up" : "stay");
    return int16_t{1};
  };
  Routes::H().FillRoutePointList = [&] { window.push_back("points"); };
  Routes::H().FillLegList = [&] { window.push_back("legs"); };
  s.SelectedRoutePoint = 2;
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoutePoint(-1);
  EXPECT_EQ(window, (std::vector<std::string>{"up", "points", "legs"}));
  EXPECT_EQ(s.SelectedRoutePoint, 1);
  EXPECT_EQ(s.ActiveRoutePoint, 2);
}

TEST_F(RouteEditTest, EditingTheActivePointsRangeSetsTheArrivalRadius) {
  SetRouteTable({RouteRecord{}, RouteRecord{}, Row("Edit", 3, {"P1", "P2", "P3"}, 1000)});
  auto& s = Routes::S();
  s.SelectedRoute = s.ActiveRoute = 3;
  s.SelectedRoutePoint = s.ActiveRoutePoint = 2;
  Vessel::SetArrivalRadius(0.1F);
  const PointRecord before = s.RouteTable[3].Points[2];
  std::string caption;
  // Cancelled: nothing changes.
  WaypointTest::AnswerPointDialog(Prompter(), false, [&](Waypoints::FrmWayPoint& f) {
    caption = f.windowTitle().toStdString();
    f.TxtAlarmRange()->setText("0.3");
    f.ChkAlarmDisplay()->setChecked(true);
  });
  Routes::EditRoutePointProperties();
  EXPECT_EQ(caption, "Route 003   Waypoint 002");
  EXPECT_EQ(s.RouteTable[3].Points[2].AlarmRange, before.AlarmRange);
  EXPECT_FLOAT_EQ(Vessel::S().target.ArrivalRadius, 0.1F);
  // Confirmed: the range shown as a circle and the radius at once.
  WaypointTest::AnswerPointDialog(Prompter(), true, [&](Waypoints::FrmWayPoint& f) {
    f.TxtAlarmRange()->setText("0.3");
    f.ChkAlarmDisplay()->setChecked(true);
  });
  Routes::EditRoutePointProperties();
  EXPECT_FLOAT_EQ(s.RouteTable[3].Points[2].AlarmRange, -0.3F);
  EXPECT_FLOAT_EQ(Vessel::S().target.ArrivalRadius, 0.3F);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 1);
}

TEST_F(RouteEditTest, KeyboardPointStartsAtTheLastPoint) {
  SetRouteTable({Row("Keys", 1, {"P1", "P2"}, 1000)});
  Routes::S().SelectedRoute = 1;
  Routes::S().SelectedRoutePoint = 2;
  std::string lat, lon, caption;
  // Untouched but for its name: it lies on the last point, not at 0°N 0°E.
  WaypointTest::AnswerPointDialog(Prompter(), true, [&](Waypoints::FrmWayPoint& f) {
    caption = f.windowTitle().toStdString();
    f.TxtName()->setText("Typed");
  });
  ChartDisplay::Options().greatCircle[3] = true;
  calls.clear();
  Routes::AddRoutePointByKeyboard();
  EXPECT_EQ(caption, "New Routepoint");
  EXPECT_EQ(Names(1), (std::vector<std::string>{"P1#1", "P2#2", "Typed#3"}));
  const RouteRecord& r = Routes::S().RouteTable[1];
  EXPECT_EQ(r.Points[3].Position.wgs84.lat, r.Points[2].Position.wgs84.lat);
  EXPECT_EQ(Legs(1), (std::vector<std::string>{"RL", "GC"}));
  EXPECT_EQ(ChartMouse::GetMouseMode(), 1);
  // Cancelled: nothing added.
  WaypointTest::AnswerPointDialog(Prompter(), false);
  Routes::AddRoutePointByKeyboard();
  EXPECT_EQ(Routes::S().RouteTable[1].PointCount, 3);
}

}  // namespace
}  // namespace RouteTest
