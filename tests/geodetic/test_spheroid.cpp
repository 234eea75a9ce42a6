#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "common/data_folders.h"
#include "common_test.h"
#include "geodetic/spheroid.h"
#include "platform/fs.h"

namespace {
namespace fs = std::filesystem;

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// "Test Spheroid", "Mine", a 6378000, b 6356000.5, 1/f a / (a - b).
const char* const kSpheroidFile =
    "546573742053706865726F69640A4D696E650A000000008454584100000020213F5841BE7B3B19D5337240";

class SpheroidTest : public CommonTest {
 protected:
  fs::path Global() const { return fs::path(GetGlobalDataPath()); }
};

// Geographicals to cartesian and back against GeographicLib's CartConvert.
TEST_F(SpheroidTest, CartesianAgreesWithCartConvert) {
  const double points[][3] = {
      {0, 0, 0},          {45, 0, 0},          {-33.9249, 18.4241, 120}, {51.5072, -0.1276, 45.5},
      {89.9999, 10, 0},   {-89.99999, -170, 3000}, {90, 0, 0},           {-90, 45, -100},
      {60, 179.9999, 1e5}, {10, -179.5, -5000},  {35.6895, 139.6917, 40}, {-45, 90, 0},
      {0.0001, 0.0001, 0}, {72.5, -40, 2500},    {-12.5, -77.1, 150},     {30, 120, 8848},
      {0, 90, 0},          {0, -90, 10},         {66.5, 25.7, 0},         {-60, 0.5, 35786000},
  };
  std::ostringstream forwardIn, reverseIn;
  forwardIn.precision(17);
  for (const auto& p : points) forwardIn << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
  std::istringstream forward(Run("CartConvert", {"-p", "9"}, forwardIn.str()));
  CSpheroid wgs84;
  const double toRad = M_PI / 180;
  std::vector<std::array<double, 3>> cartesian;
  for (const auto& p : points) {
    double X = 0, Y = 0, Z = 0, x = 0, y = 0, z = 0;
    ASSERT_TRUE(forward >> X >> Y >> Z);
    wgs84.GeographicalsToCartesian(p[0] * toRad, p[1] * toRad, p[2], x, y, z);
    EXPECT_NEAR(x, X, 1e-3) << p[0] << " " << p[1];
    EXPECT_NEAR(y, Y, 1e-3) << p[0] << " " << p[1];
    EXPECT_NEAR(z, Z, 1e-3) << p[0] << " " << p[1];
    cartesian.push_back({X, Y, Z});
  }
  std::ostringstream reverse;
  reverse.precision(17);
  for (const auto& c : cartesian) reverse << c[0] << ' ' << c[1] << ' ' << c[2] << '\n';
  std::istringstream back(Run("CartConvert", {"-r", "-p", "12"}, reverse.str()));
  for (const auto& c : cartesian) {
    double lat = 0, lon = 0, h = 0;
    ASSERT_TRUE(back >> lat >> lon >> h);
    double phi = 0, lambda = 0, height = 0;
    ASSERT_TRUE(wgs84.CartesianToGeographicals(c[0], c[1], c[2], phi, lambda, height)) << lat;
    EXPECT_NEAR(phi, lat * toRad, 1e-9) << lat << " " << lon;
    if (std::fabs(lat) < 89.99999999) {
      EXPECT_NEAR(lambda, lon * toRad, 1e-9) << lat << " " << lon;
    }
    EXPECT_NEAR(height, h, 1e-3) << lat << " " << lon;
  }
}

TEST_F(SpheroidTest, TableAndDerivedConstants) {
  CSpheroid s;
  EXPECT_EQ(s.GetName(), "WGS 84");
  EXPECT_EQ(s.GetIndex(), 0);
  for (int i = 0; i < kBuiltInSpheroids; ++i) {
    ASSERT_TRUE(s.SetSpheroid(i));
    EXPECT_EQ(s.GetIndex(), i);
    if (i != 34) {
      // No row is touched by the check on typed values.
      EXPECT_GT(s.GetInverseFlattening(), 290.0) << i;
      EXPECT_LE(s.GetInverseFlattening(), 310.0) << i;
    }
    EXPECT_NEAR(s.GetE2(), 2 / s.GetInverseFlattening() - 1 / std::pow(s.GetInverseFlattening(), 2), 1e-18);
  }
  s.SetSpheroid(3);
  EXPECT_EQ(s.GetName(), "Airy 1830");
  EXPECT_EQ(s.GetSemiMinorAxis(), 6356256.91);
  EXPECT_DOUBLE_EQ(s.GetInverseFlattening(), 6377563.39635 / (6377563.39635 - 6356256.91));
  s.SetSpheroid(10);
  EXPECT_EQ(s.GetDisplayName(), "Clarke 1866 Michigan");
  // The sphere.
  s.SetSpheroid(34);
  EXPECT_TRUE(std::isinf(s.GetInverseFlattening()));
  EXPECT_EQ(s.GetE2(), 0.0);
  EXPECT_EQ(s.GetNu(0.5), 6371000.0);
  EXPECT_EQ(s.GetRho(0.5), 6371000.0);
  double X = 1, Y = 1, Z = 1, phi = 7, lambda = 7, h = 7;
  s.TermsToCartesian(0.5, 0.8, 6371000, 0, 1, 0, X, Y, Z);
  EXPECT_EQ(X + Y + Z, 0.0);
  EXPECT_FALSE(s.CartesianToGeographicals(6371000, 0, 0, phi, lambda, h));
  EXPECT_EQ(phi, 7.0);
  // Out of the table: nothing changes.
  s.SetSpheroid(5);
  EXPECT_FALSE(s.SetSpheroid(35));
  EXPECT_EQ(s.GetName(), "Bessel 1841");
  EXPECT_TRUE(s.SelectByIndex(-1));
  EXPECT_EQ(s.GetName(), "WGS 84");
  s.SetSpheroid(5);
  EXPECT_FALSE(s.SelectByIndex(35));  // no files
  EXPECT_EQ(s.GetName(), "WGS 84");
}

TEST_F(SpheroidTest, InverseFlatteningKeepsExactValues) {
  CSpheroid s;
  for (const auto& [typed, kept] : {std::pair{289.9, 297.0}, std::pair{310.1, 297.0}, std::pair{290.0, 290.0},
                                    std::pair{310.0, 310.0}, std::pair{double(NAN), 297.0}}) {
    s.SetTypedInverseFlattening(typed);
    EXPECT_EQ(s.GetInverseFlattening(), kept) << typed;
  }
  // What is not typed is kept exactly, whatever its value.
  s.SetAxisAndFlattening(6378137.0, 150.0);
  EXPECT_EQ(s.GetInverseFlattening(), 150.0);
  CSpheroid copy = s;
  EXPECT_EQ(copy.GetSemiMinorAxis(), s.GetSemiMinorAxis());
  s.SetAxes(6378000.0, 6356000.5);
  EXPECT_EQ(s.GetSemiMinorAxis(), 6356000.5);
}

TEST_F(SpheroidTest, MeridianArcRoundTrip) {
  CSpheroid s;
  double phi = 0;
  ASSERT_TRUE(s.GetLatitudeFromArc(0, s.GetMeridionalArc(0.9), phi));
  EXPECT_NEAR(phi, 0.9, 4.85e-9);
  EXPECT_EQ(s.GetMeridionalArc(0), 0.0);
  for (int i = 0; i < kBuiltInSpheroids - 1; ++i) {
    s.SetSpheroid(i);
    for (double lat = -1.57; lat <= 1.57; lat += 0.0157) {
      ASSERT_TRUE(s.GetLatitudeFromArc(lat == 0 ? 0 : 0.3, s.GetMeridionalArc(lat), phi));
      EXPECT_NEAR(phi, lat, 4.85e-9) << i;
    }
  }
  // The arc of a quarter meridian of WGS 84: 10001965.729 m.
  s.SetSpheroid(0);
  EXPECT_NEAR(s.GetMeridionalArc(M_PI / 2), 10001965.729, 0.01);
  // Isometric latitude and back.
  for (double lat : {-1.5, -0.7, 0.0, 0.2, 1.2, 1.5607}) {
    ASSERT_TRUE(s.GetLatitudeFromIsometric(s.GetIsometricLatitude(std::sin(lat)), phi));
    EXPECT_NEAR(phi, lat, 1e-11);
  }
}

TEST_F(SpheroidTest, SpheroidFilesRoundTripByteForByte) {
  const std::string fixture = FromHex(kSpheroidFile);
  WriteFile("common/Global/Mine.SPD", fixture);
  ASSERT_EQ(GetGlobalDataPath(), (CommonData() / "Global").string() + "/");
  CSpheroid s;
  ASSERT_TRUE(s.LoadFile("Mine.SPD"));
  EXPECT_EQ(s.GetName(), "Test Spheroid");
  EXPECT_EQ(s.GetCountry(), "Mine");
  EXPECT_EQ(s.GetSemiMinorAxis(), 6356100.5);
  ASSERT_TRUE(s.SaveFile("Copy"));
  EXPECT_EQ(Platform::Fs::ReadAll(Global() / "Copy.SPD"), fixture);
  // Titles with points are kept whole: two files, not one.
  ASSERT_TRUE(s.SaveFile("St. X"));
  s.SetNames("Other", "");
  ASSERT_TRUE(s.SaveFile("St. Y"));
  EXPECT_TRUE(fs::exists(Global() / "St. X.SPD"));
  EXPECT_TRUE(fs::exists(Global() / "St. Y.SPD"));
  // Selection by index: built-in rows first, then the files in order.
  ASSERT_TRUE(s.SelectByIndex(35));
  EXPECT_EQ(s.GetFileTitle(), "Copy");
  EXPECT_EQ(s.GetIndex(), 35);
  // Found by name among the files.
  s.SetSpheroid(0);
  ASSERT_TRUE(s.FindByName("Other", ""));
  EXPECT_EQ(s.GetFileTitle(), "St. Y");
  // Empty name lines take the file title.
  WriteFile("common/Global/Untitled.SPD", "\n\n" + fixture.substr(fixture.size() - 24));
  ASSERT_TRUE(s.LoadFile("Untitled"));
  EXPECT_EQ(s.GetName(), "Untitled");
}

// A file's 1/f must agree with its axes: every real spheroid loads, saved
// by the editor (exact) or with its minor axis rounded to the millimetre;
// one whose 1/f tells another shape is refused by the loader, the saver and
// every conversion (it once loaded, and the axes said one spheroid while the
// conversions used another).
TEST_F(SpheroidTest, AFileWhoseFlatteningDisagreesWithItsAxesIsRefused) {
  const auto spd = [](double a, double b, double invf) {
    std::string bytes = "Name\nCountry\n";
    for (double v : {a, b, invf}) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return bytes;
  };
  struct Case {
    std::string what;
    double a, b, invf;
    bool loads;
  };
  std::vector<Case> cases = {
      {"Everest 1830 with b to the millimetre", 6377276.345, 6356075.413, 300.8017, true},
      {"WGS 84 b with the 1/f of 300", 6378137, 6356752.314245, 300, false},
      {"WGS 84 with a a metre longer", 6378138, 6356752.314245, 298.257223563, false},
      {"b two centimetres off its 1/f", 6378137, 6356752.334245, 298.257223563, false},
      {"a sphere with a finite 1/f", 6371000, 6371000, 298.257223563, false},
      {"a spheroid with the sphere's 1/f", 6378137, 6356752.314245, INFINITY, false},
      {"an undefined 1/f", 6378137, 6356752.314245, NAN, false},
      {"a negative 1/f", 6378137, 6356752.314245, -298.257223563, false},
  };
  // Every ellipsoid PROJ knows of the Earth-sized shapes, as PROJ gives it:
  // b from 1/f to the millimetre, or 1/f from the axes.
  std::istringstream list(Run("proj", {"-le"}));
  int fromProj = 0;
  for (std::string line; std::getline(list, line);) {
    std::istringstream fields(line);
    std::string id, first, second;
    fields >> id >> first >> second;
    if (first.rfind("a=", 0) != 0) continue;
    const double a = std::stod(first.substr(2)), v = std::stod(second.substr(second.find('=') + 1));
    const bool byInvf = second.rfind("rf=", 0) == 0;
    const double b = byInvf ? std::round(a * (1 - 1 / v) * 1000) / 1000 : v;
    const double invf = byInvf ? v : a == b ? INFINITY : a / (a - b);
    if (CSpheroid::IsUsableShape(a, b)) cases.push_back({"PROJ " + id, a, b, invf, true}), ++fromProj;
  }
  // Every built-in spheroid, saved and loaded back.
  for (int i = 0; i < kBuiltInSpheroids; ++i) {
    CSpheroid s;
    ASSERT_TRUE(s.SetSpheroid(i));
    cases.push_back({s.GetDisplayName(), s.GetSemiMajorAxis(), s.GetSemiMinorAxis(), s.GetInverseFlattening(), true});
  }
  EXPECT_GT(fromProj, 30) << "PROJ's list of ellipsoids was not read";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("common/Global/Shape.SPD", spd(c.a, c.b, c.invf));
    CSpheroid s;
    s.SetSpheroid(3);
    EXPECT_EQ(s.LoadFile("Shape"), c.loads);
    EXPECT_EQ(s.GetSemiMajorAxis(), c.loads ? c.a : 6377563.39635);
    if (c.loads) {
      EXPECT_TRUE(s.IsUsable());
      ASSERT_TRUE(s.SaveFile("Copy"));
      EXPECT_EQ(Platform::Fs::ReadAll(Global() / "Copy.SPD"), spd(c.a, c.b, c.invf).replace(0, 12, "Name\nCountry"));
    }
  }
  // A semi-major axis set alone leaves the axes and 1/f apart: nothing is
  // saved and nothing converts until b or 1/f is set again.
  CSpheroid s;
  s.SetSpheroid(0);
  s.SetSemiMajorAxis(6378000);
  ASSERT_NE(s.Problem(), nullptr);
  EXPECT_NE(std::string(s.Problem()).find("inverse flattening"), std::string::npos);
  EXPECT_FALSE(s.SaveFile("Apart"));
  EXPECT_FALSE(fs::exists(Global() / "Apart.SPD"));
  s.SetInverseFlattening(298.257223563);
  EXPECT_EQ(s.Problem(), nullptr);
  EXPECT_TRUE(s.SaveFile("Apart"));
}

TEST_F(SpheroidTest, BadFilesAndUnknownNamesKeepTheSpheroid) {
  const std::string fixture = FromHex(kSpheroidFile);
  const std::string shortFile = fixture.substr(0, fixture.size() - 3);
  std::string zeroAxis = fixture;
  for (size_t i = fixture.size() - 24; i < fixture.size() - 16; ++i) zeroAxis[i] = 0;
  WriteFile("common/Global/Short.SPD", shortFile);
  WriteFile("common/Global/Zero.SPD", zeroAxis);
  WriteFile("common/Global/NoLines.SPD", "no line feed at all");
  CSpheroid s;
  s.SetSpheroid(3);
  for (const char* name : {"Short", "Zero", "NoLines", "Missing", ""}) {
    EXPECT_FALSE(s.LoadFile(name)) << name;
    EXPECT_EQ(s.GetName(), "Airy 1830") << name;
    EXPECT_EQ(s.GetSemiMajorAxis(), 6377563.39635) << name;
  }
  EXPECT_FALSE(s.FindByName("Nowhere", "Nothing"));
  EXPECT_EQ(s.GetName(), "Airy 1830");
  EXPECT_EQ(s.GetSemiMajorAxis(), 6377563.39635);
  // Built-in names: row 0 matches on its name alone, the others on both.
  EXPECT_TRUE(s.FindByName("WGS 84", "anything"));
  EXPECT_EQ(s.GetIndex(), 0);
  EXPECT_TRUE(s.FindByName("Clarke 1866", "Michigan"));
  EXPECT_EQ(s.GetIndex(), 10);
  CSpheroid plain;
  plain.SetSpheroid(9);
  EXPECT_FALSE(s.IsEqual(&plain));
  EXPECT_TRUE(plain.IsEqual("Clarke 1866", ""));
  EXPECT_TRUE(plain.IsEqual("Clarke 1866", nullptr));
}

}  // namespace
