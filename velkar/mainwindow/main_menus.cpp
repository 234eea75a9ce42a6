/*
 * Keeps the menu bar as plain data: fixed lists of entries, and beside them a map of changeable
 * item states keyed by array name and index. Opening a top menu goes through OpenMenu, which
 * applies the rule bits of its table row. A click goes through ItemClick and Dispatch to the
 * array's handler, which starts the work through hooks or direct calls into other modules. The
 * setters share Update, which tells the one observer when an item really changed. The data is
 * process-wide and built on first use, so hooks and observer can be put in before any menu is
 * shown.
 */
#include "velkar/mainwindow/main_menus.h"

#include <map>
#include <utility>

#include "platform/errors.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_info.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor_panel.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/win_help.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/chart_print_job.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/navcalc/tides.h"
#include "velkar/navlines/dividers.h"
#include "velkar/navlines/vectors.h"

namespace MenuServices {

// The one set of hooks, made on the first call, so code that runs during static initialisation can
// fill it too. It is handed out by reference: callers assign their functions straight into it.
Hooks& H() {
  static Hooks hooks;
  return hooks;
}

// Assigns a fresh set over the old one instead of replacing the object, so references from H()
// stay valid and see the emptied hooks.
void Reset() { H() = Hooks{}; }

}  // namespace MenuServices

namespace MainMenus {
namespace {

using MainModules::Ask;
using MainModules::Call;

// ---- the menu tree

const std::vector<TopMenu>& TopTable() {
  // The third column is a key into Lists() and has to match it exactly; a wrong name would give an
  // empty menu. The first column is compared letter by letter in OpenMenu, so the small "m" in
  // "MHelpmain" counts. The last column is a sum of bits: MViewMain holds 1 | 4 = 5, a mouse mode
  // reset plus the chart rules.
  static const std::vector<TopMenu> table = {
      {"MChartMain", "&Chart", "MChart", kMouseModeReset},
      {"MVesselMain", "Ve&ssel", "MVessel", kMouseModeReset | kGpsRules},
      {"MViewMain", "&View", "MView", kMouseModeReset | kChartRules},
      {"MGeneralMain", "&General", "MGeneral", kMouseModeReset | kChartRules},
      {"MWayPtsMain", "&WayPoints", "MWayPts", kMouseModeReset | kWaypointRules},
      {"MRoutesMain", "&Routes", "MRoutes", kMouseModeReset | kRouteRules},
      {"MBoundariesMain", "&Boundaries", "MBoundaries", kMouseModeReset | kBoundaryRules},
      {"MLogsMain", "&Logs", "MLogs", kMouseModeReset},
      {"MTidesMain", "&Tides", "MTides", kNoRule},
      {"MOverlayMain", "&Overlays", "MAutoCAD", kNoRule},
      {"MToolsMain", "Tools", "MTools", kNoRule},
      {"MHelpmain", "&Help", "MHelp", kNoRule},
  };
  return table;
}

// One line of an item array without the array's name, which ArrayEntries adds. The default for
// submenu lets a plain command be written with two values.
struct Row {
  int16_t index;
  const char* caption;
  const char* submenu = "";
};

// The items of one array, as a list of entries.
std::vector<MenuEntry> ArrayEntries(const char* array, std::initializer_list<Row> rows) {
  // The index is an item's identity, not its place in the list. MChart has the indices 0, 1, 4, 5
  // and 8, so "E&xit" is the fifth entry yet is addressed as 8 by the handlers and setters.
  // Entries can be moved in the list, but a changed index has to be changed in those places as
  // well.
  std::vector<MenuEntry> entries;
  for (const Row& r : rows) entries.push_back({array, r.index, r.caption, r.submenu});
  return entries;
}

// The layout shared by the Routes and Boundaries menus. ApplyDatabaseRules (4, 5 and 12) and
// DatabaseClick rely on these index numbers, so the three have to be changed together.
std::vector<MenuEntry> DatabaseEntries(const char* array, const char* createCaption) {
  return ArrayEntries(array, {{0, "&View Current Database"},
                              {1, "-"},
                              {2, "&New Database"},
                              {3, "&Open Database"},
                              {4, "&Save Database"},
                              {5, "&Close Database"},
                              {6, "-"},
                              {7, "&Delete Database"},
                              {8, "-"},
                              {9, "&Export Database to Disk"},
                              {10, "&Import Database from Disk"},
                              {11, "-"},
                              {12, createCaption}});
}

// The layout shared by the Seafish and Tervik submenus. OverlayFileClick acts on 0, 1, 3 and 4,
// and the display hooks in InstallHooks read the check mark of index 3.
std::vector<MenuEntry> OverlayFileEntries(const char* array) {
  return ArrayEntries(array, {{0, "&Select Directory"},
                              {1, "&Zoom to File"},
                              {2, "-"},
                              {3, "&Display"},
                              {4, "&Bold Lines"}});
}

using ListTable = std::map<std::string, std::vector<MenuEntry>>;

// Each key is the name by which a top menu's contents or an entry's submenu finds its list.
// Separators are ordinary entries with an index and a state of their own, which is what lets
// SetMenuVisible hide the one at MVessel 4 or MTools 1.
ListTable BuildLists() {
  ListTable t;
  t["MChart"] = ArrayEntries("MChart", {{0, "Chart &Manager"},
                                        {1, "-"},
                                        {4, "&Print", "MChart_Print"},
                                        {5, "-"},
                                        {8, "E&xit"}});
  // The clicks of this array are handled by ChartPrintJob and not by a handler here, so its
  // indices are shared with that module.
  t["MChart_Print"] = ArrayEntries("MChart_Print", {{0, "&Setup Printer"},
                                                    {1, "-"},
                                                    {2, "&Log"},
                                                    {3, "&Waypoint"},
                                                    {4, "&Routes (From/To)"},
                                                    {5, "Routes (&Descriptions)"},
                                                    {6, "-"},
                                                    {7, "&Visible Chart"},
                                                    {8, "&Complete Chart"},
                                                    {9, "&Tile Complete Chart"},
                                                    {10, "-"},
                                                    {11, "Save Chart as &Bitmap"}});
  t["MVessel"] = ArrayEntries("MVessel", {{0, "Vessel &Properties"},
                                          {1, "&Centre on Vessel"},
                                          {2, "&Auto-Scroll"},
                                          {3, "Course to &Steer"},
                                          {4, "-"},
                                          {5, "&GPS ", "MGPS"},
                                          {6, "&DDE", "mnuDDE"}});
  t["MGPS"] = ArrayEntries("MGPS", {{0, "GPS Mode &On"},
                                    {1, "GPS Mode O&ff"},
                                    {2, "-"},
                                    {3, "&GPS Settings"},
                                    {4, "G&yro Settings"},
                                    {5, "&AIS Settings"},
                                    {6, "A&RPA Settings"},
                                    {7, "Auto&pilot Settings"},
                                    {8, "-"},
                                    {9, "Satellite &Info"}});
  t["mnuDDE"] = ArrayEntries("mnuDDE", {{0, "&Online"},
                                        {1, "-"},
                                        {2, "Find Target..."},
                                        {3, "-"},
                                        {4, "Options..."}});
  t["MView"] = ArrayEntries("MView", {{0, "Chart &Details"},
                                      {1, "&Hi Res Chart"},
                                      {2, "&Lo Res Chart"},
                                      {3, "&Notes"},
                                      {4, "&Plans"},
                                      {5, "-"},
                                      {6, "Pa&lette", "MPalette"},
                                      {7, "&Toolbar", "MToolbar"},
                                      {8, "&Console"},
                                      {9, "&Labels", "MLabels"},
                                      {10, "Route &Icons", "MRtIcons"}});
  t["MPalette"] = ArrayEntries("MPalette", {{0, "&Day"}, {1, "&Twilight"}, {2, "&Night"}});
  t["MToolbar"] = ArrayEntries("MToolbar", {{0, "&View Toolbar"}, {1, "&Nav Toolbar"}});
  t["MLabels"] = ArrayEntries("MLabels", {{0, "&Default"}, {1, "&Force On"}, {2, "Force &Off"}});
  t["MRtIcons"] = ArrayEntries("MRtIcons", {{0, "&Default"}, {1, "Force &Off"}});
  t["MGeneral"] = ArrayEntries("MGeneral", {{0, "Program &Options"},
                                            {1, "&Console Options"},
                                            {2, "-"},
                                            {3, "&RBL"},
                                            {4, "&Dividers"},
                                            {5, "-"}});
  // Added by hand because ArrayEntries would stamp "MGeneral" on it. The entry is a single control
  // with its own name and index -1, and it is from that pair that its state key is made.
  t["MGeneral"].push_back({"MRunMain", -1, "&Run", "MRun"});
  t["MRun"] = ArrayEntries("MRun", {{0, "&Marivex"}});
  t["MWayPts"] = ArrayEntries("MWayPts", {{0, "&View Current Database"},
                                          {1, "-"},
                                          {2, "&New Database"},
                                          {3, "&Open Database"},
                                          {4, "&Save Database"},
                                          {5, "&Close Database"},
                                          {6, "-"},
                                          {7, "&Delete Database"},
                                          {8, "-"},
                                          {9, "&Add Way Point", "MWayPtsAdd"},
                                          {10, "-"},
                                          {11, "Export Database to &GPS"},
                                          {12, "&Export Database to Disk"},
                                          {13, "&Import Database from Disk"}});
  t["MWayPtsAdd"] = ArrayEntries("MWayPtsAdd", {{0, "By &Mouse"}, {1, "By &Keyboard"}, {2, "By &GPS"}});
  t["MRoutes"] = DatabaseEntries("MRoutes", "Create New &Route");
  t["MBoundaries"] = DatabaseEntries("MBoundaries", "Create New &Boundary");
  t["MLogs"] = ArrayEntries("MLogs", {{0, "&View Current Log"},
                                      {1, "-"},
                                      {2, "&New Log"},
                                      {3, "&Open Log"},
                                      {4, "-"},
                                      {5, "New Log &Entry"}});
  t["MTides"] = ArrayEntries("MTides", {{0, "&Options"}, {1, "&Install Tidal Data"}, {2, "&View Tides"}});
  t["MAutoCAD"] = ArrayEntries("MAutoCAD", {{0, "&AutoCAD DXF"}});
  t["MTools"] = ArrayEntries("MTools", {{0, "&Coast Data", "MCoast"}, {1, "-"}});
  // Single controls again: SetMenuVisible shows and hides them under the keys ("mnuSeafishMain",
  // -1) and ("mnuTervikMain", -1).
  t["MTools"].push_back({"mnuSeafishMain", -1, "Sea&fish", "mnuSeafishSetup"});
  t["MTools"].push_back({"mnuTervikMain", -1, "&Tervik Demonstration", "mnuTervikSetup"});
  t["MCoast"] = ArrayEntries("MCoast", {{0, "&Display"}, {1, "&Setup..."}});
  t["mnuSeafishSetup"] = OverlayFileEntries("mnuSeafishSetup");
  t["mnuTervikSetup"] = OverlayFileEntries("mnuTervikSetup");
  t["MHelp"] = ArrayEntries("MHelp", {{0, "&Contents"},
                                      {1, "&Search"},
                                      {2, "&Help using help"},
                                      {3, "-"},
                                      {4, "&About"}});
  return t;
}

// Built once and not changed afterwards, so the references that Contents gives out stay good while
// the program runs. Captions that change at run time live in the item states, not here.
const ListTable& Lists() {
  static const ListTable lists = BuildLists();
  return lists;
}

// ---- item states

using Key = std::pair<std::string, int16_t>;

// What changes at run time: the item states and the one observer. Reset puts both back.
struct ModuleState {
  std::map<Key, ItemState> items;
  Observer observer;
};

// Builds the start state from the lists, so an entry added there gets a state without further
// work. Top menus are not entries of any list and therefore have no state.
std::map<Key, ItemState> FirstStates() {
  std::map<Key, ItemState> items;
  // The key comes from the entry and not from the list's name: the Run entry stands in the list
  // "MGeneral" but is stored under ("MRunMain", -1).
  for (const auto& [name, entries] : Lists())
    for (const MenuEntry& e : entries) items[{e.array, e.index}].caption = e.caption;
  // The square brackets would create an item for a key that is not in the lists, so the pairs set
  // below have to name existing entries.
  auto set = [&](const char* array, int16_t index, auto&& change) { change(items[{array, index}]); };
  auto check = [](ItemState& s) { s.checked = true; };
  auto hide = [](ItemState& s) { s.visible = false; };
  set("MView", 8, check);
  set("MToolbar", 0, check);
  set("MToolbar", 1, check);
  set("MLabels", 0, check);
  set("MRtIcons", 0, check);
  // The database views and today's log show once one is open.
  for (const char* array : {"MWayPts", "MRoutes", "MBoundaries", "MLogs"}) {
    set(array, 0, hide);
    set(array, 1, hide);
  }
  set("MWayPtsAdd", 2, [](ItemState& s) { s.enabled = false; });
  return items;
}

// The first call builds the states, which in turn builds the lists, so the order in which the
// modules start up does not matter.
ModuleState& M() {
  static ModuleState state{FirstStates(), {}};
  return state;
}

// The pointer leads into the map and goes stale when Reset replaces the items, so use it at once
// and don't store it.
ItemState* Find(const std::string& array, int16_t index) {
  auto it = M().items.find({array, index});
  return it == M().items.end() ? nullptr : &it->second;
}

// The common path of the four setters. It applies the change, compares the item with a copy taken
// before and calls the observer only when a field differs. Setting an enabled item to enabled
// therefore causes no call, which also keeps an observer that writes the same value back from
// going round in circles.
template <class Change>
void Update(const std::string& array, int16_t index, Change change) {
  ItemState* s = Find(array, index);
  if (!s) return;
  const ItemState before = *s;
  change(*s);
  if (before.caption == s->caption && before.enabled == s->enabled && before.checked == s->checked &&
      before.visible == s->visible)
    return;
  // Called after the new state is stored, so an observer that reads the item back through Item
  // gets the new values.
  if (M().observer) M().observer(array, index);
}

// Goes through SetEnabled item by item, so the observer hears of each item that changes and not of
// the group as a whole.
void Enable(const char* array, std::initializer_list<int16_t> indices, bool enabled) {
  for (int16_t i : indices) SetEnabled(array, i, enabled);
}

// Checks the chosen item of a radio group and unchecks the others.
void CheckOnly(const char* array, int16_t count, int16_t chosen) {
  // Expects the group to be numbered from 0 to count - 1 without gaps. Choosing 2 out of 3
  // unchecks 0 and 1 and checks 2; items that already stand right cause no observer call.
  for (int i = 0; i < count; ++i) SetChecked(array, i, i == chosen);
}

// Flips an item's check mark; gives the new state.
bool Flip(const char* array, int16_t index) {
  const bool now = !IsChecked(array, index);
  SetChecked(array, index, now);
  return now;
}

// Asked anew at each use instead of being kept here, so the rules and the upload check work with
// the mode of the moment.
int16_t VesselMode() { return Ask(MenuServices::H().GetVesselMode, int16_t{0}); }

void Redraw() { ChartDisplay::RedrawChartView(); }

// ---- rules applied on opening

void ApplyGpsRules() {
  // With the GPS feature present only items 0, 1 and 9 are set here. The port settings 3 to 7 stay
  // as LockPortSettings left them.
  if (QuorvelMain::S().Features.GPSFeature) {
    const int16_t mode = VesselMode();
    bool on = false;
    switch (mode) {
      // The modes 2 to 4 are the range of IsGPSModeOn; a new mode that counts as on has to be
      // entered in both places.
      case 2:
      case 3:
      case 4: on = true; break;
      case 0:
      case 1:
      case 5: on = false; break;
      // A mode outside 0 to 5 leaves the three items as they were.
      default: return;
    }
    // On and off exclude each other: in mode 3 "GPS Mode &On" is disabled while "GPS Mode O&ff"
    // and "Satellite &Info" are enabled.
    SetEnabled("MGPS", 0, !on);
    SetEnabled("MGPS", 1, on);
    SetEnabled("MGPS", 9, on);
    return;
  }
  // Without the feature all commands of the submenu go grey; the indices left out, 2 and 8, are
  // separators.
  Enable("MGPS", {0, 1, 3, 4, 5, 6, 7, 9}, false);
  // The options dialog disables its GPS controls itself while there is no
  // serial port (it is made anew for each showing).
  Call(MenuServices::H().DisableGPSDialogControls);
}

// Opening either the View or the General menu runs this, so both menus are brought up to date each
// time. The palette, toolbar, label and route icon submenus are left out and stay usable without a
// chart.
void ApplyChartRules() {
  const bool chart = !Chart::IsNoChart();
  Enable("MView", {0, 1, 2, 3, 4, 8}, chart);
  Enable("MGeneral", {3, 4}, chart);
}

// An empty database name stands for no open database. Saving, closing and the "&Add Way Point"
// submenu depend on that alone; the items set further down also look at the vessel mode or at the
// chart.
void ApplyWaypointRules() {
  const std::string name = ChartObjects::Ask(ChartObjects::H().GetWaypointDBName, std::string());
  const int16_t mode = VesselMode();
  const bool open = !name.empty();
  Enable("MWayPts", {4, 5, 9}, open);
  // An upload opens and closes the GPS port: never while GPS mode holds it
  // (mode 4, GPS mode without a valid fix, holds it too).
  SetEnabled("MWayPts", 11, open && !IsGPSModeOn(mode));
  // Adding by mouse needs a chart to click on, and adding by GPS needs mode 2 exactly. With a
  // database open in mode 4, both the upload and "By &GPS" are therefore disabled.
  SetEnabled("MWayPtsAdd", 0, !Chart::IsNoChart());
  SetEnabled("MWayPtsAdd", 2, mode == 2);
}

// Serves Routes and Boundaries, which differ in their array and in the hook that gives the
// database name. An empty name means none is open. Creating an object needs an open database and a
// chart, so with a database but no chart 4 and 5 are enabled and 12 is not.
void ApplyDatabaseRules(const char* array, const std::function<std::string()>& nameHook) {
  const bool open = !Ask(nameHook, std::string()).empty();
  Enable(array, {4, 5}, open);
  SetEnabled(array, 12, open && !Chart::IsNoChart());
}

// ---- click handlers

void ChartClick(int16_t index) {
  // The separators 1 and 5 and the submenu entry 4 end in the default branch. Items of a submenu
  // arrive under their own array name, so the print commands don't pass through here. The other
  // handlers follow the same pattern.
  switch (index) {
    case 0: Call(MainModules::H().ShowChartManager); break;
    case 8: Call(MenuServices::H().CloseMainWindow); break;
    default: break;
  }
}

void VesselClick(int16_t index) {
  const auto& o = ChartObjects::H();
  switch (index) {
    case 0: ChartObjects::Call(o.ShowVesselProperties, int16_t{0}); break;
    case 1: Call(MainWindowLinks::H().CentreOnVessel); break;
    // The vessel's SetAutoscroll sets the check mark.
    case 2: VesselViewServices::SetAutoscroll(!IsChecked("MVessel", 2), 0); break;
    case 3: ChartObjects::Call(o.ShowCourseToSteer); break;
    default: break;
  }
}

// Starting and stopping leave the item states alone here; those follow from LockPortSettings and
// from the rules run when the Vessel menu opens.
void GpsClick(int16_t index) {
  const auto& s = MenuServices::H();
  switch (index) {
    case 0: Call(MainModules::H().StartGPSMode); break;
    case 1: Call(MainModules::H().StopGPSMode, false); break;
    case 3: Call(s.ShowGPSSettings); break;
    case 4: Call(s.ShowGyroSettings); break;
    case 5: Call(s.ShowAISSettings); break;
    case 6: Call(s.ShowARPASettings); break;
    case 7: Call(s.ShowAutopilotSettings); break;
    case 9: Call(s.ShowSatInfo); break;
    default: break;
  }
}

void DdeClick(int16_t index) {
  const auto& s = MenuServices::H();
  switch (index) {
    case 0:
      // The check mark holds the online state, and it is changed before the hook is called, so a
      // hook that reads the item sees the new state. Going offline also redraws the chart.
      if (IsChecked("mnuDDE", 0)) {
        SetChecked("mnuDDE", 0, false);
        Call(s.SetDdeOnline, false);
        Redraw();
      } else {
        SetChecked("mnuDDE", 0, true);
        Call(s.SetDdeOnline, true);
      }
      break;
    case 2: Call(s.FindActiveDdeTarget); break;
    case 4: Call(s.ShowDDEOptions); break;
    default: break;
  }
}

void ViewClick(int16_t index) {
  switch (index) {
    case 0: ChartInfo::ShowChartInfo(); break;
    case 1: ChartDisplay::ShowHiResChart(); break;
    case 2: Chart::ShowLoResChart(); break;
    case 3: ChartNotes::ShowChartNotes(); break;
    case 4: Chart::SelectPlan(); break;
    // ToggleConsole flips the check mark.
    case 8: Console::ToggleConsole(); break;
    default: break;
  }
}

void PaletteClick(int16_t index) {
  // The item's index is passed on as the palette number, so the order of the MPalette entries
  // can't be changed without a translation here.
  if (index >= 0 && index <= 2) ChartDisplay::SetChartPalette(index);
}

void ToolbarClick(int16_t index) {
  // The range check has to come first, because the choice of name below would take any index other
  // than 0 for "Nav".
  if (index < 0 || index > 1) return;
  const std::string name = index == 0 ? "View" : "Nav";
  if (Flip("MToolbar", index))
    Toolbars::ShowToolbar(name);
  else
    Toolbars::HideToolbar(name);
}

void LabelsClick(int16_t index) {
  if (index < 0 || index > 2) return;
  CheckOnly("MLabels", 3, index);
  // The index itself is the stored mode: 0 for the default, 1 for forced on, 2 for forced off. It
  // is stored before the redraw so that the new drawing can use it.
  Globals::S().ChartLabelMode = index;
  Redraw();
}

void RouteIconsClick(int16_t index) {
  if (index < 0 || index > 1) return;
  CheckOnly("MRtIcons", 2, index);
  // The flag says that the icons are off, so choosing item 1, "Force &Off", stores -1 and item 0
  // stores 0. CoastDisplayOn uses -1 for true in the same way.
  Globals::S().RouteIconsOff = index == 1 ? -1 : 0;
  Redraw();
}

void GeneralClick(int16_t index) {
  switch (index) {
    case 0: ChartDisplay::ShowOptions(); break;
    case 1: Console::ShowConsoleOptions(); break;
    case 3: Vectors::AddVector(); break;
    case 4: Dividers::StartDividers(); break;
    default: break;
  }
}

void RunClick(int16_t index) {
  if (index == 0) QuorvelMain::RunOtherProg(0);
}

void WaypointsClick(int16_t index) {
  const auto& s = MenuServices::H();
  // The numbering departs from the Routes and Boundaries layout from index 9 on: 9 opens the add
  // submenu, 11 is the upload to the GPS and the disk export and import are 12 and 13. For that
  // reason this menu can't share DatabaseClick.
  switch (index) {
    case 0: Call(s.ViewWaypointDB); break;
    case 2: Call(s.CreateNewWaypointDB); break;
    case 3: Call(s.OpenExistingWaypointDB); break;
    case 4: Call(MainModules::H().SaveWaypointDB); break;
    case 5: Call(s.CloseWaypointDB, false); break;
    case 7: Call(s.DeleteWaypointDB); break;
    case 11:
      // The item can be reached before the menu's rules ran again (an
      // access key): GPS mode keeps the port.
      if (!IsGPSModeOn(VesselMode())) Call(s.ExportWaypointDBToGPS);
      break;
    case 12: Call(s.ExportWaypointDB); break;
    case 13: Call(s.ImportWaypointDB); break;
    default: break;
  }
}

void AddWaypointClick(int16_t index) {
  switch (index) {
    case 0: Call(MainWindowLinks::H().AddWaypointByMouse); break;
    case 1:
    // Keyboard and GPS share one hook, which tells them apart by the index it is given, 1 or 2.
    case 2: Call(MenuServices::H().AddWaypointByKeyboardOrGPS, static_cast<int16_t>(index)); break;
    default: break;
  }
}

// The operations behind the one layout of the Routes and Boundaries menus.
struct DatabaseMenuOps {
  // The members are references, so an object of this type must not outlive the hooks it names;
  // both callers make it as a temporary for a single DatabaseClick call. It is filled by position,
  // and eight of the nine members have the same type, so two swapped entries would still compile.
  const MenuServices::Action &view, &create, &open, &save;
  const std::function<void(bool)>& close;
  const MenuServices::Action &erase, &exportDisk, &importDisk, &createObject;
};

// The case numbers are the indices of DatabaseEntries. Nothing here asks whether a database is
// open; that is left to the rules applied when the menu opens.
void DatabaseClick(int16_t index, const DatabaseMenuOps& ops) {
  switch (index) {
    case 0: Call(ops.view); break;
    case 2: Call(ops.create); break;
    case 3: Call(ops.open); break;
    case 4: Call(ops.save); break;
    case 5: Call(ops.close, false); break;
    case 7: Call(ops.erase); break;
    case 9: Call(ops.exportDisk); break;
    case 10: Call(ops.importDisk); break;
    case 12: Call(ops.createObject); break;
    default: break;
  }
}

void RoutesClick(int16_t index) {
  const auto& s = MenuServices::H();
  // The save's failure reaches the exit raised; the menu reports it.
  const MenuServices::Action save = [] {
    // This runs inside the ErrorTail that ItemClick has already opened as "MRoutes_Click" and
    // carries the name of the save itself.
    Platform::ErrorTail("SaveRouteDB", [] { Call(MainModules::H().SaveRouteDB); });
  };
  DatabaseClick(index, {MainModules::H().ViewRouteDB, s.CreateNewRouteDB, s.OpenExistingRouteDB,
                        save, s.CloseRouteDB, s.DeleteRouteDB, s.ExportRouteDB,
                        s.ImportRouteDB, MainWindowLinks::H().CreateNewRoute});
}

// Same order of operations as in RoutesClick, but the save hook is handed over directly, without
// an ErrorTail of its own.
void BoundariesClick(int16_t index) {
  const auto& s = MenuServices::H();
  DatabaseClick(index, {s.ViewBoundaryDB, s.CreateNewBoundaryDB, s.OpenExistingBoundaryDB,
                        MainModules::H().SaveBoundaryDB, s.CloseBoundaryDB, s.DeleteBoundaryDB,
                        s.ExportBoundaryDB, s.ImportBoundaryDB, MainWindowLinks::H().CreateNewBoundary});
}

void LogsClick(int16_t index) {
  const auto& s = MenuServices::H();
  switch (index) {
    case 0: Call(s.ViewCurrentLog); break;
    case 2: Call(s.NewLog); break;
    case 3: Call(s.OpenOlderLog); break;
    case 5: Call(MainWindowLinks::H().AddLogEntry, int16_t{0}); break;
    default: break;
  }
}

void TidesClick(int16_t index) {
  switch (index) {
    case 0: Tides::ShowFrmTideOptions(); break;
    case 1: QuorvelMain::InstallTideRegion(); break;
    case 2: Call(MainWindowLinks::H().ViewTideStreams); break;
    default: break;
  }
}

void AutoCadClick(int16_t index) {
  if (index != 0) return;
  // The optional separates closing the list from choosing an empty name: an empty string still
  // counts as a choice and is stored and loaded.
  const std::optional<std::string> name =
      Ask(MenuServices::H().SelectGDDFile, std::optional<std::string>());
  // Closing the list without a choice keeps the overlay as it is.
  if (!name) return;
  // The load call carries no file name, so the setting and the global are both written before it.
  Registry::WriteSetting(Registry::Setting::GDDFileName, *name);
  Globals::S().GDDFileName = *name;
  Call(MainModules::H().LoadGDDFile);
}

void CoastClick(int16_t index) {
  switch (index) {
    case 0:
      // Flip changes the mark and returns its new state, so mark and global move together: an
      // unchecked item becomes checked and the flag becomes -1.
      Globals::S().CoastDisplayOn = Flip("MCoast", 0) ? -1 : 0;
      Redraw();
      break;
    case 1: Call(MenuServices::H().ShowCoastDataSetup); break;
    default: break;
  }
}

// The Seafish and Tervik submenus: the same items over their own folder,
// dialog and zoom list.
void OverlayFileClick(const char* array, int16_t index, Globals::stdfs::path& folder,
                      const std::function<std::string(const std::string&)>& folders,
                      const std::function<void()>& zoom) {
  switch (index) {
    case 0:
      // The folder is a reference to the global, so this assignment changes it directly. Calling
      // an empty std::function would throw, hence the test. Whatever the hook returns becomes the
      // folder, so to keep the old one it has to return the string it was given.
      if (folders) folder = Globals::stdfs::path(folders(folder.string()));
      Redraw();
      break;
    case 1: Call(zoom); break;
    case 3:
    case 4:
      // The check mark is the stored setting; no global is written beside it. The display mark,
      // index 3, is read back through the hooks set in InstallHooks.
      Flip(array, index);
      Redraw();
      break;
    default: break;
  }
}

void HelpClick(int16_t index) {
  switch (index) {
    case 0: WINHELP::ShowHelpContents(); break;
    case 1: WINHELP::ShowHelpSearch(); break;
    case 2: WINHELP::ShowHelpOnHelp(); break;
    case 4: QuorvelMain::ShowAbout(); break;
    default: break;
  }
}

void Dispatch(const std::string& array, int16_t index) {
  const auto& s = MenuServices::H();
  // Names are compared exactly, and an array that is not listed does nothing. MTools and the
  // single controls with index -1 are absent because their entries are separators or open
  // submenus. A new array with commands needs a branch here besides its list in BuildLists.
  if (array == "MChart") ChartClick(index);
  else if (array == "MChart_Print") ChartPrintJob::MChartPrintClick(index);
  else if (array == "MVessel") VesselClick(index);
  else if (array == "MGPS") GpsClick(index);
  else if (array == "mnuDDE") DdeClick(index);
  else if (array == "MView") ViewClick(index);
  else if (array == "MPalette") PaletteClick(index);
  else if (array == "MToolbar") ToolbarClick(index);
  else if (array == "MLabels") LabelsClick(index);
  else if (array == "MRtIcons") RouteIconsClick(index);
  else if (array == "MGeneral") GeneralClick(index);
  else if (array == "MRun") RunClick(index);
  else if (array == "MWayPts") WaypointsClick(index);
  else if (array == "MWayPtsAdd") AddWaypointClick(index);
  else if (array == "MRoutes") RoutesClick(index);
  else if (array == "MBoundaries") BoundariesClick(index);
  else if (array == "MLogs") LogsClick(index);
  else if (array == "MTides") TidesClick(index);
  else if (array == "MAutoCAD") AutoCadClick(index);
  else if (array == "MCoast") CoastClick(index);
  else if (array == "mnuSeafishSetup")
    OverlayFileClick("mnuSeafishSetup", index, Globals::S().SeafishFolder, s.ShowSeafishFolders, s.ShowZoomToKIS);
  else if (array == "mnuTervikSetup")
    OverlayFileClick("mnuTervikSetup", index, Globals::S().TervikFolder, s.ShowTervikFolders, s.ShowZoomToTervik);
  else if (array == "MHelp") HelpClick(index);
}

}  // namespace

const std::vector<TopMenu>& TopMenus() { return TopTable(); }

const std::vector<MenuEntry>& Contents(const std::string& list) {
  // Static, because the function returns a reference and an unknown name needs an empty list that
  // outlives the call.
  static const std::vector<MenuEntry> none;
  auto it = Lists().find(list);
  return it == Lists().end() ? none : it->second;
}

// Returns a copy, so later changes don't show in it. An unknown item reads as enabled, visible and
// unchecked: IsEnabled("MRun", 5) gives true although no such item exists.
ItemState Item(const std::string& array, int16_t index) {
  const ItemState* s = Find(array, index);
  return s ? *s : ItemState{};
}
bool IsEnabled(const std::string& array, int16_t index) { return Item(array, index).enabled; }
bool IsChecked(const std::string& array, int16_t index) { return Item(array, index).checked; }
bool IsVisible(const std::string& array, int16_t index) { return Item(array, index).visible; }

void SetEnabled(const std::string& array, int16_t index, bool enabled) {
  Update(array, index, [&](ItemState& s) { s.enabled = enabled; });
}
void SetChecked(const std::string& array, int16_t index, bool checked) {
  Update(array, index, [&](ItemState& s) { s.checked = checked; });
}
void SetVisible(const std::string& array, int16_t index, bool visible) {
  Update(array, index, [&](ItemState& s) { s.visible = visible; });
}
void SetCaption(const std::string& array, int16_t index, const std::string& caption) {
  Update(array, index, [&](ItemState& s) { s.caption = caption; });
}

// There is room for one observer, and a new one replaces the old. It is not called for the present
// states, so it has to read those itself when it starts.
void SetObserver(Observer observer) { M().observer = std::move(observer); }

// Runs before the menu shows, so that the items are right when they appear. The rule bits are
// tested one by one, the mouse mode reset first, and an unknown control name does nothing.
void OpenMenu(const std::string& control) {
  for (const TopMenu& top : TopTable()) {
    if (top.control != control) continue;
    // The handler's name for the error report is put together from the control, as in
    // "MViewMain_Click". The temporary string lives until the ErrorTail call has returned, so the
    // pointer is good for that call but must not be kept.
    Platform::ErrorTail((control + "_Click").c_str(), [&] {
      if (top.rules & kMouseModeReset) ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
      if (top.rules & kGpsRules) ApplyGpsRules();
      if (top.rules & kChartRules) ApplyChartRules();
      if (top.rules & kWaypointRules) ApplyWaypointRules();
      if (top.rules & kRouteRules) ApplyDatabaseRules("MRoutes", MenuServices::H().GetRouteDBName);
      if (top.rules & kBoundaryRules) ApplyDatabaseRules("MBoundaries", MenuServices::H().GetBoundaryDBName);
    });
    return;
  }
}

// Does not look at the enabled or visible state. An operation that must not start in some state
// needs its own check in the handler, as the upload to the GPS has in WaypointsClick.
void ItemClick(const std::string& array, int16_t index) {
  Platform::ErrorTail((array + "_Click").c_str(), [&] { Dispatch(array, index); });
}

// Sets the upload item from the lock alone. The next opening of the WayPoints menu works it out
// again from the database name and the vessel mode.
void LockPortSettings(bool locked) {
  Enable("MGPS", {3, 4, 5, 6, 7}, !locked);
  SetEnabled("MGPS", 9, locked);
  SetEnabled("MWayPts", 11, !locked);
}

// Turns the start-up's entry names into item keys. The match is exact, down to the blank at the
// end of "&GPS ", and the separators have names of their own because their captions are all "-".
// The names are fixed here, so changing a caption with SetCaption does not affect them.
void SetMenuVisible(const std::string& entry, bool visible) {
  if (entry == "&GPS ") SetVisible("MVessel", 5, visible);
  else if (entry == "GPS separator") SetVisible("MVessel", 4, visible);
  else if (entry == "&DDE") SetVisible("MVessel", 6, visible);
  else if (entry == "Sea&fish") SetVisible("mnuSeafishMain", -1, visible);
  else if (entry == "&Tervik Demonstration") SetVisible("mnuTervikMain", -1, visible);
  else if (entry == "Coast Data separator") SetVisible("MTools", 1, visible);
}

bool IsGPSModeOn(int16_t vesselMode) { return vesselMode >= 2 && vesselMode <= 4; }

// The functions capture nothing and look the states up when they are called, so they go on working
// after Reset. Item numbers come in as int and are narrowed to the int16_t of the keys. A hook
// added here needs its counterpart in RemoveHooks.
void InstallHooks() {
  MainModules::H().SetMenuVisible = [](const std::string& entry, bool visible) { SetMenuVisible(entry, visible); };
  auto& l = MainLayoutServices::H();
  l.SetMenuCaption = [](const std::string& menu, int item, const std::string& caption) {
    SetCaption(menu, static_cast<int16_t>(item), caption);
  };
  l.SetMenuVisible = [](const std::string& menu, int item, bool visible) {
    SetVisible(menu, static_cast<int16_t>(item), visible);
  };
  l.SetMenuEnabled = [](const std::string& menu, int item, bool enabled) {
    SetEnabled(menu, static_cast<int16_t>(item), enabled);
  };
  auto& w = MainWindowLinks::H();
  w.SetConsoleMenuChecked = [](bool checked) { SetChecked("MView", 8, checked); };
  w.SetToolbarMenuChecked = [](int item, bool checked) { SetChecked("MToolbar", static_cast<int16_t>(item), checked); };
  auto& f = FileOverlayServices::H();
  // Reads the mark at each call, so a redraw right after OverlayFileClick has flipped it gets the
  // new value.
  f.IsSeafishDisplayChecked = [] { return IsChecked("mnuSeafishSetup", 3); };
  f.IsTervikDisplayChecked = [] { return IsChecked("mnuTervikSetup", 3); };
}

// Empties the same eight hooks that InstallHooks fills and leaves the other members of those hook
// sets alone.
void RemoveHooks() {
  MainModules::H().SetMenuVisible = nullptr;
  auto& l = MainLayoutServices::H();
  l.SetMenuCaption = nullptr;
  l.SetMenuVisible = nullptr;
  l.SetMenuEnabled = nullptr;
  auto& w = MainWindowLinks::H();
  w.SetConsoleMenuChecked = nullptr;
  w.SetToolbarMenuChecked = nullptr;
  auto& f = FileOverlayServices::H();
  f.IsSeafishDisplayChecked = nullptr;
  f.IsTervikDisplayChecked = nullptr;
}

// Replaces the items directly and not through Update, so the observer hears nothing of it and a
// menu bar already built is not refreshed. The installed hooks and the globals set by the
// handlers, such as ChartLabelMode, keep their values.
void Reset() {
  M().items = FirstStates();
  M().observer = nullptr;
}

}  // namespace MainMenus
