// The exit of the started program when the open waypoint database cannot be
// written: the save's error asks Retry or Cancel. Retry after the folder is
// freed saves the edit and ends the program; Cancel keeps the program
// running with its edit.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tests/velkar/waypoints/dialog_answers.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

class ExitSaveStartup : public StartedProgram::Test {
 protected:
  void TearDown() override {
    Waypoints::Reset();
    StartedProgram::Test::TearDown();
  }
  // The program on the demo chart with the empty database "Trip" open and
  // one waypoint added by the "Waypoint" button and a click.
  void StartAndAddWaypoint() {
    WriteFile("user/Waypoint/qlx00000.way", "\"Trip\",\"qlx00001.way\"\r\n");
    WriteFile("user/Waypoint/qlx00001.way", "\"Ver 2.25\"\r\n\"Trip\"\r\n");
    ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
    QuorvelMain::S().Ui.EndProcess = [this] { ++ended; };
    Waypoints::OpenWaypointDBByName("TRIP");
    ASSERT_EQ(Waypoints::GetWaypointDBName(), "Trip");
    Prompter().Clear();
    Toolbars::ToolbarButtonClick("Waypoint");
    WaypointTest::AnswerPointDialog(Prompter(), true);
    StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), {200, 150});
    ASSERT_EQ(Waypoints::S().WaypointCount, 1);
    Prompter().Clear();
  }
  // The database file made a folder with something in it: no file can be
  // renamed over it, so the save fails and the old content stays.
  void BlockSave() {
    fs::remove(DataFile());
    fs::create_directories(DataFile() / "held");
  }
  void FreeSave() {
    fs::remove_all(DataFile());
    WriteFile("user/Waypoint/qlx00001.way", "\"Ver 2.25\"\r\n\"Trip\"\r\n");
  }
  fs::path DataFile() const { return Home() / "user" / "Waypoint" / "qlx00001.way"; }
  static void Exit() { ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart", 8)); }
  int ended = 0;
};

TEST_F(ExitSaveStartup, CancelKeepsTheProgramAndItsEditRetrySavesThem) {
  StartAndAddWaypoint();
  if (HasFatalFailure()) return;
  BlockSave();
  Prompter().QueueMsgBox(Mb::Cancel);
  Exit();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  const Platform::PromptRecord asked = Prompter().Last();
  EXPECT_EQ(asked.text.rfind("Error in 'SaveWaypointDB'", 0), 0u) << asked.text;
  EXPECT_EQ(asked.flags & 7, Mb::RetryCancel);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(QuorvelMain::S().Ended);
  EXPECT_TRUE(QuorvelMain::S().MainWindow->isVisible());
  EXPECT_EQ(Waypoints::S().WaypointCount, 1);
  EXPECT_EQ(Waypoints::S().WaypointTable.at(0).Name, "WP001");

  // Exit again: the first Retry still fails and asks again; the folder is
  // freed before the second Retry, which saves, and the program ends.
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::Retry);
  Prompter().QueueAfter([this] { FreeSave(); }, Mb::Retry);
  Exit();
  EXPECT_EQ(Prompter().Records().size(), 2u);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(QuorvelMain::S().Ended);
  EXPECT_NE(Platform::Fs::ReadAll(DataFile()).find("\"WP001\""), std::string::npos);
}

}  // namespace
