/*
 * Runs a tabbed dialog over pages that it borrows from the caller. AddPage lists a page and puts
 * it in a tab, DoModal shows the sheet, and ReleasePages hands the pages back. After DoModal the
 * sheet is therefore empty, and pages must be added again before another run. The buttons lead to
 * accept and reject, which tell the pages before the dialog closes.
 */
#include "outside/controls/property_sheet.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "outside/controls/preference_pages.h"
#include "outside/controls/string_table.h"
#include "platform/prompter.h"
#include "platform/text.h"

CMyPropertySheet::CMyPropertySheet(const std::string& caption, int /*style*/, QWidget* parent, int selectPage)
    : QDialog(parent), m_selectPage(selectPage) {
  ControlsLibrary::InstallStringTable();
  setObjectName(QStringLiteral("CMyPropertySheet"));
  setWindowTitle(Platform::Text::FromCp1252(caption));
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  layout->addWidget(m_tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CMyPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  const std::string& title = page->Title();
  // The title is read now; a later SetTitle does not change the tab.
  m_tabs->addTab(page, title.empty() ? page->windowTitle() : Platform::Text::FromCp1252(title));
  m_pages.push_back(page);
}

int CMyPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.size()); }

CPropertyPage* CMyPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CMyPropertySheet::DoModal() {
  if (m_selectPage >= 0 && m_selectPage < m_tabs->count()) m_tabs->setCurrentIndex(m_selectPage);
  const int result = Platform::GetPrompter().ShowModal(this, "CMyPropertySheet");
  // Released here and not just in the destructor, so the caller may delete its pages while the
  // sheet still exists.
  ReleasePages();
  return result == QDialog::Accepted ? 1 : 2;
}

CMyPropertySheet::~CMyPropertySheet() { ReleasePages(); }

void CMyPropertySheet::ReleasePages() {
  // Pages the caller owns are taken out again, so neither owner deletes the
  // other's. A page the caller destroyed first has left the tabs already
  // (and is not touched).
  for (CPropertyPage* page : m_pages) {
    const int at = m_tabs->indexOf(page);
    if (at < 0) continue;
    m_tabs->removeTab(at);
    // removeTab leaves the page a child of the tab widget's stack, which would delete it along
    // with the sheet.
    page->setParent(nullptr);
  }
  m_pages.clear();
}

// Pages are asked in the order added. If the second of three refuses, the first has already
// applied and the third is not asked; the next OK starts from the first again, so OnApply must
// bear being repeated.
void CMyPropertySheet::accept() {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (!m_pages[i]->OnApply()) {
      m_tabs->setCurrentWidget(m_pages[i]);
      return;
    }
  }
  QDialog::accept();
}

// Escape and the window's close button arrive here too. A page can't hold the sheet open on this
// way out.
void CMyPropertySheet::reject() {
  for (CPropertyPage* page : m_pages) page->OnCancel();
  QDialog::reject();
}

int AddProperties(CMyPropertySheet* sheet, int flags, const char* text) {
  // A missing sheet gives the same result as Cancel.
  if (!sheet) return 2;
  if (text && *text) sheet->setWindowTitle(Platform::Text::FromCp1252(text));
  const bool readOnly = (flags & 1) != 0;
  // The library's own pages live for this call.
  const std::unique_ptr<CPropertyPage> units = std::make_unique<CUnitsPage>(readOnly);
  const std::unique_ptr<CPropertyPage> angles = std::make_unique<CAnglePage>(readOnly);
  const std::unique_ptr<CPropertyPage> clock = std::make_unique<CClockPage>(readOnly);
  sheet->AddPage(units.get());
  sheet->AddPage(angles.get());
  sheet->AddPage(clock.get());
  // DoModal has let go of the three pages before their owners here delete them. Pages the caller
  // added earlier come first in the tabs and are released as well.
  return sheet->DoModal();
}
