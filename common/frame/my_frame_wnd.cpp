/*
 * Runs a top-level window from a set of window style bits, which SetWindowStyle turns into Qt
 * flags, margins and size limits. Create may succeed once per window; it restores the placement
 * and the caption choice from the window's settings section, and SaveState writes them back. A
 * client widget fills the central area less its margins: each resize of that area passes through
 * eventFilter and LayoutClient to OnSize, which does the placing.
 */
#include "common/frame/my_frame_wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "common/controls/control_support.h"
#include "common/frame/screens.h"
#include "common/frame/window_placement.h"
#include "common/number_format.h"
#include "common/settings.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace {

const unsigned UM_PAINT_WINDOW = Platform::Messages::Register(kUmPaintWindow);

// All bits of WS_CAPTION must be set; a style with only some of them counts as having no caption.
bool HasCaption(unsigned style) { return (style & WS_CAPTION) == WS_CAPTION; }

Qt::WindowFlags FlagsOf(unsigned style) {
  Qt::WindowFlags flags = Qt::Window;
  if (!HasCaption(style)) return flags | Qt::FramelessWindowHint;
  // CustomizeWindowHint switches off Qt's default title bar buttons, so just those named by the
  // style appear.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

const FrameMetrics& GetFrameMetrics() {
  // Measured once, at the first call, and kept for the whole run. The lower limit of 1 covers
  // styles that report no frame or title height.
  static const FrameMetrics metrics = [] {
    FrameMetrics m;
    if (const QStyle* style = QApplication::style()) {
      m.cxFrame = m.cyFrame = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
      m.cyCaption = std::max(1, style->pixelMetric(QStyle::PM_TitleBarHeight));
    }
    return m;
  }();
  return metrics;
}

CMyFrameWnd::CMyFrameWnd() : QMainWindow(nullptr) {
  GetFrameMetrics();
  m_Brush = Controls::ToQColor(PaletteColour(Controls::FromQColor(QApplication::palette().color(QPalette::Button))));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, m_Brush);
  setPalette(palette);
  setAutoFillBackground(true);

  m_clientArea = new QWidget(this);
  // The central widget's own resize events tell how much room the client has, so they are watched
  // from here.
  m_clientArea->installEventFilter(this);
  setCentralWidget(m_clientArea);

  Platform::Messages::Handle(this, UM_PAINT_WINDOW, [this](const Platform::Messages::MessageEvent&) {
    if (isVisible()) update();
  });
}

CMyFrameWnd::~CMyFrameWnd() = default;

bool CMyFrameWnd::Create(QWidget* owner, unsigned iconId, const char* section) {
  // A second call changes nothing, not even the owner or the section.
  if (m_created) return false;
  m_pOwner = owner;
  if (section) m_Section = section;
  m_IconId = iconId;

  const QSize screen = Frame::PrimaryScreenSize();
  SetWindowStyle(m_Style);
  setWindowTitle(Platform::Text::FromCp1252(m_Section));
  // The size before the saved placement is applied: 640 x 540 on a 1920 x 1080 screen.
  setGeometry(0, 0, screen.width() / 3, screen.height() / 2);
  m_created = true;

  RestoreWindowPlacement(*this, m_Section.c_str(), m_ShowOnRestore);
  if (m_IconId > 0) {
    const QIcon icon = Controls::LoadResourceIcon(static_cast<int>(m_IconId));
    if (!icon.isNull()) setWindowIcon(icon);
  }
  // Taken before the caption setting changes the bits below, so m_Style can differ from
  // m_windowStyle afterwards.
  m_Style = GetStyle();
  m_Caption = CIniFile().GetInt(m_Section.c_str(), "Caption", 1);
  if (m_Caption == 1)
    SetWindowStyle((m_windowStyle & ~WS_BORDER) | WS_CAPTION | WS_THICKFRAME);
  else
    SetWindowStyle((m_windowStyle & ~(WS_CAPTION | WS_THICKFRAME)) | WS_BORDER);
  return true;
}

void CMyFrameWnd::RestorePosition(int show) {
  RestoreWindowPlacement(*this, m_Section.c_str(), show);
  OnSize(SIZE_RESTORED, 0, 0);
}

void CMyFrameWnd::SaveState() {
  SaveWindowPlacement(*this, m_Section.c_str());
  CIniFile().WriteInt(m_Section.c_str(), "Caption", m_Caption);
}

// Brings the style into line with m_Caption, which the caller sets first. The setting is written
// only when the style really changes.
void CMyFrameWnd::UpdateCaption() {
  const bool has = HasCaption(m_windowStyle);
  if (m_Caption == 1 && !has)
    SetWindowStyle((m_windowStyle & ~WS_BORDER) | WS_CAPTION | WS_THICKFRAME);
  else if (m_Caption == 0 && has)
    SetWindowStyle((m_windowStyle & ~(WS_CAPTION | WS_THICKFRAME)) | WS_BORDER);
  else
    return;
  CIniFile().WriteInt(m_Section.c_str(), "Caption", m_Caption);
}

// Visibility is never stored in m_windowStyle; it is asked of the widget each time.
unsigned CMyFrameWnd::GetStyle() const { return m_windowStyle | (isVisible() ? WS_VISIBLE : 0u); }

// m_TrackSize holds least width, greatest width, least height and greatest height, and a greatest
// size of 0 sets no limit. The heights are meant for a captioned window, so one without a caption
// gives up that part: with a frame of 4 and a caption of 20, e is 28 and a least height of 300
// becomes 271.
MinMaxInfo CMyFrameWnd::GetMinMaxInfo() const {
  const FrameMetrics& fm = GetFrameMetrics();
  const int e = 2 * fm.cyFrame + fm.cyCaption;
  MinMaxInfo info;
  info.minTrackWidth = std::max(0, m_TrackSize[0]);
  if (m_TrackSize[1]) info.maxTrackWidth = m_TrackSize[1];
  info.minTrackHeight = std::max(0, m_Caption == 0 ? m_TrackSize[2] - e - 1 : m_TrackSize[2]);
  if (m_TrackSize[3]) info.maxTrackHeight = m_Caption == 0 ? m_TrackSize[3] - e : m_TrackSize[3];
  return info;
}

void CMyFrameWnd::ApplyTrackingSizes() {
  // The tracking sizes are outer sizes; a captioned window's frame and caption
  // are drawn by the window system outside the widget, a bordered one's line
  // inside it.
  const FrameMetrics& fm = GetFrameMetrics();
  const bool caption = HasCaption(m_windowStyle);
  const int decoW = caption ? 2 * fm.cxFrame : 0;
  const int decoH = caption ? 2 * fm.cyFrame + fm.cyCaption : 0;
  const MinMaxInfo info = GetMinMaxInfo();
  // With the same metrics, a captioned window of least height 300 gets a widget minimum of 300 -
  // 28 = 272.
  setMinimumSize(std::max(0, info.minTrackWidth - decoW), std::max(0, info.minTrackHeight - decoH));
  // QWIDGETSIZE_MAX also lifts a limit set by an earlier call.
  setMaximumSize(info.maxTrackWidth ? std::max(0, info.maxTrackWidth - decoW) : QWIDGETSIZE_MAX,
                 info.maxTrackHeight ? std::max(0, info.maxTrackHeight - decoH) : QWIDGETSIZE_MAX);
}

void CMyFrameWnd::SetWindowStyle(unsigned style) {
  m_windowStyle = style & ~WS_VISIBLE;
  const Qt::WindowFlags flags = FlagsOf(m_windowStyle);
  // Setting flags hides the window, so it is done only when they differ. The window state is read
  // beforehand and put back before the window is shown again.
  if (flags != windowFlags()) {
    const bool wasVisible = isVisible();
    const Qt::WindowStates state = windowState();
    setWindowFlags(flags);  // hides the window
    if (wasVisible) {
      setWindowState(state);
      show();
    }
  }
  // One pixel on each side is kept free for the line that paintEvent draws.
  const int border = !HasCaption(m_windowStyle) && (m_windowStyle & WS_BORDER) ? 1 : 0;
  setContentsMargins(border, border, border, border);
  // The limits depend on whether there is a caption, so they must follow each change of style.
  ApplyTrackingSizes();
  update();
}

void CMyFrameWnd::OnSize(int, int cx, int cy) {
  if (!m_pClient || !isVisible() || cx <= 0 || cy <= 0) return;
  if (m_pClient->parentWidget() != m_clientArea) {
    // setParent hides a widget, so the client is shown again unless it was hidden before.
    const bool hidden = m_pClient->isHidden();
    m_pClient->setParent(m_clientArea);
    if (!hidden) m_pClient->show();
  }
  // The margins are top, bottom, left, right: 800 pixels less 10 on the left and 5 on the right
  // leave a client 785 wide.
  m_pClient->setGeometry(m_Margins[2], m_Margins[0], cx - m_Margins[3] - m_Margins[2],
                         cy - m_Margins[1] - m_Margins[0]);
  m_pClient->update();
}

void CMyFrameWnd::LayoutClient() {
  const int type = isMaximized() ? SIZE_MAXIMIZED : isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
  OnSize(type, m_clientArea->width(), m_clientArea->height());
}

bool CMyFrameWnd::event(QEvent* event) {
  // The tool tip sees each event first, but the base class still handles it.
  if (m_pToolTip) m_pToolTip->Relay(event);
  return QMainWindow::event(event);
}

bool CMyFrameWnd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_clientArea && event->type() == QEvent::Resize) LayoutClient();
  return QMainWindow::eventFilter(watched, event);
}

void CMyFrameWnd::closeEvent(QCloseEvent* event) {
  if (m_DestroyOnClose == 1) {
    // Frames that are destroyed on close are made with new, as their owners
    // forget them once they close.
    event->accept();
    // Deletion waits for the event loop, as the window is still handling its own close event here.
    deleteLater();
    return;
  }
  // Refusing the event and hiding instead keeps the object, so its owner can show it again.
  event->ignore();
  hide();
}

void CMyFrameWnd::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // OnSize does nothing while the window is hidden, so the layout is caught up here.
  LayoutClient();
}

void CMyFrameWnd::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (HasCaption(m_windowStyle) || !(m_windowStyle & WS_BORDER)) return;
  QPainter painter(this);
  painter.setPen(Controls::ToQColor(PaletteColour(0x000000)));
  // A one-pixel pen draws the right and bottom lines just past the rectangle's size, so it is made
  // one smaller to stay inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
