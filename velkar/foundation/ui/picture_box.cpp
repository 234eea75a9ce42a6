/*
 * Shows an off-screen image and passes mouse and key input to handlers that the owner sets.
 * Image() and the paint and resize events all go through FitImage first, so the image matches the
 * box whenever it is drawn on or shown. Changes to the image reach the screen at the next paint,
 * which Refresh requests.
 */
#include "velkar/foundation/ui/picture_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Common {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent covers the whole exposed area, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_foreColor = palette().color(QPalette::Text);
  // A one pixel image keeps m_image valid until FitImage gives it the real size.
  m_image = QImage(QSize(1, 1), QImage::Format_RGB32);
  m_image.fill(palette().color(QPalette::Window));
}

void PictureBox::Refresh() { update(); }

void PictureBox::paintEvent(QPaintEvent* event) {
  FitImage();
  QPainter p(this);
  p.drawImage(event->rect(), m_image, event->rect());
}

void PictureBox::resizeEvent(QResizeEvent*) { FitImage(); }

// Shrinking cuts off the right and bottom parts for good; growing again fills the new area with
// the window colour.
void PictureBox::FitImage() {
  // At least one pixel each way, because an image of zero size is null and cannot be painted on.
  const QSize size(std::max(1, width()), std::max(1, height()));
  if (size == m_image.size()) return;
  QImage resized(size, QImage::Format_RGB32);
  resized.fill(palette().color(QPalette::Window));
  QPainter p(&resized);
  p.drawImage(0, 0, m_image);
  // The painter must let go of the image before it is moved.
  p.end();
  m_image = std::move(resized);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (m_mouse) m_mouse(0, event->position().toPoint(), event->button());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  // Moves report no button, even during a drag.
  if (m_mouse) m_mouse(1, event->position().toPoint(), Qt::NoButton);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  if (m_mouse) m_mouse(2, event->position().toPoint(), event->button());
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
  const int code = VbKeyCode(event->key());
  if (m_keyDown && code != 0)
    m_keyDown(code, event->modifiers());
  else
    QWidget::keyPressEvent(event);
}

// For example, F5 gives 112 + 4 = 116 and the A key gives 65.
int VbKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey;
  return 0;
}

}  // namespace Common
