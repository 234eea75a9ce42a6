#include "velkar/navcalc/frm_deviation.h"

#include <QGridLayout>
#include <QHBoxLayout>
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
#include "velkar/navcalc/deviation.h"

FrmDeviation::FrmDeviation(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmDeviation");
  setWindowTitle("Compass Deviation");
  setModal(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Magnetic heading", this), 0, 0);
  TxtHeading = new QLineEdit(this);
  TxtHeading->setObjectName("TxtHeading");
  TxtHeading->setReadOnly(true);
  grid->addWidget(TxtHeading, 0, 1);
  SpinButton1 = new QSpinBox(this);
  SpinButton1->setObjectName("SpinButton1");
  SpinButton1->setRange(0, 35);
  SpinButton1->setWrapping(true);
  SpinButton1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  SpinButton1->setFixedWidth(SpinButton1->sizeHint().height() + 4);
  grid->addWidget(SpinButton1, 0, 2);
  grid->addWidget(new QLabel("Deviation (enter + for W or - for E)", this), 1, 0);
  TxtCorrection = new QLineEdit(this);
  TxtCorrection->setObjectName("TxtCorrection");
  grid->addWidget(TxtCorrection, 1, 1);

  auto* buttons = new QHBoxLayout;
  CmdOK = new QPushButton("OK", this);
  CmdOK->setObjectName("CmdOK");
  CmdOK->setDefault(true);
  CmdCancel = new QPushButton("Cancel", this);
  CmdCancel->setObjectName("CmdCancel");
  buttons->addStretch();
  buttons->addWidget(CmdOK);
  buttons->addWidget(CmdCancel);
  grid->addLayout(buttons, 2, 0, 1, 3);

  connect(SpinButton1, &QSpinBox::valueChanged, this, [this](int value) { ShowIndex(value); });
  connect(TxtCorrection, &QLineEdit::textChanged, this,
          [this](const QString& text) { CorrectionChanged(text); });
  connect(CmdOK, &QPushButton::clicked, this, [this] {
    m_tag = "OK";
    accept();
  });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { reject(); });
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
}

void FrmDeviation::CorrectionChanged(const QString& text) {
  if (m_showing) return;
  const std::string s = Platform::Text::ToCp1252(text);
  // A text that is not a number, or a number no deviation entry can hold,
  // leaves the entry as it was.
  if (s.empty() || !Vb::IsNumeric(s)) return;
  double value = 0;
  try {
    value = Vb::Val(s);
  } catch (const Platform::VbError&) {
    return;
  }
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return;
  Deviation::SetDeviationEntry(static_cast<int16_t>(m_index), static_cast<float>(value));
}
