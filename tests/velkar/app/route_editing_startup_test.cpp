// Route editing in the started program, as the user works the main window
// on the demo chart: the "Route" button and "Create New &Route" of the Routes
// menu, points entered by clicks and a double click on the chart picture, a
// point dragged (pictures before and after are saved in the build folder),
// the route point and route popups' commands, the chart popup's centring on
// a route and the Routes menu's view item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "oravel/draw_target.h"
#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/routes/route_db.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/dialog_answers.h"
#include "velkar/waypoints/frm_way_point.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
using StartedProgram::ChoosePopupItem;
using StartedProgram::ClickPicture;

class RouteEditingStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    QuorvelMain::Reset();
    MainLoop::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartDisplay::Reset();
    ChartMouse::Reset();
    Selection::ClearPick();
    Routes::Reset();
    Vessel::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  // The program started on the demo chart with the database "Harbour" of
  // the given route lines open.
  void StartWithRoutes(const std::string& routes) {
    WriteFile("user/Routes/qlx00000.rte", "\"Harbour\",\"qlx00001.rte\"\r\n");
    WriteFile("user/Routes/qlx00001.rte", "\"Ver 2.25\"\r\n\"Harbour\"\r\n" + routes);
    ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
    MainModules::H().OpenRouteDBByName("HARBOUR");  // as the command line gives it
    ASSERT_EQ(Routes::GetRouteDBName(), "Harbour");
    Prompter().Clear();
  }
  static RouteRecord& Route1() { return Routes::S().RouteTable.at(1); }
  static QPoint OnScreen(int16_t point, int16_t route = 1) {
    const RouteRecord& r = Routes::S().RouteTable.at(static_cast<size_t>(route));
    const ChartPixelPoint p = GenFuncs::ChartPixelToScreen(r.Points.at(static_cast<size_t>(point)).Position.pixels.at(0));
    return {p.x, p.y};
  }
  // A quarter of the way along leg `leg` (its label box sits half way).
  static QPoint OnLeg(int16_t leg, int16_t route = 1) {
    const QPoint a = OnScreen(leg, route), b = OnScreen(static_cast<int16_t>(leg + 1), route);
    return {(3 * a.x() + b.x()) / 4, (3 * a.y() + b.y()) / 4};
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int16_t i = 1; i <= Route1().PointCount; ++i) out.push_back(Route1().Points[static_cast<size_t>(i)].Name);
    return out;
  }
  static void SavePicture(const char* name) {
    static_cast<QImage*>(ChartViewServices::PictureDc()->device)->save(QString(TEST_BINARY_DIR) + "/" + name);
  }
};

TEST_F(RouteEditingStartup, RoutesAreEnteredDraggedAndEditedInTheStartedProgram) {
  ASSERT_NO_FATAL_FAILURE(StartWithRoutes(""));
  FrmMain* window = QuorvelMain::S().MainWindow;
  QWidget* picture = window->PicMain();

  // The "Route" button names a route in slot 1; Escape discards it.
  Prompter().QueueText("Approach");
  Toolbars::ToolbarButtonClick("Route");
  EXPECT_EQ(Prompter().Last().title, "Route:  1");
  ASSERT_EQ(ChartMouse::GetMouseMode(), 3);
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(Routes::S().RouteCount, 0);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);

  // "Create New &Route" of the Routes menu, then three clicks and a double
  // click on the chart picture.
  Prompter().QueueText("Approach");
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 12));
  ASSERT_EQ(ChartMouse::GetMouseMode(), 3);
  const std::vector<QPoint> clicks = {{150, 300}, {260, 250}, {380, 270}, {470, 200}};
  for (const QPoint& at : clicks) QTest::mouseClick(picture, Qt::LeftButton, {}, at);
  // The second press of the last click and the double click that Qt reports.
  QTest::mouseDClick(picture, Qt::LeftButton, {}, clicks.back());
  ASSERT_EQ(Routes::S().RouteCount, 1);
  EXPECT_EQ(Route1().Name, "Approach");
  EXPECT_EQ(Names(), (std::vector<std::string>{"R1.WP1", "R1.WP2", "R1.WP3", "R1.WP4"}));
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  EXPECT_EQ(Routes::S().RouteBeingEntered, 0);
  for (int16_t i = 1; i <= 4; ++i) {
    EXPECT_NEAR(OnScreen(i).x(), clicks[static_cast<size_t>(i - 1)].x(), 1) << i;
    EXPECT_NEAR(OnScreen(i).y(), clicks[static_cast<size_t>(i - 1)].y(), 1) << i;
  }
  SavePicture("started_route_before_drag.png");

  // A left click on point 2 moves it after the question; a click drops it.
  Prompter().QueueMsgBox(Mb::Yes);
  ClickPicture(picture, OnScreen(2));
  ASSERT_EQ(ChartMouse::GetMouseMode(), 7);
  const double legBefore = Route1().Legs[1].Distance;
  ClickPicture(picture, {260, 360});
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  EXPECT_NEAR(OnScreen(2).y(), 360, 1);
  EXPECT_NE(Route1().Legs[1].Distance, legBefore);
  SavePicture("started_route_after_drag.png");

  // The route point popup on the last point: "By &Keyboard" with a typed
  // name and position, then "&Properties" of the new point.
  StartedProgram::MovePointer(picture, {520, 320});
  const CursorRecord typedAt = GenFuncs::GetCursorLatLong();
  auto text = [](double seconds, const char* hemisphere) {
    const double minutes = seconds / 60.0;
    const int degrees = static_cast<int>(minutes / 60.0);
    return QString("%1 %2 %3").arg(degrees).arg(minutes - degrees * 60.0, 0, 'f', 3).arg(hemisphere);
  };
  WaypointTest::AnswerPointDialog(Prompter(), true, [&](Waypoints::FrmWayPoint& f) {
    f.TxtName()->setText("Typed");
    f.TxtLat()->setText(text(typedAt.wgs84.lat, "N"));
    f.TxtLong()->setText(text(typedAt.wgs84.lon, "E"));
  });
  ChoosePopupItem("By &Keyboard");
  ClickPicture(picture, OnScreen(4), true);
  ASSERT_EQ(Route1().PointCount, 5);
  EXPECT_EQ(Names().back(), "Typed");
  WaypointTest::AnswerPointDialog(Prompter(), true, [](Waypoints::FrmWayPoint& f) { f.TxtName()->setText("Outer"); });
  ChoosePopupItem("&Properties");
  ClickPicture(picture, OnScreen(5), true);
  EXPECT_EQ(Names().back(), "Outer");
  // "By &Mouse": mode 18, a click appends, Escape ends it.
  ChoosePopupItem("By &Mouse");
  ClickPicture(picture, OnScreen(5), true);
  ASSERT_EQ(ChartMouse::GetMouseMode(), 18);
  ClickPicture(picture, {540, 150});
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  ASSERT_EQ(Route1().PointCount, 6);
  EXPECT_EQ(Names().back(), "R1.WP6");
  // The route popup on leg 3: "&Insert Route Point" there.
  const QPoint leg3 = OnLeg(3);
  ChoosePopupItem("&Insert Route Point");
  ClickPicture(picture, leg3, true);
  ASSERT_EQ(Route1().PointCount, 7);
  EXPECT_EQ(Names(), (std::vector<std::string>{"R1.WP1", "R1.WP2", "R1.WP3", "R1.WP4", "R1.WP5", "Outer", "R1.WP7"}));
  EXPECT_NEAR(OnScreen(4).x(), leg3.x(), 1);
  // "&Delete" of point 2.
  Prompter().QueueMsgBox(Mb::OK);
  ChoosePopupItem("&Delete");
  ClickPicture(picture, OnScreen(2), true);
  EXPECT_EQ(Prompter().Last().text, "Confirm deletion of waypoint.");
  EXPECT_EQ(Names(), (std::vector<std::string>{"R1.WP1", "R1.WP3", "R1.WP4", "R1.WP5", "Outer", "R1.WP7"}));
}

TEST_F(RouteEditingStartup, WholeRouteCommandsInTheStartedProgram) {
  ASSERT_NO_FATAL_FAILURE(StartWithRoutes("\"Entry\",1,\"\",3,-1,#FALSE#,12\r\n"
                                          "\"E1\",1,\"\",197340,16720,0,1,.5,1,0,\"\",0\r\n"
                                          "\"E2\",2,\"\",197400,16800,0,1,.5,1,0,\"\",0\r\n"
                                          "\"E3\",3,\"\",197460,16900,0,1,.5,1,0,\"\",0\r\n"
                                          "\"Other\",2,\"\",2,-1,#FALSE#,9\r\n"
                                          "\"O1\",1,\"\",197380,16600,0,1,.5,1,0,\"\",0\r\n"
                                          "\"O2\",2,\"\",197360,16680,0,1,.5,1,0,\"\",0\r\n"));
  ASSERT_EQ(Routes::S().RouteCount, 2);
  QWidget* picture = QuorvelMain::S().MainWindow->PicMain();
  auto& s = Routes::S();

  // The route popup on leg 1: the leg to a great circle, then "&Reverse".
  ChoosePopupItem("&Change leg to Great Circle");
  ClickPicture(picture, OnLeg(1), true);
  EXPECT_NE(Route1().Legs[1].LegType, 0);
  Prompter().QueueText("Outward");
  ChoosePopupItem("&Reverse");
  ClickPicture(picture, OnLeg(1), true);
  ASSERT_EQ(s.RouteCount, 3);
  EXPECT_EQ(s.RouteTable[3].Name, "Outward");
  EXPECT_EQ(Route1().Displayed, 0);
  EXPECT_NE(s.RouteTable[3].Legs[2].LegType, 0);
  // "&Hide" on the copy.
  ChoosePopupItem("&Hide");
  ClickPicture(picture, OnLeg(1, 3), true);
  EXPECT_EQ(s.RouteTable[3].Displayed, 0);

  // The route point popup on route 2: an attachment chosen and viewed, and
  // "&Zoom".
  const std::string file = (Home() / "pic.bmp").string();
  QImage bmp(8, 8, QImage::Format_RGB32);
  bmp.fill(Qt::blue);
  ASSERT_TRUE(bmp.save(QString::fromStdString(file), "BMP"));
  Prompter().QueueForm([file](QDialog* d) {
    d->findChild<QLineEdit*>()->setText(QString::fromStdString(file));
    d->findChild<QPushButton*>("ComOK")->click();
    return 1;
  });
  ChoosePopupItem("&Add/Change");
  ClickPicture(picture, OnScreen(1, 2), true);
  EXPECT_EQ(s.RouteTable[2].Points[1].Attachment, file);
  Prompter().Clear();
  ChoosePopupItem("&View");
  ClickPicture(picture, OnScreen(1, 2), true);
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().text, "FrmAttachment");
  ChoosePopupItem("&Zoom");
  ClickPicture(picture, OnScreen(2, 2), true);
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  Chart::NewChart("4000");  // the overview again
  // "&Delete" on route 2's leg: an inner slot is freed.
  Prompter().QueueMsgBox(Mb::OK);
  ChoosePopupItem("&Delete");
  ClickPicture(picture, OnLeg(1, 2), true);
  EXPECT_EQ(Prompter().Last().text, "Confirm deletion of route.");
  EXPECT_EQ(s.RouteCount, 3);
  EXPECT_EQ(s.RouteTable[2].Number, 0);

  // The chart popup's "C&entre On ...." > "&Route": no shown route with
  // points is left, so no list; shown again, the list offers route 1.
  Prompter().Clear();
  ChoosePopupItem("&Route");
  ClickPicture(picture, {20, 20}, true);
  EXPECT_TRUE(Prompter().Records().empty());
  Route1().Displayed = -1;
  WaypointTest::ListSeen seen;
  WaypointTest::AnswerList(Prompter(), 0, &seen);
  ChoosePopupItem("&Route");
  ClickPicture(picture, {20, 20}, true);
  EXPECT_EQ(seen.entries, std::vector<std::string>{"0001 - Entry"});
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);

  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);

  // The Routes menu's view item: the list window's turn (mode 1 while it
  // would be up).
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 0));
  EXPECT_EQ(ChartMouse::GetMouseMode(), 1);
}

}  // namespace
