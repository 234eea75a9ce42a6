/*
 * Takes a file path that is typed or picked in the file-open dialog. The caller sets the dialog's
 * title, file name and filter before showing the form; Browse passes them on and copies the pick
 * into the text box. OK looks only at whether the box is empty, and the caller reads the path from
 * it.
 */
#include "velkar/foundation/ui/frm_get_path.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/fs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/common.h"

namespace Common {

FrmGetPath::FrmGetPath(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmGetPath"));
  setWindowTitle(QStringLiteral("Select Path"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(5655, 2070);

  m_labPrompt = new QLabel(this);
  m_labPrompt->setObjectName(QStringLiteral("LabPrompt"));
  m_labPrompt->setTextFormat(Qt::PlainText);  // an ampersand shows as itself
  m_labPrompt->setWordWrap(true);
  m_labPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_labPrompt->setGeometry(Twips(120, 120, 5415, 735));

  m_txtPath = new QLineEdit(this);
  m_txtPath->setObjectName(QStringLiteral("TxtPath"));
  m_txtPath->setGeometry(Twips(120, 1080, 5415, 285));
  SelectAllOnFocus(m_txtPath);

  m_browse = new QPushButton(QStringLiteral("&Browse"), this);
  m_browse->setObjectName(QStringLiteral("ComBrowse"));
  m_browse->setGeometry(Twips(120, 1560, 1200, 375));
  // Keeps Enter meaning OK even while Browse has the focus.
  m_browse->setAutoDefault(false);
  std::tie(m_cancel, m_ok) = AddCancelOk(3000, 4320, 1560);

  connect(m_browse, &QPushButton::clicked, this, &FrmGetPath::Browse);
  connect(m_ok, &QPushButton::clicked, this, &FrmGetPath::Ok);
  StandardLoad();
}

void FrmGetPath::Browse() {
  Platform::ErrorTail("Browse", [&] {
    const std::string chosen = Platform::GetPrompter().OpenFile(DialogTitle, DialogFileName, Filter);
    // An empty answer is the dialog's Cancel: the path stays as it was.
    if (!chosen.empty()) {
      // Kept so that the next Browse is given the last pick; a path typed by hand changes only the
      // text box.
      DialogFileName = chosen;
      m_txtPath->setText(Platform::Fs::PathToQString(chosen));
    }
  });
}

void FrmGetPath::Ok() {
  Platform::ErrorTail("OK", [&] {
    if (!m_txtPath->text().isEmpty()) {
      // Hiding ends the dialog; with an empty box the form stays up after the warning, so the user
      // can try again.
      hide();
      return;
    }
    Platform::GetPrompter().MsgBox("No file selected.", Platform::Mb::Exclamation,
                                   Globals::S().ProgramTitle);
  });
}

}  // namespace Common
