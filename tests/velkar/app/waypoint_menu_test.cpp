// The waypoint database in the started program: the modules installed as
// main() installs them, the start-up with a route name on the command line,
// every database item of the "&WayPoints" menu and the GDD list through the
// main window's own menu bar, and the save at exit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <filesystem>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/app/app_install.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_browse.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/dialog_answers.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

class WaypointMenuTest : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    QuorvelMain::Reset();
    Waypoints::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  static std::string Read(const fs::path& f) { return Platform::Fs::ReadAll(f); }
  void List(int row) { WaypointTest::AnswerList(Prompter(), row); }
  void Browse(const fs::path& folder, const std::string& file = "") {
    WaypointTest::AnswerBrowse(Prompter(), folder, file);
  }
  static bool Click(const std::string& top, const std::string& array, int16_t index) {
    return StartedProgram::ClickMenu(top, array, index);
  }
  static std::string Caption(const std::string& array, int16_t index) {
    return StartedProgram::MenuCaption(array, index);
  }
};

TEST_F(WaypointMenuTest, MenuItemsAndStartupWorkInTheStartedProgram) {
  const fs::path user = MakeDir("user");
  const fs::path folder = user / "Waypoint";
  WriteFile("user/Waypoint/qlx00000.way", "\"WPDB1\",\"qlx00001.way\"\r\n");
  WriteFile("user/Waypoint/qlx00001.way", "\"WP001\",1,\"\",181807.38,-5412.6,0,1,-.5,1,0,\"\"\r\n");
  WriteFile("user/AutoCAD/Harbour.GDD", "x");
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
  Registry::WriteSetting(Registry::Setting::MainInstall, "1");
  Registry::WriteSetting(Registry::Setting::WindowState, "0");
  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  // The route start opens the waypoint database of that name (old layout,
  // named by its index line).
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH LAT=50.5 LON=-1.25 ROUTE=\"wpdb1\""));
  QApplication::processEvents();
  ASSERT_NE(QuorvelMain::S().MainWindow, nullptr);
  EXPECT_EQ(Waypoints::GetWaypointDBName(), "WPDB1");
  EXPECT_EQ(Waypoints::S().WaypointCount, 1);
  EXPECT_EQ(Caption("MWayPts", 0), "&View 'WPDB1' Database");

  // New: the open one is saved in the current layout first.
  Prompter().Clear();
  Prompter().QueueText("Trip");
  ASSERT_TRUE(Click("MWayPtsMain", "MWayPts", 2));
  EXPECT_EQ(Prompter().Records().at(0).defaultText, "WPDB2");
  EXPECT_EQ(Waypoints::GetWaypointDBName(), "Trip");
  EXPECT_EQ(Read(folder / "qlx00001.way").rfind("\"Ver 2.25\"\r\n\"WPDB1\"\r\n", 0), 0u);
  // Save registers it.
  Waypoints::S().WaypointTable.resize(1);
  Waypoints::S().WaypointTable[0].Name = "WP001";
  Waypoints::S().WaypointTable[0].Number = 1;
  Waypoints::S().WaypointCount = 1;
  ASSERT_TRUE(Click("MWayPtsMain", "MWayPts", 4));
  EXPECT_EQ(Read(folder / "qlx00000.way"), "\"WPDB1\",\"qlx00001.way\"\r\n\"Trip\",\"qlx00002.way\"\r\n");
  // Close: none open, Save disabled.
  ASSERT_TRUE(Click("MWayPtsMain", "MWayPts", 5));
  EXPECT_EQ(Waypoints::GetWaypointDBName(), "");
  EXPECT_FALSE(Click("MWayPtsMain", "MWayPts", 4));
  // Open from the list.
  List(1);
  ASSERT_TRUE(Click("MWayPtsMain", "MWayPts", 3));
  EXPECT_EQ(Waypoints::GetWaypointDBName(), "Trip");
  EXPECT_EQ(Caption("MWayPts", 0), "&View 'Trip' Database");
  // Export the first database to a stick.
  const fs::path stick = MakeDir("stick");
  Prompter().Clear();
  List(0);
  Browse(stick);
  ASSERT_TRUE(Click("MWayPtsMain", "MWayPts", 12));
  EXPECT_EQ(Prompter().Last().text, "Database Exported");
  EXPECT_EQ(Read(stick / "qlx00001.way"), Read(folder / "qlx00001.way"));
  EXPECT_EQ(Waypoints::GetWaypointDBName(), "WPDB1");
  // Import a database from it under its own name.
  WriteFile("stick/other.way", "\"Ver 2.25\"\r\n\"Harbour\"\r\n\"\",0,\"\",0,0,0,0,0,0,0,\"\"\r\n");
  Browse(stick, "other.way");
  ASSERT_TRUE(Click("MWayPtsMain", "MWayPts", 13));
  EXPECT_EQ(Waypoints::GetWaypointDBName(), "Harbour");
  EXPECT_EQ(Read(folder / "qlx00003.way"), Read(stick / "other.way"));
  EXPECT_FALSE(fs::exists(folder / "qlx99999.way"));
  // Delete "Trip".
  List(1);
  Prompter().QueueMsgBox(Mb::OK);
  ASSERT_TRUE(Click("MWayPtsMain", "MWayPts", 7));
  EXPECT_FALSE(fs::exists(folder / "qlx00002.way"));
  EXPECT_EQ(Read(folder / "qlx00000.way"), "\"WPDB1\",\"qlx00001.way\"\r\n\"Harbour\",\"qlx00003.way\"\r\n");
  EXPECT_EQ(Waypoints::GetWaypointDBName(), "Harbour");

  // The GDD list of the "&AutoCAD DXF" item.
  List(0);
  ASSERT_TRUE(Click("MOverlayMain", "MAutoCAD", 0));
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::GDDFileName), "Harbour");

  // The exit saves the open database.
  Waypoints::S().WaypointTable[0].Name = "Moved";
  Waypoints::S().WaypointTable[0].Number = 1;
  QuorvelMain::S().Ui.EndProcess = [] {};
  QuorvelMain::S().MainWindow->close();
  EXPECT_TRUE(QuorvelMain::S().Ended);
  EXPECT_NE(Read(folder / "qlx00003.way").find("\"Moved\",1,"), std::string::npos);
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
}

}  // namespace
