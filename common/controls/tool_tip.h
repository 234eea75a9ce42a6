// One tool-tip text for one control window.
#pragma once

#include <string>

class QEvent;
class QWidget;

class CMyToolTipCtrl {
 public:
  // With a window and a text: the tip is made for the window on first use,
  // later only its text changes.
  void Attach(QWidget* window);
  // Text from the string table when the id is not 0, then Attach.
  void SetTipId(QWidget* window, int stringId);
  // Only a text that differs from the current one is taken.
  void SetTipText(QWidget* window, const std::string& text);
  // Qt shows a widget's tip itself; the call stays for the controls that
  // hand every event on, and does nothing before the tip exists.
  void Relay(QEvent* event) const;

  bool Created() const { return m_created; }
  int StringId() const { return m_stringId; }
  const std::string& TipText() const { return m_tipText; }

 private:
  bool m_created = false;
  int m_stringId = 0;
  std::string m_tipText;  // Windows-1252
};
