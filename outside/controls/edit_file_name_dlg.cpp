/*
 * Keeps asking for a file title in a modal loop until the text passes a character check and
 * clashes with no file the user wants to keep. DoModal runs the loop: it fills the edit from the
 * last proposal, shows the dialog, tests the text with IsSafeFileTitle and then looks for a clash
 * with ExistingFile. The caller sets the caption, folder, extension and proposed title first; the
 * title field changes only on IDOK.
 */
#include "outside/controls/edit_file_name_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>
#include <exception>
#include <vector>

#include "outside/controls/string_table.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

int GetYN(const std::string& message, QWidget* /*parent*/, int /*flags*/) {
  const int answer = Platform::GetPrompter().MsgBox(message, Platform::Mb::YesNo | Platform::Mb::Question, "");
  return answer == Platform::Mb::Yes ? IDYES : IDNO;
}

CEditFileNameDlg::CEditFileNameDlg(QWidget* parent) : QDialog(parent) {
  ControlsLibrary::InstallStringTable();
  setObjectName(QStringLiteral("CEditFileNameDlg"));
  auto* form = new QFormLayout(this);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("FileName"));
  m_edit->setMaxLength(200);
  form->addRow(QStringLiteral("File Name"), m_edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

bool CEditFileNameDlg::IsSafeFileTitle(const std::string& title) {
  if (title.empty() || title.size() > 200) return false;
  if (title.front() == '.' || title.front() == ' ' || title.back() == ' ' || title.back() == '.') return false;
  // The tests above see just the two ends, so "a..b" is caught here.
  if (title.find("..") != std::string::npos) return false;
  for (const char c : title) {
    // Where char is signed, a letter such as 0xE9 would be negative, count as below 0x20 and be
    // refused without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// The title must have passed IsSafeFileTitle, which refuses "*" and "?", so that WildcardMatch
// takes it literally.
std::string CEditFileNameDlg::ExistingFile(const std::string& title) const {
  if (m_Folder.empty()) return {};
  const std::string pattern = title + "." + (m_Extension.empty() ? std::string("*") : m_Extension);
  std::vector<std::string> names;
  try {
    names = Platform::Fs::List(m_Folder, "*");
  } catch (const std::exception&) {
    return {};
  }
  // Names match without regard to case, as every lookup does.
  for (const std::string& name : names) {
    if (m_Extension.empty()) {
      // With no extension set, the name is compared up to its last point: "tide.dat" clashes with
      // "tide", and "a.b.c" with "a.b".
      const auto dot = name.rfind('.');
      const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
      if (Platform::Fs::WildcardMatch(title, stem)) return name;
    } else if (Platform::Fs::WildcardMatch(pattern, name)) {
      return name;
    }
  }
  return {};
}

int CEditFileNameDlg::DoModal() {
  setWindowTitle(Platform::Text::FromCp1252(m_Title));
  std::string proposal = m_FileName;
  for (;;) {
    m_edit->setText(Platform::Text::FromCp1252(proposal));
    m_edit->selectAll();
    if (Platform::GetPrompter().ShowModal(this, "CEditFileNameDlg") != QDialog::Accepted) return IDCANCEL;
    std::string title = Platform::Text::ToCp1252(m_edit->text().trimmed());
    // A refused title or a declined replacement brings the dialog back with the typed text, ready
    // to be corrected.
    proposal = title;
    if (!IsSafeFileTitle(title)) {
      Platform::GetPrompter().MsgBox(
          "\"" + title + "\" can not be used as a file name.\n"
          "A file name may not be empty, begin with a point or hold \"..\", control characters or any of "
          "/ \\ : * ? \" < > |",
          Platform::Mb::OKOnly | Platform::Mb::Exclamation, m_Title);
      continue;
    }
    const std::string existing = ExistingFile(title);
    if (!existing.empty() && GetYN(existing + " already exists.\nDo you want to replace it?", this, 0) != IDYES)
      continue;
    m_FileName = title;
    return IDOK;
  }
}
