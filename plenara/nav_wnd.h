// The navigation window: a top-level frame holding one grid view with its
// tool bar and status bar and room for two of the host's own control bars,
// with which a host shows a grid display on a screen of its own; and the
// monitor operations that place windows on the screens.
#pragma once

#include <QRect>
#include <mutex>
#include <string>
#include <vector>

#include "common/frame/my_frame_wnd.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"
#include "plenara/plenara_api.h"

// Docking styles of a control bar.
enum BAR_ALIGNMENT : unsigned {
  CBRS_ALIGN_LEFT = 0x1000,
  CBRS_ALIGN_TOP = 0x2000,
  CBRS_ALIGN_RIGHT = 0x4000,
  CBRS_ALIGN_BOTTOM = 0x8000,
};

// A host's control bar as the window sees it: a window with a docking style.
class PLENARA_API CNavControlBar : public QWidget {
 public:
  using QWidget::QWidget;
  unsigned GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(unsigned style) { m_dwStyle = style; }

 protected:
  unsigned m_dwStyle = CBRS_ALIGN_TOP;
};

// The host's display bar: created with (window, style 0, id).
class PLENARA_API CDisplayBar : public CNavControlBar {
 public:
  using CNavControlBar::CNavControlBar;
  virtual int Create(QWidget* parent, unsigned style, unsigned id) = 0;
};

// The host's alphanumeric bar: created with (window, id).
class PLENARA_API CAlphaDialogBar : public CNavControlBar {
 public:
  using CNavControlBar::CNavControlBar;
  virtual int Create(QWidget* parent, unsigned id) = 0;
};

// Replaces the monitors the library sees with a fixed list (primary first)
// and their work areas (the whole monitors when none are given); an empty
// list returns to the system's own. For hosts and tests that want a fixed
// layout.
PLENARA_API void SetMonitors(std::vector<QRect> monitors, std::vector<QRect> workAreas = {});
// Monitors: 0 is the primary one, then the others in the system's order.
PLENARA_API int GetMonitorCount();
// The monitor's whole rectangle, or its work area; empty for no such monitor.
PLENARA_API QRect GetMonitorRect(int index, bool whole);
// The monitor that shares most of the window's rectangle, or the nearest
// when none does.
PLENARA_API int GetWindowMonitorIndex(const QWidget* window);
// Puts the window on its monitor's whole rectangle or work area.
PLENARA_API void FitWindowToMonitor(QWidget* window, bool whole);
// Moves the window from one monitor's work area to another's, keeping its
// place relative to the work area and pulling it inside.
PLENARA_API void MoveWindowToMonitor(int from, int to, QWidget* window);

class PLENARA_API CNavWnd : public CMyFrameWnd {
 public:
  CNavWnd();
  ~CNavWnd() override;

  // The frame with the name as its settings section and title, the view
  // configured from the same section, the status and tool bars: 1, or 0
  // when the frame could not be created.
  int Create(QWidget* owner, const char* name, std::mutex* mutex);
  void Update();
  int CreateBar(CDisplayBar* bar, unsigned id);
  int CreateBar(CAlphaDialogBar* bar, unsigned id);
  void ClearBar();
  void AdjustScreen(int monitor);
  // Writes the window's picture as NavWnd.BMP in the snap shot folder.
  bool Save();

  CGridView* GetView() { return &m_View; }
  void SetAis(CAis* p) { m_View.SetAis(p); }
  void SetARPA(CARPA* p) { m_View.SetARPA(p); }
  void SetUsbl(CUsbl* p) { m_View.SetUsbl(p); }
  void SetIntendedLocation(CIntendedLocation* p) { m_View.SetIntendedLocation(p); }
  void SetDigitized(CDigitizedSet* p) { m_View.SetDigitized(p); }
  void SetDtm(DataBase::CDtm* p) { m_View.SetDtm(p); }
  void SetWaypoints(CWaypointList* p) { m_View.SetWaypoints(p); }
  void SetRoutes(CRouteList* p) { m_View.SetRoutes(p); }
  void SetBoundaries(CBoundaryList* p) { m_View.SetBoundaries(p); }
  void SetSeaNet(CSeaNet* p) { m_View.SetSeaNet(p); }
  void SetLaser(bool mode, CLaser* first, CLaser* second) { m_View.SetLaser(mode, first, second); }
  void SetEditMode(bool edit) { m_View.SetEditMode(edit); }
  void SetVessel(CVessel* vessel, CVesselLog* log) { m_View.SetVessel(vessel, log); }
  void SetTugs(CTugs* tugs) { m_View.SetTugs(tugs); }
  int SelectObjectsUnderPoint(Platform::Point point, int& index, int& subIndex) const {
    return m_View.SelectObjectsUnderPoint(point, index, subIndex);
  }
  void SetCustomDraw(void* user, GridDrawCallback callback) { m_View.SetCustomDraw(user, callback); }
  void SetLiveDraw(void* user, GridDrawCallback callback) { m_View.SetLiveDraw(user, callback); }
  int GetTickMode() const { return m_View.GetTickMode(); }
  int GetTrackMode() const { return m_View.GetTrackMode(); }
  COLORREF GetBackgroundColour() const { return m_View.GetBackgroundColour(); }
  COLORREF GetTickColour() const { return m_View.GetTickColour(); }
  unsigned GetScaleIndex() const { return m_View.GetScaleIndex(); }
  const double* GetScalePtr() const { return CGridView::m_NavScales; }
  void SetTickMode(TICK_MODES mode);
  void SetTrackMode(TRACKING_POINT_MODES mode) { m_View.SetTrackMode(mode); }
  void SetOrientationAngle(double degrees) { m_View.SetOrientationAngle(degrees); }
  void SetTickColour(COLORREF colour);
  void SetBackgroundColour(COLORREF colour);
  void SetScaleIndex(int index);
  void Zoom(ZOOM_DIRECTIONS step);
  void PanScreen(PANNING_DIRECTIONS direction);
  void CentreScreen();
  bool SetCentreScreen(double easting, double northing);
  void AutoPan(Platform::Point* point);
  void SetTrackingOff();
  void Redraw();
  void Invalidate(int erase);
  void ToolBarShowWindow(int show) { m_ToolBar.setVisible(show != 0); }
  void StatusBarShowWindow(int show) { m_StatusBar.setVisible(show != 0); }
  bool IsToolBarVisible() const { return !m_ToolBar.isHidden(); }
  bool IsStatusBarVisible() const { return !m_StatusBar.isHidden(); }
  void RefreshToolBar() { m_ToolBar.Refresh(); }
  void FocusToolBar() { m_ToolBar.update(); }
  void UpdatePalette() { m_ToolBar.UpdatePalette(); }

  CPlenaraToolBar* GetToolBar() { return &m_ToolBar; }
  CPlenaraStatusBar* GetStatusBar() { return &m_StatusBar; }
  CDisplayBar* GetDisplayBar() const { return m_pDisplayBar; }
  CAlphaDialogBar* GetAlphaBar() const { return m_pAlphaBar; }

 protected:
  void OnSize(int type, int cx, int cy) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The frame's own bars and the host's bars in their strips of the client area.
  void PlaceBars(int cx, int cy);
  void InvalidateView(bool erase);

  // Destroyed in the order view, status bar, tool bar.
  CPlenaraToolBar m_ToolBar;
  CPlenaraStatusBar m_StatusBar;
  CGridView m_View;
  CDisplayBar* m_pDisplayBar = nullptr;
  CAlphaDialogBar* m_pAlphaBar = nullptr;
};
