// The remote display and control dialog over two navigation windows: the
// screen list, the lamps the button box lights and where its codes go, the
// grid style, tracking and zoom controls, the half-width dialog beside a
// visible tool bar, the lamp flash that ends on a timer (so the dialog may go
// within it), the preview by pixels, and a picture of the whole dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <set>

#include "common/controls/my_button.h"
#include "common/settings.h"
#include "outside/controls/colour_select.h"
#include "platform/messages.h"
#include "plenara/nav_wnd.h"
#include "plenara/remote_control.h"
#include "testenv/test_env.h"

namespace {

// The box as a test holds it: the code it reports, or no reading at all.
class HeldSource : public ButtonCodeSource {
 public:
  // The two counters belong to the fixture and are only pointed at, so a test can go on reading
  // them after the dialog and its source are destroyed.
  explicit HeldSource(std::atomic<int>* code, std::atomic<int>* reads) : m_code(code), m_reads(reads) {}
  bool Read(int& buttons) override {
    // Counted before the code is looked at, so a failed reading counts as a poll too; the test
    // that polling stops relies on this.
    ++*m_reads;
    // Loaded once into a local, so the value tested and the value reported are the same even if
    // the test changes the code in between.
    const int code = m_code->load();
    // A negative code means no reading: the caller's value is left as it was and false tells it
    // so.
    if (code < 0) return false;
    buttons = code;
    return true;
  }

 private:
  std::atomic<int>* m_code;
  std::atomic<int>* m_reads;
};

// LitLamps looks at these ids only, so a lamp missing from this list could light wrongly without a
// test noticing.
const int kAllLamps[] = {12533, 12534, 12535, 12536, 12537, 12538, 12539, 12540, 12541, 12542, 12543, 12544};

// Holds the owner, up to two navigation windows and the dialog over them. A test calls Make first,
// then works the controls through Item or sends box codes through Post. The dialog is given plain
// pointers to the windows, so it has to go before them, both in TearDown and wherever a test makes
// a second dialog.
class RemoteControlTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    SetRegistryKey(std::nullopt);
    // Three screens side by side. MakeWindow places its windows at x 1700 to 2500, which lies
    // within the second one (1600 to 2880).
    SetMonitors({QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024), QRect(2880, 0, 1280, 1024)});
    // Records every box message that reaches the owner as a pair of code and display, in order of
    // arrival, so that tests can compare the whole history.
    Platform::Messages::Handle(&m_owner, Platform::Messages::Register(kUmButtonBox),
                               [this](const Platform::Messages::MessageEvent& e) {
                                 m_toOwner.emplace_back(static_cast<int>(e.WParam()), static_cast<int>(e.LParam()));
                               });
  }
  void TearDown() override {
    // The dialog goes first because it points at the windows, and the windows go before the
    // monitor list they were placed on is cleared.
    m_dialog.reset();
    m_remote.reset();
    m_helmsman.reset();
    SetMonitors({});
    TestEnv::TearDown();
  }
  std::unique_ptr<CNavWnd> MakeWindow(const char* name) {
    auto wnd = std::make_unique<CNavWnd>();
    // Both windows share the fixture's mutex. A failed Create is reported but does not stop the
    // test, as the function has a window to return.
    EXPECT_EQ(wnd->Create(nullptr, name, &m_mutex), 1);
    wnd->setGeometry(1700, 100, 800, 600);
    wnd->show();
    return wnd;
  }
  // The dialog over the windows asked for, its box reporting m_code.
  CRemoteControl& Make(bool remote, bool helmsman, int boxDisplay = 1) {
    // Written before the dialog is created, because the dialog takes its starting display from
    // this setting: with 1 the remote screen's radio comes up checked.
    CIniFile().WriteInt("Button Box", "Remote Display", boxDisplay);
    if (remote) m_remote = MakeWindow("Remote Test");
    if (helmsman) m_helmsman = MakeWindow("Helmsman Test");
    m_dialog = std::make_unique<CRemoteControl>();
    // The source has to be in place before Create, since the poller is already running when Create
    // is done.
    m_dialog->SetButtonSource(std::make_unique<HeldSource>(&m_code, &m_reads));
    EXPECT_EQ(m_dialog->Create(&m_owner, m_remote.get(), m_helmsman.get()), 1);
    QApplication::processEvents();
    return *m_dialog;
  }
  // The cast is unchecked, so T must match the control behind the id. The plain form gives a
  // QWidget, enough for visibility and tool tips.
  template <class T = QWidget>
  T* Item(int id) {
    return static_cast<T*>(m_dialog->GetDlgItem(id));
  }
  // Gives the whole set of lit lamps, so that comparing it catches a lamp lit in excess as well as
  // one that stayed dark.
  std::set<int> LitLamps() const {
    std::set<int> lit;
    for (int id : kAllLamps)
      if (m_dialog->IsLampLit(id)) lit.insert(id);
    return lit;
  }
  // Waits until `done` holds, at most two seconds.
  template <class F>
  bool WaitFor(F done) {
    // The waiting is done with qWait, which runs the event loop; without that neither posted
    // messages nor timers would be handled and the condition could not come true.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000) QTest::qWait(2);
    // Asked once more after the loop, so a condition met during the last wait still counts. The
    // condition may therefore be called many times and must not change anything.
    return done();
  }
  // Sends a box message by hand, past the source and the poller: the code travels as the first
  // parameter and the display as the second.
  void Post(int code, int display) {
    Platform::Messages::Post(m_dialog.get(), Platform::Messages::Register(kUmButtonBox), static_cast<quintptr>(code),
                             display);
    // The dialog's handling, then whatever it posted on.
    QApplication::processEvents();
    QApplication::processEvents();
  }

  // Members are destroyed in reverse order, so the mutex, the owner and the counters declared here
  // outlive the windows and the dialog that use them.
  std::mutex m_mutex;
  QWidget m_owner;
  std::vector<std::pair<int, int>> m_toOwner;
  // Starts at no reading, so in a test that leaves it alone the only codes are those sent through
  // Post. Atomic so that it can be read on another thread while a test sets it.
  std::atomic<int> m_code{-1};
  std::atomic<int> m_reads{0};
  std::unique_ptr<CNavWnd> m_remote, m_helmsman;
  std::unique_ptr<CRemoteControl> m_dialog;
};

TEST_F(RemoteControlTest, ScreenListHoldsTheWindowsGiven) {
  struct Case {
    bool remote, helmsman;
    std::vector<QString> list;
    bool remoteRadio, helmsmanRadio;
  };
  const Case cases[] = {
      {false, true, {"Helmsman Screen"}, false, true},
      {true, false, {"Remote Screen"}, true, false},
      {true, true, {"Remote Screen", "Helmsman Screen"}, true, true},
  };
  for (const Case& c : cases) {
    CRemoteControl& dialog = Make(c.remote, c.helmsman);
    auto* list = Item<QComboBox>(12554);
    std::vector<QString> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->itemText(i));
    EXPECT_EQ(items, c.list);
    // isHidden asks about the control itself, whereas isVisible would also depend on the dialog
    // around it being shown.
    EXPECT_EQ(!Item(12552)->isHidden(), c.remoteRadio);
    EXPECT_EQ(!Item(12553)->isHidden(), c.helmsmanRadio);
    EXPECT_EQ(dialog.GetNavWnd(), c.remote ? m_remote.get() : m_helmsman.get()) << "the first entry is controlled";
    EXPECT_EQ(Item(12524)->toolTip(), "Turn Remote Screen On & Off");
    EXPECT_EQ(Item(12553)->toolTip(), "Helmsman Screen");
    EXPECT_EQ(Item(12530)->toolTip(), "Zoom In");
    EXPECT_EQ(Item(32015)->toolTip(), "Background Colour");
    EXPECT_EQ(Item(12512)->toolTip(), "Tick Colour");
    EXPECT_EQ(Item<CIconButton>(12524)->ShownIconId(), 30648) << "the window is shown";
    EXPECT_EQ(Item<CIconButton>(12530)->IconId(), 30672);
    EXPECT_EQ(Item<CIconButton>(12530)->LatchedIconId(), 30677);
    // Needed before the next pass: Make replaces the windows before it replaces the dialog, so an
    // old dialog would be left pointing at destroyed windows.
    m_dialog.reset();
    m_remote.reset();
    m_helmsman.reset();
  }
}

// With both windows null there is no controlled window, and each handler has to cope with that.
// Box codes for the main screen still reach the owner.
TEST_F(RemoteControlTest, WithoutWindowsTheHandlersDoNothing) {
  CRemoteControl& dialog = Make(false, false);
  EXPECT_EQ(Item<QComboBox>(12554)->count(), 0);
  EXPECT_EQ(dialog.GetNavWnd(), nullptr);
  dialog.OnZoomIn();
  dialog.OnLatticeButton();
  dialog.OnScreenStatus();
  dialog.OnTrackingOff();
  EXPECT_TRUE(Item<QRadioButton>(12550)->isChecked()) << "the radio still follows the click";
  Post(6, 0);
  EXPECT_EQ(m_toOwner, (std::vector<std::pair<int, int>>{{6, 0}}));
}

TEST_F(RemoteControlTest, BoxCodesLightTheirLamps) {
  struct Case {
    int code;
    std::set<int> lamps;
    int iconButton;  // highlighted while the box drives another screen
  };
  // A code may light two lamps: 13 lights 12541 and 12542, and 14 shares 12542 with it. Those with
  // 0 in the last column highlight none of the icon buttons, and code 5 lights nothing at all.
  const Case cases[] = {
      {1, {12533}, 12530},  {2, {12535}, 12531},  {4, {12538}, 12549},         {6, {12539}, 12546},
      {8, {12534}, 0},      {9, {12537}, 12547},  {10, {12540}, 12548},        {12, {12536}, 12545},
      {13, {12541, 12542}, 0}, {14, {12543, 12542}, 0}, {15, {12544}, 0},     {5, {}, 0},
  };
  Make(true, false);
  for (const Case& c : cases) {
    Post(c.code, 1);
    EXPECT_EQ(LitLamps(), c.lamps) << "code " << c.code;
    for (int id : {12530, 12531, 12545, 12546, 12547, 12548, 12549}) {
      auto* button = Item<CIconButton>(id);
      EXPECT_EQ(button->DrawnDown(), id == c.iconButton) << "code " << c.code << " button " << id;
      // Compares two truths: the latched icon must be shown on the expected button and must not be
      // shown on the other six.
      EXPECT_EQ(button->ShownIconId() == button->LatchedIconId(), id == c.iconButton) << "code " << c.code;
    }
    // Code 0 is the release. It has to clear both the lamps and the highlighted button, or the
    // next case would start with leftovers.
    Post(0, 1);
    EXPECT_TRUE(LitLamps().empty()) << "released after " << c.code;
    for (int id : {12530, 12531, 12545, 12546, 12547, 12548, 12549})
      EXPECT_FALSE(Item<CIconButton>(id)->DrawnDown()) << "released after " << c.code;
  }
}

TEST_F(RemoteControlTest, ThePollerStartsWithTheDialogAndStopsWithIt) {
  CRemoteControl& dialog = Make(true, false);
  ASSERT_NE(dialog.GetButtonBox(), nullptr);
  EXPECT_TRUE(dialog.GetButtonBox()->IsRunning());
  EXPECT_TRUE(Item<QRadioButton>(12552)->isChecked()) << "the stored display: the remote screen";
  // Unlike in the tests using Post, the code here takes the full way from the source through the
  // poller to the lamps, so the test has to wait for it.
  m_code = 13;
  EXPECT_TRUE(WaitFor([&] { return LitLamps() == std::set<int>{12541, 12542}; })) << "Anchor Lift and Confirm";
  m_code = 0;
  EXPECT_TRUE(WaitFor([&] { return LitLamps().empty(); }));
  m_dialog.reset();
  // Taken after the dialog is gone, so any later rise in the count would mean that a poll outlived
  // it.
  const int reads = m_reads;
  QTest::qWait(250);
  EXPECT_EQ(m_reads, reads) << "no poll after the dialog went";
}

TEST_F(RemoteControlTest, CodesGoToTheOwnerOrTheControlledView) {
  CRemoteControl& dialog = Make(true, true);
  // The box on the main screen: the owner gets the code, no icon lights.
  Item<QRadioButton>(12551)->click();
  EXPECT_EQ(dialog.GetButtonBox()->GetDisplay(), 0);
  // The click is also stored in the settings, where the next dialog finds its starting display.
  EXPECT_EQ(CIniFile().GetInt("Button Box", "Remote Display", -1), 0);
  EXPECT_FALSE(Item<QRadioButton>(12552)->isChecked());
  Post(6, 0);
  EXPECT_EQ(m_toOwner, (std::vector<std::pair<int, int>>{{6, 0}}));
  EXPECT_FALSE(Item<CIconButton>(12546)->DrawnDown()) << "Pan Right not highlighted";
  EXPECT_EQ(Item<CIconButton>(12546)->ShownIconId(), 30652);
  EXPECT_EQ(LitLamps(), std::set<int>{12539});
  Post(0, 0);

  // The box on the remote screen: its view takes the code as a key (Zoom In
  // is Page Up) and the scale list follows.
  Item<QRadioButton>(12552)->click();
  m_remote->SetScaleIndex(7);
  // Kept to show that the code moves only the window the box drives, not the other one.
  const unsigned helmsmanScale = m_helmsman->GetScaleIndex();
  Post(1, 1);
  // A further round of events, as the code is passed on to the view as a key and the list follows
  // only after that.
  QApplication::processEvents();
  EXPECT_EQ(m_remote->GetScaleIndex(), 6u);
  EXPECT_EQ(m_helmsman->GetScaleIndex(), helmsmanScale);
  // The list starts at scale 1, so its entry is one less than the scale index: scale 6 is entry 5.
  EXPECT_EQ(Item<QComboBox>(12532)->currentIndex(), 5);
  EXPECT_EQ(m_toOwner.size(), 2u) << "the release went to the owner, nothing since";
}

TEST_F(RemoteControlTest, GridStyleButtons) {
  struct Case {
    const char* what;
    int start;
    int button;
    int mode;
  };
  // Modes are 0 for points, 1 for ticks and 2 for lattice. The lattice button switches between 2
  // and 1, and from points goes to 2; the tick button turns points into ticks and anything else
  // into points.
  const Case cases[] = {
      {"lattice from points", 0, 12525, 2}, {"lattice from ticks", 1, 12525, 2}, {"lattice from lattice", 2, 12525, 1},
      {"tick from points", 0, 12513, 1},    {"tick from ticks", 1, 12513, 0},    {"tick from lattice", 2, 12513, 0},
  };
  // Each button shows the style it turns the grid to.
  const std::pair<int, int> icons[3] = {{12102, 12100}, {12101, 12100}, {12101, 12102}};
  CRemoteControl& dialog = Make(true, false);
  for (const Case& c : cases) {
    m_remote->SetTickMode(static_cast<TICK_MODES>(c.start));
    // Cleared before the click, so that the redraw flag found afterwards comes from this click and
    // not from setting the start mode.
    m_remote->GetView()->ResetRedraw();
    Item<QAbstractButton>(c.button)->click();
    EXPECT_EQ(m_remote->GetTickMode(), c.mode) << c.what;
    EXPECT_EQ(m_remote->GetView()->GetRedraw(), 1) << c.what;
    EXPECT_EQ(Item<CIconButton>(12513)->ShownIconId(), icons[c.mode].first) << c.what;
    EXPECT_EQ(Item<CIconButton>(12525)->ShownIconId(), icons[c.mode].second) << c.what;
  }
  m_remote->SetTickMode(TICK_PIXEL);
  dialog.OnLatticeButton();
  EXPECT_EQ(m_remote->GetTickMode(), 2);
  dialog.OnLatticeButton();
  EXPECT_EQ(m_remote->GetTickMode(), 1) << "twice from points: lattice, then ticks";

  // A style out of range is put back to points when the controls load.
  m_remote->GetView()->SetTickMode(7);
  // Choosing the same screen again is enough to reload the controls, and the loading is what
  // corrects the mode.
  dialog.OnSelchangeDisplayToggle();
  EXPECT_EQ(m_remote->GetTickMode(), 0);
  EXPECT_EQ(Item<CIconButton>(12513)->ShownIconId(), 12102);
}

TEST_F(RemoteControlTest, AVisibleToolBarHalvesTheDialog) {
  CRemoteControl& dialog = Make(true, true);
  const int full = dialog.GetFullSize().width();
  ASSERT_GT(full, 100);
  EXPECT_TRUE(m_remote->IsToolBarVisible());
  EXPECT_EQ(dialog.width(), full / 2);
  // With its bar hidden the helmsman window gets the full-width dialog, while the remote window
  // keeps its bar and the half width. Switching between them thus shows both widths.
  m_helmsman->ToolBarShowWindow(0);
  // The right half shows the settings of the screen chosen.
  m_remote->SetScaleIndex(3);
  m_remote->SetTickColour(0x0000FF);
  m_helmsman->SetScaleIndex(7);
  m_helmsman->SetTickColour(0x00FF00);
  auto* list = Item<QComboBox>(12554);
  list->setCurrentIndex(1);
  // The test calls the handler itself after setting the index, in place of a user's choice from
  // the list.
  dialog.OnSelchangeDisplayToggle();
  EXPECT_EQ(dialog.GetNavWnd(), m_helmsman.get());
  // The screen index is not the list entry: the helmsman screen is 2 although it is entry 1 here.
  EXPECT_EQ(dialog.GetScreenIndex(), 2);
  EXPECT_EQ(dialog.width(), full);
  EXPECT_EQ(Item<QComboBox>(12532)->currentIndex(), 6);
  EXPECT_EQ(Item<CColourSelect>(12512)->GetColour(), 0x00FF00u);
  list->setCurrentIndex(0);
  dialog.OnSelchangeDisplayToggle();
  EXPECT_EQ(dialog.width(), full / 2);
  EXPECT_EQ(Item<QComboBox>(12532)->currentIndex(), 2);
  EXPECT_EQ(Item<CColourSelect>(12512)->GetColour(), 0x0000FFu);

  // The tool bar button turns the controlled window's bar; the screen button
  // hides the window and with it the bar buttons.
  Item<QAbstractButton>(12517)->click();
  EXPECT_FALSE(m_remote->IsToolBarVisible());
  Item<QAbstractButton>(12518)->click();
  EXPECT_FALSE(m_remote->IsStatusBarVisible());
  Item<QAbstractButton>(12524)->click();
  EXPECT_TRUE(m_remote->isHidden());
  EXPECT_EQ(Item<CIconButton>(12524)->ShownIconId(), 30647);
  EXPECT_TRUE(Item(12517)->isHidden());
  EXPECT_TRUE(Item(12518)->isHidden());
  Item<QAbstractButton>(12524)->click();
  EXPECT_FALSE(m_remote->isHidden());
  EXPECT_EQ(Item<CIconButton>(12524)->ShownIconId(), 30648);
  EXPECT_FALSE(Item(12517)->isHidden());
}

TEST_F(RemoteControlTest, TrackingListAndRadiosAgree) {
  // Ordered by tracking mode, so that radios[mode] is the button for list entry mode; the ids
  // themselves are not in order.
  const int radios[4] = {12528, 12527, 12529, 12550};
  CRemoteControl& dialog = Make(true, false);
  auto* list = Item<QComboBox>(12508);
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->itemText(3), "Off");
  // Collects every checked radio, so two checked at once fail the comparison just as none would.
  const auto checked = [&] {
    std::vector<int> on;
    for (int id : radios)
      if (Item<QRadioButton>(id)->isChecked()) on.push_back(id);
    return on;
  };
  for (int mode : {3, 0, 2, 1}) {
    list->setCurrentIndex(mode);
    dialog.OnSelchangeTrackingMode();
    EXPECT_EQ(m_remote->GetTrackMode(), mode) << "list entry " << mode;
    EXPECT_EQ(checked(), std::vector<int>{radios[mode]}) << "list entry " << mode;
  }
  // The loop above ends on mode 1 and this one starts with 2, so each click here really changes
  // the mode.
  for (int mode : {2, 3, 0, 1}) {
    Item<QRadioButton>(radios[mode])->click();
    EXPECT_EQ(m_remote->GetTrackMode(), mode) << "radio " << radios[mode];
    EXPECT_EQ(list->currentIndex(), mode) << "radio " << radios[mode];
    EXPECT_EQ(checked(), std::vector<int>{radios[mode]});
  }
}

TEST_F(RemoteControlTest, ScaleZoomPanAndColours) {
  // Display 0 puts the box on the main screen, where the zoom buttons must not flash a lamp.
  CRemoteControl& dialog = Make(true, false, 0);
  auto* scales = Item<QComboBox>(12532);
  ASSERT_EQ(scales->count(), 20);
  EXPECT_EQ(scales->itemText(0).toStdString(), std::to_string(static_cast<long long>(CGridView::m_NavScales[1])));
  // Entry 11 is scale 12. One click on 12531 then gives 13, and two on 12530 bring it down to 11,
  // which is entry 10.
  scales->setCurrentIndex(11);
  dialog.OnSelchangePlenaraScale();
  EXPECT_EQ(m_remote->GetScaleIndex(), 12u);
  Item<QAbstractButton>(12531)->click();
  EXPECT_EQ(m_remote->GetScaleIndex(), 13u);
  EXPECT_EQ(scales->currentIndex(), 12);
  Item<QAbstractButton>(12530)->click();
  Item<QAbstractButton>(12530)->click();
  EXPECT_EQ(m_remote->GetScaleIndex(), 11u);
  EXPECT_EQ(scales->currentIndex(), 10);
  EXPECT_TRUE(LitLamps().empty()) << "no flash while the box drives the main screen";

  const unsigned colourMessage = Platform::Messages::Register(kUmColourSelect);
  Item<CColourSelect>(12512)->Choose(0x0000FF);
  Item<CColourSelect>(32015)->Choose(0x203040);
  // The chosen colours reach the dialog as messages, so they have to be handled before the
  // window's colours are read.
  QApplication::processEvents();
  EXPECT_EQ(m_remote->GetTickColour(), 0x0000FFu);
  EXPECT_EQ(m_remote->GetBackgroundColour(), 0x203040u);
  // The first parameter names the sending control; 12345 is neither of the two colour buttons, so
  // the dialog must ignore the colour.
  Platform::Messages::Post(&dialog, colourMessage, 12345, 0x111111);
  QApplication::processEvents();
  EXPECT_EQ(m_remote->GetTickColour(), 0x0000FFu) << "another control's colour changes nothing";
}

TEST_F(RemoteControlTest, ZoomFlashEndsOnATimer) {
  CRemoteControl& dialog = Make(true, false, 1);
  m_remote->SetScaleIndex(7);
  struct Case {
    int button;
    int lamp;
  };
  const Case cases[] = {{12530, 12533}, {12531, 12535}, {12545, 12536}, {12546, 12539},
                        {12547, 12537}, {12548, 12540}, {12549, 12538}};
  for (const Case& c : cases) {
    QElapsedTimer timer;
    timer.start();
    Item<QAbstractButton>(c.button)->click();
    // Checked without running events in between: the handler lights the lamp and returns at once,
    // leaving it to the timer to put it out.
    EXPECT_EQ(LitLamps(), std::set<int>{c.lamp}) << c.button << ": lit when the handler returns";
    ASSERT_TRUE(WaitFor([&] { return LitLamps().empty(); })) << c.button;
    // The clock was started before the click, so the time measured covers the whole flash and
    // cannot come out shorter than it.
    EXPECT_GE(timer.elapsed(), CRemoteControl::kFlashMs) << c.button;
  }

  // A message waiting before the click is not handled inside it.
  Platform::Messages::Post(&dialog, Platform::Messages::Register(kUmButtonBox), 15, 1);
  // Called directly, so no event loop runs between the post and the next check unless the handler
  // itself runs one.
  dialog.OnZoomOut();
  EXPECT_FALSE(dialog.IsLampLit(12544)) << "the FIX press waits for the event loop";
  QApplication::processEvents();
  EXPECT_TRUE(dialog.IsLampLit(12544));
}

TEST_F(RemoteControlTest, ClosingTheDialogWithinTheFlashIsSafe) {
  // The first pass only closes the dialog, which leaves the object alive but hidden; the second
  // destroys it while the flash's timer is still pending.
  for (const bool destroy : {false, true}) {
    CRemoteControl& dialog = Make(true, false, 1);
    // The host ends the dialog on a message already waiting when the zoom is
    // clicked.
    QObject closer;
    Platform::Messages::Handle(&closer, 0xC001, [&](const Platform::Messages::MessageEvent&) {
      if (destroy)
        m_dialog.reset();
      else
        m_dialog->close();
    });
    Platform::Messages::Post(&closer, 0xC001, 0, 0);
    // Returns before the waiting message is handled, so the dialog still exists here in both
    // passes.
    dialog.OnZoomIn();
    if (!destroy) {
      EXPECT_TRUE(dialog.IsLampLit(12533));
    }
    // Runs the closing message first and then outlasts the flash. In the destroying pass the
    // reference to the dialog is dead from here on, so the checks go through m_dialog.
    QTest::qWait(CRemoteControl::kFlashMs + 50);
    EXPECT_EQ(m_dialog == nullptr, destroy);
    if (!destroy) {
      EXPECT_FALSE(m_dialog->isVisible());
      // A loaded machine may fire the flash's timer late; the lamp must still go out.
      EXPECT_TRUE(WaitFor([&] { return LitLamps().empty(); })) << "the hidden dialog's lamp went out";
    }
    m_dialog.reset();
    m_remote.reset();
  }
}

TEST_F(RemoteControlTest, PreviewShowsTheGridStyleAndBars) {
  CRemoteControl& dialog = Make(true, false);
  m_remote->SetBackgroundColour(0x000000);
  m_remote->SetTickColour(0x00FF00);
  // The bars are turned off first, as their bands would cover part of the grid; they are tested on
  // their own further down.
  m_remote->ToolBarShowWindow(0);
  m_remote->StatusBarShowWindow(0);
  const QRgb tick = qRgb(0, 255, 0), back = qRgb(0, 0, 0);
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "pictures";
  std::filesystem::create_directories(folder);
  for (int mode = 0; mode <= 2; ++mode) {
    m_remote->SetTickMode(static_cast<TICK_MODES>(mode));
    const QImage image = dialog.RenderPreview();
    // The grid is spaced a fifth of the height and has a crossing at the centre. For a picture of
    // 160 x 120, d is 24, and the point below is 80 % 24 + 24 = 32 across and 60 % 24 + 24 = 36
    // down.
    const int w = image.width(), h = image.height(), d = h / 5;
    // Stops the test on a picture too small to tell the styles apart, and before a zero d could be
    // used as a divisor.
    ASSERT_GT(d, 4);
    const int x = (w / 2) % d + d, y = (h / 2) % d + d;  // the second crossing
    // Drops the alpha byte, leaving 0xRRGGBB. This is the reverse byte order of the colours given
    // to the window, which makes no difference for green and black.
    const auto at = [&](int px, int py) { return image.pixel(px, py) & 0xFFFFFF; };
    EXPECT_EQ(at(x, y), tick & 0xFFFFFF) << "mode " << mode << ": a crossing";
    EXPECT_EQ(at(x, y + 2), mode == 0 ? back & 0xFFFFFF : tick & 0xFFFFFF) << "mode " << mode;
    EXPECT_EQ(at(x, y + 3), mode == 2 ? tick & 0xFFFFFF : back & 0xFFFFFF) << "mode " << mode << ": a tick ends at y + 2";
    EXPECT_EQ(at(x + 1, y), mode == 0 ? back & 0xFFFFFF : tick & 0xFFFFFF) << "mode " << mode;
    // A tick is not symmetrical: sideways it covers x - 2 to x + 1, so x + 2 is already
    // background, while only the lattice line runs on.
    EXPECT_EQ(at(x + 2, y), mode == 2 ? tick & 0xFFFFFF : back & 0xFFFFFF) << "mode " << mode << ": x + 2";
    EXPECT_EQ(at(x - 2, y), mode == 0 ? back & 0xFFFFFF : tick & 0xFFFFFF) << "mode " << mode;
    EXPECT_EQ(at(x, y + d / 2), mode == 2 ? tick & 0xFFFFFF : back & 0xFFFFFF) << "mode " << mode << ": between";
    EXPECT_EQ(at(x + d / 2, y + d / 2), back & 0xFFFFFF) << "mode " << mode << ": inside a cell";
    image.save(QString::fromStdString((folder / ("remote_preview_" + std::to_string(mode) + ".png")).string()));
  }
  m_remote->ToolBarShowWindow(1);
  m_remote->StatusBarShowWindow(1);
  QImage image = dialog.RenderPreview();
  EXPECT_EQ(image.pixel(image.width() / 3, 9) & 0xFFFFFF, 0x808080u) << "tool bar band";
  EXPECT_EQ(image.pixel(image.width() / 3, image.height() - 10) & 0xFFFFFF, 0x808080u) << "status bar band";
  // Row 9 is the last of the tool bar band and row 10 is already outside it, which fixes the
  // height of the band.
  EXPECT_NE(image.pixel(image.width() / 3, 10) & 0xFFFFFF, 0x808080u);
  m_remote->hide();
  image = dialog.RenderPreview();
  EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF, 0xC0C0C0u) << "hidden window";
}

TEST_F(RemoteControlTest, UnlitLampsAreDimmed) {
  QFont font;
  const QImage lit = CRemoteControl::RenderLamp(QSize(40, 40), "FIX", 0xFF0000, true, font);
  const QImage dim = CRemoteControl::RenderLamp(QSize(40, 40), "FIX", 0xFF0000, false, font);
  // The lamp's colour is given as 0x00BBGGRR, so 0xFF0000 is blue and reads back from the image as
  // 0x0000FF.
  EXPECT_EQ(lit.pixel(2, 2) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(lit.pixel(3, 2) & 0xFFFFFF, 0x0000FFu);
  // Half the unlit lamp's pixels go black in a checker, half keep the colour.
  EXPECT_NE(dim.pixel(2, 2) & 0xFFFFFF, dim.pixel(3, 2) & 0xFFFFFF);
  // Together with the check above this leaves one outcome: one of the two neighbours is black and
  // the other has the full colour, not a blend.
  for (const QPoint p : {QPoint(2, 2), QPoint(3, 2)}) {
    const QRgb c = dim.pixel(p) & 0xFFFFFF;
    EXPECT_TRUE(c == 0u || c == 0x0000FFu) << std::hex << c;
  }
}

TEST_F(RemoteControlTest, DialogPicture) {
  CRemoteControl& dialog = Make(true, true);
  // Hiding the bar and then choosing this screen gives the full-width dialog, so that the picture
  // shows both halves.
  m_helmsman->ToolBarShowWindow(0);
  Item<QComboBox>(12554)->setCurrentIndex(1);
  dialog.OnSelchangeDisplayToggle();
  m_helmsman->SetTickMode(TICK_CROSS);
  m_code = 13;
  // The code comes through the poller, so the picture is taken only once the lamp is lit.
  ASSERT_TRUE(WaitFor([&] { return dialog.IsLampLit(12541); }));
  const QImage picture = dialog.grab().toImage();
  EXPECT_EQ(picture.width(), dialog.GetFullSize().width());
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "pictures";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(picture.save(QString::fromStdString((folder / "remote_control.png").string())));
}

}  // namespace
