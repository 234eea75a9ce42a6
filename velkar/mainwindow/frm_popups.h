// The chart context menus: one invisible form owning the menu trees of the
// picked objects and the console, and SelectedItemAction, which turns a
// resolved chart click into a move, a direct action or one of these menus.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;

class FrmPopups : public QWidget {
  Q_OBJECT

 public:
  // The menus: MVesselMain, MChartMain, MWayPointsMain, MRoutePointsMain,
  // MRoutesMain, MBoundariesMain, MBoundaryMarkMain, MDividersMain,
  // MVectorsMain, MConsoleMain, MTargetsMain, MARPAMain.
  enum Menu : int {
    kVessel, kChart, kWaypoints, kRoutePoints, kRoutes, kBoundaries, kBoundaryMark,
    kDividers, kVectors, kConsole, kTargets, kArpa, kMenuCount
  };

  // The one form, made on first use and never shown.
  static FrmPopups& Get();
  // Forgets the form (tests).
  static void Destroy();

  QMenu* TopMenu(Menu menu) const { return m_menus.at(menu); }
  // Item `index` of the menu's item array (a submenu's own entry for a submenu).
  QAction* Item(Menu menu, int index) const;
  // Item `index` of a submenu: MAnchor (of the vessel menu), MChartCentre,
  // MAttachmentW, MAddToRoute, MAttachmentR.
  QAction* SubItem(const std::string& submenu, int index) const;

  // Opens a menu at the pointer (mouse mode 1 first) and runs the chosen
  // item's command before returning.
  void Open(Menu menu);
  // The command of an item (submenu items by their submenu's name).
  void RunItem(Menu menu, int index);
  void RunSubItem(const std::string& submenu, int index);

  // How a menu is shown: returns the chosen item or nullptr. Default: the
  // menu at the pointer. Tests choose here.
  using MenuRunner = std::function<QAction*(QMenu* menu)>;
  static void SetMenuRunner(MenuRunner runner);

  // Acts on the pending pick for a click in mouse mode `mode`; true when
  // the click was dealt with. The pick is empty on every return.
  static bool SelectedItemAction(int16_t mode);

 private:
  FrmPopups();
  QMenu* AddMenu(Menu menu, const char* name, const char* caption,
                 const std::vector<const char*>& items);
  QMenu* AddSubmenu(Menu menu, int index, const char* name, const std::vector<const char*>& items);

  std::map<int, QMenu*> m_menus;
  std::map<int, std::vector<QAction*>> m_items;
  std::map<std::string, std::vector<QAction*>> m_subItems;
};
