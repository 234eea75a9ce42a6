/*
 * Lists the built-in spheroids and the user files of one folder, edits the user ones in a dialog
 * and shows a single spheroid on a read-only page. The list keeps only indexes and file titles: a
 * row's figures are read afresh from a CSpheroid each time it is drawn. The edit dialog works on
 * one CSpheroid of its own; fields write into it when they lose the focus, and the derived figures
 * are read back from it. OK then checks the shape, asks for a file title and saves. Axes are held
 * in metres and converted for display.
 */
#include "geodetic/dialogs/spheroid_editor.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/controls/registered_messages.h"
#include "common/data_folders.h"
#include "common/units.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "outside/controls/buttons.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/property_sheet.h"
#include "outside/controls/string_table.h"
#include "platform/fs.h"
#include "platform/messages.h"
#include "platform/prompter.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

namespace {

// Held without the dot: the file search puts "*." before it and FileOf puts ".", while the title
// prompt and the failure report take it bare.
constexpr const char* kSpheroidExtension = "SPD";
const unsigned UM_UNITS_PREFERENCE = Platform::Messages::Register(kUmUnitsPreference);

// Text longer than 63 characters is cut off by snprintf rather than written past the buffer. With
// "%.2lf" the value 6378137 gives 6378137.00.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Derives the second eccentricity, in squared form, from the first as e2 / (1 - e2). For e2 =
// 0.00669438 that is 0.00669438 / 0.99330562, about 0.00673950. An e2 of 1 or more gives 0, which
// avoids a division by zero and a negative result.
double SecondE2(const CSpheroid& s) { return s.GetE2() < 1.0 ? s.GetE2() / (1.0 - s.GetE2()) : 0.0; }

}  // namespace

// ---------------------------------------------------------------- the editor

CSpheroidEditor::CSpheroidEditor(QWidget* parent)
    : CListEditor(parent, "CSpheroidEditor", "Spheroid Editor", "Spheroid", {28254, 28255, 28039, 29402, 29420, 30531}) {
  // The list, the file names and the edit dialog all take their folder from here, so they work on
  // the same set of files.
  m_folder = GetGlobalDataPath();
}

CSpheroidEditor::~CSpheroidEditor() = default;

// The order fixes the column numbers that DisplayRow writes to: 0 is the name, 1 the comment, 2 to
// 6 the figures, and 7 has no heading and stays blank. Change both together.
std::vector<std::string> CSpheroidEditor::Headings() const {
  return {"\nName",           "\nComment",     "Semi\nMajor\nAxis",   "Semi\nMinor\nAxis",
          "Inverse\nFlattening", "\nEcentricity", "2nd\nEcentricity", ""};
}

// Built-in rows come first under their own index, then the files, numbered on from
// kBuiltInSpheroids. With 35 built-in spheroids these have 0 to 34 and the first file gets 35. The
// user flag, not the index, tells DisplayRow where to read the figures.
std::vector<CListEditor::Row> CSpheroidEditor::ListRows() {
  std::vector<Row> rows;
  CSpheroid scratch;
  scratch.SetPath(m_folder);
  for (int i = 0; i < kBuiltInSpheroids; ++i) {
    // An index that SetSpheroid refuses gets no row, so a row's position in the list can differ
    // from its index. Use row.index to find the spheroid.
    if (scratch.SetSpheroid(i)) rows.push_back({scratch.GetDisplayName(), i, "", 0, false});
  }
  std::vector<std::string> files;
  try {
    files = Platform::Fs::List(std::filesystem::path(m_folder), std::string("*.") + kSpheroidExtension);
  } catch (const std::exception&) {
    files.clear();  // no folder: the built-in rows alone
  }
  int index = kBuiltInSpheroids;
  for (const std::string& file : files) {
    // An unreadable file uses up an index too and stays in the list.
    Row row{"", index++, FileTitleOf(file.c_str(), kSpheroidExtension), 0, true};
    // A fresh object for each file keeps values of the file before out of this row.
    CSpheroid s;
    s.SetPath(m_folder);
    row.readable = s.LoadFile(row.fileTitle.c_str());
    // A file that cannot be read is listed under its title, as the other
    // editors list theirs, never as the spheroid it falls back to.
    row.displayName = row.readable ? s.GetDisplayName() : row.fileTitle;
    rows.push_back(row);
  }
  return rows;
}

// Reads the file again instead of relying on what ListRows found, so a file changed or lost since
// then shows its present state. The row is copied because the readable flag has to be updated and
// the argument is const.
void CSpheroidEditor::DisplayRow(int k, const Row& listed) {
  Row row = listed;
  CSpheroid s;
  s.SetPath(m_folder);
  // A built-in row counts as readable without touching the disk; for a user row this call also
  // loads the figures used below.
  row.readable = !row.user || s.LoadFile(row.fileTitle.c_str());
  CMyListCtrl* list = List();
  if (!row.readable) {
    PutRow(k, row, row.fileTitle);
    list->SetItemText(k, 1, "(file can not be read)");
    // Cells from an earlier drawing of row k would otherwise keep their old figures beside the
    // error text.
    for (int c = 2; c <= 7; ++c) list->SetItemText(k, c, "");
    return;
  }
  // A user spheroid is already loaded at this point; setting it by index would replace it.
  if (!row.user) s.SetSpheroid(row.index);
  PutRow(k, row, s.GetName());
  list->SetItemText(k, 1, s.GetCountry());
  list->SetItemText(k, 2, Format("%.2lf", MetresToUnits(s.GetSemiMajorAxis())));
  list->SetItemText(k, 3, Format("%.2lf", MetresToUnits(s.GetSemiMinorAxis())));
  // Equal axes mean a flattening of zero, whose inverse a / (a - b) would divide by zero. The
  // three shape columns are left blank for a sphere.
  const bool sphere = s.GetSemiMinorAxis() == s.GetSemiMajorAxis();
  list->SetItemText(k, 4, sphere ? "" : Format("%.10lf", s.GetInverseFlattening()));
  list->SetItemText(k, 5, sphere ? "" : Format("%.10lf", s.GetE2()));
  list->SetItemText(k, 6, sphere ? "" : Format("%.10lf", SecondE2(s)));
  list->SetItemText(k, 7, "");
}

// The file title stays empty, which makes the dialog start a new spheroid. The result is true only
// after a successful save.
bool CSpheroidEditor::AddItem() {
  CEditSpheroid dlg(nullptr);
  dlg.m_Folder = m_folder;
  return dlg.DoModal() == IDOK;
}

// Passes the title rather than any figures, so the dialog starts from what the file holds now.
bool CSpheroidEditor::EditItem(Row& row) {
  CEditSpheroid dlg(nullptr);
  dlg.m_Folder = m_folder;
  dlg.m_FileTitle = row.fileTitle;
  return dlg.DoModal() == IDOK;
}

// A title of Local becomes Local.SPD, resolved against the editor's folder.
std::string CSpheroidEditor::FileOf(const Row& row) const {
  return Platform::Fs::Resolve(std::filesystem::path(m_folder), row.fileTitle + "." + kSpheroidExtension).string();
}

// ------------------------------------------------------------- Edit Spheroid

CEditSpheroid::CEditSpheroid(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CEditSpheroid"));
  // Gives m_Folder a starting value for callers that set none; CSpheroidEditor overwrites it
  // before DoModal.
  m_spheroid.SetSpheroid(0);
  m_Folder = m_spheroid.GetPath();
  const DialogUnits du(*this);
  Frame(this, du, "Edit Spheroid", 190, 181);
  Label(this, du, "Name", 7, 9, 50, 12);
  m_name = Place<CTextEdit>(this, du, 28172, 62, 9, 120, 12);
  Label(this, du, "Country", 7, 25, 50, 12);
  m_country = Place<CTextEdit>(this, du, 28171, 62, 25, 120, 12);
  Group(this, du, "", 7, 42, 176, 98);
  Label(this, du, "Semi - Major Axis", 12, 52, 62, 12);
  m_a = Place<CDistanceEdit>(this, du, 28161, 76, 52, 70, 12);
  m_units[0] = Place<CUnitsStatic>(this, du, 28167, 150, 52, 30, 12);
  Label(this, du, "Semi - Minor Axis", 12, 69, 62, 12);
  m_b = Place<CDistanceEdit>(this, du, 28162, 76, 69, 70, 12);
  m_units[1] = Place<CUnitsStatic>(this, du, 28168, 150, 69, 30, 12);
  Label(this, du, "Flattening", 12, 86, 62, 12);
  m_invf = Place<CRealEdit>(this, du, 28051, 76, 86, 100, 12);
  Label(this, du, "Eccentricity", 12, 103, 62, 12);
  m_e2 = Place<CRealStatic>(this, du, 28037, 76, 103, 100, 12);
  Label(this, du, "2nd Eccentricity", 12, 120, 62, 12);
  m_secondE2 = Place<CRealStatic>(this, du, 28000, 76, 120, 100, 12);
  Place<CUnitsPreference>(this, du, 32258, 7, 148, 30, 26)->setText(QStringLiteral("Units"));
  OkCancelButton(this, du, false, 120, 148);
  OkCancelButton(this, du, true, 153, 148);
  for (QLabel* value : {static_cast<QLabel*>(m_e2), static_cast<QLabel*>(m_secondE2)})
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Attach(m_name, 28172);
  AllowNames(m_name);
  Attach(m_country, 28171);
  AllowNames(m_country);
  Attach(m_a, 28161);
  Attach(m_b, 28162);
  Attach(m_invf, 28051);
  for (CRealEdit* axis : {static_cast<CRealEdit*>(m_a), static_cast<CRealEdit*>(m_b)}) axis->SetSigned(false);
  OnKillFocus(m_name, [this] { m_spheroid.SetName(m_name->GetText().c_str()); });
  OnKillFocus(m_country, [this] { m_spheroid.SetCountry(m_country->GetText().c_str()); });
  // A new major axis refreshes the minor axis alone; the flattening and eccentricity fields are
  // not rewritten here.
  OnKillFocus(m_a, [this] {
    m_spheroid.SetSemiMajorAxis(m_a->GetDistance());
    m_b->SetDistance(m_spheroid.GetSemiMinorAxis());
  });
  // The minor axis and the flattening each determine the shape, so after either is typed the whole
  // shape is read back from the spheroid, including the field just left.
  OnKillFocus(m_b, [this] {
    m_spheroid.SetSemiMinorAxis(m_b->GetDistance());
    ShowShape();
  });
  OnKillFocus(m_invf, [this] {
    m_spheroid.SetTypedInverseFlattening(m_invf->GetValue());
    ShowShape();
  });
  Platform::Messages::Handle(this, UM_UNITS_PREFERENCE,
                             [this](const Platform::Messages::MessageEvent&) { OnUnitsPreference(); });
}

CEditSpheroid::~CEditSpheroid() = default;

// The fields are filled here and not in the constructor, because the caller sets m_Folder and
// m_FileTitle between the two.
int CEditSpheroid::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CEditSpheroid") == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CEditSpheroid::OnInitDialog() {
  // The path has to be set before LoadFile, which is given only a title.
  m_spheroid.SetPath(m_Folder);
  // An empty title, or a file that cannot be read, starts from WGS 84.
  if (m_FileTitle.empty() || !m_spheroid.LoadFile(m_FileTitle.c_str())) m_spheroid.SetSpheroid(0);
  m_name->SetText(m_spheroid.GetName());
  m_country->SetText(m_spheroid.GetCountry());
  m_a->SetDistance(m_spheroid.GetSemiMajorAxis());
  for (CUnitsStatic* u : m_units) u->DisplayUnits();
  // The formats are set before ShowShape puts the first values in. ShowShape also fills the minor
  // axis, which is why only the major one is set above.
  m_invf->SetFormat(16, 12);
  m_e2->SetFormat(16, 12);
  m_secondE2->SetFormat(16, 12);
  ShowShape();
}

void CEditSpheroid::ShowShape() {
  m_b->SetDistance(m_spheroid.GetSemiMinorAxis());
  m_invf->SetValue(m_spheroid.GetInverseFlattening());
  m_e2->SetValue(m_spheroid.GetE2());
  m_secondE2->SetValue(SecondE2(m_spheroid));
}

// Only the display changes unit; the axes in m_spheroid are not touched.
void CEditSpheroid::OnUnitsPreference() {
  m_a->UpdateUnits();
  m_b->UpdateUnits();
  for (CUnitsStatic* u : m_units) u->DisplayUnits();
}

// QDialog::accept is reached only after a successful save. Each earlier return leaves the dialog
// open, so DoModal cannot give IDOK without a written file.
void CEditSpheroid::accept() {
  if (const char* problem = m_spheroid.Problem()) {
    // The dialog stays for the axes to be put right; nothing is written.
    std::string text = problem;
    // The cast matters: toupper is undefined for a negative char, which a letter beyond ASCII can
    // be.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    Platform::GetPrompter().MsgBox(text + ".", Platform::Mb::OKOnly | Platform::Mb::Exclamation, "Edit Spheroid");
    return;
  }
  // The names are read from the fields again and set together, whatever the focus handlers have
  // stored so far.
  const std::string name = m_name->GetText(), country = m_country->GetText();
  m_spheroid.SetNames(name.c_str(), country.c_str());
  // The prompt works on a copy, so a failed save leaves m_FileTitle as it was.
  std::string title = m_FileTitle;
  // Cancel in the prompt returns to this dialog with nothing written.
  if (!AskFileTitle("Spheroid File Name", m_Folder, kSpheroidExtension, name, country, title)) return;
  m_spheroid.SetPath(m_Folder);
  if (!m_spheroid.SaveFile(title.c_str())) {
    ReportSaveFailure(m_Folder, title, kSpheroidExtension, "Edit Spheroid");
    return;
  }
  // Callers read the title under which the spheroid was saved from here.
  m_FileTitle = m_spheroid.GetFileTitle();
  QDialog::accept();
}

// ------------------------------------------------------------------ the page

CSpheroidPP::CSpheroidPP() {
  setObjectName(QStringLiteral("CSpheroidPP"));
  setWindowTitle(QStringLiteral("Spheroid"));
  const DialogUnits du(*this);
  setMinimumSize(du.Size(225, 100));
  m_caption = new QGroupBox(this);
  m_caption->setObjectName(QStringLiteral("32155"));
  m_caption->setAlignment(Qt::AlignHCenter);
  du.Place(m_caption, 7, 4, 211, 90);
  Label(this, du, "Semi - Major Axis", 14, 16, 70, 12);
  m_a = Place<CDistanceStatic>(this, du, 28161, 88, 16, 90, 12);
  m_units[0] = Place<CUnitsStatic>(this, du, 28167, 182, 16, 30, 12);
  Label(this, du, "Semi - Minor Axis", 14, 31, 70, 12);
  m_b = Place<CDistanceStatic>(this, du, 28162, 88, 31, 90, 12);
  m_units[1] = Place<CUnitsStatic>(this, du, 28168, 182, 31, 30, 12);
  Label(this, du, "Flattening", 14, 46, 70, 12);
  m_invf = Place<CRealStatic>(this, du, 28051, 88, 46, 90, 12);
  Label(this, du, "Eccentricity", 14, 61, 70, 12);
  m_e2 = Place<CRealStatic>(this, du, 28037, 88, 61, 90, 12);
  Label(this, du, "2nd Eccentricity", 14, 76, 70, 12);
  m_secondE2 = Place<CRealStatic>(this, du, 28000, 88, 76, 90, 12);
  // The list type is spelled out because the pointers are of two different classes, from which the
  // compiler could not deduce one.
  for (QLabel* value : std::initializer_list<QLabel*>{m_a, m_b, m_invf, m_e2, m_secondE2})
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

CSpheroidPP::~CSpheroidPP() = default;

// Needs to run before OnSetActive, so that the number formats and unit captions are in place when
// the values arrive.
void CSpheroidPP::OnInitDialog() {
  for (CRealStatic* s : {m_invf, m_e2, m_secondE2}) s->SetFormat(16, 10);
  for (CUnitsStatic* u : m_units) u->DisplayAbbreviation();
}

// Copies the figures from the spheroid at every call, so a later activation shows later changes.
// Without a spheroid the page stays as it is and still activates.
bool CSpheroidPP::OnSetActive() {
  if (!m_pSpheroid) return true;
  // The name is held in code page 1252 and must be converted to Unicode for Qt.
  m_caption->setTitle(Platform::Text::FromCp1252(m_pSpheroid->GetDisplayName()));
  m_a->SetDistance(m_pSpheroid->GetSemiMajorAxis(), 0);
  m_b->SetDistance(m_pSpheroid->GetSemiMinorAxis(), 0);
  m_invf->SetValue(m_pSpheroid->GetInverseFlattening());
  m_e2->SetValue(m_pSpheroid->GetE2());
  m_secondE2->SetValue(SecondE2(*m_pSpheroid));
  return true;
}

// The page is set up and filled by hand before it joins the sheet. A null spheroid gives a page
// without figures.
void SpheroidProperties(CSpheroid* spheroid, bool edit) {
  CSpheroidPP page;
  CMyPropertySheet sheet(ControlsLibrary::LoadString(41622), 1, nullptr, 0);
  page.SetTitle(ControlsLibrary::LoadString(41939));
  page.m_pSpheroid = spheroid;
  page.OnInitDialog();
  page.OnSetActive();
  sheet.AddPage(&page);
  // The two values differ in the lowest bit alone, which is set when the unit, angle and clock
  // pages are to be read-only.
  AddProperties(&sheet, edit ? 0x88 : 0x89, "");
}
