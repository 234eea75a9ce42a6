#include "velkar/navcalc/frm_tide_options.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FrmTideOptions::FrmTideOptions(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmTideOptions");
  setWindowTitle("Tide Options");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  ChkUseVarnholt = new QCheckBox("Use Varnholt data to update tide information", this);
  ChkUseVarnholt->setObjectName("ChkUseVarnholt");
  layout->addWidget(ChkUseVarnholt);
  auto* buttons = new QHBoxLayout;
  CmdOK = new QPushButton("OK", this);
  CmdOK->setObjectName("CmdOK");
  CmdOK->setDefault(true);
  CmdCancel = new QPushButton("Cancel", this);
  CmdCancel->setObjectName("CmdCancel");
  buttons->addStretch();
  buttons->addWidget(CmdOK);
  buttons->addWidget(CmdCancel);
  layout->addLayout(buttons);
  connect(CmdOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmTideOptions::reject() {
  m_tag = "Cancel";
  QDialog::reject();
}
