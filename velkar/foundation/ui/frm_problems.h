// The chart library's maintenance window: no buttons, only the menu
// "Change Paths" with the chart CD, update CD and Marivex folders. It stays
// open until the user closes it.
#pragma once

#include "velkar/foundation/ui/dialog_form.h"

class QAction;
class QMenuBar;

namespace Common {

class FrmProblems : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmProblems(QWidget* parent = nullptr);
  QMenuBar* MenuBar() const { return m_menuBar; }
  // The menu items 0 "&Chart CD", 1 "&Update CD", 2 "&Marivex Dir".
  QAction* MPath(int index) const;

 private:
  QMenuBar* m_menuBar;
  QAction* m_items[3];
};

}  // namespace Common
