/*
 * Draws the program's pictures with QPainter instead of loading image files, and supplies the
 * licence text. Install hands three functions to the main window's resource hooks; Picture then
 * chooses by number between the splash screens and the About picture, while the icon is built in
 * several sizes. Splash and About share the chart scene, and all of them share the compass rose.
 * Nothing is cached: each call draws anew, and Install itself draws nothing.
 */
#include "velkar/app/resources.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace AppResources {
namespace {

const QColor kNavy(16, 42, 84);
const QColor kSea(58, 124, 178);
const QColor kShallow(150, 200, 226);
const QColor kLand(232, 214, 160);

// A compass rose of radius r about (cx, cy): a ring and an eight-pointed star
// with the north point in red.
void DrawCompass(QPainter& p, QPointF c, double r, bool withRing) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (withRing) {
    // The ring is a twelfth of the radius thick but at least one unit: radius 58 gives about 4.8,
    // radius 6 gives 1.
    p.setPen(QPen(Qt::white, std::max(1.0, r / 12)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
  }
  for (int i = 0; i < 8; ++i) {
    // Angles run clockwise from north, with sine for x and minus cosine for y because y grows
    // downwards. For i = 2 the angle is 90 degrees and the tip points right, to the east.
    const double angle = i * M_PI / 4;
    // Even steps are the four main points, longer and wider than the four between them.
    const double length = (i % 2 == 0 ? 0.95 : 0.55) * r;
    const double width = (i % 2 == 0 ? 0.18 : 0.12) * r;
    const QPointF tip(c.x() + length * std::sin(angle), c.y() - length * std::cos(angle));
    const QPointF left(c.x() + width * std::sin(angle - M_PI / 2), c.y() - width * std::cos(angle - M_PI / 2));
    const QPointF right(c.x() + width * std::sin(angle + M_PI / 2), c.y() - width * std::cos(angle + M_PI / 2));
    const QColor colour = i == 0 ? QColor(214, 40, 40) : (i % 2 == 0 ? QColor(245, 245, 245) : QColor(190, 205, 220));
    p.setPen(QPen(kNavy, std::max(0.5, r / 40)));
    p.setBrush(colour);
    // Left, centre and right lie on one straight line, so each point of the star is a triangle
    // standing on the centre.
    const QPointF star[] = {tip, left, c, right};
    p.drawPolygon(star, 4);
  }
  p.restore();
}

// Sea with depth bands, a coast and a graticule: the look of a chart.
void DrawChartScene(QPainter& p, const QRect& area, int seed) {
  p.save();
  QLinearGradient sea(area.topLeft(), area.bottomRight());
  sea.setColorAt(0, kShallow);
  sea.setColorAt(1, kSea);
  p.fillRect(area, sea);
  p.setRenderHint(QPainter::Antialiasing);
  // Coast along the left and the top, shifted a little for each picture.
  QPainterPath coast;
  const double w = area.width(), h = area.height();
  coast.moveTo(area.left(), area.top());
  // The seed moves the coast's end along the top by 3% of the width a step: 0.55 for seed 0, 0.64
  // for seed 3. Below, it raises the end on the left side by 2% of the height.
  coast.lineTo(area.left() + w * (0.55 + 0.03 * seed), area.top());
  coast.cubicTo(area.left() + w * 0.48, area.top() + h * 0.18, area.left() + w * 0.30, area.top() + h * 0.10,
                area.left() + w * 0.26, area.top() + h * 0.34);
  coast.cubicTo(area.left() + w * 0.22, area.top() + h * 0.55, area.left() + w * 0.10, area.top() + h * 0.62,
                area.left(), area.top() + h * (0.78 - 0.02 * seed));
  // Closes the land along the left side, back to the top left corner where it began.
  coast.closeSubpath();
  // Each depth line is the coast enlarged by 1.36, 1.24 and 1.12 in turn. They are drawn before
  // the land, whose fill then covers whatever falls inside the coast.
  for (int band = 3; band >= 1; --band) {
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.2));
    p.setBrush(Qt::NoBrush);
    QTransform grow;
    // The two translations keep the area's top left corner fixed while scaling; without them an
    // area away from the origin would have its lines shifted.
    grow.translate(area.left(), area.top());
    grow.scale(1 + 0.12 * band, 1 + 0.12 * band);
    grow.translate(-area.left(), -area.top());
    p.drawPath(grow.map(coast));
  }
  p.setPen(QPen(QColor(120, 96, 40), 1.5));
  p.setBrush(kLand);
  p.drawPath(coast);
  // Graticule.
  p.setPen(QPen(QColor(16, 42, 84, 70), 1, Qt::DashLine));
  // The step is a whole number: a width of 535 gives 89, with lines at 89 to 445, since 534 is the
  // right edge itself and is left out. The area must be at least 6 wide, and 5 high for the loop
  // below, or the step would be 0.
  for (int x = area.left() + area.width() / 6; x < area.right(); x += area.width() / 6) p.drawLine(x, area.top(), x, area.bottom());
  for (int y = area.top() + area.height() / 5; y < area.bottom(); y += area.height() / 5) p.drawLine(area.left(), y, area.right(), y);
  // A route with its waypoints.
  p.setPen(QPen(QColor(200, 30, 30), 2));
  const QPointF route[] = {{area.left() + w * 0.40, area.top() + h * 0.80},
                           {area.left() + w * 0.55, area.top() + h * 0.55},
                           {area.left() + w * 0.80, area.top() + h * 0.45}};
  p.drawPolyline(route, 3);
  p.setBrush(Qt::white);
  for (const QPointF& point : route) p.drawEllipse(point, 4, 4);
  p.restore();
}

QString EditionOfPicture(int id) {
  // The numbers do not follow the editions' order: picture 103 belongs to edition 5, while 104 and
  // 105 belong to 2 and 3. Any other picture gets an empty title.
  switch (id) {
    case 102:
      return QString::fromStdString(Globals::EditionTitle(1));
    case 104:
      return QString::fromStdString(Globals::EditionTitle(2));
    case 105:
      return QString::fromStdString(Globals::EditionTitle(3));
    case 103:
      return QString::fromStdString(Globals::EditionTitle(5));
    default:
      return {};
  }
}

QPixmap Splash(int id) {
  QPixmap picture(535, 340);
  QPainter p(&picture);
  // Pictures 102 to 105 become seeds 0 to 3, so each edition has a slightly different coast. The
  // scene fills the whole pixmap, which starts with undefined contents.
  DrawChartScene(p, picture.rect(), id - 102);
  // Title band.
  p.fillRect(QRect(0, 200, 535, 140), QColor(16, 42, 84, 225));
  // The ring's lower edge is at 120 + 58 = 178, clear of the title band that starts at 200.
  DrawCompass(p, QPointF(460, 120), 58, true);
  p.setPen(Qt::white);
  QFont big("DejaVu Sans", 24, QFont::Bold);
  p.setFont(big);
  p.drawText(QRect(24, 212, 490, 44), Qt::AlignLeft | Qt::AlignVCenter, EditionOfPicture(id));
  QFont small("DejaVu Sans", 11);
  p.setFont(small);
  p.drawText(QRect(24, 258, 490, 24), Qt::AlignLeft | Qt::AlignVCenter,
             "Kestavo chart plotter for the VOZE raster chart service");
  p.drawText(QRect(24, 286, 490, 24), Qt::AlignLeft | Qt::AlignVCenter,
             "Version " + QString::fromStdString(QuorvelMain::GetFullVersionString()));
  p.setFont(QFont("DejaVu Sans", 9));
  p.setPen(QColor(214, 224, 240));
  p.drawText(QRect(24, 312, 490, 20), Qt::AlignRight | Qt::AlignVCenter, "Not for navigation without official charts");
  return picture;
}

QPixmap About() {
  QPixmap picture(320, 200);
  QPainter p(&picture);
  DrawChartScene(p, picture.rect(), 1);
  p.setRenderHint(QPainter::Antialiasing);
  // A lighthouse on the headland with its beam.
  const QPointF base(90, 120);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 244, 170, 150));
  // The beam starts at y = 58, the middle of the lamp drawn later from 52 to 64. It is painted
  // first so that tower and lamp cover its origin.
  const QPointF beam[] = {{base.x(), base.y() - 62}, {320, 30}, {320, 100}};
  p.drawPolygon(beam, 3);
  p.setPen(QPen(kNavy, 1));
  // Four bands of 14 narrow the half width from 12 to 6, in alternating red and white. Band 1 runs
  // from y = 106 up to 92 and from 10.5 to 9; the last ends at 64, where the lamp, also 6 to each
  // side, begins.
  for (int band = 0; band < 4; ++band) {
    p.setBrush(band % 2 == 0 ? QColor(220, 40, 40) : Qt::white);
    const double y0 = base.y() - band * 14;
    const double half0 = 12 - band * 1.5, half1 = 12 - (band + 1) * 1.5;
    const QPointF tower[] = {{base.x() - half0, y0}, {base.x() + half0, y0},
                             {base.x() + half1, y0 - 14}, {base.x() - half1, y0 - 14}};
    p.drawPolygon(tower, 4);
  }
  p.setBrush(QColor(255, 230, 90));
  p.drawRect(QRectF(base.x() - 6, base.y() - 68, 12, 12));
  p.setBrush(kNavy);
  const QPointF roof[] = {{base.x() - 8, base.y() - 68}, {base.x() + 8, base.y() - 68}, {base.x(), base.y() - 78}};
  p.drawPolygon(roof, 3);
  DrawCompass(p, QPointF(262, 150), 34, true);
  return picture;
}

QPixmap IconPicture(int size) {
  QPixmap picture(size, size);
  // A new pixmap is not cleared, and the rounded corners are never painted, so they need this to
  // be transparent.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient sea(QPointF(size * 0.4, size * 0.35), size * 0.8);
  sea.setColorAt(0, kSea);
  sea.setColorAt(1, kNavy);
  p.setPen(Qt::NoPen);
  p.setBrush(sea);
  p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
  // Below 32 pixels the ring is left out and only the star is drawn.
  DrawCompass(p, QPointF(size / 2.0, size / 2.0), size * 0.42, size >= 32);
  return picture;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is drawn on its own, so line widths and the ring suit it, instead of one picture
  // being scaled.
  for (int size : {16, 32, 48, 64, 128}) icon.addPixmap(IconPicture(size));
  return icon;
}

QPixmap Picture(int id) {
  if (id >= 102 && id <= 105) return Splash(id);
  if (id == 106) return About();
  // An unknown number gives a null pixmap, which the caller can test with isNull().
  return {};
}

std::string DisclaimerText() {
  return "LICENCE AND CONDITIONS OF USE\r\n"
         "\r\n"
         "This program shows raster charts and the positions of the own vessel and of other "
         "vessels as an aid to navigation. It does not replace the official charts and "
         "publications that the vessel must carry, nor a proper lookout, nor the judgement of "
         "the person in charge of the vessel.\r\n"
         "\r\n"
         "Positions from satellite receivers, radar and AIS can be wrong or late. A chart can "
         "be out of date, of a different datum than the receiver, or shown at a scale that "
         "hides detail. Warnings on the status bar say when the program knows of such a "
         "case; the absence of a warning is no promise that the display is correct.\r\n"
         "\r\n"
         "The charts remain the property of their publisher and are licensed for use on the "
         "machine on which they were installed. Copying them to other machines or passing "
         "them on is not allowed.\r\n"
         "\r\n"
         "The program is provided as it is, without warranty of any kind. To the extent the "
         "law allows, the makers accept no liability for loss or damage arising from its use.\r\n"
         "\r\n"
         "Press Accept to agree to these conditions and use the program, or Cancel to leave "
         "it.\r\n";
}

void Install() {
  QuorvelMain::Resources& r = QuorvelMain::S().Res;
  // Only functions are stored, so no pixmap is made until one is asked for; Qt needs its GUI
  // application object to exist by then.
  r.Picture = [](int id) { return Picture(id); };
  r.Icon = [] { return ProgramIcon(); };
  r.DisclaimerText = [] { return DisclaimerText(); };
}

}  // namespace AppResources
