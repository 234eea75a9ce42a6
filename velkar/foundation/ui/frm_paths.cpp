/*
 * Puts a drive list above a folder list and keeps them in step. A change of drive hands both lists
 * to FollowDrive, and OK only hides the form, so the chosen path can still be read from the folder
 * list.
 */
#include "velkar/foundation/ui/frm_paths.h"

#include <QPushButton>
#include <tuple>

#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_browse.h"

namespace Common {

FrmPaths::FrmPaths(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmPaths"));
  setWindowTitle(QStringLiteral("Path Selector"));
  SetFormSize(2775, 3135);

  m_drive = new DriveListBox(this);
  m_drive->setObjectName(QStringLiteral("PSDrive"));
  m_drive->setGeometry(Twips(120, 120, 2535, 315));
  m_dir = new DirListBox(this);
  m_dir->setObjectName(QStringLiteral("PSDir"));
  m_dir->setGeometry(Twips(120, 600, 2535, 1890));
  // Done before DriveChanged is connected, so this first setting cannot reach FollowDrive.
  m_drive->RestoreDrive(m_dir->Path());

  std::tie(m_cancel, m_ok) = AddCancelOk(120, 1440, 2640);

  connect(m_drive, &DriveListBox::DriveChanged, this,
          [this](const QString& drive) { FollowDrive(m_drive, m_dir, drive); });
  connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);
  StandardLoad();
}

}  // namespace Common
