/*
 * Two routes lead to a pick: a single choice is handed to the prompter, a choice of several runs a
 * dialog built on the stack. Both write `chosen` as their last step, once a usable result is in
 * hand, so an empty list, a cancel or an OK with nothing selected returns 0.
 */
#include "outside/controls/list_select.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/prompter.h"
#include "platform/text.h"

int DoListSelect(const std::string& title, const std::vector<std::string>& items, std::vector<int>& chosen,
                 bool singleChoice) {
  if (items.empty()) return 0;
  if (singleChoice) {
    const int index = Platform::GetPrompter().ListPick(title, title, items);
    // An index outside the list counts as no choice: with three items, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(items.size())) return 0;
    chosen = {index};
    return 1;
  }
  QDialog dialog;
  dialog.setWindowTitle(Platform::Text::FromCp1252(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("Items"));
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  for (const std::string& item : items) list->addItem(Platform::Text::FromCp1252(item));
  // Rows outside the list are skipped, because item(row) is null for them.
  for (const int row : chosen)
    if (row >= 0 && row < list->count()) list->item(row)->setSelected(true);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (Platform::GetPrompter().ShowModal(&dialog, "ListSelect") != QDialog::Accepted) return 0;
  std::vector<int> rows;
  // Going by row gives ascending order, whatever order the user clicked in.
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->isSelected()) rows.push_back(r);
  if (rows.empty()) return 0;
  chosen = rows;
  return 1;
}
