/*
 * Joins the subsystems by calling their install functions one after another, with no state of its
 * own. The error report comes first and the command links last, after the modules they connect.
 * InstallModules adds the status-bar answers as a second step, so the tables can also be looked at
 * without them.
 */
#include "velkar/app/app_install.h"

#include "velkar/app/command_links.h"
#include "velkar/app/port_links.h"
#include "velkar/app/resources.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/licence_data_cd.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/chartlibrary/update_cd.h"
#include "velkar/foundation/error_report.h"
#include "velkar/logbook/logs.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/overlays/overlays_install.h"
#include "velkar/passage/passage_install.h"
#include "velkar/routes/route_db.h"
#include "velkar/routes/route_upload.h"
#include "velkar/targets/targets.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/nmea_output.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_upload.h"

namespace AppInstall {

// Keep the order when adding a call: hook tables are shared between modules, and a later
// assignment to the same hook replaces the earlier one.
void InstallSubsystems() {
  ErrorReport::Install();
  AppResources::Install();
  MainModules::InstallExisting();
  Vessel::Install();
  Alarms::Install();
  NmeaOutput::Install();
  Targets::Install();
  Waypoints::Install();
  WaypointUpload::Install();
  Boundaries::Install();
  Routes::Install();
  RouteUpload::Install();
  Passage::Install();
  Logs::Install();
  Overlays::Install();
  // After the vessel's install, whose stand-in look-up it replaces.
  ChartSet::Install();
  ChartManager::Install();
  ChartSet::InstallCdCommands();
  LicenceDataCD::Install();
  TPNM::Install();
  UpdateCD::Install();
  PortLinks::Install();
  CommandLinks::Install();
}

void InstallModules() {
  InstallSubsystems();
  // Has to follow the real installs, because an answer goes only into a hook that is still empty.
  CommandLinks::InstallNotAvailable();
}

}  // namespace AppInstall
