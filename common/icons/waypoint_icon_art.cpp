#include "common/icons/waypoint_icon_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace IconArt {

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
  return icon == 36 ? qRgb(255, 0, 0) : kColours[order[icon % 12]];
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

// A palette's version of a colour: Twilight dims it, Night dims it further
// and keeps mostly its red, so the chart's night view stays dark.
QRgb Dimmed(QRgb c, int palette) {
  if (palette == 0) return c;
  if (palette == 1) return qRgb(qRed(c) * 3 / 5, qGreen(c) * 3 / 5, qBlue(c) * 3 / 5);
  return qRgb(qRed(c) * 2 / 5, qGreen(c) / 5, qBlue(c) / 5);
}

QImage MakeStrip() {
  const int width = kWaypointIconCount * kWaypointIconSize;
  QImage strip(width, 4 * kWaypointIconSize, QImage::Format_RGB32);
  strip.fill(Qt::black);
  QImage mask(width, kWaypointIconSize, QImage::Format_RGB32);
  mask.fill(Qt::white);
  QImage day(width, kWaypointIconSize, QImage::Format_RGB32);
  day.fill(Qt::black);
  {
    QPainter m(&mask);
    QPainter p(&day);
    m.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int icon = 0; icon < kWaypointIconCount; ++icon) {
      const int x0 = icon * kWaypointIconSize;
      const QPainterPath shape = ShapeOf(icon, x0);
      // Clipped to the cell so no icon spills into its neighbour.
      const QRect cell(x0, 0, kWaypointIconSize, kWaypointIconSize);
      m.setClipRect(cell);
      m.fillPath(shape, Qt::black);
      m.setPen(QPen(Qt::black, 1));
      m.drawPath(shape);
      p.setClipRect(cell);
      p.fillPath(shape, QColor::fromRgb(FillOf(icon)));
      p.setPen(QPen(Qt::black, 1));
      p.drawPath(shape);
      if (icon == 36) {  // white bands across the ring
        p.fillRect(QRect(x0 + 7, 1, 2, 4), Qt::white);
        p.fillRect(QRect(x0 + 7, 11, 2, 4), Qt::white);
        p.fillRect(QRect(x0 + 1, 7, 4, 2), Qt::white);
        p.fillRect(QRect(x0 + 11, 7, 4, 2), Qt::white);
      }
    }
  }
  for (int y = 0; y < kWaypointIconSize; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool clear = mask.pixel(x, y) == qRgb(255, 255, 255);
      const QRgb c = clear ? qRgb(0, 0, 0) : day.pixel(x, y);
      for (int palette = 0; palette < 3; ++palette)
        strip.setPixel(x, palette * kWaypointIconSize + y, Dimmed(c, palette));
      strip.setPixel(x, kMaskRow + y, clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
  }
  return strip;
}

}  // namespace

const QImage& WaypointIconStrip() {
  static const QImage strip = MakeStrip();
  return strip;
}

QImage WaypointIconOnWhite(int index) {
  if (index < 0 || index >= kWaypointIconCount) return {};
  const QImage& strip = WaypointIconStrip();
  QImage icon(kWaypointIconSize, kWaypointIconSize, QImage::Format_RGB32);
  const int x0 = index * kWaypointIconSize;
  for (int y = 0; y < kWaypointIconSize; ++y)
    for (int x = 0; x < kWaypointIconSize; ++x)
      icon.setPixel(x, y, strip.pixel(x0 + x, kMaskRow + y) == qRgb(255, 255, 255)
                              ? qRgb(255, 255, 255)
                              : strip.pixel(x0 + x, kDayRow + y));
  return icon;
}

}  // namespace IconArt
