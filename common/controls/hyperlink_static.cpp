/*
 * Shows a label as a link, with its own hit area, colours and keyboard handling. The Qt event
 * handlers pass points and keys to the On... methods, which change m_State, call Layout to
 * recompute m_TextRect and, on a click or Enter, call FollowLink. That method opens the target and
 * posts a message to the parent. m_TextRect decides both where the text is drawn and where the
 * mouse counts, so it must be recomputed when the font or width changes. s_overLink is shared by
 * all links, while capture and visited state belong to each one.
 */
#include "common/controls/hyperlink_static.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QUrl>

#include "common/controls/control_support.h"
#include "platform/messages.h"

bool CHyperlinkStatic::s_overLink = false;

unsigned HyperlinkClickedMessage() {
  // Registered once, on the first call; the constructor makes that call so that the number exists
  // before any click.
  static const unsigned message = Platform::Messages::Register(kUwmHyperlinkClicked);
  return message;
}

namespace {

// An address opens in its program; anything else is a path of this machine.
bool DesktopOpen(const std::string& target) {
  const QString text = QString::fromStdString(target);
  const QUrl url(text);
  // A drive letter also parses as a scheme, so "C:/a.txt" would look like an address; requiring
  // more than one letter sends it on as a local path.
  if (url.isValid() && url.scheme().size() > 1) return QDesktopServices::openUrl(url);
  if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
    return QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + text));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()));
}

}  // namespace

CHyperlinkStatic::Opener& CHyperlinkStatic::OpenerHook() {
  // Returned by reference so that a caller can install its own opener. While it is empty,
  // FollowLink uses the desktop.
  static Opener opener;
  return opener;
}

CHyperlinkStatic::CHyperlinkStatic(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("CHyperlinkStatic"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  HyperlinkClickedMessage();
}

void CHyperlinkStatic::SetStyle(uint32_t style) {
  m_style = style;
  Layout(true);
}

void CHyperlinkStatic::PreSubclassWindow() { Layout(true); }

const QFont& CHyperlinkStatic::LinkFont() {
  // The font is built once and cached, with the underline fixed at that moment. Code that changes
  // the hover state therefore resets m_Font when underlining depends on it.
  if (!m_Font) {
    if (!m_pParentFont) m_pParentFont = parentWidget() ? parentWidget()->font() : font();
    QFont made = *m_pParentFont;
    made.setStretch(QFont::AnyStretch);
    made.setStyleStrategy(QFont::PreferQuality);
    made.setUnderline(m_Underline == kAlways || (m_Underline == kHoverOnly && m_State == kHover));
    m_Font = made;
  }
  return *m_Font;
}

void CHyperlinkStatic::Layout(bool redraw) {
  const QFontMetrics metrics(LinkFont());
  // The rectangle covers just the text, not the whole control: 80 pixels of centred text in a
  // width of 200 start at 60.
  const QSize size(metrics.horizontalAdvance(text()), metrics.height());
  int left = 0;
  if ((m_style & 3) == SS_CENTER)
    left = (width() - size.width()) / 2;
  else if ((m_style & 3) == SS_RIGHT)
    left = width() - size.width();
  m_TextRect = QRect(QPoint(left, 0), size);
  if (redraw) update();
}

ColourRef CHyperlinkStatic::TextColour() const {
  // The state serves as an index into the colours, so it is held within 0 to 2.
  return PaletteColour(m_Colours[std::clamp(m_State, 0, 2)]);
}

bool CHyperlinkStatic::FollowLink() {
  const std::string target = m_Url.empty() ? text().toStdString() : m_Url;
  // The link counts as visited even if opening fails, and the parent is told in either case; only
  // the return value shows the failure.
  m_bVisited = true;
  const Opener& opener = OpenerHook();
  const bool opened = opener ? opener(target) : DesktopOpen(target);
  if (parentWidget())
    Platform::Messages::Post(parentWidget(), HyperlinkClickedMessage(), static_cast<quintptr>(m_controlId & 0xFFFF),
                             0, this);
  return opened;
}

void CHyperlinkStatic::SetCapture() {
  m_captured = true;
  // An invisible widget cannot grab the mouse, but the flag is still set so that the handlers
  // behave alike.
  if (isVisible()) grabMouse();
}

void CHyperlinkStatic::ReleaseCapture() {
  if (!m_captured) return;
  m_captured = false;
  // Another widget may have taken the grab meanwhile, and its grab must not be released.
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void CHyperlinkStatic::UpdateCursor(const QPoint& point) {
  if (m_TextRect.contains(point)) {
    if (!m_hLinkCursor) m_hLinkCursor = QCursor(Qt::PointingHandCursor);
    setCursor(*m_hLinkCursor);
  } else {
    unsetCursor();
  }
}

void CHyperlinkStatic::OnMouseMove(const QPoint& point) {
  // The first move arrives over the text, as mouseMoveEvent drops other points. Capturing then
  // makes sure that the move off the text is seen here too, where it ends the hover.
  if (!m_captured) {
    SetCapture();
    s_overLink = true;
  } else if (m_TextRect.contains(point)) {
    s_overLink = true;
  } else {
    ReleaseCapture();
    s_overLink = false;
  }
  m_State = s_overLink ? kHover : (m_bVisited ? kVisited : kNormal);
  if (m_Underline == kHoverOnly) m_Font.reset();
  Layout(true);
  UpdateCursor(point);
}

bool CHyperlinkStatic::OnLButtonDown(const QPoint& point) {
  if (!m_TextRect.contains(point)) return false;
  // With the capture held, the release arrives here even if the pointer has left the control.
  SetCapture();
  return true;
}

bool CHyperlinkStatic::OnLButtonUp(const QPoint& point) {
  ReleaseCapture();
  // Letting go outside the text cancels the click.
  if (!m_TextRect.contains(point)) return false;
  m_State = kVisited;
  if (m_Underline == kHoverOnly) m_Font.reset();
  Layout(true);
  // Layout only schedules a redraw; this one paints the visited colour before the target is
  // opened.
  repaint();
  FollowLink();
  return true;
}

void CHyperlinkStatic::OnCancelMode() { ReleaseCapture(); }

void CHyperlinkStatic::FocusSibling(bool forward) {
  QWidget* parent = parentWidget();
  if (!parent) return;
  // The order is that of the parent's children, not the tab order; separate windows are left out.
  QList<QWidget*> siblings;
  for (QObject* child : parent->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) siblings.append(w);
  const qsizetype count = siblings.size();
  const qsizetype self = siblings.indexOf(this);
  if (self < 0) return;
  // A disabled or hidden window cannot take the focus: it is passed over.
  for (qsizetype step = 1; step < count; ++step) {
    // Adding count before the second remainder keeps the index from going negative: going back
    // from 0 among 3 siblings gives -1, then 2.
    QWidget* next = siblings[((forward ? self + step : self - step) % count + count) % count];
    if (next->isEnabled() && next->isVisible()) {
      next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

bool CHyperlinkStatic::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      m_State = kVisited;
      Layout(true);
      FollowLink();
      return true;
    case Qt::Key_Escape:
      if (auto* dialog = qobject_cast<QDialog*>(parentWidget()))
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
      else if (parentWidget())
        QMetaObject::invokeMethod(parentWidget(), &QWidget::close, Qt::QueuedConnection);
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      FocusSibling(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
      if (!m_bVisited) {
        m_State = kNormal;
        Layout(true);
      }
      return true;
    default:
      return false;
  }
}

bool CHyperlinkStatic::event(QEvent* event) {
  // The control wants every key, Tab too, before the dialog's focus chain.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (OnKeyDown(key->key(), key->modifiers())) {
      event->accept();
      return true;
    }
  }
  // Accepting the override makes Qt deliver these keys as ordinary key presses, even where a
  // shortcut would claim them.
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      event->accept();
      return true;
    }
  }
  return QLabel::event(event);
}

void CHyperlinkStatic::paintEvent(QPaintEvent*) {
  // Nothing may have laid out the text yet. Passing false avoids asking for another paint from
  // within this one.
  if (m_TextRect.isEmpty()) Layout(false);
  QPainter painter(this);
  const QColor face = Controls::ToQColor(PaletteColour(Controls::FromQColor(palette().color(QPalette::Button))));
  painter.fillRect(rect(), face);
  painter.setFont(LinkFont());
  painter.setPen(Controls::ToQColor(TextColour()));
  painter.drawText(m_TextRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = m_TextRect;
    option.backgroundColor = face;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void CHyperlinkStatic::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  update();
}

void CHyperlinkStatic::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  Layout(true);
}

// Outside the text the control lets the mouse through to what lies beneath.
void CHyperlinkStatic::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnLButtonDown(event->position().toPoint())) return;
  event->ignore();
}

void CHyperlinkStatic::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // During a capture, points outside the text must still get through, since OnMouseMove ends the
  // hover on them.
  if (!m_captured && !m_TextRect.contains(point)) {
    unsetCursor();
    event->ignore();
    return;
  }
  OnMouseMove(point);
}

void CHyperlinkStatic::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnLButtonUp(event->position().toPoint())) return;
  event->ignore();
}

void CHyperlinkStatic::leaveEvent(QEvent* event) {
  // The pointer left the window without a move inside it that saw it go.
  if (m_State == kHover) {
    ReleaseCapture();
    s_overLink = false;
    m_State = m_bVisited ? kVisited : kNormal;
    if (m_Underline == kHoverOnly) m_Font.reset();
    Layout(true);
  }
  QLabel::leaveEvent(event);
}

void CHyperlinkStatic::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // Centred and right-aligned text depends on the width, so the hit area moves with it.
  Layout(true);
}
