// A question with Yes, No, Cancel and Yes To All. The buttons set the Tags
// "YES", "NO", "CANCEL" and "ALL"; the close box leaves the Tag empty.
#pragma once

#include "velkar/foundation/ui/dialog_form.h"

class QLabel;
class QPushButton;

namespace Common {

class FrmYesNoAll : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmYesNoAll(QWidget* parent = nullptr);
  QLabel* Label() const { return m_label; }
  QPushButton* YesButton() const { return m_yes; }
  QPushButton* NoButton() const { return m_no; }
  QPushButton* CancelButton() const { return m_cancel; }
  QPushButton* AllButton() const { return m_all; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QLabel* m_label;
  QPushButton* m_yes;
  QPushButton* m_no;
  QPushButton* m_cancel;
  QPushButton* m_all;
};

}  // namespace Common
