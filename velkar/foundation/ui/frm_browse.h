// A file or folder browser: drive list, folder list and file list. OK hides
// the form with the Tag unchanged; Cancel, Escape and the close box set the
// Tag "Cancel".
#pragma once

#include "velkar/foundation/ui/dialog_form.h"

class QLabel;
class QPushButton;

namespace Common {

class DriveListBox;
class DirListBox;
class FileListBox;

class FrmBrowse : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmBrowse(QWidget* parent = nullptr);
  QLabel* LabPrompt() const { return m_labPrompt; }
  DriveListBox* Drive1() const { return m_drive; }
  DirListBox* Dir1() const { return m_dir; }
  FileListBox* File1() const { return m_file; }
  QPushButton* ComCancel() const { return m_cancel; }
  QPushButton* ComOK() const { return m_ok; }

 private:
  void DriveChanged(const QString& drive);
  QLabel* m_labPrompt;
  DriveListBox* m_drive;
  DirListBox* m_dir;
  FileListBox* m_file;
  QPushButton* m_cancel;
  QPushButton* m_ok;
};

// A drive list changed to `drive` while the folder list shows `folder`: the
// folder list moves to the drive unless it is already on it. A drive that
// cannot be entered is reported in a warning box and the drive list goes
// back to the folder's drive. Shared by the browse and path dialogs.
void FollowDrive(DriveListBox* drives, DirListBox* folders, const QString& drive);

}  // namespace Common
