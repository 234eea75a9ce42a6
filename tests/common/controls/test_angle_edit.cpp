// The angle field driven by key sequences as a user types them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>
#include <memory>

#include "common/controls/angle_edit.h"
#include "common/controls/registered_messages.h"
#include "common/settings.h"
#include "controls_test.h"
#include "platform/text.h"

namespace {

std::string Cp(const QString& s) { return Platform::Text::ToCp1252(s); }

class AngleEditTest : public ControlsTest {
 protected:
  // An attached edit of `kind` in `format` (the preference) at zero.
  CAngleEdit* Make(int kind, int format, int decimals) {
    const char* key = (kind == ANGLE_LATITUDE || kind == ANGLE_LONGITUDE) ? "Lat/Lon Preference" : "Angle Preference";
    CSettings::WriteInt("Angle Format", key, format);
    m_parent = std::make_unique<QWidget>();
    auto* e = new CAngleEdit(m_parent.get());
    e->SetControlId(7);
    e->Angle().SetFlags(kind);
    e->Angle().SetDecimals(decimals);
    e->PreSubclassWindow();
    e->SetAngle(0.0);
    return e;
  }
  // Types `keys` with the caret at `caret`.
  static void Type(CAngleEdit* e, int caret, const char* keys) {
    e->setCursorPosition(caret);
    QTest::keyClicks(e, keys);
  }
  std::unique_ptr<QWidget> m_parent;
};

TEST_F(AngleEditTest, DigitsAgainstTheLimitInEveryFormat) {
  struct Case {
    int kind, format, decimals;
    const char* keys;
    const char* text;  // UTF-8
    int caret;
  } cases[] = {
      // 9 first in a latitude: 90 with every later digit 0, caret on the letter.
      {ANGLE_LATITUDE, ANGLE_DMS, 0, "9", "90° 00' 00\"N", 11},
      {ANGLE_LATITUDE, ANGLE_DM, 2, "9", "90° 00'.00N", 10},
      {ANGLE_LATITUDE, ANGLE_DEGREES, 3, "9", "90°.000N", 7},
      {ANGLE_LATITUDE, ANGLE_DMS, 0, "95", "90° 00' 00\"N", 11},  // 95 can't follow
      {ANGLE_LATITUDE, ANGLE_DMS, 0, "4530", "45° 30' 00\"N", 8},
      // Longitude: after 1, 9 is refused and 8 gives 180 with zeros; 0 then 9 is fine.
      {ANGLE_LONGITUDE, ANGLE_DMS, 0, "19", "100° 00' 00\"E", 1},
      {ANGLE_LONGITUDE, ANGLE_DMS, 0, "18", "180° 00' 00\"E", 12},
      {ANGLE_LONGITUDE, ANGLE_DM, 1, "097", "097° 00'.0E", 5},
      {ANGLE_LONGITUDE, ANGLE_DEGREES, 2, "18", "180°.00E", 7},
      {ANGLE_LONGITUDE, ANGLE_DEGREES, 2, "2", "000°.00E", 0},
      // A bearing under 359: 29 may follow 2... and 3 then 6 is 360.
      {ANGLE_BEARING, ANGLE_DMS, 0, "29", "290° 00' 00\"", 2},
      {ANGLE_BEARING, ANGLE_DEGREES, 0, "36", "360°", 4},
  };
  for (const Case& c : cases) {
    CAngleEdit* e = Make(c.kind, c.format, c.decimals);
    Type(e, 0, c.keys);
    EXPECT_EQ(e->text(), QString::fromUtf8(c.text)) << c.keys << " " << c.format;
    EXPECT_EQ(e->cursorPosition(), c.caret) << c.keys << " " << c.format;
  }
}

TEST_F(AngleEditTest, SignedField) {
  CAngleEdit* e = Make(ANGLE_SIGNED, ANGLE_DMS, 0);
  const QString zero = e->text();
  ASSERT_TRUE(zero.startsWith('+')) << Cp(zero);
  Type(e, 1, "09");
  EXPECT_TRUE(e->text().startsWith(QString::fromUtf8("+090°"))) << Cp(e->text());
  Type(e, 1, "18");
  EXPECT_EQ(e->text(), QString::fromUtf8("+180° 00' 00\""));
  Type(e, 0, "-");
  EXPECT_EQ(e->text(), QString::fromUtf8("-180° 00' 00\""));
  EXPECT_NEAR(e->Angle().Degrees(), -180, 1e-9);
  // Backspace after the sign puts "+" back.
  Type(e, 1, "\b");
  EXPECT_TRUE(e->text().startsWith('+'));
  // 2 can't start a value under 179.
  Type(e, 1, "2");
  EXPECT_EQ(e->text(), QString::fromUtf8("+180° 00' 00\""));
}

TEST_F(AngleEditTest, BackspaceSeparatorsLettersAndSelectAll) {
  CSettings::WriteInt("Angle Format", "North/South", 'S');
  CAngleEdit* e = Make(ANGLE_LATITUDE, ANGLE_DMS, 0);
  EXPECT_EQ(e->text(), QString::fromUtf8("00° 00' 00\"S"));  // zero takes the default letter
  Type(e, 0, "123456n");
  EXPECT_EQ(e->text(), QString::fromUtf8("12° 34' 56\"N"));
  EXPECT_EQ(e->cursorPosition(), 12);
  // Backspace after the letter puts back the default; then digits go to 0 leftwards.
  Type(e, 12, "\b");
  EXPECT_EQ(e->text(), QString::fromUtf8("12° 34' 56\"S"));
  EXPECT_EQ(e->cursorPosition(), 11);
  Type(e, 11, "\b");
  EXPECT_EQ(e->text(), QString::fromUtf8("12° 34' 50\"S"));
  EXPECT_EQ(e->cursorPosition(), 9);
  // Space, apostrophe and quote move on without changing the text.
  Type(e, 0, " ");
  EXPECT_EQ(e->cursorPosition(), 1);
  Type(e, 0, "'");
  EXPECT_EQ(e->cursorPosition(), 8);
  Type(e, 0, "\"");
  EXPECT_EQ(e->cursorPosition(), 11);
  Type(e, 0, "x");
  EXPECT_EQ(e->text(), QString::fromUtf8("12° 34' 50\"S"));
  // Select all, then a digit: typing starts from the zero angle's text.
  e->selectAll();
  QTest::keyClicks(e, "3");
  EXPECT_EQ(e->text(), QString::fromUtf8("30° 00' 00\"S"));
  EXPECT_NEAR(e->Angle().Degrees(), -30, 1e-9);
  // Point moves to the decimals.
  CAngleEdit* d = Make(ANGLE_LATITUDE, ANGLE_DM, 2);
  Type(d, 0, "1.5");
  EXPECT_EQ(Cp(d->text()), Platform::Text::Utf8ToCp1252("10° 00'.50S"));
}

TEST_F(AngleEditTest, MessagesAngleBeforeUpdateAndOnlyOnChange) {
  CAngleEdit* e = Make(ANGLE_LATITUDE, ANGLE_DMS, 0);
  const unsigned angleMsg = Platform::Messages::Register(kUmEditAngle);
  const unsigned updateMsg = Platform::Messages::Register(kUmEditUpdate);
  std::vector<unsigned> order;
  for (unsigned m : {angleMsg, updateMsg})
    Platform::Messages::Handle(m_parent.get(), m, [&order](const Platform::Messages::MessageEvent& ev) {
      order.push_back(ev.Message());
      EXPECT_EQ(EditControlId(ev.WParam()), 7);
    });
  Type(e, 0, "1");
  QCoreApplication::processEvents();
  EXPECT_EQ(order, (std::vector<unsigned>{angleMsg, updateMsg}));
  Type(e, 0, " x");  // no change, no message
  QCoreApplication::processEvents();
  EXPECT_EQ(order.size(), 2u);
  EXPECT_NEAR(e->Angle().Degrees(), 10, 1e-9);
}

TEST_F(AngleEditTest, CutAndPaste) {
  CAngleEdit* e = Make(ANGLE_LATITUDE, ANGLE_DMS, 0);
  e->SetAngle(12.5 * kRadiansPerDegree);  // 12° 30' 00"N
  QClipboard* clip = QApplication::clipboard();
  // Partial: the cut characters become the zero angle's.
  e->setSelection(4, 2);
  e->Cut();
  EXPECT_EQ(Cp(clip->text()), "30");
  EXPECT_EQ(e->text(), QString::fromUtf8("12° 00' 00\"N"));
  EXPECT_NEAR(e->Angle().Degrees(), 12, 1e-9);
  EXPECT_EQ(e->cursorPosition(), 4);
  // Whole: the angle is 0.
  e->selectAll();
  QTest::keySequence(e, QKeySequence(Qt::CTRL | Qt::Key_X));
  EXPECT_EQ(e->text(), QString::fromUtf8("00° 00' 00\"N"));
  EXPECT_EQ(e->Angle().Radians(), 0);
  // Paste over a selection, and from the caret without one.
  clip->setText("45");
  e->setSelection(0, 2);
  e->Paste();
  EXPECT_EQ(e->text(), QString::fromUtf8("45° 00' 00\"N"));
  clip->setText(QString::fromUtf8("10° 20' 30\"S"));
  e->setCursorPosition(0);
  QTest::keySequence(e, QKeySequence(Qt::CTRL | Qt::Key_V));
  EXPECT_EQ(e->text(), QString::fromUtf8("10° 20' 30\"S"));
  EXPECT_LT(e->Angle().Degrees(), 0);
  // Read-only: no cut, no paste, no typing; the caret keys do nothing either.
  e->SetReadOnly(true);
  e->selectAll();
  e->Cut();
  Type(e, 0, "5");
  EXPECT_EQ(e->text(), QString::fromUtf8("10° 20' 30\"S"));
}

TEST_F(AngleEditTest, DisabledShowsNAAndValueSetBeforeTheWindow) {
  CSettings::WriteInt("Angle Format", "Lat/Lon Preference", ANGLE_DM);
  QWidget parent;
  CAngleEdit e(&parent);
  e.Angle().SetFlags(ANGLE_LONGITUDE);
  e.Angle().SetDecimals(1);
  e.SetAngle(-(20 + 15.0 / 60) * kRadiansPerDegree);
  EXPECT_TRUE(e.DisplayPending());
  EXPECT_TRUE(e.text().isEmpty());
  e.PreSubclassWindow();
  EXPECT_EQ(e.text(), QString::fromUtf8("020° 15'.0W"));
  EXPECT_FALSE(e.DisplayPending());
  EXPECT_EQ(e.ToolTip().TipText(), "Angle");
  e.SetEnabled(0);
  EXPECT_EQ(e.text(), "N/A");
  EXPECT_FALSE(e.isEnabled());
  e.SetEnabled(1);
  EXPECT_EQ(e.text(), QString::fromUtf8("020° 15'.0W"));
  EXPECT_TRUE(e.isEnabled());
  // A preference change shows at the next Display.
  CSettings::WriteInt("Angle Format", "Lat/Lon Preference", ANGLE_DMS);
  e.Display();
  EXPECT_EQ(e.text(), QString::fromUtf8("020° 15' 00\".0W"));
  // Disabled before the window exists: "N/A" and a disabled window once attached.
  CAngleEdit f(&parent);
  f.SetAngle(1.0);
  f.SetEnabled(0);
  f.PreSubclassWindow();
  EXPECT_EQ(f.text(), "N/A");
  EXPECT_FALSE(f.isEnabled());
}

}  // namespace
