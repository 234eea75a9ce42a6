// The link static in a dialog: what it opens and tells its parent, its
// underline and colours under the pointer, and its own keys.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/controls/control_support.h"
#include "common/controls/hyperlink_static.h"
#include "common/settings.h"
#include "controls_test.h"

namespace {

// Links live in a dialog that owns them, and the targets they would open land in m_opened. The
// tests read the link's state members and often call its handlers directly, so the real pointer
// plays no part there.
class HyperlinkTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The hook belongs to the class, not to one link, and captures this fixture; TearDown() has to
    // clear it or a later link would call into a destroyed object.
    CHyperlinkStatic::OpenerHook() = [this](const std::string& target) {
      m_opened.push_back(target);
      return true;
    };
    m_dialog.resize(400, 200);
  }
  void TearDown() override {
    CHyperlinkStatic::OpenerHook() = nullptr;
    ControlsTest::TearDown();
  }
  // Text and url are set before PreSubclassWindow(), so the link is attached with both in place.
  // An empty url leaves the text itself as the target. The id picks one of five rows: 70001 % 5 =
  // 1 gives y = 40.
  CHyperlinkStatic& Make(int id, const char* text, const std::string& url = "") {
    auto* link = new CHyperlinkStatic(&m_dialog);
    link->SetControlId(id);
    link->setText(QString::fromLatin1(text));
    link->m_Url = url;
    link->setGeometry(10, 10 + 30 * (id % 5), 300, 24);
    link->PreSubclassWindow();
    link->show();
    return *link;
  }
  QPoint InsideText(const CHyperlinkStatic& link) const { return link.m_TextRect.center(); }
  // 20 pixels past the text but still inside the 300 wide control, which holds for short texts
  // aligned left. A test with a long or right-aligned text needs another point.
  QPoint BesideText(const CHyperlinkStatic& link) const {
    return QPoint(link.m_TextRect.right() + 20, link.m_TextRect.center().y());
  }

  QDialog m_dialog;
  // Declared after m_dialog because its initializer registers a handler on that dialog, and
  // members are built in order of declaration.
  MessageLog m_log{&m_dialog, HyperlinkClickedMessage()};
  std::vector<std::string> m_opened;
};

TEST_F(HyperlinkTest, FollowingOpensTheUrlOrElseItsOwnTextAndTellsTheParent) {
  struct Case {
    int id;
    const char* text;
    std::string url;
    std::string opened;
  } cases[] = {
      {70001, "https://kestavo.example/tides", "", "https://kestavo.example/tides"},
      {70002, "/srv/tides/Read Me.txt", "", "/srv/tides/Read Me.txt"},
      {70003, "Visit us", "mailto:tides@kestavo.example", "mailto:tides@kestavo.example"},
  };
  m_dialog.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m_opened.clear();
    // The log runs on across the cases, so it is emptied here; the check for exactly one message
    // would otherwise fail from the second case on.
    m_log.seen.clear();
    m_log.objects.clear();
    CHyperlinkStatic& link = Make(c.id, c.text, c.url);
    EXPECT_FALSE(link.m_bVisited);
    link.setFocus();
    QTest::keyClick(&link, Qt::Key_Return);
    EXPECT_EQ(m_opened, std::vector<std::string>{c.opened});
    EXPECT_TRUE(link.m_bVisited);
    EXPECT_EQ(link.m_State, CHyperlinkStatic::kVisited);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_log.seen.size(), 1u);
    // The ids are above 65535 on purpose: only the low 16 bits travel in wParam, so 70001 arrives
    // as 4465. The sender object checked next still tells the link exactly.
    EXPECT_EQ(m_log.seen[0].first, static_cast<quintptr>(c.id & 0xFFFF));
    EXPECT_EQ(m_log.objects[0], &link);
  }
  EXPECT_TRUE(m_dialog.isVisible());  // Enter is the link's, not the dialog's
}

TEST_F(HyperlinkTest, UnderlineAndColourFollowThePointer) {
  struct Case {
    int underline;
    bool overText, awayText;  // underlined under the pointer, and away from it
  } cases[] = {{CHyperlinkStatic::kNever, false, false},
               {CHyperlinkStatic::kAlways, true, true},
               {CHyperlinkStatic::kHoverOnly, true, false}};
  m_dialog.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.underline);
    CHyperlinkStatic& link = Make(70010 + c.underline, "Tide tables");
    link.m_Underline = c.underline;
    // Writing m_Underline directly bypasses any update of the font, so the held one is dropped and
    // LinkFont() has to make it anew with this case's setting.
    link.m_Font.reset();
    EXPECT_EQ(link.LinkFont().underline(), c.awayText);
    EXPECT_EQ(link.TextColour(), 0xFF0000u);
    // Entering the text takes the mouse capture, so the link also hears of the move that leaves
    // the text, and can then end the hover.
    link.OnMouseMove(InsideText(link));
    EXPECT_TRUE(link.HasCapture());
    EXPECT_TRUE(CHyperlinkStatic::PointerOverLink());
    EXPECT_EQ(link.m_State, CHyperlinkStatic::kHover);
    EXPECT_EQ(link.LinkFont().underline(), c.overText);
    EXPECT_EQ(link.TextColour(), 0x0000FFu);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    link.OnMouseMove(BesideText(link));
    EXPECT_FALSE(link.HasCapture());
    EXPECT_FALSE(CHyperlinkStatic::PointerOverLink());
    EXPECT_EQ(link.m_State, CHyperlinkStatic::kNormal);
    EXPECT_EQ(link.LinkFont().underline(), c.awayText);
    EXPECT_NE(link.cursor().shape(), Qt::PointingHandCursor);
  }
  // Visited, and at night through the palette: the visited purple dimmed.
  CHyperlinkStatic& link = Make(70020, "Tide tables");
  // Following comes first, then a hover in and out: leaving must fall back to kVisited, not to
  // kNormal as in the loop above.
  link.OnKeyDown(Qt::Key_Return);
  link.OnMouseMove(InsideText(link));
  link.OnMouseMove(BesideText(link));
  EXPECT_EQ(link.m_State, CHyperlinkStatic::kVisited);
  // Written after the link was made and drawn into its state, so TextColour() has to consult the
  // palette mode at each call instead of keeping a colour.
  CSettings::WriteInt("Colour Palette", "Mode", PALETTE_NIGHT);
  EXPECT_EQ(link.TextColour(), ScaleColour(0x800080, 0.3));
}

TEST_F(HyperlinkTest, OnlyAClickThatStartsAndEndsOnTheTextFollowsTheLink) {
  m_dialog.show();
  CHyperlinkStatic& link = Make(70030, "www.kestavo.example");
  // Pressed on the text, let go beside it: nothing.
  QTest::mousePress(&link, Qt::LeftButton, Qt::NoModifier, InsideText(link));
  // The capture brings the release to the link even when the pointer has left the text, so it can
  // drop the click and free the mouse.
  EXPECT_TRUE(link.HasCapture());
  QTest::mouseRelease(&link, Qt::LeftButton, Qt::NoModifier, BesideText(link));
  EXPECT_FALSE(link.HasCapture());
  EXPECT_TRUE(m_opened.empty());
  EXPECT_FALSE(link.m_bVisited);
  // Pressed beside the text: the control lets the click through.
  QTest::mousePress(&link, Qt::LeftButton, Qt::NoModifier, BesideText(link));
  EXPECT_FALSE(link.HasCapture());
  QTest::mouseRelease(&link, Qt::LeftButton, Qt::NoModifier, BesideText(link));
  EXPECT_TRUE(m_opened.empty());
  // On the text both times: followed once.
  QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, InsideText(link));
  // m_opened is not emptied in this test, so one entry here covers all three clicks; the same goes
  // for the message count below.
  EXPECT_EQ(m_opened, std::vector<std::string>{"www.kestavo.example"});
  EXPECT_EQ(link.m_State, CHyperlinkStatic::kVisited);
  QCoreApplication::processEvents();
  EXPECT_EQ(m_log.seen.size(), 1u);
}

TEST_F(HyperlinkTest, TextLiesWhereTheStyleAlignsIt) {
  m_dialog.show();
  CHyperlinkStatic& link = Make(70040, "Tides");
  const int textWidth = link.m_TextRect.width();
  ASSERT_GT(textWidth, 0);
  EXPECT_EQ(link.m_TextRect.left(), 0);
  link.SetStyle(CHyperlinkStatic::SS_CENTER);
  // Integer division: a text 51 wide would start at 249 / 2 = 124.
  EXPECT_EQ(link.m_TextRect.left(), (300 - textWidth) / 2);
  link.SetStyle(CHyperlinkStatic::SS_RIGHT);
  // QRect::right() is left + width - 1, hence 299 in a control 300 wide.
  EXPECT_EQ(link.m_TextRect.right(), 299);
  // The link is visible, so Qt delivers the resize event at once and the text rectangle is already
  // moved on the next line.
  link.resize(200, 24);
  EXPECT_EQ(link.m_TextRect.right(), 199);
}

TEST_F(HyperlinkTest, EscapeCancelsTheDialogAndTabMovesAmongTheSiblings) {
  // The order of creation sets the order Tab follows: first, the disabled button, the edit, last.
  CHyperlinkStatic& first = Make(70050, "first");
  auto* disabled = new QPushButton("disabled", &m_dialog);
  disabled->setEnabled(false);
  auto* edit = new QLineEdit(&m_dialog);
  CHyperlinkStatic& last = Make(70051, "last");
  m_dialog.show();
  // hasFocus() is true only in the active window, so the dialog is activated before any focus
  // check.
  QApplication::setActiveWindow(&m_dialog);

  first.setFocus();
  QTest::keyClick(&first, Qt::Key_Tab);
  EXPECT_TRUE(edit->hasFocus());  // past the disabled button
  last.setFocus();
  QTest::keyClick(&last, Qt::Key_Tab);
  EXPECT_TRUE(first.hasFocus());  // round from the end
  QTest::keyClick(&first, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(last.hasFocus());
  EXPECT_EQ(last.m_State, CHyperlinkStatic::kNormal);

  QTest::keyClick(&last, Qt::Key_Escape);
  EXPECT_TRUE(m_dialog.isVisible());  // posted: after the key's own handling
  QCoreApplication::processEvents();
  EXPECT_FALSE(m_dialog.isVisible());
  EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(m_opened.empty());
}

}  // namespace
