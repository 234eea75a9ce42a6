/*
 * Checks the text box through its public calls and its drawn pixels, and the tool tip through the
 * window that carries it. The fixture makes each box as a child of one dialog and attaches it, so
 * a test that wants a look-and-feel file writes it before asking for the box. Night, alarm and
 * state are then switched on the live box, and ControlColours tells which text and background
 * colours result. The palette mode in the settings changes those colours as well, even after the
 * box was made.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>
#include <memory>

#include "common/controls/control_support.h"
#include "common/controls/registered_messages.h"
#include "common/controls/text_box.h"
#include "common/controls/tool_tip.h"
#include "common/number_format.h"
#include "common/settings.h"
#include "controls_test.h"

namespace {

constexpr int kId = 28284;

// The dialog is a member and so outlives the test body; it deletes the boxes that are still its
// children.
class TextBoxTest : public ControlsTest {
 protected:
  // A box of the dialog, 200 x 60, with its dialog text, attached.
  CTextBox& Box(const std::string& dialogText = "Title") {
    auto* box = new CTextBox(&m_dialog);
    box->SetControlId(kId);
    box->setGeometry(0, 0, 200, 60);
    box->setText(QString::fromStdString(dialogText));
    // Attach last: the id selects the file, and the dialog text set above is shown when no file
    // supplies another.
    box->PreSubclassWindow();
    return *box;
  }
  QDialog m_dialog;
};

ColourRef System(QPalette::ColorRole role) { return Controls::FromQColor(QApplication::palette().color(role)); }

TEST_F(TextBoxTest, WithoutAFileShowsTheDialogTextInTheBuiltInLook) {
  CTextBox& box = Box("Course");
  EXPECT_EQ(box.Text(), "Course");
  EXPECT_EQ(box.FontName(), "Tahoma");
  EXPECT_EQ(box.FontHeight(), 16);
  EXPECT_NEAR(QFontMetrics(box.font()).height(), 16, 1);  // the face falls back; the cell height holds
  EXPECT_EQ(box.GetAlignment(), 0);
  const auto colours = box.ControlColours(0x123456);
  EXPECT_EQ(colours.text, System(QPalette::ButtonText));
  EXPECT_EQ(colours.background, System(QPalette::Button));
  EXPECT_EQ(box.LookAndFeel().Title(), "QDialog_CTextBox_28284");
}

TEST_F(TextBoxTest, FileCentresAndColoursTheNightText) {
  WriteLookAndFeel("QDialog_CTextBox_28284", "Align Text,1\r\nNight Text Colour,255\r\nText,12.5\r\nNoDps,1\r\n");
  CTextBox& box = Box();
  EXPECT_EQ(box.GetAlignment(), 1);
  EXPECT_EQ(box.Text(), "12.5");
  EXPECT_EQ(box.text(), "12.5");
  EXPECT_EQ(box.Decimals(), 1);
  box.SetNight(true);
  // The 255 in the file is decimal and sits in the low byte, which is red. The night background is
  // black although the file names none.
  EXPECT_EQ(box.ControlColours(0).text, 0x0000FFu);
  EXPECT_EQ(box.ControlColours(0).background, 0u);

  // Drawn: a black box with red text, the text around the middle.
  const QImage picture = box.grab().toImage();
  // left and right start at the opposite ends, so the first red pixel found sets both.
  int red = 0, left = 200, right = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      // Strong red with little green or blue picks out the letters and skips their darker smoothed
      // edges.
      if (c.red() > 128 && c.green() < 64 && c.blue() < 64) {
        ++red;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  EXPECT_EQ(picture.pixelColor(1, 58), QColor(Qt::black));
  EXPECT_GT(red, 20);
  // The box is 200 wide, so centred text has its middle near 100.
  EXPECT_NEAR((left + right) / 2.0, 100, 12);
}

TEST_F(TextBoxTest, AutoSizeFillsTheBox) {
  CTextBox& box = Box();
  box.SetAutoSize(true);
  struct Case { const char* text; int width, height; };
  // The height is shared among the lines: 60 for one, 30 for two. A closing line break adds no
  // line, CR LF counts as one break, and the width follows the longest line, here "12.5" in each
  // two-line case. The last case shows that the size recovers after an empty text gave 0.
  for (const Case& c : {Case{"12.5", 33, 60}, Case{"12.5\nkn", 33, 30}, Case{"12.5\n", 33, 60},
                        Case{"kn\r\n12.5", 33, 30}, Case{"", 0, 0}, Case{"12.5", 33, 60}}) {
    box.SetText(c.text);
    EXPECT_EQ(box.FontWidth(), c.width) << c.text;
    EXPECT_EQ(box.FontHeight(), c.height) << c.text;
    EXPECT_EQ(box.Text(), c.text);
  }
  EXPECT_NEAR(QFontMetrics(box.font()).height(), 60, 2);
}

TEST_F(TextBoxTest, ColoursByStateNightAlarmAndPalette) {
  WriteLookAndFeel("QDialog_CTextBox_28284",
                   "Text Colour,1\nBackground Colour,2\nAlarm Background Colour,3\nWarning Text Colour,4\n"
                   "Error Text Colour,5\nNight Text Colour,6\n");
  CTextBox& box = Box();
  struct Case { bool night, alarm; int state; ColourRef text, background; };
  const ColourRef dc = 0x777777;
  // The file gives each colour its own number, so a result names its entry. For the text, states 1
  // and 2 win over night, and state 3 returns the colour passed in. For the background, alarm wins
  // over night: night with alarm in state 0 gives 6 on 3.
  for (const Case& c : {Case{false, false, 0, 1, 2}, Case{true, false, 0, 6, 0}, Case{true, true, 0, 6, 3},
                        Case{false, true, 1, 4, 3}, Case{true, false, 2, 5, 0}, Case{true, true, 3, dc, 3}}) {
    box.SetNight(c.night);
    box.SetAlarm(c.alarm);
    box.SetState(c.state);
    const auto colours = box.ControlColours(dc);
    EXPECT_EQ(colours.text, c.text) << c.night << c.alarm << c.state;
    EXPECT_EQ(colours.background, c.background) << c.night << c.alarm << c.state;
  }
  // Through the palette: the night palette dims every colour.
  CSettings::WriteInt("Colour Palette", "Mode", PALETTE_NIGHT);
  box.SetState(0);
  box.SetAlarm(true);
  EXPECT_EQ(box.ControlColours(dc).background, PaletteColour(3));
  WriteLookAndFeel("QDialog_CTextBox_1", "Alarm Background Colour,255\n");
  CTextBox& other = *new CTextBox(&m_dialog);
  other.SetControlId(1);
  other.PreSubclassWindow();
  other.SetAlarm(true);
  // With 255 the factor 0.3 shows clearly, which a colour as small as 3 cannot do.
  EXPECT_EQ(other.ControlColours(dc).background, ScaleColour(255, 0.3));
}

// The right click tells the main window; a box deleted before the message
// is handled gives the receiver a null reference.
TEST_F(TextBoxTest, RightClickReachesTheMainWindow) {
  QWidget main;
  Platform::Messages::SetMainWindow(&main);
  MessageLog log(&main, Platform::Messages::Register(kUmTextboxSetupData));
  CTextBox& box = Box();
  QTest::mouseClick(&box, Qt::RightButton);
  QTest::mouseClick(&box, Qt::LeftButton);
  // The first message is handled while the box still exists, so its object is not null.
  QCoreApplication::processEvents();
  QTest::mouseClick(&box, Qt::RightButton);
  // The second message is still waiting here. Its id arrives all the same, because that is a plain
  // number, but the object is null.
  delete &box;
  QCoreApplication::processEvents();
  // The main window is a local, so its registration is taken back before it goes out of scope.
  Platform::Messages::SetMainWindow(nullptr);
  ASSERT_EQ(log.seen.size(), 2u);
  EXPECT_EQ(log.seen[0].first, quintptr{kId});
  EXPECT_NE(log.objects[0], nullptr);
  EXPECT_EQ(log.seen[1].first, quintptr{kId});
  EXPECT_EQ(log.objects[1], nullptr);
}

TEST(ToolTip, SameTextTwiceDoesNothing) {
  QWidget window;
  CMyToolTipCtrl tip;
  // An empty text equals that of a fresh tip, so no tip is created.
  tip.SetTipText(&window, "");
  EXPECT_FALSE(tip.Created());
  // The plus-minus sign is a single ANSI byte here and must reach Qt as the Unicode character.
  tip.SetTipText(&window, "Speed \xB1 1");
  EXPECT_TRUE(tip.Created());
  EXPECT_EQ(window.toolTip(), QString::fromUtf8("Speed \u00B1 1"));
  // This text serves as a marker: it survives the repeated call, which shows that the tip compares
  // with its own last text and not with the window's.
  window.setToolTip("changed elsewhere");
  tip.SetTipText(&window, "Speed \xB1 1");
  EXPECT_EQ(window.toolTip(), "changed elsewhere");
  tip.SetTipText(&window, "Heading");
  EXPECT_EQ(window.toolTip(), "Heading");

  Controls::SetStringLookup([](int id) { return id == 41516 ? std::string("OK") : std::string(); });
  CMyToolTipCtrl fromTable;
  fromTable.SetTipId(&window, 41516);
  // The lookup is shared, so it is cleared again; the text was already fetched inside SetTipId.
  Controls::SetStringLookup(nullptr);
  EXPECT_EQ(fromTable.StringId(), 41516);
  EXPECT_EQ(window.toolTip(), "OK");
}

}  // namespace
