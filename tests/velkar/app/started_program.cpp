#include "tests/velkar/app/started_program.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>

#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_update.h"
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

void ResetModules() {
  Alarms::Reset();
  QuorvelMain::Reset();
  MainLoop::Reset();
  MainModules::Reset();
  Chart::Reset();
  Chart::ResetChartView();
  ChartDisplay::Reset();
  ChartCat::Reset();
  ChartMouse::Reset();
  ChartObjects::Reset();
  MainWindowLinks::Reset();
  MainWindowServices::Reset();
  ResetDisplayServices();
  VesselServices::Reset();
  ChartLibraryServices::Reset();
  VesselUpdate::Reset();
  Vessel::Reset();
  Registry::Reset();
  Globals::Reset();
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

}  // namespace StartedProgram
