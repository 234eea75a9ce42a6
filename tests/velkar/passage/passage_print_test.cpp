// The passage plan and best departure printouts read back from their PDFs
// with poppler, under a pinned locale (en_GB: short time "10:00", long date
// "Friday, 1 May 2026", short date "01/05/2026"): the summaries, the leg
// blocks and the trial table, the first leg by the active point and the
// vessel, the bearing units, the gains that cannot be worked out, page
// breaks, the refusals and a printer that refuses the page break.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/printer.h"
#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/printer_object.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/passage/passage_plan.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/passage_print.h"
#include "velkar/routes/route_table.h"
#include "velkar/routes/route_window.h"

namespace {

namespace fs = std::filesystem;
namespace PP = PassagePlanning;

QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// 10:00 on Friday 1 May 2026 plus `minutes`.
double At(int minutes) {
  return Platform::ToSerialDate(QDateTime(QDate(2026, 5, 1), QTime(10, 0), QTimeZone::utc()).addSecs(minutes * 60));
}

class PassagePrintTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Reset();
    Globals::S().ProgramTitle = "Quorvel";
    ErrorReport::Install();
    Printout::SetReportDevice(nullptr);
    Chart::S().rasterPath = "chart.tif";
    Routes::S().RouteDBName = "Trip";
    // "Crossing": P1 to P4, legs of 6, 8 and 4 NM planned at 5 knots from
    // 10:00: 60 minutes (72 in still water), 90 (96) and 60 (48).
    RouteRecord r;
    r.Name = "Crossing";
    r.Number = 1;
    r.PointCount = 4;
    r.Displayed = -1;
    r.Points.resize(5);
    r.Legs.resize(5);
    PP::PlanResults& res = PP::Results();
    res.Legs.resize(5);
    const double distances[] = {0, 6, 8, 4};
    const int minutes[] = {0, 60, 150, 210};
    for (int i = 1; i <= 4; ++i) {
      PointRecord& p = r.Points[static_cast<size_t>(i)];
      p.Name = "P" + std::to_string(i);
      p.Number = static_cast<int16_t>(i);
      p.Position.wgs84 = GeoPosition{3600.0 * 4, 3600.0 * 54 + 600.0 * i};
      p.MagVar = static_cast<float>(i);
      p.HasShiftData = 1;
      if (i == 4) break;
      r.Legs[static_cast<size_t>(i)] = {distances[i], 10.0 * i, 0};
      PP::PassageLegResult& leg = res.Legs[static_cast<size_t>(i)];
      leg.CourseToSteer = 10.0 * i + 5;
      leg.Departure = At(minutes[i - 1]);
      leg.Arrival = At(minutes[i]);
      leg.TideSet = static_cast<int16_t>(45 * i);
      leg.TideDrift = 1.25f;
    }
    Routes::S().RouteTable = {RouteRecord(), r};
    Routes::S().RouteCount = 1;
    Routes::S().SelectedRoute = 1;
    res.PassageRouteIndex = 1;
    res.PassageSpeed = 5.0f;
    res.PassageDeparture = At(0);
    res.TidalGain = {2.5f, 0, 0, 0, 0};
    Deviation::S().DeviationTable.fill(2.0F);
  }
  void TearDown() override {
    Printout::Printer().KillDoc();
    Printout::SetReportDevice(nullptr);
    Platform::ClearHeadlessPrinting();
    Reset();
    QLocale::setDefault(QLocale::system());
    TestEnv::TearDown();
  }
  static void Reset() {
    Routes::Reset();
    Routes::W().window = Routes::RouteWindowPanel();
    PP::Reset();
    PP::ResetResults();
    Chart::Reset();
    Units::Reset();
    Deviation::Reset();
  }
  static RouteRecord& Route() { return Routes::S().RouteTable[1]; }
  // 40 legs of a mile, twelve minutes each.
  static void LongPlan() {
    RouteRecord& r = Route();
    PP::PlanResults& res = PP::Results();
    r.PointCount = 41;
    r.Points.resize(42);
    r.Legs.resize(42);
    res.Legs.resize(42);
    for (int i = 1; i <= 41; ++i) {
      PointRecord& p = r.Points[static_cast<size_t>(i)];
      p.Name = "P" + std::to_string(i);
      p.Position.wgs84 = GeoPosition{3600.0 * 4, 3600.0 * 54 + 60.0 * i};
      p.HasShiftData = 1;
      if (i == 41) break;
      r.Legs[static_cast<size_t>(i)] = {1.0, 0.0, 0};
      res.Legs[static_cast<size_t>(i)] = {0.0, At(12 * (i - 1)), At(12 * i), 0, 0.0f};
    }
  }
  static PP::PassageLegResult& Result(int i) { return PP::Results().Legs[static_cast<size_t>(i)]; }

  // Prints into `name`.pdf (kept in the build folder with its first page as
  // a picture); its text, page by page.
  QStringList Print(const std::string& name, const std::function<void()>& report, double paperHeightMm = 0) {
    pdf = (Home() / (name + ".pdf")).string();
    pages = 0;
    Platform::PrintChoices choices;
    if (paperHeightMm > 0) {
      choices.paperWidthMm = 148;
      choices.paperHeightMm = paperHeightMm;
    }
    auto dialogs = Platform::SetHeadlessPrinting(pdf, choices);
    report();
    Platform::ClearHeadlessPrinting();
    if (!fs::exists(pdf)) return {};
    const fs::path kept = fs::path(TEST_BINARY_DIR) / "tests" / "velkar" / "passage" / ("passage_print_" + name);
    fs::create_directories(kept.parent_path());
    fs::copy_file(pdf, kept.string() + ".pdf", fs::copy_options::overwrite_existing);
    RunTool("pdftoppm", {"-r", "60", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(kept.string())});
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {QString::fromStdString(pdf)}));
    pages = m.hasMatch() ? m.captured(1).toInt() : 0;
    QStringList text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}).split('\f');
    if (!text.isEmpty() && text.last().trimmed().isEmpty()) text.removeLast();
    return text;
  }
  // Every line of the text, in single blanks.
  static QStringList Lines(const QStringList& text) {
    QStringList out;
    for (const QString& page : text)
      for (const QString& line : page.split('\n'))
        if (!line.trimmed().isEmpty()) out << line.simplified();
    return out;
  }
  static QString LineWith(const QStringList& lines, const QString& word) {
    for (const QString& l : lines)
      if (l.contains(word)) return l;
    return {};
  }
  static std::string Position(int i, bool longitude) {
    std::string lat, lon;
    GenFuncs::FormatLatLong(lat, lon, Route().Points[static_cast<size_t>(i)].Position, 1, 1);
    return longitude ? lon : lat;
  }
  // The data row of the block of the leg from `from` to `to`.
  static QString FromTo(const std::string& leg, const std::string& from, int fromPoint, int to) {
    return QString::fromLatin1(leg + from + " " + Position(fromPoint, false) + " " + Position(fromPoint, true) + " P" +
                               std::to_string(to) + " " + Position(to, false) + " " + Position(to, true))
        .simplified();
  }
  int Reports(const std::string& procedure) {
    int n = 0;
    for (const auto& r : Prompter().Records()) n += r.text.find("Error in '" + procedure + "'") != std::string::npos;
    return n;
  }
  std::string pdf;
  int pages = 0;
};

TEST_F(PassagePrintTest, TotalTimeIsWholeDaysHoursAndMinutes) {
  const std::pair<int32_t, const char*> cases[] = {
      {1500, "1 days 1 hours 0. minutes"},  {1560, "1 days 2 hours 0. minutes"},
      {1590, "1 days 2 hours 30. minutes"}, {30, "0 days 0 hours 30. minutes"},
      {59, "0 days 0 hours 59. minutes"},   {2 * 1440 + 23 * 60 + 59, "2 days 23 hours 59. minutes"},
  };
  for (const auto& [minutes, text] : cases) EXPECT_EQ(PP::TotalTimeText(minutes), text) << minutes;
}

TEST_F(PassagePrintTest, RefusedWithoutAChartADatabaseOrARoute) {
  pdf = (Home() / "refused.pdf").string();
  auto dialogs = Platform::SetHeadlessPrinting(pdf);
  const std::function<void()> breaks[] = {[] { Chart::S().rasterPath.clear(); },
                                          [] { Routes::S().RouteDBName.clear(); },
                                          [] { Routes::S().SelectedRoute = 0; }};
  const std::pair<const char*, const char*> told[] = {
      {"No Chart Selected", "Please select a Chart using the &Chart menu"},
      {"No Route Database In Use", "Please select a route database using the Route menu"},
      {"No Route selected", "Please select a route and calculate a passage plan"}};
  for (int i = 0; i < 3; ++i) {
    for (auto* report : {&PP::PrintPassagePlan, &PP::PrintBestDeparture}) {
      Chart::S().rasterPath = "chart.tif";
      Routes::S().RouteDBName = "Trip";
      Routes::S().SelectedRoute = 1;
      breaks[i]();
      Prompter().Clear();
      report();
      ASSERT_EQ(Prompter().Records().size(), 1u) << i;
      EXPECT_EQ(Prompter().Records()[0].title, told[i].first);
      EXPECT_EQ(Prompter().Records()[0].text, told[i].second);
    }
  }
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PassagePrintTest, AThreeLegPlan) {
  const QStringList text = Print("plan", PP::PrintPassagePlan);
  ASSERT_EQ(pages, 1);
  const QStringList lines = Lines(text);
  EXPECT_TRUE(text[0].contains("Passage Plan Printout"));
  EXPECT_EQ(LineWith(lines, "Route Name"), "Route Name Crossing");
  EXPECT_EQ(LineWith(lines, "Total Route Distance"), "Total Route Distance 18.000 NM");
  EXPECT_EQ(LineWith(lines, "Vessel Speed"), "Vessel Speed 5.0 Kts");
  EXPECT_EQ(LineWith(lines, "Departure 10:00"), "Departure 10:00 Friday, 1 May 2026");
  EXPECT_EQ(LineWith(lines, "Total Time"), "Total Time 0 days 3 hours 30. minutes");
  EXPECT_EQ(LineWith(lines, "Total Tidal Gain"), "Total Tidal Gain 2.5 %");
  EXPECT_EQ(LineWith(lines, "Estimated Arrival"), "Estimated Arrival 13:30 Friday, 1 May 2026");
  EXPECT_EQ(lines.count("Leg From Waypoint From Latitude From Longitude To Waypoint To Latitude To Longitude"), 3);
  EXPECT_EQ(lines.count("Bearing CTS Distance Tidal Set Tidal Drift Tidal Gain Departure Arrival"), 3);
  EXPECT_TRUE(lines.contains(FromTo("1 ", "P1", 1, 2)));
  EXPECT_TRUE(lines.contains(FromTo("3 ", "P3", 3, 4)));
  // Gains against still water: 60 of 72 minutes, 90 of 96, 60 of 48. The
  // departure and arrival times, with their long dates on the line below.
  EXPECT_TRUE(lines.contains(QString::fromLatin1("010 \xB0T 015 \xB0T 6.000 NM 045 \xB0T 1.3 Kts 16.7 % 10:00 11:00")));
  EXPECT_TRUE(lines.contains(QString::fromLatin1("020 \xB0T 025 \xB0T 8.000 NM 090 \xB0T 1.3 Kts 6.3 % 11:00 12:30")));
  EXPECT_TRUE(lines.contains(QString::fromLatin1("030 \xB0T 035 \xB0T 4.000 NM 135 \xB0T 1.3 Kts -25.0 % 12:30 13:30")));
  EXPECT_EQ(lines.count("Friday, 1 May 2026 Friday, 1 May 2026"), 3);
}

// Compass bearings: leg 1's course 0 less P1's variation 1 is a magnetic
// 359, which the deviation of +2 takes to 001, not 361.
TEST_F(PassagePrintTest, CompassBearingsStayWithin0To359) {
  Units::S().BearingUnits = 2;
  Route().Legs[1].Course = 0.0;
  Result(1).CourseToSteer = 5.0;
  const QStringList lines = Lines(Print("compass", PP::PrintPassagePlan));
  EXPECT_TRUE(LineWith(lines, "6.000 NM").startsWith(QString::fromLatin1("001 \xB0" "C 006 \xB0" "C 6.000 NM 045 \xB0T")))
      << LineWith(lines, "6.000 NM").toStdString();
}

// Point 2 active, not from the vessel: legs from 2; leg 3 outside the plan
// (course to steer -1) is left out; a zero-length leg's gain is "N/A" and the
// report goes on.
TEST_F(PassagePrintTest, LegsBeforeTheActivePointAndOutsideThePlanAreLeftOut) {
  Routes::S().ActiveRoutePoint = 2;
  Result(3).CourseToSteer = -1.0;
  QStringList lines = Lines(Print("from_point_2", PP::PrintPassagePlan));
  EXPECT_EQ(lines.filter(QRegularExpression("^Leg From")).size(), 1);
  EXPECT_TRUE(lines.contains(FromTo("2 ", "P2", 2, 3)));
  EXPECT_EQ(LineWith(lines, "Total Route Distance"), "Total Route Distance 12.000 NM");

  Routes::S().ActiveRoutePoint = 0;
  Result(3).CourseToSteer = 35.0;
  Route().Legs[2].Distance = 0.0;
  lines = Lines(Print("zero_leg", PP::PrintPassagePlan));
  EXPECT_TRUE(lines.filter(QRegularExpression("^020 \\S+ 025 \\S+ 0.000 NM 090 \\S+ 1.3 Kts N/A 11:00")).size() == 1);
  EXPECT_TRUE(lines.contains(FromTo("3 ", "P3", 3, 4)));

  // No distance at all: the whole passage's gain is "N/A" too.
  Route().Legs[1].Distance = 0.0;
  Route().Legs[3].Distance = 0.0;
  lines = Lines(Print("zero_route", PP::PrintPassagePlan));
  EXPECT_EQ(LineWith(lines, "Total Tidal Gain"), "Total Tidal Gain N/A");
}

// A plan from the vessel with point 1 active begins with leg 0 from
// "Vessel", its number cell empty, its course and distance as calculated;
// the total includes it.
TEST_F(PassagePrintTest, APlanFromTheVesselBeginsWithTheVesselsLeg) {
  PP::PlanResults& r = PP::Results();
  Routes::S().ActiveRoutePoint = 1;
  Routes::Panel().useCurrVesPos = true;
  r.HasVesselLeg = true;
  r.FromVessel.Leg = 0;
  r.FromVessel.Distance = 3.0;
  r.FromVessel.Course = 270.0;
  r.PassageStartPosition.wgs84 = GeoPosition{3600.0 * 4 + 300, 3600.0 * 54};
  r.PassageDeparture = At(-40);
  Result(0) = {275.0, At(-40), At(0), 10, 0.5f};
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, r.PassageStartPosition, 1, 1);  // point 1's flag
  const QStringList lines = Lines(Print("from_vessel", PP::PrintPassagePlan));
  EXPECT_EQ(lines.filter(QRegularExpression("^Leg From")).size(), 4);
  const int vessel = static_cast<int>(lines.indexOf(QRegularExpression("Vessel \\d.*")));
  ASSERT_GE(vessel, 0);
  EXPECT_EQ(lines[vessel], QString::fromLatin1("Vessel " + lat + " " + lon + " P1 " + Position(1, false) + " " +
                                               Position(1, true)).simplified());
  EXPECT_TRUE(lines[vessel + 2].startsWith(QString::fromLatin1("270 \xB0T 275 \xB0T 3.000 NM 010 \xB0T")));
  // Magnetic: by the variation of point 1, where the vessel's leg ends.
  Units::S().BearingUnits = 1;
  const QStringList magnetic = Lines(Print("from_vessel_magnetic", PP::PrintPassagePlan));
  EXPECT_TRUE(LineWith(magnetic, "3.000 NM").startsWith(QString::fromLatin1("269 \xB0M 274 \xB0M 3.000 NM")));
  EXPECT_EQ(LineWith(lines, "Total Route Distance"), "Total Route Distance 21.000 NM");
  EXPECT_EQ(LineWith(lines, "Departure 09:20"), "Departure 09:20 Friday, 1 May 2026");
}

// Ticked after a plan from point 1 with point 3 active: leg 2 from its own
// point, no "Vessel" row, and the departure the calculation used.
TEST_F(PassagePrintTest, TickingUseVesselAfterAPlanFromAPointPrintsNoVesselRow) {
  Routes::S().ActiveRoutePoint = 3;
  Routes::Panel().useCurrVesPos = true;
  const QStringList lines = Lines(Print("ticked_after", PP::PrintPassagePlan));
  EXPECT_TRUE(lines.filter(QRegularExpression("^Vessel \\d")).isEmpty());
  EXPECT_TRUE(lines.contains(FromTo("2 ", "P2", 2, 3)));
  EXPECT_FALSE(lines.contains(FromTo("1 ", "P1", 1, 2)));
  EXPECT_EQ(LineWith(lines, "Departure 10:00"), "Departure 10:00 Friday, 1 May 2026");
}

// 40 legs: the plan runs onto further pages, each with the title, and no
// block is split between two pages.
TEST_F(PassagePrintTest, ALongPlanBreaksBetweenBlocks) {
  LongPlan();
  const QStringList text = Print("long", PP::PrintPassagePlan);
  ASSERT_GE(pages, 3);
  ASSERT_EQ(text.size(), pages);
  int blocks = 0;
  for (int page = 0; page < pages; ++page) {
    EXPECT_TRUE(text[page].contains("Passage Plan Printout")) << page;
    const QStringList lines = Lines({text[page]});
    const int here = static_cast<int>(lines.filter(QRegularExpression("^Leg From")).size());
    // Each block whole on its page: its four rows are all here.
    EXPECT_EQ(lines.filter(QRegularExpression("^Bearing CTS")).size(), here) << page;
    EXPECT_EQ(lines.filter(QRegularExpression("^\\d+ P\\d+ ")).size(), here) << page;
    EXPECT_EQ(lines.filter(QRegularExpression("1.000 NM")).size(), here) << page;
    EXPECT_GT(here, 0);
    blocks += here;
  }
  EXPECT_EQ(blocks, 40);
}

// A device that refuses the page break: printing stops, the document is not
// ended, the pointer is back and the failure is told once.
TEST_F(PassagePrintTest, APrinterThatRefusesThePageBreakStopsThePrintout) {
  LongPlan();
  auto device = std::make_shared<Platform::FakePrintDevice>();
  device->failEndPage = true;
  Printout::SetReportDevice(device);
  PP::PrintPassagePlan();
  const auto& made = device->Calls();
  EXPECT_NE(std::find(made.begin(), made.end(), "Abort"), made.end());
  EXPECT_EQ(std::find(made.begin(), made.end(), "EndDoc"), made.end());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Reports("PrintPassagePlan"), 1);
  EXPECT_EQ(Prompter().Records().size(), 1u);
}

class BestDeparturePrintTest : public PassagePrintTest {
 protected:
  void SetUp() override {
    PassagePrintTest::SetUp();
    // Trials an hour apart from 10:00; trial 3 is the best. 18 NM at 1.08
    // knots is 1,000 minutes in still water.
    PP::PlanResults& r = PP::Results();
    r.PassageSpeed = 1.08f;
    r.TrialDepartures.assign(25, 0.0);
    r.TrialArrivals.assign(25, 0.0);
    r.TrialMinutes.assign(25, 0.0f);
    r.TrialFailed.assign(25, false);
    for (int k = 1; k <= 24; ++k) {
      r.TrialDepartures[static_cast<size_t>(k)] = At(60 * (k - 1));
      r.TrialMinutes[static_cast<size_t>(k)] = 200.0f + static_cast<float>(k);
      r.TrialArrivals[static_cast<size_t>(k)] = At(60 * (k - 1) + 200 + k);
    }
    r.TrialMinutes[1] = 1500;
    r.TrialArrivals[1] = At(1500);
    r.TrialMinutes[2] = 59;
    r.TrialArrivals[2] = At(60 + 59);
    r.TrialMinutes[4] = 1051;  // slower than still water
    r.TrialArrivals[4] = At(180 + 1051);
    r.TrialFailed[5] = true;
    r.BestDepartureIndex = 3;
  }
};

TEST_F(BestDeparturePrintTest, TheSummaryAndTheTrials) {
  const QStringList text = Print("best", PP::PrintBestDeparture);
  ASSERT_EQ(pages, 1);
  EXPECT_TRUE(text[0].contains("Best Departure Printout"));
  const QStringList lines = Lines(text);
  const int route = static_cast<int>(lines.indexOf("Route Name Crossing"));
  ASSERT_GE(route, 0);
  EXPECT_EQ(lines.mid(route, 5), (QStringList{"Route Name Crossing", "Total Distance 18.000 NM",
                                              "Vessel Speed 1.1 Kts", "Best Departure 01/05/2026 12:00",
                                              "Departure Time Arrival Time Time (dd, hh, mm) Tidal Gain"}));
  // The blank line between the summary and the heading.
  const QStringList raw = text[0].split('\n');
  const auto best = raw.indexOf(QRegularExpression(".*Best Departure\\s+01/05.*"));
  ASSERT_GE(best, 0);
  ASSERT_LT(best + 2, raw.size());
  EXPECT_TRUE(raw[best + 1].trimmed().isEmpty());
  const QStringList rows = lines.filter(QRegularExpression("^\\d\\d/05/2026 \\d"));
  ASSERT_EQ(rows.size(), 24);
  EXPECT_EQ(rows[0], "01/05/2026 10:00 02/05/2026 11:00 01, 01, 00 -50.00 %");
  EXPECT_EQ(rows[1], "01/05/2026 11:00 01/05/2026 11:59 00, 00, 59 94.10 %");
  EXPECT_EQ(rows[3], "01/05/2026 13:00 02/05/2026 06:31 00, 17, 31 -05.10 %");
  EXPECT_EQ(rows[4], "01/05/2026 14:00 N/A N/A N/A");
  EXPECT_EQ(rows[23], "02/05/2026 09:00 02/05/2026 12:44 00, 03, 44 77.60 %");
}

// Every trial failed: no best departure, "N/A" arrivals.
TEST_F(BestDeparturePrintTest, WhenEveryTrialFailed) {
  PP::PlanResults& r = PP::Results();
  r.TrialFailed.assign(25, true);
  r.BestDepartureIndex = PP::kNoBestTrial;
  const QStringList lines = Lines(Print("none_found", PP::PrintBestDeparture));
  EXPECT_TRUE(lines.contains("Best Departure None found"));
  const QStringList rows = lines.filter(QRegularExpression("^\\d\\d/05/2026 "));
  ASSERT_EQ(rows.size(), 24);
  for (const QString& row : rows) EXPECT_TRUE(row.endsWith(" N/A N/A N/A")) << row.toStdString();
}

// A search from the vessel with point 1 active counts leg 0; on a small
// sheet the table runs onto a second page that repeats the title and the
// heading, not the summary.
TEST_F(BestDeparturePrintTest, FromTheVesselOnASmallSheet) {
  PP::PlanResults& r = PP::Results();
  Routes::S().ActiveRoutePoint = 1;
  Routes::Panel().useCurrVesPos = true;
  r.HasVesselLeg = true;
  r.FromVessel.Leg = 0;
  r.FromVessel.Distance = 2.5;
  const QStringList text = Print("small_sheet", PP::PrintBestDeparture, 210);
  ASSERT_GE(pages, 2);
  const QStringList first = Lines({text[0]});
  EXPECT_TRUE(first.contains("Total Distance 20.500 NM"));
  int rows = 0;
  for (int page = 0; page < pages; ++page) {
    const QStringList lines = Lines({text[page]});
    EXPECT_TRUE(text[page].contains("Best Departure Printout")) << page;
    EXPECT_TRUE(text[page].contains(QRegularExpression("Departure Time\\s+Arrival Time\\s+Time \\(dd, hh, mm\\)\\s*Tidal Gain")))
        << page;
    EXPECT_EQ(lines.contains("Route Name Crossing"), page == 0) << page;
    rows += static_cast<int>(lines.filter(QRegularExpression("^\\d\\d/05/2026 ")).size());
  }
  EXPECT_EQ(rows, 24);
}

}  // namespace
