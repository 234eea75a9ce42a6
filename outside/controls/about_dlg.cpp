/*
 * Rebuilds the about box at each run and shows it modally: what an earlier run left is deleted,
 * the name and version are settled, and labels, links and OK go top to bottom into one column
 * beside the icon. Name, version and label text stay in code page 1252 until the title or a label
 * takes them as QString.
 */
#include "outside/controls/about_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/controls/hyperlink_static.h"
#include "common/controls/my_button.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/string_table.h"
#include "platform/prompter.h"
#include "platform/text.h"

CBaseAboutDlg::CBaseAboutDlg(int dialogId, void* module, QWidget* parent)
    : QDialog(parent), m_dialogId(dialogId), m_module(module) {
  setObjectName(QStringLiteral("CBaseAboutDlg"));
}

int CBaseAboutDlg::Kestavo() {
  ControlsLibrary::InstallStringTable();
  const std::string name =
      m_ProgramName.empty() ? Platform::Text::ToCp1252(QCoreApplication::applicationName()) : m_ProgramName;
  // The first that is not empty wins: the caller's version, the application's, then 1.0. With
  // neither set, a program named Tides reads "Tides Version 1.0".
  std::string version = m_Version;
  if (version.empty()) version = Platform::Text::ToCp1252(QCoreApplication::applicationVersion());
  if (version.empty()) version = "1.0";
  setWindowTitle(Platform::Text::FromCp1252("About " + name));

  // A widget that has a layout takes no second one, so the old layout must go before the new one
  // is made.
  delete layout();
  // The widgets belong to the dialog, not to its layout, so they outlive it. Only direct children
  // are listed: deeper ones die with their parents and would be deleted twice.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* outer = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("Icon"));
  icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  outer->addWidget(icon);
  auto* column = new QVBoxLayout;
  const auto line = [&](const std::string& text, const char* objectName, bool bold) {
    auto* label = new QLabel(Platform::Text::FromCp1252(text), this);
    label->setObjectName(QString::fromLatin1(objectName));
    if (bold) {
      QFont font = label->font();
      font.setBold(true);
      label->setFont(font);
    }
    column->addWidget(label);
  };
  line(name + " Version " + version, "Program", true);
  line(kCompany, "Company", false);
  line("Copyright \xA9 " + std::string(kCompany), "Copyright", false);
  // The company's web site and mail address as links.
  const auto link = [&](int id, const char* text, const char* url) {
    auto* l = new CHyperlinkStatic(this);
    l->SetControlId(id);
    l->setText(QString::fromLatin1(text));
    l->m_Url = url;
    l->PreSubclassWindow();
    column->addWidget(l);
  };
  link(1001, kWebSite, kWebSite);
  link(1002, kMailAddress, (std::string("mailto:") + kMailAddress).c_str());
  auto* ok = new CIconButton(this);
  ok->setObjectName(QStringLiteral("OK"));
  ok->SetToolTipId(41516);
  ok->SetIcons(30568, 0);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  column->addWidget(ok, 0, Qt::AlignRight);
  outer->addLayout(column);
  const int result = Platform::GetPrompter().ShowModal(this, "About");
  // A result other than Accepted, such as Escape gives, becomes IDCANCEL.
  return result == QDialog::Accepted ? IDOK : IDCANCEL;
}
