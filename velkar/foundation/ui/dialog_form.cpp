/*
 * Turns layouts given in twips into pixel geometry and brings the ways of leaving a dialog
 * together. Until AddCancelOk has run, Escape and the close box behave as in a plain QDialog;
 * afterwards both end in CancelForm, like the Cancel button.
 */
#include "velkar/foundation/ui/dialog_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <cmath>

#include "velkar/foundation/ui/common.h"

namespace Common {

DialogForm::DialogForm(QWidget* parent) : QDialog(parent ? parent : MainWindow()) {
  setModal(true);
}

int DialogForm::Px(int twips) {
  // Rounds to the nearest pixel instead of cutting off: 100 twips are 6.67 pixels and give 7.
  return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QRect DialogForm::Twips(int left, int top, int width, int height) {
  // Position and size are rounded separately, so left 20 and width 20 end at pixel 2, though
  // Px(40) is 3.
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

void DialogForm::SetFormSize(int widthTwips, int heightTwips) {
  setFixedSize(Px(widthTwips), Px(heightTwips));
}

void DialogForm::StandardLoad() {
  CentreForm(this);
  setWindowIcon(ProgramIcon());
}

std::pair<QPushButton*, QPushButton*> DialogForm::AddCancelOk(int cancelLeft, int okLeft, int top,
                                                              int height) {
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("ComCancel"));
  cancel->setGeometry(Twips(cancelLeft, top, 1200, height));
  cancel->setAutoDefault(false);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ComOK"));
  ok->setGeometry(Twips(okLeft, top, 1200, height));
  ok->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, [this] { CancelForm(this); });
  m_cancelOnClose = true;
  return {cancel, ok};
}

void DialogForm::closeEvent(QCloseEvent* event) {
  if (!m_cancelOnClose) {
    QDialog::closeEvent(event);
    return;
  }
  // Ignored so that Qt does not close the form itself; CancelForm does the hiding.
  event->ignore();
  CancelForm(this);
}

void DialogForm::reject() {
  if (m_cancelOnClose)
    CancelForm(this);
  else
    QDialog::reject();
}

}  // namespace Common
