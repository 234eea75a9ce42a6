// Module MainMenus: the menu bar of the main window as a model. One table
// holds the twelve top menus and every item array with its indices and
// captions; the module keeps each item's caption, enabled, checked and
// visible state, runs each array's click handler, applies the rules of the
// menus that have them when they open (mouse mode back to 1, GPS, chart and
// database rules), and switches the display state the menus own
// (Globals' ChartLabelMode, RouteIconsOff and CoastDisplayOn). The widgets
// (main_menu_bar) only mirror this model.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace MainMenus {

// One entry of a menu: an item of an item array (array and index), or a
// single submenu control (its name as array, index -1).
struct MenuEntry {
  std::string array;
  int16_t index = -1;
  std::string caption;  // "-" for a separator
  std::string submenu;  // the list the entry opens; "" for a command
};

// What a top menu does when it opens, as bits.
enum OpenRule : uint16_t {
  kNoRule = 0,
  kMouseModeReset = 1,
  kGpsRules = 2,
  kChartRules = 4,
  kWaypointRules = 8,
  kRouteRules = 16,
  kBoundaryRules = 32,
};

struct TopMenu {
  std::string control;
  std::string caption;
  std::string contents;  // the list of entries it shows
  uint16_t rules = kNoRule;
};

// The top menus, left to right.
const std::vector<TopMenu>& TopMenus();
// The entries of a list (a top menu's contents or a submenu), in order;
// empty for an unknown list.
const std::vector<MenuEntry>& Contents(const std::string& list);

struct ItemState {
  std::string caption;
  bool enabled = true;
  bool checked = false;
  bool visible = true;
};
// The state of an item; a default state for an unknown item.
ItemState Item(const std::string& array, int16_t index);
bool IsEnabled(const std::string& array, int16_t index);
bool IsChecked(const std::string& array, int16_t index);
bool IsVisible(const std::string& array, int16_t index);
// Setters for the other modules that change item states; an unknown item is
// ignored.
void SetEnabled(const std::string& array, int16_t index, bool enabled);
void SetChecked(const std::string& array, int16_t index, bool checked);
void SetVisible(const std::string& array, int16_t index, bool visible);
void SetCaption(const std::string& array, int16_t index, const std::string& caption);

// Told of every change of an item's state (the menu bar mirrors it).
using Observer = std::function<void(const std::string& array, int16_t index)>;
void SetObserver(Observer observer);

// The opening handler of a top menu (by its control name).
void OpenMenu(const std::string& control);
// The click handler of an item array, with the item's index; indices
// without an action are ignored. A failure of the started operation is
// reported through the common error report under the handler's name.
void ItemClick(const std::string& array, int16_t index);

// GPS mode took (true) or gave back (false) the GPS port: the port settings
// items and "Export Database to &GPS" are disabled, "Satellite &Info" enabled,
// or the other way round.
void LockPortSettings(bool locked);
// The start-up's visibility switches by entry: "&GPS ", "GPS separator",
// "&DDE", "Sea&fish", "&Tervik Demonstration", "Coast Data separator".
void SetMenuVisible(const std::string& entry, bool visible);

// Vessel modes in which GPS mode holds the GPS port (2 GPS, 3 connecting,
// 4 without a valid fix).
bool IsGPSModeOn(int16_t vesselMode);

// Fills the other modules' hooks that change or read item states (the
// database menu captions and the Run menu, the console and toolbar check
// marks, the start-up's visibility switches, the Seafish and Tervik
// "&Display" marks the chart redraw reads).
void InstallHooks();
// Removes what InstallHooks put in.
void RemoveHooks();

// Every item back to its first state, no observer.
void Reset();

}  // namespace MainMenus
