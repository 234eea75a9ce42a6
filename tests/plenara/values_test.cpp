// The grid library's value texts and headings: the unit table against PROJ's,
// the range and speed texts, the nautical mile against GeodSolve, heading
// texts with PROJ's meridian convergence, and the geomagnetic model against
// the IGRF and WMM test values.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimeZone>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "common/data_folders.h"
#include "common/settings.h"
#include "common/string_printf.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"
#include "platform/fs.h"
#include "plenara/heading/magnetic_model.h"
#include "plenara/heading/plenara_heading.h"
#include "plenara/units/plenara_units.h"
#include "testenv/test_env.h"

namespace {

namespace PU = PlenaraUnits;
namespace PH = PlenaraHeading;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// The lines a peer program prints for the given input lines.
std::vector<std::string> RunPeer(const char* program, const QStringList& args, const std::string& input) {
  // The input goes into QProcess's buffer and is delivered while waitForFinished runs. Closing the
  // write channel gives the peer its end of input, without which a program that reads until then
  // would not exit before the 20 s are over.
  QProcess p;
  p.start(program, args);
  p.write(input.c_str());
  p.closeWriteChannel();
  // The result is not looked at: a peer that fails to start or runs out of time gives few lines or
  // none. Callers therefore check what they got, by the number of lines, a NAN left in place or a
  // map lookup that throws.
  p.waitForFinished(20000);
  std::vector<std::string> lines;
  std::istringstream out(p.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

bool Have(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

class PlenaraValues : public TestSupport::TestEnv {
 protected:
  // The nautical mile, the grid projection and the magnetic model outlive a single test, so they
  // are put back here. The projection matters most: GridHeadingsTakeProjsMeridianConvergence
  // passes the address of a local, which is gone once its body returns. The base class is torn
  // down last.
  void TearDown() override {
    PU::ResetNauticalMile();
    PH::SetGridProjection(nullptr);
    Plenara::ResetMagneticModel();
    TestEnv::TearDown();
  }
};

TEST_F(PlenaraValues, FeetAndFathomAgreeWithProjsUnitTable) {
  const std::string python = TestSupport::PythonWith("sqlite3");
  const char* db = "/usr/share/proj/proj.db";
  if (python.empty() || !std::ifstream(db)) GTEST_SKIP() << "no python3 sqlite3 or proj.db";
  // %r prints the factor with enough digits to read back as the same double, which the exact
  // comparison of the nautical mile below needs. The factor comes first, so a row splits at its
  // first '|': "0.3048|foot" gives proj["foot"] = 0.3048.
  const auto rows = RunPeer(python.c_str(),
                        {"-c", QString("import sqlite3\nfor n, f in sqlite3.connect('%1').execute(\"select name, "
                                       "conv_factor from unit_of_measure where type='length'\"): print('%r|%s' % (f, n))")
                                   .arg(db)},
                        "");
  std::map<std::string, double> proj;
  for (const std::string& row : rows) proj[row.substr(row.find('|') + 1)] = std::stod(row.substr(0, row.find('|')));
  // Left the definitionName of a row in kFeetUnits, right PROJ's name for the same unit. The left
  // spellings are lookup keys and must match the library's table letter for letter.
  const std::map<std::string, std::string> names = {
      {"International", "foot"},          {"US Survey", "US survey foot"},
      {"British 1865", "British foot (1865)"}, {"Benoit 1895B", "British foot (Benoit 1895 B)"},
      {"Sear 1922", "British foot (Sears 1922)"}, {"Clarke", "Clarke's foot"},
      {"Gold Coast", "Gold Coast foot"},  {"Indian", "Indian foot"},
      {"Indian 1937", "Indian foot (1937)"}, {"Indian 1962", "Indian foot (1962)"},
      {"Indian 1975", "Indian foot (1975)"}};
  int compared = 0;
  for (const LengthUnitRow& row : kFeetUnits) {
    const std::string variant = row.definitionName;
    // This row differs from PROJ's by about 1.1e-4 of its length, far beyond the 1e-8 allowed
    // below, so both values are pinned separately and the row is not counted in compared.
    if (variant == "Benoit 1895A") {
      // The table's own value stands; PROJ has 0.3047997333.
      EXPECT_EQ(row.metresFactor, 0.30483306666666665);
      EXPECT_NEAR(proj.at("British foot (Benoit 1895 A)"), 0.3047997333, 1e-10);
      continue;
    }
    // A row added to the table without an entry in names stops here with its name, before names.at
    // would throw.
    ASSERT_TRUE(names.count(variant)) << variant;
    // Comparing the ratio with 1 makes the tolerance relative: 1e-8 of a foot is about 3
    // nanometres.
    EXPECT_NEAR(row.metresFactor / proj.at(names.at(variant)), 1.0, 1e-8) << variant;
    ++compared;
  }
  // One for each entry of names; a row dropped from the table would otherwise go unnoticed by the
  // loop.
  EXPECT_EQ(compared, 11);
  // These rows are taken by index, so the order of the unit tables is part of what is checked:
  // nautical mile, its tenth, then fathom.
  EXPECT_NEAR(kNauticalUnits[2].metresFactor / proj.at("fathom"), 1.0, 1e-8);
  EXPECT_EQ(kNauticalUnits[0].metresFactor, proj.at("nautical mile"));
  EXPECT_EQ(kNauticalUnits[1].metresFactor, kNauticalUnits[0].metresFactor / 10);
  EXPECT_STREQ(PU::WeightRows()[1].unitName, "Pounds");
  EXPECT_STREQ(PU::TensionRows()[2].abbreviation, "kN");
}

TEST_F(PlenaraValues, RangeSpeedPressureAndTensionTexts) {
  const double equator = 0.0;
  // In this setting 1 is kilometres, 2 nautical miles and 3 statute miles. The order of the calls
  // counts: the first must run before a latitude has been given, because the second changes the
  // mile that later calls use.
  CSettings::WriteInt("Range Mode", "Mode", 2);
  EXPECT_EQ(PU::FormatRange(1852, true), "1Nm");  // 1852 m before any latitude
  // At the equator a minute of latitude is about 1842.9 m, and 1852 / 1842.9 = 1.0049, shown as
  // 1.005.
  EXPECT_EQ(PU::FormatRange(1852, true, &equator), "1.005Nm");
  EXPECT_NEAR(PU::GetNauticalMile(), 1842.9, 0.05);  // kept for later calls
  CSettings::WriteInt("Range Mode", "Mode", 1);
  // A negative range is shown as zero, whereas a negative speed further down becomes "N/A".
  EXPECT_EQ(PU::FormatRange(-1, true), "0Km");
  EXPECT_EQ(PU::FormatRange(1500, false), "1.5");
  CSettings::WriteInt("Range Mode", "Mode", 3);
  CSettings::WriteInt("Range Mode", "Decimal Places", 2);
  // Even with two decimal places set, a whole number loses its zeros: "1Sm", not "1.00Sm". Speeds
  // keep theirs, as in "10.00 m/s".
  EXPECT_EQ(PU::FormatRange(1609.344, true), "1Sm");

  // "." whatever the user's locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct Case {
    int mode;
    double value;
    const char* text;
  } speeds[] = {{2, 10, "36.00 kph"}, {1, 10, "22.37 mph"}, {3, 10, "10.00 m/s"}, {2, -1, "N/A"}};
  // Speeds come in metres per second: 10 * 3.6 = 36.00 kph and 10 / 0.44704 = 22.37 mph.
  for (const Case& c : speeds) {
    CSettings::WriteInt("Speed", "Mode", c.mode);
    EXPECT_EQ(PU::FormatSpeed(c.value, true), c.text);
  }
  // The default locale belongs to the whole process, so it is put back before other texts are
  // made.
  QLocale::setDefault(QLocale::c());
  CSettings::WriteInt("Speed", "Mode", 0);
  // Returns to the mile of 1852 m. With the equator's 1842.9 m still in force, a knot derived from
  // it would make the last speed 2.01 instead of 2.00.
  PU::ResetNauticalMile();
  PU::SpeedText speed(1852.0 / 3600.0);
  EXPECT_EQ(speed.Text(), "1.00 Kts.");
  PU::SpeedText copy;
  EXPECT_EQ(copy.Text(), "N/A");
  // Assigning another SpeedText and assigning a plain number in metres per second must both
  // replace the "N/A" of a default-constructed one.
  copy = speed;
  EXPECT_EQ(copy.Text(), "1.00 Kts.");
  copy = 2 * 1852.0 / 3600.0;
  EXPECT_EQ(copy.Text(), "2.00 Kts.");

  // A missing "Tension Mode" is kips, and is written back.
  EXPECT_DOUBLE_EQ(PU::ConvertTension(1.0), 2.2046226218487757);
  // The fallback 99 tells a stored 1 from a missing entry: the value can only be 1 if the
  // conversion above wrote it.
  EXPECT_EQ(CSettings::GetInt("Units", "Tension Mode", 99), 1);
  EXPECT_EQ(PU::TensionUnitText(), "Kips");
  EXPECT_EQ(PU::GetTensionFactor(3), 1.0);
  EXPECT_NEAR(PU::BarToKgPerCm2(1, 0), 1.02246164, 1e-8);
  EXPECT_DOUBLE_EQ(PU::CelsiusToFahrenheit(100), 212);
  EXPECT_DOUBLE_EQ(PU::KilogramsToPounds(0.45359237), 1.0);
}

TEST_F(PlenaraValues, NauticalMileIsOneMinuteOfLatitudeOnWgs84) {
  if (!Have("GeodSolve")) GTEST_SKIP() << "no GeographicLib";
  for (double latitude : {0.0, 45.0, 89.0}) {
    // The two points lie half a minute (1/120 degree) south and north of the latitude on one
    // meridian, so the distance between them is the minute centred on it. At 89 degrees both ends
    // still lie short of the pole.
    const auto lines = RunPeer("GeodSolve", {"-i", "-p", "6"},
                           StringPrintf("%.12f 0 %.12f 0\n", latitude - 1.0 / 120, latitude + 1.0 / 120));
    ASSERT_EQ(lines.size(), 1u);
    std::istringstream fields(lines[0]);
    double azi1 = 0, azi2 = 0, s12 = 0;
    // GeodSolve's inverse solution prints the two azimuths before the distance; only s12 in metres
    // is used.
    fields >> azi1 >> azi2 >> s12;
    const double radians = latitude * kDegToRad;
    EXPECT_NEAR(PU::GetNauticalMile(&radians), s12, 0.1) << latitude;
  }
}

TEST_F(PlenaraValues, HeadingTexts) {
  CSettings::WriteInt("Heading Format", "Decimal Places", 0);
  // 359.6 rounds to 360, which must be shown as 000. \xB0 is the degree sign as a single Latin-1
  // byte.
  EXPECT_EQ(PH::FormatHeading(359.6, nullptr, nullptr, true), "000 \xB0T");
  CSettings::WriteInt("Heading Format", "Decimal Places", 1);
  EXPECT_EQ(PH::FormatHeading(5.5, nullptr, nullptr, false), "005.5");
  // Without a heading the text is "N/A", but sine 0 and cosine 1 are those of heading 0, so a
  // rotation using them leaves coordinates unturned.
  PH::HeadingText none;
  EXPECT_EQ(none.Text(), "N/A");
  EXPECT_EQ(none.Sine(), 0.0);
  EXPECT_EQ(none.Cosine(), 1.0);
  EXPECT_EQ(none.GridSine(), 0.0);
  EXPECT_EQ(none.GridCosine(), 1.0);

  // Grid headings without a projection are the true headings.
  CSettings::WriteInt("Heading Format", "Type", 3);
  const double lat = 52 * kDegToRad, lon = 5 * kDegToRad;
  PH::HeadingText h;
  h.SetPosition(&lat, &lon);
  h = 123.4;
  EXPECT_EQ(h.Text(), "123.4 \xB0G");
  EXPECT_EQ(h.GridHeading(), 123.4);

  // A magnetic heading without any model is not known (the true heading
  // would pass for a magnetic one).
  CSettings::WriteInt("Heading Format", "Type", 1);
  CSettings::WriteString("Magnetic Model", "Name", "NOSUCHMODEL");
  Plenara::ResetMagneticModel();
  // The heading is assigned again after the settings change, so that the text checked is worked
  // out for the magnetic type and the model that cannot be found.
  h = 123.4;
  EXPECT_EQ(h.Text(), "N/A");
  EXPECT_EQ(PH::ConvertHeading(-1, lat, lon), -1);
}

TEST_F(PlenaraValues, GridHeadingsTakeProjsMeridianConvergence) {
  if (!Have("proj")) GTEST_SKIP() << "no PROJ";
  CSpheroid wgs;
  wgs.SetSpheroid(0);
  CProjection utm;
  utm.SetSpheroid(&wgs);
  utm.SetUTM(31, 0);
  PH::SetGridProjection(&utm);
  CSettings::WriteInt("Heading Format", "Type", 3);
  CSettings::WriteInt("Heading Format", "Decimal Places", 3);
  // Zone 31 has its central meridian at 3 degrees east. The points lie on both sides of it, so the
  // convergence is tested with both signs: about +1.58 degrees at the first and -1.82 at the
  // second.
  struct Point {
    double lat, lon;
  } points[] = {{52, 5}, {40.5, 0.2}, {60, 4.5}};
  for (const Point& p : points) {
    const auto lines = RunPeer("proj", {"-V", "+proj=utm", "+zone=31", "+ellps=WGS84"}, StringPrintf("%gE %gN\n", p.lon, p.lat));
    // NAN marks "no convergence line found"; 0 would not do, as it is a valid convergence.
    double convergence = NAN;
    // proj -V prints the angle in degrees, minutes and seconds and then as decimal degrees in
    // brackets; the number after '[' is the one read.
    for (const std::string& line : lines)
      if (line.starts_with("Convergence") && line.find('[') != std::string::npos)
        convergence = std::stod(line.substr(line.find('[') + 1));
    ASSERT_FALSE(std::isnan(convergence)) << p.lat;
    const double lat = p.lat * kDegToRad, lon = p.lon * kDegToRad;
    PH::HeadingText h;
    h.SetPosition(&lat, &lon);
    h = 100.0;
    EXPECT_NEAR(h.GridHeading(), 100.0 - convergence, 1e-6) << p.lat << " " << p.lon;
    // Adding 360 before fmod keeps the result from going negative. Width 7 with three decimals
    // pads to three whole digits: 98.424 becomes "098.424".
    EXPECT_EQ(h.Text(), StringPrintf("%07.3f", std::fmod(100.0 - convergence + 360.0, 360.0)) + " \xB0G");
  }
}

// A geocentric point (radius km, colatitude degrees) on WGS 84: geodetic
// latitude (degrees) and height (km).
void ToGeodetic(double radius, double colatitude, double& latitude, double& height) {
  const double a = 6378.137, f = 1 / 298.257223563, e2 = f * (2 - f);
  // p is the distance from the earth's axis and z the height above the equatorial plane, both in
  // km like a.
  const double p = radius * std::sin(colatitude * kDegToRad), z = radius * std::cos(colatitude * kDegToRad);
  // This start is exact for a point on the ellipsoid; the loop then corrects it for the height. It
  // runs a fixed 20 rounds without a convergence test, each taking the height from the latest
  // latitude and a better latitude from that height.
  double phi = std::atan2(z, p * (1 - e2));
  for (int i = 0; i < 20; ++i) {
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    height = p / std::cos(phi) - n;
    phi = std::atan2(z, p * (1 - e2 * n / (n + height)));
  }
  latitude = phi / kDegToRad;
}

TEST_F(PlenaraValues, IgrfModelFileReproducesTheIgrfTestPoints) {
  const auto data = TestSupport::SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  const std::string file = Plenara::IgrfTableToModelFile(Platform::Fs::ReadAll(data / "geomag/igrf14coeffs.txt"));
  ASSERT_FALSE(file.empty());
  // The model finds its file by name, so the text must be stored under MagneticModelFile of the
  // same name before Load.
  Platform::Fs::AtomicWrite(Plenara::MagneticModelFile("IGRFTEST"), file);
  Plenara::CMagneticModel model("IGRFTEST");
  ASSERT_TRUE(model.Load());
  ASSERT_EQ(model.Models().size(), 26u);  // 1900 to 2025
  EXPECT_EQ(model.Models().back().name, "IGRF2025");
  EXPECT_EQ(model.Models().back().svDegree, 8);
  // The models are five years apart from 1900, so index 19 is 1900 + 19 * 5 = 1995. Main field
  // degrees go from 10 to 13 between this model and the next.
  EXPECT_EQ(model.Models()[19].mainDegree, 10);  // 1995
  EXPECT_EQ(model.Models()[20].mainDegree, 13);  // 2000

  std::ifstream in(data / "geomag/IGRF14_test_geocentric.txt");
  int compared = 0, worst = 0;
  double worstError = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    double year, radius, colatitude, longitude, x, y, z, total;
    // Headings and other lines that do not begin with eight numbers are passed over.
    if (!(f >> year >> radius >> colatitude >> longitude >> x >> y >> z >> total)) continue;
    // No north at a geographic pole.
    if (colatitude < 0.1) continue;
    double latitude = 0, height = 0;
    ToGeodetic(radius, colatitude, latitude, height);
    // Written as a negation so that a NaN latitude is dropped too.
    if (!(latitude <= 89.9)) continue;
    // The table's X and Z turned from the geocentric into the geodetic frame.
    const double delta = (latitude - (90 - colatitude)) * kDegToRad;
    // The frames differ by a turn about the east axis, so north takes a share of the downward Z
    // while Y stays as it is. The angle is geodetic minus geocentric latitude, about 0.19 degrees
    // at latitude 45.
    const double xd = x * std::cos(delta) + z * std::sin(delta);
    const double expected = std::atan2(y, xd) / kDegToRad;
    const double got =
        model.GetDeclinationAt(year, latitude * kDegToRad, longitude * kDegToRad, height * 1000) / kDegToRad;
    double error = std::fabs(got - expected);
    // Declinations either side of 180 are close: 179.998 and -179.998 differ by 359.996, which
    // becomes 0.004.
    if (error > 180) error = 360 - error;
    EXPECT_LT(error, 0.01) << line;
    if (error > worstError) worstError = error, worst = compared;
    // The flag belongs to the latest evaluation, so it is read after GetDeclinationAt. 2030.0
    // itself still counts as within the last model.
    EXPECT_EQ(model.IsExtrapolated(), year > 2030.0) << year;
    ++compared;
  }
  // An unopened or reformatted file would make the loop pass without comparing anything.
  EXPECT_GT(compared, 1900);
  RecordProperty("worst_declination_error_deg", StringPrintf("%.6f at row %d", worstError, worst));
}

// A coefficient table becomes a model file only when the file reads back
// whole; the reader leaves out lines whose numbers are no numbers.
TEST_F(PlenaraValues, ModelFileLayoutHoldsWhatItWritesAndNoMore) {
  const auto table = [](const std::string& types, const std::string& epochs, const std::string& rows) {
    return "c/s deg ord " + types + "\ng/h n m " + epochs + "\n" + rows;
  };
  // The last column is the yearly change, so two main field columns and one rate column make two
  // models. The three rows fill degree 1: g and h of (1,1) share one coefficient record.
  const std::string rows = "g 1 0 -29404.8 -29350.0 12.6\ng 1 1 -1450.9 -1410.3 10.0\nh 1 1 4652.5 4545.5 -21.5\n";
  const std::string good = Plenara::IgrfTableToModelFile(table("IGRF IGRF SV", "2020.0 2025.0 2025-30", rows));
  Plenara::CMagneticModel model("UNUSED");
  model.ReadModels(good);
  ASSERT_EQ(model.Models().size(), 2u);
  EXPECT_EQ(model.Models()[0].name, "IGRF2020");
  ASSERT_EQ(model.Models()[1].coefficients.size(), 2u);  // degree 1: (1,0) and (1,1)
  EXPECT_DOUBLE_EQ(model.Models()[1].coefficients[1].hRate, -21.5);

  const struct {
    std::string types, epochs, rows, why;
  } refused[] = {
      {std::string("IGRF \x01 SV"), "2020.0 2025.0 2025-30", rows, "a type no header holds"},
      {"IGRF IGRF SV", "2020.0 12000.0 2025-30", rows, "a year of five digits"},
      {"IGRF IGRF SV", "nan 2025.0 2025-30", rows, "a year that is no number"},
      {"IGRF IGRF SV", "2020.0 2025.0 2025-30", rows + "g 2 0 nan -2556.2 -11.2\n", "a value that is no number"},
      {"IGRF IGRF SV", "2020.0 2025.0 2025-30", rows + "g 2 0 123456789.5 -2556.2 -11.2\n", "a value too wide"},
      {"IGRF IGRF SV", "2020.0 2025.0 2025-30", rows + "g 2 0 -2499.8 -2556.2 12345678.5\n", "a rate too wide"},
  };
  for (const auto& r : refused)
    EXPECT_EQ(Plenara::IgrfTableToModelFile(table(r.types, r.epochs, r.rows)), "") << r.why;

  // A model file with an infinite year in a header, then one with a NaN
  // coefficient.
  std::string file = good;
  // The replacement has the same 15 characters in length, so the columns after it stay put and
  // only the year is bad. If the layout changed and the text were not found, replace would throw.
  file.replace(file.find("2025.00 2030.00"), 15, "2025.00     inf");
  Plenara::CMagneticModel infYear("UNUSED");
  infYear.ReadModels(file);
  // A bad header costs its whole model, but the one read before it stays.
  ASSERT_EQ(infYear.Models().size(), 1u);
  EXPECT_EQ(infYear.Models()[0].name, "IGRF2020");
  std::string nanLine = good;
  // Again equal in length, 8 characters. The value is g of (1,1) in the 2025 model, so only that
  // line goes and (1,0) remains.
  nanLine.replace(nanLine.find("-1410.30"), 8, "    -nan");
  Plenara::CMagneticModel nanValue("UNUSED");
  nanValue.ReadModels(nanLine);
  ASSERT_EQ(nanValue.Models().size(), 2u);
  EXPECT_EQ(nanValue.Models()[1].coefficients.size(), 1u);  // the NaN line left out
}

TEST_F(PlenaraValues, WmmFileInTheLayoutReproducesTheWmmTestValues) {
  const auto data = TestSupport::SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  // WMM2025.COF rewritten into the layout: one header, then n, m in two
  // characters each.
  Plenara::MagneticModelRecord wmm;
  wmm.name = "WMM2025";
  wmm.epoch = wmm.firstYear = 2025.0;
  wmm.lastYear = 2030.0;
  wmm.mainDegree = wmm.svDegree = 12;
  wmm.minAltitude = -1;
  wmm.maxAltitude = 850;
  std::string text = Plenara::ModelHeaderLine(wmm) + "\r\n";
  std::ifstream cof(data / "geomag/WMM2025.COF");
  int number = 0;
  for (std::string line; std::getline(cof, line);) {
    std::istringstream f(line);
    Plenara::MagneticCoefficient c;
    // Drops lines that do not hold six numbers or whose degree is outside 1 to 12, so that header
    // and closing lines do not end up as coefficients.
    if (!(f >> c.n >> c.m >> c.g >> c.h >> c.gRate >> c.hRate) || c.n < 1 || c.n > 12) continue;
    text += Plenara::CoefficientLine(c, "WMM2025", ++number) + "\r\n";
  }
  // Degree n has n + 1 orders, and the sum over n = 1 to 12 is 90.
  ASSERT_EQ(number, 90);
  Platform::Fs::AtomicWrite(Plenara::MagneticModelFile("WMMTEST"), text);
  Plenara::CMagneticModel model("WMMTEST");
  ASSERT_TRUE(model.Load());
  std::ifstream in(data / "geomag/WMM2025_TEST_VALUES.txt");
  int compared = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    double year, height, lat, lon, x, y, z, h, total, inclination, declination;
    if (!(f >> year >> height >> lat >> lon >> x >> y >> z >> h >> total >> inclination >> declination)) continue;
    const double got = model.GetDeclinationAt(year, lat * kDegToRad, lon * kDegToRad, height * 1000) / kDegToRad;
    EXPECT_NEAR(got, declination, 0.01) << line;
    // Field() holds the result of the GetDeclinationAt call just made, so the two must stay in
    // this order.
    EXPECT_NEAR(model.Field().F, total, 0.1) << line;
    ++compared;
  }
  EXPECT_EQ(compared, 12);
  // After the last valid year: a value, flagged.
  EXPECT_NE(model.GetDeclinationAt(2031.0, 0.5, 0.5, 0), 0.0);
  EXPECT_TRUE(model.IsExtrapolated());
  // An evaluation within the valid years must clear the flag that 2031 has set.
  model.GetDeclinationAt(2029.9, 0.5, 0.5, 0);
  EXPECT_FALSE(model.IsExtrapolated());
}

// Today's date comes from the platform clock; the shipped model is the
// repository's table in the layout.
TEST_F(PlenaraValues, TheShippedModelAndTheClock) {
  std::string shipped;
  try {
    shipped = Platform::Fs::ReadAll(PLENARA_MODEL_FILE);
  } catch (const std::exception&) {
    GTEST_SKIP() << "the build has not written " << PLENARA_MODEL_FILE;
  }
  // The file and the clock are both set before the shared model is first used, since it works from
  // the stored file and today's date.
  Platform::Fs::AtomicWrite(Plenara::MagneticModelFile(Plenara::kShippedMagneticModel), shipped);
  Clock().Set(QDateTime(QDate(2027, 7, 2), QTime(12, 0), QTimeZone::utc()));
  Plenara::CMagneticModel& model = Plenara::MagneticModel();
  EXPECT_EQ(model.Name(), "IGRF14");
  const double lat = 52 * kDegToRad, lon = 5 * kDegToRad;
  const double today = model.GetDeclination(lat, lon, 0);
  EXPECT_EQ(model.Models().size(), 26u);
  // 2 July is 182 whole days after 1 January in 2027, a year of 365 days. The hour is not counted:
  // noon would otherwise make it 182.5.
  EXPECT_DOUBLE_EQ(today, model.GetDeclinationAt(2027 + 182.0 / 365, lat, lon, 0));
  EXPECT_GT(today / kDegToRad, 1.0);  // about 2.5 degrees east in the Netherlands
  EXPECT_LT(today / kDegToRad, 4.0);
  CSettings::WriteInt("Heading Format", "Type", 1);
  CSettings::WriteInt("Heading Format", "Decimal Places", 1);
  PH::HeadingText h;
  h.SetPosition(&lat, &lon);
  h = 10.0;
  // Magnetic is true minus the easterly declination: with 2.5 degrees, 10.0 becomes 7.5 and the
  // text "007.5". The bounds of 1 and 4 checked above keep the result between 6 and 9, so two
  // zeros are the right padding.
  EXPECT_EQ(h.Text(), PU::FixedText(10.0 - today / kDegToRad, 1).insert(0, "00") + " \xB0M");
  EXPECT_FALSE(h.Extrapolated());
}

}  // namespace
