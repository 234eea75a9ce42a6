// The report writer against golden export files (made by
// tests/fixtures/geodetic_print/make_golden.py from the line formats and
// published parameters), and the same job printed to a PDF read back by
// poppler.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/data_folders.h"
#include "common/settings.h"
#include "common_test.h"
#include "geodetic/geodetic_print.h"
#include "platform/fs.h"
#include "platform/printer.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

std::string Golden(const std::string& name) {
  return Platform::Fs::ReadAll(fs::path(TEST_SOURCE_DIR) / "../fixtures/geodetic_print" / name);
}

class GeodeticPrintTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_wgs84.SetNames("WGS 84", "World");
    m_wgs84.SetAxisAndFlattening(6378137.0, 298.257223563);
  }
  void TearDown() override {
    Platform::ClearHeadlessPrinting();
    CommonTest::TearDown();
  }

  // Runs `body` on an export job and returns the file written.
  template <class Body>
  std::string Export(Body body) {
    const fs::path file = Home() / "report.txt";
    fs::remove(file);
    CPrint print;
    print.SetFileName("Report");
    print.SetPrintMode(OUTPUT_EXPORT);
    Prompter().QueueText(file.string());
    EXPECT_TRUE(print.Open());
    body(print);
    EXPECT_TRUE(print.Close());
    return fs::exists(file) ? Platform::Fs::ReadAll(file) : std::string("(no file)");
  }

  void Projection(CProjection& p, int type, int method, const char* name, const char* country) {
    p.SetSpheroid(&m_wgs84);
    p.SetType(type, method);
    p.SetNames(name, country);
  }

  // The projections of the golden files, in their order, with their files.
  struct Report {
    std::string golden;
    std::unique_ptr<CProjection> projection;
  };
  std::vector<Report> Projections() {
    std::vector<Report> out;
    auto add = [&](const std::string& golden) {
      out.push_back({golden, std::make_unique<CProjection>()});
      return out.back().projection.get();
    };
    CProjection* tm = add("projection_tm.txt");
    Projection(*tm, PROJ_TRANSVERSE_MERCATOR, 0, "British National Grid", "Great Britain");
    tm->SetParameters(49, -2, 400000, -100000, 0.9996012717);
    for (const int method : {0, 1, 2, 5}) {
      CProjection* l = add("projection_lambert_" + std::to_string(method) + ".txt");
      Projection(*l, PROJ_LAMBERT, method, ("Lambert Method " + std::to_string(method)).c_str(), "Test");
      l->SetParameters(46.8, 2.5, 600000, 200000, 0.99987742);
      // Two standard parallels give the projection its scale factor (and,
      // in the first form, its origin latitude): the golden file derives them.
      if (method != 0) l->SetStandardParallels(45.9, 47.7);
    }
    const double lambert[11] = {2.25, -1.5, 1000000.0, 33.33, 0.12345, 7.0, 8.875, 9.0, 10.5, 11.0, 12.25};
    CProjection* sp1 = add("projection_state_plane_1.txt");
    Projection(*sp1, PROJ_STATE_PLANE, 1, "Zone One", "USA");
    sp1->SetLambertTable(lambert);
    const double tmTable[6] = {500000.0, 0.9999, -87.5, 24.375, 3.125, 6.0};
    CProjection* sp2 = add("projection_state_plane_2.txt");
    Projection(*sp2, PROJ_STATE_PLANE, 2, "Zone Two", "USA");
    sp2->SetTMTable(tmTable);
    for (const int method : {0, 3}) {
      CProjection* sp = add("projection_state_plane_" + std::to_string(method) + ".txt");
      Projection(*sp, PROJ_STATE_PLANE, method, ("Zone M" + std::to_string(method)).c_str(), "USA");
      sp->SetParameters(30.5, -85.833333, 152400.3048, 0, 0.99996);
      sp->SetType(PROJ_STATE_PLANE, method);
    }
    return out;
  }

  // A latitude/longitude (type 8) or grid (type 9) shift datum made as a
  // user makes one: saved to its file and chosen again from it.
  void UserDatum(CDatum& d, int type) {
    d.SetTo(&m_to, &m_toProjection);
    ASSERT_TRUE(d.SetDatum(1, 2, 1));
    if (type == DATUM_LATLON) {
      d.SetNames("WGS 84", "Site", "Site shift");
      d.SetLatitudeShift(1.25);
      d.SetLongitudeShift(-2.5);
      d.SetHeightShift(0.75);
      d.SetFileName("Site");
      ASSERT_TRUE(d.SaveLatLonShiftFile());
      ASSERT_TRUE(d.LoadLatLonShiftFile("Site"));
    } else {
      d.SetNames("Plant", "Site", "Plant grid");
      d.SetGridShift(1250.5, -300.25, 0.5, 1.0001, 0.9999);
      d.SetFileName("Plant");
      ASSERT_TRUE(d.SaveGridShiftFile());
      ASSERT_TRUE(d.LoadGridShiftFile("Plant"));
    }
    ASSERT_EQ(d.GetType(), type);
  }

  // The point of the golden point lines: 52N 3E, 10 m, on the central
  // meridian of a Transverse Mercator like UTM zone 31.
  void PointLines(CPrint& print) {
    CProjection tm;
    Projection(tm, PROJ_TRANSVERSE_MERCATOR, 0, "Zone 31", "World");
    tm.SetParameters(0, 3, 500000, 0, 0.9996);
    CCoords point;
    point.SetProjection(&tm);
    point.SetGeographicalsByDegrees(52, 3, 10);
    ASSERT_TRUE(point.Compute());
    CCoords* p = &point;
    CPrint* o = &print;
    CGeodeticPrint::Grid(o, p, nullptr);
    CGeodeticPrint::Grid(o, "", p->GetEasting(), p->GetNorthing());
    CGeodeticPrint::Grid(o, p, "Point A");
    CGeodeticPrint::Height(o, p, nullptr);
    CGeodeticPrint::Height(o, "", p->GetHeight());
    CGeodeticPrint::Height(o, p, "Point A");
    CGeodeticPrint::Geog(o, p, nullptr);
    CGeodeticPrint::Geog(o, "", p->GetLatitude(), p->GetLongitude());
    CGeodeticPrint::Geog(o, p, "Point A");
    CGeodeticPrint::Cartesian(o, p, nullptr);
    CGeodeticPrint::Cartesian(o, "", p->GetX(), p->GetY(), p->GetZ());
    CGeodeticPrint::Cartesian(o, p, "Point A");
    CGeodeticPrint::Easting(o, p);
    CGeodeticPrint::Northing(o, p);
    CGeodeticPrint::Latitude(o, p);
    CGeodeticPrint::Longitude(o, p);
    CGeodeticPrint::Convergence(o, p);
    CGeodeticPrint::X(o, p);
    CGeodeticPrint::Y(o, p);
    CGeodeticPrint::Z(o, p);
    CGeodeticPrint::PointSf(o, p);
    CGeodeticPrint::Radii(o, p);
    CGeodeticPrint::OneSecond(o, p);
    CGeodeticPrint::RngBng(o, "Range A-B", 1234.5678, 45.5 * kDegToRad);
    CGeodeticPrint::Bearing(o, "Bearing A-B", 270 * kDegToRad);
    CGeodeticPrint::ScaleFactor(o, "Sf", 1.000123456);
  }

  CSpheroid m_wgs84;
  CSpheroid m_to;
  CProjection m_toProjection;
};

TEST_F(GeodeticPrintTest, PointLinesMatchTheGoldenFile) {
  EXPECT_EQ(Export([&](CPrint& p) { PointLines(p); }), Golden("point_lines.txt"));
}

TEST_F(GeodeticPrintTest, SpheroidReportInMetresAndFeet) {
  EXPECT_EQ(Export([&](CPrint& p) { CGeodeticPrint::Spheroid(&p, &m_wgs84, OUTPUT_EXPORT); }),
            Golden("spheroid_wgs84_metres.txt"));
  // International feet: a and b in feet with the unit's abbreviation, 1/f
  // and the eccentricities as they were.
  CSettings::WriteInt("Units", "Units Preference", 2);
  EXPECT_EQ(Export([&](CPrint& p) {
              CGeodeticPrint::Spheroid(&p, &m_wgs84, OUTPUT_EXPORT);
              EXPECT_FALSE(p.IsCentred());
            }),
            Golden("spheroid_wgs84_feet.txt"));
}

TEST_F(GeodeticPrintTest, ProjectionReportsByTypeAndMethod) {
  for (Report& r : Projections())
    EXPECT_EQ(Export([&](CPrint& p) { CGeodeticPrint::Projection(&p, r.projection.get(), OUTPUT_EXPORT); }),
              Golden(r.golden))
        << r.golden;

  // A local grid writes nothing and leaves the output mode alone.
  CProjection local;
  Projection(local, PROJ_LOCAL_GRID, 0, "Site", "Here");
  EXPECT_EQ(Export([&](CPrint& p) {
              p.SetPrintMode(7);
              CGeodeticPrint::Projection(&p, &local, OUTPUT_EXPORT);
              EXPECT_EQ(p.GetPrintMode(), 7);
              p.SetPrintMode(OUTPUT_EXPORT);
            }),
            "");
}

TEST_F(GeodeticPrintTest, DatumReportsOfHelmertLatLonAndGridShifts) {
  CDatum helmert;
  helmert.SetTo(&m_to, &m_toProjection);
  ASSERT_TRUE(helmert.SetDatum(DATUM_WGS84, 2, 1));
  CDatum latLon, grid;
  UserDatum(latLon, DATUM_LATLON);
  UserDatum(grid, DATUM_GRID);
  const std::pair<CDatum*, const char*> reports[] = {
      {&helmert, "datum_type_1.txt"}, {&latLon, "datum_type_8.txt"}, {&grid, "datum_type_9.txt"}};
  for (const auto& [datum, golden] : reports) {
    EXPECT_EQ(Export([&](CPrint& p) {
                CGeodeticPrint::Datum(&p, datum, OUTPUT_EXPORT);
                EXPECT_TRUE(p.IsCentred());  // the caller sets what comes next
              }),
              Golden(golden))
        << golden;
  }
}

// ---- the same job on paper ----

class GeodeticPrintPdf : public GeodeticPrintTest {
 protected:
  void SetUp() override {
    GeodeticPrintTest::SetUp();
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no poppler";
  }
  // Every report and the point lines, in one job in `mode`.
  bool Job(CPrint& print, int mode) {
    print.SetFileName("Geodetic Report");
    print.SetPrintMode(mode);
    if (!print.Open()) return false;
    CGeodeticPrint::Spheroid(&print, &m_wgs84, mode);
    for (Report& r : m_reports) CGeodeticPrint::Projection(&print, r.projection.get(), mode);
    CDatum helmert;
    helmert.SetTo(&m_to, &m_toProjection);
    helmert.SetDatum(DATUM_WGS84, 2, 1);
    CGeodeticPrint::Datum(&print, &helmert, mode);
    print.AlignLeft();
    print.LineFeed();
    print.SetTab(10);
    PointLines(print);
    print.ClearTab();
    return print.Close();
  }
  std::vector<Report> m_reports = Projections();
};

// The words of each non-empty line, so that the layout's blanks and the
// centring do not count.
std::vector<std::string> Words(const std::string& utf8) {
  std::vector<std::string> lines;
  std::istringstream in(utf8);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) lines.push_back(joined);
  }
  return lines;
}

TEST_F(GeodeticPrintPdf, PrintedLinesAreTheExportedLines) {
  const fs::path pdf = Home() / "report.pdf";
  Platform::SetHeadlessPrinting(pdf.string());
  CPrint print;
  ASSERT_TRUE(Job(print, OUTPUT_PRINT));
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_GE(print.LastPages(), 2);

  // The same job exported is the reference for the page text.
  const fs::path txt = Home() / "report.txt";
  Prompter().QueueText(txt.string());
  CPrint exported;
  ASSERT_TRUE(Job(exported, OUTPUT_EXPORT));
  // UTF-8 with LF line ends, as a Linux reader expects (the degree mark in two bytes).
  const std::string expected = Platform::Fs::ReadAll(txt);
  EXPECT_EQ(expected.find('\r'), std::string::npos);
  EXPECT_NE(expected.find("\xC2\xB0"), std::string::npos);

  const QString path = QString::fromStdString(pdf.string());
  const std::string info = Run("pdfinfo", {path});
  EXPECT_TRUE(QString::fromStdString(info).contains(
      QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(print.LastPages()))))
      << info;
  std::string text = Run("pdftotext", {"-layout", path, "-"});
  std::replace(text.begin(), text.end(), '\f', '\n');
  EXPECT_EQ(Words(text), Words(expected));

  // The second page, for people to look at.
  if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
    const std::string prefix = std::string(TEST_BINARY_DIR) + "/geodetic_report_page";
    Run("pdftoppm", {"-png", "-r", "60", "-f", "2", "-l", "2", "-singlefile", path, QString::fromStdString(prefix)});
    EXPECT_FALSE(QImage(QString::fromStdString(prefix + ".png")).isNull());
  }
}

TEST_F(GeodeticPrintPdf, RefusedOrCancelledOutputWritesNothing) {
  const fs::path pdf = Home() / "report.pdf";
  Platform::PrintChoices cancel;
  cancel.cancel = true;
  Platform::SetHeadlessPrinting(pdf.string(), cancel);
  CPrint print;
  EXPECT_FALSE(Job(print, OUTPUT_PRINT));
  EXPECT_FALSE(fs::exists(pdf));
  // No export file chosen: nothing asked after the file question, nothing written.
  CPrint exported;
  EXPECT_FALSE(Job(exported, OUTPUT_EXPORT));
  EXPECT_EQ(Prompter().Records().back().kind, "SaveFile");
  EXPECT_TRUE(Platform::Fs::List(Home(), "*.txt").empty());
}

}  // namespace
