// The logbook store on a manual clock: start-up and its menu items, saving,
// opening, new logs, older logs and saves that fail.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "logbook_env.h"
#include "velkar/foundation/ui/frm_list.h"

namespace {

using namespace LogbookTest;

struct MenuItems {
  bool view, separator, newLog;
};

MenuItems LogMenu() {
  return {MainMenus::IsVisible("MLogs", 0), MainMenus::IsVisible("MLogs", 1), MainMenus::IsVisible("MLogs", 2)};
}

TEST_F(LogEnv, StartUpOpensTodaysLogWithItsTrackOrLeavesNoLogOpen) {
  // Without today's file: no log, "&View Current Log" and its separator hidden.
  Logs::InitLogs();
  EXPECT_TRUE(fs::is_directory(LogsDir()));
  EXPECT_EQ(Logs::GetLogDate(), 0);
  MenuItems m = LogMenu();
  EXPECT_FALSE(m.view);
  EXPECT_FALSE(m.separator);
  EXPECT_TRUE(m.newLog);
  EXPECT_TRUE(calls.empty());

  // With it: the log and its track, "&New Log" hidden, the track saved with it.
  Fresh();
  WriteLog("20260314", Logs::LogFileBytes(SampleLog(Serial(2026, 3, 14), "today")));
  Logs::InitLogs();
  EXPECT_EQ(Logs::GetLogDate(), Serial(2026, 3, 14));
  m = LogMenu();
  EXPECT_TRUE(m.view);
  EXPECT_TRUE(m.separator);
  EXPECT_FALSE(m.newLog);
  EXPECT_EQ(calls, std::vector<std::string>{"ReadTrackFile 20260314.trk"});
  EXPECT_EQ(Logs::S().SaveTrack, -1);
}

TEST_F(LogEnv, SavesAndOpensFollowTheDayOfTheLog) {
  Logs::InitLogs();
  // No log open: nothing written.
  EXPECT_TRUE(Logs::SaveLog());
  EXPECT_TRUE(Platform::Fs::List(LogsDir(), "*").empty());

  struct Case {
    const char* what;
    double day;
    int16_t saveTrackBefore;
    int16_t saveTrackAfterOpen;
    std::vector<std::string> trackSaves;
  } cases[] = {
      {"today's log turns the track on", Serial(2026, 3, 14), 0, -1, {"SaveTrackFile 20260314.trk"}},
      {"an older day's log leaves it on", Serial(2026, 3, 1), -1, -1, {}},
      {"an older day's log leaves it off", Serial(2026, 3, 1), 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string digits = Logs::DateDigits(c.day);
    WriteLog(digits, Logs::LogFileBytes(SampleLog(c.day, digits)));
    Logs::S().SaveTrack = c.saveTrackBefore;
    ASSERT_TRUE(Logs::OpenLog(digits + ".log"));
    EXPECT_EQ(Logs::S().Log.Entries.at(0).Narrative, digits);
    EXPECT_EQ(Logs::S().SaveTrack, c.saveTrackAfterOpen);
    calls.clear();
    Logs::S().SaveTrack = -1;
    ASSERT_TRUE(Logs::SaveLog());
    EXPECT_EQ(calls, c.trackSaves);
  }
}

TEST_F(LogEnv, NewLogSavesTheOpenOneAndStartsTodayWithAutomaticLoggingOff) {
  Logs::InitLogs();
  Logs::LogbookRecord old = SampleLog(Serial(2026, 3, 13), "yesterday");
  old.AutoLog = 1;
  old.CurrPort = "Cowes";
  Logs::S().Log = old;
  Logs::NewLog();
  EXPECT_EQ(Platform::Fs::ReadAll(LogFile("20260313")), Logs::LogFileBytes(old));
  const Logs::LogbookRecord& now = Logs::S().Log;
  EXPECT_EQ(now.LogDate, Serial(2026, 3, 14));
  EXPECT_EQ(now.AutoLog, 0);
  EXPECT_EQ(now.AutoInterval, 60);
  EXPECT_EQ(now.CurrPort, "");
  EXPECT_TRUE(now.Entries.empty());
  EXPECT_EQ(Logs::S().SaveTrack, -1);
  const MenuItems m = LogMenu();
  EXPECT_TRUE(m.view && m.separator && !m.newLog);
  EXPECT_FALSE(fs::exists(LogFile("20260314")));  // written at the next save
}

// A save that fails (the Logs folder has become a file) keeps the log in
// memory; the save after the folder is back writes it. A change of day whose
// save failed keeps the old log open and gives it the entry.
TEST_F(LogEnv, AFailedSaveKeepsTheLogAndALaterSaveSucceeds) {
  Logs::InitLogs();
  Logs::S().Log = SampleLog(Serial(2026, 3, 13), "yesterday");
  fs::remove_all(LogsDir());
  Platform::Fs::AtomicWrite(LogsDir(), "not a folder");

  EXPECT_FALSE(Logs::SaveLog());
  Logs::NewLog();
  SetTime(2026, 3, 14, 0, 0, 5);
  Logs::AddLogEntry(Logs::LogLostGps);
  EXPECT_EQ(Logs::GetLogDate(), Serial(2026, 3, 13));
  ASSERT_EQ(Logs::S().Log.NumEntries, 2);
  EXPECT_EQ(Logs::S().Log.Entries[1].Narrative, "Lost GPS signal.");
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 3U);
  for (const std::string& r : reports) EXPECT_EQ(r.rfind("Error in 'SaveLog'", 0), 0U) << r;

  fs::remove(LogsDir());
  fs::create_directory(LogsDir());
  ASSERT_TRUE(Logs::SaveLog());
  EXPECT_EQ(Logs::ReadLogBytes(Platform::Fs::ReadAll(LogFile("20260313"))).NumEntries, 2);
}

TEST_F(LogEnv, OlderLogsAreListedByTheirDatesAndOpenedWithTheirTracks) {
  Logs::InitLogs();
  // Refused while a vessel is active.
  Logs::OpenOlderLog();
  ASSERT_EQ(Prompter().Records().size(), 1U);
  EXPECT_EQ(Prompter().Last().text, "Older logbook cannot be opened with a currently active vessel");
  EXPECT_EQ(Prompter().Last().title, "Quorvel");

  vesselActive = false;
  Logs::S().Log = SampleLog(Serial(2026, 3, 14), "in memory");
  Logs::S().SaveTrack = -1;
  WriteLog("20260314", Logs::LogFileBytes(SampleLog(Serial(2026, 3, 14), "on disk")));
  WriteLog("20240229", Logs::LogFileBytes(SampleLog(Serial(2024, 2, 29), "leap day")));
  WriteLog("notes", "not a log");
  WriteLog("20241332", "not a date");
  WriteLog("2024011", "seven digits");

  std::vector<std::string> shown;
  std::string caption;
  Prompter().Clear();
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* form = static_cast<Common::FrmList*>(dialog);
    caption = form->windowTitle().toStdString();
    for (int k = 0; k < form->SelectionList()->count(); ++k)
      shown.push_back(form->SelectionList()->item(k)->text().toStdString());
    form->SelectionList()->setCurrentRow(1);
    form->ComSelect()->click();
    return 1;
  });
  calls.clear();
  Logs::OpenOlderLog();
  EXPECT_EQ(caption, "Log Files");
  EXPECT_EQ(shown, (std::vector<std::string>{"Thursday, 29 February 2024", "Saturday, 14 March 2026"}));
  // Today chosen: the log in memory saved, today's file and track read again.
  EXPECT_EQ(Logs::S().Log.Entries.at(0).Narrative, "in memory");
  EXPECT_EQ(calls, (std::vector<std::string>{"SaveTrackFile 20260314.trk", "ReadTrackFile 20260314.trk",
                                             "ViewCurrentLog"}));
  EXPECT_EQ(Platform::Fs::ReadAll(LogFile("20260314")), Logs::LogFileBytes(Logs::S().Log));

  // Cancelled: nothing changes.
  calls.clear();
  Prompter().QueueForm([](QDialog* dialog) {
    static_cast<Common::FrmList*>(dialog)->ComCancel()->click();
    return 0;
  });
  Logs::OpenOlderLog();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
