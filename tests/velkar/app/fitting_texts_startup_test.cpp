// Captions at the font the started program uses show whole: each text's
// width is measured against its control, the point dialog's label combo
// (closed) and the boundary properties' "Filled" and "Pattern" captions,
// which no control after them overlaps.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/waypoints/boundary_windows.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_list.h"

namespace {

class FittingTexts : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
};

TEST_F(FittingTexts, PointDialogAndBoundaryPropertiesShowTheirCaptionsWhole) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  auto* point = QuorvelMain::S().MainWindow->findChild<Waypoints::FrmWayPoint*>();
  ASSERT_NE(point, nullptr);
  QComboBox* combo = point->ComboWpLabel();
  const QFontMetrics fm(combo->font());
  // The longest entry fits the combo's text field, closed.
  combo->setCurrentIndex(3);
  ASSERT_EQ(combo->currentText().toStdString(), "Name & Position");
  const QLineEdit* field = combo->lineEdit();
  ASSERT_NE(field, nullptr);
  EXPECT_GE(field->width(), fm.horizontalAdvance(combo->currentText()) + 4) << field->width();
  // The name box beside it keeps to its own place.
  EXPECT_LE(point->findChild<QLineEdit*>()->geometry().right(), combo->geometry().left());

  Boundaries::FrmBoundary form;
  QCheckBox* filled = form.ChkFilled();
  EXPECT_GE(filled->width(), filled->sizeHint().width());
  QLabel* pattern = nullptr;
  for (QLabel* l : form.findChildren<QLabel*>())
    if (l->text() == "Pattern") pattern = l;
  ASSERT_NE(pattern, nullptr);
  EXPECT_GE(pattern->width(), QFontMetrics(pattern->font()).horizontalAdvance("Pattern"));
  EXPECT_LT(filled->geometry().right(), pattern->geometry().left());
  EXPECT_LT(pattern->geometry().right(), form.PatternCombo()->geometry().left());
}

// The waypoint list's four columns (44 + 120 + 90 + 90 pixels) stand clear of
// its scroll bar inside the picture, and every button shows its caption whole.
TEST_F(FittingTexts, WaypointListShowsItsColumnsAndButtonsWhole) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  Waypoints::InitWaypointList();
  Waypoints::FrmWayPointDB& form = Waypoints::WaypointDBForm();
  EXPECT_GE(form.VScroll1()->geometry().left(), 44 + 120 + 90 + 90);
  EXPECT_LE(form.VScroll1()->geometry().right(), form.PicWaypoints()->width() - 1);
  for (QPushButton* b : {form.ComProperties(), form.ComActivate(), form.ComZoom(), form.ComDelete(), form.ComExport()})
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
  EXPECT_EQ(StartedProgram::ClippedOrOverlapping(&form), "");
}

}  // namespace
