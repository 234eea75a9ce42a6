/*
 * Builds the options dialog of the feed and carries its settings as texts in and out. The caller
 * fills it with Load, shows it modally, then looks at the tag and takes the result from Texts. The
 * dialog neither reads nor changes the feed's state itself; turning the texts into numbers is left
 * to the caller. An event filter limits what can be typed into two of the fields.
 */
#include "velkar/targets/frm_comm_dde.h"

#include <QKeyEvent>
#include <QLabel>

#include "platform/text.h"

namespace Targets {

namespace {

// The parent widget owns the label and deletes it.
QLabel* Caption(QWidget* parent, const char* text, const QRect& where) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setGeometry(where);
  return label;
}

}  // namespace

FrmCommDDE::FrmCommDDE(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmCommDDE"));
  setWindowTitle(QStringLiteral("DDE Communications Setup"));
  SetFormSize(4440, 3000);
  m_labels = new QCheckBox(QStringLiteral("Target Labels"), this);
  m_labels->setObjectName(QStringLiteral("chkDDELabels"));
  m_labels->setGeometry(Twips(120, 120, 2400, 285));
  m_parseErrors = new QCheckBox(QStringLiteral("Parse Errors"), this);
  m_parseErrors->setObjectName(QStringLiteral("chkParseErrors"));
  m_parseErrors->setGeometry(Twips(120, 480, 2400, 285));
  // The gap in the caption leaves room for the minutes field, which is created later and so lies
  // on top of the check box.
  m_predictors = new QCheckBox(QStringLiteral("Target Predictors                       mins"), this);
  m_predictors->setObjectName(QStringLiteral("chkPredictors"));
  m_predictors->setGeometry(Twips(120, 840, 3600, 285));
  m_pTime = new QLineEdit(this);
  m_pTime->setObjectName(QStringLiteral("txtPTime"));
  m_pTime->setGeometry(Twips(2280, 810, 600, 315));
  Caption(this, "Active Target", Twips(120, 1320, 1800, 285));
  m_activeTarget = new QLineEdit(this);
  m_activeTarget->setObjectName(QStringLiteral("txtActiveTarget"));
  m_activeTarget->setGeometry(Twips(2280, 1290, 600, 315));
  Caption(this, "Update Interval", Twips(120, 1740, 1800, 285));
  m_interval = new QLineEdit(this);
  m_interval->setObjectName(QStringLiteral("txtInterval"));
  m_interval->setGeometry(Twips(2280, 1710, 900, 315));
  Caption(this, "ms", Twips(3240, 1740, 600, 285));
  // The minutes field gets no filter, so a decimal point can be typed there.
  m_interval->installEventFilter(this);
  m_activeTarget->installEventFilter(this);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("cmdCancel"));
  m_cancel->setGeometry(Twips(1800, 2400, 1200, 375));
  m_cancel->setAutoDefault(false);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("cmdOK"));
  m_ok->setGeometry(Twips(3120, 2400, 1200, 375));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, [this] {
    // The tag is set before hiding, because the caller reads it once the modal display has ended.
    SetTag("OK");
    hide();
  });
  connect(m_cancel, &QPushButton::clicked, this, [this] {
    SetTag("");
    hide();
  });
  StandardLoad();
}

// Typed characters other than digits and backspace are discarded; the
// active target takes at most 2 characters, the interval 4.
bool FrmCommDDE::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the key, returning false lets the field handle it.
  if (event->type() != QEvent::KeyPress || (watched != m_interval && watched != m_activeTarget))
    return DialogForm::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  if (text.isEmpty()) return false;  // movement and editing keys
  // Backspace, Enter, Escape and the other control keys go on.
  if (text[0].unicode() < 0x20) return false;
  auto* edit = static_cast<QLineEdit*>(watched);
  const int most = watched == m_interval ? 4 : 2;
  const bool digit = text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
  if (!digit) return true;
  // Selected characters do not count, as the new digit replaces them: with "1000" in the interval
  // and two digits selected, 4 - 2 = 2 is below 4 and the digit goes in; with nothing selected it
  // is discarded.
  return edit->text().size() - edit->selectedText().size() >= most;
}

void FrmCommDDE::Load(const DdeOptionTexts& t) {
  // Cleared first, so an OK from an earlier showing cannot count for this one.
  SetTag("");
  m_labels->setChecked(t.labels);
  m_parseErrors->setChecked(t.parseErrors);
  m_predictors->setChecked(t.predictors);
  // Setting a text sends no key presses, so the filter's limits do not apply to what is loaded.
  m_activeTarget->setText(Platform::Text::FromCp1252(t.activeTarget));
  m_interval->setText(Platform::Text::FromCp1252(t.interval));
  m_pTime->setText(Platform::Text::FromCp1252(t.predictorTime));
}

// Gives the texts as they stand in the fields, changed only from Unicode to code page 1252; empty
// ones have a meaning for ApplyDdeOptions.
DdeOptionTexts FrmCommDDE::Texts() const {
  DdeOptionTexts t;
  t.labels = m_labels->isChecked();
  t.parseErrors = m_parseErrors->isChecked();
  t.predictors = m_predictors->isChecked();
  t.activeTarget = Platform::Text::ToCp1252(m_activeTarget->text());
  t.interval = Platform::Text::ToCp1252(m_interval->text());
  t.predictorTime = Platform::Text::ToCp1252(m_pTime->text());
  return t;
}

}  // namespace Targets
