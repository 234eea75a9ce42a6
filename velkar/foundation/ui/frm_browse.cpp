/*
 * Links a drive list, a folder list and a file list in one dialog. A new drive goes through
 * FollowDrive to the folder list, whose PathChanged then refills the file list. The lists are
 * given their starting folder before the signals are connected, so building the form sets off no
 * such chain.
 */
#include "velkar/foundation/ui/frm_browse.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <tuple>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/folder_lists.h"

namespace Common {

void FollowDrive(DriveListBox* drives, DirListBox* folders, const QString& drive) {
  // On the same drive the open folder stays as it is, instead of jumping up to the mount point.
  if (VolumeOf(folders->Path()) == drive) return;
  int error = CheckFolder(Platform::Fs::PathFromQString(drive).native());
  if (error == 76) error = 68;  // a volume that is not there: the device is unavailable
  if (error != 0) {
    Platform::GetPrompter().MsgBox(Platform::ErrorDescription(error), Platform::Mb::Exclamation,
                                   Globals::S().ProgramTitle);
    // The drive list already shows the refused drive, while the folder list has not moved and
    // still tells which drive to go back to.
    drives->RestoreDrive(folders->Path());
    return;
  }
  folders->SetPath(drive);
}

FrmBrowse::FrmBrowse(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmBrowse"));
  setWindowTitle(QStringLiteral("Browse"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(7200, 4080);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(8.25);
  font.setBold(true);
  setFont(font);

  m_labPrompt = new QLabel(this);
  m_labPrompt->setObjectName(QStringLiteral("LabPrompt"));
  m_labPrompt->setTextFormat(Qt::PlainText);
  m_labPrompt->setGeometry(Twips(60, 60, 5835, 315));
  m_drive = new DriveListBox(this);
  m_drive->setObjectName(QStringLiteral("Drive1"));
  m_drive->setGeometry(Twips(60, 480, 3495, 315));
  m_dir = new DirListBox(this);
  m_dir->setObjectName(QStringLiteral("Dir1"));
  m_dir->setGeometry(Twips(60, 900, 3495, 2565));
  m_file = new FileListBox(this);
  m_file->setObjectName(QStringLiteral("File1"));
  m_file->setGeometry(Twips(3600, 480, 3375, 3015));
  m_file->SetPattern(QStringLiteral("*.exe;*.dll;*.vbx"));
  // The folder list chose its folder in its constructor, before anyone listened, so the file and
  // drive lists are matched to it by hand.
  m_file->SetPath(m_dir->Path());
  m_drive->RestoreDrive(m_dir->Path());

  std::tie(m_cancel, m_ok) = AddCancelOk(4440, 5880, 3600, 360);

  connect(m_drive, &DriveListBox::DriveChanged, this, &FrmBrowse::DriveChanged);
  connect(m_dir, &DirListBox::PathChanged, m_file, &FileListBox::SetPath);
  connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);

  CentreForm(this);
  CentreFormWithIcon(this);
}

void FrmBrowse::DriveChanged(const QString& drive) { FollowDrive(m_drive, m_dir, drive); }

}  // namespace Common
