/*
 * Steps through the 36 headings of the deviation table and edits one entry at a time. ShowIndex
 * fills the two boxes from the Deviation module, and TakeCorrection checks the typed text and
 * hands it back there; leaving the box, Enter, a step and OK all go through it. m_index names the
 * entry on show, m_typed says that its box holds untaken text, and m_showing keeps the form's own
 * writing from counting as typing. Load must run before each showing, as it clears the tag that
 * only OK sets.
 */
#include "velkar/navcalc/frm_deviation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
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
  // A bare spin button: its number box (the index, not the heading) hidden,
  // the control as wide as its arrows.
  if (auto* number = SpinButton1->findChild<QLineEdit*>()) number->hide();
  {
    // Asks the style where it would put the up arrow in a box 200 pixels wide and keeps what lies
    // from there to the right edge, plus 2: an arrow starting at 182 gives a width of 20.
    QStyleOptionSpinBox option;
    option.initFrom(SpinButton1);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.frame = true;
    option.rect = QRect(0, 0, 200, SpinButton1->sizeHint().height());
    const QRect up = SpinButton1->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, SpinButton1);
    SpinButton1->setFixedWidth(200 - up.left() + 2);
  }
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
  // Buttons in a dialog are auto-default, so a focused Cancel would otherwise answer Enter.
  ComCancel->setAutoDefault(false);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(SpinButton1, &QSpinBox::valueChanged, this, [this](int value) { StepTo(value); });
  // Typing is taken when the box is left (or Enter), never at each key, so a
  // half-typed number is never stored.
  connect(TxtCorrection, &QLineEdit::textChanged, this, [this] {
    if (!m_showing) m_typed = true;
  });
  connect(TxtCorrection, &QLineEdit::editingFinished, this, [this] {
    // Leaving the box for Cancel discards what it holds: no refusal first.
    if (QApplication::focusWidget() == ComCancel) {
      m_typed = false;
      return;
    }
    TakeCorrection();
  });
  // The filter sees Enter before the line edit and the dialog do, which is what lets a refused
  // value stop the key from reaching OK.
  TxtCorrection->installEventFilter(this);
  connect(ComOK, &QPushButton::clicked, this, [this] {
    if (!TakeCorrection()) return;
    m_tag = "OK";
    accept();
  });
  connect(ComCancel, &QPushButton::clicked, this, &FrmDeviation::reject);
  Common::CentreForm(this);
  setWindowIcon(Common::ProgramIcon());
}

// The event is ignored because reject() itself hides the dialog and sets its result.
void FrmDeviation::closeEvent(QCloseEvent* event) {
  event->ignore();
  reject();
}

void FrmDeviation::reject() {
  // Cancel, Escape and the close box discard what the box holds: the focus
  // leaving it as the dialog hides takes nothing and refuses nothing.
  m_typed = false;
  QDialog::reject();
}

bool FrmDeviation::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TxtCorrection && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true swallows the key. After a value is taken the key goes on, and the
    // editingFinished it causes finds m_typed already false.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !TakeCorrection()) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void FrmDeviation::Load() {
  m_tag.clear();
  m_typed = false;
  {
    // Without the block, setValue would run StepTo; at 0 already it would signal nothing, hence
    // the explicit ShowIndex below.
    QSignalBlocker block(SpinButton1);
    SpinButton1->setValue(0);
  }
  ShowIndex(0);
}

void FrmDeviation::StepTo(int index) {
  // m_index is still the old heading here, so the typed value goes to the entry it was typed for.
  if (!TakeCorrection()) {
    // Refused: the heading stays where the value was typed.
    QSignalBlocker block(SpinButton1);
    SpinButton1->setValue(m_index);
    return;
  }
  ShowIndex(index);
}

// Both steps go through valueChanged and so through StepTo, where a refused value can undo them.
void FrmDeviation::SpinDown() { SpinButton1->setValue(m_index == 0 ? 35 : m_index - 1); }
void FrmDeviation::SpinUp() { SpinButton1->setValue(m_index == 35 ? 0 : m_index + 1); }

// Callers arrive with m_typed false, and m_showing keeps setText from raising it. Index 27 shows
// as 270 degrees.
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

bool FrmDeviation::TakeCorrection() {
  if (!m_typed) return true;
  // Cleared before the message can open: the box losing focus to it calls this method again, which
  // must then return at once instead of refusing twice.
  m_typed = false;
  // A text that is not a number leaves the entry as it was.
  double value = 0;
  if (!GenFuncs::ReadTypedNumber(Platform::Text::ToCp1252(TxtCorrection->text()), value)) return true;
  // Checked as a double, before narrowing to float. At index 9, "-3.5" is stored for heading 90,
  // while "95" is refused and the old entry shown again.
  if (!Deviation::IsDeviationInRange(value)) {
    Platform::GetPrompter().MsgBox("Deviation should be between -90 and 90 degrees.",
                                   Platform::Mb::Information | Platform::Mb::OKOnly, Globals::S().ProgramTitle);
    ShowIndex(m_index);
    return false;
  }
  Deviation::SetDeviationEntry(static_cast<int16_t>(m_index), static_cast<float>(value));
  return true;
}
