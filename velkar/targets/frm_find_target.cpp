/*
 * Shows a list of names and, once it is hidden, tells through its tag whether a choice was
 * confirmed and through Selected which row it was.
 */
#include "velkar/targets/frm_find_target.h"

#include "platform/text.h"

namespace Targets {

FrmFindTarget::FrmFindTarget(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmFindTarget"));
  setWindowTitle(QStringLiteral("Targets Found..."));
  SetFormSize(4200, 3300);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("lstTargets"));
  m_list->setGeometry(Twips(60, 60, 4020, 2520));
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("cmdCancel"));
  m_cancel->setGeometry(Twips(1560, 2700, 1200, 375));
  m_cancel->setAutoDefault(false);
  m_ok = new QPushButton(QStringLiteral("Select"), this);
  m_ok->setObjectName(QStringLiteral("cmdOK"));
  m_ok->setGeometry(Twips(2880, 2700, 1200, 375));
  m_ok->setDefault(true);
  // Shared by the button and the double click, so both confirm in the same way.
  auto choose = [this] {
    SetTag("OK");
    hide();
  };
  connect(m_ok, &QPushButton::clicked, this, choose);
  connect(m_list, &QListWidget::itemDoubleClicked, this, choose);
  connect(m_cancel, &QPushButton::clicked, this, [this] {
    SetTag("");
    hide();
  });
  StandardLoad();
}

// Rows keep the order of the entries, empty ones included, because the caller uses the row as an
// index.
void FrmFindTarget::Fill(const std::vector<std::string>& entries) {
  SetTag("");
  m_list->clear();
  for (const std::string& e : entries) m_list->addItem(Platform::Text::FromCp1252(e));
  // No row is chosen beforehand, so confirming at once gives -1.
  m_list->setCurrentRow(-1);
  m_list->clearSelection();
}

int FrmFindTarget::Selected() const {
  // Asks for the selection and not the current row, since Qt can have a current row that is not
  // selected.
  const QList<QListWidgetItem*> chosen = m_list->selectedItems();
  return chosen.isEmpty() ? -1 : m_list->row(chosen.front());
}

}  // namespace Targets
