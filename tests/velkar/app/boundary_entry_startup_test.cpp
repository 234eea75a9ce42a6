// A boundary entered on the chart of the started program: the live position
// label that follows the pointer while the marks are clicked goes with the
// end of the entry, whether Enter, Escape or an opened menu ends it, and
// without waiting for the pointer to move. The clicks and keys go through the
// main window as the window system delivers them, and the picture is the one
// on the screen, so a redraw that is never shown counts as a fault too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <string>

#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tests/velkar/waypoints/dialog_answers.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/waypoints/boundary_db.h"

namespace {

namespace Mb = Platform::Mb;

class BoundaryEntryStartup : public StartedProgram::Test {
 protected:
  void TearDown() override {
    Boundaries::Reset();
    StartedProgram::Test::TearDown();
  }
  void Start() {
    const std::filesystem::path charts = MakeDir("charts");
    const std::filesystem::path user = MakeDir("user");
    WriteFile("user/Boundaries/qlx00000.bdy", "\"Shoals\",\"qlx00001.bdy\"\r\n");
    WriteFile("user/Boundaries/qlx00001.bdy", "\"Ver 2.25\"\r\n\"Shoals\"\r\n");
    ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), charts, user));
    window = QuorvelMain::S().MainWindow;
    picture = window->PicMain();
    ASSERT_NE(window->windowHandle(), nullptr);
    ASSERT_TRUE(window->windowHandle()->isExposed());
    Prompter().Clear();
    WaypointTest::AnswerList(Prompter(), 0);
    ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 3));
    ASSERT_EQ(Boundaries::GetBoundaryDBName(), "Shoals");
  }
  // The chart picture as the screen shows it, once the pending paints are
  // flushed.
  QImage OnScreen() const {
    QApplication::processEvents();
    const QPoint at = picture->mapTo(window, QPoint(0, 0));
    return QApplication::primaryScreen()
        ->grabWindow(window->winId(), at.x(), at.y(), picture->width(), picture->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // The pointer moved onto a point of the picture and clicked there.
  void ClickAt(QPoint at) {
    const QPoint w = picture->mapTo(window, at);
    QTest::mouseMove(window->windowHandle(), w);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, w);
  }
  void Key(Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
    QApplication::processEvents();
  }

  FrmMain* window = nullptr;
  QWidget* picture = nullptr;
};

// The pixels inside a rectangle that differ between two pictures, and those
// much darker in the first than in the second: ink of the day text colour,
// black, on the light chart.
int Changed(const QImage& a, const QImage& b, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.valid(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}
int InkOnlyIn(const QImage& a, const QImage& b, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.valid(x, y) && qGray(b.pixel(x, y)) - qGray(a.pixel(x, y)) >= 100) ++n;
  return n;
}

TEST_F(BoundaryEntryStartup, TheLivePositionLabelGoesWithTheEntry) {
  Start();
  // Four marks on open sea; the live label of the last is drawn centred
  // above it (latitude 38 and longitude 24 pixels up), over the outline's
  // edge from mark 4 to mark 1 but clear of the marks' squares.
  const QPoint marks[] = {{120, 200}, {260, 200}, {260, 330}, {120, 330}};
  const QRect label(marks[3].x() - 45, marks[3].y() - 40, 91, 30);

  struct Ending {
    const char* how;
    std::function<void()> end;
    bool kept;  // a boundary of three marks or more stays
  };
  const Ending endings[] = {
      {"Enter", [this] { Key(Qt::Key_Return); }, true},
      {"Escape", [this] { Key(Qt::Key_Escape); }, false},
      // Opening a menu of the menu bar ends the mode and keeps the marks.
      {"a menu opened", [this] { emit window->Menus()->TopMenu("MBoundariesMain")->aboutToShow(); }, true},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.how);
    const int16_t count = Boundaries::S().BoundaryCount;
    Prompter().QueueText("Reef");
    ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 12));
    ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeBoundaryEntry);
    for (QPoint at : marks) ClickAt(at);
    const QImage entering = OnScreen();
    entering.save(QString(TEST_BINARY_DIR) + "/velkar_boundary_entering.png");

    e.end();
    ASSERT_NE(ChartMouse::GetMouseMode(), ChartMouse::kModeBoundaryEntry);
    ASSERT_EQ(Boundaries::S().BoundaryCount, count + (e.kept ? 1 : 0));
    const QImage ended = OnScreen();
    ended.save(QString(TEST_BINARY_DIR) + "/velkar_boundary_ended.png");
    // The same picture drawn afresh, with no label in it.
    ChartDisplay::RedrawChartView();
    const QImage fresh = OnScreen();
    EXPECT_GT(InkOnlyIn(entering, fresh, label), 40) << "no live label while entering";
    EXPECT_EQ(Changed(fresh, ended, label), 0) << "the live label stays on the screen";
  }
}

}  // namespace
