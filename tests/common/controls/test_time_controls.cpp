// The time edit's typing rules, the clock picker's messages and the month
// and day choosers, driven through real key events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

#include "common/clock_functions.h"
#include "common/controls/clock_edit.h"
#include "common/controls/controls_test.h"
#include "common/controls/date_combos.h"
#include "common/controls/registered_messages.h"
#include "common/controls/time_edit.h"
#include "common/controls/time_entry.h"

namespace {

// Gives each test a fresh edit inside its own parent widget, with the settings and clean-up of
// ControlsTest around it. The same parent receives the edit's messages, so a MessageLog on it sees
// what the edit reports.
class TimeControls : public ControlsTest {
 protected:
  // The base set-up runs first. The edit is shown, focused and given a round of events before a
  // test sends keys. The id 7 is what the update message has to carry back.
  void SetUp() override {
    ControlsTest::SetUp();
    edit = new CTimeEdit(1);
    edit->SetControlId(7);
    edit->Create(QRect(0, 0, 120, 24), &parent, 7);
    parent.show();
    edit->setFocus();
    QApplication::processEvents();
  }
  // Setting the caret also drops any selection, so the keys act at one place. Tests that go on
  // from where the last key left the caret call keyClicks directly.
  void Type(int caret, const char* keys) {
    edit->setCursorPosition(caret);
    QTest::keyClicks(edit, keys);
  }
  std::string Text() const { return edit->text().toStdString(); }
  QWidget parent;
  CTimeEdit* edit = nullptr;
};

TEST_F(TimeControls, HoursStayBelowTwentyFour) {
  edit->SetValue(19 * 3600);
  ASSERT_EQ(Text(), "19:00:00");
  // A 2 over the 1 would read 29, so the units digit is cut to the highest hour that fits.
  Type(0, "2");
  EXPECT_EQ(Text(), "23:00:00");  // the 9 becomes 3
  EXPECT_EQ(edit->cursorPosition(), 1);
  // The caret stands at 1, so a 7 would make hour 27. A refused key changes neither text nor
  // caret, which is why the next 1 lands on the same digit.
  QTest::keyClicks(edit, "7");
  EXPECT_EQ(Text(), "23:00:00");  // 27 refused
  QTest::keyClicks(edit, "1");
  EXPECT_EQ(Text(), "21:00:00");
  EXPECT_EQ(edit->cursorPosition(), 3);  // over the separator
  QTest::keyClicks(edit, "6");           // tens of minutes only 0-5
  EXPECT_EQ(Text(), "21:00:00");
  // The refused 6 left the caret at 3: 5 and 9 fill the minutes, the caret steps over the colon to
  // 6, and 5 and 9 fill the seconds.
  QTest::keyClicks(edit, "5959");
  EXPECT_EQ(Text(), "21:59:59");
  // A 3 as the tens digit would make hour 31.
  Type(0, "3");
  EXPECT_EQ(Text(), "21:59:59");
  // Typing does not read the value back; cut and paste do.
  EXPECT_EQ(edit->GetValue(), 19 * 3600);
}

// Space goes to the next digit group, except from 0, where it moves a single place. A colon goes
// to the minutes from 0, to the seconds from 4, and from 7 back to the minutes at 3. None of these
// keys alters a digit.
TEST_F(TimeControls, JumpsAndBackspace) {
  edit->SetValue(12 * 3600 + 34 * 60 + 56);
  struct {
    int caret;
    char key;
    int after;
  } jumps[] = {{1, ' ', 3}, {2, ' ', 3}, {4, ' ', 6}, {5, ' ', 6}, {7, ' ', 9}, {0, ' ', 1}, {0, ':', 3},
               {4, ':', 6}, {6, ':', 6}, {7, ':', 3}, {1, '.', 1}};
  for (const auto& j : jumps) {
    Type(j.caret, std::string(1, j.key).c_str());
    // Space at 7 would land on 9, but "12:34:56" has only 8 characters, so the caret stops at its
    // end.
    EXPECT_EQ(edit->cursorPosition(), std::min(j.after, 8)) << j.caret << " '" << j.key << "'";
  }
  EXPECT_EQ(Text(), "12:34:56");
  edit->setCursorPosition(6);
  QTest::keyClick(edit, Qt::Key_Backspace);
  // The caret at 6 has the colon before it at 5, so the digit at 4 is the one set to 0: 34 becomes
  // 30.
  EXPECT_EQ(Text(), "12:30:56");  // back over the separator
  EXPECT_EQ(edit->cursorPosition(), 4);

  // In the millisecond format "." goes to the milliseconds.
  edit->SetFormat(2);
  ASSERT_EQ(Text(), "12:34:56.000");
  Type(0, ".");
  // In the longer text the milliseconds start at index 9. The two digits typed there overwrite the
  // first two zeros and leave the third, which gives 250.
  EXPECT_EQ(edit->cursorPosition(), 9);
  QTest::keyClicks(edit, "25");
  EXPECT_EQ(Text(), "12:34:56.250");
}

TEST_F(TimeControls, SelectionsCutAndPaste) {
  MessageLog updates(&parent, Platform::Messages::Register(kUmEditUpdate));
  edit->SetValue(12 * 3600 + 34 * 60 + 56);
  edit->selectAll();
  QTest::keyClicks(edit, "1");
  EXPECT_EQ(Text(), "10:00:00");  // the whole text cleared, then typed at 0

  edit->SetValue(12 * 3600 + 34 * 60 + 56);
  // The arguments are start and length, so this selects the "34" at 3 and 4. The cut puts zeros in
  // its place and keeps the text's length.
  edit->setSelection(3, 2);
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Text(), "12:00:56");
  EXPECT_EQ(edit->GetValue(), 12 * 3600 + 56);
  EXPECT_EQ(QApplication::clipboard()->text(), "34");

  QApplication::clipboard()->setText("07:30");
  edit->setCursorPosition(0);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  // Five characters replace positions 0 to 4, and ":56" lies beyond them.
  EXPECT_EQ(Text(), "07:30:56");  // typed over from the caret, seconds kept
  EXPECT_EQ(edit->GetValue(), 7 * 3600 + 30 * 60 + 56);
  // What is pasted is read again: a time beyond the day becomes 0.
  QApplication::clipboard()->setText("99:99:99");
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(), "00:00:00");
  EXPECT_EQ(edit->GetValue(), 0);
  // Queued messages reach the log only when events are processed. The three expected match the one
  // cut and the two pastes; the typed 1 and the SetValue calls add none.
  QApplication::processEvents();
  ASSERT_EQ(updates.seen.size(), 3u);
  EXPECT_EQ(EditControlId(updates.seen[0].first), 7);
}

// Calls the typing rule without a widget. The arguments are the text, its length, the selection's
// start and end, and the key; equal start and end mean a plain caret.
TEST_F(TimeControls, EntryRulesOnTheirOwn) {
  using EditEntry::TimeChar;
  // A two-character selection is cleared to zeros before the key.
  EXPECT_EQ(TimeChar("12:34:56", 8, 3, 5, '4').text, "12:40:56");
  EXPECT_EQ(TimeChar("12:34:56", 8, 3, 5, '7').text, "12:00:56");  // cleared, then 7 refused
  EXPECT_EQ(TimeChar("12:34", 5, 4, 4, '9').text, "12:39");
  EXPECT_EQ(TimeChar("12:34", 5, 4, 4, '9').caret, 5);
  // At 5 the caret is behind the last character, so there is no digit left to overwrite.
  EXPECT_EQ(TimeChar("12:34", 5, 5, 5, '9').action, EditEntry::Result::Refused);
  EXPECT_EQ(TimeChar("12:34", 5, 2, 2, '9').text, "12:34");  // on a separator: moves on
  EXPECT_EQ(TimeChar("12:34", 5, 2, 2, '9').caret, 3);
  EXPECT_EQ(TimeChar("12:34", 5, 0, 0, 'a').action, EditEntry::Result::Refused);
  // 45296.25 is 12 * 3600 + 34 * 60 + 56 and a quarter second. The second argument is the text's
  // length: 12 characters reach the milliseconds, 5 stop at the minutes.
  EXPECT_EQ(EditEntry::TimeText(45296.25, 12), "12:34:56.250");
  EXPECT_EQ(EditEntry::TimeText(45296.25, 5), "12:34");
}

TEST_F(TimeControls, ValueAndFormat) {
  // 86400 is one second past the last of the day, 86399. Values outside the day become 0 at either
  // end.
  edit->SetValue(86400);
  EXPECT_EQ(Text(), "00:00:00");
  edit->SetValue(-1);
  EXPECT_EQ(edit->GetValue(), 0);
  // 3723 is 1 h 2 min 3 s. Format 0 hides the seconds but does not lose them: they are back in the
  // last format below.
  edit->SetValue(3723);
  edit->SetFormat(0);
  EXPECT_EQ(Text(), "01:02");
  edit->SetFormat(17);  // refused
  EXPECT_EQ(edit->GetFormat(), 0);
  CSettings::WriteInt("Clock", "Time", 2);
  // Format 16 takes the format from the settings, so the 2 has to be written before this call.
  edit->SetFormat(16);
  EXPECT_EQ(Text(), "01:02:03.000");
  // The initial window text is the value.
  CTimeEdit made(1);
  made.setText("08:15:30");
  // The text is set first because this call is what reads it into the value.
  made.PreSubclassWindow();
  EXPECT_EQ(made.GetValue(), 8 * 3600 + 15 * 60 + 30);
}

TEST_F(TimeControls, DayComboFollowsMonthAndYear) {
  CDayCombo days;
  days.SetMonth(2, 2008);
  days.Select(29);
  EXPECT_EQ(days.count(), 29);
  EXPECT_EQ(days.itemText(0), "01");
  EXPECT_EQ(days.GetSelection(), 29);
  // 2007 is no leap year, so day 29 falls back to the last one, 28.
  days.SetMonth(2, 2007);
  EXPECT_EQ(days.count(), 28);
  EXPECT_EQ(days.GetSelection(), 28);
  days.SetMonth(3, 2007);
  EXPECT_EQ(days.count(), 31);
  // The earlier cut is lasting: March has a 29th, but the selection does not return to it.
  EXPECT_EQ(days.GetSelection(), 28);  // the day selected before
  days.Select(40);
  EXPECT_EQ(days.GetSelection(), 31);

  CMonthCombo months;
  // Months are selected by number from 1, not by list index, so 2 is February.
  months.Select(2);
  EXPECT_EQ(months.count(), 12);
  EXPECT_EQ(months.currentText(), "Feb");
  EXPECT_EQ(months.GetSelection(), 2);
  CMonthCombo longMonths;
  longMonths.SetLongNames(true);
  longMonths.Select(9);
  EXPECT_EQ(longMonths.currentText(), "September");
}

// Two pickers, one for the date and one for the time, work on the same record. A change by the
// user goes into the record and is told to the owner in two messages, one for the clock and one
// for the update.
TEST_F(TimeControls, ClockEditWritesItsRecordAndTellsTheParent) {
  QWidget owner;
  const unsigned clockMessage = Platform::Messages::Register(kUmEditClock);
  const unsigned updateMessage = Platform::Messages::Register(kUmEditUpdate);
  MessageLog clocks(&owner, clockMessage);
  MessageLog updates(&owner, updateMessage);
  ClockRecord record;
  record.SetDate(3, 2, 2007);
  record.SetTime(9, 5, 0, 0);
  const QDateTime before = QDateTime::currentDateTime();

  CClockEdit date(false, &owner);
  date.SetControlId(12);
  date.SetMode(1);  // never sets the computer's clock: acts as mode 0
  date.Attach(&record);
  // The date format comes from the settings, so it is written before Display builds the text.
  CSettings::WriteInt("Clock", "Date", 0);
  date.Display();
  EXPECT_EQ(date.PickerFormat(), "dd/MM/yyy");
  EXPECT_EQ(date.text(), "03/02/2007");
  QApplication::processEvents();
  EXPECT_TRUE(clocks.seen.empty());  // showing the record is no change

  date.setDate(QDate(2008, 2, 29));
  QApplication::processEvents();
  EXPECT_EQ(record.day, 29);
  // 31 days of January and 29 of February make day 60. The hour stays 9, as the date picker leaves
  // the time fields alone.
  EXPECT_EQ(record.dayOfYear, 60);
  EXPECT_EQ(record.hour, 9);
  ASSERT_EQ(clocks.seen.size(), 1u);
  ASSERT_EQ(updates.seen.size(), 1u);
  EXPECT_EQ(clocks.seen[0].first, EditWParam(clockMessage, 12));
  EXPECT_EQ(updates.seen[0].first, EditWParam(updateMessage, 12));
  EXPECT_EQ(clocks.seen[0].second, 0);
  // The machine's clock was left alone.
  EXPECT_LT(std::abs(QDateTime::currentDateTime().secsTo(before)), 5);

  CClockEdit time(true, &owner);
  time.Attach(&record);
  time.Display();
  EXPECT_EQ(time.text(), "09:05:00");
  time.setTime(QTime(17, 45, 30, 123));
  EXPECT_EQ(record.hour, 17);
  EXPECT_EQ(record.second, 30);
  // The 123 milliseconds are dropped: the record takes whole seconds.
  EXPECT_EQ(record.millisecond, 0);
  // The running seconds join both pickers' parts: day 60 of 2008 from the date, and 63930 seconds
  // for 17:45:30 from the time.
  EXPECT_DOUBLE_EQ(record.runningSeconds, DateToSeconds(60, 2008, 17 * 3600 + 45 * 60 + 30));

  date.SetDateFormat(3);  // refused
  EXPECT_EQ(date.PickerFormat(), "dd/MM/yyy");
  date.SetDateFormat(2);
  EXPECT_EQ(date.text(), "29 February 2008");
  date.SetDateFormat(4);
  // Format 4 puts the month first, with single backslashes between the parts.
  EXPECT_EQ(date.text(), "02\\29\\2008");
}

}  // namespace
