// The routes' place in the program: the start-up's folder set-up, the save
// at exit and from the Routes menu, the points placed on every chart
// opened, the database name the menus ask for, the queries of the route
// popups, the last point the "Hi-Res" command centres on while a route is
// entered, the active point's flash on every console refresh, the Routes
// menu's database commands, the command line's database, the pick's route
// hit tests, the selection and the popups' activation, and the arrival
// alarm's step to the next point, the routes drawn in every redraw, the
// editing on the chart, the whole-route commands, the two route windows and
// the printed listings.
#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/chart_print_job.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "platform/errors.h"
#include "velkar/routes/route_activation.h"
#include "velkar/routes/route_databases.h"
#include "velkar/routes/route_draw.h"
#include "velkar/routes/route_editing.h"
#include "velkar/routes/route_operations.h"
#include "velkar/routes/route_db.h"
#include "velkar/routes/route_listing.h"
#include "velkar/routes/route_picking.h"
#include "velkar/routes/route_print.h"
#include "velkar/routes/route_table.h"
#include "velkar/routes/ui/route_forms.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/vessel/vessel_services.h"

namespace Routes {

namespace {

// A command under its own error tail.
template <class F>
std::function<void()> Command(const char* procedure, F body) {
  return [procedure, body] { Platform::ErrorTail(procedure, body); };
}

// A mouse handler under its own error tail.
ChartObjects::CursorAction CursorCommand(const char* procedure, void (*body)(const CursorRecord&)) {
  return [procedure, body](const CursorRecord& cursor) { Platform::ErrorTail(procedure, [&] { body(cursor); }); };
}

}  // namespace

void Install() {
  MainModules::Hooks& m = MainModules::H();
  m.InitRoutesData = InitRoutesData;
  m.SaveRouteDB = SaveRouteDBOrRaise;
  m.ProjectRoutePoints = ProjectRoutePoints;
  m.OpenRouteDBByName = [](const std::string& name) {
    Platform::ErrorTail("OpenRouteDBByName", [&] { OpenRouteDBByName(name); });
  };

  MenuServices::Hooks& menu = MenuServices::H();
  menu.GetRouteDBName = GetRouteDBName;
  menu.CreateNewRouteDB = Command("CreateNewRouteDB", CreateNewRouteDB);
  menu.OpenExistingRouteDB = Command("OpenExistingRouteDB", [] { OpenExistingRouteDB(); });
  menu.CloseRouteDB = [](bool discard) { Platform::ErrorTail("CloseRouteDB", [discard] { CloseRouteDB(discard); }); };
  menu.DeleteRouteDB = Command("DeleteRouteDB", DeleteRouteDB);
  menu.ExportRouteDB = Command("ExportRouteDB", ExportRouteDB);
  menu.ImportRouteDB = Command("ImportRouteDB", ImportRouteDB);

  ChartObjects::Hooks& o = ChartObjects::H();
  o.IsSelectedRouteActive = IsSelectedRouteActive;
  o.IsSelectedRoutePointActive = IsSelectedRoutePointActive;
  o.IsLastRoutePointSelected = IsLastRoutePointSelected;
  o.IsSelectedLegGreatCircle = IsSelectedLegGreatCircle;
  o.HitTestRoutePoints = HitTestRoutePoints;
  o.HitTestRouteLegs = HitTestRouteLegs;
  o.SetSelectedRoute = SetSelectedRoute;
  o.ActivateRoute = Command("ActivateRoute", ActivateRoute);
  o.DeactivateRoute = [](int16_t noRedraw) {
    Platform::ErrorTail("DeactivateRoute", [noRedraw] { DeactivateRoute(noRedraw != 0); });
  };
  // Editing on the chart: the mouse modes' handlers, the popups' point
  // commands and the "Create New Route" command of the menu and toolbar.
  o.AddRoutePointAtClick = CursorCommand("AddRoutePointAtClick", AddRoutePointAtClick);
  o.MoveRoutePointWithMouse = CursorCommand("MoveRoutePointWithMouse", MoveRoutePointWithMouse);
  o.DropRoutePoint = CursorCommand("DropRoutePoint", DropRoutePoint);
  o.FinishRouteEntry = Command("FinishRouteEntry", FinishRouteEntry);
  o.CancelNewRoute = Command("CancelNewRoute", CancelNewRoute);
  o.CancelAppendToRoute = Command("CancelAppendToRoute", CancelAppendToRoute);
  o.CancelMoveRoutePoint = Command("CancelMoveRoutePoint", CancelMoveRoutePoint);
  o.StartMoveRoutePoint = Command("StartMoveRoutePoint", StartMoveRoutePoint);
  o.StartAppendToRoute = Command("StartAppendToRoute", StartAppendToRoute);
  o.AddRoutePointByKeyboard = Command("AddRoutePointByKeyboard", AddRoutePointByKeyboard);
  o.InsertRoutePoint = Command("InsertRoutePoint", InsertRoutePoint);
  o.EditRoutePointProperties = Command("EditRoutePointProperties", EditRoutePointProperties);
  o.SetRoutePopupPosition = [](const GeoPosition& wgs84) {
    Platform::ErrorTail("SetRoutePopupPosition", [&] { SetRoutePopupPosition(wgs84); });
  };
  o.DeleteRoutePoint = [](int16_t fromRouteWindow) {
    Platform::ErrorTail("DeleteRoutePoint", [fromRouteWindow] { DeleteRoutePoint(fromRouteWindow); });
  };
  MainWindowLinks::H().CreateNewRoute = Command("CreateNewRoute", CreateNewRoute);
  // Whole-route commands: the popups' route, leg and point items, the chart
  // popup's centring, the Routes menu's view item.
  o.ReverseRoute = Command("ReverseRoute", ReverseRoute);
  o.DeleteRoute = [](int16_t fromList) { Platform::ErrorTail("DeleteRoute", [fromList] { DeleteRoute(fromList); }); };
  o.ToggleRouteDisplay = Command("ToggleRouteDisplay", ToggleRouteDisplay);
  o.ToggleLegType = Command("ToggleLegType", ToggleLegType);
  o.SetRoutePointAttachment = Command("SetRoutePointAttachment", SetRoutePointAttachment);
  o.ViewRoutePointAttachment = Command("ViewRoutePointAttachment", ViewRoutePointAttachment);
  o.ZoomToRoutePoint = [](int16_t flag) { Platform::ErrorTail("ZoomToRoutePoint", [flag] { ZoomToRoutePoint(flag); }); };
  o.CentreOnRoute = Command("CentreOnRoute", CentreOnRoute);
  m.ViewRouteDB = Command("ViewRouteDB", ViewRouteDB);
  VesselHooks::H().DeactivateRoute = [](int16_t& noRedraw) { DeactivateRoute(noRedraw != 0); };

  RouteServices::H().GetLastNewRoutePoint = GetLastNewRoutePoint;
  RouteServices::H().DrawRoutes = DrawRoutes;
  ChartPrintServices::H().PrintChartRoutes = [](bool icons) { PrintChartRoutes(icons); };
  // The Chart menu's two listings and the route window's "Print" without a plan.
  ChartPrintJob::H().PrintRouteFromToListing = PrintRouteFromToListing;
  ChartPrintJob::H().PrintRouteDescriptionListing = PrintRouteDescriptionListing;
  H().PrintSelectedRouteListing = Command("PrintSelectedRouteListing", PrintSelectedRouteListing);
  Vessel::CH().ToggleActiveRoutePointFlash = ToggleActiveRoutePointFlash;
  // The arrival alarm moves a followed route on to its next point.
  Alarms::H().HasNextRoutePoint = HasNextRoutePoint;
  Alarms::H().ActivateNextRoutePoint = ActivateNextRoutePoint;
  // The route list window and the route window.
  InstallRouteForms();
}

}  // namespace Routes
