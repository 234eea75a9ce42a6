#include "velkar/foundation/ui/dialog_form.h"

#include <QApplication>
#include <cmath>

#include "velkar/foundation/ui/common.h"

namespace Common {

DialogForm::DialogForm(QWidget* parent) : QDialog(parent ? parent : MainWindow()) {
  setModal(true);
}

int DialogForm::Px(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QRect DialogForm::Twips(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

void DialogForm::SetFormSize(int widthTwips, int heightTwips) {
  setFixedSize(Px(widthTwips), Px(heightTwips));
}

void DialogForm::StandardLoad() {
  CentreForm(this);
  setWindowIcon(ProgramIcon());
}

}  // namespace Common
