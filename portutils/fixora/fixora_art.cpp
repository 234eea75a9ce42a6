/*
 * Paints the program's two pictures with QPainter at the size asked for, so no picture file is
 * needed. Banner and ProgramIcon both draw the same dish through DrawDish, which works in
 * fractions of its box's width and so scales from a 16-pixel icon to the banner. DrawDish saves
 * and restores the painter, so its callers keep their own pen, brush and origin. The application
 * object must exist first, since fonts and pixmaps need it.
 */
#include "portutils/fixora/fixora_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace FixoraArt {

namespace {

// A receiver's dish with its waves: the sign of the program.
void DrawDish(QPainter& painter, const QRectF& box, const QColor& colour) {
  const double s = box.width();
  painter.save();
  painter.translate(box.topLeft());
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, std::max(1.0, s / 14));
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (int i = 1; i <= 3; ++i) {
    const double r = s * 0.14 * i;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
    // the upper right quarter. The third radius, 0.42 of the box, reaches slightly past the top
    // and right edges.
    painter.drawArc(QRectF(s * 0.62 - r, s * 0.38 - r, 2 * r, 2 * r), 0 * 16, 90 * 16);
  }
  painter.setBrush(colour);
  QPainterPath dish;
  dish.moveTo(s * 0.08, s * 0.45);
  dish.quadTo(s * 0.20, s * 0.98, s * 0.62, s * 0.92);
  dish.closeSubpath();
  painter.drawPath(dish);
  painter.drawLine(QPointF(s * 0.32, s * 0.72), QPointF(s * 0.58, s * 0.42));
  painter.drawLine(QPointF(s * 0.30, s * 0.80), QPointF(s * 0.22, s * 0.98));
  painter.restore();
}

}  // namespace

QImage Banner(int width, int height) {
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, width, height);
  sky.setColorAt(0, QColor(10, 40, 90));
  sky.setColorAt(1, QColor(30, 110, 160));
  painter.fillRect(image.rect(), sky);
  const int margin = height / 8;
  DrawDish(painter, QRectF(margin, margin, height - 2 * margin, height - 2 * margin), QColor(235, 240, 245));
  painter.setPen(QColor(255, 255, 255));
  QFont title(QStringLiteral("Verdana"));
  title.setPixelSize(std::max(8, height * 4 / 10));
  title.setBold(true);
  painter.setFont(title);
  // At 460 by 58 pixels the margin is 7 and this box runs from x 65 to 453, leaving the margin
  // free on the right.
  const QRect text(height + margin, 0, width - height - 2 * margin, height);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Fixora"));
  QFont sub(QStringLiteral("Verdana"));
  sub.setPixelSize(std::max(7, height / 5));
  painter.setFont(sub);
  painter.setPen(QColor(200, 220, 240));
  painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("GPS port finder"));
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 70, 130));
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    DrawDish(painter, QRectF(size * 0.15, size * 0.12, size * 0.7, size * 0.7), QColor(245, 245, 245));
    // Painting has to be finished before the image is converted to a pixmap.
    painter.end();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace FixoraArt
