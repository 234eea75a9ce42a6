#include "velkar/navcalc/frm_deviation.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/navcalc/deviation.h"

FrmDeviation::FrmDeviation(QWidget* parent) : QDialog(parent ? parent : Common::MainWindow()) {
  setObjectName("FrmDeviation");
  setWindowTitle("Deviation Details");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* grid = new QGridLayout(this);
  auto* label2 = new QLabel("Mag. Heading", this);
  label2->setObjectName("Label2");
  grid->addWidget(label2, 0, 0);
  TxtHeading = new QLineEdit("0", this);
  TxtHeading->setObjectName("TxtHeading");
  TxtHeading->setEnabled(false);
  grid->addWidget(TxtHeading, 0, 1);
  SpinButton1 = new QSpinBox(this);
  SpinButton1->setObjectName("SpinButton1");
  SpinButton1->setRange(0, 35);
  SpinButton1->setWrapping(true);
  SpinButton1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  SpinButton1->setFixedWidth(SpinButton1->sizeHint().height() + 4);
  grid->addWidget(SpinButton1, 0, 2);
  auto* label1 = new QLabel("Deviation E/W", this);
  label1->setObjectName("Label1");
  grid->addWidget(label1, 1, 0);
  TxtCorrection = new QLineEdit("0", this);
  TxtCorrection->setObjectName("TxtCorrection");
  Common::SelectAllOnFocus(TxtCorrection);
  grid->addWidget(TxtCorrection, 1, 1);
  auto* label3 = new QLabel("enter + for W or - for E", this);
  label3->setObjectName("Label3");
  grid->addWidget(label3, 2, 0, 1, 3);

  grid->addLayout(Common::OkCancelRow(this, ComOK, ComCancel), 3, 0, 1, 3);
  ComCancel->setAutoDefault(false);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(SpinButton1, &QSpinBox::valueChanged, this, [this](int value) { ShowIndex(value); });
  connect(TxtCorrection, &QLineEdit::textChanged, this,
          [this](const QString& text) { CorrectionChanged(text); });
  connect(ComOK, &QPushButton::clicked, this, [this] {
    m_tag = "OK";
    accept();
  });
  connect(ComCancel, &QPushButton::clicked, this, [this] { reject(); });
  Common::CentreForm(this);
  setWindowIcon(Common::ProgramIcon());
}

void FrmDeviation::closeEvent(QCloseEvent* event) {
  event->ignore();
  reject();
}

void FrmDeviation::Load() {
  m_tag.clear();
  {
    QSignalBlocker block(SpinButton1);
    SpinButton1->setValue(0);
  }
  ShowIndex(0);
}

void FrmDeviation::SpinDown() { SpinButton1->setValue(m_index == 0 ? 35 : m_index - 1); }
void FrmDeviation::SpinUp() { SpinButton1->setValue(m_index == 35 ? 0 : m_index + 1); }

void FrmDeviation::ShowIndex(int index) {
  m_index = index;
  m_showing = true;
  TxtHeading->setText(QString::fromStdString(Vb::Format(10.0 * index, "##0")) + QChar(0x00B0));
  const float value = Deviation::GetDeviationEntry(static_cast<int16_t>(index));
  TxtCorrection->setText(QString::fromStdString(Deviation::EntryText(value)));
  m_showing = false;
  TxtCorrection->setFocus();
  Common::SelectAllText(TxtCorrection);
}

void FrmDeviation::CorrectionChanged(const QString& text) {
  if (m_showing) return;
  // A text that is not a number, or a number no deviation entry can hold,
  // leaves the entry as it was.
  double value = 0;
  if (!GenFuncs::ReadTypedNumber(Platform::Text::ToCp1252(text), value)) return;
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return;
  Deviation::SetDeviationEntry(static_cast<int16_t>(m_index), static_cast<float>(value));
}
