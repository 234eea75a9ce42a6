// NADCON grid shifts and the Norwegian datum: crafted region files in the
// published layout (checked by PROJ through an NTv2 twin of each grid), the
// region search, the reader's checks, and the Norwegian area method.
#include <QProcess>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/data_folders.h"
#include "common_test.h"
#include "geodetic/datum.h"
#include "grid_files.h"
#include "grid_peer.h"

namespace {
namespace fs = std::filesystem;

using GridFiles::kOwn;
using GridFiles::NadconFile;
using GridFiles::NadconGrid;
using GridFiles::NTv2Twin;

// CONUS: 24 x 5 nodes from 100W 35N by a quarter degree; its first value is 0.
NadconGrid Conus() {
  return {24, 5, -100.f, 0.25f, 35.f, 0.25f, [](int c, int r) { return 0.1 * c + 0.2 * r + 0.01 * r * c; },
          [](int c, int r) { return 1.0 - 0.05 * c + 0.3 * r - 0.02 * r * c; }};
}
NadconGrid Alaska() {
  return {24, 4, -170.f, 0.5f, 55.f, 0.5f, [](int c, int r) { return -0.5 + 0.03 * c - 0.1 * r; },
          [](int c, int r) { return 4.0 + 0.2 * c + 0.1 * r * c; }};
}
NadconGrid Alabama() {
  return {24, 6, -88.5f, 0.125f, 30.f, 0.125f, [](int c, int r) { return 0.02 * c - 0.03 * r + 0.001 * r * c; },
          [](int c, int r) { return -0.01 * c + 0.04 * r; }};
}
// Guam, east longitude held as longitude - 360.
NadconGrid Guam() {
  return {24, 4, -216.f, 0.125f, 13.f, 0.125f, [](int c, int r) { return 0.3 + 0.01 * c + 0.02 * r; },
          [](int c, int r) { return -0.2 + 0.015 * c - 0.01 * r * c; }};
}

using Peer = GridPeer::Point;

class NadconTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    PutRegion("CONUS", Conus());
    PutRegion("ALASKA", Alaska());
    PutRegion("ALHPGN", Alabama());
    PutRegion("GUHPGN", Guam());
  }
  fs::path Global() const { return fs::path(GetGlobalDataPath()); }
  void Put(const std::string& name, const std::string& bytes) const {
    fs::create_directories(Global());
    std::ofstream(Global() / name, std::ios::binary) << bytes;
  }
  void PutRegion(const std::string& name, const NadconGrid& g) const {
    Put(name + ".las", NadconFile(g, true));
    Put(name + ".los", NadconFile(g, false));
  }
  // PROJ's cs2cs forward through the NTv2 twin of `g`, on (lon, lat) points.
  std::vector<Peer> Cs2cs(const NadconGrid& g, const std::vector<std::pair<double, double>>& points) {
    const fs::path twin = Global() / "twin.gsb";
    std::ofstream(twin, std::ios::binary) << NTv2Twin(g);
    std::vector<Peer> peers = GridPeer::Cs2cs(twin.string(), "GRS80", points, false);
    EXPECT_EQ(peers.size(), points.size());
    return peers;
  }
};

// Interior points of every crafted region: the forward step gives the
// bilinear shift worked from the node functions, and cs2cs agrees; the
// inverse step returns the start.
TEST_F(NadconTest, ForwardAgreesWithHandAndProjAndInverseReturns) {
  struct Region {
    NadconGrid grid;
    int mode;
    std::vector<std::pair<double, double>> points;  // lon, lat
  };
  const Region regions[] = {
      {Conus(), 0, {{-99.9, 35.1}, {-97.33, 35.77}, {-94.3, 35.99}, {-98.0, 35.5}}},
      {Alaska(), 0, {{-169.2, 55.3}, {-160.77, 56.1}}},
      {Alabama(), 2, {{-88.4, 30.05}, {-86.2, 30.6}}},
      {Guam(), 2, {{-215.9, 13.05}, {-213.4, 13.3}}},
  };
  CDatum d;
  for (const Region& region : regions) {
    const std::vector<Peer> peers = Cs2cs(region.grid, region.points);
    NadconRecord& record = d.GetNadconRecord(region.mode < 2 ? 0 : 1);
    for (size_t i = 0; i < region.points.size(); ++i) {
      const auto [lon, lat] = region.points[i];
      double outLat = 0, outLon = 0;
      ASSERT_TRUE(d.NadconForward(lat, lon, outLat, outLon, record, region.mode)) << lon << " " << lat;
      const double wantLat = lat + region.grid.LatAt(lon, lat) / 3600.0;
      double wantLon = lon - region.grid.LonAt(lon, lat) / 3600.0;
      EXPECT_NEAR(outLat, wantLat, 1e-9) << lon << " " << lat;
      EXPECT_NEAR(outLon < -180 ? outLon + 360 : outLon, wantLon < -180 ? wantLon + 360 : wantLon, 1e-9);
      ASSERT_LT(i, peers.size());
      ASSERT_FALSE(peers[i].outside);
      EXPECT_NEAR(outLat, peers[i].lat, 1e-9) << lon << " " << lat;
      EXPECT_NEAR(std::remainder(outLon - peers[i].lon, 360.0), 0, 1e-9) << lon << " " << lat;
      double backLat = 0, backLon = 0;
      ASSERT_TRUE(d.NadconInverse(outLat, outLon, backLat, backLon, record, region.mode));
      EXPECT_NEAR(backLat, lat, 1e-9);
      EXPECT_NEAR(std::remainder(backLon - lon, 360.0), 0, 1e-9);
    }
  }
}

// A point the forward takes a hair inside any edge of a grid comes back
// from its shifted image, which the shift may carry across the edge.
TEST_F(NadconTest, PointsAtEachGridEdgeComeBackFromTheirImages) {
  struct Region {
    NadconGrid grid;
    int mode;
  };
  const Region regions[] = {{Conus(), 0}, {Alaska(), 0}, {Alabama(), 2}, {Guam(), 2}};
  CDatum d;
  for (const Region& region : regions) {
    const NadconGrid& g = region.grid;
    const double west = g.xmin, east = g.xmin + (g.nc - 1) * g.dx, south = g.ymin, north = g.ymin + (g.nr - 1) * g.dy;
    const double midLon = (west + east) / 2, midLat = (south + north) / 2;
    NadconRecord& record = d.GetNadconRecord(region.mode < 2 ? 0 : 1);
    for (double hair : {1e-7, 1e-5})
      for (const auto& [lon, lat] : {std::pair{west + hair, midLat}, {east - hair, midLat}, {midLon, south + hair},
                                     {midLon, north - hair}, {west + hair, south + hair}, {east - hair, north - hair}}) {
        double outLat = 0, outLon = 0, backLat = 0, backLon = 0;
        ASSERT_TRUE(d.NadconForward(lat, lon, outLat, outLon, record, region.mode)) << lon << " " << lat;
        ASSERT_TRUE(d.NadconInverse(outLat, outLon, backLat, backLon, record, region.mode)) << lon << " " << lat;
        EXPECT_NEAR(backLat, lat, 1e-9) << lon << " " << lat;
        EXPECT_NEAR(std::remainder(backLon - lon, 360.0), 0, 1e-9) << lon << " " << lat;
      }
  }
  // Far beyond every grid the inverse still refuses.
  double lat = 0, lon = 0;
  EXPECT_FALSE(d.NadconInverse(35.5, -90, lat, lon, d.GetNadconRecord(0), 0));
}

TEST_F(NadconTest, GridLimitsAndRegionSearch) {
  CDatum d;
  NadconRecord& record = d.GetNadconRecord(0);
  ASSERT_TRUE(d.FindNadconRegion(35.5, -98, record));
  EXPECT_EQ(record.regionName, "CONUS");
  EXPECT_EQ(record.description, "Conterminous U S (lower 48 states)");
  // The last row (36N) and last column (94.25W) lie outside, strictly.
  EXPECT_FALSE(CDatum::NadconInGrid(36.0, -98, record));
  EXPECT_FALSE(CDatum::NadconInGrid(35.5, -94.25, record));
  EXPECT_FALSE(CDatum::NadconInGrid(35.0, -98, record));
  EXPECT_TRUE(CDatum::NadconInGrid(35.999, -94.251, record));
  // A point on CONUS's last row starts a search, which ends in no region.
  double lat = 7, lon = 7;
  EXPECT_FALSE(d.NadconForward(36.0, -98, lat, lon, record, 0));
  EXPECT_EQ(lat, 7);
  EXPECT_EQ(record.description, "Not Selected");
  EXPECT_EQ(record.regionName, "");
  EXPECT_TRUE(record.latitudeShifts.empty());
  // A point in Alaska is found after CONUS; +10 degrees (looked up at -350) nowhere.
  EXPECT_TRUE(d.NadconForward(55.5, -165, lat, lon, record, 1));
  EXPECT_EQ(record.regionName, "ALASKA");
  EXPECT_FALSE(d.NadconForward(35.5, 10, lat, lon, record, 0));
  EXPECT_FALSE(d.FindHpgnRegion(35.5, -98, d.GetNadconRecord(1)));
  EXPECT_EQ(CDatum::ConterminousRegions().size(), 5u);
  EXPECT_EQ(CDatum::HpgnRegions().size(), 46u);
  EXPECT_STREQ(CDatum::HpgnRegions()[4].description, "California  (Below 37 degrees latitude)");
}

// Every number both ways: the steps of the table, the description, and a
// failure that leaves the target as it was.
TEST_F(NadconTest, TransformTableAndDescriptions) {
  // Alabama lies inside CONUS's longitudes? No: a point in both regions is
  // needed for the chained numbers, so CONUS is widened for this test.
  NadconGrid wide = Conus();
  wide.xmin = -90.f;
  wide.ymin = 30.f;
  PutRegion("CONUS", wide);
  CSpheroid toSpheroid;
  CProjection toProjection;
  CDatum d;
  d.SetTo(&toSpheroid, &toProjection);
  const double lat = 30.3, lon = -88.2;
  const double conusLat = wide.LatAt(lon, lat) / 3600.0, conusLon = -wide.LonAt(lon, lat) / 3600.0;
  for (int number = 0; number <= 5; ++number) {
    for (int direction : {1, -1}) {
      ASSERT_TRUE(d.SetDatum(DATUM_NADCON, number, direction));
      CCoords a, b;
      a.SetProjection(d.GetFromProjection());
      b.SetProjection(&toProjection);
      CCoords& source = direction == 1 ? a : b;
      CCoords& target = direction == 1 ? b : a;
      source.SetGeographicalsByDegrees(lat, lon, 12);
      ASSERT_TRUE(d.Transform(&a, &b, direction)) << number << " " << direction;
      double phi = 0, lambda = 0, h = 0;
      target.GetGeographicalsByDegrees(&phi, &lambda, &h);
      EXPECT_EQ(h, 12);
      EXPECT_EQ(d.GetDescription(), number <= 1 ? "  (CONUS)" : "  (ALHPGN)") << number;
      // Back the other way returns the start.
      source.SetGeographicalsByDegrees(0, 0, 0);
      ASSERT_TRUE(d.Transform(&a, &b, -direction));
      double phi0 = 0, lambda0 = 0;
      source.GetGeographicalsByDegrees(&phi0, &lambda0, &h);
      EXPECT_NEAR(phi0, lat, 1e-9) << number << " " << direction;
      EXPECT_NEAR(lambda0, lon, 1e-9) << number << " " << direction;
      // Number 0 forward is the CONUS shift alone; 1 back is the same.
      if ((number == 0 && direction == 1) || (number == 1 && direction == -1)) {
        EXPECT_NEAR(phi, lat + conusLat, 1e-9);
        EXPECT_NEAR(lambda, lon + conusLon, 1e-9);
      }
      // Outside every region: no change, "Out Of Limits".
      source.SetGeographicalsByDegrees(10, 10, 0);
      target.SetGeographicalsByDegrees(1, 2, 3);
      EXPECT_FALSE(d.Transform(&a, &b, direction));
      target.GetGeographicalsByDegrees(&phi, &lambda, &h);
      EXPECT_NEAR(phi, 1, 1e-12);
      EXPECT_NEAR(lambda, 2, 1e-12);
      const bool spaced = number == 0 || number == 1 || number == 5;
      EXPECT_EQ(d.GetDescription(), spaced ? " (Out Of Limits)" : "(Out Of Limits)") << number;
    }
  }
  // Missing region files fail likewise.
  fs::remove(Global() / "CONUS.los");
  ASSERT_TRUE(d.SetDatum(DATUM_NADCON, 0, 1));
  CCoords a, b;
  a.SetProjection(d.GetFromProjection());
  b.SetProjection(&toProjection);
  a.SetGeographicalsByDegrees(lat, lon, 0);
  b.SetGeographicalsByDegrees(1, 2, 0);
  EXPECT_FALSE(d.Transform(&a, &b, 1));
  EXPECT_NEAR(b.GetLatitude() * kRadToDeg, 1, 1e-12);
  EXPECT_EQ(d.GetDescription(), " (Out Of Limits)");
}

TEST_F(NadconTest, GuamRoundTripsThroughTransform) {
  CSpheroid toSpheroid;
  CProjection toProjection;
  CDatum d;
  d.SetTo(&toSpheroid, &toProjection);
  ASSERT_TRUE(d.SetDatum(DATUM_NADCON, 2, 1));
  CCoords a, b;
  a.SetProjection(d.GetFromProjection());
  b.SetProjection(&toProjection);
  a.SetGeographicalsByDegrees(13.2, 144.7, 0);
  ASSERT_TRUE(d.Transform(&a, &b, 1));
  EXPECT_EQ(d.GetDescription(), "  (GUHPGN)");
  double phi = 0, lambda = 0, h = 0;
  b.GetGeographicalsByDegrees(&phi, &lambda, &h);
  EXPECT_NEAR(lambda, 144.7 - Guam().LonAt(144.7 - 360, 13.2) / 3600, 1e-9);
  a.SetGeographicalsByDegrees(0, 0, 0);
  ASSERT_TRUE(d.Transform(&a, &b, -1));
  a.GetGeographicalsByDegrees(&phi, &lambda, &h);
  EXPECT_NEAR(phi, 13.2, 1e-9);
  EXPECT_NEAR(lambda, 144.7, 1e-9);
}

// Malformed files fail the load and leave the record empty; none reads or
// allocates beyond the file.
TEST_F(NadconTest, ReaderRefusesMalformedFiles) {
  const NadconGrid g = Conus();
  const std::string las = NadconFile(g, true);
  NadconHeader header;
  std::vector<float> values;
  ASSERT_TRUE(CDatum::ReadNadconFile(las, header, values));
  EXPECT_EQ(header.identifier, "NADCON EXTRACTED REGION");
  EXPECT_EQ(header.program, "NADGRD");
  ASSERT_EQ(values.size(), 120u);
  EXPECT_EQ(values[0], 0.0f);  // a first value of 0 is read in its place
  EXPECT_FLOAT_EQ(values[1], 0.1f);
  EXPECT_FLOAT_EQ(values[24 * 4 + 23], static_cast<float>(g.lat(23, 4)));

  NadconGrid other = g;
  other.dy = 0.5f;
  const struct {
    const char* name;
    std::string las, los;
  } cases[] = {
      {"los header differs", las, NadconFile(other, false)},
      {"short las", las.substr(0, las.size() - 1), NadconFile(g, false)},
      {"short los", las, NadconFile(g, false).substr(0, las.size() - 4)},
      {"rows beyond the file", NadconFile(g, true, kOwn, 0x7fffffff), NadconFile(g, false, kOwn, 0x7fffffff)},
      {"columns beyond the file", NadconFile(g, true, 0x7ffffffe, kOwn), NadconFile(g, false, 0x7ffffffe, kOwn)},
      {"no columns", NadconFile(g, true, 0, kOwn), NadconFile(g, false, 0, kOwn)},
      {"negative rows", NadconFile(g, true, kOwn, -5), NadconFile(g, false, kOwn, -5)},
      {"header only", las.substr(0, 96), las.substr(0, 96)},
      {"empty", "", ""},
  };
  CDatum d;
  for (const auto& c : cases) {
    Put("BAD.las", c.las);
    Put("BAD.los", c.los);
    NadconRecord record;
    EXPECT_FALSE(d.LoadNadconRegion("BAD", record)) << c.name;
    EXPECT_TRUE(record.latitudeShifts.empty()) << c.name;
    EXPECT_TRUE(record.longitudeShifts.empty()) << c.name;
    EXPECT_EQ(record.header.nc, 0) << c.name;
  }
  NadconRecord record;
  EXPECT_FALSE(d.LoadNadconRegion("NONE", record));
  EXPECT_TRUE(d.LoadNadconRegion("CONUS", record));
}

// ---- the Norwegian datum -----------------------------------------------------

class NorwegianTest : public CommonTest {
 protected:
  CSpheroid m_toSpheroid;
  CProjection m_toProjection;
};

// Values worked by hand from the coefficient table (degrees of correction).
TEST_F(NorwegianTest, PolynomialAgainstHandValues) {
  struct Case {
    double latDeg, lonDeg, dLat, dLon;
  };
  // (55, 0): the constant terms. (56, 1): every coefficient summed once.
  // (57, -1): y = 2, x = -1.
  const Case cases[] = {
      {55, 0, 5.56098e-06, -1.48944e-05},
      {56, 1, 8.61948729e-06, -2.098114336e-05},
      {57, -1, 8.37331756e-06, -1.639285696e-05},
  };
  for (const Case& c : cases) {
    const double phi0 = c.latDeg * M_PI / 180, lambda0 = c.lonDeg * M_PI / 180;
    for (int sign : {1, -1}) {
      double phi = 0, lambda = 0;
      CDatum::NorwegianPolynomial(phi0, lambda0, phi, lambda, sign);
      EXPECT_NEAR((phi - phi0) * 180 / M_PI, sign * c.dLat, 1e-12) << c.latDeg;
      EXPECT_NEAR((lambda - lambda0) * 180 / M_PI, sign * c.dLon, 1e-12) << c.latDeg;
    }
  }
}

TEST_F(NorwegianTest, AreaMethodBlendAndRoundTrip) {
  CDatum d;
  double p = 0, l = 0, h = 0;
  ASSERT_TRUE(d.SetDatum(DATUM_NORWEGIAN, 0, 1));
  EXPECT_FALSE(d.StatensKartverk(1.0, 0.1, 0, p, l, h, 1));  // no to-spheroid
  d.SetTo(&m_toSpheroid, &m_toProjection);
  ASSERT_TRUE(d.SetDatum(DATUM_NORWEGIAN, 0, 1));
  const double lambda = 8 * kDegToRad;
  // Reverse at exactly 62N: weight 0, the southern polynomial value then the
  // datum Helmert back; at 65N weight 1, the fixed Helmert's value.
  const double at62 = 1.082104136236466, at65 = 1.1344640137962951;
  double sPhi = 0, sLambda = 0;
  CDatum::NorwegianPolynomial(at62, lambda, sPhi, sLambda, -1);
  double X = 0, Y = 0, Z = 0, X2 = 0, Y2 = 0, Z2 = 0, ep = 0, el = 0, eh = 0;
  m_toSpheroid.GeographicalsToCartesian(sPhi, sLambda, 0, X, Y, Z);
  d.Helmert(X, Y, Z, X2, Y2, Z2, -1);
  ASSERT_TRUE(d.CartesianToGeographicals(X2, Y2, Z2, ep, el, eh));
  ASSERT_TRUE(d.StatensKartverk(at62, lambda, 0, p, l, h, -1));
  EXPECT_NEAR(p, ep, 1e-12);
  EXPECT_NEAR(l, el, 1e-12);
  m_toSpheroid.GeographicalsToCartesian(at65, lambda, 0, X, Y, Z);
  CDatum::HelmertWith(X, Y, Z, X2, Y2, Z2, 1.51, 0.84, 3.5, 0.3904592782258739, 0.14170392189179892,
                      0.5701159244671503, -0.609, ROTATION_POSITION_VECTOR, -1);
  double nPhi = 0, nLambda = 0, nh = 0;
  ASSERT_TRUE(m_toSpheroid.CartesianToGeographicals(X2, Y2, Z2, nPhi, nLambda, nh));
  m_toSpheroid.GeographicalsToCartesian(nPhi, nLambda, 0, X, Y, Z);
  d.Helmert(X, Y, Z, X2, Y2, Z2, -1);
  ASSERT_TRUE(d.CartesianToGeographicals(X2, Y2, Z2, ep, el, eh));
  ASSERT_TRUE(d.StatensKartverk(at65, lambda, 0, p, l, h, -1));
  EXPECT_NEAR(p, ep, 1e-12);
  EXPECT_NEAR(l, el, 1e-12);

  // Forward then reverse returns the start within 1 cm (1e-9 rad is 6 mm).
  for (double latDeg : {60.0, 63.5, 68.0}) {
    const double phi = latDeg * kDegToRad;
    double fp = 0, fl = 0, fh = 0, bp = 0, bl = 0, bh = 0;
    ASSERT_TRUE(d.StatensKartverk(phi, lambda, 50, fp, fl, fh, 1));
    EXPECT_GT(std::fabs(fp - phi), 1e-7) << latDeg;  // something moved
    ASSERT_TRUE(d.StatensKartverk(fp, fl, fh, bp, bl, bh, -1));
    EXPECT_LT(std::fabs(bp - phi) * 6.37e6, 0.01) << latDeg;
    EXPECT_LT(std::fabs(bl - lambda) * 6.37e6 * std::cos(phi), 0.01) << latDeg;
  }
}

// Number 1 at 63N takes row 2, whose Helmert step agrees with cct on that
// row's parameters; the datum's direction stays as its owner chose.
TEST_F(NorwegianTest, RegionalRowsFollowTheLatitude) {
  for (int own : {1, -1}) {
    CDatum d;
    d.SetTo(&m_toSpheroid, &m_toProjection);
    ASSERT_TRUE(d.SetDatum(DATUM_NORWEGIAN, 1, own));
    CCoords a, b;
    a.SetProjection(d.GetFromProjection());
    b.SetProjection(&m_toProjection);
    a.SetGeographicalsByDegrees(63, 9, 100);
    ASSERT_TRUE(d.Transform(&a, &b, 1));
    EXPECT_EQ(d.GetNumber(), 2);
    EXPECT_EQ(d.GetDirection(), own);
    EXPECT_EQ(d.GetDescription(), "Norway North 62");
    double X = 0, Y = 0, Z = 0, bx = 0, by = 0, bz = 0;
    a.GetCartesian(X, Y, Z);
    b.GetCartesian(bx, by, bz);
    QStringList args = {"-d", "6"};
    if (own == -1) args << "+inv";
    args << "+proj=helmert" << "+x=116.641" << "+y=56.931" << "+z=110.559" << "+rx=-0.893" << "+ry=-0.921"
         << "+rz=0.917" << "+s=3.52" << "+convention=position_vector";
    QProcess cct;
    cct.start("cct", args);
    const std::string in = QString("%1 %2 %3 0\n").arg(X, 0, 'f', 6).arg(Y, 0, 'f', 6).arg(Z, 0, 'f', 6).toStdString();
    cct.write(in.data(), static_cast<qint64>(in.size()));
    cct.closeWriteChannel();
    ASSERT_TRUE(cct.waitForFinished(20000));
    std::istringstream out(cct.readAllStandardOutput().toStdString());
    double cx = 0, cy = 0, cz = 0;
    ASSERT_TRUE(out >> cx >> cy >> cz);
    // Direction -1 negates the parameters, within a centimetre of cct's +inv.
    const double tolerance = own == 1 ? 1e-4 : 0.02;
    EXPECT_NEAR(bx, cx, tolerance);
    EXPECT_NEAR(by, cy, tolerance);
    EXPECT_NEAR(bz, cz, tolerance);
    // And back south of 62N: row 1 again.
    a.SetGeographicalsByDegrees(60, 9, 0);
    ASSERT_TRUE(d.Transform(&a, &b, 1));
    EXPECT_EQ(d.GetNumber(), 1);
    EXPECT_EQ(d.GetDirection(), own);
  }
}

}  // namespace
