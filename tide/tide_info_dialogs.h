// The small windows over what the tide engine has computed for its year:
// the high and low waters of the current port on one date (modeless), the
// year's moon phases, the daily tidal angles and factors of M2, S2, K1 and
// O1 a month at a time, and the vessel's clearance figures.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "common/clock_functions.h"
#include "tide/engine/np159_records.h"
#include "tide/tide_api.h"

class CNP159;
class CClearance;
class CClockEdit;
class CMyListCtrl;
class CRealEdit;
class QCheckBox;
class QLabel;

class TIDE_API CHighLowWaterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CHighLowWaterDlg(QWidget* parent = nullptr);
  // Makes the window over the engine and leaves it hidden.
  bool Create(QWidget* owner, CNP159* engine);
  // The current port's high and low waters on the picker's date.
  void Display();
  void OnToday();
  CMyListCtrl* List() const { return m_list; }
  ClockRecord m_Clock;  // the date shown

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnInitDialog();

  CNP159* m_pNP159 = nullptr;
  QWidget* m_owner = nullptr;
  CClockEdit* m_date;
  CMyListCtrl* m_list;
};

class TIDE_API CMoonPhaseSequenceDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CMoonPhaseSequenceDlg(QWidget* parent = nullptr);
  void SetData(const std::vector<MoonPhaseDef>* phases, const int* year) {
    m_phases = phases;
    m_year = year;
  }
  void OnInitDialog();
  // Through the prompter (form "CMoonPhaseSequenceDlg").
  int DoModal();
  CMyListCtrl* List() const { return m_list; }
  // "dd Mmm yyyy    hh:mm" of one phase.
  static std::string PhaseText(const MoonPhaseDef::Phase& phase);

 private:
  const std::vector<MoonPhaseDef>* m_phases = nullptr;
  const int* m_year = nullptr;
  CMyListCtrl* m_list;
};

class TIDE_API CTidalAnglesFactorsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTidalAnglesFactorsDlg(QWidget* parent = nullptr);
  void SetData(const std::vector<TidalFactorDef>* factors, const int* year) {
    m_factors = factors;
    m_year = year;
  }
  void OnInitDialog();
  int DoModal();
  void Display();
  void OnReverse();
  void OnForward();
  void OnColumnclick();
  // A key pressed in the list: true when the key was handled here.
  bool OnKeydownDisplay(int key);
  int Month() const { return m_month; }
  CMyListCtrl* List() const { return m_list; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectRow(int row);

  const std::vector<TidalFactorDef>* m_factors = nullptr;
  const int* m_year = nullptr;
  int m_month = 1;
  CMyListCtrl* m_list;
};

class TIDE_API CClearanceDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CClearanceDlg(QWidget* parent = nullptr);
  void SetData(CClearance* clearance) { m_clearance = clearance; }
  void OnInitDialog();
  int DoModal();
  void OnOK();
  QCheckBox* ShowCheck() const { return m_show; }
  CRealEdit* DraughtEdit() const { return m_draught; }
  CRealEdit* DepthEdit() const { return m_depth; }
  CRealEdit* KeelEdit() const { return m_keel; }
  // The text of one of the dialog's string ids (the application's table, or
  // the dialog's own default when the table has none).
  static std::string Text(int id);

 private:
  CClearance* m_clearance = nullptr;
  QCheckBox* m_show;
  CRealEdit* m_draught;
  CRealEdit* m_depth;
  CRealEdit* m_keel;
  QLabel* m_draughtLabel;
  QLabel* m_depthLabel;
  QLabel* m_keelLabel;
};
