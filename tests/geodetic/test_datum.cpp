#include <QByteArray>
#include <QDir>
#include <algorithm>
#include <initializer_list>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "common/data_folders.h"
#include "common_test.h"
#include "geodetic/binary_fields.h"
#include "geodetic/datum.h"
#include "geodetic/datum_table.h"
#include "grid_files.h"
#include "platform/fs.h"

namespace {
namespace fs = std::filesystem;

std::string Hex(const std::string& bytes) { return QByteArray::fromStdString(bytes).toHex().toUpper().toStdString(); }
std::string Bytes(const char* hex) { return QByteArray::fromHex(hex).toStdString(); }

// "WGS 84" to "E.D. 50" ("UKOOA Recommended"), WGS 84 to International:
// seven lines and the 64-byte block, laid out by python's struct ("<7di4x").
const char* const kHelmertFile =
    "5747532038340A452E442E2035300A554B4F4F41205265636F6D6D656E6465640A5747532038340A0A496E7465726E6174696F6E616C"
    "0A28486179666F72642031393130290A000000000060564033333333337357406666666666C65E4000000000000000000000000000000000"
    "2B8716D9CEF7C33F333333333333F3BF0000000000000000";
// "Here" to "There", longitude 1.5", latitude 3600", height -2.25 m ("<3d").
const char* const kLatLonFile =
    "486572650A54686572650A0A5747532038340A0A0A0A000000000000F83F000000000020AC4000000000000002C0";
// A grid shift with four coefficients of its own (dE 10, dN 20, R 90, A 0.5,
// B 1, C -1, D 2), the form marked in the reserved bytes.
const char* const kGridFile =
    "536974650A506C616E740A0A5747532038340A0A0A0A000000000000244000000000000034400000000000805640000000000000F03F00"
    "0000000000F03F000000000000E03F000000000000F03F000000000000F0BF0000000000000040475244464F524D310100000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000";
// The old layout: dE 10, dN 20, R 30, sfE 2, sfN 0.5, stale A to D (9), no marker.
const char* const kOldGridFile =
    "536974650A506C616E740A0A5747532038340A0A0A0A000000000000244000000000000034400000000000003E40000000000000004000"
    "0000000000E03F000000000000224000000000000022400000000000002240000000000000224000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000";

class DatumTest : public CommonTest {
 protected:
  fs::path Global() const { return fs::path(GetGlobalDataPath()); }
  void Put(const std::string& name, const std::string& bytes) const {
    fs::create_directories(Global());
    std::ofstream(Global() / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return Platform::Fs::ReadAll(Global() / name); }
  // Parameters of a Helmert datum, for comparing whole set-ups.
  static std::vector<double> Parameters(const CDatum& d) {
    return {d.GetDX(), d.GetDY(), d.GetDZ(), d.GetRX(), d.GetRY(), d.GetRZ(), d.GetScaleFactor()};
  }
  CSpheroid m_toSpheroid;
  CProjection m_toProjection;
};

// ---- the built-in table ---------------------------------------------------------

TEST_F(DatumTest, SetDatumRowCountsAndFirstNumberBeyond) {
  const std::map<int, int> rows = {{1, 47}, {3, 3}, {6, 7}, {2, 1}, {4, 6}, {5, 1}};
  for (const auto& [type, count] : rows) {
    CDatum d;
    d.SetTo(&m_toSpheroid, &m_toProjection);
    for (int n = 0; n < count; ++n) EXPECT_TRUE(d.SetDatum(type, n, 1)) << type << " " << n;
    EXPECT_FALSE(d.SetDatum(type, count, 1)) << type;
    EXPECT_FALSE(d.SetDatum(type, -1, 1)) << type;
  }
  CDatum d;
  EXPECT_FALSE(d.SetDatum(10, 0, 1));
  EXPECT_TRUE(d.SetDatum(0, 99, 1));
}

TEST_F(DatumTest, SetDatumRowsAndReversal) {
  CDatum d;
  d.SetTo(&m_toSpheroid, &m_toProjection);
  ASSERT_TRUE(d.SetDatum(1, 46, 1));
  EXPECT_EQ(d.GetDisplayName(), "WGS 84 to Accra (Ghana)");
  EXPECT_EQ(d.GetName(), "WGS 84");
  EXPECT_EQ(m_toSpheroid.GetName(), "War Office");
  EXPECT_EQ(Parameters(d), (std::vector<double>{199, -32, -322, 0, 0, 0, 0}));

  ASSERT_TRUE(d.SetDatum(1, 2, -1));
  EXPECT_EQ(d.GetFromName(), "E.D. 50");
  EXPECT_EQ(d.GetToName(), "WGS 84");
  EXPECT_EQ(d.GetDescription(), "UKOOA Recommended");
  EXPECT_EQ(d.GetName(), "International");
  EXPECT_EQ(d.GetSemiMajorAxis(), 6378388.0);
  EXPECT_EQ(m_toSpheroid.GetName(), "WGS 84");
  EXPECT_EQ(m_toSpheroid.GetInverseFlattening(), 298.257223563);
  EXPECT_EQ(Parameters(d), (std::vector<double>{-89.5, -93.8, -123.1, -0, -0, -0.156, 1.2}));
  EXPECT_EQ(d.GetDirection(), -1);
  EXPECT_EQ(d.GetRotationMethod(), 0);

  // Type 6 row 5 is all zeros; type 3 row 0 carries type 1 row 6's parameters.
  ASSERT_TRUE(d.SetDatum(6, 5, 1));
  EXPECT_EQ(Parameters(d), std::vector<double>(7, 0.0));
  ASSERT_TRUE(d.SetDatum(1, 6, 1));
  const std::vector<double> ed87 = Parameters(d);
  ASSERT_TRUE(d.SetDatum(3, 0, 1));
  EXPECT_EQ(Parameters(d), ed87);
  EXPECT_EQ(d.GetDescription(), "Statens Kartwerk");

  // NADCON rows have a row per direction and are never reversed.
  ASSERT_TRUE(d.SetDatum(4, 1, -1));
  EXPECT_EQ(d.GetFromName(), "NAD83");
  EXPECT_EQ(m_toSpheroid.GetName(), "Clarke 1866");
}

TEST_F(DatumTest, TypeZeroCopiesTheFromSpheroidExactly) {
  CDatum d;
  d.SetTo(&m_toSpheroid, &m_toProjection);
  d.SetAxes(6378000.123, 6356000.5);  // a 1/f outside 290-310 that a typed value would lose
  d.SetName("Odd");
  ASSERT_TRUE(d.SetDatum(0, 0, 1));
  EXPECT_EQ(d.GetFromName(), "Odd");
  EXPECT_EQ(d.GetToName(), "Odd");
  EXPECT_EQ(d.GetDescription(), "Grid To Grid");
  EXPECT_EQ(m_toSpheroid.GetSemiMajorAxis(), 6378000.123);
  EXPECT_EQ(m_toSpheroid.GetSemiMinorAxis(), 6356000.5);

  CDatum plain;
  plain.SetTo(&m_toSpheroid, nullptr);
  ASSERT_TRUE(plain.SetDatum(0, 0, 1));
  EXPECT_EQ(plain.GetDisplayName(), "WGS 84 to WGS 84 (Grid To Grid)");
}

TEST_F(DatumTest, ReverseWithoutToSpheroidChangesNothing) {
  CDatum d;
  ASSERT_TRUE(d.SetDatum(1, 2, 1));
  d.Reverse();
  EXPECT_EQ(d.GetFromName(), "WGS 84");
  EXPECT_EQ(Parameters(d), (std::vector<double>{89.5, 93.8, 123.1, 0, 0, 0.156, -1.2}));
  EXPECT_FALSE(d.SetDatum(1, 47, -1));
}

TEST_F(DatumTest, NamesTables) {
  EXPECT_STREQ(CDatum::TypeName(0), "No datum Shift");
  EXPECT_STREQ(CDatum::TypeName(8), "Lat / Lon Shifts");
  EXPECT_STREQ(CDatum::TypeName(10), "");
  EXPECT_EQ(CDatum::RotationMethodName(0), "Position Vector (European Bursa-Wolf)");
  EXPECT_EQ(CDatum::RotationMethodName(1), "Co-ordinate Frame ( US Dept of Defense)");
}

// The rows of the shared PROJ points whose transform is one of `names`, split at commas.
std::vector<std::vector<std::string>> SharedRows(std::initializer_list<std::string> names) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream csv(TestSupport::SharedData() / "geodesy" / "cs2cs_points.csv");
  for (std::string line; std::getline(csv, line);) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
    if (f.size() >= 7 && std::find(names.begin(), names.end(), f[0]) != names.end()) rows.push_back(f);
  }
  return rows;
}

// ---- Helmert against PROJ's cct --------------------------------------------------

const double kCartesian[][3] = {
    {3980000.0, -10000.0, 4970000.0}, {-2700000.0, 4300000.0, 3850000.0}, {1100000.0, 6200000.0, -800000.0}};

// cct's results for one set of parameters on the three points.
std::vector<std::array<double, 3>> Cct(const CommonTest& t, const double p[7], const char* convention, bool inverse) {
  (void)t;
  QStringList args = {"-d", "6"};
  if (inverse) args << "+inv";
  args << "+proj=helmert";
  const char* names[] = {"x", "y", "z", "rx", "ry", "rz", "s"};
  for (int i = 0; i < 7; ++i) args << QString("+%1=%2").arg(names[i]).arg(p[i], 0, 'g', 17);
  args << QString("+convention=%1").arg(convention);
  std::ostringstream in;
  in.precision(17);
  for (const auto& c : kCartesian) in << c[0] << ' ' << c[1] << ' ' << c[2] << " 0\n";
  QProcess proc;
  proc.start("cct", args);
  proc.write(in.str().data(), static_cast<qint64>(in.str().size()));
  proc.closeWriteChannel();
  EXPECT_TRUE(proc.waitForFinished(20000));
  std::istringstream out(proc.readAllStandardOutput().toStdString());
  std::vector<std::array<double, 3>> result;
  for (size_t i = 0; i < std::size(kCartesian); ++i) {
    std::array<double, 3> r{};
    double tm = 0;
    EXPECT_TRUE(out >> r[0] >> r[1] >> r[2] >> tm);
    result.push_back(r);
  }
  return result;
}

// Every seven-parameter row, forward in both conventions and in reverse
// (direction -1 is the transformation with every parameter negated).
TEST_F(DatumTest, HelmertAgreesWithCctOnEveryRow) {
  for (int type : {1, 3, 6}) {
    for (int n = 0; const DatumTable::HelmertRow* row = DatumTable::Helmert(type, n); ++n) {
      const double* p = row->parameters;
      double negated[7];
      for (int i = 0; i < 7; ++i) negated[i] = -p[i];
      struct Case {
        int method, direction;
        const double* parameters;
      };
      const int own = row->rotationMethod;
      for (const Case& c : {Case{0, 1, p}, Case{1, 1, p}, Case{own, -1, negated}}) {
        const auto expected = Cct(*this, c.parameters, c.method == 0 ? "position_vector" : "coordinate_frame", false);
        for (size_t i = 0; i < std::size(kCartesian); ++i) {
          double X = 0, Y = 0, Z = 0;
          CDatum::HelmertWith(kCartesian[i][0], kCartesian[i][1], kCartesian[i][2], X, Y, Z, p[0], p[1], p[2], p[3],
                              p[4], p[5], p[6], c.method, c.direction);
          EXPECT_NEAR(X, expected[i][0], 1e-4) << type << "/" << n << " method " << c.method << " dir " << c.direction;
          EXPECT_NEAR(Y, expected[i][1], 1e-4) << type << "/" << n;
          EXPECT_NEAR(Z, expected[i][2], 1e-4) << type << "/" << n;
        }
      }
    }
  }
}

// Direction -1 is only an approximate inverse: against cct's exact +inv the
// British parameters (20 ppm, under an arc second) differ by about a centimetre.
TEST_F(DatumTest, ReverseHelmertIsApproximateInverse) {
  const double osgb[7] = {446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489};
  const auto exact = Cct(*this, osgb, "position_vector", true);
  double worst = 0;
  for (size_t i = 0; i < std::size(kCartesian); ++i) {
    double X = 0, Y = 0, Z = 0;
    CDatum::HelmertWith(kCartesian[i][0], kCartesian[i][1], kCartesian[i][2], X, Y, Z, osgb[0], osgb[1], osgb[2],
                        osgb[3], osgb[4], osgb[5], osgb[6], 0, -1);
    worst = std::max(worst, std::hypot(X - exact[i][0], Y - exact[i][1], Z - exact[i][2]));
  }
  EXPECT_GT(worst, 0.002);
  EXPECT_LT(worst, 0.05);
  std::printf("[ figure ] reverse Helmert against the exact inverse, OSGB parameters: %.4f m\n", worst);
}

// The British parameters take OSGB 36 to WGS 84; PROJ's rows go the other
// way by the exact inverse, which direction -1 approaches within 2 cm. The
// datum is a user Helmert file from the National Grid on Airy 1830 (the to
// side of the British grid's row, reversed) to WGS 84.
TEST_F(DatumTest, HelmertTransformAgreesWithProjOnNationalGrid) {
  REQUIRE_SHARED_DATA();
  CDatum d;
  d.SetTo(&m_toSpheroid, &m_toProjection);
  ASSERT_TRUE(d.SetDatum(2, 0, -1));
  ASSERT_EQ(d.GetName(), "Airy 1830");
  ASSERT_EQ(d.GetFromProjection()->GetName(), "Ordnance Survey");
  m_toSpheroid.SetSpheroid(0);
  m_toProjection.ComputeConstants();
  d.SetNames("OSGB 36", "WGS 84", "Test");
  d.SetHelmert(446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489, ROTATION_POSITION_VECTOR);
  d.SetFileName("bng");
  ASSERT_TRUE(d.SaveHelmertFile());
  ASSERT_TRUE(d.LoadHelmertFile("bng"));
  ASSERT_EQ(d.GetType(), DATUM_USER);
  ASSERT_EQ(m_toSpheroid.GetName(), "WGS 84");

  int rows = 0;
  for (const std::vector<std::string>& f : SharedRows({"bng_helmert", "bng_helmert_3d_cct"})) {
    const std::string line = f[0] + "," + f[1] + "," + f[2];
    CCoords a, b;
    a.SetProjection(d.GetFromProjection());
    b.SetProjection(&m_toProjection);
    b.SetGeographicalsByDegrees(std::stod(f[2]), std::stod(f[1]), std::stod(f[3]));
    ASSERT_TRUE(d.Transform(&a, &b, -1));
    EXPECT_NEAR(a.GetEasting(), std::stod(f[4]), 0.02) << line;
    EXPECT_NEAR(a.GetNorthing(), std::stod(f[5]), 0.02) << line;
    if (f[0] == "bng_helmert_3d_cct") {
      EXPECT_NEAR(a.GetHeight(), std::stod(f[6]), 0.02) << line;
    }
    ++rows;
  }
  EXPECT_EQ(rows, 18);
}

// ---- the shift grids --------------------------------------------------------------

TEST_F(DatumTest, NTv2TransformAgreesWithProj) {
  REQUIRE_SHARED_DATA();
  const fs::path folder = MakeDir("ntv2");
  fs::copy_file(TestSupport::SharedData() / "geodesy" / "ntf_r93.gsb", folder / "NTV2_0.GSB");
  CDatum d;
  d.SetTo(&m_toSpheroid, &m_toProjection);
  ASSERT_TRUE(d.SetDatum(5, 0, 1));
  CCoords a, b;
  a.SetProjection(d.GetFromProjection());
  b.SetProjection(&m_toProjection);
  b.SetGeographicalsByDegrees(48.8566, 2.3522, 10);
  EXPECT_FALSE(d.Transform(&a, &b, -1));  // not loaded yet
  EXPECT_EQ(a.GetLatitude(), 0);
  std::atomic<bool> running{false};
  ASSERT_TRUE(StartNTv2Loader(d.GetNTv2Grid(), folder.string() + "/", &running));
  GridFiles::WaitCleared(running);
  ASSERT_TRUE(d.GetNTv2Grid().IsLoaded());

  // The file runs NTF to RGF93; the built-in row names it the other way, so
  // the file's forward shift is the datum's direction -1.
  int rows = 0;
  for (const std::vector<std::string>& f : SharedRows({"ntv2_ntf_r93"})) {
    const std::string line = f[1] + "," + f[2];
    b.SetGeographicalsByDegrees(std::stod(f[2]), std::stod(f[1]), 10);
    a.SetGeographicalsByDegrees(1, 1, 0);
    if (f[4] == "*") {
      EXPECT_FALSE(d.Transform(&a, &b, -1)) << line;
      EXPECT_NEAR(a.GetLatitude() * kRadToDeg, 1, 1e-9);
      continue;
    }
    ASSERT_TRUE(d.Transform(&a, &b, -1)) << line;
    EXPECT_NEAR(a.GetLatitude() * 180 / M_PI, std::stod(f[5]), 1e-8) << line;
    EXPECT_NEAR(a.GetLongitude() * 180 / M_PI, std::stod(f[4]), 1e-8) << line;
    EXPECT_EQ(a.GetHeight(), 10);
    // And back with direction +1 (the grid's inverse, iterated to 0.001").
    ASSERT_TRUE(d.Transform(&a, &b, 1)) << line;
    EXPECT_NEAR(b.GetLatitude() * 180 / M_PI, std::stod(f[2]), 1e-6) << line;
    EXPECT_NEAR(b.GetLongitude() * 180 / M_PI, std::stod(f[1]), 1e-6) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 7);
}

TEST_F(DatumTest, OsgbTransformBothWays) {
  // Four nodes round (400 km, 300 km), as in the grid's own tests.
  const fs::path folder = MakeDir("osgb");
  std::string text = "Point_ID,ETRS89_Easting,ETRS89_Northing,ETRS_OSGB_Shift_E,ETRS_OSGB_Shift_N,Geoid,Flag\r\n";
  const double nodes[][5] = {
      {400, 300, 95.0, -80.0, 50.0}, {401, 300, 96.0, -80.4, 50.8}, {400, 301, 95.5, -79.2, 49.6},
      {401, 301, 96.7, -79.8, 50.2}};
  for (const auto& n : nodes) {
    const int e = static_cast<int>(n[0]), no = static_cast<int>(n[1]);
    text += GridFiles::OsgbTextLine(e + 701 * no + 1, e * 1000, no * 1000, n[2], n[3], n[4]);
  }
  std::ofstream(folder / "OSTN02_OSGM02_GB.txt", std::ios::binary) << text;

  CDatum d;
  d.SetTo(&m_toSpheroid, &m_toProjection);
  ASSERT_TRUE(d.SetDatum(2, 0, 1));
  EXPECT_EQ(d.GetName(), "GRS80");
  EXPECT_EQ(d.GetFromProjection()->GetName(), "OSGRS80 Grid");
  EXPECT_EQ(m_toProjection.GetName(), "Ordnance Survey");
  CCoords a, b;
  a.SetProjection(d.GetFromProjection());
  b.SetProjection(&m_toProjection);
  a.SetGrid(400250, 300600, 100);
  EXPECT_FALSE(d.Transform(&a, &b, 1));  // not loaded
  std::atomic<bool> running{false};
  ASSERT_TRUE(StartOsgbLoader(d.GetOsgbGrid(), folder.string() + "/", &running));
  GridFiles::WaitCleared(running);
  ASSERT_TRUE(d.GetOsgbGrid().IsLoaded());

  // fx 0.25, fy 0.6 by hand: se 95.58, sn -79.65, geoid 49.93.
  ASSERT_TRUE(d.Transform(&a, &b, 1));
  EXPECT_NEAR(b.GetEasting(), 400345.58, 1e-9);
  EXPECT_NEAR(b.GetNorthing(), 300520.35, 1e-9);
  EXPECT_NEAR(b.GetHeight(), 50.07, 1e-9);

  a.SetGrid(0, 0, 0);
  ASSERT_TRUE(d.Transform(&a, &b, -1));
  EXPECT_NEAR(a.GetEasting(), 400250, 1e-3);
  EXPECT_NEAR(a.GetNorthing(), 300600, 1e-3);
  EXPECT_NEAR(a.GetHeight(), 100, 1e-3);

  a.SetGrid(100000, 100000, 0);  // a cell without nodes
  b.SetGrid(1, 2, 3);
  EXPECT_FALSE(d.Transform(&a, &b, 1));
  EXPECT_EQ(b.GetEasting(), 1);
}

// A datum going away with a load in progress stops and joins it.
TEST_F(DatumTest, DestroyedWhileLoading) {
  REQUIRE_SHARED_DATA();
  const fs::path folder = MakeDir("ntv2");
  fs::copy_file(TestSupport::SharedData() / "geodesy" / "ntf_r93.gsb", folder / "NTV2_0.GSB");
  std::atomic<bool> running{false};
  GridFiles::LoaderGate gate(1);
  {
    CDatum d;
    ASSERT_TRUE(StartNTv2Loader(d.GetNTv2Grid(), folder.string() + "/", &running, gate.Progress()));
    ASSERT_TRUE(gate.WaitHeld());
  }
  EXPECT_FALSE(running);
}

// ---- shifts -----------------------------------------------------------------------

TEST_F(DatumTest, LatLonAndGridShifts) {
  Put("Shift.GEO", Bytes(kLatLonFile));
  CDatum d;
  ASSERT_TRUE(d.LoadLatLonShiftFile("Shift"));
  EXPECT_EQ(d.GetType(), DATUM_LATLON);
  EXPECT_EQ(d.GetLatitudeShift(), 3600);
  EXPECT_EQ(d.GetDescription(), "Shift");  // an empty description takes the title
  CCoords a, b;
  a.SetProjection(d.GetFromProjection());
  b.SetProjection(d.GetFromProjection());
  a.SetGeographicals(0.5, 0.25, 10);
  ASSERT_TRUE(d.Transform(&a, &b, 1));
  EXPECT_NEAR(b.GetLatitude() - 0.5, 0.017453292519943, 1e-15);
  EXPECT_NEAR(b.GetLongitude() - 0.25, 1.5 * 4.848136811095278e-6, 1e-15);
  EXPECT_EQ(b.GetHeight(), 7.75);

  d.SetGridShift(100, 200, 90, 0, 0);
  EXPECT_EQ(d.GetEastingScaleFactor(), 1);
  EXPECT_EQ(d.GetNorthingScaleFactor(), 1);
  EXPECT_EQ(d.GetB(), 1.0);
  EXPECT_EQ(d.GetC(), -1.0);
  EXPECT_EQ(d.GetA(), 2.6484540326036093e-14);
  EXPECT_EQ(d.GetD(), 2.6484540326036093e-14);

  Put("Plant.GRD", Bytes(kGridFile));
  ASSERT_TRUE(d.LoadGridShiftFile("Plant"));
  CCoords g, h;
  CProjection local;
  local.SetSpheroid(&d);
  g.SetProjection(&local);
  h.SetProjection(&local);
  // Both forms: four coefficients of their own, and R with two scale factors.
  for (int form = 0; form < 2; ++form) {
    if (form == 1) d.SetGridShift(-350, 1200, 33, 1.0002, 0.9997);
    g.SetGrid(1000, 3000, 4);
    ASSERT_TRUE(d.Transform(&g, &h, 1));
    if (form == 0) {
      EXPECT_EQ(h.GetEasting(), 10 + 0.5 * 1000 + 1 * 3000);
      EXPECT_EQ(h.GetNorthing(), 20 - 1 * 1000 + 2 * 3000);
    }
    g.SetGrid(0, 0, 4);
    ASSERT_TRUE(d.Transform(&g, &h, -1));
    EXPECT_NEAR(g.GetEasting(), 1000, 1e-9);
    EXPECT_NEAR(g.GetNorthing(), 3000, 1e-9);
  }
  // Singular: after ResetParameters the inverse fails and changes nothing.
  d.ResetParameters();
  g.SetGrid(5, 6, 0);
  EXPECT_FALSE(d.Transform(&g, &h, -1));
  EXPECT_EQ(g.GetEasting(), 5);
  EXPECT_FALSE(d.Transform(&g, &h, 0));
}

// ---- files ------------------------------------------------------------------------

TEST_F(DatumTest, FilesAgainstFixturesAndRoundTrips) {
  CDatum d;
  d.SetTo(&m_toSpheroid, &m_toProjection);
  ASSERT_TRUE(d.SetDatum(1, 2, 1));
  d.SetFileName("WGS_84_E.D._50_North_Sea");
  ASSERT_TRUE(d.SaveHelmertFile());
  EXPECT_EQ(Hex(Read("WGS_84_E.D._50_North_Sea.DMF")), kHelmertFile);

  // A title with points loads back under itself.
  CSpheroid other;
  CDatum back;
  back.SetTo(&other, nullptr);
  ASSERT_TRUE(back.LoadHelmertFile("WGS_84_E.D._50_North_Sea"));
  EXPECT_EQ(back.GetFileName(), "WGS_84_E.D._50_North_Sea");
  EXPECT_EQ(Parameters(back), Parameters(d));
  EXPECT_EQ(other.GetName(), "International");
  EXPECT_EQ(back.GetType(), DATUM_USER);

  // The latitude/longitude and the grid fixtures load and save back byte for byte.
  Put("Shift.GEO", Bytes(kLatLonFile));
  Put("Plant.GRD", Bytes(kGridFile));
  CDatum files;
  ASSERT_TRUE(files.LoadLatLonShiftFile("Shift.GEO"));
  files.SetDescription("");
  files.SetFileName("Shift2");
  ASSERT_TRUE(files.SaveLatLonShiftFile());
  EXPECT_EQ(Hex(Read("Shift2.GEO")), kLatLonFile);
  ASSERT_TRUE(files.LoadGridShiftFile("Plant.grd"));
  EXPECT_EQ(files.GetA(), 0.5);  // kept: the file says it holds its own four
  EXPECT_EQ(files.GetD(), 2);
  files.SetDescription("");
  files.SetFileName("Plant2");
  ASSERT_TRUE(files.SaveGridShiftFile());
  EXPECT_EQ(Hex(Read("Plant2.GRD")), kGridFile);

  // The old layout: A to D derived from R and the two scale factors.
  Put("Old.GRD", Bytes(kOldGridFile));
  ASSERT_TRUE(files.LoadGridShiftFile("Old"));
  EXPECT_EQ(files.GetType(), DATUM_GRID);
  EXPECT_NEAR(files.GetA(), 2 * std::cos(30 * kDegToRad), 1e-15);
  EXPECT_NEAR(files.GetC(), -0.5 * std::sin(30 * kDegToRad), 1e-15);

  // The user files are listed in name order for SetDatum of types 7 to 9.
  CDatum listed;
  listed.SetTo(&m_toSpheroid, nullptr);
  ASSERT_TRUE(listed.SetDatum(9, 1, 1));
  EXPECT_EQ(listed.GetFileName(), "Plant");
  EXPECT_EQ(listed.GetNumber(), 1);
  EXPECT_FALSE(listed.SetDatum(9, 3, 1));
  ASSERT_TRUE(listed.SetDatum(8, 0, -1));
  EXPECT_EQ(listed.GetLatitudeShift(), -3600);
}

// Files that are short, malformed or name an unknown spheroid fail and leave
// the datum, and the caller's to-spheroid, as they were.
TEST_F(DatumTest, BadFilesFailAndKeepTheDatum) {
  const std::string dmf = Bytes(kHelmertFile);
  std::string unknown = dmf;
  unknown.replace(unknown.find("International"), 13, "Internatinoal");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"block short by one", dmf.substr(0, dmf.size() - 1)},
      {"block long by one", dmf + "X"},
      {"six lines", dmf.substr(0, dmf.find("(Hayford"))},
      {"empty", ""},
      {"unknown to-spheroid", unknown},
  };
  for (const Case& c : cases) {
    Put("Bad.DMF", c.bytes);
    CDatum d;
    d.SetTo(&m_toSpheroid, &m_toProjection);
    ASSERT_TRUE(d.SetDatum(1, 46, 1));
    EXPECT_FALSE(d.LoadHelmertFile("Bad")) << c.what;
    EXPECT_EQ(d.GetType(), DATUM_WGS84) << c.what;
    EXPECT_EQ(d.GetToName(), "Accra") << c.what;
    EXPECT_EQ(d.GetDX(), 199) << c.what;
    EXPECT_EQ(m_toSpheroid.GetName(), "War Office") << c.what;
    // SetDatum of a user file gives the load's result.
    EXPECT_FALSE(d.SetDatum(7, 0, 1)) << c.what;
    EXPECT_EQ(m_toSpheroid.GetName(), "War Office") << c.what;
  }
  CDatum d;
  d.SetTo(&m_toSpheroid, &m_toProjection);
  EXPECT_FALSE(d.LoadHelmertFile("Missing"));
  EXPECT_EQ(m_toSpheroid.GetName(), "War Office");
  EXPECT_FALSE(d.LoadGridShiftFile(""));
  EXPECT_FALSE(d.LoadLatLonShiftFile(nullptr));
  std::string shortGrid = Bytes(kGridFile);
  Put("Short.GRD", shortGrid.substr(0, shortGrid.size() - 112));
  EXPECT_FALSE(d.LoadGridShiftFile("Short"));
}

TEST_F(DatumTest, SaveSettingsReadByConfigparser) {
  CDatum d;
  d.SetTo(&m_toSpheroid, &m_toProjection);
  ASSERT_TRUE(d.SetDatum(1, 2, -1));
  d.SetFileName("North.Sea");
  d.SaveSettings();
  std::string ini;
  for (const auto& entry : fs::directory_iterator(ProgramDir()))
    if (entry.path().extension() == ".INI") ini = entry.path().string();
  ASSERT_FALSE(ini.empty());
  const QString script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1],encoding='utf-8')\n"
      "s=c['Settings']\n"
      "for k in ['Spheroid Name (From)','Spheroid Name','Projection Name (From)','Datum Type','Datum Direction',"
      "'Datum Number','Datum File Name']: print(k+'='+s[k])\n";
  EXPECT_EQ(Run("python3", {"-c", script, QString::fromStdString(ini)}),
            "Spheroid Name (From)=International\nSpheroid Name=WGS 84\nProjection Name (From)=Local Grid\n"
            "Datum Type=1\nDatum Direction=-1\nDatum Number=2\nDatum File Name=North.Sea\n");
}

}  // namespace
