// The tidal stream window "Tidal Stream Info": a date and a time with their
// spin buttons; OK draws the stream arrows for that moment over the chart,
// and the window stays open, without blocking the chart, for further times.
// Closing it takes the arrows away.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

class FrmTideStream : public QDialog {
  Q_OBJECT

 public:
  // Shows the one window (made on the first call, over the main window)
  // with the present date and time.
  static void Open();
  // The open window, or nullptr.
  static FrmTideStream* Shown();

  QLineEdit* txt_Date = nullptr;
  QLineEdit* txt_Time = nullptr;
  // The two halves of each spin button: a day (an hour) forward and back.
  QToolButton* DateSpinUp = nullptr;
  QToolButton* DateSpinDown = nullptr;
  QToolButton* TimeSpinUp = nullptr;
  QToolButton* TimeSpinDown = nullptr;
  QPushButton* ComOK = nullptr;
  QPushButton* ComCancel = nullptr;

 public slots:
  // Cancel, Escape: the window closes.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit FrmTideStream(QWidget* parent);
  void Load();
};
