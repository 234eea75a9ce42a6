// The high and low water list, the moon phases, the tidal angles and
// factors a month at a time and the clearance figures; each window saved
// as a picture in the build folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>

#include "common/clock_functions.h"
#include "common/common_test.h"
#include "common/controls/real_edit.h"
#include "common/string_printf.h"
#include "outside/controls/list_ctrl.h"
#include "tide/engine/clearance.h"
#include "tide/engine/np159.h"
#include "tide/tide_frame.h"
#include "tide/tide_view.h"
#include "tide/tide_info_dialogs.h"
#include "tools/tidekit/tidekit.h"

namespace {

// The information windows are filled from an engine or from tables made by hand, then read back
// through their list controls. Most are opened without a modal loop, by Create or by calling
// OnInitDialog after SetData, so the test can work on them directly. The clearance form and the
// frame's commands do run modally and are answered by lambdas queued on the prompter beforehand.
// The clock stands at 10 April 2026, which is day 100 of the year.
constexpr int kYear = 2026;

class TideInfoDialogsTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    Clock().Set(QDateTime(QDate(kYear, 4, 10), QTime(9, 0), QTimeZone::utc()));
    std::string error;
    ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), kYear, &error)) << error;
  }
  // The window is shown before it is grabbed, so it has its layout. The test asks that the picture
  // could be written, not what it looks like.
  static void Save(QWidget& w, const char* name) {
    w.show();
    EXPECT_TRUE(w.grab().save(QString(TEST_BINARY_DIR) + "/" + name));
  }
  // Gathers one column from top to bottom, so a whole list is compared at once and a wrong row
  // count fails too. An empty list gives an empty vector.
  static std::vector<std::string> Column(const CMyListCtrl* list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->GetItemCount(); ++row) texts.push_back(list->GetItemText(row, column));
    return texts;
  }
};

TEST_F(TideInfoDialogsTest, HighLowWatersOfOneDateWithTheMidnightEntryOnTheNextDay) {
  CNP159 engine;
  CTidalPort* port = engine.SelectPort(1);
  ASSERT_TRUE(port);
  const double day = DateToSeconds(100, kYear, 0);
  // Turns hours from the midnight of day 100 into clock seconds; a negative value lies on the day
  // before, so -0.02 is 72 seconds before midnight.
  auto at = [&](double hours) { return day + hours * 3600; };
  // The entries sit on both sides of the day's two midnights. The one at 24 h belongs to day 101,
  // and 15.9 h reads 15:54.
  port->m_HiLow = {{at(-0.02), 4.1, 'H'}, {at(0), 0.4, 'L'},  {at(3.5), 4.25, 'H'}, {at(9.75), 0.6, 'L'},
                   {at(15.9), 4.0, 'H'},  {at(22), 0.8, 'L'}, {at(24), 3.96, 'H'},  {at(30), 0.7, 'L'}};
  CHighLowWaterDlg dlg;
  // The date is set before Create, since the list is read for that day right after it.
  dlg.m_Clock.SetYear(kYear);
  dlg.m_Clock.SetDayOfYear(100);
  ASSERT_TRUE(dlg.Create(nullptr, &engine));
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Port " + port->m_Number + "  - " + port->m_Name);
  EXPECT_EQ(Column(dlg.List(), 0), (std::vector<std::string>{"00:00", "03:30", "09:45", "15:54", "22:00"}));
  // 4.25 is exact in binary and so a true tie at one decimal; it goes to the even digit, 4.2.
  EXPECT_EQ(Column(dlg.List(), 1), (std::vector<std::string>{"0.4", "4.2", "0.6", "4.0", "0.8"}));
  EXPECT_EQ(Column(dlg.List(), 2), (std::vector<std::string>{"L", "H", "L", "H", "L"}));
  // High waters carry image 1 and low waters image 0.
  EXPECT_EQ(dlg.List()->GetItemImage(1), 1);
  EXPECT_EQ(dlg.List()->GetItemImage(2), 0);
  Save(dlg, "high_low_water.png");
  dlg.close();
  EXPECT_FALSE(dlg.isVisible());  // hidden, kept

  dlg.m_Clock.SetDayOfYear(101);
  // The list is rebuilt for day 101 as m_Clock holds it: the water at 24 h now reads 00:00 and the
  // one at 30 h reads 06:00.
  dlg.OnToday();
  EXPECT_EQ(Column(dlg.List(), 0), (std::vector<std::string>{"00:00", "06:00"}));

  CNP159 none;
  none.ClearPorts();
  none.m_PortIndex = -1;
  CHighLowWaterDlg empty;
  empty.Create(nullptr, &none);
  EXPECT_EQ(empty.windowTitle(), "No Tidal Data");
  EXPECT_EQ(empty.List()->GetItemCount(), 0);
}

TEST_F(TideInfoDialogsTest, MoonPhasesOneRowPerLunation) {
  CNP159 engine;
  // A year has at least twelve lunations, and the check also covers the use of index 1 below.
  ASSERT_GT(engine.m_MoonPhases.size(), 11u);
  int year = engine.m_Year;
  CMoonPhaseSequenceDlg dlg;
  // The data must be in place before OnInitDialog, which makes the title and the rows.
  dlg.SetData(&engine.m_MoonPhases, &year);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "The Moon's Phases for 2026");
  EXPECT_EQ(dlg.List()->GetColumnHeading(3), "Last Quarter\n(NeapTide)");
  ASSERT_EQ(dlg.List()->GetItemCount(), static_cast<int>(engine.m_MoonPhases.size()));
  // The index in phases is also the list column, so phases[2] is looked for in column 2 of the
  // second row.
  const auto& second = engine.m_MoonPhases[1].phases[2];
  EXPECT_EQ(dlg.List()->GetItemText(1, 2), StringPrintf("%02d %s %04d    %02d:%02d", second.day,
                                                        MonthName(second.month, false).c_str(), second.year,
                                                        second.hour, second.minute));
  // The fields run year, month, day, hour, minute; single digits are padded with a nought.
  MoonPhaseDef::Phase p{2026, 3, 7, 5, 9};
  EXPECT_EQ(CMoonPhaseSequenceDlg::PhaseText(p), "07 Mar 2026    05:09");
  Save(dlg, "moon_phases.png");
}

TEST_F(TideInfoDialogsTest, AnglesAndFactorsFollowTheMonthLengths) {
  // The index is the day of the year less one, and 400 entries are enough for a common year and a
  // leap year alike.
  std::vector<TidalFactorDef> factors(400);
  // The first angle and factor tell their own index: row 9, 10 January, has angle 9 shown "009"
  // and factor 1.009 shown "1.01".
  for (size_t i = 0; i < factors.size(); ++i)
    factors[i] = {static_cast<double>(i % 360), 1.0 + i / 1000.0, 5, 0.5, 7, 0.75, 9, 1.25};
  factors[31 + 4] = TidalFactorDef{};  // 5 February: no values
  factors[2].s2Angle = -0.0;  // as a file may hold it: shown "000", never "-00"
  // The same table serves a leap year and a common one, so the row count of February depends on
  // the year alone.
  for (const int y : {2008, 2007}) {
    int year = y;
    CTidalAnglesFactorsDlg dlg;
    dlg.SetData(&factors, &year);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), StringPrintf("Tidal Angles and Factors for %d", y));
    EXPECT_EQ(dlg.List()->GetItemCount(), 31);
    EXPECT_EQ(dlg.List()->GetColumnHeading(0), "Jan");
    EXPECT_EQ(dlg.List()->GetItemText(9, 1), "009");
    EXPECT_EQ(dlg.List()->GetItemText(9, 2), "1.01");
    EXPECT_EQ(dlg.List()->GetItemText(2, 3), "000");
    // January goes to February, March and back. March has 31 rows, so the step back must remove
    // two or three of them.
    dlg.OnForward();
    dlg.OnForward();
    dlg.OnReverse();  // March back to February deletes rows
    EXPECT_EQ(dlg.List()->GetColumnHeading(0), "Feb");
    EXPECT_EQ(dlg.List()->GetItemCount(), y == 2008 ? 29 : 28) << y;
    // February opens at index 31, right after January's days 0 to 30.
    EXPECT_EQ(dlg.List()->GetItemText(0, 1), "031");
    EXPECT_EQ(dlg.List()->GetItemText(4, 1), "");
    EXPECT_EQ(dlg.List()->GetItemText(4, 8), "");
    EXPECT_EQ(dlg.List()->GetItemText(27, 8), "1.25");
    // The click leaves February for a month of 31 days, so the rows removed before must return
    // with their day labels.
    dlg.OnColumnclick();
    EXPECT_EQ(dlg.List()->GetItemCount(), 31);
    EXPECT_EQ(dlg.List()->GetItemText(30, 0), "31");
    if (y == 2008) Save(dlg, "angles_and_factors.png");
  }
  // No full year: the rows stay as they are.
  std::vector<TidalFactorDef> shortYear(365);
  int year = 2007;
  CTidalAnglesFactorsDlg partial;
  partial.SetData(&shortYear, &year);
  partial.OnInitDialog();
  partial.OnForward();
  // With 365 entries the heading moves on to February but January's 31 rows remain, even though
  // 2007 has no more than 365 days.
  EXPECT_EQ(partial.List()->GetItemCount(), 31);
  EXPECT_EQ(partial.List()->GetColumnHeading(0), "Feb");
}

TEST_F(TideInfoDialogsTest, AnglesAndFactorsKeys) {
  // 366 entries count as a full year, also for 2026.
  std::vector<TidalFactorDef> factors(366, TidalFactorDef{10, 1, 20, 1, 30, 1, 40, 1});
  int year = 2026;
  CTidalAnglesFactorsDlg dlg;
  dlg.SetData(&factors, &year);
  dlg.OnInitDialog();
  dlg.OnKeydownDisplay(Qt::Key_M);
  EXPECT_EQ(dlg.Month(), 3);
  std::vector<int> months;
  // J goes round the months that begin with it: from March to June, then July, January and June
  // again.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(dlg.OnKeydownDisplay(Qt::Key_J));
    months.push_back(dlg.Month());
  }
  EXPECT_EQ(months, (std::vector<int>{6, 7, 1, 6}));
  // A letter picks the next month with that initial after the present one, wrapping at the year's
  // end: M gives 3 to 5, 4 to 5 and 6 to 3. Home and End go to January and December, and X, which
  // begins no month, changes nothing.
  struct Case {
    int from, key, to;
  } cases[] = {{5, Qt::Key_Home, 1}, {5, Qt::Key_End, 12}, {5, Qt::Key_D, 12}, {5, Qt::Key_F, 2},
               {3, Qt::Key_M, 5},    {4, Qt::Key_M, 5},    {6, Qt::Key_M, 3},  {4, Qt::Key_A, 8},
               {7, Qt::Key_A, 8},    {8, Qt::Key_A, 4},    {1, Qt::Key_S, 9},  {1, Qt::Key_O, 10},
               {1, Qt::Key_N, 11},   {5, Qt::Key_X, 5}};
  for (const Case& c : cases) {
    while (dlg.Month() != c.from) dlg.OnForward();
    // Letter keys give false even when they change the month; true comes below, where a key on an
    // edge row turns the month.
    EXPECT_FALSE(dlg.OnKeydownDisplay(c.key));
    EXPECT_EQ(dlg.Month(), c.to) << c.from << " " << c.key;
  }
  // The edge rows move through the months and wrap the year.
  while (dlg.Month() != 12) dlg.OnForward();
  auto* list = dlg.List();
  // Row 15 is inside the list, so the key turns no month.
  list->setCurrentItem(list->topLevelItem(15));
  EXPECT_FALSE(dlg.OnKeydownDisplay(Qt::Key_Down));  // not on the edge
  // Down on the last row of December opens January at its first row, and Up from there returns to
  // the last row of December.
  list->setCurrentItem(list->topLevelItem(30));
  EXPECT_TRUE(dlg.OnKeydownDisplay(Qt::Key_Down));
  EXPECT_EQ(dlg.Month(), 1);
  EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 0);
  EXPECT_TRUE(dlg.OnKeydownDisplay(Qt::Key_Up));
  EXPECT_EQ(dlg.Month(), 12);
  EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 30);
  // Unlike Down, PageDown changes the month and stays on the same row, here 30.
  EXPECT_TRUE(dlg.OnKeydownDisplay(Qt::Key_PageDown));
  EXPECT_EQ(dlg.Month(), 1);
  EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 30);
  // PageUp turns the month back from the first row, and January wraps to December.
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_TRUE(dlg.OnKeydownDisplay(Qt::Key_PageUp));
  EXPECT_EQ(dlg.Month(), 12);
}

TEST_F(TideInfoDialogsTest, ClearanceIsStoredOnOkOnly) {
  CClearance clearance;
  clearance.m_Use = false;
  clearance.m_Draught = 1.8;
  clearance.m_Depth = 2.5;
  clearance.m_Keel = 0.5;
  // Checks the open form's starting values and types new ones, then returns the dialog so that the
  // caller can choose the button to press. The cast relies on the queued form being the clearance
  // dialog.
  auto edit = [](QDialog* d) {
    auto* dlg = static_cast<CClearanceDlg*>(d);
    EXPECT_EQ(dlg->DraughtEdit()->Width(), 6);
    EXPECT_EQ(dlg->DraughtEdit()->Decimals(), 2);
    EXPECT_DOUBLE_EQ(dlg->DepthEdit()->GetValue(), 2.5);
    dlg->ShowCheck()->setChecked(true);
    dlg->DraughtEdit()->SetValue(2.25);
    dlg->DepthEdit()->SetValue(-1.5);  // drying heights are allowed
    dlg->KeelEdit()->SetValue(0.75);
    return dlg;
  };
  {
    CClearanceDlg dlg;
    dlg.SetData(&clearance);
    Prompter().QueueForm([&](QDialog* d) {
      // The buttons are found by object name, "2" for Cancel and "1" for OK, the same numbers that
      // DoModal returns.
      edit(d)->findChild<QPushButton*>(QStringLiteral("2"))->click();
      return d->result();
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    // After Cancel the four figures are as they were, so the typed values had stayed in the form.
    EXPECT_FALSE(clearance.m_Use);
    EXPECT_EQ(clearance.m_Draught, 1.8);
    EXPECT_EQ(clearance.m_Depth, 2.5);
    EXPECT_EQ(clearance.m_Keel, 0.5);
  }
  // The second dialog again starts from a depth of 2.5, as edit checks; this holds because the
  // cancelled run stored nothing.
  CClearanceDlg dlg;
  dlg.SetData(&clearance);
  Prompter().QueueForm([&](QDialog* d) {
    edit(d)->findChild<QPushButton*>(QStringLiteral("1"))->click();
    return d->result();
  });
  EXPECT_EQ(dlg.DoModal(), 1);
  EXPECT_EQ(dlg.windowTitle(), "Clearance Calculation");
  EXPECT_TRUE(clearance.m_Use);
  EXPECT_DOUBLE_EQ(clearance.m_Draught, 2.25);
  EXPECT_DOUBLE_EQ(clearance.m_Depth, -1.5);
  EXPECT_DOUBLE_EQ(clearance.m_Keel, 0.75);
  Save(dlg, "clearance.png");
}

TEST_F(TideInfoDialogsTest, FrameCommandsOpenTheirWindows) {
  CTideFrame frame;
  ASSERT_EQ(frame.OnCreate(), 0);
  // Pairs a frame command with the class name the prompter records for the form it opens.
  const std::pair<int, const char*> commands[] = {{CTideFrame::ID_MOON_PHASES, "CMoonPhaseSequenceDlg"},
                                                  {CTideFrame::ID_ANGLES_AND_FACTORS, "CTidalAnglesFactorsDlg"},
                                                  {CTideFrame::ID_CLEARANCE, "CClearanceDlg"},
                                                  {CTideFrame::ID_PRINT_TIDE_TABLES, "CTideTablesPrintPreviewDlg"}};
  for (const auto& [command, form] : commands) {
    // Earlier records are cleared so that the count of one below belongs to this command.
    Prompter().Clear();
    std::string title;
    Prompter().QueueForm([&](QDialog* d) {
      // The title is read while the form is open, because the frame's command may have done away
      // with it on return.
      title = d->windowTitle().toStdString();
      return 0;
    });
    EXPECT_TRUE(frame.OnCommand(command));
    ASSERT_EQ(Prompter().Records().size(), 1u) << form;
    EXPECT_EQ(Prompter().Last().text, form);
    if (command == CTideFrame::ID_MOON_PHASES) {
      EXPECT_EQ(title, StringPrintf("The Moon's Phases for %d", frame.GetNP159()->m_Year));
    }
  }
}

}  // namespace
