// The two windows over one tidal diamond: its printed table (direction and
// spring and neap rates from six hours before to six hours after high water
// at its reference port), and the set and drift of its stream at a date and
// time the user picks. Both show rates in knots or metres per second, a
// choice kept in the settings and switched by the speed preference button.
// For the hosting windows; the library opens neither itself.
#pragma once

#include <QDialog>

#include <string>

#include "tide/engine/tidal_diamond.h"
#include "tide/tide_api.h"

class CAngleStatic;
class CDayCombo;
class CMonthCombo;
class CMyListCtrl;
class CNP159;
class CNauticalSpeedPreference;
class QDateTimeEdit;
class QLabel;

namespace TidalStream {
// Settings: whether rates are shown in knots (1, the default) or in m/s.
TIDE_API extern const char* const SectionTxt;
TIDE_API extern const char* const InKnotsTxt;
inline constexpr double kKnotsPerMetreSecond = 1.9438444924406046;
TIDE_API bool ReadInKnots();
TIDE_API void WriteInKnots(bool inKnots);
// A rate in metres per second as shown: knots "%03.1lf" or m/s "%04.2lf".
TIDE_API std::string RateText(double metresPerSecond, bool inKnots);
}  // namespace TidalStream

class TIDE_API CTidalDiamondDisplay : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 19013;
  explicit CTidalDiamondDisplay(QWidget* parent = nullptr);
  ~CTidalDiamondDisplay() override;
  void SetTidalDiamond(TidalDiamondDef* def) { m_pDef = def; }
  void OnInitDialog();
  // Through the prompter (form "CTidalDiamondDisplay").
  int DoModal();
  void Display();
  // The speed button was clicked: its check is the new unit, kept at once.
  void OnSpeedPreference();

  CMyListCtrl* List() const { return m_list; }
  QLabel* RateHeader() const { return m_rateHeader; }
  QLabel* Title() const { return m_title; }
  QLabel* LatitudeText() const { return m_latitude; }
  QLabel* LongitudeText() const { return m_longitude; }
  CNauticalSpeedPreference* SpeedButton() const { return m_speed; }
  bool InKnots() const { return m_InKnots; }

 private:
  TidalDiamondDef* m_pDef = nullptr;
  bool m_InKnots;
  CMyListCtrl* m_list;
  QLabel* m_rateHeader;
  QLabel* m_title;
  QLabel* m_latitude;
  QLabel* m_longitude;
  CNauticalSpeedPreference* m_speed;
};

class TIDE_API CSetAndDriftDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 19008;
  explicit CSetAndDriftDlg(QWidget* parent = nullptr);
  ~CSetAndDriftDlg() override;
  // The diamond `index` of `diamond`, whose stream is computed from the
  // engine's predictions for its reference port. The dialog works on a copy.
  void SetTidalDiamond(CTidalDiamond* diamond, int index, CNP159* engine);
  void OnInitDialog();
  int DoModal();

  void OnSelchangeDayNumberCombo();
  void OnSelchangeMonthComboBox();
  void OnDatetimechangeTime();
  void OnNauticalSpeedPreference();

  // The instant shown, on the shared seconds scale (local time).
  double Instant() const { return m_Time; }
  void SetInstant(double seconds) { m_Time = seconds; }
  const TidalDiamondDef& Diamond() const { return m_Def; }
  bool InKnots() const { return m_InKnots; }
  CDayCombo* DayCombo() const { return m_day; }
  CMonthCombo* MonthCombo() const { return m_month; }
  QDateTimeEdit* TimePicker() const { return m_timePicker; }
  QLabel* YearText() const { return m_year; }
  CAngleStatic* SetText() const { return m_set; }
  QLabel* DriftText() const { return m_drift; }
  QLabel* DriftUnit() const { return m_driftUnit; }
  CNauticalSpeedPreference* SpeedButton() const { return m_speed; }

 private:
  void Display();
  void UpdateDate();
  // The instant again from a date and the seconds of its day.
  void Rebuild(int day, int month, int year, double secondsOfDay);

  TidalDiamondDef m_Def;
  CTidalDiamond* m_pDiamond = nullptr;
  CNP159* m_pNP159 = nullptr;
  double m_Time;
  bool m_InKnots;
  bool m_updating = false;  // UpdateDate sets the controls: their signals are not the user's
  CDayCombo* m_day;
  CMonthCombo* m_month;
  QDateTimeEdit* m_timePicker;
  QLabel* m_year;
  CAngleStatic* m_set;
  QLabel* m_drift;
  QLabel* m_driftUnit;
  CNauticalSpeedPreference* m_speed;
};
