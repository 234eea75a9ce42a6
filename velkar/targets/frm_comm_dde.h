// "DDE Communications Setup": the DDE feed's options dialog (target labels,
// parse errors, predictors and their minutes, the active target and the
// update interval). OK sets the tag "OK" and hides it; Cancel sets it empty.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/targets/dde_feed.h"

namespace Targets {

class FrmCommDDE : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmCommDDE(QWidget* parent = nullptr);

  void Load(const DdeOptionTexts& texts);
  DdeOptionTexts Texts() const;

  QCheckBox* ChkDDELabels() const { return m_labels; }
  QCheckBox* ChkParseErrors() const { return m_parseErrors; }
  QCheckBox* ChkPredictors() const { return m_predictors; }
  QLineEdit* TxtPTime() const { return m_pTime; }
  QLineEdit* TxtActiveTarget() const { return m_activeTarget; }
  QLineEdit* TxtInterval() const { return m_interval; }
  QPushButton* CmdOK() const { return m_ok; }
  QPushButton* CmdCancel() const { return m_cancel; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCheckBox* m_labels;
  QCheckBox* m_parseErrors;
  QCheckBox* m_predictors;
  QLineEdit* m_pTime;
  QLineEdit* m_activeTarget;
  QLineEdit* m_interval;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};

}  // namespace Targets
