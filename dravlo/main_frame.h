// Dravlo's main frame: the grid view of the drawings with the grid library's
// tool and status bars and the program's own two tool bars, the menu and
// accelerators, the geodetic set-up the exports convert through, the find
// position and the digitised file set the views draw.
#pragma once

#include <QMainWindow>

#include <functional>
#include <mutex>
#include <vector>

#include "common/frame/tool_bar_set.h"
#include "dravlo/digitized_files.h"
#include "dravlo/geodetic_setup.h"

class CGridView;
class CPlenaraStatusBar;
class CPlenaraToolBar;
class QAction;

namespace Dravlo {

// Commands of menu 128, the two tool bars and the accelerators.
enum DRAVLO_COMMANDS : int {
  ID_CHART_MANAGER = 32785,
  ID_CHART_PRINT = 32788,
  ID_PIPELINES = 32789,
  ID_WELLHEADS = 32790,
  ID_VIEW_STATUS_BAR = 32794,
  ID_PALETTE_DAY = 32796,
  ID_PALETTE_TWILIGHT = 32797,
  ID_PALETTE_NIGHT = 32798,
  ID_PALETTE_BRIGHTNESS = 32799,
  ID_FIND = 32803,
  ID_ZOOM_EXTENTS = 32859,
  ID_EXPORT_ROUTES = 32860,
  ID_FIND_POSITION = 32861,
  ID_EXPORT_GDD = 32863,
  ID_GRID_SHIFT = 32864,
  ID_TO_PROJECTION = 32865,
  ID_FROM_PROJECTION = 32866,
  ID_CHART_PROPERTIES = 40053,
  ID_DATUM = 40061,
  ID_ADD_DIGITIZED = 40064,
  ID_PROGRAM_OPTIONS = 40176,
  ID_EDIT_UNITS = 40182,
  ID_VIEW_CONSOLE = 40190,
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_PRINT = 57607,
  ID_EDIT_COPY = 57634,
  ID_EDIT_CUT = 57635,
  ID_EDIT_PASTE = 57637,
  ID_EDIT_UNDO = 57643,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_VIEW_TOOLBARS = 65535,
};
inline constexpr unsigned kGeneralToolBar = 24102;
inline constexpr unsigned kGuidanceToolBar = 24101;
inline constexpr const char* kCoordsSection = "Coords";

// The program's strings: a command's status text and tool tip separated by
// a line feed, and the tool bars' captions; "" for other ids.
std::string LoadDravloString(int id);

class CMainFrame : public QMainWindow {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The bars, the menu, the accelerators and the geodetic set-up: 0, or -1
  // when a bar could not be made.
  int OnCreate();
  // A command of the menu, a tool bar or an accelerator; false for one the
  // frame leaves to the application (which `m_AppCommand` then gets).
  bool OnCommand(int command);
  std::function<void(int)> m_AppCommand;

  // Every grid view of the frame.
  std::vector<CGridView*> GridViews() const;
  // Reads every file of the set into its record (the loader's dialog); a
  // file that can't be read is told and stays empty. The views draw nothing
  // of the set while it loads.
  void LoadDigitizedData();
  // The box about every record with extents (all zeros when none has).
  void GetDigitizedExtents(double& minE, double& minN, double& maxE, double& maxN) const;
  // Zooms every view to the extents of the set and redraws it.
  void ZoomToExtents();

  CDigitizedFiles& Digitized() { return m_Digitized; }
  CGeodeticSetup& Geodetic() { return m_Geodetic; }
  CPlenaraStatusBar* StatusBar() const { return m_wndStatusBar; }
  CPlenaraToolBar* ToolBar() const { return m_wndToolBar; }
  const CToolBarSet& ToolBars() const { return m_ToolBars; }
  std::mutex& Mutex() { return m_Mutex; }
  // The action of a menu command (null when the menu has none).
  QAction* MenuAction(int command) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The show window handling: the set refreshed and handed with the mutex,
  // the status bar and the tool bar to every view.
  void OnShowWindow();
  // The action runs the command when triggered; the action results.
  QAction* BindCommand(QAction* action, int command);
  void BuildMenu();
  void BuildAccelerators();
  void OnAddDigitizedData();
  void OnProgramOptions();
  void OnSelectDatum();
  void OnSelectProjection(CProjection* projection);
  void OnFind(double& easting, double& northing, bool save);
  void OnVectorChartProperties();
  template <class Dialog>
  void ExportEachDrawing();
  void RedrawViews();

  CPlenaraStatusBar* m_wndStatusBar = nullptr;
  CPlenaraToolBar* m_wndToolBar = nullptr;
  CToolBarSet m_ToolBars;
  std::mutex m_Mutex;
  CGeodeticSetup m_Geodetic;
  double m_Easting = 0, m_Northing = 0;  // "Find Position", kept under "Coords"
  double m_FindEasting = 0, m_FindNorthing = 0;  // "Find", for this run only
  CDigitizedFiles m_Digitized;
  std::vector<QAction*> m_menuActions;
  bool m_typesAdded = false;
};

}  // namespace Dravlo
