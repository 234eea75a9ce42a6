// The list of problems that a chart installation or catalogue check
// collected. Callers empty ErrList, add one line per problem, and show the
// form only when there is at least one line. OK sets the Tag "Ok" and hides
// the form, which keeps its list; the close box unloads it (list and Tag gone).
#pragma once

#include <string>

#include "velkar/foundation/ui/dialog_form.h"

class QListWidget;
class QPushButton;

namespace Common {

class FrmChartErrors : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmChartErrors(QWidget* parent = nullptr);
  QListWidget* ErrList() const { return m_list; }
  QPushButton* Command1() const { return m_ok; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QListWidget* m_list;
  QPushButton* m_ok;
};

// The one chart error list of the program, loaded on first use.
FrmChartErrors& ChartErrors();
// Empties the list (the start of a check or an installation).
void ClearChartErrors();
// Adds one problem line (Windows-1252 text).
void AddChartError(const std::string& line);
// Shows the list modally when it has at least one line; false when it had none.
bool ShowChartErrorsIfAny();

}  // namespace Common
