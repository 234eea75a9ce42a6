#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include "common/controls/control_support.h"
#include "common/controls/my_button.h"
#include "common/controls/registered_messages.h"
#include "controls_test.h"

namespace {

class ButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Controls::SetElapsedSource([this] { return m_elapsed; });
  }
  void TearDown() override {
    Controls::SetElapsedSource(nullptr);
    ControlsTest::TearDown();
  }
  template <class Button = CMyButton>
  Button& Make(int id, int style = -1) {
    auto* b = new Button(&m_dialog);
    b->SetControlId(id);
    b->setGeometry(0, 0, 80, 30);
    if (style >= 0) WriteLookAndFeel(std::string("QDialog  ") + Button::staticMetaObject.className() + " " +
                                         std::to_string(id), "Button Style," + std::to_string(style) + "\n");
    b->PreSubclassWindow();
    return *b;
  }
  QDialog m_dialog;
  MessageLog m_log{&m_dialog, Platform::Messages::Register(kUmButtonPressed)};
  double m_elapsed = 100;
};

TEST_F(ButtonTest, WithoutAFileTheButtonKeepsItsDefaults) {
  CMyButton& b = Make(1001);
  EXPECT_EQ(b.FontName(), "Tahoma");
  EXPECT_EQ(b.FontHeight(), 16);
  EXPECT_EQ(b.FontWeight(), 400);
  EXPECT_EQ(b.ButtonStyle(), CMyButton::StylePush);
  EXPECT_EQ(b.EnabledProperty(), 1);
  EXPECT_NEAR(QFontMetrics(b.font()).height(), 16, 1);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(m_log.LParams(), (std::vector<qintptr>{0}));  // a push button never latches
  EXPECT_FALSE(b.DrawnDown());
}

// The file named after the parent's class, two blanks, the button's class
// and the id is the one read; every stored property lands.
TEST_F(ButtonTest, ReadsTheFileOfItsParentClassAndId) {
  WriteLookAndFeel("MYBUTTON_1001", "Font Weight,100\n");
  WriteLookAndFeel("QDialog  CMyButton 1001",
                   "Caption,Go\nReverse Logic,1\nAllow Enable,0\nShow Button,0\nMode,3\nType,4\nNumber,5\n"
                   "Font Weight,700\nItalics,1\nFont Name,Liberation Serif\nFont Pt Size,24\n");
  CMyButton& b = Make(1001);
  EXPECT_EQ(b.Properties().Title(), "QDialog  CMyButton 1001");
  EXPECT_EQ(b.Caption(), "Go");
  EXPECT_TRUE(b.ReverseLogic());
  EXPECT_FALSE(b.AllowEnable());
  EXPECT_FALSE(b.ShowButton());
  EXPECT_EQ(b.Mode() * 100 + b.Type() * 10 + b.Number(), 345);
  EXPECT_EQ(b.FontWeight(), 700);
  EXPECT_TRUE(b.font().italic());
  EXPECT_EQ(b.font().weight(), QFont::Bold);
  EXPECT_NEAR(QFontMetrics(b.font()).height(), 24, 1);

  WriteLookAndFeel("QDialog  CIconButton 1002", "Font Weight,600\n");
  EXPECT_EQ(Make<CIconButton>(1002).FontWeight(), 600);

  CMyButton::EnableStoredProperties(false);
  EXPECT_EQ(Make(1001).FontWeight(), 400);
  CMyButton::EnableStoredProperties(true);
}

TEST_F(ButtonTest, LatchingReportsOneThenZero) {
  CMyButton& b = Make(7, CMyButton::StyleLatching);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_TRUE(b.Latched());
  EXPECT_TRUE(b.DrawnDown());  // stays down after the release
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(m_log.LParams(), (std::vector<qintptr>{1, 0}));
  EXPECT_EQ(m_log.seen[0].first, quintptr{7});
  EXPECT_FALSE(b.DrawnDown());
}

// Held for a second: 1 on the press, four ticks of the repeat, 0 on release.
TEST_F(ButtonTest, MomentaryRepeatsWhileHeld) {
  CMyButton& b = Make(8, CMyButton::StyleMomentary);
  QObject elsewhere;
  MessageLog other(&elsewhere, Platform::Messages::Register(kUmButtonPressed));
  b.SetNotificationWindow(&elsewhere);
  QTest::mousePress(&b, Qt::LeftButton);
  ASSERT_TRUE(b.RepeatActive());
  for (int tick = 0; tick < 4; ++tick) b.OnTimer();
  QTest::mouseRelease(&b, Qt::LeftButton);
  EXPECT_FALSE(b.RepeatActive());
  EXPECT_FALSE(b.Latched());
  EXPECT_EQ(other.LParams(), (std::vector<qintptr>{1, 1, 1, 1, 1, 0}));
  EXPECT_TRUE(m_log.LParams().empty());
}

TEST_F(ButtonTest, DisabledGivesOnlyTheClickedSignal) {
  WriteLookAndFeel("QDialog  CMyButton 9", "Button Style,1\nEnabled,0\n");
  CMyButton& b = Make(9);
  QSignalSpy clicked(&b, &QPushButton::clicked);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_FALSE(b.Latched());
  EXPECT_TRUE(m_log.LParams().empty());
  b.SetDisplayOnly(true);
}

// A chain a <- b <- c of latching buttons (each linked to its previous one).
// Pressing b latches it and releases a; for half a second b ignores the
// chain's calls that are not forced, measured on the monotonic clock, so a
// wall clock stepped back an hour changes nothing.
TEST_F(ButtonTest, ChainReleasesTheNeighbourAndGuardsTheJustPressed) {
  CMyButton& a = Make(1, CMyButton::StyleLatching);
  CMyButton& b = Make(2, CMyButton::StyleLatching);
  CMyButton& c = Make(3, CMyButton::StyleLatching);
  b.SetPreviousButton(&a);
  c.SetPreviousButton(&b);

  QTest::mouseClick(&a, Qt::LeftButton);
  EXPECT_TRUE(a.Latched());
  m_elapsed += 1;
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_FALSE(a.Latched());
  EXPECT_TRUE(b.Latched());
  EXPECT_TRUE(b.JustPressed());

  Clock().AdvanceSeconds(-3600);
  m_elapsed += 0.3;
  b.SetChainState(false, false);
  EXPECT_TRUE(b.Latched());  // just pressed: the chain leaves it
  m_elapsed += 0.3;
  b.SetChainState(false, false);
  EXPECT_FALSE(b.JustPressed());
  EXPECT_FALSE(b.Latched());
  EXPECT_TRUE(a.Latched());  // a released chain member hands the latch back
  QCoreApplication::processEvents();
  ASSERT_FALSE(m_log.seen.empty());
  EXPECT_EQ(m_log.seen.back(), (std::pair<quintptr, qintptr>{2, 0}));

  // Pressing c releases b, which hands the latch back to a.
  QTest::mouseClick(&b, Qt::LeftButton);
  m_elapsed += 1;
  QTest::mouseClick(&c, Qt::LeftButton);
  EXPECT_TRUE(c.Latched());
  EXPECT_FALSE(b.Latched());
  EXPECT_TRUE(a.Latched());

  // A neighbour that is gone is no longer called.
  delete &b;
  m_elapsed += 1;
  c.SetChainState(false, true);
  EXPECT_FALSE(c.Latched());
}

// Buttons linked both ways: each walk visits a button once and ends (the
// steps alone would hand the change back and forth for ever).
TEST_F(ButtonTest, ChainLinkedBothWaysEnds) {
  CMyButton& a = Make(1, CMyButton::StyleLatching);
  CMyButton& b = Make(2, CMyButton::StyleLatching);
  CMyButton& c = Make(3, CMyButton::StyleLatching);
  a.SetNextButton(&b);
  b.SetPreviousButton(&a);
  b.SetNextButton(&c);
  c.SetPreviousButton(&b);
  QTest::mouseClick(&a, Qt::LeftButton);
  EXPECT_TRUE(a.Latched());
  for (CMyButton* pressed : {&b, &c, &a}) {
    m_elapsed += 1;
    QTest::mouseClick(pressed, Qt::LeftButton);
    EXPECT_TRUE(pressed->Latched() || pressed == &a);
  }
  m_elapsed += 1;
  b.SetChainState(false, true);
  c.SetChainState(false, false);
  EXPECT_FALSE(c.Latched());
}

TEST_F(ButtonTest, IconButtonShowsItsLatchedIcon) {
  auto& b = Make<CIconButton>(30, CMyButton::StyleLatching);
  b.SetIconIds(30568, 30509);
  b.SetToolTipId(41516);
  Controls::SetStringLookup([](int id) { return id == 41516 ? std::string("OK") : std::string(); });
  b.SetIcon();
  Controls::SetStringLookup(nullptr);
  EXPECT_EQ(b.ShownIconId(), 30568);
  EXPECT_FALSE(b.icon().isNull());
  EXPECT_EQ(b.toolTip(), "OK");
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(b.ShownIconId(), 30509);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(b.ShownIconId(), 30568);
  EXPECT_TRUE(Controls::LoadResourceIcon(12345).isNull());
}

// Each library adds its own texts: an id is answered by the newest lookup
// that knows it, and SetStringLookup puts one lookup in place of all.
TEST(StringLookups, NewestLookupThatKnowsTheIdAnswers) {
  auto table = [](int id, const char* text) {
    return [id, text](int asked) { return asked == id || asked == 1 ? std::string(text) : std::string(); };
  };
  Controls::SetStringLookup(table(10, "first"));
  Controls::AddStringLookup(table(20, "second"));
  Controls::AddStringLookup(nullptr);
  EXPECT_EQ(Controls::LoadResourceString(10), "first");
  EXPECT_EQ(Controls::LoadResourceString(20), "second");
  EXPECT_EQ(Controls::LoadResourceString(1), "second");
  EXPECT_EQ(Controls::LoadResourceString(30), "");
  Controls::SetStringLookup(table(30, "only"));
  EXPECT_EQ(Controls::LoadResourceString(10), "");
  EXPECT_EQ(Controls::LoadResourceString(30), "only");
  Controls::SetStringLookup(nullptr);
  EXPECT_EQ(Controls::LoadResourceString(30), "");
}

// A highlight from outside lights the button and takes the light off again;
// a latched button keeps its look and its latched icon.
TEST_F(ButtonTest, IconButtonHighlight) {
  auto& push = Make<CIconButton>(31);
  push.SetIcons(30568, 30509);
  EXPECT_EQ(push.ShownIconId(), 30568);
  push.Highlight(true);
  EXPECT_TRUE(push.DrawnDown());
  EXPECT_EQ(push.ShownIconId(), 30509);
  push.Highlight(false);
  EXPECT_FALSE(push.DrawnDown());
  EXPECT_EQ(push.ShownIconId(), 30568);

  auto& latching = Make<CIconButton>(32, CMyButton::StyleLatching);
  latching.SetIcons(30568, 30509);
  QTest::mouseClick(&latching, Qt::LeftButton);
  latching.Highlight(false);
  EXPECT_TRUE(latching.DrawnDown());
  EXPECT_EQ(latching.ShownIconId(), 30509);

  // With one icon only the highlight changes the look, not the icon.
  auto& single = Make<CIconButton>(33);
  single.SetIcons(30568, 0);
  single.Highlight(true);
  EXPECT_TRUE(single.DrawnDown());
  EXPECT_EQ(single.ShownIconId(), 30568);
}

}  // namespace
