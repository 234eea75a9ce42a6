/*
 * Builds the modal dialog that runs one of three checks over one chart or over the whole list.
 * ShowValidate creates the form, fills the two option combos, then the chart list, and shows it
 * through the prompter. OK leads to RunValidation, which picks the check by the combo's caption;
 * the check asks ChosenCharts for the chart numbers and goes through them one at a time. The
 * captions are therefore keys as well as display text: those set in InitValidateOptions must match
 * the strings compared in RunValidation and ChosenCharts.
 */
#include "velkar/chartdisplay/validate.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>
#include <vector>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/checks.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/picture_box.h"

namespace Validate {

namespace {

void Message(const std::string& text, int icon) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | icon, Globals::S().ProgramTitle);
}

std::string TrimRight(const std::string& s) { return ChartFields::Trim(s); }

// The chart numbers the option works on: every row, or the selected one.
// False (after telling the user) for a single chart with none selected.
bool ChosenCharts(FrmValidate& form, std::vector<std::string>& numbers, bool& all) {
  Common::cListBox& list = form.ChartList();
  // The caption itself decides the mode, so an empty or changed caption falls through to the
  // single-chart branch.
  all = form.ComboActions()->currentText() == QStringLiteral("All Charts");
  numbers.clear();
  if (all) {
    // Rows count from 1. An empty list leaves numbers empty and still returns true, without a
    // message here.
    for (int row = 1; row <= list.Rows(); ++row) numbers.push_back(list.Item(1, row));
    return true;
  }
  const int row = list.Selected();
  // FillValidateChartList sets the selection to 0, so a single-chart check needs a row to be
  // picked first. The upper bound rejects a selection that points past the rows.
  if (row < 1 || row > list.Rows()) {
    Message("No chart selected", Platform::Mb::Exclamation);
    return false;
  }
  numbers.push_back(list.Item(1, row));
  return true;
}

}  // namespace

FrmValidate::FrmValidate(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmValidate"));
  setWindowTitle(QStringLiteral("Chart Validation"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(7440, 4680);

  m_picture = new Common::PictureBox(this);
  m_picture->setObjectName(QStringLiteral("PicValidate"));
  m_picture->setGeometry(Twips(120, 120, 7200, 3480));
  m_scroll = new QScrollBar(this);
  m_scroll->setObjectName(QStringLiteral("VScroll1"));
  m_list.AddColumn("Number", 90);
  m_list.AddColumn("Title", 370);
  m_list.RowLines(true);
  m_list.ColumnLines(true);
  Common::AttachListBox(m_list, m_picture, m_scroll);
  m_scroll->setGeometry(m_picture->width() - 18, 2, 16, m_picture->height() - 4);

  auto* validateLabel = new QLabel(QStringLiteral("Validation Options"), this);
  validateLabel->setGeometry(Twips(120, 3720, 2100, 270));
  m_validate = new QComboBox(this);
  m_validate->setObjectName(QStringLiteral("ComboValidate"));
  m_validate->setGeometry(Twips(120, 4000, 2100, 330));
  auto* actionsLabel = new QLabel(QStringLiteral("Chart Options"), this);
  actionsLabel->setGeometry(Twips(2340, 3720, 1800, 270));
  m_actions = new QComboBox(this);
  m_actions->setObjectName(QStringLiteral("ComboActions"));
  m_actions->setGeometry(Twips(2340, 4000, 1800, 330));

  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("ComOK"));
  m_ok->setGeometry(Twips(6120, 4000, 1200, 375));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, [this] {
    Platform::ErrorTail("RunValidation", [this] { RunValidation(*this); });
  });
  m_licenceData = new QPushButton(QStringLiteral("CD Licence Data"), this);
  m_licenceData->setObjectName(QStringLiteral("ComLicenceData"));
  m_licenceData->setGeometry(Twips(4260, 4000, 1740, 375));
  // In a dialog an auto-default button takes over Enter when it has the focus; switching that off
  // keeps Enter on OK.
  m_licenceData->setAutoDefault(false);
  connect(m_licenceData, &QPushButton::clicked, this,
          [] { Platform::ErrorTail("ComLicenceData_Click", [] { ChartLibraryServices::ShowCDChartData(); }); });
  StandardLoad();
}

void InitValidateOptions(FrmValidate& form) {
  form.ComboValidate()->clear();
  form.ComboValidate()->addItems(
      {QStringLiteral("QuickCheck"), QStringLiteral("Checksums"), QStringLiteral("State of Correction")});
  form.ComboValidate()->setCurrentIndex(0);
  form.ComboActions()->clear();
  form.ComboActions()->addItems({QStringLiteral("Single Chart"), QStringLiteral("All Charts")});
  form.ComboActions()->setCurrentIndex(0);
}

// Rebuilds the list from the catalogue. The old rows and the selection go first, so when the
// catalogue check fails the list is left empty.
void FillValidateChartList(FrmValidate& form) {
  Common::cListBox& list = form.ChartList();
  list.ClearRows();
  list.Selected(0);
  if (!ChartCat::CheckChartCatFiles()) return;
  std::vector<ChartListRecord> catalogue;
  ChartCat::GetChartCatChartManInfo(1, catalogue);
  int row = 0;
  // Records start at element 1; element 0 is passed over.
  for (size_t i = 1; i < catalogue.size(); ++i) {
    const std::string header = Checks::ChartHeaderFile(catalogue[i].chartNumber);
    // The error_code overload does not throw, so a path that cannot be examined counts as a chart
    // that is not installed.
    std::error_code ec;
    if (header.empty() || !std::filesystem::is_regular_file(header, ec)) continue;
    // The row number advances only for charts that are kept, so the rows have no gaps: if only
    // catalogue entries 1 and 3 have a header file, they become rows 1 and 2.
    ++row;
    list.Item(1, row, catalogue[i].chartNumber);
    list.Item(2, row, catalogue[i].title);
  }
  if (list.Rows() > 0) list.Draw();
}

// A caption that matches none of the three strings runs nothing and gives no message.
void RunValidation(FrmValidate& form) {
  const QString option = form.ComboValidate()->currentText();
  if (option == QStringLiteral("QuickCheck"))
    ValidateQuickCheck(form);
  else if (option == QStringLiteral("Checksums"))
    ValidateChecksums(form);
  else if (option == QStringLiteral("State of Correction"))
    ValidateStateOfCorrection(form);
}

void ValidateQuickCheck(FrmValidate& form) {
  std::vector<std::string> numbers;
  bool all = false;
  if (!ChosenCharts(form, numbers, all)) return;
  for (const std::string& n : numbers) Checks::QuickCheckChartReport(n);
}

void ValidateStateOfCorrection(FrmValidate& form) {
  std::vector<std::string> numbers;
  bool all = false;
  if (!ChosenCharts(form, numbers, all)) return;
  // There is one message box for each chart, so "All Charts" over 40 rows shows 40 boxes in turn.
  for (const std::string& n : numbers)
    Message(ChartLibraryServices::GetCorrectionState(n), Platform::Mb::Information);
}

// Invalid charts are reported one by one in both modes, and the loop goes on after a failure so
// that each bad chart is named. A valid chart gets its own message only in single mode; with "All
// Charts" one closing message stands for them, and a single failure suppresses it.
void ValidateChecksums(FrmValidate& form) {
  std::vector<std::string> numbers;
  bool all = false;
  if (!ChosenCharts(form, numbers, all)) return;
  bool allValid = true;
  for (const std::string& n : numbers) {
    if (!Checks::CheckChartChecksums(n)) {
      allValid = false;
      Message("Chart " + TrimRight(n) + " data is invalid.\r\nReload from chart CD.", Platform::Mb::Exclamation);
    } else if (!all) {
      Message("Chart " + TrimRight(n) + " data is valid.", Platform::Mb::Information);
    }
  }
  if (all && allValid) Message("All installed charts have valid data.", Platform::Mb::Exclamation);
}

void ShowValidate() {
  FrmValidate form;
  InitValidateOptions(form);
  FillValidateChartList(form);
  Platform::GetPrompter().ShowModal(&form, "FrmValidate");
}

}  // namespace Validate
