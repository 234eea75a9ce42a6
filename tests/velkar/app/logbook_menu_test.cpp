// The logbook in the started program: the modules installed as main()
// installs them, the start-up on the demo chart, then the Logs menu's items,
// the toolbar's "Log" button, the vessel update's entries and the save at
// exit, each reached as the program reaches it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/logbook/frm_log_entry.h"
#include "velkar/logbook/logs.h"
#include "velkar/logbook/tracks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_update.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

class LogbookMenuTest : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    QuorvelMain::Reset();
    MainLoop::Reset();
    Logs::Reset();
    Tracks::Reset();
    VesselUpdate::Reset();
    Vessel::Reset();
    Chart::Reset();
    ChartMouse::Reset();
    Registry::Reset();
    Globals::Reset();
    QLocale::setDefault(QLocale::c());
    TestEnv::TearDown();
  }
  static bool Click(int16_t index) { return StartedProgram::ClickMenu("MLogsMain", "MLogs", index); }
  static bool Visible(int16_t index) { return MainMenus::IsVisible("MLogs", index); }
};

TEST_F(LogbookMenuTest, TheLogsMenuTheLogButtonAndTheVesselsEntriesWorkInTheStartedProgram) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  Clock().Set(QDateTime(QDate(2026, 3, 14), QTime(10, 0), QTimeZone::utc()));
  const fs::path charts = MakeDir("charts");
  const fs::path user = MakeDir("user");
  const fs::path logs = user / "Logs";
  ChartKit::WriteDemo(charts.string());
  StartedProgram::WriteDemoChartSettings(charts, user);
  Registry::WriteSetting(Registry::Setting::VesselTrackMode, "True");
  Registry::WriteSetting(Registry::Setting::VesselTrackDisplay, "True");
  WriteFile("user/Logs/20260301.log", Logs::LogFileBytes([] {
              Logs::LogbookRecord log;
              log.LogDate = QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1));
              log.CurrPort = "Cowes";
              return log;
            }()));
  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  Prompter().QueueMsgBox(Mb::No);  // no GPS at start-up, when the machine has a serial port
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  ASSERT_NE(QuorvelMain::S().MainWindow, nullptr);
  MainLoop::EnableTimer(false);
  Prompter().Clear();

  // No log for today: "&New Log" offered, the log view not. "&New Log"
  // starts today's log (written at the next save) and swaps the items.
  EXPECT_FALSE(Visible(0));
  EXPECT_TRUE(Visible(2));
  EXPECT_EQ(Logs::GetLogDate(), 0);
  ASSERT_TRUE(Click(2));
  EXPECT_EQ(Logs::GetLogDate(), QDate(1899, 12, 30).daysTo(QDate(2026, 3, 14)));
  EXPECT_EQ(Logs::S().Log.AutoInterval, 60);
  EXPECT_TRUE(Visible(0));
  EXPECT_FALSE(Visible(2));

  // "New Log &Entry" without a vessel asks to place one; Yes and a click on
  // the chart place it (its dialog left unanswered).
  Prompter().QueueMsgBox(Mb::Yes);
  ASSERT_TRUE(Click(5));
  ASSERT_EQ(Prompter().Records().size(), 1U);
  EXPECT_EQ(Prompter().Records()[0].text, "There is no active vessel. Do you wish to place one");
  ASSERT_EQ(ChartMouse::GetMouseMode(), 8);
  StartedProgram::ClickAt(QuorvelMain::S().MainWindow->PicMain(), {200, 150});
  ASSERT_NE(Vessel::IsVesselActive(), 0);
  // Placing it with track recording on starts a track segment at it.
  ASSERT_EQ(Tracks::S().TrackStore.size(), 1U);
  EXPECT_EQ(Tracks::S().TrackStore[0].size(), 1U);
  EXPECT_EQ(Logs::S().Log.NumEntries, 0);

  // The toolbar's "Log" button: the entry dialog, OK, the entry in today's log.
  Prompter().Clear();
  std::string caption;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* form = static_cast<Logs::FrmLogEntry*>(dialog);
    caption = form->windowTitle().toStdString();
    form->TxtNarrative()->setPlainText("Left \"Cowes\"");
    form->ComOK()->click();
    return 1;
  });
  Toolbars::ToolbarButtonClick("Log");
  EXPECT_EQ(caption.rfind("Log Entry: ", 0), 0U);
  ASSERT_EQ(Logs::S().Log.NumEntries, 1);
  EXPECT_EQ(Logs::S().Log.Entries[0].Time, "10:00:00");
  EXPECT_NE(Logs::S().Log.Entries[0].Latitude, "N/A");

  // The vessel update's entries and automatic logging are the logbook's.
  Logs::S().Log.AutoLog = 1;
  Logs::S().Log.AutoInterval = 15;
  Clock().Set(QDateTime(QDate(2026, 3, 14), QTime(10, 14, 59), QTimeZone::utc()));
  VesselUpdate::H().CheckAutoLog();
  Clock().Set(QDateTime(QDate(2026, 3, 14), QTime(10, 15, 1), QTimeZone::utc()));
  VesselUpdate::H().CheckAutoLog();
  VesselUpdate::H().AddLogEntry(Logs::LogRegainedGps);
  ASSERT_EQ(Logs::S().Log.NumEntries, 3);
  EXPECT_EQ(Logs::S().Log.Entries[1].Narrative, "AutoLog Position.");
  EXPECT_EQ(Logs::S().Log.Entries[2].Narrative, "Regained GPS signal.");

  // "&Open Log": refused while the vessel is active; off line, the older log
  // is picked by its date and opened after today's is saved.
  Prompter().Clear();
  ASSERT_TRUE(Click(3));
  ASSERT_EQ(Prompter().Records().size(), 1U);
  EXPECT_EQ(Prompter().Records()[0].text, "Older logbook cannot be opened with a currently active vessel");
  int16_t noRedraw = 0;
  Vessel::SetVesselMode(0, noRedraw);
  Prompter().Clear();
  std::vector<std::string> items;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* form = static_cast<Common::FrmList*>(dialog);
    for (int k = 0; k < form->SelectionList()->count(); ++k)
      items.push_back(form->SelectionList()->item(k)->text().toStdString());
    form->SelectionList()->setCurrentRow(0);
    form->ComSelect()->click();
    return 1;
  });
  ASSERT_TRUE(Click(3));
  EXPECT_EQ(items, std::vector<std::string>{"Sunday, 1 March 2026"});
  EXPECT_EQ(Logs::GetLogDate(), QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1)));
  EXPECT_EQ(Logs::S().Log.CurrPort, "Cowes");
  const Logs::LogbookRecord saved = Logs::ReadLogBytes(Platform::Fs::ReadAll(logs / "20260314.log"));
  ASSERT_EQ(saved.NumEntries, 3);
  EXPECT_EQ(saved.Entries[0].Narrative, "Left 'Cowes'");
  // Today's track saved beside it (with the last point the vessel added as
  // it went off line); the older log has no track.
  const std::vector<Tracks::TrackSegment> track =
      Tracks::ReadTrackBytes(Platform::Fs::ReadAll(user / "Tracks" / "20260314.trk"));
  ASSERT_EQ(track.size(), 1U);
  EXPECT_EQ(track[0].size(), 2U);
  EXPECT_TRUE(Tracks::S().TrackStore.empty());

  // The exit saves the open log.
  Logs::S().Log.DestPort = "Poole";
  QuorvelMain::S().Ui.EndProcess = [] {};
  QuorvelMain::S().MainWindow->close();
  EXPECT_TRUE(QuorvelMain::S().Ended);
  EXPECT_EQ(Logs::ReadLogBytes(Platform::Fs::ReadAll(logs / "20260301.log")).DestPort, "Poole");
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
}

}  // namespace
