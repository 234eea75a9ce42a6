// The ChartPrintOptions module: before a chart printout the user chooses the
// overlays printed on it and the label mode, and accepts the printing
// notice. The choice is kept as one bit set in setting 12.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <cstdint>
#include <string>
#include <vector>

#include "velkar/foundation/ui/dialog_form.h"

class QPushButton;

namespace ChartPrintOptions {

// The bits of setting 12 (bits 0-1 hold the label mode, 0 to 2).
enum Bit : int32_t {
  LabelModeMask = 0x3,
  Waypoints = 0x20,
  Routes = 0x40,
  Boundaries = 0x80,
  VesselTrack = 0x100,
  Dividers = 0x200,
  AnchorAlarms = 0x400,
  Vessel = 0x800,
  ManOverboard = 0x1000,
  CoastData = 0x2000,
  SeafishData = 0x8000,
  VarnholtData = 0x10000,
  DDEObjects = 0x20000,
  Targets = 0x40000,  // ARPA targets or tracked vessels, by the active source
  RouteIcons = 0x80000,
  TervikData = 0x100000,
};

class FrmChartPrintOption : public Common::DialogForm {
 public:
  explicit FrmChartPrintOption(QWidget* parent = nullptr);

  QComboBox* LabelMode() const { return m_labelMode; }
  // A check box by its name ("Waypoints", "ARPATargets", ...); nullptr for none.
  QCheckBox* Box(const std::string& name) const;
  // Every check box with its bit, in the dialog's order.
  struct BoxBit {
    QCheckBox* box;
    int32_t bit;
  };
  const std::vector<BoxBit>& Boxes() const { return m_boxes; }
  QPushButton* Accept() const { return m_accept; }
  QPushButton* Decline() const { return m_decline; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void DoDecline();
  QComboBox* m_labelMode;
  std::vector<BoxBit> m_boxes;
  QPushButton* m_accept;
  QPushButton* m_decline;
};

// The options word as the dialog last left it in setting 12 (0 when the
// setting holds no 32-bit number).
int32_t GetChartPrintOptions();

// Shows the options from setting 12; true when the user accepted (the new
// options are then stored), false when declined (setting 12 stays).
bool ShowChartPrintOptions();

}  // namespace ChartPrintOptions
