// The number, distance and scale-factor fields, typed as a user types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "common/angle.h"
#include "common/controls/edit_entry.h"
#include "common/controls/real_edit.h"
#include "common/controls/registered_messages.h"
#include "common/settings.h"
#include "controls_test.h"

namespace {

class RealEditTest : public ControlsTest {
 protected:
  template <class Edit = CRealEdit>
  Edit* Make() {
    m_parent = std::make_unique<QWidget>();
    auto* e = new Edit(m_parent.get());
    e->SetControlId(9);
    e->PreSubclassWindow();
    return e;
  }
  static void Type(CRealEdit* e, int caret, const char* keys) {
    e->setCursorPosition(caret);
    QTest::keyClicks(e, keys);
  }
  static void Focus(QWidget* e, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(e, &event);
  }
  std::unique_ptr<QWidget> m_parent;
};

TEST_F(RealEditTest, ShownValuesAndFormats) {
  CRealEdit* e = Make();
  e->Redisplay();
  EXPECT_EQ(e->text(), "n/a");
  EXPECT_EQ(e->GetValue(), 0);
  e->SetPlusSign(true);
  e->SetValue(12.5);
  EXPECT_EQ(e->text(), "+12.500");
  e->SetFormat(5, 3);  // 3 + 2 is not below 5
  EXPECT_EQ(e->Width(), 12);
  EXPECT_EQ(e->text(), "+12.500");
  e->SetSigned(false);  // also drops the plus sign
  EXPECT_EQ(e->text(), "12.500");
  e->SetEnabled(0);
  EXPECT_EQ(e->text(), "N/A");
  EXPECT_EQ(e->GetValue(), 12.5);  // "N/A" is not read as a number
  e->SetEnabled(1);
  EXPECT_EQ(e->text(), "12.500");
}

TEST_F(RealEditTest, OverflowShowsTheMarkerAndKeepsTheValue) {
  CRealEdit* e = Make();
  e->SetValue(1e12);
  EXPECT_EQ(e->text(), "************");
  Focus(e, QEvent::FocusIn);
  Focus(e, QEvent::FocusOut);
  EXPECT_EQ(e->text(), "************");
  EXPECT_EQ(e->GetValue(), 1e12);
}

// Tabbing through a field that shows no value ("n/a") leaves it showing
// none, in each kind of number field; a number typed over it is taken.
TEST_F(RealEditTest, PassingThroughAFieldWithNoValueLeavesIt) {
  const std::function<CRealEdit*()> makers[] = {[this] { return Make<CRealEdit>(); },
                                                 [this] { return Make<CDistanceEdit>(); },
                                                 [this] { return Make<CScaleFactorEdit>(); }};
  for (const auto& make : makers) {
    CRealEdit* e = make();
    e->SetValue(kNoValue);
    ASSERT_EQ(e->text(), "n/a");
    Focus(e, QEvent::FocusIn);
    Focus(e, QEvent::FocusOut);
    EXPECT_EQ(e->text(), "n/a") << e->metaObject()->className();
    EXPECT_EQ(e->StoredValue(), kNoValue) << e->metaObject()->className();
    Focus(e, QEvent::FocusIn);
    QTest::keyClicks(e, "7");
    Focus(e, QEvent::FocusOut);
    EXPECT_EQ(e->GetValue(), 7) << e->metaObject()->className();
  }
}

TEST_F(RealEditTest, Typing) {
  struct Case {
    bool plus, zeros, maxCheck;
    double start;
    int caret;
    const char* keys;
    const char* text;
    int newCaret;
  } cases[] = {
      // A digit on the point goes into the integer part.
      {false, false, false, 12.5, 2, "3", "123.500", 3},
      {false, false, false, 12.5, 3, "7", "12.700", 4},
      {false, false, false, 12.5, 6, "9", "12.500", 6},  // no fourth decimal
      // Leading zeros: the digits typed so far go before the point.
      {true, true, false, 0, 1, "12.", "+0000012.000", 9},
      {true, true, false, 0, 1, "1234567", "+1234567.000", 9},
      // Maximum 90: the digit that would give 91.000 is refused, the caret stays.
      {false, false, true, 90, 1, "1", "90.000", 1},
      {false, false, true, 80, 1, "5", "85.000", 2},
      // Backspace at the end and before the point.
      {false, false, false, 12.5, 6, "\b\b", "12.5", 4},
      {false, false, false, -5.25, 2, "\b", "-0.250", 1},
      // Sign: typed in front, or over the sign that is there.
      {false, false, false, 12.5, 0, "-", "-12.500", 1},
      {true, false, false, 12.5, 0, "-", "-12.500", 1},
  };
  for (const Case& c : cases) {
    CRealEdit* e = Make();
    e->SetPlusSign(c.plus);
    e->SetLeadingZeros(c.zeros);
    e->SetMaximum(c.maxCheck, 90);
    e->SetValue(c.start);
    Type(e, c.caret, c.keys);
    EXPECT_EQ(e->text().toStdString(), c.text) << c.keys << " at " << c.caret;
    EXPECT_EQ(e->cursorPosition(), c.newCaret) << c.keys << " at " << c.caret;
  }
}

TEST_F(RealEditTest, NotifiesOnlyOnAChangeOfTheNumber) {
  CRealEdit* e = Make();
  e->SetValue(12.5);
  MessageLog log(m_parent.get(), Platform::Messages::Register(kUmEditUpdate));
  Type(e, 0, " ");
  EXPECT_TRUE(log.LParams().empty());
  Type(e, 0, "3");
  EXPECT_EQ(log.LParams().size(), 1u);
  EXPECT_EQ(EditControlId(log.seen[0].first), 9);
  EXPECT_EQ(e->StoredValue(), 32.5);
}

TEST_F(RealEditTest, CutAndPaste) {
  CRealEdit* e = Make();
  e->SetValue(1234.5);
  e->setSelection(1, 2);  // "23"
  e->Cut();
  EXPECT_EQ(QApplication::clipboard()->text(), "23");
  EXPECT_EQ(e->text(), "14.500");
  EXPECT_EQ(e->GetValue(), 14.5);
  e->selectAll();
  e->Cut();
  EXPECT_EQ(e->text(), "0");
  QApplication::clipboard()->setText("77.125xyz");
  e->selectAll();
  e->Paste();
  EXPECT_EQ(e->text(), "77.125");
  // Leading zeros: the cut characters become those of the formatted 0.
  CRealEdit* z = Make();
  z->SetLeadingZeros(true);
  z->SetValue(1234.5);
  z->setSelection(4, 4);
  z->Cut();
  EXPECT_EQ(z->text(), "00000000.500");
  z->SetReadOnly(true);
  z->selectAll();
  QTest::keySequence(z, QKeySequence(Qt::CTRL | Qt::Key_X));
  EXPECT_EQ(z->text(), "00000000.500");
}

TEST_F(RealEditTest, DistanceFollowsTheUnitsPreference) {
  CSettings::WriteInt("Units", "Units Preference", 0);
  CSettings::WriteInt("Units", "Conversion", 1);  // kilometres
  auto* e = Make<CDistanceEdit>();
  e->SetDistance(1000);
  EXPECT_EQ(e->text(), "1.000");
  CSettings::WriteInt("Units", "Conversion", 0);
  e->UpdateUnits();
  EXPECT_EQ(e->text(), "1000.000");
  EXPECT_EQ(e->GetDistance(), 1000);
}

TEST_F(RealEditTest, ScaleFactorNeverZero) {
  auto* e = Make<CScaleFactorEdit>();
  e->SetScaleFactor(0.9996);
  EXPECT_EQ(e->text(), "0.9996000000");
  for (const char* keys : {"", "0"}) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, keys);
    Focus(e, QEvent::FocusOut);
    EXPECT_EQ(e->text(), "1.0000000000") << keys;
    EXPECT_EQ(e->GetScaleFactor(), 1.0);
  }
}

// Random values typed as keys read back rounded to the decimals, in the
// plain, plus-sign and zero-padded layouts.
TEST_F(RealEditTest, TypedValuesReadBack) {
  std::mt19937 random(80);
  std::uniform_real_distribution<double> values(-9999999.0, 9999999.0);
  for (int layout = 0; layout < 3; ++layout) {
    CRealEdit* e = Make();
    e->SetPlusSign(layout == 1);
    e->SetLeadingZeros(layout == 2);
    e->SetValue(0);
    for (int n = 0; n < 200; ++n) {
      const double v = values(random) / std::pow(10.0, n % 7);
      char typed[40];
      std::snprintf(typed, sizeof typed, "%.3f", v);
      e->selectAll();
      QTest::keyClicks(e, typed);
      ASSERT_DOUBLE_EQ(e->GetValue(), std::strtod(typed, nullptr)) << typed << " layout " << layout;
    }
  }
}

}  // namespace
