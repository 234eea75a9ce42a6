// The spheroid editor ("Spheroid Editor"): the 35 built-in spheroids and
// the user spheroid files of one folder; user spheroids are added, edited
// and removed through "Edit Spheroid" (CEditSpheroid). CSpheroidPP shows one
// spheroid read-only; SpheroidProperties shows it alone in a sheet.
#pragma once

#include <QDialog>
#include <QGroupBox>

#include <string>

#include "common/controls/display_statics.h"
#include "common/controls/real_edit.h"
#include "common/controls/text_edit.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "geodetic/dialogs/list_editor.h"
#include "geodetic/spheroid.h"
#include "outside/controls/preference_pages.h"

class CSpheroidEditor : public GeodeticDialogs::CListEditor {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29031;
  explicit CSpheroidEditor(QWidget* parent = nullptr);
  ~CSpheroidEditor() override;

 protected:
  std::vector<std::string> Headings() const override;
  std::vector<Row> ListRows() override;
  void DisplayRow(int k, const Row& row) override;
  bool AddItem() override;
  bool EditItem(Row& row) override;
  std::string FileOf(const Row& row) const override;
};

class CEditSpheroid : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29018;
  explicit CEditSpheroid(QWidget* parent = nullptr);
  ~CEditSpheroid() override;

  // IDOK once the spheroid was saved in the folder under the file title.
  int DoModal();
  void accept() override;  // OK: names, title, save

  std::string m_FileTitle;  // empty for a new spheroid
  std::string m_Folder;
  const CSpheroid& Spheroid() const { return m_spheroid; }

 private:
  void OnInitDialog();
  void ShowShape();
  void OnUnitsPreference();

  CSpheroid m_spheroid;
  CTextEdit* m_name;
  CTextEdit* m_country;
  CDistanceEdit* m_a;
  CDistanceEdit* m_b;
  CUnitsStatic* m_units[2];
  CRealEdit* m_invf;
  CRealStatic* m_e2;
  CRealStatic* m_secondE2;
};

class CSpheroidPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29027;
  CSpheroidPP();
  ~CSpheroidPP() override;
  void OnInitDialog();
  bool OnSetActive() override;

  CSpheroid* m_pSpheroid = nullptr;

 private:
  QGroupBox* m_caption;
  CDistanceStatic* m_a;
  CDistanceStatic* m_b;
  CUnitsStatic* m_units[2];
  CRealStatic* m_invf;
  CRealStatic* m_e2;
  CRealStatic* m_secondE2;
};

// Shows the spheroid in a property sheet with the units, angle and clock
// pages (read-only ones unless `edit`); nothing of the spheroid changes.
void SpheroidProperties(CSpheroid* spheroid, bool edit);
