// The datum editor ("Datum Editor"): the 54 built-in Helmert datums (47
// WGS84 and 7 Other rows) and the user .DMF files of one folder; user
// datums are added, edited and removed through "Edit Datum" (CEditDatum).
// CDatumPP shows one datum's seven parameters read-only.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>

#include <memory>
#include <string>

#include "common/controls/display_statics.h"
#include "common/controls/real_edit.h"
#include "common/controls/text_edit.h"
#include "geodetic/datum.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "geodetic/dialogs/list_editor.h"
#include "geodetic/dialogs/selection_combos.h"

inline constexpr int kBuiltInHelmertDatums = 54;

namespace GeodeticDialogs {

// The top of the datum editing dialogs: description, from- and to-name and
// the two spheroids, each name stored into the working datum when it is
// left changed.
struct DatumNameFields {
  CTextEdit* description;
  CTextEdit* fromName;
  CTextEdit* toName;
  CSpheroidCombo* fromSpheroid;
  CSpheroidCombo* toSpheroid;
  DatumNameFields(QDialog* dialog, const DialogUnits& du, CDatum& datum, int fromDrop, int toDrop);
  // Shows the datum's names and binds the combos to its spheroids.
  void Show(CDatum& datum);
};

// Makes the dialog's own projection and spheroid the working datum's to
// side and points the datum and its grids at the folder.
void PrepareWorkingDatum(CDatum& datum, CProjection& toProjection, CSpheroid& toSpheroid, const std::string& folder);

}  // namespace GeodeticDialogs

class CDatumEditor : public GeodeticDialogs::CListEditor {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29038;
  explicit CDatumEditor(QWidget* parent = nullptr);
  ~CDatumEditor() override;

 protected:
  std::vector<std::string> Headings() const override;
  std::vector<Row> ListRows() override;
  void DisplayRow(int k, const Row& row) override;
  bool AddItem() override;
  bool EditItem(Row& row) override;
  std::string FileOf(const Row& row) const override;
};

// The rotation convention of a datum: "Position Vector" (0) and
// "Co-ordinate Frame" (1), with their authorities unless short names.
class CRotationMethodCombo : public CGeodeticCombo {
  Q_OBJECT

 public:
  explicit CRotationMethodCombo(QWidget* parent = nullptr) : CGeodeticCombo(parent) {}
  void Fill(CDatum* datum, bool shortNames);

 protected:
  void OnSelendok(int index) override;

 private:
  CDatum* m_datum = nullptr;
};

class CEditDatum : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29016;
  explicit CEditDatum(QWidget* parent = nullptr);
  ~CEditDatum() override;

  // IDOK once the datum was saved in the folder under the file title.
  int DoModal();
  void accept() override;  // OK: title, save

  std::string m_FileTitle;  // empty for a new datum
  std::string m_Folder;
  const CDatum& Datum() const { return m_datum; }

 private:
  void OnInitDialog();
  void OnUnitsPreference();

  CDatum m_datum;
  CProjection m_toProjection;
  CSpheroid m_toSpheroid;
  std::unique_ptr<GeodeticDialogs::DatumNameFields> m_names;
  CRealEdit* m_scale;
  CDistanceEdit* m_shift[3];
  CUnitsStatic* m_units[3];
  CRealEdit* m_rotation[3];
  CRotationMethodCombo* m_method;
};

class CDatumPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29033;
  CDatumPP();
  ~CDatumPP() override;
  void OnInitDialog();
  bool OnSetActive() override;

  CDatum* m_pDatum = nullptr;

 private:
  QGroupBox* m_typeBox;
  QLabel* m_name;
  CRealStatic* m_values[7];  // dX, dY, dZ, rX, rY, rZ, scale
  QLabel* m_method;
  QLabel* m_authority;
};
