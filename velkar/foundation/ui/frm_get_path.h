// A file path entry with a Browse button that opens the file-open dialog.
// OK hides the form when the path box is not empty, else warns "No file
// selected."; Cancel, Escape and the close box set the Tag "Cancel".
#pragma once

#include <string>

#include "velkar/foundation/ui/dialog_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Common {

class FrmGetPath : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmGetPath(QWidget* parent = nullptr);
  QLabel* LabPrompt() const { return m_labPrompt; }
  QLineEdit* TxtPath() const { return m_txtPath; }
  QPushButton* ComBrowse() const { return m_browse; }
  QPushButton* ComCancel() const { return m_cancel; }
  QPushButton* ComOK() const { return m_ok; }

  // The file-open dialog's settings: title, file name, filter in the
  // runtime's "Description|Pattern|..." form, filter index, default extension.
  std::string DialogTitle;
  std::string DialogFileName;
  std::string Filter;
  int FilterIndex = 0;
  std::string DefaultExt;

 private:
  void Browse();
  void Ok();
  QLabel* m_labPrompt;
  QLineEdit* m_txtPath;
  QPushButton* m_browse;
  QPushButton* m_cancel;
  QPushButton* m_ok;
};

}  // namespace Common
