// The chart folder picker: drive list PSDrive and folder list PSDir. OK hides
// the form; Cancel, Escape and the close box set the Tag "Cancel". The caller
// sets PSDir (and PSDrive to its drive), shows the form and, unless the Tag
// is "Cancel", takes PSDir's path.
#pragma once

#include "velkar/foundation/ui/dialog_form.h"

class QPushButton;

namespace Common {

class DriveListBox;
class DirListBox;

class FrmPaths : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmPaths(QWidget* parent = nullptr);
  DriveListBox* PSDrive() const { return m_drive; }
  DirListBox* PSDir() const { return m_dir; }
  QPushButton* ComCancel() const { return m_cancel; }
  QPushButton* ComOK() const { return m_ok; }

 private:
  DriveListBox* m_drive;
  DirListBox* m_dir;
  QPushButton* m_cancel;
  QPushButton* m_ok;
};

}  // namespace Common
