/*
 * Builds a non-modal window whose buttons record an answer in m_tag and hide it, so the owner
 * polls for the answer instead of blocking. Clicks and Escape both end in Answer, which hides
 * rather than closes and so doesn't pass through closeEvent. What a close request does depends on
 * m_closeBox, fixed at construction.
 */
#include "platform/alarm_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "platform/text.h"

namespace Platform {

AlarmWindow::AlarmWindow(const std::string& caption, const std::vector<Button>& buttons, QWidget* parent,
                         bool closeBox)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint |
                          (closeBox ? Qt::WindowCloseButtonHint : Qt::WindowFlags())),
      m_closeBox(closeBox) {
  setModal(false);
  setWindowTitle(Text::FromCp1252(caption));
  auto* layout = new QVBoxLayout(this);
  m_labMsg = new QLabel(this);
  m_labMsg->setObjectName("LabMsg");
  m_labMsg->setAlignment(Qt::AlignCenter);
  m_labMsg->setWordWrap(true);
  m_labMsg->setMinimumWidth(300);
  layout->addWidget(m_labMsg);
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (const Button& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    // Otherwise a focused button in a dialog would become the default and take Enter from the one
    // marked isDefault.
    button->setAutoDefault(false);
    button->setDefault(b.isDefault);
    if (b.isCancel) m_cancelTag = b.tag;
    // Copied for the lambda, which outlives the caller's button list.
    const std::string tag = b.tag;
    connect(button, &QPushButton::clicked, this, [this, tag] { Answer(tag); });
    row->addWidget(button);
  }
  row->addStretch();
  layout->addLayout(row);
  // The window follows its size hint, so it resizes when SetMessage brings a longer text.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* AlarmWindow::ButtonNamed(const char* name) const {
  return findChild<QPushButton*>(QString::fromLatin1(name));
}

std::string AlarmWindow::Message() const { return Text::ToCp1252(m_labMsg->text()); }

void AlarmWindow::SetMessage(const std::string& text) { m_labMsg->setText(Text::FromCp1252(text)); }

bool AlarmWindow::ShowModeless() {
  if (GetPrompter().IsModalUp()) return false;
  show();
  // Paints now, even if the caller keeps the event loop waiting.
  repaint();
  return true;
}

void AlarmWindow::Answer(const std::string& tag) {
  m_tag = tag;
  hide();
}

void AlarmWindow::keyPressEvent(QKeyEvent* event) {
  // Escape is the cancel button's, or nothing: the window has no close box.
  if (event->key() == Qt::Key_Escape) {
    // With no cancel button the key is swallowed, because QDialog's own handling would hide the
    // window without an answer.
    if (!m_cancelTag.empty()) Answer(m_cancelTag);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void AlarmWindow::closeEvent(QCloseEvent* event) {
  // Only the buttons answer. Without a close box a close from the window
  // manager is refused; with one the window goes with no answer.
  if (!m_closeBox) {
    event->ignore();
    return;
  }
  m_tag.clear();
  QDialog::closeEvent(event);
}

}  // namespace Platform
