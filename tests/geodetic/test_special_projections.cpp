// The stereographic methods, the RSO rows, the 1927 state plane tables and
// the Norwegian and Danish grids against PROJ (proj, cs2cs), GeographicLib's
// GeoConvert and PROJ's own EPSG database and init files.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "common_test.h"
#include "geodetic/projection.h"

namespace {

constexpr double kToRad = M_PI / 180;
constexpr double kMetresPerDegree = 111320.0;

struct Pair {
  double x, y;
};

// Distance in metres between two geographical points given in degrees.
double GroundGap(const Pair& a, const Pair& b) {
  return kMetresPerDegree * std::hypot(std::remainder(a.x - b.x, 360.0) * std::cos(b.y * kToRad), a.y - b.y);
}

std::string Lines(const std::vector<Pair>& points) {
  std::ostringstream out;
  out.precision(17);
  for (const Pair& p : points) out << p.x << ' ' << p.y << '\n';
  return out.str();
}

std::vector<Pair> ParsePairs(const std::string& text) {
  std::vector<Pair> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    Pair p{};
    if (l >> p.x >> p.y) out.push_back(p);
  }
  return out;
}

// Random points in a box of degrees.
std::vector<Pair> Scatter(double west, double east, double south, double north, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> lon(west, east), lat(south, north);
  std::vector<Pair> points;
  for (int i = 0; i < count; ++i) points.push_back({lon(random), lat(random)});
  return points;
}

class SpecialProjectionTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_projection.emplace();
    m_projection->SetSpheroid(&m_spheroid);
  }
  void TearDown() override {
    m_projection.reset();
    CommonTest::TearDown();
  }
  // A peer's output for points, one pair a line.
  static std::vector<Pair> Peer(const QString& program, const QStringList& args, const std::vector<Pair>& points) {
    std::vector<Pair> out = ParsePairs(Run(program, args, Lines(points)));
    EXPECT_EQ(out.size(), points.size()) << program.toStdString() << " " << args.join(' ').toStdString();
    return out;
  }
  static QStringList Args(const std::string& definition) {
    return QString::fromStdString(definition).split(' ', Qt::SkipEmptyParts);
  }
  // PROJ's parameters of the spheroid attached now.
  std::string Ellipsoid() const {
    std::ostringstream out;
    out.precision(17);
    out << "+a=" << m_spheroid.GetSemiMajorAxis() << " +rf=" << m_spheroid.GetInverseFlattening();
    return out.str();
  }
  Pair Forward(const Pair& geographic, double* convergence = nullptr, double* scale = nullptr) {
    Pair grid{NAN, NAN};
    EXPECT_TRUE(m_projection->GeographicalsToGridSimple(geographic.y * kToRad, geographic.x * kToRad, &grid.x,
                                                        &grid.y, convergence, scale))
        << geographic.x << " " << geographic.y;
    return grid;
  }
  Pair Inverse(const Pair& grid, double* convergence = nullptr, double* scale = nullptr) {
    double phi = NAN, lambda = NAN;
    EXPECT_TRUE(m_projection->GridToGeographicals(grid.x, grid.y, phi, lambda, convergence, scale))
        << grid.x << " " << grid.y;
    return {lambda / kToRad, phi / kToRad};
  }
  // The largest differences (metres) of our forward and inverse from PROJ's
  // definition `definition` (grid in metres) on the points.
  Pair LargestDifferences(const std::string& definition, const std::vector<Pair>& points) {
    const std::vector<Pair> grid = Peer("proj", Args("-f %.6f " + definition), points);
    Pair worst{0, 0};
    for (size_t i = 0; i < grid.size(); ++i) {
      const Pair ours = Forward(points[i]);
      worst.x = std::max(worst.x, std::hypot(ours.x - grid[i].x, ours.y - grid[i].y));
      worst.y = std::max(worst.y, GroundGap(Inverse(grid[i]), points[i]));
    }
    return worst;
  }
  CSpheroid m_spheroid;
  std::optional<CProjection> m_projection;
};

// ---- Stereographic ------------------------------------------------------------

// The polar rows of the recorded cs2cs results, both ways, at the pole
// (pole constant) and with a latitude of true scale; UPS against GeoConvert.
TEST_F(SpecialProjectionTest, PolarStereographicAgreesWithCs2csAndGeoConvert) {
  REQUIRE_SHARED_DATA();
  struct Setup {
    double lat0, lon0, fe, fn, k0;
  };
  const std::map<std::string, Setup> setups = {
      {"ups_north", {90, 0, 2000000, 2000000, 0.994}},
      {"ups_south", {-90, 0, 2000000, 2000000, 0.994}},
      {"polar_stere_3031", {-71, 0, 0, 0, 1}},
      {"epsg_gn72_polar_stere_b_3032", {-71, 70, 6000000, 6000000, 1}},
  };
  std::map<std::string, std::vector<std::pair<Pair, Pair>>> rows;
  std::ifstream csv(TestSupport::SharedData() / "geodesy" / "cs2cs_points.csv");
  std::string line;
  while (std::getline(csv, line)) {
    std::istringstream in(line);
    std::string name, field;
    std::getline(in, name, ',');
    if (!setups.count(name)) continue;
    double v[6];
    for (double& d : v) {
      std::getline(in, field, ',');
      d = std::stod(field);
    }
    rows[name].push_back({{v[0], v[1]}, {v[3], v[4]}});
  }
  ASSERT_EQ(rows.size(), setups.size());
  m_spheroid.SetSpheroid(0);
  for (const auto& [name, s] : setups) {
    m_projection->SetType(PROJ_STEREOGRAPHIC, 2);
    m_projection->SetParameters(s.lat0, s.lon0, s.fe, s.fn, s.k0);
    for (const auto& [geographic, grid] : rows[name]) {
      const Pair ours = Forward(geographic);
      EXPECT_NEAR(ours.x, grid.x, 0.001) << name << " " << geographic.x << " " << geographic.y;
      EXPECT_NEAR(ours.y, grid.y, 0.001) << name << " " << geographic.x << " " << geographic.y;
      const Pair back = Inverse(grid);
      // At the pole every longitude is the point.
      const double gap = std::fabs(geographic.y) == 90 ? std::fabs(back.y - geographic.y) * kMetresPerDegree
                                                        : GroundGap(back, geographic);
      EXPECT_LT(gap, 0.001) << name << " " << geographic.x << " " << geographic.y;
    }
  }
  // UPS against GeographicLib: north and south, near the pole and at 80 degrees.
  const std::vector<Pair> points = {{0, 85}, {-135, 84}, {44, 84.5}, {179, 88}, {120, -88}, {-90, -82}, {10, -80.2}};
  std::ostringstream in;
  for (const Pair& p : points) in << p.y << ' ' << p.x << '\n';
  std::istringstream out(Run("GeoConvert", {"-u", "-p", "4"}, in.str()));
  for (const Pair& p : points) {
    std::string zone;
    Pair peer{};
    ASSERT_TRUE(out >> zone >> peer.x >> peer.y);
    m_projection->SetType(PROJ_STEREOGRAPHIC, 2);
    m_projection->SetParameters(p.y > 0 ? 90 : -90, 0, 2000000, 2000000, 0.994);
    const Pair ours = Forward(p);
    EXPECT_NEAR(ours.x, peer.x, 0.001) << p.x << " " << p.y;
    EXPECT_NEAR(ours.y, peer.y, 0.001) << p.x << " " << p.y;
    EXPECT_LT(GroundGap(Inverse(peer), p), 0.001) << p.x << " " << p.y;
  }
}

// Oblique ("Levant" rows) and equatorial (an origin latitude of 0 switches
// to method 1) against PROJ's stere, Snyder's conformal-sphere form, over
// 300 km both ways; scale and convergence against proj -V.
TEST_F(SpecialProjectionTest, ObliqueAndEquatorialStereographicAgreeWithProjStere) {
  for (int row : {0, 1, -1}) {
    ASSERT_EQ(m_projection->SetProjection(std::max(row, 0), PROJ_STEREOGRAPHIC, 0), 1);
    if (row < 0) {
      m_projection->SetOriginLatitude(0);
      EXPECT_EQ(m_projection->GetMethod(), 1);
    } else {
      EXPECT_EQ(m_projection->GetMethod(), 0);
    }
    const double lat0 = m_projection->GetOriginLatitude() / kDegToRad, lon0 = m_projection->GetOriginLongitude() / kDegToRad;
    std::ostringstream definition;
    definition.precision(17);
    definition << "+proj=stere +lat_0=" << lat0 << " +lon_0=" << lon0 << " +k=" << m_projection->GetScaleFactor()
               << " +x_0=" << m_projection->GetFalseEasting() << " +y_0=" << m_projection->GetFalseNorthing() << " "
               << Ellipsoid();
    // 300 km around the origin.
    const double dLat = 2.7, dLon = 2.7 / std::cos(lat0 * kToRad);
    const std::vector<Pair> points = Scatter(lon0 - dLon, lon0 + dLon, lat0 - dLat, lat0 + dLat, 40, 7 + row);
    const Pair worst = LargestDifferences(definition.str(), points);
    EXPECT_LT(worst.x, 0.001) << row;
    EXPECT_LT(worst.y, 0.001) << row;
    // The false origin inverts to the origin.
    const Pair origin = Inverse({m_projection->GetFalseEasting(), m_projection->GetFalseNorthing()});
    EXPECT_NEAR(origin.x, lon0, 1e-12) << row;
    EXPECT_NEAR(origin.y, lat0, 1e-12) << row;
    for (const Pair& p : {points[0], points[1]}) {
      const std::string out = Run("proj", Args("-V " + definition.str()), Lines({p}));
      const size_t convergenceAt = out.find("Convergence"), scaleAt = out.find("Parallel scale (k) :");
      ASSERT_NE(scaleAt, std::string::npos) << out;
      double convergence = 0, scale = 0;
      Forward(p, &convergence, &scale);
      EXPECT_NEAR(scale, std::stod(out.substr(scaleAt + 20)), 1e-8) << row;
      EXPECT_NEAR(convergence / kToRad, std::stod(out.substr(out.find('[', convergenceAt) + 1)), 1e-6) << row;
      double backConvergence = 0, backScale = 0;
      Inverse(Forward(p), &backConvergence, &backScale);
      EXPECT_NEAR(backConvergence, convergence, 1e-9) << row;
      EXPECT_NEAR(backScale, scale, 1e-9) << row;
    }
  }
}

// Oblique and equatorial over a wide area: random points out to 12 degrees
// from the origin agree with PROJ's stere both ways, and points out to 60
// degrees come back from the inverse within a micrometre, with the forward's
// convergence and scale.
TEST_F(SpecialProjectionTest, ObliqueAndEquatorialStereographicWideAreaAndRoundTrip) {
  std::mt19937 random(1951);
  for (int row : {0, 1, -1}) {
    SCOPED_TRACE(row);
    ASSERT_EQ(m_projection->SetProjection(std::max(row, 0), PROJ_STEREOGRAPHIC, 0), 1);
    if (row < 0) m_projection->SetOriginLatitude(0);
    const double lat0 = m_projection->GetOriginLatitude() / kDegToRad, lon0 = m_projection->GetOriginLongitude() / kDegToRad;
    std::ostringstream definition;
    definition.precision(17);
    definition << "+proj=stere +lat_0=" << lat0 << " +lon_0=" << lon0 << " +k=" << m_projection->GetScaleFactor()
               << " +x_0=" << m_projection->GetFalseEasting() << " +y_0=" << m_projection->GetFalseNorthing() << " "
               << Ellipsoid();
    const Pair worst = LargestDifferences(definition.str(), Scatter(lon0 - 12, lon0 + 12, lat0 - 12, lat0 + 12, 200, 11 + row));
    EXPECT_LT(worst.x, 0.001);
    EXPECT_LT(worst.y, 0.001);
    std::uniform_real_distribution<double> lat(std::max(-89.99, lat0 - 60), std::min(89.99, lat0 + 60)),
        lon(lon0 - 60, lon0 + 60);
    for (int i = 0; i < 2000; ++i) {
      const Pair p{lon(random), lat(random)};
      double convergence = 0, scale = 0, backConvergence = 0, backScale = 0;
      const Pair back = Inverse(Forward(p, &convergence, &scale), &backConvergence, &backScale);
      EXPECT_LT(GroundGap(back, p), 1e-6) << p.x << " " << p.y;
      EXPECT_NEAR(backConvergence, convergence, 1e-9) << p.x << " " << p.y;
      EXPECT_NEAR(backScale, scale, 1e-9) << p.x << " " << p.y;
    }
  }
}

// The RD polynomial: the origin, points over the Netherlands against PROJ's
// sterea with EPSG:28992's parameters, the inverse back to the point.
TEST_F(SpecialProjectionTest, DutchRdPolynomialAgreesWithProjSterea) {
  ASSERT_EQ(m_projection->SetProjection(2, PROJ_STEREOGRAPHIC, 0), 1);
  EXPECT_EQ(m_projection->GetMethod(), 3);
  const Pair origin = Forward({5.3876388888888895, 52.15616055555555});
  EXPECT_NEAR(origin.x, 155000, 1e-6);
  EXPECT_NEAR(origin.y, 463000, 1e-6);
  const std::string definition =
      "+proj=sterea +lat_0=52.1561605555556 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=bessel";
  const std::vector<Pair> points = Scatter(3.4, 7.2, 50.75, 53.5, 60, 28992);
  const std::vector<Pair> grid = Peer("proj", Args("-f %.6f " + definition), points);
  for (size_t i = 0; i < grid.size(); ++i) {
    const Pair ours = Forward(points[i]);
    EXPECT_NEAR(ours.x, grid[i].x, 0.01) << points[i].x << " " << points[i].y;
    EXPECT_NEAR(ours.y, grid[i].y, 0.01) << points[i].x << " " << points[i].y;
    const Pair back = Inverse(ours);
    EXPECT_NEAR(back.x, points[i].x, 1e-8);
    EXPECT_NEAR(back.y, points[i].y, 1e-8);
  }
  // Convergence and scale of the polynomial match the projection it stands for.
  const std::string out = Run("proj", Args("-V " + definition), "6.5 53.2\n");
  double convergence = 0, scale = 0;
  Forward({6.5, 53.2}, &convergence, &scale);
  EXPECT_NEAR(scale, std::stod(out.substr(out.find("Parallel scale (k) :") + 20)), 1e-6);
  EXPECT_NEAR(convergence / kToRad, std::stod(out.substr(out.find('[', out.find("Convergence")) + 1)), 1e-5);
}

// A latitude iteration that does not converge is a failure, not latitude 0:
// on a spheroid flattened almost to a disc the iterations crawl.
TEST_F(SpecialProjectionTest, StereographicInverseWithoutConvergenceFails) {
  m_spheroid.SetAxisAndFlattening(6378137, 1.0001);
  for (int method : {0, 1}) {
    m_projection->SetType(PROJ_STEREOGRAPHIC, method);
    m_projection->SetParameters(30, 0, 0, 0, 1);
    double phi = 7, lambda = 7, convergence = 7, scale = 7;
    EXPECT_FALSE(m_projection->GridToGeographicals(3e5, 4e5, phi, lambda, &convergence, &scale)) << method;
    EXPECT_EQ(phi, 7.0);
    EXPECT_EQ(lambda, 7.0);
    EXPECT_EQ(scale, 7.0);
  }
}

// ---- RSO ---------------------------------------------------------------------

// "R.S.O." "Borneo" and "Malaysia" against PROJ's omerc without the u offset
// built from EPSG:29873's and EPSG:3168's azimuth and rectified angle on the
// row's spheroid, over their areas of use; convergence at the origins.
TEST_F(SpecialProjectionTest, RsoRowsAgreeWithProjOmerc) {
  struct Case {
    int index;
    const char* omerc;
    double west, east, south, north;  // EPSG area of use
    double convergence;               // rad, at the origin
  } cases[] = {
      {0, "+proj=omerc +no_uoff +lat_0=4 +lonc=115 +alpha=53.3158204722222 +gamma=53.1301023611111 +k=0.99984 +x_0=0 +y_0=0",
       109.31, 119.61, 0.85, 7.67, 0.00324},
      {1, "+proj=omerc +no_uoff +lat_0=4 +lonc=102.25 +alpha=323.0257905 +gamma=323.130102361111 +k=0.99984 "
          "+x_0=804671.2997750349 +y_0=0",
       99.59, 104.6, 1.13, 6.72, -0.00182},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(m_projection->SetProjection(c.index, PROJ_RSO, 0), 1);
    const std::string definition = std::string(c.omerc) + " " + Ellipsoid();
    const Pair worst = LargestDifferences(definition, Scatter(c.west, c.east, c.south, c.north, 40, c.index));
    EXPECT_LT(worst.x, 0.001) << c.index;
    EXPECT_LT(worst.y, 0.001) << c.index;
    const Pair originPoint{m_projection->GetOriginLongitude() / kDegToRad, m_projection->GetOriginLatitude() / kDegToRad};
    const std::vector<Pair> origin = Peer("proj", Args("-f %.6f " + definition), {originPoint});
    ASSERT_EQ(origin.size(), 1u);
    EXPECT_NEAR(m_projection->GetFalseEasting(), origin[0].x, 0.001) << c.index;
    EXPECT_NEAR(m_projection->GetFalseNorthing(), origin[0].y, 0.001) << c.index;
    const std::string out = Run("proj", Args("-V " + definition), Lines({originPoint}));
    const double peer = std::stod(out.substr(out.find('[', out.find("Convergence")) + 1)) * kToRad;
    double convergence = 0;
    Forward(originPoint, &convergence);
    EXPECT_NEAR(convergence, peer, 1e-7) << c.index;
    EXPECT_NEAR(convergence, c.convergence, 0.00001) << c.index;
  }
}

// ---- The 1927 state plane tables ------------------------------------------------

// Degrees from PROJ's init-file notation ("53d50", "-176", "36d14'30").
double InitAngle(const std::string& text) {
  double value = 0, unit = 1;
  const bool negative = !text.empty() && text[0] == '-';
  std::string number;
  for (char ch : text.substr(negative ? 1 : 0) + "d") {
    if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.') {
      number += ch;
    } else if (!number.empty()) {
      value += std::stod(number) * unit;
      unit /= 60;
      number.clear();
    }
  }
  return negative ? -value : value;
}

// Every table row of the state plane type against PROJ's definition of its
// zone in the nad27 init file, both ways: Transverse Mercator table rows over
// the zone's whole EPSG area of use (Michigan (West)'s reaches 5.3 degrees
// east of its central meridian), Lambert table rows over its longitudes and to
// half a degree beyond their standard parallels; "Alaska (Zone 10)" at
// negative longitudes only. Prints the largest difference of every row.
TEST_F(SpecialProjectionTest, StatePlaneTablesAgreeWithProjInitNad27) {
  m_spheroid.SetSpheroid(9);
  // Standard parallels from the init file.
  std::map<int, std::pair<double, double>> parallels;
  {
    std::ifstream init("/usr/share/proj/nad27");
    ASSERT_TRUE(init.good());
    std::string word;
    int code = 0;
    while (init >> word) {
      if (word.size() > 2 && word[0] == '<' && word.back() == '>') code = std::atoi(word.c_str() + 1);
      if (word.rfind("lat_1=", 0) == 0) parallels[code].first = InitAngle(word.substr(6));
      if (word.rfind("lat_2=", 0) == 0) parallels[code].second = InitAngle(word.substr(6));
    }
  }
  // Areas of use of the 1927 state plane zones, by zone code (EPSG's
  // conversion code is 10000 + the zone code; Hawaii's zones are on the Old
  // Hawaiian datum, Michigan's Lambert zones have codes of their own).
  std::map<int, std::vector<double>> areas;
  {
    const std::string query =
        "SELECT CASE p.code WHEN 6966 THEN 2111 WHEN 6201 THEN 2112 WHEN 6202 THEN 2113 "
        "ELSE p.conversion_code - 10000 END, e.west_lon, e.east_lon, e.south_lat, e.north_lat FROM projected_crs p "
        "JOIN usage u ON u.object_table_name = 'projected_crs' AND u.object_auth_name = p.auth_name AND "
        "u.object_code = p.code JOIN extent e ON e.auth_name = u.extent_auth_name AND e.code = u.extent_code "
        "WHERE p.conversion_auth_name = 'EPSG' AND (p.conversion_code BETWEEN 10100 AND 15999 OR "
        "p.code IN (6966, 6201, 6202)) AND "
        "1 ORDER BY p.deprecated DESC, p.code DESC;";
    std::istringstream out(Run("sqlite3", {"-separator", " ", "/usr/share/proj/proj.db", QString::fromStdString(query)}));
    int code = 0;
    std::vector<double> box(4);
    while (out >> code >> box[0] >> box[1] >> box[2] >> box[3]) areas[code] = box;
    // EPSG numbers California VII 408.
    areas[407] = areas[408];
  }
  struct Row {
    int index, code;
    std::string name;
    std::vector<Pair> points;
  };
  std::vector<Row> rows;
  for (int index = 0; m_projection->SetProjection(index, PROJ_STATE_PLANE, 0); ++index) {
    const int method = m_projection->GetMethod();
    if (method != 1 && method != 2) continue;
    const int code = std::atoi(m_projection->GetCountry().c_str() + 5);
    ASSERT_TRUE(areas.count(code)) << m_projection->GetName();
    std::vector<double> box = areas[code];
    if (box[0] > box[1]) box[0] = -180;  // across the 180th meridian: the western part
    if (method == 1) {
      ASSERT_TRUE(parallels.count(code)) << code;
      box[2] = std::min(parallels[code].first, parallels[code].second) - 0.5;
      box[3] = std::max(parallels[code].first, parallels[code].second) + 0.5;
    }
    std::vector<Pair> points;
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 4; ++j)
        points.push_back({box[0] + (box[1] - box[0]) * i / 4, box[2] + (box[3] - box[2]) * j / 4});
    rows.push_back({index, code, m_projection->GetName(), points});
  }
  EXPECT_EQ(rows.size(), 121u);
  // PROJ forward for every row, eight programs at a time.
  std::vector<std::vector<Pair>> grids(rows.size());
  for (size_t first = 0; first < rows.size(); first += 8) {
    std::vector<std::unique_ptr<QProcess>> running;
    for (size_t r = first; r < std::min(rows.size(), first + 8); ++r) {
      auto p = std::make_unique<QProcess>();
      p->start("proj", {"-f", "%.6f", "+init=nad27:" + QString::number(rows[r].code)});
      const std::string input = Lines(rows[r].points);
      p->write(input.data(), static_cast<qint64>(input.size()));
      p->closeWriteChannel();
      running.push_back(std::move(p));
    }
    for (size_t k = 0; k < running.size(); ++k) {
      ASSERT_TRUE(running[k]->waitForFinished(20000));
      grids[first + k] = ParsePairs(running[k]->readAllStandardOutput().toStdString());
      ASSERT_EQ(grids[first + k].size(), rows[first + k].points.size()) << rows[first + k].code;
    }
  }
  double worstOfAll = 0;
  std::ostringstream report;
  report.precision(4);
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(m_projection->SetProjection(rows[r].index, PROJ_STATE_PLANE, 0), 1);
    double worst = 0;
    for (size_t i = 0; i < rows[r].points.size(); ++i) {
      const Pair ours = Forward(rows[r].points[i]);
      const double forward = std::hypot(ours.x - grids[r][i].x, ours.y - grids[r][i].y);
      const double inverse = GroundGap(Inverse(grids[r][i]), rows[r].points[i]);
      worst = std::max({worst, forward, inverse});
    }
    EXPECT_LT(worst, 0.02) << rows[r].name << " " << rows[r].code;
    worstOfAll = std::max(worstOfAll, worst);
    report << rows[r].name << " (" << rows[r].code << "): " << std::fixed << worst * 1000 << " mm\n";
  }
  std::cout << "largest difference from PROJ by row:\n" << report.str() << "all rows: " << worstOfAll << " m\n";
}

// The oblique zone, "Alaska (Zone 1)", against PROJ's init file.
TEST_F(SpecialProjectionTest, AlaskaZoneOneAgreesWithProjInitNad27) {
  m_spheroid.SetSpheroid(9);
  ASSERT_EQ(m_projection->SetProjection(2, PROJ_STATE_PLANE, 0), 1);
  ASSERT_EQ(m_projection->GetMethod(), 3);
  const Pair worst = LargestDifferences("+init=nad27:5001", Scatter(-141, -129.9, 54.6, 60.4, 40, 5001));
  EXPECT_LT(worst.x, 0.001);
  EXPECT_LT(worst.y, 0.001);
  std::cout << "Alaska (Zone 1): " << worst.x * 1000 << " mm forward, " << worst.y * 1000 << " mm inverse\n";
}

// "Alaska (Zone 1)" "NAD 83" (the RSO row on GRS80) against EPSG:26931
// through cs2cs from NAD83 geographicals, both ways, over the zone; its
// convergence at the origin is 0, the central line's azimuth being rectified
// on GRS80 itself.
TEST_F(SpecialProjectionTest, AlaskaZoneOneNad83AgreesWithEpsg26931) {
  ASSERT_EQ(m_projection->SetProjection(3, PROJ_RSO, 0), 1);
  ASSERT_EQ(m_projection->GetCountry(), "NAD 83");
  ASSERT_EQ(m_spheroid.GetName(), "GRS80");
  const std::vector<Pair> points = Scatter(-141, -129.9, 54.6, 60.4, 60, 26931);
  std::vector<Pair> latLon;
  for (const Pair& p : points) latLon.push_back({p.y, p.x});
  const std::vector<Pair> grid = Peer("cs2cs", {"-f", "%.6f", "EPSG:4269", "EPSG:26931"}, latLon);
  ASSERT_EQ(grid.size(), points.size());
  double worstForward = 0, worstInverse = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Pair ours = Forward(points[i]);
    worstForward = std::max(worstForward, std::hypot(ours.x - grid[i].x, ours.y - grid[i].y));
    worstInverse = std::max(worstInverse, GroundGap(Inverse(grid[i]), points[i]));
  }
  EXPECT_LT(worstForward, 0.001);
  EXPECT_LT(worstInverse, 0.001);
  // echo "57 -133.666666666667" | cs2cs -f %.3f EPSG:4269 EPSG:26931
  double convergence = 1;
  const Pair origin = Forward({-133 - 40 / 60.0, 57}, &convergence);
  EXPECT_NEAR(origin.x, 818676.734, 0.001);
  EXPECT_NEAR(origin.y, 575097.689, 0.001);
  EXPECT_NEAR(convergence, 0, 1e-10);
  std::cout << "Alaska (Zone 1) NAD 83: " << worstForward * 1000 << " mm forward, " << worstInverse * 1000
            << " mm inverse\n";
}

// ---- Norwegian and Danish grids ---------------------------------------------------

// NGO axis I (300000, 0) is UTM 32 339126.00, 6732505.33 and back within the
// tables' 0.01 m; the same point within 5 m of PROJ's NGO 1948 to ED50 (PROJ
// goes through a datum shift); convergence against PROJ's NGO axis I.
TEST_F(SpecialProjectionTest, NorwegianGridConvertsThroughUtmZone32) {
  ASSERT_EQ(m_projection->SetNorwegian(0, 32), 1);
  double convergence = 0, scale = 0;
  const Pair geographic = Inverse({300000, 0});
  CProjection utm;
  utm.SetSpheroid(&m_spheroid);
  ASSERT_EQ(utm.SetUTM(32, 0), 1);
  Pair utmPoint{};
  ASSERT_TRUE(utm.GeographicalsToGridSimple(geographic.y * kToRad, geographic.x * kToRad, &utmPoint.x, &utmPoint.y,
                                            nullptr, nullptr));
  EXPECT_NEAR(utmPoint.x, 339126.00, 0.01);
  EXPECT_NEAR(utmPoint.y, 6732505.33, 0.01);
  const std::vector<Pair> peer = Peer("cs2cs", {"-f", "%.4f", "EPSG:27391", "EPSG:23032"}, {{300000, 0}});
  ASSERT_EQ(peer.size(), 1u);
  EXPECT_LT(std::hypot(peer[0].x - utmPoint.x, peer[0].y - utmPoint.y), 5.0);
  // Back to the NGO point: every co-ordinate within the 0.01 m of the tables.
  const Pair ngo = Forward(geographic);
  EXPECT_NEAR(ngo.x, 300000, 0.01);
  EXPECT_NEAR(ngo.y, 0, 0.01);
  // NGO axis I is a Transverse Mercator on the Oslo meridian less 4 2/3
  // degrees: its convergence and scale 30 km east of that meridian, as far
  // as the datums' small turn between them allows.
  const Pair east = Inverse({300000, 30000}, &convergence, &scale);
  const std::string out = Run("proj", Args("-V +proj=tmerc +lat_0=58 +lon_0=6.05625 +k=1 +ellps=intl"), Lines({east}));
  EXPECT_NEAR(convergence / kToRad, std::stod(out.substr(out.find('[', out.find("Convergence")) + 1)), 2e-3);
  EXPECT_NEAR(scale, std::stod(out.substr(out.find("Parallel scale (k) :") + 20)), 2e-5);
  double forwardConvergence = 0, forwardScale = 0;
  Forward(east, &forwardConvergence, &forwardScale);
  EXPECT_NEAR(forwardConvergence, convergence, 1e-7);
  EXPECT_NEAR(forwardScale, scale, 1e-7);
}

// The forward conversion chooses the axis of the point's region, records it
// and names it; a later inverse uses it. An axis outside the tables is
// refused by the catalogue.
TEST_F(SpecialProjectionTest, NorwegianForwardChoosesAndNamesItsAxis) {
  struct Case {
    int zone;
    double lon, lat;
    int axis;  // the stored axis the point's region uses, or -1 to keep the row's
  } cases[] = {{32, 6.3, 59.0, 0}, {32, 8.5, 61.0, 1}, {32, 10.5, 60.0, 2}, {32, 11.5, 64.5, -1}, {33, 15.5, 68.0, -1}};
  for (const Case& c : cases) {
    ASSERT_EQ(m_projection->SetNorwegian(4, c.zone), 1);
    const Pair grid = Forward({c.lon, c.lat});
    const int axis = c.axis < 0 ? 4 : c.axis;
    EXPECT_EQ(m_projection->GetTableInt(0), axis) << c.lon;
    EXPECT_EQ(m_projection->GetCountry(), CProjection::MethodNameOf(PROJ_NORWEGIAN, axis)) << c.lon;
    const Pair back = Inverse(grid);
    EXPECT_LT(GroundGap(back, {c.lon, c.lat}), 0.02) << c.lon << " " << c.lat;
  }
  // Methods beyond the eight axes become axis I; zones beyond 31-35 zone 32.
  ASSERT_EQ(m_projection->SetProjection(1, PROJ_NORWEGIAN, 9), 1);
  EXPECT_EQ(m_projection->GetTableInt(0), 0);
  EXPECT_EQ(m_projection->GetMethod(), 0);
  ASSERT_EQ(m_projection->SetNorwegian(-1, 40), 1);
  EXPECT_EQ(m_projection->GetTableInt(0), 0);
  EXPECT_EQ(m_projection->GetTableInt(1), 32);
}

// System 34 through UTM zone 32: the constant terms of both parts, the point
// 10 km east in Jylland, round trips within a millimetre; Seelland's eastern
// shore stays well inside the Transverse Mercator's reach.
TEST_F(SpecialProjectionTest, DanishSystem34ConvertsThroughUtmZone32) {
  CProjection utm;
  utm.SetSpheroid(&m_spheroid);
  struct Case {
    int part;
    Pair utm, system34;
  } cases[] = {{0, {530000, 6231000}, {-265381.72775, 199371.14647}},
               {0, {540000, 6231000}, {-255380.397, 199171.193}},
               {1, {678000, 6131000}, {-119353.22229, 96432.190004}}};
  for (const Case& c : cases) {
    ASSERT_EQ(m_projection->SetProjection(c.part, PROJ_DANISH, 0), 1);
    ASSERT_EQ(utm.SetUTM(32, 0), 1);
    double phi = 0, lambda = 0;
    ASSERT_TRUE(utm.GridToGeographicals(c.utm.x, c.utm.y, phi, lambda));
    const Pair grid = Forward({lambda / kToRad, phi / kToRad});
    EXPECT_NEAR(grid.x, c.system34.x, 0.001) << c.part;
    EXPECT_NEAR(grid.y, c.system34.y, 0.001) << c.part;
    const Pair back = Inverse(grid);
    EXPECT_LT(GroundGap(back, {lambda / kToRad, phi / kToRad}), 0.001) << c.part;
  }
  ASSERT_EQ(m_projection->SetProjection(1, PROJ_DANISH, 0), 1);
  double convergence = 0, scale = 0;
  const Pair east = Forward({12.7, 55.6}, &convergence, &scale);
  EXPECT_LT(GroundGap(Inverse(east), {12.7, 55.6}), 0.001);
  // The grid is turned about a degree from UTM's and nearly true to scale.
  EXPECT_NEAR(scale, 1.0, 1e-3);
  EXPECT_LT(std::fabs(convergence), 4 * kToRad);
}

}  // namespace
