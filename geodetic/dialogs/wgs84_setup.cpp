/*
 * Lets the user choose a datum, or just a spheroid, together with the projection to convert to.
 * The lists are all given the same m_datum or its target projection, so m_datum must be set before
 * DoModal. After a selection the handlers refresh the lists that depend on it and re-read the
 * target spheroid's name where it may have changed.
 */
#include "geodetic/dialogs/dialog_parts.h"
#include "geodetic/dialogs/select_datum.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

CWGS84Setup::CWGS84Setup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CWGS84Setup"));
  const DialogUnits du(*this);
  Frame(this, du, "WGS84 Setup", 160, 198);
  Group(this, du, "Datum", 7, 5, 146, 52);
  m_type = Place<CDatumTypeCombo>(this, du, 28241, 16, 19, 128, 12);
  // The datum list and the spheroid list share one place; one is shown.
  m_datumCombo = Place<CDatumCombo>(this, du, 28243, 16, 37, 128, 12);
  m_spheroid = Place<CSpheroidCombo>(this, du, 28240, 16, 37, 128, 12);
  Group(this, du, "To Spheroid", 7, 60, 146, 30);
  m_toSpheroid = Place<QLabel>(this, du, 28187, 16, 72, 128, 12);
  Group(this, du, "Projection", 7, 94, 146, 62);
  m_projectionType = Place<CProjectionTypeCombo>(this, du, 28247, 16, 106, 128, 12);
  m_projection = Place<CProjectionCombo>(this, du, 28248, 16, 123, 128, 12);
  m_method = Place<CProjectionMethodCombo>(this, du, 28239, 16, 139, 128, 12);
  m_cancel = OkCancelButton(this, du, false, 93, 165);
  m_ok = OkCancelButton(this, du, true, 123, 165);

  connect(m_type, &CGeodeticCombo::SelChange, this, &CWGS84Setup::OnSelchangeDatumType);
  connect(m_datumCombo, &CGeodeticCombo::SelChange, this, &CWGS84Setup::OnSelchangeDatum);
  connect(m_spheroid, &CGeodeticCombo::SelChange, this, &CWGS84Setup::OnSelchangeSpheroid);
  connect(m_projectionType, &CGeodeticCombo::SelChange, this, &CWGS84Setup::OnSelchangeToProjectionType);
  connect(m_projection, &CGeodeticCombo::SelChange, this, &CWGS84Setup::OnSelchangeToProjection);
}

CWGS84Setup::~CWGS84Setup() = default;

// The filling step is handed over as a callback, so RunDatumDialog decides when it runs.
int CWGS84Setup::DoModal() { return RunDatumDialog(this, m_datum, "CWGS84Setup", [this] { OnInitDialog(); }); }

// With DATUM_NONE there is no datum to pick and the spheroid list takes the place. Call this after
// every change of type, or the wrong list stays visible.
void CWGS84Setup::ShowDatumOrSpheroid() {
  const bool none = m_datum->GetType() == DATUM_NONE;
  m_datumCombo->setVisible(!none);
  m_spheroid->setVisible(none);
}

void CWGS84Setup::OnInitDialog() {
  // The mode flags, and m_Restricted below, are set before the lists receive the datum, so that
  // they already apply when the lists are filled.
  m_type->m_WGS84Mode = true;
  m_datumCombo->m_WGS84Mode = true;
  m_type->SetDatum(m_datum);
  m_datumCombo->SetDatum(m_datum);
  m_spheroid->m_Restricted = true;
  m_spheroid->SetSpheroid(m_datum);
  m_projectionType->SetProjection(m_datum->GetToProjection(), true);
  m_projection->SetProjection(m_datum->GetToProjection(), true);
  m_method->SetProjection(m_datum->GetToProjection());
  ShowDatumOrSpheroid();
  DisplaySpheroid();
}

// A datum without a target spheroid clears the text, so no earlier name remains.
void CWGS84Setup::DisplaySpheroid() {
  CSpheroid* to = m_datum->GetToSpheroid();
  m_toSpheroid->setText(to ? Platform::Text::FromCp1252(to->GetDisplayName()) : QString());
}

// The type decides which datums can be listed, so the datum list is given the datum again before
// the rest is refreshed.
void CWGS84Setup::OnSelchangeDatumType() {
  m_datumCombo->SetDatum(m_datum);
  ShowDatumOrSpheroid();
  m_projectionType->Refresh();
  m_projection->Refresh();
  DisplaySpheroid();
}

void CWGS84Setup::OnSelchangeDatum() {
  m_projectionType->Refresh();
  m_projection->Refresh();
  DisplaySpheroid();
}

// The target follows the chosen spheroid; the label is read after the copy to show the new one.
void CWGS84Setup::OnSelchangeSpheroid() {
  CopyFromSpheroidToTarget(m_datum);
  DisplaySpheroid();
}

// Works from the general to the particular: the type governs the projections, and the projection
// governs the methods.
void CWGS84Setup::OnSelchangeToProjectionType() {
  m_projection->Refresh();
  m_method->Refresh();
  DisplaySpheroid();
}

void CWGS84Setup::OnSelchangeToProjection() { m_method->Refresh(); }
