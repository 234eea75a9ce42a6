/*
 * Builds the dialog that carries a point between the two sides of a datum, and keeps the controls,
 * the two points and their validity flags in step. Leaving a changed edit sets one form on its
 * point and makes that point the source; a change of datum, projection or method takes point A as
 * the source, and opening takes point B. Transform then sets the other point's flag and
 * DisplayDatumShift draws both. The datum and both points belong to the caller and must be set
 * before DoModal.
 */
#include "geodetic/dialogs/datum_shift.h"

#include "common/controls/control_support.h"
#include "common/controls/registered_messages.h"
#include "geodetic/dialogs/datum_properties.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "geodetic/dialogs/select_datum.h"
#include "geodetic/geodetic_print.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/prompter.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

namespace {

const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);
const unsigned UM_PRINT = Platform::Messages::Register(kUmPrint);



// Point A's and B's controls: latitude, longitude, easting, northing,
// height, X, Y, Z, convergence, scale factor.
constexpr int kIdsA[10] = {28058, 28059, 28056, 28060, 28057, 28068, 28069, 28070, 28054, 28064};
constexpr int kIdsB[10] = {28180, 28181, 28178, 28182, 28179, 28190, 28191, 28192, 28176, 28186};

}  // namespace

CDatumShift::CDatumShift(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CDatumShift"));
  const DialogUnits du(*this);
  Frame(this, du, "Datum Shift", 420, 318);

  Group(this, du, "Datum", 7, 3, 406, 46);
  m_type = Place<CDatumTypeCombo>(this, du, 28241, 16, 13, 190, 12);
  m_direction = Place<CDatumDirectionCombo>(this, du, 28242, 214, 13, 90, 12);
  m_datumCombo = Place<CDatumCombo>(this, du, 28243, 16, 31, 390, 12);

  Group(this, du, "From Spheroid", 7, 52, 200, 30);
  m_spheroid = Place<CSpheroidCombo>(this, du, 28240, 16, 63, 182, 12);
  // The two labels fill the same rectangle as the spheroid combo, 16 to 198 across at height 63,
  // so they and the combo are alternatives; DisplayDatum hands all three to ShowDatumSpheroids.
  m_fromName = Place<QLabel>(this, du, 28067, 16, 63, 90, 12);
  m_fromCountry = Place<QLabel>(this, du, 28066, 108, 63, 90, 12);
  Group(this, du, "To Spheroid", 213, 52, 200, 30);
  m_toName = Place<QLabel>(this, du, 28189, 222, 63, 90, 12);
  m_toCountry = Place<QLabel>(this, du, 28188, 314, 63, 90, 12);

  const int projectionIds[2][3] = {{28244, 28245, 28246}, {28247, 28248, 28249}};
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 7 : 213;
    Group(this, du, side == 0 ? "From Projection" : "To Projection", x, 85, 200, 58);
    m_projectionType[side] = Place<CProjectionTypeCombo>(this, du, projectionIds[side][0], x + 9, 96, 182, 12);
    m_projection[side] = Place<CProjectionCombo>(this, du, projectionIds[side][1], x + 9, 112, 182, 12);
    m_method[side] = Place<CProjectionMethodCombo>(this, du, projectionIds[side][2], x + 9, 128, 182, 12);
  }
  BuildPoint(0, 7, m_point[0], kIdsA);
  BuildPoint(1, 213, m_point[1], kIdsB);

  m_units = Place<CUnitsStatic>(this, du, 32256, 7, 292, 60, 12);
  m_compute = Place<CComputeStatus>(this, du, 28011, 70, 292, 50, 12);
  m_print = Place<CPrinterSelect>(this, du, 32197, 190, 287, 40, 24);
  m_print->SetControlId(CPrinterSelect::kControlId);
  auto* exportButton = Place<CIconButton>(this, du, 28043, 234, 287, 50, 24);
  exportButton->setText(QStringLiteral("Export To File"));
  exportButton->SetToolTipId(40902);
  auto* properties = Place<CIconButton>(this, du, 32384, 288, 287, 44, 24);
  properties->setText(QStringLiteral("Properties"));
  properties->SetToolTipId(41639);
  Place<CHelp>(this, du, 9, 336, 287, 36, 24);
  OkCancelButton(this, du, true, 383, 287);
  for (CIconButton* b : {exportButton, properties}) b->PreSubclassWindow();

  for (QLabel* grey : {m_fromName, m_fromCountry, m_toName, m_toCountry}) SetBackground(grey, kStaticGrey);

  connect(exportButton, &QPushButton::clicked, this, [this] { DoPrint(OUTPUT_EXPORT); });
  connect(properties, &QPushButton::clicked, this, [this] { OnProperties(); });
  // Each handler refreshes the selectors that follow its own and leaves its own alone: a type
  // change reaches direction, datum and both sides, a datum change just the sides. Update comes
  // last, so that the points are computed after the selectors have settled.
  connect(m_type, &CGeodeticCombo::SelChange, this, [this] {
    m_direction->Refresh();
    m_datumCombo->Refresh();
    RefreshSide(0, true, true);
    RefreshSide(1, true, true);
    Update();
  });
  connect(m_direction, &CGeodeticCombo::SelChange, this, [this] {
    m_datumCombo->Refresh();
    RefreshSide(0, true, true);
    RefreshSide(1, true, true);
    Update();
  });
  connect(m_datumCombo, &CGeodeticCombo::SelChange, this, [this] {
    RefreshSide(0, true, true);
    RefreshSide(1, true, true);
    Update();
  });
  connect(m_spheroid, &CGeodeticCombo::SelChange, this, [this] { OnSpheroid(); });
  for (int side = 0; side < 2; ++side) {
    connect(m_projectionType[side], &CGeodeticCombo::SelChange, this, [this, side] {
      RefreshSide(side, false, true);
      Update();
    });
    connect(m_projection[side], &CGeodeticCombo::SelChange, this, [this, side] {
      RefreshSide(side, false, false);
      Update();
    });
    connect(m_method[side], &CGeodeticCombo::SelChange, this, [this] { Update(); });
  }
  Platform::Messages::Handle(this, UM_EDIT_UPDATE, [this](const Platform::Messages::MessageEvent&) { OnEditUpdate(); });
  Platform::Messages::Handle(this, UM_PRINT, [this](const Platform::Messages::MessageEvent&) {
    m_compute->SetCheck(true);
    Colour();
    DoPrint(OUTPUT_PRINT);
  });
}

CDatumShift::~CDatumShift() = default;

// The lambdas below keep a reference to c, so it must live as long as the connections do; m_point,
// a member, does. Ids are taken by position and row i stands at 157 + 12 * i: Northing, row 3, has
// its caption at 193, the height given to its edit.
void CDatumShift::BuildPoint(int which, int x, PointFields& c, const int ids[10]) {
  const DialogUnits du(*this);
  Group(this, du, which == 0 ? "Point A" : "Point B", x, 146, 200, 138);
  const char* captions[10] = {"Latitude", "Longitude", "Easting", "Northing", "Height",
                              "X",        "Y",         "Z",       "Convergence", "Scale Factor"};
  for (int row = 0; row < 10; ++row) Label(this, du, captions[row], x + 9, 157 + 12 * row, 60, 11);
  const int ex = x + 72, w = 110;
  c.latitude = Place<CAngleEdit>(this, du, ids[0], ex, 157, w, 11);
  c.longitude = Place<CAngleEdit>(this, du, ids[1], ex, 169, w, 11);
  c.easting = Place<CDistanceEdit>(this, du, ids[2], ex, 181, w, 11);
  c.northing = Place<CDistanceEdit>(this, du, ids[3], ex, 193, w, 11);
  c.height = Place<CDistanceEdit>(this, du, ids[4], ex, 205, w, 11);
  c.x = Place<CDistanceEdit>(this, du, ids[5], ex, 217, w, 11);
  c.y = Place<CDistanceEdit>(this, du, ids[6], ex, 229, w, 11);
  c.z = Place<CDistanceEdit>(this, du, ids[7], ex, 241, w, 11);
  c.convergence = Place<CAngleStatic>(this, du, ids[8], ex, 253, w, 11);
  c.scale = Place<CScaleFactorStatic>(this, du, ids[9], ex, 265, w, 11);
  c.latitude->Angle().SetFlags(ANGLE_LATITUDE | ANGLE_PREFERENCE);
  c.longitude->Angle().SetFlags(ANGLE_LONGITUDE | ANGLE_PREFERENCE);
  c.convergence->Angle().SetFlags(ANGLE_LONGITUDE | ANGLE_PREFERENCE);
  CMyEdit* edits[8] = {c.latitude, c.longitude, c.easting, c.northing, c.height, c.x, c.y, c.z};
  for (int i = 0; i < 8; ++i) {
    edits[i]->SetControlId(ids[i]);
    edits[i]->PreSubclassWindow();
  }
  for (CDistanceEdit* e : {c.easting, c.northing, c.x, c.y, c.z}) HoldGridRange(e);
  // Each edit sets its value on its point, which recomputes itself.
  auto on = [this, which](CMyEdit* edit, std::function<void(CCoords*)> set) {
    // The point is looked up when the edit is left, not here, because m_a and m_b are still null
    // while the constructor runs.
    OnKillFocus(edit, [this, which, set] {
      CCoords* p = which == 0 ? m_a : m_b;
      if (!p) return;
      set(p);
      EditLeft(which);
    });
  };
  on(c.latitude, [&c](CCoords* p) { p->SetLatitude(c.latitude->Angle().Radians()); });
  on(c.longitude, [&c](CCoords* p) { p->SetLongitude(c.longitude->Angle().Radians()); });
  on(c.easting, [&c](CCoords* p) { p->SetEasting(c.easting->GetDistance()); });
  on(c.northing, [&c](CCoords* p) { p->SetNorthing(c.northing->GetDistance()); });
  on(c.height, [&c](CCoords* p) { p->SetHeight(c.height->GetDistance()); });
  on(c.x, [&c](CCoords* p) { p->SetX(c.x->GetDistance()); });
  on(c.y, [&c](CCoords* p) { p->SetY(c.y->GetDistance()); });
  on(c.z, [&c](CCoords* p) { p->SetZ(c.z->GetDistance()); });
}

// Returns IDCANCEL before anything is shown unless the datum and both points are set. Transform
// and DisplayDatumShift dereference them without a test of their own.
int CDatumShift::DoModal() {
  if (!m_datum || !m_a || !m_b) return IDCANCEL;
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CDatumShift") == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDatumShift::OnInitDialog() {
  m_compute->SetCheck(false);
  m_print->SetFileName(m_OutputName);
  m_type->SetDatum(m_datum);
  m_direction->SetDatum(m_datum);
  m_datumCombo->SetDatum(m_datum);
  m_spheroid->SetSpheroid(m_datum);
  CProjection* projections[2] = {m_datum->GetFromProjection(), m_datum->GetToProjection()};
  for (int side = 0; side < 2; ++side) {
    m_projectionType[side]->SetProjection(projections[side], true);
    m_projection[side]->SetProjection(projections[side], true);
    m_method[side]->SetProjection(projections[side]);
  }
  // A point that brings its own projection keeps it; one without takes the projection of its side
  // of the datum.
  if (!m_a->GetProjection()) m_a->SetProjection(projections[0]);
  if (!m_b->GetProjection()) m_b->SetProjection(projections[1]);
  DisplayDatum();
  // B is the point given at opening. Its flag has to be set before Transform(-1), which reads it
  // to decide whether A can be computed, and then sets A's flag itself.
  if (!m_b->HasGeographicals()) m_b->Compute();
  m_validB = m_b->HasGeographicals();
  Transform(-1);
  DisplayDatumShift();
  m_units->DisplayUnits();
}

// Goes from type to projection to method. Callers pass false for the combo the user has just
// changed and for those before it; the method is refreshed regardless, as each caller has changed
// something ahead of it.
void CDatumShift::RefreshSide(int side, bool type, bool projection) {
  if (type) m_projectionType[side]->Refresh();
  if (projection) m_projection[side]->Refresh();
  m_method[side]->Refresh();
}

void CDatumShift::DisplayDatum() {
  ShowDatumSpheroids(m_datum, m_spheroid, m_fromName, m_fromCountry, m_toName, m_toCountry);
}

// The source's flag must be up to date on entry. Direction 1 reads m_validA and writes m_validB,
// -1 the reverse; the flag is the sole result, and callers show it through DisplayDatumShift.
void CDatumShift::Transform(int direction) {
  // The point given must itself be computed before the datum carries it;
  // the shifts that work on the grid need its grid form too. The point
  // carried counts once its own geographicals follow; its grid may still
  // be refused by its projection.
  const CCoords* source = direction == 1 ? m_a : m_b;
  const CCoords* target = direction == 1 ? m_b : m_a;
  const int type = m_datum->GetType();
  const bool onGrid = type == DATUM_OSGB || type == DATUM_GRID;
  const bool sourceValid = (direction == 1 ? m_validA : m_validB) && (!onGrid || source->HasGrid());
  // The order of the tests matters. An unusable source stops the chain before the datum is called,
  // so the target keeps its old values and its cleared flag alone says that they do not count.
  // HasGeographicals comes last because it must see what the datum has just written.
  const bool ok = sourceValid && m_datum->Transform(m_a, m_b, direction) && target->HasGeographicals();
  (direction == 1 ? m_validB : m_validA) = ok;
}

void CDatumShift::DisplayDatumShift() {
  // Set before Colour runs, which paints nothing as computed while the status is off.
  m_compute->SetCheck(true);
  ShowPoint(m_point[0], m_a, m_validA);
  ShowPoint(m_point[1], m_b, m_validB);
  Colour();
}

void CDatumShift::Colour() {
  const bool computed = m_compute->GetCheck();
  for (int side = 0; side < 2; ++side) {
    // Convergence and scale factor belong to the grid, so a valid point is not enough: one with
    // geographicals but no grid form keeps the not-computed colour on both.
    const bool valid = (side == 0 ? m_validA : m_validB) && (side == 0 ? m_a : m_b)->HasGrid();
    const QColor& colour = computed && valid ? kComputedColour : kNotComputedColour;
    SetBackground(m_point[side].convergence, colour);
    SetBackground(m_point[side].scale, colour);
  }
  update();
}

// The edited point becomes the source: 0 gives Transform(1), A to B, and 1 gives Transform(-1), B
// to A. Its flag is renewed first because Transform reads it.
void CDatumShift::EditLeft(int which) {
  CCoords* point = which == 0 ? m_a : m_b;
  (which == 0 ? m_validA : m_validB) = point->HasGeographicals();
  Transform(which == 0 ? 1 : -1);
  DisplayDatumShift();
}

// Runs after a selector other than the from-spheroid has changed. A is the source here even if B
// was typed last, and it is computed afresh first, since its projection or spheroid may have
// changed under it.
void CDatumShift::Update() {
  DisplayDatum();
  m_a->Compute();
  m_validA = m_a->HasGeographicals();
  Transform(1);
  DisplayDatumShift();
  m_datum->SaveSettings();
}

void CDatumShift::OnSpheroid() {
  CopyFromSpheroidToTarget(m_datum);
  CSpheroid* to = m_datum->GetToSpheroid();
  m_toName->setText(to ? Platform::Text::FromCp1252(to->GetName()) : QString());
  m_toCountry->setText(to ? Platform::Text::FromCp1252(to->GetCountry()) : QString());
}

// Marks the results as out of date and computes nothing; that waits until the edit is left, when
// EditLeft ends in DisplayDatumShift and the status is set again.
void CDatumShift::OnEditUpdate() {
  m_compute->SetCheck(false);
  Colour();
}

void CDatumShift::OnProperties() {
  DatumProperties(m_datum, false);
  m_compute->SetCheck(true);
  DisplayDatumShift();
  m_units->DisplayUnits();
}

void CDatumShift::DoPrint(int mode) {
  CPrint* print = m_print->GetPrinter();
  print->SetPrintMode(mode);
  if (!print->Open()) return;
  CGeodeticPrint::Datum(print, m_datum, mode);
  print->AlignCentre();
  CGeodeticPrint::Spheroid(print, m_datum, mode);
  CGeodeticPrint::Projection(print, m_datum->GetFromProjection(), mode);
  print->SetTab(10);
  // A valid point prints its geographicals, cartesians and height in any case, but its grid block
  // only when its projection accepted it. Point B is printed this way even when the datum has no
  // to-spheroid or to-projection to head it.
  auto lines = [print](CCoords* p, bool valid) {
    if (!valid) return;  // a point not computed prints nothing
    if (p->HasGrid()) CGeodeticPrint::Grid(print, p, nullptr);
    CGeodeticPrint::Geog(print, p, nullptr);
    CGeodeticPrint::Cartesian(print, p, nullptr);
    CGeodeticPrint::Height(print, p, nullptr);
  };
  lines(m_a, m_validA);
  print->LineFeed();
  print->AlignCentre();
  if (m_datum->GetToSpheroid()) CGeodeticPrint::Spheroid(print, m_datum->GetToSpheroid(), mode);
  if (m_datum->GetToProjection()) CGeodeticPrint::Projection(print, m_datum->GetToProjection(), mode);
  lines(m_b, m_validB);
  print->LineFeed();
  print->LineFeed();
  print->Close();
}
