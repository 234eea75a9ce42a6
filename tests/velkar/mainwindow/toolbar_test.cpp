// The toolbar class on its own canvas (cells, sizes, frames, compositing and
// the mouse protocol driven with QTest and the screen cursor) and the main
// window's two toolbars in FrmMain (layout, commands, enabling, the radio
// groups, show and hide).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>

#include <map>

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
#include "velkar/mainwindow/c_toolbar.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/tool_tip.h"
#include "velkar/mainwindow/toolbar_art.h"
#include "velkar/mainwindow/toolbars.h"

namespace {

// Mouse actions on a canvas at a point of its own: the class reads the
// screen cursor, so it is put there first.
void Mouse(QWidget* canvas, int16_t kind, QPoint at) {
  QCursor::setPos(canvas->mapToGlobal(at));
  switch (kind) {
    case 0: QTest::mousePress(canvas, Qt::LeftButton, {}, at); break;
    case 1: QTest::mouseMove(canvas, at); break;
    default: QTest::mouseRelease(canvas, Qt::LeftButton, {}, at); break;
  }
}

void Click(QWidget* canvas, QPoint at) {
  Mouse(canvas, 0, at);
  Mouse(canvas, 2, at);
}

QPoint CellCentre(const cToolbar& bar, int number) {
  const ToolbarButton& b = bar.Buttons()[static_cast<std::size_t>(number - 1)];
  return QPoint(b.Left + 12, b.Top + 12);
}

std::vector<int32_t> Lefts(const cToolbar& bar) {
  std::vector<int32_t> out;
  for (const ToolbarButton& b : bar.Buttons()) out.push_back(b.Left);
  return out;
}

class BarTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    window.resize(600, 300);
    canvas = new Common::PictureBox(&window);
    canvas->SetMouseHandler(
        [this](int kind, QPoint, Qt::MouseButton) { bar.MouseEvent(static_cast<int16_t>(kind)); });
    tip = new Common::PictureBox(&window);
    ToolTips::Attach(tip, nullptr);
    ToolTips::InitToolTips();
    bar.SetCanvas(canvas);
    bar.SetParent(&window);
    bar.SetToolTip(tip);
    bar.SetStore(ToolbarArt::ViewStore());
    bar.SetConBut(ToolbarArt::CloseGlyph());
    bar.SetTag("Test");
    bar.ToolbarButtonClick = [this](const std::string& key) { clicks.push_back(key); };
    bar.HideToolbar = [this](const std::string& tag) { hidden.push_back(tag); };
    window.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    ToolTips::Detach();
    TestEnv::TearDown();
  }
  void AddFive() {
    bar.AddButton(0, "A", 0, "First", 1);
    bar.AddButton(0, "B", 0, "Second", 0);
    bar.AddButton(-1, "C", 1, "Third", 1);
    bar.AddButton(-1, "D", 0, "Fourth", 1);
    bar.AddButton(-2, "E", 0, "Fifth", 1);
  }
  QWidget window;
  Common::PictureBox* canvas = nullptr;
  Common::PictureBox* tip = nullptr;
  cToolbar bar;
  std::vector<std::string> clicks, hidden;
};

TEST_F(BarTest, CellsAndSizesByDockEdge) {
  AddFive();
  bar.SetVisible(true);
  bar.SetDockCode(cToolbar::Top);
  bar.SetbLeft(10);
  bar.SetbTop(2);
  bar.Draw(cToolbar::DrawAll);
  EXPECT_EQ(Lefts(bar), (std::vector<int32_t>{6, 30, 60, 84, 114}));
  EXPECT_EQ(canvas->geometry(), QRect(10, 2, 144, 32));
  EXPECT_EQ(bar.Buttons()[0].Top, 4);

  bar.SetDockCode(cToolbar::Left);
  bar.Draw(cToolbar::DrawAll);
  EXPECT_EQ(canvas->size(), QSize(32, 144));
  EXPECT_EQ(bar.Buttons()[4].Top, 114);
  EXPECT_EQ(bar.Buttons()[4].Left, 4);

  bar.SetDockCode(cToolbar::Floating);
  bar.SetbLeft(100);
  bar.SetbTop(120);
  bar.Draw(cToolbar::DrawAll);
  EXPECT_EQ(Lefts(bar), (std::vector<int32_t>{4, 28, 52, 76, 100}));
  EXPECT_EQ(canvas->size(), QSize(128, 48));
  EXPECT_EQ(canvas->parentWidget(), nullptr);
  EXPECT_EQ(canvas->pos(), QPoint(100, 120));
  EXPECT_EQ(bar.Buttons()[0].Top, 20);
  // The title strip and the close box's face.
  const QImage& image = canvas->Image();
  EXPECT_EQ(image.pixel(10, 10), QPalette().color(QPalette::Highlight).rgb());
  EXPECT_EQ(image.pixel(128 - 17, 6), QPalette().color(QPalette::Midlight).rgb());

  // Docked again: back in the window.
  bar.SetDockCode(cToolbar::Bottom);
  bar.Draw(cToolbar::DrawAll);
  EXPECT_EQ(canvas->parentWidget(), &window);
  EXPECT_FALSE(canvas->isHidden());
}

TEST_F(BarTest, EmptyBarsAndHiddenRedraw) {
  bar.SetVisible(false);
  const struct {
    int16_t dock;
    QSize size;
  } cases[] = {{cToolbar::Top, {12, 32}}, {cToolbar::Right, {32, 12}}, {cToolbar::Floating, {8, 48}}};
  for (const auto& c : cases) {
    bar.SetDockCode(c.dock);
    bar.Draw(cToolbar::DrawAll);
    EXPECT_EQ(canvas->size(), c.size) << c.dock;
    EXPECT_TRUE(canvas->isHidden());
  }
}

TEST_F(BarTest, FramesAndImagesOfRaisedAndSunkenButtons) {
  AddFive();
  bar.SetVisible(true);
  bar.SetDockCode(cToolbar::Top);
  bar.Draw(cToolbar::DrawAll);
  const QImage& image = canvas->Image();
  const QPalette pal;
  // Raised button 1 at (6, 4): highlight top-left, dark shadow bottom-right.
  EXPECT_EQ(image.pixel(6, 4), pal.color(QPalette::Light).rgb());
  EXPECT_EQ(image.pixel(6 + 23, 4 + 10), pal.color(QPalette::Shadow).rgb());
  EXPECT_EQ(image.pixel(6 + 22, 4 + 10), pal.color(QPalette::Dark).rgb());
  // Sunken button 3 at (60, 4): the colours swap.
  EXPECT_EQ(image.pixel(60, 4 + 10), pal.color(QPalette::Shadow).rgb());
  EXPECT_EQ(image.pixel(60 + 1, 4 + 10), pal.color(QPalette::Dark).rgb());
  EXPECT_EQ(image.pixel(60 + 23, 4 + 10), pal.color(QPalette::Light).rgb());
  // Compositing: where the mask is white the face shows, where it is black
  // the image's pixel, at (L + 2, T + 2) raised and (L + 3, T + 3) sunken.
  const QImage store = ToolbarArt::ViewStore();
  for (int number : {1, 3}) {
    const int shift = number == 3 ? 3 : 2;
    const ToolbarButton& b = bar.Buttons()[static_cast<std::size_t>(number - 1)];
    int images = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const int sx = (number - 1) * 20 + x;
        const QRgb shown = image.pixel(b.Left + shift + x, b.Top + shift + y) & 0xffffffu;
        if (qRed(store.pixel(sx, y + 20)) == 0) {
          EXPECT_EQ(shown, store.pixel(sx, y) & 0xffffffu);
          ++images;
        } else {
          EXPECT_EQ(shown | 0xff000000u, pal.color(QPalette::Button).rgb());
        }
      }
    EXPECT_GT(images, 20) << number;
  }
}

TEST_F(BarTest, MouseProtocol) {
  AddFive();
  bar.SetVisible(true);
  bar.SetDockCode(cToolbar::Top);
  bar.Draw(cToolbar::DrawAll);

  // A disabled button neither sinks nor runs, but shows its tip on hover.
  Mouse(canvas, 1, CellCentre(bar, 2));
  EXPECT_EQ(bar.TipButton(), 2);
  EXPECT_FALSE(tip->isHidden());
  Click(canvas, CellCentre(bar, 2));
  EXPECT_EQ(bar.ButtonPressed(2), 0);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(bar.TipButton(), 2);  // a press on a disabled button keeps the tip

  // Moving off a pressed radio button cancels: nothing runs and the group
  // shows no pressed button.
  Mouse(canvas, 0, CellCentre(bar, 3));
  EXPECT_EQ(bar.HeldButton(), 3);
  EXPECT_TRUE(tip->isHidden());
  Mouse(canvas, 1, CellCentre(bar, 4));
  EXPECT_EQ(bar.HeldButton(), 0);
  Mouse(canvas, 2, CellCentre(bar, 4));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(bar.ButtonPressed(3), 0);
  EXPECT_EQ(bar.ButtonPressed(4), 0);

  // A radio click presses it alone; a re-click runs again.
  Click(canvas, CellCentre(bar, 4));
  Click(canvas, CellCentre(bar, 4));
  EXPECT_EQ(clicks, (std::vector<std::string>{"D", "D"}));
  EXPECT_EQ(bar.ButtonPressed(4), 1);
  EXPECT_EQ(bar.ButtonPressed(3), 0);

  // A plain button never stays sunken and clears a sunken state set from
  // outside on another plain button; radio groups keep theirs.
  bar.SetButtonEnable(2, true);
  bar.SetButtonPressed(2, 1);
  Click(canvas, CellCentre(bar, 1));
  EXPECT_EQ(clicks.back(), "A");
  EXPECT_EQ(bar.ButtonPressed(1), 0);
  EXPECT_EQ(bar.ButtonPressed(2), 0);
  EXPECT_EQ(bar.ButtonPressed(4), 1);

  // The close box does nothing on a docked bar.
  const int w = canvas->width();
  Click(canvas, QPoint(w - 12, 10));
  EXPECT_TRUE(hidden.empty());
  EXPECT_FALSE(bar.CloseBoxHeld());

  // Edits: empty texts keep the old ones; other indexes are ignored.
  bar.EditButton(5, 3, "", 0, "", 0);
  EXPECT_EQ(bar.Buttons()[4].Key, "E");
  EXPECT_EQ(bar.Buttons()[4].Group, 3);
  bar.EditButton(6, 0, "X", 0, "Y", 1);
  EXPECT_EQ(bar.Buttons().size(), 5u);
  EXPECT_EQ(bar.ButtonPressed(0), 0);
  EXPECT_EQ(bar.ButtonPressed(6), 0);
}

TEST_F(BarTest, CloseBoxOfAFloatingBar) {
  AddFive();
  bar.SetVisible(true);
  bar.SetDockCode(cToolbar::Floating);
  bar.SetbLeft(50);
  bar.SetbTop(100);
  bar.Draw(cToolbar::DrawAll);
  QApplication::processEvents();
  const int w = canvas->width();
  // Moving off before the release cancels.
  Mouse(canvas, 0, QPoint(w - 12, 10));
  EXPECT_TRUE(bar.CloseBoxHeld());
  Mouse(canvas, 1, QPoint(w - 30, 10));
  EXPECT_FALSE(bar.CloseBoxHeld());
  Mouse(canvas, 2, QPoint(w - 30, 10));
  EXPECT_TRUE(hidden.empty());
  // The edges of the box count.
  Mouse(canvas, 0, QPoint(w - 18, 5));
  Mouse(canvas, 2, QPoint(w - 6, 15));
  EXPECT_EQ(hidden, (std::vector<std::string>{"Test"}));
  // The tip of a floating bar is placed from the bar's own position.
  // (The move is handed to the class directly: the pointer is where the
  // class reads it.)
  QCursor::setPos(canvas->mapToGlobal(CellCentre(bar, 1)));
  bar.MouseEvent(1);
  ASSERT_FALSE(tip->isHidden());
  const QPoint cell = window.mapFromGlobal(canvas->mapToGlobal(QPoint(4, 20)));
  EXPECT_EQ(tip->y(), cell.y() + 28);
  EXPECT_NEAR(tip->x() + tip->width() / 2.0, cell.x() + 12, 2);
  QCursor::setPos(canvas->mapToGlobal(QPoint(2, 2)));
  bar.MouseEvent(1);
  EXPECT_TRUE(tip->isHidden());
  delete canvas;  // floating: it has no parent
}

// ---- The main window's toolbars

class MainToolbars : public MainWindowEnv {
 protected:
  void SetUp() override {
    MainWindowEnv::SetUp();
    auto& h = MainWindowLinks::H();
    for (auto* hook : {&h.ShowChartManager, &h.ShowHiResChart, &h.ShowLoResChart, &h.PixelZoomIn,
                       &h.PixelZoomOut, &h.ShowChartNotes, &h.SelectPlan, &h.CentreOnVessel,
                       &h.ViewTideStreams, &h.StartDividers, &h.AddVector, &h.AddWaypointByMouse,
                       &h.CreateNewRoute, &h.CreateNewBoundary, &h.ToggleManOverboard}) {
      const std::size_t n = calls.size();
      calls.push_back(0);
      *hook = [this, n] { ++calls[n]; };
    }
    h.SetAutoscroll = [this](bool on, bool& fromToolbar) {
      autoscroll.push_back(on ? 1 : 0);
      if (refuseAutoscroll) fromToolbar = false;
    };
    h.SetChartPalette = [this](int16_t palette) { palette_ = palette; };
    h.GetPaletteIndex = [this] { return palette_; };
    h.RunOtherProg = [this](int16_t index) { runs.push_back(index); };
    h.AddLogEntry = [this](int16_t kind) { runs.push_back(100 + kind); };
  }
  std::vector<int> calls;  // in the order of the hooks above
  std::vector<int> autoscroll;
  std::vector<int16_t> runs;
  int16_t palette_ = 1;
  bool refuseAutoscroll = false;
};

TEST_F(MainToolbars, LayoutOfBothBars) {
  FrmMain window;
  Start(window);
  cToolbar& view = *Toolbars::ViewToolbar();
  cToolbar& nav = *Toolbars::NavToolbar();
  EXPECT_EQ(Lefts(view),
            (std::vector<int32_t>{6, 30, 54, 78, 102, 126, 150, 174, 204, 228, 258, 282, 306}));
  EXPECT_EQ(Lefts(nav), (std::vector<int32_t>{6, 30, 54, 84, 108, 138, 162, 186, 210, 234}));
  EXPECT_EQ(Toolbars::PicViewCanvas()->geometry(), QRect(0, 2, 336, 32));
  EXPECT_EQ(Toolbars::PicNavCanvas()->geometry(), QRect(330, 2, 264, 32));
  EXPECT_EQ(window.PicMain()->y(), 36);
  EXPECT_FALSE(view.ChangedPos());
  // The palette at build time presses its button.
  EXPECT_EQ(view.ButtonPressed(12), 1);
  EXPECT_EQ(view.ButtonPressed(9), 1);

  // Hiding the nav bar keeps the band; hiding both frees it.
  Toolbars::HideToolbar("Nav");
  window.ArrangeMainWindow();
  EXPECT_EQ(window.PicMain()->y(), 36);
  Toolbars::HideToolbar("View");
  EXPECT_EQ(window.PicMain()->y(), 2);
  EXPECT_TRUE(Toolbars::PicViewCanvas()->isHidden());
  Toolbars::ShowToolbar("View");
  EXPECT_EQ(window.PicMain()->y(), 36);
  EXPECT_TRUE(Toolbars::IsToolbarMenuChecked(0));
  EXPECT_FALSE(Toolbars::IsToolbarMenuChecked(1));
  Toolbars::HideToolbar("Other");  // ignored
  // A palette change with a bar hidden redraws it without showing it.
  Toolbars::RedrawToolbars();
  EXPECT_TRUE(Toolbars::PicNavCanvas()->isHidden());
}

TEST_F(MainToolbars, ButtonsAnswerOnlyAfterTheFirstChart) {
  ChartKit::WriteDemo(Globals::S().ChartFolder.string());
  FrmMain window;
  Start(window);
  cToolbar& view = *Toolbars::ViewToolbar();
  QWidget* canvas = Toolbars::PicViewCanvas();
  Click(canvas, CellCentre(view, 2));  // HiRes: disabled
  EXPECT_EQ(calls[1], 0);
  EXPECT_EQ(view.ButtonPressed(2), 0);
  Click(canvas, CellCentre(view, 1));
  EXPECT_EQ(calls[0], 1);
  EXPECT_FALSE(Toolbars::NavToolbar()->Buttons()[1].Enabled);  // no tide program

  Chart::NewChart("4000    ");
  ASSERT_FALSE(Chart::IsNoChart());
  EXPECT_TRUE(Toolbars::ButtonsEnabledOnce());
  Click(canvas, CellCentre(view, 2));
  EXPECT_EQ(calls[1], 1);
  EXPECT_FALSE(Toolbars::NavToolbar()->Buttons()[1].Enabled);

  // Every key runs its command.
  QWidget* navCanvas = Toolbars::PicNavCanvas();
  for (int i = 3; i <= 8; ++i) Click(canvas, CellCentre(view, i));
  for (int i = 3; i <= 10; ++i) Click(navCanvas, CellCentre(*Toolbars::NavToolbar(), i));
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(runs, (std::vector<int16_t>{100}));
}

TEST_F(MainToolbars, TideButtonTakesOneFolderTest) {
  WriteFile("tideprog/marivex.exe", "");
  FrmMain window;
  Start(window);
  EXPECT_TRUE(Toolbars::NavToolbar()->Buttons()[1].Enabled);
  Click(Toolbars::PicNavCanvas(), CellCentre(*Toolbars::NavToolbar(), 2));
  EXPECT_EQ(runs, (std::vector<int16_t>{0}));
  Toolbars::EnableToolbarButtons();
  EXPECT_TRUE(Toolbars::NavToolbar()->Buttons()[1].Enabled);
}

TEST_F(MainToolbars, AutoscrollAndPaletteGroups) {
  FrmMain window;
  Start(window);
  Toolbars::EnableToolbarButtons();
  cToolbar& view = *Toolbars::ViewToolbar();
  QWidget* canvas = Toolbars::PicViewCanvas();
  Click(canvas, CellCentre(view, 10));
  EXPECT_EQ(autoscroll, (std::vector<int>{1}));
  EXPECT_EQ(view.ButtonPressed(10), 1);
  EXPECT_EQ(view.ButtonPressed(9), 0);
  // A refused request brings the pair back.
  Toolbars::ShowAutoscrollButtons(false);
  EXPECT_EQ(view.ButtonPressed(9), 1);
  EXPECT_EQ(view.ButtonPressed(10), 0);
  Toolbars::ShowAutoscrollButtons(true);  // from the Vessel menu
  EXPECT_EQ(view.ButtonPressed(10), 1);

  Click(canvas, CellCentre(view, 13));
  EXPECT_EQ(palette_, 2);
  EXPECT_EQ(view.ButtonPressed(13), 1);
  EXPECT_EQ(view.ButtonPressed(12), 0);
  // A palette chosen elsewhere moves the group at the toolbars' redraw.
  palette_ = 0;
  Toolbars::RedrawToolbars();
  EXPECT_EQ(view.ButtonPressed(11), 1);
  EXPECT_EQ(view.ButtonPressed(13), 0);
  Toolbars::ShowPaletteButtons(1);
  EXPECT_EQ(view.ButtonPressed(12), 1);
}

TEST_F(MainToolbars, ConsoleButtonAndLeftDockedBars) {
  FrmMain window;
  Start(window);
  const int left = window.PicMain()->x();
  EXPECT_EQ(left, Console::GetConsoleWidth());
  Click(Toolbars::PicNavCanvas(), CellCentre(*Toolbars::NavToolbar(), 1));
  EXPECT_FALSE(Console::S().Visible);
  EXPECT_EQ(window.PicMain()->x(), 0);
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ConsoleVisible), "False");
  // Top-docked bars do not move; a left-docked one is marked.
  EXPECT_FALSE(Toolbars::ViewToolbar()->ChangedPos());
  Toolbars::NavToolbar()->SetDockCode(cToolbar::Left);
  Toolbars::NavToolbar()->SetbTop(100);
  Console::ToggleConsole();
  EXPECT_EQ(window.PicMain()->x(), Console::GetConsoleWidth() + 34);
  EXPECT_EQ(Toolbars::PicNavCanvas()->x(), Console::GetConsoleWidth());
  EXPECT_EQ(Toolbars::PicNavCanvas()->width(), 32);
}

}  // namespace
