// The Validate module: the Validation dialog runs the chart checks (quick
// check, the engine's integrity check, state of correction) over the chart
// selected in its list or over every installed chart.
#pragma once

#include <QComboBox>
#include <string>

#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/dialog_form.h"

class QPushButton;
class QScrollBar;

namespace Common {
class PictureBox;
}

namespace Validate {

class FrmValidate : public Common::DialogForm {
 public:
  explicit FrmValidate(QWidget* parent = nullptr);

  QComboBox* ComboValidate() const { return m_validate; }
  QComboBox* ComboActions() const { return m_actions; }
  Common::PictureBox* PicValidate() const { return m_picture; }
  QScrollBar* VScroll1() const { return m_scroll; }
  QPushButton* ComOK() const { return m_ok; }
  QPushButton* ComLicenceData() const { return m_licenceData; }
  // One row per installed chart: the number in column 1, the title in 2.
  Common::cListBox& ChartList() { return m_list; }

 private:
  QComboBox* m_validate;
  QComboBox* m_actions;
  Common::PictureBox* m_picture;
  QScrollBar* m_scroll;
  QPushButton* m_ok;
  QPushButton* m_licenceData;
  Common::cListBox m_list;
};

// The two option lists, the first entry of each selected.
void InitValidateOptions(FrmValidate& form);
// The installed charts of the chart folder: every catalogue chart whose
// header file is there, in catalogue order.
void FillValidateChartList(FrmValidate& form);
// OK: runs the chosen option on the chosen charts; the dialog stays open.
void RunValidation(FrmValidate& form);
void ValidateQuickCheck(FrmValidate& form);
void ValidateChecksums(FrmValidate& form);
void ValidateStateOfCorrection(FrmValidate& form);

// Fills and shows the Validation dialog modally.
void ShowValidate();

}  // namespace Validate
