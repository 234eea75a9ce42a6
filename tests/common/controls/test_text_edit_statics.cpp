// The text field, in-cell editing over a list, the context menu and the
// display statics.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <memory>

#include "common/controls/control_support.h"
#include "common/controls/display_statics.h"
#include "common/controls/edit_entry.h"
#include "common/controls/registered_messages.h"
#include "common/controls/text_edit.h"
#include "common/settings.h"
#include "common/units.h"
#include "controls_test.h"

namespace {

using namespace EditEntry;

class TextEditTest : public ControlsTest {
 protected:
  // Returns a field owned by m_parent. A second call replaces the parent and deletes the earlier
  // field, so a test must not keep the old pointer.
  CTextEdit* Make(int classes, int maxLength) {
    m_parent = std::make_unique<QWidget>();
    auto* e = new CTextEdit(m_parent.get());
    e->SetCharacterClasses(classes);
    e->SetMaximumLength(maxLength);
    e->PreSubclassWindow();
    e->SetText("");
    return e;
  }
  std::unique_ptr<QWidget> m_parent;
};

TEST_F(TextEditTest, CharacterClasses) {
  struct Case {
    int classes;
    const char* allowed;
    const char* refused;
  } cases[] = {
      {TEXT_LETTERS | TEXT_DIGITS | TEXT_SPACE, "aZ09 ", "_:-\\"},
      {TEXT_FILE_NAME, "!_-.~", ":\\/*?\"<>| "},
      {TEXT_PATH, ":\\ _", "/*?\"<>|"},
      {TEXT_PATH | TEXT_FILE_NAME, "_", ":\\"},
      {TEXT_PRINTABLE, ":\\/*", " \t"},
  };
  // Classes do not simply add up: with path and file name together, the colon and backslash a path
  // allows are refused again. Printable leaves out the space.
  for (const Case& c : cases) {
    for (const char* p = c.allowed; *p; ++p) EXPECT_TRUE(IsTextCharAllowed(c.classes, *p)) << c.classes << *p;
    for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(IsTextCharAllowed(c.classes, *p)) << c.classes << *p;
  }
}

TEST_F(TextEditTest, MaximumLengthFinishesAndUpperCase) {
  CTextEdit* e = Make(TEXT_LETTERS | TEXT_DIGITS | TEXT_UPPER_CASE, 4);
  MessageLog finish(m_parent.get(), Platform::Messages::Register(kUmEditFinish));
  MessageLog update(m_parent.get(), Platform::Messages::Register(kUmEditUpdate));
  QTest::keyClicks(e, "ab:c");
  EXPECT_EQ(e->text(), "ABC");
  EXPECT_TRUE(finish.LParams().empty());
  QTest::keyClicks(e, "de");
  EXPECT_EQ(e->text(), "ABCD");
  // The finish message comes with "de", not while the field still had room.
  EXPECT_EQ(finish.LParams().size(), 1u);
  // Six keys were typed and six updates are expected, though just four of them changed the text.
  EXPECT_EQ(update.LParams().size(), 6u);
  EXPECT_EQ(e->GetText(), "ABCD");
  // Paste drops refused characters and stops at the maximum length.
  QApplication::clipboard()->setText("x:y-zw");
  // The selection covers "BC", which frees two of the four places. From "x:y-zw" the X and Y fill
  // them, the colon is dropped, and the rest no longer fits.
  e->setSelection(1, 2);
  e->Paste();
  EXPECT_EQ(e->text(), "AXYD");
  EXPECT_EQ(e->cursorPosition(), 3);
  // Delete at the caret, and "N/A" is not read back from a disabled field.
  e->setCursorPosition(0);
  QTest::keyClick(e, Qt::Key_Delete);
  EXPECT_EQ(e->text(), "XYD");
  e->SetEnabled(0);
  EXPECT_EQ(e->text(), "N/A");
  EXPECT_EQ(e->GetText(), "XYD");
  e->SetEnabled(1);
  EXPECT_EQ(e->text(), "XYD");
}

TEST_F(TextEditTest, ContextMenuFollowsReadOnly) {
  CTextEdit* e = Make(TEXT_PRINTABLE, 20);
  e->SetText("abc");
  auto enabled = [e] {
    // Built without a parent, the menu has no Qt owner, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(e->BuildContextMenu(nullptr));
    std::string out;
    for (QAction* a : menu->actions()) out += a->isEnabled() ? '1' : '0';
    return out;
  };
  EXPECT_EQ(enabled(), "111");
  e->selectAll();
  e->RunMenuCommand(CMyEdit::CommandCopy);
  EXPECT_EQ(QApplication::clipboard()->text(), "abc");
  e->SetReadOnly(true);
  EXPECT_EQ(enabled(), "000");  // the text edit greys Copy as well
  // The command is run directly, past the greyed menu, and read-only still has to stop it.
  e->RunMenuCommand(CMyEdit::CommandCut);
  EXPECT_EQ(e->text(), "abc");
}

// A list with an owner that records the end-of-edit record.
struct CellOwner : QWidget {
  std::vector<CellEditRecord> records;
  // The list is 200 wide inside an owner of 300, so a limit at 199 comes from the list and not
  // from the owner.
  QWidget* list;
  CellOwner() {
    resize(300, 200);
    list = new QWidget(this);
    list->setGeometry(0, 0, 200, 100);
  }
  // Takes the end event before QWidget sees it and copies its record, since the event does not
  // outlive its delivery.
  bool event(QEvent* e) override {
    if (e->type() == CellEditEndEvent::EventType()) {
      records.push_back(static_cast<CellEditEndEvent*>(e)->Record());
      return true;
    }
    return QWidget::event(e);
  }
};

TEST_F(TextEditTest, InCellEditEndsWithItsRecord) {
  struct Case {
    Qt::Key key;
    bool hasText, tab;
  } cases[] = {{Qt::Key_Return, true, false}, {Qt::Key_Tab, true, true}, {Qt::Key_Escape, false, false}};
  for (const Case& c : cases) {
    CellOwner owner;
    // The field deletes itself once editing ends; QPointer turns null then, where a plain pointer
    // would dangle.
    QPointer<CTextEdit> e = new CTextEdit;
    e->SetCell(3, 2);
    e->SetText("ab");
    // The cell and the text are set first, as the text decides the starting width.
    ASSERT_TRUE(e->CreateInCell(QRect(150, 10, 20, 18), owner.list));
    EXPECT_EQ(e->GetDlgCtrlID(), CMyEdit::kCellEditId);
    // Wider for the text plus 5 pixels, but not past the list's right edge.
    EXPECT_EQ(e->width(), std::min(e->fontMetrics().horizontalAdvance("ab") + 5, 50));
    e->selectAll();
    QTest::keyClicks(e, "a long name");
    // From x = 150 to the list's edge there are 50 pixels, so the field grows to 150 + 50 - 1 =
    // 199 and no further.
    EXPECT_EQ(e->geometry().right(), 199);
    QTest::keyClick(e, c.key);
    ASSERT_EQ(owner.records.size(), 1u) << c.key;
    const CellEditRecord& r = owner.records[0];
    EXPECT_EQ(r.list, owner.list);
    EXPECT_EQ(r.id, 1000);
    EXPECT_EQ(r.item, 3);
    EXPECT_EQ(r.subitem, 2);
    // Escape sends a record without text, which differs from an empty text; Return and Tab both
    // deliver what was typed, and Tab also sets its flag.
    EXPECT_EQ(r.text.has_value(), c.hasText);
    if (c.hasText) {
      EXPECT_EQ(*r.text, "a long name");
    }
    EXPECT_EQ(r.endedByTab, c.tab);
    // Deferred deletes are not run by a plain processEvents outside an event loop, so they are
    // sent by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(e.isNull());
  }
}

using StaticsTest = ControlsTest;

TEST_F(StaticsTest, NumbersUnitsAndAngles) {
  CSettings::WriteInt("Units", "Units Preference", 1);
  CSettings::WriteInt("Units", "Conversion", 0);
  CDistanceStatic distance;
  distance.SetDistance(1852, 1);
  // 1852 metres make one nautical mile. The number fills 12 places and the unit two more.
  EXPECT_EQ(distance.text(), "       1.000Nm");
  CSettings::WriteInt("Units", "Units Preference", 0);
  // A changed preference shows after the field is displayed again; the stored distance stays in
  // metres.
  distance.Display();
  EXPECT_EQ(distance.text(), "    1852.000 m");
  distance.m_displayOn = 0;
  // With the display switched off, a new distance leaves the text on screen as it was.
  distance.SetDistance(5, 1);
  EXPECT_EQ(distance.text(), "    1852.000 m");

  CScaleFactorStatic scale;
  scale.SetScaleFactor(0.9996);
  // Zero and negative factors are refused, and both the text and the value keep the last good one.
  for (double bad : {0.0, -1.0}) {
    scale.SetScaleFactor(bad);
    EXPECT_EQ(scale.text(), "0.9996000000");
    EXPECT_EQ(scale.ScaleFactor(), 0.9996);
  }

  CRealStatic real;
  real.SetValue(2.5);
  // Neither request gets through as asked: a width of 20 ends as 12, and 10 decimals in a width of
  // 12 end as 3.
  for (auto [w, d] : {std::pair{20, 3}, std::pair{12, 10}}) {
    real.SetFormat(w, d);
    EXPECT_EQ(real.Width(), 12);
    EXPECT_EQ(real.Decimals(), 3);
  }
  real.SetPlusSign(true);
  // The plus sign takes one of the padding blanks, so the text is still 12 long.
  EXPECT_EQ(real.text(), "      +2.500");

  CSettings::WriteInt("Units", "Units Preference", 2);
  CSettings::WriteInt("Units", "Conversion", 1);
  CSettings::WriteInt("Units", "Imperial Mode", 1);
  CUnitsStatic units;
  units.resize(45, 16);
  // The wording depends on the width of the control, so it is resized before each display: 80
  // pixels hold the full name, 45 a shorter one, 20 just the abbreviation.
  units.DisplayUnits();
  EXPECT_EQ(units.text(), "Yards");
  units.resize(80, 16);
  units.DisplayUnits();
  EXPECT_EQ(units.text(), "US Survey Yards");
  units.resize(20, 16);
  units.DisplayUnits();
  EXPECT_EQ(units.text().toStdString(), GetUnitsAbbreviation());

  CSettings::WriteInt("Angle Format", "Lat/Lon Preference", ANGLE_DM);
  CAngleStatic angle;
  angle.Angle().SetFlags(ANGLE_LATITUDE);
  angle.Angle().SetDecimals(1);
  // Angles are passed in radians. For a latitude the minus becomes S, and the half degree becomes
  // 30 minutes.
  angle.SetAngle(-30.5 * kRadiansPerDegree);
  EXPECT_EQ(angle.text(), QString::fromUtf8("30° 30'.0S"));
  CSettings::WriteInt("Angle Format", "Lat/Lon Preference", ANGLE_DMS);
  angle.Display();
  EXPECT_EQ(angle.text(), QString::fromUtf8("30° 30' 00\".0S"));
}

TEST_F(StaticsTest, PictureFromFileElseResourceElseBlank) {
  // Renders onto white without the window background, so a control that draws nothing leaves the
  // middle pixel white.
  auto paint = [](CPictureStatic& p) {
    QImage out(40, 30, QImage::Format_RGB32);
    out.fill(Qt::white);
    p.resize(40, 30);
    p.render(&out, QPoint(), QRegion(), QWidget::RenderFlags());
    return out.pixelColor(20, 15);
  };
  CPictureStatic picture;
  EXPECT_EQ(paint(picture), QColor(Qt::white));
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  Controls::RegisterBitmap(31000, red);
  picture.SetBitmapId(31000);
  EXPECT_EQ(paint(picture), QColor(Qt::red));
  QImage blue(4, 4, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  const std::string file = (Home() / "region.bmp").string();
  ASSERT_TRUE(blue.save(QString::fromStdString(file), "BMP"));
  // The bitmap id is still set, so blue here shows that the file comes first.
  picture.SetFileName(file);
  EXPECT_EQ(paint(picture), QColor(Qt::blue));
  // A file that cannot be read falls back to the registered bitmap, not to the blue picture loaded
  // before.
  picture.SetFileName((Home() / "missing.bmp").string());
  EXPECT_EQ(paint(picture), QColor(Qt::red));
}

}  // namespace
