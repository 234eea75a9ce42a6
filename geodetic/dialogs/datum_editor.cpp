/*
 * Lists the built-in Helmert datums beside the user's own files of one folder, and edits the user
 * files through a modal dialog. CListEditor works through the overrides here: ListRows collects
 * the rows, DisplayRow reads a row's datum again to fill its columns, and adding or editing runs
 * CEditDatum, which returns IDOK once a file is saved. That dialog works on a datum of its own:
 * text and number fields write into it when they are left, the rotation combo when an entry is
 * chosen, and accept() saves it. CDatumPP shows the same seven parameters without editing.
 */
#include "geodetic/dialogs/datum_editor.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/controls/registered_messages.h"
#include "common/data_folders.h"
#include "common/number_format.h"
#include "common/units.h"
#include "outside/controls/buttons.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/fs.h"
#include "platform/messages.h"
#include "platform/prompter.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

namespace {

constexpr const char* kDatumExtension = "DMF";
// The number is given out at run time, so this cannot be a constexpr; CEditDatum's constructor
// hooks its handler to it.
const unsigned UM_UNITS_PREFERENCE = Platform::Messages::Register(kUmUnitsPreference);

// The datum texts are Windows-1252 bytes; letting QString read them as UTF-8 would spoil accented
// letters.
QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

// A datum of the editor's folder: a built-in row or a user file; false when
// the file cannot be read.
bool LoadRow(const std::string& folder, const CListEditor::Row& row, CDatum& datum) {
  // Comes first because LoadHelmertFile gets a bare file title, without a path.
  datum.SetFolder(folder);
  if (!row.user) return datum.SetDatum(row.type, row.index, 1);
  return datum.LoadHelmertFile(row.fileTitle.c_str());
}

}  // namespace

// ---------------------------------------------------------------- the editor

CDatumEditor::CDatumEditor(QWidget* parent)
    : CListEditor(parent, "CDatumEditor", "Datum Editor", "Datum",
                  {28269, 28270, 28271, 29400, 29418, 30531, 480, 197, 225, 253}) {
  m_folder = GetGlobalDataPath();
}

CDatumEditor::~CDatumEditor() = default;

std::vector<std::string> CDatumEditor::Headings() const {
  return {"From", "To", "Comment", "dX", "dY", "dZ", "rX", "yY", "zZ", "S.F.", "Rotation", ""};
}

// A built-in row that fails to load is dropped, while a user file that fails stays in the list
// under its title, marked unreadable. The index is the datum's own number and not its place in the
// list: if number 3 is dropped, the next row still carries 4.
std::vector<CListEditor::Row> CDatumEditor::ListRows() {
  std::vector<Row> rows;
  // Passed by address to each scratch datum as its to side, so it is declared outside the loops
  // and outlives them.
  CSpheroid to;
  for (const auto& [type, count] : {std::pair{DATUM_WGS84, 47}, std::pair{DATUM_OTHER, 7}}) {
    for (int number = 0; number < count; ++number) {
      CDatum scratch;
      scratch.SetTo(&to, nullptr);
      Row row{"", number, "", type, false};
      if (LoadRow(m_folder, row, scratch)) {
        row.displayName = scratch.GetDisplayName();
        rows.push_back(row);
      }
    }
  }
  std::vector<std::string> files;
  try {
    files = Platform::Fs::List(std::filesystem::path(m_folder), std::string("*.") + kDatumExtension);
  } catch (const std::exception&) {
    files.clear();  // no folder: the built-in rows alone
  }
  for (const std::string& file : files) {
    CDatum scratch;
    scratch.SetTo(&to, nullptr);
    Row row{"", -1, FileTitleOf(file.c_str(), kDatumExtension), DATUM_USER, true};
    row.readable = LoadRow(m_folder, row, scratch);
    row.displayName = row.readable ? scratch.GetDisplayName() : row.fileTitle;
    rows.push_back(row);
  }
  return rows;
}

// The datum is loaded afresh, so the row shows the file as it is now and not as ListRows found it;
// the result goes into a copy because the listed row is const. Column 0 is left to PutRow. Columns
// 1 to 11 are set here even when blank, so that no earlier text stays behind.
void CDatumEditor::DisplayRow(int k, const Row& listed) {
  CSpheroid to;
  CDatum d;
  d.SetTo(&to, nullptr);
  Row row = listed;
  row.readable = LoadRow(m_folder, row, d);
  CMyListCtrl* list = List();
  if (!row.readable) {
    // A file that cannot be read is listed under its own title.
    PutRow(k, row, row.fileTitle);
    list->SetItemText(k, 1, "");
    list->SetItemText(k, 2, "(file can not be read)");
    for (int c = 3; c <= 11; ++c) list->SetItemText(k, c, "");
    return;
  }
  PutRow(k, row, d.GetFromName());
  list->SetItemText(k, 1, d.GetToName());
  list->SetItemText(k, 2, d.GetDescription());
  // The datum holds its shifts in metres; they are converted on each display and never stored
  // converted.
  list->SetItemText(k, 3, Stripped("%.3lf", MetresToUnits(d.GetDX())));
  list->SetItemText(k, 4, Stripped("%.3lf", MetresToUnits(d.GetDY())));
  list->SetItemText(k, 5, Stripped("%.3lf", MetresToUnits(d.GetDZ())));
  // One non-zero angle is enough to show all three: with 0, 0 and 1.5 the rX and rY columns are
  // filled too. With three zeros the convention makes no difference, so its column stays blank as
  // well.
  const bool rotated = d.GetRX() != 0.0 || d.GetRY() != 0.0 || d.GetRZ() != 0.0;
  list->SetItemText(k, 6, rotated ? Stripped("%.5lf", d.GetRX()) : "");
  list->SetItemText(k, 7, rotated ? Stripped("%.5lf", d.GetRY()) : "");
  list->SetItemText(k, 8, rotated ? Stripped("%.5lf", d.GetRZ()) : "");
  list->SetItemText(k, 9, d.GetScaleFactor() != 0.0 ? Stripped("%.4lf", d.GetScaleFactor()) : "");
  list->SetItemText(k, 10, rotated ? RotationConvention(d.GetRotationMethod()).first : "");
  list->SetItemText(k, 11, "");
}

// The dialog's file title stays empty, which makes OnInitDialog skip the loading and start from a
// new datum. The folder must be set before DoModal, which hands it on to the datum.
bool CDatumEditor::AddItem() {
  CEditDatum dlg(nullptr);
  dlg.m_Folder = m_folder;
  return dlg.DoModal() == IDOK;
}

bool CDatumEditor::EditItem(Row& row) {
  CEditDatum dlg(nullptr);
  dlg.m_Folder = m_folder;
  dlg.m_FileTitle = row.fileTitle;
  return dlg.DoModal() == IDOK;
}

// Meant for user rows, since built-in rows carry an empty title. The title "ABC" gives ABC.DMF in
// the editor's folder.
std::string CDatumEditor::FileOf(const Row& row) const {
  return Platform::Fs::Resolve(std::filesystem::path(m_folder), row.fileTitle + "." + kDatumExtension).string();
}

// ------------------------------------------------------- rotation convention

void CRotationMethodCombo::Fill(CDatum* datum, bool shortNames) {
  // Emptied first, so that filling the combo again does not double the entries.
  clear();
  m_datum = datum;
  for (const int method : {0, 1}) {
    const auto [convention, authority] = RotationConvention(method);
    AddEntry(shortNames ? convention : convention + " " + authority, method);
  }
  // Without a datum, or with any method other than the first entry's, the second entry is
  // selected.
  setCurrentIndex(datum && datum->GetRotationMethod() == ItemData(0) ? 0 : 1);
}

// The choice goes straight into the bound datum, without waiting for a focus change as the text
// fields do. With no datum bound it has no effect.
void CRotationMethodCombo::OnSelendok(int index) {
  if (m_datum) m_datum->SetRotationMethod(ItemData(index));
}

// ------------------------------------------------- what both edit dialogs share

namespace GeodeticDialogs {

// The focus handlers keep this object's address and a reference to the datum, so neither may move
// or die while the dialog is in use. CEditDatum therefore holds this object by pointer and the
// datum as a member.
DatumNameFields::DatumNameFields(QDialog* dialog, const DialogUnits& du, CDatum& datum, int fromDrop, int toDrop) {
  Label(dialog, du, "Description", 14, 17, 50, 14);
  description = Place<CTextEdit>(dialog, du, 28027, 67, 17, 147, 14);
  Group(dialog, du, "", 7, 38, 267, 32);
  Label(dialog, du, "From Datum", 12, 52, 34, 13);
  fromName = Place<CTextEdit>(dialog, du, 28055, 47, 52, 77, 13);
  Label(dialog, du, "To Datum", 128, 53, 28, 13);
  toName = Place<CTextEdit>(dialog, du, 28177, 157, 53, 77, 13);
  Group(dialog, du, "From Spheroid", 7, 75, 126, 32);
  fromSpheroid = Place<CSpheroidCombo>(dialog, du, 28065, 13, 87, 114, 12);
  Group(dialog, du, "To Spheroid", 147, 75, 126, 32);
  toSpheroid = Place<CSpheroidCombo>(dialog, du, 28187, 153, 87, 113, 12);
  // The drop heights are in dialog units, taken as 10 to a row: 353 gives 35 visible rows and 324
  // gives 32. At least one row is kept.
  fromSpheroid->setMaxVisibleItems(std::max(1, fromDrop / 10));
  toSpheroid->setMaxVisibleItems(std::max(1, toDrop / 10));
  for (const auto& [edit, id] : {std::pair{description, 28027}, {fromName, 28055}, {toName, 28177}}) {
    Attach(edit, id);
    AllowNames(edit);
  }
  OnKillFocus(description, [this, &datum] { datum.SetDescription(description->GetText().c_str()); });
  // SetNames takes both names at once, so the one not being edited is read back from the datum and
  // passed unchanged.
  OnKillFocus(fromName, [this, &datum] { datum.SetNames(fromName->GetText().c_str(), datum.GetToName().c_str()); });
  OnKillFocus(toName, [this, &datum] { datum.SetNames(datum.GetFromName().c_str(), toName->GetText().c_str()); });
}

// The datum itself serves as its from spheroid. The to spheroid has to be in place already, so
// PrepareWorkingDatum runs before this.
void DatumNameFields::Show(CDatum& datum) {
  fromSpheroid->SetSpheroid(&datum);
  toSpheroid->SetSpheroid(datum.GetToSpheroid());
  description->SetText(datum.GetDescription());
  fromName->SetText(datum.GetFromName());
  toName->SetText(datum.GetToName());
}

void PrepareWorkingDatum(CDatum& datum, CProjection& toProjection, CSpheroid& toSpheroid, const std::string& folder) {
  toSpheroid.SetSpheroid(0);
  toProjection.SetSpheroid(&toSpheroid);
  datum.SetToProjection(&toProjection);
  datum.SetFolder(folder);
}

}  // namespace GeodeticDialogs

// ---------------------------------------------------------------- Edit Datum

CEditDatum::CEditDatum(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CEditDatum"));
  // A default that callers replace before DoModal; OnInitDialog passes whatever stands here back
  // to the datum.
  m_Folder = m_datum.GetFolder();
  const DialogUnits du(*this);
  Frame(this, du, "Edit Datum", 281, 279);
  m_names = std::make_unique<DatumNameFields>(this, du, m_datum, 353, 324);
  Label(this, du, "Scale  Factor", 50, 128, 48, 12);
  m_scale = Place<CRealEdit>(this, du, 28150, 101, 128, 64, 12);
  Label(this, du, "(ppm)", 168, 128, 24, 12);
  Group(this, du, "Shifts", 40, 148, 100, 62);
  Group(this, du, "Rotations", 146, 148, 90, 62);
  const char* shiftNames[] = {"Dx", "Dy", "Dz"};
  const char* rotationNames[] = {"Rx", "Ry", "Rz"};
  // The control ids run in steps of two: shifts 28030, 28032, 28034 and rotations 28143, 28145,
  // 28147. The Attach loop below repeats the same arithmetic and must be changed along with it.
  for (int i = 0; i < 3; ++i) {
    const int y = 160 + 16 * i;
    Label(this, du, shiftNames[i], 50, y, 16, 12);
    m_shift[i] = Place<CDistanceEdit>(this, du, 28030 + 2 * i, 69, y, 48, 12);
    m_units[i] = Place<CUnitsStatic>(this, du, 28272 + i, 120, y, 15, 12);
    Label(this, du, rotationNames[i], 152, y, 14, 12);
    m_rotation[i] = Place<CRealEdit>(this, du, 28143 + 2 * i, 169, y, 60, 12);
  }
  Group(this, du, "Rotation Method", 40, 212, 203, 28);
  m_method = Place<CRotationMethodCombo>(this, du, 28141, 48, 223, 187, 12);
  Place<CUnitsPreference>(this, du, 32261, 96, 246, 30, 26)->setText(QStringLiteral("Units"));
  OkCancelButton(this, du, false, 126, 246);
  OkCancelButton(this, du, true, 156, 246);

  Attach(m_scale, 28150);
  for (int i = 0; i < 3; ++i) {
    Attach(m_shift[i], 28030 + 2 * i);
    Attach(m_rotation[i], 28143 + 2 * i);
  }
  OnKillFocus(m_shift[0], [this] { m_datum.SetDX(m_shift[0]->GetDistance()); });
  OnKillFocus(m_shift[1], [this] { m_datum.SetDY(m_shift[1]->GetDistance()); });
  OnKillFocus(m_shift[2], [this] { m_datum.SetDZ(m_shift[2]->GetDistance()); });
  OnKillFocus(m_rotation[0], [this] { m_datum.SetRX(m_rotation[0]->GetValue()); });
  OnKillFocus(m_rotation[1], [this] { m_datum.SetRY(m_rotation[1]->GetValue()); });
  OnKillFocus(m_rotation[2], [this] { m_datum.SetRZ(m_rotation[2]->GetValue()); });
  OnKillFocus(m_scale, [this] { m_datum.SetScaleFactor(m_scale->GetValue()); });
  Platform::Messages::Handle(this, UM_UNITS_PREFERENCE,
                             [this](const Platform::Messages::MessageEvent&) { OnUnitsPreference(); });
}

CEditDatum::~CEditDatum() = default;

// Qt has no initialising callback of this kind, so the fields are filled by hand before the dialog
// is shown. IDOK needs accept() to have run to its end.
int CEditDatum::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CEditDatum") == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CEditDatum::OnInitDialog() {
  // Must precede the loading, which finds the file by title in the folder set here.
  PrepareWorkingDatum(m_datum, m_toProjection, m_toSpheroid, m_Folder);
  if (!m_FileTitle.empty()) m_datum.LoadHelmertFile(m_FileTitle.c_str());
  // Formats are set before any value is shown. The decimals are those of the list: 3 for shifts, 5
  // for rotations, 4 for the scale.
  for (int i = 0; i < 3; ++i) {
    m_shift[i]->SetFormat(9, 3);
    m_shift[i]->SetSigned(true);
    m_rotation[i]->SetFormat(9, 5);
    m_rotation[i]->SetSigned(true);
  }
  m_scale->SetFormat(9, 4);
  m_scale->SetSigned(true);
  m_names->Show(m_datum);
  m_shift[0]->SetDistance(m_datum.GetDX());
  m_shift[1]->SetDistance(m_datum.GetDY());
  m_shift[2]->SetDistance(m_datum.GetDZ());
  for (CUnitsStatic* u : m_units) u->DisplayAbbreviation();
  m_rotation[0]->SetValue(m_datum.GetRX());
  m_rotation[1]->SetValue(m_datum.GetRY());
  m_rotation[2]->SetValue(m_datum.GetRZ());
  m_scale->SetValue(m_datum.GetScaleFactor());
  // Comes after the loading, because the selected entry is taken from the datum's method at this
  // moment.
  m_method->Fill(&m_datum, false);
}

// Rotations and the scale in ppm do not depend on the length unit, so they are left alone.
void CEditDatum::OnUnitsPreference() {
  for (CDistanceEdit* e : m_shift) e->UpdateUnits();
  for (CUnitsStatic* u : m_units) u->DisplayAbbreviation();
}

void CEditDatum::accept() {
  std::string title = m_FileTitle;
  // Cancel in the prompt returns to this dialog with nothing written.
  if (!AskFileTitle("Datum File Name", m_Folder, kDatumExtension, m_datum.GetFromName() + "_" + m_datum.GetToName(),
                    m_datum.GetDescription(), title))
    return;
  // SaveHelmertFile takes no argument, so the datum must know its title first. If saving fails,
  // the dialog stays open and m_FileTitle keeps its former value.
  m_datum.SetFileName(title.c_str());
  if (!m_datum.SaveHelmertFile()) {
    ReportSaveFailure(m_Folder, title, kDatumExtension, "Edit Datum");
    return;
  }
  m_FileTitle = title;
  QDialog::accept();
}

// ------------------------------------------------------------------ the page

CDatumPP::CDatumPP() {
  setObjectName(QStringLiteral("CDatumPP"));
  setWindowTitle(QStringLiteral("Datum"));
  const DialogUnits du(*this);
  setMinimumSize(du.Size(225, 100));
  m_typeBox = PageFrame(this, du, 28252, &m_name, 22, "Name");
  Group(this, du, "Translations", 7, 26, 100, 46);
  Group(this, du, "Rotations", 110, 26, 108, 46);
  const char* names[] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz"};
  const int ids[] = {28015, 28016, 28017, 28019, 28020, 28021};
  // The first three go to the left column, the rest to the right: i = 4 (Ry) lands at x 115, y 47.
  for (int i = 0; i < 6; ++i) {
    const int x = i < 3 ? 12 : 115, y = 36 + 11 * (i % 3);
    Label(this, du, names[i], x, y, 14, 10);
    m_values[i] = Place<CRealStatic>(this, du, ids[i], x + 16, y, 70, 10);
  }
  Label(this, du, "Scale  Factor", 12, 78, 44, 10);
  m_values[6] = Place<CRealStatic>(this, du, 28150, 58, 78, 40, 10);
  Label(this, du, "(ppm)", 100, 78, 20, 10);
  for (CRealStatic* v : m_values) v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Group(this, du, "Rotation Method", 122, 74, 96, 24);
  m_method = Place<QLabel>(this, du, 28141, 126, 80, 88, 8);
  m_authority = Place<QLabel>(this, du, 28261, 126, 88, 88, 8);
  m_method->setAlignment(Qt::AlignCenter);
  m_authority->setAlignment(Qt::AlignCenter);
}

CDatumPP::~CDatumPP() = default;

void CDatumPP::OnInitDialog() {
  for (int i = 0; i < 7; ++i) {
    m_values[i]->SetPlusSign(true);
    m_values[i]->SetFormat(9, i < 3 ? 3 : i < 6 ? 5 : 4);
  }
}

// Without a datum the page still accepts activation and keeps what it shows.
bool CDatumPP::OnSetActive() {
  if (!m_pDatum) return true;
  CDatum& d = *m_pDatum;
  m_name->setText(Q(d.GetDisplayName()));
  m_typeBox->setTitle(Q(CDatum::TypeName(d.GetType())));
  // The order must match m_values as the constructor placed it, with the scale last, since
  // OnInitDialog picks the decimals by the same index.
  const double values[7] = {d.GetDX(), d.GetDY(), d.GetDZ(), d.GetRX(), d.GetRY(), d.GetRZ(), d.GetScaleFactor()};
  for (int i = 0; i < 7; ++i) m_values[i]->SetValue(values[i]);
  const auto [convention, authority] = RotationConvention(d.GetRotationMethod());
  m_method->setText(Q(convention));
  m_authority->setText(Q(authority));
  return true;
}
