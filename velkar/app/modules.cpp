/*
 * Runs a shorter list than AppInstall::InstallModules: the installs of waypoints, routes, chart
 * library and command links are not called here.
 */
#include "velkar/app/modules.h"

#include "velkar/app/port_links.h"
#include "velkar/app/resources.h"
#include "velkar/foundation/error_report.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/targets/targets.h"
#include "velkar/vessel/vessel.h"

namespace AppModules {

void InstallModules() {
  ErrorReport::Install();
  AppResources::Install();
  MainModules::InstallExisting();
  Vessel::Install();
  Targets::Install();
  PortLinks::Install();
}

}  // namespace AppModules
