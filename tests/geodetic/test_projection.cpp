#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "common/data_folders.h"
#include "common/settings.h"
#include "common_test.h"
#include "geodetic/coords.h"
#include "geodetic/projection.h"
#include "platform/fs.h"

namespace {
namespace fs = std::filesystem;

constexpr double kToRad = M_PI / 180;

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// "Harbour Grid" / "St. Mary" on Airy 1830, Transverse Mercator, origin 50N 4W
// (by the library's degree factor), false origin 250000, -50000, scale 0.9999.
const char* const kProjectionFile =
    "486172626F757220477269640A53742E204D6172790A4169727920313833300A0A02000000000000002415A15DDEECEB3FE49C52A246DFB1"
    "BF0000000080840E4100000000006AE8C01EA7E8482EFFEF3F00000000000000000000000000000000";

class ProjectionTest : public CommonTest {
 protected:
  // Made after the temporary home exists: a projection finds its folder when it is made.
  void SetUp() override {
    CommonTest::SetUp();
    m_made.emplace();
    m_made->SetSpheroid(&m_spheroid);
  }
  void TearDown() override {
    m_made.reset();
    CommonTest::TearDown();
  }
  fs::path Global() const { return fs::path(GetGlobalDataPath()); }
  static QString Geoconv() { return QCoreApplication::applicationDirPath() + "/geoconv"; }
  CSpheroid m_spheroid;
  std::optional<CProjection> m_made;
};

// Every PROJ row that is a projection on one datum, through geoconv, both ways.
TEST_F(ProjectionTest, GeoconvReproducesCs2cs) {
  REQUIRE_SHARED_DATA();
  struct Setup {
    QStringList args;
    double centralLongitude;  // for the series: the zone's central meridian, else NAN
    double unit;              // metres per output unit
  };
  const std::map<std::string, Setup> setups = {
      {"utm30n", {{"--type", "1", "--index", "30"}, -3, 1}},
      {"utm31n", {{"--type", "1", "--index", "31"}, 3, 1}},
      {"utm33s", {{"--type", "1", "--index", "33", "--method", "1"}, 15, 1}},
      {"bng_projection_only", {{"--type", "2", "--index", "0"}, -2, 1}},
      {"lcc2sp_lambert93",
       {{"--type", "7", "--index", "6", "--spheroid", "1", "--set", "sp1=44,sp2=49,lat0=46.5,lon0=3,fe=700000,fn=6600000"},
        NAN, 1}},
      {"lcc2sp_epsg_texas",
       {{"--type", "7", "--index", "6", "--spheroid", "9", "--set",
         "sp1=28.3833333333333,sp2=30.2833333333333,lat0=27.8333333333333,lon0=-99,fe=609601.219202438,fn=0",
         "--unit", "0.3048006096012192"},
        NAN, 0.3048006096012192}},
      {"mercator_3395", {{"--type", "6", "--index", "0"}, NAN, 1}},
      {"mercator_lat_ts_45", {{"--type", "6", "--index", "0", "--set", "lat0=45"}, NAN, 1}},
      {"web_mercator_3857", {{"--type", "6", "--index", "0", "--ellipsoid", "6378137,0"}, NAN, 1}},
      {"epsg_gn72_mercator_b_3388", {{"--type", "6", "--index", "0", "--spheroid", "24", "--set", "lat0=42,lon0=51"}, NAN, 1}},
      {"cassini_soldner_berlin",
       {{"--type", "8", "--index", "0", "--spheroid", "5", "--set",
         "lat0=52.4186482777778,lon0=13.6272036666667,fe=40000,fn=10000"},
        NAN, 1}},
      {"cassini_generic_wgs84",
       {{"--type", "8", "--index", "0", "--spheroid", "0", "--set", "lat0=45,lon0=0,fe=0,fn=0"}, NAN, 1}},
      {"epsg_gn72_cassini_30200",
       {{"--type", "8", "--index", "0", "--ellipsoid", "6378293.645208759,294.2606763692654", "--set",
         "lat0=10.4416666666667,lon0=-61.3333333333333,fe=86501.46392052,fn=65379.0134283", "--unit",
         "0.201166195164"},
        NAN, 0.201166195164}},
  };
  struct Row {
    double lon, lat, x, y;
  };
  std::map<std::string, std::vector<Row>> rows;
  std::ifstream csv(TestSupport::SharedData() / "geodesy" / "cs2cs_points.csv");
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    std::istringstream in(line);
    std::string name, field;
    std::getline(in, name, ',');
    if (!setups.count(name)) continue;
    double v[4];
    for (double& d : v) {
      std::getline(in, field, ',');
      d = std::stod(field);
      if (&d == &v[1]) std::getline(in, field, ',');  // z_in
    }
    rows[name].push_back({v[0], v[1], v[2], v[3]});
  }
  ASSERT_EQ(rows.size(), setups.size());
  for (const auto& [name, setup] : setups) {
    std::ostringstream forwardIn, inverseIn;
    forwardIn.precision(15);
    inverseIn.precision(15);
    for (const Row& r : rows[name]) {
      forwardIn << r.lon << ' ' << r.lat << '\n';
      inverseIn << r.x << ' ' << r.y << '\n';
    }
    std::istringstream forward(Run(Geoconv(), setup.args, forwardIn.str()));
    QStringList inverseArgs = setup.args;
    inverseArgs << "--inverse";
    std::istringstream inverse(Run(Geoconv(), inverseArgs, inverseIn.str()));
    for (const Row& r : rows[name]) {
      // 1 mm, or 5 mm for the series beyond 3 degrees from its central meridian.
      const bool far = !std::isnan(setup.centralLongitude) && std::fabs(r.lon - setup.centralLongitude) > 3.0;
      const double tolerance = (far ? 0.005 : 0.001) / setup.unit;
      std::string fl, il;
      ASSERT_TRUE(std::getline(forward, fl));
      ASSERT_TRUE(std::getline(inverse, il));
      std::istringstream f(fl), i(il);
      double E = 0, N = 0, lon = 0, lat = 0;
      ASSERT_TRUE(f >> E >> N) << name << ": " << fl;
      EXPECT_NEAR(E, r.x, tolerance) << name << " " << r.lon << " " << r.lat;
      EXPECT_NEAR(N, r.y, tolerance) << name << " " << r.lon << " " << r.lat;
      ASSERT_TRUE(i >> lon >> lat) << name << ": " << il;
      const double metresPerDegree = 111320.0;
      const double dLon = std::remainder(lon - r.lon, 360.0) * metresPerDegree * std::cos(r.lat * kToRad);
      EXPECT_NEAR(dLon, 0, (far ? 0.005 : 0.001) + 1e-4) << name << " " << r.lon << " " << r.lat;
      EXPECT_NEAR((lat - r.lat) * metresPerDegree, 0, (far ? 0.005 : 0.001) + 1e-4) << name << " " << r.lat;
    }
  }
}

// geoconv's datums: the E.D. 50 to WGS 84 Helmert row on either side, and
// both ways, against cs2cs with the same parameters as +towgs84 (position
// vector). The from side's forward step is the row itself; the others go
// through the reversed row, the same to well under a millimetre here.
TEST_F(ProjectionTest, GeoconvDatumsAgreeWithCs2cs) {
  const QString ed50 = "+proj=longlat +ellps=intl +towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2";
  const QString wgs84 = "+proj=longlat +datum=WGS84";
  const QString utmWgs84 = "+proj=utm +zone=31 +datum=WGS84";
  const QString utmEd50 = "+proj=utm +zone=31 +ellps=intl +towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2";
  struct Case {
    QStringList datums;
    bool inverse;
    QString from, to;  // cs2cs's two sides
    const char* input;
  } cases[] = {
      {{"--from-datum", "1,2,-1"}, false, ed50, utmWgs84, "2 49 0\n3 45 120\n1.5 60.25 0\n"},
      {{"--to-datum", "1,2,-1"}, false, wgs84, utmEd50, "2 49 0\n3 45 120\n1.5 60.25 0\n"},
      {{"--from-datum", "1,2,-1"}, true, utmWgs84, ed50, "426762.9 5427837.5\n600000 6700000\n"},
      // Both sides on one row: the grid is on International, nothing moves.
      {{"--from-datum", "1,2,-1", "--to-datum", "1,2,-1"}, false, "+proj=longlat +ellps=intl",
       "+proj=utm +zone=31 +ellps=intl", "2 49\n3 45\n"},
  };
  for (const Case& c : cases) {
    const std::string what = c.datums.join(' ').toStdString() + (c.inverse ? " inverse" : "");
    QStringList args = {"--type", "1", "--index", "31"};
    args << c.datums;
    if (c.inverse) args << "--inverse";
    std::istringstream ours(Run(Geoconv(), args, c.input));
    QStringList peerArgs = {"-f", "%.10f"};
    peerArgs << c.from.split(' ') << "+to" << c.to.split(' ');
    std::istringstream peer(Run("cs2cs", peerArgs, c.input));
    int points = 0;
    for (std::string ourLine, peerLine; std::getline(peer, peerLine); ++points) {
      ASSERT_TRUE(std::getline(ours, ourLine)) << what;
      double x = 0, y = 0, px = 0, py = 0;
      ASSERT_TRUE(std::istringstream(ourLine) >> x >> y) << what << ": " << ourLine;
      ASSERT_TRUE(std::istringstream(peerLine) >> px >> py) << what << ": " << peerLine;
      // 1 mm on the grid; in degrees 1e-8 (about a millimetre).
      const double tolerance = c.inverse ? 1e-8 : 0.001;
      EXPECT_NEAR(x, px, tolerance) << what << " point " << points;
      EXPECT_NEAR(y, py, tolerance) << what << " point " << points;
    }
    EXPECT_GT(points, 0) << what;
  }
  // A row the tables don't hold, a side's spheroid given twice and two rows
  // that meet on different spheroids (WGS 84 and International) are refused.
  for (const QStringList& bad : {QStringList{"--from-datum", "1,99,1"}, QStringList{"--to-datum", "1,2,0"},
                                 QStringList{"--to-datum", "1,2,1", "--spheroid", "1"},
                                 QStringList{"--from-datum", "1,2,-1", "--to-datum", "1,2,1"}}) {
    QProcess p;
    p.start(Geoconv(), QStringList{"--type", "1", "--index", "31"} << bad);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 2) << bad.join(' ').toStdString();
  }
}

// geoconv's --method: applied after a Mercator row (standard parallel 45N,
// northings from that parallel: PROJ's merc less its northing of 45N),
// refused by rows that take another method; names in UTF-8 both ways.
TEST_F(ProjectionTest, GeoconvMethodAndNames) {
  const std::string points = "10 50\n-30 -20\n5 45\n";
  std::istringstream ours(Run(Geoconv(), {"--type", "6", "--index", "0", "--method", "1", "--set", "lat0=45"}, points));
  std::istringstream peer(Run("proj", {"+proj=merc", "+lat_ts=45", "+ellps=WGS84", "-f", "%.4f"}, points + "0 45\n"));
  std::vector<std::pair<double, double>> expected;
  for (double x = 0, y = 0; peer >> x >> y;) expected.emplace_back(x, y);
  ASSERT_EQ(expected.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    double E = 0, N = 0, gamma = 0, k = 0;
    ASSERT_TRUE(ours >> E >> N >> gamma >> k);
    EXPECT_NEAR(E, expected[i].first, 0.001) << i;
    EXPECT_NEAR(N, expected[i].second - expected[3].second, 0.001) << i;
  }
  struct Refusal {
    QStringList args;
  } refusals[] = {
      {{"--type", "7", "--index", "6", "--method", "0"}},  // a NAD 83 Lambert row is method 2
      {{"--type", "1", "--index", "31", "--method", "5"}},  // UTM has north and south only
      {{"--type", "13", "--index", "8", "--method", "2"}},  // a Transverse Mercator state plane row
      {{"--type", "6", "--index", "0", "--method", "3"}},
  };
  for (const Refusal& r : refusals) {
    QProcess p;
    p.start(Geoconv(), r.args);
    p.write("10 50\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 2) << r.args.join(' ').toStdString();
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "") << r.args.join(' ').toStdString();
  }
  // The method a row takes anyway is no change.
  EXPECT_EQ(Run(Geoconv(), {"--type", "7", "--index", "6", "--method", "2"}, "-92 34\n"),
            Run(Geoconv(), {"--type", "7", "--index", "6"}, "-92 34\n"));

  const std::string list = Run(Geoconv(), {"--type", "4", "--list"});
  EXPECT_EQ(QString::fromUtf8(list.data(), static_cast<qsizetype>(list.size())).toUtf8().toStdString(), list);
  EXPECT_NE(list.find("0\tLo 17\xC2\xB0 E\tSouth Africa\t"), std::string::npos) << list;
  EXPECT_EQ(Run(Geoconv(), {"--type", "4", "--name", "Lo 19\xC2\xB0 E", "--country", "South Africa"}, "19 -30\n"),
            Run(Geoconv(), {"--type", "4", "--index", "1"}, "19 -30\n"));
}

// geoconv's whole-number options take only whole numbers within their range:
// anything else is a bad option, named, with nothing converted (a huge value
// was once cast to int, a fraction cut short and -1 for a spheroid passed
// over in silence).
TEST_F(ProjectionTest, GeoconvWholeNumberOptionsTakeOnlyWholeNumbersInRange) {
  const struct {
    QStringList args;
    const char* named;
  } refusals[] = {
      {{"--type", "1e300", "--index", "31"}, "--type"},
      {{"--type", "1.9", "--index", "31"}, "--type"},
      {{"--type", "-1", "--index", "31"}, "--type"},
      {{"--type", "16", "--index", "31"}, "--type"},
      {{"--type", "nan", "--index", "31"}, "--type"},
      {{"--type", "1", "--index", "1e300"}, "--index"},
      {{"--type", "1", "--index", "31.5"}, "--index"},
      {{"--type", "1", "--index", "-2147483649"}, "--index"},
      {{"--type", "1", "--index", "31", "--method", "1e300"}, "--method"},
      {{"--type", "1", "--index", "31", "--method", "0.5"}, "--method"},
      {{"--type", "1", "--index", "31", "--method", "-1"}, "--method"},
      {{"--type", "1", "--index", "31", "--spheroid", "-1"}, "--spheroid"},
      {{"--type", "1", "--index", "31", "--spheroid", "1.9"}, "--spheroid"},
      {{"--type", "1", "--index", "31", "--spheroid", "1e300"}, "--spheroid"},
      {{"--type", "1", "--index", "31", "--spheroid", "4294967297"}, "--spheroid"},
      {{"--type", "1", "--index", "31", "--from-datum", "1e300,2,1"}, "--from-datum"},
      {{"--type", "1", "--index", "31", "--from-datum", "1,2.5,1"}, "--from-datum"},
      {{"--type", "1", "--index", "31", "--to-datum", "1,-4294967294,1"}, "--to-datum"},
  };
  for (const auto& r : refusals) {
    const std::string what = r.args.join(' ').toStdString();
    QProcess p;
    p.start(Geoconv(), r.args);
    p.write("3 52\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000)) << what;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
    EXPECT_EQ(p.exitCode(), 2) << what;
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "") << what;
    EXPECT_TRUE(p.readAllStandardError().startsWith(QByteArray("geoconv: ") + r.named)) << what;
  }
  // A whole number written with a point or an exponent is that number.
  const std::string expected = Run(Geoconv(), {"--type", "1", "--index", "31", "--spheroid", "0"}, "3 52\n");
  EXPECT_EQ(Run(Geoconv(), {"--type", "1.0", "--index", "3.1e1", "--spheroid", "0"}, "3 52\n"), expected);
}

// Convergence and point scale of the Transverse Mercator series against
// GeographicLib's exact projection.
TEST_F(ProjectionTest, ConvergenceAndScaleAgreeWithTransverseMercatorProj) {
  ASSERT_TRUE(m_made->SetUTM(30, 0));
  const double points[][2] = {{45, 0}, {50.5, -2.9}, {-30, -5.5}, {60, -3.5}, {10, -1}, {70, -6}};
  std::ostringstream in;
  for (const auto& p : points) in << p[0] << ' ' << p[1] << '\n';
  std::istringstream out(Run("TransverseMercatorProj", {"-l", "-3", "-k", "0.9996"}, in.str()));
  for (const auto& p : points) {
    double x = 0, y = 0, gamma = 0, k = 0;
    ASSERT_TRUE(out >> x >> y >> gamma >> k);
    double E = 0, N = 0, convergence = 0, scale = 0;
    ASSERT_TRUE(m_made->GeographicalsToGridSimple(p[0] * kToRad, p[1] * kToRad, &E, &N, &convergence, &scale));
    EXPECT_NEAR(convergence / kToRad, gamma, 2e-6) << p[0] << " " << p[1];
    EXPECT_NEAR(scale, k, 1e-8) << p[0] << " " << p[1];
    EXPECT_NEAR(E, x + 500000, 0.001);
    EXPECT_NEAR(N, y, 0.001);
    // The inverse gives them back at the grid point.
    double phi = 0, lambda = 0, c2 = 0, k2 = 0;
    ASSERT_TRUE(m_made->GridToGeographicals(E, N, phi, lambda, &c2, &k2));
    EXPECT_NEAR(c2, convergence, 1e-9);
    EXPECT_NEAR(k2, scale, 1e-9);
  }
}

// Every row kind that converts by the Transverse Mercator series, against
// PROJ's exact tmerc on the row's own parameters: random points in bands of
// distance from the central meridian are good to the band's tolerance both
// ways while within 8 degrees, and refused both ways beyond.
TEST_F(ProjectionTest, TransverseMercatorSeriesWithinItsReachAndRefusedBeyond) {
  struct Row {
    const char* name;
    int type, index, method;
    bool south;  // axes counted the other way round
  } rows[] = {
      {"UTM 31N", PROJ_UTM, 31, 0, false},
      {"UTM 33S", PROJ_UTM, 33, 1, false},
      {"Ordnance Survey", PROJ_TRANSVERSE_MERCATOR, 0, 0, false},
      {"GK zone 31", PROJ_GAUSS_KRUGER, 30, 0, false},
      {"Lo 17 E", PROJ_TM_SOUTH_ORIENTATED, 0, 0, true},
      {"Wyoming West", PROJ_TM_USA, 53, 0, false},
      {"Alaska zone 7", PROJ_STATE_PLANE, 8, 0, false},
  };
  struct Band {
    double from, to;  // degrees of longitude from the central meridian
    double tolerance;  // metres; negative: must be refused
  } bands[] = {{0, 3, 0.003}, {3, 6, 0.17}, {6, 8, 0.95}, {8.2, 30, -1}, {30, 180, -1}};
  std::mt19937 random(39);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(m_made->SetProjection(row.index, row.type, row.method), 1);
    const double lon0 = m_made->GetOriginLongitude() * 180 / M_PI;
    std::ostringstream definition;
    definition.precision(17);
    definition << "+proj=tmerc +lat_0=" << m_made->GetOriginLatitude() * 180 / M_PI << " +lon_0=" << lon0
               << " +k_0=" << m_made->GetScaleFactor() << " +x_0=" << m_made->GetFalseEasting()
               << " +y_0=" << m_made->GetFalseNorthing() << " +a=" << m_spheroid.GetSemiMajorAxis()
               << " +b=" << m_spheroid.GetSemiMinorAxis();
    struct Point {
      double lon, lat, tolerance;
    };
    std::vector<Point> points;
    for (const Band& band : bands) {
      std::uniform_real_distribution<double> away(band.from, band.to), lat(-89.9, 89.9);
      for (int i = 0; i < 60; ++i) {
        const double side = i % 2 ? 1 : -1;
        points.push_back({std::remainder(lon0 + side * away(random), 360.0), lat(random), band.tolerance});
      }
    }
    std::ostringstream in;
    in.precision(15);
    for (const Point& p : points) in << p.lon << ' ' << p.lat << '\n';
    QStringList args = QString::fromStdString(definition.str()).split(' ');
    args << "-f" << "%.6f";
    std::istringstream out(Run("proj", args, in.str()));
    for (const Point& p : points) {
      std::string line;
      ASSERT_TRUE(std::getline(out, line));
      std::istringstream fields(line);
      double x = 0, y = 0;
      if (!(fields >> x >> y)) continue;  // PROJ has no grid for it either
      if (row.south) x = -x, y = -y;
      double E = 0, N = 0, phi = 0, lambda = 0;
      const bool forward = m_made->GeographicalsToGridSimple(p.lat * kToRad, p.lon * kToRad, &E, &N, nullptr, nullptr);
      const bool inverse = m_made->GridToGeographicals(x, y, phi, lambda);
      if (p.tolerance < 0) {
        EXPECT_FALSE(forward) << p.lon << " " << p.lat << " gave " << E << " " << N;
        EXPECT_FALSE(inverse) << x << " " << y << " gave " << lambda / kToRad << " " << phi / kToRad;
        continue;
      }
      ASSERT_TRUE(forward) << p.lon << " " << p.lat;
      EXPECT_LE(std::hypot(E - x, N - y), p.tolerance) << p.lon << " " << p.lat;
      ASSERT_TRUE(inverse) << x << " " << y;
      const double metresPerRadian = 6371000;
      EXPECT_LE(std::hypot(std::remainder(lambda - p.lon * kToRad, 2 * M_PI) * std::cos(p.lat * kToRad),
                           phi - p.lat * kToRad) * metresPerRadian,
                p.tolerance)
          << p.lon << " " << p.lat;
    }
  }
  // Half a turn from the central meridian, and past the pole.
  ASSERT_TRUE(m_made->SetUTM(31, 0));
  double E = 0, N = 0, phi = 0, lambda = 0;
  EXPECT_FALSE(m_made->GeographicalsToGridSimple(0, 183 * kToRad, &E, &N, nullptr, nullptr));
  EXPECT_FALSE(m_made->GeographicalsToGridSimple(89.9 * kToRad, -177 * kToRad, &E, &N, nullptr, nullptr));
  EXPECT_FALSE(m_made->GridToGeographicals(136536369, 0, phi, lambda));
}

// The inverse undoes the forward (whose values the test above holds to
// PROJ): random points over whole zones, out to the series' reach and up to
// the poles, on rows counted north, south and south orientated, come back
// within the refinement's micrometre of grid, with the forward's convergence
// and scale.
TEST_F(ProjectionTest, TransverseMercatorInverseUndoesTheForward) {
  struct Row {
    int type, index, method;
  } rows[] = {{PROJ_UTM, 30, 0}, {PROJ_UTM, 33, 1}, {PROJ_TM_SOUTH_ORIENTATED, 0, 0}, {PROJ_GAUSS_KRUGER, 30, 0}};
  std::mt19937 random(2718);
  std::uniform_real_distribution<double> lat(-89.99, 89.99), away(-8, 8);
  for (const Row& row : rows) {
    ASSERT_EQ(m_made->SetProjection(row.index, row.type, row.method), 1);
    const double lon0 = m_made->GetOriginLongitude();
    for (int i = 0; i < 3000; ++i) {
      const double phi = lat(random) * kToRad, lambda = std::remainder(lon0 + away(random) * kToRad, 2 * M_PI);
      double E = 0, N = 0, convergence = 0, scale = 0;
      ASSERT_TRUE(m_made->GeographicalsToGridSimple(phi, lambda, &E, &N, &convergence, &scale));
      double backPhi = 0, backLambda = 0, backConvergence = 0, backScale = 0;
      ASSERT_TRUE(m_made->GridToGeographicals(E, N, backPhi, backLambda, &backConvergence, &backScale))
          << row.type << " " << phi / kToRad << " " << lambda / kToRad;
      double backE = 0, backN = 0;
      ASSERT_TRUE(m_made->GeographicalsToGridSimple(backPhi, backLambda, &backE, &backN, nullptr, nullptr));
      EXPECT_LT(std::hypot(backE - E, backN - N), 2e-6) << row.type << " " << phi / kToRad << " " << lambda / kToRad;
      EXPECT_NEAR(backConvergence, convergence, 1e-9) << row.type << " " << phi / kToRad;
      EXPECT_NEAR(backScale, scale, 1e-9) << row.type << " " << phi / kToRad;
    }
  }
}

// The short form of the forward, which hands the point's sine, cosine,
// tangent and radii only to the types that use them, gives every type the
// same grid, convergence and scale as the full form with all of them.
TEST_F(ProjectionTest, ShortForwardMatchesTheFullFormForEveryType) {
  std::mt19937 random(1805);
  std::uniform_real_distribution<double> away(-0.8, 0.8);
  for (int type = PROJ_UTM; type < kProjectionTypes; ++type) {
    ASSERT_EQ(m_made->SetProjection(type == PROJ_UTM ? 31 : 0, type, 0), 1) << type;
    // (the 1927 table rows, "Alabama (East)" first, keep no origin of their own)
    const bool table = type == PROJ_STATE_PLANE;
    // (and the national grids hold only about their countries)
    const double lat0 = table                      ? 33
                        : type == PROJ_NORWEGIAN ? 60
                        : type == PROJ_DANISH    ? 56
                                                 : std::clamp(m_made->GetOriginLatitude() / kToRad, -85.0, 85.0);
    const double lon0 = table ? -85.8 : m_made->GetOriginLongitude() / kToRad;
    // (the Guam form holds only half a degree from its origin)
    const double spread = type == PROJ_AZIMUTHAL_EQUIDISTANT ? 0.4 : 1.0;
    for (int i = 0; i < 20; ++i) {
      const double phi = (lat0 + spread * away(random)) * kToRad, lambda = (lon0 + spread * away(random)) * kToRad;
      const double s = std::sin(phi), c = std::cos(phi);
      double E1 = 0, N1 = 0, g1 = 0, k1 = 0, E2 = 0, N2 = 0, g2 = 0, k2 = 0;
      const bool full = m_made->GeographicalsToGrid(phi, lambda, s, c, s / c, m_spheroid.GetRho(s),
                                                    m_spheroid.GetNu(s), &E1, &N1, &g1, &k1);
      const bool simple = m_made->GeographicalsToGridSimple(phi, lambda, &E2, &N2, &g2, &k2);
      ASSERT_TRUE(full) << type;
      ASSERT_TRUE(simple) << type;
      EXPECT_EQ(E2, E1) << type;
      EXPECT_EQ(N2, N1) << type;
      EXPECT_EQ(g2, g1) << type;
      EXPECT_EQ(k2, k1) << type;
    }
  }
}

// The one-parallel Lambert series (methods 0 and 1) and the Cassini-Soldner
// series hold to a metre within their reach and are refused both ways
// beyond it: random points in bands against PROJ's closed-form lcc (latitude
// from the parallel) and GeographicLib's exact CassiniSoldner (GeodesicProj
// -c; longitude from the central meridian), on every such row.
TEST_F(ProjectionTest, LambertAndCassiniSeriesWithinTheirReachAndRefusedBeyond) {
  struct Band {
    double from, to;   // degrees from the parallel or the meridian
    double tolerance;  // metres; negative: must be refused
  };
  struct Kind {
    int type;
    std::vector<Band> bands;
  } kinds[] = {{PROJ_LAMBERT, {{0, 3, 0.001}, {3, 9, 1.0}, {9.3, 50, -1}}},
               {PROJ_CASSINI, {{0, 3, 0.01}, {3, 8, 1.0}, {8.3, 80, -1}}}};
  std::mt19937 random(7);
  int rows = 0;
  for (const Kind& kind : kinds) {
    for (int index = 0; m_made->SetProjection(index, kind.type, 0); ++index) {
      if (kind.type == PROJ_LAMBERT && m_made->GetMethod() > 1) continue;  // the closed form
      ++rows;
      const double lat0 = m_made->GetOriginLatitude() / kToRad, lon0 = m_made->GetOriginLongitude() / kToRad;
      const double k0 = m_made->GetScaleFactor(), fe = m_made->GetFalseEasting(), fn = m_made->GetFalseNorthing();
      SCOPED_TRACE(m_made->GetName() + " " + m_made->GetCountry());
      struct Point {
        double lon, lat, tolerance;
      };
      std::vector<Point> points;
      for (const Band& band : kind.bands) {
        std::uniform_real_distribution<double> away(band.from, band.to), other(-15, 15), lat(-85, 85);
        for (int i = 0; i < 40; ++i) {
          const double side = i % 2 ? 1 : -1;
          Point p{};
          if (kind.type == PROJ_LAMBERT) {
            p = {lon0 + other(random), lat0 + side * away(random), band.tolerance};
            if (std::fabs(p.lat) > 85) continue;
          } else {
            p = {std::remainder(lon0 + side * away(random), 360.0), lat(random), band.tolerance};
          }
          points.push_back(p);
        }
      }
      std::ostringstream in;
      in.precision(15);
      std::istringstream out;
      if (kind.type == PROJ_LAMBERT) {
        for (const Point& p : points) in << p.lon << ' ' << p.lat << '\n';
        std::ostringstream definition;
        definition.precision(17);
        definition << "+proj=lcc +lat_1=" << lat0 << " +lat_0=" << lat0 << " +lon_0=" << lon0 << " +k_0=" << k0
                   << " +x_0=" << fe << " +y_0=" << fn << " +a=" << m_spheroid.GetSemiMajorAxis()
                   << " +b=" << m_spheroid.GetSemiMinorAxis() << " -f %.6f";
        out.str(Run("proj", QString::fromStdString(definition.str()).split(' '), in.str()));
      } else {
        for (const Point& p : points) in << p.lat << ' ' << p.lon << '\n';
        std::ostringstream a, f;
        a.precision(17);
        f.precision(17);
        a << m_spheroid.GetSemiMajorAxis();
        f << 1 / m_spheroid.GetInverseFlattening();
        out.str(Run("GeodesicProj", {"-c", QString::number(lat0, 'g', 17), QString::number(lon0, 'g', 17), "-e",
                                     QString::fromStdString(a.str()), QString::fromStdString(f.str()), "-p", "6"},
                    in.str()));
      }
      for (const Point& p : points) {
        std::string line;
        ASSERT_TRUE(std::getline(out, line));
        std::istringstream fields(line);
        double x = 0, y = 0;
        ASSERT_TRUE(fields >> x >> y) << line;
        if (kind.type == PROJ_CASSINI) x = fe + k0 * x, y = fn + k0 * y;
        double E = 0, N = 0, phi = 0, lambda = 0;
        const bool forward =
            m_made->GeographicalsToGridSimple(p.lat * kToRad, p.lon * kToRad, &E, &N, nullptr, nullptr);
        const bool inverse = m_made->GridToGeographicals(x, y, phi, lambda);
        if (p.tolerance < 0) {
          EXPECT_FALSE(forward) << p.lon << " " << p.lat << " gave " << E << " " << N;
          EXPECT_FALSE(inverse) << x << " " << y << " gave " << lambda / kToRad << " " << phi / kToRad;
          continue;
        }
        ASSERT_TRUE(forward) << p.lon << " " << p.lat;
        EXPECT_LE(std::hypot(E - x, N - y), p.tolerance) << p.lon << " " << p.lat;
        ASSERT_TRUE(inverse) << x << " " << y;
        EXPECT_LE(std::hypot(std::remainder(lambda - p.lon * kToRad, 2 * M_PI) * std::cos(p.lat * kToRad),
                             phi - p.lat * kToRad) * 6371000,
                  p.tolerance)
            << p.lon << " " << p.lat;
      }
    }
  }
  EXPECT_GT(rows, 2);
  // The rows the faults were seen on: Syria 14 degrees north of its
  // parallel and Cassini half a turn from its meridian, refused.
  ASSERT_EQ(m_made->SetProjection(2, PROJ_LAMBERT, 0), 1);
  double E = 0, N = 0;
  EXPECT_FALSE(m_made->GeographicalsToGridSimple(51 * kToRad, 37.35 * kToRad, &E, &N, nullptr, nullptr));
  ASSERT_EQ(m_made->SetProjection(0, PROJ_CASSINI, 0), 1);
  EXPECT_FALSE(m_made->GeographicalsToGridSimple(0, 179 * kToRad, &E, &N, nullptr, nullptr));
}

TEST_F(ProjectionTest, NoSentinelsAndReportedFailures) {
  // Latitude 0, longitude 0 is a point like any other.
  ASSERT_TRUE(m_made->SetUTM(31, 0));
  double E = -1, N = -1, phi = 1, lambda = 1;
  ASSERT_TRUE(m_made->GeographicalsToGridSimple(0, 0, &E, &N, nullptr, nullptr));
  EXPECT_NEAR(E, 166021.4431, 0.001);  // cs2cs, UTM 31N
  EXPECT_EQ(N, 0.0);
  m_made->SetProjection(0, PROJ_MERCATOR, 0);
  ASSERT_TRUE(m_made->GeographicalsToGridSimple(0, 0.5, &E, &N, nullptr, nullptr));
  ASSERT_TRUE(m_made->GridToGeographicals(0, 0, phi, lambda));
  EXPECT_EQ(phi, 0.0);
  EXPECT_EQ(lambda, 0.0);
  ASSERT_TRUE(m_made->GridToGeographicals(0.0004, 0, phi, lambda));
  EXPECT_GT(lambda, 0.0);
  // Beyond the poles, and grids no latitude belongs to, fail.
  EXPECT_FALSE(m_made->GeographicalsToGridSimple(1.6, 0, &E, &N, nullptr, nullptr));
  m_made->SetUTM(31, 0);
  EXPECT_FALSE(m_made->GridToGeographicals(500000, 1e9, phi, lambda));
  EXPECT_FALSE(m_made->GridToGeographicals(NAN, 0, phi, lambda));
  m_made->SetProjection(0, PROJ_POLYCONIC, 0);
  EXPECT_FALSE(m_made->GridToGeographicals(5e9, 1e10, phi, lambda));
  // No spheroid or a zero scale: no conversion.
  CProjection bare;
  EXPECT_FALSE(bare.GeographicalsToGridSimple(0.5, 0.5, &E, &N, nullptr, nullptr));
  m_made->SetScaleFactor(0);
  EXPECT_FALSE(m_made->GeographicalsToGridSimple(0.5, 0.5, &E, &N, nullptr, nullptr));
  // Local grid and polyconic define convergence and scale.
  m_made->SetProjection(0, PROJ_LOCAL_GRID, 0);
  double convergence = 9, scale = 9;
  EXPECT_FALSE(m_made->GeographicalsToGridSimple(0.5, 0.5, &E, &N, &convergence, &scale));
  EXPECT_EQ(convergence, 0.0);
  EXPECT_EQ(scale, 1.0);
  m_made->SetProjection(0, PROJ_POLYCONIC, 0);
  convergence = 9;
  ASSERT_TRUE(m_made->GeographicalsToGridSimple(-10 * kToRad, -50 * kToRad, &E, &N, &convergence, &scale));
  EXPECT_LT(std::fabs(convergence), 0.1);
  EXPECT_NE(convergence, 0.0);
  ASSERT_TRUE(m_made->GridToGeographicals(E, N, phi, lambda));
  EXPECT_NEAR(phi, -10 * kToRad, 1e-10);
  EXPECT_NEAR(lambda, -50 * kToRad, 1e-10);
}

// Shapes and scale factors no projection can work on are refused both ways
// (they once gave E = 3.1e37 m); the spheroid tells its own shapes apart.
// Usable cases against proj +proj=tmerc +lon_0=3 +x_0=500000 at 4E 10N.
TEST_F(ProjectionTest, DegenerateSpheroidsAndScaleFactorsAreRefused) {
  const struct {
    const char* what;
    double a, b, k0;
    bool spheroid, usable;
    double easting, northing;
  } cases[] = {
      {"WGS 84", 6378137, 6356752.314245, 0.9996, true, true, 609600.773, 1105578.589},
      {"sphere", 6371000, 6371000, 1, true, true, 609510.850, 1112115.228},
      {"a < 0", -7000000, 1, 0.9996, false, false, 0, 0},
      {"b = 0", 6378137, 0, 0.9996, false, false, 0, 0},
      {"b = 1 m", 6378137, 1, 0.9996, false, false, 0, 0},
      {"b > a", 6356752, 6378137, 0.9996, false, false, 0, 0},
      {"1/f 250", 6378137, 6378137 * (1 - 1 / 250.0), 0.9996, false, false, 0, 0},
      {"k0 0", 6378137, 6356752.314245, 0, true, false, 0, 0},
      {"k0 -5", 6378137, 6356752.314245, -5, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSpheroid spheroid;
    spheroid.SetSemiMajorAxis(c.a);
    spheroid.SetSemiMinorAxis(c.b);
    EXPECT_EQ(spheroid.IsUsable(), c.spheroid);
    CProjection tm;
    tm.SetSpheroid(&spheroid);
    tm.SetType(PROJ_TRANSVERSE_MERCATOR, 0);
    tm.SetParameters(0, 3, 500000, 0, c.k0);
    double E = 0, N = 0, phi = 0, lambda = 0;
    EXPECT_EQ(tm.GeographicalsToGridSimple(10 * kToRad, 4 * kToRad, &E, &N, nullptr, nullptr), c.usable);
    EXPECT_EQ(tm.GridToGeographicals(609600, 1105578, phi, lambda), c.usable);
    if (!c.usable) continue;
    EXPECT_NEAR(E, c.easting, 2e-3);
    EXPECT_NEAR(N, c.northing, 2e-3);
  }
}

TEST_F(ProjectionTest, CatalogueCountsAndTellingRows) {
  for (int type = 0; type < kProjectionTypes; ++type) {
    int rows = 0;
    while (m_made->SetProjection(rows, type, 0)) ++rows;
    const int expected[kProjectionTypes] = {1, 62, 34, 32, 10, 54, 4, 74, 2, 1, 3, 1, 4, 130, 5, 2};
    EXPECT_EQ(rows, expected[type]) << type;
    if (CProjection::GetBuiltInCount(type)) {
      EXPECT_EQ(rows, CProjection::GetBuiltInCount(type)) << type;
    }
  }
  EXPECT_EQ(m_made->SetProjection(0, 16, 0), 0);

  struct Case {
    int type, index, method;
    const char* name;
    const char* country;
    double lat0, lon0, fe, fn, k0;  // degrees; NAN: not checked
  } cases[] = {
      {1, 30, 0, "U.T.M. grid zone 30 (3 degs W)", "North of Equator", 0, -3, 500000, 0, 0.9996},
      {1, 31, 1, "U.T.M. grid zone 31 (3 degs E)", "South of Equator", 0, 3, 500000, 10000000, 0.9996},
      {1, 5, 0, "U.T.M. grid zone  5 (153 degs W)", "North of Equator", 0, -153, 500000, 0, 0.9996},
      {2, 0, 0, "Ordnance Survey", "National Grid", 49, -2, 400000, -100000, 0.9996012717},
      {2, 33, 0, "Accra", "Ghana TM", 0, -1, 500000, 0, 0.9996},
      {3, 30, 0, "GK Zone 31", "(177 degs W)", 0, -177, 31500000, 0, 1},
      {4, 0, 0, "Lo 17\xB0 E", "South Africa", 0, 17, 0, 0, 1},
      {5, 53, 0, "Wyoming West", "NAD 83", 40.5, -110 - 5 / 60.0, 800000, 100000, 1 - 1 / 16000.0},
      {6, 3, 0, "NZ 168.55", "New Zealnd", -41, 168 + 55 / 60.0, 500000, 10000000, NAN},
      {7, 7, 0, "Arkansas North", "NAD 83", 34 + 20 / 60.0, -92, 400000, 0, NAN},
      {7, 73, 0, "Puerto Rico/Virgin I", "NAD 83", 17 + 50 / 60.0, -66 - 26 / 60.0, 200000, 200000, NAN},
      {8, 1, 0, " Grid", "Singapore", 1.2876466666666666, 103.85300222222222, 30000, 30000, 1},
      {13, 0, 0, "Alabama (East)", "Code  101", NAN, NAN, NAN, NAN, NAN},
      {13, 2, 0, "Alaska (Zone 1)", "Code 5001", 57, -133 - 40 / 60.0, NAN, NAN, 0.9999},
      {13, 8, 0, "Alaska (Zone 7)", "Code 5007", 54, -162, 213360.42672085346, 0, 0.9999},
      {14, 2, 5, "U.T.M. grid zone 33 (15 degs E)", "NGO (Axis III)", 0, 15, 500000, 0, 0.9996},
      {15, 1, 0, "Seelland", "System 34", 0, 9, 500000, 0, 0.9996},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(m_made->SetProjection(c.index, c.type, c.method), 1) << c.name;
    EXPECT_EQ(m_made->GetName(), c.name);
    EXPECT_EQ(m_made->GetCountry(), c.country) << c.name;
    const auto check = [&](double expected, double actual, double tolerance) {
      if (!std::isnan(expected)) {
        EXPECT_NEAR(actual, expected, tolerance) << c.name;
      }
    };
    check(c.lat0, m_made->GetOriginLatitude() / kDegToRad, 1e-9);
    check(c.lon0, m_made->GetOriginLongitude() / kDegToRad, 1e-9);
    check(c.fe, m_made->GetFalseEasting(), 1e-9);
    check(c.fn, m_made->GetFalseNorthing(), 1e-9);
    check(c.k0, m_made->GetScaleFactor(), 1e-15);
  }
  // Rows that set their own method, and rows that keep the one asked for.
  m_made->SetProjection(11, PROJ_STATE_PLANE, 2);
  EXPECT_EQ(m_made->GetMethod(), 1);
  EXPECT_EQ(m_made->GetLambertTableValue(11), 44.0);
  m_made->SetProjection(0, PROJ_TRANSVERSE_MERCATOR, 1);
  EXPECT_EQ(m_made->GetMethod(), 1);
  m_made->SetProjection(2, PROJ_NORWEGIAN, 5);
  EXPECT_EQ(m_made->GetTableInt(0), 5);
  EXPECT_EQ(m_made->GetTableInt(1), 33);
  m_made->SetProjection(1, PROJ_DANISH, 0);
  EXPECT_EQ(m_made->GetTableInt(0), 1);
  EXPECT_EQ(m_made->GetTableInt(1), 32);
  EXPECT_EQ(m_made->SetNorwegian(9, 40), 1);
  EXPECT_EQ(m_made->GetMethod(), 0);
  EXPECT_EQ(m_made->GetTableInt(1), 32);
  // The local grid and UTM rows leave the spheroid alone.
  m_spheroid.SetSpheroid(5);
  m_made->SetProjection(0, PROJ_LOCAL_GRID, 0);
  m_made->SetUTM(20, 0);
  EXPECT_EQ(m_spheroid.GetName(), "Bessel 1841");
}

TEST_F(ProjectionTest, ModelRulesAndNames) {
  EXPECT_EQ(CProjection::ZoneFromLongitude(3 * kDegToRad), 31);
  EXPECT_EQ(CProjection::ZoneFromLongitude(9 * kDegToRad), 32);
  EXPECT_EQ(CProjection::ZoneFromLongitude(-3 * kDegToRad), 29);
  EXPECT_EQ(CProjection::MethodNameOf(2, 1), "Transvere Mercator");
  EXPECT_EQ(CProjection::MethodNameOf(7, 3), "");
  EXPECT_EQ(CProjection::GetFileExtension(6), std::string("~LM"));
  EXPECT_EQ(CProjection::GetFileExtension(11), nullptr);
  m_made->SetProjection(1, PROJ_TRANSVERSE_MERCATOR, 0);
  EXPECT_EQ(m_made->GetDisplayName(), "OSGRS80 Grid");
  m_made->SetScaleFactor(0.9996);
  EXPECT_NEAR(m_made->GetScaleRatio(), 2500, 1e-6);
  m_made->SetScaleFactor(1);
  EXPECT_EQ(m_made->GetScaleRatio(), 1.0);

  // The Ordnance Survey origin, and a positive convergence east of it.
  m_made->SetProjection(0, PROJ_TRANSVERSE_MERCATOR, 0);
  double E = 0, N = 0, convergence = 1, scale = 0;
  ASSERT_TRUE(m_made->GeographicalsToGridSimple(49 * kDegToRad, -2 * kDegToRad, &E, &N, &convergence, &scale));
  EXPECT_NEAR(E, 400000, 1e-6);
  EXPECT_NEAR(N, -100000, 1e-6);
  EXPECT_NEAR(convergence, 0, 1e-15);
  EXPECT_DOUBLE_EQ(scale, 0.9996012717);
  ASSERT_TRUE(m_made->GeographicalsToGridSimple(52 * kDegToRad, 1 * kDegToRad, &E, &N, &convergence, &scale));
  EXPECT_GT(convergence, 0);
  // South orientated: the same point negated.
  CProjection south;
  south.SetSpheroid(&m_spheroid);
  south.SetProjection(0, PROJ_TM_SOUTH_ORIENTATED, 0);
  CProjection tm = south;
  tm.SetType(PROJ_TRANSVERSE_MERCATOR, 0);
  double Es = 0, Ns = 0;
  ASSERT_TRUE(south.GeographicalsToGridSimple(-30 * kToRad, 18 * kToRad, &Es, &Ns, nullptr, nullptr));
  ASSERT_TRUE(tm.GeographicalsToGridSimple(-30 * kToRad, 18 * kToRad, &E, &N, nullptr, nullptr));
  EXPECT_EQ(Es, -E);
  EXPECT_EQ(Ns, -N);
  double phi = 0, lambda = 0;
  ASSERT_TRUE(south.GridToGeographicals(Es, Ns, phi, lambda));
  EXPECT_NEAR(phi, -30 * kToRad, 1e-11);
  // Mercator at the equator ignores the scale factor field.
  m_made->SetProjection(0, PROJ_MERCATOR, 0);
  m_made->SetScaleFactor(0.5);
  ASSERT_TRUE(m_made->GeographicalsToGridSimple(0, 1, &E, &N, nullptr, nullptr));
  EXPECT_NEAR(E, m_spheroid.GetSemiMajorAxis(), 1e-6);
  // Lambert with two parallels by series: the central parallel and its scale.
  m_made->SetProjection(5, PROJ_LAMBERT, 0);
  EXPECT_NEAR(m_made->GetOriginLatitude() / kDegToRad, 21.0, 0.1);
  EXPECT_LT(m_made->GetScaleFactor(), 1.0);
  // One parallel: k0 on the parallel, more on both sides.
  m_made->SetProjection(2, PROJ_LAMBERT, 0);
  const double k0 = m_made->GetScaleFactor(), lat0 = m_made->GetOriginLatitude();
  const double lon0 = m_made->GetOriginLongitude();
  double k = 0;
  ASSERT_TRUE(m_made->GeographicalsToGridSimple(lat0, lon0, &E, &N, nullptr, &k));
  EXPECT_DOUBLE_EQ(k, k0);
  for (double d : {-2.0, 2.0}) {
    ASSERT_TRUE(m_made->GeographicalsToGridSimple(lat0 + d * kToRad, lon0, &E, &N, nullptr, &k));
    EXPECT_GT(k, k0);
    ASSERT_TRUE(m_made->GridToGeographicals(E, N, phi, lambda));
    EXPECT_NEAR(phi, lat0 + d * kToRad, 1e-10);
  }
}

TEST_F(ProjectionTest, UserFilesRoundTripByteForByte) {
  const std::string fixture = FromHex(kProjectionFile);
  WriteFile("common/Global/Harbour.~TM", fixture);
  m_spheroid.SetSpheroid(0);
  ASSERT_EQ(m_made->LoadFile("Harbour", PROJ_TRANSVERSE_MERCATOR), 1);
  EXPECT_EQ(m_made->GetName(), "Harbour Grid");
  EXPECT_EQ(m_made->GetCountry(), "St. Mary");
  EXPECT_EQ(m_spheroid.GetName(), "Airy 1830");
  EXPECT_EQ(m_made->GetFalseNorthing(), -50000.0);
  ASSERT_EQ(m_made->SaveFile("Harbour Copy"), 1);
  EXPECT_EQ(Platform::Fs::ReadAll(Global() / "Harbour Copy.~TM"), fixture);
  // Index 33 is still built in; 34 and 35 are the user files in order.
  EXPECT_EQ(m_made->SelectByIndex(33, PROJ_TRANSVERSE_MERCATOR, 0), 1);
  EXPECT_EQ(m_made->GetCountry(), "Ghana TM");
  // (listed by name: "Harbour Copy.~TM" sorts before "Harbour.~TM")
  EXPECT_EQ(m_made->SelectByIndex(34, PROJ_TRANSVERSE_MERCATOR, 0), 1);
  EXPECT_EQ(m_made->GetFileTitle(), "Harbour Copy");
  EXPECT_EQ(m_made->SelectByIndex(35, PROJ_TRANSVERSE_MERCATOR, 0), 1);
  EXPECT_EQ(m_made->GetFileTitle(), "Harbour");
  EXPECT_EQ(m_made->SelectByIndex(36, PROJ_TRANSVERSE_MERCATOR, 0), 0);
  // Extensions by type; no file for a polyconic.
  m_made->SetProjection(0, PROJ_MERCATOR, 0);
  ASSERT_EQ(m_made->SaveFile("Chart.Datum"), 1);
  EXPECT_TRUE(fs::exists(Global() / "Chart.Datum.~LM"));
  m_made->SetProjection(0, PROJ_POLYCONIC, 0);
  EXPECT_EQ(m_made->SaveFile("Nothing"), 0);
  EXPECT_FALSE(fs::exists(Global() / "Nothing"));
  // Found again by its names, with the caller's spheroid kept.
  m_spheroid.SetSpheroid(3);
  ASSERT_EQ(m_made->FindByNames("Harbour Grid", "St. Mary", PROJ_TRANSVERSE_MERCATOR, 1), 1);
  EXPECT_EQ(m_made->GetFileTitle(), "Harbour Copy");  // the first user file of those names
  EXPECT_EQ(m_made->GetSpheroid(), &m_spheroid);
  EXPECT_EQ(m_spheroid.GetName(), "Airy 1830");
}

TEST_F(ProjectionTest, BadFilesAndUnknownNamesKeepTheProjection) {
  const std::string fixture = FromHex(kProjectionFile);
  WriteFile("common/Global/Short.~TM", fixture.substr(0, fixture.size() - 8));
  std::string unknownSpheroid = fixture;
  unknownSpheroid.replace(unknownSpheroid.find("Airy 1830"), 9, "Nowhere 1");
  WriteFile("common/Global/Unknown.~TM", unknownSpheroid);
  std::string badType = fixture;
  badType[badType.size() - 64] = 11;
  WriteFile("common/Global/BadType.~TM", badType);
  m_made->SetProjection(0, PROJ_TRANSVERSE_MERCATOR, 0);
  for (const char* title : {"Short", "Unknown", "BadType", "Missing"}) {
    EXPECT_EQ(m_made->LoadFile(title, PROJ_TRANSVERSE_MERCATOR), 0) << title;
    EXPECT_EQ(m_made->GetName(), "Ordnance Survey") << title;
    EXPECT_EQ(m_made->GetFalseNorthing(), -100000.0) << title;
    EXPECT_EQ(m_spheroid.GetName(), "Airy 1830") << title;
  }
  EXPECT_EQ(m_made->FindByNames("No Such", "Grid", PROJ_TRANSVERSE_MERCATOR, 0), 0);
  EXPECT_EQ(m_made->GetName(), "Ordnance Survey");
  EXPECT_EQ(m_made->FindByNames("Irish", "GPS Grid", PROJ_TRANSVERSE_MERCATOR, 0), 1);
  EXPECT_EQ(m_spheroid.GetName(), "GRS80");
  EXPECT_EQ(m_made->FindByNames("U.T.M. grid zone 33 (15 degs E)", "south of equator", PROJ_UTM, 0), 1);
  EXPECT_EQ(m_made->GetFalseNorthing(), 10000000.0);
}

// An origin longitude a turn above its usual value converts the same; one
// beyond a whole turn is refused like a latitude beyond a pole (no double
// holds where 1e300 radians points), and the projection stays as it was.
TEST_F(ProjectionTest, OriginLongitudesWithinATurnAndBeyond) {
  const std::string fixture = FromHex(kProjectionFile);
  const size_t block = fixture.size() - 64;  // type, method, then the seven values
  const double usual = -2 * kToRad;
  for (int type : {PROJ_TRANSVERSE_MERCATOR, PROJ_LAMBERT, PROJ_STEREOGRAPHIC, PROJ_CASSINI}) {
    const auto load = [&](double longitude) {
      std::string bytes = fixture;
      const int32_t fileType = type;
      std::memcpy(&bytes[block], &fileType, 4);
      std::memcpy(&bytes[block + 16], &longitude, 8);
      WriteFile("common/Global/Turn.~TM", bytes);
      return m_made->LoadFile("Turn", PROJ_TRANSVERSE_MERCATOR);
    };
    double E[2] = {}, N[2] = {};
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(load(i == 0 ? usual : usual + 2 * M_PI), 1) << type;
      ASSERT_TRUE(m_made->GeographicalsToGridSimple(0.9, usual + 0.01, &E[i], &N[i], nullptr, nullptr)) << type;
    }
    EXPECT_NEAR(E[0], E[1], 1e-6) << type;
    EXPECT_NEAR(N[0], N[1], 1e-6) << type;
    for (double beyond : {2 * M_PI + 1e-9, -7.0, 1e300}) {
      EXPECT_EQ(load(beyond), 0) << type << " " << beyond;
      EXPECT_EQ(m_made->GetOriginLongitude(), usual + 2 * M_PI) << type;
    }
  }
}

TEST_F(ProjectionTest, SettingsNameTheSetUp) {
  m_made->SetProjection(3, PROJ_TRANSVERSE_MERCATOR, 0);
  m_made->SaveSettings("(From)");
  m_made->SetUTM(30, 1);
  m_made->SaveSettings(nullptr);
  EXPECT_EQ(CSettings::GetString("Settings", "Projection Name (From)", nullptr), "Irish");
  EXPECT_EQ(CSettings::GetString("Settings", "Projection Country (From)", nullptr), "GPS Grid");
  EXPECT_EQ(CSettings::GetInt("Settings", "Projection Type (From)", -1), 2);
  EXPECT_EQ(CSettings::GetString("Settings", "Spheroid Name (From)", nullptr), "GRS80");
  EXPECT_EQ(CSettings::GetString("Settings", "Projection Name", nullptr), "U.T.M. grid zone 30 (3 degs W)");
  EXPECT_EQ(CSettings::GetString("Settings", "Projection Country", nullptr), "South of Equator");
  EXPECT_EQ(CSettings::GetInt("Settings", "Projection Type", -1), 1);
  EXPECT_EQ(CSettings::GetString("Settings", "Spheroid Country", "x"), "");
}

TEST_F(ProjectionTest, CoordsKeepTheirThreeForms) {
  m_made->SetUTM(30, 0);
  CCoords point;
  point.SetProjection(&*m_made);
  EXPECT_EQ(point.GetSpheroid(), &m_spheroid);
  point.SetGeographicalsByDegrees(51.5, -0.13, 45);
  ASSERT_TRUE(point.IsValid());
  const double E = point.GetEasting(), N = point.GetNorthing();
  double X = 0, Y = 0, Z = 0;
  point.GetCartesian(X, Y, Z);
  // From the grid and from the cartesian form the same point comes back.
  CCoords fromGrid;
  fromGrid.SetProjection(&*m_made);
  fromGrid.SetGrid(E, N, 45);
  EXPECT_NEAR(fromGrid.GetLatitude(), point.GetLatitude(), 1e-11);
  EXPECT_NEAR(fromGrid.GetX(), X, 1e-4);
  CCoords fromCartesian;
  fromCartesian.SetProjection(&*m_made);
  fromCartesian.SetCartesian(X, Y, Z);
  EXPECT_NEAR(fromCartesian.GetHeight(), 45, 1e-6);
  EXPECT_NEAR(fromCartesian.GetEasting(), E, 1e-6);
  // A height on a cartesian point makes it a geographical one.
  fromCartesian.SetHeight(100);
  EXPECT_EQ(fromCartesian.GetMode(), COORDS_GEOGRAPHICALS);
  EXPECT_GT(fromCartesian.GetZ(), Z);
  // Degrees by the library's factors.
  point.SetGeographicalsByDegrees(90, 0);
  EXPECT_EQ(point.GetLatitude(), 1.5707963267948701);
  EXPECT_LT(point.GetOneSecondLongitude(), 1e-6);
  point.SetGeographicalsByDegrees(0, 0);
  EXPECT_NEAR(point.GetOneSecondLatitude(), 30.715, 0.01);
  EXPECT_NEAR(point.GetOneSecondLongitude(), 30.922, 0.01);
  // A spheroid but no projection: the grid stays as it was.
  CCoords loose;
  loose.SetGrid(1, 2);
  CProjection local;
  local.SetSpheroid(&m_spheroid);
  loose.SetProjection(&local);
  loose.SetProjection(nullptr);
  loose.SetGeographicalsByDegrees(10, 10);
  EXPECT_EQ(loose.GetEasting(), 1.0);
  EXPECT_NE(loose.GetX(), 0.0);
}

}  // namespace

// The RSO rows show their origin's grid co-ordinates as the false origin,
// converge by little at the origin, and convert back to the point.
TEST_F(ProjectionTest, RsoRowsShowTheirOriginAndConvertBack) {
  struct Case {
    int index;
    double fe, fn, convergence;  // metres, radians
  } cases[] = {{0, 590476.875, 442857.657, 0.00324}, {1, 472855.336, 442421.285, -0.00182}};
  for (const Case& c : cases) {
    ASSERT_EQ(m_made->SetProjection(c.index, PROJ_RSO, 0), 1);
    EXPECT_NEAR(m_made->GetFalseEasting(), c.fe, 0.001) << c.index;
    EXPECT_NEAR(m_made->GetFalseNorthing(), c.fn, 0.001) << c.index;
    double E = 0, N = 0, convergence = 0, scale = 0;
    ASSERT_TRUE(m_made->GeographicalsToGridSimple(m_made->GetOriginLatitude(), m_made->GetOriginLongitude(), &E, &N,
                                                  &convergence, &scale));
    EXPECT_NEAR(convergence, c.convergence, 0.00001) << c.index;
    EXPECT_NEAR(scale, 0.99984, 1e-9) << c.index;
    // A point 150 km away and back, and the convergence both ways.
    const double phi = m_made->GetOriginLatitude() + 1.1 * kToRad, lambda = m_made->GetOriginLongitude() - 0.9 * kToRad;
    ASSERT_TRUE(m_made->GeographicalsToGridSimple(phi, lambda, &E, &N, &convergence, &scale));
    double backPhi = 0, backLambda = 0, backConvergence = 0, backScale = 0;
    ASSERT_TRUE(m_made->GridToGeographicals(E, N, backPhi, backLambda, &backConvergence, &backScale));
    EXPECT_NEAR(backPhi, phi, 1e-10) << c.index;
    EXPECT_NEAR(backLambda, lambda, 1e-10) << c.index;
    EXPECT_NEAR(backConvergence, convergence, 1e-9) << c.index;
    EXPECT_NEAR(backScale, scale, 1e-9) << c.index;
  }
}

namespace {

// A user projection file as the loader reads it: four lines, then the type,
// the method and seven doubles.
std::string ProjectionBytes(int type, int method, const double (&values)[7]) {
  std::string bytes = "Case\nC\nInternational\n(Hayford 1910)\n";
  for (int v : {type, method}) bytes.append(reinterpret_cast<const char*>(&v), 4);
  for (double v : values) bytes.append(reinterpret_cast<const char*>(&v), 8);
  return bytes;
}

}  // namespace

// One check of every value: a projection it refuses converts nothing, is
// never saved, and its file is never loaded (a cone constant of 0 was once
// saved, then aborted the loader's copy); geoconv names the value.
TEST_F(ProjectionTest, OneCheckOfEveryValueForFilesSettersAndGeoconv) {
  constexpr double d = M_PI / 180;
  const struct {
    const char* what;
    int type, method;
    double values[7];  // lat0, lon0, fe, fn, k, sp1, sp2 (radians)
    const char* named;  // nullptr: usable
  } cases[] = {
      {"Lambert, both parallels on the equator", PROJ_LAMBERT, 1, {0.8116, 0.811, 500000, 0, 1, 0, 0}, "cone"},
      {"Lambert, parallels equal and opposite", PROJ_LAMBERT, 1, {0, 0, 0, 0, 1, 30 * d, -30 * d}, "cone"},
      {"Lambert USA, parallels on the equator", PROJ_LAMBERT, 2, {0, 0, 0, 0, 1, 0, 0}, "cone"},
      {"Lambert, a parallel beyond the pole", PROJ_LAMBERT, 1, {0, 0, 0, 0, 1, 95 * d, 40 * d}, "parallel"},
      {"Lambert one parallel on the equator", PROJ_LAMBERT, 0, {0, 0, 0, 0, 1, 0, 0}, "cone"},
      {"TM, k 1e300", PROJ_TRANSVERSE_MERCATOR, 0, {0, 0, 500000, 0, 1e300, 0, 0}, "scale"},
      {"TM, k 0.3", PROJ_TRANSVERSE_MERCATOR, 0, {0, 0, 500000, 0, 0.3, 0, 0}, "scale"},
      {"TM, origin 91N", PROJ_TRANSVERSE_MERCATOR, 0, {91 * d, 0, 500000, 0, 0.9996, 0, 0}, "latitude"},
      {"Cassini, k -1", PROJ_CASSINI, 0, {10 * d, 0, 0, 0, -1, 0, 0}, "scale"},
      {"Lambert, two parallels", PROJ_LAMBERT, 1, {0, 5 * d, 0, 0, 1, 45 * d, 40 * d}, nullptr},
      {"TM", PROJ_TRANSVERSE_MERCATOR, 0, {49 * d, -2 * d, 400000, -100000, 0.9996012717, 0, 0}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = ProjectionBytes(c.type, c.method, c.values);
    const char* extension = CProjection::GetFileExtension(c.type);
    const fs::path file = Global() / (std::string("Case.") + extension);
    fs::create_directories(Global());
    {
      std::ofstream(file, std::ios::binary) << bytes;
    }
    m_made->SetProjection(0, PROJ_UTM, 0);
    const int loaded = m_made->LoadFile("Case", c.type);
    fs::remove(file);
    // Set as a dialog or a caller sets them.
    CProjection set;
    set.SetSpheroid(&m_spheroid);
    m_spheroid.SetSpheroid(2);
    set.SetType(c.type, c.method);
    set.SetStandardParallels(c.values[5] / kDegToRad, c.values[6] / kDegToRad);
    set.SetAll(c.values[0], c.values[1], c.values[2], c.values[3], c.values[4]);
    const std::string problem = set.ValueProblem();
    double E = 0, N = 0;
    const bool converts = set.GeographicalsToGridSimple(45 * d, 3 * d, &E, &N, nullptr, nullptr);
    const int saved = set.SaveFile("Saved");
    if (c.named) {
      EXPECT_EQ(loaded, 0);
      EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
      EXPECT_FALSE(converts) << E << " " << N;
      EXPECT_EQ(saved, 0);
      EXPECT_FALSE(fs::exists(Global() / (std::string("Saved.") + extension)));
    } else {
      EXPECT_EQ(loaded, 1);
      EXPECT_EQ(problem, "");
      ASSERT_EQ(saved, 1);
      CProjection back;
      back.SetSpheroid(&m_spheroid);
      EXPECT_EQ(back.LoadFile("Saved", c.type), 1);
      EXPECT_EQ(back.GetScaleFactor(), set.GetScaleFactor());
      fs::remove(Global() / (std::string("Saved.") + extension));
    }
  }
  // Every row of the catalogue passes the check.
  CProjection row;
  row.SetSpheroid(&m_spheroid);
  for (int type = 1; type < kProjectionTypes; ++type)
    for (int index = 0; row.SetProjection(index, type, 0); ++index)
      EXPECT_EQ(row.ValueProblem(), "") << type << "/" << index;
  // geoconv as it is started names the value and converts nothing.
  const struct {
    QStringList args;
    const char* named;
  } runs[] = {{{"--type", "1", "--index", "31", "--set", "k=1e300"}, "--set: the scale factor"},
              {{"--type", "2", "--index", "0", "--set", "lat0=91"}, "--set: the origin latitude"},
              {{"--type", "7", "--index", "0", "--set", "sp1=0,sp2=0"}, "cone constant"},
              {{"--type", "1", "--index", "31", "--ellipsoid", "1e300,298"}, "--ellipsoid: the semi-major axis"},
              {{"--type", "1", "--index", "31", "--ellipsoid", "6378137,20"}, "--ellipsoid: the flattening"}};
  for (const auto& r : runs) {
    QProcess p;
    p.start(Geoconv(), r.args);
    p.write("3 52\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 2) << r.args.join(' ').toStdString();
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "");
    EXPECT_NE(p.readAllStandardError().toStdString().find(r.named), std::string::npos) << r.named;
  }
}
