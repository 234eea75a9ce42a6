// The grid view's tool bar, status bar, document host and frame, driven as
// a user would: the scale combo, the tracking buttons, a colour choice, the
// range and bearing panes, and closing grid windows; and a screenshot of a
// frame with its bars for the eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <filesystem>

#include "common/settings.h"
#include "common/controls/control_support.h"
#include "outside/controls/colour_select.h"
#include "outside/controls/string_table.h"
#include "platform/messages.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"
#include "testenv/test_env.h"

namespace {

// Puts an MDI area into a shown main window and a document host on top of it; the tests open their
// grid frames through that host. The window must be shown, since focus and key presses are part of
// the tests.
class BarsTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    m_window = std::make_unique<QMainWindow>();
    m_area = new QMdiArea(m_window.get());
    m_window->setCentralWidget(m_area);
    m_host = std::make_unique<CGridDocHost>(m_area);
    m_window->resize(900, 600);
    m_window->show();
  }
  void TearDown() override {
    // The host was built on m_area, which the window owns and deletes, so the host has to go
    // first.
    m_host.reset();
    m_window.reset();
    TestEnv::TearDown();
  }
  // Opens a grid frame and passes tracking on to its view's SetToolBar. A frame that cannot be
  // opened is recorded as a failure and returned as null.
  CGridFrame* Open(int tracking) {
    CGridFrame* frame = m_host->OpenDocument();
    EXPECT_NE(frame, nullptr);
    if (frame) frame->GetView()->SetToolBar(tracking);
    return frame;
  }
  static bool Visible(CPlenaraToolBar* bar, int command) { return bar->Button(command)->isVisible(); }

  std::unique_ptr<QMainWindow> m_window;
  // Owned by m_window as its Qt parent, so it is not deleted here.
  QMdiArea* m_area = nullptr;
  std::unique_ptr<CGridDocHost> m_host;
};

TEST_F(BarsTest, ScaleComboAndZoomButtons) {
  CGridFrame* frame = Open(1);
  CPlenaraToolBar* bar = frame->GetToolbar();
  CGridView* view = frame->GetView();
  ASSERT_EQ(bar->GetPlenara(), view);
  QComboBox* combo = bar->GetScaleCombo();
  ASSERT_EQ(combo->count(), 20);
  EXPECT_EQ(combo->itemText(0), "10");
  EXPECT_EQ(combo->itemText(19), "25000000");
  EXPECT_EQ(combo->currentIndex(), 6);
  // The fourth entry chosen with the keyboard: 1:100.
  combo->setFocus();
  // Home selects entry 0 and three presses of Down lead to entry 3. The view's scale index is one
  // higher than the combo's, hence 4 below, and after zooming out 5 against 4.
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < 3; ++i) QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(view->GetScaleIndex(), 4u);
  EXPECT_EQ(view->GetActualScale(), 100);
  // Zoom out from the bar's button moves the combo along.
  bar->Button(ID_ZOOM_OUT)->trigger();
  EXPECT_EQ(view->GetScaleIndex(), 5u);
  EXPECT_EQ(combo->currentIndex(), 4);
  // The tick mode in force hides its own button.
  EXPECT_FALSE(Visible(bar, ID_GRID_TICK));
  bar->Button(ID_GRID_LINE)->trigger();
  EXPECT_EQ(view->GetTickMode(), 2);
  EXPECT_FALSE(Visible(bar, ID_GRID_LINE));
  EXPECT_TRUE(Visible(bar, ID_GRID_TICK));
  // Orientation: stern up shows north up and vessel up, hides stern up.
  bar->Button(ID_STERN_UP)->trigger();
  EXPECT_EQ(view->GetOrientationMode(), 2);
  // Stern up turns the picture by half a circle.
  EXPECT_EQ(view->GetAngleOffset(), 180);
  EXPECT_FALSE(Visible(bar, ID_STERN_UP));
  EXPECT_TRUE(Visible(bar, ID_NORTH_UP));
}

TEST_F(BarsTest, TrackingOffHidesTheTrackingButtonsWhateverWasStored) {
  CGridFrame* frame = m_host->OpenDocument();
  CGridView* view = frame->GetView();
  // Stores a tracking mode and loads it, so the view really has mode 1 before tracking is switched
  // off. SetToolBar(0) must then override it with mode 3.
  ASSERT_TRUE(CSettings::WriteInt("Grid View", "Track Mode", 1));
  view->LoadConfiguration("Grid View");
  ASSERT_EQ(view->GetTrackMode(), 1);
  view->SetToolBar(0);
  CPlenaraToolBar* bar = frame->GetToolbar();
  for (int command : {ID_TRACK_REFRESH_TO_CENTRE, ID_TRACK_BY_GRID_TICK, ID_TRACK_CENTRE_ON_VESSEL, ID_TRACK_OFF})
    EXPECT_FALSE(Visible(bar, command)) << command;
  EXPECT_EQ(view->GetTrackMode(), 3);
  // Tracking on again: the buttons come back and the chosen one is pressed.
  view->SetVesselTracking(1);
  bar->Button(ID_TRACK_CENTRE_ON_VESSEL)->trigger();
  EXPECT_EQ(view->GetTrackMode(), 2);
  EXPECT_TRUE(bar->Button(ID_TRACK_CENTRE_ON_VESSEL)->isChecked());
  EXPECT_FALSE(bar->Button(ID_TRACK_OFF)->isChecked());
}

TEST_F(BarsTest, ChosenColoursReachTheView) {
  CGridFrame* frame = Open(1);
  CGridView* view = frame->GetView();
  // Clears the redraw mark, so that the 1 found below comes from the colour choice and not from
  // opening the frame.
  view->ResetRedraw();
  frame->GetToolbar()->GetTickButton()->Choose(0x0000FF);
  // Delivers queued events, so that a notice posted by the button has arrived before the view is
  // checked.
  QApplication::sendPostedEvents();
  EXPECT_EQ(view->GetTickColour(), 0x0000FFu);
  EXPECT_EQ(view->GetRedraw(), 1);
  EXPECT_EQ(frame->GetToolbar()->GetTickButton()->GetColour(), 0x0000FFu);
  frame->GetToolbar()->GetBackgroundButton()->Choose(0x404040);
  QApplication::sendPostedEvents();
  EXPECT_EQ(view->GetBackgroundColour(), 0x404040u);
  // An unbound bar does nothing.
  frame->GetToolbar()->SetPlenara(nullptr);
  frame->GetToolbar()->GetTickButton()->Choose(0x00FF00);
  QApplication::sendPostedEvents();
  EXPECT_EQ(view->GetTickColour(), 0x0000FFu);
}

// The controls library's texts come in after the grid library's, as when one
// of its dialogs opens while a grid window is up: the program's one list of
// texts keeps both.
TEST_F(BarsTest, TheGridAndControlsLibrariesShareOneListOfTexts) {
  CGridFrame* first = Open(1);
  // Installed between the two frames, so one tool bar is filled before the second set of texts
  // arrives and the other after it.
  ControlsLibrary::InstallStringTable();
  CGridFrame* second = Open(1);
  for (CGridFrame* frame : {first, second})
    EXPECT_EQ(frame->GetToolbar()->Button(ID_ZOOM_IN)->toolTip(), "Zoom In");
  // The stored text has two parts split by a newline, while the tool tip shows a single "Zoom In".
  EXPECT_EQ(Controls::LoadResourceString(ID_ZOOM_IN), "Zoom In\nZoom In");
  // Without this check two empty strings would pass the comparison below.
  ASSERT_FALSE(ControlsLibrary::LoadString(41516).empty());
  EXPECT_EQ(Controls::LoadResourceString(41516), ControlsLibrary::LoadString(41516));
}

TEST_F(BarsTest, StatusBarPanes) {
  CPlenaraStatusBar status;
  ASSERT_EQ(status.Create(m_window.get()), 1);
  // Of the panes checked here, the odd ones hold labels and the even ones hold the values that
  // follow them.
  EXPECT_EQ(status.GetPaneText(1), "Eng:");
  EXPECT_EQ(status.GetPaneText(2), "0.0");
  EXPECT_EQ(status.GetPaneText(7), "Bng:");
  // From (0, 0) to (100, 100) the range is the square root of 20000, about 141.4, and the bearing
  // is 45 degrees.
  status.DisplayRangeAndBearing(0, 0, 100, 100);
  EXPECT_EQ(status.GetPaneText(8), QString("45") + QChar(0x00B0));
  EXPECT_EQ(status.GetPaneText(6), "141.4");
  // A point straight along negative x gives 270 and not -90: bearings run clockwise from the y
  // axis and are not negative.
  status.DisplayRangeAndBearing(0, 0, -100, 0);
  EXPECT_EQ(status.GetPaneText(8), QString("270") + QChar(0x00B0));
  status.DisplayGrid(1234.56789, -5);
  EXPECT_EQ(status.GetPaneText(2), "1234.568");
  EXPECT_EQ(status.GetPaneText(4), "-5.000");
  status.ClearDisplay();
  for (int pane : {2, 4, 6, 8}) EXPECT_EQ(status.GetPaneText(pane), "") << pane;
}

TEST_F(BarsTest, ClosingGridWindowsRenumbersAndKeepsTheLast) {
  CGridFrame* first = Open(1);
  CGridFrame* second = Open(1);
  EXPECT_EQ(first->windowTitle(), "Nav Graphics 1");
  EXPECT_EQ(second->windowTitle(), "Nav Graphics 2");
  // With this flag at 0 a frame counts as closed singly, and then the last one refuses to close.
  // Set to 1 further down, it lets the last one go too.
  first->SetCloseALL(0);
  second->SetCloseALL(0);
  EXPECT_TRUE(first->close());
  // Deferred deletes wait for an event loop, and none runs here, so they are asked for by type.
  // The closed frame is then really gone before the documents are counted.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m_host->CountGridDocuments(), 1);
  EXPECT_EQ(second->windowTitle(), "Nav Graphics 1");
  EXPECT_FALSE(second->close()) << "the last grid window stays";
  EXPECT_EQ(m_host->CountGridDocuments(), 1);
  second->SetCloseALL(1);
  EXPECT_TRUE(second->close());
  EXPECT_EQ(m_host->CountGridDocuments(), 0);
}

TEST_F(BarsTest, MouseMessagesGoOnToTheMainFrame) {
  CGridFrame* frame = Open(1);
  const unsigned mouse = Platform::Messages::Register(kUmMouse);
  quintptr seen = 0;
  // The handler sits on the main window while the message is posted to the frame, so seen changes
  // only if the frame passes it on.
  Platform::Messages::Handle(m_window.get(), mouse,
                             [&](const Platform::Messages::MessageEvent& e) { seen = e.WParam(); });
  Platform::Messages::Post(frame, mouse, 513, 0);
  QApplication::sendPostedEvents();
  // A second round, for a message that the frame posts onward while handling the first.
  QApplication::sendPostedEvents();
  EXPECT_EQ(seen, 513u);
}

TEST_F(BarsTest, Screenshot) {
  // Made with new and given to the window, which then owns and deletes it.
  auto* status = new CPlenaraStatusBar(m_window.get());
  status->Create(m_window.get());
  m_window->setStatusBar(status);
  CGridFrame* frame = Open(1);
  frame->GetView()->SetTrackMode(3);
  frame->GetView()->SetCentreScreen(50, 50);
  frame->showMaximized();
  status->DisplayGrid(50, 50);
  status->DisplayRangeAndBearing(0, 0, 100, 100);
  // Lets the pending layout and paint events run, so the picture shows the maximised frame with
  // its bars in place.
  QApplication::processEvents();
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "pictures";
  std::filesystem::create_directories(folder);
  // Checks that the picture could be saved; what it shows is left to a person to judge.
  EXPECT_TRUE(m_window->grab().save(QString::fromStdString((folder / "plenara_frame.png").string())));
}

}  // namespace
