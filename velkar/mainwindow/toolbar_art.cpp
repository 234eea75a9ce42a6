/*
 * Paints the toolbar pictures at run time with QPainter instead of loading them. ViewIcons and
 * NavIcons give one paint function per button, and BuildStore runs each through DrawIcon, then
 * splits the result into a picture row and a mask row. The order of a list is the order of the
 * columns in its store, so it has to stay in step with the order in which the toolbars add their
 * buttons. CloseGlyph sets its pixels directly and uses the same picture-over-mask layout.
 */
#include "velkar/mainwindow/toolbar_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>
#include <functional>
#include <vector>

namespace ToolbarArt {
namespace {

using Painter = std::function<void(QPainter&)>;

const QColor kInk(0, 0, 0);
const QColor kChart(255, 250, 215);
const QColor kSea(150, 200, 235);
const QColor kRed(200, 0, 0);
const QColor kGreen(0, 150, 0);
const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 160);
const QColor kYellow(250, 210, 0);

// One icon drawn on a transparent 20 x 20 picture; the mask follows what
// was drawn.
QImage DrawIcon(const Painter& paint) {
  // The format needs an alpha channel, because BuildStore tells drawn pixels from untouched ones
  // by alpha alone.
  QImage icon(20, 20, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setPen(kInk);
  paint(p);
  // Painting ends before the image is returned, so no painter is still active on it when it is
  // handed on.
  p.end();
  return icon;
}

// Icon i fills columns i * 20 to i * 20 + 19. Pixel (3, 4) of icon 2 goes to (43, 4) in the
// picture row and to (43, 24) in the mask row.
QImage BuildStore(const std::vector<Painter>& icons) {
  const int count = static_cast<int>(icons.size());
  QImage store(count * 20, 40, QImage::Format_RGB32);
  store.fill(Qt::white);
  for (int i = 0; i < count; ++i) {
    const QImage icon = DrawIcon(icons[static_cast<std::size_t>(i)]);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb c = icon.pixel(x, y);
        // Smoothed text leaves partly covered pixels, and the mask knows only shown or not shown:
        // alpha 128 counts as drawn, 127 as bar.
        const bool shows = qAlpha(c) >= 128;
        // A pixel that shows keeps its colour and is made fully opaque. Elsewhere the picture is
        // black and the mask white, so ANDing the mask and then ORing the picture leaves the bar's
        // own pixel unchanged.
        store.setPixel(i * 20 + x, y, shows ? (c | 0xff000000u) : qRgb(0, 0, 0));
        store.setPixel(i * 20 + x, y + 20, shows ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
  }
  return store;
}

// The minus stroke is part of both glasses; the plus only adds the upright through (7, 7).
void Magnifier(QPainter& p, bool plus) {
  p.setBrush(QColor(220, 240, 255));
  p.setPen(QPen(kInk, 1));
  p.drawEllipse(2, 2, 11, 11);
  p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(12, 12, 17, 17);
  p.setPen(QPen(kInk, 1));
  p.drawLine(5, 7, 10, 7);
  if (plus) p.drawLine(7, 5, 7, 10);
}

void Sheet(QPainter& p, bool topRight) {
  p.setBrush(kChart);
  p.drawRect(1, 2, 17, 15);
  p.setBrush(kSea);
  // Without a pen the fill covers x 2 to 8 and y 3 to 16, which keeps it inside the black outline
  // of the sheet.
  p.setPen(Qt::NoPen);
  p.drawRect(2, 3, 7, 14);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kRed, 2));
  if (topRight)
    p.drawRect(11, 4, 5, 5);
  else
    p.drawRect(3, 10, 5, 5);
}

// The bow points up, 5 pixels above (cx, cy), and the stern lies 4 below. The brush and pen stay
// changed for whatever the caller draws next.
void Vessel(QPainter& p, int cx, int cy) {
  QPolygon hull;
  hull << QPoint(cx, cy - 5) << QPoint(cx + 3, cy) << QPoint(cx + 2, cy + 4)
       << QPoint(cx - 2, cy + 4) << QPoint(cx - 3, cy);
  p.setBrush(kGreen);
  p.setPen(QColor(0, 90, 0));
  p.drawPolygon(hull);
}

// Centred, the hull lies inside the dotted box; otherwise it sits across the box's upper right
// corner.
void FramedVessel(QPainter& p, bool centred) {
  p.setBrush(Qt::NoBrush);
  p.setPen(kInk);
  p.drawRect(1, 1, 17, 17);
  p.setPen(QPen(kGrey, 1, Qt::DotLine));
  p.drawRect(5, 5, 9, 9);
  if (centred)
    Vessel(p, 10, 10);
  else
    Vessel(p, 14, 6);
}

void Sun(QPainter& p, int cx, int cy, int r) {
  p.setPen(QPen(QColor(230, 130, 0), 1));
  // Eight rays, 45 degrees apart, run from r + 2 to r + 4. With r = 4 around (10, 10) the level
  // ones end at x 2 and 18, still inside the icon.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    p.drawLine(QPointF(cx + std::cos(a) * (r + 2), cy + std::sin(a) * (r + 2)),
               QPointF(cx + std::cos(a) * (r + 4), cy + std::sin(a) * (r + 4)));
  }
  p.setBrush(kYellow);
  p.drawEllipse(QPoint(cx, cy), r, r);
}

void Letters(QPainter& p, const char* text, const QColor& colour) {
  QFont f("Sans Serif");
  // A pixel size keeps the letters fitted to the 20-pixel icon whatever the screen's resolution.
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, text);
}

std::vector<Painter> ViewIcons() {
  return {
      // Filing cabinet.
      [](QPainter& p) {
        p.setBrush(QColor(190, 190, 170));
        p.drawRect(4, 1, 11, 17);
        for (int y : {2, 8, 14}) {
          p.drawRect(5, y, 9, 4);
          p.fillRect(8, y + 2, 3, 1, kInk);
        }
      },
      // Hi res: large filled square over a small outlined one.
      [](QPainter& p) {
        // The small square comes first so that the large one covers the corner where they overlap.
        p.setBrush(Qt::NoBrush);
        p.drawRect(11, 11, 6, 6);
        p.setBrush(kBlue);
        p.drawRect(2, 2, 11, 11);
      },
      // Lo res: large outlined square over a small filled one.
      [](QPainter& p) {
        p.setBrush(kBlue);
        p.drawRect(11, 11, 6, 6);
        // White fill rather than no brush, or the small square would show through the large one.
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(2, 2, 11, 11);
      },
      [](QPainter& p) { Magnifier(p, true); },
      [](QPainter& p) { Magnifier(p, false); },
      [](QPainter& p) { Sheet(p, true); },
      [](QPainter& p) { Sheet(p, false); },
      // Centre on vessel: vessel on cross-hairs.
      [](QPainter& p) {
        p.setPen(kInk);
        p.drawLine(10, 0, 10, 19);
        p.drawLine(0, 10, 19, 10);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(10, 10), 7, 7);
        Vessel(p, 10, 10);
      },
      [](QPainter& p) { FramedVessel(p, false); },
      [](QPainter& p) { FramedVessel(p, true); },
      // Day: sun.
      [](QPainter& p) { Sun(p, 10, 10, 4); },
      // Twilight: setting sun.
      [](QPainter& p) {
        // The sun's centre is on y 13 and the clip keeps rows 0 to 12, so only its upper half
        // shows. The clip has to be lifted before the water lines at 14 and 17.
        p.setClipRect(0, 0, 20, 13);
        Sun(p, 10, 13, 5);
        p.setClipping(false);
        p.setPen(QPen(kBlue, 2));
        p.drawLine(1, 14, 18, 14);
        p.setPen(QPen(kBlue, 1));
        p.drawLine(4, 17, 15, 17);
      },
      // Night: crescent moon.
      [](QPainter& p) {
        QPainterPath moon;
        moon.addEllipse(3, 2, 15, 15);
        QPainterPath bite;
        // The second circle lies up and to the right of the first, so subtracting it leaves a
        // crescent open on that side.
        bite.addEllipse(8, 0, 14, 14);
        p.setBrush(QColor(240, 230, 120));
        p.setPen(QColor(150, 130, 0));
        p.drawPath(moon.subtracted(bite));
      },
  };
}

std::vector<Painter> NavIcons() {
  return {
      // Console panel.
      [](QPainter& p) {
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(3, 1, 11, 17);
        p.setPen(kBlue);
        for (int y : {4, 7, 10, 13}) p.drawLine(5, y, 12, y);
        p.fillRect(15, 1, 3, 18, kSea);
      },
      // Tide program: sine curve.
      [](QPainter& p) {
        p.setPen(kGrey);
        p.drawLine(0, 10, 19, 10);
        QPainterPath wave;
        wave.moveTo(0, 10);
        // One full period over x 0 to 19. The sine is subtracted because y grows downwards: the
        // crest is near (5, 4), the trough near (14, 16).
        for (int x = 1; x < 20; ++x) wave.lineTo(x, 10 - 6 * std::sin(x * 2 * M_PI / 19));
        p.setPen(QPen(kBlue, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
      },
      // Tidal streams: a box of diagonal arrows.
      [](QPainter& p) {
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(0, 0, 19, 19);
        p.setPen(kBlue);
        for (int o : {3, 11}) {
          for (int q : {3, 11}) {
            p.drawLine(o, q + 5, o + 5, q);
            p.drawLine(o + 5, q, o + 2, q);
            p.drawLine(o + 5, q, o + 5, q + 3);
          }
        }
      },
      // Dividers.
      [](QPainter& p) {
        p.setPen(QPen(kInk, 2));
        p.drawLine(10, 3, 4, 18);
        p.drawLine(10, 3, 16, 18);
        p.setBrush(kGrey);
        p.setPen(kInk);
        p.drawEllipse(QPoint(10, 3), 2, 2);
      },
      // RBL: red line ending in a label.
      [](QPainter& p) {
        p.setPen(QPen(kRed, 2));
        p.drawLine(2, 17, 12, 7);
        p.setPen(kInk);
        p.setBrush(QColor(255, 255, 200));
        p.drawRect(11, 1, 8, 6);
      },
      [](QPainter& p) { Letters(p, "WPt", kBlue); },
      // Route: zigzag arrow.
      [](QPainter& p) {
        p.setPen(QPen(kRed, 2));
        p.drawPolyline(QPolygon({QPoint(1, 17), QPoint(7, 7), QPoint(12, 13), QPoint(17, 3)}));
        p.drawLine(17, 3, 13, 4);
        p.drawLine(17, 3, 17, 7);
      },
      [](QPainter& p) { Letters(p, "LOG", kInk); },
      // Boundary: alarm lamp marked A.
      [](QPainter& p) {
        p.setBrush(kRed);
        // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse, closed by a straight edge.
        p.drawChord(3, 2, 14, 18, 0, 180 * 16);
        p.fillRect(2, 12, 16, 5, kGrey);
        p.drawRect(2, 12, 15, 5);
        QFont f("Sans Serif");
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRect(3, 3, 14, 9), Qt::AlignCenter, "A");
      },
      // Man overboard: person in the water.
      [](QPainter& p) {
        p.setPen(QPen(kBlue, 2));
        for (int x = 0; x < 20; x += 6) p.drawArc(x, 13, 6, 4, 0, 180 * 16);
        p.setPen(kInk);
        p.setBrush(QColor(240, 190, 150));
        p.drawEllipse(7, 2, 5, 5);
        p.setPen(QPen(kInk, 2));
        p.drawLine(10, 7, 10, 14);
        p.drawLine(10, 9, 4, 4);
        p.drawLine(10, 9, 16, 4);
      },
  };
}

}  // namespace

// Each call paints the icons again, so the caller should keep the result, as CreateControls does.
QImage ViewStore() { return BuildStore(ViewIcons()); }

QImage NavStore() { return BuildStore(NavIcons()); }

QImage CloseGlyph() {
  QImage glyph(9, 14, QImage::Format_RGB32);
  // The picture half stays black throughout; the shape of the cross comes from the black pixels in
  // the mask half.
  glyph.fill(Qt::black);
  for (int y = 7; y < 14; ++y)
    for (int x = 0; x < 9; ++x) glyph.setPixel(x, y, qRgb(255, 255, 255));
  // Two strokes two pixels wide from corner to corner.
  for (int y = 0; y < 7; ++y) {
    for (int dx : {0, 1}) {
      // Row 0 gives a = 1, 2 and b = 7, 6; row 6 gives a = 7, 8 and b = 1, 0. The strokes cross in
      // row 3.
      const int a = y + dx + 1, b = 7 - y - dx;
      for (int x : {a, b}) {
        if (x < 0 || x > 8) continue;
        glyph.setPixel(x, y, qRgb(0, 0, 0));
        glyph.setPixel(x, y + 7, qRgb(0, 0, 0));
      }
    }
  }
  return glyph;
}

}  // namespace ToolbarArt
