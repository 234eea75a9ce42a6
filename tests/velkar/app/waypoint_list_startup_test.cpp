// The waypoint list window and the waypoint listing in the started program:
// the modules installed as main() installs them, the start-up on the demo
// chart, a database opened from the "&WayPoints" menu, its "&View" item
// showing the list (a row chosen with the mouse, "&Zoom" moving it aside) and
// "&Chart" > "&Print" > "&Waypoint" printing the listing to a PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "platform/printer.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/waypoints/dialog_answers.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_list.h"

namespace {

namespace fs = std::filesystem;

class WaypointListStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Platform::ClearHeadlessPrinting();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
};

TEST_F(WaypointListStartup, TheViewItemShowsTheListAndThePrintItemPrintsIt) {
  const fs::path user = MakeDir("user");
  WriteFile("user/Waypoint/qlx00000.way", "\"Harbour\",\"qlx00001.way\"\r\n");
  WriteFile("user/Waypoint/qlx00001.way",
            "\"Ver 2.25\"\r\n\"Harbour\"\r\n"
            "\"Outer Mark\",1,\"\",181807.38,-5412.6,0,1,-.5,1,0,\"\"\r\n"
            "\"\",0,\"\",0,0,0,0,0,0,0,\"\"\r\n"
            "\"Inner Mark\",3,\"Shoal\",181837.38,-5432.6,0,1,-.5,1,0,\"\"\r\n");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), user));
  WaypointTest::AnswerList(Prompter(), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 3));
  ASSERT_EQ(Waypoints::GetWaypointDBName(), "Harbour");
  ASSERT_EQ(StartedProgram::MenuCaption("MWayPts", 0), "&View 'Harbour' Database");

  bool shown = false;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* f = qobject_cast<Waypoints::FrmWayPointDB*>(dialog);
    EXPECT_NE(f, nullptr);
    if (!f) return 0;
    shown = true;
    f->show();
    EXPECT_EQ(f->windowTitle().toStdString(), "Harbour");
    const Common::cListBox& list = Waypoints::WaypointList();
    EXPECT_EQ(list.Rows(), 2);
    EXPECT_EQ(list.Item(1, 2), "003");
    EXPECT_EQ(list.Item(2, 2), "Inner Mark");
    // The second row clicked, then "&Zoom" on slot 3.
    StartedProgram::ClickAt(f->PicWaypoints(), QPoint(20, 2 * Common::cListBox::RowHeight + 10));
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, 3);
    f->ComZoom()->click();
    // The window steps aside to the main window's top-left corner.
    EXPECT_EQ(f->pos(), QuorvelMain::S().MainWindow->pos() + QPoint(10, 80));
    f->grab().save(QString::fromStdString((fs::path(TEST_BINARY_DIR) / "tests" / "velkar" / "app" /
                                           "waypoint_list_started.png").string()));
    f->hide();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 0));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Waypoints::S().SelectedWaypoint, 0);

  // The listing, read back with poppler.
  const fs::path pdf = Home() / "listing.pdf";
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart_Print", 3));
  Platform::ClearHeadlessPrinting();
  ASSERT_TRUE(fs::exists(pdf));
  QProcess tool;
  tool.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  ASSERT_TRUE(tool.waitForFinished(30000));
  const QString text = QString::fromUtf8(tool.readAllStandardOutput());
  EXPECT_TRUE(text.contains("Waypoint Database Listing"));
  EXPECT_TRUE(text.contains("Outer Mark"));
  EXPECT_TRUE(text.contains("Inner Mark"));
  EXPECT_TRUE(text.contains("Shoal"));
}

}  // namespace
