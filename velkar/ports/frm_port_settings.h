// The instrument settings dialogs of the Comm module: the GPS, AIS, ARPA and
// gyro port dialogs (one family, FrmPortSettings) and the autopilot sentence
// dialog. Each Show procedure fills its dialog from CommSettings, shows it
// modally and, when it is confirmed with "OK", copies every control back and
// writes every setting of the dialog to the store.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/ports/comm.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Comm {

// What the dialogs need of the own vessel: the kind of the active waypoint
// (0 none). Filled by the main program at start; until then no waypoint is
// active.
struct DialogHooks {
  std::function<int16_t()> GetActiveWaypointKind;
};
DialogHooks& DH();
void ResetDialogHooks();

enum class PortDialogKind { Gps, Ais, Arpa, Gyro };

class FrmPortSettings : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmPortSettings(PortDialogKind kind, QWidget* parent = nullptr);
  ~FrmPortSettings() override;

  PortDialogKind Kind() const { return m_kind; }
  // Sets every control from the settings.
  void Fill(const CommSettings& settings);
  // Copies every control back into the settings (fields whose box does not
  // hold a number keep their value).
  void CopyBack(CommSettings& settings) const;
  // Writes every setting of the dialog, changed or not.
  void WriteSettings(const CommSettings& settings) const;

  QLineEdit* PortBox() const { return m_port; }
  QComboBox* BaudBox() const { return m_baud; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // One control tied to one field of CommSettings and its setting.
  struct Binding;
  void Build();
  void OnOK();
  void OnTestPort();
  void UpdateEnabling();
  // The whole number a numeric box gives, or a message naming the field when
  // it lies outside what the field holds; nullopt text for a box without a number.
  bool CheckNumbers();

  PortDialogKind m_kind;
  std::vector<Binding> m_bindings;
  QLineEdit* m_port = nullptr;
  QComboBox* m_baud = nullptr;
  QPushButton* m_test = nullptr;
};

// The dialog of a kind, loaded at its first use and kept (hidden) afterwards.
FrmPortSettings& PortDialog(PortDialogKind kind);
// Unloads the kept dialogs (at shutdown, and between tests).
void UnloadPortDialogs();

void ShowGPSSettings();
void ShowAISSettings();
void ShowARPASettings();
void ShowGyroSettings();
void ShowAutopilotSettings();

// Without a serial port: disables the GPS dialog's receiver choices and
// time-out and the gyro dialog's sources, for as long as the dialogs are kept.
void DisableGPSControls();

// Lets the port opening of GPS mode open the AIS, ARPA and gyro dialogs.
void InstallDialogHooks();

class FrmCommAutopilot : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmCommAutopilot(QWidget* parent = nullptr);
  // Ticks the boxes and selects the option of a bit set.
  void Fill(int32_t bits);
  // The bit set of the ticked boxes and the selected option.
  int32_t Bits() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  struct Bit {
    int32_t value;
    QAbstractButton* button;
  };
  std::vector<Bit> m_boxes;
  QAbstractButton* m_apa = nullptr;
  QAbstractButton* m_apb = nullptr;
  QAbstractButton* m_none = nullptr;
};

}  // namespace Comm
