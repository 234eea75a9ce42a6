#include "tests/velkar/app/started_program.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

#include "platform/printer.h"
#include "velkar/chartdisplay/chart_print_option.h"

#include "velkar/app/app_install.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"

namespace StartedProgram {

void WriteDemoChartSettings(const std::filesystem::path& charts, const std::filesystem::path& user) {
  Globals::S().SettingsSection = Globals::EditionSection(1);
  if (!user.empty()) Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
  Registry::WriteSetting(Registry::Setting::MainDataPath, charts.string() + "/");
  Registry::WriteSetting(Registry::Setting::MainInstall, "1");
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "True");
  Registry::WriteSetting(Registry::Setting::WindowState, "0");
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "4000");
}

void InstallAndAcceptDisclaimer(Platform::ScriptedPrompter& prompter) {
  AppInstall::InstallModules();
  QuorvelMain::S().Ui.Wait = [](int) {};
  prompter.QueueForm([](QDialog* dialog) {
    if (auto* licence = qobject_cast<QuorvelMain::FrmDisclaimer*>(dialog)) licence->ComAccept()->click();
    return dialog->result();
  });
}

bool ClickMenu(const std::string& top, const std::string& array, int16_t index) {
  MainMenuBar* bar = QuorvelMain::S().MainWindow->Menus();
  emit bar->TopMenu(top)->aboutToShow();
  QAction* action = bar->Action(array, index);
  if (!action || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

std::string MenuCaption(const std::string& array, int16_t index) {
  return QuorvelMain::S().MainWindow->Menus()->Action(array, index)->text().toStdString();
}

std::string PrintCompleteChartText(Platform::ScriptedPrompter& prompter, const std::filesystem::path& pdf,
                                   const std::string& box) {
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  prompter.QueueForm([box](QDialog* d) {
    auto* form = dynamic_cast<ChartPrintOptions::FrmChartPrintOption*>(d);
    if (!form) return 0;
    for (const auto& b : form->Boxes()) b.box->setChecked(false);
    form->Box(box)->setChecked(true);
    form->Accept()->click();
    return 0;
  });
  const bool printed = ClickMenu("MChartMain", "MChart_Print", 8);
  Platform::ClearHeadlessPrinting();
  if (!printed) return {};
  QProcess text;
  text.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  text.waitForFinished(20000);
  return text.readAllStandardOutput().toStdString();
}

}  // namespace StartedProgram
