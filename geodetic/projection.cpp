/*
 * Keeps the defining values of a map projection and turns them into the constants that its
 * conversions need. Type and method have to be in place before the values, because the recompute
 * that follows most setters branches on both, and it may overwrite an origin or scale factor that
 * it derives itself. One index runs through the catalogue rows of a type and then through its user
 * files in the folder. Saving and loading both pass through the same value check, and loading
 * tries the file on a copy first. The spheroid belongs to the caller, so a lookup made on it here
 * is seen by everyone who holds it.
 */
#include "geodetic/projection.h"
#include "geodetic/projection_slots.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/data_folders.h"
#include "common/settings.h"
#include "geodetic/binary_fields.h"
#include "platform/errors.h"
#include "platform/fs.h"

namespace fs = std::filesystem;
using namespace GeodeticFiles;

using namespace ProjectionSlots;

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// The binary part that ends a user file: two 4-byte integers and seven doubles, 2 x 4 + 7 x 8 = 64
// bytes.
constexpr size_t kBlockSize = 64;

const char* const kTypeNames[kProjectionTypes] = {
    "Local Grid", "U.T.M", "Transverse Mercator", "Gauss-Kruger TM (Pulkovo 1942)", "T.M. (South Pole is North)",
    "T.M. (USA)", "Mercator", "Lambert Conical", "Cassini-Soldner", "Azimuthal Equidistant", "Stereographic",
    "Polyconic", "Rectified Skewed Orthomorphic", "State Plane", "Norwegian National Grid",
    "Danish National Grid"};

// A null entry means that the type has no user files: saving, loading and locating all return 0
// for it.
const char* const kExtensions[kProjectionTypes] = {nullptr, nullptr, "~TM", nullptr, nullptr, "~MC", "~LM", "~CS",
                                                   "~AE",   "~SG",   "~PC", nullptr, nullptr, nullptr, nullptr, nullptr};

std::string Str(const char* s) { return s ? std::string(s) : std::string(); }

// Both strings are read as Latin-1, so accented letters in that range also compare without regard
// to case.
bool SameNoCase(const std::string& a, const std::string& b) {
  return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()), Qt::CaseInsensitive) == 0;
}


}  // namespace

// No spheroid is set yet at this point, so the origin terms stay at their defaults until
// SetSpheroid supplies one and recomputes.
CProjection::CProjection() : m_folder(GetGlobalDataPath()) { SetProjection(0, PROJ_LOCAL_GRID, 0); }

// ---- setters -------------------------------------------------------------------

void CProjection::SetAll(double originLatitude, double originLongitude, double falseEasting, double falseNorthing,
                         double scaleFactor) {
  m_originLatitude = originLatitude;
  m_originLongitude = originLongitude;
  m_falseEasting = falseEasting;
  m_falseNorthing = falseNorthing;
  m_scaleFactor = scaleFactor;
  // Runs once after all five values are in, so the constants are never derived from a mix of old
  // and new ones.
  ComputeConstants();
}

void CProjection::SetParameters(double originLatitudeDeg, double originLongitudeDeg, double falseEasting,
                                double falseNorthing, double scaleFactor) {
  SetAll(originLatitudeDeg * kDegToRad, originLongitudeDeg * kDegToRad, falseEasting, falseNorthing, scaleFactor);
}

void CProjection::SetOriginLatitude(double v) { m_originLatitude = v; ComputeConstants(); }
void CProjection::SetOriginLongitude(double v) { m_originLongitude = v; ComputeConstants(); }
void CProjection::SetFalseEasting(double v) { m_falseEasting = v; ComputeConstants(); }
void CProjection::SetFalseNorthing(double v) { m_falseNorthing = v; ComputeConstants(); }
// With a spheroid set, the recompute replaces v where the scale is derived: Mercator with a
// non-zero origin latitude and Lambert with two parallels.
void CProjection::SetScaleFactor(double v) { m_scaleFactor = v; ComputeConstants(); }

// With method 0 the single standard parallel is the origin latitude itself, so it is stored there
// and m_standardParallel1 stays as it was.
void CProjection::SetStandardParallel1(double radians) {
  if (m_method == 0)
    m_originLatitude = radians;
  else
    m_standardParallel1 = radians;
  ComputeLambertConstants();
}

void CProjection::SetStandardParallel2(double radians) {
  // Method 0 has no second parallel, so the value is dropped.
  if (m_method != 0) m_standardParallel2 = radians;
  ComputeLambertConstants();
}

void CProjection::SetStandardParallels(double firstDeg, double secondDeg) {
  if (m_method == 0) {
    m_originLatitude = firstDeg * kDegToRad;
  } else {
    m_standardParallel1 = firstDeg * kDegToRad;
    m_standardParallel2 = secondDeg * kDegToRad;
  }
  ComputeLambertConstants();
}

// The values share m_table with the constants that ComputeLambertConstants writes, so they last
// only for a type whose recompute leaves the table alone, such as the state plane.
void CProjection::SetLambertTable(const double values[11]) {
  std::copy(values, values + 11, m_table);
  ComputeConstants();
}

void CProjection::SetTMTable(const double values[6]) {
  // Only the first six entries are replaced; the other five keep what an earlier row or recompute
  // left there.
  std::copy(values, values + 6, m_table);
  ComputeConstants();
}

void CProjection::SetTableValues(const double values[6]) { std::copy(values, values + 6, m_table); }

// Call this before the value setters: they recompute for whatever type and method are current.
void CProjection::SetType(int type, int method) {
  m_type = type;
  m_method = method;
}

// Only the pointer is kept, so the spheroid must outlive this projection or be replaced first.
// After a change inside the spheroid, ComputeConstants has to be called again. Null is accepted
// and leaves the spheroid-dependent constants as they were.
void CProjection::SetSpheroid(CSpheroid* spheroid) {
  m_spheroid = spheroid;
  ComputeConstants();
}

void CProjection::SetNames(const char* name, const char* country) {
  m_name = Str(name);
  m_country = Str(country);
}

void CProjection::GetNames(std::string& name, std::string& country) const {
  name = m_name;
  country = m_country;
}

std::string CProjection::GetDisplayName() {
  m_displayName = m_country.empty() ? m_name : m_name + " " + m_country;
  return m_displayName;
}

double CProjection::GetStandardParallel(int n) const {
  return n == 1 ? m_standardParallel1 : n == 2 ? m_standardParallel2 : 0.0;
}

// n counts from 1 and the array from 0, so n = 11 reads the last entry; anything outside gives 0.
double CProjection::GetLambertTableValue(int n) const { return n >= 1 && n <= 11 ? m_table[n - 1] : 0.0; }
double CProjection::GetTMTableValue(int n) const { return n >= 1 && n <= 6 ? m_table[n - 1] : 0.0; }
int CProjection::GetTableInt(int n) const { return n == 0 || n == 1 ? m_tableInts[n] : 0; }

std::string CProjection::GetMercatorMethodName() const {
  return m_method == 0 ? "Equator" : m_method == 1 ? "Standard Parallel" : "";
}

std::string CProjection::TypeNameOf(int type) {
  return type >= 0 && type < kProjectionTypes ? kTypeNames[type] : "";
}

// Types 2 to 5 give one name whatever the method; the others look the method up and give an empty
// string when it is out of range. FindByNames compares the Norwegian names with a stored country
// to find the axis, so changing their text would break that lookup.
std::string CProjection::MethodNameOf(int type, int method) {
  static const char* const utm[] = {"North of Equator", "South of Equator"};
  static const char* const mercator[] = {"Equator", "Standard Parallel"};
  static const char* const lambert[] = {"One Standard Parallel", "Two Standard Parallel",
                                        "Two Standard Parallel (USA)"};
  static const char* const stereo[] = {"Oblique", "Equatorial", "Polar", "Dutch (RD) System"};
  static const char* const statePlane[] = {"Transvere Mercator", "Lambert Tables", "TM Tables", "RSO"};
  static const char* const ngo[] = {"NGO (Axis I)",  "NGO (Axis II)", "NGO (Axis III)", "NGO (Axis IV)",
                                    "NGO (Axis V)",  "NGO (Axis VI)", "NGO (Axis VII)", "NGO (Axis VIII)"};
  const auto pick = [method](const char* const* names, int count) -> std::string {
    return method >= 0 && method < count ? names[method] : "";
  };
  switch (type) {
    case 1: return pick(utm, 2);
    case 2: case 3: case 4: case 5: return "Transvere Mercator";
    case 6: return pick(mercator, 2);
    case 7: return pick(lambert, 3);
    case 10: return pick(stereo, 4);
    case 13: return pick(statePlane, 4);
    case 14: return pick(ngo, 8);
    default: return "";
  }
}

// The first user file of a type takes the index that equals this count: for type 7, indexes 0 to
// 73 are below it and 74 is the first file. The count must therefore stay in step with the
// catalogue rows.
int CProjection::GetBuiltInCount(int type) {
  switch (type) {
    case 0: case 9: case 11: return 1;
    case 2: return 34;
    case 3: return 32;
    case 4: return 10;
    case 5: return 54;
    case 6: case 12: return 4;
    case 7: return 74;
    case 8: case 15: return 2;
    case 10: return 3;
    default: return 0;
  }
}

const char* CProjection::GetFileExtension(int type) {
  return type >= 0 && type < kProjectionTypes ? kExtensions[type] : nullptr;
}

// Zones are 6 degrees wide: zone 31 gives 6 x 31 - 183 = 3 degrees east, zone 30 gives -3, which
// is 3 degrees west.
double CProjection::ZoneCentralLongitude(int zone) { return (6.0 * zone - 183.0) * kDegToRad; }

int CProjection::ZoneFromLongitude(double longitude) {
  return static_cast<int>((longitude * kRadToDeg + 183.0) * 0.16666666666666666);
}

std::string CProjection::GetUTMZoneName(int zone) {
  char text[64];
  // The fixed text is 17 characters long and FindByNames reads the zone number back from offset
  // 17, so its length must not change alone. Zone 31 gives "U.T.M. grid zone 31 (3 degs E)".
  std::snprintf(text, sizeof text, "%s%2d (%d degs %c)", "U.T.M. grid zone ", zone, std::abs(6 * zone - 183),
                zone <= 30 ? 'W' : 'E');
  return text;
}

int CProjection::SetUTM(int zone, int hemisphere) { return SetProjection(zone, PROJ_UTM, hemisphere); }

int CProjection::SetNorwegian(int axis, int zone) {
  // Values out of range fall back to the first axis and to zone 32 instead of failing, so a caller
  // that must tell a bad value from a good one has to check beforehand, as FindByNames does.
  if (axis < 0 || axis > 7) axis = 0;
  if (zone < 31 || zone > 35) zone = 32;
  // The catalogue index counts from zone 31, so zone 32 is index 1.
  return SetProjection(zone - 31, PROJ_NORWEGIAN, axis);
}

// ---- files ---------------------------------------------------------------------

void CProjection::ResetParameters(int type) {
  // The type goes first so that the recompute inside SetAll already works for it.
  SetType(type, 0);
  SetAll(0, 0, 0, 0, 1);
}

// Walks the files that match the type's extension until the wanted one is reached. Either output
// may be null. Both are overwritten at each file passed, so after a return of 0 they may hold the
// last file seen and must not be used.
int CProjection::LocateUserFile(int index, int type, std::string* title, std::string* path) {
  m_index = index;
  const char* extension = GetFileExtension(type);
  if (!extension || index < GetBuiltInCount(type)) return 0;
  // The position among the files, counted from 1: for type 7 with its 74 rows, index 75 gives 75 +
  // 1 - 74 = 2, the second file.
  const int n = index + 1 - GetBuiltInCount(type);
  int count = 0;
  for (const std::string& file : Platform::Fs::List(fs::path(m_folder), std::string("*.") + extension)) {
    ++count;
    if (title) *title = FileTitleOf(file.c_str(), extension);
    if (path) *path = (fs::path(m_folder) / file).string();
    if (count == n) return 1;
  }
  return 0;
}

int CProjection::SelectUserFile(int index, int type) {
  m_index = index;
  std::string title;
  if (!LocateUserFile(index, type, &title, nullptr)) return 0;
  return LoadFile(title.c_str(), type);
}

int CProjection::SelectByIndex(int index, int type, int method) {
  m_index = index;
  // The catalogue is asked first; an index it refuses is tried as a user file, where
  // LocateUserFile turns down indexes below the built-in count.
  if (SetProjection(index, type, method)) return 1;
  return SelectUserFile(index, type);
}

int CProjection::SaveFile(const char* title) {
  const char* extension = GetFileExtension(m_type);
  if (!extension) return 0;
  // Nothing is written that the loader would refuse.
  if (ValueFault(nullptr) != 0) return 0;
  // A null title saves again under the title already held; with none held, nothing is written.
  if (title) m_fileTitle = FileTitleOf(title, extension);
  if (m_fileTitle.empty()) return 0;
  std::string bytes = m_name + "\n" + m_country + "\n";
  // Without a spheroid both of its lines are written empty, which LoadFile takes to mean that the
  // current spheroid stays.
  bytes += (m_spheroid ? m_spheroid->GetName() : std::string()) + "\n";
  bytes += (m_spheroid ? m_spheroid->GetCountry() : std::string()) + "\n";
  PutInt32(bytes, m_type);
  PutInt32(bytes, m_method);
  // The file has no field names, so this order is the format: LoadFile takes the first five as the
  // arguments of SetAll and the last two as the parallels.
  for (double v : {m_originLatitude, m_originLongitude, m_falseEasting, m_falseNorthing, m_scaleFactor,
                   m_standardParallel1, m_standardParallel2})
    PutDouble(bytes, v);
  try {
    // The new title is already held at this point, so it stays even when the write fails and 0 is
    // returned.
    Platform::Fs::AtomicWrite(Platform::Fs::Resolve(fs::path(m_folder), m_fileTitle + "." + extension), bytes);
  } catch (const Platform::VbError&) {
    return 0;
  }
  return 1;
}

int CProjection::LoadFile(const char* title, int type) {
  const char* extension = GetFileExtension(type);
  if (!extension) return 0;
  const std::string fileTitle = FileTitleOf(title, extension);
  if (fileTitle.empty()) return 0;
  std::string bytes;
  try {
    bytes = Platform::Fs::ReadAll(Platform::Fs::Resolve(fs::path(m_folder), fileTitle + "." + extension));
  } catch (const Platform::VbError&) {
    return 0;
  }
  // The whole file is checked before anything of this projection changes.
  size_t at = 0;
  std::string name, country, spheroidName, spheroidCountry;
  // After the four text lines exactly 64 bytes must remain, so a cut file and one with extra bytes
  // are both refused, and the fixed offsets below stay inside the data.
  if (!GetLine(bytes, at, name) || !GetLine(bytes, at, country) || !GetLine(bytes, at, spheroidName) ||
      !GetLine(bytes, at, spheroidCountry) || bytes.size() - at != kBlockSize)
    return 0;
  const int fileType = GetInt32(bytes, at), fileMethod = GetInt32(bytes, at + 4);
  double values[7];
  for (size_t i = 0; i < 7; ++i) values[i] = GetDouble(bytes, at + 8 + 8 * i);
  // The argument `type` only chose the extension; the type stored in the file is the one that is
  // set, and it must be one that can have files.
  if (!GetFileExtension(fileType) || fileMethod < 0 || fileMethod > 7 ||
      !std::all_of(values, values + 7, [](double v) { return std::isfinite(v); }))
    return 0;
  // The values are judged as they would be set, by the one check of every
  // value (on the file's spheroid when it is known).
  CSpheroid fileSpheroid;
  // The copy still points at the caller's spheroid, so it is given a spheroid of its own below;
  // otherwise looking up the file's spheroid would change the caller's before the values had been
  // accepted.
  CProjection trial(*this);
  if (m_spheroid) fileSpheroid = *m_spheroid;
  if (m_spheroid && !(spheroidName.empty() && spheroidCountry.empty()) &&
      !fileSpheroid.FindByName(spheroidName.c_str(), spheroidCountry.c_str()))
    return 0;
  trial.m_spheroid = m_spheroid ? &fileSpheroid : nullptr;
  trial.SetType(fileType, fileMethod);
  // The parallels have to be in place before SetAll, whose recompute derives the Lambert constants
  // from them.
  trial.m_standardParallel1 = values[5];
  trial.m_standardParallel2 = values[6];
  trial.SetAll(values[0], values[1], values[2], values[3], values[4]);
  if (trial.ValueFault(nullptr) != 0) return 0;
  // The lookup already succeeded on the copy, so it is now repeated on the caller's spheroid,
  // which changes for everyone who uses it.
  if (m_spheroid && !(spheroidName.empty() && spheroidCountry.empty()))
    m_spheroid->FindByName(spheroidName.c_str(), spheroidCountry.c_str());
  m_fileTitle = fileTitle;
  m_name = name;
  m_country = country;
  // A file without either name is shown under its title.
  if (m_name.empty() && m_country.empty()) m_name = m_fileTitle;
  SetType(fileType, fileMethod);
  m_standardParallel1 = values[5];
  m_standardParallel2 = values[6];
  SetAll(values[0], values[1], values[2], values[3], values[4]);
  return 1;
}

// Searches the catalogue or the user files for the two names; unless both are given, the
// projection's own current names are looked for. Returns 1 with the match selected, or 0 with the
// members put back. With keepSpheroid 1 the search runs on a scratch spheroid and the caller's
// stays in use.
int CProjection::FindByNames(const char* name, const char* country, int type, int keepSpheroid) {
  const bool given = name && country;
  const std::string wantedName = given ? std::string(name) : m_name;
  const std::string wantedCountry = given ? std::string(country) : m_country;
  // Taken before the pointer is switched to the scratch spheroid, so restoring it also brings the
  // caller's pointer back; otherwise m_spheroid would point at a local that ends with this call.
  const CProjection before = *this;
  CSpheroid* callers = m_spheroid;
  CSpheroid scratch;
  const bool keep = keepSpheroid == 1 && callers;
  if (keep) m_spheroid = &scratch;

  int result = 0;
  if (type == PROJ_UTM) {
    // Offset 17 is where GetUTMZoneName puts the number; atoi skips the blank before a one-digit
    // zone and stops at the bracket. A shorter name gives zone 0.
    const int zone = wantedName.size() > 17 ? std::atoi(wantedName.c_str() + 17) : 0;
    result = SetUTM(zone, SameNoCase(wantedCountry, "North of Equator") ? 0 : 1);
  } else if (type == PROJ_NORWEGIAN) {
    const int zone = wantedName.size() > 17 ? std::atoi(wantedName.c_str() + 17) : 0;
    int axis = -1;
    for (int a = 0; a < 8; ++a)
      if (SameNoCase(MethodNameOf(PROJ_NORWEGIAN, a), wantedCountry)) axis = a;
    // Checked here because SetNorwegian would replace a bad axis or zone with its defaults and
    // report a match for something else.
    result = zone >= 31 && zone <= 35 && axis >= 0 ? SetNorwegian(axis, zone) : 0;
  } else if (type >= 0 && type < kProjectionTypes) {
    bool ended = false;
    // SetProjection really selects each row while searching, and its return of 0 marks the end of
    // the catalogue.
    for (int i = 0; !ended && SetProjection(i, type, 0); ++i) {
      if (SameNoCase(m_name, wantedName) && SameNoCase(m_country, wantedCountry)) {
        // The names fit but the row is on another spheroid than the one to keep: the search ends
        // as not found, and the user files are not tried either.
        if (keep && !callers->IsEqual(m_spheroid)) ended = true;
        else result = 1;
        break;
      }
    }
    if (!result && !ended && GetFileExtension(type)) {
      for (int i = GetBuiltInCount(type); SelectUserFile(i, type); ++i) {
        // Unlike the catalogue rows, user files have to match in upper and lower case too.
        if (m_name == wantedName && m_country == wantedCountry) {
          result = 1;
          break;
        }
      }
    }
  }
  if (!result) {
    // Not found: the projection stays as it was.
    *this = before;
    return 0;
  }
  // The constants were worked out on the scratch spheroid, so they are computed again once the
  // caller's is back.
  if (keep) m_spheroid = callers;
  ComputeConstants();
  return 1;
}

// A suffix is added to each key after a blank, so "2" gives "Projection Name 2"; null or empty
// leaves the plain keys. Only the names and the type are stored, not the values, so reading them
// back depends on the projection still being found by name.
void CProjection::SaveSettings(const char* suffix) {
  const std::string tail = suffix && *suffix ? std::string(" ") + suffix : std::string();
  if (m_spheroid) m_spheroid->SaveSettings(suffix);
  CSettings::WriteString("Settings", ("Projection Name" + tail).c_str(), m_name.c_str());
  CSettings::WriteString("Settings", ("Projection Country" + tail).c_str(), m_country.c_str());
  CSettings::WriteInt("Settings", ("Projection Type" + tail).c_str(), m_type);
}

// ---- the values' check ---------------------------------------------------------

namespace {

// Codes passed from ValueFault to ValueProblem, which words each one; a new code needs its own
// case there, as the default text is the one for the cone constant.
enum ValueFaults {
  kNoFault = 0,
  kNotFinite,
  kOriginLatitude,
  kOriginLongitude,
  kParallel1,
  kParallel2,
  kSetScale,
  kDerivedScale,
  kConeConstant,
};

constexpr double kLeastSetScale = 0.5, kGreatestSetScale = 2;

}  // namespace

// Returns the first check that fails and, if asked, the value behind it, in radians for an angle;
// `value` is left untouched when nothing is wrong.
int CProjection::ValueFault(double* value) const {
  const auto fault = [value](int code, double v) {
    if (value) *value = v;
    return code;
  };
  // (the parallels first and the scale factor last: the origin and scale
  // of two parallels follow from them)
  const bool lambert = m_type == PROJ_LAMBERT;
  if (lambert && m_method != 0) {
    // A NaN parallel gets past this comparison, which is false for it, and is caught by the finite
    // check below.
    if (std::fabs(m_standardParallel1) > kHalfPi) return fault(kParallel1, m_standardParallel1);
    if (std::fabs(m_standardParallel2) > kHalfPi) return fault(kParallel2, m_standardParallel2);
  }
  for (double v : {m_originLatitude, m_originLongitude, m_falseEasting, m_falseNorthing, m_standardParallel1,
                   m_standardParallel2})
    if (!std::isfinite(v)) return fault(kNotFinite, v);
  if (std::fabs(m_originLatitude) > kHalfPi) return fault(kOriginLatitude, m_originLatitude);
  // Four quarter turns, so up to 360 degrees either way is accepted.
  if (std::fabs(m_originLongitude) > 4 * kHalfPi) return fault(kOriginLongitude, m_originLongitude);
  // The scale factor is derived for Mercator on a standard parallel, the
  // Lambert methods with two parallels and the state plane rows.
  const bool derived = (m_type == PROJ_MERCATOR && m_originLatitude != 0) || (lambert && m_method != 0) ||
                       m_type == PROJ_STATE_PLANE;
  // Skipped without a usable spheroid, because the cone constant would not have been computed from
  // these values.
  if (lambert && m_spheroid && m_spheroid->IsUsable()) {
    // The cone constant: the sine of the central parallel for the series,
    // n of the closed form.
    const double n = m_method == 2 ? m_table[L_N] : m_sin0;
    // (a cone constant of 1, both parallels at one pole, is no cone either:
    // the closed form's constants are 0 / 0 there)
    if (!std::isfinite(n) || std::fabs(n) < 1e-9 || std::fabs(n) >= 1 || (m_method != 2 && !(m_cos0 > 0)))
      return fault(kConeConstant, n);
  }
  // The comparisons are negated so that a NaN scale factor fails them too. A local grid has no
  // limits on its scale factor.
  if (derived) {
    if (!(m_scaleFactor > 0 && std::isfinite(m_scaleFactor))) return fault(kDerivedScale, m_scaleFactor);
  } else if (m_type != PROJ_LOCAL_GRID && !(m_scaleFactor >= kLeastSetScale && m_scaleFactor <= kGreatestSetScale)) {
    return fault(kSetScale, m_scaleFactor);
  }
  return kNoFault;
}

std::string CProjection::ValueProblem() const {
  double v = 0;
  const int code = ValueFault(&v);
  char text[200];
  // Meaningful only for the angle faults; the scale and cone messages print v itself.
  const double degrees = v * kRadToDeg;
  switch (code) {
    case kNoFault:
      return {};
    case kNotFinite:
      return "every value must be a finite number";
    case kOriginLatitude:
      std::snprintf(text, sizeof text, "the origin latitude %g is beyond 90 degrees", degrees);
      break;
    case kOriginLongitude:
      std::snprintf(text, sizeof text, "the origin longitude %g is beyond a whole turn", degrees);
      break;
    case kParallel1:
      std::snprintf(text, sizeof text, "the first standard parallel %g is beyond 90 degrees", degrees);
      break;
    case kParallel2:
      std::snprintf(text, sizeof text, "the second standard parallel %g is beyond 90 degrees", degrees);
      break;
    case kSetScale:
      std::snprintf(text, sizeof text, "the scale factor %g is outside %g to %g", v, kLeastSetScale, kGreatestSetScale);
      break;
    case kDerivedScale:
      std::snprintf(text, sizeof text, "the scale factor %g that these values give is not a positive number", v);
      break;
    default:
      std::snprintf(text, sizeof text,
                    "the standard parallels give a cone constant of %g: they must not be equal and opposite, "
                    "nor both on the equator or at a pole",
                    v == 0 ? 0.0 : v);  // (never "-0")
      break;
  }
  return text;
}

// ---- constants -----------------------------------------------------------------

void CProjection::ComputeConstants() {
  // A stereographic projection centred on the equator is the equatorial one.
  if (m_type == PROJ_STEREOGRAPHIC && m_originLatitude == 0) m_method = 1;
  // Runs before the origin terms below, which have to be taken from the latitude set here.
  if (m_type == PROJ_STATE_PLANE && (m_method == 1 || m_method == 2)) {
    // The table rows show their own origin: for the Lambert tables the
    // central parallel and meridian and the grid values in feet.
    if (m_method == 1) {
      // The table holds the sine of the central parallel; the clamp keeps a value rounded just
      // past 1 from turning the angle into NaN.
      m_originLatitude = std::asin(std::clamp(m_table[5], -1.0, 1.0));
      // The table gives the meridian in arc seconds, positive to the west: 360000 / 3600 = 100
      // gives -100 degrees, then radians.
      m_originLongitude = -m_table[1] / 3600 * kDegToRad;
      m_falseEasting = m_table[0];
      m_falseNorthing = m_table[3] - m_table[2];
      m_scaleFactor = m_table[4];
      m_arcSecond = 4.84813681109536e-06;
    } else {
      m_scaleFactor = m_table[4];
    }
  }
  // Without a spheroid the origin terms and derived constants keep their earlier values; only the
  // scale ratio at the end is refreshed.
  if (m_spheroid) {
    const CSpheroid& sp = *m_spheroid;
    m_sin0 = std::sin(m_originLatitude);
    m_cos0 = std::cos(m_originLatitude);
    m_tan0 = m_cos0 != 0 ? m_sin0 / m_cos0 : 0.0;
    m_nu0 = sp.GetNu(m_sin0);
    m_rho0 = sp.GetRho(m_sin0);
    m_mo = sp.GetMeridionalArc(m_originLatitude);
    // The isometric latitude grows without limit towards a pole, so 0 stands in for it there.
    m_q0 = std::fabs(m_sin0) < 1 ? sp.GetIsometricLatitude(m_sin0) : 0.0;
    if (sp.GetSemiMajorAxis() != 0) {
      switch (m_type) {
        case PROJ_MERCATOR: {
          double K = sp.GetSemiMajorAxis();
          if (m_originLatitude != 0) {
            // The scale on the equator that makes the scale exactly 1 along the origin latitude.
            // With W taken as 1, a latitude of 60 degrees gives 0.5.
            const double k0 = m_cos0 / sp.GetW(m_sin0);
            m_scaleFactor = k0;
            K *= k0;
          }
          m_derived[M_K] = K;
          m_derived[M_Q0] = m_method == 1 ? K * m_q0 : 0.0;
          break;
        }
        case PROJ_LAMBERT:
          // Has to follow the origin terms above: method 2 reads m_q0, and method 0 builds its
          // series from the others.
          ComputeLambertConstants();
          break;
        case PROJ_RSO:
          ComputeRsoConstants();
          break;
        case PROJ_STATE_PLANE:
          if (m_method == 3) ComputeRsoConstants();
          break;
        case PROJ_DANISH:
          // Replaces the meridional arc computed above, which is not used as an origin offset for
          // this type.
          m_mo = 0;
          break;
        case PROJ_STEREOGRAPHIC:
          ComputeStereographicConstants();
          break;
        default:
          break;
      }
    }
  }
  // The scale error as one part in so many: 0.9996 gives 1 / 0.0004 = 2500. A scale of exactly 1
  // would divide by zero and gives 1. It comes last because the cases above may change the scale
  // factor.
  m_scaleRatio = m_scaleFactor == 1.0 ? 1.0 : 1.0 / std::fabs(m_scaleFactor - 1.0);
}

// Fills m_table in one of two layouts: method 2 stores the closed form (L_ entries), methods 0 and
// 1 the series about the central parallel (S_ entries). Readers must pick the entries by method,
// since both use the same array.
void CProjection::ComputeLambertConstants() {
  if (!m_spheroid) return;
  const CSpheroid& sp = *m_spheroid;
  const double a = sp.GetSemiMajorAxis(), e2 = sp.GetE2();
  if (a == 0) return;
  if (m_method == 2) {
    const double p1 = m_standardParallel1, p2 = m_standardParallel2;
    const double s1 = std::sin(p1), s2 = std::sin(p2);
    const double q1 = sp.GetIsometricLatitude(s1), q2 = sp.GetIsometricLatitude(s2);
    const double w1 = sp.GetW(s1), w2 = sp.GetW(s2);
    double n = 0;
    // Equal parallels would make the quotient 0 / 0; its limit is the sine of that parallel.
    if (p1 == p2)
      n = s1;
    else
      n = std::log((std::cos(p1) * w2) / (std::cos(p2) * w1)) / (q2 - q1);
    // With this constant the radius of the parallel at isometric latitude q is aF * exp(-n * q),
    // used next for the origin and for the central parallel, whose sine is n.
    const double aF = a * std::cos(p1) * std::exp(n * q1) / (n * w1);
    const double rho0 = aF * std::exp(-n * m_q0);
    const double rhoc = aF * std::exp(-n * sp.GetIsometricLatitude(n));
    const double phic = std::asin(n);
    m_table[L_N] = n;
    m_table[L_AF] = aF;
    m_table[L_RHO0] = rho0;
    // The false northing is built into this entry and L_NC, so a new one takes effect only after a
    // recompute.
    m_table[L_RHO0_FN] = rho0 + m_falseNorthing;
    m_table[L_RHOC] = rhoc;
    m_table[L_TANC] = std::tan(phic);
    m_table[L_NC] = rho0 + m_falseNorthing - rhoc;
    // The scale on the central parallel, the smallest on the cone. With equal parallels it comes
    // out as 1, as the cone then touches there.
    m_scaleFactor = std::sqrt(1 - e2 * n * n) * std::tan(phic) * rhoc / a;
  } else {
    if (m_method == 1) {
      const double p1 = m_standardParallel1, p2 = m_standardParallel2;
      const double t1 = sp.GetConformalT(p1, std::sin(p1)), t2 = sp.GetConformalT(p2, std::sin(p2));
      const double m1 = sp.GetNu(std::sin(p1)) * std::cos(p1), m2 = sp.GetNu(std::sin(p2)) * std::cos(p2);
      const double n = p1 == p2 ? std::sin(p1) : (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
      // The central parallel replaces whatever origin latitude was set, so all the origin terms,
      // computed for the old one, are worked out again before the series uses them.
      m_originLatitude = std::asin(n);
      m_sin0 = n;
      m_cos0 = std::cos(m_originLatitude);
      m_tan0 = m_cos0 != 0 ? m_sin0 / m_cos0 : 0.0;
      m_nu0 = sp.GetNu(m_sin0);
      m_rho0 = sp.GetRho(m_sin0);
      m_mo = sp.GetMeridionalArc(m_originLatitude);
      m_q0 = sp.GetIsometricLatitude(m_sin0);
      if (m_cos0 == 0) {
        m_scaleFactor = 1;
      } else {
        // F * t^n is the radius of a parallel in units that already include the axis through
        // GetNu, so n times the radius over nu * cos is the scale there. With equal parallels t0
        // equals t1 and the result is 1.
        const double F = m1 / (n * std::pow(t1, n));
        const double t0 = sp.GetConformalT(m_originLatitude, m_sin0);
        m_scaleFactor = F * std::pow(t0, n) * n / (m_nu0 * m_cos0);
      }
    }
    // On the equator the tangent is 0 and the cone's radius would be infinite, so the table is
    // left as it was; ValueFault reports such a cone by its constant.
    if (m_nu0 != 0 && m_tan0 != 0) {
      const double ep2 = sp.GetSecondE2(), c2 = m_cos0 * m_cos0, t = m_tan0;
      const double rn = m_rho0 * m_nu0;
      m_table[S_A1] = 1 / (6 * rn);
      m_table[S_A2] = t * (1 - 4 * ep2 * c2) / (24 * rn * m_nu0);
      m_table[S_A3] = (5 + 3 * t * t - 3 * ep2 * (1 + c2)) / (120 * rn * rn);
      m_table[S_A4] = t * (7 + 4 * t * t) / (240 * rn * rn * m_nu0);
      m_table[S_N] = m_sin0;
      // The radius of the central parallel on the grid, k * nu / tan: at 45 degrees, where the
      // tangent is 1, it is simply k * nu.
      m_table[S_R0K] = m_scaleFactor * m_nu0 / t;
      m_table[S_S2] = 1 / (2 * rn);
      m_table[S_S3] = t / (6 * rn * m_nu0);
      m_table[S_S4] = t / (144 * rn * rn * m_nu0);
    }
  }
}
