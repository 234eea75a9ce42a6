// CMyComboBox: the drop-down list base of the geodetic selection lists. Its
// read-only state disables the list (the choice is shown but can't be
// changed) and paints the box light grey.
#pragma once

#include <QComboBox>

class CMyComboBox : public QComboBox {
  Q_OBJECT

 public:
  static constexpr unsigned kReadOnlyColour = 0xEBEBEB;

  explicit CMyComboBox(QWidget* parent = nullptr);
  // 0: the user may choose; anything else: read-only.
  void SetReadOnly(int flag);
  int GetReadOnly() const { return m_readOnly; }

 private:
  int m_readOnly = 0;
};
