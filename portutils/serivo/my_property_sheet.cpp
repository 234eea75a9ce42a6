/*
 * Holds the port pages in tabs and keeps at most one of them active. Tab changes reach
 * OnPageChanged, which stops the old page before it starts the new one, and the destructor stops
 * the last. m_pages must run in the same order as the tabs, since the tab index picks the page.
 */
#include "portutils/serivo/my_property_sheet.h"

#include <QResizeEvent>

#include "common/controls/my_button.h"
#include "portutils/serivo/rs232_page.h"

namespace {

CIconButton* MakeIconButton(QWidget* parent, int command, int icon, int toolTip) {
  auto* button = new CIconButton(parent);
  button->SetControlId(command);
  button->SetIconIds(icon, 0);
  button->SetToolTipId(toolTip);
  button->PreSubclassWindow();
  button->SetIcon();
  return button;
}

}  // namespace

CMyPropertySheet::CMyPropertySheet(const QString& title, QWidget* parent) : QDialog(parent) {
  setWindowTitle(title);
  m_tabs = new QTabWidget(this);
  m_ok = MakeIconButton(this, 1, 150, 105);
  m_cancel = MakeIconButton(this, 2, 151, 106);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnPageChanged(index); });
}

CMyPropertySheet::~CMyPropertySheet() {
  // Done here, while the pages, children of the tabs, still exist.
  if (m_activePage >= 0) m_pages[static_cast<size_t>(m_activePage)]->Deactivate();
}

void CMyPropertySheet::AddPage(CRS232PP* page, const QString& title) {
  // Stored before addTab: the first tab added makes QTabWidget emit currentChanged at once, and
  // OnPageChanged then looks the page up here.
  m_pages.push_back(page);
  m_tabs->addTab(page, title);
  const QSize tabs = m_tabs->sizeHint();
  // The sheet: the tabs, then 5 + 40 pixels of buttons, grown by 20.
  resize(tabs.width(), tabs.height() + 45 + 20);
}

void CMyPropertySheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_activePage < 0 && m_tabs->currentIndex() >= 0) OnPageChanged(m_tabs->currentIndex());
}

void CMyPropertySheet::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceButtons();
}

void CMyPropertySheet::PlaceButtons() {
  // The 65 pixels match those AddPage adds. A sheet of 500 by 400 gives tabs 335 high and buttons
  // at y 340, "Ok" at x 460 and "Cancel" at 415.
  const int tabsHeight = std::max(0, height() - 45 - 20);
  m_tabs->setGeometry(0, 0, width(), tabsHeight);
  const QRect tab = m_tabs->geometry();
  // "Ok" right-aligned with the tabs, "Cancel" 45 pixels further left.
  const int right = tab.x() + tab.width();
  const int top = tab.y() + tab.height() + 5;
  m_ok->setGeometry(right - 40, top, 40, 40);
  m_cancel->setGeometry(right - 85, top, 40, 40);
}

void CMyPropertySheet::OnPageChanged(int index) {
  if (index == m_activePage) return;
  if (m_activePage >= 0 && m_activePage < PageCount()) m_pages[static_cast<size_t>(m_activePage)]->Deactivate();
  m_activePage = index;
  if (index >= 0 && index < PageCount()) m_pages[static_cast<size_t>(index)]->Activate();
}
