/*
 * Puts the port dialogs and vessel mode into the menu hooks, and gives the port code its way back
 * to the window: notices, busy pointer, redraw and event processing. Notices live in a map keyed
 * by their text, which both ShowNotice and SetOutputFailing use to find a box on screen. Both the
 * map and the pointer's state last for the whole run, so repeated reports from the ports do not
 * pile up.
 */
#include "velkar/app/port_links.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <map>
#include <string>

#include "platform/prompter.h"
#include "platform/text.h"

#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/frm_port_settings.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/ports/sat_info.h"
#include "velkar/vessel/vessel.h"

namespace PortLinks {

namespace {

// Also the key of this notice in the map, so showing and closing it must use the same text.
constexpr const char* kOutputFailingText = "Output to the GPS port is failing.";

// The port warnings on screen, by text: each shows once, in a box that does
// not hold up the main loop, until the user closes it.
std::map<std::string, QPointer<QMessageBox>>& Notices() {
  static std::map<std::string, QPointer<QMessageBox>> notices;
  return notices;
}

void ShowNotice(const std::string& text, int flags, const std::string& title) {
  // The reference stays valid while other notices are added, because a std::map does not move its
  // elements. A new text starts as a null pointer.
  QPointer<QMessageBox>& shown = Notices()[text];
  // The QPointer turns null when its box is deleted, so the same warning can show again after the
  // user has closed it.
  if (shown) return;
  // Flags with none of the icons listed below keep the warning icon.
  QMessageBox::Icon icon = QMessageBox::Warning;
  switch (Platform::Mb::IconOf(flags)) {
    case Platform::Mb::Critical: icon = QMessageBox::Critical; break;
    case Platform::Mb::Question: icon = QMessageBox::Question; break;
    case Platform::Mb::Information: icon = QMessageBox::Information; break;
    default: break;
  }
  QWidget* owner = QApplication::activeWindow();
  // With no active window, the main window owns the box.
  if (!owner) owner = QuorvelMain::S().MainWindow;
  auto* box = new QMessageBox(icon, Platform::Text::FromCp1252(title), Platform::Text::FromCp1252(text),
                              QMessageBox::Ok, owner);
  box->setObjectName("PortNotice");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
  shown = box;
}

void SetOutputFailing(bool failing) {
  if (failing) {
    ShowNotice(kOutputFailingText, Platform::Mb::Exclamation, Globals::S().ProgramTitle);
  } else if (QPointer<QMessageBox> box = Notices()[kOutputFailingText]) {
    // Closing also deletes the box, through WA_DeleteOnClose. When no such box is open there is
    // nothing to do.
    box->close();
  }
}

void SetBusyPointer(bool busy) {
  // Balanced: a second "busy" or an extra "not busy" changes nothing.
  static bool shown = false;
  // Qt keeps override cursors on a stack: two sets would need two restores, so only a change of
  // state may pass.
  if (busy == shown) return;
  shown = busy;
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

}  // namespace

void Install() {
  // GPS mode on and off and the ports' polls are filled by the vessel's
  // install (Vessel::Install).
  auto& s = MenuServices::H();
  s.GetVesselMode = [] { return Vessel::GetVesselMode(); };
  s.ShowGPSSettings = [] { Comm::ShowGPSSettings(); };
  s.ShowGyroSettings = [] { Comm::ShowGyroSettings(); };
  s.ShowAISSettings = [] { Comm::ShowAISSettings(); };
  s.ShowARPASettings = [] { Comm::ShowARPASettings(); };
  s.ShowAutopilotSettings = [] { Comm::ShowAutopilotSettings(); };
  s.ShowSatInfo = [] { SatInfo::ShowSatInfo(); };
  s.DisableGPSDialogControls = [] { Comm::DisableGPSControls(); };

  auto& p = PortsHooks::H();
  p.LockPortSettings = [](bool locked) { MainMenus::LockPortSettings(locked); };
  p.RedrawChartView = [] { ChartDisplay::RedrawChartView(); };
  p.ShowNotice = ShowNotice;
  p.SetOutputFailing = SetOutputFailing;
  p.SetBusyPointer = SetBusyPointer;
  p.ProcessEvents = [] { QApplication::processEvents(); };
  Comm::InstallDialogHooks();
}

}  // namespace PortLinks
