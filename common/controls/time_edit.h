// The time-of-day edit: a fixed "HH:MM:SS" text (hours and minutes, with
// seconds, or with milliseconds, by its format) typed over in place; see
// EditEntry::TimeChar. The value is read again only by cut and paste.
#pragma once

#include "common/controls/my_edit.h"

class CTimeEdit : public CMyEdit {
  Q_OBJECT

 public:
  // Format 0 hh:mm, 1 with seconds, 2 with milliseconds, 16 the "Clock" preference.
  explicit CTimeEdit(int format = 16, QWidget* parent = nullptr);

  // Outside 0 .. 86400 (not included) becomes 0.
  void SetValue(double seconds);
  double GetValue() const { return m_value; }
  // 0 .. 16; shows the value again.
  void SetFormat(int format);
  int GetFormat() const { return m_format; }
  int TextLength() const { return m_textLength; }
  // Made editable with a text of the wrong length: the present local time.
  void SetReadOnly(bool on) override;
  void SetEnabled(int enabled) override;
  void Cut() override;
  void Paste() override;

 protected:
  void OnChar(char ch) override;
  void OnDeleteKey() override {}
  void ApplyPendingState() override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  void Show();
  void Reread(const std::string& text);
  double m_value = 0;
  bool m_valueSet = false;  // a value was given before the window was attached
  int m_format = 16;
  int m_textLength = 8;
};
