/*
 * Lists the grid and latitude/longitude shift files of one folder and edits them one at a time.
 * The list keeps a title and a kind for each row, not a datum, and reads the file again when a row
 * is displayed or edited. The edit dialog loads the file into a working datum, stores each field
 * there when it is left, and writes to disk in accept alone. A grid shift has two forms, told
 * apart by the datum's number: zero for rotation and scale, otherwise four coefficients.
 */
#include "geodetic/dialogs/datum_shift_editor.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "common/controls/registered_messages.h"
#include "common/data_folders.h"
#include "outside/controls/buttons.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/fs.h"
#include "platform/messages.h"
#include "platform/prompter.h"

using namespace GeodeticDialogs;

namespace {

const unsigned UM_UNITS_PREFERENCE = Platform::Messages::Register(kUmUnitsPreference);

// Degrees to radians for sin(R) and cos(R), as the grid-shift dialogs have
// always turned them.
constexpr double kShownDegToRad = 0.017453292519943;

// The extension is what tells the kind of a listed file, so X.GRD and X.GEO are two separate
// datums. Any kind other than DATUM_GRID gives GEO.
const char* ExtensionOf(int kind) { return kind == DATUM_GRID ? "GRD" : "GEO"; }

// A shift datum of the folder by its kind; false when the file cannot be read.
bool LoadShiftDatum(CDatum& datum, const std::string& folder, int kind, const std::string& title) {
  // The load calls take a bare title, so the datum must know its folder first.
  datum.SetFolder(folder);
  return kind == DATUM_GRID ? datum.LoadGridShiftFile(title.c_str()) : datum.LoadLatLonShiftFile(title.c_str());
}

std::vector<std::string> FilesOf(const std::string& folder, int kind) {
  try {
    return Platform::Fs::List(std::filesystem::path(folder), std::string("*.") + ExtensionOf(kind));
  } catch (const std::exception&) {
    return {};  // no folder: no rows
  }
}

}  // namespace

// ---------------------------------------------------------------- the editor

CDatumShiftEditor::CDatumShiftEditor(QWidget* parent)
    : CListEditor(parent, "CDatumShiftEditor", "Datum Shift Editor", "Datum",
                  {28269, 28270, 28271, 29400, 29418, 30531, 385, 150, 178, 206}) {
  m_folder = GetGlobalDataPath();
}

CDatumShiftEditor::~CDatumShiftEditor() = default;

std::vector<std::string> CDatumShiftEditor::Headings() const {
  return {"From",         "To",           "Comment",         "Origin\nEasting", "Origin\nNorthing",
          "Rotation\n(A)", "   S.F  \n(B).", "        \n(C)",  "        \n(D)",   "Shift\nLatitude",
          "Shift\nLongitude", "Shift\nHeight", ""};
}

std::vector<CListEditor::Row> CDatumShiftEditor::ListRows() {
  std::vector<Row> rows;
  CSpheroid to;
  for (const int kind : {DATUM_GRID, DATUM_LATLON}) {
    for (const std::string& file : FilesOf(m_folder, kind)) {
      // A fresh datum for each file keeps values of one file, or of a failed read, out of the next
      // row. The spheroid is declared outside the loops so that it outlives each datum given its
      // address.
      CDatum scratch;
      scratch.SetTo(&to, nullptr);
      Row row{"", -1, FileTitleOf(file.c_str(), ExtensionOf(kind)), kind, true};
      row.readable = LoadShiftDatum(scratch, m_folder, kind, row.fileTitle);
      row.displayName = row.readable ? scratch.GetDisplayName() : row.fileTitle;
      rows.push_back(row);
    }
  }
  return rows;
}

void CDatumShiftEditor::DisplayRow(int k, const Row& listed) {
  CSpheroid to;
  CDatum d;
  d.SetTo(&to, nullptr);
  Row row = listed;
  // Read again instead of relying on the listed state, so the row shows what the file holds now,
  // such as after an edit.
  row.readable = LoadShiftDatum(d, m_folder, row.type, row.fileTitle);
  CMyListCtrl* list = List();
  std::string columns[13];
  if (!row.readable) {
    // A file that cannot be read is listed under its own title.
    columns[0] = row.fileTitle;
    columns[2] = "(file can not be read)";
  } else {
    columns[0] = d.GetFromName();
    columns[1] = d.GetToName();
    columns[2] = d.GetDescription();
    // Columns go by their index in Headings: 9 to 11 for a latitude/longitude shift, 3 to 8 for a
    // grid shift. Those of the other kind stay empty.
    if (row.type != DATUM_GRID) {
      columns[9] = Stripped("%.4lf", d.GetLatitudeShift());
      columns[10] = Stripped("%.4lf", d.GetLongitudeShift());
      columns[11] = Stripped("%.3lf", d.GetHeightShift());
    } else {
      columns[3] = Stripped("%.3lf", d.GetOriginEasting());
      columns[4] = Stripped("%.3lf", d.GetOriginNorthing());
      // The two grid forms share columns 5 and 6, hence headings such as "Rotation (A)": a
      // non-zero number puts A to D in 5 to 8, zero puts the rotation in 5 and the scale factor in
      // 6.
      if (d.GetNumber() != 0) {
        const double coefficients[4] = {d.GetA(), d.GetB(), d.GetC(), d.GetD()};
        for (int i = 0; i < 4; ++i) columns[5 + i] = Stripped("%.9lf", coefficients[i]);
      } else {
        columns[5] = Stripped("%.7lf", d.GetGridRotation());
        columns[6] = Stripped("%.9lf", d.GetEastingScaleFactor());
      }
    }
  }
  PutRow(k, row, columns[0]);
  // Empty texts are written too, so a row whose datum went from grid to latitude/longitude shows
  // blank grid columns.
  for (int c = 1; c < 13; ++c) list->SetItemText(k, c, columns[c]);
}

bool CDatumShiftEditor::AddItem() {
  CEditShifts dlg(nullptr);
  dlg.m_Folder = m_folder;
  dlg.m_Kind = DATUM_GRID;
  return dlg.DoModal() == IDOK;
}

// Cancel leaves the row as it was. After OK both kind and title are taken over, because FileOf and
// DisplayRow find the file by the pair.
bool CDatumShiftEditor::EditItem(Row& row) {
  CEditShifts dlg(nullptr);
  dlg.m_Folder = m_folder;
  dlg.m_Kind = row.type;
  dlg.m_FileTitle = row.fileTitle;
  if (dlg.DoModal() != IDOK) return false;
  row.type = dlg.m_Kind;  // the user may have changed the kind
  row.fileTitle = dlg.m_FileTitle;
  return true;
}

std::string CDatumShiftEditor::FileOf(const Row& row) const {
  return Platform::Fs::Resolve(std::filesystem::path(m_folder), row.fileTitle + "." + ExtensionOf(row.type))
      .string();
}

// --------------------------------------------------------------- Edit Shifts

CEditShifts::CEditShifts(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CEditShifts"));
  m_Folder = m_datum.GetFolder();
  const DialogUnits du(*this);
  Frame(this, du, "Edit Shifts", 281, 299);
  m_names = std::make_unique<DatumNameFields>(this, du, m_datum, 334, 303);

  // Each radio button is a group of its own: the handlers clear the others.
  Group(this, du, "Grid Shifts", 7, 109, 170, 26);
  m_single = Place<QRadioButton>(this, du, 28166, 15, 119, 73, 12);
  m_single->setText(QStringLiteral("Single Scale Factor"));
  m_complex = Place<QRadioButton>(this, du, 28010, 98, 119, 68, 12);
  m_complex->setText(QStringLiteral("Complex Solution"));
  Group(this, du, "Geog Shifts", 186, 109, 88, 26);
  m_latLon = Place<QRadioButton>(this, du, 28275, 194, 119, 72, 12);
  m_latLon->setText(QStringLiteral("Lat / Lon  Shifts"));
  for (QRadioButton* b : {m_single, m_complex, m_latLon}) {
    // With Qt's own exclusion off, clicking a checked button would uncheck it; Choose checks it
    // again and clears the other two.
    b->setAutoExclusive(false);
    connect(b, &QRadioButton::clicked, this, [this, b] { Choose(b); });
  }

  Group(this, du, "Easting", 7, 139, 128, 80);
  Group(this, du, "Northing", 146, 139, 128, 80);
  m_eastingFormula = Place<QLabel>(this, du, 28052, 14, 148, 114, 11);
  m_northingFormula = Place<QLabel>(this, du, 28053, 153, 148, 110, 11);
  for (QLabel* f : {m_eastingFormula, m_northingFormula}) f->setAlignment(Qt::AlignCenter);
  Place<QLabel>(this, du, 28024, 15, 163, 44, 12)->setText(QStringLiteral("dE = "));
  Place<QLabel>(this, du, 28029, 155, 163, 44, 12)->setText(QStringLiteral("dN = "));
  m_dE = Place<CRealEdit>(this, du, 28023, 64, 163, 65, 12);
  m_dN = Place<CRealEdit>(this, du, 28028, 199, 163, 65, 12);
  const int labelIds[4] = {28003, 28006, 28008, 28014};
  const int editIds[4] = {28002, 28005, 28007, 28013};
  for (int i = 0; i < 4; ++i) {
    // The first two coefficients stand in the Easting box and the last two in the Northing box: i
    // = 3 gives x 155 and y 203.
    const int x = i < 2 ? 15 : 155, y = 183 + 20 * (i % 2);
    m_labels[i] = Place<QLabel>(this, du, labelIds[i], x, y, 44, 12);
    m_coefficients[i] = Place<CRealEdit>(this, du, editIds[i], x + 49, y, 65, 12);
  }

  Group(this, du, "Geographicals", 7, 226, 267, 30);
  Label(this, du, "Latitude", 12, 239, 29, 12);
  m_latitude = Place<CRealEdit>(this, du, 32324, 42, 239, 33, 12);
  Label(this, du, "Secs", 77, 239, 18, 12);
  Label(this, du, "Longitude", 100, 239, 35, 12);
  m_longitude = Place<CRealEdit>(this, du, 32325, 136, 239, 33, 12);
  Label(this, du, "Secs", 171, 239, 18, 12);
  Label(this, du, "Height", 195, 239, 25, 12);
  m_height = Place<CDistanceEdit>(this, du, 32387, 221, 239, 33, 12);
  m_heightUnits = Place<CUnitsStatic>(this, du, 28276, 256, 239, 13, 12);
  m_heightUnits->setText(QStringLiteral("m."));
  Place<CUnitsPreference>(this, du, 32261, 96, 266, 30, 26)->setText(QStringLiteral("Units"));
  OkCancelButton(this, du, false, 126, 266);
  OkCancelButton(this, du, true, 156, 266);

  for (CRealEdit* e : {m_dE, m_dN, m_latitude, m_longitude}) Attach(e, e->objectName().toInt());
  Attach(m_height, 32387);
  for (int i = 0; i < 4; ++i) Attach(m_coefficients[i], editIds[i]);

  OnKillFocus(m_dE, [this] { m_datum.SetOriginEasting(m_dE->GetValue()); });
  OnKillFocus(m_dN, [this] { m_datum.SetOriginNorthing(m_dN->GetValue()); });
  // This edit is A in the complex form and the rotation in the single form, so the number is
  // tested when the edit is left. The single form goes through SetSingleForm because the sine and
  // cosine shown depend on the rotation. The third edit, C or scale factor, works the same way.
  OnKillFocus(m_coefficients[0], [this] {
    if (m_datum.GetNumber() != 0)
      m_datum.SetA(m_coefficients[0]->GetValue());
    else
      SetSingleForm(m_coefficients[0]->GetValue(), m_datum.GetEastingScaleFactor());
  });
  // Needs no test of the form: Refresh makes the second and fourth edits read-only in the single
  // form, where they show sin(R) and cos(R).
  OnKillFocus(m_coefficients[1], [this] { m_datum.SetB(m_coefficients[1]->GetValue()); });
  OnKillFocus(m_coefficients[2], [this] {
    if (m_datum.GetNumber() != 0)
      m_datum.SetC(m_coefficients[2]->GetValue());
    else
      SetSingleForm(m_datum.GetGridRotation(), m_coefficients[2]->GetValue());
  });
  OnKillFocus(m_coefficients[3], [this] { m_datum.SetD(m_coefficients[3]->GetValue()); });
  OnKillFocus(m_latitude, [this] { m_datum.SetLatitudeShift(m_latitude->GetValue()); });
  OnKillFocus(m_longitude, [this] { m_datum.SetLongitudeShift(m_longitude->GetValue()); });
  OnKillFocus(m_height, [this] { m_datum.SetHeightShift(m_height->GetDistance()); });
  Platform::Messages::Handle(this, UM_UNITS_PREFERENCE,
                             [this](const Platform::Messages::MessageEvent&) { OnUnitsPreference(); });
}

CEditShifts::~CEditShifts() = default;

// Folder, kind and title must be set before the call; an empty title starts a new datum. After
// IDOK the kind and title name the file written.
int CEditShifts::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CEditShifts") == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CEditShifts::OnInitDialog() {
  PrepareWorkingDatum(m_datum, m_toProjection, m_toSpheroid, m_Folder);
  if (!m_FileTitle.empty()) LoadShiftDatum(m_datum, m_Folder, m_Kind, m_FileTitle);
  for (CRealEdit* e : {m_dE, m_dN}) e->SetFormat(12, 3);
  for (CRealEdit* e : {m_dE, m_dN, m_coefficients[0], m_coefficients[1], m_coefficients[2], m_coefficients[3]})
    e->SetSigned(true);
  for (CRealEdit* e : {m_latitude, m_longitude}) {
    e->SetFormat(9, 4);
    e->SetSigned(true);
  }
  m_height->SetFormat(9, 3);
  m_height->SetSigned(true);
  // Exactly one button ends up checked: the kind decides for latitude/longitude, and the number
  // splits the grid kind. This follows the load, which supplies the number, and precedes Refresh,
  // which reads the latitude/longitude button.
  m_latLon->setChecked(m_Kind == DATUM_LATLON);
  m_complex->setChecked(m_Kind != DATUM_LATLON && m_datum.GetNumber() != 0);
  m_single->setChecked(m_Kind != DATUM_LATLON && m_datum.GetNumber() == 0);
  Refresh();
}

// Rewrites the fields from the working datum, so a typed value must be stored there before this is
// called or it is lost from view.
void CEditShifts::Refresh() {
  m_names->Show(m_datum);
  const bool complex = m_datum.GetNumber() != 0;
  // The two forms describe the same shift when A = D = SF * cos(R), B = SF * sin(R) and C = -SF *
  // sin(R). The single form shows plain sin(R) and cos(R), without the scale, so those fields are
  // not B and D.
  m_eastingFormula->setText(complex ? QStringLiteral("dE + A * X + B * Y")
                                    : QStringLiteral("dE + SF * (cos(R) * X + sin(R) * Y)"));
  m_northingFormula->setText(complex ? QStringLiteral("dN + C * X + D * Y")
                                     : QStringLiteral("dN + SF * (-sin(R) * X + cos(R) * Y)"));
  const char* complexLabels[4] = {"A =", "B =", "C =", "D ="};
  const char* singleLabels[4] = {"Rotation =", "sin(R) =", "SF =", "cos(R) ="};
  for (int i = 0; i < 4; ++i) {
    m_labels[i]->setText(QString::fromLatin1(complex ? complexLabels[i] : singleLabels[i]));
    // The condition groups as (complex || i != 0), so the rotation alone gets 7 decimals and the
    // rest 9, as in the list.
    m_coefficients[i]->SetFormat(12, complex || i != 0 ? 9 : 7);
  }
  m_coefficients[2]->SetSigned(complex);
  m_dE->SetValue(m_datum.GetOriginEasting());
  m_dN->SetValue(m_datum.GetOriginNorthing());
  if (complex) {
    m_coefficients[0]->SetValue(m_datum.GetA());
    m_coefficients[1]->SetValue(m_datum.GetB());
    m_coefficients[2]->SetValue(m_datum.GetC());
    m_coefficients[3]->SetValue(m_datum.GetD());
  } else {
    const double r = m_datum.GetGridRotation();
    m_coefficients[0]->SetValue(r);
    // Derived from the rotation in degrees for display: 30 shows 0.500000000 here and 0.866025404
    // in the cosine field.
    m_coefficients[1]->SetValue(std::sin(r * kShownDegToRad));
    m_coefficients[2]->SetValue(m_datum.GetEastingScaleFactor());
    m_coefficients[3]->SetValue(std::cos(r * kShownDegToRad));
  }
  m_latitude->SetValue(m_datum.GetLatitudeShift());
  m_longitude->SetValue(m_datum.GetLongitudeShift());
  m_height->SetDistance(m_datum.GetHeightShift());
  m_heightUnits->DisplayAbbreviation();

  // Latitude/longitude locks the six grid fields and opens the three geographic ones. The single
  // form opens dE, dN, rotation and scale factor; the complex form opens all six grid fields.
  const bool latLon = LatLonChecked();
  for (CRealEdit* e : {m_dE, m_dN, m_coefficients[0], m_coefficients[2]}) e->SetReadOnly(latLon);
  for (CRealEdit* e : {m_coefficients[1], m_coefficients[3]}) e->SetReadOnly(latLon || !complex);
  for (CRealEdit* e : {m_latitude, m_longitude, static_cast<CRealEdit*>(m_height)}) e->SetReadOnly(!latLon);
}

// The caller passes whichever of rotation and scale was not edited as it stands, and the origin is
// kept. Refresh then brings sine and cosine into line: a rotation changed from 0 to 90 turns them
// from 0 and 1 into 1 and 0.
void CEditShifts::SetSingleForm(double rotation, double scale) {
  m_datum.SetGridShift(m_datum.GetOriginEasting(), m_datum.GetOriginNorthing(), rotation, scale, 0);
  Refresh();
}

// Choosing latitude/longitude leaves the number alone. m_Kind is not changed here either: it still
// tells the kind of the file on disk, which accept compares with the button. setChecked does not
// emit clicked, so this does not call itself.
void CEditShifts::Choose(QRadioButton* chosen) {
  for (QRadioButton* b : {m_single, m_complex, m_latLon}) b->setChecked(b == chosen);
  if (chosen == m_single) m_datum.SetNumber(0);
  if (chosen == m_complex) m_datum.SetNumber(1);
  Refresh();
}

// Height is the one field here that follows the units preference; dE and dN are plain real edits
// and the angular shifts are in seconds.
void CEditShifts::OnUnitsPreference() {
  m_height->UpdateUnits();
  m_heightUnits->DisplayAbbreviation();
}

// Each early return leaves the dialog open with the working datum's values, and with m_Kind and
// m_FileTitle still naming the old file: when the prompt is cancelled, when replacement is refused
// and when saving fails.
void CEditShifts::accept() {
  const int kind = LatLonChecked() ? DATUM_LATLON : DATUM_GRID;
  const char* extension = ExtensionOf(kind);
  std::string title = m_FileTitle;
  // Cancel in the prompt returns to this dialog with nothing written.
  if (!AskFileTitle("Datum File Name", m_Folder, extension, m_datum.GetFromName() + "_" + m_datum.GetToName(),
                    m_datum.GetDescription(), title))
    return;
  // True for an existing file whose kind has changed: X.GRD saved as latitude/longitude becomes
  // X.GEO, and X.GRD is then removed. A new title with the same kind is no move, so the old file
  // stays beside the new one.
  const bool moved = !m_FileTitle.empty() && kind != m_Kind;
  const std::filesystem::path folder(m_Folder);
  const std::filesystem::path target = Platform::Fs::Resolve(folder, title + "." + extension);
  // Passing an error code keeps exists and remove from throwing out of the dialog's handler.
  std::error_code ignored;
  // Changing the kind must not silently replace another datum of the new kind.
  if (moved && std::filesystem::exists(target, ignored) &&
      GetYN(target.string() + " already exists.\nDo you want to replace it?", this, 0) != IDYES)
    return;
  m_datum.SetFileName(title.c_str());
  const bool saved = kind == DATUM_GRID ? m_datum.SaveGridShiftFile() : m_datum.SaveLatLonShiftFile();
  if (!saved) {
    ReportSaveFailure(m_Folder, title, extension, "Edit Shifts");
    return;
  }
  // The old kind's file goes only once the new one is written.
  if (moved) std::filesystem::remove(Platform::Fs::Resolve(folder, m_FileTitle + "." + ExtensionOf(m_Kind)), ignored);
  // Updated this late because the removal above needs the old kind and title; EditItem reads the
  // new ones after IDOK.
  m_Kind = kind;
  m_FileTitle = title;
  QDialog::accept();
}
