/*
 * Edits a projection's parameters in one dialog class with three layouts, and shows them read-only
 * on property pages. The editing dialog works on its own spheroid and projection: OnInitDialog
 * loads a file or sets defaults, then fills the controls. A numeric field writes its value into
 * the projection when it loses the focus, and figures that follow from it are read back and shown.
 * accept checks that projection, adds the names and saves it. Controls a kind does not have are
 * tested for null where code is shared. The pages take their values from the projection they are
 * given each time they become active.
 */
#include "geodetic/dialogs/projection_dialogs.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/controls/registered_messages.h"
#include "common/units.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "geodetic/dialogs/list_editor.h"
#include "outside/controls/buttons.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/messages.h"
#include "platform/prompter.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

namespace {

// The message numbers are obtained by name at start-up, not fixed in the code; the constructor
// ties the handlers to them.
const unsigned UM_UNITS_PREFERENCE = Platform::Messages::Register(kUmUnitsPreference);
const unsigned UM_GEOG_PREFERENCE = Platform::Messages::Register(kUmGeogPreference);

// Names in the projection data are Windows-1252 bytes; they pass through here before reaching a Qt
// control so that accented letters survive.
QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

// Makes an angle field of the common size. The kind says latitude or longitude, and the preference
// flag is added to either, so the fields made here differ only in that.
template <class Edit>
Edit* AngleEdit(QWidget* dialog, const DialogUnits& du, int id, int kind, int x, int y) {
  auto* edit = Place<Edit>(dialog, du, id, x, y, 80, 12);
  edit->Angle().SetFlags(kind | ANGLE_PREFERENCE);
  return edit;
}

// Indexed by CProjection::GetMethod(), so the order is fixed: 0 is the case with one parallel, on
// which the layouts branch.
const char* const kLambertMethods[] = {"One Standard Parallel", "Two Standard Parallel", "Two Standard Parallel (USA)"};

// "%s (%s)" of the type name and the method's name.
QString MethodCaption(const CProjection& projection, const std::string& method) {
  return Q(CProjection::TypeNameOf(projection.GetType()) + " (" + method + ")");
}

}  // namespace

// ------------------------------------------------------- the editing dialogs

CProjectionParameterDialog::CProjectionParameterDialog(QWidget* parent, Kind kind) : QDialog(parent), m_kind(kind) {
  const bool lambert = kind == kLambert;
  // DoModal also passes this object name to the prompter, so a change here changes the name the
  // dialog is run under.
  setObjectName(QString::fromLatin1(kind == kGeneral ? "CEditProjection" : lambert ? "CEditLambert" : "CEditMercator"));
  const DialogUnits du(*this);
  const int height = lambert ? 263 : 223;
  Frame(this, du, kind == kGeneral ? "Edit Projection" : lambert ? "Edit Lambert" : "Edit Mercator", lambert ? 261 : 266,
        height);
  Label(this, du, "Name", 7, 9, 40, 12);
  m_name = Place<CTextEdit>(this, du, 28116, 50, 9, 120, 12);
  Label(this, du, "Country", 7, 25, 40, 12);
  m_country = Place<CTextEdit>(this, du, 28115, 50, 25, 120, 12);
  m_typeName = Place<QLabel>(this, du, 28136, 176, 9, 82, 12);
  m_method = Place<CProjectionMethodCombo>(this, du, kind == kMercator ? 28175 : 28135, 176, 25, 82, 12);
  Group(this, du, "Spheroid", 7, 42, 251, 30);
  m_spheroidCombo = Place<CSpheroidCombo>(this, du, 28240, 14, 54, 237, 12);

  // The parameter block starts here and its rows are offsets from y, so the block can be moved by
  // this one number.
  int y = 76;
  if (lambert) {
    Group(this, du, "Standard Parallel", 7, y, 125, 66);
    Label(this, du, "1st", 12, y + 12, 34, 12);
    m_parallel1 = AngleEdit<CAngleEdit>(this, du, 28050, ANGLE_LATITUDE, 48, y + 12);
    m_parallel2Label = Label(this, du, "2nd", 12, y + 28, 34, 12);
    m_parallel2Label->setObjectName(QStringLiteral("28154"));
    m_parallel2 = AngleEdit<CAngleEdit>(this, du, 28153, ANGLE_LATITUDE, 48, y + 28);
    m_originLabel = Label(this, du, "Latitude of Origin", 12, y + 44, 34, 18);
    m_originLabel->setWordWrap(true);
    m_originLabel->setObjectName(QStringLiteral("28095"));
    m_originLatitude = AngleEdit<CAngleEdit>(this, du, 28094, ANGLE_LATITUDE, 48, y + 44);
    // With two parallels this latitude is a result, which the refresh below reads back from the
    // projection; it is not typed.
    m_originLatitude->SetReadOnly(true);
    Label(this, du, "Central Meridian", 7, y + 70, 40, 18)->setWordWrap(true);
    m_longitude = AngleEdit<CAngleEdit>(this, du, 28113, ANGLE_LONGITUDE, 48, y + 72);
  } else {
    Group(this, du, "Origin", 7, y, 125, 46);
    Label(this, du, "Latitude", 12, y + 12, 34, 12);
    m_latitude = AngleEdit<CAngleEdit>(this, du, 28112, ANGLE_LATITUDE, 48, y + 12);
    Label(this, du, "Longitude", 12, y + 28, 34, 12);
    m_longitude = AngleEdit<CAngleEdit>(this, du, 28113, ANGLE_LONGITUDE, 48, y + 28);
  }
  Group(this, du, "False", 136, y, 122, 46);
  Label(this, du, "Easting", 141, y + 12, 32, 12);
  m_easting = Place<CDistanceEdit>(this, du, 28109, 175, y + 12, 78, 12);
  Label(this, du, "Northing", 141, y + 28, 32, 12);
  m_northing = Place<CDistanceEdit>(this, du, 28110, 175, y + 28, 78, 12);
  // Lambert has a third angle row and the central meridian beneath its group, so what follows
  // starts at 76 + 96 = 172 instead of 76 + 54 = 130. The buttons go 33 above the bottom edge: 230
  // or 190.
  const int below = lambert ? y + 96 : y + 54;
  Label(this, du, "Scale Factor", 7, below - 3, 40, 18)->setWordWrap(true);
  m_scale = Place<CScaleFactorEdit>(this, du, 28117, 48, below, 80, 12);
  Group(this, du, "Units", 136, below - 6, 122, 24);
  m_units = Place<CUnitsStatic>(this, du, 32256, 141, below + 4, 112, 10);
  const int bottom = height - 33;
  Place<CUnitsPreference>(this, du, 32258, 7, bottom, 30, 26)->setText(QStringLiteral("Units"));
  Place<CGeogPreference>(this, du, 32099, 40, bottom, 30, 26)->setText(QStringLiteral("Geog\nFormat"));
  OkCancelButton(this, du, false, lambert ? 191 : 196, bottom);
  OkCancelButton(this, du, true, lambert ? 224 : 229, bottom);

  // The working projection: the "Local Grid" row on WGS 84, of the dialog's kind.
  m_spheroid.SetSpheroid(0);
  m_projection.SetSpheroid(&m_spheroid);
  // Only a starting type: OnInitDialog loads a file or sets the type EditType asks for.
  m_projection.SetType(kind == kLambert ? PROJ_LAMBERT : kind == kMercator ? PROJ_MERCATOR : 2, 0);
  // The default folder. OnInitDialog passes m_Folder back to the projection and the spheroid, so a
  // folder put in before DoModal replaces this one.
  m_Folder = m_projection.GetFolder();

  // One table for the three kinds; the fields a kind does not have are null and are passed over.
  const std::pair<CMyEdit*, int> edits[] = {
      {m_name, 28116},     {m_country, 28115},     {m_longitude, 28113}, {m_easting, 28109},
      {m_northing, 28110}, {m_scale, 28117},       {m_latitude, 28112},  {m_parallel1, 28050},
      {m_parallel2, 28153}, {m_originLatitude, 28094}};
  for (const auto& [edit, id] : edits)
    if (edit) Attach(edit, id);
  AllowNames(m_name);
  AllowNames(m_country);
  m_scale->SetSigned(false);

  // From here on the working projection holds the numbers and the fields only show them. accept
  // checks the projection and not the controls, so a new numeric field needs a handler like these
  // to be saved.
  OnKillFocus(m_easting, [this] { m_projection.SetFalseEasting(m_easting->GetDistance()); });
  OnKillFocus(m_northing, [this] { m_projection.SetFalseNorthing(m_northing->GetDistance()); });
  OnKillFocus(m_longitude, [this] { m_projection.SetOriginLongitude(m_longitude->Angle().Radians()); });
  OnKillFocus(m_scale, [this] { m_projection.SetScaleFactor(m_scale->GetScaleFactor()); });
  if (m_latitude) {
    OnKillFocus(m_latitude, [this] {
      m_projection.SetOriginLatitude(m_latitude->Angle().Radians());
      // The latitude decides whether the Mercator scale may be typed, so the rule is applied again
      // after each change.
      if (m_kind == kMercator) MercatorScaleRule();
    });
  }
  if (lambert) {
    // Shows what the projection makes of a changed parallel. The handlers capture this lambda by
    // value, because it is local to the constructor and they run long after it has returned.
    auto refresh = [this] {
      m_scale->SetScaleFactor(m_projection.GetScaleFactor());
      m_originLatitude->SetAngle(m_projection.GetOriginLatitude());
    };
    OnKillFocus(m_parallel1, [this, refresh] {
      m_projection.SetStandardParallel1(m_parallel1->Angle().Radians());
      refresh();
    });
    OnKillFocus(m_parallel2, [this, refresh] {
      m_projection.SetStandardParallel2(m_parallel2->Angle().Radians());
      refresh();
    });
    // LambertLayout asks the projection for its method, so it relies on the combo having stored
    // the new one there before the signal.
    connect(m_method, &CGeodeticCombo::SelChange, this, &CProjectionParameterDialog::LambertLayout);
  }
  connect(m_spheroidCombo, &CGeodeticCombo::SelChange, this, &CProjectionParameterDialog::OnSelchangeSpheroid);
  Platform::Messages::Handle(this, UM_UNITS_PREFERENCE,
                             [this](const Platform::Messages::MessageEvent&) { OnUnitsPreference(); });
  Platform::Messages::Handle(this, UM_GEOG_PREFERENCE,
                             [this](const Platform::Messages::MessageEvent&) { OnGeogPreference(); });
}

CProjectionParameterDialog::~CProjectionParameterDialog() = default;

// The three dialogs differ here only in the kind they pass; the layouts and rules branch on it in
// the base class.
CEditProjection::CEditProjection(QWidget* parent) : CProjectionParameterDialog(parent, kGeneral) {}
CEditLambert::CEditLambert(QWidget* parent) : CProjectionParameterDialog(parent, kLambert) {}
CEditMercator::CEditMercator(QWidget* parent) : CProjectionParameterDialog(parent, kMercator) {}

// The controls are filled before the window is shown, and again at each call, so reopening the
// same object starts from the file or the defaults. Any result but Accepted counts as IDCANCEL.
int CProjectionParameterDialog::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, objectName().toStdString()) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CProjectionParameterDialog::OnInitDialog() {
  const int type = EditType();
  // The file is read and written where the editor lists it.
  m_projection.SetFolder(m_Folder);
  m_spheroid.SetPath(m_Folder);
  // An empty title means a new projection. A file that does not load takes the same path: the type
  // from EditType, method 0 and spheroid 0.
  if (m_FileTitle.empty() || !m_projection.LoadFile(m_FileTitle.c_str(), type)) {
    m_projection.SetType(type, 0);
    m_spheroid.SetSpheroid(0);
    m_projection.SetSpheroid(&m_spheroid);
  }
  m_spheroidCombo->SetSpheroid(&m_spheroid);
  // The general dialog shows the method but does not let it be changed.
  m_method->m_Editable = m_kind != kGeneral;
  m_method->SetProjection(&m_projection);
  if (m_kind == kGeneral) {
    m_method->ShowWindow(true);
    m_scale->SetReadOnly(type == PROJ_POLYCONIC);
  }
  // The fields are filled from the projection and not from the file, so loaded and default values
  // take one path.
  m_typeName->setText(Q(m_projection.GetTypeName()));
  m_name->SetText(m_projection.GetName());
  m_country->SetText(m_projection.GetCountry());
  m_easting->SetDistance(m_projection.GetFalseEasting());
  m_northing->SetDistance(m_projection.GetFalseNorthing());
  m_longitude->SetAngle(m_projection.GetOriginLongitude());
  // The Lambert layout has no such field; its latitude of origin is set by LambertLayout.
  if (m_latitude) m_latitude->SetAngle(m_projection.GetOriginLatitude());
  m_scale->SetScaleFactor(m_projection.GetScaleFactor());
  if (m_kind == kMercator) MercatorScaleRule();
  m_units->DisplayUnits();
  // Left until last because it sets the parallels, the visible fields and the scale's read-only
  // state from the method now in the projection.
  if (m_kind == kLambert) LambertLayout();
}

void CProjectionParameterDialog::MercatorScaleRule() {
  // At a standard parallel off the equator the scale factor is derived.
  m_scale->SetScaleFactor(m_projection.GetScaleFactor());
  // At latitude 0 the scale can be typed. At any other, 60 degrees for example, the field shows
  // the projection's own figure and is locked.
  m_scale->SetReadOnly(m_projection.GetOriginLatitude() != 0.0);
}

// Method 0 has one parallel, which is also the latitude of origin, so that value goes in the first
// field, the other two are hidden and the scale can be typed. Methods 1 and 2 show both parallels,
// and the latitude of origin and the scale become results that cannot be typed.
void CProjectionParameterDialog::LambertLayout() {
  const bool one = m_projection.GetMethod() == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{m_parallel2Label, m_originLabel, m_parallel2, m_originLatitude})
    w->setVisible(!one);
  if (one) {
    m_parallel1->SetAngle(m_projection.GetOriginLatitude());
  } else {
    m_parallel1->SetAngle(m_projection.GetStandardParallel(1));
    m_parallel2->SetAngle(m_projection.GetStandardParallel(2));
    m_originLatitude->SetAngle(m_projection.GetOriginLatitude());
  }
  m_scale->SetScaleFactor(m_projection.GetScaleFactor());
  m_scale->SetReadOnly(!one);
}

// The derived figures depend on the spheroid's shape. Mercator is given the spheroid again and its
// scale read back; Lambert computes its constants anew, after which the scale and the false
// northing are both shown again. The general dialog has nothing to refresh.
void CProjectionParameterDialog::OnSelchangeSpheroid() {
  if (m_kind == kMercator) {
    m_projection.SetSpheroid(&m_spheroid);
    m_scale->SetScaleFactor(m_projection.GetScaleFactor());
  } else if (m_kind == kLambert) {
    m_projection.ComputeLambertConstants();
    m_scale->SetScaleFactor(m_projection.GetScaleFactor());
    m_northing->SetDistance(m_projection.GetFalseNorthing());
  }
}

// Only the display changes; the values in the projection are not touched.
void CProjectionParameterDialog::OnUnitsPreference() {
  m_easting->UpdateUnits();
  m_northing->UpdateUnits();
  m_units->DisplayUnits();
}

// Angles are shown again in the chosen format. The list covers every layout, so it holds nulls for
// the fields this one does not have.
void CProjectionParameterDialog::OnGeogPreference() {
  for (CAngleEdit* e : {m_latitude, m_longitude, m_parallel1, m_parallel2, m_originLatitude})
    if (e) e->Display();
}

// Only the last line closes the dialog. Each earlier return leaves it open with the user's
// entries, after a message or a cancelled prompt.
void CProjectionParameterDialog::accept() {
  // The one check of every value; the dialog stays for it to be put right.
  std::string problem = m_projection.ValueProblem();
  // The spheroid is looked at only when the projection has no complaint of its own, so the user is
  // told of one problem at a time.
  if (problem.empty() && m_projection.GetSpheroid() && !m_projection.GetSpheroid()->IsUsable())
    problem = m_projection.GetSpheroid()->Problem();
  if (!problem.empty()) {
    // The text becomes a sentence: its first letter is raised here and the full stop added below.
    // Index 0 exists because the text is not empty.
    problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
    Platform::GetPrompter().MsgBox(problem + ".", Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                   windowTitle().toLatin1().constData());
    return;
  }
  // The names have no focus handler that stores them, so they are taken from the fields here,
  // before the save.
  const std::string name = m_name->GetText(), country = m_country->GetText();
  m_projection.SetNames(name.c_str(), country.c_str());
  const char* extension = CProjection::GetFileExtension(m_projection.GetType());
  if (!extension) {
    // Polyconic projections have no user file to be saved in.
    Platform::GetPrompter().MsgBox(m_projection.GetTypeName() + " projections can not be saved as user files.",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                   windowTitle().toLatin1().constData());
    return;
  }
  // A copy, so that a failed write leaves m_FileTitle as it was: a new projection is asked for its
  // title again at the next OK, while an existing one keeps its own.
  std::string title = m_FileTitle;
  // Cancel in the prompt returns to this dialog with nothing written.
  if (!AskFileTitle("Projection File Name", m_Folder, extension, name, country, title)) return;
  if (!m_projection.SaveFile(title.c_str())) {
    ReportSaveFailure(m_Folder, title, extension, windowTitle().toLatin1().constData());
    return;
  }
  // Read back from the projection, so that the caller finds in m_FileTitle the title the file was
  // saved under.
  m_FileTitle = m_projection.GetFileTitle();
  QDialog::accept();
}

// ------------------------------------------------------------------ the pages

CLambertPP::CLambertPP() {
  // A read-only counterpart of the Lambert editing layout, with static texts in place of edit
  // fields. Only the frame and the angle flags are set here; the values come in OnSetActive.
  setObjectName(QStringLiteral("CLambertPP"));
  setWindowTitle(QStringLiteral("Lambert"));
  const DialogUnits du(*this);
  setMinimumSize(du.Size(225, 114));
  // Returns the group box whose title later shows the type and method, and sets m_name to the
  // label for the display name.
  m_method = PageFrame(this, du, 28253, &m_name);
  Group(this, du, "Standard Parallel", 12, 24, 116, 48);
  Label(this, du, "1st", 16, 34, 40, 10);
  m_parallel1 = Place<CAngleStatic>(this, du, 28050, 58, 34, 66, 10);
  m_parallel2Label = Label(this, du, "2nd", 16, 46, 40, 10);
  m_parallel2Label->setObjectName(QStringLiteral("28154"));
  m_parallel2 = Place<CAngleStatic>(this, du, 28153, 58, 46, 66, 10);
  m_originLabel = Label(this, du, "Latitude of Origin", 16, 58, 40, 10);
  m_originLabel->setObjectName(QStringLiteral("28095"));
  m_originLatitude = Place<CAngleStatic>(this, du, 28093, 58, 58, 66, 10);
  Label(this, du, "Central Meridian", 12, 78, 44, 10);
  m_longitude = Place<CAngleStatic>(this, du, 28102, 58, 78, 66, 10);
  m_falseOrigin = std::make_unique<FalseOriginStatics>(this, du, 132, 24, 82, 36);
  Group(this, du, "Sacle Factor", 132, 64, 82, 24);
  m_scale = Place<QLabel>(this, du, 28150, 136, 74, 74, 10);
  m_parallel1->Angle().SetFlags(ANGLE_LATITUDE | ANGLE_PREFERENCE);
  m_parallel2->Angle().SetFlags(ANGLE_LATITUDE | ANGLE_PREFERENCE);
  m_originLatitude->Angle().SetFlags(ANGLE_LATITUDE | ANGLE_PREFERENCE);
  m_longitude->Angle().SetFlags(ANGLE_LONGITUDE | ANGLE_PREFERENCE);
}

CLambertPP::~CLambertPP() = default;

// Runs at each activation and fills the page anew, so changes made to the projection meanwhile are
// shown. Without a projection the page is left as it is and still reports true.
bool CLambertPP::OnSetActive() {
  if (!m_pProjection) return true;
  const CProjection& p = *m_pProjection;
  m_name->setText(Q(m_pProjection->GetDisplayName()));
  const int method = p.GetMethod();
  // A method outside 0 to 2 gives empty brackets instead of reading past the table.
  m_method->setTitle(MethodCaption(p, method >= 0 && method < 3 ? kLambertMethods[method] : ""));
  const bool one = method == 0;
  // Set both ways each time, because the method may differ from the one last shown. The rule is
  // that of LambertLayout: one parallel is shown as the latitude of origin.
  for (QWidget* w : std::initializer_list<QWidget*>{m_parallel2, m_parallel2Label, m_originLabel, m_originLatitude})
    w->setVisible(!one);
  if (one) {
    m_parallel1->SetAngle(p.GetOriginLatitude());
  } else {
    m_parallel1->SetAngle(p.GetStandardParallel(1));
    m_parallel2->SetAngle(p.GetStandardParallel(2));
    m_originLatitude->SetAngle(p.GetOriginLatitude());
  }
  m_longitude->SetAngle(p.GetOriginLongitude());
  m_falseOrigin->Show(p);
  char text[64];
  // Ten decimals, so 0.9996 reads 0.9996000000. snprintf cuts off at the buffer's size and ends
  // the text with a null.
  std::snprintf(text, sizeof text, "%.10f", p.GetScaleFactor());
  m_scale->setText(QString::fromLatin1(text));
  return true;
}


// The latitude of origin is shown under the label "Standard Parallel". The false origin box is 48
// high where Lambert's is 36, so it runs from 24 to 72 and has room for the extra "Origin" row at
// 58.
CMercatorPP::CMercatorPP() {
  setObjectName(QStringLiteral("CMercatorPP"));
  setWindowTitle(QStringLiteral("Mercator"));
  const DialogUnits du(*this);
  setMinimumSize(du.Size(225, 114));
  m_method = PageFrame(this, du, 28253, &m_name);
  Group(this, du, "Origin", 12, 24, 116, 36);
  Label(this, du, "Standard Parallel", 16, 34, 40, 10);
  m_latitude = Place<CAngleStatic>(this, du, 28096, 58, 34, 66, 10);
  Label(this, du, "Longitude", 16, 46, 40, 10);
  m_longitude = Place<CAngleStatic>(this, du, 28102, 58, 46, 66, 10);
  m_falseOrigin = std::make_unique<FalseOriginStatics>(this, du, 132, 24, 82, 48);
  Label(this, du, "Origin", 136, 58, 30, 10);
  m_methodName = Place<QLabel>(this, du, 28047, 160, 58, 52, 10);
  Label(this, du, "Scale Factor", 14, 66, 44, 10);
  m_scale = Place<CScaleFactorStatic>(this, du, 28150, 60, 66, 54, 10);
  Label(this, du, "Ratio  1:", 14, 80, 44, 10);
  m_ratio = Place<QLabel>(this, du, 28152, 60, 80, 54, 10);
  m_latitude->Angle().SetFlags(ANGLE_LATITUDE | ANGLE_PREFERENCE);
  m_longitude->Angle().SetFlags(ANGLE_LONGITUDE | ANGLE_PREFERENCE);
}

CMercatorPP::~CMercatorPP() = default;

// Fills the page at each activation, or leaves it alone when there is no projection. The method's
// name appears twice, in the group title and in the "Origin" row, both from the same call.
bool CMercatorPP::OnSetActive() {
  if (!m_pProjection) return true;
  const CProjection& p = *m_pProjection;
  m_name->setText(Q(m_pProjection->GetDisplayName()));
  m_method->setTitle(MethodCaption(p, p.GetMercatorMethodName()));
  m_latitude->SetAngle(p.GetOriginLatitude());
  m_longitude->SetAngle(p.GetOriginLongitude());
  m_falseOrigin->Show(p);
  m_scale->SetScaleFactor(p.GetScaleFactor());
  char text[64];
  // Rounded to a whole number, since the label already supplies "1:"; a ratio of 25000.4 reads
  // 25000.
  std::snprintf(text, sizeof text, "%.0lf", p.GetScaleRatio());
  m_ratio->setText(QString::fromLatin1(text));
  m_methodName->setText(Q(p.GetMercatorMethodName()));
  return true;
}

