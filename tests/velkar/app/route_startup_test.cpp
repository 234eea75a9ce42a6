// The route table in the started program: the modules installed as main()
// installs them, the start-up on the demo chart making the Routes folder,
// then what this part of the routes gives the user: the Routes menu's
// "Save" item, the route points placed when a chart opens, the
// route and route point popups' captions, the active point's flash on the
// console refresh, the save at exit, which asks before writing over a
// file that could not be read whole, and the routes drawn over the chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPushButton>

#include <filesystem>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_view.h"
#include "oravel/draw_target.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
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
#include "velkar/routes/route_db.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_console.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

class RouteStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    QuorvelMain::Reset();
    FrmPopups::Destroy();
    MainLoop::Reset();
    MainModules::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartDisplay::Reset();
    ChartCat::Reset();
    ChartMouse::Reset();
    Selection::ClearPick();
    Routes::Reset();
    Vessel::Reset();
    Registry::Reset();
    Globals::Reset();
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
  EXPECT_TRUE(Prompter().Records().empty() || Prompter().Last().text.find("Error") == std::string::npos);
}

}  // namespace
