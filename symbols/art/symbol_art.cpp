// Draws the symbol library's bitmap strips at build time: placeholder
// pictures of buoys, beacons, marks, lights, anchors and icons in the
// sixteen colours of the classic palette, each with its mask row, saved as
// PNG files named by their resource numbers, and the Qt resource file that
// lists them.
//
//   symbol_art <output folder>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <cstring>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTextStream>
#include <cmath>
#include <cstdio>

#include "symbols/strips.h"

namespace {

using SymbolStrips::Art;
using SymbolStrips::Strip;

// The sixteen colours every strip is drawn in.
const QRgb kPalette[16] = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                           0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                           0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
// These are the sixteen entries of kPalette in the same order. A colour outside that table would
// be replaced by one of the table's when DrawStrip converts the strip.
const QColor kBlack(0, 0, 0), kMaroon(128, 0, 0), kGreen(0, 128, 0), kOlive(128, 128, 0), kNavy(0, 0, 128),
    kPurple(128, 0, 128), kTeal(0, 128, 128), kSilver(192, 192, 192), kGrey(128, 128, 128), kRed(255, 0, 0),
    kLime(0, 255, 0), kYellow(255, 255, 0), kBlue(0, 0, 255), kFuchsia(255, 0, 255), kAqua(0, 255, 255),
    kWhite(255, 255, 255);

// A painter on one transparent cell, without anti-aliasing so that every
// pixel keeps one of the sixteen colours.
struct Cell {
  // Declared before the painter so that it is destroyed after it: a QPainter must not outlive the
  // image it draws on.
  QImage image;
  QPainter p;
  explicit Cell(int w, int h) : image(w, h, QImage::Format_ARGB32) {
    // A new QImage holds arbitrary pixels, so it is cleared first. Alpha 0 then means "not drawn",
    // and DrawStrip builds the mask from exactly that.
    image.fill(Qt::transparent);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
  }
  void Fill(const QPolygon& shape, const QColor& fill, const QColor& line) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawPolygon(shape);
  }
  // drawRect with a one-pixel pen covers one pixel more than the size it is given, hence the - 1.
  // Here w and h include the outline: Rect(14, 34, 4, 30, ...) covers x 14 to 17 and y 34 to 63.
  void Rect(int x, int y, int w, int h, const QColor& fill, const QColor& line) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawRect(x, y, w - 1, h - 1);
  }
  // Sized like Rect, outline included. A transparent fill leaves the pixels inside as they were,
  // which is how the rings are drawn.
  void Ellipse(int x, int y, int w, int h, const QColor& fill, const QColor& line) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawEllipse(x, y, w - 1, h - 1);
  }
  void Line(int x1, int y1, int x2, int y2, const QColor& c, int width = 1) {
    p.setPen(QPen(c, width));
    p.drawLine(x1, y1, x2, y2);
  }
  void Text(const QRect& box, const QString& text, const QColor& c, int pixels) {
    QFont font("DejaVu Sans");
    // A size in pixels keeps the text the same whatever resolution the image reports.
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
  }
  QImage Done() {
    // Painting ends before the image is handed out. The returned QImage shares the pixel data and
    // stays valid after the Cell is gone, but nothing more can be drawn through this Cell.
    p.end();
    return image;
  }
};

// ---- marks: 32 x 96 cells, the mark's position at (16, 64) ----

constexpr int kBase = 64;

void Waves(Cell& c) {
  // Both lines lie below kBase, where the bodies end, so a body drawn afterwards does not cover
  // them.
  c.Line(4, kBase + 2, 27, kBase + 2, kNavy);
  c.Line(8, kBase + 4, 23, kBase + 4, kNavy);
}

// Paints a body outline in the colours of a buoy family: one colour, or
// bands for the red and white family.
void Body(Cell& c, const QPolygon& shape, int family) {
  // Indexed by family, which must be 0 to 6. Entry 5 is the red ground on which the stripes are
  // laid; the black family 6 gets a grey outline so that its edge shows.
  static const QColor colours[] = {kGrey, kRed, kGreen, kYellow, kFuchsia, kRed, kBlack};
  const QColor outline = family == 6 ? kGrey : kBlack;
  c.Fill(shape, colours[family], outline);
  if (family == 5) {  // red and white vertical stripes
    const QRect r = shape.boundingRect();
    // The stripes are plain rectangles as high as the bounding box, so the clip cuts them to
    // slanted or round sides. For the can, which starts at x 8, white begins at 11, 17 and 23,
    // each stripe three pixels wide.
    c.p.setClipRegion(QRegion(shape));
    for (int x = r.left() + 3; x < r.right(); x += 6) c.Rect(x, r.top(), 3, r.height(), kWhite, kWhite);
    c.p.setClipping(false);
    // The stripes have painted over parts of the outline, so it is drawn again without a fill once
    // the clip is off.
    c.p.setPen(outline);
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPolygon(shape);
  }
}

// The body shapes share x 16 as their middle and kBase as their lowest y. Topmark relies on the
// first, and takes the differing tops from the bounding box.
QPolygon Pillar() { return QPolygon({QPoint(8, kBase), QPoint(24, kBase), QPoint(19, 36), QPoint(13, 36)}); }
QPolygon Sphere() {
  QPolygon p;
  // A polygon of 24 points, 15 degrees apart, around (16, 54) with radius 10. It touches kBase and
  // its top is at y 44.
  for (int a = 0; a < 360; a += 15) {
    p << QPoint(16 + int(std::lround(10 * std::cos(a * M_PI / 180))),
                kBase - 10 + int(std::lround(10 * std::sin(a * M_PI / 180))));
  }
  return p;
}
QPolygon Cone() { return QPolygon({QPoint(6, kBase), QPoint(26, kBase), QPoint(16, 42)}); }
QPolygon Can() { return QPolygon({QPoint(8, kBase), QPoint(24, kBase), QPoint(24, 44), QPoint(8, 44)}); }
QPolygon Spar() { return QPolygon({QPoint(14, kBase), QPoint(18, kBase), QPoint(18, 30), QPoint(14, 30)}); }
QPolygon Barrel() {
  return QPolygon({QPoint(6, kBase - 2), QPoint(9, kBase), QPoint(23, kBase), QPoint(26, kBase - 2),
                   QPoint(26, kBase - 10), QPoint(23, kBase - 12), QPoint(9, kBase - 12), QPoint(6, kBase - 10)});
}

// Topmarks 0-5: reflector, radar, red cylinder, red sphere, black cone,
// white cone; `top` is the y of the body's top.
void Topmark(Cell& c, int kind, int top) {
  // A six-pixel stem joins the mark to the body, and the marks reach 12 to 14 pixels above it. On
  // the spar, whose top is 30, the stem ends at 24 and the radar diamond reaches y 10.
  c.Line(16, top, 16, top - 6, kBlack);
  const int y = top - 6;
  switch (kind) {
    case 0:
      c.Line(10, y - 12, 22, y, kSilver, 2);
      c.Line(22, y - 12, 10, y, kSilver, 2);
      break;
    case 1:
      c.Fill(QPolygon({QPoint(16, y - 14), QPoint(23, y - 7), QPoint(16, y), QPoint(9, y - 7)}), kNavy, kSilver);
      break;
    case 2: c.Rect(11, y - 12, 10, 12, kRed, kBlack); break;
    case 3: c.Ellipse(10, y - 12, 12, 12, kRed, kBlack); break;
    case 4: c.Fill(QPolygon({QPoint(9, y), QPoint(23, y), QPoint(16, y - 12)}), kBlack, kGrey); break;
    case 5: c.Fill(QPolygon({QPoint(9, y), QPoint(23, y), QPoint(16, y - 12)}), kWhite, kBlack); break;
    // A kind outside 0 to 5 would still have drawn the stem, so callers must not call this for a
    // body without a topmark.
    default: break;
  }
}

QImage BuoyCell(int index, int family) {
  Cell c(32, 96);
  Waves(c);
  // Seven shapes with the six topmarks and none, then the odd ones.
  auto shaped = [&](const QPolygon& shape, int topmark) {
    Body(c, shape, family);
    // Topmark number 6 stands for none and skips the call, so that no bare stem is left on the
    // body.
    if (topmark < 6) Topmark(c, topmark, shape.boundingRect().top());
  };
  if (index < 28) {
    static QPolygon (*const shapes[])() = {Pillar, Sphere, Cone, Can};
    // Seven cells per shape: index 16 gives 16 / 7 = 2, the cone, and 16 % 7 = 2, the red
    // cylinder. The order of the table therefore fixes the cell numbers.
    shaped(shapes[index / 7](), index % 7);
  } else if (index == 28) {  // Lanby: a wide disc with a light tower
    c.Rect(15, 36, 3, 20, kBlack, kBlack);
    c.Rect(12, 32, 9, 5, kYellow, kBlack);
    Body(c, QPolygon({QPoint(3, kBase), QPoint(29, kBase), QPoint(29, kBase - 8), QPoint(3, kBase - 8)}), family);
  } else if (index == 29 || index == 30) {  // mooring buoys carry a ring
    shaped(index == 29 ? Can() : Sphere(), 6);
    // The ring rests on the body's top at y 44; being unfilled, it hides nothing it overlaps.
    c.Ellipse(12, index == 29 ? 36 : 38, 8, 8, Qt::transparent, kBlack);
  } else if (index == 31) {  // super buoy
    c.Line(16, 30, 16, 50, kBlack, 2);
    Body(c, QPolygon({QPoint(2, kBase), QPoint(30, kBase), QPoint(26, kBase - 14), QPoint(6, kBase - 14)}), family);
  } else if (index < 39) {
    // Cells 32 to 38 are the spar with topmarks 0 to 5 and then none.
    shaped(Spar(), index - 32);
  } else if (index == 39 || index == 40) {
    shaped(Barrel(), 6);
    if (index == 40) c.Ellipse(12, 44, 8, 8, Qt::transparent, kBlack);
  } else {
    // From cell 41 on, the barrel takes topmark index - 41, so 41 has the reflector.
    shaped(Barrel(), index - 41);
  }
  return c.Done();
}

QImage PreferredChannelCell(int index) {
  Cell c(32, 96);
  Waves(c);
  static QPolygon (*const shapes[])() = {Pillar, Sphere, Cone, Can, Spar, Pillar, Barrel};
  const QPolygon shape = shapes[index % 7]();
  // Cells 0 to 6 are red with a green band and the red cylinder; from 7 on the same shapes come in
  // green with a red band and the black cone.
  const bool toStarboard = index < 7;
  c.Fill(shape, toStarboard ? kRed : kGreen, kBlack);
  const QRect r = shape.boundingRect();
  c.p.setClipRegion(QRegion(shape));
  // The band is as wide as the cell and is cut to the body by the clip. The pillar spans y 36 to
  // 64, a height of 29, so the band starts at 36 + 9 = 45 and is 9 rows high.
  c.Rect(0, r.top() + r.height() / 3, 32, r.height() / 3, toStarboard ? kGreen : kRed, kBlack);
  c.p.setClipping(false);
  Topmark(c, toStarboard ? 2 : 4, r.top());
  return c.Done();
}

// Two cones: 0 east, 1 north, 2 south, 3 west, by the description table.
void CardinalTopmark(Cell& c, int direction, int top) {
  c.Line(16, top, 16, top - 4, kBlack);
  // East has its cones base to base (upper up, lower down), north both up, south both down, and
  // west point to point.
  const bool upperUp = direction == 0 || direction == 1;
  const bool lowerUp = direction == 1 || direction == 3;
  auto cone = [&](int base, bool up) {
    if (up) {
      c.Fill(QPolygon({QPoint(10, base), QPoint(22, base), QPoint(16, base - 9)}), kBlack, kGrey);
    } else {
      c.Fill(QPolygon({QPoint(10, base - 9), QPoint(22, base - 9), QPoint(16, base)}), kBlack, kGrey);
    }
  };
  // A cone takes the rows from base - 9 to base. With bases 11 apart one row stays free between
  // the two: above a pillar at 36 the lower cone covers 23 to 32 and the upper one 12 to 21.
  cone(top - 4, lowerUp);
  cone(top - 15, upperUp);
}

QImage CardinalCell(int index) {
  Cell c(32, 96);
  Waves(c);
  // The first six cells are pillars, the rest spars. Index 5 is a pillar for south, the same
  // picture as index 2.
  static const int directions[] = {0, 1, 2, 3, 3, 2, 0, 1, 2, 3};
  const int direction = directions[index];
  const QPolygon shape = index < 6 ? Pillar() : Spar();
  const QRect r = shape.boundingRect();
  c.Fill(shape, kYellow, kBlack);
  c.p.setClipRegion(QRegion(shape));
  // Black covers the outer thirds for east, the upper half for north, the lower half for south and
  // the middle third for west. The extra row in the east and south cases makes the black reach the
  // bottom edge: on the pillar the lower east band runs from 55 to 64.
  const int third = r.height() / 3;
  switch (direction) {
    case 0: c.Rect(0, r.top(), 32, third, kBlack, kBlack); c.Rect(0, r.bottom() - third, 32, third + 1, kBlack, kBlack); break;
    case 1: c.Rect(0, r.top(), 32, r.height() / 2, kBlack, kBlack); break;
    case 2: c.Rect(0, r.top() + r.height() / 2, 32, r.height() / 2 + 1, kBlack, kBlack); break;
    default: c.Rect(0, r.top() + third, 32, third, kBlack, kBlack); break;
  }
  c.p.setClipping(false);
  CardinalTopmark(c, direction, r.top());
  return c.Done();
}

QImage BeaconCell(int index) {
  Cell c(32, 96);
  // Kinds: small pole, tower, lit beacon, light ship, lanby.
  struct Kind { char shape; QColor colour; int topmark; };
  // The position in this table is the cell number. Topmarks 0 to 5 are those of Topmark; 6 is the
  // red and white cylinder, 7 the cross, 8 none, 9 a bar, and 10 to 13 are cardinal cones. For a
  // light ship 9 selects the white band instead.
  static const Kind kinds[] = {
      {'p', kRed, 5},    {'p', kYellow, 10}, {'p', kBlack, 4},  {'p', kYellow, 11}, {'p', kYellow, 13},
      {'p', kYellow, 12}, {'p', kYellow, 7}, {'L', kWhite, 8},  {'l', kWhite, 8},   {'s', kRed, 8},
      {'l', kWhite, 8},  {'s', kRed, 9},     {'b', kYellow, 8}, {'p', kRed, 6},     {'p', kBlack, 9},
      {'t', kRed, 5},    {'t', kYellow, 10}, {'t', kBlack, 4},  {'t', kYellow, 11}, {'t', kYellow, 13},
      {'t', kYellow, 12}, {'t', kYellow, 7}, {'t', kRed, 6}};
  const Kind k = kinds[index];
  // The y of the body's top for the topmark code below. Shapes that carry a lantern set -1 and so
  // skip that code.
  int top = 0;
  switch (k.shape) {
    case 'p': c.Rect(14, 34, 4, kBase - 34, k.colour, kBlack); top = 34; break;
    case 't':
      c.Fill(QPolygon({QPoint(8, kBase), QPoint(24, kBase), QPoint(20, 30), QPoint(12, 30)}), k.colour, kBlack);
      top = 30;
      break;
    case 'L':
    case 'l': {
      // The two lit beacons differ only in height: the tower's top is at y 24 or 36, with the
      // lantern in the six rows above it.
      const int h = k.shape == 'L' ? 40 : 28;
      c.Fill(QPolygon({QPoint(9, kBase), QPoint(23, kBase), QPoint(19, kBase - h), QPoint(13, kBase - h)}), kWhite,
             kBlack);
      c.Rect(12, kBase - h - 6, 9, 6, kYellow, kBlack);
      top = -1;
      break;
    }
    case 's':
      // Light ships and lanbies float and get water lines; the poles and towers are drawn without
      // them.
      Waves(c);
      c.Fill(QPolygon({QPoint(2, kBase - 8), QPoint(30, kBase - 8), QPoint(26, kBase), QPoint(6, kBase)}), k.colour,
             kBlack);
      c.Rect(14, kBase - 30, 4, 22, kBlack, kBlack);
      c.Rect(11, kBase - 36, 10, 6, kYellow, kBlack);
      if (k.topmark == 9) c.Line(4, kBase - 12, 28, kBase - 12, kWhite);  // unmanned: a white band
      top = -1;
      break;
    default:  // lanby
      Waves(c);
      c.Rect(3, kBase - 8, 26, 8, k.colour, kBlack);
      c.Rect(15, kBase - 28, 3, 20, kBlack, kBlack);
      c.Rect(12, kBase - 33, 9, 5, kYellow, kBlack);
      top = -1;
      break;
  }
  if (top > 0) {
    if (k.topmark <= 5) {
      Topmark(c, k.topmark, top);
    } else if (k.topmark == 6) {  // red and white cylinder
      c.Line(16, top, 16, top - 6, kBlack);
      c.Rect(11, top - 18, 10, 12, kWhite, kBlack);
      // The red band is laid over the white cylinder, outline included, and leaves four white or
      // outline rows above and below it.
      c.Rect(11, top - 14, 10, 4, kRed, kRed);
    } else if (k.topmark == 7) {  // warning: a yellow cross
      c.Line(10, top - 18, 22, top - 6, kYellow, 3);
      c.Line(22, top - 18, 10, top - 6, kYellow, 3);
    } else if (k.topmark >= 10) {
      // Maps topmarks 10 to 13 to east, north, west and south. The last two are swapped against
      // CardinalTopmark's own numbering, so topmark 12 gives direction 3.
      static const int directions[] = {0, 1, 3, 2};
      CardinalTopmark(c, directions[k.topmark - 10], top);
    } else if (k.topmark == 9) {  // a bar
      c.Rect(8, top - 6, 16, 4, kBlack, kGrey);
    }
  }
  return c.Done();
}

QImage MiscellaneousCell(int index) {
  Cell c(32, 96);
  switch (index) {
    case 0:  // monument
      c.Fill(QPolygon({QPoint(11, kBase), QPoint(21, kBase), QPoint(18, 34), QPoint(16, 30), QPoint(14, 34)}), kSilver,
             kBlack);
      break;
    case 1:  // dangerous wreck
      Waves(c);
      c.Fill(QPolygon({QPoint(4, kBase - 6), QPoint(28, kBase - 10), QPoint(24, kBase - 2), QPoint(8, kBase)}),
             kOlive, kBlack);
      c.Line(14, kBase - 8, 12, kBase - 22, kBlack, 2);
      break;
    case 2:
    case 6:  // tower
      c.Rect(10, 30, 12, kBase - 30, index == 2 ? kGrey : kSilver, kBlack);
      break;
    case 3:  // water tower
      c.Rect(14, 44, 4, kBase - 44, kGrey, kBlack);
      c.Ellipse(6, 30, 20, 16, kSilver, kBlack);
      break;
    case 4:  // platform
      c.Rect(4, kBase - 20, 24, 6, kGrey, kBlack);
      // The legs stand at x 8, 16 and 24, from the deck's lower edge down to the base line.
      for (int x : {6, 14, 22}) c.Line(x + 2, kBase - 14, x + 2, kBase, kBlack, 2);
      break;
    case 5:  // lighthouse
      c.Fill(QPolygon({QPoint(9, kBase), QPoint(23, kBase), QPoint(19, 30), QPoint(13, 30)}), kWhite, kBlack);
      c.Rect(9, 44, 14, 5, kRed, kRed);
      c.Rect(12, 24, 9, 6, kYellow, kBlack);
      break;
    case 7:  // fort
      c.Rect(4, kBase - 18, 24, 18, kGrey, kBlack);
      // Battlements at x 4, 10, 16 and 22, three pixels wide with gaps of three. They end at y 45,
      // just above the wall's first row at 46.
      for (int x = 4; x < 28; x += 6) c.Rect(x, kBase - 22, 3, 4, kGrey, kBlack);
      break;
    case 8:  // unknown
      c.Ellipse(8, kBase - 24, 16, 16, kSilver, kBlack);
      c.Text(QRect(8, kBase - 24, 16, 16), "?", kBlack, 12);
      break;
    case 9:  // radio mast
      c.Line(16, 20, 16, kBase, kRed, 2);
      c.Line(16, 24, 8, kBase, kGrey);
      c.Line(16, 24, 24, kBase, kGrey);
      break;
    case 10:  // cairn
      c.Fill(QPolygon({QPoint(6, kBase), QPoint(26, kBase), QPoint(16, 40)}), kGrey, kBlack);
      break;
    case 11: c.Rect(8, kBase - 16, 16, 16, kAqua, kBlack); break;     // square
    case 12: c.Ellipse(8, kBase - 16, 16, 16, kAqua, kBlack); break;  // circle
    case 13:  // obstruction
      Waves(c);
      c.Ellipse(6, kBase - 12, 20, 12, kBlue, kBlack);
      c.Line(10, kBase - 6, 22, kBase - 6, kWhite);
      break;
    case 14:  // chimney
      c.Rect(13, 26, 7, kBase - 26, kMaroon, kBlack);
      c.Ellipse(10, 16, 8, 8, kSilver, kSilver);
      break;
    default:  // anchorage
      c.Line(16, kBase - 26, 16, kBase, kPurple, 2);
      c.Line(10, kBase - 20, 22, kBase - 20, kPurple, 2);
      c.p.setPen(QPen(kPurple, 2));
      c.p.setBrush(Qt::NoBrush);
      // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at
      // 180 degrees and sweeping 180 more passes through the bottom and gives the lower half of
      // the ellipse.
      c.p.drawArc(6, kBase - 18, 20, 18, 180 * 16, 180 * 16);
      break;
  }
  return c.Done();
}

// Flares from the light at (16, 30): none, then SW, NE, N, SE, NW in
// magenta and again in yellow.
QImage LightsCell(int index) {
  Cell c(32, 96);
  // This cell stays fully transparent, so in the strip it is plain background over an all-white
  // mask.
  if (index == 0) return c.Done();
  static const double bearings[] = {225, 45, 0, 135, 315};
  // The five bearings repeat for the second colour: index 7 gives (7 - 1) % 5 = 1, which is 45
  // degrees, in yellow.
  const double b = bearings[(index - 1) % 5] * M_PI / 180;
  const QColor colour = index <= 5 ? kFuchsia : kYellow;
  // Bearings turn clockwise from north while y grows downwards, hence the minus sign: 45 degrees
  // gives about (0.71, -0.71), up and to the right. The side vector is at right angles to it.
  const QPointF o(16, 30), ahead(std::sin(b), -std::cos(b)), side(std::cos(b), std::sin(b));
  const QPointF tip = o + 14 * ahead;
  QPolygonF flare;
  // A kite that starts at the light, is widest 14 pixels out with 4 on either side, and ends in a
  // point at 18.
  flare << o << tip + 4 * side << o + 18 * ahead << tip - 4 * side;
  c.p.setPen(kBlack);
  c.p.setBrush(colour);
  c.p.drawPolygon(flare.toPolygon());
  return c.Done();
}

// Anchors of status 2, 3 and 4 (planned, live, laid) on 16 x 16 cells.
QImage AnchorCell(int index) {
  Cell c(16, 16);
  // Planned, laid and live anchors, then the markers along an anchor line.
  static const QColor colours[] = {kYellow, kRed, kLime, kAqua};
  // The four cells share one drawing and differ only in colour, so index must be 0 to 3.
  const QColor colour = colours[index];
  c.Ellipse(6, 0, 4, 4, Qt::transparent, colour);
  c.Line(8, 4, 8, 14, colour, 2);
  c.Line(4, 6, 12, 6, colour);
  c.p.setPen(QPen(colour, 2));
  c.p.setBrush(Qt::NoBrush);
  c.p.drawArc(1, 6, 14, 9, 180 * 16, 180 * 16);
  return c.Done();
}

// ---- icons: 32 x 32 cells on white, so no icon pixel may be pure white ----

void Badge(Cell& c, const QColor& fill, const QString& text, const QColor& ink) {
  c.p.setPen(kBlack);
  c.p.setBrush(fill);
  c.p.drawRoundedRect(1, 1, 29, 29, 5, 5);
  // Texts of three letters get the smaller size to fit the badge: "MOB" is drawn at 9 pixels, "TH"
  // at 13.
  c.Text(QRect(1, 1, 30, 30), text, ink, text.size() > 2 ? 9 : 13);
}

QImage ChartingCell(int index) {
  Cell c(32, 32);
  static const char* const codes[] = {"TH", "Tel", "Cam", "i",  "MOB", "?",  "TD", "Rte", "YP", "!",  "NtM",
                                      "M",  "Hst", "Yd",  "PH", "R",   "$",  "Dr", "Ch",  "W",  "F",  "El",
                                      "G",  "Sh",  "L",   "WC", "PO",  "Bin", "P",  "C",   "Fd", "Cor", "N"};
  static const QColor fills[] = {kBlue, kGreen, kTeal, kNavy, kRed, kPurple, kMaroon, kOlive};
  // The code's place in the list is the cell number, so a new code belongs at the end. The fills
  // repeat after eight: index 9 is "!" on 9 % 8 = 1, green.
  Badge(c, fills[index % 8], codes[index], kYellow);
  return c.Done();
}

QImage DivingCell(int index) {
  Cell c(32, 32);
  if (index == 0) {  // fishing ground: a fish
    c.Fill(QPolygon({QPoint(3, 16), QPoint(12, 8), QPoint(22, 12), QPoint(29, 6), QPoint(29, 26), QPoint(22, 20),
                     QPoint(12, 24)}),
           kTeal, kBlack);
  } else if (index == 1) {  // scuba: a tank
    c.Rect(11, 6, 10, 24, kYellow, kBlack);
    c.Rect(14, 2, 4, 4, kGrey, kBlack);
  } else {  // diver down: red flag with a light diagonal
    c.Rect(2, 4, 28, 24, kRed, kBlack);
    // Silver rather than white, as pure white is ruled out for icon pixels.
    c.Line(3, 5, 28, 26, kSilver, 4);
  }
  return c.Done();
}

QImage StatusCell(int index) {
  Cell c(32, 32);
  static const QColor colours[] = {kLime, kYellow, kRed, kGrey};
  c.Ellipse(4, 4, 24, 24, colours[index], kBlack);
  return c.Done();
}

// Flags on a pole whose foot is at (3, 30).
QImage FlagCell(int index) {
  Cell c(32, 32);
  static const QColor colours[] = {kRed, kBlue, kYellow, kGreen, kAqua, kFuchsia, kNavy, kOlive, kMaroon};
  c.Line(3, 2, 3, 30, kBlack, 2);
  c.Rect(5, 2, 24, 16, colours[index], kBlack);
  // The pattern follows from index % 3: 0 plain, 1 a silver middle band, 2 a black diagonal. Index
  // 4 is thus aqua with a band.
  if (index % 3 == 1) c.Rect(5, 8, 24, 4, kSilver, kSilver);
  if (index % 3 == 2) c.Line(5, 2, 28, 17, kBlack, 2);
  return c.Done();
}

void Hull(Cell& c, const QColor& colour, int tilt) {
  // A positive tilt lowers the left end and raises the right by the same amount: tilt 2 runs the
  // deck from y 20 on the left to 16 on the right. The mast does not move with it.
  c.Fill(QPolygon({QPoint(3, 18 + tilt), QPoint(29, 18 - tilt), QPoint(25, 26 - tilt), QPoint(7, 26 + tilt)}), colour,
         kBlack);
  c.Line(13, 18, 11, 6, kBlack, 2);
}

QImage WreckObstructionCell(int index) {
  Cell c(32, 32);
  if (index < 3) {
    static const QColor colours[] = {kOlive, kMaroon, kGrey};
    // The index serves as the tilt too, so the three wrecks differ in both colour and slope.
    Hull(c, colours[index], index);
  } else {
    c.Ellipse(4, 8, 24, 16, index == 3 ? kBlue : kTeal, kBlack);
    c.Text(QRect(4, 8, 24, 16), index == 3 ? "Obs" : "Fl", kSilver, 9);
  }
  return c.Done();
}

QImage WreckStatusCell(int index) {
  Cell c(32, 32);
  static const QColor colours[] = {kLime, kYellow, kRed, kGrey, kBlue};
  Hull(c, kOlive, 0);
  // The status disc comes after the hull and sits in the upper right corner, clear of hull and
  // mast.
  c.Ellipse(20, 2, 10, 10, colours[index], kBlack);
  return c.Done();
}

QImage WreckSubmergedCell(int index) {
  Cell c(32, 32);
  // The water's surface drops three pixels per index while its last row stays at 30: index 2
  // starts at y 14 and is 17 high. The hull is drawn after the water and so stays visible in front
  // of it.
  c.Rect(1, 8 + index * 3, 30, 23 - index * 3, kAqua, kAqua);
  c.Line(1, 8 + index * 3, 30, 8 + index * 3, kNavy, 2);
  Hull(c, kOlive, 0);
  return c.Done();
}

QImage TideCell(int index) {
  Cell c(32, 32);
  c.Rect(2, 22, 28, 8, kBlue, kNavy);
  // Index 0 points up, in green; another index points down, in red. Both arrows end at y 20, above
  // the water that starts at 22.
  const QPolygon arrow = index == 0 ? QPolygon({QPoint(16, 2), QPoint(25, 12), QPoint(19, 12), QPoint(19, 20),
                                                QPoint(13, 20), QPoint(13, 12), QPoint(7, 12)})
                                    : QPolygon({QPoint(16, 20), QPoint(25, 10), QPoint(19, 10), QPoint(19, 2),
                                                QPoint(13, 2), QPoint(13, 10), QPoint(7, 10)});
  c.Fill(arrow, index == 0 ? kGreen : kRed, kBlack);
  return c.Done();
}

QImage DrawCell(const Strip& s, int index) {
  // There is no default case, so a compiler can warn about an Art value without a drawing. Only
  // the buoys take a second parameter, the family.
  switch (s.art) {
    case Art::Buoy: return BuoyCell(index, s.family);
    case Art::PreferredChannel: return PreferredChannelCell(index);
    case Art::Cardinal: return CardinalCell(index);
    case Art::Beacon: return BeaconCell(index);
    case Art::Miscellaneous: return MiscellaneousCell(index);
    case Art::Lights: return LightsCell(index);
    case Art::Anchor: return AnchorCell(index);
    case Art::Charting: return ChartingCell(index);
    case Art::Diving: return DivingCell(index);
    case Art::Status: return StatusCell(index);
    case Art::Flag: return FlagCell(index);
    case Art::WreckObstruction: return WreckObstructionCell(index);
    case Art::WreckStatus: return WreckStatusCell(index);
    case Art::WreckSubmerged: return WreckSubmergedCell(index);
    case Art::Tide: return TideCell(index);
  }
  return {};
}

// The strip: pictures on the background over their masks, in 16 colours.
QImage DrawStrip(const Strip& s) {
  // Twice the cell height: the upper half holds the pictures, the lower half the masks in the same
  // columns.
  QImage strip(s.cells * s.width, 2 * s.height, QImage::Format_RGB32);
  strip.fill(s.whiteBackground ? kWhite : kBlack);
  for (int i = 0; i < s.cells; ++i) {
    const QImage cell = DrawCell(s, i);
    const int left = i * s.width;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        // DrawCell's image must be at least s.width by s.height, since pixel() must not be asked
        // for a position outside it. The table's sizes therefore have to agree with those set in
        // the cell functions.
        const QRgb pixel = cell.pixel(x, y);
        const bool shows = qAlpha(pixel) > 0;
        if (shows) strip.setPixel(left + x, y, pixel | 0xff000000);
        // Black in the mask marks a drawn pixel, white a free one. In cell 2 of a strip with 32 x
        // 96 cells, point (5, 10) has its picture at (69, 10) and its mask at (69, 106).
        strip.setPixel(left + x, s.height + y, shows ? 0xff000000 : 0xffffffff);
      }
    }
  }
  // Passing a fixed table gives a colour the same palette index in each strip, whichever colours
  // that strip uses. Dithering is avoided so that flat areas stay flat.
  QList<QRgb> table(std::begin(kPalette), std::end(kPalette));
  return strip.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("usage: symbol_art <output folder>\n"
                "Draws the symbol strips as PNG files and their resource list into the folder.\n");
    return 0;
  }
  // Exit code 2 means wrong usage; 1 means that a folder or file could not be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: symbol_art <output folder>\n");
    return 2;
  }
  // The pictures are drawn into images: no display is needed, whatever the
  // environment names.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform plugin is chosen while this object is built, so the variable must be set before
  // it. The object must in turn exist before a cell draws text, because Qt's fonts depend on it.
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // mkpath also succeeds when the folder already exists, so the tool can be run again into the
  // same place.
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "symbol_art: cannot make %s\n", argv[1]);
    return 1;
  }
  QString qrc = "<RCC>\n  <qresource prefix=\"/symbols\">\n";
  for (const Strip& s : SymbolStrips::kStrips) {
    // The id alone forms the file name, so ids must be unique: a second strip with the same id
    // would overwrite the first one's picture.
    const QString name = QString::number(s.id) + ".png";
    if (!DrawStrip(s).save(out.filePath(name), "PNG")) {
      std::fprintf(stderr, "symbol_art: cannot write %s\n", qPrintable(out.filePath(name)));
      return 1;
    }
    // Names in a resource file are relative to its own folder, which is why list and pictures go
    // to the same place. A strip is listed only after it was saved.
    qrc += "    <file>" + name + "</file>\n";
  }
  qrc += "  </qresource>\n</RCC>\n";
  QFile file(out.filePath("symbols.qrc"));
  // The list is written last, so a run that fails on a picture leaves no new list behind. A write
  // that takes fewer bytes than the text has counts as a failure.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(qrc.toUtf8()) != qrc.toUtf8().size()) {
    std::fprintf(stderr, "symbol_art: cannot write the resource list\n");
    return 1;
  }
  return 0;
}
