/*
 * Lets the user choose a datum and shows its shift parameters and both spheroids. Every choice
 * acts at once on the caller's CDatum, which is also its own source spheroid, and may reach the
 * target spheroid and projection it points to. RunDatumDialog copies all three before the combos
 * are bound and writes them back unless the user presses OK. After a change the handler refreshes
 * the lists that depend on it, and DisplayDatum reads everything again from the datum.
 */
#include "geodetic/dialogs/select_datum.h"

#include <cmath>
#include <utility>

#include "geodetic/dialogs/dialog_parts.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/prompter.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

int RunDatumDialog(QDialog* dialog, CDatum* datum, const char* name, const std::function<void()>& init) {
  if (!datum) return IDCANCEL;
  // The target spheroid and projection are separate objects behind pointers, so they are copied on
  // their own beside the datum's choice.
  const std::shared_ptr<const CDatum::Choice> choice = datum->SaveChoice();
  CSpheroid* to = datum->GetToSpheroid();
  CProjection* toProjection = datum->GetToProjection();
  // Without a target a default object fills the constant; the pointer tests at the end keep it
  // from being written anywhere.
  const CSpheroid savedTo = to ? *to : CSpheroid();
  const CProjection savedProjection = toProjection ? *toProjection : CProjection();
  // Runs after the copies, because binding the combos may already change the datum. It also runs
  // after the null test, so the callback can use the datum freely.
  init();
  if (Platform::GetPrompter().ShowModal(dialog, name) == QDialog::Accepted) return IDOK;
  // The targets are written after the datum, so their saved values stand even if restoring the
  // choice touches them. They go to the objects found when the dialog opened.
  datum->RestoreChoice(*choice);
  if (to) *to = savedTo;
  if (toProjection) *toProjection = savedProjection;
  return IDCANCEL;
}

void CopyFromSpheroidToTarget(CDatum* datum) {
  // A null datum and a datum without a target are both accepted and change nothing.
  CSpheroid* to = datum ? datum->GetToSpheroid() : nullptr;
  if (!to) return;
  to->SetNames(datum->GetName().c_str(), datum->GetCountry().c_str());
  to->SetAxisAndFlattening(datum->GetSemiMajorAxis(), datum->GetInverseFlattening());
  // The projection's constants depend on the axis and flattening of its spheroid, so they are
  // computed again, and only after the new values are set. Otherwise the projection would go on
  // with those of the old spheroid.
  if (CProjection* projection = datum->GetToProjection()) projection->ComputeConstants();
}

void ShowDatumSpheroids(CDatum* datum, CSpheroidCombo* fromList, QLabel* fromName, QLabel* fromCountry,
                        QLabel* toName, QLabel* toCountry) {
  fromList->Refresh();
  // Without a datum type the user chooses the source spheroid himself, so the list takes the place
  // of the two labels. In the other cases the spheroid comes with the datum and is only named.
  const bool none = datum->GetType() == DATUM_NONE;
  fromList->setVisible(none);
  fromName->setVisible(!none);
  fromCountry->setVisible(!none);
  fromName->setText(Platform::Text::FromCp1252(datum->GetName()));
  fromCountry->setText(Platform::Text::FromCp1252(datum->GetCountry()));
  CSpheroid* to = datum->GetToSpheroid();
  // Without a target both labels are emptied, so no earlier name stays.
  toName->setText(to ? Platform::Text::FromCp1252(to->GetName()) : QString());
  toCountry->setText(to ? Platform::Text::FromCp1252(to->GetCountry()) : QString());
}

namespace {

QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

}  // namespace

CSelectDatum::CSelectDatum(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSelectDatum"));
  const DialogUnits du(*this);
  Frame(this, du, "Select Datum", 322, 297);

  Group(this, du, "Datum", 7, 2, 308, 46);
  m_type = Place<CDatumTypeCombo>(this, du, 28241, 16, 12, 180, 12);
  m_direction = Place<CDatumDirectionCombo>(this, du, 28242, 209, 12, 98, 12);
  m_datumCombo = Place<CDatumCombo>(this, du, 28243, 16, 30, 291, 12);

  Group(this, du, "Translations", 7, 52, 108, 66);
  Group(this, du, "Rotations", 118, 52, 58, 66);
  // The addresses of the members let one loop create both columns row by row. Row 2 lies at y 66 +
  // 34 = 100 and its controls have the ids 28017 and 28021.
  CRealStatic** translations[] = {&m_dx, &m_dy, &m_dz};
  CRealStatic** rotations[] = {&m_rx, &m_ry, &m_rz};
  const char* tNames[] = {"Dx", "Dy", "Dz"};
  const char* rNames[] = {"Rx", "Ry", "Rz"};
  for (int i = 0; i < 3; ++i) {
    const int y = 66 + 17 * i;
    Label(this, du, tNames[i], 56, y, 16, 12);
    *translations[i] = Place<CRealStatic>(this, du, 28015 + i, 76, y, 32, 12);
    Label(this, du, rNames[i], 122, y, 11, 12);
    *rotations[i] = Place<CRealStatic>(this, du, 28019 + i, 133, y, 35, 12);
  }
  Group(this, du, "Scale  Factor", 182, 52, 78, 28);
  m_scale = Place<CRealStatic>(this, du, 28150, 197, 63, 32, 12);
  Label(this, du, "(ppm)", 231, 63, 24, 12);
  Group(this, du, "Rotation Method", 178, 82, 130, 34);
  m_method = Place<QLabel>(this, du, 28141, 182, 96, 122, 10);
  m_authority = Place<QLabel>(this, du, 28261, 182, 106, 122, 10);
  m_method->setAlignment(Qt::AlignCenter);
  m_authority->setAlignment(Qt::AlignCenter);

  Group(this, du, "From Spheroid", 7, 122, 151, 42);
  m_spheroid = Place<CSpheroidCombo>(this, du, 28240, 13, 138, 139, 12);
  m_fromName = Place<QLabel>(this, du, 28067, 45, 132, 75, 12);
  m_fromCountry = Place<QLabel>(this, du, 28066, 45, 147, 75, 12);
  Group(this, du, "To Spheroid", 164, 122, 151, 42);
  m_toName = Place<QLabel>(this, du, 28189, 203, 132, 75, 12);
  m_toCountry = Place<QLabel>(this, du, 28188, 203, 147, 75, 12);

  Group(this, du, "", 7, 167, 151, 88);
  Group(this, du, "", 164, 167, 151, 88);
  const char* rows[] = {"Semi - Major Axis", "Semi - Minor Axis", "Flattening", "Eccentricity", "2nd Eccentricity"};
  // The five captions stand 15 units apart from y 180, and the values below use the same steps:
  // the axes at 180 and 195, the three shape values from 210.
  for (int i = 0; i < 5; ++i) {
    Label(this, du, rows[i], 10, 180 + 15 * i, 62, 12);
    Label(this, du, rows[i], 167, 180 + 15 * i, 62, 12);
  }
  m_fromA = Place<CDistanceStatic>(this, du, 28277, 73, 180, 50, 12);
  m_fromB = Place<CDistanceStatic>(this, du, 28278, 73, 195, 50, 12);
  m_units[0] = Place<CUnitsStatic>(this, du, 28167, 129, 180, 18, 12);
  m_units[1] = Place<CUnitsStatic>(this, du, 28168, 129, 195, 18, 12);
  m_toA = Place<CDistanceStatic>(this, du, 28163, 230, 180, 50, 12);
  m_toB = Place<CDistanceStatic>(this, du, 28164, 230, 195, 50, 12);
  m_units[2] = Place<CUnitsStatic>(this, du, 28169, 286, 180, 18, 12);
  m_units[3] = Place<CUnitsStatic>(this, du, 28170, 286, 195, 18, 12);
  // These ids do not run in sequence, so they are listed instead of counted up.
  const int fromIds[] = {28279, 28280, 28281}, toIds[] = {28052, 28038, 28001};
  for (int i = 0; i < 3; ++i) {
    m_fromShape[i] = Place<CRealStatic>(this, du, fromIds[i], 73, 210 + 15 * i, 50, 12);
    m_toShape[i] = Place<CRealStatic>(this, du, toIds[i], 230, 210 + 15 * i, 50, 12);
  }
  // The element type is spelled out because the statics are of different classes, from which the
  // compiler could not deduce a common one.
  for (QLabel* right : std::initializer_list<QLabel*>{m_fromA, m_fromB, m_toA, m_toB, m_fromShape[0], m_fromShape[1],
                                                      m_fromShape[2], m_toShape[0], m_toShape[1], m_toShape[2]}) {
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NarrowFont(right);
  }
  for (QLabel* value : std::initializer_list<QLabel*>{m_dx, m_dy, m_dz, m_rx, m_ry, m_rz, m_scale}) {
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NarrowFont(value);
  }
  m_ok = OkCancelButton(this, du, true, 285, 264);

  connect(m_type, &CGeodeticCombo::SelChange, this, &CSelectDatum::OnSelchangeDatumType);
  connect(m_direction, &CGeodeticCombo::SelChange, this, &CSelectDatum::OnSelchangeDatumDirection);
  connect(m_datumCombo, &CGeodeticCombo::SelChange, this, &CSelectDatum::OnSelchangeDatum);
  connect(m_spheroid, &CGeodeticCombo::SelChange, this, &CSelectDatum::OnSelchangeSpheroid);
}

CSelectDatum::~CSelectDatum() = default;

int CSelectDatum::DoModal() { return RunDatumDialog(this, m_datum, "CSelectDatum", [this] { OnInitDialog(); }); }

void CSelectDatum::OnInitDialog() {
  // The type, direction and datum combos work on the same datum, so a choice in one is seen by the
  // others once they refresh.
  m_type->SetDatum(m_datum);
  m_direction->SetDatum(m_datum);
  m_datumCombo->SetDatum(m_datum);
  // The datum is itself a spheroid, so the combo changes the source side in place.
  m_spheroid->SetSpheroid(m_datum);
  for (CRealStatic* s : {m_dx, m_dy, m_dz}) {
    s->SetFormat(9, 3);
    s->SetPlusSign(true);
  }
  for (CRealStatic* s : {m_rx, m_ry, m_rz}) {
    s->SetFormat(9, 5);
    s->SetPlusSign(true);
  }
  m_scale->SetFormat(9, 4);
  m_scale->SetPlusSign(true);
  for (CUnitsStatic* u : m_units) u->DisplayAbbreviation();
  for (int i = 0; i < 3; ++i) {
    m_fromShape[i]->SetFormat(16, 10);
    m_toShape[i]->SetFormat(16, 10);
  }
  // Comes last, because it reads the number of decimals back from the statics formatted above.
  DisplayDatum();
}

void CSelectDatum::DisplayDatum() {
  ShowDatumSpheroids(m_datum, m_spheroid, m_fromName, m_fromCountry, m_toName, m_toCountry);
  CSpheroid* to = m_datum->GetToSpheroid();
  // The grid shifts have no Helmert parameters: their statics stay empty
  // rather than show the last row's. A value that rounds to zero (a reversed
  // zero is -0) shows without a minus.
  const int type = m_datum->GetType();
  // These types shift by grid, which decides below whether the seven parameters are shown or
  // cleared.
  const bool grid = type == DATUM_OSGB || type == DATUM_NADCON || type == DATUM_NTV2;
  const std::pair<CRealStatic*, double> helmert[] = {
      {m_dx, m_datum->GetDX()}, {m_dy, m_datum->GetDY()}, {m_dz, m_datum->GetDZ()},
      {m_rx, m_datum->GetRX()}, {m_ry, m_datum->GetRY()}, {m_rz, m_datum->GetRZ()},
      {m_scale, m_datum->GetScaleFactor()}};
  for (const auto& [field, value] : helmert) {
    if (grid) {
      field->clear();
      continue;
    }
    // The limit is half a unit of the last decimal shown. With 3 decimals it is 0.0005, so -0.0004
    // becomes a plain zero, while -0.0006 is passed on and rounds to -0.001.
    field->SetValue(std::fabs(value) < 0.5 * std::pow(10.0, -field->Decimals()) ? 0.0 : value);
  }
  const auto [convention, authority] = RotationConvention(m_datum->GetRotationMethod());
  m_method->setText(Q(convention));
  m_authority->setText(Q(authority));
  // Fills one side, source or target, so both are computed alike. A missing spheroid leaves its
  // statics untouched.
  auto shape = [](CSpheroid* s, CDistanceStatic* a, CDistanceStatic* b, CRealStatic* const* rest) {
    if (!s) return;
    a->SetDistance(s->GetSemiMajorAxis(), 0);
    b->SetDistance(s->GetSemiMinorAxis(), 0);
    const double e2 = s->GetE2();
    rest[0]->SetValue(s->GetInverseFlattening());
    rest[1]->SetValue(e2);
    // The test keeps the divisor above zero. An e2 of 0.0067 gives 0.0067 / 0.9933, about 0.00675;
    // from 1 upwards 0 is shown.
    rest[2]->SetValue(e2 < 1.0 ? e2 / (1.0 - e2) : 0.0);
  };
  shape(m_datum, m_fromA, m_fromB, m_fromShape);
  shape(to, m_toA, m_toB, m_toShape);
}

// The type decides which directions and datums can be chosen, so both lists are refreshed before
// the display.
void CSelectDatum::OnSelchangeDatumType() {
  m_direction->Refresh();
  m_datumCombo->Refresh();
  DisplayDatum();
}

void CSelectDatum::OnSelchangeDatumDirection() {
  m_datumCombo->Refresh();
  DisplayDatum();
}

// The datum list is the last of the chain, so no other list has to follow it.
void CSelectDatum::OnSelchangeDatum() { DisplayDatum(); }

// The spheroid list is visible only without a datum type. The target then takes over the chosen
// spheroid, so both sides agree, and the display has to come after the copy to show it.
void CSelectDatum::OnSelchangeSpheroid() {
  CopyFromSpheroidToTarget(m_datum);
  DisplayDatum();
}
