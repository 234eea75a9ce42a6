/*
 * Lets the user enter one position as grid or geographical co-ordinates and see the other pair.
 * The setters and getters pass straight through to the dialog's own m_point, which does the
 * conversion. Set the projection and the starting position before DoModal. When a changed edit
 * loses the focus, its value goes into m_point and Display writes both pairs back. The compute
 * status is unticked during typing and ticked again once the point is valid.
 */
#include "geodetic/dialogs/grid_geog.h"

#include "common/controls/registered_messages.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/prompter.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

namespace {
const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);
const unsigned UM_GEOG_PREFERENCE = Platform::Messages::Register(kUmGeogPreference);
}  // namespace

CGridGeog::CGridGeog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CGridGeog"));
  const DialogUnits du(*this);
  Frame(this, du, "Co-ordinates", 180, 124);
  Group(this, du, "Grid", 7, 4, 166, 42);
  Label(this, du, "Easting", 14, 15, 44, 12);
  m_easting = Place<CDistanceEdit>(this, du, 32072, 62, 15, 90, 12);
  Label(this, du, "Northing", 14, 30, 44, 12);
  m_northing = Place<CDistanceEdit>(this, du, 32161, 62, 30, 90, 12);
  Group(this, du, "Geographicals", 7, 49, 166, 42);
  Label(this, du, "Latitude", 14, 60, 44, 12);
  m_latitude = Place<CAngleEdit>(this, du, 32324, 62, 60, 90, 12);
  Label(this, du, "Longitude", 14, 75, 44, 12);
  m_longitude = Place<CAngleEdit>(this, du, 32325, 62, 75, 90, 12);
  m_compute = Place<CComputeStatus>(this, du, 28011, 7, 96, 50, 10);
  m_preference = Place<CGeogPreference>(this, du, 32099, 7, 108, 50, 12);
  OkCancelButton(this, du, false, 110, 94);
  OkCancelButton(this, du, true, 142, 94);

  m_latitude->Angle().SetFlags(ANGLE_LATITUDE | ANGLE_PREFERENCE);
  m_longitude->Angle().SetFlags(ANGLE_LONGITUDE | ANGLE_PREFERENCE);
  const std::pair<CMyEdit*, int> edits[] = {{m_easting, 32072}, {m_northing, 32161}, {m_latitude, 32324},
                                            {m_longitude, 32325}};
  // The id is set before PreSubclassWindow takes the edit over, the same order as in Attach.
  for (const auto& [edit, id] : edits) {
    edit->SetControlId(id);
    edit->PreSubclassWindow();
  }
  for (CDistanceEdit* e : {m_easting, m_northing}) HoldGridRange(e);
  // This and the three handlers below run only if the user changed the edit, so a field merely
  // tabbed through does not write its displayed value back to m_point. Each sets one co-ordinate
  // and redraws all four.
  OnKillFocus(m_easting, [this] {
    m_point.SetEasting(m_easting->GetDistance());
    Display();
  });
  OnKillFocus(m_northing, [this] {
    m_point.SetNorthing(m_northing->GetDistance());
    Display();
  });
  OnKillFocus(m_latitude, [this] {
    m_point.SetLatitude(m_latitude->Angle().Radians());
    Display();
  });
  OnKillFocus(m_longitude, [this] {
    m_point.SetLongitude(m_longitude->Angle().Radians());
    Display();
  });
  Platform::Messages::Handle(this, UM_EDIT_UPDATE, [this](const Platform::Messages::MessageEvent&) { OnEditUpdate(); });
  Platform::Messages::Handle(this, UM_GEOG_PREFERENCE,
                             [this](const Platform::Messages::MessageEvent&) { OnGeogPreference(); });
}

CGridGeog::~CGridGeog() = default;

void CGridGeog::SetProjection(CProjection* projection) { m_point.SetProjection(projection); }
void CGridGeog::SetGrid(const tagXYZ& grid) { m_point.SetGrid(grid.x, grid.y, grid.z); }
void CGridGeog::SetGrid(const tagXY& grid) { m_point.SetGrid(grid.x, grid.y); }
void CGridGeog::SetGrid(double easting, double northing) { m_point.SetGrid(easting, northing); }
void CGridGeog::GetGrid(double* easting, double* northing, double* height) const {
  m_point.GetGrid(easting, northing, height);
}
tagXYZ CGridGeog::GetEngNngHt() const { return {m_point.GetEasting(), m_point.GetNorthing(), m_point.GetHeight()}; }
tagXY CGridGeog::GetEngNng() const { return {m_point.GetEasting(), m_point.GetNorthing()}; }
void CGridGeog::SetEasting(double easting) { m_point.SetEasting(easting); }
void CGridGeog::SetNorthing(double northing) { m_point.SetNorthing(northing); }
// In a tagXY holding geographicals, x is the longitude and y the latitude, so the members are
// swapped for the latitude-first call.
void CGridGeog::SetGeographicals(const tagXY& g) { m_point.SetGeographicals(g.y, g.x); }
void CGridGeog::SetGeographicals(double latitude, double longitude) { m_point.SetGeographicals(latitude, longitude); }
void CGridGeog::SetGeographicals(double latitude, double longitude, double height) {
  m_point.SetGeographicals(latitude, longitude, height);
}
void CGridGeog::GetGeographicals(double* latitude, double* longitude, double* height) const {
  m_point.GetGeographicals(latitude, longitude, height);
}
// Despite the name, the longitude comes first: latitude 0.9 and longitude 0.1 return x = 0.1, y =
// 0.9. The result can be passed unchanged to SetGeographicals(const tagXY&).
tagXY CGridGeog::GetLatLon() const { return {m_point.GetLongitude(), m_point.GetLatitude()}; }
void CGridGeog::SetGeographicalsByDegrees(double latitude, double longitude) {
  m_point.SetGeographicalsByDegrees(latitude, longitude);
}
void CGridGeog::SetGeographicalsByDegrees(double latitude, double longitude, double height) {
  m_point.SetGeographicalsByDegrees(latitude, longitude, height);
}
void CGridGeog::GetGeographicalsByDegrees(double* latitude, double* longitude, double* height) const {
  m_point.GetGeographicalsByDegrees(latitude, longitude, height);
}

// The caption and fields are filled before the prompter shows the window, so m_Caption must be set
// by then. Edits go directly into m_point and are not undone on Cancel: after IDCANCEL the getters
// return whatever was last entered, so callers should read them only after IDOK.
int CGridGeog::DoModal() {
  OnInitDialog();
  const bool accepted = Platform::GetPrompter().ShowModal(this, "CGridGeog") == QDialog::Accepted;
  // A position without its grid form is never handed back.
  return accepted && m_point.IsValid() ? IDOK : IDCANCEL;
}

void CGridGeog::accept() {
  // Returning without calling QDialog::accept keeps the dialog open, with the entries intact for
  // correction.
  if (!m_point.IsValid()) {
    Platform::GetPrompter().MsgBox("The position is outside the range of the projection.",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                   windowTitle().toStdString());
    return;
  }
  QDialog::accept();
}

void CGridGeog::OnInitDialog() {
  if (!m_Caption.empty()) setWindowTitle(Platform::Text::FromCp1252(m_Caption));
  Display();
}

void CGridGeog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Drawn again at each show, so a position set after OnInitDialog still appears.
  Display();
}

// Writes m_point into the four edits. If an easting and northing are typed that give no
// geographicals, the grid pair stays and the angles show no value. If a latitude and longitude are
// typed outside the projection's range, the angles stay and the grid pair shows no value.
void CGridGeog::Display() {
  // The pair typed stays; the pair it gave no value for shows none.
  const bool typedGrid = m_point.GetMode() == COORDS_GRID;
  if (typedGrid || m_point.HasGrid()) {
    m_easting->SetDistance(m_point.GetEasting());
    m_northing->SetDistance(m_point.GetNorthing());
  } else {
    m_easting->SetValue(kNoValue);
    m_northing->SetValue(kNoValue);
  }
  if (!typedGrid || m_point.HasGeographicals()) {
    m_latitude->SetAngle(m_point.GetLatitude());
    m_longitude->SetAngle(m_point.GetLongitude());
  } else {
    m_latitude->SetAngle(kNoValue);
    m_longitude->SetAngle(kNoValue);
  }
  // The tick needs both pairs, so it is off in either of the half-filled cases above.
  m_compute->SetCheck(m_point.IsValid());
}

// The point still holds the earlier value while the user types, so the tick is removed until the
// edit loses the focus and Display sets it again.
void CGridGeog::OnEditUpdate() { m_compute->SetCheck(false); }

// A change of angle preference affects how the angles are written, not the position, so the two
// angle edits are redrawn and m_point is left alone.
void CGridGeog::OnGeogPreference() {
  m_compute->SetCheck(m_point.IsValid());
  m_latitude->Display();
  m_longitude->Display();
}
