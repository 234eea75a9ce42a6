/*
 * Asks a question with four buttons built by one local helper, each of which stores its answer in
 * the Tag and hides the form. The close box and Escape both clear the Tag first, so an empty Tag
 * means that no button gave the answer.
 */
#include "velkar/foundation/ui/frm_yes_no_all.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace Common {

FrmYesNoAll::FrmYesNoAll(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmYesNoAll"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(6000, 1575);

  m_label = new QLabel(this);
  m_label->setObjectName(QStringLiteral("Label"));
  m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_label->setWordWrap(true);
  m_label->setTextFormat(Qt::PlainText);
  m_label->setGeometry(Twips(240, 240, 5535, 435));

  auto button = [this](const char* name, const char* caption, int left, const char* tag) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(Twips(left, 960, 1215, 375));
    // The handler captures its own copy of the tag text and so does not depend on the pointer
    // passed in.
    const std::string t = tag;
    connect(b, &QPushButton::clicked, this, [this, t] {
      SetTag(t);
      hide();
    });
    return b;
  };
  m_yes = button("YesButton", "&Yes", 240, "YES");
  m_no = button("NoButton", "&No", 1680, "NO");
  m_cancel = button("CancelButton", "&Cancel", 3120, "CANCEL");
  m_all = button("AllButton", "Yes To &All", 4560, "ALL");
  StandardLoad();
}

// The close box unloads the form: whatever a button set is gone.
void FrmYesNoAll::closeEvent(QCloseEvent* event) {
  SetTag("");
  event->accept();
}

void FrmYesNoAll::reject() {
  // Escape therefore differs from the Cancel button, which leaves "CANCEL". The form is hidden
  // here, while closeEvent lets the close go ahead.
  SetTag("");
  hide();
}

}  // namespace Common
