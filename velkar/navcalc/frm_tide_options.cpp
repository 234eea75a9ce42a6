/*
 * Asks with a single check box whether tide information is to be updated from the Varnholt data.
 * The dialog stores nothing itself: the caller reads the box and the tag, which reject sets to
 * "Cancel".
 */
#include "velkar/navcalc/frm_tide_options.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "velkar/foundation/ui/common.h"

FrmTideOptions::FrmTideOptions(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmTideOptions");
  setWindowTitle("Tide Options");
  setModal(true);
  // A fixed border, no minimise or maximise box.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ChkUseVarnholt = new QCheckBox("Use Varnholt data to update tide information", this);
  ChkUseVarnholt->setObjectName("ChkUseVarnholt");
  layout->addWidget(ChkUseVarnholt);
  layout->addLayout(Common::OkCancelRow(this, ComOK, ComCancel));
  connect(ComOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(ComCancel, &QPushButton::clicked, this, [this] { reject(); });
  Common::CentreFormWithIcon(this);
}

// QDialog sends Escape and the close box to this virtual too, so the tag is set before the dialog
// closes whichever way it is cancelled.
void FrmTideOptions::reject() {
  m_tag = "Cancel";
  QDialog::reject();
}
