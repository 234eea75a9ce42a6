// CSelectDatum ("Select Datum"): chooses the type, direction and datum of
// the caller's CDatum in place and shows its seven parameters and both
// spheroids. CWGS84Setup ("WGS84 Setup"): chooses a datum from WGS 84 or
// GRS80 with the target projection and shows the resulting to-spheroid.
// The combos write each choice at once; only OK keeps them: Cancel, Escape
// and the close box put the datum, its spheroids and its to-projection
// back as they were when the dialog opened.
#pragma once

#include <QDialog>
#include <QLabel>

#include <functional>

#include "common/controls/display_statics.h"
#include "common/controls/my_button.h"
#include "geodetic/datum.h"
#include "geodetic/dialogs/selection_combos.h"

// Runs a datum dialog modally through the prompter (`init` sets it up):
// IDOK, or IDCANCEL after the datum's choice, its to-spheroid and its
// to-projection were put back as they were before.
int RunDatumDialog(QDialog* dialog, CDatum* datum, const char* name, const std::function<void()>& init);

class CSelectDatum : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29043;
  explicit CSelectDatum(QWidget* parent = nullptr);
  ~CSelectDatum() override;

  void SetDatum(CDatum* datum) { m_datum = datum; }
  // Runs the dialog through the prompter: IDOK (1) or IDCANCEL (2).
  int DoModal();

  void OnSelchangeDatumType();
  void OnSelchangeDatumDirection();
  void OnSelchangeDatum();
  void OnSelchangeSpheroid();

 private:
  void OnInitDialog();
  void DisplayDatum();

  CDatum* m_datum = nullptr;
  CDatumTypeCombo* m_type;
  CDatumDirectionCombo* m_direction;
  CDatumCombo* m_datumCombo;
  CSpheroidCombo* m_spheroid;
  CRealStatic* m_dx;
  CRealStatic* m_dy;
  CRealStatic* m_dz;
  CRealStatic* m_rx;
  CRealStatic* m_ry;
  CRealStatic* m_rz;
  CRealStatic* m_scale;
  QLabel* m_method;
  QLabel* m_authority;
  QLabel* m_fromName;
  QLabel* m_fromCountry;
  QLabel* m_toName;
  QLabel* m_toCountry;
  CDistanceStatic* m_fromA;
  CDistanceStatic* m_fromB;
  CDistanceStatic* m_toA;
  CDistanceStatic* m_toB;
  CUnitsStatic* m_units[4];
  CRealStatic* m_fromShape[3];
  CRealStatic* m_toShape[3];
  CIconButton* m_ok;
};

class CWGS84Setup : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29042;
  explicit CWGS84Setup(QWidget* parent = nullptr);
  ~CWGS84Setup() override;

  void SetDatum(CDatum* datum) { m_datum = datum; }
  int DoModal();

  void OnSelchangeDatumType();
  void OnSelchangeDatum();
  void OnSelchangeSpheroid();
  void OnSelchangeToProjectionType();
  void OnSelchangeToProjection();

 private:
  void OnInitDialog();
  void DisplaySpheroid();
  void ShowDatumOrSpheroid();

  CDatum* m_datum = nullptr;
  CDatumTypeCombo* m_type;
  CDatumCombo* m_datumCombo;
  CSpheroidCombo* m_spheroid;
  QLabel* m_toSpheroid;
  CProjectionTypeCombo* m_projectionType;
  CProjectionCombo* m_projection;
  CProjectionMethodCombo* m_method;
  CIconButton* m_cancel;
  CIconButton* m_ok;
};

// The to-spheroid takes the from-spheroid's names, a and 1/f (datum type 0,
// where both sides are one spheroid).
void CopyFromSpheroidToTarget(CDatum* datum);
// The datum's spheroids: for type 0 the from-spheroid list in place of the
// from-spheroid's name and country, for the others the reverse; both
// spheroids' names and countries.
void ShowDatumSpheroids(CDatum* datum, CSpheroidCombo* fromList, QLabel* fromName, QLabel* fromCountry,
                        QLabel* toName, QLabel* toCountry);
