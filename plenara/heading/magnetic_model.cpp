/*
 * Computes the Earth's magnetic field at a position and date from a spherical-harmonic coefficient
 * file, and writes such files from a coefficient table. ReadModels turns the text into records;
 * GetDeclinationAt loads them on first need, picks the record for the year, builds one flat
 * coefficient array and hands it to Synthesis. That runs twice, for the date and a year later, and
 * AnnualChange subtracts the two stored results. The line writers and ReadModels share one
 * fixed-column layout, so a width changed on one side must change on the other.
 */
#include "plenara/heading/magnetic_model.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "common/data_folders.h"
#include "common/settings.h"
#include "common/string_printf.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace Plenara {

namespace {

constexpr double kRadToDeg = 57.2957795131;
// Marks an angle that has no direction. It is assigned, never computed, so Difference can test for
// it with ==.
constexpr double kNoValue = DBL_MAX;

// The geomagnetic coefficients in synthesis order, from 1: g(1,0), g(1,1),
// h(1,1), g(2,0), g(2,1), h(2,1), g(2,2), h(2,2), ...
using Coefficients = std::vector<double>;

// One more than the number of coefficients, because index 0 stays unused: degree 2 has 8
// coefficients and needs 9 slots.
constexpr std::size_t CountFor(int degree) { return static_cast<std::size_t>(degree * (degree + 2)) + 1; }

// The model's coefficient records by (n, m), none where the file has none.
struct Terms {
  std::vector<const MagneticCoefficient*> byNm;
  // Packs the triangle of (n, m) row by row: (2,1) gives 2 * 3 / 2 + 1 = 4. Index(kMaxModelDegree
  // + 1, 0) is therefore the size that holds every pair up to the highest degree.
  static std::size_t Index(int n, int m) { return static_cast<std::size_t>(n * (n + 1) / 2 + m); }
  explicit Terms(const MagneticModelRecord& model) : byNm(Index(kMaxModelDegree + 1, 0), nullptr) {
    // The pointers refer into the model's own vector, so the record must outlive this table
    // unchanged. If a pair occurs twice, the later line wins.
    for (const MagneticCoefficient& c : model.coefficients) byNm[Index(c.n, c.m)] = &c;
  }
  const MagneticCoefficient* At(int n, int m) const { return byNm[Index(n, m)]; }
};

// The coefficients of a model `years` after its epoch, with its secular
// variation, to the larger of its two degrees.
Coefficients WithSecularVariation(const MagneticModelRecord& model, double years, int& degree) {
  degree = std::max(model.mainDegree, model.svDegree);
  const Terms terms(model);
  Coefficients gh(CountFor(degree), 0.0);
  std::size_t l = 1;
  for (int n = 1; n <= degree; ++n)
    for (int m = 0; m <= n; ++m) {
      const MagneticCoefficient* c = terms.At(n, m);
      // Each half counts only up to its own degree, as the main field and the rates may end at
      // different n. With g = 100, gRate = 10 and years = 2.5 the result is 125.
      const double g = c ? (n <= model.mainDegree ? c->g : 0.0) + (n <= model.svDegree ? years * c->gRate : 0.0) : 0.0;
      const double h = c ? (n <= model.mainDegree ? c->h : 0.0) + (n <= model.svDegree ? years * c->hRate : 0.0) : 0.0;
      gh[l++] = g;
      // Order 0 has no h term; storing one would shift every later coefficient away from where
      // Synthesis reads it.
      if (m > 0) gh[l++] = h;
    }
  return gh;
}

// Between a model and the next by `fraction`; a degree only one of them has
// is scaled by its share.
Coefficients Interpolated(const MagneticModelRecord& a, const MagneticModelRecord& b, double fraction, int& degree) {
  degree = std::max(a.mainDegree, b.mainDegree);
  const Terms ta(a), tb(b);
  Coefficients gh(CountFor(degree), 0.0);
  std::size_t l = 1;
  const auto value = [](const MagneticCoefficient* c, bool h, int n, int limit) {
    return c && n <= limit ? (h ? c->h : c->g) : 0.0;
  };
  for (int n = 1; n <= degree; ++n)
    for (int m = 0; m <= n; ++m) {
      const MagneticCoefficient *ca = ta.At(n, m), *cb = tb.At(n, m);
      for (bool h : {false, true}) {
        if (h && m == 0) continue;
        const double va = value(ca, h, n, a.mainDegree), vb = value(cb, h, n, b.mainDegree);
        // A fraction outside 0 to 1 extrapolates along the same line. A degree missing from `a`
        // has va = 0, so at fraction 0.4 it enters with 40 percent of b's value.
        gh[l++] = va + fraction * (vb - va);
      }
    }
  return gh;
}

// The published synthesis: the field at a geodetic position (degrees,
// altitude in km above the WGS 84 ellipsoid), north, east and down in the
// geodetic frame.
void Synthesis(double latitude, double longitude, double altitude, int degree, const Coefficients& gh,
               MagneticField& f) {
  constexpr double kEarthRadius = 6371.2, kA2 = 40680631.59, kB2 = 40408299.98, kDtr = 0.01745329251994329577;
  double p[CountFor(kMaxModelDegree) + 1] = {}, q[CountFor(kMaxModelDegree) + 1] = {};
  double sl[kMaxModelDegree + 1] = {}, cl[kMaxModelDegree + 1] = {};
  double slat = std::sin(latitude * kDtr);
  double aa = latitude;
  // At a pole the cosine would vanish, and the east component divides by it. Only the cosine uses
  // the limited latitude; the sine above keeps the real one.
  if (90.0 - latitude < 0.001) aa = 89.999;
  else if (90.0 + latitude < 0.001) aa = -89.999;
  double clat = std::cos(aa * kDtr);
  sl[1] = std::sin(longitude * kDtr);
  cl[1] = std::cos(longitude * kDtr);
  double x = 0, y = 0, z = 0;
  // Geodetic to geocentric.
  const double a2c = kA2 * clat * clat, b2s = kB2 * slat * slat, cc = a2c + b2s;
  const double dd = std::sqrt(cc);
  // Distance from the Earth's centre in km. cd and sd below are the cosine and sine of the angle
  // between the geodetic and geocentric verticals.
  const double r = std::sqrt(altitude * (altitude + 2.0 * dd) + (kA2 * a2c + kB2 * b2s) / cc);
  const double cd = (altitude + dd) / r;
  const double sd = (kA2 - kB2) / dd * slat * clat / r;
  // Keeps the geodetic sine, which the next line overwrites but the new cosine still needs.
  const double s0 = slat;
  slat = slat * cd - clat * sd;
  clat = clat * cd + s0 * sd;
  const double ratio = kEarthRadius / r;
  const double root3 = std::sqrt(3.0);
  // p holds the Legendre functions times (n + 1), q their derivatives by colatitude. Both are
  // indexed by k = n(n + 1) / 2 + m, so these seeds are (1,0), (1,1), (2,0) and (2,1), and the
  // recursion can start at k = 5.
  p[1] = 2.0 * slat;
  p[2] = 2.0 * clat;
  p[3] = 4.5 * slat * slat - 1.5;
  p[4] = 3.0 * root3 * clat * slat;
  q[1] = -clat;
  q[2] = slat;
  q[3] = -3.0 * clat * slat;
  q[4] = root3 * (slat * slat - clat * clat);
  // The number of (n, m) pairs from n = 1: degree 13 gives 13 * 16 / 2 = 104.
  const int npq = degree * (degree + 3) / 2;
  int n = 0, m = 1;
  std::size_t l = 1;
  double rr = 0, fn = 0;
  for (int k = 1; k <= npq; ++k) {
    // m has run past n, so the next degree begins. The starting values n = 0, m = 1 make the first
    // pass enter here and set up degree 1.
    if (n < m) {
      m = 0;
      n = n + 1;
      rr = std::pow(ratio, n + 2);
      fn = n;
    }
    const double fm = m;
    if (k >= 5) {
      if (m == n) {
        const double a = std::sqrt(1.0 - 0.5 / fm);
        // The previous diagonal term (n-1, n-1): for (2,2), k = 5 gives j = 2, which is (1,1).
        const int j = k - n - 1;
        p[k] = (1.0 + 1.0 / fm) * a * clat * p[j];
        q[k] = a * (clat * q[j] + slat / fm * p[j]);
        // Angle addition gives the sine and cosine of m times the longitude from those of m - 1,
        // so orders must be visited in rising sequence.
        sl[m] = sl[m - 1] * cl[1] + cl[m - 1] * sl[1];
        cl[m] = cl[m - 1] * cl[1] - sl[m - 1] * sl[1];
      } else {
        const double a = std::sqrt(fn * fn - fm * fm);
        const double b = std::sqrt((fn - 1.0) * (fn - 1.0) - fm * fm) / a;
        const double c = (2.0 * fn - 1.0) / a;
        // The same order one and two degrees lower: (3,1) at k = 7 uses 4 for (2,1) and 2 for
        // (1,1). When m = n - 1 there is no term two degrees lower; j then points at another pair,
        // but b is 0 and cancels it.
        const int ii = k - n, j = k - 2 * n + 1;
        p[k] = (fn + 1.0) * (c * slat / fn * p[ii] - b / (fn - 1.0) * p[j]);
        q[k] = c * (slat * q[ii] - clat / fn * p[ii]) - b * q[j];
      }
    }
    const double ga = rr * gh[l];
    if (m == 0) {
      x += ga * q[k];
      z -= ga * p[k];
      l += 1;
    } else {
      const double hb = rr * gh[l + 1];
      const double c = ga * cl[m] + hb * sl[m];
      x += c * q[k];
      z -= c * p[k];
      // Dividing by (n + 1) removes the factor carried in p. The other branch avoids the division
      // by using the derivative instead.
      if (clat > 0)
        y += (ga * sl[m] - hb * cl[m]) * fm * p[k] / ((fn + 1.0) * clat);
      else
        y += (ga * sl[m] - hb * cl[m]) * q[k] * slat;
      // Steps over a g and h pair, where order 0 stepped over a single g; l must stay in step with
      // how the coefficient builders fill the array.
      l += 2;
    }
    m = m + 1;
  }
  // Back to the geodetic frame.
  f.X = x * cd + z * sd;
  f.Z = z * cd - x * sd;
  f.Y = y;
  f.H = std::sqrt(f.X * f.X + f.Y * f.Y);
  f.F = std::sqrt(f.H * f.H + f.Z * f.Z);
  // With practically no field neither angle has a meaning, so both are marked before any
  // arctangent is taken.
  if (f.F < 0.0001) {
    f.D = f.I = kNoValue;
    return;
  }
  f.I = std::atan2(f.Z, f.H);
  // A vertical field has no declination. Otherwise the half-angle form is used: X = 0 and Y = H
  // give 2 * atan2(H, H), a quarter turn east. Due south X + H reaches 0, hence the separate case
  // for pi.
  if (f.H < 0.0001) f.D = kNoValue;
  else if (f.X + f.H < 0.0001) f.D = M_PI;
  else f.D = 2.0 * std::atan2(f.Y, f.X + f.H);
}

// Subtracting the marker itself would yield a huge number, or 0 when both are marked, so a missing
// angle on either side makes the change missing too.
double Difference(double later, double earlier) {
  return later == kNoValue || earlier == kNoValue ? kNoValue : later - earlier;
}

std::unique_ptr<CMagneticModel> g_model;

// Needed because scanf's %lf also accepts "inf" and "nan" as numbers.
bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// What the file layout's fixed columns hold so that its reader reads it
// back: a name of printable characters without spaces, years of at most
// four digits, main-field values below 1e8 and rates below 1e7 (each then
// printed with a space before it).
bool NameFits(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7f; });
}
// The margin of 5 is there because the header also prints the epoch plus five years as the last
// valid year.
bool YearFits(double year) { return std::isfinite(year) && year > -1000 && year + 5 < 10000; }
bool ValueFits(double value, double limit) { return std::isfinite(value) && std::fabs(value) < limit; }

}  // namespace

// Only settles the name; the file is read by Load or by the first declination request.
CMagneticModel::CMagneticModel(std::string name) : m_name(name.empty() ? GetMagneticModelName() : std::move(name)) {}

std::filesystem::path MagneticModelFile(const std::string& name) {
  return std::filesystem::path(GetGlobalDataPath()) / (name + ".COF");
}

std::string GetMagneticModelName() {
  return CSettings::GetString("Magnetic Model", "Name", kShippedMagneticModel);
}

CMagneticModel& MagneticModel() {
  if (!g_model) g_model = std::make_unique<CMagneticModel>();
  return *g_model;
}

// References obtained from MagneticModel() dangle after this. The next call builds a new model and
// reads the name setting again.
void ResetMagneticModel() { g_model.reset(); }

bool CMagneticModel::Load() {
  // Cleared first, so a failed load leaves no models rather than the earlier ones.
  m_models.clear();
  std::filesystem::path file = MagneticModelFile(m_name);
  // The copy shipped beside the program when the data folder has none.
  if (!std::filesystem::exists(file)) file = Platform::Folders::ProgramFolder() / "Global" / (m_name + ".COF");
  std::string text;
  try {
    text = Platform::Fs::ReadAll(file);
  } catch (const std::exception&) {
    return false;
  }
  if (text.empty()) return false;
  ReadModels(text);
  return true;
}

// Appends to the models already held; Load does the clearing.
void CMagneticModel::ReadModels(const std::string& text) {
  std::istringstream in(text);
  MagneticModelRecord* model = nullptr;
  std::size_t expected = 0;
  for (std::string line; std::getline(in, line);) {
    // Without this a CRLF header would measure 81 characters and miss the length test below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Length and leading blanks together mark a header. CoefficientLine writes 64 characters, so
    // its lines are not mistaken for one.
    if (line.size() == 80 && line.compare(0, 3, "   ") == 0) {
      MagneticModelRecord r;
      char name[16] = {};
      if (std::sscanf(line.c_str(), "%15s%lf%d%d%d%lf%lf%lf%lf", name, &r.epoch, &r.mainDegree, &r.svDegree,
                      &r.thirdDegree, &r.firstYear, &r.lastYear, &r.minAltitude, &r.maxAltitude) != 9 ||
          !AllFinite({r.epoch, r.firstYear, r.lastYear, r.minAltitude, r.maxAltitude}) || r.mainDegree < 1 || r.mainDegree > kMaxModelDegree || r.svDegree < 0 || r.svDegree > kMaxModelDegree) {
        model = nullptr;  // a header that cannot be read: its lines are skipped
        continue;
      }
      r.name = name;
      m_models.push_back(std::move(r));
      // Taken afresh after each push_back, since growing the vector may move the records.
      model = &m_models.back();
      const int degree = std::max(model->mainDegree, model->svDegree);
      expected = static_cast<std::size_t>(degree * (degree + 3) / 2);
      continue;
    }
    // Lines beyond the expected count are ignored until the next header. The length test also
    // keeps the offset of 4 below inside the string.
    if (!model || model->coefficients.size() >= expected || line.size() < 4) continue;
    MagneticCoefficient c;
    // Cut by column because the two numbers may touch: "1310" is n = 13, m = 10.
    c.n = std::atoi(line.substr(0, 2).c_str());
    c.m = std::atoi(line.substr(2, 2).c_str());
    char ignored[9] = {};
    int number = 0;
    // Four converted values suffice, so the trailing name and line number may be absent.
    if (std::sscanf(line.c_str() + 4, "%lf%lf%lf%lf%8s%d", &c.g, &c.h, &c.gRate, &c.hRate, ignored, &number) < 4)
      continue;
    // These bounds keep Terms::Index within its table.
    if (c.n < 1 || c.n > std::max(model->mainDegree, model->svDegree) || c.m < 0 || c.m > c.n ||
        !AllFinite({c.g, c.h, c.gRate, c.hRate}))
      continue;
    model->coefficients.push_back(c);
  }
}

double CMagneticModel::GetDeclination(double latitude, double longitude, double altitude) {
  const QDate today = Platform::GetClock().LocalNow().date();
  // January 1 gives the whole year; 1 July 2025 is day 182, so 2025 + 181 / 365, about 2025.496.
  const double year = today.year() + (today.dayOfYear() - 1) / static_cast<double>(today.daysInYear());
  return GetDeclinationAt(year, latitude, longitude, altitude);
}

double CMagneticModel::GetDeclinationAt(double year, double latitude, double longitude, double altitude) {
  // An empty list is the only sign of a missing file, so each request tries to load again until
  // one succeeds.
  if (m_models.empty()) Load();
  if (m_models.empty()) return m_field.D;
  std::size_t index = m_models.size() - 1;
  // Takes the first model still valid after the year, which relies on the file listing them by
  // rising year. A model ending in 2020.0 is passed over for exactly 2020.0, and a year past them
  // all keeps the last.
  for (std::size_t i = 0; i < m_models.size(); ++i)
    if (m_models[i].lastYear > year) {
      index = i;
      break;
    }
  const MagneticModelRecord& model = m_models[index];
  m_extrapolated = year > m_models.back().lastYear;
  const double latDeg = latitude * kRadToDeg, lonDeg = longitude * kRadToDeg, km = altitude * 0.001;
  // Both passes use the same model, so the annual change has no jump at a model boundary: in a
  // 2015 to 2020 model, 2019.5 gives fractions 0.9 and 1.1.
  for (int later = 0; later <= 1; ++later) {
    const double t = year + later;
    int degree = 0;
    Coefficients gh;
    // A model with rates projects itself forward. The last one has no successor to interpolate
    // towards, so it comes here even without rates and then stays constant.
    if (model.svDegree > 0 || index + 1 == m_models.size()) {
      gh = WithSecularVariation(model, t - model.epoch, degree);
    } else {
      const MagneticModelRecord& next = m_models[index + 1];
      const double span = next.firstYear - model.firstYear;
      gh = Interpolated(model, next, span != 0.0 ? (t - model.firstYear) / span : 0.0, degree);
    }
    Synthesis(latDeg, lonDeg, km, degree, gh, later ? m_later : m_field);
  }
  return m_field.D;
}

MagneticField CMagneticModel::AnnualChange() const {
  MagneticField c;
  c.D = Difference(m_later.D, m_field.D);
  c.I = Difference(m_later.I, m_field.I);
  c.H = m_later.H - m_field.H;
  c.F = m_later.F - m_field.F;
  c.X = m_later.X - m_field.X;
  c.Y = m_later.Y - m_field.Y;
  c.Z = m_later.Z - m_field.Z;
  return c;
}

std::string ModelHeaderLine(const MagneticModelRecord& model) {
  std::string line = StringPrintf("   %-12s%8.2f%3d%3d%3d%8.2f%8.2f%7.1f%7.1f", model.name.substr(0, 12).c_str(),
                                  model.epoch, model.mainDegree, model.svDegree, model.thirdDegree, model.firstYear,
                                  model.lastYear, model.minAltitude, model.maxAltitude);
  // The fields take 62 characters; the padding to 80 is what lets ReadModels recognise the line.
  line.resize(80, ' ');
  return line;
}

std::string CoefficientLine(const MagneticCoefficient& c, const std::string& name, int lineNumber) {
  return StringPrintf("%2d%2d%12.2f%12.2f%11.2f%11.2f %-8s%5d", c.n, c.m, c.g, c.h, c.gRate, c.hRate,
                      name.substr(0, 8).c_str(), lineNumber);
}

std::string IgrfTableToModelFile(const std::string& table) {
  std::istringstream in(table);
  std::vector<std::string> types, labels;
  // One map per table column, from (n, m) to the pair (g, h).
  std::vector<std::map<std::pair<int, int>, std::pair<double, double>>> columns;
  const auto split = [](const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> out;
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  };
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = split(line);
    if (f.size() < 4 || f[0].starts_with("#")) continue;
    if (f[0] == "c/s") types.assign(f.begin() + 3, f.end());
    if (f[0] == "g/h") {
      labels.assign(f.begin() + 3, f.end());
      columns.assign(labels.size(), {});
    }
    // Rows ahead of the "g/h" line are dropped here too: labels is still empty then, and a row of
    // four or more words cannot match a count of 3.
    if ((f[0] != "g" && f[0] != "h") || f.size() != labels.size() + 3) continue;
    const int n = std::atoi(f[1].c_str()), m = std::atoi(f[2].c_str());
    if (n < 1 || n > kMaxModelDegree || m < 0 || m > n) return {};
    for (std::size_t c = 0; c < labels.size(); ++c) {
      // The g and h rows of a pair arrive separately and each fills its half; an h that never
      // comes stays 0.
      auto& term = columns[c][{n, m}];
      const double value = std::strtod(f[c + 3].c_str(), nullptr);
      // The last column is the secular variation, a rate.
      if (!ValueFits(value, c + 1 == labels.size() ? 1e7 : 1e8)) return {};
      (f[0] == "g" ? term.first : term.second) = value;
    }
  }
  if (labels.size() < 2 || types.size() != labels.size()) return {};
  const std::size_t last = labels.size() - 2;  // the last main-field column; the SV column after it
  // The highest degree with a non-zero value, so a column padded with zeros above degree 10 counts
  // as degree 10.
  const auto degreeOf = [](const std::map<std::pair<int, int>, std::pair<double, double>>& terms) {
    int degree = 0;
    for (const auto& [nm, gh] : terms)
      if (gh.first != 0.0 || gh.second != 0.0) degree = std::max(degree, nm.first);
    return degree;
  };
  std::string out;
  for (std::size_t c = 0; c <= last; ++c) {
    MagneticModelRecord model;
    model.epoch = std::strtod(labels[c].c_str(), nullptr);
    if (!NameFits(types[c]) || !YearFits(model.epoch)) return {};
    model.name = types[c] + StringPrintf("%d", static_cast<int>(model.epoch));
    model.mainDegree = degreeOf(columns[c]);
    // Only the newest epoch carries rates. The 0 on the others is what makes GetDeclinationAt
    // interpolate them.
    model.svDegree = c == last ? degreeOf(columns[last + 1]) : 0;
    model.firstYear = model.epoch;
    model.lastYear = model.epoch + 5.0;
    model.minAltitude = -1.0;
    model.maxAltitude = 600.0;
    // A column of zeros is refused because ReadModels rejects a header whose main degree is below
    // 1.
    if (model.mainDegree < 1) return {};
    out += ModelHeaderLine(model) + "\r\n";
    // ReadModels derives its expected line count from this same maximum, so every pair must be
    // written, with zeros where the table has none.
    const int degree = std::max(model.mainDegree, model.svDegree);
    int number = 0;
    for (int n = 1; n <= degree; ++n)
      for (int m = 0; m <= n; ++m) {
        MagneticCoefficient k;
        k.n = n;
        k.m = m;
        const auto& main = columns[c][{n, m}];
        k.g = main.first;
        k.h = main.second;
        if (c == last) {
          const auto& sv = columns[last + 1][{n, m}];
          k.gRate = sv.first;
          k.hRate = sv.second;
        }
        out += CoefficientLine(k, model.name, ++number) + "\r\n";
      }
  }
  return out;
}

}  // namespace Plenara
