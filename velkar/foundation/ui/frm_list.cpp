/*
 * Shows a list of texts and gives back the index of the chosen one. The answer rests on
 * m_cancelled before the list's current row: Cancel, Escape and the close box set the flag, and a
 * choice by the user clears it. These routes leave the Tag alone, unlike those set up by
 * AddCancelOk.
 */
#include "velkar/foundation/ui/frm_list.h"

#include <QCloseEvent>
#include <QFont>
#include <QListWidget>
#include <QPushButton>

#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/foundation/ui/win_help.h"

namespace Common {

FrmList::FrmList(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmList"));
  setWindowTitle(QStringLiteral("Select From List"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(5250, 2865);

  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("SelectionList"));
  m_list->setGeometry(Twips(60, 60, 5115, 2220));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(9.75);
  m_list->setFont(font);

  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("ComCancel"));
  m_cancel->setGeometry(Twips(2640, 2340, 1200, 375));
  m_cancel->setAutoDefault(false);
  m_select = new QPushButton(QStringLiteral("Select"), this);
  m_select->setObjectName(QStringLiteral("ComSelect"));
  m_select->setGeometry(Twips(3960, 2340, 1200, 375));
  m_select->setDefault(true);

  connect(m_select, &QPushButton::clicked, this, [this] {
    m_cancelled = false;
    hide();
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_cancelled = false;
    // Makes the double-clicked row the current one, since that is what ListIndex reports.
    m_list->setCurrentItem(item);
    hide();
  });
  // A list that gets the focus picks a current row by itself, also after the
  // form was cancelled and hidden; only the user's choice counts.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // Cancel sets the row to -1 while the form is still visible; the test for row >= 0 keeps that
    // from clearing the flag.
    if (row >= 0 && isVisible()) m_cancelled = false;
  });
  connect(m_cancel, &QPushButton::clicked, this, &FrmList::Cancel);
  StandardLoad();
}

int FrmList::ListIndex() const { return m_cancelled ? -1 : m_list->currentRow(); }

void FrmList::Fill(const std::vector<std::string>& entries) {
  // Reset so that a form cancelled earlier can be filled and shown again.
  m_cancelled = false;
  m_list->clear();
  for (const std::string& e : entries) m_list->addItem(Platform::Text::FromCp1252(e));
}

void FrmList::Cancel() {
  m_cancelled = true;
  m_list->setCurrentRow(-1);
  hide();
}

void FrmList::closeEvent(QCloseEvent* event) {
  event->ignore();
  Cancel();
}

void FrmList::reject() { Cancel(); }

int ShowFrmList(const std::string& caption, const std::vector<std::string>& entries,
                int helpContext) {
  // Answers before a form is built, so an empty list never appears on the screen.
  if (entries.empty()) return -1;
  FrmList form;
  form.setWindowTitle(Platform::Text::FromCp1252(caption));
  WINHELP::SetHelpContext(&form, helpContext);
  form.Fill(entries);
  // Must follow Fill, which clears the list. Accepting at once then returns 0.
  form.SelectionList()->setCurrentRow(0);
  Platform::GetPrompter().ShowModal(&form, "FrmList");
  return form.ListIndex();
}

}  // namespace Common
