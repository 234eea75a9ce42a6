// The chart mouse modes on an offscreen main window with the demo chart:
// clicks centre, drags follow the mouse, Enter and Escape per mode, the
// prompts, and the dispatcher's event order as the Qt adapter produces it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QScrollBar>
#include <QTest>

#include "chart_mouse_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_mouse.h"
#include "velkar/mainwindow/frm_main.h"

namespace {

using namespace ChartMouse;

class ChartMouseTest : public ChartMouseEnv {
 protected:
  // The main window with the demo chart's overview.
  void OpenOverview() {
    ChartKit::WriteDemo(Globals::S().ChartFolder.string());
    window = std::make_unique<FrmMain>();
    window->resize(900, 650);
    window->show();
    QApplication::processEvents();
    Chart::NewChart("4000");
    ASSERT_TRUE(Chart::IsLoResChart());
  }
  // The main window with the demo chart shown at full resolution.
  void OpenWindow() {
    OpenOverview();
    Chart::CentreHiResChart({1265, 885});
    QApplication::processEvents();
    ASSERT_FALSE(Chart::IsLoResChart());
  }
  void TearDown() override {
    window.reset();
    ChartMouseEnv::TearDown();
  }
  QWidget* Pic() { return window->PicMain(); }
  // A double click as Qt delivers it: press, release, press, double click,
  // release.
  void DoubleClick(QPoint at) {
    QTest::mouseClick(Pic(), Qt::LeftButton, {}, at);
    QTest::mousePress(Pic(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Pic(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Pic(), Qt::LeftButton, {}, at);
  }
  void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, at, Pic()->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(Pic(), &move);
  }
  ChartPixelPoint Centre() {
    int32_t x = 0, y = 0;
    Chart::GetChartCentre(x, y);
    return {x, y};
  }
  std::unique_ptr<FrmMain> window;
};

TEST_F(ChartMouseTest, AClickWithoutDragCentresThere) {
  OpenWindow();
  const QPoint at(Pic()->width() / 2 + 60, Pic()->height() / 2 - 40);
  const int h = window->HScroll1()->value(), v = window->VScroll1()->value();
  QTest::mouseClick(Pic(), Qt::LeftButton, {}, at);
  // Full resolution: one chart pixel to one screen pixel.
  EXPECT_EQ(Centre().x, h + at.x());
  EXPECT_EQ(Centre().y, v + at.y());
  EXPECT_EQ(GetMouseMode(), 0);
  EXPECT_EQ(ChartClickState(), 0);
  EXPECT_FALSE(SizingPointer());
}

TEST_F(ChartMouseTest, ADragFollowsTheMouseAndDoesNotCentre) {
  OpenWindow();
  const ChartPixelPoint before = Centre();
  const QPoint start(Pic()->width() / 2, Pic()->height() / 2);
  QTest::mousePress(Pic(), Qt::LeftButton, {}, start);
  EXPECT_EQ(GetMouseMode(), kModeDragChart);
  EXPECT_TRUE(SizingPointer());
  EXPECT_EQ(window->InfoLinePanel(1), "Drag chart while holding left mouse button down");
  // Two steps: the second is measured in the frame of the press, though the
  // scroll bars moved with the first.
  for (const QPoint step : {QPoint(-30, -20), QPoint(-70, -50)}) Move(start + step, Qt::LeftButton);
  EXPECT_TRUE(DragRecord().Moved);
  EXPECT_EQ(Centre().x - before.x, 70);
  EXPECT_EQ(Centre().y - before.y, 50);
  QTest::mouseRelease(Pic(), Qt::LeftButton, {}, start + QPoint(-70, -50));
  EXPECT_EQ(Centre().x - before.x, 70);  // the click after a drag centres nothing
  EXPECT_EQ(Centre().y - before.y, 50);
  EXPECT_EQ(GetMouseMode(), 0);
  EXPECT_FALSE(SizingPointer());
  EXPECT_EQ(window->InfoLinePanel(1), "");
}

TEST_F(ChartMouseTest, ALongDragKeepsItsDirection) {
  OpenWindow();
  const ChartPixelPoint before = Centre();
  QTest::mousePress(Pic(), Qt::LeftButton, {}, QPoint(200, 200));
  ASSERT_EQ(GetMouseMode(), kModeDragChart);
  // The pointer 40000 chart pixels left of the press: the chart goes right
  // (as far as it can), however far that is.
  CursorRecord far = GenFuncs::GetCursorLatLong();
  far.pixel.x -= 40000;
  ChartObjects::H().ShowCursorPosition = [far] { return far; };
  Move(QPoint(100, 200), Qt::LeftButton);
  EXPECT_GT(Centre().x, before.x);
  EXPECT_EQ(DragRecord().LastPixel.x, far.pixel.x);
}

TEST_F(ChartMouseTest, APressOnAnObjectStartsNoDrag) {
  OpenWindow();
  std::vector<int16_t> buttons;
  ChartObjects::H().HitTestRoutePoints = [&](Selection::PickRecord& p) {
    buttons.push_back(p.Button);
    p.RouteHits.push_back({1, 2, 0});
    p.Kinds |= Selection::kPickRoutePoint;
  };
  ChartObjects::H().SetSelectedRoute = [&](int16_t r, int16_t pt, int16_t leg) {
    log.push_back("SetSelectedRoute " + std::to_string(r) + "," + std::to_string(pt) + "," + std::to_string(leg));
  };
  ChartObjects::H().StartMoveRoutePoint = Rec("StartMoveRoutePoint");
  const ChartPixelPoint before = Centre();
  QTest::mousePress(Pic(), Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(GetMouseMode(), 0);
  EXPECT_EQ(Selection::GetPickKinds(), 0);  // cleared at once
  QTest::mouseRelease(Pic(), Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(buttons, (std::vector<int16_t>{1, 1}));  // picked at the press and the release
  EXPECT_EQ(log, (std::vector<std::string>{"SetSelectedRoute 1,2,0", "StartMoveRoutePoint"}));
  EXPECT_EQ(Centre().x, before.x);
  EXPECT_EQ(Selection::GetPickKinds(), 0);
}

TEST_F(ChartMouseTest, AnIdleModeReturnsToNoneAtTheNextMove) {
  OpenWindow();
  SetMouseMode(kModeIdle);
  Move(QPoint(101, 100));
  EXPECT_EQ(GetMouseMode(), 0);
}

TEST_F(ChartMouseTest, ModeProceduresGetTheirEvents) {
  OpenWindow();
  auto& h = ChartObjects::H();
  h.MoveRoutePointWithMouse = RecC("MoveRoutePointWithMouse");
  h.AddRoutePointAtClick = RecC("AddRoutePointAtClick");
  h.FinishRouteEntry = [this] {
    log.push_back("FinishRouteEntry");
    SetMouseMode(0);
  };
  SetMouseMode(kModeRouteEntry);
  EXPECT_EQ(window->InfoLinePanel(1), "Single Click on each Route Point double click to end");
  const QPoint at(300, 250);
  Move(at);
  QTest::mouseClick(Pic(), Qt::LeftButton, {}, at);
  DoubleClick(at);
  EXPECT_EQ(log, (std::vector<std::string>{"MoveRoutePointWithMouse", "AddRoutePointAtClick",
                                           "AddRoutePointAtClick", "FinishRouteEntry"}));
  EXPECT_EQ(GetMouseMode(), 0);
  EXPECT_EQ(ChartClickState(), 0);
  // The next click is an ordinary one: it centres.
  const ChartPixelPoint before = Centre();
  QTest::mouseClick(Pic(), Qt::LeftButton, {}, QPoint(Pic()->width() / 2 + 10, Pic()->height() / 2));
  EXPECT_EQ(Centre().x - before.x, 10);
}

TEST_F(ChartMouseTest, ADoubleClickInModeNoneLeavesNoDragBehind) {
  OpenWindow();
  const QPoint at(Pic()->width() / 2, Pic()->height() / 2);
  DoubleClick(at);
  EXPECT_EQ(GetMouseMode(), 0);
  EXPECT_FALSE(SizingPointer());
  EXPECT_EQ(ChartClickState(), 0);
}

// The man-overboard gesture (two presses, then two clicks) exists in the
// dispatcher, but nothing the Qt adapter turns a real click, drag or double
// click into produces it.
TEST_F(ChartMouseTest, OrdinaryMouseUseNeverTogglesManOverboard) {
  OpenWindow();
  int toggles = 0;
  ChartObjects::H().ToggleManOverboard = [&] { ++toggles; };
  const QPoint at(Pic()->width() / 2, Pic()->height() / 2);
  QTest::mouseClick(Pic(), Qt::LeftButton, {}, at);
  QTest::mouseClick(Pic(), Qt::RightButton, {}, at);
  DoubleClick(at);
  QTest::mousePress(Pic(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(Pic(), Qt::LeftButton, {}, at + QPoint(5, 5));
  QTest::mouseClick(Pic(), Qt::MiddleButton, {}, at);
  EXPECT_EQ(toggles, 0);

  // The sequence itself, straight into the dispatcher.
  SetMouseMode(kModeVector);
  ChartObjects::H().CancelVector = Rec("CancelVector");
  ChartMouseEvent(kPress, kLeft);
  ChartMouseEvent(kPress, kLeft);
  ChartMouseEvent(kClick, kNoButton);
  ChartMouseEvent(kClick, kNoButton);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(log, std::vector<std::string>{"CancelVector"});
  EXPECT_EQ(GetMouseMode(), 0);
}

TEST_F(ChartMouseTest, EventsBeforeAChartOpensAreIgnored) {
  int presses = 0;
  ChartObjects::H().HitTestRoutePoints = [&](Selection::PickRecord&) { ++presses; };
  ChartMouseEvent(kPress, kLeft);
  ChartMouseEvent(kClick, kNoButton);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(ChartClickState(), 0);
}

TEST_F(ChartMouseTest, EnterAndEscapePerMode) {
  auto& h = ChartObjects::H();
  h.FinishRouteEntry = Rec("FinishRouteEntry");
  h.FinishNewBoundary = Rec("FinishNewBoundary");
  h.CancelNewWaypoint = Rec("CancelNewWaypoint");
  h.CancelNewRoute = Rec("CancelNewRoute");
  h.CancelPlaceVessel = Rec("CancelPlaceVessel");
  h.ClearAnchorAlarm = Rec("ClearAnchorAlarm");
  h.CancelNewBoundary = Rec("CancelNewBoundary");
  h.CancelVector = Rec("CancelVector");
  h.CancelDivider = Rec("CancelDivider");
  h.CancelAppendToRoute = Rec("CancelAppendToRoute");
  h.CancelMoveRoutePoint = Rec("CancelMoveRoutePoint");
  h.CancelMoveWaypoint = Rec("CancelMoveWaypoint");
  h.CancelMoveBoundaryMark = Rec("CancelMoveBoundaryMark");
  struct Case {
    int16_t mode;
    std::string enter, escape;
  };
  const Case cases[] = {
      {0, "", ""},
      {2, "", "CancelNewWaypoint"},
      {3, "FinishRouteEntry", "CancelNewRoute"},
      {7, "", "CancelMoveRoutePoint"},
      {8, "", "CancelPlaceVessel"},
      {9, "", "CancelMoveWaypoint"},
      {10, "", "ClearAnchorAlarm"},
      {11, "FinishNewBoundary", "CancelNewBoundary"},
      {13, "", "CancelMoveBoundaryMark"},
      {14, "", "CancelVector"},
      {15, "", "CancelDivider"},
      // A dragged line or divider end goes back where the drag began.
      {16, "", "CancelVector"},
      {17, "", "CancelDivider"},
      {18, "FinishRouteEntry", "CancelAppendToRoute"},
      {19, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetMouseMode(c.mode);
    log.clear();
    HandleChartKey(13);
    EXPECT_EQ(log, c.enter.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.enter});
    EXPECT_EQ(GetMouseMode(), c.mode);
    log.clear();
    HandleChartKey(65);
    EXPECT_TRUE(log.empty());
    HandleChartKey(27);
    EXPECT_EQ(log, c.escape.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.escape});
    EXPECT_EQ(GetMouseMode(), 0);
  }
}

TEST_F(ChartMouseTest, AMenuThatAbandonsAMovePutsTheObjectBack) {
  auto& h = ChartObjects::H();
  h.CancelMoveRoutePoint = Rec("CancelMoveRoutePoint");
  h.CancelMoveWaypoint = Rec("CancelMoveWaypoint");
  h.CancelMoveBoundaryMark = Rec("CancelMoveBoundaryMark");
  h.CancelPlaceVessel = [this] {
    log.push_back("CancelPlaceVessel");
    SetMouseMode(0);  // as the vessel's own cancel does
  };
  for (const int16_t mode : {7, 8, 9, 13}) {
    SetMouseMode(mode);
    SetMouseMode(kModeIdle);
    EXPECT_EQ(GetMouseMode(), kModeIdle);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"CancelMoveRoutePoint", "CancelPlaceVessel", "CancelMoveWaypoint",
                                           "CancelMoveBoundaryMark"}));
  log.clear();
  // Entry modes and the drops of lines are left as they are.
  for (const int16_t mode : {2, 3, 16, 17}) {
    SetMouseMode(mode);
    SetMouseMode(kModeIdle);
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(ChartMouseTest, PromptsPerMode) {
  std::vector<std::string> panel;
  MainWindowServices::H().SetStatusPanel = [&](int p, const std::string& text) {
    if (p == 1) panel.push_back(text);
  };
  const std::pair<int16_t, const char*> prompts[] = {
      {0, ""},
      {1, ""},
      {2, "Single Click on chart to add new Waypoint"},
      {3, "Single Click on each Route Point double click to end"},
      {7, "Single Click to Drop Route Point in new position"},
      {8, "Single Click on chart to place Vessel"},
      {9, "Single Click to Drop Waypoint in new position"},
      {10, "Single Click to Set Alarm Radius"},
      {11, "Single Click chart for each Boundary Point, double click to end"},
      {13, "Single Click to Drop Boundary Mark in new position"},
      {14, "Single Click on chart to place Range Bearing Line"},
      {15, "Single Click on first Point followed by the second Point"},
      {16, "Single Click to Drop Range Bearing Line in new position"},
      {17, "Single Click to Drop Divider Line in new position"},
      {18, "Single Click on chart to append new Waypoint."},
      {19, "Drag chart while holding left mouse button down"},
  };
  for (const auto& [mode, prompt] : prompts) {
    SetMouseMode(mode);
    ASSERT_FALSE(panel.empty());
    EXPECT_EQ(panel.back(), prompt) << mode;
  }
  panel.clear();
  for (const int16_t mode : {4, 5, 6, 12, 20}) SetMouseMode(mode);
  EXPECT_TRUE(panel.empty());  // the previous prompt stays
}

TEST_F(ChartMouseTest, TheZoomRectangleShowsOnTheOverviewInModeNone) {
  OpenOverview();
  ChartObjects::H().IsZoomRectShown = [] { return true; };
  auto* adapter = window->findChild<ChartMouseAdapter*>();
  ASSERT_NE(adapter, nullptr);
  Move(QPoint(200, 150));
  HandleChartKey(27);  // Escape in mode 0 still sets mode 0
  EXPECT_FALSE(adapter->ZoomRect()->isHidden());
  // A press starts no drag while it shows; the click goes to full resolution.
  QTest::mousePress(Pic(), Qt::LeftButton, {}, QPoint(200, 150));
  EXPECT_EQ(GetMouseMode(), 0);
  QTest::mouseRelease(Pic(), Qt::LeftButton, {}, QPoint(200, 150));
  EXPECT_FALSE(Chart::IsLoResChart());
  SetMouseMode(kModeRouteEntry);
  EXPECT_TRUE(adapter->ZoomRect()->isHidden());
}

TEST_F(ChartMouseTest, ALeftPressTurnsAutoscrollOff) {
  OpenWindow();
  std::vector<bool> autoscroll;
  VesselViewServices::H().SetAutoscroll = [&](bool on, int16_t) { autoscroll.push_back(on); };
  SetMouseMode(kModeVector);
  ChartMouseEvent(kPress, kRight);
  ChartMouseEvent(kClick, kNoButton);
  EXPECT_TRUE(autoscroll.empty());
  ChartMouseEvent(kPress, kLeft);
  EXPECT_EQ(autoscroll, std::vector<bool>{false});
  ChartMouseEvent(kPress, kLeft);  // only advances the click count
  EXPECT_EQ(autoscroll.size(), 1u);
}

TEST_F(ChartMouseTest, AnErrorInAMouseMoveIsReportedOnceAndTheWindowGoesOn) {
  OpenOverview();
  // The overview's ratio as a header with a blank divisor left it before
  // such headers were refused: every move over the chart divides by it.
  const int16_t divisor = Chart::S().header.lowResDivisor;
  Chart::S().header.lowResDivisor = 0;
  Prompter().Clear();
  auto shown = [this] {
    int n = 0;
    for (const auto& r : Prompter().Records()) n += r.text == "Error in 'PicMain_MouseMove'\r\nDivision by zero";
    return n;
  };

  QTest::mouseMove(Pic(), QPoint(100, 100));
  EXPECT_EQ(shown(), 1);
  QTest::mouseMove(Pic(), QPoint(120, 110));  // the same error again: logged only
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(Prompter().Records().size(), 1u);

  // The window goes on: a sound move runs, and a later failure is shown anew.
  Chart::S().header.lowResDivisor = divisor;
  QTest::mouseMove(Pic(), QPoint(140, 120));
  EXPECT_EQ(Prompter().Records().size(), 1u);
  Chart::S().header.lowResDivisor = 0;
  QTest::mouseMove(Pic(), QPoint(160, 130));
  EXPECT_EQ(shown(), 2);
}

}  // namespace
