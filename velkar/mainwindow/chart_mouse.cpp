#include "velkar/mainwindow/chart_mouse.h"

#include <QFrame>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"

namespace {

void ScrollCentre(int32_t& x, int32_t& y) {
  int32_t h = 0, v = 0;
  int w = 0, ht = 0;
  ChartViewServices::GetScrollValues(h, v);
  MainWindowServices::ChartPictureSize(w, ht);
  x = h + w / 2;
  y = v + ht / 2;
}

void ScrollChart() {
  if (const auto& hook = ChartObjects::H().ScrollChart) return hook();
  if (Chart::IsNoChart() || !Chart::IsChartIdle()) return;
  int32_t x = 0, y = 0;
  ScrollCentre(x, y);
  Chart::CentreChartAt(x, y, 2);
}

void ResizeChartView() {
  if (const auto& hook = ChartObjects::H().ResizeChartView) return hook();
  // The view keeps its centre; the picture's new size gives new ranges.
  int32_t x = 0, y = 0;
  Chart::GetChartCentre(x, y);
  Chart::CentreChartAt(x, y, 0);
}

}  // namespace

ChartMouseAdapter::ChartMouseAdapter(FrmMain* window)
    : QObject(window), m_window(window), m_pic(window->PicMain()) {
  setObjectName("ChartMouseAdapter");
  Common::PictureBox* pic = window->PicMain();
  pic->setCursor(Qt::CrossCursor);
  m_zoomRect = new QFrame(pic);
  m_zoomRect->setObjectName("ZoomRect");
  m_zoomRect->setStyleSheet("QFrame#ZoomRect { border: 1px solid red; background: transparent; }");
  m_zoomRect->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_zoomRect->hide();
  pic->installEventFilter(this);
  for (QScrollBar* bar : {window->HScroll1(), window->VScroll1()}) {
    // Only the user's scrolling re-centres; the view's own settings do not.
    connect(bar, &QScrollBar::actionTriggered, this,
            [this] { QMetaObject::invokeMethod(this, [] { ScrollChart(); }, Qt::QueuedConnection); });
  }
  InstallHooks();
}

ChartMouseAdapter::~ChartMouseAdapter() {
  MainWindowServices::H().SetMouseMode = nullptr;
  auto& v = ChartViewServices::H();
  v.GetMouseMode = nullptr;
  v.IsZoomRectVisible = nullptr;
  v.HideZoomRect = nullptr;
  MainLayoutServices::H().ShowZoomRect = nullptr;
  if (m_ownsZoomHook) ChartObjects::H().ShowZoomRect = nullptr;
}

void ChartMouseAdapter::InstallHooks() {
  MainWindowServices::H().SetMouseMode = [](int16_t mode) { ChartMouse::SetMouseMode(mode); };
  auto& v = ChartViewServices::H();
  v.GetMouseMode = [] { return ChartMouse::GetMouseMode(); };
  v.IsZoomRectVisible = [this] { return !m_zoomRect->isHidden(); };
  v.HideZoomRect = [this] { m_zoomRect->hide(); };
  // The pointer as the last mouse event over the picture saw it.
  v.CursorClientPosition = [this](int32_t& x, int32_t& y) {
    x = m_pointer.x();
    y = m_pointer.y();
  };
  auto& m = MainModules::H();
  m.ResetMouseMode = [] { ChartMouse::SetMouseMode(0); };
  m.HandleChartKey = [](int key) { ChartMouse::HandleChartKey(key); };
  // The rectangle the chart display sized, in picture pixels; it is drawn as
  // a red border only (its fill colour stays transparent over the chart).
  MainLayoutServices::H().ShowZoomRect = [this](int left, int top, int width, int height, uint32_t) {
    m_zoomRect->setGeometry(left, top, width, height);
    m_zoomRect->show();
    m_zoomRect->raise();
  };
  auto& o = ChartObjects::H();
  if (!o.ShowZoomRect) {
    o.ShowZoomRect = [this](const CursorRecord&) { ShowZoomRect(m_pointer.x(), m_pointer.y()); };
    m_ownsZoomHook = true;
  }
}

void ChartMouseAdapter::ShowZoomRect(int x, int y) {
  const float scale = Chart::GetChartPixelScale();
  const QWidget* pic = m_window->PicMain();
  const int w = std::min(pic->width(), Vb::CLng(pic->width() / std::max(scale, 1.0f)));
  const int h = std::min(pic->height(), Vb::CLng(pic->height() / std::max(scale, 1.0f)));
  const int left = std::clamp(x - w / 2, 0, std::max(0, pic->width() - w));
  const int top = std::clamp(y - h / 2, 0, std::max(0, pic->height() - h));
  m_zoomRect->setGeometry(left, top, w, h);
  m_zoomRect->show();
}

int16_t ChartMouseAdapter::ButtonCode(int qtButtons) {
  if (qtButtons & Qt::LeftButton) return 1;
  if (qtButtons & Qt::RightButton) return 2;
  if (qtButtons & Qt::MiddleButton) return 4;
  return 0;
}

bool ChartMouseAdapter::eventFilter(QObject* watched, QEvent* event) {
  using namespace ChartMouse;
  // Keys reach HandleChartKey through the main window, once per key. The
  // picture is compared by the pointer kept at construction: while the main
  // window is destroyed its own members are gone.
  if (watched != m_pic) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      m_pointer = e->position().toPoint();
      m_lastButton = ButtonCode(e->button());
      m_endOfDoubleClick = false;
      ChartMouseEvent(kPress, m_lastButton);
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      m_pointer = e->position().toPoint();
      m_lastButton = ButtonCode(e->button());
      ChartMouseEvent(kRelease, m_lastButton);
      // The release that ends a double click gives no click of its own.
      if (!m_endOfDoubleClick) ChartMouseEvent(kClick, kNoButton);
      m_endOfDoubleClick = false;
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      m_pointer = e->position().toPoint();
      m_endOfDoubleClick = true;
      AbsorbDoubleClickPress();
      if (m_lastButton == kLeft) ChartMouseEvent(kDoubleClick, kNoButton);
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      m_pointer = e->position().toPoint();
      if (m_inMove) return false;
      // Cleared on every way out: a move that failed must not stop the next.
      Platform::BusyFlag moving(m_inMove);
      const int16_t button = GetMouseMode() == kModeDragChart ? ButtonCode(e->buttons()) : int16_t{0};
      ChartMouseEvent(kMove, button);
      return false;
    }
    case QEvent::Leave:
      // The pointer left the chart: the rectangle around it goes with it.
      m_zoomRect->hide();
      return false;
    case QEvent::Resize:
      // Only through the chart display's hook for now: the window's own
      // layout at start must not move the first view.
      if (ChartObjects::H().ResizeChartView && Chart::IsChartIdle() && !Chart::IsNoChart()) ResizeChartView();
      return false;
    default: return false;
  }
}
