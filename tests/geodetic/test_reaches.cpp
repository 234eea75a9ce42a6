// The reach of every series and polynomial form: within it each agrees with
// an outside peer both ways, beyond it each refuses both ways; far and
// undefined longitudes answer at once on every type; a point on a limit
// comes back from the inverse of its printed image.
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common_test.h"
#include "geodetic/projection.h"

namespace {

constexpr double kToRad = M_PI / 180;

class ReachTest : public CommonTest {
 protected:
  static QString Geoconv() { return QCoreApplication::applicationDirPath() + "/geoconv"; }
  static QString Number(double v) { return QString::number(v, 'g', 17); }
  CSpheroid m_spheroid;
};

// The point `distance` degrees of great circle from (lat0, lon0) on `bearing`.
void Destination(double lat0, double lon0, double distance, double bearing, double& lat, double& lon) {
  const double p0 = lat0 * kToRad, d = distance * kToRad, b = bearing * kToRad;
  const double p = std::asin(std::sin(p0) * std::cos(d) + std::cos(p0) * std::sin(d) * std::cos(b));
  const double l = std::atan2(std::sin(b) * std::sin(d) * std::cos(p0), std::cos(d) - std::sin(p0) * std::sin(p));
  lat = p / kToRad;
  lon = std::remainder(lon0 + l / kToRad, 360.0);
}

double GroundMetres(double lon1, double lat1, double lon2, double lat2) {
  return std::hypot(std::remainder(lon1 - lon2, 360.0) * std::cos(lat1 * kToRad), lat1 - lat2) * kToRad * 6371000;
}

TEST_F(ReachTest, EverySeriesFormHoldsItsReachAgainstItsPeerAndRefusesBeyond) {
  enum Metric { kRing, kLatitude, kLongitude };
  enum Peer { kProj, kGeodesicProj };
  struct Row {
    const char* what;
    int type, index;
    Peer peer;
    const char* init;  // a PROJ nad27 zone, else the row's own parameters
    double lat0, lon0;  // the centre the reach counts from; NAN: the row's origin
    Metric metric;
    double reach;       // degrees
    double inside;      // metres, both ways, short of the reach
    double peerScale;   // the peer's k0 (the RD polynomial holds its own)
  } rows[] = {
      {"RD polynomial", PROJ_STEREOGRAPHIC, 2, kProj, nullptr, NAN, NAN, kRing, 4.5, 1.0, 0.9999079},
      {"Guam", PROJ_AZIMUTHAL_EQUIDISTANT, 0, kGeodesicProj, nullptr, NAN, NAN, kRing, 0.55, 1.0, 1},
      {"Lambert tables, Texas (South)", PROJ_STATE_PLANE, 112, kProj, "nad27:4205", NAN, -98.5, kLatitude, 6, 1.0, 1},
      {"Lambert tables, Connecticut", PROJ_STATE_PLANE, 27, kProj, "nad27:600", NAN, -72.75, kLatitude, 6, 1.0, 1},
      {"TM tables, Alabama (East)", PROJ_STATE_PLANE, 0, kProj, "nad27:101", 30.5, -85.8333333333, kLongitude, 60,
       0.01, 1},
  };
  std::mt19937 random(138);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CProjection projection;
    projection.SetSpheroid(&m_spheroid);
    ASSERT_EQ(projection.SetProjection(row.index, row.type, 0), 1);
    const double lat0 = std::isnan(row.lat0) ? projection.GetOriginLatitude() / kToRad : row.lat0;
    const double lon0 = std::isnan(row.lon0) ? projection.GetOriginLongitude() / kToRad : row.lon0;
    const double a = m_spheroid.GetSemiMajorAxis(), b = m_spheroid.GetSemiMinorAxis();
    struct Point {
      double lon, lat;
      bool inside;
    };
    std::vector<Point> points;
    // Short of the reach, just short of it, just beyond it and far beyond.
    const struct {
      double from, to;
      bool inside;
    } bands[] = {{0, 0.7, true}, {0.7, 0.99, true}, {1.01, 1.1, false}, {1.1, 4, false}};
    for (const auto& band : bands) {
      std::uniform_real_distribution<double> away(band.from * row.reach, band.to * row.reach), turn(0, 360),
          other(-3, 3);
      for (int i = 0; i < 40; ++i) {
        const double side = i % 2 ? 1 : -1;
        Point p{0, 0, band.inside};
        if (row.metric == kRing) {
          Destination(lat0, lon0, away(random), turn(random), p.lat, p.lon);
        } else if (row.metric == kLatitude) {
          p.lat = lat0 + side * away(random);
          p.lon = lon0 + other(random);
        } else {
          p.lat = lat0 + other(random);
          p.lon = std::remainder(lon0 + side * away(random), 360.0);
        }
        if (std::fabs(p.lat) < 85) points.push_back(p);
      }
    }
    std::ostringstream in;
    in.precision(15);
    std::string out;
    if (row.peer == kProj) {
      for (const Point& p : points) in << p.lon << ' ' << p.lat << '\n';
      QStringList args;
      if (row.init) {
        args << QString("+init=") + row.init;
      } else {
        args << "+proj=sterea" << "+lat_0=" + Number(lat0) << "+lon_0=" + Number(lon0)
             << "+k=" + Number(row.peerScale) << "+x_0=" + Number(projection.GetFalseEasting())
             << "+y_0=" + Number(projection.GetFalseNorthing()) << "+a=" + Number(a) << "+b=" + Number(b);
      }
      out = Run("proj", args << "-f" << "%.6f", in.str());
    } else {
      for (const Point& p : points) in << p.lat << ' ' << p.lon << '\n';
      out = Run("GeodesicProj", {"-z", Number(lat0), Number(lon0), "-e", Number(a), Number((a - b) / a), "-p", "6"},
                in.str());
    }
    std::istringstream lines(out);
    int inside = 0, outside = 0;
    for (const Point& p : points) {
      std::string line;
      ASSERT_TRUE(std::getline(lines, line));
      double x = 0, y = 0;
      const bool peerGave = static_cast<bool>(std::istringstream(line) >> x >> y) && std::isfinite(x) &&
                            std::isfinite(y);
      if (row.peer == kGeodesicProj) {
        x += projection.GetFalseEasting();
        y += projection.GetFalseNorthing();
      }
      double E = 0, N = 0, phi = 0, lambda = 0;
      const bool forward = projection.GeographicalsToGridSimple(p.lat * kToRad, p.lon * kToRad, &E, &N, nullptr,
                                                                nullptr);
      const bool inverse = peerGave && projection.GridToGeographicals(x, y, phi, lambda);
      if (!p.inside) {
        ++outside;
        EXPECT_FALSE(forward) << p.lon << " " << p.lat << " gave " << E << " " << N;
        EXPECT_FALSE(inverse) << x << " " << y << " gave " << lambda / kToRad << " " << phi / kToRad;
        continue;
      }
      ++inside;
      ASSERT_TRUE(peerGave) << line;
      ASSERT_TRUE(forward) << p.lon << " " << p.lat;
      EXPECT_LE(std::hypot(E - x, N - y), row.inside) << p.lon << " " << p.lat;
      ASSERT_TRUE(inverse) << x << " " << y;
      EXPECT_LE(GroundMetres(lambda / kToRad, phi / kToRad, p.lon, p.lat), row.inside) << p.lon << " " << p.lat;
    }
    EXPECT_GT(inside, 40);
    EXPECT_GT(outside, 40);
  }

  // The Norwegian and Danish polynomials have no outside peer: within their
  // reach the inverse undoes the forward to a centimetre; grids beyond it
  // are refused, and so are points whose image would lie there.
  struct Grid {
    const char* what;
    int type, index, method;
    double lat0, lon0;     // a point near the middle of the area
    double inside;         // degrees of great circle kept
    double farLat, farLon;  // a point well outside
    double farE, farN;      // a grid well outside
  } grids[] = {
      {"NGO, southern Norway", PROJ_NORWEGIAN, 1, 0, 59.9, 10.72, 2, 40, 10, 1100000, 0},
      {"NGO, northern Norway", PROJ_NORWEGIAN, 3, 5, 69.6, 20, 1.5, 40, 20, 1300000, 700000},
      {"System 34, Jylland", PROJ_DANISH, 0, 0, 56.2, 9.5, 2.5, 47, 9, 600000, 300000},
      {"System 34, Seelland", PROJ_DANISH, 1, 0, 55.5, 11.8, 1, 51.5, 13, 400000, -300000},
  };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.what);
    CProjection projection;
    projection.SetSpheroid(&m_spheroid);
    ASSERT_EQ(projection.SetProjection(g.index, g.type, g.method), 1);
    std::uniform_real_distribution<double> away(0, g.inside), turn(0, 360);
    for (int i = 0; i < 60; ++i) {
      double lat = 0, lon = 0, E = 0, N = 0, phi = 0, lambda = 0;
      Destination(g.lat0, g.lon0, away(random), turn(random), lat, lon);
      ASSERT_TRUE(projection.GeographicalsToGridSimple(lat * kToRad, lon * kToRad, &E, &N, nullptr, nullptr))
          << lon << " " << lat;
      ASSERT_TRUE(projection.GridToGeographicals(E, N, phi, lambda)) << E << " " << N;
      EXPECT_LE(GroundMetres(lambda / kToRad, phi / kToRad, lon, lat), 0.01) << lon << " " << lat;
    }
    double E = 0, N = 0, phi = 0, lambda = 0;
    EXPECT_FALSE(projection.GeographicalsToGridSimple(g.farLat * kToRad, g.farLon * kToRad, &E, &N, nullptr, nullptr))
        << E << " " << N;
    ASSERT_EQ(projection.SetProjection(g.index, g.type, g.method), 1);
    EXPECT_FALSE(projection.GridToGeographicals(g.farE, g.farN, phi, lambda))
        << lambda / kToRad << " " << phi / kToRad;
  }
}

// Far longitudes are the same meridian as their remainder and answer at
// once on every type (they once turned a loop a turn at a time for ever);
// infinite and undefined ones are refused both ways.
TEST_F(ReachTest, FarAndUndefinedLongitudesAnswerAtOnceOnEveryType) {
  CProjection projection;
  projection.SetSpheroid(&m_spheroid);
  for (int type = 0; type < kProjectionTypes; ++type) {
    for (int index = 0; projection.SetProjection(index, type, 0); ++index) {
      SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(index));
      const double lat = std::clamp(projection.GetOriginLatitude(), -1.4, 1.4);
      double E = 0, N = 0, phi = 0, lambda = 0;
      for (double far : {1e15, 1e300, -1e300}) {
        if (projection.GeographicalsToGridSimple(lat, far * kToRad, &E, &N, nullptr, nullptr)) {
          EXPECT_TRUE(std::isfinite(E) && std::isfinite(N));
        }
      }
      for (double bad : {INFINITY, -INFINITY, NAN}) {
        EXPECT_FALSE(projection.GeographicalsToGridSimple(lat, bad, &E, &N, nullptr, nullptr));
        EXPECT_FALSE(projection.GridToGeographicals(bad, 0, phi, lambda));
        EXPECT_FALSE(projection.GridToGeographicals(0, bad, phi, lambda));
      }
      if (type == PROJ_STATE_PLANE && index > 40) index += 7;  // a sample of the 130 zones
    }
  }
  // Through geoconv as it is started: a State Plane Transverse Mercator
  // and a Lambert tables row, a far value and its remainder in degrees.
  const struct {
    int index;
    const char* far;
    const char* reduced;
  } cases[] = {{0, "1e15 32\n", "280 32\n"},
               {0, "-1e15 32\n", "-280 32\n"},
               {27, "1e15 41\n", "280 41\n"},
               {27, "1e300 41\n", "0 41\n"},
               {27, "7e20 41\n", "160 41\n"},
               {0, "-3.3e16 32\n", "-240 32\n"},
               {0, "-86 1e300\n", "* *\n"}};
  for (const auto& c : cases) {
    const QStringList args{"--type", "13", "--index", QString::number(c.index)};
    const std::string far = Run(Geoconv(), args, c.far);
    EXPECT_EQ(far, c.reduced[0] == '*' ? std::string(c.reduced) : Run(Geoconv(), args, c.reduced)) << c.far;
  }
}

// No conversion answers an infinite or undefined value as a success: every
// row and method, forward at the origin's antipode, the poles and far
// longitudes, inverse at far and huge grid values (the oblique stereographic
// inverse once gave an infinite scale at the origin's antipode).
TEST_F(ReachTest, NoConversionAnswersAnInfiniteOrUndefinedValue) {
  CProjection projection;
  projection.SetSpheroid(&m_spheroid);
  const auto finite = [](std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
  };
  for (int type = 0; type < kProjectionTypes; ++type) {
    for (int method = 0; method < 4; ++method) {
      for (int index = 0; projection.SetProjection(index, type, 0); ++index) {
        if (method > 0) {
          if (type != PROJ_STEREOGRAPHIC && type != PROJ_MERCATOR && type != PROJ_LAMBERT) break;
          projection.SetType(type, method);
          projection.SetAll(projection.GetOriginLatitude(), projection.GetOriginLongitude(),
                            projection.GetFalseEasting(), projection.GetFalseNorthing(), projection.GetScaleFactor());
          if (!projection.ValueProblem().empty()) continue;
        }
        SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(index) + " method " + std::to_string(method));
        const double lat0 = projection.GetOriginLatitude(), lon0 = projection.GetOriginLongitude();
        const std::pair<double, double> geographicals[] = {
            {-lat0, lon0 + M_PI}, {-lat0, lon0 - M_PI}, {M_PI / 2, 0}, {-M_PI / 2, 0}, {-lat0, 1e15}, {0, 1e300}};
        for (const auto& [phi, lambda] : geographicals) {
          double E = 0, N = 0, gamma = 0, k = 0;
          if (projection.GeographicalsToGridSimple(phi, lambda, &E, &N, &gamma, &k)) {
            EXPECT_TRUE(finite({E, N, gamma, k})) << phi << " " << lambda << ": " << E << " " << N << " " << gamma
                                                  << " " << k;
          }
        }
        const double E0 = projection.GetFalseEasting(), N0 = projection.GetFalseNorthing();
        for (double far : {1e7, 1e8, 1e12, 1e17, 1e300})
          for (const auto& [dE, dN] : {std::pair{far, 0.0}, {0.0, far}, {-far, 0.0}, {0.0, -far}, {far, far}}) {
            double phi = 0, lambda = 0, gamma = 0, k = 0;
            if (projection.GridToGeographicals(E0 + dE, N0 + dN, phi, lambda, &gamma, &k)) {
              EXPECT_TRUE(finite({phi, lambda, gamma, k})) << dE << " " << dN << ": " << phi << " " << lambda << " "
                                                           << gamma << " " << k;
            }
          }
        if (type == PROJ_STATE_PLANE && index > 40) index += 7;  // a sample of the 130 zones
      }
    }
  }
  // Through geoconv as it is started: the oblique and equatorial rows at
  // the grid's far ends refuse rather than print an infinity.
  for (const char* index : {"0", "1"}) {
    const std::string out =
        Run(Geoconv(), {"--type", "10", "--index", index, "--inverse"}, "1e17 41\n-1e17 41\n41 1e17\n1e300 0\n");
    EXPECT_EQ(out.find("inf"), std::string::npos) << out;
    EXPECT_EQ(out.find("nan"), std::string::npos) << out;
  }
}

// A point the forward accepts comes back from the inverse of its printed
// image: points on each limit and a hair inside it, through geoconv.
TEST_F(ReachTest, PointsOnEachLimitComeBackFromTheirPrintedImage) {
  const struct {
    const char* what;
    QStringList args;
    std::string points;
  } cases[] = {
      {"UTM zone 31, 8 degrees out", {"--type", "1", "--index", "31"}, "11 30\n-5 30\n11 0\n11 60\n10.9999999999 45\n"},
      {"Cassini, 8 degrees out", {"--type", "8", "--index", "0"}, ""},
      {"Lambert series, 9 degrees", {"--type", "7", "--index", "2"}, ""},
      {"Lambert tables, 6 degrees", {"--type", "13", "--index", "112"}, ""},
      {"TM tables, 60 degrees", {"--type", "13", "--index", "0"}, "-25.8333333333 30\n-145.8333333333 40\n-25.83333334 30\n-145.83333332 40\n"},
      {"Guam", {"--type", "9", "--index", "0"}, ""},
      {"RD", {"--type", "10", "--index", "2"}, ""},
      {"Danish, Jylland", {"--type", "15", "--index", "0"}, ""},
      {"Danish, Seelland", {"--type", "15", "--index", "1"}, ""},
  };
  CProjection projection;
  projection.SetSpheroid(&m_spheroid);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string points = c.points;
    const bool round = c.args[1] == "9" || c.args[1] == "10" || c.args[1] == "15";
    if (points.empty()) {
      // Exactly the reach from the origin along the meridian or the parallel
      // (the tables' central parallel), and a hair inside.
      ASSERT_EQ(projection.SetProjection(c.args[3].toInt(), c.args[1].toInt(), 0), 1);
      const double lat0 = projection.GetOriginLatitude() / kToRad;
      double lon0 = projection.GetOriginLongitude() / kToRad;
      double reach = 8;
      bool alongMeridian = false;
      if (c.args[1] == "7") reach = 9, alongMeridian = true;
      if (c.args[1] == "13") reach = 6, alongMeridian = true, lon0 = -98.5;
      std::ostringstream out;
      out.precision(15);
      if (c.args[1] == "9" || c.args[1] == "10") {
        // Reaches counted from the origin: all round the circle, where the
        // RD inverse, a fit of its own, lands furthest from the forward.
        reach = c.args[1] == "9" ? 0.55 : 4.5;
        for (double bearing = 0; bearing < 360; bearing += 10)
          for (double hair : {0.0, 1e-9, 1e-7, 1e-6}) {
            double lat = 0, lon = 0;
            Destination(lat0, lon0, reach - hair, bearing, lat, lon);
            out << lon << ' ' << lat << '\n';
          }
      } else if (c.args[1] == "15") {
        // The System 34 parts' reaches on the UTM zone 32 grid round each
        // part's centre, and a few millimetres inside.
        const double centre[2][3] = {{530000, 6231000, 400000}, {678000, 6131000, 200000}};
        const double* p = centre[c.args[3].toInt()];
        CSpheroid international;
        international.SetSpheroid(2);
        CProjection utm;
        utm.SetSpheroid(&international);
        ASSERT_EQ(utm.SetProjection(32, PROJ_UTM, 0), 1);
        utm.SetSpheroid(&international);
        utm.SetAll(0, 9 * kToRad, 500000, 0, 0.9996);
        for (double bearing = 0; bearing < 360; bearing += 10)
          for (double hair : {0.0, 0.001, 0.005, 0.02}) {
            double phi = 0, lambda = 0;
            const double r = p[2] - hair;
            ASSERT_TRUE(utm.GridToGeographicals(p[0] + r * std::sin(bearing * kToRad),
                                                p[1] + r * std::cos(bearing * kToRad), phi, lambda));
            out << lambda / kToRad << ' ' << phi / kToRad << '\n';
          }
      }
      for (double hair : {0.0, 1e-9, 1e-7})
        for (double side : {-1.0, 1.0}) {
          if (round) continue;
          if (alongMeridian)
            out << lon0 << ' ' << lat0 + side * (reach - hair) << '\n';
          else
            out << lon0 + side * (reach - hair) << ' ' << lat0 << '\n';
        }
      points = out.str();
    }
    std::istringstream forward(Run(Geoconv(), c.args, points));
    std::ostringstream images;
    int taken = 0;
    for (std::string line; std::getline(forward, line);) {
      if (line.rfind("* *", 0) == 0) continue;
      std::istringstream fields(line);
      std::string E, N;
      fields >> E >> N;
      images << E << ' ' << N << '\n';
      ++taken;
    }
    // (round the circle, the limit's own points may print a rounding beyond it)
    EXPECT_GE(taken, round ? 72 : 2) << points;
    std::istringstream inverse(Run(Geoconv(), QStringList(c.args) << "--inverse", images.str()));
    std::istringstream image(images.str());
    for (std::string line, from; std::getline(inverse, line) && std::getline(image, from);)
      EXPECT_NE(line, "* *") << from;
  }
}

}  // namespace

namespace {

class StereographicPoleTest : public ReachTest {};

// The oblique and equatorial stereographic rows to the poles themselves,
// against PROJ's stere both ways within a millimetre (the inverse once
// took the conformal latitude's cosine from its sine: 0.13 m at the pole).
TEST_F(StereographicPoleTest, ObliqueAndEquatorialRowsReachThePolesWithinAMillimetreOfProj) {
  for (int index : {0, 1}) {
    CProjection projection;
    projection.SetSpheroid(&m_spheroid);
    ASSERT_EQ(projection.SetProjection(index, PROJ_STEREOGRAPHIC, 0), 1);
    SCOPED_TRACE(projection.GetName());
    const double a = m_spheroid.GetSemiMajorAxis(), b = m_spheroid.GetSemiMinorAxis();
    const QStringList definition{"+proj=stere",
                                 "+lat_0=" + Number(projection.GetOriginLatitude() / kToRad),
                                 "+lon_0=" + Number(projection.GetOriginLongitude() / kToRad),
                                 "+k=" + Number(projection.GetScaleFactor()),
                                 "+x_0=" + Number(projection.GetFalseEasting()),
                                 "+y_0=" + Number(projection.GetFalseNorthing()),
                                 "+a=" + Number(a),
                                 "+b=" + Number(b)};
    std::vector<std::pair<double, double>> points;
    for (double lat : {90.0, 89.99999999, 89.9999999, 89.999999, 89.99999, 89.999, 89.99, -89.99, -89.999, -89.99999,
                       -89.999999, -89.9999999, -89.99999999, -90.0})
      for (double lon : {0.0, 39.15, -120.0}) points.emplace_back(lon, lat);
    std::ostringstream in;
    in.precision(15);
    for (const auto& [lon, lat] : points) in << lon << ' ' << lat << '\n';
    std::istringstream out(Run("proj", QStringList(definition) << "-f" << "%.6f", in.str()));
    for (const auto& [lon, lat] : points) {
      std::string line;
      ASSERT_TRUE(std::getline(out, line));
      double x = 0, y = 0;
      ASSERT_TRUE(std::istringstream(line) >> x >> y) << line;
      double E = 0, N = 0, phi = 0, lambda = 0;
      ASSERT_TRUE(projection.GeographicalsToGridSimple(lat * kToRad, lon * kToRad, &E, &N, nullptr, nullptr));
      EXPECT_LE(std::hypot(E - x, N - y), 0.001) << lon << " " << lat;
      ASSERT_TRUE(projection.GridToGeographicals(x, y, phi, lambda)) << x << " " << y;
      EXPECT_LE(GroundMetres(lambda / kToRad, phi / kToRad, lon, lat), 0.001) << lon << " " << lat;
    }
  }
}

// geoconv --help says how the Norwegian rows read their axis and what a
// refused point prints.
TEST_F(ReachTest, HelpTellsTheNorwegianAxesAndRefusals) {
  const std::string help = Run(Geoconv(), {"--help"});
  for (const char* said : {"--method", "picks the NGO axis by region", "default 0: axis I", "\"* *\""})
    EXPECT_NE(help.find(said), std::string::npos) << said;
}

}  // namespace
