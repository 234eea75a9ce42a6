/*
 * Switches a drop-down list between free choice and a greyed read-only state.
 */
#include "common/controls/my_combo_box.h"

#include <QLineEdit>
#include <QPalette>

#include "common/controls/control_support.h"
#include "common/number_format.h"

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent) {}

void CMyComboBox::SetReadOnly(int flag) {
  m_readOnly = flag;
  setEnabled(flag == 0);
  // An editable box's edit stays enabled and only refuses typing.
  if (QLineEdit* edit = lineEdit()) {
    edit->setEnabled(true);
    edit->setReadOnly(flag != 0);
  }
  QPalette palette = this->palette();
  const QColor grey = Controls::ToQColor(PaletteColour(kReadOnlyColour));
  if (flag != 0) {
    // Only the Disabled colours change, since a read-only box is a disabled one.
    palette.setColor(QPalette::Disabled, QPalette::Base, grey);
    palette.setColor(QPalette::Disabled, QPalette::Button, grey);
  } else {
    // A default palette drops the grey, so the box takes its inherited colours again.
    palette = QPalette();
  }
  setPalette(palette);
}
