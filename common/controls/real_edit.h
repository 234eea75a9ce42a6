// The number fields: a real number in a fixed width with fixed decimals,
// typed in overtype with the point kept in its column, an optional range,
// "n/a" for no value; the distance field (metres shown in the preferred
// unit) and the scale-factor field (never 0).
#pragma once

#include <string>

#include "common/controls/edit_entry.h"
#include "common/controls/my_edit.h"

class CRealEdit : public CMyEdit {
  Q_OBJECT

 public:
  explicit CRealEdit(QWidget* parent = nullptr) : CRealEdit(KindNumber, parent) {}

  void SetFormat(int width, int decimals);
  void SetSigned(bool on);
  void SetValue(double value);
  // The number in the window (its leading number; "n/a" reads 0). A value
  // too wide for the field, shown as asterisks, and the "N/A" of a disabled
  // field are not numbers: the stored value stays.
  double GetValue();
  void Redisplay() { SetValue(m_value); }
  void SetEnabled(int enabled) override;
  void Cut() override;
  void Paste() override;

  // Set by dialogs before the value is shown.
  void SetPlusSign(bool on) { m_field.plusSign = on; }
  void SetLeadingZeros(bool on) { m_field.leadingZeros = on; }
  void SetMinimum(bool check, double minimum) {
    m_field.minimumCheck = check;
    m_field.minimum = minimum;
  }
  void SetMaximum(bool check, double maximum) {
    m_field.maximumCheck = check;
    m_field.maximum = maximum;
  }
  void SetSuffix(const std::string& suffix) { m_field.suffix = suffix; }

  const EditEntry::NumberField& Field() const { return m_field; }
  double StoredValue() const { return m_value; }
  int Width() const { return m_field.width; }
  int Decimals() const { return m_field.decimals; }

 protected:
  CRealEdit(int kind, QWidget* parent);
  void OnChar(char ch) override;
  void OnDeleteKey() override;
  void ApplyPendingState() override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // The number the window shows, or the stored value where it shows none.
  double WindowNumber() const;
  // After a change of the text: the value, and the parent told of a change.
  void TakeText(double before);

  double m_value;
  double m_unitFactor = 1.0;
  EditEntry::NumberField m_field;
};

class CDistanceEdit : public CRealEdit {
  Q_OBJECT

 public:
  explicit CDistanceEdit(QWidget* parent = nullptr);

  void SetDistance(double metres);
  double GetDistance();
  // Same metres in the unit the preference names now.
  void UpdateUnits() { SetDistance(GetDistance()); }
  void SetFormat(int width, int decimals);
};

class CScaleFactorEdit : public CRealEdit {
  Q_OBJECT

 public:
  explicit CScaleFactorEdit(QWidget* parent = nullptr);

  void SetScaleFactor(double factor);
  double GetScaleFactor();

 protected:
  void focusOutEvent(QFocusEvent* e) override;
};
