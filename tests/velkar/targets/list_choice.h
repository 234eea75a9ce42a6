// Answers the centring list of a target source as a user would: notes its
// caption and entries, checks that the first entry is chosen beforehand,
// then selects `row` (-1 cancels). The answer is the form's result.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkar/foundation/ui/frm_list.h"

struct ListSeen {
  std::string caption;
  std::vector<std::string> entries;
};

inline int AnswerList(QDialog* dialog, int row, ListSeen& seen) {
  auto* form = static_cast<Common::FrmList*>(dialog);
  seen.caption = form->windowTitle().toStdString();
  seen.entries.clear();
  for (int i = 0; i < form->SelectionList()->count(); ++i)
    seen.entries.push_back(form->SelectionList()->item(i)->text().toStdString());
  EXPECT_EQ(form->SelectionList()->currentRow(), 0);
  if (row < 0) {
    form->ComCancel()->click();
    return 0;
  }
  form->SelectionList()->setCurrentRow(row);
  form->ComSelect()->click();
  return 1;
}
