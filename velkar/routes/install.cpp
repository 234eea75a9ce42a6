// The routes' place in the program: the start-up's folder set-up, the save
// at exit and from the Routes menu, the points placed on every chart
// opened, the database name the menus ask for, the queries of the route
// popups, the last point the "Hi-Res" command centres on while a route is
// entered, and the active point's flash on every console refresh.
#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/routes/route_db.h"
#include "velkar/vessel/vessel_console.h"

namespace Routes {

void Install() {
  MainModules::Hooks& m = MainModules::H();
  m.InitRoutesData = InitRoutesData;
  m.SaveRouteDB = SaveRouteDB;
  m.ProjectRoutePoints = ProjectRoutePoints;

  MenuServices::H().GetRouteDBName = GetRouteDBName;

  ChartObjects::Hooks& o = ChartObjects::H();
  o.IsSelectedRouteActive = IsSelectedRouteActive;
  o.IsSelectedRoutePointActive = IsSelectedRoutePointActive;
  o.IsLastRoutePointSelected = IsLastRoutePointSelected;
  o.IsSelectedLegGreatCircle = IsSelectedLegGreatCircle;

  RouteServices::H().GetLastNewRoutePoint = GetLastNewRoutePoint;
  Vessel::CH().ToggleActiveRoutePointFlash = ToggleActiveRoutePointFlash;
}

}  // namespace Routes
