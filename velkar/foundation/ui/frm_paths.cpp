#include "velkar/foundation/ui/frm_paths.h"

#include <QCloseEvent>
#include <QPushButton>

#include "velkar/foundation/ui/common.h"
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
  m_drive->RestoreDrive(m_dir->Path());

  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("ComCancel"));
  m_cancel->setGeometry(Twips(120, 2640, 1200, 375));
  m_cancel->setAutoDefault(false);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("ComOK"));
  m_ok->setGeometry(Twips(1440, 2640, 1200, 375));
  m_ok->setDefault(true);

  connect(m_drive, &DriveListBox::DriveChanged, this,
          [this](const QString& drive) { FollowDrive(m_drive, m_dir, drive); });
  connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);
  connect(m_cancel, &QPushButton::clicked, this, [this] { CancelForm(this); });
  StandardLoad();
}

void FrmPaths::closeEvent(QCloseEvent* event) {
  event->ignore();
  CancelForm(this);
}

void FrmPaths::reject() { CancelForm(this); }

}  // namespace Common
