// The data console in FrmMain: choices from the settings, showing and
// hiding, the Page button, the options flow through a recording form, the
// tips of its labels and of the status bar, its popup menu; and the picture
// of the whole window with console, toolbars and a tip over the demo chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>

#include "platform/registry.h"
#include "main_window_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/tool_tip.h"
#include "velkar/mainwindow/toolbars.h"

namespace {

namespace S = Registry::Setting;

class ConsoleTest : public MainWindowEnv {
 protected:
  static void MoveOver(QWidget* w, QPoint at = QPoint(3, 3)) {
    QCursor::setPos(w->mapToGlobal(at));
    QTest::mouseMove(w, at);
  }
};

TEST_F(ConsoleTest, ChoicesAndVisibilityFromTheSettings) {
  Registry::WriteSetting(S::ConsoleVisible, "False");
  Registry::WriteSetting(S::ConsoleTideSet, " True ");
  Registry::WriteSetting(S::ConsoleTideDrift, "true");
  Registry::WriteSetting(S::ConsoleAISRot, "False");
  FrmMain window;
  Start(window);
  EXPECT_FALSE(Console::S().Visible);
  EXPECT_EQ(Console::GetConsoleWidth(), 0);
  EXPECT_EQ(window.PicMain()->x(), 0);
  EXPECT_TRUE(Console::ComPage()->isHidden());
  EXPECT_TRUE(Console::S().choices.Get(S::ConsoleTideSet));
  EXPECT_FALSE(Console::S().choices.Get(S::ConsoleTideDrift));
  EXPECT_FALSE(Console::S().choices.Get(S::ConsoleAISRot));
  EXPECT_TRUE(Console::S().choices.Get(S::ConsoleAISName));  // default "True"

  Console::ToggleConsole();
  EXPECT_EQ(Registry::ReadSetting(S::ConsoleVisible), "True");
  EXPECT_EQ(Console::GetConsoleWidth(), 165 + 8);
  EXPECT_EQ(window.PicMain()->x(), 173);
  EXPECT_FALSE(Console::ComPage()->isHidden());
  EXPECT_EQ(Console::ComPage()->geometry(), QRect(0, 36, 173, 16));
  EXPECT_EQ(Console::FrameConsole(0)->geometry().topLeft(), QPoint(1, 36 + 16 + 1));
  EXPECT_EQ(Console::FrameConsole(4)->height(), 44);  // the tide set only: 660 twips
  EXPECT_TRUE(Console::ValueLabel(4, 1)->isHidden());
  EXPECT_EQ(Console::ValueLabel(1, 0)->text(), "N\\A");
}

TEST_F(ConsoleTest, PagesOfASmallWindowAndThePageButton) {
  FrmMain window;
  Start(window, 800, 500);
  // Chart picture 500 - 20 - 16 - 36 pixels high: the AIS panel does not fit.
  const int inner = window.PicMain()->height();
  ASSERT_GT(inner, 300);
  EXPECT_TRUE(Console::ComPage()->isEnabled());
  EXPECT_GT(Console::S().LastPage, 0);
  EXPECT_EQ(Console::S().CurrentPage, 0);
  EXPECT_FALSE(Console::FrameConsole(0)->isHidden());
  EXPECT_TRUE(Console::FrameConsole(8)->isHidden());

  // Step through every page: each shows its panels, and the AIS panel,
  // taller than the chart area, is shown clipped on its own page.
  const int pages = Console::S().LastPage + 1;
  bool aisShown = false;
  for (int i = 1; i <= pages; ++i) {
    QTest::mouseClick(Console::ComPage(), Qt::LeftButton);
    const int expected = i % pages;
    EXPECT_EQ(Console::S().CurrentPage, expected);
    int shown = 0;
    for (int p = 0; p < Console::kPanelCount; ++p) {
      if (Console::FrameConsole(p)->isHidden()) continue;
      ++shown;
      EXPECT_EQ(Console::S().FramePage[static_cast<std::size_t>(p)], expected);
      EXPECT_LE(Console::FrameConsole(p)->geometry().bottom(),
                window.PicMain()->geometry().bottom() + 17 + 1);
      if (p == 8) aisShown = true;
    }
    EXPECT_GT(shown, 0) << "page " << expected;
  }
  EXPECT_TRUE(aisShown);

  // On the AIS page the wheel scrolls the clipped panel's rows up to its last.
  while (Console::S().CurrentPage != Console::S().FramePage[8]) Console::ShowNextConsolePage();
  QGroupBox* ais = Console::FrameConsole(8);
  QLabel* eta = Console::GenLabel(71);
  ASSERT_EQ(Console::S().clippedPanel, 8);
  EXPECT_GT(eta->y() + eta->height(), ais->height());
  for (int i = 0; i < 40; ++i) {
    QWheelEvent wheel(QPointF(20, 40), ais->mapToGlobal(QPointF(20, 40)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ais, &wheel);
  }
  EXPECT_FALSE(eta->isHidden());
  EXPECT_LE(eta->y() + eta->height(), ais->height() + 17);
  EXPECT_TRUE(Console::GenLabel(51)->isHidden());  // scrolled above the first row
  EXPECT_TRUE(window.grab().save(QString::fromStdString(
      (std::filesystem::path(TEST_BINARY_DIR) / "frm_main_console_ais_scrolled.png").string())));
  QWheelEvent back(QPointF(20, 40), ais->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, 120 * 60),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(ais, &back);
  EXPECT_EQ(Console::S().scrollOffset, 0);
  EXPECT_EQ(Console::GenLabel(51)->y(), 24);
  EXPECT_TRUE(window.PicMain()->hasFocus() || !window.isActiveWindow());

  // A tall window: two pages, and the console returns to the new last page.
  Console::S().CurrentPage = Console::S().LastPage;
  window.resize(1000, 1280);
  QApplication::processEvents();
  window.ArrangeMainWindow();
  EXPECT_EQ(Console::S().LastPage, 1);
  EXPECT_EQ(Console::S().CurrentPage, 1);

  // Hidden: a layout changes no page and shows nothing.
  Console::ToggleConsole();
  Console::S().CurrentPage = 0;
  window.ArrangeMainWindow();
  EXPECT_EQ(Console::S().CurrentPage, 0);
  for (int p = 0; p < Console::kPanelCount; ++p) EXPECT_TRUE(Console::FrameConsole(p)->isHidden());
}

TEST_F(ConsoleTest, OptionsFlow) {
  int arranged = 0;
  std::vector<MainWindowLinks::ConsoleCheckBox> seen;
  bool answerOk = false;
  FrmMain window;
  Start(window);
  auto& h = MainWindowLinks::H();
  h.ArrangeMainWindow = [&] {
    ++arranged;
    window.ArrangeMainWindow();
  };
  h.ShowConsoleOptionsForm = [&](std::vector<MainWindowLinks::ConsoleCheckBox>& boxes) {
    seen = boxes;
    for (auto& b : boxes)
      if (b.tab == "AIS Targets" && b.caption != "Name" && b.caption != "ETA") b.checked = false;
    return answerOk;
  };
  Registry::WriteSetting(S::ConsoleTideSet, "junk");  // not read again by the flow

  // Cancel: nothing changes, the window is laid out again.
  Console::ShowConsoleOptions();
  EXPECT_EQ(arranged, 1);
  EXPECT_EQ(seen.size(), 43u);
  EXPECT_EQ(seen[6].tab, " Vessel to Cursor");
  EXPECT_EQ(seen[7].caption, "Range to vessel");
  EXPECT_EQ(seen[7].setting, S::ConsoleCursorRange);
  EXPECT_TRUE(Console::S().choices.Get(S::ConsoleAISID));
  EXPECT_EQ(Registry::ReadSetting(S::ConsoleTideSet), "junk");

  // OK: every box is stored, changed or not, and the AIS panel shrinks.
  answerOk = true;
  Console::ShowConsoleOptions();
  EXPECT_EQ(arranged, 2);
  EXPECT_FALSE(Console::S().choices.Get(S::ConsoleAISID));
  EXPECT_EQ(Registry::ReadSetting(S::ConsoleAISID), "False");
  EXPECT_EQ(Registry::ReadSetting(S::ConsoleAISName), "True");
  EXPECT_EQ(Registry::ReadSetting(S::ConsoleTideSet), "True");
  EXPECT_EQ(Registry::ReadSetting(S::ConsoleAISRot), "False");
  EXPECT_EQ(Console::LayoutPanelRows(Console::Ais, Console::S().choices).height, 1760);
  EXPECT_EQ(Console::GenLabel(71)->y(), 1360 / 15 + 1);  // 90.7 pixels
}

TEST_F(ConsoleTest, TipsOfLabelsAndStatusBarAndThePopupMenu) {
  FrmMain window;
  Start(window);
  std::vector<QPoint> menus;
  MainWindowLinks::H().OpenConsoleMenu = [&](QPoint at) { menus.push_back(at); };
  // Panels 0 to 7 on the first page of a tall window.
  ResizeClient(window, 1000, 1300);
  QApplication::processEvents();
  Console::S().CurrentPage = 0;
  window.ArrangeMainWindow();
  ASSERT_FALSE(Console::FrameConsole(7)->isHidden());
  QWidget* tip = window.PicToolTip();

  MoveOver(Console::GenLabel(0));
  EXPECT_EQ(ToolTips::ShownToolTip(), 1);
  EXPECT_FALSE(tip->isHidden());
  const QPoint p = window.centralWidget()->mapFromGlobal(QCursor::pos());
  EXPECT_EQ(tip->x(), std::max(3, p.x() - 3));
  EXPECT_EQ(tip->y(), std::max(tip->height() + 3, p.y() - tip->height()));

  Console::ValueLabel(1, 0)->setText("50 10.000 N*");
  MoveOver(Console::ValueLabel(1, 1));
  EXPECT_EQ(ToolTips::ShownToolTip(), 8);
  MoveOver(Console::ValueLabel(2, 2));  // cursor bearing: no tip
  EXPECT_EQ(ToolTips::ShownToolTip(), 0);
  EXPECT_TRUE(tip->isHidden());
  MoveOver(Console::GenLabel(25));  // ARPA "Lat" follows LabARPA(1)
  EXPECT_EQ(ToolTips::ShownToolTip(), 1);
  Globals::S().ForceWGS84Display = -1;
  MoveOver(Console::ValueLabel(3, 2));
  EXPECT_EQ(ToolTips::ShownToolTip(), 8);
  MoveOver(Console::ValueLabel(3, 0));  // waypoint name: no tip
  EXPECT_EQ(ToolTips::ShownToolTip(), 0);
  MoveOver(Console::GenLabel(12));
  EXPECT_EQ(ToolTips::ShownToolTip(), 8);
  MoveOver(Console::FrameConsole(3), QPoint(2, 2));
  EXPECT_EQ(ToolTips::ShownToolTip(), 0);

  // The status bar: panels 2 to 6 have tips; their edges do not.
  QStatusBar* bar = window.InfoLine();
  auto* panel2 = bar->findChild<QLabel*>("InfoLinePanel2");
  ASSERT_NE(panel2, nullptr);
  MoveOver(panel2, QPoint(panel2->width() / 2, 5));
  EXPECT_EQ(ToolTips::ShownToolTip(), 5);
  EXPECT_EQ(tip->y(), std::min(bar->mapTo(window.centralWidget(), QPoint(0, 5)).y() - tip->height(),
                               bar->y() - tip->height()));
  auto* panel1 = bar->findChild<QLabel*>("InfoLinePanel1");
  MoveOver(panel1, QPoint(5, 5));
  EXPECT_EQ(ToolTips::ShownToolTip(), 0);
  const int lefts[] = {0, 100, 200, 300, 400, 500};
  const int widths[] = {100, 100, 100, 100, 100, 100};
  EXPECT_EQ(ToolTips::StatusBarKind(100, lefts, widths, 6, false), 0);
  EXPECT_EQ(ToolTips::StatusBarKind(101, lefts, widths, 6, false), 5);
  EXPECT_EQ(ToolTips::StatusBarKind(250, lefts, widths, 6, false), 6);
  EXPECT_EQ(ToolTips::StatusBarKind(350, lefts, widths, 6, false), 2);
  EXPECT_EQ(ToolTips::StatusBarKind(599, lefts, widths, 6, false), 4);
  EXPECT_EQ(ToolTips::StatusBarKind(599, lefts, widths, 6, true), 0);

  // Right button up opens the menu over frames, captions and the value
  // labels that have handlers; not over the tracking values.
  QTest::mouseClick(Console::GenLabel(22), Qt::RightButton);
  QTest::mouseClick(Console::ValueLabel(4, 0), Qt::RightButton);
  QTest::mouseClick(Console::FrameConsole(7), Qt::RightButton, {}, QPoint(3, 3));
  QTest::mouseClick(Console::ValueLabel(7, 0), Qt::RightButton);
  QTest::mouseClick(Console::GenLabel(22), Qt::LeftButton);
  EXPECT_EQ(menus.size(), 3u);

  // Same kind twice: not redrawn.
  ToolTips::ShowToolTip(3);
  const QRect before = tip->geometry();
  QCursor::setPos(QCursor::pos() + QPoint(40, 0));
  ToolTips::ShowToolTip(3);
  EXPECT_EQ(tip->geometry(), before);
}

TEST_F(ConsoleTest, PictureOfTheMainWindow) {
  ChartKit::WriteDemo(Globals::S().ChartFolder.string());
  FrmMain window;
  Start(window, 1000, 700);
  Chart::NewChart("4000    ");
  ASSERT_FALSE(Chart::IsNoChart());
  window.ArrangeMainWindow();
  Console::GenLabel(49)->setText("Off Line");
  Console::ValueLabel(1, 0)->setText("50 10.000 N");
  Console::ValueLabel(1, 1)->setText("001 20.000 W");
  QApplication::processEvents();
  // The pointer on the navigation toolbar's route button shows its tip.
  cToolbar& nav = *Toolbars::NavToolbar();
  const ToolbarButton& route = nav.Buttons()[6];
  const QPoint at(route.Left + 12, route.Top + 12);
  QCursor::setPos(Toolbars::PicNavCanvas()->mapToGlobal(at));
  QTest::mouseMove(Toolbars::PicNavCanvas(), at);
  ASSERT_EQ(nav.TipButton(), 7);
  ASSERT_FALSE(window.PicToolTip()->isHidden());
  QApplication::processEvents();
  const std::filesystem::path out =
      std::filesystem::path(TEST_BINARY_DIR) / "frm_main_console_toolbars.png";
  EXPECT_TRUE(window.grab().save(QString::fromStdString(out.string())));
  if (QWidget::mouseGrabber()) QWidget::mouseGrabber()->releaseMouse();
}

}  // namespace
