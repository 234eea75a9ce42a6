// The waypoint database's place in the program: the start-up's
// initialisation, opening by name and shut-down save, the waypoint menu's
// database commands, the GDD drawing list and the database name the menus
// and the chart ask for.
#include "common/icons/waypoint_icon_art.h"
#include "platform/errors.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/ports/frm_port_settings.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_chart.h"
#include "velkar/waypoints/waypoint_draw.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/waypoints/db_catalogue.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_list.h"
#include "velkar/mainwindow/chart_print_job.h"

namespace Waypoints {

namespace {

// A menu command under its own error tail.
template <class F>
std::function<void()> Command(const char* procedure, F body) {
  // Both captures are copies, so the command can run long after this call. The name is kept as a
  // bare pointer, so it has to outlive the hook, as the string literals passed here do.
  return [procedure, body] { Platform::ErrorTail(procedure, body); };
}

// A command with one argument under its own error tail.
template <class A, class F>
std::function<void(A)> Command1(const char* procedure, F body) {
  // A appears only in the return type and cannot be deduced, so callers spell it out while F
  // follows from the argument. The inner lambda refers to the argument by reference and relies on
  // ErrorTail running it before returning.
  return [procedure, body](A a) { Platform::ErrorTail(procedure, [&] { body(a); }); };
}

// The chart's and the popups' waypoint operations.
void InstallChartCommands() {
  ChartObjects::Hooks& o = ChartObjects::H();
  o.CancelNewWaypoint = Command("CancelNewWaypoint", CancelNewWaypoint);
  // The cursor record is passed on by reference; Command1 with the plain record type would copy it
  // at each call.
  o.MoveWaypointWithMouse = [](const CursorRecord& c) {
    Platform::ErrorTail("MoveWaypointWithMouse", [&] { MoveWaypointWithMouse(c); });
  };
  o.PlaceWaypointAtClick = [](const CursorRecord& c) {
    Platform::ErrorTail("PlaceWaypointAtClick", [&] { PlaceWaypointAtClick(c); });
  };
  o.CancelMoveWaypoint = Command("CancelMoveWaypoint", CancelMoveWaypoint);
  // Selecting, the active test and the hit test below have no error tail here, so an error that
  // leaves them goes on to the hook's caller.
  o.SetSelectedWaypoint = [](int16_t index) { SetSelectedWaypoint(index); };
  o.IsSelectedWaypointActive = [] { return IsSelectedWaypointActive(); };
  o.StartMoveWaypoint = Command("StartMoveWaypoint", StartMoveWaypoint);
  o.EditWaypoint = Command("EditWaypoint", EditWaypoint);
  o.ActivateWaypoint = Command("ActivateWaypoint", ActivateWaypoint);
  // InstallChartLinks puts the same deactivation into two more tables, there without an error
  // tail; an error that leaves it is stopped only on this path.
  o.DeactivateWaypoint = Command1<int16_t>("DeactivateWaypoint", DeactivateWaypoint);
  o.ZoomToWaypoint = Command1<int16_t>("ZoomToWaypoint", ZoomToWaypoint);
  o.DeleteWaypoint = Command1<int16_t>("DeleteWaypoint", DeleteWaypoint);
  o.SetWaypointAttachment = Command("SetWaypointAttachment", SetWaypointAttachment);
  o.ViewWaypointAttachment = Command("ViewWaypointAttachment", ViewWaypointAttachment);
  o.CentreOnWaypoint = Command("CentreOnWaypoint", CentreOnWaypoint);
  // The pick record is the caller's own, taken by non-const reference so that the hit test can
  // write into it.
  o.HitTestWaypoints = [](Selection::PickRecord& pick) { HitTestWaypoints(pick); };

  MainWindowLinks::H().AddWaypointByMouse = Command("AddWaypointByMouse", AddWaypointByMouse);
  MenuServices::H().AddWaypointByKeyboardOrGPS = Command1<int16_t>("AddWaypointByKeyboardOrGPS", AddWaypointByKeyboardOrGPS);
}

// The drawing, the printout, the vessel's release of its target and the
// flash of the active icon.
void InstallChartLinks() {
  WaypointServices::H().DrawWayPoints = [](OravelDc* dc) { DrawWayPoints(dc); };
  ChartPrintServices::H().PrintChartWaypoints = [] { PrintChartWaypoints(); };
  VesselHooks::H().DeactivateWaypoint = [](int16_t& noRedraw) { DeactivateWaypoint(noRedraw); };
  Vessel::CH().ToggleActiveWaypointFlash = ToggleActiveWaypointFlash;
  Comm::DH().GetActiveWaypointKind = [] { return Vessel::GetActiveWaypointKind(); };
  Hooks& h = H();
  h.ProjectWaypoints = ProjectWaypoints;
  h.DeactivateWaypoint = [](int16_t noRedraw) { DeactivateWaypoint(noRedraw); };
}

// The list window (made at start-up, opened from the menu) and the listing.
void InstallListWindow() {
  Hooks& h = H();
  h.CreateWaypointList = InitWaypointList;
  h.FillWaypointList = FillWaypointList;
  h.SelectListRowAbove = SelectWaypointRowAbove;
  h.MoveWaypointListWindow = MoveWaypointListWindow;
  MenuServices::H().ViewWaypointDB = Command("ViewWaypointDB", ViewWaypointDB);
  // Written out because Command would drop the return value. The result is assigned only once the
  // listing has returned, so if it raises an error and ErrorTail comes back, the hook gives 0.
  ChartPrintJob::H().PrintWaypointDBListing = [] {
    int16_t result = 0;
    Platform::ErrorTail("PrintWaypointDBListing", [&] { result = PrintWaypointDBListing(); });
    return result;
  };
}

// The report printout's waypoint pictures come from the same icon art.
void InstallIconArt() {
  // Covers exactly the icons the picker offers, up to kLastPickableIcon; the man-overboard mark's
  // icon 36 gets no printout picture here.
  for (int i = 0; i <= 35; ++i) Printout::SetWaypointIcon(i, IconArt::WaypointIconOnWhite(i));
}

}  // namespace

// Has to run before the program calls these hooks. Apart from the icon pictures, which are handed
// over at once, it only stores functions: opening a database or loading the dialog waits until a
// hook is called.
void Install() {
  MainModules::Hooks& m = MainModules::H();
  m.InitWayPointData = InitWayPointData;
  m.OpenWaypointDBByName = OpenWaypointDBByName;
  m.SaveWaypointDB = SaveWaypointDB;
  m.InitWaypointIconNames = InitWaypointIconNames;
  m.ProjectWaypoints = ProjectWaypoints;
  // Despite the hook's name, what it loads here is the point properties dialog, which then stays
  // loaded and hidden.
  m.LoadCommsForms = LoadWayPointForm;

  MenuServices::Hooks& menu = MenuServices::H();
  menu.CreateNewWaypointDB = Command("CreateNewWaypointDB", CreateNewWaypointDB);
  menu.OpenExistingWaypointDB = Command("OpenExistingWaypointDB", [] { OpenExistingWaypointDB(); });
  menu.CloseWaypointDB = [](bool discard) { Platform::ErrorTail("CloseWaypointDB", [discard] { CloseWaypointDB(discard); }); };
  menu.DeleteWaypointDB = Command("DeleteWaypointDB", DeleteWaypointDB);
  menu.ExportWaypointDB = Command("ExportWaypointDB", ExportWaypointDB);
  menu.ImportWaypointDB = Command("ImportWaypointDB", ImportWaypointDB);
  // The choice starts out empty and stays so if the selection raises an error, so the caller must
  // test for a value before using it.
  menu.SelectGDDFile = [] {
    std::optional<std::string> chosen;
    Platform::ErrorTail("SelectGDDFile", [&] { chosen = DBCatalogue::SelectGDDFile(); });
    return chosen;
  };

  ChartObjects::H().GetWaypointDBName = GetWaypointDBName;
  // These four calls fill different hooks, so their order among themselves does not matter.
  InstallChartCommands();
  InstallChartLinks();
  InstallIconArt();
  InstallListWindow();
}

}  // namespace Waypoints
