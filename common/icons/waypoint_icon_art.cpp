#include "common/icons/waypoint_icon_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <initializer_list>
#include <vector>

namespace IconArt {

namespace {

// The colours the icons are named after, and the few others they need.
const QColor kRed(220, 0, 0), kGreen(0, 160, 0), kYellow(255, 215, 0), kBlack(0, 0, 0),
    kWhite(255, 255, 255), kBlue(0, 60, 200), kMagenta(200, 0, 200), kOrange(255, 150, 0);

QPolygonF Poly(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

void Shape(QPainter& p, const QPolygonF& shape, const QColor& fill, const QColor& outline = kBlack) {
  p.setPen(QPen(outline, 1));
  p.setBrush(fill);
  p.drawPolygon(shape);
}

// A cone of a top mark in the four rows from `top`: 8 pixels wide at its
// base, pointing up (the base below) or down.
void Cone(QPainter& p, int top, bool up) {
  for (int row = 0; row < 4; ++row) {
    const int half = up ? row : 3 - row;
    p.fillRect(QRect(7 - half, top + row, 2 * half + 2, 1), kBlack);
  }
}

// A cardinal mark: two cones (rows 0 to 7), a short pole, and the pillar
// (rows 9 to 15) in the mark's black and yellow bands.
void Cardinal(QPainter& p, bool topUp, bool lowerUp, const std::vector<QColor>& bands) {
  Cone(p, 0, topUp);
  Cone(p, 4, lowerUp);
  p.fillRect(QRect(7, 8, 2, 1), kBlack);
  const int top = 9, height = 7;
  const int n = static_cast<int>(bands.size());
  for (int i = 0; i < n; ++i) {
    const int y0 = top + height * i / n, y1 = top + height * (i + 1) / n;
    p.fillRect(QRect(4, y0, 8, y1 - y0), bands[static_cast<size_t>(i)]);
  }
}

// A light's flare: a narrow drop from the light at `from` out along `angle`
// (degrees clockwise from north, screen up), 11 pixels long.
void Flare(QPainter& p, QPointF from, double angle) {
  p.save();
  p.translate(from);
  p.rotate(angle);
  QPainterPath drop;
  drop.moveTo(0, 0);
  drop.cubicTo(QPointF(-4.5, -5), QPointF(-3, -11), QPointF(0, -11));
  drop.cubicTo(QPointF(3, -11), QPointF(4.5, -5), QPointF(0, 0));
  p.setPen(QPen(kMagenta, 1));
  p.setBrush(kYellow);
  p.drawPath(drop);
  p.restore();
  p.fillRect(QRectF(from.x() - 1, from.y() - 1, 3, 3), kBlack);
}

// An arrow across the cell pointing along `angle` (degrees clockwise from
// north): a shaft and a broad head.
void Arrow(QPainter& p, double angle, const QColor& colour) {
  p.save();
  p.translate(8, 8);
  p.rotate(angle);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(Poly({{-1.5, 6}, {1.5, 6}, {1.5, -1}, {5.5, -1}, {0, -7.5}, {-5.5, -1}, {-1.5, -1}}));
  p.restore();
}

// A flag on its pole; the pole at x 2, the cloth from x 3, rows 1 to 8.
void Pole(QPainter& p) { p.fillRect(QRect(2, 1, 2, 15), kBlack); }

// Icon `icon` drawn on a transparent 16 x 16 cell.
QImage IconPicture(int icon) {
  QImage cell(kWaypointIconSize, kWaypointIconSize, QImage::Format_ARGB32);
  cell.fill(Qt::transparent);
  QPainter p(&cell);
  p.setRenderHint(QPainter::Antialiasing, false);
  switch (icon) {
    case 0:  // Circle
      p.setPen(QPen(kMagenta, 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRect(2, 2, 11, 11));
      break;
    case 1:  // Square
      p.setPen(QPen(kBlack, 1));
      p.setBrush(kBlue);
      p.drawRect(QRect(2, 2, 11, 11));
      break;
    case 2:  // Estimated Position: the plotter's triangle with its dot
      p.setPen(QPen(kBlack, 2));
      p.setBrush(Qt::NoBrush);
      p.drawPolygon(Poly({{8, 2}, {14, 13}, {2, 13}}));
      p.fillRect(QRect(7, 8, 2, 2), kBlack);
      break;
    case 3: {  // Anchorage: an anchor
      p.setPen(QPen(kMagenta, 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRect(6, 0, 4, 3));
      p.drawLine(8, 3, 8, 14);
      p.drawLine(4, 6, 12, 6);
      p.drawArc(QRect(2, 5, 12, 9), 180 * 16, 180 * 16);
      p.drawLine(2, 9, 2, 11);
      p.drawLine(14, 9, 14, 11);
      break;
    }
    case 4:  // Marina: a yacht on a blue ground
      p.fillRect(QRect(0, 0, 16, 16), kBlue);
      Shape(p, Poly({{8, 2}, {8, 11}, {3, 11}}), kWhite, kWhite);
      Shape(p, Poly({{9, 4}, {12, 11}, {9, 11}}), kWhite, kWhite);
      Shape(p, Poly({{2, 12}, {14, 12}, {12, 14}, {4, 14}}), kWhite, kWhite);
      break;
    case 5:  // Danger: the warning triangle
      Shape(p, Poly({{8, 0}, {15, 14}, {1, 14}}), kYellow, kRed);
      p.fillRect(QRect(7, 5, 2, 5), kBlack);
      p.fillRect(QRect(7, 11, 2, 2), kBlack);
      break;
    case 6:  // Dangerous Wreck: the hull line with its masts in a dotted ring
      p.fillRect(QRect(2, 7, 12, 2), kBlack);
      for (int x : {4, 7, 10}) p.fillRect(QRect(x, 4, 2, 8), kBlack);
      p.setPen(QPen(kBlack, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRect(0, 0, 15, 15));
      break;
    case 7:  // North Cardinal: both cones up, black over yellow
      Cardinal(p, true, true, {kBlack, kYellow});
      break;
    case 8:  // East Cardinal: base to base, black, yellow, black
      Cardinal(p, true, false, {kBlack, kYellow, kBlack});
      break;
    case 9:  // South Cardinal: both cones down, yellow over black
      Cardinal(p, false, false, {kYellow, kBlack});
      break;
    case 10:  // West Cardinal: point to point, yellow, black, yellow
      Cardinal(p, false, true, {kYellow, kBlack, kYellow});
      break;
    case 11:  // Light NE
      Flare(p, QPointF(3, 12), 45);
      break;
    case 12:  // Light SW
      Flare(p, QPointF(12, 3), 225);
      break;
    case 13:  // Light Float: a red float with its light's flare
      Shape(p, Poly({{1, 11}, {14, 11}, {12, 15}, {3, 15}}), kRed);
      p.fillRect(QRect(7, 6, 2, 5), kBlack);
      Flare(p, QPointF(8, 6), 45);
      break;
    case 14:  // Port Pillar
    case 15:  // Starboard Pillar
    case 17:  // Yellow Buoy
    {
      const QColor colour = icon == 14 ? kRed : icon == 15 ? kGreen : kYellow;
      Shape(p, Poly({{5, 1}, {11, 1}, {12, 11}, {14, 11}, {14, 15}, {2, 15}, {2, 11}, {4, 11}}), colour);
      break;
    }
    case 16:  // Safe Water: red and white stripes, a red ball on top
      p.setPen(QPen(kBlack, 1));
      p.setBrush(kRed);
      p.drawEllipse(QRect(6, 0, 4, 4));
      p.setBrush(kWhite);
      p.drawEllipse(QRect(2, 5, 11, 10));
      p.setClipRegion(QRegion(QRect(3, 6, 10, 9), QRegion::Ellipse));
      for (int x : {3, 7, 11}) p.fillRect(QRect(x, 5, 2, 11), kRed);
      p.setClipping(false);
      break;
    case 18: {  // Fishing Ground: a fish
      Shape(p, Poly({{1, 4}, {5, 8}, {1, 12}}), kBlue);
      p.setPen(QPen(kBlack, 1));
      p.setBrush(kBlue);
      p.drawEllipse(QRect(4, 4, 11, 8));
      p.fillRect(QRect(11, 6, 2, 2), kWhite);
      break;
    }
    case 19:  // Scuba Diving: the white and blue swallow-tailed flag
      Pole(p);
      p.fillRect(QRect(4, 1, 5, 9), kWhite);
      Shape(p, Poly({{9, 1}, {15, 1}, {12, 5}, {15, 9}, {9, 9}}), kBlue, kBlue);
      p.setPen(QPen(kBlack, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(4, 1, 5, 8));
      break;
    case 20:  // Diver Down: the red flag with its white diagonal
      Pole(p);
      p.fillRect(QRect(4, 1, 12, 10), kRed);
      p.setPen(QPen(kWhite, 2));
      p.drawLine(5, 2, 14, 9);
      break;
    case 21:  // Port: a red can
      Shape(p, Poly({{3, 3}, {12, 3}, {12, 14}, {3, 14}}), kRed);
      break;
    case 22:  // Starboard: a green cone
      Shape(p, Poly({{8, 1}, {14, 14}, {1, 14}}), kGreen);
      break;
    case 23:  // Point: a dot in a ring
      p.setPen(QPen(kBlack, 1));
      p.setBrush(kMagenta);
      p.drawEllipse(QRect(4, 4, 7, 7));
      p.fillRect(QRect(7, 7, 2, 2), kBlack);
      break;
    case 24:  // Red Circle
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawEllipse(QRect(1, 1, 14, 14));
      break;
    case 25:  // Red Square
      p.fillRect(QRect(2, 2, 12, 12), kRed);
      break;
    case 26:  // Red Cross
      p.fillRect(QRect(6, 1, 4, 14), kRed);
      p.fillRect(QRect(1, 6, 14, 4), kRed);
      break;
    case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34:
      // North, North East, ... North West: arrows pointing that way.
      Arrow(p, 45.0 * (icon - 27), kBlue);
      break;
    case 35: {  // Alter Course: an arrow bending to starboard
      p.setPen(QPen(kMagenta, 2));
      p.setBrush(Qt::NoBrush);
      QPainterPath bend;
      bend.moveTo(4, 15);
      bend.lineTo(4, 9);
      bend.quadTo(QPointF(4, 5), QPointF(9, 5));
      p.drawPath(bend);
      Shape(p, Poly({{9, 1}, {15, 5}, {9, 9}}), kMagenta, kMagenta);
      break;
    }
    default: {  // Man Overboard: a life ring with its white bands
      QPainterPath ring;
      ring.addEllipse(QRectF(1, 1, 14, 14));
      ring.addEllipse(QRectF(5, 5, 6, 6));
      ring.setFillRule(Qt::OddEvenFill);
      p.fillPath(ring, QColor(255, 0, 0));
      p.setPen(QPen(kBlack, 1));
      p.drawPath(ring);
      p.fillRect(QRect(7, 1, 2, 4), kWhite);
      p.fillRect(QRect(7, 11, 2, 4), kWhite);
      p.fillRect(QRect(1, 7, 4, 2), kWhite);
      p.fillRect(QRect(11, 7, 4, 2), kWhite);
      break;
    }
  }
  return cell;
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
  for (int icon = 0; icon < kWaypointIconCount; ++icon) {
    const QImage cell = IconPicture(icon);
    const int x0 = icon * kWaypointIconSize;
    for (int y = 0; y < kWaypointIconSize; ++y) {
      for (int x = 0; x < kWaypointIconSize; ++x) {
        const QRgb drawn = cell.pixel(x, y);
        const bool clear = qAlpha(drawn) == 0;
        const QRgb c = clear ? qRgb(0, 0, 0) : (drawn | 0xFF000000u);
        for (int palette = 0; palette < 3; ++palette)
          strip.setPixel(x0 + x, palette * kWaypointIconSize + y, Dimmed(c, palette));
        strip.setPixel(x0 + x, kMaskRow + y, clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
      }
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
