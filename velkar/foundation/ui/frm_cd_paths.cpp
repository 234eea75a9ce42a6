#include "velkar/foundation/ui/frm_cd_paths.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/folder_lists.h"

namespace Common {

FrmCDPaths::FrmCDPaths(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmCDPaths"));
  setWindowTitle(QStringLiteral("CD Paths"));
  SetFormSize(2745, 2745);

  auto label = [this](const char* text, int top) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(Twips(120, top, 2535, 255));
  };
  label("Chart CD Drive", 120);
  label("Update CD Drive", 1200);
  m_chart = new DriveListBox(this);
  m_chart->setObjectName(QStringLiteral("ChartCDDrive"));
  m_chart->setGeometry(Twips(120, 480, 2535, 315));
  m_update = new DriveListBox(this);
  m_update->setObjectName(QStringLiteral("UpdateCDDrive"));
  m_update->setGeometry(Twips(120, 1560, 2535, 315));

  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("ComCancel"));
  m_cancel->setGeometry(Twips(120, 2280, 1200, 375));
  m_cancel->setAutoDefault(false);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("ComOK"));
  m_ok->setGeometry(Twips(1440, 2280, 1200, 375));
  m_ok->setDefault(true);

  connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);
  connect(m_cancel, &QPushButton::clicked, this, [this] { CancelForm(this); });
  StandardLoad();
}

void FrmCDPaths::closeEvent(QCloseEvent* event) {
  event->ignore();
  CancelForm(this);
}

void FrmCDPaths::reject() { CancelForm(this); }

}  // namespace Common
