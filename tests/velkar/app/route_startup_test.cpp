// The route table in the started program: the modules installed as main()
// installs them, the start-up on the demo chart making the Routes folder,
// then what this part of the routes gives the user: the Routes menu's
// "Save" item, the route points placed when a chart opens, the
// route and route point popups' captions, the active point's flash on the
// console refresh, the save at exit, which asks before writing over a
// file that could not be read whole, and the routes drawn over the chart;
// then route editing as the user works the main window: the "Route" button
// and "Create New &Route", points entered by clicks and a double click on
// the chart picture, a point dragged (pictures before and after are saved in
// the build folder), the route point and route popups' commands, the chart
// popup's centring on a route and the Routes menu's view item; then the
// route window from the route popup and the route list window from the
// Routes menu, its keys and buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <string>
#include <vector>

#include "oravel/draw_target.h"
#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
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
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/routes/route_db.h"
#include "velkar/routes/route_draw.h"
#include "velkar/routes/route_window.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/waypoints/dialog_answers.h"
#include "velkar/waypoints/frm_way_point.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
using StartedProgram::ChoosePopupItem;
using StartedProgram::ClickPicture;

class RouteStartup : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // The magnetic model files the build makes beside the program, as an
    // installed program has them (route points take the variation).
    qputenv("SUITE_PROGRAM_DIR", QByteArray(TEST_BINARY_DIR) + "/bin");
  }
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    FrmPopups::Destroy();
    Selection::ClearPick();
    Routes::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  static std::string Read(const fs::path& f) { return Platform::Fs::ReadAll(f); }
  static bool Click(const std::string& top, const std::string& array, int16_t index) {
    return StartedProgram::ClickMenu(top, array, index);
  }
  // The captions of the popup the selection opens for a right click on a
  // route point or leg.
  static std::vector<std::string> Popup(int16_t kind, Selection::RouteHit hit) {
    std::vector<std::string> captions;
    FrmPopups::SetMenuRunner([&](QMenu* menu) -> QAction* {
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
      return nullptr;
    });
    Selection::ClearPick();
    Selection::PickRecord& p = Selection::Pick();
    p.Kinds = kind;
    p.Button = 2;
    p.RouteHits.push_back(hit);
    FrmPopups::SelectedItemAction(ChartMouse::kModeNone);
    return captions;
  }
  static bool Has(const std::vector<std::string>& captions, const std::string& text) {
    return std::find(captions.begin(), captions.end(), text) != captions.end();
  }
  // A database "Harbour" of the given routes in the Routes folder, as file
  // `file`, opened.
  static void OpenHarbour(const fs::path& folder, const std::string& file, const std::string& routes) {
    Platform::Fs::AtomicWrite(folder / file, "\"Ver 2.23\"\r\n\"Harbour\"\r\n" + routes);
    Platform::Fs::AtomicWrite(folder / "qlx00000.rte", "\"Harbour\",\"" + file + "\"\r\n");
    Routes::S().RouteDBName = "Harbour";
    Routes::S().RouteDBFile = file;
    Routes::OpenRouteDB();
  }
  // The main window's chart picture.
  static QImage& Picture() { return *static_cast<QImage*>(ChartViewServices::PictureDc()->device); }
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
    for (int i = 1; i <= Route1().PointCount; ++i) out.push_back(Route1().Points[static_cast<size_t>(i)].Name);
    return out;
  }
  static void SavePicture(const char* name) {
    static_cast<QImage*>(ChartViewServices::PictureDc()->device)->save(QString(TEST_BINARY_DIR) + "/" + name);
  }
};

TEST_F(RouteStartup, TheRouteTableServesTheStartedProgram) {
  const fs::path user = MakeDir("user");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), user));

  // The start-up made the Routes folder and its empty index.
  const fs::path folder = user / "Routes";
  EXPECT_EQ(Read(folder / "qlx00000.rte"), "");

  // No database open: the Routes menu's "Save" is off.
  EXPECT_FALSE(Click("MRoutesMain", "MRoutes", 4));
  // A database read from a file: "Save" writes it.
  OpenHarbour(folder, "qlx00004.rte",
              "\"Entry\",1,\"\",3,-1,#FALSE#,2\r\n"
              "\"E1\",1,\"\",197400,16800,0,1,.5,1,0,\"\",0\r\n"
              "\"E2\",2,\"\",197430,16830,0,1,.5,1,0,\"\",-1\r\n"
              "\"E3\",3,\"\",197460,16860,0,1,.5,1,0,\"\",0\r\n");
  ASSERT_EQ(Routes::S().RouteCount, 1);
  Routes::S().RouteTable[1].Name = "Entry channel";
  ASSERT_TRUE(Click("MRoutesMain", "MRoutes", 4));
  EXPECT_NE(Read(folder / "qlx00004.rte").find("\"Entry channel\",1,\"\",3,-1,#FALSE#,2\r\n"), std::string::npos);

  // Opening a chart places every route point on its plans.
  RouteRecord& route = Routes::S().RouteTable[1];
  for (size_t i = 1; i <= 3; ++i) route.Points[i].Position = PositionRecord{route.Points[i].Position.wgs84, {}, {}, {}};
  Chart::NewChart("4000");
  ASSERT_EQ(Chart::GetChartNumber(), "4000");
  for (size_t i = 1; i <= 3; ++i) {
    const PositionRecord& p = route.Points[i].Position;
    EXPECT_NE(std::find(p.inside.begin(), p.inside.end(), true), p.inside.end()) << "point " << i;
  }

  // The popups ask the selection: route 1's point 3 selected (the last) and
  // active, its great-circle leg 2 for the leg popup.
  Routes::S().SelectedRoute = 1;
  Routes::S().SelectedRoutePoint = 3;
  Routes::S().ActiveRoute = 1;
  Routes::S().ActiveRoutePoint = 3;
  const auto pointMenu = Popup(Selection::kPickRoutePoint, {1, 3, 0});
  EXPECT_TRUE(Has(pointMenu, "DeA&ctivate")) << ::testing::PrintToString(pointMenu);
  EXPECT_TRUE(Has(pointMenu, "Add to &Route")) << ::testing::PrintToString(pointMenu);
  Routes::S().SelectedRoutePoint = 2;
  Routes::S().SelectedLeg = 2;
  Routes::S().ActiveRoute = 0;
  const auto legMenu = Popup(Selection::kPickRouteLeg, {1, 0, 2});
  EXPECT_TRUE(Has(legMenu, "A&ctivate")) << ::testing::PrintToString(legMenu);
  EXPECT_TRUE(Has(legMenu, "&Change leg to Rhumb Line")) << ::testing::PrintToString(legMenu);

  // The console's refresh flashes an active route point.
  Vessel::ActiveWaypointRecord target;
  target.Kind = Vessel::kRoutePoint;
  target.Name = "E3";
  Vessel::SetActiveWaypoint(target);
  const int16_t before = Routes::S().FlashState;
  Vessel::ShowActiveWaypointConsole();
  EXPECT_NE(Routes::S().FlashState, before);

  // A file that could not be read whole: the exit asks, and No leaves it.
  const std::string cut = "\"Ver 2.25\"\r\n\"Cut\"\r\n\"Only\",1,\"\",2,-1,#FALSE#,0\r\n"
                          "\"O1\",1,\"\",181800,-4500,0,1,.5,1,0,\"\",0\r\n";
  Platform::Fs::AtomicWrite(folder / "qlx00004.rte", cut);
  Prompter().Clear();
  Routes::OpenRouteDB();
  ASSERT_TRUE(Routes::S().ReadWithErrors);
  Prompter().QueueMsgBox(Mb::No);
  QuorvelMain::S().Ui.EndProcess = [] {};
  QuorvelMain::S().MainWindow->close();
  EXPECT_TRUE(QuorvelMain::S().Ended);
  EXPECT_EQ(Read(folder / "qlx00004.rte"), cut);
  bool asked = false;
  for (const auto& r : Prompter().Records())
    if (r.text.find("could not be read whole") != std::string::npos) asked = true;
  EXPECT_TRUE(asked);
}

TEST_F(RouteStartup, TheStartedProgramDrawsTheOpenRoutes) {
  const fs::path user = MakeDir("user");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), user));
  ChartDisplay::RedrawChartView();
  const QImage plain = Picture().copy();
  // A route of three points across the harbour approach, the second active
  // and flashing, its last leg a great circle.
  OpenHarbour(user / "Routes", "qlx00001.rte",
              "\"Entry\",1,\"\",3,-1,#TRUE#,12\r\n"
              "\"E1\",1,\"\",197340,16720,0,3,.5,1,0,\"\",0\r\n"
              "\"E2\",2,\"\",197400,16800,0,1,-.3,1,0,\"\",-1\r\n"
              "\"E3\",3,\"\",197460,16900,0,1,.5,1,0,\"\",0\r\n");
  ASSERT_EQ(Routes::S().RouteCount, 1);
  Routes::S().ActiveRoute = 1;
  Routes::S().ActiveRoutePoint = 2;
  Routes::S().FlashState = -1;
  ChartDisplay::RedrawChartView();
  const QImage& drawn = Picture();
  drawn.save(QString(TEST_BINARY_DIR) + "/started_routes.png");
  const RouteRecord& route = Routes::S().RouteTable[1];
  for (size_t i = 1; i <= 3; ++i) {
    const PositionRecord& p = route.Points[i].Position;
    ASSERT_FALSE(p.inside.empty());
    ASSERT_TRUE(p.inside[0]) << "point " << i;
    const ChartPixelPoint at = GenFuncs::ChartPixelToScreen(p.pixels[0]);
    ASSERT_TRUE(drawn.rect().contains(at.x, at.y)) << "point " << i;
    int changed = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) changed += drawn.pixel(at.x + dx, at.y + dy) != plain.pixel(at.x + dx, at.y + dy);
    EXPECT_GT(changed, 40) << "point " << i;
    // Names below the points (each has its name shown).
    int ink = 0;
    for (int y = at.y + 11; y < at.y + 25; ++y)
      for (int x = at.x - 10; x <= at.x + 10; ++x) ink += drawn.pixel(x, y) != plain.pixel(x, y);
    EXPECT_GT(ink, 5) << "point " << i;
  }
  // The first leg in "Light Red", two pixels wide: red pixels a quarter of
  // the way (its label box sits half way).
  const ChartPixelPoint a = GenFuncs::ChartPixelToScreen(route.Points[1].Position.pixels[0]);
  const ChartPixelPoint b = GenFuncs::ChartPixelToScreen(route.Points[2].Position.pixels[0]);
  int red = 0;
  for (int d = -3; d <= 3; ++d)
    for (int e = -3; e <= 3; ++e) {
      const QRgb c = drawn.pixel((3 * a.x + b.x) / 4 + d, (3 * a.y + b.y) / 4 + e);
      red += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
    }
  EXPECT_GE(red, 4);
  EXPECT_TRUE(Prompter().Records().empty() || Prompter().Last().text.find("Error") == std::string::npos)
      << Prompter().Last().text;
}

TEST_F(RouteStartup, RoutesAreEnteredDraggedAndEditedInTheStartedProgram) {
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
  // The route window has been and gone: the chart idles until the pointer moves.
  EXPECT_EQ(ChartMouse::GetMouseMode(), 1);
  EXPECT_EQ(Routes::S().RouteBeingEntered, 0);
  for (int i = 1; i <= 4; ++i) {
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

// Two shown routes on the demo chart: "Entry" of three points, "Other" of two.
constexpr const char* kEntryAndOther =
    "\"Entry\",1,\"\",3,-1,#FALSE#,12\r\n"
    "\"E1\",1,\"\",197340,16720,0,1,.5,1,0,\"\",0\r\n"
    "\"E2\",2,\"\",197400,16800,0,1,.5,1,0,\"\",0\r\n"
    "\"E3\",3,\"\",197460,16900,0,1,.5,1,0,\"\",0\r\n"
    "\"Other\",2,\"\",2,-1,#FALSE#,9\r\n"
    "\"O1\",1,\"\",197380,16600,0,1,.5,1,0,\"\",0\r\n"
    "\"O2\",2,\"\",197360,16680,0,1,.5,1,0,\"\",0\r\n";

// While a new route is entered, each move of the pointer redraws the chart;
// the routes already there come back from their kept picture, the same
// pixels as drawing them all, and an edit of one of them shows at once.
TEST_F(RouteStartup, EnteringARouteRedrawsTheOthersFromTheirKeptPicture) {
  ASSERT_NO_FATAL_FAILURE(StartWithRoutes(kEntryAndOther));
  QWidget* picture = QuorvelMain::S().MainWindow->PicMain();
  Prompter().QueueText("Approach");
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 12));
  ASSERT_EQ(ChartMouse::GetMouseMode(), 3);
  ClickPicture(picture, {150, 300});
  ClickPicture(picture, {260, 250});
  ASSERT_EQ(Routes::S().RouteTable.at(3).PointCount, 2);
  // The picture as it stands against every route drawn afresh.
  auto sameAsAllDrawn = [] {
    const QImage shown = Picture().copy();
    Routes::SetKeepRoutesPicture(false);
    ChartDisplay::RedrawChartView();
    Routes::SetKeepRoutesPicture(true);
    return shown == Picture();
  };
  struct Step {
    const char* what;
    QPoint to;
    bool edit;
    bool putBack;
  } steps[] = {
      {"first move", {300, 280}, false, true},
      {"second move", {330, 260}, false, true},
      {"third move", {360, 240}, false, true},
      {"the first route's colour changed", {380, 250}, true, false},
      {"moved on", {400, 260}, false, true},
  };
  for (const Step& step : steps) {
    const QImage before = Picture().copy();
    if (step.edit) Routes::S().RouteTable.at(1).Colour = 4;
    const Routes::KeptRoutesUse was = Routes::GetKeptRoutesUse();
    StartedProgram::MovePointer(picture, step.to);
    const Routes::KeptRoutesUse now = Routes::GetKeptRoutesUse();
    EXPECT_EQ(now.putBack - was.putBack, step.putBack ? 1 : 0) << step.what;
    EXPECT_EQ(now.drawn - was.drawn, step.putBack ? 0 : 1) << step.what;
    EXPECT_NE(Picture(), before) << step.what;
    EXPECT_TRUE(sameAsAllDrawn()) << step.what;
  }
  SavePicture("started_route_entered_over_kept.png");
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
}

TEST_F(RouteStartup, WholeRouteCommandsInTheStartedProgram) {
  ASSERT_NO_FATAL_FAILURE(StartWithRoutes(kEntryAndOther));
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

TEST_F(RouteStartup, TheRouteWindowsInTheStartedProgram) {
  ASSERT_NO_FATAL_FAILURE(StartWithRoutes(kEntryAndOther));
  QWidget* picture = QuorvelMain::S().MainWindow->PicMain();
  auto& s = Routes::S();
  // The route popup's "&Properties" on a leg of route 2 opens its window;
  // what it shows when closed is the route's.
  std::vector<std::string> seen;
  Prompter().QueueForm([&seen](QDialog* d) {
    seen.push_back(d->windowTitle().toStdString());
    auto* name = d->findChild<QLineEdit*>("TxtName");
    if (name) seen.push_back(name->text().toStdString());
    if (name) name->setText("Outer passage");
    d->grab().save(QString(TEST_BINARY_DIR) + "/started_route_window.png");
    d->close();
    return 0;
  });
  ChoosePopupItem("&Properties");
  ClickPicture(picture, OnLeg(1, 2), true);
  EXPECT_EQ(seen, (std::vector<std::string>{"Route 002", "Other"}));
  EXPECT_EQ(s.RouteTable[2].Name, "Outer passage");

  // The Routes menu's view item shows the list window: the arrow key moves
  // to route 2, "&Hide" hides it and "&Properties" opens its window.
  seen.clear();
  Prompter().QueueForm([&seen, this](QDialog* d) {
    auto* list = d->findChild<Common::PictureBox*>("PicRoutes");
    EXPECT_NE(list, nullptr);
    if (!list) return 0;
    QTest::keyClick(list, Qt::Key_Down);
    d->findChild<QPushButton*>("ComDisplay")->click();
    seen.push_back(d->findChild<QPushButton*>("ComDisplay")->text().toStdString());
    Prompter().QueueForm([&seen](QDialog* route) {
      seen.push_back(route->windowTitle().toStdString());
      route->close();
      return 0;
    });
    d->findChild<QPushButton*>("ComProperties")->click();
    d->grab().save(QString(TEST_BINARY_DIR) + "/started_route_list.png");
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 0));
  EXPECT_EQ(seen, (std::vector<std::string>{"&Display", "Route 002"}));
  EXPECT_EQ(s.RouteTable[2].Displayed, 0);
  EXPECT_EQ(s.SelectedRoute, 2);
}

// The program's questions as the Qt prompter shows them: Routes > "&New
// Database" asks for a name in a box that stands over the main window (its
// transient parent), so a click on the main window cannot bury it.
TEST_F(RouteStartup, TheBoxesOfTheStartedProgramStandOverTheirWindow) {
  ASSERT_NO_FATAL_FAILURE(StartWithRoutes(kEntryAndOther));
  QWidget* main = QuorvelMain::S().MainWindow;
  main->show();
  main->activateWindow();
  for (int i = 0; i < 50 && QApplication::activeWindow() != main; ++i) QApplication::processEvents();
  const auto scripted = Platform::CurrentPrompter();
  Platform::SetPrompter(nullptr);
  std::vector<std::string> owners;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&owners] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      const QWindow* owner = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
      owners.push_back(owner ? owner->title().toStdString() + (owner == QuorvelMain::S().MainWindow->windowHandle()
                                                                   ? " (main window)"
                                                                   : "")
                             : "(none)");
      box->reject();
    }
  });
  poll.start();
  StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 2);
  poll.stop();
  Platform::SetPrompter(scripted);
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_NE(owners[0].find("(main window)"), std::string::npos) << owners[0];
}

// The route window's pages and the route list at the program's own font:
// every caption whole ("Start Date", "Export to GPS", the list's "Active"
// heading), no control over another; their pictures in build/shots.
TEST_F(RouteStartup, TheRouteFormsShowTheirCaptionsWhole) {
  ASSERT_NO_FATAL_FAILURE(StartWithRoutes(kEntryAndOther));
  QWidget* picture = QuorvelMain::S().MainWindow->PicMain();
  std::vector<std::string> pages;
  Prompter().QueueForm([&pages](QDialog* d) {
    auto* tabs = d->findChild<QTabWidget*>();
    EXPECT_NE(tabs, nullptr);
    if (!tabs) return 0;
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      const std::string page = tabs->tabText(i).toStdString();
      pages.push_back(page);
      EXPECT_EQ(StartedProgram::ClippedOrOverlapping(d), "") << page;
      StartedProgram::SaveShot(d, "route_window_" + page);
    }
    d->close();
    return 0;
  });
  StartedProgram::ChoosePopupItem("&Properties");
  StartedProgram::ClickPicture(picture, OnLeg(1, 2), true);
  EXPECT_GE(pages.size(), 3u);

  bool listed = false;
  Prompter().QueueForm([&listed](QDialog* d) {
    listed = true;
    EXPECT_EQ(StartedProgram::ClippedOrOverlapping(d), "");
    // The list's headings are drawn 4 pixels into their columns.
    const Common::cListBox& list = Routes::W().routeList;
    const QFontMetrics metrics(d->findChild<Common::PictureBox*>("PicRoutes")->font());
    const char* headings[] = {"No.", "Name", "Display", "Active"};
    for (int column = 1; column <= 4; ++column)
      EXPECT_LE(metrics.horizontalAdvance(headings[column - 1]) + 4, list.ColumnWidth(column) - 4)
          << headings[column - 1];
    StartedProgram::SaveShot(d, "route_list");
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 0));
  EXPECT_TRUE(listed);
}

}  // namespace
