// The boundary database's place in the program: the start-up's folder, the
// shut-down save, the re-projection after another chart is opened, and the
// Boundaries menu's database commands.
#include "platform/errors.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/vessel/vessel_update.h"
#include "velkar/waypoints/boundary_alarm.h"
#include "velkar/waypoints/boundary_chart.h"
#include "velkar/waypoints/boundary_draw.h"
#include "velkar/waypoints/boundary_windows.h"
#include "velkar/waypoints/boundary_db.h"

namespace Boundaries {

namespace {

// Ties a procedure's name to its body, so that whoever calls the hook goes through ErrorTail
// without having to know the name.
template <class F>
std::function<void()> Command(const char* procedure, F body) {
  // The body is copied because the hook outlives this call. The name is kept as a bare pointer, so
  // pass a string literal or something else that lives as long as the hook.
  return [procedure, body] { Platform::ErrorTail(procedure, body); };
}

template <class F>
ChartObjects::CursorAction CursorCommand(const char* procedure, F body) {
  // The inner lambda borrows the cursor record and the body by reference, so it is valid only
  // until this call returns and must not be stored for later.
  return [procedure, body](const CursorRecord& c) { Platform::ErrorTail(procedure, [&] { body(c); }); };
}

// The chart's and the popups' boundary operations.
void InstallChartCommands() {
  ChartObjects::Hooks& o = ChartObjects::H();
  o.FinishNewBoundary = Command("FinishNewBoundary", FinishNewBoundary);
  o.CancelNewBoundary = Command("CancelNewBoundary", CancelNewBoundary);
  o.EndBoundaryEntry = Command("EndBoundaryEntry", EndBoundaryEntry);
  o.AddBoundaryMark = CursorCommand("AddBoundaryMark", AddBoundaryMark);
  o.MoveBoundaryMarkWithMouse = CursorCommand("MoveBoundaryMarkWithMouse", MoveBoundaryMarkWithMouse);
  o.DropBoundaryMark = CursorCommand("DropBoundaryMark", DropBoundaryMark);
  o.CancelMoveBoundaryMark = Command("CancelMoveBoundaryMark", CancelMoveBoundaryMark);
  o.SetSelectedBoundaryMark = [](int16_t boundary, int16_t mark) { SetSelectedBoundaryMark(boundary, mark); };
  o.StartMoveBoundaryMark = Command("StartMoveBoundaryMark", StartMoveBoundaryMark);
  o.SetBoundaryPopupPosition = [](const GeoPosition& wgs84) { SetBoundaryPopupPosition(wgs84); };
  o.DeleteBoundary = [](int16_t fromList) {
    Platform::ErrorTail("DeleteBoundary", [fromList] { DeleteBoundary(fromList); });
  };
  o.InsertBoundaryMark = Command("InsertBoundaryMark", InsertBoundaryMark);
  o.EditBoundaryMarkProperties = Command("EditBoundaryMarkProperties", EditBoundaryMarkProperties);
  // The hook's signature carries a number that ZoomToBoundaryMark does not take, so the lambda
  // drops it.
  o.ZoomToBoundaryMark = [](int16_t) { Platform::ErrorTail("ZoomToBoundaryMark", ZoomToBoundaryMark); };
  o.DeleteBoundaryMark = Command("DeleteBoundaryMark", DeleteBoundaryMark);
  o.CentreOnBoundary = Command("CentreOnBoundary", CentreOnBoundary);
  o.HitTestBoundaryMarks = [](Selection::PickRecord& pick) { HitTestBoundaryMarks(pick); };
  o.HitTestBoundaryLines = [](Selection::PickRecord& pick) { HitTestBoundaryEdges(pick); };

  o.EditBoundaryProperties = Command("EditBoundaryProperties", EditBoundaryProperties);
  // These last two belong to other hook tables, the main window's links and the waypoint services,
  // not to the chart objects' table filled above.
  MainWindowLinks::H().CreateNewBoundary = Command("CreateNewBoundary", CreateNewBoundary);
  WaypointServices::H().GetLastNewBoundaryMark = [] { return GetLastNewBoundaryMark(); };
}

// The redraw, the printout's overlay list and step 7 of the vessel update.
void InstallChartLinks() {
  // DrawBoundaries has two overloads. The lambda's parameter picks the one taking an OravelDc
  // pointer, where the bare name would be ambiguous.
  WaypointServices::H().DrawBoundaries = [](OravelDc* dc) { DrawBoundaries(dc); };
  ChartPrintServices::H().PrintChartBoundaries = [] { PrintChartBoundaries(); };
  VesselUpdate::H().CheckBoundaries = [](const PositionRecord& position, const Vessel::PredictorRecord& predictor) {
    CheckBoundaries(position, predictor);
  };
}

}  // namespace

// Fills the hook tables by plain assignment, so a hook set earlier is replaced and a second call
// puts the same functions back.
void Install() {
  MainModules::Hooks& m = MainModules::H();
  m.InitBoundaries = Command("InitBoundaries", InitBoundaries);
  // This hook and the next are installed without Command, so whatever they throw passes to the
  // code that calls the hook.
  m.SaveBoundaryDB = SaveBoundaryDB;
  m.ProjectBoundaryMarks = ProjectBoundaryMarks;

  MenuServices::Hooks& menu = MenuServices::H();
  menu.GetBoundaryDBName = GetBoundaryDBName;
  menu.CreateNewBoundaryDB = Command("CreateNewBoundaryDB", CreateNewBoundaryDB);
  // The lambda makes the call without arguments and drops any result, which gives Command a body
  // it can run as it stands.
  menu.OpenExistingBoundaryDB = Command("OpenExistingBoundaryDB", [] { OpenExistingBoundaryDB(); });
  menu.CloseBoundaryDB = [](bool discard) {
    Platform::ErrorTail("CloseBoundaryDB", [discard] { CloseBoundaryDB(discard); });
  };
  menu.DeleteBoundaryDB = Command("DeleteBoundaryDB", DeleteBoundaryDB);
  menu.ExportBoundaryDB = Command("ExportBoundaryDB", ExportBoundaryDB);
  menu.ImportBoundaryDB = Command("ImportBoundaryDB", ImportBoundaryDB);
  menu.ViewBoundaryDB = Command("ViewBoundaryDB", ViewBoundaryDB);
  InstallChartCommands();
  InstallChartLinks();

  // The boundary code's own table, pointing at the list window's functions. EditBoundaryProperties
  // goes in bare here, while the chart's hook of the same name is wrapped in Command.
  Hooks& h = H();
  h.InitBoundaryLists = InitBoundaryLists;
  h.FillBoundaryList = FillBoundaryList;
  h.EditBoundaryProperties = EditBoundaryProperties;
  // The row above is taken in the list of boundaries, not in the list of marks.
  h.SelectListRowAbove = SelectBoundaryRowAbove;
}

}  // namespace Boundaries
