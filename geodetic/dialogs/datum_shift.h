// CDatumShift ("Datum Shift"): converts a point between the two set-ups of
// a datum: point A on its from-spheroid and from-projection, point B on its
// to-spheroid and to-projection. Any form of either point can be typed; the
// point's other forms and the whole other point follow. A point the datum
// cannot carry (outside a grid, a grid still loading, an inverse that does
// not converge) shows as not computed and is left out of the printout,
// never as a result of 0.
#pragma once

#include <QDialog>
#include <QLabel>

#include <string>

#include "common/controls/angle_edit.h"
#include "common/controls/display_statics.h"
#include "common/controls/real_edit.h"
#include "geodetic/coords.h"
#include "geodetic/datum.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "geodetic/dialogs/selection_combos.h"
#include "outside/controls/buttons.h"

class CDatumShift : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29001;
  explicit CDatumShift(QWidget* parent = nullptr);
  ~CDatumShift() override;

  void SetDatum(CDatum* datum) { m_datum = datum; }
  void SetCoords(CCoords* a, CCoords* b) {
    m_a = a;
    m_b = b;
  }
  // Runs the dialog through the prompter: IDOK (1) or IDCANCEL (2). The
  // objects keep the user's last state either way.
  int DoModal();

  // Whether each point holds a computed result.
  bool PointComputed(int point) const { return point == 0 ? m_validA : m_validB; }
  bool ComputeStatus() const { return m_compute->GetCheck(); }
  // The print (mode 0) or the export file (mode 1).
  void DoPrint(int mode);

  std::string m_OutputName = "DatumShift";

 private:

  void OnInitDialog();
  void DisplayDatum();
  void DisplayDatumShift();
  // The point's transform: +1 computes B from A, -1 A from B.
  void Transform(int direction);
  void Update();
  void OnEditUpdate();
  void OnProperties();
  void OnSpheroid();
  void Colour();
  // An edit of point `which` (0 A, 1 B) was left changed.
  void EditLeft(int which);
  void BuildPoint(int which, int x, GeodeticDialogs::PointFields& c, const int ids[10]);
  void RefreshSide(int side, bool type, bool projection);

  CDatum* m_datum = nullptr;
  CCoords* m_a = nullptr;
  CCoords* m_b = nullptr;
  bool m_validA = false;
  bool m_validB = false;

  CDatumTypeCombo* m_type;
  CDatumDirectionCombo* m_direction;
  CDatumCombo* m_datumCombo;
  CSpheroidCombo* m_spheroid;
  QLabel* m_fromName;
  QLabel* m_fromCountry;
  QLabel* m_toName;
  QLabel* m_toCountry;
  CProjectionTypeCombo* m_projectionType[2];
  CProjectionCombo* m_projection[2];
  CProjectionMethodCombo* m_method[2];
  GeodeticDialogs::PointFields m_point[2];
  CUnitsStatic* m_units;
  CComputeStatus* m_compute;
  CPrinterSelect* m_print;
};
