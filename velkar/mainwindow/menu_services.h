// What the main menus start in subsystems that sit above the main window or
// do not exist yet: the own vessel's mode, the port dialogs, the DDE feed,
// the waypoint, route and boundary databases, the logbook and the file
// overlays. Each owner (or the program's start-up for the ports) fills its
// hooks; until then a hook does nothing, or gives the neutral value written
// beside it, and tests put recording fakes there.
//
// Operations that already have a hook elsewhere are not repeated here: the
// menus call MainModules (chart manager, database saves, GPS mode, the GDD
// overlay), MainWindowLinks (the toolbar's commands) and ChartObjects
// (vessel dialogs, the waypoint database's name) for those.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace MenuServices {

using Action = std::function<void()>;

struct Hooks {
  // ---- main window
  Action CloseMainWindow;

  // ---- own vessel
  std::function<int16_t()> GetVesselMode;  // 0 (off line)

  // ---- instrument ports
  Action ShowGPSSettings, ShowGyroSettings, ShowAISSettings, ShowARPASettings,
      ShowAutopilotSettings, ShowSatInfo;
  // Disables the GPS-only controls of the GPS and gyro settings dialogs (the
  // machine has no serial port).
  Action DisableGPSDialogControls;

  // ---- traffic targets: the DDE target feed
  std::function<void(bool online)> SetDdeOnline;
  Action FindActiveDdeTarget;  // FindTarget with ActiveDdeTarget
  Action ShowDDEOptions;

  // ---- waypoints (the database name is ChartObjects::GetWaypointDBName)
  Action ViewWaypointDB, CreateNewWaypointDB, OpenExistingWaypointDB, DeleteWaypointDB,
      ExportWaypointDBToGPS, ExportWaypointDB, ImportWaypointDB;
  std::function<void(bool discard)> CloseWaypointDB;
  std::function<void(int16_t source)> AddWaypointByKeyboardOrGPS;  // 1 keyboard, 2 GPS

  // ---- routes
  std::function<std::string()> GetRouteDBName;  // "" (none open)
  Action CreateNewRouteDB, OpenExistingRouteDB, DeleteRouteDB, ExportRouteDB, ImportRouteDB;
  std::function<void(bool discard)> CloseRouteDB;

  // ---- boundaries
  std::function<std::string()> GetBoundaryDBName;  // "" (none open)
  Action ViewBoundaryDB, CreateNewBoundaryDB, OpenExistingBoundaryDB, DeleteBoundaryDB,
      ExportBoundaryDB, ImportBoundaryDB;
  std::function<void(bool discard)> CloseBoundaryDB;

  // ---- logbook
  Action ViewCurrentLog, NewLog, OpenOlderLog;

  // ---- chart overlays from files
  // The GDD drawing list: the chosen name (empty for "no drawing"), or
  // nullopt when the list was closed without a choice. Default: nullopt.
  std::function<std::optional<std::string>()> SelectGDDFile;
  Action ShowCoastDataSetup;  // FrmDBSetup, modal
  // The Seafish and Tervik folder dialogs, modal, opened on the folder; they
  // give the folder their folder list holds when they close.
  std::function<std::string(const std::string& folder)> ShowSeafishFolders, ShowTervikFolders;
  Action ShowZoomToKIS, ShowZoomToTervik;
};
Hooks& H();
void Reset();

}  // namespace MenuServices
