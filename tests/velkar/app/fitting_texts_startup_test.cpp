// Captions at the font the started program uses show whole: each text's
// width is measured against its control, the point dialog's label combo
// (closed) and the boundary properties' "Filled" and "Pattern" captions,
// which no control after them overlaps, and its combos at their widest
// items; the lists of points at their widest
// positions.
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
#include <QTabWidget>

#include <string>
#include <vector>

#include "platform/text.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/waypoints/boundary_windows.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_list.h"

namespace {

class FittingTexts : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Waypoints::Reset();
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
  // Every pattern and colour shows whole in its combo, "Horizontal Cross"
  // and "Light Magenta" too, and every other control of both pages.
  auto* tabs = form.findChild<QTabWidget*>("SSTab1");
  ASSERT_NE(tabs, nullptr);
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    EXPECT_EQ(StartedProgram::ClippedOrOverlapping(&form), "") << tabs->tabText(page).toStdString();
    StartedProgram::SaveShot(&form, "boundary_properties_" + std::to_string(page));
  }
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

// The lists of points show their widest positions whole, clear of the scroll
// bar: 89°59.98'S and 179°59.98'W as the program writes them, in the
// waypoint list and in the boundary properties' list of marks.
TEST_F(FittingTexts, PointListsShowTheirWidestPositionsWhole) {
  WriteFile("user/Waypoint/qlx00000.way", "\"ONE\",\"qlx00001.way\"\r\n");
  WriteFile("user/Waypoint/qlx00001.way",
            "\"Ver 2.25\"\r\n\"ONE\"\r\n\"Far West\",1,\"\",-323999,-647999,0,1,.5,1,0,\"\"\r\n");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
  Waypoints::OpenWaypointDBByName("ONE");
  ASSERT_EQ(Waypoints::S().WaypointCount, 1);
  Waypoints::FrmWayPointDB& form = Waypoints::WaypointDBForm();
  Waypoints::FillWaypointList();
  Boundaries::InitBoundaryLists();
  struct Shown {
    const char* name;
    Common::cListBox& list;
    const QWidget* canvas;
    const QScrollBar* bar;
  };
  const Shown lists[] = {
      {"waypoints", Waypoints::WaypointList(), form.PicWaypoints(), form.VScroll1()},
      {"boundary marks", Boundaries::BoundaryMarksList(), Boundaries::BoundaryForm().PicBoundaryMarks(),
       Boundaries::BoundaryForm().VScroll1()},
  };
  const std::string latitude = Waypoints::WaypointList().Item(3, 1);
  const std::string longitude = Waypoints::WaypointList().Item(4, 1);
  ASSERT_EQ(longitude.rfind("179\xB0" "59.9", 0), 0u) << longitude;
  for (const Shown& shown : lists) {
    SCOPED_TRACE(shown.name);
    const QFontMetrics fm(shown.canvas->font());
    auto need = [&](const std::string& text) { return fm.horizontalAdvance(Platform::Text::FromCp1252(text)) + 8; };
    EXPECT_GE(shown.list.ColumnWidth(3), need(latitude));
    EXPECT_GE(shown.list.ColumnWidth(4), need(longitude));
    int right = 0;
    for (int c = 1; c <= shown.list.Cols(); ++c) right += shown.list.ColumnWidth(c);
    EXPECT_LE(right, shown.bar->geometry().left());
  }
}

// Program Options, opened from the General menu: each page's captions and
// combos whole, the label defaults' "Name & Position" too, the buttons inside
// the window.
TEST_F(FittingTexts, ProgramOptionsShowTheirCaptionsAndItemsWhole) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  std::vector<std::string> pages;
  Prompter().QueueForm([&pages](QDialog* d) {
    auto* tabs = d->findChild<QTabWidget*>("SSTab1");
    EXPECT_NE(tabs, nullptr);
    if (!tabs) return 0;
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      pages.push_back(tabs->tabText(page).toStdString());
      EXPECT_EQ(StartedProgram::ClippedOrOverlapping(d), "") << pages.back();
      StartedProgram::SaveShot(d, "options_" + std::to_string(page));
    }
    d->close();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MGeneralMain", "MGeneral", 0));
  EXPECT_EQ(pages.size(), 5u);
}

}  // namespace
