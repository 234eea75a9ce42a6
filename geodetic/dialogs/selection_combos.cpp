/*
 * Fills the geodetic selection lists by trying table rows and user files on scratch objects, so
 * that listing them leaves the bound object's choice alone, and carries each entry's number as
 * item data. A user's choice passes through OnActivated to the list's OnSelendok, which writes it
 * into the bound object, and then to SelChange for the dialog. Refresh goes the other way: it
 * fills the list again and selects the entry that matches the object. Several refreshes also
 * write, because an object whose choice is not in the list is moved to an entry that is. Numbers
 * must stay in step with SelectByIndex and SetDatum, so rows or files left out of a list still use
 * up theirs.
 */
#include "geodetic/dialogs/selection_combos.h"

#include <exception>
#include <vector>

#include "common/data_folders.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

// The files of `extension` in `folder`, in the platform's sorted listing.
std::vector<std::string> UserFiles(const std::string& folder, const char* extension) {
  // A type without user files may pass a null extension; it gives an empty list, as an empty
  // folder does.
  if (!extension || folder.empty()) return {};
  try {
    return Platform::Fs::List(fs::path(folder), std::string("*.") + extension);
  } catch (const std::exception&) {
    // A folder that cannot be listed counts as one without user files, so the lists still show
    // their built-in rows.
    return {};
  }
}

// Null gives an empty name. The cast is there because GetDisplayName cannot be called through a
// const pointer.
std::string DisplayNameOf(const CSpheroid* spheroid) {
  return spheroid ? const_cast<CSpheroid*>(spheroid)->GetDisplayName() : std::string();
}

// A scratch spheroid that starts as a copy of `like` (or WGS 84).
CSpheroid ScratchSpheroid(const CSpheroid* like) {
  if (like) return *like;
  CSpheroid s;
  s.SetSpheroid(0);
  return s;
}

// Projection types with a list of methods, and how many names each offers.
int MethodCount(int type) {
  // A count of 0 makes the method list show "N/A" and hide itself. The count is also the limit
  // against which a projection's stored method is checked.
  switch (type) {
    case PROJ_UTM: return 2;
    case PROJ_TRANSVERSE_MERCATOR: return 3;
    case PROJ_GAUSS_KRUGER:
    case PROJ_TM_SOUTH_ORIENTATED: return 1;
    case PROJ_MERCATOR: return 2;
    case PROJ_LAMBERT: return 3;
    case PROJ_STEREOGRAPHIC: return 4;
    case PROJ_STATE_PLANE: return 4;
    case PROJ_NORWEGIAN: return 8;
    default: return 0;
  }
}

// The pointer for a computed name refers to one buffer per thread, so it holds only until the next
// such call on that thread; copy the text before asking for another. A method outside the fixed
// table gives an empty string.
const char* MethodName(int type, int method) {
  static const char* const tm[] = {"Transvere Mercator", "New Zealand", "South Pole is North"};
  if (type == PROJ_TRANSVERSE_MERCATOR) return method >= 0 && method < 3 ? tm[method] : "";
  if (type == PROJ_GAUSS_KRUGER || type == PROJ_TM_SOUTH_ORIENTATED) return method == 0 ? tm[0] : "";
  static thread_local std::string name;
  name = CProjection::MethodNameOf(type, method);
  return name.c_str();
}

}  // namespace

// Name and country decide, not the axis values. A CDatum can be passed directly, in which case its
// from-spheroid is what gets tested.
bool IsWgs84Spheroid(const CSpheroid& spheroid) {
  for (const int row : {0, 1}) {
    CSpheroid builtIn;
    builtIn.SetSpheroid(row);
    if (spheroid.IsEqual(builtIn.GetName().c_str(), builtIn.GetCountry().c_str())) return true;
  }
  return false;
}

// ---- the common base ----

CGeodeticCombo::CGeodeticCombo(QWidget* parent) : CMyComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Qt emits activated for a user's choice but not for setCurrentIndex, so Refresh can select
  // entries without writing back into the object or telling the dialog.
  connect(this, &QComboBox::activated, this, &CGeodeticCombo::OnActivated);
}

// The item data is the number that the object's select call expects. It can differ from the
// returned list position once rows have been left out.
int CGeodeticCombo::AddEntry(const std::string& text, int itemData) {
  addItem(Platform::Text::FromCp1252(text), itemData);
  return count() - 1;
}

int CGeodeticCombo::FindStringExact(const std::string& text) const {
  return findText(Platform::Text::FromCp1252(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// An index outside the list reads as 0, which is also a valid number, so callers must check the
// index or the count first.
int CGeodeticCombo::ItemData(int index) const { return itemData(index).toInt(); }

std::string CGeodeticCombo::EntryText(int index) const { return Platform::Text::ToCp1252(itemText(index)); }

// An absent text gives index -1, which clears the selection. The bound object is not touched.
bool CGeodeticCombo::SelectString(const std::string& text) {
  const int at = FindStringExact(text);
  setCurrentIndex(at);
  return at >= 0;
}

// Unlike SelectString, an absent text leaves the current selection as it was. Emitting activated
// runs OnActivated before this returns, so the object is already written by then.
bool CGeodeticCombo::Choose(const std::string& text) {
  const int at = FindStringExact(text);
  if (at < 0) return false;
  setCurrentIndex(at);
  emit activated(at);
  return true;
}

void CGeodeticCombo::OnActivated(int index) {
  if (index < 0) return;
  // The write must come before the signal, since the dialog reads the bound object when it handles
  // SelChange.
  OnSelendok(index);
  emit SelChange();
}

// ---- spheroid ----

void CSpheroidCombo::SetSpheroid(CSpheroid* spheroid) {
  // Without this, Fill would go on locking the list according to a projection bound earlier.
  m_projection = nullptr;
  m_spheroid = spheroid;
  Refresh();
}

void CSpheroidCombo::SetProjection(CProjection* projection) {
  m_projection = projection;
  // The spheroid pointer is taken once, at binding; if the projection is given another spheroid
  // object, bind it again.
  m_spheroid = projection ? projection->GetSpheroid() : nullptr;
  Refresh();
}

void CSpheroidCombo::Fill() {
  clear();
  CSpheroid scratch;
  const int builtIn = m_Restricted ? 2 : kBuiltInSpheroids;
  for (int i = 0; i < builtIn; ++i)
    if (scratch.SetSpheroid(i)) AddEntry(scratch.GetDisplayName(), i);
  if (!m_Restricted) {
    // Each file keeps its number in the listing, loaded or not, as
    // CSpheroid::SelectByIndex counts them.
    int number = kBuiltInSpheroids;
    const std::string folder = m_spheroid ? m_spheroid->GetPath() : scratch.GetPath();
    for (const std::string& file : UserFiles(folder, "SPD")) {
      // With three files of which the second does not load, the entries get kBuiltInSpheroids and
      // kBuiltInSpheroids + 2.
      if (scratch.LoadFile(file.c_str())) AddEntry(scratch.GetDisplayName(), number);
      ++number;
    }
  }
  // With a projection bound, the spheroid can be chosen only for UTM; for other types the list
  // merely shows it.
  SetReadOnly(m_projection && m_projection->GetType() != PROJ_UTM ? 1 : 0);
}

void CSpheroidCombo::Refresh() {
  if (!m_spheroid) {
    Fill();
    setCurrentIndex(-1);
    return;
  }
  Fill();
  if (!SelectString(m_spheroid->GetDisplayName())) {
    // A spheroid that is not listed, such as one outside the two restricted rows, is itself
    // changed to row 0 so that list and object agree.
    m_spheroid->SetSpheroid(0);
    SelectString(m_spheroid->GetDisplayName());
  }
}

void CSpheroidCombo::OnSelendok(int index) {
  if (m_spheroid) m_spheroid->SelectByIndex(ItemData(index));
}

// ---- projection type ----

int CProjectionTypeCombo::FirstMatchingIndex(int type) const {
  // UTM matches whatever the spheroid is, even with no projection bound, so a restricted type list
  // always offers it.
  if (type == PROJ_UTM) return 31;
  if (!m_projection) return -1;
  CSpheroid* own = m_projection->GetSpheroid();
  const std::string wanted = DisplayNameOf(own);
  CSpheroid scratchSpheroid = ScratchSpheroid(own);
  CProjection scratch;
  // The scratch projection works on this spheroid through the pointer, so after a row or file is
  // loaded its name tells which spheroid that row uses.
  scratch.SetSpheroid(&scratchSpheroid);
  // Every row the type's table accepts, as the projection list walks them
  // (some types' tables are not counted as built-in rows).
  for (int i = 0;; ++i) {
    // Reset before each try, so that a spheroid left by the previous row cannot decide the match
    // for this one.
    scratchSpheroid = ScratchSpheroid(own);
    if (!scratch.SetProjection(i, type, 0)) break;
    if (scratchSpheroid.GetDisplayName() == wanted) return i;
  }
  const char* extension = CProjection::GetFileExtension(type);
  int number = CProjection::GetBuiltInCount(type);
  for (const std::string& file : UserFiles(m_projection->GetFolder(), extension)) {
    scratchSpheroid = ScratchSpheroid(own);
    // Both a file that does not load and one with another spheroid fall through to the increment,
    // so the returned number still selects the right file.
    if (scratch.LoadFile(file.c_str(), type) && scratchSpheroid.GetDisplayName() == wanted) return number;
    ++number;
  }
  return -1;
}

void CProjectionTypeCombo::Fill() {
  clear();
  // The type goes in as item data because restricted mode may skip types, after which the list
  // position no longer equals the type.
  for (int type = 0; type < kProjectionTypes; ++type)
    if (!m_restricted || FirstMatchingIndex(type) >= 0) AddEntry(CProjection::TypeNameOf(type), type);
}

void CProjectionTypeCombo::Refresh() {
  Fill();
  if (m_projection)
    SelectString(m_projection->GetTypeName());
  else
    setCurrentIndex(-1);
}

void CProjectionTypeCombo::OnSelendok(int index) {
  if (!m_projection) return;
  const int type = ItemData(index);
  // Choosing the current type again must not reset the projection to the type's first row.
  if (type == m_projection->GetType()) return;
  if (type == PROJ_NORWEGIAN) {
    m_projection->SetProjection(0, PROJ_NORWEGIAN, 0);
  } else if (m_restricted) {
    // The first match may be a user file: select-by-index loads it.
    const int first = FirstMatchingIndex(type);
    m_projection->SelectByIndex(first < 0 ? 0 : first, type, 0);
  } else {
    m_projection->SelectByIndex(0, type, 0);
  }
}

// ---- projection ----

void CProjectionCombo::Fill() {
  clear();
  if (!m_projection) return;
  const int type = m_projection->GetType();
  CSpheroid* own = m_projection->GetSpheroid();
  const std::string wanted = DisplayNameOf(own);
  CSpheroid scratchSpheroid = ScratchSpheroid(own);
  CProjection scratch;
  scratch.SetSpheroid(&scratchSpheroid);
  // Refresh has to build its search text by this same rule, or the bound projection would not be
  // found in the list.
  auto text = [&] { return type == PROJ_UTM || type == PROJ_NORWEGIAN ? scratch.GetName() : scratch.GetDisplayName(); };
  auto wantedRow = [&] {
    return !m_restricted || type == PROJ_UTM || scratchSpheroid.GetDisplayName() == wanted;
  };
  int index = 0;
  for (;; ++index) {
    scratchSpheroid = ScratchSpheroid(own);
    if (!scratch.SetProjection(index, type, 0)) break;
    // A row with another spheroid is left out but still counted: if rows 0 and 1 are dropped, the
    // first entry carries 2.
    if (wantedRow()) AddEntry(text(), index);
  }
  // User files are numbered after the built-in rows as select-by-index
  // numbers them; a file left out by the restriction keeps its number.
  int number = CProjection::GetBuiltInCount(type);
  for (const std::string& file : UserFiles(m_projection->GetFolder(), CProjection::GetFileExtension(type))) {
    scratchSpheroid = ScratchSpheroid(own);
    if (scratch.LoadFile(file.c_str(), type) && wantedRow()) AddEntry(text(), number);
    ++number;
  }
}

void CProjectionCombo::Refresh() {
  Fill();
  if (!m_projection) {
    setCurrentIndex(-1);
    return;
  }
  const int type = m_projection->GetType();
  const std::string name =
      type == PROJ_UTM || type == PROJ_NORWEGIAN ? m_projection->GetName() : m_projection->GetDisplayName();
  // An empty list offers nothing to fall back on, so the projection then stays as it is.
  if (SelectString(name) || count() == 0) return;
  // This is a list position, not a number: a UTM list of 120 entries falls back to position 60,
  // and ItemData then gives the number to select.
  const int entry = type == PROJ_UTM ? count() / 2 : 0;
  m_projection->SelectByIndex(ItemData(entry), type, 0);
  setCurrentIndex(entry);
}

void CProjectionCombo::OnSelendok(int index) {
  if (m_projection) m_projection->SelectByIndex(ItemData(index), m_projection->GetType(), 0);
}

// ---- projection method ----

void CProjectionMethodCombo::Fill() {
  clear();
  // An earlier type without methods may have hidden the control.
  setVisible(true);
  if (!m_projection) return;
  const int type = m_projection->GetType();
  const int methods = MethodCount(type);
  if (methods == 0) {
    AddEntry("N/A", 0);
    setCurrentIndex(0);
    // The rectified skewed orthomorphic keeps the method its row set.
    if (type != PROJ_RSO) m_projection->SetType(type, 0);
    setVisible(false);
    return;
  }
  // The USA form of the two-parallel Lambert is kept but not offered.
  const int offered = type == PROJ_LAMBERT ? 2 : methods;
  for (int m = 0; m < offered; ++m) AddEntry(MethodName(type, m), m);
  if (type == PROJ_GAUSS_KRUGER || type == PROJ_TM_SOUTH_ORIENTATED) {
    SetReadOnly(1);
  } else if (!m_Editable) {
    SetReadOnly(type == PROJ_UTM || type == PROJ_NORWEGIAN ? 0 : 1);
  }
  // The check uses the full count, not the offered one. Lambert method 2 therefore passes and is
  // kept (2 < 3) although only methods 0 and 1 are listed, while method 3 would be reset to 0.
  if (m_projection->GetMethod() < 0 || m_projection->GetMethod() >= methods) m_projection->SetType(type, 0);
  SelectString(MethodName(type, m_projection->GetMethod()));
}

// Fill also sets the visibility, so whichever of the two runs last decides it.
void CProjectionMethodCombo::ShowWindow(bool show) {
  const int type = m_projection ? m_projection->GetType() : -1;
  const bool hidden = !m_projection || type == 0 || type == 8 || type == 9 || type == 11 || type == 12 || type == 15;
  setVisible(show && !hidden);
}

void CProjectionMethodCombo::OnSelendok(int index) {
  if (!m_projection) return;
  const int type = m_projection->GetType();
  const int method = ItemData(index);
  // For these two types the method takes part in loading the row, so the current index is loaded
  // again; the others only change the method.
  if (type == PROJ_UTM || type == PROJ_NORWEGIAN)
    m_projection->SetProjection(m_projection->GetIndex(), type, method);
  else
    m_projection->SetType(type, method);
}

// ---- datum type ----

void CDatumTypeCombo::Fill() {
  clear();
  // The built-in types run without a gap up to this one, and WGS84 mode ends the run at
  // DATUM_NTV2.
  const int last = m_WGS84Mode ? DATUM_NTV2 : DATUM_OTHER;
  for (int type = 0; type <= last; ++type) AddEntry(CDatum::TypeName(type), type);
  const std::string folder = m_datum ? m_datum->GetFolder() : GetGlobalDataPath();
  // User datums: only files that load count (in WGS84 mode only those from
  // WGS 84 or GRS80), so a folder of unreadable files offers nothing.
  for (const int type : {DATUM_USER, DATUM_LATLON, DATUM_GRID})
    if ((!m_WGS84Mode || type != DATUM_GRID) && FirstUserFile(folder, type) >= 0)
      AddEntry(CDatum::TypeName(type), type);
}

int CDatumTypeCombo::FirstUserFile(const std::string& folder, int type) const {
  // Callers pass only the three user-file types; anything else would be treated as a grid file.
  const char* extension = type == DATUM_USER ? "DMF" : type == DATUM_LATLON ? "GEO" : "GRD";
  bool (CDatum::*load)(const char*) = type == DATUM_USER     ? &CDatum::LoadHelmertFile
                                      : type == DATUM_LATLON ? &CDatum::LoadLatLonShiftFile
                                                             : &CDatum::LoadGridShiftFile;
  int number = 0;
  for (const std::string& file : UserFiles(folder, extension)) {
    // A fresh datum and to-spheroid for each file keep a failed load from affecting the next one.
    CDatum scratch;
    CSpheroid to;
    scratch.SetTo(&to, nullptr);
    scratch.SetFolder(folder);
    // If the first of three files does not load and the second does, the result is 1, the second
    // file's place in the listing.
    if ((scratch.*load)(file.c_str()) && (!m_WGS84Mode || IsWgs84Spheroid(scratch))) return number;
    ++number;
  }
  return -1;
}

void CDatumTypeCombo::Refresh() {
  Fill();
  if (!m_datum) {
    setCurrentIndex(-1);
    return;
  }
  if (!SelectString(CDatum::TypeName(m_datum->GetType()))) setCurrentIndex(0);
}

void CDatumTypeCombo::OnSelendok(int index) {
  if (!m_datum) return;
  const int type = ItemData(index);
  if (type == m_datum->GetType()) return;
  const bool userFile = type == DATUM_USER || type == DATUM_LATLON || type == DATUM_GRID;
  const int number = userFile ? FirstUserFile(m_datum->GetFolder(), type) : 0;
  // Read before SetDatum is tried, because the old choice is needed to put the datum back.
  const int oldType = m_datum->GetType(), oldNumber = m_datum->GetNumber(), direction = m_datum->GetDirection();
  // A number of -1 means that no file of the type loads, so SetDatum is not even tried.
  if (number >= 0 && m_datum->SetDatum(type, number, direction)) return;
  // A file that no longer loads: the datum stays as it was, and says why.
  m_datum->SetDatum(oldType, oldNumber, direction);
  Platform::GetPrompter().MsgBox("The datum file could not be read; the datum is unchanged.",
                                 Platform::Mb::OKOnly | Platform::Mb::Exclamation, "Select Datum");
  // The list already shows the refused type, so it is set back to the datum's own. SelChange still
  // follows, and the dialog refreshes after a failure too.
  Refresh();
}

// ---- datum direction ----

void CDatumDirectionCombo::Fill() {
  clear();
  const int type = m_datum ? m_datum->GetType() : DATUM_NONE;
  // These types offer no direction: the list is left empty and hidden until a refresh with another
  // type shows it again.
  if (!m_datum || type == DATUM_NONE || type == DATUM_GRID) {
    setVisible(false);
    return;
  }
  setVisible(true);
  AddEntry("Forward", 1);
  AddEntry("Reverse", -1);
  setCurrentIndex(m_datum->GetDirection() == 1 ? 0 : 1);
}

void CDatumDirectionCombo::OnSelendok(int index) {
  // The direction is applied by loading the same type and number again.
  if (m_datum) m_datum->SetDatum(m_datum->GetType(), m_datum->GetNumber(), ItemData(index));
}

// ---- datum ----

void CDatumCombo::Fill() {
  clear();
  if (!m_datum) return;
  const int type = m_datum->GetType();
  if (type == DATUM_NONE) {
    // The from-spheroid is put right before the datum copies it to the to side.
    if (m_WGS84Mode && !IsWgs84Spheroid(*m_datum)) m_datum->SetSpheroid(0);
    // Filling writes to the bound datum here: type, number and direction are set to the single
    // entry offered.
    m_datum->SetDatum(DATUM_NONE, 0, 1);
    AddEntry("Grid To Grid", 0);
    return;
  }
  const int direction = m_datum->GetDirection();
  CDatum scratch;
  CSpheroid scratchTo;
  // The scratch datum gets its own to-spheroid, so trying rows does not disturb the one the bound
  // datum points to.
  scratch.SetTo(&scratchTo, nullptr);
  auto add = [&](int number) {
    // The direction has been applied by now, so both the WGS 84 test and the name belong to the
    // datum as it would be used.
    if (!m_WGS84Mode || IsWgs84Spheroid(scratch)) AddEntry(scratch.GetDisplayName(), number);
  };
  const char* extension = type == DATUM_USER ? "DMF" : type == DATUM_LATLON ? "GEO" : type == DATUM_GRID ? "GRD" : nullptr;
  if (!extension) {
    // Built-in types have no file extension; their rows end at the first number that SetDatum
    // refuses.
    for (int number = 0; scratch.SetDatum(type, number, direction); ++number) add(number);
    return;
  }
  // The user files: one listing, each file numbered by its place in it as
  // SetDatum numbers it (a file that does not load keeps its number).
  bool (CDatum::*load)(const char*) = type == DATUM_USER     ? &CDatum::LoadHelmertFile
                                      : type == DATUM_LATLON ? &CDatum::LoadLatLonShiftFile
                                                             : &CDatum::LoadGridShiftFile;
  int number = 0;
  for (const std::string& file : UserFiles(m_datum->GetFolder(), extension)) {
    if ((scratch.*load)(file.c_str())) {
      // The loaders take no direction, so a reversed datum is turned round after loading; the
      // built-in rows get theirs from SetDatum.
      if (direction == -1) scratch.Reverse();
      add(number);
    }
    ++number;
  }
}

void CDatumCombo::Refresh() {
  Fill();
  if (!m_datum) {
    setCurrentIndex(-1);
    return;
  }
  if (m_datum->GetType() == DATUM_NONE) {
    setCurrentIndex(0);
    return;
  }
  if (SelectString(m_datum->GetDisplayName()) || count() == 0) return;
  // The first entry's number need not be 0: if WGS84 mode leaves out rows 0 to 2, the first entry
  // carries 3, and that is what must be loaded.
  m_datum->SetDatum(m_datum->GetType(), ItemData(0), m_datum->GetDirection());
  setCurrentIndex(0);
}

void CDatumCombo::OnSelendok(int index) {
  // Every type, the user files of types 7 to 9 too: the entry's number is
  // the file's place in the listing, which SetDatum loads.
  if (m_datum) m_datum->SetDatum(m_datum->GetType(), ItemData(index), m_datum->GetDirection());
}
