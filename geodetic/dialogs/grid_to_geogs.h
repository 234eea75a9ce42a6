// CGridToGeogs ("Co-ordination Conversion"): one point on one spheroid and
// projection in every form at once, with the grid convergence, point scale
// factor, radii of curvature and the lengths of one second of arc there.
// A point the projection cannot convert shows as not computed and prints
// nothing.
#pragma once

#include <QDialog>
#include <QLabel>

#include <string>

#include "common/controls/angle_edit.h"
#include "common/controls/display_statics.h"
#include "common/controls/real_edit.h"
#include "geodetic/coords.h"
#include "geodetic/dialogs/selection_combos.h"
#include "outside/controls/buttons.h"

class CGridToGeogs : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29013;
  explicit CGridToGeogs(QWidget* parent = nullptr);
  ~CGridToGeogs() override;

  void SetData(CSpheroid* spheroid, CProjection* projection, CCoords* point, bool utmSpheroid);
  // Each text that is not null replaces the caption or the height label.
  void SetLabel(const char* caption, const char* heightLabel);
  int DoModal();
  void DoPrint(int mode);

  std::string m_OutputName = "GridToGeogs";

 private:
  void OnInitDialog();
  void DisplayGridToGeogs();
  void Recompute();
  void OnEditUpdate();
  void OnProperties();
  void Colour();

  CSpheroid* m_spheroid = nullptr;
  CProjection* m_projectionObject = nullptr;
  CCoords* m_point = nullptr;
  bool m_utmSpheroid = false;
  bool m_valid = false;
  std::string m_caption;
  std::string m_heightLabel;

  CSpheroidCombo* m_spheroidCombo;
  CProjectionTypeCombo* m_type;
  CProjectionCombo* m_projection;
  CProjectionMethodCombo* m_method;
  QLabel* m_heightCaption;
  CDistanceEdit* m_easting;
  CDistanceEdit* m_northing;
  CDistanceEdit* m_height;
  CAngleEdit* m_latitude;
  CAngleEdit* m_longitude;
  CDistanceEdit* m_x;
  CDistanceEdit* m_y;
  CDistanceEdit* m_z;
  CAngleStatic* m_convergence;
  CScaleFactorStatic* m_scale;
  CDistanceStatic* m_rho;
  CDistanceStatic* m_nu;
  CDistanceStatic* m_secondLatitude;
  CDistanceStatic* m_secondLongitude;
  CUnitsStatic* m_units;
  CComputeStatus* m_compute;
  CPrinterSelect* m_print;
};
