#include "velkar/app/port_links.h"

#include "velkar/chartdisplay/display.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/frm_port_settings.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/ports/sat_info.h"
#include "velkar/vessel/vessel.h"

namespace PortLinks {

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
  Comm::InstallDialogHooks();
}

}  // namespace PortLinks
