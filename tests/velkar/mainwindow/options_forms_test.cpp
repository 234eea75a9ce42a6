// The program options and console options forms: their pages, their Tags,
// the round trip of the options pages, and pictures of every page saved in
// the build folder for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <filesystem>

#include "frm_main_env.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_options.h"

namespace {

using OptionsFormsTest = FrmMainEnv;

// Each page is shown before it is grabbed, so the picture holds the laid-out form. The index goes
// into the file name: the five pages of the options form become frm_options_0.png to
// frm_options_4.png. The form is left hidden, with its last tab current.
void SavePages(QWidget& form, QTabWidget* tabs, const std::string& name) {
  form.show();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    // Changing the tab only queues layout and paint work. Without this pass the grab could catch a
    // page that is not yet settled.
    QApplication::processEvents();
    const auto out = std::filesystem::path(TEST_BINARY_DIR) / (name + "_" + std::to_string(i) + ".png");
    EXPECT_TRUE(form.grab().save(QString::fromStdString(out.string())));
  }
  form.hide();
}

// SetPages is not called here, so the values checked are the ones the form has straight after
// construction.
TEST_F(OptionsFormsTest, OptionsFormPagesAndDesignerValues) {
  FrmOptions form;
  EXPECT_EQ(form.windowTitle(), "Options");
  // The design's size, wider where the font in use needs it for the
  // captions and items to show whole.
  EXPECT_EQ(form.height(), 201);
  EXPECT_GE(form.width(), 352);
  QTabWidget* tabs = form.SSTab1();
  // An ASSERT, since the loop below takes the captions by the same index and a wrong count makes
  // the rest meaningless.
  ASSERT_EQ(tabs->count(), 5);
  const QStringList captions = {"General", "Display", "Units", "Alarms", "Ranges/Bearings"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i), captions[i]);
  EXPECT_EQ(form.ComOK()->text(), "OK");
  EXPECT_TRUE(form.ComOK()->isDefault());
  EXPECT_EQ(form.ComCancel()->text(), "Cancel");
  // findChild matches both the type and the object name and gives null when either differs.
  // Renaming a control in the form therefore crashes this test instead of failing one line.
  EXPECT_EQ(form.findChild<QComboBox*>("ComboGPSStartOpt")->currentText(), "Prompt For GPS Mode");
  EXPECT_EQ(form.findChild<QComboBox*>("ComboDefRouteLabel")->itemText(3), "Name & Position");
  EXPECT_EQ(form.TxtWPAlarmRange()->text(), "0.5");
  EXPECT_EQ(form.TxtXTEAlarmRange()->text(), "0.3");
  EXPECT_TRUE(form.findChild<QRadioButton*>("OptSpeed_0")->isChecked());
  // text() keeps the ampersand that marks the shortcut key, so it belongs to the expected string.
  EXPECT_EQ(form.findChild<QRadioButton*>("OptDistance_2")->text(), "&Kilometres");
  EXPECT_EQ(form.findChild<QCheckBox*>("ChkPredictorTriggers")->text(),
            "Boundary alarms triggered by vessel predictor line.");
  // The designer's state reads back as the pages' own defaults.
  const OptionsPages designer = form.Pages();
  EXPECT_EQ(designer.rangeDP, (std::array<bool, 2>{true, false}));
  EXPECT_EQ(designer.greatCircle, (std::array<bool, 4>{false, false, false, false}));
  EXPECT_TRUE(designer.showZoomRect);
  SavePages(form, tabs, "frm_options");
}

// Several values are chosen to differ from the designer's state, such as rangeDP {false, true}
// against {true, false} and "0.926" against "0.5". A field that SetPages or Pages() skipped would
// then come back with the old value.
TEST_F(OptionsFormsTest, PagesRoundTripThroughTheForm) {
  OptionsPages p;
  p.autoscrollText = "7.5";
  p.gpsStartOption = 1;
  p.autoChart = false;
  p.forceWGS84 = true;
  p.rangeDP = {false, true};
  p.showZoomRect = false;
  p.waypointLabel = 2;
  p.routeLabel = 3;
  p.boundaryLabel = 0;
  // One true per array: radio buttons of one group exclude each other, so a second true could not
  // survive the trip.
  p.speed = {false, true, false};
  p.distance = {false, false, true};
  p.angle = {false, true, false};
  p.waypointArrival = false;
  p.waypointRangeText = "0.926";
  p.waypointAlarmDisplay = true;
  // The decimal comma must come back as typed, so the form hands the text on without parsing it.
  p.xteRangeText = "0,4";
  p.rangeUnitsLabel = "Km";
  p.greatCircle = {false, true, true, false};
  FrmOptions form;
  form.SetPages(p);
  const OptionsPages back = form.Pages();
  EXPECT_EQ(back.autoscrollText, "7.5");
  EXPECT_EQ(back.gpsStartOption, 1);
  EXPECT_FALSE(back.autoChart);
  EXPECT_TRUE(back.forceWGS84);
  EXPECT_EQ(back.rangeDP, p.rangeDP);
  EXPECT_FALSE(back.showZoomRect);
  EXPECT_EQ(back.waypointLabel, 2);
  EXPECT_EQ(back.routeLabel, 3);
  EXPECT_EQ(back.speed, p.speed);
  EXPECT_EQ(back.distance, p.distance);
  EXPECT_EQ(back.angle, p.angle);
  EXPECT_FALSE(back.waypointArrival);
  EXPECT_EQ(back.waypointRangeText, "0.926");
  EXPECT_TRUE(back.waypointAlarmDisplay);
  EXPECT_EQ(back.xteRangeText, "0,4");
  // The unit is read from the label itself, which shows that rangeUnitsLabel reaches the screen.
  EXPECT_EQ(form.findChild<QLabel*>("LabXTEAlarmRangeUnits")->text(), "Km");
  EXPECT_EQ(back.greatCircle, p.greatCircle);
}

TEST_F(OptionsFormsTest, OkCancelAndCloseBoxTags) {
  // OK through the main window's hook: the pages come back edited.
  FrmMain window;
  OptionsPages pages;
  // The queued function gets the dialog that the code under test opens and plays the user's part,
  // so nothing waits for input.
  Prompter().QueueForm([](QDialog* d) {
    auto* form = static_cast<FrmOptions*>(d);
    form->findChild<QRadioButton*>("OptVesselCursor_1")->setChecked(true);
    form->ComOK()->click();
    return 1;
  });
  EXPECT_EQ(MainLayoutServices::ShowOptionsForm(pages), "OK");
  // Choosing the vessel cursor button with index 1 reads back as greatCircle[0], so
  // ShowOptionsForm has written the edit into the caller's pages.
  EXPECT_TRUE(pages.greatCircle[0]);

  Prompter().QueueForm([](QDialog* d) {
    static_cast<FrmOptions*>(d)->ComCancel()->click();
    return 0;
  });
  EXPECT_EQ(MainLayoutServices::ShowOptionsForm(pages), "Cancel");

  FrmOptions form;
  form.show();
  // The form is a local object, so closing may hide it but must not delete it. The Tag is read
  // after the close.
  form.close();  // the close box
  EXPECT_EQ(form.Tag(), "Cancel");
  EXPECT_TRUE(form.isHidden());
}

TEST_F(OptionsFormsTest, ConsoleFormPagesAndTags) {
  FrmConsole form;
  EXPECT_EQ(form.windowTitle(), "Console Options");
  QTabWidget* tabs = form.SSTab1();
  ASSERT_EQ(tabs->count(), 6);
  // The number of check boxes expected on each page. They are indexed from 0, so AIS with 15 boxes
  // has 0 to 14, and asking for 15 gives null.
  const std::vector<std::pair<FrmConsole::Page, int>> counts = {
      {FrmConsole::Vessel, 6}, {FrmConsole::Cursor, 3}, {FrmConsole::Waypoint, 10},
      {FrmConsole::Tide, 2},   {FrmConsole::ARPA, 7},   {FrmConsole::AIS, 15}};
  for (const auto& [page, n] : counts) {
    EXPECT_EQ(form.CheckCount(page), n);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(form.Check(page, i)->isChecked());
  }
  EXPECT_EQ(form.Check(FrmConsole::AIS, 13)->text(), "Size");
  EXPECT_EQ(form.Check(FrmConsole::ARPA, 5)->text(), "Course");
  EXPECT_EQ(form.Check(FrmConsole::AIS, 15), nullptr);
  // Columns of four: Status starts the second column of the AIS page.
  EXPECT_GT(form.Check(FrmConsole::AIS, 4)->x(), form.Check(FrmConsole::AIS, 3)->x());
  // Box 4 is level with box 0: four to a column puts index 4 in column 1, row 0. The positions are
  // compared before the form is first shown.
  EXPECT_EQ(form.Check(FrmConsole::AIS, 4)->y(), form.Check(FrmConsole::AIS, 0)->y());
  SavePages(form, tabs, "frm_console");

  form.Check(FrmConsole::Tide, 1)->setChecked(false);
  form.show();
  form.ComCancel()->click();
  // Cancel leaves this form's Tag empty, where FrmOptions sets "Cancel". A caller has to test for
  // "OK" here.
  EXPECT_EQ(form.Tag(), "");
  EXPECT_TRUE(form.isHidden());
  form.show();
  form.ComOK()->click();
  EXPECT_EQ(form.Tag(), "OK");
}

}  // namespace
