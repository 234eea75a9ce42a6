// Chart installation in the started program: the modules installed as main()
// installs them, a first start that asks for the CD drives and installs the
// update CD's information (or goes on without it), a later start that asks
// nothing, then the chart manager's Install button taking a chart from the
// kit chart CD in that drive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/licence_data_cd.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/chartdisplay/validate.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_cd_paths.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;

constexpr const char* kFolderQuestion =
    "Do you want to store your charts in the Default Directory?\n\n"
    "Yes  = Use Default Directory (Recommended)\nNo = Alternative Directory or Network Drive";

class ChartInstallStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Common::SetVolumeSource(nullptr);
    ChartManager::Reset();
    ChartManagerCommands::Reset();
    ChartSet::Reset();
    LicenceDataCD::Reset();
    PubDate::Reset();
    TPNM::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }

  // The demo chart folder and the settings of an installation never started.
  fs::path FreshInstallation() {
    const fs::path charts = MakeDir("charts");
    ChartKit::WriteDemo(charts.string());
    StartedProgram::WriteDemoChartSettings(charts);
    Registry::WriteSetting(Setting::MainInstall, "0");
    return charts;
  }

  // The drive dialog cancelled or confirmed, the update CD drive set to
  // `updateDrive` first when one is given; `asked` says the dialog came.
  void QueueDriveDialog(bool cancel, const std::string& updateDrive, bool& asked) {
    Prompter().QueueForm([=, &asked](QDialog* d) {
      auto* form = dynamic_cast<Common::FrmCDPaths*>(d);
      asked = form != nullptr;
      if (!form) return 0;
      if (!updateDrive.empty())
        form->UpdateCDDrive()->setCurrentIndex(form->UpdateCDDrive()->findText(QString::fromStdString(updateDrive)));
      (cancel ? form->ComCancel() : form->ComOK())->click();
      return 0;
    });
  }

  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox" && r.text != "Do you want to connect to your GPS set now.") out.push_back(r.text);
    return out;
  }
  int Forms() {
    int forms = 0;
    for (const auto& r : Prompter().Records()) forms += r.kind == "Form";
    return forms;
  }
};

TEST_F(ChartInstallStartup, FirstStartAsksForTheDrivesAndInstallTakesAChartFromTheCdThere) {
  // The demo chart folder whose catalogue also lists chart 2100 of the chart
  // CD RC7, and that CD (read-only) as one of the machine's volumes.
  const fs::path charts = MakeDir("charts");
  ChartKit::WriteDemo(charts.string());
  ChartKit::ChartCdDescription cd;
  cd.name = "RC7";
  ChartKit::ChartDescription chart2100 = ChartKit::SampleChart("2100", 128, 128);
  chart2100.cdIdentifier = "RC7";
  cd.catalogue = {ChartKit::DemoChart(), chart2100};
  const ChartKit::WrittenCd written = ChartKit::WriteChartCd(cd, MakeDir("rc7").string());
  ChartKit::WriteCatalogue(written.catalogue, charts.string());
  const fs::path cdRoot = Home() / "rc7";
  fs::permissions(cdRoot / "raschts" / "021" / "2100", fs::perms::all, fs::perm_options::remove);
  fs::permissions(cdRoot / "raschts" / "021" / "2100", fs::perms::owner_read | fs::perms::owner_exec,
                  fs::perm_options::add);
  Common::SetVolumeSource([cdRoot] {
    return std::vector<QString>{QStringLiteral("/"), QString::fromStdString(cdRoot.string())};
  });

  // A first start: the charts in the default folder, then the drive dialog.
  StartedProgram::WriteDemoChartSettings(charts);
  Registry::WriteSetting(Setting::MainInstall, "0");
  Registry::WriteSetting(Setting::ChartManList, "Whole Catalogue");
  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  Prompter().QueueMsgBox(Mb::Yes);
  bool drivesAsked = false;
  Prompter().QueueForm([&](QDialog* d) {
    auto* form = dynamic_cast<Common::FrmCDPaths*>(d);
    drivesAsked = form != nullptr;
    if (!form) return 0;
    form->ChartCDDrive()->setCurrentIndex(form->ChartCDDrive()->findText(QString::fromStdString(cdRoot.string())));
    form->ComOK()->click();
    return 0;
  });
  Prompter().QueueText("");  // no update CD in the update CD drive
  Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  ASSERT_EQ(Chart::GetChartNumber(), "4000");
  EXPECT_TRUE(drivesAsked);
  EXPECT_EQ(Registry::ReadSetting(Setting::PathChartCD), cdRoot.string() + "/");
  EXPECT_EQ(Registry::ReadSetting(Setting::PathUpdateCD), "/");
  Prompter().Clear();

  // The chart manager on the whole catalogue: 2100 selected and installed.
  Prompter().QueueMsgBox(Mb::Yes);  // build the whole-catalogue list
  Prompter().QueueForm([](QDialog* d) {
    auto* form = dynamic_cast<ChartManager::FrmChartManager*>(d);
    EXPECT_NE(form, nullptr);
    if (!form) return 0;
    Common::cListBox& grid = ChartManager::S().grid;
    for (int r = 1; r <= grid.Rows(); ++r)
      if (grid.Item(1, r) == "2100    ") grid.Selected(r);
    form->findChild<QPushButton*>(QStringLiteral("ComInstall"))->click();
    form->reject();
    return 0;
  });
  Prompter().QueueMsgBox(Mb::OK);
  ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart", 0));
  EXPECT_EQ(Prompter().Last().text, "Chart 2100 installed.");
  EXPECT_EQ(ChartSet::IsChartInstalled("2100    "), -1);
  const fs::path installed = charts / "raschts" / "021" / "2100";
  for (const char* name : {"2100.HDR", "2100.CHR", "2100.P00", "ReadMe.CDV"})
    EXPECT_TRUE(fs::exists(installed / name)) << name;
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

TEST_F(ChartInstallStartup, TheValidationDialogOpensTheCdLicenceDataViewer) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  ChartKit::ChartCdDescription cd;
  cd.name = "RC7";
  ChartKit::ChartDescription chart2100 = ChartKit::SampleChart("2100", 128, 128);
  chart2100.cdIdentifier = "RC7";
  chart2100.headerNine = "202600777";
  chart2100.line4 = "END      003004";
  cd.catalogue = {chart2100};
  const std::string root = ChartKit::WriteChartCd(cd, MakeDir("rc7").string()).root;
  Prompter().Clear();

  // Chart Manager, Validate, "CD Licence Data": chart 2100 looked up.
  std::string caption, row;
  Prompter().QueueForm([&](QDialog* manager) {
    Prompter().QueueForm([&](QDialog* validation) {
      Prompter().QueueForm([&](QDialog* d) {
        auto* viewer = dynamic_cast<LicenceDataCD::FrmLicenceDataCD*>(d);
        EXPECT_NE(viewer, nullptr);
        if (!viewer) return 0;
        caption = viewer->windowTitle().toStdString();
        Prompter().QueueText(root);
        viewer->TxtSearch()->setText(QStringLiteral("2100"));
        viewer->ComSearch()->click();
        const Common::cListBox& grid = LicenceDataCD::S().grid;
        for (int c = 1; c <= 7; ++c) row += grid.Item(c, 1) + "|";
        // Titles and cells whole: each column at least as wide as they are.
        const QFontMetrics metrics(viewer->PicLicenceData()->font());
        for (int c = 1; c <= 7; ++c)
          for (const std::string& text : {grid.ColumnTitle(c), grid.Item(c, 1)})
            EXPECT_GE(grid.ColumnWidth(c), metrics.horizontalAdvance(QString::fromStdString(text)) + 8) << text;
        viewer->reject();
        return 0;
      });
      validation->findChild<QPushButton*>(QStringLiteral("ComLicenceData"))->click();
      validation->reject();
      return 0;
    });
    manager->findChild<QPushButton*>(QStringLiteral("ComValidate"))->click();
    manager->reject();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart", 0));
  EXPECT_EQ(caption, "Licence Data");
  const std::string date = LicenceDataCD::DateText(chart2100.fileIssueDate);
  EXPECT_EQ(row, "2100    |" + date + "|" + date + "|2026_00777||003|004|");
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

TEST_F(ChartInstallStartup, GivingUpTheUpdateCdStartsAnywayAndTheNextStartAsksNothing) {
  FreshInstallation();
  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  Prompter().QueueMsgBox(Mb::Yes);  // the default chart folder
  bool drivesAsked = false;
  QueueDriveDialog(true, "", drivesAsked);
  // The update CD drive was never chosen: the user says the path is right,
  // then gives up waiting for the CD.
  Prompter().QueueMsgBox(Mb::Yes);
  Prompter().QueueMsgBox(Mb::Cancel);
  Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  EXPECT_TRUE(drivesAsked);
  const std::string drive = Registry::ReadSetting(Setting::PathUpdateCD);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kFolderQuestion,
                                                  "Is " + drive + " the correct path for the Update CD.",
                                                  "Insert Update CD into your CD drive."}));
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
  EXPECT_EQ(Registry::ReadSetting(Setting::MainInstall), "1");
  EXPECT_EQ(PubDate::GetPubDate(), 0) << "nothing installed";

  // The next start of the same installation: no question, no drive dialog,
  // no CD search; only the disclaimer is shown.
  StartedProgram::ResetModules();
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Prompter().Clear();
  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(Forms(), 1);
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

TEST_F(ChartInstallStartup, AnUpdateCdInTheChosenDriveIsInstalled) {
  const fs::path charts = FreshInstallation();
  // The weekly update CD: a whole new chart, the demo chart listed in its
  // catalogue, one chart notice and one general notice.
  ChartKit::UpdateCdDescription cd;
  cd.issueDate = "20261210";
  cd.wholeCharts = {ChartKit::SampleChart("2100", 128, 128)};
  cd.catalogue = {ChartKit::DemoChart()};
  cd.chartNotices = {{"26_01234.txt", "Demo buoy moved\r\n"}};
  cd.generalNotices = {{"26_00001.txt", "GPS trial in the channel\r\n"}};
  ChartKit::WriteUpdateCd(cd, MakeDir("wk50").string());
  const fs::path cdRoot = Home() / "wk50";
  Common::SetVolumeSource([cdRoot] {
    return std::vector<QString>{QStringLiteral("/"), QString::fromStdString(cdRoot.string())};
  });

  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  Prompter().QueueMsgBox(Mb::Yes);  // the default chart folder
  bool drivesAsked = false;
  QueueDriveDialog(false, cdRoot.string(), drivesAsked);
  Prompter().QueueMsgBox(Mb::OK);  // installed
  Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  EXPECT_TRUE(drivesAsked);
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{kFolderQuestion, "Catalogue information installed on hard drive."}));
  EXPECT_EQ(Registry::ReadSetting(Setting::PathUpdateCD), cdRoot.string() + "/");
  // The CD's issue date is the publication date, in force for the start-up's
  // reading too.
  EXPECT_EQ(Platform::Fs::ReadAll(charts / "Dat" / "PubDate.dat"), "#2026-12-10#\r\n");
  EXPECT_EQ(PubDate::GetPubDate(), QDate(1899, 12, 30).daysTo(QDate(2026, 12, 10)));
  EXPECT_EQ(Platform::Fs::ReadAll(charts / "ChartCat" / "Chart.CAT"),
            Platform::Fs::ReadAll(cdRoot / "ChartCat" / "Chart.CAT"));
  EXPECT_EQ(Platform::Fs::ReadAll(charts / "Temp_nm" / "26_01234.txt"), "Demo buoy moved\r\n");
  EXPECT_EQ(Platform::Fs::ReadAll(charts / "Temp_nm" / "general" / "26_00001.txt"), "GPS trial in the channel\r\n");
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
  EXPECT_EQ(Registry::ReadSetting(Setting::MainInstall), "1");
}

}  // namespace
