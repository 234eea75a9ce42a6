/*
 * Creates frame windows on made-up screens and checks their size, style, saved placement, client
 * layout, closing and repainting. The tie between most tests is the settings section named by the
 * frame's title: Create reads the placement and the caption flag from it, SaveState and
 * UpdateCaption write to it. Tests therefore store values before Create and use a title of their
 * own. Whether a new frame is shown depends on m_ShowOnRestore, which also has to be set before
 * Create.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>

#include <memory>

#include "common/frame/my_frame_wnd.h"
#include "common/frame/window_placement.h"
#include "common/settings.h"
#include "frame_test.h"
#include "platform/messages.h"

namespace {

// Gives an empty text for a section without a saved placement, which the tests read as "nothing
// written".
std::string Placement(const char* section) { return CSettings::GetString(section, "Window Position", ""); }

// The raw content of the settings file, for comparing before and after a call. It is empty when
// the file can't be opened.
QByteArray IniBytes() {
  QFile f(QString::fromStdString(CIniFile().GetFileName()));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WS_CAPTION consists of two bits, one of them WS_BORDER. Testing for non-zero would count a thin
// border as a caption, so both bits must be there.
bool Captioned(const CMyFrameWnd& f) { return (f.GetStyle() & WS_CAPTION) == WS_CAPTION; }

using FrameWindowTest = FrameTest;

TEST_F(FrameWindowTest, FirstFrameIsAThirdWideAndHalfHighAtTopLeftHiddenWithCaption) {
  CMyFrameWnd f;
  EXPECT_EQ(f.m_Section, "Frame");
  EXPECT_EQ(f.m_Style, static_cast<unsigned>(WS_OVERLAPPEDWINDOW));
  ASSERT_TRUE(f.Create(nullptr, 0, "Tides"));
  // A frame can be created once; the second call fails and leaves the title and section of the
  // first.
  EXPECT_FALSE(f.Create(nullptr, 0, "Again"));
  // A third of the fixture's 1200 is 400 and half of 900 is 450.
  EXPECT_EQ(f.geometry(), QRect(0, 0, 400, 450));
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(Captioned(f));
  EXPECT_FALSE(f.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(f.windowTitle(), "Tides");
  EXPECT_EQ(f.m_Section, "Tides");
  EXPECT_EQ(f.m_Caption, 1);
  // Nothing is written by creating a frame.
  EXPECT_EQ(Placement("Tides"), "");

  // A frame told to show on restore comes up shown.
  CMyFrameWnd shown;
  shown.m_ShowOnRestore = SW_SHOW;
  ASSERT_TRUE(shown.Create(nullptr, 0, "Other"));
  EXPECT_TRUE(shown.isVisible());
  EXPECT_TRUE(shown.GetStyle() & WS_VISIBLE);
}

TEST_F(FrameWindowTest, CaptionZeroGivesThinBorderAndSmallerTrackingHeights) {
  // Stored before Create, which picks up the caption flag of the section "Nav". "Plain" has no
  // such entry and keeps its caption.
  ASSERT_TRUE(CIniFile().WriteInt("Nav", "Caption", 0));
  const FrameMetrics& fm = GetFrameMetrics();
  // The height that goes with the caption: the frame's border at top and bottom and the caption
  // bar itself.
  const int e = 2 * fm.cyFrame + fm.cyCaption;

  CMyFrameWnd plain, thin;
  // Index 0 is the smallest width, 2 the smallest and 3 the largest height. Both frames get the
  // same limits, so a difference in the results comes from the caption alone.
  for (CMyFrameWnd* f : {&plain, &thin}) {
    f->m_TrackSize[0] = 150;
    f->m_TrackSize[2] = 300;
    f->m_TrackSize[3] = 700;
  }
  ASSERT_TRUE(plain.Create(nullptr, 0, "Plain"));
  ASSERT_TRUE(thin.Create(nullptr, 0, "Nav"));
  EXPECT_EQ(thin.m_Caption, 0);
  EXPECT_FALSE(Captioned(thin));
  EXPECT_TRUE(thin.GetStyle() & WS_BORDER);
  EXPECT_FALSE(thin.GetStyle() & WS_THICKFRAME);
  EXPECT_TRUE(thin.windowFlags() & Qt::FramelessWindowHint);

  const MinMaxInfo p = plain.GetMinMaxInfo(), t = thin.GetMinMaxInfo();
  EXPECT_EQ(p.minTrackHeight, 300);
  // The minimum gives up one pixel more than the maximum, which loses just the caption's part.
  EXPECT_EQ(t.minTrackHeight, 300 - e - 1);
  EXPECT_EQ(p.maxTrackHeight, 700);
  EXPECT_EQ(t.maxTrackHeight, 700 - e);
  EXPECT_EQ(t.minTrackWidth, 150);
  EXPECT_EQ(t.maxTrackWidth, 0);  // no limit
  EXPECT_EQ(thin.maximumWidth(), QWIDGETSIZE_MAX);
  // The window can't be made smaller than its tracking size allows.
  thin.resize(10, 10);
  EXPECT_EQ(thin.height(), 300 - e - 1);
  EXPECT_EQ(thin.width(), 150);

  // A minimum below the caption's height stays at 0.
  thin.m_TrackSize[2] = 5;
  // 5 less the caption's part would be negative.
  EXPECT_EQ(thin.GetMinMaxInfo().minTrackHeight, 0);
}

// A saved text holds flags, show command, two pairs for the minimized and maximized positions,
// then left, top, right and bottom. In the first case the right edge 1600 is 400 past the screen,
// so left goes from 1000 to 600. In the third the bottom 1100 is 200 too low, so top goes from 700
// to 500.
TEST_F(FrameWindowTest, SavedRectangleIsPulledOntoTheVirtualScreen) {
  struct Case {
    std::vector<QRect> screens;
    const char* saved;
    QRect expected;  // left, top, right, bottom as QRect(QPoint, QPoint) would not give
  };
  const QRect one(0, 0, 1200, 900), right(1200, 0, 1200, 900);
  const Case cases[] = {
      // From a wider desktop: shifted left, keeping its width.
      {{one}, "0,1,-1,-1,-1,-1,1000,100,1600,500", QRect(600, 100, 600, 400)},
      // Wider than the whole screen: the screen's width.
      {{one}, "0,1,-1,-1,-1,-1,-100,0,1500,400", QRect(0, 0, 1200, 400)},
      // Below the bottom: moved up, keeping its height.
      {{one}, "0,1,-1,-1,-1,-1,10,700,210,1100", QRect(10, 500, 200, 400)},
      // On the second of two screens it stays where it was.
      {{one, right}, "0,1,-1,-1,-1,-1,1000,100,1600,500", QRect(1000, 100, 600, 400)},
  };
  for (const Case& c : cases) {
    // Set before reading, since the rectangle is fitted to the screens present at that moment.
    // With two of them the desktop is 2400 wide, and 1600 needs no shift.
    Frame::SetScreens(c.screens);
    ASSERT_TRUE(CSettings::WriteString("Fit", "Window Position", c.saved));
    WindowPlacement p;
    ASSERT_TRUE(ReadWindowPlacement("Fit", p)) << c.saved;
    EXPECT_EQ(QRect(p.left, p.top, p.right - p.left, p.bottom - p.top), c.expected) << c.saved;

    CMyFrameWnd f;
    ASSERT_TRUE(f.Create(nullptr, 0, "Fit"));
    EXPECT_EQ(f.geometry(), c.expected) << c.saved;
    // The saved show command is 1, yet the frame stays hidden because m_ShowOnRestore was left at
    // its default.
    EXPECT_FALSE(f.isVisible());
  }
}

// The four texts have a number too few, nothing at all, letters, and a semicolon for a comma. One
// fault discards the whole text.
TEST_F(FrameWindowTest, MalformedPlacementIsIgnored) {
  for (const char* saved : {"0,1,-1,-1,-1,-1,10,20,300", "", "a,b,c",
                            "0,3,-1,-1,-1,-1,10,20,300;400"}) {
    ASSERT_TRUE(CSettings::WriteString("Bad", "Window Position", saved));
    WindowPlacement p;
    // A mark to show that a failed read leaves the caller's structure untouched.
    p.left = 77;
    EXPECT_FALSE(ReadWindowPlacement("Bad", p)) << saved;
    EXPECT_EQ(p.left, 77);
    CMyFrameWnd f;
    f.m_ShowOnRestore = SW_SHOWNORMAL;
    ASSERT_TRUE(f.Create(nullptr, 0, "Bad"));
    // Shown at the top left corner: the window system puts its frame there.
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(0, 0)) << saved;
    EXPECT_EQ(f.size(), QSize(400, 450)) << saved;
    EXPECT_TRUE(f.isVisible());
    // The last text asks for command 3, maximized. It must not take effect when the rest of the
    // text is refused.
    EXPECT_FALSE(f.isMaximized()) << saved;
  }
}

// The second field follows the window: 0 hidden, 5 shown, 3 maximized, the last with flags 2. The
// rectangle is saved as edges, so 300 by 200 at (50, 60) ends in 350,260, and a maximized window
// still saves its normal rectangle.
TEST_F(FrameWindowTest, SavedShowCommandAndFlagsFollowTheWindowsState) {
  CMyFrameWnd f;
  ASSERT_TRUE(f.Create(nullptr, 0, "State"));
  f.setGeometry(50, 60, 300, 200);

  f.SaveState();  // hidden
  EXPECT_EQ(Placement("State"), "0,0,-1,-1,-1,-1,50,60,350,260");
  // The default -5 is never a stored caption flag, so a missing entry can't pass for one.
  EXPECT_EQ(CIniFile().GetInt("State", "Caption", -5), 1);

  f.show();
  f.SaveState();
  EXPECT_EQ(Placement("State"), "0,5,-1,-1,-1,-1,50,60,350,260");

  f.showMaximized();
  f.SaveState();
  EXPECT_EQ(Placement("State"), "2,3,-1,-1,-1,-1,50,60,350,260");

  // Restoring with "show normal" takes the saved command; any other
  // command replaces it.
  CMyFrameWnd again;
  again.m_ShowOnRestore = SW_SHOWNORMAL;
  ASSERT_TRUE(again.Create(nullptr, 0, "State"));
  EXPECT_TRUE(again.isMaximized());
  EXPECT_EQ(again.normalGeometry(), QRect(50, 60, 300, 200));
  again.RestorePosition(SW_HIDE);
  EXPECT_FALSE(again.isVisible());

  // Section "Settings" when none is given.
  EXPECT_TRUE(SaveWindowPlacement(f, nullptr));
  // The frame is still maximized, so the text equals the one saved for "State" above.
  EXPECT_EQ(Placement("Settings"), "2,3,-1,-1,-1,-1,50,60,350,260");
}

TEST_F(FrameWindowTest, PlacementRoundTripsThroughASecondFrame) {
  CMyFrameWnd first;
  first.m_ShowOnRestore = SW_SHOW;
  ASSERT_TRUE(first.Create(nullptr, 0, "Round"));
  first.setGeometry(-20, 30, 640, 480);
  first.SaveState();
  const std::string saved = Placement("Round");
  // The right edge is -20 + 640 = 620 and the bottom 30 + 480 = 510. The frame hangs over the left
  // border and is restored there unchanged.
  EXPECT_EQ(saved, "0,5,-1,-1,-1,-1,-20,30,620,510");

  CMyFrameWnd second;
  second.m_ShowOnRestore = SW_SHOWNORMAL;
  ASSERT_TRUE(second.Create(nullptr, 0, "Round"));
  EXPECT_EQ(second.geometry(), QRect(-20, 30, 640, 480));
  EXPECT_TRUE(second.isVisible());
  second.SaveState();
  // Saving what was restored gives the same text, so a window doesn't creep from one run to the
  // next.
  EXPECT_EQ(Placement("Round"), saved);
}

TEST_F(FrameWindowTest, UpdateCaptionWritesOnlyWhenTheStyleChanges) {
  CMyFrameWnd f;
  f.m_ShowOnRestore = SW_SHOW;
  ASSERT_TRUE(f.Create(nullptr, 0, "Data"));
  f.SaveState();
  // Taken after SaveState, so the caption flag is already in the file and the next call has
  // nothing to change.
  const QByteArray before = IniBytes();
  ASSERT_FALSE(before.isEmpty());
  f.UpdateCaption();
  EXPECT_EQ(IniBytes(), before);

  // Setting the field alone does nothing; UpdateCaption compares it with the window's style,
  // changes the style and stores the flag.
  f.m_Caption = 0;
  f.UpdateCaption();
  EXPECT_FALSE(Captioned(f));
  EXPECT_TRUE(f.isVisible());  // a style change keeps the window shown
  EXPECT_EQ(CIniFile().GetInt("Data", "Caption", -5), 0);
  const QByteArray thin = IniBytes();
  f.UpdateCaption();
  EXPECT_EQ(IniBytes(), thin);

  f.m_Caption = 1;
  f.UpdateCaption();
  EXPECT_TRUE(Captioned(f));
  EXPECT_EQ(CIniFile().GetInt("Data", "Caption", -5), 1);
}

TEST_F(FrameWindowTest, ClientIsLaidInsideTheMarginsOfAVisibleFrame) {
  CMyFrameWnd f;
  ASSERT_TRUE(f.Create(nullptr, 0, "Client"));
  // Declared after the frame so that it is destroyed first. A Qt parent deletes the children it
  // still has, and this one is not on the heap.
  QWidget client(f.ClientArea());
  f.m_pClient = &client;
  f.m_Margins[0] = 5;  // top
  f.m_Margins[1] = 7;  // bottom
  f.m_Margins[2] = 3;  // left
  f.m_Margins[3] = 11;  // right
  client.setGeometry(1, 1, 10, 10);

  f.resize(500, 300);  // hidden: nothing moves
  EXPECT_EQ(client.geometry(), QRect(1, 1, 10, 10));

  f.show();
  const QSize area = f.ClientArea()->size();
  // The margins take 3 + 11 = 14 from the width and 5 + 7 = 12 from the height. The area is asked
  // for its size instead of assuming the frame's.
  EXPECT_EQ(client.geometry(), QRect(3, 5, area.width() - 14, area.height() - 12));
  f.resize(700, 400);
  const QSize bigger = f.ClientArea()->size();
  EXPECT_EQ(client.geometry(), QRect(3, 5, bigger.width() - 14, bigger.height() - 12));

  // RestorePosition's size-0 layout moves nothing.
  client.setGeometry(1, 1, 10, 10);
  f.RestorePosition(SW_SHOW);
  EXPECT_EQ(client.geometry(), QRect(1, 1, 10, 10));
}

TEST_F(FrameWindowTest, CloseHidesUnlessTheFrameIsDestroyedOnClose) {
  CMyFrameWnd kept;
  kept.m_ShowOnRestore = SW_SHOW;
  ASSERT_TRUE(kept.Create(nullptr, 0, "Kept"));
  kept.close();
  EXPECT_FALSE(kept.isVisible());
  kept.show();
  EXPECT_TRUE(kept.isVisible());

  // On the heap, because this frame deletes itself. The QPointer turns null when that has
  // happened.
  QPointer<CMyFrameWnd> gone = new CMyFrameWnd;
  gone->m_DestroyOnClose = 1;
  gone->m_ShowOnRestore = SW_SHOW;
  ASSERT_TRUE(gone->Create(nullptr, 0, "Gone"));
  gone->close();
  // Deletion is deferred to the event loop, which doesn't run here, so the pending deletes are
  // carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
}

// Counts paint events and hands each on to the frame, whose own painting stays as it is.
class CountingFrame : public CMyFrameWnd {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    CMyFrameWnd::paintEvent(event);
  }
};

TEST_F(FrameWindowTest, PaintWindowMessageRepaintsOnlyAVisibleFrame) {
  const unsigned message = Platform::Messages::Register(kUmPaintWindow);
  CountingFrame f;
  ASSERT_TRUE(f.Create(nullptr, 0, "Paint"));
  Platform::Messages::Post(&f, message, 0, 0);
  QCoreApplication::processEvents();
  // The message has been delivered by now, so the zero shows that a hidden frame ignores it.
  EXPECT_EQ(f.paints, 0);

  f.show();
  // Lets the paints caused by showing happen first; otherwise they could be taken for the
  // message's effect.
  QCoreApplication::processEvents();
  const int before = f.paints;
  Platform::Messages::Post(&f, message, 0, 0);
  // The repaint comes with the window's next update request.
  QElapsedTimer waited;
  waited.start();
  while (f.paints == before && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_GT(f.paints, before);
}

}  // namespace
