/*
 * Computes the magnetic variation at a position and date from spherical harmonic coefficient files
 * in the program's dat folder. GetMagVar turns the date into a decimal year, LoadFieldModel picks
 * the files around it, blends them in time and leaves the scaled model in the shared state, and
 * CalcFieldComponents sums that model at the position; the variation is the angle between the east
 * and north parts. A model must therefore be loaded before the components are calculated. The
 * state also remembers the year and the files used, so repeated calls for one date do not parse
 * them again.
 */
#include "velkar/navcalc/mag_var.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/navcalc/nav_env.h"

namespace MagVar {

namespace {

namespace fs = std::filesystem;

// Squared semi-axes of the ellipsoid of the geodetic-to-geocentric step (km^2)
// and the reference radius of the models (km).
constexpr double kA2 = 40680924.9856;
constexpr double kB2 = 40408588.400625;
// Positions are divided by this radius, so the synthesis works in units of it.
constexpr double kRefRadius = 6371.2;
constexpr double kFloatMax = std::numeric_limits<float>::max();

State g_state;

// Splits a coefficient file into its title line and the numbers after it;
// blanks, tabs, commas and line breaks separate numbers.
struct Tokens {
  // Views into the caller's text, which must outlive the tokens.
  std::vector<std::string_view> items;
  size_t next = 0;
  // Takes one item, used up even when it fails. The whole item must be a finite number, so "12x"
  // fails; a leading plus is removed because from_chars does not accept one.
  bool Next(double& value) {
    if (next >= items.size()) return false;
    std::string_view t = items[next++];
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
  }
};

Tokens Tokenise(std::string_view text) {
  Tokens tokens;
  size_t i = 0;
  // The title line, read whole and ignored.
  while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
  const auto isSep = [](char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  };
  while (i < text.size()) {
    while (i < text.size() && isSep(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !isSep(text[i])) ++i;
    if (i > start) tokens.items.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// Turns a read error into false, so that a bad file counts as no model instead of ending the
// calculation.
bool ReadText(const fs::path& file, std::string& text) {
  try {
    text = Platform::Fs::ReadAll(file);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The header after the title: degree, reference radius (not used), epoch.
bool ReadHeader(Tokens& tokens, double& degree, double& epoch) {
  double radius = 0;
  if (!tokens.Next(degree) || !tokens.Next(radius) || !tokens.Next(epoch)) return false;
  // The upper limit also bounds the table that ReadCoefficientFile allocates from this number.
  return degree == std::floor(degree) && degree >= 1 && degree <= kMaxDegree;
}

// Path, size and time identify a file's contents without reading them. A missing file has a key of
// its own, so one that is added later also changes the key.
std::string FileKey(const fs::path& folder, const std::string& name) {
  auto found = Platform::Fs::Find(folder, name);
  if (!found) return name + ":-;";
  std::error_code ec;
  auto size = fs::file_size(*found, ec);
  auto time = fs::last_write_time(*found, ec).time_since_epoch().count();
  return found->string() + ":" + std::to_string(size) + ":" + std::to_string(time) + ";";
}

}  // namespace

State& S() { return g_state; }
void Reset() { g_state = State(); }

std::string ModelFileName(const char* kind, int epoch) {
  char buf[16];
  // The double remainder keeps two digits for negative epochs: 1995 and -5 both give "95", 2000
  // gives "00".
  std::snprintf(buf, sizeof buf, "%02d", ((epoch % 100) + 100) % 100);
  return std::string(kind) + buf + ".DAT";
}

int ReadCoefficientFile(const fs::path& file, int& degree, CoefficientTable& table) {
  double epoch = 0;
  return ReadCoefficientFile(file, degree, table, epoch);
}

// Returns 0 when read, -1 when the file or a number cannot be read, and -2 when a term is out of
// its place. The outputs are written only at the end, so a failure leaves the caller's values
// alone.
int ReadCoefficientFile(const fs::path& file, int& degree, CoefficientTable& table,
                        double& epoch) {
  std::string text;
  if (!ReadText(file, text)) return -1;
  Tokens tokens = Tokenise(text);
  double n = 0, fileEpoch = 0;
  if (!ReadHeader(tokens, n, fileEpoch)) return -1;
  const int nMax = static_cast<int>(n);
  // Degree n brings 2n + 1 numbers, n(n + 2) in all: degree 10 fills entries 1 to 120. Entry 0
  // stays unused.
  CoefficientTable result(static_cast<size_t>(nMax * (nMax + 2) + 1), 0.0f);
  size_t index = 1;
  for (int nn = 1; nn <= nMax; ++nn) {
    for (int mm = 0; mm <= nn; ++mm) {
      // The four numbers of a term are read before its n and m are checked.
      double readN = 0, readM = 0, g = 0, h = 0;
      if (!tokens.Next(readN) || !tokens.Next(readM) || !tokens.Next(g) || !tokens.Next(h))
        return -1;
      // The table holds 32-bit floats: a value beyond their range cannot be read.
      if (std::fabs(g) > kFloatMax || std::fabs(h) > kFloatMax) return -1;
      if (readN != nn || readM != mm) return -2;
      result[index++] = static_cast<float>(g);
      // The file gives an h for order 0 as well, but its sine term is zero, so it is read and
      // dropped.
      if (mm > 0) result[index++] = static_cast<float>(h);
    }
  }
  degree = nMax;
  table = std::move(result);
  epoch = fileEpoch;
  return 0;
}

void InterpolateFieldModel(double year, int epoch1, int degree1, const CoefficientTable& table1,
                           int epoch2, int degree2, const CoefficientTable& table2, int& degree,
                           CoefficientTable& table) {
  // The share of the way from the first epoch to the second: 1992.5 between 1990 and 1995 gives
  // 0.5. The epochs must differ.
  const float t = static_cast<float>((year - epoch1) / (epoch2 - epoch1));
  const int k1 = degree1 * (degree1 + 2);
  const int k2 = degree2 * (degree2 + 2);
  const int common = std::min(k1, k2);
  const int k = std::max(k1, k2);
  CoefficientTable out(static_cast<size_t>(k + 1), 0.0f);
  for (int j = 1; j <= common; ++j) out[j] = table1[j] + t * (table2[j] - table1[j]);
  // Terms that one model lacks count as 0 there, so they fade out here or grow in below. With
  // degrees 10 and 13, entries 121 to 195 come from the longer table alone.
  for (int j = common + 1; j <= k1; ++j) out[j] = table1[j] - t * table1[j];
  for (int j = common + 1; j <= k2; ++j) out[j] = t * table2[j];
  degree = std::max(degree1, degree2);
  table = std::move(out);
}

void ExtrapolateFieldModel(double year, int epoch, int degree1, const CoefficientTable& table1,
                           int degree2, const CoefficientTable& rates, int& degree,
                           CoefficientTable& table) {
  // Whole and part years since the epoch, as the rates are changes per year: 100 with a rate of 4
  // is 110 after 2.5 years.
  const float t = static_cast<float>(year - epoch);
  const int k1 = degree1 * (degree1 + 2);
  const int k2 = degree2 * (degree2 + 2);
  const int common = std::min(k1, k2);
  const int k = std::max(k1, k2);
  CoefficientTable out(static_cast<size_t>(k + 1), 0.0f);
  for (int j = 1; j <= common; ++j) out[j] = table1[j] + t * rates[j];
  // Terms without a rate keep their epoch value; a rate without a term starts from 0.
  for (int j = common + 1; j <= k1; ++j) out[j] = table1[j];
  for (int j = common + 1; j <= k2; ++j) out[j] = t * rates[j];
  degree = std::max(degree1, degree2);
  table = std::move(out);
}

// Rescales the coefficients to the form the recurrence in CalcFieldComponents needs and moves each
// up one place, gh[j] to g[j + 1]. Degree n then fills entries n * n + 1 to (n + 1) * (n + 1), and
// entry 1 is the empty degree 0.
std::vector<float> ScaleFieldModel(int degree, const CoefficientTable& gh) {
  std::vector<float> g(static_cast<size_t>(degree * (degree + 2) + 2), 0.0f);
  g[1] = 0.0f;
  double f0 = -0.00001;
  size_t i = 2;
  const float root2 = std::sqrt(2.0f);
  for (int n = 1; n <= degree; ++n) {
    const float x = static_cast<float>(n);
    // The two steps together multiply f0 by n / 2: -0.000005 for degrees 1 and 2, -0.0000075 for
    // degree 3.
    f0 = f0 * x * x / (4.0f * x - 2.0f);
    f0 = f0 * (2.0f * x - 1.0f) / x;
    g[i] = static_cast<float>(gh[i - 1] * f0);
    double f = f0 * 0.5 * root2;
    ++i;
    for (int m = 1; m <= n; ++m) {
      f = f * (x + m) / (x - m + 1.0f);
      // Together with the line above, the factor grows by the root of (n + m) / (n - m + 1). For n
      // = 1, m = 1 that is root 2, which brings f back to f0.
      f = f * std::sqrt(static_cast<double>(x - m + 1.0f) / static_cast<double>(x + m));
      g[i] = static_cast<float>(gh[i - 1] * f);
      g[i + 1] = static_cast<float>(gh[i] * f);
      i += 2;
    }
  }
  return g;
}

namespace {

// Reads a model file that must hold the model of `epoch` (a file of the same
// two-digit name from another century is not it).
bool ReadModelOf(const fs::path& folder, const char* kind, int epoch, int& degree,
                 CoefficientTable& table) {
  double fileEpoch = 0;
  const fs::path file = Platform::Fs::Resolve(folder, ModelFileName(kind, epoch));
  return ReadCoefficientFile(file, degree, table, fileEpoch) == 0 &&
         std::round(fileEpoch) == epoch;
}

// The model for `year` from the files of epoch E: E with E + 5, or E with
// its rates while they hold.
bool LoadFromEpoch(int epoch, double year) {
  State& s = S();
  const fs::path folder = NavCalc::ProgramDatFolder();
  const std::string first = ModelFileName("DGRF", epoch);
  const std::string next = ModelFileName("DGRF", epoch + kEpochStep);
  const std::string rates = ModelFileName("IGRF", epoch);
  // Built anew on each call, so a model file that is replaced, added or removed is noticed without
  // a restart.
  const std::string key = folder.string() + "|" + std::to_string(epoch) + "|" +
                          FileKey(folder, first) + FileKey(folder, next) + FileKey(folder, rates);
  if (s.cacheValid && s.cachedYear == year && s.cachedKey == key) return true;
  // Dropped before loading, so a failed attempt cannot leave an older model marked as valid for
  // this year.
  s.cacheValid = false;

  int degree1 = 0, degree2 = 0, degree = 0;
  CoefficientTable table1, table2, combined;
  if (!ReadModelOf(folder, "DGRF", epoch, degree1, table1)) return false;
  if (ReadModelOf(folder, "DGRF", epoch + kEpochStep, degree2, table2)) {
    InterpolateFieldModel(year, epoch, degree1, table1, epoch + kEpochStep, degree2, table2, degree,
                          combined);
  } else {
    // The rates are used only when the next model is missing, and for no longer than one epoch
    // step.
    if (year - epoch > kEpochStep || !ReadModelOf(folder, "IGRF", epoch, degree2, table2))
      return false;
    ExtrapolateFieldModel(year, epoch, degree1, table1, degree2, table2, degree, combined);
  }
  // The synthesis needs a model of degree 2 at least.
  if (degree < 2) return false;
  // Scaling must come before the move on the next line, which empties the combined table. The
  // state changes only once the whole model is ready.
  s.FieldModelCoefficients = ScaleFieldModel(degree, combined);
  s.CombinedModel = std::move(combined);
  s.FieldModelDegree = static_cast<int16_t>(degree);
  s.cachedYear = year;
  s.cachedKey = key;
  s.cacheValid = true;
  return true;
}

}  // namespace

bool LoadFieldModel(double year) {
  // Refuses the NaN of an invalid date, and years whose conversion to int could overflow.
  if (!std::isfinite(year) || std::fabs(year) > 1e6) {
    S().cacheValid = false;
    return false;
  }
  // Rounds down to a multiple of the step: 1992.5 gives 1990. For 2030.0 the 2030 files are tried
  // first, then 2025 with its full five years.
  const int epoch = kEpochStep * static_cast<int>(std::floor(year / kEpochStep));
  if (LoadFromEpoch(epoch, year)) return true;
  // On an epoch itself the model may also come from the epoch before (the
  // last epoch of all has no model after it).
  return year == epoch && LoadFromEpoch(epoch - kEpochStep, year);
}

// Scans the folder for the span of years to name in the error message. A header that cannot be
// read, or whose epoch does not match the file name, does not count.
ModelYears CoveredYears() {
  ModelYears years;
  const fs::path folder = NavCalc::ProgramDatFolder();
  std::error_code ec;
  int firstModel = std::numeric_limits<int>::max(), lastModel = std::numeric_limits<int>::min();
  std::vector<int> rateEpochs;
  // The error code ends the loop on a missing or unreadable folder, where the plain form would
  // throw.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // "DGRFyy.DAT" or "IGRFyy.DAT"; the digits are checked against the epoch.
    if (name.size() != 10 || name.compare(6, 4, ".DAT") != 0) continue;
    const bool model = name.compare(0, 4, "DGRF") == 0;
    if (!model && name.compare(0, 4, "IGRF") != 0) continue;
    // The epoch the file names, whether or not its terms can be read.
    double degree = 0, fileEpoch = 0;
    std::string text;
    if (!ReadText(it->path(), text)) continue;
    Tokens tokens = Tokenise(text);
    if (!ReadHeader(tokens, degree, fileEpoch) || !(std::fabs(fileEpoch) < 1e6)) continue;
    const int epoch = static_cast<int>(std::round(fileEpoch));
    if (ModelFileName("", epoch) != name.substr(4)) continue;
    if (model) {
      firstModel = std::min(firstModel, epoch);
      lastModel = std::max(lastModel, epoch);
    } else {
      rateEpochs.push_back(epoch);
    }
  }
  // Still at their starting extremes: no model was found.
  if (firstModel > lastModel) return years;
  years.first = firstModel;
  years.last = lastModel;
  // Rates extend the span only from the newest model: 2025 with its rates covers up to 2030.
  for (int epoch : rateEpochs)
    if (epoch == lastModel) years.last = lastModel + kEpochStep;
  return years;
}

// Takes degrees and a height in km. The position is converted to axes through the earth's centre,
// the series is summed there from the highest degree down, and the result is turned into local
// east, north and down.
FieldComponents CalcFieldComponents(double latitude, double longitude, double height) {
  const State& st = S();
  const int n = st.FieldModelDegree;
  // Degree 1 would make the divisor i - p + 2 zero in the second pass below.
  if (n < 2 || st.FieldModelCoefficients.size() < static_cast<size_t>(n * (n + 2) + 2))
    Platform::Raise(5);
  const std::vector<float>& g = st.FieldModelCoefficients;
  const double k = 4.0 * std::atan(1.0) / 180.0;

  const double c = std::sin(latitude * k);
  const double s = std::cos(latitude * k);
  // Geodetic latitude to distances from the axis and the equatorial plane. At the equator and
  // height 0, d is 6378.16, so rho is 6378.16 / 6371.2, about 1.0011.
  const double d = std::sqrt(kA2 - (kA2 - kB2) * c * c);
  const double cl = std::cos(longitude * k);
  const double sl = std::sin(longitude * k);
  const double z = (height + kB2 / d) * c / kRefRadius;
  const double rho = (height + kA2 / d) * s / kRefRadius;
  const double x = rho * cl;
  const double y = rho * sl;
  const double q = 1.0 / (x * x + y * y + z * z);
  const double e1 = x * q, e2 = y * q, e3 = z * q;

  std::vector<double> w(static_cast<size_t>((n + 2) * (n + 2) + 4), 0.0);
  const auto G = [&](int j) { return static_cast<double>(g[static_cast<size_t>(j)]); };
  // The highest degree starts the recurrence as it stands. Neither pass overwrites it, so both
  // start from the same values.
  for (int j = n * n + 1; j <= n * n + 2 * n + 1; ++j) w[j] = G(j);

  // The first pass runs down to w[1]. The second uses other factors and stops at w[2] to w[4],
  // replacing the first pass's values there but leaving w[1]; the sum below needs this mix.
  for (int p = 1; p <= 3; p += 2) {
    int i = 2 * n - 1;
    int a = n * n + 1;
    do {
      // Start of the next lower degree: for degree 10, a = 101 and i = 19 give 82, which is 9 * 9
      // + 1.
      const int b = a - i;
      const double f = 2.0 / (i - p + 2);
      const double u = e1 * f;
      const double v = e2 * f;
      const double ww = 2.0 * e3 * f;
      i -= 2;
      // Orders 2 and up, in pairs of cosine and sine terms. Orders 1 and 0 follow separately
      // because their lower neighbours do not fit this pattern.
      for (int m = 3; m <= i; m += 2) {
        w[b + m + 1] = G(b + m + 1) + ww * w[a + m + 1] + u * (w[a + m + 3] - w[a + m - 1]) -
                       v * (w[a + m + 2] + w[a + m - 2]);
        w[b + m] = G(b + m) + ww * w[a + m] + u * (w[a + m + 2] - w[a + m - 2]) +
                   v * (w[a + m + 3] + w[a + m - 1]);
      }
      if (i >= 1) {
        w[b + 2] = G(b + 2) + ww * w[a + 2] + u * w[a + 4] - v * (w[a + 3] + w[a]);
        w[b + 1] = G(b + 1) + ww * w[a + 1] + v * w[a + 4] + u * (w[a + 3] - w[a]);
      }
      w[b] = G(b) + ww * w[a] + 2.0 * (u * w[a + 1] + v * w[a + 2]);
      a = b;
    } while (i >= p);
  }

  // Joins both passes into the field along the earth's axes, with w[3], w[4] and w[2] belonging to
  // x, y and z.
  const double s0 = w[1] / 2.0 + 2.0 * (w[2] * e3 + w[3] * e1 + w[4] * e2);
  const double bx = w[3] - s0 * x;
  const double by = w[4] - s0 * y;
  const double bz = w[2] - s0 * z;
  FieldComponents out;
  out.east = by * cl - bx * sl;
  // The part pointing away from the earth's axis. Geodetic latitude then splits it and bz into
  // north and down: at the equator north is bz and down is -rr.
  const double rr = by * sl + bx * cl;
  out.north = bz * s - rr * c;
  out.down = -bz * c - rr * s;
  out.total = std::sqrt(bx * bx + by * by + bz * bz);
  return out;
}

namespace {
// A decimal year as the models write it: "2030.0", "2027.5".
std::string YearText(double year) {
  char buf[32];
  // Cut, not rounded, to tenths: 1899.99 reads "1899.9" and not "1900.0", which could look like a
  // covered year.
  std::snprintf(buf, sizeof buf, "%.1f", std::floor(year * 10.0) / 10.0);
  return buf;
}
}  // namespace

double DecimalYear(const QDate& date) {
  if (!date.isValid()) return std::numeric_limits<double>::quiet_NaN();
  // 1 January gives a whole number, which the epoch test in LoadFieldModel relies on. 2 July 2023
  // is day 183, so 2023 + 182 / 365, about 2023.499.
  return date.year() + static_cast<double>(date.dayOfYear() - 1) / date.daysInYear();
}

bool GetMagVar(const GeoPosition& position, float& variation) {
  return GetMagVar(position, Platform::GetClock().LocalNow().date(), variation);
}

bool GetMagVar(const GeoPosition& position, const QDate& date, float& variation) {
  // Positions are in seconds of arc: 180000 is 50 degrees.
  const float latitude = static_cast<float>(position.lat / 3600.0);
  const float longitude = static_cast<float>(position.lon / 3600.0);
  const double year = DecimalYear(date);
  if (!LoadFieldModel(year)) {
    // Readers of databases ask for every point: tell the user once.
    if (!S().failureReported) {
      // Stays set until Reset, so later failures return false without a message.
      S().failureReported = true;
      std::string text = "Error reading coefficients file.";
      const ModelYears covered = CoveredYears();
      if (date.isValid() && covered.first <= covered.last &&
          (year < covered.first || year > covered.last))
        text = "No magnetic model for " + YearText(year) + ": the model files cover " +
               YearText(covered.first) + " to " + YearText(covered.last) + ".";
      Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly, "Magnetic Variation");
    }
    return false;
  }
  const FieldComponents f = CalcFieldComponents(latitude, longitude, 0.0);
  const float k = 4.0f * std::atan(1.0f) / 180.0f;
  // Degrees, positive when the field points east of true north: equal east and north parts give
  // 45. The caller's variable is written only on success.
  variation = static_cast<float>(std::atan2(f.east, f.north)) / k;
  return true;
}

}  // namespace MagVar
