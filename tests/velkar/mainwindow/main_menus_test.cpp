// The main window's menus: the tree against its table, the opening rules,
// the radio items and the display state they own, the commands each item
// starts, and the menu bar and key and mouse events of the window itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "main_window_env.h"
#include "platform/errors.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/main_layout.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_options.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace {

using MainMenus::IsChecked;
using MainMenus::IsEnabled;
using MainMenus::IsVisible;
namespace S = Registry::Setting;

// Each test records what the menus do into the members below. The hooks are lambdas that hold this
// and sit in tables outside the fixture, so ResetMenus runs again in TearDown to drop the ones a
// test put in the menu tables before the fixture is destroyed.
class MainMenusTest : public MainWindowEnv {
 protected:
  void SetUp() override {
    MainWindowEnv::SetUp();
    // The menu tables are emptied after the base class has set up and before the test body
    // installs its own hooks. A reset placed later, inside a test, would also remove whatever that
    // test had already hooked.
    ResetMenus();
    ChartViewServices::H().RedrawChart = [this](OravelDc*, const OravelDisplayPoint&, int16_t) { ++redraws; };
    // Only texts for panel 1 are kept. A text sent to another panel must not overwrite status, or
    // the checks on the mouse mode's prompt would compare the wrong text.
    MainWindowServices::H().SetStatusPanel = [this](int panel, const std::string& text) {
      if (panel == 1) status = text;
    };
  }
  void TearDown() override {
    // The order mirrors SetUp: the menu state set up last is cleared first, while the base
    // environment is still in place.
    ResetMenus();
    MainWindowEnv::TearDown();
  }
  // Runs before and after each test, because the menu model, the hook tables, the mouse mode and
  // the feature flags are shared state that would otherwise carry over from one test into the
  // next.
  static void ResetMenus() {
    MainMenus::Reset();
    MenuServices::Reset();
    ChartObjects::Reset();
    MainModules::Reset();
    ChartMouse::Reset();
    QuorvelMain::S().Features = {};
  }
  // A chart counts as open while its raster path is set; the raster drawer
  // is the recording fake, so no engine is needed.
  static void SetChartOpen(bool open) { Chart::S().rasterPath = open ? "chart.rst" : ""; }
  // The hook keeps a copy of the mode, so it stays valid after this call returns. To change the
  // mode a test calls SetVesselMode again, which replaces the hook.
  void SetVesselMode(int16_t mode) {
    MenuServices::H().GetVesselMode = [mode] { return mode; };
  }
  // The name is captured by value since the returned action outlives the parameter. What it
  // appends to log is this name and not the hook's own, so a test is free to record under a
  // different text.
  MenuServices::Action Rec(const std::string& name) {
    return [this, name] { log.push_back(name); };
  }
  // A recording hook with one argument: its name and the argument.
  std::function<void(bool)> RecFlag(const std::string& name) {
    return [this, name](bool flag) { log.push_back(name + (flag ? " true" : " false")); };
  }
  // Writes the name, a blank and the number, so AddLogEntry called with 0 leaves "AddLogEntry 0".
  // A wrong argument therefore fails the same comparison as a wrong operation.
  std::function<void(int16_t)> RecNumber(const std::string& name) {
    return [this, name](int16_t n) { log.push_back(name + " " + std::to_string(n)); };
  }

  int redraws = 0;
  // Starts as "unset" and not as empty, so that a prompt cleared to "" can be told from one that
  // was never written.
  std::string status = "unset";
  std::vector<std::string> log;
};

// ---- the tree

struct E {
  const char* array;
  // -1 marks an entry that has a control name of its own and is no numbered member of an array, as
  // with MRunMain, mnuSeafishMain and mnuTervikMain. Indices may also have gaps: MChart goes from
  // 1 to 4 and from 5 to 8.
  int index;
  const char* caption;
  // Names the list that hangs under this entry and is a key of the table in the tree test. It is
  // "" for a plain item and must not be null, because the test reads its first character.
  const char* submenu;
};

// Compares the top menus in order, then follows the submenu names from them through the whole
// tree. Position, index, caption and submenu are all compared, so an entry that is moved,
// renumbered or reworded has to be changed here as well.
TEST_F(MainMenusTest, TreeOfMenusItemsIndicesAndCaptions) {
  const std::vector<std::tuple<std::string, std::string, std::string>> tops = {
      {"MChartMain", "&Chart", "MChart"},       {"MVesselMain", "Ve&ssel", "MVessel"},
      {"MViewMain", "&View", "MView"},          {"MGeneralMain", "&General", "MGeneral"},
      {"MWayPtsMain", "&WayPoints", "MWayPts"}, {"MRoutesMain", "&Routes", "MRoutes"},
      {"MBoundariesMain", "&Boundaries", "MBoundaries"}, {"MLogsMain", "&Logs", "MLogs"},
      {"MTidesMain", "&Tides", "MTides"},       {"MOverlayMain", "&Overlays", "MAutoCAD"},
      {"MToolsMain", "Tools", "MTools"},        {"MHelpmain", "&Help", "MHelp"},
  };
  // Stops the test when the counts differ, since the loop below uses one index for both lists and
  // would run past the shorter one.
  ASSERT_EQ(MainMenus::TopMenus().size(), tops.size());
  for (std::size_t i = 0; i < tops.size(); ++i) {
    const MainMenus::TopMenu& t = MainMenus::TopMenus()[i];
    EXPECT_EQ(std::make_tuple(t.control, t.caption, t.contents), tops[i]) << i;
  }

  // Routes and boundaries share these 13 entries and differ only in the caption of item 12. The
  // waypoint menu is numbered differently and is spelled out below: its export to disk is item 12,
  // while here it is item 9.
  auto databaseMenu = [](const char* a, const char* create) {
    return std::vector<E>{{a, 0, "&View Current Database", ""}, {a, 1, "-", ""},
                          {a, 2, "&New Database", ""},           {a, 3, "&Open Database", ""},
                          {a, 4, "&Save Database", ""},          {a, 5, "&Close Database", ""},
                          {a, 6, "-", ""},                       {a, 7, "&Delete Database", ""},
                          {a, 8, "-", ""},                       {a, 9, "&Export Database to Disk", ""},
                          {a, 10, "&Import Database from Disk", ""}, {a, 11, "-", ""},
                          {a, 12, create, ""}};
  };
  auto fileOverlay = [](const char* a) {
    return std::vector<E>{{a, 0, "&Select Directory", ""}, {a, 1, "&Zoom to File", ""}, {a, 2, "-", ""},
                          {a, 3, "&Display", ""},          {a, 4, "&Bold Lines", ""}};
  };
  const std::map<std::string, std::vector<E>> lists = {
      {"MChart",
       {{"MChart", 0, "Chart &Manager", ""}, {"MChart", 1, "-", ""}, {"MChart", 4, "&Print", "MChart_Print"},
        {"MChart", 5, "-", ""}, {"MChart", 8, "E&xit", ""}}},
      {"MChart_Print",
       {{"MChart_Print", 0, "&Setup Printer", ""}, {"MChart_Print", 1, "-", ""},
        {"MChart_Print", 2, "&Log", ""}, {"MChart_Print", 3, "&Waypoint", ""},
        {"MChart_Print", 4, "&Routes (From/To)", ""}, {"MChart_Print", 5, "Routes (&Descriptions)", ""},
        {"MChart_Print", 6, "-", ""}, {"MChart_Print", 7, "&Visible Chart", ""},
        {"MChart_Print", 8, "&Complete Chart", ""}, {"MChart_Print", 9, "&Tile Complete Chart", ""},
        {"MChart_Print", 10, "-", ""}, {"MChart_Print", 11, "Save Chart as &Bitmap", ""}}},
      {"MVessel",
       {{"MVessel", 0, "Vessel &Properties", ""}, {"MVessel", 1, "&Centre on Vessel", ""},
        {"MVessel", 2, "&Auto-Scroll", ""}, {"MVessel", 3, "Course to &Steer", ""}, {"MVessel", 4, "-", ""},
        {"MVessel", 5, "&GPS ", "MGPS"}, {"MVessel", 6, "&DDE", "mnuDDE"}}},
      {"MGPS",
       {{"MGPS", 0, "GPS Mode &On", ""}, {"MGPS", 1, "GPS Mode O&ff", ""}, {"MGPS", 2, "-", ""},
        {"MGPS", 3, "&GPS Settings", ""}, {"MGPS", 4, "G&yro Settings", ""}, {"MGPS", 5, "&AIS Settings", ""},
        {"MGPS", 6, "A&RPA Settings", ""}, {"MGPS", 7, "Auto&pilot Settings", ""}, {"MGPS", 8, "-", ""},
        {"MGPS", 9, "Satellite &Info", ""}}},
      {"mnuDDE",
       {{"mnuDDE", 0, "&Online", ""}, {"mnuDDE", 1, "-", ""}, {"mnuDDE", 2, "Find Target...", ""},
        {"mnuDDE", 3, "-", ""}, {"mnuDDE", 4, "Options...", ""}}},
      {"MView",
       {{"MView", 0, "Chart &Details", ""}, {"MView", 1, "&Hi Res Chart", ""}, {"MView", 2, "&Lo Res Chart", ""},
        {"MView", 3, "&Notes", ""}, {"MView", 4, "&Plans", ""}, {"MView", 5, "-", ""},
        {"MView", 6, "Pa&lette", "MPalette"}, {"MView", 7, "&Toolbar", "MToolbar"},
        {"MView", 8, "&Console", ""}, {"MView", 9, "&Labels", "MLabels"},
        {"MView", 10, "Route &Icons", "MRtIcons"}}},
      {"MPalette", {{"MPalette", 0, "&Day", ""}, {"MPalette", 1, "&Twilight", ""}, {"MPalette", 2, "&Night", ""}}},
      {"MToolbar", {{"MToolbar", 0, "&View Toolbar", ""}, {"MToolbar", 1, "&Nav Toolbar", ""}}},
      {"MLabels", {{"MLabels", 0, "&Default", ""}, {"MLabels", 1, "&Force On", ""}, {"MLabels", 2, "Force &Off", ""}}},
      {"MRtIcons", {{"MRtIcons", 0, "&Default", ""}, {"MRtIcons", 1, "Force &Off", ""}}},
      {"MGeneral",
       {{"MGeneral", 0, "Program &Options", ""}, {"MGeneral", 1, "&Console Options", ""}, {"MGeneral", 2, "-", ""},
        {"MGeneral", 3, "&RBL", ""}, {"MGeneral", 4, "&Dividers", ""}, {"MGeneral", 5, "-", ""},
        {"MRunMain", -1, "&Run", "MRun"}}},
      {"MRun", {{"MRun", 0, "&Marivex", ""}}},
      {"MWayPts",
       {{"MWayPts", 0, "&View Current Database", ""}, {"MWayPts", 1, "-", ""},
        {"MWayPts", 2, "&New Database", ""}, {"MWayPts", 3, "&Open Database", ""},
        {"MWayPts", 4, "&Save Database", ""}, {"MWayPts", 5, "&Close Database", ""}, {"MWayPts", 6, "-", ""},
        {"MWayPts", 7, "&Delete Database", ""}, {"MWayPts", 8, "-", ""},
        {"MWayPts", 9, "&Add Way Point", "MWayPtsAdd"}, {"MWayPts", 10, "-", ""},
        {"MWayPts", 11, "Export Database to &GPS", ""}, {"MWayPts", 12, "&Export Database to Disk", ""},
        {"MWayPts", 13, "&Import Database from Disk", ""}}},
      {"MWayPtsAdd",
       {{"MWayPtsAdd", 0, "By &Mouse", ""}, {"MWayPtsAdd", 1, "By &Keyboard", ""}, {"MWayPtsAdd", 2, "By &GPS", ""}}},
      {"MRoutes", databaseMenu("MRoutes", "Create New &Route")},
      {"MBoundaries", databaseMenu("MBoundaries", "Create New &Boundary")},
      {"MLogs",
       {{"MLogs", 0, "&View Current Log", ""}, {"MLogs", 1, "-", ""}, {"MLogs", 2, "&New Log", ""},
        {"MLogs", 3, "&Open Log", ""}, {"MLogs", 4, "-", ""}, {"MLogs", 5, "New Log &Entry", ""}}},
      {"MTides", {{"MTides", 0, "&Options", ""}, {"MTides", 1, "&Install Tidal Data", ""}, {"MTides", 2, "&View Tides", ""}}},
      {"MAutoCAD", {{"MAutoCAD", 0, "&AutoCAD DXF", ""}}},
      {"MTools",
       {{"MTools", 0, "&Coast Data", "MCoast"}, {"MTools", 1, "-", ""},
        {"mnuSeafishMain", -1, "Sea&fish", "mnuSeafishSetup"},
        {"mnuTervikMain", -1, "&Tervik Demonstration", "mnuTervikSetup"}}},
      {"MCoast", {{"MCoast", 0, "&Display", ""}, {"MCoast", 1, "&Setup...", ""}}},
      {"mnuSeafishSetup", fileOverlay("mnuSeafishSetup")},
      {"mnuTervikSetup", fileOverlay("mnuTervikSetup")},
      {"MHelp",
       {{"MHelp", 0, "&Contents", ""}, {"MHelp", 1, "&Search", ""}, {"MHelp", 2, "&Help using help", ""},
        {"MHelp", 3, "-", ""}, {"MHelp", 4, "&About", ""}}},
  };
  // Every list reached from the top menus is in the table, and only those.
  std::vector<std::string> pending;
  // Seeds the walk with the contents of the twelve top menus. Submenus are added as they are met
  // and the last one is taken first, so the order of visits says nothing about the order on
  // screen.
  for (const auto& t : MainMenus::TopMenus()) pending.push_back(t.contents);
  std::size_t seen = 0;
  while (!pending.empty()) {
    // Must be a copy: the next line destroys the element, and a reference to it would dangle for
    // the rest of the pass.
    const std::string list = pending.back();
    pending.pop_back();
    ++seen;
    // Checked before lists.at, which would throw for an unknown name and hide which list was the
    // unexpected one.
    ASSERT_TRUE(lists.count(list)) << list;
    const std::vector<E>& want = lists.at(list);
    const auto& got = MainMenus::Contents(list);
    ASSERT_EQ(got.size(), want.size()) << list;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].array, want[i].array) << list << " " << i;
      EXPECT_EQ(got[i].index, want[i].index) << list << " " << i;
      EXPECT_EQ(got[i].caption, want[i].caption) << list << " " << i;
      EXPECT_EQ(got[i].submenu, want[i].submenu) << list << " " << i;
      // Looks the same entry up by control name and index, the way the other tests and ItemClick
      // address it, so the lookup and the ordered list cannot drift apart. This includes
      // separators and the entries with index -1.
      EXPECT_EQ(MainMenus::Item(got[i].array, got[i].index).caption, want[i].caption);
      // A first character of zero means the empty string, hence no submenu. Otherwise the named
      // list joins the walk and must be in the table too.
      if (*want[i].submenu) pending.push_back(want[i].submenu);
    }
  }
  // Counts visits: 12 top lists and 12 submenus make 24, the size of the table. A list in the
  // table that nothing leads to leaves seen too small, and one hung in a second place makes it too
  // large.
  EXPECT_EQ(seen, lists.size());
}

TEST_F(MainMenusTest, FirstStatesMatchTheDisplayStateAtStart) {
  // Brings the display state to its start values, while the check marks are those left by the
  // reset in SetUp. The two are kept apart, so the test shows that they agree: label mode 0 goes
  // with the check on MLabels 0.
  Globals::InitGlobals();
  for (auto [array, index] : std::vector<std::pair<const char*, int16_t>>{
           {"MView", 8}, {"MToolbar", 0}, {"MToolbar", 1}, {"MLabels", 0}, {"MRtIcons", 0}})
    EXPECT_TRUE(IsChecked(array, index)) << array << index;
  for (auto [array, index] : std::vector<std::pair<const char*, int16_t>>{
           {"MLabels", 1}, {"MRtIcons", 1}, {"MCoast", 0}, {"mnuSeafishSetup", 3}, {"mnuTervikSetup", 4},
           {"mnuDDE", 0}, {"MVessel", 2}})
    EXPECT_FALSE(IsChecked(array, index)) << array << index;
  EXPECT_EQ(Globals::S().ChartLabelMode, 0);
  EXPECT_EQ(Globals::S().RouteIconsOff, 0);
  EXPECT_EQ(Globals::S().CoastDisplayOn, 0);
  // With no database or log named, the view item and the separator below it are hidden together,
  // and the menu begins with item 2. Hiding only the item would leave a separator at the top.
  for (const char* array : {"MWayPts", "MRoutes", "MBoundaries", "MLogs"}) {
    EXPECT_FALSE(IsVisible(array, 0)) << array;
    EXPECT_FALSE(IsVisible(array, 1)) << array;
    EXPECT_TRUE(IsVisible(array, 2)) << array;
  }
  EXPECT_FALSE(IsEnabled("MWayPtsAdd", 2));
  EXPECT_TRUE(IsEnabled("MWayPtsAdd", 1));
}

// ---- opening rules

TEST_F(MainMenusTest, OpeningEightMenusEndsThePendingInteraction) {
  // Filled by the hook from here to the end of the test. The single entry expected at the end
  // therefore also shows that none of the twelve openings in route entry mode cancelled a point
  // move.
  std::vector<std::string> cancelled;
  ChartObjects::H().CancelMoveRoutePoint = [&] { cancelled.push_back("route point"); };
  for (const auto& top : MainMenus::TopMenus()) {
    const bool resets = top.rules & MainMenus::kMouseModeReset;
    // Set again on every pass, since a menu that resets has just taken the mode away. The check of
    // the prompt after it makes sure there is something to be cleared before the menu opens.
    ChartMouse::SetMouseMode(ChartMouse::kModeRouteEntry);
    ASSERT_EQ(status, "Single Click on each Route Point double click to end");
    MainMenus::OpenMenu(top.control);
    // With the reset bit in its rules a menu leaves mode 1 and an empty prompt. Without it the
    // mode stays 3, which is route entry, and the prompt stays as it was.
    EXPECT_EQ(ChartMouse::GetMouseMode(), resets ? 1 : 3) << top.control;
    EXPECT_EQ(status, resets ? "" : "Single Click on each Route Point double click to end") << top.control;
  }
  int resetting = 0;
  for (const auto& top : MainMenus::TopMenus()) resetting += (top.rules & MainMenus::kMouseModeReset) ? 1 : 0;
  // The expectation in the loop is taken from the rules themselves, so this count is what notices
  // a bit that was added or lost. The other four menus leave the interaction running.
  EXPECT_EQ(resetting, 8);
  // A route point being dragged goes back when a menu interrupts the move.
  ChartMouse::SetMouseMode(ChartMouse::kModeDropRoutePoint);
  MainMenus::OpenMenu("MLogsMain");
  EXPECT_EQ(cancelled, std::vector<std::string>{"route point"});
}

TEST_F(MainMenusTest, GpsRulesByFeatureAndVesselMode) {
  struct Case {
    bool feature;
    int16_t mode;
    bool on, off, satInfo;
  };
  // Start from the opposite of what is expected, so each case shows a change.
  const Case cases[] = {
      {true, 0, true, false, false}, {true, 1, true, false, false}, {true, 5, true, false, false},
      {true, 2, false, true, true},  {true, 3, false, true, true},  {true, 4, false, true, true},
  };
  // Modes 0, 1 and 5 offer only switching GPS on. Modes 2, 3 and 4 offer switching it off and the
  // satellite information. For mode 2 the items are preset to on, off, off and must come out as
  // off, on, on.
  for (const Case& c : cases) {
    QuorvelMain::S().Features.GPSFeature = c.feature;
    SetVesselMode(c.mode);
    MainMenus::SetEnabled("MGPS", 0, !c.on);
    MainMenus::SetEnabled("MGPS", 1, !c.off);
    MainMenus::SetEnabled("MGPS", 9, !c.satInfo);
    MainMenus::OpenMenu("MVesselMain");
    EXPECT_EQ(IsEnabled("MGPS", 0), c.on) << c.mode;
    EXPECT_EQ(IsEnabled("MGPS", 1), c.off) << c.mode;
    EXPECT_EQ(IsEnabled("MGPS", 9), c.satInfo) << c.mode;
    EXPECT_TRUE(IsEnabled("MGPS", 3));
  }
  // Any other mode changes nothing.
  SetVesselMode(7);
  // Both items are disabled first, a state that none of the six modes above produces, since each
  // of them enables exactly one of the two. If both are still disabled after the opening, the
  // rules wrote nothing.
  MainMenus::SetEnabled("MGPS", 0, false);
  MainMenus::SetEnabled("MGPS", 1, false);
  MainMenus::OpenMenu("MVesselMain");
  EXPECT_FALSE(IsEnabled("MGPS", 0));
  EXPECT_FALSE(IsEnabled("MGPS", 1));

  // Without a serial port every GPS command is off, whatever the mode, and
  // the settings dialogs lose their GPS controls.
  int disabledDialogs = 0;
  MenuServices::H().DisableGPSDialogControls = [&] { ++disabledDialogs; };
  QuorvelMain::S().Features.GPSFeature = false;
  SetVesselMode(2);
  // Starts again from the first states, so that the disabled items checked below result from this
  // one opening and not from the cases before it.
  MainMenus::Reset();
  MainMenus::OpenMenu("MVesselMain");
  // Items 2 and 8 are left out because they are separators. Mode 2 would enable items 1 and 9 if
  // the port were there, so the missing feature has to win over the mode.
  for (int16_t i : {0, 1, 3, 4, 5, 6, 7, 9}) EXPECT_FALSE(IsEnabled("MGPS", i)) << i;
  EXPECT_EQ(disabledDialogs, 1);
  QuorvelMain::S().Features.GPSFeature = true;
  MainMenus::OpenMenu("MVesselMain");
  // Still 1 after the second opening: the dialogs' controls are switched off only when the menu
  // opens without the feature, and not on each opening.
  EXPECT_EQ(disabledDialogs, 1);
}

TEST_F(MainMenusTest, ChartRulesOfViewAndGeneral) {
  // Goes from closed to open and back to closed, so that both directions are seen. A rule that
  // only enabled items would pass the first two rounds and fail the third.
  for (bool open : {false, true, false}) {
    SetChartOpen(open);
    MainMenus::OpenMenu("MViewMain");
    for (int16_t i : {0, 1, 2, 3, 4, 8}) EXPECT_EQ(IsEnabled("MView", i), open) << i;
    EXPECT_TRUE(IsEnabled("MView", 6));
    EXPECT_TRUE(IsEnabled("MView", 9));
    // The General menu applies them on its own opening too.
    MainMenus::SetEnabled("MGeneral", 3, !open);
    // Items 3 and 4 are preset to the wrong state after the View menu has opened, so only the
    // opening of the General menu itself can put them right.
    MainMenus::SetEnabled("MGeneral", 4, !open);
    MainMenus::OpenMenu("MGeneralMain");
    EXPECT_EQ(IsEnabled("MGeneral", 3), open);
    EXPECT_EQ(IsEnabled("MGeneral", 4), open);
    EXPECT_TRUE(IsEnabled("MGeneral", 0));
  }
}

// Four conditions are checked apart. Save, close and add follow the database name; the upload
// needs a database and a mode other than 2, 3 or 4; adding by mouse needs a chart; adding by GPS
// needs mode 2. So HARBOUR in mode 2 with a chart allows everything but the upload.
TEST_F(MainMenusTest, WaypointDatabaseRules) {
  struct Case {
    const char* db;
    int16_t mode;
    bool chart;
    bool save, exportGps, byMouse, byGps;
  };
  const Case cases[] = {
      {"", 0, false, false, false, false, false},
      {"", 2, true, false, false, true, true},
      {"HARBOUR", 0, true, true, true, true, false},
      {"HARBOUR", 1, false, true, true, false, false},
      {"HARBOUR", 2, true, true, false, true, true},
      {"HARBOUR", 3, true, true, false, true, false},
      // GPS mode without a valid fix still holds the port: no upload.
      {"HARBOUR", 4, true, true, false, true, false},
      {"HARBOUR", 5, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    const std::string db = c.db;
    // The hook holds its own copy of the name and so stays valid when the pass that made the
    // string is over.
    ChartObjects::H().GetWaypointDBName = [db] { return db; };
    SetVesselMode(c.mode);
    SetChartOpen(c.chart);
    MainMenus::OpenMenu("MWayPtsMain");
    const std::string label = db + " mode " + std::to_string(c.mode);
    EXPECT_EQ(IsEnabled("MWayPts", 4), c.save) << label;
    EXPECT_EQ(IsEnabled("MWayPts", 5), c.save) << label;
    EXPECT_EQ(IsEnabled("MWayPts", 9), c.save) << label;
    EXPECT_EQ(IsEnabled("MWayPts", 11), c.exportGps) << label;
    // The two ways of adding do not look at the database. With no name, mode 2 and a chart both
    // are enabled, although their parent, item 9, is disabled and keeps them out of reach.
    EXPECT_EQ(IsEnabled("MWayPtsAdd", 0), c.byMouse) << label;
    EXPECT_EQ(IsEnabled("MWayPtsAdd", 2), c.byGps) << label;
    // Creating a database and exporting to disk stay available in every case, also with no
    // database open.
    EXPECT_TRUE(IsEnabled("MWayPts", 2)) << label;
    EXPECT_TRUE(IsEnabled("MWayPts", 12)) << label;
  }
}

TEST_F(MainMenusTest, RouteAndBoundaryDatabaseRules) {
  struct Case {
    bool db, chart;
    bool save, create;
  };
  const Case cases[] = {{false, false, false, false}, {false, true, false, false},
                        {true, false, true, false},   {true, true, true, true}};
  // The third element points to a member of Hooks, so one loop body serves both menus. The tuples
  // in the braces must have the same type, which holds only while both name hooks have the same
  // signature.
  for (auto [control, array, hook] :
       {std::make_tuple("MRoutesMain", "MRoutes", &MenuServices::Hooks::GetRouteDBName),
        std::make_tuple("MBoundariesMain", "MBoundaries", &MenuServices::Hooks::GetBoundaryDBName)}) {
    for (const Case& c : cases) {
      const std::string name = c.db ? "COAST" : "";
      MenuServices::H().*hook = [name] { return name; };
      SetChartOpen(c.chart);
      MainMenus::OpenMenu(control);
      EXPECT_EQ(IsEnabled(array, 4), c.save) << array << c.db << c.chart;
      EXPECT_EQ(IsEnabled(array, 5), c.save) << array << c.db << c.chart;
      // Creating a route or boundary needs a database and an open chart, while saving and closing
      // need only the database. With COAST and no chart, items 4 and 5 are on and item 12 is off.
      EXPECT_EQ(IsEnabled(array, 12), c.create) << array << c.db << c.chart;
      EXPECT_TRUE(IsEnabled(array, 3));
    }
  }
}

TEST_F(MainMenusTest, GpsModeLocksThePortItems) {
  // One call switches three groups: the settings items 3 to 7 and the waypoint upload go off, and
  // the satellite information goes on. Unlocking turns each of them the other way.
  MainMenus::LockPortSettings(true);
  for (int i = 3; i <= 7; ++i) EXPECT_FALSE(IsEnabled("MGPS", i)) << i;
  EXPECT_TRUE(IsEnabled("MGPS", 9));
  EXPECT_FALSE(IsEnabled("MWayPts", 11));
  MainMenus::LockPortSettings(false);
  for (int i = 3; i <= 7; ++i) EXPECT_TRUE(IsEnabled("MGPS", i)) << i;
  EXPECT_FALSE(IsEnabled("MGPS", 9));
  EXPECT_TRUE(IsEnabled("MWayPts", 11));

  // Reached by its access key while GPS mode runs, the upload stays off.
  MenuServices::H().ExportWaypointDBToGPS = Rec("ExportWaypointDBToGPS");
  // The unlock above has enabled the upload item, so its enabled state cannot be what stops it
  // here. The click itself must ask for the vessel mode and drop the command in modes 2, 3 and 4.
  for (int16_t mode : {2, 3, 4}) {
    SetVesselMode(mode);
    MainMenus::ItemClick("MWayPts", 11);
  }
  EXPECT_TRUE(log.empty());
  SetVesselMode(0);
  MainMenus::ItemClick("MWayPts", 11);
  EXPECT_EQ(log, std::vector<std::string>{"ExportWaypointDBToGPS"});
}

// ---- the display state the menus own

TEST_F(MainMenusTest, LabelAndRouteIconRadioItems) {
  SetChartOpen(true);
  MainMenus::ItemClick("MLabels", 1);
  // The second click on the chosen item must leave it chosen, as a radio item does, and it still
  // redraws. That is why two redraws are expected for one change of mode.
  MainMenus::ItemClick("MLabels", 1);
  EXPECT_EQ(Globals::S().ChartLabelMode, 1);
  EXPECT_EQ(std::vector<bool>({IsChecked("MLabels", 0), IsChecked("MLabels", 1), IsChecked("MLabels", 2)}),
            std::vector<bool>({false, true, false}));
  EXPECT_EQ(redraws, 2);
  MainMenus::ItemClick("MLabels", 2);
  EXPECT_EQ(Globals::S().ChartLabelMode, 2);
  EXPECT_EQ(std::vector<bool>({IsChecked("MLabels", 0), IsChecked("MLabels", 1), IsChecked("MLabels", 2)}),
            std::vector<bool>({false, false, true}));
  MainMenus::ItemClick("MLabels", 0);
  EXPECT_EQ(Globals::S().ChartLabelMode, 0);
  EXPECT_TRUE(IsChecked("MLabels", 0));
  EXPECT_FALSE(IsChecked("MLabels", 2));

  redraws = 0;
  MainMenus::ItemClick("MRtIcons", 1);
  // On is stored as -1 and off as 0, here and in CoastDisplayOn. A comparison with 1 would fail
  // when the flag is set.
  EXPECT_EQ(Globals::S().RouteIconsOff, -1);
  EXPECT_FALSE(IsChecked("MRtIcons", 0));
  EXPECT_TRUE(IsChecked("MRtIcons", 1));
  MainMenus::ItemClick("MRtIcons", 0);
  EXPECT_EQ(Globals::S().RouteIconsOff, 0);
  EXPECT_TRUE(IsChecked("MRtIcons", 0));
  EXPECT_FALSE(IsChecked("MRtIcons", 1));
  EXPECT_EQ(redraws, 2);

  redraws = 0;
  // Unlike the radio items above, this single item toggles: the first click gives -1 and a check
  // mark, the second gives 0 and removes it, with one redraw each.
  MainMenus::ItemClick("MCoast", 0);
  EXPECT_EQ(Globals::S().CoastDisplayOn, -1);
  EXPECT_TRUE(IsChecked("MCoast", 0));
  MainMenus::ItemClick("MCoast", 0);
  EXPECT_EQ(Globals::S().CoastDisplayOn, 0);
  EXPECT_FALSE(IsChecked("MCoast", 0));
  EXPECT_EQ(redraws, 2);
}

TEST_F(MainMenusTest, DdeOnlineRedrawsOnlyWhenTurnedOff) {
  SetChartOpen(true);
  // Collects each state passed on, in order. The click that turns the link on sends true without a
  // redraw; the click that turns it off sends false and redraws once.
  std::vector<bool> online;
  MenuServices::H().SetDdeOnline = [&](bool on) { online.push_back(on); };
  MainMenus::ItemClick("mnuDDE", 0);
  EXPECT_TRUE(IsChecked("mnuDDE", 0));
  EXPECT_EQ(redraws, 0);
  MainMenus::ItemClick("mnuDDE", 0);
  EXPECT_FALSE(IsChecked("mnuDDE", 0));
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(online, std::vector<bool>({true, false}));
}

TEST_F(MainMenusTest, GddDrawingListKeepsTheOverlayWhenClosedWithoutAChoice) {
  Globals::InitGlobals();
  Registry::WriteSetting(S::GDDFileName, "HARBOUR");
  int loads = 0;
  MainModules::H().LoadGDDFile = [&] { ++loads; };
  // Two kinds of empty answer must be kept apart: no value means the list was closed without a
  // choice, and an empty string means the entry for no drawing was chosen. The first keeps HARBOUR
  // and loads nothing, the second clears the setting and loads once more.
  std::optional<std::string> answer;
  MenuServices::H().SelectGDDFile = [&] { return answer; };

  MainMenus::ItemClick("MAutoCAD", 0);
  EXPECT_EQ(Registry::ReadSetting(S::GDDFileName), "HARBOUR");
  EXPECT_EQ(loads, 0);

  answer = "MARINA";
  MainMenus::ItemClick("MAutoCAD", 0);
  EXPECT_EQ(Registry::ReadSetting(S::GDDFileName), "MARINA");
  // A choice goes both to the stored setting and to the running state. Updating only one of them
  // would let the present run and the next start disagree.
  EXPECT_EQ(Globals::S().GDDFileName, "MARINA");
  EXPECT_EQ(loads, 1);

  // "No drawing" chosen in the list clears the overlay.
  answer = "";
  MainMenus::ItemClick("MAutoCAD", 0);
  EXPECT_EQ(Registry::ReadSetting(S::GDDFileName), "");
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(redraws, 0);
}

TEST_F(MainMenusTest, SeafishAndTervikItems) {
  SetChartOpen(true);
  FileOverlayServices::Reset();
  // Connects the display checks of FileOverlayServices to these menus, which the displayed calls
  // below rely on. It follows the reset of those services, which might otherwise undo it, and the
  // connection is removed at the end of the test.
  MainMenus::InstallHooks();
  struct Kind {
    // The two overlay menus work alike, so each row names its folder, its two hooks and its
    // display check through pointers, and the loop runs the same steps on both.
    const char* array;
    std::filesystem::path* folder;
    std::function<std::string(const std::string&)> MenuServices::Hooks::*dialog;
    MenuServices::Action MenuServices::Hooks::*zoom;
    bool (*displayed)();
  };
  const Kind kinds[] = {
      {"mnuSeafishSetup", &Globals::S().SeafishFolder, &MenuServices::Hooks::ShowSeafishFolders,
       &MenuServices::Hooks::ShowZoomToKIS, &FileOverlayServices::IsSeafishDisplayChecked},
      {"mnuTervikSetup", &Globals::S().TervikFolder, &MenuServices::Hooks::ShowTervikFolders,
       &MenuServices::Hooks::ShowZoomToTervik, &FileOverlayServices::IsTervikDisplayChecked},
  };
  for (const Kind& k : kinds) {
    *k.folder = MakeDir(std::string(k.array) + "-old");
    const std::filesystem::path chosen = MakeDir(std::string(k.array) + "-new");
    std::string opened;
    // Keeps the folder the dialog was opened with and answers with another. The test can then
    // check that the dialog starts from the current folder and that its answer replaces it.
    MenuServices::H().*k.dialog = [&](const std::string& folder) {
      opened = folder;
      return chosen.string();
    };
    MenuServices::H().*k.zoom = Rec(std::string(k.array) + " zoom");
    redraws = 0;
    MainMenus::ItemClick(k.array, 1);
    EXPECT_EQ(redraws, 0) << k.array;
    // Looks only at the last entry, since log is not cleared between the two kinds and still holds
    // the first one's zoom during the second pass.
    EXPECT_EQ(log.back(), std::string(k.array) + " zoom");
    MainMenus::ItemClick(k.array, 0);
    EXPECT_EQ(opened, (MakeDir(std::string(k.array) + "-old")).string());
    EXPECT_EQ(*k.folder, chosen);
    EXPECT_EQ(redraws, 1) << k.array;
    EXPECT_FALSE(k.displayed());
    MainMenus::ItemClick(k.array, 3);
    EXPECT_TRUE(IsChecked(k.array, 3));
    EXPECT_TRUE(k.displayed());
    MainMenus::ItemClick(k.array, 4);
    EXPECT_TRUE(IsChecked(k.array, 4));
    MainMenus::ItemClick(k.array, 4);
    EXPECT_FALSE(IsChecked(k.array, 4));
    // Four redraws in all: one for the new folder, one for turning the display on and two for
    // switching bold lines on and off. Zooming came first and added none.
    EXPECT_EQ(redraws, 4) << k.array;
  }
  MainMenus::RemoveHooks();
  FileOverlayServices::Reset();
}

// ---- commands

TEST_F(MainMenusTest, ItemsStartTheirOwnersOperations) {
  auto& s = MenuServices::H();
  auto& m = MainModules::H();
  auto& w = MainWindowLinks::H();
  auto& o = ChartObjects::H();
  // From here each operation the table below expects gets a recorder. An item wired to the wrong
  // operation then leaves another name in log. The texts are free, as with FindTarget, but must
  // match the table.
  m.ShowChartManager = Rec("ShowChartManager");
  s.CloseMainWindow = Rec("CloseMainWindow");
  o.ShowVesselProperties = RecNumber("ShowVesselProperties");
  w.CentreOnVessel = Rec("CentreOnVessel");
  o.ShowCourseToSteer = Rec("ShowCourseToSteer");
  m.StartGPSMode = Rec("StartGPSMode");
  m.StopGPSMode = RecFlag("StopGPSMode");
  s.ShowGPSSettings = Rec("ShowGPSSettings");
  s.ShowGyroSettings = Rec("ShowGyroSettings");
  s.ShowAISSettings = Rec("ShowAISSettings");
  s.ShowARPASettings = Rec("ShowARPASettings");
  s.ShowAutopilotSettings = Rec("ShowAutopilotSettings");
  s.ShowSatInfo = Rec("ShowSatInfo");
  s.FindActiveDdeTarget = Rec("FindTarget");
  s.ShowDDEOptions = Rec("ShowDDEOptions");
  s.ViewWaypointDB = Rec("ViewWaypointDB");
  s.CreateNewWaypointDB = Rec("CreateNewWaypointDB");
  s.OpenExistingWaypointDB = Rec("OpenExistingWaypointDB");
  m.SaveWaypointDB = Rec("SaveWaypointDB");
  s.CloseWaypointDB = RecFlag("CloseWaypointDB");
  s.DeleteWaypointDB = Rec("DeleteWaypointDB");
  s.ExportWaypointDB = Rec("ExportWaypointDB");
  s.ImportWaypointDB = Rec("ImportWaypointDB");
  w.AddWaypointByMouse = Rec("AddWaypointByMouse");
  s.AddWaypointByKeyboardOrGPS = RecNumber("AddWaypointByKeyboardOrGPS");
  m.ViewRouteDB = Rec("ViewRouteDB");
  s.CreateNewRouteDB = Rec("CreateNewRouteDB");
  s.OpenExistingRouteDB = Rec("OpenExistingRouteDB");
  m.SaveRouteDB = Rec("SaveRouteDB");
  s.CloseRouteDB = RecFlag("CloseRouteDB");
  s.DeleteRouteDB = Rec("DeleteRouteDB");
  s.ExportRouteDB = Rec("ExportRouteDB");
  s.ImportRouteDB = Rec("ImportRouteDB");
  w.CreateNewRoute = Rec("CreateNewRoute");
  s.ViewBoundaryDB = Rec("ViewBoundaryDB");
  s.CreateNewBoundaryDB = Rec("CreateNewBoundaryDB");
  s.OpenExistingBoundaryDB = Rec("OpenExistingBoundaryDB");
  m.SaveBoundaryDB = Rec("SaveBoundaryDB");
  s.CloseBoundaryDB = RecFlag("CloseBoundaryDB");
  s.DeleteBoundaryDB = Rec("DeleteBoundaryDB");
  s.ExportBoundaryDB = Rec("ExportBoundaryDB");
  s.ImportBoundaryDB = Rec("ImportBoundaryDB");
  w.CreateNewBoundary = Rec("CreateNewBoundary");
  s.ViewCurrentLog = Rec("ViewCurrentLog");
  s.NewLog = Rec("NewLog");
  s.OpenOlderLog = Rec("OpenOlderLog");
  w.AddLogEntry = RecNumber("AddLogEntry");
  w.ViewTideStreams = Rec("ViewTideStreams");
  s.ShowCoastDataSetup = Rec("FrmDBSetup");
  // The fake has to set the check mark itself, because the click only asks for a change and takes
  // the direction from the mark. Without this line the second click would ask for on again.
  VesselViewServices::H().SetAutoscroll = [this](bool on, int16_t quiet) {
    log.push_back(std::string("SetAutoscroll ") + (on ? "on " : "off ") + std::to_string(quiet));
    MainMenus::SetChecked("MVessel", 2, on);
  };

  // The order matters for the two rows of MVessel 2: the first click turns autoscroll on and the
  // second turns it off. The other rows do not depend on one another.
  const std::vector<std::tuple<const char*, int16_t, std::string>> table = {
      {"MChart", 0, "ShowChartManager"},           {"MChart", 8, "CloseMainWindow"},
      {"MVessel", 0, "ShowVesselProperties 0"},    {"MVessel", 1, "CentreOnVessel"},
      {"MVessel", 2, "SetAutoscroll on 0"},        {"MVessel", 2, "SetAutoscroll off 0"},
      {"MVessel", 3, "ShowCourseToSteer"},
      {"MGPS", 0, "StartGPSMode"},                 {"MGPS", 1, "StopGPSMode false"},
      {"MGPS", 3, "ShowGPSSettings"},              {"MGPS", 4, "ShowGyroSettings"},
      {"MGPS", 5, "ShowAISSettings"},              {"MGPS", 6, "ShowARPASettings"},
      {"MGPS", 7, "ShowAutopilotSettings"},        {"MGPS", 9, "ShowSatInfo"},
      {"mnuDDE", 2, "FindTarget"},                 {"mnuDDE", 4, "ShowDDEOptions"},
      {"MWayPts", 0, "ViewWaypointDB"},            {"MWayPts", 2, "CreateNewWaypointDB"},
      {"MWayPts", 3, "OpenExistingWaypointDB"},    {"MWayPts", 4, "SaveWaypointDB"},
      {"MWayPts", 5, "CloseWaypointDB false"},     {"MWayPts", 7, "DeleteWaypointDB"},
      {"MWayPts", 12, "ExportWaypointDB"},         {"MWayPts", 13, "ImportWaypointDB"},
      {"MWayPtsAdd", 0, "AddWaypointByMouse"},     {"MWayPtsAdd", 1, "AddWaypointByKeyboardOrGPS 1"},
      {"MWayPtsAdd", 2, "AddWaypointByKeyboardOrGPS 2"},
      {"MRoutes", 0, "ViewRouteDB"},               {"MRoutes", 2, "CreateNewRouteDB"},
      {"MRoutes", 3, "OpenExistingRouteDB"},       {"MRoutes", 4, "SaveRouteDB"},
      {"MRoutes", 5, "CloseRouteDB false"},        {"MRoutes", 7, "DeleteRouteDB"},
      {"MRoutes", 9, "ExportRouteDB"},             {"MRoutes", 10, "ImportRouteDB"},
      {"MRoutes", 12, "CreateNewRoute"},
      {"MBoundaries", 0, "ViewBoundaryDB"},        {"MBoundaries", 2, "CreateNewBoundaryDB"},
      {"MBoundaries", 3, "OpenExistingBoundaryDB"}, {"MBoundaries", 4, "SaveBoundaryDB"},
      {"MBoundaries", 5, "CloseBoundaryDB false"}, {"MBoundaries", 7, "DeleteBoundaryDB"},
      {"MBoundaries", 9, "ExportBoundaryDB"},      {"MBoundaries", 10, "ImportBoundaryDB"},
      {"MBoundaries", 12, "CreateNewBoundary"},
      {"MLogs", 0, "ViewCurrentLog"},              {"MLogs", 2, "NewLog"},
      {"MLogs", 3, "OpenOlderLog"},                {"MLogs", 5, "AddLogEntry 0"},
      {"MTides", 2, "ViewTideStreams"},            {"MCoast", 1, "FrmDBSetup"},
  };
  for (const auto& [array, index, expected] : table) {
    log.clear();
    MainMenus::ItemClick(array, index);
    // log is emptied before each click and compared as a whole, so an item must start its own
    // operation exactly once and no other recorded one.
    EXPECT_EQ(log, std::vector<std::string>{expected}) << array << " " << index;
  }
  EXPECT_FALSE(IsChecked("MVessel", 2));
  // Separators, submenu parents and unknown indices do nothing.
  log.clear();
  // Covers each way to miss: MChart 1 is a separator, MChart 4 opens a submenu, MLogs 6 lies
  // beyond the last index 5, and MNoSuchMenu names no array at all. None of them may throw or
  // start anything.
  for (auto [array, index] : std::vector<std::pair<const char*, int16_t>>{
           {"MChart", 1}, {"MChart", 4}, {"MVessel", 5}, {"MWayPts", 9}, {"MRoutes", 11}, {"MLogs", 6},
           {"MGPS", 2}, {"MNoSuchMenu", 0}})
    MainMenus::ItemClick(array, index);
  EXPECT_TRUE(log.empty());
}

TEST_F(MainMenusTest, FailureOfAnOperationIsReportedUnderTheHandlersName) {
  MenuServices::H().ShowDDEOptions = [] { throw Platform::VbError(53, "File not found"); };
  // The exception must not leave ItemClick. It is turned into one message whose name is made of
  // the array and _Click, whichever item of that array failed.
  MainMenus::ItemClick("mnuDDE", 4);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Last().text.find("Error in 'mnuDDE_Click'"), std::string::npos);
}

TEST_F(MainMenusTest, OptionsDialogDisablesItsGpsChoicesWithoutASerialPort) {
  for (bool feature : {false, true}) {
    QuorvelMain::S().Features.GPSFeature = feature;
    // Both start as the opposite of the expected value, so the test also fails if the form never
    // opens and the queued function never runs.
    bool combo = !feature, check = !feature;
    // The function is queued before the form is shown and reads the controls while the form
    // exists. It refers to variables of this pass, so the form has to be shown before the pass
    // ends. The controls are found by object name, and a renamed one would give a null pointer.
    Prompter().QueueForm([&](QDialog* form) {
      combo = form->findChild<QComboBox*>("ComboGPSStartOpt")->isEnabled();
      check = form->findChild<QCheckBox*>("ChkAutoChart")->isEnabled();
      return 0;
    });
    OptionsPages pages;
    ShowOptionsForm(pages);
    EXPECT_EQ(combo, feature);
    EXPECT_EQ(check, feature);
  }
}

// ---- the window's menu bar, keys and mouse

TEST_F(MainMenusTest, MenuBarMirrorsTheModelAndRunsItsHandlers) {
  FrmMain window;
  Start(window);
  MainMenuBar* bar = window.Menus();
  ASSERT_NE(bar, nullptr);
  const QList<QAction*> tops = window.menuBar()->actions();
  ASSERT_EQ(tops.size(), 12);
  EXPECT_EQ(tops[0]->text(), "&Chart");
  EXPECT_EQ(tops[1]->text(), "Ve&ssel");
  EXPECT_EQ(tops[11]->text(), "&Help");
  // Submenus hang where their entries stand.
  QAction* print = bar->Action("MChart", 4);
  ASSERT_NE(print, nullptr);
  ASSERT_NE(print->menu(), nullptr);
  // Twelve actions, indices 0 to 11 of MChart_Print, because separators count as actions as well.
  EXPECT_EQ(print->menu()->actions().size(), 12);
  EXPECT_TRUE(bar->Action("MChart_Print", 6)->isSeparator());

  // Opening a menu runs its rules before it shows.
  ChartMouse::SetMouseMode(ChartMouse::kModeVector);
  QMenu* view = bar->TopMenu("MViewMain");
  // The signal is sent by hand, so the opening rules run without a popup on the screen. The mouse
  // mode falls to 1, and the chart items go grey as no chart is open.
  emit view->aboutToShow();
  EXPECT_EQ(ChartMouse::GetMouseMode(), 1);
  EXPECT_FALSE(bar->Action("MView", 0)->isEnabled());
  EXPECT_TRUE(bar->Action("MView", 8)->isChecked());

  // The database caption of the chart display shows the view item.
  ChartDisplay::SetDBMenuCaptions(1, "COAST");
  EXPECT_EQ(bar->Action("MRoutes", 0)->text(), "&View 'COAST' Database");
  EXPECT_TRUE(bar->Action("MRoutes", 0)->isVisible());
  EXPECT_TRUE(bar->Action("MRoutes", 1)->isVisible());
  // An empty name hides the view item again, so the caption call alone decides whether the item is
  // seen.
  ChartDisplay::SetDBMenuCaptions(1, "");
  EXPECT_FALSE(bar->Action("MRoutes", 0)->isVisible());

  // The start-up's switches by caption.
  MainModules::H().SetMenuVisible("&GPS ", false);
  // A separator has only "-" as its caption, which many entries share, so the one above the GPS
  // entry is reached by this name. The GPS caption itself ends in a blank, which must be given
  // too.
  MainModules::H().SetMenuVisible("GPS separator", false);
  MainModules::H().SetMenuVisible("Sea&fish", false);
  EXPECT_FALSE(bar->Action("MVessel", 5)->isVisible());
  EXPECT_FALSE(bar->Action("MVessel", 4)->isVisible());
  EXPECT_FALSE(bar->Action("mnuSeafishMain", -1)->isVisible());
  EXPECT_TRUE(bar->Action("mnuTervikMain", -1)->isVisible());

  // A chosen radio item: the model decides the check marks, not Qt.
  bar->Action("MLabels", 2)->trigger();
  // Qt flips a checkable action by itself when it is triggered, so a second trigger would take the
  // mark away. The model has to set it again, as label mode 2 is still in force.
  bar->Action("MLabels", 2)->trigger();
  EXPECT_EQ(Globals::S().ChartLabelMode, 2);
  EXPECT_TRUE(bar->Action("MLabels", 2)->isChecked());
  EXPECT_FALSE(bar->Action("MLabels", 0)->isChecked());

  // The console's check mark follows the console.
  bar->Action("MView", 8)->setEnabled(true);
  bar->Action("MView", 8)->trigger();
  EXPECT_EQ(Console::GetConsoleWidth(), 0);
  EXPECT_FALSE(bar->Action("MView", 8)->isChecked());
  // Called past the menu on purpose: the mark must also follow a change that did not start from
  // the item.
  Console::ToggleConsole();
  EXPECT_TRUE(bar->Action("MView", 8)->isChecked());

  // The toolbar items hide and show their bars.
  bar->Action("MToolbar", 1)->trigger();
  // The model and the action are both checked after each trigger, since either could change
  // without the other.
  EXPECT_FALSE(Toolbars::IsToolbarMenuChecked(1));
  EXPECT_FALSE(bar->Action("MToolbar", 1)->isChecked());
  bar->Action("MToolbar", 1)->trigger();
  EXPECT_TRUE(Toolbars::IsToolbarMenuChecked(1));
  EXPECT_TRUE(bar->Action("MToolbar", 1)->isChecked());
}

TEST_F(MainMenusTest, KeysGoToTheChartAndTheBackgroundHidesTheTip) {
  FrmMain window;
  Start(window);
  SetChartOpen(true);
  std::vector<std::string> calls;
  ChartObjects::H().CancelNewRoute = [&] { calls.push_back("CancelNewRoute"); };
  ChartObjects::H().FinishRouteEntry = [&] { calls.push_back("FinishRouteEntry"); };
  window.activateWindow();
  // The picture gets the focus, and the pending events are handled, before any key is sent, so
  // that the keys meet the window in its normal state.
  window.PicMain()->setFocus();
  QApplication::processEvents();
  ChartMouse::SetMouseMode(ChartMouse::kModeRouteEntry);
  QTest::keyClick(window.PicMain(), Qt::Key_Return);
  QTest::keyClick(window.PicMain(), Qt::Key_Escape);
  // Return finishes the route and Escape gives it up. FinishRouteEntry is only a recorder here and
  // leaves route entry mode on, which is why Escape still finds a route to cancel.
  EXPECT_EQ(calls, std::vector<std::string>({"FinishRouteEntry", "CancelNewRoute"}));
  // Escape ends in mode 0, while opening a menu ends in mode 1, so the two ways out of an
  // interaction are not interchangeable.
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);

  ToolTips::ShowToolTip(3);
  ASSERT_EQ(ToolTips::ShownToolTip(), 3);
  // Over a control the tip stays; over the bare background it goes.
  QWidget* area = window.centralWidget();
  const QPoint onPicture = window.PicMain()->geometry().center();
  // The event goes straight to the central widget with a position in that widget's coordinates.
  // The handler therefore has to find out for itself whether a control lies under the point.
  QMouseEvent overControl(QEvent::MouseMove, onPicture, area->mapToGlobal(onPicture), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(area, &overControl);
  EXPECT_EQ(ToolTips::ShownToolTip(), 3);
  QPoint bare(-1, -1);
  // Looks for a point that no child covers, from the bottom right corner and in steps of 3 pixels
  // across. The break leaves only the inner loop; the outer one ends because bare.x() is no longer
  // negative.
  for (int y = area->height() - 1; y >= 0 && bare.x() < 0; --y)
    for (int x = area->width() - 1; x >= 0; x -= 3)
      if (!area->childAt(x, y)) {
        bare = QPoint(x, y);
        break;
      }
  // Stops here if the controls cover the whole area, since a move to (-1, -1) would say nothing
  // about the background.
  ASSERT_GE(bare.x(), 0);
  QMouseEvent overBackground(QEvent::MouseMove, bare, area->mapToGlobal(bare), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
  QApplication::sendEvent(area, &overBackground);
  EXPECT_EQ(ToolTips::ShownToolTip(), 0);
}

}  // namespace
