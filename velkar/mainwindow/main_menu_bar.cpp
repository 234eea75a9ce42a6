/*
 * Builds the Qt menu bar from the MainMenus model and keeps the two in step. Fill creates the
 * actions and records each under its array and index; a click goes to the model, and Mirror copies
 * the resulting state back. The model's observer calls Mirror too, so changes made elsewhere also
 * show up.
 */
#include "velkar/mainwindow/main_menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/text.h"
#include "velkar/mainwindow/main_menus.h"

namespace {

QString ToQt(const std::string& text) { return Platform::Text::FromCp1252(text); }

// A negative index marks a single item, named by its array alone; index 2 gives the array name
// followed by _2.
QString ObjectName(const MainMenus::MenuEntry& e) {
  const QString array = QString::fromStdString(e.array);
  return e.index < 0 ? array : QString("%1_%2").arg(array).arg(e.index);
}

}  // namespace

MainMenuBar::MainMenuBar(QMenuBar* bar) : QObject(bar), m_bar(bar) {
  setObjectName("MainMenuBar");
  for (const MainMenus::TopMenu& top : MainMenus::TopMenus()) {
    QMenu* menu = m_bar->addMenu(ToQt(top.caption));
    menu->setObjectName(QString::fromStdString(top.control));
    m_tops[top.control] = menu;
    const std::string control = top.control;
    connect(menu, &QMenu::aboutToShow, this, [control] { MainMenus::OpenMenu(control); });
    Fill(menu, top.contents);
  }
  MainMenus::SetObserver([this](const std::string& array, int16_t index) { Mirror(array, index); });
}

// The observer captures this, so it must be removed before the object goes.
MainMenuBar::~MainMenuBar() { MainMenus::SetObserver(nullptr); }

// Calls itself for nested submenus, whose own action is recorded like any other item.
void MainMenuBar::Fill(QMenu* menu, const std::string& list) {
  for (const MainMenus::MenuEntry& e : MainMenus::Contents(list)) {
    QAction* action = nullptr;
    if (!e.submenu.empty()) {
      QMenu* sub = menu->addMenu(ToQt(e.caption));
      sub->setObjectName(QString::fromStdString(e.submenu));
      Fill(sub, e.submenu);
      action = sub->menuAction();
    } else if (e.caption == "-") {
      action = menu->addSeparator();
    } else {
      action = menu->addAction(ToQt(e.caption));
      const std::string array = e.array;
      const int16_t index = e.index;
      connect(action, &QAction::triggered, this, [this, array, index] {
        MainMenus::ItemClick(array, index);
        // Qt flips a checkable action itself; the model decides.
        Mirror(array, index);
      });
    }
    action->setObjectName(ObjectName(e));
    // Must come before Mirror, which finds the action through this map.
    m_actions[{e.array, e.index}] = action;
    Mirror(e.array, e.index);
  }
}

void MainMenuBar::Mirror(const std::string& array, int16_t index) {
  QAction* action = Action(array, index);
  // The model may report an item that has no action here; it is ignored.
  if (!action) return;
  const MainMenus::ItemState s = MainMenus::Item(array, index);
  if (!action->isSeparator()) action->setText(ToQt(s.caption));
  action->setEnabled(s.enabled);
  action->setVisible(s.visible);
  if (!action->menu() && !action->isSeparator()) {
    // An item becomes checkable when first reported as checked and stays so. setChecked does not
    // emit triggered, so mirroring cannot start another ItemClick.
    if (s.checked) action->setCheckable(true);
    action->setChecked(s.checked);
  }
}

QAction* MainMenuBar::Action(const std::string& array, int16_t index) const {
  auto it = m_actions.find({array, index});
  return it == m_actions.end() ? nullptr : it->second;
}

QMenu* MainMenuBar::TopMenu(const std::string& control) const {
  auto it = m_tops.find(control);
  return it == m_tops.end() ? nullptr : it->second;
}
