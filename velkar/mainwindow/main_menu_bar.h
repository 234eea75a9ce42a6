// The main window's menu bar: built from the MainMenus table, it mirrors
// each item's caption and enabled, checked and visible state, runs a top
// menu's opening handler before the menu shows and hands every chosen item
// to its array's click handler.
#pragma once

#include <QObject>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MainMenuBar : public QObject {
  Q_OBJECT

 public:
  // Fills `bar` with the twelve top menus.
  explicit MainMenuBar(QMenuBar* bar);
  ~MainMenuBar() override;

  QMenuBar* Bar() const { return m_bar; }
  // The action of an item (a submenu's menu action for a submenu entry);
  // nullptr for an unknown item.
  QAction* Action(const std::string& array, int16_t index) const;
  // A top menu by its control name ("MChartMain"); nullptr when unknown.
  QMenu* TopMenu(const std::string& control) const;

 private:
  void Fill(QMenu* menu, const std::string& list);
  void Mirror(const std::string& array, int16_t index);

  QMenuBar* m_bar;
  std::map<std::pair<std::string, int16_t>, QAction*> m_actions;
  std::map<std::string, QMenu*> m_tops;
};
