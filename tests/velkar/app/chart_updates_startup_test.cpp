// Chart updates in the started program: the chart manager's New Update CD
// installs a kit update CD's catalogue and notices, its Update button merges
// the CD's update of the open demo chart through the real engine, and the
// chart information window then tells the state of correction, lists the
// chart's notices and the general ones and opens a notice on a double click.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_info.h"
#include "velkar/chartdisplay/checks.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;

class ChartUpdatesStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    ChartManager::Reset();
    ChartManagerCommands::Reset();
    ChartSet::Reset();
    PubDate::Reset();
    TPNM::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }
};

TEST_F(ChartUpdatesStartup, NewUpdateCdUpdateAndTheNoticesOfTheOpenChart) {
  const fs::path charts = MakeDir("charts");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), charts, MakeDir("user")));
  ASSERT_FALSE(Chart::S().header.outOfDate);
  // The weekly CD: an update of the demo chart (a black square painted in)
  // and the two notices its catalogue entry names, with one general notice.
  ChartKit::UpdateCdDescription cd;
  const ChartKit::ChartDescription before = ChartKit::DemoChart();
  ChartKit::ChartDescription after = before;
  ChartKit::PaintIndexed(after.image, [](QPainter& p) { p.fillRect(QRect(600, 400, 64, 64), ChartKit::Ink(ChartKit::Black)); });
  cd.updates = {{before, after}};
  cd.chartNotices = {{"26_01234.txt", "Demo buoy moved\r\nThe buoy has been moved 2 cables south.\r\n"},
                     {"26_04711.txt", "Demo light unlit\r\nThe light is unlit until further notice.\r\n"}};
  cd.generalNotices = {{"26_00001.txt", "GPS trial in the channel\r\nJamming trials all week.\r\n"}};
  const std::string root = ChartKit::WriteUpdateCd(cd, MakeDir("wk50").string()).root;
  Registry::WriteSetting(Setting::PathUpdateCD, root);
  Prompter().Clear();

  // Chart Manager: New Update CD, then Update on chart 4000.
  std::vector<std::string> rowsAfterInstall;
  Prompter().QueueForm([&](QDialog* d) {
    auto* form = dynamic_cast<ChartManager::FrmChartManager*>(d);
    EXPECT_NE(form, nullptr);
    if (!form) return 0;
    Prompter().QueueMsgBox(Mb::OK);  // installed
    form->MUpdate()->trigger();
    const Common::cListBox& grid = ChartManager::S().grid;
    for (int r = 1; r <= grid.Rows(); ++r) rowsAfterInstall.push_back(grid.Item(2, r));
    for (int r = 1; r <= grid.Rows(); ++r)
      if (grid.Item(1, r) == "4000    ") ChartManager::S().grid.Selected(r);
    Prompter().QueueMsgBox(Mb::OK);  // updated
    form->findChild<QPushButton*>(QStringLiteral("ComUpdate"))->click();
    form->reject();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart", 0));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Catalogue information installed on hard drive.",
                                                  "Chart 4000 updated successfully."}));
  // charts.dat was rebuilt with the catalogue's titles.
  EXPECT_EQ(rowsAfterInstall, std::vector<std::string>{before.title});
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
  EXPECT_FALSE(Chart::S().header.outOfDate) << "the chart opened again from its updated files";
  EXPECT_TRUE(Checks::CheckChartChecksums("4000"));

  // The chart's Properties: state of correction and the notices.
  Prompter().Clear();
  std::string week, noticeText;
  std::vector<std::string> chartRows, generalRows;
  Prompter().QueueForm([&](QDialog* d) {
    auto* info = dynamic_cast<ChartInfo::FrmChartInfo*>(d);
    EXPECT_NE(info, nullptr);
    if (!info) return 0;
    week = info->Label("LabWeekNo")->text().toStdString();
    for (int r = 0; r < info->ListChartNM()->count(); ++r)
      chartRows.push_back(info->ListChartNM()->item(r)->text().toStdString());
    for (int r = 0; r < info->ListGeneralNM()->count(); ++r)
      generalRows.push_back(info->ListGeneralNM()->item(r)->text().toStdString());
    Prompter().QueueForm([&](QDialog* shown) {
      auto* notice = dynamic_cast<TPNM::FrmTPNM*>(shown);
      EXPECT_NE(notice, nullptr);
      if (notice) noticeText = notice->TxtTPNM()->toPlainText().toStdString();
      return 0;
    });
    QListWidget* list = info->ListChartNM();
    if (list->count() > 1) {
      list->setCurrentRow(1);
      emit list->itemDoubleClicked(list->item(1));
    }
    return 0;
  });
  StartedProgram::ChoosePopupItem("&Properties");
  StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), QPoint(200, 160), true);
  EXPECT_EQ(week, "Chart correct to week 50/26");
  EXPECT_EQ(chartRows, (std::vector<std::string>{"Demo buoy moved", "Demo light unlit"}));
  EXPECT_EQ(generalRows, std::vector<std::string>{"GPS trial in the channel"});
  EXPECT_EQ(noticeText, "Demo light unlit\nThe light is unlit until further notice.\n");
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

}  // namespace
