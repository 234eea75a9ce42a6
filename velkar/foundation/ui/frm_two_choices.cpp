/*
 * Lays out a message above two buttons that get no captions here. Each button records its own name
 * in the Tag and hides the form, so the answer can be read from the form afterwards.
 */
#include "velkar/foundation/ui/frm_two_choices.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace Common {

FrmTwoChoices::FrmTwoChoices(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmTwoChoices"));
  setWindowTitle(QStringLiteral("TwoChoices"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(3780, 1545);

  m_labMsg = new QLabel(this);
  m_labMsg->setObjectName(QStringLiteral("LabMsg"));
  m_labMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_labMsg->setWordWrap(true);
  // The message is shown literally, so characters such as < or & are not read as markup.
  m_labMsg->setTextFormat(Qt::PlainText);
  m_labMsg->setGeometry(Twips(60, 180, 3660, 495));

  m_com1 = new QPushButton(this);
  m_com1->setObjectName(QStringLiteral("Com1"));
  m_com1->setGeometry(Twips(420, 780, 1200, 375));
  m_com2 = new QPushButton(this);
  m_com2->setObjectName(QStringLiteral("Com2"));
  m_com2->setGeometry(Twips(2160, 780, 1200, 375));

  connect(m_com1, &QPushButton::clicked, this, [this] {
    // The Tag is set before hiding, so code that reacts to the form disappearing already finds the
    // answer.
    SetTag("Com1");
    hide();
  });
  connect(m_com2, &QPushButton::clicked, this, [this] {
    SetTag("Com2");
    hide();
  });
  StandardLoad();
}

void FrmTwoChoices::closeEvent(QCloseEvent* event) {
  // Ignoring the event stops Qt from closing the form; it is only hidden.
  event->ignore();
  hide();
}

void FrmTwoChoices::reject() { hide(); }

}  // namespace Common
