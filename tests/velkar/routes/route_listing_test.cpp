// The printed route listings read back from their PDFs with poppler: the
// refusals, both listings of the same routes (titles, header block, headings,
// the "Start" row, leg numbers, courses by each listing's reference point,
// marked positions, hidden routes), page breaks, icon cells, a large
// database, and the failures that throw the document away.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/icons/waypoint_icon_art.h"
#include "platform/printer.h"
#include "route_chart_env.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/ui/printer_object.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/routes/route_listing.h"

namespace RouteTest {
namespace {

QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A line's words joined by single blanks.
QString Words(const QString& line) { return line.simplified(); }

class RouteListingTest : public RouteChartEnv {
 protected:
  void SetUp() override {
    RouteChartEnv::SetUp();
    for (int i = 0; i <= 35; ++i) Printout::SetWaypointIcon(i, IconArt::WaypointIconOnWhite(i));
    Printout::SetReportDevice(nullptr);
    Routes::S().RouteDBName = "Trip";
  }
  void TearDown() override {
    Printout::Printer().KillDoc();
    Printout::SetReportDevice(nullptr);
    Platform::ClearHeadlessPrinting();
    Units::Reset();
    Deviation::Reset();
    RouteChartEnv::TearDown();
  }
  static bool HavePoppler() { return !std::string(ROUTES_PDFTOPPM).empty(); }
  static fs::path Kept(const std::string& name) {
    const fs::path dir = fs::path(TEST_BINARY_DIR) / "tests" / "velkar" / "routes";
    fs::create_directories(dir);
    return dir / name;
  }
  // Prints a listing into `name`.pdf (kept in the build folder to look at);
  // its text, page by page.
  QStringList Print(const std::string& name, const std::function<void()>& listing, bool readText = true) {
    pdf = (Home() / (name + ".pdf")).string();
    pages = 0;
    auto dialogs = Platform::SetHeadlessPrinting(pdf);
    listing();
    Platform::ClearHeadlessPrinting();
    if (!fs::exists(pdf)) return {};
    fs::copy_file(pdf, Kept("route_listing_" + name + ".pdf"), fs::copy_options::overwrite_existing);
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {QString::fromStdString(pdf)}));
    pages = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (!readText) return {};
    QStringList text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}).split('\f');
    if (!text.isEmpty() && text.last().trimmed().isEmpty()) text.removeLast();
    return text;
  }
  // Page n's text alone.
  QString PageText(int n) const {
    return RunTool("pdftotext",
                   {"-layout", "-f", QString::number(n), "-l", QString::number(n), QString::fromStdString(pdf), "-"});
  }
  // The first line of a page that holds `word`, in single blanks.
  static QString LineWith(const QString& page, const QString& word) {
    for (const QString& line : page.split('\n'))
      if (line.contains(word)) return Words(line);
    return {};
  }
  static PointRecord P(const std::string& name, double lat, float variation, const std::string& description = "") {
    PointRecord p = Point(name, 1, lat, 3600.0);
    p.MagVar = variation;
    p.Description = description;
    return p;
  }
  static std::string Position(const PointRecord& p) {
    std::string lat, lon;
    GenFuncs::FormatLatLong(lat, lon, p.Position, 1, p.HasShiftData);
    return lat + " " + lon;
  }
  int Reports(const std::string& procedure) {
    int n = 0;
    for (const std::string& m : Messages()) n += m.find("Error in '" + procedure + "'") != std::string::npos;
    return n;
  }
  std::string pdf;
  int pages = 0;
};

TEST_F(RouteListingTest, RefusedWithoutAChartOrARouteDatabase) {
  pdf = (Home() / "refused.pdf").string();
  auto dialogs = Platform::SetHeadlessPrinting(pdf);
  Routes::S().RouteDBName.clear();
  Routes::PrintRouteFromToListing(0);
  Chart::S().rasterPath.clear();
  Routes::PrintRouteDescriptionListing(0);
  const auto& r = Prompter().Records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].title, "No Route Database In Use");
  EXPECT_EQ(r[0].text, "Please select a route database using the Route menu");
  EXPECT_EQ(r[1].title, "No Chart Selected");
  EXPECT_EQ(r[1].text, "Please select a Chart using the &Chart menu");
  EXPECT_FALSE(fs::exists(pdf));
}

// Whole degrees halves to even, less the variation for magnetic and compass,
// plus the deviation for compass, always brought into 0 to 359.
TEST_F(RouteListingTest, CourseTexts) {
  Deviation::S().DeviationTable.fill(2.0F);
  struct Case {
    int16_t unit;
    double course;
    float variation;
    const char* text;
  } cases[] = {
      {0, 2.5, 10.0F, "~002 \xB0T"},   {0, 3.5, 0.0F, "~004 \xB0T"},
      {1, 2.5, 10.0F, "~352 \xB0M"},   {1, 359.6, 0.0F, "~000 \xB0M"},
      {1, 10.0, -5.0F, "~015 \xB0M"},  {2, 2.0, 3.0F, "~001 \xB0" "C"},  // magnetic 359 + 2
  };
  for (const Case& c : cases) {
    Units::S().BearingUnits = c.unit;
    EXPECT_EQ(Routes::ListingCourseText(c.course, c.variation), c.text) << c.unit << " " << c.course;
  }
}

// Three routes, the middle one hidden. "North" has a great-circle leg of
// course 2.5 from N1 (variation 5) to N2 (variation 10, no shift data) and a
// rhumb line on to N3.
class RouteListingContents : public RouteListingTest {
 protected:
  void SetUp() override {
    RouteListingTest::SetUp();
    auto north = Route("North", 1,
                       {P("N1", 180000, 5.0F, "Off the pier"), P("N2", 181000, 10.0F, "Fairway buoy"),
                        P("N3", 182000, 0.0F, "Anchorage")},
                       {-1, 0});
    north.Description = "Round the headland";
    north.Points[2].HasShiftData = 0;
    north.Legs[1] = {10.0, 2.5, -1};
    north.Legs[2] = {2.345, 100.0, 0};
    auto hidden = Route("Hidden", 2, {P("H1", 183000, 0.0F), P("H2", 184000, 0.0F)}, {0});
    hidden.Displayed = 0;
    auto south = Route("South", 3, {P("S1", 185000, 0.0F), P("S2", 186000, 0.0F)}, {0});
    south.Legs[1] = {1.5, 180.0, 0};
    SetTable({north, hidden, south});
    Units::S().BearingUnits = 1;
  }
  void ExpectHeaderBlock(const QString& page) {
    EXPECT_EQ(LineWith(page, "Name"), "Name North");
    EXPECT_EQ(LineWith(page, "12.345"), "Distance 12.345 NM");
    EXPECT_EQ(LineWith(page, "Round the"), "Description Round the headland");
  }
};

TEST_F(RouteListingContents, TheDescriptionsListing) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  const QStringList text = Print("descriptions", [] { Routes::PrintRouteDescriptionListing(0); });
  ASSERT_EQ(pages, 2);
  ASSERT_EQ(text.size(), 2);
  for (const QString& page : text) {
    EXPECT_TRUE(page.contains("Routes Database Listing"));
    EXPECT_EQ(LineWith(page, "RL/GC"), "Leg RL/GC Course Distance WayPoint Icon Latitude Longitude Description");
  }
  ExpectHeaderBlock(text[0]);
  const auto& n = Routes::S().RouteTable[1].Points;
  EXPECT_EQ(LineWith(text[0], "N1"), Words(QString::fromLatin1("Start N1 " + Position(n[1]) + " Off the pier")));
  // Leg 1 is numbered by its end point and takes that point's variation:
  // 2.5 rounds to 2, less 10, is 352.
  const std::string n2 = Position(n[2]);
  EXPECT_EQ(n2.find(" *"), n2.find('*') - 1);
  EXPECT_EQ(std::count(n2.begin(), n2.end(), '*'), 2);
  EXPECT_EQ(LineWith(text[0], "N2"),
            Words(QString::fromLatin1("2 GC 352 \xB0M 10.000 NM N2 " + n2 + " Fairway buoy")));
  EXPECT_EQ(LineWith(text[0], "N3"), Words(QString::fromLatin1("3 RL 100 \xB0M 2.345 NM N3 " + Position(n[3]) +
                                                               " Anchorage")));
  EXPECT_FALSE(text.join("").contains("Hidden"));
  EXPECT_FALSE(text.join("").contains("H1"));
  EXPECT_TRUE(text[1].contains("South"));
  EXPECT_TRUE(text[1].contains("Start"));
}

TEST_F(RouteListingContents, TheFromToListing) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  const QStringList text = Print("from_to", [] { Routes::PrintRouteFromToListing(0); });
  ASSERT_EQ(pages, 2);
  ASSERT_EQ(text.size(), 2);
  for (const QString& page : text) {
    EXPECT_TRUE(page.contains("Routes Database Listing"));
    EXPECT_EQ(LineWith(page, "From"), "Leg Course Distance From To");
    EXPECT_EQ(LineWith(page, "WayPoint"), "WayPoint Icon Latitude Longitude WayPoint Icon Latitude Longitude");
  }
  ExpectHeaderBlock(text[0]);
  const auto& n = Routes::S().RouteTable[1].Points;
  // Leg 1 is numbered by its start point and takes that point's variation:
  // 2 less 5 is 357.
  EXPECT_EQ(LineWith(text[0], "N1"), Words(QString::fromLatin1("1 357 \xB0M 10.000 NM N1 " + Position(n[1]) + " N2 " +
                                                               Position(n[2]))));
  // Leg 2 takes N2's variation here, N3's in the descriptions listing.
  EXPECT_EQ(LineWith(text[0], "N3"), Words(QString::fromLatin1("2 090 \xB0M 2.345 NM N2 " + Position(n[2]) + " N3 " +
                                                               Position(n[3]))));
  EXPECT_FALSE(text[0].contains("Start"));
  EXPECT_FALSE(text.join("").contains("Hidden"));
  EXPECT_TRUE(LineWith(text[1], "S1").startsWith(QString::fromLatin1("1 180 \xB0M 1.500 NM S1")));
}

TEST_F(RouteListingContents, AHiddenRoutePrintsAloneWhenAskedFor) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  Routes::S().SelectedRoute = 2;
  const QStringList text = Print("single", [] { Routes::PrintSelectedRouteListing(); });
  ASSERT_EQ(pages, 1);
  EXPECT_TRUE(text[0].contains("Single Route Listing"));
  EXPECT_EQ(LineWith(text[0], "Name"), "Name Hidden");
  EXPECT_TRUE(text[0].contains("H1"));
  EXPECT_FALSE(text[0].contains("North"));
  // No route selected: every displayed route.
  Routes::S().SelectedRoute = 0;
  const QStringList all = Print("selected_none", [] { Routes::PrintSelectedRouteListing(); });
  EXPECT_EQ(pages, 2);
  EXPECT_TRUE(all.join("").contains("Routes Database Listing"));
}

TEST_F(RouteListingTest, NoDisplayedRouteEndsAnEmptyDocument) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  auto hidden = Route("Hidden", 1, {P("H1", 183000, 0.0F), P("H2", 184000, 0.0F)}, {0});
  hidden.Displayed = 0;
  SetTable({hidden});
  const QStringList text = Print("empty", [] { Routes::PrintRouteDescriptionListing(0); });
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(text.join("").trimmed().isEmpty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Messages().empty());
}

// One route of 60 points with three-line descriptions and a last point
// whose description is longer than a page: continuation pages repeat the
// title and headings but not the header block; no row is split or lost;
// the tall row prints whole after a break.
TEST_F(RouteListingTest, PageBreaksRepeatTheTitleAndHeadingsOnly) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  std::vector<PointRecord> points;
  for (int j = 1; j <= 60; ++j)
    points.push_back(P("WP" + std::to_string(100 + j), 180000 + 60 * j, 0.0F, "First line\r\nSecond\r\nThird"));
  std::string tall;
  for (int k = 1; k <= 80; ++k) tall += "Line " + std::to_string(k) + "\r\n";
  points.back().Description = tall;
  auto route = Route("Longway", 1, points, {});
  route.Description = "Coastal";
  SetTable({route});
  const QStringList text = Print("pages", [] { Routes::PrintRouteDescriptionListing(1); });
  ASSERT_GE(pages, 3);
  ASSERT_EQ(text.size(), pages);
  for (int i = 0; i < pages; ++i) {
    EXPECT_TRUE(text[i].contains("Single Route Listing")) << i;
    EXPECT_TRUE(text[i].contains("RL/GC")) << i;
    EXPECT_EQ(text[i].contains("Longway"), i == 0) << i;
    EXPECT_EQ(text[i].contains("Coastal"), i == 0) << i;
  }
  const QString all = text.join("");
  for (int j = 1; j <= 60; ++j) EXPECT_EQ(all.count(QString("WP%1").arg(100 + j)), 1) << j;
  // The tall row begins a page of its own, not split over two.
  const QString& last = text.last();
  EXPECT_TRUE(last.contains("WP160"));
  EXPECT_FALSE(last.contains("WP159"));
  EXPECT_TRUE(last.contains(QRegularExpression("Line 1\\s")));
  EXPECT_TRUE(last.contains("Line 30"));
  EXPECT_FALSE(text[pages - 2].contains(QRegularExpression("Line \\d")));
}

// 50 routes of 200 points with long descriptions: each starts a page of its
// own, so the whole listing has 50 times the pages of one of them, and no
// empty page at the end.
TEST_F(RouteListingTest, FiftyRoutesOfTwoHundredPoints) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  std::vector<RouteRecord> routes;
  for (int i = 1; i <= 50; ++i) {
    std::vector<PointRecord> points;
    for (int j = 1; j <= 200; ++j)
      points.push_back(P("R" + std::to_string(i) + "P" + std::to_string(j), 180000 + 10 * j, 0.0F,
                         "A long description of the mark that runs well past the column's width " + std::to_string(j)));
    auto r = Route("Route" + std::to_string(i), static_cast<int16_t>(i), points, {});
    for (int j = 1; j < 200; ++j) r.Legs[static_cast<size_t>(j)] = {0.5, 10.0, 0};
    routes.push_back(r);
  }
  SetTable(routes);
  Print("one_of_fifty", [] { Routes::PrintRouteDescriptionListing(50); });
  const int one = pages;
  ASSERT_GE(one, 3);
  Print("fifty", [] { Routes::PrintRouteDescriptionListing(0); }, false);
  ASSERT_EQ(pages, 50 * one);
  EXPECT_EQ(LineWith(PageText(1), "Name"), "Name Route1");
  EXPECT_FALSE(PageText(one).contains("Name"));
  EXPECT_EQ(LineWith(PageText(one + 1), "Name"), "Name Route2");
  const QString first50 = PageText(49 * one + 1);
  EXPECT_TRUE(first50.contains("Routes Database Listing"));
  EXPECT_EQ(LineWith(first50, "Name"), "Name Route50");
  EXPECT_TRUE(PageText(pages).contains("R50P200"));
}

// Icon 30 prints its picture from the icon strip, 99 an empty cell, and the
// listing goes on past both. Read back at 96 dpi, the picture's colours are
// in the icon column of the first row and not of the second.
TEST_F(RouteListingTest, IconsWithoutAPictureLeaveTheirCellEmpty) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  auto route = Route("Icons", 1, {P("Thirty", 180000, 0.0F), P("NinetyNine", 181000, 0.0F), P("After", 182000, 0.0F)},
                     {0, 0});
  route.Points[1].Icon = 30;
  route.Points[2].Icon = 99;
  SetTable({route});
  const QStringList text = Print("icons", [] { Routes::PrintRouteDescriptionListing(0); });
  ASSERT_EQ(pages, 1);
  EXPECT_TRUE(text[0].contains("After"));
  EXPECT_TRUE(Messages().empty());
  const std::string prefix = Kept("route_listing_icons").string();
  RunTool(ROUTES_PDFTOPPM, {"-r", "96", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(prefix)});
  const QImage page = QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(page.isNull());
  const QString boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  auto coloured = [&](const QString& name) {
    const auto m = QRegularExpression("yMin=\"([0-9.]+)\"[^>]*>" + name + "<").match(boxes);
    EXPECT_TRUE(m.hasMatch()) << name.toStdString();
    const int top = static_cast<int>(m.captured(1).toDouble() * 96 / 72);
    int n = 0;
    for (int y = top - 4; y < top + 16; ++y)
      for (int x = page.width() * 45 / 108; x < page.width() * 62 / 108; ++x) {
        const QRgb c = page.pixel(x, y);
        n += !(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
      }
    return n;
  };
  EXPECT_GT(coloured("Thirty"), 10);
  EXPECT_EQ(coloured("NinetyNine"), 0);
}

// A printer that fails at the page break: the document is thrown away, not
// ended, the pointer is back and the failure is told once.
TEST_F(RouteListingTest, APrinterFailureThrowsTheDocumentAwayAndIsToldOnce) {
  auto device = std::make_shared<Platform::FakePrintDevice>();
  device->failEndPage = true;
  Printout::SetReportDevice(device);
  SetTable({Route("One", 1, {P("A", 180000, 0.0F), P("B", 181000, 0.0F)}, {0}),
            Route("Two", 2, {P("C", 182000, 0.0F), P("D", 183000, 0.0F)}, {0})});
  Routes::PrintRouteFromToListing(0);
  const auto& made = device->Calls();
  EXPECT_NE(std::find(made.begin(), made.end(), "Abort"), made.end());
  EXPECT_EQ(std::find(made.begin(), made.end(), "EndDoc"), made.end());
  EXPECT_FALSE(device->InDoc());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Reports("PrintRouteFromToListing"), 1);
  EXPECT_EQ(Messages().size(), 1u);
}

// A route number outside the table leaves no PDF behind.
TEST_F(RouteListingTest, ARouteOutsideTheTableLeavesNoDocument) {
  SetTable({Route("One", 1, {P("A", 180000, 0.0F), P("B", 181000, 0.0F)}, {0})});
  pdf = (Home() / "outside.pdf").string();
  auto dialogs = Platform::SetHeadlessPrinting(pdf);
  Routes::PrintRouteDescriptionListing(7);
  Platform::ClearHeadlessPrinting();
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_EQ(Reports("PrintRouteDescriptionListing"), 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace RouteTest
