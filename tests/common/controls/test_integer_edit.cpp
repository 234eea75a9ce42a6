// The integer field and the small additions beside it: the integer text, the
// typing rules (as plain functions and through real key presses), the
// context menu, the text box's size and style, and the icon button's own icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <memory>

#include "common/controls/control_support.h"
#include "common/controls/integer_edit.h"
#include "common/controls/my_button.h"
#include "common/controls/registered_messages.h"
#include "common/controls/text_box.h"
#include "common/number_format.h"
#include "controls_test.h"

namespace {

// The width counts the sign: 123456 in 3 characters gives 999, but +99 with the plus sign, and
// -123456 gives -99. Shorter numbers are filled on the left with blanks or, after the sign, zeros.
// The last two rows take widths whose row of nines would not fit an int32_t, so the extreme values
// must come out whole.
TEST(FormatIntegerTest, ClampsToTheNinesOfTheWidth) {
  struct Case {
    int32_t value;
    int width;
    bool plus, zeros;
    const char* text;
  } cases[] = {
      {123, 5, true, true, "+0123"}, {123456, 3, false, false, "999"}, {-5, 3, false, false, " -5"},
      {-123456, 3, false, false, "-99"}, {123456, 3, true, false, "+99"}, {7, 3, false, true, "007"},
      {-7, 4, false, true, "-007"}, {INT32_MAX, 12, false, false, "  2147483647"},
      {INT32_MIN, 11, false, false, "-2147483648"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatInteger(c.value, c.width, c.plus, c.zeros), c.text) << c.value << " width " << c.width;
}

// Keys on a text through the plain rules: "<" is Backspace.
std::string Keys(const EditEntry::IntegerField& field, std::string text, int caret, const char* keys, int* end = nullptr) {
  for (const char* k = keys; *k; ++k) {
    const char ch = *k == '<' ? EditEntry::kBackspace : *k;
    // The caret is passed as both ends of the selection, meaning nothing is selected. Each
    // accepted key feeds its text and caret into the next one.
    const EditEntry::Result r = EditEntry::IntegerChar(field, text, caret, caret, ch);
    // A refused key leaves text and caret as they were, and the keys after it are still tried.
    if (r.action == EditEntry::Result::Refused) continue;
    text = r.text;
    caret = r.caret;
  }
  if (end) *end = caret;
  return text;
}

TEST(IntegerEntryTest, TypingRules) {
  EditEntry::IntegerField plain;
  plain.width = 3;
  EditEntry::IntegerField signedZeros;
  signedZeros.width = 4;
  signedZeros.plusSign = true;
  signedZeros.leadingZeros = true;
  // Copied from plain after its width is set, so it differs only in refusing negatives; bounded
  // below is made the same way and accepts -20 to 250.
  EditEntry::IntegerField positive = plain;
  positive.negativeAllowed = false;
  EditEntry::IntegerField plusOnly;
  plusOnly.width = 4;
  plusOnly.plusSign = true;
  EditEntry::IntegerField bounded = plain;
  bounded.maximumCheck = true;
  bounded.maximum = 250;
  bounded.minimumCheck = true;
  bounded.minimum = -20;
  // With leading zeros Backspace writes 0 instead of closing the gap: "+012" with the caret at 4
  // becomes "+010", then "+000" with the caret at 2. The limits are checked on the whole new
  // number, so 1 after "25" is undone (251 is over 250) while 0 stands, and 5 after "-2" is undone
  // (-25 is under -20).
  struct Case {
    const char* name;
    const EditEntry::IntegerField& field;
    const char* text;
    int caret;
    const char* keys;
    const char* result;
    int end;
  } cases[] = {
      {"a fourth digit is refused", plain, "", 0, "1234", "123", 3},
      {"digits overwrite", plain, "123", 0, "98", "983", 2},
      {"backspace at the end", plain, "123", 3, "<", "12", 2},
      {"backspace inside", plain, "123", 2, "<", "13", 1},
      {"minus at the front", plain, "12", 0, "-", "-12", 1},
      {"minus replaces a plus", signedZeros, "+012", 0, "-", "-012", 1},
      {"minus refused without negatives", positive, "12", 0, "-", "12", 0},
      {"minus only at the front", plain, "12", 1, "-", "12", 1},
      {"plus refused without the plus sign", plain, "12", 0, "+", "12", 0},
      {"a digit at 0 puts the sign first", signedZeros, "", 0, "5", "+5", 2},
      {"a sign is not doubled", signedZeros, "-012", 0, "9", "-912", 2},
      {"backspace with leading zeros", signedZeros, "+012", 4, "<<", "+000", 2},
      {"backspace reaching the sign", signedZeros, "+012", 2, "<<", "+012", 0},
      {"backspace at 1 with the plus sign", plusOnly, "-12", 1, "<", "+12", 0},
      {"space moves on within the width", plain, "12", 0, "   ", "12", 2},
      {"the maximum undoes the digit", bounded, "25", 2, "1", "25", 2},
      {"the maximum itself stands", bounded, "25", 2, "0", "250", 3},
      {"the minimum undoes the digit", bounded, "-2", 2, "5", "-2", 2},
  };
  for (const Case& c : cases) {
    int end = -1;
    EXPECT_EQ(Keys(c.field, c.text, c.caret, c.keys, &end), c.result) << c.name;
    EXPECT_EQ(end, c.end) << c.name;
  }
  // A selection goes first; Backspace on it only removes it.
  const EditEntry::Result r = EditEntry::IntegerChar(plain, "123", 0, 2, EditEntry::kBackspace);
  // Only the selected "12" goes; the caret ends at 0 and no further character is deleted.
  EXPECT_EQ(r.text, "3");
  EXPECT_EQ(r.caret, 0);
  // Removing "23" first makes room, so the 7 is not refused although the field was full.
  EXPECT_EQ(EditEntry::IntegerChar(plain, "123", 1, 3, '7').text, "17");
}

class IntegerEditTest : public ControlsTest {
 protected:
  // A second call replaces m_parent and so deletes the edit of the first; don't keep an earlier
  // pointer. The width is set before the attach.
  CIntegerEdit* Make(int width) {
    m_parent = std::make_unique<QWidget>();
    auto* e = new CIntegerEdit(m_parent.get());
    e->SetControlId(12);
    e->SetWidth(width);
    e->PreSubclassWindow();
    return e;
  }
  static void Type(CIntegerEdit* e, int caret, const char* keys) {
    e->setCursorPosition(caret);
    QTest::keyClicks(e, keys);
  }
  std::unique_ptr<QWidget> m_parent;
};

TEST_F(IntegerEditTest, ShownTexts) {
  CIntegerEdit* e = Make(3);
  // INT32_MAX marks "no value" and is shown as such, not clamped to 999 as other large numbers
  // would be in three characters.
  e->SetValue(INT32_MAX);
  EXPECT_EQ(e->text(), "n/a");
  EXPECT_EQ(e->GetValue(), INT32_MAX);  // "n/a" keeps the value
  e->SetValue(-5);
  EXPECT_EQ(e->text(), "-5");  // blanks trimmed
  EXPECT_EQ(e->ToolTip().TipText(), "Integer");
  e->SetEnable(0);
  EXPECT_EQ(e->text(), "N/A");
  EXPECT_FALSE(e->isEnabled());
  // The value is kept apart from the shown text, so "N/A" doesn't destroy it and enabling brings
  // it back.
  EXPECT_EQ(e->GetValue(), -5);
  e->SetEnable(1);
  EXPECT_EQ(e->text(), "-5");
  e->SetSuffix(" m");
  e->SetValue(42);
  // The suffix is not counted in the width: "42 m" has four characters in a field of three, and
  // GetValue() still reads 42.
  EXPECT_EQ(e->text(), "42 m");
  EXPECT_EQ(e->GetValue(), 42);
  e->SetWidth(0);  // ignored
  EXPECT_EQ(e->Field().width, 3);
}

TEST_F(IntegerEditTest, InitialWindowTextIsTheValue) {
  QWidget parent;
  auto* e = new CIntegerEdit(&parent);
  // Text present before the attach is read as the number, then shown again without its blank.
  e->setText(" 17");
  e->PreSubclassWindow();
  EXPECT_EQ(e->StoredValue(), 17);
  EXPECT_EQ(e->text(), "17");
}

TEST_F(IntegerEditTest, KeysPostEachChangeOnce) {
  CIntegerEdit* e = Make(3);
  const unsigned message = Platform::Messages::Register(kUmEditUpdate);
  // The log starts before SetValue(), so the single message expected below also proves that
  // setting a value from code, the refused 4 and the blank post nothing.
  MessageLog log(m_parent.get(), message);
  e->SetValue(12);
  Type(e, 2, "34");  // the fourth character is refused
  EXPECT_EQ(e->text(), "123");
  EXPECT_EQ(e->GetValue(), 123);
  EXPECT_TRUE(e->Modified());
  Type(e, 0, " ");  // moves only
  QCoreApplication::processEvents();
  ASSERT_EQ(log.seen.size(), 1u);
  // The high part carries the message number and the low 16 bits the control id, 12 from Make().
  EXPECT_EQ(log.seen[0].first, (static_cast<quintptr>(message) << 16) | 12u);
}

TEST_F(IntegerEditTest, CutPasteAndTheMenu) {
  CIntegerEdit* e = Make(4);
  e->SetValue(1234);
  // setSelection() takes a start and a length, so this selects just the "2".
  e->setSelection(1, 1);
  e->Cut();
  EXPECT_EQ(e->text(), "134");
  EXPECT_EQ(QApplication::clipboard()->text(), "2");
  // One digit more than the width of 4: the paste replaces all of "134" and the last 5 is dropped.
  QApplication::clipboard()->setText("98765");
  e->setSelection(0, 3);
  e->Paste();  // kept to the width
  EXPECT_EQ(e->text(), "9876");
  EXPECT_EQ(e->GetValue(), 9876);
  e->SetReadOnly(true);
  // Built without a parent, so the unique_ptr has to delete the menu.
  std::unique_ptr<QMenu> menu(e->BuildContextMenu(nullptr));
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_FALSE(menu->actions()[0]->isEnabled());  // Cut
  EXPECT_TRUE(menu->actions()[1]->isEnabled());   // Copy
  EXPECT_FALSE(menu->actions()[2]->isEnabled());  // Paste
  // Called directly, past the greyed menu entry, so the command itself has to respect read-only.
  e->RunMenuCommand(CMyEdit::CommandPaste);       // read-only: nothing
  EXPECT_EQ(e->GetValue(), 9876);
}

TEST_F(ControlsTest, TextBoxFontSizeAndStyle) {
  QWidget parent;
  auto* box = new CTextBox(&parent);
  box->PreSubclassWindow();
  box->SetFontSize(30);
  EXPECT_EQ(box->FontHeight(), 30);
  EXPECT_EQ(box->FontWidth(), 0);
  // The low bits hold the alignment and the flags are added to them. Each SetStyle() replaces the
  // whole style: the next call lacks kBorder and the frame goes, the last lacks kDisabled and the
  // box is enabled again.
  box->SetStyle(1 | CTextBox::kBorder);
  EXPECT_EQ(box->GetAlignment(), 1);
  EXPECT_NE(box->frameShape(), QFrame::NoFrame);
  box->SetStyle(2 | CTextBox::kDisabled);
  EXPECT_EQ(box->GetAlignment(), 2);
  EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
  EXPECT_FALSE(box->isEnabled());
  box->SetStyle(2);
  EXPECT_TRUE(box->isEnabled());
}

TEST_F(ControlsTest, IconButtonShowsAnIconHandleWithItsTip) {
  QWidget parent;
  // The lookup is shared by the whole program, so the test takes it out again at its end.
  Controls::SetStringLookup([](int id) { return id == 41516 ? std::string("OK") : std::string(); });
  auto* button = new CIconButton(&parent);
  button->SetToolTipId(41516);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  // A handle comes from no resource, so the shown id stays 0. The tip id has to be set before this
  // call, which also puts the looked-up text on the button.
  button->SetIconHandle(QIcon(red));
  EXPECT_EQ(button->ShownIconId(), 0);
  EXPECT_EQ(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(button->toolTip(), "OK");
  Controls::SetStringLookup(nullptr);
}

}  // namespace
