/*
 * Paints the panel pictures in code, chosen by id. DrawPanelIcon checks the id against two lists,
 * fills a rounded face for the lit ones, sets the ink pen and brush, and passes the painter to a
 * helper that draws with them. DrawPanelBitmap builds its small checker pixel by pixel.
 */
#include "common/controls/control_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <iterator>

namespace Controls {

namespace {

const QColor kInk(0, 0, 128);
const QColor kLitFace(255, 200, 0);

// An arrow pointing along (dx, dy), one of the four axes.
void DrawArrow(QPainter& p, int dx, int dy) {
  // The outline points up around the origin, as y grows downwards; it is then moved to the centre
  // of the 32 x 32 picture and turned. Rotation is clockwise, so 90 points right and 180 down.
  QPolygonF arrow({QPointF(0, -11), QPointF(10, 0), QPointF(4, 0), QPointF(4, 11), QPointF(-4, 11), QPointF(-4, 0),
                   QPointF(-10, 0)});
  p.save();
  p.translate(16, 16);
  p.rotate(dx > 0 ? 90 : dx < 0 ? -90 : dy > 0 ? 180 : 0);
  p.drawPolygon(arrow);
  p.restore();
}

void DrawMagnifier(QPainter& p, bool plus) {
  p.setBrush(QColor(230, 240, 255));
  p.drawEllipse(QPointF(13, 13), 9, 9);
  p.drawLine(QPointF(20, 20), QPointF(29, 29));
  p.drawLine(QPointF(8, 13), QPointF(18, 13));
  // The horizontal bar alone is the minus; this upright through the lens centre (13, 13) makes it
  // a plus.
  if (plus) p.drawLine(QPointF(13, 8), QPointF(13, 18));
}

void DrawScreen(QPainter& p, bool on) {
  p.setBrush(QColor(192, 192, 192));
  p.drawRoundedRect(QRectF(3, 4, 26, 19), 2, 2);
  p.setBrush(on ? QColor(0, 160, 255) : QColor(32, 32, 32));
  p.drawRect(QRectF(6, 7, 20, 13));
  p.drawLine(QPointF(16, 23), QPointF(16, 27));
  p.drawLine(QPointF(10, 28), QPointF(22, 28));
  if (on) {
    // This changes the caller's pen, so the green trace has to be the last thing drawn.
    p.setPen(QPen(QColor(0, 200, 0), 2));
    p.drawLine(QPointF(9, 17), QPointF(23, 10));
  }
}

}  // namespace

QIcon DrawPanelIcon(int id) {
  static const int kNormal[] = {30647, 30648, 30652, 30653, 30654, 30655, 30669, 30671, 30672};
  static const int kLit[] = {30656, 30657, 30658, 30659, 30670, 30677, 30678};
  const bool lit = std::find(std::begin(kLit), std::end(kLit), id) != std::end(kLit);
  // An unlisted id ends here with a null icon. A new picture needs an entry in one of the lists
  // and a case below; with the entry alone it would be an empty picture that is not null.
  if (!lit && std::find(std::begin(kNormal), std::end(kNormal), id) == std::end(kNormal)) return QIcon();
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  if (lit) {
    p.setPen(Qt::NoPen);
    p.setBrush(kLitFace);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
  }
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(kInk);
  switch (id) {
    case 30647: DrawScreen(p, false); break;
    case 30648: DrawScreen(p, true); break;
    // The plain and lit ids share a case, because the lit face is already painted underneath.
    case 30652: case 30658: DrawArrow(p, 1, 0); break;
    case 30653: case 30657: DrawArrow(p, -1, 0); break;
    case 30654: case 30656: DrawArrow(p, 0, 1); break;
    case 30655: case 30659: DrawArrow(p, 0, -1); break;
    case 30669: case 30670:
      // Without a brush the ring stays hollow and a lit face shows through.
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(16, 16), 9, 9);
      p.drawLine(QPointF(16, 3), QPointF(16, 29));
      p.drawLine(QPointF(3, 16), QPointF(29, 16));
      break;
    case 30671: case 30678: DrawMagnifier(p, false); break;
    case 30672: case 30677: DrawMagnifier(p, true); break;
    default: break;
  }
  // Painting ends before the icon takes its copy of the pixmap.
  p.end();
  return QIcon(picture);
}

QImage DrawPanelBitmap(int id) {
  if (id != 30329) return QImage();
  QImage checker(8, 8, QImage::Format_RGB32);
  // An even x + y gives black: (0, 0) and (1, 1) are black, (1, 0) is white.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  return checker;
}

}  // namespace Controls
