// The tidal diamond's table and the set-and-drift window: the table's rows,
// titles and rate texts in both units, the unit shared between the two
// windows through the settings, the stream shown for a diamond of a tide kit
// port against the diamond's own computation, and the date and time moves.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLabel>

#include <cmath>
#include <string>

#include "common/clock_functions.h"
#include "tide_kit_test.h"
#include "common/controls/date_combos.h"
#include "common/controls/display_statics.h"
#include "outside/controls/buttons.h"
#include "outside/controls/list_ctrl.h"
#include "platform/text.h"
#include "tide/engine/np159.h"
#include "tide/tidal_stream_dialogs.h"
#include "tools/tidekit/tidekit.h"

namespace {

constexpr int kYear = 2028;

class TidalStreamDialogsTest : public TideKitTest {
 protected:
  void SetUp() override {
    TideKitTest::SetUp();
    UseKitYear(QDate(kYear, 3, 15), QTime(23, 59));
    TidalDiamondDef& d = m_diamond.m_Diamonds.emplace_back();
    d.letter = "B";
    d.portNumber = "9002";
    d.portName = "Greyport";
    d.latitude = 50.5 * kRadiansPerDegree;
    d.longitude = -1.25 * kRadiansPerDegree;
    d.referenceLetter = 'H';
    for (int h = -6; h <= 6; ++h)
      d.rows[static_cast<size_t>(d.rowCount++)] = {double(h), (360 + 30 * h) % 360, 0.5 + 0.1 * (h + 6), 0.25};
    // A half hour between the whole hours, and an hour off the table: neither has a row.
    d.rows[static_cast<size_t>(d.rowCount++)] = {6.5, 111, 9.0, 9.0};
    d.set = 123;
    d.rate = 0.75;
  }
  static std::string Text(const QLabel* label) { return Platform::Text::ToCp1252(label->text()); }
  // The set as the angle static shows it ("292\xB0.50": the mark before the point).
  static double Degrees(const QLabel* label) {
    std::string text = Text(label);
    std::erase(text, '\xB0');
    return std::stod(text);
  }
  // Posted messages (the speed button's) reach their window.
  static void Deliver() { QCoreApplication::sendPostedEvents(); }

  CTidalDiamond m_diamond;
};

TEST_F(TidalStreamDialogsTest, TableShowsTheWholeHoursInEitherUnit) {
  TidalDiamondDef& def = m_diamond.m_Diamonds[0];
  CTidalDiamondDisplay dlg;
  dlg.SetTidalDiamond(&def);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tidal Diamond B"));
  EXPECT_EQ(Text(dlg.Title()), "Tidal Streams refered to HW at Greyport");
  EXPECT_EQ(Text(dlg.RateHeader()), "Rate (Kts)");
  EXPECT_EQ(Text(dlg.LatitudeText()), FormatAngleDecimals(def.latitude, 520, 1));
  ASSERT_EQ(dlg.List()->GetItemCount(), 13);
  const struct {
    int row;
    const char* label;
    const char* direction;
    const char* springKnots;
    const char* springMs;
  } rows[] = {{0, "     -6", "180\xB0", "1.0", "0.50"},  // 0.5 m/s = 0.97 kn
              {5, "     -1", "330\xB0", "1.9", "1.00"},
              {6, "     HW", "000\xB0", "2.1", "1.10"},
              {12, "     +6", "180\xB0", "3.3", "1.70"}};
  for (const auto& r : rows) {
    EXPECT_EQ(dlg.List()->GetItemText(r.row, 0), r.label);
    EXPECT_EQ(dlg.List()->GetItemText(r.row, 1), r.direction);
    EXPECT_EQ(dlg.List()->GetItemText(r.row, 2), r.springKnots) << r.row;
    EXPECT_EQ(dlg.List()->GetItemText(r.row, 3), "0.5");  // 0.25 m/s
  }
  // m/s after a click on the speed button, kept in the settings at once.
  dlg.SpeedButton()->click();
  Deliver();
  EXPECT_FALSE(dlg.InKnots());
  EXPECT_FALSE(TidalStream::ReadInKnots());
  EXPECT_EQ(Text(dlg.RateHeader()), "Rate (m/s)");
  for (const auto& r : rows) {
    EXPECT_EQ(dlg.List()->GetItemText(r.row, 2), r.springMs);
    EXPECT_EQ(dlg.List()->GetItemText(r.row, 3), "0.25");
  }
  EXPECT_TRUE(dlg.grab().save(QString(TEST_BINARY_DIR) + "/tidal_diamond_table.png"));

  // Without the reference port's name the title gives its number.
  def.portName.clear();
  def.referenceLetter = 'L';
  dlg.Display();
  EXPECT_EQ(Text(dlg.Title()), "Port Number 9002");
  EXPECT_EQ(dlg.List()->GetItemText(6, 0), "     LW");
}

TEST_F(TidalStreamDialogsTest, UnitChosenInOneWindowShowsInTheOtherNextTime) {
  CNP159 engine;
  {
    CSetAndDriftDlg drift;
    drift.SetTidalDiamond(&m_diamond, 0, &engine);
    drift.OnInitDialog();
    EXPECT_EQ(Text(drift.DriftUnit()), "Knts");
    drift.SpeedButton()->click();
    Deliver();
    EXPECT_EQ(Text(drift.DriftUnit()), "m/s");
  }
  {
    CTidalDiamondDisplay table;
    table.SetTidalDiamond(&m_diamond.m_Diamonds[0]);
    table.OnInitDialog();
    EXPECT_EQ(Text(table.RateHeader()), "Rate (m/s)");
    EXPECT_EQ(table.SpeedButton()->GetCheck(), 0);
    table.SpeedButton()->click();
    Deliver();
  }
  CSetAndDriftDlg drift;
  drift.SetTidalDiamond(&m_diamond, 0, &engine);
  drift.OnInitDialog();
  EXPECT_EQ(Text(drift.DriftUnit()), "Knts");
  EXPECT_EQ(drift.SpeedButton()->GetCheck(), 1);
}

TEST_F(TidalStreamDialogsTest, SetAndDriftAreTheDiamondsStreamAtTheTimeShown) {
  CNP159 engine;
  CSetAndDriftDlg dlg;
  dlg.SetTidalDiamond(&m_diamond, 0, &engine);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tidal Stream (B)"));
  // Starts at the local clock: 15 March, 23:59.
  EXPECT_EQ(dlg.Instant(), DateToSeconds(DayOfYear(15, 3, kYear), kYear, 23 * 3600 + 59 * 60));
  for (const auto& [day, month, hour, minute] :
       {std::tuple{15, 3, 23, 59}, std::tuple{2, 7, 4, 10}, std::tuple{20, 11, 13, 45}}) {
    SCOPED_TRACE(std::to_string(day) + "/" + std::to_string(month));
    dlg.MonthCombo()->Select(month);
    dlg.DayCombo()->Select(day);
    dlg.TimePicker()->setTime(QTime(hour, minute));
    TidalDiamondDef expected = m_diamond.m_Diamonds[0];
    CTidalDiamond().ComputeSetAndRate(DayOfYear(day, month, kYear), kYear, hour * 3600 + minute * 60, &engine,
                                      &expected);
    ASSERT_NE(expected.rate, 0.75);  // computed, not the copied value
    EXPECT_EQ(Text(dlg.DriftText()), TidalStream::RateText(expected.rate, true));
    char knots[16];
    std::snprintf(knots, sizeof knots, "%03.1lf", expected.rate * 1.9438444924406046);
    EXPECT_EQ(Text(dlg.DriftText()), knots);
    EXPECT_NEAR(Degrees(dlg.SetText()), expected.set, 0.005) << Text(dlg.SetText());
  }
  EXPECT_TRUE(dlg.grab().save(QString(TEST_BINARY_DIR) + "/set_and_drift.png"));
  // The library's diamond is left as it was.
  EXPECT_EQ(m_diamond.m_Diamonds[0].rate, 0.75);
}

TEST_F(TidalStreamDialogsTest, WithoutTheReferencePortTheCopiedStreamIsShown) {
  CNP159 engine;
  m_diamond.m_Diamonds[0].portNumber = "0000";
  CSetAndDriftDlg dlg;
  dlg.SetTidalDiamond(&m_diamond, 0, &engine);
  dlg.OnInitDialog();
  EXPECT_EQ(Text(dlg.DriftText()), "1.5");  // 0.75 m/s
  EXPECT_NEAR(Degrees(dlg.SetText()), 123, 0.005);
}

TEST_F(TidalStreamDialogsTest, DateAndTimeMoves) {
  CNP159 engine;
  CSetAndDriftDlg dlg;
  dlg.SetTidalDiamond(&m_diamond, 0, &engine);
  dlg.OnInitDialog();
  auto at = [](int day, int month, int hour, int minute) {
    return DateToSeconds(DayOfYear(day, month, kYear), kYear, hour * 3600 + minute * 60);
  };
  // 23:59 keeps its date when the month changes.
  dlg.MonthCombo()->Select(4);
  EXPECT_EQ(dlg.Instant(), at(15, 4, 23, 59));
  EXPECT_EQ(dlg.DayCombo()->count(), 30);
  dlg.DayCombo()->Select(30);
  EXPECT_EQ(dlg.Instant(), at(30, 4, 23, 59));
  // The time picker's minute, seconds dropped.
  dlg.TimePicker()->setTime(QTime(6, 30, 45));
  EXPECT_EQ(dlg.Instant(), at(30, 4, 6, 30));
  // A day the new month has not: its last day (29 February of the leap year).
  dlg.MonthCombo()->Select(1);
  dlg.DayCombo()->Select(31);
  dlg.MonthCombo()->Select(2);
  EXPECT_EQ(dlg.Instant(), at(29, 2, 6, 30));
  EXPECT_EQ(dlg.DayCombo()->count(), 29);
  EXPECT_EQ(dlg.DayCombo()->GetSelection(), 29);
  EXPECT_EQ(Text(dlg.YearText()), "2028");
}

}  // namespace
