// "Targets Found...": the list of the DDE targets by table index. "Select"
// and a double click set the tag "OK" and hide it; "Cancel" sets it empty.
#pragma once

#include <QListWidget>
#include <QPushButton>

#include <string>
#include <vector>

#include "velkar/foundation/ui/dialog_form.h"

namespace Targets {

class FrmFindTarget : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmFindTarget(QWidget* parent = nullptr);

  // One entry per text, none selected; the tag emptied.
  void Fill(const std::vector<std::string>& entries);
  // The selected entry's position, -1 for none.
  int Selected() const;

  QListWidget* LstTargets() const { return m_list; }
  QPushButton* CmdOK() const { return m_ok; }
  QPushButton* CmdCancel() const { return m_cancel; }

 private:
  QListWidget* m_list;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};

}  // namespace Targets
