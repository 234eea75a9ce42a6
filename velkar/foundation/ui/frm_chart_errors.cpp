/*
 * Gathers problem lines in one shared form and shows it only when there are some. Clearing, adding
 * and showing all go through ChartErrors, which creates the form when needed, so lines can be
 * added while it is hidden.
 */
#include "velkar/foundation/ui/frm_chart_errors.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "platform/prompter.h"
#include "platform/text.h"

namespace Common {

FrmChartErrors::FrmChartErrors(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmChartErrors"));
  setWindowTitle(QStringLiteral("Error List"));
  SetFormSize(5685, 3945);

  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("ErrList"));
  m_list->setGeometry(Twips(120, 120, 5415, 2790));
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("Command1"));
  m_ok->setGeometry(Twips(2280, 3360, 1200, 375));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, [this] {
    SetTag("Ok");
    hide();
  });
  SetTag("");
  StandardLoad();
}

void FrmChartErrors::closeEvent(QCloseEvent* event) {
  m_list->clear();
  SetTag("");
  // Accepting closes the window but does not delete the form, which is why the list and the Tag
  // are emptied by hand above.
  event->accept();
}

namespace {
// Becomes null when the form is destroyed, for instance along with a parent main window, and
// ChartErrors then makes a new, empty one.
QPointer<FrmChartErrors> g_chartErrors;
}

FrmChartErrors& ChartErrors() {
  if (!g_chartErrors) g_chartErrors = new FrmChartErrors();
  return *g_chartErrors;
}

void ClearChartErrors() { ChartErrors().ErrList()->clear(); }

void AddChartError(const std::string& line) {
  ChartErrors().ErrList()->addItem(Platform::Text::FromCp1252(line));
}

bool ShowChartErrorsIfAny() {
  FrmChartErrors& form = ChartErrors();
  if (form.ErrList()->count() == 0) return false;
  Platform::GetPrompter().ShowModal(&form, "FrmChartErrors");
  return true;
}

}  // namespace Common
