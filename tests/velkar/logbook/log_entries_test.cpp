// Log entries on a manual clock: the change of day, the kinds with and
// without an active vessel, automatic logging at its interval boundaries,
// the entry dialog and the full entry list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "logbook_env.h"
#include "velkar/logbook/frm_log_entry.h"

namespace {

using namespace LogbookTest;

// Sends one key press per character straight to the widget, with key code 0, so the box takes the
// text from the event itself. Nothing is cleared first: a box that holds "10" and is sent "15"
// ends as "1015". Delivery is synchronous, so the text is in place on return.
void Type(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
  }
}

// For keys that act by their code and modifiers. Return carries "\r" as its text; other keys carry
// none.
void Key(QWidget* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
  QApplication::sendEvent(box, &press);
}

// Types into the dialog's five boxes and presses OK (or Cancel).
Platform::ScriptedPrompter::FormAction FillDialog(bool ok, std::string* caption = nullptr) {
  // Both values are captured by copy because the function runs later, when the queued dialog
  // opens, and FillDialog has returned by then. The string behind caption must outlive that run.
  return [ok, caption](QDialog* dialog) {
    // The cast is unchecked: the next dialog to open must be the entry dialog.
    auto* form = static_cast<Logs::FrmLogEntry*>(dialog);
    if (caption) *caption = Platform::Text::ToCp1252(form->windowTitle());
    Type(form->TxtLogReading(), "1234.5");
    Type(form->TxtWindSpeed(), "15");
    Type(form->TxtWindDirection(), "SW");
    Type(form->TxtBarometer(), "1012");
    // Only the narrative is emptied. The other four boxes keep what the entry gave them, and the
    // typed text goes after it.
    form->TxtNarrative()->clear();
    Type(form->TxtNarrative(), "Off \"Needles\"");
    (ok ? form->ComOK() : form->ComCancel())->click();
    // 1 and 0 are QDialog's Accepted and Rejected, matching the button just clicked.
    return ok ? 1 : 0;
  };
}

// Every field of an entry, as the file holds it.
std::string EntryBytes(const Logs::LogEntryRecord& entry) {
  // The rest of the log stays at its defaults, so two results can differ only through their
  // entries.
  Logs::LogbookRecord log;
  log.Entries.push_back(entry);
  return Logs::LogFileBytes(log);
}

// Yesterday's log is open one second after midnight. AddLogEntry has to save it, then open today's
// file or start a new log, and only then add the entry.
TEST_F(LogEnv, AnEntryAfterMidnightMovesTheLogbookToTheNewDay) {
  struct Case {
    const char* what;
    bool todaysFile;
    int16_t kind;
    bool dialogOk;
    // The sample file holds one entry, so an added one makes 2. A new log gets 1 from an automatic
    // entry and 0 when the dialog is cancelled, but the change of day stands even then.
    int16_t expectedEntries;  // in today's log afterwards
  } cases[] = {
      {"today's file present, automatic entry", true, Logs::LogRegainedGps, false, 2},
      {"no file for today, automatic entry", false, Logs::LogRegainedGps, false, 1},
      {"no file for today, cancelled manual entry", false, Logs::LogManual, false, 0},
      {"today's file present, manual entry", true, Logs::LogManual, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Logs::InitLogs();
    Logs::LogbookRecord yesterday = SampleLog(Serial(2026, 3, 13), "last evening");
    // Switched on so that the check for 0 further down shows a new log does not inherit it.
    yesterday.AutoLog = 1;
    Logs::S().Log = yesterday;
    if (c.todaysFile) WriteLog("20260314", Logs::LogFileBytes(SampleLog(Serial(2026, 3, 14), "early")));
    SetTime(2026, 3, 14, 0, 0, 1);
    // InitLogs may have called hooks too; from here on the list holds only what AddLogEntry
    // causes.
    calls.clear();
    // Queued in every case, automatic ones included, so the count left over at the end tells
    // whether a dialog was opened.
    Prompter().QueueForm(FillDialog(c.dialogOk));
    Logs::AddLogEntry(c.kind);

    // The old day's file holds yesterday's log without the new entry, so the save came before the
    // entry was added.
    EXPECT_EQ(Platform::Fs::ReadAll(LogFile("20260313")), Logs::LogFileBytes(yesterday));
    const Logs::LogbookRecord& log = Logs::S().Log;
    EXPECT_EQ(log.LogDate, Serial(2026, 3, 14));
    ASSERT_EQ(log.NumEntries, c.expectedEntries);
    ASSERT_EQ(log.Entries.size(), static_cast<size_t>(c.expectedEntries));
    if (c.todaysFile) {
      EXPECT_EQ(log.Entries[0].Narrative, "early");
      // The exact list also shows that saving the older day's log writes no track file.
      EXPECT_EQ(calls, std::vector<std::string>{"ReadTrackFile 20260314.trk"});
    } else {
      EXPECT_EQ(log.AutoLog, 0);
      EXPECT_EQ(log.AutoInterval, 60);
      EXPECT_TRUE(calls.empty());
    }
    // A manual kind uses up the queued dialog and leaves 0; an automatic one must leave it
    // waiting.
    EXPECT_EQ(Prompter().Pending(), c.kind == Logs::LogManual ? 0U : 1U);
  }
}

// The text "ABC" goes in with each kind but may appear only in the file position narrative. With
// no active vessel, lost GPS and man overboard are still logged, an automatic position is dropped,
// and the manual kinds call CentreOnVessel and add nothing.
TEST_F(LogEnv, EachKindGivesItsNarrativeAndOnlyPeopleAreAsked) {
  Logs::InitLogs();
  Logs::NewLog();
  struct Case {
    int16_t kind;
    bool active;
    // An empty string is not the same as nullptr: kind 9 has no wording of its own yet still adds
    // an entry, with an empty narrative.
    const char* narrative;  // nullptr: no entry
    bool asks;
  } cases[] = {
      {Logs::LogAutoPosition, true, "AutoLog Position.", false},
      {Logs::LogLostGps, true, "Lost GPS signal.", false},
      {Logs::LogPoorGps, true, "Poor GPS signal.", false},
      {Logs::LogRegainedGps, true, "Regained GPS signal.", false},
      {Logs::LogManOverboard, true, "Man overboard condition.", false},
      {Logs::LogManOverboardCleared, true, "Man overboard condition cleared.", false},
      {Logs::LogFilePositionUpdate, true, "File position data updated for ID:ABC", false},
      {9, true, "", false},
      {Logs::LogManOverboard, false, "Man overboard condition.", false},
      {Logs::LogLostGps, false, "Lost GPS signal.", false},
      {Logs::LogAutoPosition, false, nullptr, false},
      {Logs::LogManual, false, nullptr, true},
      {Logs::LogManualRefresh, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.active ? " active" : " off line"));
    vesselActive = c.active;
    calls.clear();
    // The cases share one log that keeps growing, so each is measured against the count just
    // before it.
    const size_t before = Logs::S().Log.Entries.size();
    Logs::AddLogEntry(c.kind, "ABC");
    EXPECT_EQ(calls, c.asks ? std::vector<std::string>{"CentreOnVessel"} : std::vector<std::string>{});
    if (!c.narrative) {
      EXPECT_EQ(Logs::S().Log.Entries.size(), before);
      continue;
    }
    ASSERT_EQ(Logs::S().Log.Entries.size(), before + 1);
    const Logs::LogEntryRecord& e = Logs::S().Log.Entries.back();
    EXPECT_EQ(e.Narrative, c.narrative);
    // Without a vessel, position and waypoint read "N/A", while the time is still filled in and
    // the log reading stays empty.
    EXPECT_EQ(e.Latitude, c.active ? "50 30.000N" : "N/A");
    EXPECT_EQ(e.NextWaypoint, c.active ? "None" : "N/A");
    EXPECT_EQ(e.Time, "10:00:00");
    EXPECT_EQ(e.LogReading, "");
  }
  EXPECT_EQ(Prompter().Records().size(), 0U);
}

// A double quote from a waypoint name or a vessel identifier is written as
// an apostrophe: the fields after it keep their places.
TEST_F(LogEnv, QuotesFromElsewhereCannotShiftTheFieldsAfterThem) {
  Logs::InitLogs();
  Logs::NewLog();
  // The waypoint name and the identifier passed below are the two texts that reach the entry
  // without passing through the dialog.
  waypointName = "The \"Bridge\"";
  Logs::AddLogEntry(Logs::LogFilePositionUpdate, "A\"B");
  ASSERT_TRUE(Logs::SaveLog());
  const Logs::LogbookRecord back = Logs::ReadLogBytes(Platform::Fs::ReadAll(LogFile("20260314")));
  ASSERT_EQ(back.NumEntries, 1);
  EXPECT_EQ(back.Entries[0].NextWaypoint, "The 'Bridge'");
  // Range is written straight after the waypoint, so it would be the first field to move if a
  // quote ended the waypoint's text early.
  EXPECT_EQ(back.Entries[0].Range, "1.2");
  EXPECT_EQ(back.Entries[0].Narrative, "File position data updated for ID:A'B");
}

// Boundaries count in minutes from midnight, and 00:29:59.600 already counts as 00:30 while
// 00:29:59.400 does not. A first check logs only inside the boundary second: at 00:30:20 it adds
// nothing. Later checks log once when a boundary has been passed since the one before: with
// interval 45, 00:44 then 00:46 passes 00:45 and logs at 00:46.
TEST_F(LogEnv, AutomaticLoggingAddsOneEntryPerIntervalBoundary) {
  struct Update {
    int h, m, s, ms;
  };
  struct Case {
    const char* what;
    int32_t interval;
    std::vector<Update> updates;
    std::vector<std::string> entryTimes;  // the clock at each entry added
  } cases[] = {
      {"just before, then just after the boundary second", 30, {{0, 29, 59, 400}, {0, 30, 0, 600}}, {"00:30:00"}},
      {"twice inside the boundary second", 30, {{0, 29, 59, 600}, {0, 30, 0, 400}}, {"00:29:59"}},
      {"interval 0", 0, {{0, 29, 59, 400}, {0, 30, 0, 600}, {1, 0, 0, 0}}, {}},
      {"started after the boundary", 30, {{0, 30, 20, 0}, {0, 45, 0, 0}, {0, 59, 59, 0}, {1, 0, 1, 0}},
       {"01:00:01"}},
      {"45 minutes counted from midnight", 45, {{0, 44, 0, 0}, {0, 46, 0, 0}, {1, 29, 0, 0}, {1, 31, 0, 0}},
       {"00:46:00", "01:31:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Logs::InitLogs();
    // NewLog takes its date from the clock, so the clock must be on the day of the updates first;
    // otherwise the first entry would change the day.
    SetTime(2026, 3, 14, 0, 0, 0);
    Logs::NewLog();
    Logs::S().Log.AutoLog = 1;
    Logs::S().Log.AutoInterval = c.interval;
    // Stamps each entry with the manual clock, so its time tells which update added it.
    // Milliseconds are cut, not rounded: 00:29:59.600 becomes "00:29:59".
    Logs::H().FillLogEntryFromVessel = [](Logs::LogEntryRecord& e) {
      e.Time = Platform::GetClock().LocalNow().time().toString("hh:mm:ss").toStdString();
    };
    for (const Update& u : c.updates) {
      SetTime(2026, 3, 14, u.h, u.m, u.s, u.ms);
      Logs::CheckAutoLog();
    }
    std::vector<std::string> times;
    for (const auto& e : Logs::S().Log.Entries) times.push_back(e.Time);
    EXPECT_EQ(times, c.entryTimes);
  }
}

TEST_F(LogEnv, ABoundaryPassedWhileAutomaticLoggingWasOffOrOffLineAddsNothing) {
  Logs::InitLogs();
  SetTime(2026, 3, 14, 0, 29, 0);
  Logs::NewLog();
  Logs::S().Log.AutoLog = 1;
  Logs::S().Log.AutoInterval = 30;
  Logs::CheckAutoLog();
  Logs::S().Log.AutoLog = 0;
  SetTime(2026, 3, 14, 0, 31, 0);
  // This check lets 00:30 go by while logging is off. Without it the check at 00:32 would follow
  // the one at 00:29 directly and would log.
  Logs::CheckAutoLog();
  Logs::S().Log.AutoLog = 1;
  SetTime(2026, 3, 14, 0, 32, 0);
  Logs::CheckAutoLog();
  EXPECT_TRUE(Logs::S().Log.Entries.empty());

  // 01:00 is a boundary with logging on, but an automatic position needs a vessel. It is dropped
  // without a hook call or a message.
  vesselActive = false;
  SetTime(2026, 3, 14, 1, 0, 0);
  Logs::CheckAutoLog();
  EXPECT_TRUE(Logs::S().Log.Entries.empty());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Prompter().Records().size(), 0U);

  // Midnight is a boundary of every interval: the first update of the new
  // day logs, in the new day's log.
  SetTime(2026, 3, 14, 23, 59, 0);
  // Uses up the boundaries up to 23:30 while still off line, so midnight is the only one left
  // between this check and the next.
  Logs::CheckAutoLog();
  vesselActive = true;
  SetTime(2026, 3, 15, 0, 0, 2);
  Logs::CheckAutoLog();
  EXPECT_EQ(Logs::GetLogDate(), Serial(2026, 3, 15));
  EXPECT_EQ(Logs::S().Log.NumEntries, 1);
}

// The same entry goes through Cancel and then OK, so the first comparison proves that the
// cancelled typing never reached it.
TEST_F(LogEnv, TheEntryDialogChangesOnlyTheTypedFieldsAndOnlyOnOK) {
  Logs::LogEntryRecord entry = {"08:00:00", "50 30.000N", "001 15.000W", "090", "5.5", "Needles", "2.0", "270",
                                "1000",     "10",         "N",           "1020", "old"};
  const Logs::LogEntryRecord before = entry;
  SetTime(2026, 3, 14, 9, 5, 30);
  std::string caption;
  Prompter().QueueForm(FillDialog(false, &caption));
  EXPECT_FALSE(Logs::ShowFrmLogEntry(entry));
  EXPECT_EQ(EntryBytes(entry), EntryBytes(before));
  // The caption shows the clock, 09:05:30 without its seconds, not the entry's own 08:00:00.
  EXPECT_EQ(caption, "Log Entry: 14/03/2026  09:05");

  Prompter().QueueForm(FillDialog(true));
  EXPECT_TRUE(Logs::ShowFrmLogEntry(entry));
  Logs::LogEntryRecord expected = before;
  // Typed text follows the old: "1000" and "1234.5" join. The narrative was cleared first, and its
  // double quotes come back as apostrophes.
  expected.LogReading = "10001234.5";
  expected.WindSpeed = "1015";
  expected.WindDirection = "NSW";
  expected.Barometer = "10201012";
  expected.Narrative = "Off 'Needles'";
  EXPECT_EQ(EntryBytes(entry), EntryBytes(expected));
}

TEST_F(LogEnv, EnterInTheNarrativeIsOKAndCtrlEnterALineBreak) {
  Logs::LogEntryRecord entry;
  Prompter().QueueForm([](QDialog* dialog) {
    auto* form = static_cast<Logs::FrmLogEntry*>(dialog);
    form->grab().save(QString(TEST_BINARY_DIR) + "/frm_log_entry.png");  // for people to look at
    Type(form->TxtNarrative(), "one");
    Key(form->TxtNarrative(), Qt::Key_Return, Qt::ControlModifier);
    Type(form->TxtNarrative(), "two");
    Key(form->TxtNarrative(), Qt::Key_Return);
    // Returns what the form set for itself, so the check after it fails if plain Enter did not
    // accept the dialog.
    return form->result();
  });
  EXPECT_TRUE(Logs::ShowFrmLogEntry(entry));
  EXPECT_EQ(entry.Narrative, "one\r\ntwo");
  // Each call starts with a fresh dialog: nothing of the last one stays.
  Logs::LogEntryRecord other;
  // The second entry is blank, so text left from the first dialog would show here.
  Prompter().QueueForm([](QDialog* dialog) {
    auto* form = static_cast<Logs::FrmLogEntry*>(dialog);
    EXPECT_EQ(form->TxtNarrative()->toPlainText(), "");
    EXPECT_EQ(form->findChild<QLabel*>("LabLatitude")->text(), "");
    return 0;
  });
  EXPECT_FALSE(Logs::ShowFrmLogEntry(other));
}

// The list stops at 32,767 entries; the automatic entries that find it full
// are reported once, not once each.
TEST_F(LogEnv, AFullEntryListIsReportedOnceAndNeverWraps) {
  Logs::InitLogs();
  Logs::NewLog();
  // One place is left. The vector and NumEntries are separate and must be set together.
  Logs::S().Log.Entries.resize(Logs::kMaxLogItems - 1);
  Logs::S().Log.NumEntries = Logs::kMaxLogItems - 1;
  // The first call takes the last place; the other two find the list full and share one report.
  for (int k = 0; k < 3; ++k) Logs::AddLogEntry(Logs::LogLostGps);
  // 32,767 is the largest 16-bit signed value; counting one more would turn it negative.
  EXPECT_EQ(Logs::S().Log.NumEntries, Logs::kMaxLogItems);
  EXPECT_EQ(Logs::S().Log.Entries.size(), static_cast<size_t>(Logs::kMaxLogItems));
  EXPECT_EQ(Logs::S().Log.Entries.back().Narrative, "Lost GPS signal.");
  EXPECT_EQ(Reports().size(), 1U);
  // The written file reads back whole.
  ASSERT_TRUE(Logs::SaveLog());
  EXPECT_EQ(Logs::ReadLogBytes(Platform::Fs::ReadAll(LogFile("20260314"))).NumEntries, Logs::kMaxLogItems);
}

}  // namespace
