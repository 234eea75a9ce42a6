// The tide application's main window: the tide library's frame with a
// second tool bar (import of tide data, export to CSV, about) to the right
// of the tide tool bar, the port bar, and the menu of the program.
#pragma once

#include <QMenuBar>
#include <QToolBar>

#include <functional>
#include <map>

#include "tide/tide_bars.h"
#include "tide/tide_frame.h"

class QAction;

class CMainFrame : public CTideFrame {
 public:
  enum Command {
    ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_APP_ABOUT = 57664, ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392, ID_EXPORT_TO_CSV = 32773, ID_IMPORT_ZIP = 32774
  };
  // The second tool bar's buttons in their order (resource 128).
  static const int kToolBarCommands[3];

  CMainFrame();
  ~CMainFrame() override;

  // The tide frame's window, bars and year, then the second tool bar beside
  // the tide tool bar and the port bar. -1 when a part could not be made.
  int OnCreate();
  // The commands of the menu and the tool bars: the frame's own first, then
  // the tide frame's. False for a command neither has.
  bool OnCommand(int command);

  void OnViewToolbar();
  // Whether View Toolbar is checked: while the tide tool bar shows.
  bool OnUpdateViewToolbar() const;
  void OnExportToCsv();
  // Installs tide data archives from removable media, else from a file the
  // user chooses, and shows what is installed at once.
  void OnImportZip();
  // Says why the year's tide data were refused, when they were.
  void ReportLoadProblem();
  // Asked to end from outside (`what`: "SIGTERM", "SIGHUP", "SIGINT",
  // "session end"): a running export stops as Cancel stops it, keeping the
  // ports it finished, and the program ends without a question.
  void EndOnRequest(const std::string& what);

  QToolBar& SecondToolBar() { return m_wndToolBar; }
  CNP159Bar& PortBar() { return m_wndNP159Bar; }
  QMenuBar* Menu() const { return m_menu; }
  QAction* MenuCommand(int command) const;
  QAction* ToolBarButton(int command) const;

  // The application's commands (about, new, open) go to its object.
  std::function<void(int command)> m_AppCommand;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  bool LoadToolBar();
  // Docks the second tool bar on the tide tool bar's row, to its right.
  void DockBesideTideToolBar();
  // The data changed: the year read again, the port bar refilled, the view redrawn.
  void Reload();

  QToolBar m_wndToolBar;
  CNP159Bar m_wndNP159Bar;
  QToolBar* m_portBarDock = nullptr;
  QMenuBar* m_menu = nullptr;
  std::map<int, QAction*> m_menuCommands;
  std::map<int, QAction*> m_toolButtons;
};
