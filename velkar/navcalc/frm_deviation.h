// The deviation dialog: one magnetic heading at a time with its deviation.
// The form only shows and forwards; the table lives in the Deviation module.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QSpinBox;
class QPushButton;
class QCloseEvent;

class FrmDeviation : public QDialog {
  Q_OBJECT

 public:
  explicit FrmDeviation(QWidget* parent = nullptr);

  // Shows heading 0 and its deviation from the work copy.
  void Load();
  const std::string& Tag() const { return m_tag; }
  int HeadingIndex() const { return m_index; }

  // The controls, by the names the program knows them by.
  QLineEdit* TxtHeading = nullptr;
  QLineEdit* TxtCorrection = nullptr;
  QSpinBox* SpinButton1 = nullptr;
  QPushButton* ComOK = nullptr;
  QPushButton* ComCancel = nullptr;

  // One step of the spin button: down wraps 0 to 35, up 35 to 0.
  void SpinDown();
  void SpinUp();
  // Takes the typed deviation into the work copy, as leaving the box does:
  // a text that is no number is ignored; a value beyond 90 degrees either
  // way is refused with a message and the box shows the entry again. False
  // when refused.
  bool TakeCorrection();
  // Cancel, Escape and the close box: closes without taking what the box holds.
  void reject() override;

 protected:
  // The close box and the system menu: as Cancel.
  void closeEvent(QCloseEvent* event) override;
  // Enter in the deviation box takes the value first; a refused value keeps
  // the dialog open rather than pressing OK.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowIndex(int index);
  void StepTo(int index);

  std::string m_tag;
  int m_index = 0;
  bool m_showing = false;
  bool m_typed = false;  // the box holds text not yet taken
};
