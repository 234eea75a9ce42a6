/*
 * Paints a row or column of button cells into the canvas's image and turns mouse down, move and up
 * into pressed states, tips and calls to the owner. A full Draw sets the canvas's geometry and
 * gives each button its Left and Top; the partial draws and the hit test reuse those, so a full
 * draw has to follow any added button or change of dock. A press marks a button or the close box
 * as held, moving off it cancels the hold, and a release on it calls the owner. Button numbers
 * count from 1, with 0 for none, while the vector counts from 0.
 */
#include "velkar/mainwindow/c_toolbar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/tool_tip.h"

namespace {

// An image of 20 in a cell of 24 leaves 2 pixels on each side for the frame. A sunken button's
// image sits one pixel further in and still clears the outer edge.
constexpr int kCell = 24;
constexpr int kImage = 20;

// The system colours the bar is drawn in.
QColor ButtonFace() { return QPalette().color(QPalette::Button); }
QColor Highlight3D() { return QPalette().color(QPalette::Light); }
QColor Light3D() { return QPalette().color(QPalette::Midlight); }
QColor ButtonShadow() { return QPalette().color(QPalette::Dark); }
QColor DarkShadow3D() { return QPalette().color(QPalette::Shadow); }
QColor ActiveTitle() { return QPalette().color(QPalette::Highlight); }
QColor MenuBar() { return QPalette().color(QPalette::Window); }

// A horizontal or vertical line from (x1, y1) to (x2, y2), the end pixel
// left out, as the system draws lines.
void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  if (x1 == x2 && y1 == y2) return;
  // The end pixel is left out in either direction: x from 1 to 5 fills 1 to 4, and from 5 to 1
  // fills 5 down to 2. The min with the end plus one gives that second case its start. A slanting
  // line is not drawn as such; it would come out vertical at x1.
  if (y1 == y2)
    p.fillRect(QRect(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1), c);
  else
    p.fillRect(QRect(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1)), c);
}

// A line from a start point for a length, across or down.
void Run(QPainter& p, int x, int y, int length, bool across, const QColor& c) {
  if (across)
    Line(p, x, y, x + length, y, c);
  else
    Line(p, x, y, x, y + length, c);
}

// The image with exclusive-or, the mask with and, the image with exclusive-or
// again: the bar shows where the mask is white, the image where it is black.
void Composite(QPainter& p, int x, int y, const QImage& source, QPoint imageAt, QPoint maskAt,
               QSize size) {
  // With bar B and image I, the first step gives B^I. A white mask keeps that and the last step
  // turns it back into B; a black mask clears it to 0 and the last step leaves I.
  const QRect image(imageAt, size), mask(maskAt, size);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.drawImage(QPoint(x, y), source, image);
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.drawImage(QPoint(x, y), source, mask);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.drawImage(QPoint(x, y), source, image);
  // The same painter goes on to fill the next cell, which would be combined with the bar's pixels
  // if a raster operation stayed set.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace

void cToolbar::SetCanvas(Common::PictureBox* canvas) {
  m_canvas = canvas;
  if (!canvas) return;
  QPalette pal = canvas->palette();
  pal.setColor(QPalette::Window, MenuBar());
  canvas->setPalette(pal);
  canvas->setAutoFillBackground(false);
}

ToolbarButton* cToolbar::Button(int16_t index) {
  // A number out of range gives null, and the setters then do nothing. The pointer is into the
  // vector, so it must not be kept across AddButton, which may move the elements.
  if (index < 1 || index > static_cast<int>(m_buttons.size())) return nullptr;
  return &m_buttons[static_cast<std::size_t>(index - 1)];
}

void cToolbar::AddButton(int16_t group, const std::string& key, int16_t pressed,
                         const std::string& toolTip, int16_t enabled) {
  ToolbarButton b;
  b.Group = group;
  b.Key = key;
  b.Pressed = pressed;
  b.ToolTip = toolTip;
  b.Enabled = enabled;
  // Left and Top are still 0 here, so until the next full draw the button is drawn and hit in the
  // bar's top left corner.
  m_buttons.push_back(b);
}

void cToolbar::EditButton(int16_t index, int16_t group, const std::string& key, int16_t pressed,
                          const std::string& toolTip, int16_t enabled) {
  ToolbarButton* b = Button(index);
  if (!b) return;
  b->Group = group;
  b->Enabled = enabled;
  b->Pressed = pressed;
  if (!key.empty()) b->Key = key;
  if (!toolTip.empty()) b->ToolTip = toolTip;
}

// Tells the bar's own state: one that has been shown inside a hidden window still counts as
// visible.
bool cToolbar::Visible() const { return m_canvas && !m_canvas->isHidden(); }

void cToolbar::SetVisible(bool visible) {
  if (m_canvas) m_canvas->setVisible(visible);
}

void cToolbar::SetButtonEnable(int16_t index, bool enabled) {
  // Enabled is looked at only when the mouse goes down; it does not change how the button is
  // drawn.
  if (ToolbarButton* b = Button(index)) b->Enabled = enabled ? 1 : 0;
}

int16_t cToolbar::ButtonPressed(int16_t index) const {
  if (index < 1 || index > static_cast<int>(m_buttons.size())) return 0;
  return m_buttons[static_cast<std::size_t>(index - 1)].Pressed;
}

void cToolbar::SetButtonPressed(int16_t index, int16_t pressed) {
  // Only the state changes; the picture follows at the next Draw.
  if (ToolbarButton* b = Button(index)) b->Pressed = pressed;
}

void cToolbar::Draw(int16_t drawWhat) {
  if (!m_canvas) return;
  if (drawWhat == DrawButtons) {
    DrawButtonsNow();
    return;
  }
  if (drawWhat == DrawCloseBox) {
    DrawCloseBoxNow();
    return;
  }
  if (drawWhat != DrawAll) return;

  // Taken before the bar is hidden for the move, so that a bar that was hidden stays hidden after
  // a full draw.
  const bool wasShown = !m_canvas->isHidden();
  m_canvas->hide();
  const int n = static_cast<int>(m_buttons.size());
  switch (m_dockCode) {
    case Floating: {
      if (m_canvas->parentWidget())
        m_canvas->setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint);
      // Three buttons give a width of 3 * 24 + 8 = 80, a margin of 4 on each side. The height of
      // 48 is 20 for the frame and title strip, 24 for the cells and 4 below them.
      m_canvas->setGeometry(m_bLeft, m_bTop, n * kCell + 8, 48);
      m_canvas->raise();
      for (int i = 0; i < n; ++i) {
        m_buttons[static_cast<std::size_t>(i)].Top = 20;
        m_buttons[static_cast<std::size_t>(i)].Left = 4 + i * kCell;
      }
      break;
    }
    case Top:
    case Bottom:
    case Left:
    case Right: {
      if (m_parent && m_canvas->parentWidget() != m_parent) m_canvas->setParent(m_parent);
      const bool across = m_dockCode == Top || m_dockCode == Bottom;
      int gap = 6;
      for (int i = 0; i < n; ++i) {
        ToolbarButton& b = m_buttons[static_cast<std::size_t>(i)];
        // The gap grows wherever two neighbours differ in Group, so the buttons of a group have to
        // be added one after another to stand together. Groups 1, 1, 2 put the cells at 6, 30 and
        // 60, and the length is 72 + 12 + 6 = 90.
        if (i > 0 && b.Group != m_buttons[static_cast<std::size_t>(i - 1)].Group) gap += 6;
        const int along = i * kCell + gap;
        b.Left = across ? along : 4;
        b.Top = across ? 4 : along;
      }
      const int length = n * kCell + gap + 6;
      m_canvas->setGeometry(m_bLeft, m_bTop, across ? length : 32, across ? 32 : length);
      break;
    }
    default:
      break;
  }
  QImage& image = m_canvas->Image();
  // This wipes the whole image, which is why the frame, the close box and the buttons are all
  // painted again below.
  image.fill(MenuBar());
  if (wasShown) m_canvas->show();
  if (m_dockCode == Floating) {
    const int w = image.width(), h = image.height();
    QPainter p(&image);
    Line(p, 1, 1, w - 2, 1, Highlight3D());
    Line(p, 1, 1, 1, h - 2, Highlight3D());
    Line(p, w - 2, 1, w - 2, h - 1, ButtonShadow());
    Line(p, 1, h - 2, w, h - 2, ButtonShadow());
    Line(p, 0, h - 1, w, h - 1, DarkShadow3D());
    Line(p, w - 1, 0, w - 1, h - 1, DarkShadow3D());
    p.fillRect(QRect(QPoint(3, 3), QPoint(w - 4, 17)), ActiveTitle());
    // DrawCloseBoxNow opens its own painter on the same image, and an image takes only one at a
    // time.
    p.end();
    DrawCloseBoxNow();
  }
  DrawButtonsNow();
}

void cToolbar::DrawCloseBoxNow() {
  QImage& image = m_canvas->Image();
  // The box is measured from the right edge. With an image 80 wide it covers x 62 to 74 and y 5 to
  // 15, the same pixels OverCloseBox accepts when the canvas is as wide.
  const int w = image.width();
  QPainter p(&image);
  p.fillRect(QRect(w - 18, 5, 12, 10), ButtonFace());
  QColor outer1 = Highlight3D(), inner1 = Light3D(), inner2 = ButtonShadow(),
         outer2 = DarkShadow3D();
  // Held down, light and dark change places and the glyph moves one pixel right and down, which
  // makes the box look pressed in.
  if (m_closeHeld) {
    outer1 = DarkShadow3D();
    inner1 = ButtonShadow();
    inner2 = Light3D();
    outer2 = Highlight3D();
  }
  Run(p, w - 18, 5, 12, true, outer1);
  Run(p, w - 18, 5, 10, false, outer1);
  Run(p, w - 17, 6, 10, true, inner1);
  Run(p, w - 17, 6, 8, false, inner1);
  Run(p, w - 17, 14, 11, true, inner2);
  Run(p, w - 7, 6, 9, false, inner2);
  Run(p, w - 18, 15, 13, true, outer2);
  Run(p, w - 6, 5, 11, false, outer2);
  if (!m_conBut.isNull()) {
    const QPoint at = m_closeHeld ? QPoint(w - 15, 8) : QPoint(w - 16, 7);
    Composite(p, at.x(), at.y(), m_conBut, QPoint(0, 0), QPoint(0, 7), QSize(9, 7));
  }
  p.end();
  m_canvas->Refresh();
}

void cToolbar::DrawButtonsNow() {
  QImage& image = m_canvas->Image();
  QPainter p(&image);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const ToolbarButton& b = m_buttons[i];
    const int l = b.Left, t = b.Top;
    p.fillRect(QRect(l, t, kCell, kCell), ButtonFace());
    QColor topLeft = Highlight3D(), bottomRight = DarkShadow3D();
    int offset = 2;
    if (b.Pressed == 0) {
      Line(p, l + 22, t + 1, l + 22, t + 23, ButtonShadow());
      Line(p, l + 1, t + 22, l + 22, t + 22, ButtonShadow());
    } else {
      // With the outer colours swapped and the inner shadow moved to the top and left, the button
      // looks sunken.
      std::swap(topLeft, bottomRight);
      Line(p, l + 1, t + 1, l + 22, t + 1, ButtonShadow());
      Line(p, l + 1, t + 1, l + 1, t + 22, ButtonShadow());
      offset = 3;
    }
    Line(p, l, t, l + 23, t, topLeft);
    Line(p, l, t, l, t + 23, topLeft);
    Line(p, l + 23, t, l + 23, t + 24, bottomRight);
    Line(p, l, t + 23, l + 23, t + 23, bottomRight);
    if (!m_store.isNull()) {
      // The image is chosen by the button's place in the vector, not by its Key, so the store's
      // columns must follow the order of the AddButton calls. The third button takes x 40 to 59.
      const int x = static_cast<int>(i) * kImage;
      Composite(p, l + offset, t + offset, m_store, QPoint(x, 0), QPoint(x, kImage),
                QSize(kImage, kImage));
    }
  }
  p.end();
  m_canvas->Refresh();
}

bool cToolbar::OverCloseBox(QPoint pt) const {
  if (m_dockCode != Floating || !m_canvas) return false;
  const int w = m_canvas->width();
  return w - 18 <= pt.x() && pt.x() <= w - 6 && 5 <= pt.y() && pt.y() <= 15;
}

int16_t cToolbar::ButtonAt(QPoint pt) const {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const ToolbarButton& b = m_buttons[i];
    // Both ends count, which makes 24 pixels, so neighbours never share one: docked cells at 6 and
    // 30 cover 6 to 29 and 30 to 53.
    if (b.Left <= pt.x() && pt.x() <= b.Left + 23 && b.Top <= pt.y() && pt.y() <= b.Top + 23)
      return static_cast<int16_t>(i + 1);
  }
  return 0;
}

void cToolbar::MouseEvent(int16_t whichEvent) {
  if (!m_canvas) return;
  // A pointer outside the bar maps to a point no cell contains, so hit is 0. That is how a move
  // off the bar is noticed.
  const QPoint pt = m_canvas->mapFromGlobal(QCursor::pos());
  const int16_t hit = ButtonAt(pt);
  switch (whichEvent) {
    case 0: {
      if (hit == 0) {
        ShowButtonTip(0);
        if (OverCloseBox(pt)) {
          m_closeHeld = true;
          DrawCloseBoxNow();
        }
        return;
      }
      ToolbarButton& b = m_buttons[static_cast<std::size_t>(hit - 1)];
      if (b.Enabled == 0) return;
      // Takes the tip away and gives back the mouse grab that came with it before the button is
      // held.
      ShowButtonTip(0);
      m_held = hit;
      b.Pressed = 1;
      DrawButtonsNow();
      return;
    }
    case 1: {
      // Moving off the held button ends the hold for good: coming back does not press it again,
      // and the release then does nothing.
      if (m_held != 0) {
        if (hit == m_held) return;
        m_buttons[static_cast<std::size_t>(m_held - 1)].Pressed = 0;
        m_held = 0;
        DrawButtonsNow();
        return;
      }
      if (m_closeHeld) {
        if (OverCloseBox(pt)) return;
        m_closeHeld = false;
        DrawCloseBoxNow();
        return;
      }
      ShowButtonTip(hit);
      return;
    }
    case 2: {
      // No position test is needed, since a move off the box has already cleared the flag. The box
      // is redrawn raised before the owner is called.
      if (m_closeHeld) {
        m_closeHeld = false;
        DrawCloseBoxNow();
        if (HideToolbar) HideToolbar(m_tag);
        return;
      }
      if (m_held == 0 || hit != m_held) return;
      ToolbarButton& b = m_buttons[static_cast<std::size_t>(m_held - 1)];
      // A negative Group works as radio buttons: the clicked one stays down and the others of its
      // group come up. Any other button springs back, and the radio groups keep their state. With
      // groups -1, -1, 0, a click on the second leaves it down, and a click on the third then
      // raises only the third.
      if (b.Group < 0) {
        for (ToolbarButton& other : m_buttons)
          if (other.Group == b.Group) other.Pressed = 0;
        b.Pressed = 1;
      } else {
        for (ToolbarButton& other : m_buttons)
          if (other.Group >= 0) other.Pressed = 0;
      }
      DrawButtonsNow();
      // Copied because the owner may change the buttons during the call, which could leave b
      // dangling. The hold is cleared only afterwards, so HeldButton still gives this button's
      // number inside the call.
      const std::string key = b.Key;
      if (ToolbarButtonClick) ToolbarButtonClick(key);
      m_held = 0;
      return;
    }
    default:
      return;
  }
}

void cToolbar::ShowButtonTip(int16_t number) {
  if (number != 0) {
    // With the grab, moves outside the bar arrive here too; without it the pointer could leave
    // unnoticed and the tip would stay up.
    if (m_canvas->isVisible()) m_canvas->grabMouse();
    // While the pointer stays on one button its tip is painted once, not at each move.
    if (number != m_tipButton && ToolTips::Box()) {
      const ToolbarButton& b = m_buttons[static_cast<std::size_t>(number - 1)];
      const QString text = Platform::Text::FromCp1252(b.ToolTip);
      const QSize size = ToolTips::TipBoxSize(text);
      const int textWidth = size.width() - 3;
      // Placed from the bar's own position in the tip box's window, on every
      // edge and when floating: just below the button's cell, or above it
      // when there is no room below.
      QWidget* client = ToolTips::Box()->parentWidget();
      const QPoint cell = client ? client->mapFromGlobal(m_canvas->mapToGlobal(QPoint(b.Left, b.Top)))
                                 : QPoint(b.Left, b.Top);
      // Centres the tip under the cell without passing the window's left edge. For a cell at 100
      // and a text width of 60, x is 100 + (24 - 60) / 2 = 82.
      const int x = static_cast<int>(
          Common::MaxOf(0, Vb::RoundEven(cell.x() + (kCell - textWidth) / 2.0)));
      int y = cell.y() + kCell + 4;
      // In a window 600 high, a cell at 572 would put the tip at 600, out of sight. A tip 18 high
      // goes to 572 - 18 - 4 = 550 instead.
      if (client && y + size.height() > client->height()) y = cell.y() - size.height() - 4;
      ToolTips::PaintTip(text, QPoint(x, y), size);
    }
  } else if (m_tipButton != 0) {
    // Released only when this canvas holds the grab, so one held by another widget is left alone.
    if (QWidget::mouseGrabber() == m_canvas) m_canvas->releaseMouse();
    ToolTips::HideBox();
  }
  // Kept even when there is no tip box, so that the next call with 0 still gives the grab back.
  m_tipButton = number;
}
