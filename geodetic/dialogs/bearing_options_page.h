// CProgramOptionsBearingPP ("Distance / Bearing"): the property page on
// which the user chooses how ranges and bearings are shown. Every click is
// written to the host program's settings at once; the page keeps nothing
// of its own. With a stored decimals value the unit can't show, no decimals
// radio is checked and nothing is written until the user clicks.
#pragma once

#include <QRadioButton>

#include "outside/controls/preference_pages.h"

// The five settings and their readers and writers ("Range Mode" and
// "Heading Format" sections).
int ReadRangeMode();                 // 0 metres, 1 km, 2 nautical miles, 3 statute miles
void WriteRangeMode(int mode);
int ReadRangeDecimalPlaces();        // 0-2 with metres, 2-4 otherwise
void WriteRangeDecimalPlaces(int decimals);
bool ReadRangeGreatCircle();
void WriteRangeGreatCircle(bool greatCircle);
int ReadHeadingType();               // 0 true, 1 magnetic
void WriteHeadingType(int type);
int ReadHeadingDecimalPlaces();      // 0 or 1
void WriteHeadingDecimalPlaces(int decimals);

class CProgramOptionsBearingPP : public CPropertyPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29045;
  explicit CProgramOptionsBearingPP(QWidget* parent = nullptr);

  void OnInitDialog();

  void OnDistanceNauticalMilesRadio() { DistanceUnit(2); }
  void OnDistanceStatuteMilesRadio() { DistanceUnit(3); }
  void OnDistanceKilometresRadio() { DistanceUnit(1); }
  void OnDistanceMetresRadio() { DistanceUnit(0); }
  void OnRange2dpRadio() { RangeDecimals(0); }
  void OnRange3dpRadio() { RangeDecimals(1); }
  void OnRange4dpRadio() { RangeDecimals(2); }
  void OnRangeGreatCircleRadio();
  void OnRangeRhumblineRadio();
  void OnBearingTrueRadio();
  void OnBearingMagneticRadio();
  void OnBearingNoDpRadio();
  void OnBearing1dpRadio();

  void ToggleDistanceOptions();
  void ToggleRangeDecimalPlaces();
  void ToggleBearingOptions();
  void ToggleBearingDecimalPlaces();

  // The radio of a control id (null for another id).
  QRadioButton* Radio(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void DistanceUnit(int unit);
  void RangeDecimals(int choice);
  QRadioButton* Make(int id, const char* caption, int x, int y, void (CProgramOptionsBearingPP::*handler)());

  bool m_initialised = false;
};
