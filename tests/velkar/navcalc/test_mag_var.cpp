// Magnetic variation: the shipped model files against published values, the
// synthesis against a plain Legendre synthesis, and the choice of files and
// epochs by the year of the clock.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "testenv/test_env.h"
#include "velkar/navcalc/mag_var.h"

namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// ---- A plain synthesis: Schmidt quasi-normalised Legendre functions in
// geocentric spherical coordinates (the textbook form), kept apart from the
// module's scaled recursion.

struct Field {
  double x = 0, y = 0, z = 0;  // north, east, down (nT)
};

// gh: g(1,0), g(1,1), h(1,1), ... from index 1 (index 0 unused).
Field SynthesiseGeocentric(const std::vector<double>& gh, int degree, double radiusKm,
                           double colatDeg, double lonDeg) {
  const double a = 6371.2;
  const double theta = colatDeg * kDeg, phi = lonDeg * kDeg;
  const double ct = std::cos(theta), st = std::sin(theta);
  const int size = degree + 2;
  // P[n][m] and dP[n][m] (d/dtheta), Schmidt quasi-normalised.
  std::vector<std::vector<double>> p(size, std::vector<double>(size, 0.0)), dp = p;
  p[0][0] = 1;
  for (int n = 1; n <= degree; ++n) {
    for (int m = 0; m <= n; ++m) {
      if (n == m) {
        const double k = n == 1 ? 1.0 : std::sqrt((2.0 * n - 1) / (2.0 * n));
        p[n][m] = k * st * p[n - 1][m - 1];
        dp[n][m] = k * (st * dp[n - 1][m - 1] + ct * p[n - 1][m - 1]);
      } else {
        const double k1 = (2.0 * n - 1) / std::sqrt(double(n * n - m * m));
        const double k2 = n - 2 >= m ? std::sqrt(double((n - 1) * (n - 1) - m * m) / (n * n - m * m)) : 0;
        p[n][m] = k1 * ct * p[n - 1][m] - (n - 2 >= m ? k2 * p[n - 2][m] : 0);
        dp[n][m] = k1 * (ct * dp[n - 1][m] - st * p[n - 1][m]) - (n - 2 >= m ? k2 * dp[n - 2][m] : 0);
      }
    }
  }
  // For m >= 1 the quasi-normalisation needs sqrt(2) once, already folded
  // into the diagonal start (m = 1 uses k = 1 with P00 = 1): fix it here.
  Field b;
  double br = 0, bt = 0, bp = 0;
  int idx = 1;
  for (int n = 1; n <= degree; ++n) {
    const double ar = std::pow(a / radiusKm, n + 2);
    for (int m = 0; m <= n; ++m) {
      const double g = gh[idx++];
      const double h = m > 0 ? gh[idx++] : 0.0;
      const double cm = std::cos(m * phi), sm = std::sin(m * phi);
      br += (n + 1) * ar * (g * cm + h * sm) * p[n][m];
      bt -= ar * (g * cm + h * sm) * dp[n][m];
      bp += ar * m * (g * sm - h * cm) * p[n][m];
    }
  }
  b.x = -bt;
  b.y = st != 0 ? bp / st : 0;
  b.z = -br;
  return b;
}

// Geodetic position (on the ellipsoid of the module: 6378.160 / 6356.775 km)
// to geocentric, and the field rotated back into the geodetic frame.
Field SynthesiseGeodetic(const std::vector<double>& gh, int degree, double latDeg, double lonDeg,
                         double heightKm) {
  const double a = 6378.160, b = 6356.775;
  const double sl = std::sin(latDeg * kDeg), cl = std::cos(latDeg * kDeg);
  const double n = a * a / std::sqrt(a * a * cl * cl + b * b * sl * sl);
  const double rho = (n + heightKm) * cl;
  const double z = (n * b * b / (a * a) + heightKm) * sl;
  const double r = std::hypot(rho, z);
  const double geocentricLat = std::atan2(z, rho);
  Field c = SynthesiseGeocentric(gh, degree, r, 90.0 - geocentricLat / kDeg, lonDeg);
  const double d = latDeg * kDeg - geocentricLat;
  return Field{c.x * std::cos(d) + c.z * std::sin(d), c.y, -c.x * std::sin(d) + c.z * std::cos(d)};
}

// The published IGRF table, read here on its own for the reference side.
struct IgrfTable {
  std::vector<double> epochs;                // 1900 .. 2025
  std::vector<std::vector<double>> columns;  // per epoch, gh from index 1
  std::vector<double> rates;                 // after the last epoch
  int degree = 13;
};

IgrfTable ReadIgrfTable(const fs::path& file) {
  IgrfTable t;
  std::ifstream in(file);
  std::map<std::pair<int, int>, std::vector<double>> g, h;
  size_t columns = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string kind;
    f >> kind;
    if (kind == "g/h") {
      std::string n, m, label;
      f >> n >> m;
      while (f >> label)
        if (label.find('-') == std::string::npos) t.epochs.push_back(std::stod(label));
      columns = t.epochs.size() + 1;
    } else if (kind == "g" || kind == "h") {
      int n, m;
      f >> n >> m;
      std::vector<double> v(columns);
      for (auto& x : v) f >> x;
      (kind == "g" ? g : h)[{n, m}] = v;
    }
  }
  const auto column = [&](size_t c) {
    std::vector<double> gh(1, 0.0);
    for (int n = 1; n <= t.degree; ++n)
      for (int m = 0; m <= n; ++m) {
        gh.push_back(g[{n, m}][c]);
        if (m > 0) gh.push_back(h[{n, m}][c]);
      }
    return gh;
  };
  for (size_t c = 0; c < t.epochs.size(); ++c) t.columns.push_back(column(c));
  t.rates = column(t.epochs.size());
  return t;
}

std::vector<double> IgrfAt(const IgrfTable& t, double year) {
  const size_t last = t.epochs.size() - 1;
  if (year >= t.epochs[last]) {
    std::vector<double> gh = t.columns[last];
    for (size_t j = 1; j < gh.size(); ++j) gh[j] += (year - t.epochs[last]) * t.rates[j];
    return gh;
  }
  size_t i = 0;
  while (i + 1 < last && year >= t.epochs[i + 1]) ++i;
  const double f = (year - t.epochs[i]) / (t.epochs[i + 1] - t.epochs[i]);
  std::vector<double> gh = t.columns[i];
  for (size_t j = 1; j < gh.size(); ++j) gh[j] += f * (t.columns[i + 1][j] - t.columns[i][j]);
  return gh;
}

fs::path GeomagData() { return TestSupport::SharedData() / "geomag"; }

class NavCalcMagVar : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    MagVar::Reset();
    fs::create_directories(DatFolder());
  }
  void TearDown() override {
    MagVar::Reset();
    TestEnv::TearDown();
  }
  fs::path DatFolder() const { return ProgramDir() / "dat"; }
  // The clock on 1 January of `year`: the model at that whole year.
  void SetYear(int year) { SetDate(QDate(year, 1, 1)); }
  void SetDate(const QDate& date) { Clock().Set(QDateTime(date, QTime(12, 0), Qt::UTC)); }
  // Copies the model files the build made (and the program ships).
  bool InstallShippedModels() {
#if defined(NAVCALC_MODEL_DIR)
    if (!fs::exists(fs::path(NAVCALC_MODEL_DIR) / "DGRF20.DAT")) return false;
    for (const auto& e : fs::directory_iterator(NAVCALC_MODEL_DIR))
      fs::copy_file(e.path(), DatFolder() / e.path().filename(), fs::copy_options::overwrite_existing);
    return true;
#else
    return false;
#endif
  }
  // A small model file: degree n, terms given in table order (g10, g11, h11, ...);
  // its header names the epoch of its two-digit name (1950 to 2049).
  void WriteModel(const std::string& name, int degree, const std::vector<double>& terms,
                  const std::string& title = "test model") {
    const int yy = std::stoi(name.substr(4, 2));
    std::ostringstream out;
    out << title << "\r\n" << degree << " 6371.2 " << (yy >= 50 ? 1900 : 2000) + yy << "\r\n";
    size_t k = 0;
    for (int n = 1; n <= degree; ++n)
      for (int m = 0; m <= n; ++m) {
        const double g = terms.at(k++);
        const double h = m > 0 ? terms.at(k++) : 0.0;
        out << n << "," << m << "," << g << "," << h << "\r\n";
      }
    std::ofstream(DatFolder() / name, std::ios::binary) << out.str();
  }
  // Sets the clock in `year` and asks for a variation: the model of that year
  // is then in the module state.
  bool LoadByClock(int year) {
    SetYear(year);
    float variation = 0;
    return MagVar::GetMagVar({3600, 3600}, variation);
  }
  static std::vector<double> Terms(int degree, double base) {
    std::vector<double> v;
    for (int j = 1; j <= degree * (degree + 2); ++j) v.push_back(base + j);
    return v;
  }
};

TEST_F(NavCalcMagVar, PlainSynthesisReproducesTheOfficialIgrfTestValues) {
  REQUIRE_SHARED_DATA();
  const IgrfTable table = ReadIgrfTable(GeomagData() / "igrf14coeffs.txt");
  ASSERT_EQ(table.epochs.size(), 26u);
  std::ifstream in(GeomagData() / "IGRF14_test_geocentric.txt");
  double worst = 0;
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    double year, r, colat, lon, x, y, z, total;
    if (!(f >> year >> r >> colat >> lon >> x >> y >> z >> total) || year > 2030) continue;
    // On the pole itself north and east depend on the meridian chosen.
    if (colat < 0.01) continue;
    const Field b = SynthesiseGeocentric(IgrfAt(table, year), table.degree, r, colat, lon);
    worst = std::max({worst, std::fabs(b.x - x), std::fabs(b.y - y), std::fabs(b.z - z)});
    ++rows;
  }
  EXPECT_GT(rows, 1500);
  EXPECT_LT(worst, 0.3) << "nT";  // the tolerance of the published tables
}

// Every build ships the model, made from the coefficient table in the tree:
// variation works without the shared reference data. Expected values: NOAA's
// WMM2025 report (2025.0, sea level), which IGRF-14 meets within 0.3 degrees.
TEST_F(NavCalcMagVar, ShippedModelWorksWithoutReferenceData) {
  ASSERT_TRUE(InstallShippedModels()) << "the build made no model files";
  SetYear(2025);
  const struct {
    double lat, lon, decl;
  } points[] = {{80, 0, 1.28}, {0, 120, -0.16}, {-80, -120, 68.78}};
  for (const auto& p : points) {
    float variation = 999;
    ASSERT_TRUE(MagVar::GetMagVar({p.lon * 3600, p.lat * 3600}, variation)) << p.lat;
    EXPECT_NEAR(variation, p.decl, 0.3) << p.lat << " " << p.lon;
  }
  EXPECT_EQ(Prompter().Records().size(), 0u);
}

// The published WMM2025 values at their own dates (2025.0 and 2027.5), from
// the clock (the live display) and from a date the caller gives. By mid-2027
// the declination at 80 N moves 0.26 degrees in half a year: the model of
// 1 January is not good enough.
TEST_F(NavCalcMagVar, AgreesWithTheWmm2025TestValuesAtTheirDates) {
  REQUIRE_SHARED_DATA();
  if (!InstallShippedModels()) GTEST_SKIP() << "model files not built";
  std::ifstream in(GeomagData() / "WMM2025_TEST_VALUES.txt");
  double worst = 0;
  int points = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    double date, height, lat, lon, x, y, z, h, total, incl, decl;
    if (line.empty() || line[0] == '#') continue;
    if (!(f >> date >> height >> lat >> lon >> x >> y >> z >> h >> total >> incl >> decl)) continue;
    if (height != 0.0 || h <= 5000.0) continue;
    if (lon > 180) lon -= 360;
    // 2027.5 is noon of 2 July 2027 (day 183.5 of 365).
    const QDate day = date == 2025.0 ? QDate(2025, 1, 1) : QDate(2027, 7, 2);
    ASSERT_NEAR(MagVar::DecimalYear(day), date, 0.002);
    SetDate(day);
    float live = 999, given = 999;
    ASSERT_TRUE(MagVar::GetMagVar({lon * 3600, lat * 3600}, live));
    SetYear(2001);  // the clock plays no part when the date is given
    ASSERT_TRUE(MagVar::GetMagVar({lon * 3600, lat * 3600}, day, given));
    std::printf("WMM2025 %.1f %6.1f %7.1f: D %7.2f, ours %8.3f\n", date, lat, lon, decl, live);
    EXPECT_FLOAT_EQ(live, given);
    worst = std::max(worst, std::fabs(live - decl));
    EXPECT_NEAR(live, decl, 0.1) << date << " " << lat << " " << lon;
    ++points;
  }
  EXPECT_EQ(points, 6);
  std::printf("largest difference from WMM2025: %.3f degrees\n", worst);
  EXPECT_EQ(Prompter().Records().size(), 0u);
}

// Geocentric radius and colatitude (km, degrees) to geodetic latitude and
// height on the module's ellipsoid (6378.160 / 6356.775 km).
void GeocentricToGeodetic(double radius, double colatDeg, double& latDeg, double& heightKm) {
  const double a = 6378.160, b = 6356.775, e2 = 1 - b * b / (a * a);
  const double rho = radius * std::sin(colatDeg * kDeg), z = radius * std::cos(colatDeg * kDeg);
  double lat = std::atan2(z, rho * (1 - e2)), h = 0;
  for (int i = 0; i < 20; ++i) {
    const double n = a / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
    h = rho / std::cos(lat) - n;
    lat = std::atan2(z, rho * (1 - e2 * n / (n + h)));
  }
  latDeg = lat / kDeg;
  heightKm = h;
}

// The official igrf14syn values at their own dates (fractions of a year),
// 1995 to the end of the model's validity in 2030; later dates are refused.
TEST_F(NavCalcMagVar, ModelOnTheDateAgreesWithTheIgrfTestValues) {
  REQUIRE_SHARED_DATA();
  if (!InstallShippedModels()) GTEST_SKIP() << "model files not built";
  std::ifstream in(GeomagData() / "IGRF14_test_geocentric.txt");
  double worst = 0;
  int rows = 0, refused = 0, before1996 = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    double year, r, colat, lon, x, y, z, total;
    if (!(f >> year >> r >> colat >> lon >> x >> y >> z >> total) || year < 1995) continue;
    if (year > 2030) {
      EXPECT_FALSE(MagVar::LoadFieldModel(year)) << year;
      ++refused;
      continue;
    }
    if (colat < 0.01) continue;  // north and east undefined on the pole
    ASSERT_TRUE(MagVar::LoadFieldModel(year)) << year;
    double lat = 0, height = 0;
    GeocentricToGeodetic(r, colat, lat, height);
    const MagVar::FieldComponents m = MagVar::CalcFieldComponents(lat, lon, height);
    // The published components turned into the geodetic frame.
    const double d = lat * kDeg - (90.0 - colat) * kDeg;
    const double north = x * std::cos(d) + z * std::sin(d);
    const double down = -x * std::sin(d) + z * std::cos(d);
    const double fm = std::sqrt(m.north * m.north + m.east * m.east + m.down * m.down);
    worst = std::max({worst, std::fabs(m.north / fm - north / total),
                      std::fabs(m.east / fm - y / total), std::fabs(m.down / fm - down / total)});
    ++rows;
    if (year < 1996) ++before1996;
  }
  std::printf("IGRF test values 1995-2030 (%d rows): worst difference of unit field %.2e\n", rows,
              worst);
  EXPECT_GT(rows, 400);
  EXPECT_GT(before1996, 0);
  EXPECT_GT(refused, 0);
  // The tables hold 0.1 nT in fields of 10,000 nT and more; the model files
  // hold 32-bit floats.
  EXPECT_LT(worst, 2e-6);
}

// The model covers 1995.0 to 2030.0 (the 2025 model and its rates for five
// years): the files' two-digit names do not repeat each century, and a date
// outside is refused with a message that names the years covered.
TEST_F(NavCalcMagVar, ModelYearsAreThoseTheFilesCover) {
  if (!InstallShippedModels()) GTEST_SKIP() << "model files not built";
  const GeoPosition where{-4 * 3600.0, 50 * 3600.0};
  struct Case {
    QDate date;
    bool covered;
  } cases[] = {
      {QDate(1995, 1, 1), true},   {QDate(1995, 8, 20), true},  {QDate(2000, 1, 1), true},
      {QDate(2029, 12, 31), true}, {QDate(2030, 1, 1), true},   {QDate(2030, 1, 2), false},
      {QDate(2100, 6, 1), false},  {QDate(1903, 6, 1), false},  {QDate(1994, 12, 31), false},
      {QDate(2105, 1, 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    MagVar::Reset();
    Prompter().Clear();
    float variation = 77.0f;
    EXPECT_EQ(MagVar::GetMagVar(where, c.date, variation), c.covered);
    if (c.covered) {
      EXPECT_NE(variation, 77.0f);
      EXPECT_TRUE(Prompter().Records().empty());
      continue;
    }
    EXPECT_EQ(variation, 77.0f);
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Last().title, "Magnetic Variation");
    const std::string& text = Prompter().Last().text;
    EXPECT_NE(text.find("1995.0 to 2030.0"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(c.date.year())), std::string::npos) << text;
  }
}

// The shipped files, read and scaled by the module, against the plain
// synthesis of the published table at the same year: the whole road from
// the coefficient table to the variation.
TEST_F(NavCalcMagVar, ShippedFilesMatchThePublishedTableAtEveryEpochAndAfter) {
  REQUIRE_SHARED_DATA();
  if (!InstallShippedModels()) GTEST_SKIP() << "model files not built";
  const IgrfTable table = ReadIgrfTable(GeomagData() / "igrf14coeffs.txt");
  std::mt19937 random(7);
  std::uniform_real_distribution<double> latD(-85, 85), lonD(-180, 180);
  double worst = 0;
  for (int year : {1996, 2000, 2003, 2010, 2017, 2025, 2026, 2029}) {
    SetYear(year);
    for (int i = 0; i < 40; ++i) {
      const double lat = latD(random), lon = lonD(random);
      float variation = 999;
      ASSERT_TRUE(MagVar::GetMagVar({lon * 3600, lat * 3600}, variation)) << year;
      const Field b = SynthesiseGeodetic(IgrfAt(table, year), table.degree,
                                         static_cast<float>(lat), static_cast<float>(lon), 0);
      const double expected = std::atan2(b.y, b.x) / kDeg;
      double diff = std::fabs(variation - expected);
      if (diff > 180) diff = 360 - diff;
      worst = std::max(worst, diff);
    }
  }
  std::printf("shipped files vs published table: worst %.2e degrees\n", worst);
  EXPECT_LT(worst, 1e-3);
}

// The module's scaled-coefficient recursion against the plain synthesis of
// the very model it loaded, on random points, poles and high latitudes
// included (where the variation leaves -90..90).
TEST_F(NavCalcMagVar, ScaledSynthesisAgreesWithPlainSynthesis) {
  REQUIRE_SHARED_DATA();
  if (!InstallShippedModels()) GTEST_SKIP() << "model files not built";
  SetYear(2024);
  ASSERT_TRUE(MagVar::LoadFieldModel(2024));
  const MagVar::State& s = MagVar::S();
  ASSERT_EQ(s.FieldModelDegree, 13);
  std::vector<double> gh(s.CombinedModel.begin(), s.CombinedModel.end());
  std::mt19937 random(11);
  std::uniform_real_distribution<double> latD(-90, 90), lonD(-180, 180), hD(0, 500);
  double worst = 0;
  int beyond90 = 0;
  for (int i = 0; i < 500; ++i) {
    const double lat = i < 20 ? (i % 2 ? 89.9 : -89.9) : latD(random);
    const double lon = lonD(random), height = i % 3 == 0 ? hD(random) : 0.0;
    const MagVar::FieldComponents m = MagVar::CalcFieldComponents(lat, lon, height);
    const Field b = SynthesiseGeodetic(gh, 13, lat, lon, height);
    const double fm = std::sqrt(m.north * m.north + m.east * m.east + m.down * m.down);
    const double fb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    worst = std::max({worst, std::fabs(m.north / fm - b.x / fb), std::fabs(m.east / fm - b.y / fb),
                      std::fabs(m.down / fm - b.z / fb)});
    if (std::fabs(std::atan2(b.y, b.x)) > kPi / 2) ++beyond90;
  }
  std::printf("scaled vs plain synthesis: worst difference of unit field %.2e\n", worst);
  EXPECT_LT(worst, 1e-6);
  EXPECT_GT(beyond90, 0);
}

// The variation is the angle of the horizontal field: due west is -90.
TEST_F(NavCalcMagVar, DueWestIsMinusNinety) {
  SetYear(2003);
  // h(1,1) alone: at the equator on the prime meridian the field points west.
  std::vector<double> west = {0, 0, 1000, 0, 0, 0, 0, 0};
  WriteModel("DGRF00.DAT", 2, west);
  WriteModel("DGRF05.DAT", 2, west);
  float variation = 0;
  ASSERT_TRUE(MagVar::GetMagVar({0, 0}, variation));
  EXPECT_NEAR(variation, -90.0, 1e-4);
  std::vector<double> east = {0, 0, -1000, 0, 0, 0, 0, 0};
  WriteModel("DGRF00.DAT", 2, east);
  WriteModel("DGRF05.DAT", 2, east);
  ASSERT_TRUE(MagVar::GetMagVar({0, 0}, variation));
  EXPECT_NEAR(variation, 90.0, 1e-4);
  // g(1,0) > 0 points the field south: 180 (or -180).
  std::vector<double> south = {1000, 0, 0, 0, 0, 0, 0, 0};
  WriteModel("DGRF00.DAT", 2, south);
  WriteModel("DGRF05.DAT", 2, south);
  ASSERT_TRUE(MagVar::GetMagVar({0, 3600}, variation));
  EXPECT_NEAR(std::fabs(variation), 180.0, 1e-4);
}

TEST_F(NavCalcMagVar, EpochAndFileChoice) {
  const auto a = Terms(2, 100), b = Terms(2, 200), rates = Terms(2, 0);
  const auto combined = [] {
    const auto& c = MagVar::S().CombinedModel;
    return std::vector<double>(c.begin() + 1, c.end());
  };
  // 2000: epoch 1995, t = 1: the 2000 model itself.
  WriteModel("DGRF95.DAT", 2, a);
  WriteModel("DGRF00.DAT", 2, b);
  ASSERT_TRUE(LoadByClock(2000));
  EXPECT_EQ(combined(), b);
  // 1998: 0.6 of the way.
  ASSERT_TRUE(LoadByClock(1998));
  for (size_t j = 0; j < a.size(); ++j) EXPECT_NEAR(combined()[j], a[j] + 0.6 * (b[j] - a[j]), 1e-4);
  // 2003 without DGRF05: the rates from 2000, t = 3.
  WriteModel("IGRF00.DAT", 2, rates);
  ASSERT_TRUE(LoadByClock(2003));
  for (size_t j = 0; j < a.size(); ++j) EXPECT_NEAR(combined()[j], b[j] + 3 * rates[j], 1e-4);
  // Once DGRF05 is there it wins over the rates (file names in any case).
  std::ofstream(DatFolder() / "dgrf05.dat") << "t\n2 6371.2 2005\n1 0 1 0\n1 1 2 3\n2 0 4 0\n2 1 5 6\n2 2 7 8\n";
  ASSERT_TRUE(LoadByClock(2005));
  EXPECT_EQ(combined(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  // A malformed next model counts as missing: the rates are used.
  std::ofstream(DatFolder() / "dgrf05.dat") << "t\n2 6371.2 2005\n1 0 1 0\n2 0 1 0\n";
  ASSERT_TRUE(LoadByClock(2003));
  EXPECT_NEAR(combined()[0], b[0] + 3 * rates[0], 1e-4);
}

TEST_F(NavCalcMagVar, DegreeMismatchFades) {
  const auto d3 = Terms(3, 100), d2 = Terms(2, 500);
  // 2004: t = 0.8 from a degree-3 model to a degree-2 one: the degree-3
  // terms keep 0.2 of their value.
  WriteModel("DGRF00.DAT", 3, d3);
  WriteModel("DGRF05.DAT", 2, d2);
  ASSERT_TRUE(LoadByClock(2004));
  auto c = MagVar::S().CombinedModel;
  EXPECT_EQ(MagVar::S().FieldModelDegree, 3);
  EXPECT_NEAR(c[1], d3[0] + 0.8 * (d2[0] - d3[0]), 1e-3);
  for (size_t j = 9; j <= 15; ++j) EXPECT_NEAR(c[j], 0.2 * d3[j - 1], 1e-3);
  // 1999: t = 0.8 from degree 2 to degree 3: the new terms fade in.
  WriteModel("DGRF95.DAT", 2, d2);
  WriteModel("DGRF00.DAT", 3, d3);
  ASSERT_TRUE(LoadByClock(1999));
  c = MagVar::S().CombinedModel;
  for (size_t j = 9; j <= 15; ++j) EXPECT_NEAR(c[j], 0.8 * d3[j - 1], 1e-3);
  // Rates of lower degree than the model: the extra terms stay as they are.
  fs::remove(DatFolder() / "DGRF05.DAT");
  WriteModel("IGRF00.DAT", 2, Terms(2, 0));
  ASSERT_TRUE(LoadByClock(2002));
  c = MagVar::S().CombinedModel;
  EXPECT_NEAR(c[1], d3[0] + 2 * 1, 1e-3);
  for (size_t j = 9; j <= 15; ++j) EXPECT_FLOAT_EQ(c[j], static_cast<float>(d3[j - 1]));
}

TEST_F(NavCalcMagVar, MissingModelIsToldOncePerSession) {
  SetYear(2003);
  WriteModel("DGRF00.DAT", 2, Terms(2, 100));
  // Rates that end early: 2003 lies in the years the files name, but they
  // cannot be read.
  std::ofstream(DatFolder() / "IGRF00.DAT") << "t\n2 6371.2 2000\n1 0 1 0\n";
  float variation = 12.5f;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(MagVar::GetMagVar({3600, 3600}, variation));
    EXPECT_EQ(variation, 12.5f);
  }
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().kind, "MsgBox");
  EXPECT_EQ(Prompter().Last().text, "Error reading coefficients file.");
  EXPECT_EQ(Prompter().Last().title, "Magnetic Variation");
  EXPECT_EQ(Prompter().Last().flags, 0);
  // Once the rates are installed the same session computes again.
  WriteModel("IGRF00.DAT", 2, Terms(2, 0));
  EXPECT_TRUE(MagVar::GetMagVar({3600, 3600}, variation));
  EXPECT_NE(variation, 12.5f);
  // A model edited on disk is read again (same size, new contents).
  const float before = variation;
  WriteModel("IGRF00.DAT", 2, Terms(2, 5));
  fs::last_write_time(DatFolder() / "IGRF00.DAT",
                      fs::last_write_time(DatFolder() / "IGRF00.DAT") + std::chrono::seconds(2));
  EXPECT_TRUE(MagVar::GetMagVar({3600, 3600}, variation));
  EXPECT_NE(variation, before);
}

TEST_F(NavCalcMagVar, ReadCoefficientFileResults) {
  int degree = 0;
  MagVar::CoefficientTable table;
  const auto file = [&](const std::string& text) {
    const fs::path p = DatFolder() / "X.DAT";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p;
  };
  EXPECT_EQ(MagVar::ReadCoefficientFile(DatFolder() / "none.DAT", degree, table), -1);
  const struct {
    const char* name;
    const char* text;
    int result;
  } cases[] = {
      {"term out of order", "t\n2 0 0\n1 0 1 0\n2 1 1 0\n", -2},
      {"bad number", "t\n2 0 0\n1 0 1 0\n1 1 x 0\n", -1},
      {"early end", "t\n2 0 0\n1 0 1 0\n1 1 2", -1},
      // A term's four numbers are read before its n and m are compared.
      {"early end in a term out of order", "t\n2 0 0\n1 0 1 0\n2 1", -1},
      {"bad number in a term out of order", "t\n2 0 0\n1 0 1 0\n2 1 x 0\n", -1},
      {"value beyond a 32-bit float", "t\n1 0 0\n1 0 1e39 0\n1 1 0 0\n", -1},
      {"degree beyond reason", "t\n100000 0 0\n1 0 1 0\n", -1},
      {"negative degree", "t\n-3 0 0\n", -1},
      {"empty file", "", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MagVar::ReadCoefficientFile(file(c.text), degree, table), c.result) << c.name;
  // Commas, blanks and line breaks all separate; the title may hold numbers;
  // anything after the last term is not read; h of m = 0 is dropped.
  ASSERT_EQ(MagVar::ReadCoefficientFile(file("1 2 3 title\r\n1,0,0\r\n1 0 -29350.5 99\n1,1 -1410.25,4545.5 trailing junk"),
                                        degree, table),
            0);
  EXPECT_EQ(degree, 1);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_FLOAT_EQ(table[1], -29350.5f);
  EXPECT_FLOAT_EQ(table[2], -1410.25f);
  EXPECT_FLOAT_EQ(table[3], 4545.5f);
}

TEST_F(NavCalcMagVar, ShippedFilesOfDegreeThirteenAreRead) {
  if (!InstallShippedModels()) GTEST_SKIP() << "model files not built";
  int degree = 0;
  MagVar::CoefficientTable table;
  for (const char* name : {"DGRF00.DAT", "DGRF25.DAT"}) {
    ASSERT_EQ(MagVar::ReadCoefficientFile(DatFolder() / name, degree, table), 0) << name;
    EXPECT_EQ(degree, 13);
    EXPECT_EQ(table.size(), 196u);
  }
  ASSERT_EQ(MagVar::ReadCoefficientFile(DatFolder() / "DGRF95.DAT", degree, table), 0);
  EXPECT_EQ(degree, 10);
  ASSERT_EQ(MagVar::ReadCoefficientFile(DatFolder() / "IGRF25.DAT", degree, table), 0);
  EXPECT_EQ(degree, 8);
  EXPECT_FLOAT_EQ(table[1], 12.6f);
  std::ifstream title(DatFolder() / "DGRF25.DAT");
  std::string line;
  std::getline(title, line);
  EXPECT_NE(line.find("IGRF-14"), std::string::npos) << line;
  EXPECT_EQ(MagVar::ModelFileName("DGRF", 2000), "DGRF00.DAT");
  EXPECT_EQ(MagVar::ModelFileName("IGRF", 1995), "IGRF95.DAT");
}

}  // namespace
