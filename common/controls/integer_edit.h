// The integer field: a whole number in a fixed width, typed over in place,
// with an optional plus sign, leading zeros, range and suffix; "n/a" for no
// value (the largest int32) and "N/A" while disabled. Each change of the
// value posts UM_EDIT_UPDATE to the parent.
#pragma once

#include <cstdint>
#include <string>

#include "common/controls/integer_entry.h"
#include "common/controls/my_edit.h"

class CIntegerEdit : public CMyEdit {
  Q_OBJECT

 public:
  explicit CIntegerEdit(QWidget* parent = nullptr);

  void SetValue(int32_t value);
  // The window's number (also kept as the value); "n/a" and "N/A" keep the value.
  int32_t GetValue();
  void SetWidth(int width);
  void SetEnable(int enabled) { SetEnabled(enabled); }
  void SetEnabled(int enabled) override;
  void SetPlusSign(bool on) { m_field.plusSign = on; }
  void SetNegative(bool on) { m_field.negativeAllowed = on; }
  void SetLeadingZeros(bool on) { m_field.leadingZeros = on; }
  void SetMinimum(bool check, int32_t minimum) {
    m_field.minimumCheck = check;
    m_field.minimum = minimum;
  }
  void SetMaximum(bool check, int32_t maximum) {
    m_field.maximumCheck = check;
    m_field.maximum = maximum;
  }
  void SetSuffix(const std::string& suffix) { m_field.suffix = suffix; }
  // Whether the right button opens the Cut, Copy, Paste menu.
  void SetContextMenu(bool on) { m_contextMenu = on; }
  void Cut() override;
  void Paste() override;

  const EditEntry::IntegerField& Field() const { return m_field; }
  int32_t StoredValue() const { return m_value; }
  bool Modified() const { return m_modified; }

 protected:
  void OnChar(char ch) override;
  void OnDeleteKey() override;
  void ApplyPendingState() override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  int32_t WindowNumber() const;
  // After a change of the text: the value, and the parent told when it changed.
  void TakeText(int32_t before);

  int32_t m_value = EditEntry::kNoInteger;
  bool m_valueSet = false;
  bool m_contextMenu = true;
  bool m_modified = false;
  EditEntry::IntegerField m_field;
};
