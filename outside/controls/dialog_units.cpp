#include "outside/controls/dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Average of the 52 letters, rounded to the nearest pixel.
  m_baseX = std::max(1, (letters / 26 + 1) / 2);
  m_baseY = std::max(1, metrics.height());
}

DialogUnits::DialogUnits(const QWidget& widget) : DialogUnits(widget.font()) {}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  // Both edges are converted, so neighbouring controls stay neighbours.
  const int left = X(x), top = Y(y);
  return {left, top, X(x + width) - left, Y(y + height) - top};
}

void DialogUnits::Place(QWidget* control, int x, int y, int width, int height) const {
  if (control) control->setGeometry(Rect(x, y, width, height));
}
