// The datum shift editor ("Datum Shift Editor"): the user's simple-shift
// datums of one folder, grid shifts (.GRD, type 9) and latitude/longitude
// shifts (.GEO, type 8) listed together; each is added, edited, changed from
// one kind to the other and removed through "Edit Shifts" (CEditShifts).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QRadioButton>

#include <memory>
#include <string>

#include "common/controls/display_statics.h"
#include "common/controls/real_edit.h"
#include "geodetic/datum.h"
#include "geodetic/dialogs/datum_editor.h"
#include "geodetic/dialogs/list_editor.h"

class CDatumShiftEditor : public GeodeticDialogs::CListEditor {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29041;
  explicit CDatumShiftEditor(QWidget* parent = nullptr);
  ~CDatumShiftEditor() override;

 protected:
  std::vector<std::string> Headings() const override;
  std::vector<Row> ListRows() override;
  void DisplayRow(int k, const Row& row) override;
  bool AddItem() override;
  bool EditItem(Row& row) override;
  std::string FileOf(const Row& row) const override;
};

class CEditShifts : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29012;
  explicit CEditShifts(QWidget* parent = nullptr);
  ~CEditShifts() override;

  // IDOK once the datum was saved in the folder under the file title, as a
  // file of the kind m_Kind then names.
  int DoModal();
  void accept() override;  // OK: title, save, the old kind's file removed

  std::string m_FileTitle;  // empty for a new datum
  std::string m_Folder;
  int m_Kind = DATUM_GRID;  // DATUM_GRID (.GRD) or DATUM_LATLON (.GEO)
  const CDatum& Datum() const { return m_datum; }

  // Shows the datum in the fields, with the formula, labels and read-only
  // states of the checked form.
  void Refresh();

 private:
  void OnInitDialog();
  void OnUnitsPreference();
  // A radio button was clicked: it alone stays checked.
  void Choose(QRadioButton* chosen);
  bool LatLonChecked() const { return m_latLon->isChecked(); }
  // The single-scale-factor form's R (A) or scale factor (C) was changed.
  void SetSingleForm(double rotation, double scale);

  CDatum m_datum;
  CProjection m_toProjection;
  CSpheroid m_toSpheroid;
  std::unique_ptr<GeodeticDialogs::DatumNameFields> m_names;
  QRadioButton* m_single;
  QRadioButton* m_complex;
  QRadioButton* m_latLon;
  QLabel* m_eastingFormula;
  QLabel* m_northingFormula;
  QLabel* m_labels[4];  // A, B, C, D
  CRealEdit* m_dE;
  CRealEdit* m_dN;
  CRealEdit* m_coefficients[4];  // A, B, C, D
  CRealEdit* m_latitude;
  CRealEdit* m_longitude;
  CDistanceEdit* m_height;
  CUnitsStatic* m_heightUnits;
};
