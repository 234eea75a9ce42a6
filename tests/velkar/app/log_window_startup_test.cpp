// The log window and the Log Listing in the started program: the window
// loaded hidden at start-up, "&View Current Log" in the Logs menu and "&Log"
// in the Chart menu's Print submenu, each reached as the user reaches it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

#include <filesystem>

#include "platform/fs.h"
#include "platform/printer.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/logbook/frm_log.h"
#include "velkar/logbook/logs.h"
#include "velkar/logbook/tracks.h"

namespace {

namespace fs = std::filesystem;

class LogWindowStartupTest : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Platform::ClearHeadlessPrinting();
    StartedProgram::ResetModules();
    Logs::ResetLogWindow();
    Logs::Reset();
    Tracks::Reset();
    QLocale::setDefault(QLocale::c());
    TestEnv::TearDown();
  }
};

TEST_F(LogWindowStartupTest, TheLogWindowAndTheLogListingWorkInTheStartedProgram) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  Clock().Set(QDateTime(QDate(2026, 3, 14), QTime(10, 0), QTimeZone::utc()));
  const fs::path user = MakeDir("user");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), user));
  Prompter().Clear();

  // Loaded, hidden, with the logs at start-up.
  Logs::FrmLog* window = Logs::LogWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Day Log");
  EXPECT_EQ(StartedProgram::MenuCaption("MLogs", 0), "&View Current Log");

  // Today's log, then the window from the Logs menu: a forecast, the port, OK.
  ASSERT_TRUE(StartedProgram::ClickMenu("MLogsMain", "MLogs", 2));
  const fs::path images = fs::path(TEST_BINARY_DIR) / "logbook_images";
  fs::create_directories(images);
  QString tab;
  Prompter().QueueForm([&](QDialog* d) {
    auto* f = static_cast<Logs::FrmLog*>(d);
    tab = f->Tabs()->tabText(f->Tabs()->currentIndex());
    f->ComNewForecast()->click();
    f->TxtCurrPort()->setText("Cowes");
    f->grab().save(QString::fromStdString((images / "log_window_started.png").string()));
    f->ComOK()->click();
    return 1;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MLogsMain", "MLogs", 0));
  EXPECT_EQ(tab, "Weather Forecast");
  const Logs::LogbookRecord saved = Logs::ReadLogBytes(Platform::Fs::ReadAll(user / "Logs" / "20260314.log"));
  EXPECT_EQ(saved.CurrPort, "Cowes");
  ASSERT_EQ(saved.NumForecasts, 1);
  EXPECT_EQ(saved.Forecasts[0].Time, "10:00");
  EXPECT_EQ(Logs::LogWindow(), window);  // only hidden

  // Print > "&Log": the listing of that log.
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no poppler";
  const fs::path pdf = images / "log_listing_started.pdf";
  fs::remove(pdf);
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  EXPECT_EQ(StartedProgram::MenuCaption("MChart_Print", 2), "&Log");
  ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart_Print", 2));
  QProcess text;
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  text.waitForFinished(20000);
  const QString page = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(page.contains("Log Listing")) << page.toStdString();
  EXPECT_TRUE(page.contains("Cowes"));
  EXPECT_TRUE(page.contains("Weather Forecast"));
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
}

}  // namespace
