// A question with two buttons whose captions the caller chooses.
// Com1 sets the Tag "Com1", Com2 "Com2"; the close box (and Escape) hide the
// form with the Tag unchanged.
#pragma once

#include "velkar/foundation/ui/dialog_form.h"

class QLabel;
class QPushButton;

namespace Common {

class FrmTwoChoices : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmTwoChoices(QWidget* parent = nullptr);
  QLabel* LabMsg() const { return m_labMsg; }
  QPushButton* Com1() const { return m_com1; }
  QPushButton* Com2() const { return m_com2; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QLabel* m_labMsg;
  QPushButton* m_com1;
  QPushButton* m_com2;
};

}  // namespace Common
