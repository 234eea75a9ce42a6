// The picker for the chart CD and update CD drives. OK hides the form;
// Cancel, Escape and the close box set the Tag "Cancel".
#pragma once

#include "velkar/foundation/ui/dialog_form.h"

class QPushButton;

namespace Common {

class DriveListBox;

class FrmCDPaths : public DialogForm {
  Q_OBJECT

 public:
  explicit FrmCDPaths(QWidget* parent = nullptr);
  DriveListBox* ChartCDDrive() const { return m_chart; }
  DriveListBox* UpdateCDDrive() const { return m_update; }
  QPushButton* ComCancel() const { return m_cancel; }
  QPushButton* ComOK() const { return m_ok; }

 private:
  DriveListBox* m_chart;
  DriveListBox* m_update;
  QPushButton* m_cancel;
  QPushButton* m_ok;
};

}  // namespace Common
