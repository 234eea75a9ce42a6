// Answers to the catalogue's dialogs as a user gives them: the list dialog
// (a row, or Cancel), the browse dialog (a folder and a file in it, or
// Cancel) and the point dialog (its controls worked, then OK or Cancel).
// Shared by the waypoint tests and the started program's tests.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_browse.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/waypoints/frm_way_point.h"

namespace WaypointTest {

// What a list dialog showed.
struct ListSeen {
  std::string caption;
  std::string button;
  std::vector<std::string> entries;
  int preselected = -2;
};

// Queues the answer to the next list dialog: notes what it showed, then
// chooses `row` (-1 cancels).
inline void AnswerList(Platform::ScriptedPrompter& prompter, int row, ListSeen* seen = nullptr) {
  prompter.QueueForm([row, seen](QDialog* dialog) {
    auto* form = qobject_cast<Common::FrmList*>(dialog);
    EXPECT_NE(form, nullptr);
    if (!form) return 0;
    if (seen) {
      seen->caption = form->windowTitle().toStdString();
      seen->button = form->ComSelect()->text().toStdString();
      seen->preselected = form->SelectionList()->currentRow();
      seen->entries.clear();
      for (int i = 0; i < form->SelectionList()->count(); ++i)
        seen->entries.push_back(form->SelectionList()->item(i)->text().toStdString());
    }
    if (row < 0) {
      form->ComCancel()->click();
      return 0;
    }
    if (row != form->SelectionList()->currentRow()) form->SelectionList()->setCurrentRow(row);
    form->ComSelect()->click();
    return 1;
  });
}

// Queues the answer to the next browse dialog: a folder (and a file in it),
// or Cancel when `folder` is empty.
inline void AnswerBrowse(Platform::ScriptedPrompter& prompter, const std::filesystem::path& folder,
                         const std::string& file = "") {
  prompter.QueueForm([folder, file](QDialog* dialog) {
    auto* form = qobject_cast<Common::FrmBrowse*>(dialog);
    EXPECT_NE(form, nullptr);
    if (!form) return 0;
    if (folder.empty()) {
      form->ComCancel()->click();
      return 0;
    }
    form->Dir1()->SetPath(Platform::Fs::PathToQString(folder));
    if (!file.empty()) form->File1()->SetFileName(QString::fromStdString(file));
    form->ComOK()->click();
    return 1;
  });
}

// Queues the answer to the next point dialog: `fill` works its controls,
// then OK or Cancel.
inline void AnswerPointDialog(Platform::ScriptedPrompter& prompter, bool ok,
                              std::function<void(Waypoints::FrmWayPoint&)> fill = nullptr) {
  prompter.QueueForm([ok, fill](QDialog* dialog) {
    auto* form = qobject_cast<Waypoints::FrmWayPoint*>(dialog);
    EXPECT_NE(form, nullptr);
    if (!form) return 0;
    if (fill) fill(*form);
    (ok ? form->ComOK() : form->ComCancel())->click();
    return 1;
  });
}

}  // namespace WaypointTest
