#include "tests/velkar/app/started_program.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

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

void ClickAt(QWidget* widget, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
  }
}

}  // namespace StartedProgram
