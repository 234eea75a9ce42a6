// The projection editor ("Projection Editor"): the 219 built-in projections
// of the types 2 to 12 and the user projection files of one folder; user
// projections are added (through the type chooser), edited and removed. The
// picker CSelectProjection changes a caller's projection by type, projection
// and method among those on its spheroid. ProjectionProperties shows one
// projection read-only: its spheroid page and the page of its type.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>

#include <memory>
#include <string>

#include "common/controls/display_statics.h"
#include "geodetic/dialogs/list_editor.h"
#include "geodetic/dialogs/projection_dialogs.h"
#include "geodetic/dialogs/selection_combos.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "outside/controls/preference_pages.h"

inline constexpr int kBuiltInProjections = 219;

class CProjectionEditor : public GeodeticDialogs::CListEditor {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29034;
  explicit CProjectionEditor(QWidget* parent = nullptr);
  ~CProjectionEditor() override;

 protected:
  std::vector<std::string> Headings() const override;
  std::vector<Row> ListRows() override;
  void DisplayRow(int k, const Row& row) override;
  bool AddItem() override;
  bool EditItem(Row& row) override;
  bool CanEdit(const Row& row) const override;
  std::string FileOf(const Row& row) const override;

 private:
  // Runs the editing dialog of the type on the file title ("" for a new one).
  bool RunEditingDialog(int type, const std::string& title);
};

// The type chooser of Add: seven buttons, one per type with user files.
class CSelectProjectionType : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29035;
  explicit CSelectProjectionType(QWidget* parent = nullptr);
  int DoModal();
  int m_Type = 0;
};

class CSelectProjection : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29044;
  explicit CSelectProjection(QWidget* parent = nullptr);
  ~CSelectProjection() override;

  // The projection to change; it must carry its spheroid.
  void SetProjection(CProjection* projection) { m_projection = projection; }
  // IDOK keeps the choice; IDCANCEL (Escape, the close box) puts the
  // projection and its spheroid back as they were when the picker opened.
  int DoModal();

  void OnSelchangeProjectionType();
  void OnSelchangeProjection();
  void OnSelchangeMethod();

 private:
  void Display();

  CProjection* m_projection = nullptr;
  CProjectionTypeCombo* m_type;
  CProjectionCombo* m_projectionCombo;
  CProjectionMethodCombo* m_method;
  struct Parameters;
  std::unique_ptr<Parameters> m_parameters;
};

class CProjectionPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29028;
  CProjectionPP();
  ~CProjectionPP() override;
  bool OnSetActive() override;
  CProjection* m_pProjection = nullptr;

 private:
  QGroupBox* m_typeBox;
  QLabel* m_name;
  struct Parameters;
  std::unique_ptr<Parameters> m_parameters;
};

class CStatePlanesPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29029;
  CStatePlanesPP();
  ~CStatePlanesPP() override;
  void OnInitDialog();
  bool OnSetActive() override;
  CProjection* m_pProjection = nullptr;

 private:
  QGroupBox* m_typeBox;
  QLabel* m_name;
  QLabel* m_method;
  QLabel* m_labels[11];
  QLabel* m_values[11];
};

// The pages that can show a projection, and the one chosen by its type and
// method: the state plane table methods (1, 2) their own page, Mercator and
// Lambert theirs, every other projection the general page.
struct ProjectionPages {
  CProjectionPP general;
  CStatePlanesPP statePlanes;
  CLambertPP lambert;
  CMercatorPP mercator;
  // Binds the chosen page to the projection, fills it and titles it.
  CPropertyPage* For(CProjection* projection, const std::string& title);
};

// Shows the projection in a property sheet: its spheroid and the page of
// its type, with the units, angle and clock pages (read-only unless `edit`).
void ProjectionProperties(CProjection* projection, bool edit);
