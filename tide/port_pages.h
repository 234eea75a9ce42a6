// A standard port's published data in property pages: its details, its
// harmonic constants, the seasonal changes and shallow-water corrections it
// uses, and the page on which the user picks the engine's current port.
// Every value is read-only; the pages point into the engine's records and
// copy nothing. ViewTidalPort and SelectTidalPort build and run the sheets.
// The L.A.T. correction and co-tidal pages are for hosts; neither sheet
// holds them.
#pragma once

#include <cstdint>
#include <string>

#include "common/clock_functions.h"
#include "common/controls/real_edit.h"
#include "common/controls/time_edit.h"
#include "outside/controls/preference_pages.h"
#include "tide/tide_api.h"

class CAngleEdit;
class CClockEdit;
class CIntegerEdit;
class CNP159;
class CPortNameComboBoxEx;
class CPortNumberComboBoxEx;
class CTidalPort;
class QCheckBox;
class QLineEdit;
struct MonthlyTable;

// The port's details and the sheet title, "%s %s" of number and name, then
// its constants, the seasonal blocks it uses and, when it uses them, the
// shallow-water corrections. Modal.
TIDE_API void ViewTidalPort(CTidalPort* port, QWidget* parent = nullptr);
// "Selet Port": the one page on which the engine's current port is chosen;
// a choice takes effect at once, whichever button closes the sheet.
TIDE_API void SelectTidalPort(CNP159* engine, QWidget* parent = nullptr);

// A zone in a time field: UT minus the zone time as "hh:mm", with the minus
// sign of a zone east of UT that the time field alone cannot show.
class TIDE_API CZoneEdit : public CTimeEdit {
  Q_OBJECT

 public:
  explicit CZoneEdit(QWidget* parent = nullptr);
  void SetZone(double zoneOffset);
};

// A number field that may show a mark in place of its number ("v": the
// value changes month by month, "w": corrected for shallow water).
class TIDE_API CMarkedRealEdit : public CRealEdit {
  Q_OBJECT

 public:
  explicit CMarkedRealEdit(QWidget* parent = nullptr) : CRealEdit(parent) {}
  void SetMark(const std::string& mark);
  void SetNumber(double value);
  bool Marked() const { return m_marked; }

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool m_marked = false;
};

// The pages' common part: values loaded at initialisation and again each
// time the page is shown (OnSetActive).
class TIDE_API CTidePage : public CPropertyPage {
  Q_OBJECT

 public:
  CTidePage(int dialogId, const std::string& caption, QWidget* parent);
  int DialogId() const { return m_dialogId; }
  virtual void OnInitDialog() { OnSetActive(); }
  virtual void OnSetActive() {}
  // The read-only field of a control id; null for another id.
  QLineEdit* Field(int id) const;

 protected:
  void showEvent(QShowEvent* e) override;
  // A read-only field of the page, drawn on pale yellow.
  template <class Edit>
  Edit* AddField(int id, Edit* edit);

 private:
  int m_dialogId;
};

class TIDE_API CTidePortPP : public CTidePage {
  Q_OBJECT

 public:
  explicit CTidePortPP(QWidget* parent = nullptr);
  void SetPort(const CTidalPort* port) { m_pPort = port; }
  void OnSetActive() override;

 private:
  const CTidalPort* m_pPort = nullptr;
  QLineEdit* m_name;
  QLineEdit* m_number;
  QLineEdit* m_country;
  CAngleEdit* m_latitude;
  CAngleEdit* m_longitude;
  CZoneEdit* m_zone;
};

class TIDE_API CPortConstantsPP : public CTidePage {
  Q_OBJECT

 public:
  explicit CPortConstantsPP(QWidget* parent = nullptr);
  void SetPort(const CTidalPort* port) { m_pPort = port; }
  void OnSetActive() override;
  CMarkedRealEdit* Edit(int id) const;

 private:
  const CTidalPort* m_pPort = nullptr;
};

class TIDE_API CSeasonalChangesPP : public CTidePage {
  Q_OBJECT

 public:
  explicit CSeasonalChangesPP(QWidget* parent = nullptr);
  // The block and its title (the tab's caption).
  void SetData(const MonthlyTable* block, const std::string& title);
  void OnSetActive() override;

 private:
  const MonthlyTable* m_pBlock = nullptr;
  CRealEdit* m_values[13];
  QCheckBox* m_use;
};

class TIDE_API CShallowWaterCorrectionsPP : public CTidePage {
  Q_OBJECT

 public:
  explicit CShallowWaterCorrectionsPP(QWidget* parent = nullptr);
  void SetPort(const CTidalPort* port) { m_pPort = port; }
  void OnSetActive() override;

 private:
  const CTidalPort* m_pPort = nullptr;
  CIntegerEdit* m_springsLag;
  CRealEdit* m_average;
  CRealEdit* m_atSprings;
  CRealEdit* m_days[7];
  QCheckBox* m_use;
};

class TIDE_API CSelectPortPP : public CTidePage {
  Q_OBJECT

 public:
  explicit CSelectPortPP(QWidget* parent = nullptr);
  void SetData(CNP159* engine) { m_pNP159 = engine; }
  void OnSetActive() override;
  // A port chosen in either combo becomes current at once.
  void OnSelchangePort(int index);
  CPortNumberComboBoxEx* NumberCombo() const { return m_numbers; }
  CPortNameComboBoxEx* NameCombo() const { return m_names; }

 private:
  CNP159* m_pNP159 = nullptr;
  bool m_updating = false;
  CPortNumberComboBoxEx* m_numbers;
  CPortNameComboBoxEx* m_names;
  CAngleEdit* m_latitude;
  CAngleEdit* m_longitude;
  CZoneEdit* m_zone;
};

class TIDE_API CLatCorrectionPP : public CTidePage {
  Q_OBJECT

 public:
  explicit CLatCorrectionPP(QWidget* parent = nullptr);
  void SetData(const double* correction) { m_pCorrection = correction; }
  void OnSetActive() override;

 private:
  const double* m_pCorrection = nullptr;
  CRealEdit* m_value;
};

// A port's co-tidal and co-range figures: mean high and low water intervals
// (seconds of the day) and the mean spring and neap ranges (metres), each
// pair used by its flag.
struct CoTidalDef {
  uint8_t useHighWater = 0;
  double mhwi = 0;
  double msr = 0;
  uint8_t useLowWater = 0;
  double mlwi = 0;
  double mnr = 0;
};

class TIDE_API CCoTidalPP : public CTidePage {
  Q_OBJECT

 public:
  explicit CCoTidalPP(QWidget* parent = nullptr);
  void SetData(CoTidalDef* record) { m_pRecord = record; }
  void OnInitDialog() override;
  // Leaving the page stores both times and an edited range.
  void OnKillActive();
  bool OnApply() override;
  void OnUseHighWater();
  void OnUseLowWater();

  CClockEdit* HighWaterPicker() const { return m_mhwi; }
  CClockEdit* LowWaterPicker() const { return m_mlwi; }
  CRealEdit* SpringRangeEdit() const { return m_msr; }
  CRealEdit* NeapRangeEdit() const { return m_mnr; }
  QCheckBox* UseHighWater() const { return m_use1; }
  QCheckBox* UseLowWater() const { return m_use2; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void EnableControls();
  void StoreTime(int id);
  void StoreRanges();

  CoTidalDef* m_pRecord = nullptr;
  ClockRecord m_highWater;
  ClockRecord m_lowWater;
  bool m_msrEdited = false;
  bool m_mnrEdited = false;
  CClockEdit* m_mhwi;
  CClockEdit* m_mlwi;
  CRealEdit* m_msr;
  CRealEdit* m_mnr;
  QCheckBox* m_use1;
  QCheckBox* m_use2;
};
