// The pick list. The caller sets the caption (and help context), fills
// SelectionList, selects its first entry, shows the form modally and reads
// ListIndex afterwards: -1 means cancelled. "Select" and a double click hide
// the form keeping the selection; "Cancel", Escape and the close box clear it.
#pragma once

#include <string>
#include <vector>

#include "velkar/foundation/ui/dialog_form.h"

class QListWidget;
class QPushButton;

namespace Common {

class FrmList : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmList(QWidget* parent = nullptr);
  QListWidget* SelectionList() const { return m_list; }
  QPushButton* ComSelect() const { return m_select; }
  QPushButton* ComCancel() const { return m_cancel; }
  // The selected entry's index from 0, -1 when none or cancelled. Callers
  // read this rather than the list's own current row.
  int ListIndex() const;
  // Clears the list and adds the entries (Windows-1252 texts).
  void Fill(const std::vector<std::string>& entries);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Cancel();
  bool m_cancelled = false;
  QListWidget* m_list;
  QPushButton* m_select;
  QPushButton* m_cancel;
};

// Fills FrmList with the entries, selects the first, shows it modally and
// returns the chosen index (-1 when cancelled or when there are no entries).
int ShowFrmList(const std::string& caption, const std::vector<std::string>& entries,
                int helpContext = 0);

}  // namespace Common
