/*
 * Converts one point between grid, geographical and cartesian co-ordinates, and shows the
 * convergence, scale factor and radii there. It works directly on the projection and point passed
 * to SetData, which must be called before DoModal. A changed edit sets its value in the point,
 * while a changed combo recomputes the point through Recompute. Both paths then update m_valid and
 * call DisplayGridToGeogs, which fills the fields and finishes with Colour. The compute status and
 * m_valid together decide whether results are coloured as current.
 */
#include "geodetic/dialogs/grid_to_geogs.h"

#include "common/controls/registered_messages.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "geodetic/geodetic_print.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/property_sheet.h"
#include "outside/controls/string_table.h"
#include "platform/prompter.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

namespace {

const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);
const unsigned UM_PRINT = Platform::Messages::Register(kUmPrint);


}  // namespace

// Builds the window and connects its handlers, but reads no data yet. The combo handlers use
// m_point and m_projectionObject without a null test and so depend on SetData having supplied
// both.
CGridToGeogs::CGridToGeogs(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CGridToGeogs"));
  const DialogUnits du(*this);
  Frame(this, du, "Co-ordination Conversion", 330, 244);

  auto* spheroidGroup = Group(this, du, "Spheroid", 7, 3, 154, 28);
  spheroidGroup->setObjectName(QStringLiteral("28235"));
  m_spheroidCombo = Place<CSpheroidCombo>(this, du, 28234, 14, 14, 140, 12);
  auto* projectionGroup = Group(this, du, "Projection", 168, 3, 155, 58);
  projectionGroup->setObjectName(QStringLiteral("28236"));
  m_type = Place<CProjectionTypeCombo>(this, du, 28237, 175, 14, 141, 12);
  m_projection = Place<CProjectionCombo>(this, du, 28238, 175, 30, 141, 12);
  m_method = Place<CProjectionMethodCombo>(this, du, 28239, 175, 46, 141, 12);

  Group(this, du, "Co-ordinates", 7, 64, 154, 124);
  const char* captions[] = {"Easting", "Northing", "Height", "Latitude", "Longitude", "X", "Y", "Z"};
  for (int row = 0; row < 8; ++row) {
    // Rows are 13 units apart to line up with the edits placed below: row 2, the height, is at 76
    // + 26 = 102. Its label is kept because OnInitDialog may replace the text.
    QLabel* label = Label(this, du, captions[row], 14, 76 + 13 * row, 46, 11);
    if (row == 2) {
      m_heightCaption = label;
      label->setObjectName(QStringLiteral("32388"));
    }
  }
  m_easting = Place<CDistanceEdit>(this, du, 32072, 62, 76, 92, 11);
  m_northing = Place<CDistanceEdit>(this, du, 32161, 62, 89, 92, 11);
  m_height = Place<CDistanceEdit>(this, du, 32387, 62, 102, 92, 11);
  m_latitude = Place<CAngleEdit>(this, du, 32324, 62, 115, 92, 11);
  m_longitude = Place<CAngleEdit>(this, du, 32325, 62, 128, 92, 11);
  m_x = Place<CDistanceEdit>(this, du, 32347, 62, 141, 92, 11);
  m_y = Place<CDistanceEdit>(this, du, 32348, 62, 154, 92, 11);
  m_z = Place<CDistanceEdit>(this, du, 32349, 62, 167, 92, 11);

  Group(this, du, "At the Point", 168, 64, 155, 124);
  const char* derived[] = {"Convergence", "Scale Factor", "Rho", "Nu", "1\" Latitude", "1\" Longitude"};
  // The 15-unit step matches the statics that follow, from 76 for the convergence to 151 for one
  // second of longitude.
  for (int row = 0; row < 6; ++row) Label(this, du, derived[row], 175, 76 + 15 * row, 58, 11);
  m_convergence = Place<CAngleStatic>(this, du, 28012, 235, 76, 82, 11);
  m_scale = Place<CScaleFactorStatic>(this, du, 28130, 235, 91, 82, 11);
  m_rho = Place<CDistanceStatic>(this, du, 28139, 235, 106, 82, 11);
  m_nu = Place<CDistanceStatic>(this, du, 28122, 235, 121, 82, 11);
  m_secondLatitude = Place<CDistanceStatic>(this, du, 28123, 235, 136, 82, 11);
  m_secondLongitude = Place<CDistanceStatic>(this, du, 28124, 235, 151, 82, 11);

  m_units = Place<CUnitsStatic>(this, du, 32256, 7, 196, 80, 12);
  SetBackground(m_units, kStaticGrey);
  m_compute = Place<CComputeStatus>(this, du, 28011, 92, 196, 60, 12);
  m_print = Place<CPrinterSelect>(this, du, 32197, 7, 214, 40, 24);
  auto* exportButton = Place<CIconButton>(this, du, 28042, 50, 214, 56, 24);
  exportButton->setText(QStringLiteral("Export To File"));
  exportButton->SetToolTipId(40902);
  auto* properties = Place<CIconButton>(this, du, 32384, 110, 214, 48, 24);
  properties->setText(QStringLiteral("Properties"));
  properties->SetToolTipId(41639);
  Place<CHelp>(this, du, 9, 162, 214, 36, 24);
  OkCancelButton(this, du, true, 293, 214);
  // These two buttons are taken over here, after their tool tip ids are set; OkCancelButton
  // already does this for OK.
  for (CIconButton* b : {exportButton, properties}) b->PreSubclassWindow();

  m_latitude->Angle().SetFlags(ANGLE_LATITUDE | ANGLE_PREFERENCE);
  m_longitude->Angle().SetFlags(ANGLE_LONGITUDE | ANGLE_PREFERENCE);
  m_convergence->Angle().SetFlags(ANGLE_LONGITUDE | ANGLE_PREFERENCE);
  const std::pair<CMyEdit*, int> edits[] = {{m_easting, 32072}, {m_northing, 32161}, {m_height, 32387},
                                            {m_latitude, 32324}, {m_longitude, 32325}, {m_x, 32347},
                                            {m_y, 32348},        {m_z, 32349}};
  for (const auto& [edit, id] : edits) {
    edit->SetControlId(id);
    edit->PreSubclassWindow();
  }
  // The height is left out and keeps its normal format. X, Y and Z are measured from the earth's
  // centre and can run to millions of metres, so they need the same width as the grid values.
  for (CDistanceEdit* e : {m_easting, m_northing, m_x, m_y, m_z}) HoldGridRange(e);
  // Gives each of the eight edits the same sequence: set the co-ordinate, update m_valid, redraw
  // everything. The setter is captured by value because it has to outlive this call.
  auto on = [this](CMyEdit* edit, std::function<void()> set) {
    OnKillFocus(edit, [this, set] {
      if (!m_point) return;
      set();
      // Validity depends on the geographicals, not the grid, so a point outside the projection's
      // range still shows its latitude, longitude and cartesian values.
      m_valid = m_point->HasGeographicals();
      DisplayGridToGeogs();
    });
  };
  on(m_easting, [this] { m_point->SetEasting(m_easting->GetDistance()); });
  on(m_northing, [this] { m_point->SetNorthing(m_northing->GetDistance()); });
  on(m_height, [this] { m_point->SetHeight(m_height->GetDistance()); });
  on(m_latitude, [this] { m_point->SetLatitude(m_latitude->Angle().Radians()); });
  on(m_longitude, [this] { m_point->SetLongitude(m_longitude->Angle().Radians()); });
  on(m_x, [this] { m_point->SetX(m_x->GetDistance()); });
  on(m_y, [this] { m_point->SetY(m_y->GetDistance()); });
  on(m_z, [this] { m_point->SetZ(m_z->GetDistance()); });

  connect(exportButton, &QPushButton::clicked, this, [this] { DoPrint(OUTPUT_EXPORT); });
  connect(properties, &QPushButton::clicked, this, [this] { OnProperties(); });
  connect(m_spheroidCombo, &CGeodeticCombo::SelChange, this, [this] { Recompute(); });
  connect(m_method, &CGeodeticCombo::SelChange, this, [this] { Recompute(); });
  // Another projection can bring a different spheroid and method, so both combos are refreshed
  // before the point is recomputed.
  connect(m_projection, &CGeodeticCombo::SelChange, this, [this] {
    m_spheroidCombo->Refresh();
    m_method->Refresh();
    Recompute();
  });
  // The type affects all three other combos. They are refreshed first and the recalculation comes
  // last, so that the point is computed once, on the final settings.
  connect(m_type, &CGeodeticCombo::SelChange, this, [this] {
    m_projection->Refresh();
    m_method->Refresh();
    m_spheroidCombo->Refresh();
    // With m_utmSpheroid set, the spheroid can be chosen for UTM (0) and is read-only for other
    // types (1). Without it, the read-only state set in OnInitDialog stays.
    if (m_utmSpheroid) m_spheroidCombo->SetReadOnly(m_projectionObject->GetType() == PROJ_UTM ? 0 : 1);
    Recompute();
  });
  Platform::Messages::Handle(this, UM_EDIT_UPDATE, [this](const Platform::Messages::MessageEvent&) { OnEditUpdate(); });
  Platform::Messages::Handle(this, UM_PRINT, [this](const Platform::Messages::MessageEvent&) {
    // Colour reads the compute status, so the tick has to be set before it is called.
    m_compute->SetCheck(true);
    Colour();
    DoPrint(OUTPUT_PRINT);
  });
}

CGridToGeogs::~CGridToGeogs() = default;

// The pointers are kept, not copied, so the objects must outlive the dialog, and the user's
// changes are made in them directly. A null spheroid merely drops it from the printout; a null
// projection or point makes DoModal return IDCANCEL without showing anything.
void CGridToGeogs::SetData(CSpheroid* spheroid, CProjection* projection, CCoords* point, bool utmSpheroid) {
  m_spheroid = spheroid;
  m_projectionObject = projection;
  m_point = point;
  m_utmSpheroid = utmSpheroid;
}

// Null leaves the earlier text in place. Both texts are applied in OnInitDialog, so call this
// before DoModal; an empty text keeps the built-in caption.
void CGridToGeogs::SetLabel(const char* caption, const char* heightLabel) {
  if (caption) m_caption = caption;
  if (heightLabel) m_heightLabel = heightLabel;
}

// The result tells only how the dialog was closed. Entries are already in the caller's point by
// then, and IDCANCEL does not restore the old values.
int CGridToGeogs::DoModal() {
  if (!m_projectionObject || !m_point) return IDCANCEL;
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CGridToGeogs") == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CGridToGeogs::OnInitDialog() {
  if (!m_heightLabel.empty()) m_heightCaption->setText(Platform::Text::FromCp1252(m_heightLabel));
  if (!m_caption.empty()) setWindowTitle(Platform::Text::FromCp1252(m_caption));
  m_compute->SetCheck(false);
  m_print->SetFileName(m_OutputName);
  // The combos get the projection before the read-only state is chosen and before the first
  // display, which may refresh the method combo.
  m_spheroidCombo->SetProjection(m_projectionObject);
  m_projection->SetProjection(m_projectionObject, false);
  m_type->SetProjection(m_projectionObject, false);
  m_method->SetProjection(m_projectionObject);
  m_spheroidCombo->SetReadOnly(m_utmSpheroid && m_projectionObject->GetType() == PROJ_UTM ? 0 : 1);
  // A point that already has its geographicals is shown as it stands; it is computed only when
  // they are absent.
  if (!m_point->HasGeographicals()) m_point->Compute();
  m_valid = m_point->HasGeographicals();
  DisplayGridToGeogs();
  m_units->DisplayUnits();
}

// Used after a change of spheroid, projection, type or method. m_valid must be read after Compute,
// since the same point may be computable on one projection and not on another.
void CGridToGeogs::Recompute() {
  m_point->Compute();
  m_valid = m_point->HasGeographicals();
  DisplayGridToGeogs();
}

void CGridToGeogs::DisplayGridToGeogs() {
  // Set first because Colour, at the end, treats an unticked status as not computed.
  m_compute->SetCheck(true);
  // The braces fill PointFields by position, so their order must follow the order of its members.
  ShowPoint({m_latitude, m_longitude, m_easting, m_northing, m_height, m_x, m_y, m_z, m_convergence, m_scale},
            m_point, m_valid);
  if (m_valid) {
    m_rho->SetDistance(m_point->GetRho(), 0);
    m_nu->SetDistance(m_point->GetNu(), 0);
    m_secondLatitude->SetDistance(m_point->GetOneSecondLatitude(), 0);
    m_secondLongitude->SetDistance(m_point->GetOneSecondLongitude(), 0);
  } else {
    for (QLabel* s : std::initializer_list<QLabel*>{m_rho, m_nu, m_secondLatitude, m_secondLongitude})
      s->setText(QStringLiteral("N/A"));
  }
  // For this projection type the method combo is refreshed at every display, so also after a
  // co-ordinate was typed, when no combo handler runs.
  if (m_projectionObject->GetType() == PROJ_NORWEGIAN) m_method->Refresh();
  Colour();
}

// Colours the derived values in two groups. For a computed point outside the projection's range,
// the radii and one-second lengths are yellow while the convergence and scale factor are pink.
void CGridToGeogs::Colour() {
  const bool computed = m_compute->GetCheck() && m_valid;
  const QColor& colour = computed ? kComputedColour : kNotComputedColour;
  for (QLabel* s : std::initializer_list<QLabel*>{m_rho, m_nu, m_secondLatitude, m_secondLongitude})
    SetBackground(s, colour);
  // A point its projection refuses has no convergence or scale factor.
  const QColor& gridColour = computed && m_point->HasGrid() ? kComputedColour : kNotComputedColour;
  for (QLabel* s : std::initializer_list<QLabel*>{m_convergence, m_scale}) SetBackground(s, gridColour);
  update();
}

// The old results stay visible during typing but turn pink, as they no longer belong to the text
// in the edit. Leaving the field recalculates and restores the colour.
void CGridToGeogs::OnEditUpdate() {
  m_compute->SetCheck(false);
  Colour();
}

void CGridToGeogs::OnProperties() {
  // The preference pages; the projection's own pages join them when they exist.
  CMyPropertySheet sheet(ControlsLibrary::LoadString(41622), 1, nullptr, 0);
  AddProperties(&sheet, 0x89, nullptr);
  m_compute->SetCheck(true);
  // Units and number formats may differ after the preferences, so all values and the units static
  // are written again; the point itself is not recomputed.
  DisplayGridToGeogs();
  m_units->DisplayUnits();
}

// Serves both printing and export, with the mode telling CPrint which. The spheroid and projection
// are written first, then the point's values if it is valid.
void CGridToGeogs::DoPrint(int mode) {
  CPrint* print = m_print->GetPrinter();
  print->SetPrintMode(mode);
  // If the output cannot be opened, nothing has been written yet and there is nothing to close.
  if (!print->Open()) return;
  if (m_spheroid) CGeodeticPrint::Spheroid(print, m_spheroid, mode);
  CGeodeticPrint::Projection(print, m_projectionObject, mode);
  print->SetTab(10);
  // An invalid point leaves just the spheroid and projection in the output. A valid one without
  // grid values prints everything except the grid co-ordinates, convergence and point scale
  // factor.
  if (m_valid) {
    const bool grid = m_point->HasGrid();
    if (grid) CGeodeticPrint::Grid(print, m_point, nullptr);
    CGeodeticPrint::Geog(print, m_point, nullptr);
    CGeodeticPrint::Cartesian(print, m_point, nullptr);
    print->LineFeed();
    CGeodeticPrint::Height(print, m_point, nullptr);
    print->LineFeed();
    if (grid) {
      CGeodeticPrint::Convergence(print, m_point);
      CGeodeticPrint::PointSf(print, m_point);
      print->LineFeed();
    }
    CGeodeticPrint::Radii(print, m_point);
    print->LineFeed();
    CGeodeticPrint::OneSecond(print, m_point);
    print->LineFeed();
  }
  // Undoes the SetTab(10) above, so the indent does not carry over to later output on the same
  // CPrint.
  print->ClearTab();
  print->LineFeed();
  print->LineFeed();
  print->Close();
}
