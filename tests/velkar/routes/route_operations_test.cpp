// Whole-route commands on the demo chart with the prompter answering:
// reversing into a new slot with the legs' types where their points went,
// deleting with the list's selection, the active route and the plan,
// hiding, switching a leg's type, centring on a route, attachments and the
// route list window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "dialog_answers.h"
#include "route_edit_env.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/routes/route_operations.h"
#include "velkar/routes/route_databases.h"
#include "velkar/routes/route_picking.h"

namespace RouteTest {
namespace {

class RouteOperationsTest : public RouteEditEnv {
 protected:
  void SetUp() override {
    RouteEditEnv::SetUp();
    auto& h = Routes::H();
    h.GetPlannedRoute = [this] { return planned; };
    h.SetPassagePlanState = [this](int16_t state) { calls.push_back("PlanState(" + std::to_string(state) + ")"); };
    h.FillRouteList = [this] { calls.push_back("FillRouteList"); };
    h.ShowRouteListWindow = [this] { calls.push_back("RouteListWindow"); };
    h.RouteListRowAbove = [this] { return rowAbove; };
    h.ClearRouteList = [this] { calls.push_back("ClearRouteList"); };
    h.HideRouteWindow = [this] { calls.push_back("HideRouteWindow"); };
  }
  // Four routes of one to four points in rows down the chart.
  void FourRoutes() {
    SetRouteTable({Row("One", 1, {"P"}, 800), Row("Two", 2, {"A", "B", "C", "D"}, 900, {-1, 0, 0}),
                   Row("Three", 3, {"Q", "R"}, 1000), Row("Four", 4, {"S", "T"}, 1100)});
  }
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  int16_t planned = 0;
  int16_t rowAbove = 0;
};

TEST_F(RouteOperationsTest, ReversingCopiesThePointsBackwardsWithTheirLegs) {
  SetRouteTable({Row("One", 1, {"P"}, 800), Row("Two", 2, {"A", "B", "C", "D"}, 900, {-1, 0, 0}),
                 Row("Three", 3, {"Q"}, 1000)});
  auto& s = Routes::S();
  s.SelectedRoute = 2;
  s.RouteTable[2].Legs[1].Distance = 99.0;  // a passage value of the other direction
  Prompter().QueueText("Back");
  Routes::ReverseRoute();
  EXPECT_EQ(Prompter().Last().title, "Route:  004");
  EXPECT_EQ(Prompter().Last().defaultText, "R004");
  ASSERT_EQ(s.RouteCount, 4);
  const RouteRecord& copy = s.RouteTable[4];
  EXPECT_EQ(copy.Name, "Back");
  EXPECT_EQ(copy.Number, 4);
  EXPECT_EQ(Names(4), (std::vector<std::string>{"R4.WP1#1", "R4.WP2#2", "R4.WP3#3", "R4.WP4#4"}));
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(copy.Points[static_cast<size_t>(i)].Position.wgs84.lon,
              s.RouteTable[2].Points[static_cast<size_t>(5 - i)].Position.wgs84.lon);
  // The great circle from A to B is leg 3 of the copy, from B to A.
  EXPECT_EQ(Legs(4), (std::vector<std::string>{"RL", "RL", "GC"}));
  EXPECT_EQ(calls.back(), "GC(B,A)");
  EXPECT_EQ(s.RouteTable[2].Displayed, 0);
  EXPECT_EQ(copy.Displayed, -1);
  EXPECT_EQ(s.SelectedRoute, 2);
  // A free slot 1 takes the next copy; an empty answer changes nothing.
  Routes::S().RouteTable[1] = RouteRecord{};
  Prompter().QueueText("");
  Routes::ReverseRoute();
  EXPECT_EQ(Prompter().Last().defaultText, "R001");
  EXPECT_EQ(s.RouteTable[1].Number, 0);
  EXPECT_EQ(s.RouteCount, 4);
  // Reversing the planned route clears its plan.
  planned = 2;
  calls.clear();
  Prompter().QueueText("Again");
  Routes::ReverseRoute();
  EXPECT_EQ(s.RouteTable[1].Name, "Again");
  EXPECT_EQ(Calls("PlanState"), std::vector<std::string>{"PlanState(0)"});
}

TEST_F(RouteOperationsTest, DeletingShrinksOrFreesTheSlot) {
  FourRoutes();
  auto& s = Routes::S();
  // The last slot shrinks the table.
  s.SelectedRoute = 4;
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoute(0);
  EXPECT_EQ(Prompter().Last().text, "Confirm deletion of route.");
  EXPECT_EQ(s.RouteCount, 3);
  EXPECT_EQ(s.RouteTable.size(), 4u);
  // An inner one leaves a free slot, which the next new route takes.
  s.SelectedRoute = 2;
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoute(0);
  EXPECT_EQ(s.RouteCount, 3);
  EXPECT_EQ(s.RouteTable[2].Number, 0);
  EXPECT_EQ(s.RouteTable[3].Name, "Three");
  Prompter().QueueText("New");
  Routes::CreateNewRoute();
  EXPECT_EQ(s.RouteBeingEntered, 2);
  // Refused: only a redraw.
  s.SelectedRoute = 3;
  const int before = redraws;
  Prompter().QueueMsgBox(Mb::Cancel);
  Routes::DeleteRoute(0);
  EXPECT_EQ(s.RouteTable[3].Number, 3);
  EXPECT_EQ(redraws, before + 1);
  // An empty table: nothing, not even a question.
  SetRouteTable({});
  Prompter().Clear();
  Routes::DeleteRoute(0);
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(RouteOperationsTest, DeletingTheActiveOrPlannedRouteReleasesIt) {
  FourRoutes();
  auto& s = Routes::S();
  s.SelectedRoute = s.ActiveRoute = 3;
  s.ActiveRoutePoint = 1;
  Vessel::ActiveWaypointRecord target;
  target.Kind = Vessel::kRoutePoint;
  target.Name = "Q";
  Vessel::SetActiveWaypoint(target);
  planned = 3;
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoute(0);
  EXPECT_EQ(Vessel::GetActiveWaypointKind(), 0);
  EXPECT_EQ(s.ActiveRoute, 0);
  EXPECT_EQ(Calls("PlanState"), std::vector<std::string>{"PlanState(0)"});
}

TEST_F(RouteOperationsTest, DeletingFromTheListSelectsTheRowAbove) {
  struct Case {
    int16_t route, rowAbove;  // the route of the row above, as the list shows it
    int16_t selected, point, leg;
  } cases[] = {{3, 2, 2, 1, 1}, {1, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    FourRoutes();
    Routes::S().SelectedRoute = c.route;
    rowAbove = c.rowAbove;
    calls.clear();
    Prompter().QueueMsgBox(Mb::OK);
    Routes::DeleteRoute(-1);
    EXPECT_EQ(Routes::S().SelectedRoute, c.selected) << c.route;
    EXPECT_EQ(Routes::S().SelectedRoutePoint, c.point) << c.route;
    EXPECT_EQ(Routes::S().SelectedLeg, c.leg) << c.route;
    EXPECT_EQ(Calls("FillRouteList").size(), 1u);
  }
  // The last route gone: the list is emptied and the route window hidden.
  SetRouteTable({Row("Only", 1, {"P"}, 800)});
  Routes::S().SelectedRoute = 1;
  calls.clear();
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRoute(-1);
  EXPECT_EQ(calls, (std::vector<std::string>{"ClearRouteList", "HideRouteWindow"}));
}

TEST_F(RouteOperationsTest, TogglingLegsAndDisplay) {
  Routes::H().CourseDistance = nullptr;  // the chart engine's own courses
  FourRoutes();
  auto& s = Routes::S();
  s.SelectedRoute = 2;
  s.SelectedRoutePoint = s.SelectedLeg = 2;
  const PassageLegRecord before = s.RouteTable[2].Legs[2];
  Routes::ToggleLegType();
  EXPECT_EQ(s.RouteTable[2].Legs[2].LegType, -1);
  EXPECT_NE(s.RouteTable[2].Legs[2].Distance, before.Distance);
  Routes::ToggleLegType();
  EXPECT_EQ(s.RouteTable[2].Legs[2].LegType, 0);
  EXPECT_DOUBLE_EQ(s.RouteTable[2].Legs[2].Course, before.Course);
  EXPECT_DOUBLE_EQ(s.RouteTable[2].Legs[2].Distance, before.Distance);
  // Hiding or showing the planned route clears its plan; hidden, it is
  // neither drawn nor hit.
  planned = 2;
  Routes::ToggleRouteDisplay();
  EXPECT_EQ(s.RouteTable[2].Displayed, 0);
  RecordLinesAndTexts();
  Routes::DrawRoutes(&m_dc);
  for (const LineCall& l : lines) EXPECT_NE(l.from.wgs84.lat, s.RouteTable[2].Points[1].Position.wgs84.lat);
  Selection::PickRecord pick;
  pick.Button = 1;
  pick.Cursor = CursorAt(s.RouteTable[2].Points[1].Position.pixels[0].x, s.RouteTable[2].Points[1].Position.pixels[0].y);
  Routes::HitTestRoutePoints(pick);
  EXPECT_TRUE(pick.RouteHits.empty());
  Routes::ToggleRouteDisplay();
  EXPECT_EQ(s.RouteTable[2].Displayed, -1);
  Routes::HitTestRoutePoints(pick);
  EXPECT_FALSE(pick.RouteHits.empty());
  EXPECT_EQ(Calls("PlanState"), (std::vector<std::string>{"PlanState(0)", "PlanState(0)"}));
}

TEST_F(RouteOperationsTest, CentreOnAShownRouteWithPoints) {
  FourRoutes();
  auto& s = Routes::S();
  s.RouteTable[1].PointCount = 0;   // no points
  s.RouteTable[3].Displayed = 0;    // hidden
  s.RouteTable[4].Name = "Harbour";
  // Route 4's first point on no plan of the chart.
  s.RouteTable[4].Points[1].Position.wgs84 = GeoPosition{-30 * 3600.0, 10 * 3600.0};
  ChartDisplay::PlaceWGS84Position(s.RouteTable[4].Points[1].Position);
  WaypointTest::ListSeen seen;
  WaypointTest::AnswerList(Prompter(), 0, &seen);
  Routes::CentreOnRoute();
  EXPECT_EQ(seen.caption, "Select Route To Centre On");
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"0002 - Two", "0004 - Harbour"}));
  EXPECT_EQ(seen.preselected, 0);
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  // Route 4: the zoom-to-chart window for its first point.
  Prompter().Clear();
  WaypointTest::AnswerList(Prompter(), 1);
  Routes::CentreOnRoute();
  bool zoomList = false;
  for (const auto& r : Prompter().Records()) zoomList |= r.kind == "Form" && r.text == "FrmZoomToChart";
  EXPECT_TRUE(zoomList);
  // Cancel centres nothing and ends in mode 0.
  Chart::ReloadChart(0, 0);
  const float scale = Chart::GetChartPixelScale();
  WaypointTest::AnswerList(Prompter(), -1);
  Routes::CentreOnRoute();
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), scale);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  // No shown route with points: no list, no word.
  s.RouteTable[2].Displayed = s.RouteTable[4].Displayed = 0;
  Prompter().Clear();
  Routes::CentreOnRoute();
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(RouteOperationsTest, AttachmentsAndTheRouteListWindow) {
  FourRoutes();
  auto& s = Routes::S();
  s.SelectedRoute = 2;
  s.SelectedRoutePoint = 3;
  const std::string file = (Home() / "pic.bmp").string();
  auto choose = [&](bool ok) {
    Prompter().QueueForm([file, ok](QDialog* d) {
      d->findChild<QLineEdit*>()->setText(QString::fromStdString(file));
      d->findChild<QPushButton*>(ok ? "ComOK" : "ComCancel")->click();
      return 0;
    });
  };
  s.RouteTable[2].Points[3].Attachment = "/old.bmp";
  choose(false);
  Routes::SetRoutePointAttachment();
  EXPECT_EQ(s.RouteTable[2].Points[3].Attachment, "/old.bmp");
  choose(true);
  Routes::SetRoutePointAttachment();
  EXPECT_EQ(s.RouteTable[2].Points[3].Attachment, file);
  // The file is no picture.
  WriteFile("pic.bmp", "not a bitmap");
  Prompter().Clear();
  Routes::ViewRoutePointAttachment();
  EXPECT_EQ(Messages(), std::vector<std::string>{"An error occurred trying to load the attachment"});
  // The list window fills and shows; without a database, one is asked for
  // first and nothing shows when none is opened.
  calls.clear();
  Routes::ViewRouteDB();
  EXPECT_EQ(calls, (std::vector<std::string>{"FillRouteList", "RouteListWindow"}));
  Registry::WriteSetting(Registry::Setting::UserDataPath, MakeDir("user").string());
  Routes::InitRoutesData();
  ASSERT_TRUE(Routes::S().RouteDBName.empty());
  calls.clear();
  WaypointTest::ListSeen seen;
  WaypointTest::AnswerList(Prompter(), -1, &seen);
  Routes::ViewRouteDB();
  EXPECT_EQ(seen.caption, "Select Route Database");
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace RouteTest
