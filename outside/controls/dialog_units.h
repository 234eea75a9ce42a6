// Dialog units: the dialogs' layouts are given in units of the dialog font
// (a quarter of its average character width across, an eighth of its height
// down), so a layout grows with the font as the user's desktop sets it.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

class DialogUnits {
 public:
  // The base units of `font`: average width of the Latin letters, rounded
  // as the dialog manager rounds it, and the font's height.
  explicit DialogUnits(const QFont& font);
  // The base units of the widget's own font.
  explicit DialogUnits(const QWidget& widget);

  int BaseX() const { return m_baseX; }
  int BaseY() const { return m_baseY; }
  int X(int units) const { return units * m_baseX / 4; }
  int Y(int units) const { return units * m_baseY / 8; }
  QRect Rect(int x, int y, int width, int height) const;
  QSize Size(int width, int height) const { return {X(width), Y(height)}; }
  // Places a control at the dialog-unit rectangle (x, y, width, height).
  void Place(QWidget* control, int x, int y, int width, int height) const;

 private:
  int m_baseX = 6;
  int m_baseY = 13;
};
