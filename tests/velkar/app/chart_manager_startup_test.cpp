// The chart manager in the started program: the modules installed as main()
// installs them, the start-up on the demo chart, then the manager reached by
// the Chart menu and by its toolbar button, and each of its buttons and its
// menu command used as the user uses them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <filesystem>

#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/validate.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"

namespace {

namespace Mb = Platform::Mb;
using ChartManager::FrmChartManager;

class ChartManagerStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    ChartManager::Reset();
    ChartManagerCommands::Reset();
    ChartSet::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  void OnManager(const std::function<void(FrmChartManager&)>& action) {
    Prompter().QueueForm([action](QDialog* d) {
      auto* form = dynamic_cast<FrmChartManager*>(d);
      EXPECT_NE(form, nullptr);
      if (form) action(*form);
      return 0;
    });
  }
  static void Click(FrmChartManager& form, const char* button) {
    form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
  }
};

TEST_F(ChartManagerStartup, TheChartManagerAndItsCommandsWorkInTheStartedProgram) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  EXPECT_EQ(ChartManager::S().grid.Cols(), 3) << "the start-up made the list";
  Registry::WriteSetting(Registry::Setting::PathUpdateCD, MakeDir("no-cd").string() + "/");
  Prompter().Clear();

  // The Chart menu's "Chart &Manager": the installed demo chart is listed and
  // selected; Install asks before installing it again; Update finds it up to
  // date; New Update CD asks for the CD and installs nothing when none is
  // given; Validate shows the validation dialog.
  std::vector<std::string> rows;
  std::vector<std::string> answers;
  bool validateShown = false;
  OnManager([&](FrmChartManager& form) {
    const Common::cListBox& grid = ChartManager::S().grid;
    for (int r = 1; r <= grid.Rows(); ++r) rows.push_back(grid.Item(1, r));
    EXPECT_EQ(grid.Selected(), 1);
    Prompter().QueueMsgBox(Mb::No);
    Click(form, "ComInstall");
    answers.push_back(Prompter().Last().text);
    Prompter().QueueMsgBox(Mb::OK);
    Click(form, "ComUpdate");
    answers.push_back(Prompter().Last().text);
    Prompter().QueueText("");
    form.MUpdate()->trigger();
    answers.push_back(Prompter().Last().text);
    Prompter().QueueForm([&](QDialog* d) {
      validateShown = dynamic_cast<Validate::FrmValidate*>(d) != nullptr;
      return 0;
    });
    Click(form, "ComValidate");
    form.reject();
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart", 0));
  EXPECT_EQ(StartedProgram::MenuCaption("MChart", 0), "Chart &Manager");
  EXPECT_EQ(rows, std::vector<std::string>{"4000    "});
  EXPECT_EQ(answers, (std::vector<std::string>{
                         "Chart 4000 is already installed on your system.\r\nDo you wish to re-install it.",
                         "Chart 4000 is up to date.", "Insert latest update CD into your CD drive."}));
  EXPECT_TRUE(validateShown);

  // The toolbar button: Remove spares the chart open in the main window, and
  // Open opens the selected chart there.
  Prompter().Clear();
  bool closedByOpen = false;
  OnManager([&](FrmChartManager& form) {
    Click(form, "ComRemove");
    Click(form, "ComOpen");
    closedByOpen = form.isHidden();
  });
  Toolbars::ToolbarButtonClick("ChartMan");
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Records()[1].text, "Chart 4000 is open in the chart window and has not been removed.");
  EXPECT_TRUE(closedByOpen);
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
  EXPECT_EQ(ChartSet::IsChartInstalled("4000    "), -1);
}

}  // namespace
