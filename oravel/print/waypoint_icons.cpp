#include "oravel/print/waypoint_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace Oravel::Print {

namespace {

// The sixteen colours of the icon art.
const QRgb kColours[] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

// The fill colour of each icon (never black, so the picture is seen).
QRgb FillOf(int icon) {
  static const int order[] = {9, 12, 2, 13, 3, 4, 1, 6, 5, 10, 14, 11};
  return kColours[order[icon % 12]];
}

// The outline of icon `icon` in its 16 x 16 cell at (x0, 0).
QPainterPath ShapeOf(int icon, int x0) {
  QPainterPath path;
  const int kind = icon == 36 ? 6 : icon % 6;
  const int inset = (icon / 6) % 3;  // three sizes of each shape
  const int l = x0 + 1 + inset, t = 1 + inset, s = 14 - 2 * inset;
  switch (kind) {
    case 0:
      path.addEllipse(QRectF(l, t, s, s));
      break;
    case 1:
      path.addRect(QRectF(l, t, s, s));
      break;
    case 2:
      path.addPolygon(QPolygonF({QPointF(l + s / 2.0, t), QPointF(l + s, t + s), QPointF(l, t + s)}));
      path.closeSubpath();
      break;
    case 3:
      path.addPolygon(QPolygonF({QPointF(l + s / 2.0, t), QPointF(l + s, t + s / 2.0),
                                 QPointF(l + s / 2.0, t + s), QPointF(l, t + s / 2.0)}));
      path.closeSubpath();
      break;
    case 4: {  // a cross
      const double b = s / 3.0;
      path.addRect(QRectF(l + b, t, b, s));
      path.addRect(QRectF(l, t + b, s, b));
      path.setFillRule(Qt::WindingFill);
      break;
    }
    case 5:  // a flag on its pole
      path.addRect(QRectF(l, t, 2, s));
      path.addRect(QRectF(l + 2, t, s - 2, s / 2.0));
      path.setFillRule(Qt::WindingFill);
      break;
    default:  // a life ring: man overboard
      path.addEllipse(QRectF(x0 + 1, 1, 14, 14));
      path.addEllipse(QRectF(x0 + 5, 5, 6, 6));
      path.setFillRule(Qt::OddEvenFill);
      break;
  }
  return path;
}

struct IconArt {
  QImage pictures;
  QImage masks;
};

IconArt MakeArt() {
  IconArt art;
  art.pictures = QImage(kWaypointIconCount * kWaypointIconSize, kWaypointIconSize,
                        QImage::Format_RGB32);
  art.masks = QImage(kWaypointIconCount * kWaypointIconSize + 1, kWaypointIconSize,
                     QImage::Format_RGB32);
  art.pictures.fill(Qt::black);
  art.masks.fill(Qt::white);
  QPainter picture(&art.pictures);
  QPainter mask(&art.masks);
  picture.setRenderHint(QPainter::Antialiasing, false);
  mask.setRenderHint(QPainter::Antialiasing, false);
  for (int icon = 0; icon < kWaypointIconCount; ++icon) {
    const int x0 = icon * kWaypointIconSize;
    const QPainterPath shape = ShapeOf(icon, x0);
    // Both strips are clipped to the cell so no icon spills into its neighbour.
    const QRect cell(x0, 0, kWaypointIconSize, kWaypointIconSize);
    mask.setClipRect(cell);
    mask.fillPath(shape, Qt::black);
    mask.setPen(QPen(Qt::black, 1));
    mask.drawPath(shape);
    picture.setClipRect(cell);
    const QRgb fill = icon == 36 ? qRgb(255, 0, 0) : FillOf(icon);
    picture.fillPath(shape, QColor::fromRgb(fill));
    picture.setPen(QPen(Qt::black, 1));
    picture.drawPath(shape);
    if (icon == 36) {  // white bands across the ring
      picture.fillRect(QRect(x0 + 7, 1, 2, 4), Qt::white);
      picture.fillRect(QRect(x0 + 7, 11, 2, 4), Qt::white);
      picture.fillRect(QRect(x0 + 1, 7, 4, 2), Qt::white);
      picture.fillRect(QRect(x0 + 11, 7, 4, 2), Qt::white);
    }
  }
  picture.end();
  mask.end();
  // Where the mask is white the picture must be black.
  for (int y = 0; y < kWaypointIconSize; ++y)
    for (int x = 0; x < art.pictures.width(); ++x)
      if (art.masks.pixel(x, y) == qRgb(255, 255, 255)) art.pictures.setPixel(x, y, qRgb(0, 0, 0));
  return art;
}

const IconArt& Art() {
  static const IconArt art = MakeArt();
  return art;
}

}  // namespace

const QImage& WaypointIconPictures() { return Art().pictures; }
const QImage& WaypointIconMasks() { return Art().masks; }

}  // namespace Oravel::Print
