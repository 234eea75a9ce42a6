/*
 * Connects the chart, menu and console hooks to the functions that carry them out, mostly through
 * small lambdas that adapt arguments and results. Install fills the hook tables of several modules
 * by plain assignment, so a second run replaces the same entries. Separately, one table lists
 * hooks still waiting for a subsystem; InstallNotAvailable walks it after Install and runs the
 * answer function of each entry that has one. Temporary entries join that same table and leave it
 * when their object is destroyed.
 */
#include "velkar/app/command_links.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "velkar/chartdisplay/chart_info.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor_panel.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/main_layout.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/chart_print_job.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_options.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/tool_tip.h"
#include "velkar/navlines/dividers.h"
#include "velkar/navlines/vectors.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_bearings.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/ports/frm_port_settings.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/vessel/vessel_update.h"

namespace CommandLinks {

namespace {

// True is -1, as in Visual Basic, where all bits are set and a bitwise Not gives 0; Not 1 would
// give -2, which still counts as true.
int16_t VbFlag(bool value) { return value ? int16_t{-1} : int16_t{0}; }

// Runs a hit test of the navigation lines on the pick and copies its hits
// into the pick's lists.
void HitTestLines(Selection::PickRecord& pick, void (*test)(SelectionRecord&)) {
  // The test works on a fresh record holding only the button, plan and pixel, so hits already in
  // the pick do not reach it. Its results are then appended and its kinds merged with Or, which
  // lets the vector and divider tests run on one pick without losing each other's hits.
  SelectionRecord s;
  s.button = pick.Button;
  s.plan = pick.Cursor.plan;
  s.pixel = pick.Cursor.pixel;
  test(s);
  for (const SelectionHit& hit : s.dividerHits) pick.DividerHits.push_back({hit.index, hit.part});
  for (const SelectionHit& hit : s.vectorHits) pick.VectorHits.push_back({hit.index, hit.part});
  // Or on two int16_t values yields an int, hence the cast back.
  pick.Kinds = static_cast<int16_t>(pick.Kinds | s.kindsFound);
}

// The lines reach three tables: the chart's mouse and popup commands, the main window's projection
// calls, and the vessel's hook for clearing the vectors.
void InstallNavLines() {
  auto& o = ChartObjects::H();
  o.TrackVectorEnd = [](const CursorRecord& c) { Vectors::TrackVectorEnd(c); };
  o.DropVectorEnd = [](const CursorRecord& c) { Vectors::DropVectorEnd(c); };
  o.SelectVector = [](int16_t line) { Vectors::SelectVector(line); };
  o.IsVectorLabelOn = [] { return VbFlag(Vectors::IsVectorLabelOn()); };
  o.DeleteVector = [] { Vectors::DeleteVector(); };
  o.ToggleVectorLabel = [] { Vectors::ToggleVectorLabel(); };
  o.HitTestVectors = [](Selection::PickRecord& p) { HitTestLines(p, &Vectors::HitTestVectors); };
  o.PlaceDividerPoint = [](const CursorRecord& c) { Dividers::PlaceDividerPoint(c); };
  o.TrackDividerEnd = [](const CursorRecord& c) { Dividers::TrackDividerEnd(c); };
  o.DropDividerEnd = [](const CursorRecord& c) { Dividers::DropDividerEnd(c); };
  o.SelectDivider = [](int16_t divider, int16_t part) { Dividers::SelectDivider(divider, part); };
  o.IsDividerGC = [] { return VbFlag(Dividers::IsDividerGC()); };
  o.IsDividerLabelOn = [] { return VbFlag(Dividers::IsDividerLabelOn()); };
  o.DeleteDivider = [] { Dividers::DeleteDivider(); };
  o.ReverseDivider = [] { Dividers::ReverseDivider(); };
  o.ToggleDividerGC = [] { Dividers::ToggleDividerGC(); };
  o.ToggleDividerLabel = [] { Dividers::ToggleDividerLabel(); };
  o.HitTestDividers = [](Selection::PickRecord& p) { HitTestLines(p, &Dividers::HitTestDividers); };

  auto& m = MainModules::H();
  m.ProjectVectors = [] { Vectors::ProjectVectors(); };
  m.ProjectDividers = [] { Dividers::ProjectDividers(); };
  VesselHooks::H().ClearVectors = [] { Vectors::ClearVectors(); };
}

void InstallChartPopup() {
  auto& o = ChartObjects::H();
  // Only the geographic position is passed on. The other ChartInfo commands receive no position
  // from here, so the popup point has to be set before they run; ZoomToChart brings its own.
  o.SetChartPopupPoint = [](const CursorRecord& c) { ChartInfo::SetChartPopupPoint(c.wgs84); };
  o.ShowChartInfo = [] { ChartInfo::ShowChartInfo(); };
  o.ShowMagVarAtPoint = [] { ChartInfo::ShowMagVarAtPoint(); };
  o.ShowTidalStreamAtPoint = [] { ChartInfo::ShowTidalStreamAtPoint(); };
  o.ZoomToChartAtPoint = [] { ChartInfo::ZoomToChartAtPoint(); };
  o.ZoomToChart = [](const PositionRecord& position) { Zooming::ZoomToChart(position); };
  o.ChartScaleIn = [] { ChartInfo::ChartScaleIn(); };
  o.ChartScaleOut = [] { ChartInfo::ChartScaleOut(); };
  o.ShowCourseToSteer = [] { Vessel::ShowCourseToSteer(); };
}

void InstallRunMenu() { MainModules::H().EnableRunMenu = [] { ChartDisplay::EnableRunMenu(); }; }

void InstallConsole() {
  ChartObjects::H().ShowConsoleOptions = [] { Console::ShowConsoleOptions(); };
  auto& l = MainWindowLinks::H();
  // The list goes through by reference, so changes the form makes to the boxes reach the caller.
  l.ShowConsoleOptionsForm = [](std::vector<MainWindowLinks::ConsoleCheckBox>& boxes) {
    return ShowConsoleOptionsForm(boxes);
  };
  // The point handed in is ignored; the popup is opened by its kind alone.
  l.OpenConsoleMenu = [](QPoint) { FrmPopups::Get().Open(FrmPopups::kConsole); };
}

// The zoom rectangle, the chart tooltips, the full-resolution view at a
// position, and the vessel's bearing unit and autoscroll time as the chart
// display and the options dialog take them.
void InstallDisplayLinks() {
  auto& o = ChartObjects::H();
  // Each mouse event over the chart fills the cursor panel; where the panel
  // is left alone (mode 1, a failure) the event still gets the pointer's record.
  o.ShowCursorPosition = [] {
    const CursorRecord shown = ChartDisplay::ShowCursorPosition();
    // All five values must be zero to count as nothing done. A pointer at pixel (0, 0) with a plan
    // of 3 is still a real record and is returned as it is.
    const bool nothingDone = shown.plan == 0 && shown.wgs84.lat == 0 && shown.wgs84.lon == 0 &&
                             shown.pixel.x == 0 && shown.pixel.y == 0;
    return nothingDone ? GenFuncs::GetCursorLatLong() : shown;
  };
  o.IsZoomRectShown = [] { return ChartDisplay::IsZoomRectShown(); };
  o.ShowZoomRect = [](const CursorRecord& c) { ChartDisplay::ShowZoomRect(c); };
  o.ShowToolTip = [](int16_t kind) { ToolTips::ShowToolTip(kind); };
  PositionServices::H().ShowHiResAtPosition = [](const PositionRecord& r) { Chart::ShowHiResAtPosition(r); };
  auto& v = VesselOptionServices::H();
  v.FormatVesselBearing = [](int16_t, float bearing) { return Vessel::FormatVesselBearing(bearing); };
  // Here the blanks go before the unit ("045 \xB0M RL" in the cursor panel).
  v.VesselBearingUnit = [](int16_t count) {
    // A count of 2 gives two blanks and then the unit. A negative count is raised to 0 first,
    // since -1 cast to size_t would ask for an enormous string.
    return std::string(static_cast<std::size_t>(std::max<int16_t>(count, 0)), ' ') + Vessel::VesselBearingUnit(0);
  };
  v.SetVesselAngleUnit = [](int16_t unit) { Vessel::SetVesselAngleUnit(unit); };
  v.GetAutoscrollTime = [] { return Vessel::GetAutoscrollTime(); };
  v.SetAutoscrollTime = [](float minutes) { Vessel::SetAutoscrollTime(minutes); };
}

}  // namespace

void Install() {
  InstallNavLines();
  InstallChartPopup();
  InstallConsole();
  InstallDisplayLinks();
  InstallRunMenu();
}

std::string NotAvailableText(const std::string& subsystem) { return subsystem + ": not available yet"; }

namespace {

std::vector<WaitingHook>& Table() {
  // Every hook of the start-up is filled; an entry stands here only while
  // a subsystem is being built (the wiring test says which).
  static std::vector<WaitingHook> table;
  // Returned by reference, so every function here works on the one table and sees entries added
  // later.
  return table;
}

}  // namespace

// Do not keep iterators or element references across the making of a TemporaryWaitingHook: its
// push_back can move the entries.
const std::vector<WaitingHook>& WaitingHooks() { return Table(); }

// Keeps the pointer to the hook's name, not a copy of the text, so the name must outlive this
// object.
TemporaryWaitingHook::TemporaryWaitingHook(const WaitingHook& hook) : m_hook(hook.hook) { Table().push_back(hook); }

TemporaryWaitingHook::~TemporaryWaitingHook() {
  std::vector<WaitingHook>& table = Table();
  // Searches from the end and compares addresses, not text, so of several entries sharing a name
  // pointer the newest goes first.
  for (auto w = table.rbegin(); w != table.rend(); ++w)
    if (w->hook == m_hook) {
      // A reverse iterator's base lies one element further on, so the step to next is needed to
      // name the entry itself. With three entries and w on the last, w.base() is end() and
      // next(w).base() is index 2. The erase invalidates w, so the loop must stop.
      table.erase(std::next(w).base());
      break;
    }
}

void InstallNotAvailable() {
  // Entries without an answer function are passed over, and their hooks stay empty.
  for (const WaitingHook& w : WaitingHooks())
    if (w.answerNotAvailable) w.answerNotAvailable();
}

}  // namespace CommandLinks
