// The waypoint database's place in the program: the start-up's
// initialisation, opening by name and shut-down save, the waypoint menu's
// database commands, the GDD drawing list and the database name the menus
// and the chart ask for.
#include "platform/errors.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/waypoints/db_catalogue.h"
#include "velkar/waypoints/waypoint_db.h"

namespace Waypoints {

namespace {

// A menu command under its own error tail.
template <class F>
std::function<void()> Command(const char* procedure, F body) {
  return [procedure, body] { Platform::ErrorTail(procedure, body); };
}

}  // namespace

void Install() {
  MainModules::Hooks& m = MainModules::H();
  m.InitWayPointData = InitWayPointData;
  m.OpenWaypointDBByName = OpenWaypointDBByName;
  m.SaveWaypointDB = SaveWaypointDB;

  MenuServices::Hooks& menu = MenuServices::H();
  menu.CreateNewWaypointDB = Command("CreateNewWaypointDB", CreateNewWaypointDB);
  menu.OpenExistingWaypointDB = Command("OpenExistingWaypointDB", [] { OpenExistingWaypointDB(); });
  menu.CloseWaypointDB = [](bool discard) { Platform::ErrorTail("CloseWaypointDB", [discard] { CloseWaypointDB(discard); }); };
  menu.DeleteWaypointDB = Command("DeleteWaypointDB", DeleteWaypointDB);
  menu.ExportWaypointDB = Command("ExportWaypointDB", ExportWaypointDB);
  menu.ImportWaypointDB = Command("ImportWaypointDB", ImportWaypointDB);
  menu.SelectGDDFile = [] {
    std::optional<std::string> chosen;
    Platform::ErrorTail("SelectGDDFile", [&] { chosen = DBCatalogue::SelectGDDFile(); });
    return chosen;
  };

  ChartObjects::H().GetWaypointDBName = GetWaypointDBName;
}

}  // namespace Waypoints
