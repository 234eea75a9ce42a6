// A form with every edit and static in its states (normal, read-only,
// "N/A", "n/a", overflow), saved as edits_form.png in the build folder for
// people to look at.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "common/controls/angle_edit.h"
#include "common/controls/display_statics.h"
#include "common/controls/real_edit.h"
#include "common/controls/text_edit.h"
#include "controls_test.h"

namespace {

using EditFormImageTest = ControlsTest;

TEST_F(EditFormImageTest, EveryEditAndStaticInItsStates) {
  QDialog form;
  form.resize(520, 300);
  int y = 8;
  // Parents the widget to the form, which then owns it and lets findChildren() reach it below, and
  // steps y on for the next call. Nine rows 28 apart from 8 put the last at 232, ending at 254,
  // inside the form's height of 300.
  auto row = [&form, &y](const char* caption, QWidget* w) {
    auto* label = new QLabel(caption, &form);
    label->setGeometry(8, y, 150, 22);
    w->setParent(&form);
    w->setGeometry(160, y, 200, 22);
    y += 28;
  };
  auto* lat = new CAngleEdit;
  lat->Angle().SetFlags(ANGLE_LATITUDE);
  lat->SetAngle(0.9);
  row("Angle", lat);
  auto* disabled = new CAngleEdit;
  disabled->SetAngle(1.0);
  disabled->SetEnabled(0);
  row("Angle, disabled", disabled);
  auto* real = new CRealEdit;
  real->SetPlusSign(true);
  real->SetValue(12.5);
  row("Number", real);
  auto* none = new CRealEdit;
  none->Redisplay();
  row("Number, no value", none);
  auto* wide = new CRealEdit;
  wide->SetValue(1e12);
  row("Number, overflow", wide);
  auto* readOnly = new CDistanceEdit;
  readOnly->SetReadOnly(true);
  readOnly->SetDistance(1852);
  row("Distance, read-only", readOnly);
  auto* text = new CTextEdit;
  text->SetText("WGS84");
  row("Text", text);
  auto* distance = new CDistanceStatic;
  distance->SetDistance(1852, 1);
  row("Distance static", distance);
  auto* angle = new CAngleStatic;
  angle->Angle().SetFlags(ANGLE_LONGITUDE);
  angle->SetAngle(-0.3);
  row("Angle static", angle);
  // The attach comes last because findChildren() sees only what row() has parented. The edits got
  // their values and the disabled state before this, so the texts checked below also show that
  // such early settings survive the attach.
  for (CMyEdit* e : form.findChildren<CMyEdit*>()) e->PreSubclassWindow();

  EXPECT_EQ(disabled->text(), "N/A");
  EXPECT_EQ(none->text(), "n/a");
  // 1e12 needs 13 digits, so the field fills with 12 stars rather than show a cut number.
  EXPECT_EQ(wide->text(), "************");
  EXPECT_TRUE(readOnly->isReadOnly());
  // grab() renders the form without it being shown. The size check below holds at a device pixel
  // ratio of 1, where image pixels and widget units agree.
  const QImage picture = form.grab().toImage();
  const QString file = QString(TEST_BINARY_DIR) + "/edits_form.png";
  ASSERT_TRUE(picture.save(file));
  EXPECT_EQ(QImage(file).size(), form.size());
}

}  // namespace
