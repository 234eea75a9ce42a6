/*
 * Builds a small fixed-size dialog with two drive lists that work independently of each other. OK
 * stores nothing and merely hides the form, so the choice is read from the lists afterwards.
 */
#include "velkar/foundation/ui/frm_cd_paths.h"

#include <QLabel>
#include <QPushButton>
#include <tuple>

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

  // The pair comes back as Cancel, then OK; tied the other way round, the connection below would
  // go to the Cancel button.
  std::tie(m_cancel, m_ok) = AddCancelOk(120, 1440, 2280);
  connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);
  StandardLoad();
}

}  // namespace Common
