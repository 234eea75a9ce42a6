/*
 * Turns numbers, angles and unit names into label text. A setter stores its value and calls
 * Display, which formats the stored members, so showing the value again needs no new input. The
 * texts all pass through ShowCp1252, which converts them from Windows-1252 for the label. The
 * picture static paints itself instead, from a file name and a bitmap id.
 */
#include "common/controls/display_statics.h"

#include <QPainter>

#include "common/controls/control_support.h"
#include "common/number_format.h"
#include "common/units.h"
#include "platform/text.h"

namespace {
void ShowCp1252(QLabel& label, const std::string& text) { label.setText(Platform::Text::FromCp1252(text)); }
}  // namespace

CAngleStatic::CAngleStatic(QWidget* parent) : QLabel(parent), m_angle(0.0, ANGLE_BEARING) {}

void CAngleStatic::SetAngle(double radians) {
  m_angle.SetRadians(radians);
  // The copy keeps Assign from reading the same object it writes.
  SetValue(CAngle(m_angle));
}

void CAngleStatic::SetValue(const CAngle& value) {
  m_angle.Assign(value);
  Display();
}

void CAngleStatic::Display() {
  if (m_displayOn) ShowCp1252(*this, m_angle.Format(0));
}

void CUnitsStatic::DisplayUnits() {
  const int width = contentsRect().width();
  if (width < 30)
    DisplayAbbreviation();
  else if (width < 60)
    ShowCp1252(*this, GetUnitsName());
  else
    ShowCp1252(*this, GetUnitsLongName());
}

void CUnitsStatic::DisplayAbbreviation() { ShowCp1252(*this, GetUnitsAbbreviation()); }

void CScaleFactorStatic::SetScaleFactor(double factor) {
  // The negated test refuses NaN as well.
  if (!(factor > 0)) return;
  m_scaleFactor = factor;
  Display();
}

void CScaleFactorStatic::Display() {
  ShowCp1252(*this, FormatNumber(m_scaleFactor, static_cast<unsigned>(m_width), m_decimals, false, false));
}

CDistanceStatic::CDistanceStatic(QWidget* parent) : QLabel(parent), m_decimals(GetUnitsDecimals()) {}

void CDistanceStatic::SetDistance(double metres, int showUnit) {
  m_metres = metres;
  m_showUnit = showUnit;
  Display();
}

void CDistanceStatic::Display() {
  if (!m_displayOn) return;
  std::string text = FormatNumber(m_metres / GetUnitsFactor(), static_cast<unsigned>(m_width), m_decimals, false, false);
  // Only the value 1 adds the unit, which follows the formatted number and is not counted in
  // m_width.
  if (m_showUnit == 1) text += GetUnitsAbbreviation();
  ShowCp1252(*this, text);
}

void CRealStatic::SetValue(double value) {
  m_value = value;
  Display();
}

void CRealStatic::Display() {
  if (m_displayOn == 1)
    ShowCp1252(*this, FormatNumber(m_value, static_cast<unsigned>(m_width), m_decimals, m_plusSign, m_leadingZeros));
}

void CRealStatic::SetFormat(int width, int decimals) {
  // A refused format leaves the old one in force. With width 12 at most 9 decimals pass, as 10 + 2
  // is not below 12.
  if (width >= 20 || decimals < 0 || decimals + 2 >= width) return;
  m_width = width;
  m_decimals = decimals;
  Display();
}

void CRealStatic::SetPlusSign(bool on) {
  m_plusSign = on;
  Display();
}

void CPictureStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Controls::DrawWindowBitmap(painter, contentsRect(), m_fileName, m_bitmapId);
}
