/*
 * Fills the hook tables through five installs in a fixed order, with the port links after the
 * vessel's own install.
 */
#include "velkar/app/app_modules.h"

#include "velkar/app/port_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/targets/targets.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/waypoint_db.h"

namespace AppModules {

void Install() {
  MainModules::InstallExisting();
  Vessel::Install();
  Targets::Install();
  Waypoints::Install();
  PortLinks::Install();
}

}  // namespace AppModules
