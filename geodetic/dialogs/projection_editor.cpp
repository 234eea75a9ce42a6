/*
 * Lists, edits and picks map projections and shows them on read-only property pages. The editor's
 * rows carry only a type, an index and a file title; LoadRow reads the projection itself again
 * from the catalogue or the file for each listing and each redraw. The picker works directly on
 * the caller's projection: its combos change it, Display shows the result, and DoModal writes back
 * its copies unless the user pressed OK. The property pages keep a bare pointer, so
 * ProjectionPages::For binds the page before filling it.
 */
#include "geodetic/dialogs/projection_editor.h"

#include <QPushButton>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/angle.h"
#include "common/data_folders.h"
#include "common/number_format.h"
#include "common/units.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "geodetic/dialogs/projection_dialogs.h"
#include "geodetic/dialogs/spheroid_editor.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/property_sheet.h"
#include "outside/controls/string_table.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

namespace {

QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

// The format must take exactly one double, since the compiler cannot check a format passed in at
// run time. Text beyond 63 characters is cut, not overrun.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The types whose user files the editor lists, in listing order.
std::vector<int> FileTypes() {
  // A type belongs here when the projection class has a file extension for it, so no second list
  // of types has to be kept in step.
  std::vector<int> types;
  for (int type = 2; type <= 11; ++type)
    if (CProjection::GetFileExtension(type)) types.push_back(type);
  return types;
}

// A false origin column: the value in the preferred unit without trailing
// zeros, empty at zero.
std::string FalseOrigin(double metres) {
  // Zero is tested in metres, before the conversion, so the cell is empty whatever unit is
  // preferred.
  if (metres == 0.0) return {};
  // The width of 15 pads on the left: 500000.000 takes 10 places and gets five spaces in front,
  // which are cut off below so the cell starts with the number.
  std::string text = TrimTrailingZeros(Format("%15.3lf", MetresToUnits(metres)));
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? text : text.substr(first);
}

}  // namespace

// The parameter statics of the picker and the general page.
struct ParameterStatics {
  // The picker and the general page share these statics, so both show a projection in the same
  // way.
  CAngleStatic* latitude;
  CAngleStatic* longitude;
  FalseOriginStatics falseOrigin;
  CScaleFactorStatic* scale;
  QLabel* ratio;

  // y is the top of the block in dialog units and everything is placed relative to it: the picker
  // passes 66, below its combos, and the page 28. The false origin group sits to the right at x
  // 114 and is built in the initializer list.
  ParameterStatics(QWidget* parent, const DialogUnits& du, int y) : falseOrigin(parent, du, 114, y, 104, 40) {
    Group(parent, du, "Origin", 7, y, 103, 40);
    Label(parent, du, "Latitude", 12, y + 12, 34, 10);
    latitude = Place<CAngleStatic>(parent, du, 28096, 46, y + 12, 62, 10);
    Label(parent, du, "Longitude", 12, y + 25, 34, 10);
    longitude = Place<CAngleStatic>(parent, du, 28102, 46, y + 25, 62, 10);
    Label(parent, du, "Scale Factor", 12, y + 46, 44, 10);
    scale = Place<CScaleFactorStatic>(parent, du, 28150, 58, y + 46, 52, 10);
    Label(parent, du, "Ratio  1:", 118, y + 46, 30, 10);
    ratio = Place<QLabel>(parent, du, 28152, 150, y + 46, 60, 10);
    // The two angles differ only in these flags, so Show can pass the bare values of the
    // projection.
    latitude->Angle().SetFlags(ANGLE_LATITUDE | ANGLE_PREFERENCE);
    longitude->Angle().SetFlags(ANGLE_LONGITUDE | ANGLE_PREFERENCE);
    // The values keep clear of their captions.
    for (QLabel* value : std::initializer_list<QLabel*>{latitude, longitude}) {
      NarrowFont(value);
      value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  void Show(const CProjection& p) {
    // A State Plane table row (methods 1 and 2) keeps its zone's constants
    // in the tables: it sets no origin or scale factor of its own, and the
    // ones the projection held before would show.
    if (p.GetType() == PROJ_STATE_PLANE && (p.GetMethod() == 1 || p.GetMethod() == 2)) {
      // These four are cleared because the statics keep the text of the projection shown before.
      // The false origin is still shown from the projection.
      for (QLabel* value : std::initializer_list<QLabel*>{latitude, longitude, scale, ratio}) value->clear();
      falseOrigin.Show(p);
      return;
    }
    latitude->SetAngle(p.GetOriginLatitude());
    longitude->SetAngle(p.GetOriginLongitude());
    falseOrigin.Show(p);
    scale->SetScaleFactor(p.GetScaleFactor());
    // The caption already reads "1:", so only the rounded ratio is written; 2499.8 shows as 2500.
    ratio->setText(QString::fromStdString(Format("%.0lf", p.GetScaleRatio())));
  }
};

// The header declares Parameters only as a nested name, so the layout of the statics stays out of
// it. The inherited constructor lets make_unique pass parent, units and y straight through.
struct CSelectProjection::Parameters : ParameterStatics {
  using ParameterStatics::ParameterStatics;
};
struct CProjectionPP::Parameters : ParameterStatics {
  using ParameterStatics::ParameterStatics;
};

// ---------------------------------------------------------------- the editor

CProjectionEditor::CProjectionEditor(QWidget* parent)
    : CListEditor(parent, "CProjectionEditor", "Projection Editor", "Projection",
                  {28258, 28256, 28257, 29401, 29419, 30531, 707, 256, 285, 314}) {
  // LoadRow, the file listing and FileOf all work in this one folder; the editing dialogs get it
  // as m_Folder.
  m_folder = GetGlobalDataPath();
}

CProjectionEditor::~CProjectionEditor() = default;

// One heading for each of the columns 0 to 10, in the order DisplayRow fills them; moving one
// means changing both. A leading line break puts a short heading on the second line. Column 4 has
// two meanings, because a Lambert projection with two parallels shows its first parallel where the
// others show the origin latitude.
std::vector<std::string> CProjectionEditor::Headings() const {
  return {"\nName",        "\nComment",          "\nType",   "\nMethod",   "Origin Latitude\n1st Standard Parallel",
          "2nd Standard\nParallel", "Origin\nLongitude", "False \nEanging", "False\nNorthing", "Scale\nFactor",
          ""};
}

namespace {

// A projection of the editor's folder: the catalogue row or the user file
// of a row; false when the file cannot be read.
bool LoadRow(const std::string& folder, const CListEditor::Row& row, CSpheroid& spheroid, CProjection& p) {
  // Callers load many rows into the same two objects, so the spheroid is set back to entry 0
  // before it is attached; a row then does not start from the spheroid of the row before. The
  // projection is given the spheroid's address, so the spheroid must live as long as the
  // projection is used.
  spheroid.SetPath(folder);
  spheroid.SetSpheroid(0);
  p.SetFolder(folder);
  p.SetSpheroid(&spheroid);
  // A built-in row is found by its index within its type, a user row by its file title and type.
  if (!row.user) return p.SetProjection(row.index, row.type, 0) != 0;
  return p.LoadFile(row.fileTitle.c_str(), row.type) != 0;
}

}  // namespace

std::vector<CListEditor::Row> CProjectionEditor::ListRows() {
  // Built-in rows come first, type by type, then the user files in the order of FileTypes.
  std::vector<Row> rows;
  CSpheroid spheroid;
  CProjection scratch;
  int sequence = 0;
  for (int type = 2; type <= 12; ++type) {
    // The catalogue is not asked for its size: the first index it refuses ends the type. With
    // three entries, indexes 0, 1 and 2 load and 3 breaks out. The indexes of a type must
    // therefore run without a gap, or the entries after it would be lost.
    for (int index = 0;; ++index) {
      Row row{"", index, "", type, false};
      if (!LoadRow(m_folder, row, spheroid, scratch)) break;
      row.displayName = scratch.GetDisplayName();
      rows.push_back(row);
      ++sequence;
    }
  }
  for (const int type : FileTypes()) {
    const char* extension = CProjection::GetFileExtension(type);
    std::vector<std::string> files;
    try {
      files = Platform::Fs::List(std::filesystem::path(m_folder), std::string("*.") + extension);
    } catch (const std::exception&) {
      files.clear();  // no folder: the built-in rows alone
    }
    for (const std::string& file : files) {
      // The numbering of user rows goes on from the built-in count: after 219 built-in rows the
      // first file gets 219. LoadRow ignores this index for user rows and goes by the title.
      Row row{"", sequence++, FileTitleOf(file.c_str(), extension), type, true};
      row.readable = LoadRow(m_folder, row, spheroid, scratch);
      // A file that cannot be read is listed under its title.
      row.displayName = row.readable ? scratch.GetDisplayName() : row.fileTitle;
      rows.push_back(row);
    }
  }
  return rows;
}

void CProjectionEditor::DisplayRow(int k, const Row& listed) {
  // The spheroid is declared before the projection that points to it, so it is destroyed after it.
  CSpheroid spheroid;
  CProjection p;
  // The listed row is const, so a copy takes the new readable state. Loading again here shows a
  // file as it is now, not as it was when listed.
  Row row = listed;
  row.readable = LoadRow(m_folder, row, spheroid, p);
  CMyListCtrl* list = List();
  if (!row.readable) {
    PutRow(k, row, row.fileTitle);
    list->SetItemText(k, 1, "(file can not be read)");
    list->SetItemText(k, 2, CProjection::TypeNameOf(row.type));
    // The remaining cells are emptied because this line of the list may still hold the values of
    // an earlier display.
    for (int c = 3; c <= 10; ++c) list->SetItemText(k, c, "");
    return;
  }
  PutRow(k, row, p.GetName());
  list->SetItemText(k, 1, p.GetCountry());
  list->SetItemText(k, 2, p.GetTypeName());
  list->SetItemText(k, 3, p.GetMethodName());
  // Only a Lambert projection whose method is not 0 is shown by two parallels. With method 0 it
  // goes the way of the other types: origin latitude in column 4 and column 5 empty.
  if (p.GetType() == PROJ_LAMBERT && p.GetMethod() != 0) {
    list->SetItemText(k, 4, FormatAngleShort(p.GetStandardParallel(1), ANGLE_LATITUDE));
    list->SetItemText(k, 5, FormatAngleShort(p.GetStandardParallel(2), ANGLE_LATITUDE));
  } else {
    list->SetItemText(k, 4, FormatAngleShort(p.GetOriginLatitude(), ANGLE_LATITUDE));
    list->SetItemText(k, 5, "");
  }
  list->SetItemText(k, 6, FormatAngleShort(p.GetOriginLongitude(), ANGLE_LONGITUDE));
  list->SetItemText(k, 7, FalseOrigin(p.GetFalseEasting()));
  list->SetItemText(k, 8, FalseOrigin(p.GetFalseNorthing()));
  // Exactly 1 is written short; another factor gets nine decimals, so 0.9996 shows as 0.999600000.
  list->SetItemText(k, 9, p.GetScaleFactor() == 1.0 ? "1" : Format("%.9lf", p.GetScaleFactor()));
  list->SetItemText(k, 10, "");
}

bool CProjectionEditor::RunEditingDialog(int type, const std::string& title) {
  // Takes the common base class, so the three dialogs share one way in. Folder and title have to
  // be set before DoModal, which works from them.
  auto run = [&](CProjectionParameterDialog& dlg) {
    dlg.m_Folder = m_folder;
    dlg.m_FileTitle = title;
    return dlg.DoModal() == IDOK;
  };
  if (type == PROJ_MERCATOR) {
    CEditMercator dlg(nullptr);
    return run(dlg);
  }
  if (type == PROJ_LAMBERT) {
    CEditLambert dlg(nullptr);
    return run(dlg);
  }
  if (type == 2 || (type >= 8 && type <= 11)) {
    CEditProjection dlg(nullptr);
    // EditType returns m_Type, so it must be set before the dialog runs; otherwise the default
    // type 2 would be edited.
    dlg.m_Type = type;
    return run(dlg);
  }
  // A type without an editing dialog gives the same result as a cancelled one.
  return false;
}

// Cancelling either the chooser or the editing dialog returns false.
bool CProjectionEditor::AddItem() {
  CSelectProjectionType chooser(nullptr);
  if (chooser.DoModal() != IDOK) return false;
  return RunEditingDialog(chooser.m_Type, "");
}

// These are the seven types the chooser offers; 3, 4, 5 and 12 have built-in rows only. Keep this
// test, the chooser's buttons and RunEditingDialog in step.
bool CProjectionEditor::CanEdit(const Row& row) const {
  return row.type == 2 || (row.type >= 6 && row.type <= 11);
}

bool CProjectionEditor::EditItem(Row& row) { return RunEditingDialog(row.type, row.fileTitle); }

std::string CProjectionEditor::FileOf(const Row& row) const {
  // The extension can be null, and adding a null pointer to a string is undefined, so an empty one
  // takes its place.
  const char* extension = CProjection::GetFileExtension(row.type);
  return Platform::Fs::Resolve(std::filesystem::path(m_folder), row.fileTitle + "." + (extension ? extension : ""))
      .string();
}

// ------------------------------------------------------------ type chooser

CSelectProjectionType::CSelectProjectionType(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSelectProjectionType"));
  const DialogUnits du(*this);
  Frame(this, du, "Select Projection ", 111, 237);
  // Pairs of control id and projection type. The ids do not follow the types, and the order here
  // is the order on screen.
  const std::pair<int, int> buttons[] = {{28259, 2}, {28265, 6}, {28266, 7}, {28262, 8},
                                         {28263, 9}, {28264, 10}, {28260, 11}};
  // Seven buttons of height 26 starting at 7 end at 189, which leaves room for the button at 204.
  int y = 7;
  for (const auto& [id, type] : buttons) {
    auto* button = Place<QPushButton>(this, du, id, 7, y, 97, 26);
    button->setText(Q(CProjection::TypeNameOf(type)));
    // The type is copied into the lambda because the loop variable is gone when the click comes.
    // m_Type is set before accept, so it is ready when DoModal returns.
    connect(button, &QPushButton::clicked, this, [this, type = type] {
      m_Type = type;
      accept();
    });
    y += 26;
  }
  OkCancelButton(this, du, false, 74, 204);
}

int CSelectProjectionType::DoModal() {
  // Reset on each run, so a cancelled chooser does not report the type of an earlier one.
  m_Type = 0;
  return Platform::GetPrompter().ShowModal(this, "CSelectProjectionType") == QDialog::Accepted ? IDOK : IDCANCEL;
}

// ---------------------------------------------------------------- the picker

CSelectProjection::CSelectProjection(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSelectProjection"));
  const DialogUnits du(*this);
  Frame(this, du, "Select Projection", 225, 183);
  Group(this, du, "Projection", 7, 4, 211, 56);
  m_type = Place<CProjectionTypeCombo>(this, du, 28136, 14, 15, 197, 12);
  m_projectionCombo = Place<CProjectionCombo>(this, du, 28282, 14, 30, 197, 12);
  m_method = Place<CProjectionMethodCombo>(this, du, 28239, 14, 45, 197, 12);
  m_parameters = std::make_unique<Parameters>(this, du, 66);
  OkCancelButton(this, du, true, 188, 150);
  connect(m_type, &CGeodeticCombo::SelChange, this, &CSelectProjection::OnSelchangeProjectionType);
  connect(m_projectionCombo, &CGeodeticCombo::SelChange, this, &CSelectProjection::OnSelchangeProjection);
  connect(m_method, &CGeodeticCombo::SelChange, this, &CSelectProjection::OnSelchangeMethod);
}

// Defaulted here and not in the header, because unique_ptr can delete Parameters only where the
// type is complete.
CSelectProjection::~CSelectProjection() = default;

int CSelectProjection::DoModal() {
  // Without a projection or its spheroid there is nothing to pick from or to restore, so the
  // dialog does not open.
  if (!m_projection || !m_projection->GetSpheroid()) return IDCANCEL;
  CSpheroid* spheroid = m_projection->GetSpheroid();
  // Both copies are taken before the combos are bound, so nothing the combos change can get into
  // them.
  const CProjection savedProjection = *m_projection;
  const CSpheroid savedSpheroid = *spheroid;
  m_type->SetProjection(m_projection, true);
  m_projectionCombo->SetProjection(m_projection, true);
  m_method->m_Editable = false;
  m_method->SetProjection(m_projection);
  Display();
  if (Platform::GetPrompter().ShowModal(this, "CSelectProjection") == QDialog::Accepted) return IDOK;
  // Only OK keeps the choice.
  *spheroid = savedSpheroid;
  *m_projection = savedProjection;
  // Ties the restored projection to the caller's spheroid object, whose values were put back just
  // above.
  m_projection->SetSpheroid(spheroid);
  return IDCANCEL;
}

// The choices narrow from type to projection to method, so the lists are refreshed in that order
// and the statics last. The other two handlers start further down the same chain.
void CSelectProjection::OnSelchangeProjectionType() {
  m_projectionCombo->Refresh();
  m_method->Refresh();
  Display();
}

void CSelectProjection::OnSelchangeProjection() {
  m_method->Refresh();
  Display();
}

void CSelectProjection::OnSelchangeMethod() { Display(); }

void CSelectProjection::Display() {
  if (m_projection) m_parameters->Show(*m_projection);
}

// ------------------------------------------------------------------ the pages

CProjectionPP::CProjectionPP() {
  setObjectName(QStringLiteral("CProjectionPP"));
  setWindowTitle(QStringLiteral("Projection"));
  const DialogUnits du(*this);
  setMinimumSize(du.Size(225, 100));
  m_typeBox = PageFrame(this, du, 28252, &m_name, 22, "Name");
  m_parameters = std::make_unique<Parameters>(this, du, 28);
}

CProjectionPP::~CProjectionPP() = default;

// Reads the projection again at each activation, so changes made meanwhile appear. An unbound page
// stays as it is and still lets itself be activated.
bool CProjectionPP::OnSetActive() {
  if (!m_pProjection) return true;
  const CProjection& p = *m_pProjection;
  m_name->setText(Q(m_pProjection->GetDisplayName()));
  // This page has no field for the method, so a stereographic projection carries it in the frame
  // title in brackets.
  m_typeBox->setTitle(Q(p.GetType() == PROJ_STEREOGRAPHIC ? p.GetTypeName() + " (" + p.GetMethodName() + ")"
                                                          : p.GetTypeName()));
  m_parameters->Show(p);
  return true;
}

CStatePlanesPP::CStatePlanesPP() {
  setObjectName(QStringLiteral("CStatePlanesPP"));
  setWindowTitle(QStringLiteral("State Planes"));
  const DialogUnits du(*this);
  setMinimumSize(du.Size(225, 114));
  m_typeBox = PageFrame(this, du, 28252, &m_name);
  du.Place(m_name, 12, 12, 130, 10);
  m_method = Place<QLabel>(this, du, 28253, 144, 12, 70, 10);
  // Slots 0 to 5 fill the left column and 6 to 10 the right one. Slot 8 is row 2 on the right, at
  // x 116 and y 28 + 26 = 54.
  for (int i = 0; i < 11; ++i) {
    const bool left = i < 6;
    const int row = left ? i : i - 6;
    const int x = left ? 12 : 116;
    m_labels[i] = Place<QLabel>(this, du, 28077 + i, x, 28 + 13 * row, 22, 10);
    m_labels[i]->setText(QString("Value %1").arg(i + 1));
    m_values[i] = Place<QLabel>(this, du, 28196 + i, x + 24, 28 + 13 * row, 72, 10);
    m_values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

CStatePlanesPP::~CStatePlanesPP() = default;

// Sets the title and the captions, which depend on the method, so m_pProjection must be set first.
// The numbers are left to OnSetActive.
void CStatePlanesPP::OnInitDialog() {
  if (!m_pProjection) return;
  const CProjection& p = *m_pProjection;
  m_name->setText(Q(m_pProjection->GetDisplayName()));
  m_typeBox->setTitle(Q(p.GetTypeName()));
  m_method->setText(Q(p.GetMethodName()));
  if (p.GetMethod() == 1) {
    for (int i = 0; i < 11; ++i) m_labels[i]->setText(QString("L%1").arg(i + 1));
  } else if (p.GetMethod() == 2) {
    // The six values of method 2 use the first three rows: odd numbers go down the left column and
    // even ones down the right. The other five slots are hidden.
    const std::pair<int, const char*> shown[] = {{0, "T1"}, {1, "T3"}, {2, "T5"}, {6, "T2"}, {7, "T4"}, {8, "T6"}};
    for (const auto& [i, text] : shown) m_labels[i]->setText(QString::fromLatin1(text));
    for (int i : {3, 4, 5, 9, 10}) {
      m_labels[i]->hide();
      m_values[i]->hide();
    }
  }
}

bool CStatePlanesPP::OnSetActive() {
  if (!m_pProjection) return true;
  const CProjection& p = *m_pProjection;
  if (p.GetMethod() == 1) {
    // Entry i formats table value i + 1, so slot 4, captioned L5, gets ten decimals.
    static const char* const formats[11] = {"%.2lf",  "%.2lf",  "%.2lf",  "%.2lf",  "%.10lf", "%.10lf",
                                            "%.0lf", "%.5lf", "%.5lf", "%.5lf", "%.0lf"};
    for (int i = 0; i < 11; ++i)
      m_values[i]->setText(QString::fromStdString(Format(formats[i], p.GetLambertTableValue(i + 1))));
  } else if (p.GetMethod() == 2) {
    // Value slot, table value and format.
    const struct {
      // The slot counts from 0 and the table value from 1. The pairs must match the captions set
      // in OnInitDialog: slot 7 is captioned T4 and shows value 4.
      int slot, value;
      const char* format;
    } shown[] = {{0, 1, "%.2f"}, {1, 3, "%.0f"}, {2, 5, "%.10f"}, {6, 2, "%.2f"}, {7, 4, "%.5f"}, {8, 6, "%.7f"}};
    for (const auto& s : shown)
      m_values[s.slot]->setText(QString::fromStdString(Format(s.format, p.GetTMTableValue(s.value))));
  }
  return true;
}

CPropertyPage* ProjectionPages::For(CProjection* projection, const std::string& title) {
  // The projection must not be null. The page returned is a member of this struct, so the struct
  // must outlive the sheet that shows it.
  const int type = projection->GetType(), method = projection->GetMethod();
  CDisplayPage* page = &general;
  if (type == PROJ_STATE_PLANE && (method == 1 || method == 2)) {
    statePlanes.m_pProjection = projection;
    // Must follow the binding above, since it returns at once without a projection.
    statePlanes.OnInitDialog();
    page = &statePlanes;
  } else if (type == PROJ_MERCATOR) {
    mercator.m_pProjection = projection;
    page = &mercator;
  } else if (type == PROJ_LAMBERT) {
    lambert.m_pProjection = projection;
    page = &lambert;
  } else {
    general.m_pProjection = projection;
  }
  page->OnSetActive();
  page->SetTitle(title);
  return page;
}

void ProjectionProperties(CProjection* projection, bool edit) {
  if (!projection) return;
  // The sheet gets the addresses of these pages, so they are declared before it and destroyed
  // after it.
  CSpheroidPP spheroidPage;
  ProjectionPages pages;
  CMyPropertySheet sheet(ControlsLibrary::LoadString(41622), 1, nullptr, 0);
  spheroidPage.SetTitle(ControlsLibrary::LoadString(41939));
  // The same order as in For: bind, initialise, fill.
  spheroidPage.m_pSpheroid = projection->GetSpheroid();
  spheroidPage.OnInitDialog();
  spheroidPage.OnSetActive();
  sheet.AddPage(&spheroidPage);
  sheet.AddPage(pages.For(projection, ControlsLibrary::LoadString(41635)));
  AddProperties(&sheet, edit ? 0x88 : 0x89, "");
}
