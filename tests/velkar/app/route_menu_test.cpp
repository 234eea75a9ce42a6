// The route databases, picking and activation in the started program: the
// modules installed as main() installs them, a command-line route start,
// every database item of the "&Routes" menu through the main window's own
// menu bar, and on the demo chart a right click on a route point whose
// popup activates and ends the route.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <filesystem>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/routes/route_db.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/db_catalogue.h"
#include "velkar/waypoints/dialog_answers.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

// Route database text: a version line, the database name, a route heading whose fourth field is
// the point count, then one line per point with latitude and longitude in seconds. 197400 / 3600
// is 54 50 N and 16800 / 3600 is 4 40 E; each later point lies 30 seconds further north and east.
// The import step relies on the name starting at offset 13.
const char* kTrip =
    "\"Ver 2.25\"\r\n\"Trip\"\r\n\"Entry\",1,\"\",3,-1,#FALSE#,2\r\n"
    "\"Entry.E1\",1,\"\",197400,16800,0,1,.5,1,0,\"\",0\r\n"
    "\"Entry.E2\",2,\"\",197430,16830,0,1,.5,1,0,\"\",0\r\n"
    "\"Entry.E3\",3,\"\",197460,16860,0,1,.5,1,0,\"\",0\r\n";

class RouteMenuTest : public TestSupport::TestEnv {
 protected:
  // The menu runner goes first, because the lambda a test installs refers to that test's locals,
  // which are gone once its body returns. The base class tears down last, after the program's own
  // state is reset.
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    FrmPopups::Destroy();
    Selection::ClearPick();
    Routes::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  static std::string Read(const fs::path& f) { return Platform::Fs::ReadAll(f); }
  // Rows count from 0 in index order: with x, Trip, Second and Pool listed, row 1 is Trip and row
  // 3 is Pool.
  void List(int row) { WaypointTest::AnswerList(Prompter(), row); }
  void Browse(const fs::path& folder, const std::string& file = "") {
    WaypointTest::AnswerBrowse(Prompter(), folder, file);
  }
  static bool Click(int16_t index) { return StartedProgram::ClickMenu("MRoutesMain", "MRoutes", index); }
  static std::string Caption(int16_t index) { return StartedProgram::MenuCaption("MRoutes", index); }
  // Comes before QuorvelMain::Main, with the settings written ahead of the module install. The
  // returned folder's Routes subfolder holds the databases.
  fs::path StartUser() {
    const fs::path user = MakeDir("user");
    Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
    Registry::WriteSetting(Registry::Setting::MainInstall, "1");
    Registry::WriteSetting(Registry::Setting::WindowState, "0");
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    return user;
  }
};

TEST_F(RouteMenuTest, TheDatabaseItemsAndTheRouteStartWorkInTheStartedProgram) {
  // Each index line pairs a database name with its file. The x entry, for which no file is written
  // here, moves Trip to row 1.
  WriteFile("user/Routes/qlx00000.rte", "\"x\",\"qlx00009.rte\"\r\n\"Trip\",\"R1.RTE\"\r\n");
  WriteFile("user/Routes/R1.RTE", kTrip);
  Globals::S().SettingsSection = Globals::EditionSection(1);
  const fs::path user = StartUser();
  const fs::path folder = user / "Routes";
  // The route is named by file, without extension and in lower case, yet has to open R1.RTE, whose
  // database name is Trip.
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH LAT=50.5 LON=-1.25 ROUTE=\"r1\""));
  QApplication::processEvents();
  ASSERT_NE(QuorvelMain::S().MainWindow, nullptr);
  EXPECT_EQ(Routes::GetRouteDBName(), "Trip");
  EXPECT_EQ(Routes::S().RouteCount, 1);
  EXPECT_EQ(Caption(0), "&View 'Trip' Database");

  // New.
  Prompter().Clear();
  Prompter().QueueText("Second");
  ASSERT_TRUE(Click(2));
  // Record 0 is the name prompt because the records were cleared just before the click.
  EXPECT_EQ(Prompter().Records().at(0).defaultText, "RDB1");
  EXPECT_EQ(Routes::GetRouteDBName(), "Second");
  // Close saves it into the index.
  ASSERT_TRUE(Click(5));
  EXPECT_FALSE(Routes::IsRouteDBOpen());
  EXPECT_NE(Read(folder / "qlx00000.rte").find("\"Second\",\"qlx00001.rte\""), std::string::npos);
  // Open.
  List(1);
  ASSERT_TRUE(Click(3));
  EXPECT_EQ(Routes::GetRouteDBName(), "Trip");
  // Export.
  const fs::path stick = MakeDir("stick");
  // Export asks twice, so two answers are queued: the database to copy, then the target folder.
  List(1);
  Browse(stick);
  ASSERT_TRUE(Click(9));
  EXPECT_EQ(Read(stick / "R1.RTE"), Read(folder / "R1.RTE"));
  // Import under a new name.
  WriteFile("stick/other.rte", std::string(kTrip).replace(13, 4, "Pool"));
  // Characters 13 to 16 of the text, the name Trip, now read Pool, so the name expected below
  // comes from the file's contents and not from other.rte.
  Browse(stick, "other.rte");
  ASSERT_TRUE(Click(10));
  EXPECT_EQ(Routes::GetRouteDBName(), "Pool");
  EXPECT_FALSE(fs::exists(folder / "qlx99999.rte"));
  // Delete the open one: closed without being written again.
  const std::string pool = DBCatalogue::ReadIndex(folder / "qlx00000.rte").back().FileName;
  List(3);
  Prompter().QueueMsgBox(Mb::OK);
  ASSERT_TRUE(Click(7));
  EXPECT_FALSE(Routes::IsRouteDBOpen());
  EXPECT_FALSE(fs::exists(folder / pool));
  // rfind from position 0 gives 0 only when the text begins with the phrase, so prompts that
  // merely contain it pass.
  for (const auto& r : Prompter().Records()) EXPECT_NE(r.text.rfind("Error in '", 0), 0u) << r.text;
}

TEST_F(RouteMenuTest, ARightClickOnARoutePointActivatesTheRouteFromThere) {
  const fs::path charts = MakeDir("charts");
  ChartKit::WriteDemo(charts.string());
  WriteFile("user/Routes/qlx00000.rte", "\"Trip\",\"qlx00001.rte\"\r\n");
  WriteFile("user/Routes/qlx00001.rte", kTrip);
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Registry::WriteSetting(Registry::Setting::MainDataPath, charts.string() + "/");
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "True");
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "4000");
  StartUser();
  Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  ASSERT_EQ(Chart::GetChartNumber(), "4000");
  MainLoop::EnableTimer(false);
  List(0);
  ASSERT_TRUE(Click(3));
  ASSERT_EQ(Routes::S().RouteCount, 1);
  Vessel::S().vessel.Mode = Vessel::kDeadReckoning;

  // The pick finds point 2 where it lies on the chart.
  const PositionRecord& p2 = Routes::S().RouteTable[1].Points[2].Position;
  // Stays -1 if the point lies inside no plan; if several contain it, the last one wins.
  int16_t plan = -1;
  for (size_t i = 0; i < p2.inside.size(); ++i)
    if (p2.inside[i]) plan = static_cast<int16_t>(i);
  // Must stop here on -1, which would become a huge index into the pixels below.
  ASSERT_GE(plan, 0);
  CursorRecord cursor;
  cursor.plan = plan;
  cursor.pixel = p2.pixels[static_cast<size_t>(plan)];
  std::vector<std::string> captions;
  std::string choose = "A&ctivate";
  // Stands in for showing the popup: returns the entry whose text equals choose, ampersand
  // included, or null as if the menu were dismissed. choose is captured by reference, so changing
  // it later redirects the same runner.
  FrmPopups::SetMenuRunner([&](QMenu* menu) -> QAction* {
    captions.clear();
    for (QAction* a : menu->actions()) {
      captions.push_back(a->text().toStdString());
      if (a->text().toStdString() == choose) return a;
    }
    return nullptr;
  });
  Selection::PickObjects(2, cursor);
  ASSERT_EQ(Selection::Pick().RouteHits.size(), 1u);
  FrmPopups::SelectedItemAction(ChartMouse::kModeNone);
  EXPECT_EQ(Routes::S().ActiveRoute, 1);
  EXPECT_EQ(Routes::S().ActiveRoutePoint, 2);
  EXPECT_EQ(Vessel::GetActiveWaypoint().Name, "E2");
  EXPECT_EQ(Vessel::GetActiveWaypoint().Kind, Vessel::kRoutePoint);

  // With the route active, the popup is expected to offer this entry for the same point.
  choose = "DeA&ctivate";
  Selection::PickObjects(2, cursor);
  FrmPopups::SelectedItemAction(ChartMouse::kModeNone);
  // Routes are numbered from 1, which leaves 0 to mean that none is active.
  EXPECT_EQ(Routes::S().ActiveRoute, 0);
  EXPECT_EQ(Vessel::GetActiveWaypointKind(), Vessel::kNoTarget);
}

}  // namespace
