/*
 * Builds the navigation frame around a grid view, a toolbar, a status bar and up to two bars
 * supplied by the host, and finds or changes the monitor a window is on. Layout runs through
 * OnSize: PlaceBars positions the bars, the base class does its own layout, and the bar sizes are
 * then summed into m_Margins. The view commands pass their value to m_View and end in
 * InvalidateView. Monitors are known by their index in the lists that Frame holds.
 */
#include "plenara/nav_wnd.h"

#include <QCloseEvent>
#include <QCursor>
#include <algorithm>
#include <climits>

#include "common/frame/screens.h"
#include "plenara/window_bitmap.h"

// ---- monitors

void SetMonitors(std::vector<QRect> monitors, std::vector<QRect> workAreas) {
  // A rectangle's place in the lists is the monitor index used below. Both lists need the same
  // order, because an index found among the screens is also used to read the work areas.
  Frame::SetScreens(std::move(monitors), std::move(workAreas));
}

int GetMonitorCount() { return static_cast<int>(Frame::Screens().size()); }

// Gives the full rectangle or the work area. An index outside the list gives an empty rectangle,
// which FitWindowToMonitor tests for.
QRect GetMonitorRect(int index, bool whole) {
  const std::vector<QRect> rects = whole ? Frame::Screens() : Frame::WorkAreas();
  if (index < 0 || index >= static_cast<int>(rects.size())) return {};
  return rects[static_cast<size_t>(index)];
}

// Picks the monitor sharing the largest area with the window; on a tie the lower index wins. A
// null window or an empty monitor list gives 0, so the result alone does not prove that a monitor
// exists.
int GetWindowMonitorIndex(const QWidget* window) {
  if (!window) return 0;
  const QRect rect = window->geometry();
  const std::vector<QRect> screens = Frame::Screens();
  int best = 0;
  long long bestArea = -1;
  for (size_t i = 0; i < screens.size(); ++i) {
    const QRect common = rect.intersected(screens[i]);
    const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  if (bestArea > 0) return best;
  // Off every monitor: the one whose rectangle lies nearest to the window's centre.
  const QPoint c = rect.center();
  long long bestDistance = LLONG_MAX;
  for (size_t i = 0; i < screens.size(); ++i) {
    const QRect& s = screens[i];
    // The distance is 0 along an axis where the centre lies within the monitor's span. A centre at
    // x = 2000 beside a monitor ending at 1919 gives dx = 81. Squares suffice for comparing.
    const long long dx = c.x() < s.left() ? s.left() - c.x() : (c.x() > s.right() ? c.x() - s.right() : 0);
    const long long dy = c.y() < s.top() ? s.top() - c.y() : (c.y() > s.bottom() ? c.y() - s.bottom() : 0);
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void FitWindowToMonitor(QWidget* window, bool whole) {
  if (!window) return;
  const QRect target = GetMonitorRect(GetWindowMonitorIndex(window), whole);
  if (!target.isEmpty()) window->setGeometry(target);
}

// Keeps the window's offset from the corner of the work area: at x = 100 on an area starting at 0,
// it goes to 2020 on one starting at 1920. Equal or unknown indexes leave it where it is.
void MoveWindowToMonitor(int from, int to, QWidget* window) {
  const int count = GetMonitorCount();
  if (!window || count < 2 || from < 0 || to < 0 || from >= count || to >= count || from == to) return;
  const QRect s = GetMonitorRect(from, false);
  const QRect d = GetMonitorRect(to, false);
  QRect r = window->geometry().translated(d.left() - s.left(), d.top() - s.top());
  // The size is cut before the position is corrected; a window wider than the area could not
  // satisfy both the right and the left test. It is never enlarged.
  if (r.width() > d.width()) r.setWidth(d.width());
  if (r.height() > d.height()) r.setHeight(d.height());
  if (r.right() > d.right()) r.moveRight(d.right());
  if (r.left() < d.left()) r.moveLeft(d.left());
  if (r.bottom() > d.bottom()) r.moveBottom(d.bottom());
  if (r.top() < d.top()) r.moveTop(d.top());
  window->setGeometry(r);
}

// ---- the window

CNavWnd::CNavWnd() = default;

CNavWnd::~CNavWnd() = default;

// Returns 0 before any child is created when the frame itself fails, otherwise 1. The closing
// OnSize needs both bars to exist, as it reads their heights for the first margins.
int CNavWnd::Create(QWidget* owner, const char* name, std::mutex* mutex) {
  m_Style = WS_BORDER;
  if (!CMyFrameWnd::Create(owner, 12111, name)) return 0;
  QWidget* area = ClientArea();
  m_View.Create(area, name ? name : m_Section, area->rect());
  m_View.show();
  m_View.SetMutex(mutex);
  m_pClient = &m_View;
  m_StatusBar.Create(area);
  m_ToolBar.Create(area, true);
  m_View.SetToolBar(&m_ToolBar, 1);
  m_View.SetStatusBar(&m_StatusBar);
  OnSize(SIZE_RESTORED, 0, 0);
  return 1;
}

void CNavWnd::Update() {
  OnSize(SIZE_RESTORED, 0, 0);
  // Leaving the maximised state first makes showMaximized a real change of state even for a window
  // already maximised.
  showNormal();
  showMaximized();
}

// Stacks the bars inwards from the edges. With a toolbar of 30, a top bar of 40 lands at y = 30
// and a following left bar at 70. With a height of 600 and a status bar of 20, a bottom bar of 50
// lands at 530. Calls with a zero size, as the other methods make through OnSize, do nothing here.
void CNavWnd::PlaceBars(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  const int toolHeight = m_ToolBar.sizeHint().height();
  const int statusHeight = m_StatusBar.sizeHint().height();
  m_ToolBar.setGeometry(0, 0, cx, toolHeight);
  m_StatusBar.setGeometry(0, cy - statusHeight, cx, statusHeight);
  int top = m_ToolBar.isHidden() ? 0 : toolHeight;
  int bottom = m_StatusBar.isHidden() ? 0 : statusHeight;
  int left = 0, right = 0;
  for (CNavControlBar* bar : {static_cast<CNavControlBar*>(m_pDisplayBar), static_cast<CNavControlBar*>(m_pAlphaBar)}) {
    // isHidden asks about the bar itself, so a shown bar keeps its place while the whole frame is
    // hidden.
    if (!bar || bar->isHidden()) continue;
    const unsigned style = bar->GetBarStyle();
    if (style & CBRS_ALIGN_TOP) {
      bar->move(0, top);
      top += bar->height();
    } else if (style & CBRS_ALIGN_BOTTOM) {
      bottom += bar->height();
      bar->move(0, cy - bottom);
    } else if (style & CBRS_ALIGN_LEFT) {
      bar->move(left, top);
      left += bar->width();
    } else if (style & CBRS_ALIGN_RIGHT) {
      right += bar->width();
      bar->move(cx - right, top);
    }
  }
}

void CNavWnd::OnSize(int type, int cx, int cy) {
  PlaceBars(cx, cy);
  // The view goes where the margins of the previous layout put it.
  CMyFrameWnd::OnSize(type, cx, cy);
  // Adds up the same edges as PlaceBars, so a change to the alignment rules has to be made in
  // both. A bar with none of the four styles takes no margin.
  int top = m_ToolBar.isHidden() ? 0 : m_ToolBar.height();
  int bottom = m_StatusBar.isHidden() ? 0 : m_StatusBar.height();
  int left = 0, right = 0;
  for (CNavControlBar* bar : {static_cast<CNavControlBar*>(m_pDisplayBar), static_cast<CNavControlBar*>(m_pAlphaBar)}) {
    if (!bar || bar->isHidden()) continue;
    const unsigned style = bar->GetBarStyle();
    if (style & CBRS_ALIGN_TOP)
      top += bar->height();
    else if (style & CBRS_ALIGN_BOTTOM)
      bottom += bar->height();
    else if (style & CBRS_ALIGN_LEFT)
      left += bar->width();
    else if (style & CBRS_ALIGN_RIGHT)
      right += bar->width();
  }
  m_Margins[0] = top;
  m_Margins[1] = bottom;
  m_Margins[2] = left;
  m_Margins[3] = right;
  m_View.update();
}

// Stores the host's pointer without taking a copy, so the bar must stay alive until ClearBar. A
// null bar returns 0 but still refreshes the layout.
int CNavWnd::CreateBar(CDisplayBar* bar, unsigned id) {
  int result = 0;
  if (bar) {
    m_pDisplayBar = bar;
    result = bar->Create(ClientArea(), 0, id);
    bar->show();
  }
  OnSize(SIZE_RESTORED, 0, 0);
  Redraw();
  return result;
}

int CNavWnd::CreateBar(CAlphaDialogBar* bar, unsigned id) {
  int result = 0;
  if (bar) {
    m_pAlphaBar = bar;
    result = bar->Create(ClientArea(), id);
    bar->show();
  }
  OnSize(SIZE_RESTORED, 0, 0);
  Redraw();
  return result;
}

// Drops the pointers and lays out again without the bars; it neither hides nor deletes them.
void CNavWnd::ClearBar() {
  if (m_pDisplayBar) {
    m_pDisplayBar = nullptr;
    OnSize(SIZE_RESTORED, 0, 0);
    Redraw();
  }
  if (m_pAlphaBar) {
    m_pAlphaBar = nullptr;
    OnSize(SIZE_RESTORED, 0, 0);
    Redraw();
  }
}

// The shrink by one pixel makes the geometry differ from the work area, so the fit is a real
// resize even for a window already filling it. The window fills its present monitor first and is
// then moved; an unknown index leaves it there.
void CNavWnd::AdjustScreen(int monitor) {
  const QRect r = geometry();
  setGeometry(r.x(), r.y(), std::max(1, r.width() - 1), std::max(1, r.height() - 1));
  FitWindowToMonitor(this, false);
  MoveWindowToMonitor(GetWindowMonitorIndex(this), monitor, this);
}

void CNavWnd::closeEvent(QCloseEvent* event) {
  // The host owns the window; the user only hides it.
  event->ignore();
  hide();
}

bool CNavWnd::Save() { return SaveWindowBitmap(GetSnapShotFolder(), "NavWnd", this); }

// update only schedules a paint, and Qt merges several requests into one, so callers may
// invalidate repeatedly at little cost.
void CNavWnd::InvalidateView(bool /*erase*/) { m_View.update(); }

void CNavWnd::SetTickMode(TICK_MODES mode) {
  if (mode != m_View.GetTickMode()) m_View.SetTickMode(mode);
}

void CNavWnd::SetTickColour(COLORREF colour) {
  m_View.SetTickColour(colour);
  m_ToolBar.Refresh();
  InvalidateView(true);
}

void CNavWnd::SetBackgroundColour(COLORREF colour) {
  m_View.SetBackgroundColour(colour);
  m_ToolBar.Refresh();
  InvalidateView(true);
}

// The range is tested while the index is still signed, as a negative one would become a huge
// unsigned value. An index outside 1 to 20 leaves the scale alone, but the toolbar and view are
// refreshed all the same.
void CNavWnd::SetScaleIndex(int index) {
  if (index >= 1 && index <= 20 && static_cast<unsigned>(index) != m_View.GetScaleIndex())
    m_View.SetScaleIndex(static_cast<unsigned>(index));
  m_ToolBar.Refresh();
  InvalidateView(true);
}

// The enumerator's value is added to the index. At 20 a step of 1 gives 21, which is refused
// rather than clamped.
void CNavWnd::Zoom(ZOOM_DIRECTIONS step) {
  const long next = static_cast<long>(m_View.GetScaleIndex()) + step;
  if (step != 0 && next >= 1 && next <= 20) m_View.SetScaleIndex(static_cast<unsigned>(next));
  m_ToolBar.Refresh();
  InvalidateView(true);
}

void CNavWnd::PanScreen(PANNING_DIRECTIONS direction) {
  m_View.PanScreen(direction);
  InvalidateView(true);
}

void CNavWnd::CentreScreen() {
  m_View.CentreScreen();
  InvalidateView(true);
}

bool CNavWnd::SetCentreScreen(double easting, double northing) {
  const bool result = m_View.SetCentreScreen(easting, northing);
  InvalidateView(false);
  return result;
}

// When the view reports a pan, the cursor is put at the point, read as coordinates of this window,
// and tracking goes off. Without a pan nothing changes here.
void CNavWnd::AutoPan(Platform::Point* point) {
  if (!m_View.AutoPan(point)) return;
  QCursor::setPos(mapToGlobal(QPoint(point->x, point->y)));
  SetTrackingOff();
  InvalidateView(true);
}

void CNavWnd::SetTrackingOff() { m_ToolBar.SetTrackMode(3); }

void CNavWnd::Redraw() {
  m_View.SetRedraw();
  InvalidateView(true);
}

void CNavWnd::Invalidate(int erase) { InvalidateView(erase != 0); }
