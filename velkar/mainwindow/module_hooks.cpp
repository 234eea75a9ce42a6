#include "velkar/mainwindow/module_hooks.h"

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor_panel.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/tool_tip.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/navlines/dividers.h"
#include "velkar/navlines/line_support.h"
#include "velkar/navlines/vectors.h"

namespace MainModules {

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

void Reset() { H() = Hooks{}; }

void InstallExisting() {
  Hooks& h = H();
  h.SaveSystemPalette = [] { Oravel::SaveSystemPalette(); };
  h.RestoreSystemPalette = [] { Oravel::RestoreSystemPalette(); };
  h.ReadBoatOutline = [](const std::string& folder, const std::string& name) {
    Oravel::ReadBoatOutline(folder, name);
  };
  h.CloseChart = [] {
    if (Chart::IsNoChart()) return;
    Oravel::CloseChart();
    Chart::Reset();
  };
  h.LoadDisplayOptions = [] { ChartDisplay::LoadDisplayOptions(); };
  h.LoadUnits = [] { Units::LoadUnits(); };
  h.InitZoomToChartList = [] { Zooming::InitZoomToChartList(); };
  h.SetChartPalette = [](int16_t palette) { ChartDisplay::SetChartPalette(palette); };
  h.ChartSelectFromLL = [](const GeoPosition& position) {
    std::vector<std::string> list;
    ChartCat::ChartSelectFromLL(position, list);
    // Entry 0 is the list's heading; the charts follow it.
    if (!list.empty()) list.erase(list.begin());
    return list;
  };
  h.NewChart = [](const std::string& number) { Chart::NewChart(number); };
  // The data console, the tooltip box and the toolbars live on the main
  // window: their set-up creates it, hidden, when it does not exist yet.
  h.InitConsole = [] {
    QuorvelMain::EnsureMainWindow();
    Console::InitConsole();
  };
  h.GetConsoleWidth = [] { return static_cast<int>(Console::GetConsoleWidth()); };
  h.GetConsolePage = [] { return static_cast<int>(Console::S().CurrentPage); };
  h.SetConsolePage = [](int page) { Console::S().CurrentPage = static_cast<int16_t>(page); };
  h.ArrangeConsole = [](int top) { Console::ArrangeConsole(static_cast<int16_t>(top)); };
  h.ToggleConsole = [] {
    QuorvelMain::EnsureMainWindow();
    Console::ToggleConsole();
  };
  h.InitToolTips = [] {
    QuorvelMain::EnsureMainWindow();
    ToolTips::InitToolTips();
  };
  h.CreateToolbars = [] {
    QuorvelMain::EnsureMainWindow();
    Toolbars::CreateToolbars();
  };
  // The toolbar buttons whose commands exist; the others wait for their
  // subsystems, as the same menu items do.
  auto& t = MainWindowLinks::H();
  t.ShowChartManager = [] {
    if (const auto& show = H().ShowChartManager) show();
  };
  t.ShowHiResChart = [] { ChartDisplay::ShowHiResChart(); };
  t.ShowLoResChart = [] { Chart::ShowLoResChart(); };
  t.PixelZoomIn = [] { Chart::PixelZoomIn(); };
  t.PixelZoomOut = [] { Chart::PixelZoomOut(); };
  t.ShowChartNotes = [] { ChartNotes::ShowChartNotes(); };
  t.SelectPlan = [] { Chart::SelectPlan(); };
  t.StartDividers = [] { Dividers::StartDividers(); };
  t.AddVector = [] { Vectors::AddVector(); };
  t.SetChartPalette = [](int16_t palette) { ChartDisplay::SetChartPalette(palette); };
  t.GetPaletteIndex = [] { return ChartDisplay::GetPaletteIndex(); };
  t.RunOtherProg = [](int16_t index) { QuorvelMain::RunOtherProg(index); };
  // Range/bearing lines and dividers: drawn and printed with the chart, and
  // Escape during a drag puts the dragged end back.
  NavLines::InstallNavLineHooks();
  ChartObjects::H().CancelVector = [] { Vectors::CancelVector(); };
  ChartObjects::H().CancelDivider = [] { Dividers::CancelDivider(); };
}

}  // namespace MainModules
