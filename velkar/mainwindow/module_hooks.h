// What the start-up, the main loop, the shutdown and the main module's
// services take from the other subsystems of the main program. Each
// subsystem fills its hooks when it comes into being (the program's main()
// fills those that exist through InstallExisting); until then a hook does
// nothing, or gives the neutral value written beside it, and tests put
// recording fakes there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "velkar/foundation/geo_position.h"

namespace MainModules {

using Action = std::function<void()>;

struct Hooks {
  // ---- chart engine
  Action SaveSystemPalette;
  Action RestoreSystemPalette;
  // Reads the own-vessel outline: folder (with a trailing separator) and name.
  std::function<void(const std::string& folder, const std::string& name)> ReadBoatOutline;
  Action CloseChart;

  // ---- instrument ports
  std::function<int()> TotalComPorts;  // 0
  Action LoadCommSettings;
  // True when a position sentence (or the own vessel's AIS report) was handled.
  std::function<bool()> PollGPSInput;  // false
  std::function<bool()> GyroHasOwnPort;  // false (setting 94 as loaded)
  Action PollGyroInput;
  // AIS is on (setting 52 as loaded), on its own port or the GPS port.
  std::function<bool()> IsAISEnabled;  // false
  // AIS is on and comes on a port of its own (settings 52 and 53 as loaded).
  std::function<bool()> AisOnOwnPort;  // false
  Action PollAISInput;
  std::function<double()> AisTimeoutSeconds;  // 300 (setting 54 as loaded)
  std::function<void(double seconds)> AisTimeout;
  std::function<bool()> IsARPAEnabled;  // false
  Action PollARPAInput;
  Action StartGPSMode;
  std::function<void(bool noRedraw)> StopGPSMode;

  // ---- chart display and foundation
  Action LoadDisplayOptions;
  Action LoadUnits;
  Action InitZoomToChartList;
  std::function<void(int16_t palette)> SetChartPalette;
  Action EnableRunMenu;
  // Chart numbers of the catalogue covering a WGS84 position, first to last.
  std::function<std::vector<std::string>(const GeoPosition& position)> ChartSelectFromLL;  // none
  std::function<void(const std::string& number)> NewChart;

  // ---- main window parts: mouse modes, console, tooltips, toolbars, menus
  Action ResetMouseMode;                     // mouse mode 0, set directly
  std::function<void(int key)> HandleChartKey;
  Action InitConsole;
  std::function<int()> GetConsoleWidth;      // 0
  Action ToggleConsole;
  std::function<int()> GetConsolePage;       // 0
  std::function<void(int page)> SetConsolePage;
  std::function<void(int top)> ArrangeConsole;
  Action InitToolTips;
  Action CreateToolbars;
  // Shows or hides a menu entry by its caption ("&GPS ", "&DDE", "&Tervik
  // Demonstration", "Sea&fish") or a separator ("GPS separator", "Coast Data
  // separator").
  std::function<void(const std::string& entry, bool visible)> SetMenuVisible;
  // Loads, hidden, the waypoint window and the GPS and DDE port dialogs.
  Action LoadCommsForms;
  // Loads the DDE feed's form, hidden: the feed's topic is served from here on.
  Action LoadDdeForm;

  // ---- chart overlays from files
  Action InitZoomKIS;
  Action InitZoomTervik;
  Action LoadGDDFile;

  // ---- chart library management
  Action InitChartSet;
  Action InitTPNM;
  Action SetCDDrives;
  // First run: installs the update information of an update CD, if the user
  // has one at hand (giving up the CD search installs nothing).
  Action InstallUpdateInfo;
  Action ReadPubDate;
  Action ShowChartManager;

  // ---- own vessel and alarms
  Action LoadAlarmSettings;
  Action LoadVesselSettings;
  std::function<void(const std::string& stamp)> SetFileDataStamp;
  std::function<int16_t()> UpdateVesselPos;  // 0
  std::function<void(int16_t fixStatus)> SendNMEAOutput;
  Action CheckAutoscroll;
  Action ReprojectVessel;
  Action ReprojectAlarms;

  // ---- waypoints, boundaries, routes
  Action InitBoundaries;
  Action InitWaypointIconNames;
  Action InitWayPointData;
  Action InitRoutesData;
  std::function<void(const std::string& name)> OpenRouteDBByName;
  std::function<void(const std::string& name)> OpenWaypointDBByName;
  Action ViewRouteDB;
  Action SaveWaypointDB;
  Action SaveRouteDB;
  Action SaveBoundaryDB;
  Action ProjectWaypoints;
  Action ProjectRoutePoints;
  Action ProjectBoundaryMarks;

  // ---- navigation computations
  Action ProjectVectors;
  Action ProjectDividers;

  // ---- logbook and tracks
  Action InitTracks;
  Action InitLogs;
  Action SaveLog;
  Action ReprojectTracks;

  // ---- traffic targets
  Action ReadTrackingFile;
  Action ShowARPAConsole;
  Action ShowTrackingConsole;
  // ActiveARPATarget, ActiveAisTarget and ActiveTrackedVessel to -1.
  Action ClearActiveTargets;

  // ---- passage planning and tidal streams
  Action InitTideStream;
};
Hooks& H();
void Reset();

// Fills the hooks of the subsystems that exist today: the chart engine
// binding, the chart display, units, and the chart's reprojection service.
void InstallExisting();

// Asks a hook when it is set; an empty hook gives the neutral value.
template <class R, class... Params, class... Args>
R Ask(const std::function<R(Params...)>& hook, R neutral, Args&&... args) {
  return hook ? hook(std::forward<Args>(args)...) : neutral;
}
// Calls a hook when it is set.
template <class... Params, class... Args>
void Call(const std::function<void(Params...)>& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace MainModules
