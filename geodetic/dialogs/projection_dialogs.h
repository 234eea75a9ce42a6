// The dialogs that make and change user projection files: "Edit Projection"
// (Transverse Mercator, Cassini-Soldner, Azimuthal Equidistant,
// Stereographic, Polyconic), "Edit Lambert" and "Edit Mercator". Each edits
// a working projection on a working spheroid: a parameter goes into the
// projection when its edit loses the focus, and what the projection derives
// from it is shown at once. OK saves the file (asking for its title when
// the projection is new); Cancel leaves no trace. CLambertPP and
// CMercatorPP show a Lambert or Mercator projection read-only.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>

#include <string>

#include "common/controls/angle_edit.h"
#include "common/controls/display_statics.h"
#include "common/controls/real_edit.h"
#include "common/controls/text_edit.h"
#include "geodetic/dialogs/selection_combos.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "outside/controls/preference_pages.h"

#include <memory>

class CProjectionParameterDialog : public QDialog {
  Q_OBJECT

 public:
  ~CProjectionParameterDialog() override;

  // IDOK once the projection was saved in the folder under the file title.
  int DoModal();
  void accept() override;  // OK: names, title, save

  std::string m_FileTitle;  // empty for a new projection
  std::string m_Folder;
  const CProjection& Projection() const { return m_projection; }

 protected:
  enum Kind { kGeneral, kLambert, kMercator };
  CProjectionParameterDialog(QWidget* parent, Kind kind);
  // The type the dialog edits.
  virtual int EditType() const = 0;

 private:
  void OnInitDialog();
  void LambertLayout();
  void MercatorScaleRule();
  void OnSelchangeSpheroid();
  void OnUnitsPreference();
  void OnGeogPreference();

  Kind m_kind;
  CSpheroid m_spheroid;
  CProjection m_projection;
  CTextEdit* m_name;
  CTextEdit* m_country;
  QLabel* m_typeName;
  CProjectionMethodCombo* m_method;
  CSpheroidCombo* m_spheroidCombo;
  CAngleEdit* m_latitude = nullptr;  // not in the Lambert dialog
  CAngleEdit* m_longitude;
  CDistanceEdit* m_easting;
  CDistanceEdit* m_northing;
  CScaleFactorEdit* m_scale;
  CUnitsStatic* m_units;
  // The Lambert dialog's parallels and derived origin latitude.
  CAngleEdit* m_parallel1 = nullptr;
  CAngleEdit* m_parallel2 = nullptr;
  CAngleEdit* m_originLatitude = nullptr;
  QLabel* m_parallel2Label = nullptr;
  QLabel* m_originLabel = nullptr;
};

class CEditProjection : public CProjectionParameterDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29017;
  explicit CEditProjection(QWidget* parent = nullptr);
  int m_Type = 2;  // 2, 8, 9, 10 or 11

 protected:
  int EditType() const override { return m_Type; }
};

class CEditLambert : public CProjectionParameterDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29002;
  explicit CEditLambert(QWidget* parent = nullptr);

 protected:
  int EditType() const override { return PROJ_LAMBERT; }
};

class CEditMercator : public CProjectionParameterDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29003;
  explicit CEditMercator(QWidget* parent = nullptr);

 protected:
  int EditType() const override { return PROJ_MERCATOR; }
};

// The read-only Lambert and Mercator pages of the projection sheet: filled
// each time they become active.
class CLambertPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29032;
  CLambertPP();
  ~CLambertPP() override;
  bool OnSetActive() override;

  CProjection* m_pProjection = nullptr;

 private:
  QGroupBox* m_method;
  QLabel* m_name;
  CAngleStatic* m_parallel1;
  CAngleStatic* m_parallel2;
  CAngleStatic* m_originLatitude;
  QLabel* m_parallel2Label;
  QLabel* m_originLabel;
  CAngleStatic* m_longitude;
  std::unique_ptr<GeodeticDialogs::FalseOriginStatics> m_falseOrigin;
  QLabel* m_scale;
};

class CMercatorPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29030;
  CMercatorPP();
  ~CMercatorPP() override;
  bool OnSetActive() override;

  CProjection* m_pProjection = nullptr;

 private:
  QGroupBox* m_method;
  QLabel* m_name;
  CAngleStatic* m_latitude;
  CAngleStatic* m_longitude;
  std::unique_ptr<GeodeticDialogs::FalseOriginStatics> m_falseOrigin;
  QLabel* m_methodName;
  CScaleFactorStatic* m_scale;
  QLabel* m_ratio;
};
