// The boundary database in the started program: start-up's folder, every
// database item of the "&Boundaries" menu through the main window's own
// menu bar, and the save at exit.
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
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/dialog_answers.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

// Drives one boundary database through its whole life in a single started program: create, save,
// close, reopen, export, import, delete and save at exit. The test queues the answers to a dialog
// first, then clicks the menu item that asks for them, and compares the files on disk with the
// expected text. The steps build on each other, so the open database, the index and the file
// numbers left by one step are the starting point of the next.
class BoundaryMenuTest : public TestSupport::TestEnv {
 protected:
  // The program's modules keep shared state, so each is reset before the base class tears down the
  // environment, starting with the main window's module.
  void TearDown() override {
    QuorvelMain::Reset();
    Boundaries::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  static std::string Read(const fs::path& f) { return Platform::Fs::ReadAll(f); }
  // Queues the choice of a row counted from 0; call it before the click that opens the list.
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

TEST_F(BoundaryMenuTest, DatabaseItemsAndExitSaveWorkInTheStartedProgram) {
  const fs::path user = MakeDir("user");
  const fs::path folder = user / "Boundaries";
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
  Registry::WriteSetting(Registry::Setting::MainInstall, "1");
  Registry::WriteSetting(Registry::Setting::WindowState, "0");
  AppInstall::InstallModules();
  QuorvelMain::S().Ui.Wait = [](int) {};
  // Accepts the disclaimer during start-up; a dialog of another type is left untouched and its
  // current result handed back.
  Prompter().QueueForm([](QDialog* dialog) {
    auto* licence = qobject_cast<QuorvelMain::FrmDisclaimer*>(dialog);
    if (licence) licence->ComAccept()->click();
    return dialog->result();
  });
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH LAT=50.5 LON=-1.25"));
  QApplication::processEvents();
  ASSERT_NE(QuorvelMain::S().MainWindow, nullptr);
  // Start-up made the folder and its empty index.
  EXPECT_EQ(Read(folder / "qlx00000.bdy"), "");
  EXPECT_FALSE(Click("MBoundariesMain", "MBoundaries", 4)) << "Save needs an open database";

  // New, then Save registers it with its two header lines.
  Prompter().Clear();
  Prompter().QueueText("Harbour");
  ASSERT_TRUE(Click("MBoundariesMain", "MBoundaries", 2));
  // The queue was cleared just before the click, so record 0 is the name prompt, offering BDB1
  // before the queued answer replaces it.
  EXPECT_EQ(Prompter().Records().at(0).defaultText, "BDB1");
  EXPECT_EQ(Caption("MBoundaries", 0), "&View 'Harbour' Database");
  ASSERT_TRUE(Click("MBoundariesMain", "MBoundaries", 4));
  // The index pairs the database name with its file; the first database gets number 00001.
  EXPECT_EQ(Read(folder / "qlx00000.bdy"), "\"Harbour\",\"qlx00001.bdy\"\r\n");
  EXPECT_EQ(Read(folder / "qlx00001.bdy"), "\"Ver 2.25\"\r\n\"Harbour\"\r\n");
  // Close, then Open from the list.
  ASSERT_TRUE(Click("MBoundariesMain", "MBoundaries", 5));
  EXPECT_EQ(Boundaries::GetBoundaryDBName(), "");
  List(0);
  ASSERT_TRUE(Click("MBoundariesMain", "MBoundaries", 3));
  EXPECT_EQ(Boundaries::GetBoundaryDBName(), "Harbour");
  // Export it to a stick.
  const fs::path stick = MakeDir("stick");
  Prompter().Clear();
  // Export takes two answers in this order: the database from the list, then the target folder.
  List(0);
  Browse(stick);
  ASSERT_TRUE(Click("MBoundariesMain", "MBoundaries", 9));
  EXPECT_EQ(Read(stick / "qlx00001.bdy"), Read(folder / "qlx00001.bdy"));
  // Import a file under its own name.
  WriteFile("stick/other.bdy", "\"Ver 2.25\"\r\n\"Rocks\"\r\n\"\",0,\"\",0,0,0,0,0,2\r\n");
  Browse(stick, "other.bdy");
  ASSERT_TRUE(Click("MBoundariesMain", "MBoundaries", 10));
  // The name comes from the second line of the imported file, not from its file name other.bdy,
  // and the copy takes the next number, 00002.
  EXPECT_EQ(Boundaries::GetBoundaryDBName(), "Rocks");
  EXPECT_EQ(Read(folder / "qlx00002.bdy"), Read(stick / "other.bdy"));
  // Delete "Harbour", not the open one.
  List(0);
  Prompter().QueueMsgBox(Mb::OK);
  ASSERT_TRUE(Click("MBoundariesMain", "MBoundaries", 7));
  EXPECT_FALSE(fs::exists(folder / "qlx00001.bdy"));
  EXPECT_EQ(Boundaries::GetBoundaryDBName(), "Rocks");

  // The exit saves the open database.
  Boundaries::Slot(1).Name = "Moved";
  // Slot 1 was loaded from the imported line with an empty name and number 0. It changes only in
  // memory here, so finding "Moved",1 in the file afterwards proves that closing wrote it.
  Boundaries::Slot(1).Number = 1;
  // Replaced before the close so that ending the program does not end the test process.
  QuorvelMain::S().Ui.EndProcess = [] {};
  QuorvelMain::S().MainWindow->close();
  EXPECT_TRUE(QuorvelMain::S().Ended);
  EXPECT_EQ(Read(folder / "qlx00002.bdy"), "\"Ver 2.25\"\r\n\"Rocks\"\r\n\"Moved\",1,\"\",0,0,0,0,0,2\r\n");
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
}

}  // namespace
