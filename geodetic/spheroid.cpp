/*
 * Holds the shape and names of a reference ellipsoid and does the ellipsoid maths that map
 * projections and datum shifts rest on. A shape comes from the built-in table, from an SPD file in
 * the data folder, or from axes and flattening set directly. The setters and the file loader end
 * in ComputeConstants, which refills the eccentricities and series coefficients. The later maths
 * methods read those stored constants, so a change of axis or flattening has to pass through it
 * first. Angles are in radians, lengths in metres, and the argument s is the sine of the latitude.
 */
#include "geodetic/spheroid.h"

#include <QString>
#include <cmath>
#include <filesystem>
#include <limits>

#include "common/data_folders.h"
#include "common/settings.h"
#include "geodetic/binary_fields.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using namespace GeodeticFiles;

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr const char* kExtension = "SPD";

// One built-in ellipsoid, given by the pair of values that defines it. SetSpheroid picks the
// setter by byAxes, and the setter derives the missing value.
struct SpheroidRow {
  const char* name;
  const char* country;
  double a;
  double second;
  bool byAxes;  // second is b, else 1/f
};

// The position in this table is the spheroid's index, so reordering rows changes what a stored
// index means. Row 0 is also the default and the fallback after a failed selection. Names repeat,
// as with the two Clarke 1866 rows, and then the country tells them apart. The sphere at the end
// is given by axes because its 1/f would be infinite.
const SpheroidRow kRows[kBuiltInSpheroids] = {
    {"WGS 84", "", 6378137.0, 298.257223563, false},
    {"GRS80", "", 6378137.0, 298.257222101, false},
    {"International", "(Hayford 1910)", 6378388.0, 297.0, false},
    {"Airy 1830", "", 6377563.39635, 6356256.91, true},
    {"Airy (modified 1849)", "", 6377340.189, 299.3249646, false},
    {"Bessel 1841", "", 6377397.155, 299.1528128, false},
    {"Bessel (modified)", "NGO", 6377492.0176, 299.15281981, false},
    {"Bessel", "Namibia", 6377483.865, 299.15281, false},
    {"Clarke 1858", "", 6378293.0, 294.3, false},
    {"Clarke 1866", "", 6378206.4, 6356583.8, true},
    {"Clarke 1866", "Michigan", 6378450.047244095, 6356826.620269242, true},
    {"Clarke 1880", "", 6378249.2, 293.465, false},
    {"Clarke 1880 (RGS)", "Modified", 6378249.145, 293.465, false},
    {"Clarke 1880 (Arc)", "South African", 6378249.145, 293.4663158, false},
    {"Clarke 1880", "(Benoit)", 6378300.79, 6356566.43, true},
    {"Clarke 1880", "(IGN)", 6378249.2, 293.46602, false},
    {"Clarke 1880", "(SGA 1922)", 6378249.2, 293.46598, false},
    {"Everest 1830", "(1937 India)", 6377299.37081711, 300.8017, false},
    {"Everest 1830 (Mod)", "(East Malaysia)", 6377298.555679764, 6356097.549953267, true},
    {"Everest 1895 (Mod)", "(West Malaysia)", 6377304.063110002, 300.8017, false},
    {"Everest 1830", "(1937 Adjustment)", 6377276.345, 300.8017, false},
    {"Everest (NHO)", "(India & Pakistan)", 6377301.243, 300.8017, false},
    {"Helmert 1906", "", 6378200.0, 298.3, false},
    {"National", "Indonesian", 6378160.0, 298.247, false},
    {"Krassowsky 1940", "", 6378245.0, 298.3, false},
    {"NWL 9D", "", 6378145.0, 298.25, false},
    {"NWL 10D", "(WGS 1972)", 6378135.0, 298.26, false},
    {"OSU86F", "Gravity Model", 6378136.2, 298.25722, false},
    {"OSU91A", "Gravity Model", 6378136.3, 298.25722, false},
    {"Plessis 1817", "", 6376523.0, 308.64, false},
    {"Reference 1967", "(Australian)", 6378160.0, 298.25, false},
    {"SAD 1969", "(South American)", 6378160.0, 298.25, false},
    {"Struve 1860", "", 6378297.0, 294.73, false},
    {"War Office", "", 6378300.583, 296.0, false},
    {"Authalic", "Spheroid", 6371000.0, 6371000.0, true},
};

// A null pointer counts as an empty text, since std::string must not be built from null.
std::string Str(const char* s) { return s ? std::string(s) : std::string(); }

// The .SPD files of the global folder, in a stable (sorted) order.
std::vector<std::string> SpheroidFiles(const std::string& folder) {
  return Platform::Fs::List(fs::path(folder), std::string("*.") + kExtension);
}

}  // namespace

// Strips the folder, then the ending only if it equals the extension in any letter case:
// "data/My.spd" gives "My", while "Airy.1830" keeps its point because "1830" is not the extension.
std::string FileTitleOf(const char* name, const char* extension) {
  std::string title = Str(name);
  const size_t slash = title.find_last_of("/\\");
  if (slash != std::string::npos) title.erase(0, slash + 1);
  const size_t point = title.rfind('.');
  if (point != std::string::npos && extension &&
      QString::fromLatin1(title.substr(point + 1).c_str()).compare(QString::fromLatin1(extension), Qt::CaseInsensitive) == 0)
    title.erase(point);
  return title;
}

CSpheroid::CSpheroid() { SetSpheroid(0); }

void CSpheroid::SetName(const char* name) { m_name = Str(name); }
void CSpheroid::SetCountry(const char* country) { m_country = Str(country); }
void CSpheroid::SetNames(const char* name, const char* country) {
  SetName(name);
  SetCountry(country);
}

void CSpheroid::GetNames(std::string& name, std::string& country) const {
  name = m_name;
  country = m_country;
}

std::string CSpheroid::GetDisplayName() {
  m_displayName = m_country.empty() ? m_name : m_name + " " + m_country;
  return m_displayName;
}

// Fills m_path on first use. FilePath is const and reads m_path directly, so SaveFile and LoadFile
// call this before building a file name.
std::string CSpheroid::GetPath() {
  if (m_path.empty()) m_path = GetGlobalDataPath();
  return m_path;
}

// The semi-major axis goes in first, because SetInverseFlattening derives b from it.
void CSpheroid::SetAxisAndFlattening(double a, double invf) {
  m_a = a;
  SetInverseFlattening(invf);
}

void CSpheroid::SetAxes(double a, double b) {
  m_a = a;
  SetSemiMinorAxis(b);
}

// An infinite 1/f stands for a sphere and makes b equal to a. Otherwise b = a(1 - f): 6378137 with
// 298.257223563 gives about 6356752.314.
void CSpheroid::SetInverseFlattening(double invf) {
  m_invf = invf;
  m_b = std::isinf(invf) ? m_a : m_a * (1.0 - 1.0 / invf);
  ComputeConstants();
}

// Values outside 290 to 310 fall back to 297. The test is negated so that NaN falls back too; so
// does infinity, which means a sphere cannot be entered this way.
void CSpheroid::SetTypedInverseFlattening(double invf) {
  if (!(invf >= 290.0 && invf <= 310.0)) invf = 297.0;
  SetInverseFlattening(invf);
}

void CSpheroid::SetSemiMinorAxis(double b) {
  m_b = b;
  // Equal axes would divide by zero, so the sphere's infinity is set outright. For Airy 1830 the
  // axes differ by 21306.486 m, giving 1/f of about 299.325.
  m_invf = m_a == b ? std::numeric_limits<double>::infinity() : m_a / (m_a - b);
  ComputeConstants();
}

void CSpheroid::SetSemiMajorAxis(double a) {
  m_a = a;
  ComputeConstants();
}

// Returns null for an acceptable shape, otherwise the reason as text. Each range test is negated
// so that NaN is refused as well.
const char* CSpheroid::ShapeProblem(double a, double b) {
  if (!(a >= 6300000 && a <= 6400000)) return "the semi-major axis must be Earth-sized, 6300 to 6400 km";
  if (!(b > 0 && b <= a)) return "the semi-minor axis must be positive and no longer than the semi-major one";
  // A sphere is accepted here, before the division by a - b below.
  if (a == b) return nullptr;
  const double invf = a / (a - b);
  if (!(invf >= 290.0 && invf <= 310.0)) return "the flattening must be between 1/310 and 1/290 unless a sphere";
  return nullptr;
}

const char* CSpheroid::ShapeProblem(double a, double b, double invf) {
  if (const char* problem = ShapeProblem(a, b)) return problem;
  constexpr double kAxesAgreement = 0.01;  // metres of the semi-minor axis
  // A sphere must carry plus infinity as its 1/f. Otherwise b is recomputed from a and 1/f and may
  // differ by a centimetre; as b moves about 72 m per unit of 1/f, that allows roughly 0.00014 in
  // 1/f.
  const bool agrees = a == b ? std::isinf(invf) && invf > 0
                             : invf > 1 && std::isfinite(invf) && std::fabs(a * (1.0 - 1.0 / invf) - b) <= kAxesAgreement;
  return agrees ? nullptr : "the inverse flattening must agree with the two axes";
}

// Works from m_invf and m_a and does not read m_b, so callers must have both of those set before
// the call.
void CSpheroid::ComputeConstants() {
  const double F = m_invf;
  // Infinity passes this test: e2 becomes 0, M[0] becomes 1 and the other series terms vanish,
  // which is the sphere. Zero, negative and NaN values go to the other branch.
  if (F > 0) {
    m_e2 = 2.0 / F - 1.0 / (F * F);
    m_e = std::sqrt(m_e2);
    m_halfE = m_e * 0.5;
    m_oneMinusE2 = 1.0 - m_e2;
    m_secondE2 = m_e2 / (1.0 - m_e2);
    m_onePlusSecondE2 = m_secondE2 + 1.0;
    // The divisor in the ellipsoidal polar stereographic radius; it is 1 on a sphere.
    m_polarConstant = std::sqrt(std::pow(1.0 - m_e, 1.0 - m_e) * std::pow(1.0 + m_e, 1.0 + m_e));
    const double s = std::sqrt(1.0 - m_e2);
    // As s equals b/a, this is the third flattening (a - b)/(a + b), about 0.001679 for WGS 84.
    m_e1 = m_e1Copy = (1.0 - s) / (1.0 + s);
    // The meridional arc series, carried to the eighth power of e so that
    // the arc stays within a tenth of a millimetre up to the poles.
    const double e4 = m_e2 * m_e2, e6 = e4 * m_e2, e8 = e6 * m_e2;
    // The coefficients are stored without the alternating signs of the arc series. Whoever sums
    // them must subtract the M[1] and M[3] terms and add the others.
    m_M[0] = 1.0 - 0.25 * m_e2 - 0.046875 * e4 - 0.01953125 * e6 - 175.0 / 16384.0 * e8;
    m_M[1] = 0.375 * m_e2 * (1.0 + m_e2 * (0.25 + 0.1171875 * m_e2)) + 105.0 / 4096.0 * e8;
    m_M[2] = 0.05859375 * e4 * (1.0 + 0.75 * m_e2) + 525.0 / 16384.0 * e8;
    m_M[3] = 0.011393229166666666 * e6 + 175.0 / 12288.0 * e8;
    m_M4 = 315.0 / 131072.0 * e8;
    m_aM0 = m_M[0] * m_a;
    m_arcSlopeAtEquator = m_M[0] - 2 * m_M[1] + 4 * m_M[2] - 6 * m_M[3];
    const double e1 = m_e1, e12 = e1 * e1, e13 = e12 * e1, e14 = e13 * e1;
    // Coefficients of the reverse series, from rectifying latitude to latitude, in powers of the
    // third flattening. GetLatitudeFromArc uses them for its starting point, GetFootpointLatitude
    // for its result.
    m_J[0] = 1.5 * e1 - 0.84375 * e13;
    m_J[1] = 1.3125 * e12 - 1.71875 * e14;
    m_J[2] = 1.5729166666666665 * e13;
    m_J[3] = 2.142578125 * e14;
  } else {
    // No usable flattening: the zero M[0] makes GetLatitudeFromArc refuse, and the zero e2 makes
    // CartesianToGeographicals refuse.
    m_e2 = m_e = m_polarConstant = m_e1 = m_e1Copy = m_oneMinusE2 = m_secondE2 = 0;
    m_M[0] = m_M[1] = m_M[2] = m_M[3] = m_M4 = m_aM0 = 0;
    m_J[0] = m_J[1] = m_J[2] = m_J[3] = 0;
  }
}

// An index past the table is refused with nothing changed. A negative one is stored and accepted
// but leaves names and shape alone, as it has no row.
bool CSpheroid::SetSpheroid(int index) {
  if (index >= kBuiltInSpheroids) return false;
  m_index = index;
  if (index < 0) return true;
  const SpheroidRow& row = kRows[index];
  SetNames(row.name, row.country);
  if (row.byAxes)
    SetAxes(row.a, row.second);
  else
    SetAxisAndFlattening(row.a, row.second);
  return true;
}

// Indices run through the built-in rows and then on through the SPD files in listing order, so the
// first file has index kBuiltInSpheroids. Adding or removing a file can therefore shift the index
// of others.
bool CSpheroid::SelectByIndex(int index) {
  // Marks that nothing is selected yet. If it is still -1 at the end, WGS 84 is loaded, so a
  // failed selection returns false but leaves a usable shape.
  m_index = -1;
  bool found = SetSpheroid(index);
  if (!found) {
    int counter = kBuiltInSpheroids - 1;
    for (const std::string& file : SpheroidFiles(GetPath())) {
      ++counter;
      if (counter == index) {
        found = LoadFile(file.c_str());
        // LoadFile does not touch m_index, so it is recorded here, after a successful load.
        if (found) m_index = index;
        break;
      }
    }
  }
  if (m_index == -1) SetSpheroid(0);
  return found;
}

// Without both arguments the object looks up its own current name and country, which restores the
// shape when just the names are known. Built-in rows are tried first and win over a file with the
// same names.
bool CSpheroid::FindByName(const char* name, const char* country) {
  const bool given = name && country;
  const std::string wantedName = given ? std::string(name) : m_name;
  const std::string wantedCountry = given ? std::string(country) : m_country;
  const CSpheroid before = *this;
  for (int i = 0; i < kBuiltInSpheroids; ++i) {
    const SpheroidRow& row = kRows[i];
    // The first row matches by name alone, whatever the country.
    if (row.name == wantedName && (i == 0 || row.country == wantedCountry)) return SetSpheroid(i);
  }
  for (const std::string& file : SpheroidFiles(GetPath())) {
    // Each file is loaded into a copy, because a valid file with other names would otherwise
    // overwrite this object during the search.
    CSpheroid candidate = *this;
    if (candidate.LoadFile(file.c_str()) && candidate.m_name == wantedName && candidate.m_country == wantedCountry) {
      *this = candidate;
      return true;
    }
  }
  // Not found: the spheroid stays as it was (never a zero axis).
  *this = before;
  return false;
}

// Needs m_path and m_fileTitle already filled.
std::string CSpheroid::FilePath() const {
  return Platform::Fs::Resolve(fs::path(m_path), m_fileTitle + "." + kExtension).string();
}

// Writes the name line, the country line and then a, b and 1/f as doubles, the layout LoadFile
// expects. With a null name the current file title is used again. A failed write is reported as
// false, not thrown.
bool CSpheroid::SaveFile(const char* name) {
  // Nothing is written that the loader would refuse.
  if (!IsUsable()) return false;
  if (name) m_fileTitle = FileTitleOf(name, kExtension);
  if (m_fileTitle.empty()) return false;
  GetPath();
  std::string bytes = m_name + "\n" + m_country + "\n";
  PutDouble(bytes, m_a);
  PutDouble(bytes, m_b);
  PutDouble(bytes, m_invf);
  try {
    Platform::Fs::AtomicWrite(FilePath(), bytes);
  } catch (const Platform::VbError&) {
    return false;
  }
  return true;
}

// Everything is read into locals and checked before a member of the shape or names is assigned, so
// a refused file leaves the spheroid as it was.
bool CSpheroid::LoadFile(const char* name) {
  if (!name || !*name) return false;
  const std::string title = FileTitleOf(name, kExtension);
  if (title.empty()) return false;
  GetPath();
  std::string bytes;
  try {
    bytes = Platform::Fs::ReadAll(Platform::Fs::Resolve(fs::path(m_path), title + "." + kExtension));
  } catch (const Platform::VbError&) {
    return false;
  }
  // Two lines, then exactly three doubles; a spheroid that is not one is refused.
  size_t at = 0;
  std::string fileName, fileCountry;
  // After the two lines exactly 24 bytes must remain, three doubles of 8 bytes; a shorter or
  // longer file is refused.
  if (!GetLine(bytes, at, fileName) || !GetLine(bytes, at, fileCountry) || bytes.size() - at != 24) return false;
  const double a = GetDouble(bytes, at), b = GetDouble(bytes, at + 8), invf = GetDouble(bytes, at + 16);
  // The file's shape by the one rule of every spheroid, its 1/f agreeing.
  if (ShapeProblem(a, b, invf)) return false;
  m_fileTitle = title;
  m_name = fileName;
  m_country = fileCountry;
  if (m_name.empty() && m_country.empty()) m_name = m_fileTitle;
  // Assigned directly, as the setters would recompute b or 1/f and lose the file's own digits.
  m_a = a;
  m_b = b;
  m_invf = invf;
  ComputeConstants();
  return true;
}

bool CSpheroid::IsEqual(const CSpheroid* other) const {
  return other && IsEqual(other->m_name.c_str(), other->m_country.c_str());
}

// Compares names and countries, not axes, so two spheroids of the same name but different shape
// count as equal. Null counts as empty.
bool CSpheroid::IsEqual(const char* name, const char* country) const {
  const std::string n = Str(name), c = Str(country);
  if (m_country.empty() && c.empty()) return m_name == n;
  return m_name == n && m_country == c;
}

// Stores the names without the shape, so the reader has to look the shape up again. A suffix "2"
// gives the key "Spheroid Name 2"; an empty or null one adds no trailing space.
void CSpheroid::SaveSettings(const char* suffix) const {
  const std::string tail = suffix && *suffix ? std::string(" ") + suffix : std::string();
  CSettings::WriteString("Settings", ("Spheroid Name" + tail).c_str(), m_name.c_str());
  CSettings::WriteString("Settings", ("Spheroid Country" + tail).c_str(), m_country.c_str());
}

// ---- ellipsoid maths ----------------------------------------------------------

double CSpheroid::GetWSquared(double s) const { return 1.0 - m_e2 * s * s; }

// Zero stands for "no value" when the square is not positive; GetNu and GetScaledRadius test for
// it before dividing.
double CSpheroid::GetW(double s) const {
  const double w2 = GetWSquared(s);
  return w2 > 0 ? std::sqrt(w2) : 0.0;
}

// Radius of curvature in the prime vertical: a at the equator, growing to a²/b at the poles.
double CSpheroid::GetNu(double s) const {
  const double w = GetW(s);
  return w != 0 ? m_a / w : 0.0;
}

// Radius of curvature in the meridian. The power 1.5 of W squared is W cubed; at the equator the
// result is b²/a, about 6335439 m for WGS 84.
double CSpheroid::GetRho(double s) const {
  const double w2 = GetWSquared(s);
  return w2 > 0 ? m_a * (1.0 - m_e2) / std::pow(w2, 1.5) : 0.0;
}

double CSpheroid::GetScaledRadius(double s, double v) const {
  const double w = GetW(s);
  return w != 0 ? v / w : 0.0;
}

namespace {

// Clenshaw's sums of b1 sin x + b2 sin 2x + b3 sin 3x + b4 sin 4x and of the
// matching cosine series, from sin x and cos x alone.
double SineSeries(double b1, double b2, double b3, double b4, double sinX, double cosX) {
  const double twoCos = 2 * cosX;
  // Each y is its coefficient plus 2 cos x times the next y, less the one after that. Callers pass
  // the sine and cosine of twice the latitude, so the four terms become multiples 2, 4, 6 and 8 of
  // it.
  const double y4 = b4, y3 = b3 + twoCos * y4, y2 = b2 + twoCos * y3 - y4, y1 = b1 + twoCos * y2 - y3;
  return y1 * sinX;
}

double CosineSeries(double c1, double c2, double c3, double c4, double cosX) {
  const double twoCos = 2 * cosX;
  const double y4 = c4, y3 = c3 + twoCos * y4, y2 = c2 + twoCos * y3 - y4, y1 = c1 + twoCos * y2 - y3;
  return y1 * cosX - y2;
}

}  // namespace

// Signed distance along the meridian from the equator, negative to the south.
double CSpheroid::GetMeridionalArc(double phi) const {
  if (phi == 0) return 0.0;
  return m_a * (m_M[0] * phi - m_M[1] * std::sin(2 * phi) + m_M[2] * std::sin(4 * phi) - m_M[3] * std::sin(6 * phi) +
                m_M4 * std::sin(8 * phi));
}

// Same series as GetMeridionalArc, but with no library sine or cosine. The caller's sinPhi and
// cosPhi must belong to phi, which is still needed for the linear term.
double CSpheroid::GetMeridionalArcFast(double phi, double sinPhi, double cosPhi) const {
  if (phi == 0) return 0.0;
  // The series in sin 2k phi, summed from sin 2 phi and cos 2 phi.
  const double sin2 = 2 * sinPhi * cosPhi, cos2 = (cosPhi - sinPhi) * (cosPhi + sinPhi);
  return m_a * (m_M[0] * phi + SineSeries(-m_M[1], m_M[2], -m_M[3], m_M4, sin2, cos2));
}

// The slope per radian for a unit semi-major axis; multiply by a to get metres per radian.
double CSpheroid::GetMeridionalArcDerivative(double phi) const {
  return m_M[0] + CosineSeries(-2 * m_M[1], 4 * m_M[2], -6 * m_M[3], 8 * m_M4, std::cos(2 * phi));
}

// The first argument is ignored, since the start is computed from m itself. On failure phi is left
// at 0.
bool CSpheroid::GetLatitudeFromArc(double /*phi0*/, double m, double& phi) const {
  phi = 0;
  if (m == 0) return true;
  if (!(m_a > 0) || !(m_M[0] > 0)) return false;
  // Newton's method on the arc (quadratic, and exact for any start), from
  // the footpoint series of the rectifying latitude, which is already within
  // a hair of the answer.
  const double mu = m / m_aM0;
  double p = mu + SineSeries(m_J[0], m_J[1], m_J[2], m_J[3], std::sin(2 * mu), std::cos(2 * mu));
  if (!std::isfinite(p)) p = mu;
  for (int i = 0; i < 100; ++i) {
    const double sin2 = std::sin(2 * p), cos2 = std::cos(2 * p);
    // Arc and slope share one sine and cosine pair per round, and must use the same coefficients
    // as GetMeridionalArc for the two methods to undo each other.
    const double arc = m_a * (m_M[0] * p + SineSeries(-m_M[1], m_M[2], -m_M[3], m_M4, sin2, cos2));
    const double slope = m_M[0] + CosineSeries(-2 * m_M[1], 4 * m_M[2], -6 * m_M[3], 8 * m_M4, cos2);
    const double next = p - (arc - m) / (m_a * slope);
    if (!std::isfinite(next)) return false;
    if (std::fabs(next - p) <= kMilliArcSecond * 1e-3) {
      phi = next;
      return true;
    }
    p = next;
  }
  return false;
}

// Equals atanh(s) - e atanh(e s). It is infinite at the poles, so s must lie strictly between -1
// and 1.
double CSpheroid::GetIsometricLatitude(double s) const {
  return 0.5 * std::log((1 + s) / (1 - s)) - m_e * 0.5 * std::log((1 + m_e * s) / (1 - m_e * s));
}

// The derivative is by s, not by the latitude, to match the Newton step on the sine in
// GetLatitudeFromIsometric.
double CSpheroid::GetIsometricDerivative(double s) const { return 1.0 / (1 - s * s) - m_e2 / (1 - m_e2 * s * s); }

bool CSpheroid::GetLatitudeFromIsometric(double psi, double& phi) const {
  phi = 0;
  if (!std::isfinite(psi)) return false;
  // Newton on sin(phi), from the sphere's answer.
  double s = std::tanh(psi);
  for (int i = 0; i < 100; ++i) {
    const double d = GetIsometricLatitude(s) - psi;
    const double next = s - d / GetIsometricDerivative(s);
    // A step may overshoot the range of a sine, and asin would then give NaN.
    const double clamped = std::clamp(next, -1.0, 1.0);
    // Also ends the search for a psi so large that tanh rounds to 1: the step becomes infinity
    // over infinity, the NaN passes through the clamp, and the call is refused.
    if (!std::isfinite(clamped)) return false;
    if (std::fabs(std::asin(clamped) - std::asin(s)) <= kMilliArcSecond * 1e-3 || std::fabs(d) < 1e-15) {
      phi = std::asin(clamped);
      return true;
    }
    s = clamped;
  }
  return false;
}

// It is 1 at the equator and on a sphere. Changing the sign of s gives the reciprocal, which
// GetInverseConformalT relies on.
double CSpheroid::GetConformalFactor(double s) const { return std::pow((1 + m_e * s) / (1 - m_e * s), m_e / 2); }

// Falls from 1 at the equator to 0 at the north pole. The argument s must be the sine of the same
// phi.
double CSpheroid::GetConformalT(double phi, double s) const {
  return std::tan(kPi / 4 - phi / 2) * GetConformalFactor(s);
}

// The reciprocal of GetConformalT, computed directly so that it needs no division by a value near
// zero close to the north pole.
double CSpheroid::GetInverseConformalT(double phi, double s) const {
  return std::tan(kPi / 4 + phi / 2) * GetConformalFactor(-s);
}

double CSpheroid::GetConformalLatitude(double phi, double s) const {
  return 2 * std::atan(GetInverseConformalT(phi, s)) - kHalfPi;
}

// A single step, not a loop: phi is the caller's estimate and is used just for the x² tan(phi) /
// (2 nu) correction. The corrected distance, counted from the equator by adding m0, then goes
// through the reverse series.
double CSpheroid::GetFootpointLatitude(double x, double y, double phi, double m0) const {
  const double mu = ((y + m0) - x * x * std::tan(phi) / (2 * GetNu(std::sin(phi)))) / m_aM0;
  return mu + m_J[0] * std::sin(2 * mu) + m_J[1] * std::sin(4 * mu) + m_J[2] * std::sin(6 * mu) +
         m_J[3] * std::sin(8 * mu);
}

void CSpheroid::GeographicalsToCartesian(double phi, double lambda, double h, double& X, double& Y, double& Z) const {
  const double s = std::sin(phi);
  TermsToCartesian(s, std::cos(phi), GetNu(s), std::sin(lambda), std::cos(lambda), h, X, Y, Z);
}

// Takes ready-made sines, cosines and nu, so a caller that already has them avoids computing them
// again; nu must belong to the same latitude.
void CSpheroid::TermsToCartesian(double sinPhi, double cosPhi, double nu, double sinLambda, double cosLambda, double h,
                                 double& X, double& Y, double& Z) const {
  if (!(m_e2 > 0)) {
    X = Y = Z = 0;
    return;
  }
  X = (nu + h) * cosPhi * cosLambda;
  Y = (nu + h) * cosPhi * sinLambda;
  // The factor 1 - e2 shortens nu along the axis: at the pole with h = 0 it gives exactly the
  // semi-minor axis.
  Z = (h + nu * (1 - m_e2)) * sinPhi;
}

// The five pointer results are optional and may be null; they hand back terms the method has
// already worked out.
bool CSpheroid::CartesianToGeographicals(double X, double Y, double Z, double& phi, double& lambda, double& h,
                                         double* sinPhi, double* cosPhi, double* nu, double* sinLambda,
                                         double* cosLambda) const {
  if (!(m_e2 > 0) || !(m_a > 0)) return false;
  if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return false;
  const double p = std::hypot(X, Y);
  // On the polar axis the longitude is undefined and is set to 0.
  lambda = (X == 0 && Y == 0) ? 0.0 : std::atan2(Y, X);
  double lat = 0;
  if (p == 0) {
    // On the polar axis: a pole (or the centre).
    lat = Z > 0 ? kHalfPi : Z < 0 ? -kHalfPi : 0.0;
  } else {
    // Iterate on tan(phi), which stays well conditioned at the poles.
    double t = Z / (p * (1 - m_e2));
    bool converged = false;
    for (int i = 0; i < 100 && !converged; ++i) {
      const double s = t / std::sqrt(1 + t * t);
      // The fixed-point step tan(phi) = (Z + e2 nu sin(phi)) / p. The starting value is exact for
      // a point on the ellipsoid itself, so the rounds serve to account for height.
      const double next = (Z + m_e2 * GetNu(s) * s) / p;
      // Compares angles, because near a pole the tangent is huge and its own difference would say
      // little about the latitude.
      converged = std::fabs(std::atan(next) - std::atan(t)) <= kMilliArcSecond * 1e-4;
      t = next;
    }
    if (!converged) return false;
    lat = std::atan(t);
  }
  // At a pole the height formula below reduces to |Z| - b, where dividing p by the cosine would
  // break down.
  const double s = std::sin(lat), c = std::cos(lat);
  const double v = GetNu(s);
  phi = lat;
  // Height along the normal, exact at the poles and the equator alike.
  h = p * c + Z * s - m_a * GetW(s);
  if (sinPhi) *sinPhi = s;
  if (cosPhi) *cosPhi = c;
  if (nu) *nu = v;
  if (sinLambda) *sinLambda = std::sin(lambda);
  if (cosLambda) *cosLambda = std::cos(lambda);
  return true;
}
