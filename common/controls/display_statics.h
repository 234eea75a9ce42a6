// Read-only results: statics that format their value themselves in the
// user's angle and unit preferences, and a picture static. With display off
// a static keeps its value and leaves its window text alone.
#pragma once

#include <QLabel>

#include <string>

#include "common/angle.h"

class CAngleStatic : public QLabel {
  Q_OBJECT

 public:
  explicit CAngleStatic(QWidget* parent = nullptr);
  void SetAngle(double radians);
  void SetValue(const CAngle& value);
  void Display();

  CAngle& Angle() { return m_angle; }
  int m_displayOn = 1;

 private:
  CAngle m_angle;
};

class CUnitsStatic : public QLabel {
  Q_OBJECT

 public:
  explicit CUnitsStatic(QWidget* parent = nullptr) : QLabel(parent) {}
  // The preferred unit in the form the client width holds.
  void DisplayUnits();
  void DisplayAbbreviation();
};

class CScaleFactorStatic : public QLabel {
  Q_OBJECT

 public:
  explicit CScaleFactorStatic(QWidget* parent = nullptr) : QLabel(parent) {}
  // A factor of 0 or less is not a scale factor and changes nothing.
  void SetScaleFactor(double factor);
  void Display();
  double ScaleFactor() const { return m_scaleFactor; }

 private:
  int m_width = 12;
  int m_decimals = 10;
  double m_scaleFactor = 1.0;
};

class CDistanceStatic : public QLabel {
  Q_OBJECT

 public:
  explicit CDistanceStatic(QWidget* parent = nullptr);
  void SetDistance(double metres, int showUnit);
  void Display();

  int m_displayOn = 1;

 private:
  double m_metres = 0;
  int m_width = 12;
  int m_decimals;
  int m_showUnit = 0;
};

class CRealStatic : public QLabel {
  Q_OBJECT

 public:
  explicit CRealStatic(QWidget* parent = nullptr) : QLabel(parent) {}
  void SetValue(double value);
  void Display();
  void SetFormat(int width, int decimals);
  void SetPlusSign(bool on);
  void SetLeadingZeros(bool on) { m_leadingZeros = on; }
  double Value() const { return m_value; }
  int Width() const { return m_width; }
  int Decimals() const { return m_decimals; }

  int m_displayOn = 1;

 private:
  double m_value = 0;
  int m_width = 12;
  int m_decimals = 3;
  bool m_plusSign = false;
  bool m_leadingZeros = false;
};

// A picture that fills the control: a bitmap file when it loads, else the
// bitmap resource of the id, else nothing.
class CPictureStatic : public QLabel {
  Q_OBJECT

 public:
  explicit CPictureStatic(QWidget* parent = nullptr) : QLabel(parent) {}
  void SetFileName(const std::string& fileName) { m_fileName = fileName; update(); }
  void SetBitmapId(int id) { m_bitmapId = id; update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string m_fileName;  // Windows-1252
  int m_bitmapId = 0;
};
