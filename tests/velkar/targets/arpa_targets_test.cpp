// ARPA targets from TTM sentences built by python3-nmea2, through the ARPA
// port's line handler, onto the demo chart: names, the centring list,
// colours, removal, the console, picking, placement against GeographicLib
// and the printout.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>

#include <cstdio>

#include "arpa_env.h"
#include "oravel/binding/oravel_binding.h"
#include "peer_tools.h"
#include "platform/printer.h"
#include "velkar/foundation/ui/frm_list.h"
#include "list_choice.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/navcalc/rlgc.h"

namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);

class ArpaTargetsTest : public ArpaEnv {
 protected:
  void SetUp() override {
    ArpaEnv::SetUp();
    if (!HavePynmea2()) GTEST_SKIP() << "python3-nmea2 is not installed";
    perNM = Oravel::GetPixelsPerNM(0);
    ASSERT_GT(perNM, 0);
  }
  // A range that puts a target `pixels` full-resolution pixels off the vessel.
  std::string RangeFor(double pixels) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", pixels / perNM);
    return text;
  }
  // The entries of the centring list, choosing `row` (-1 cancels).
  std::vector<std::string> CentreList(int row) {
    ListSeen seen;
    Prompter().QueueForm([&seen, row](QDialog* d) {
      const int answer = AnswerList(d, row, seen);
      EXPECT_EQ(seen.caption, "Select ARPA Target To Centre On");
      return answer;
    });
    Targets::CentreOnARPATarget();
    if (Prompter().Pending()) {
      Prompter().Clear();
      ADD_FAILURE() << "no list shown";
    }
    return seen.entries;
  }
  double perNM = 0;
};

TEST_F(ArpaTargetsTest, NamesColoursTimeOutAndRemoval) {
  Send({{"07", RangeFor(80), "45.0", "0", "0", "0.5", "12.0", "N", "", "T"},
        {"03", RangeFor(80), "225.0", "0", "0", "0.2", "3.0", "N", "FERRY", "T"},
        {"101", RangeFor(80), "135.0", "0", "0", "0.2", "3.0", "N", "GHOST", "T"}});
  EXPECT_EQ(T(6).Name, "T#07");
  EXPECT_EQ(T(2).Name, "FERRY");
  EXPECT_EQ(ArpaInput::S().highestUsed, 6);
  // Entry 100 (target 101) is never counted, drawn or listed, even when it
  // holds a name.
  T(100).Name = "GHOST";
  T(100).Range = T(6).Range;
  T(100).Bearing = 135;
  ArpaInput::CountARPATargets();
  EXPECT_EQ(ArpaInput::S().highestUsed, 6);

  QImage plain = Plain();
  Redraw();
  EXPECT_GT(ColourNear(Screen(6), kBlue, plain), 10);
  EXPECT_GT(ColourNear(Screen(2), kBlue, plain), 10);
  EXPECT_TRUE(T(100).Position.inside.empty());

  // Chosen from the list: centred on and active, drawn yellow.
  const ChartPixelPoint before = Centre();
  mouseModes.clear();
  EXPECT_EQ(CentreList(1), (std::vector<std::string>{"0002 - FERRY", "0006 - T#07"}));
  EXPECT_EQ(Targets::GetActiveARPATarget(), 6);
  EXPECT_EQ(mouseModes, (std::vector<int16_t>{1, 0}));
  EXPECT_NE(Centre().x, before.x);
  plain = Plain();
  Redraw();
  EXPECT_GT(ColourNear(Screen(6), kYellow, plain), 10);
  EXPECT_EQ(ColourNear(Screen(6), kBlue, plain), 0);
  EXPECT_GT(ColourNear(Screen(2), kBlue, plain), 10);
  EXPECT_EQ(labels[0], "T#07");

  // The radar falls silent: every named target red, until its next TTM.
  SetClockSeconds(36000 + 25);
  ArpaInput::CheckArpaTimeout();
  ASSERT_EQ(notices.size(), 1u);
  Redraw();
  EXPECT_GT(ColourNear(Screen(6), kRed, plain), 10);
  EXPECT_GT(ColourNear(Screen(2), kRed, plain), 10);
  Send({{"03", RangeFor(80), "225.0", "0", "0", "0.2", "3.0", "N", "FERRY", "T"}});
  Redraw();
  EXPECT_GT(ColourNear(Screen(2), kBlue, plain), 10);
  EXPECT_EQ(ColourNear(Screen(2), kRed, plain), 0);
  EXPECT_GT(ColourNear(Screen(6), kRed, plain), 10);

  // Status "L": off the chart, the list and the console.
  const ChartPixelPoint gone = Screen(6);
  Send({{"07", RangeFor(80), "45.0", "0", "0", "0.5", "12.0", "N", "", "L"}});
  EXPECT_EQ(ArpaInput::S().highestUsed, 2);
  Redraw();
  EXPECT_EQ(ColourNear(gone, kRed, plain) + ColourNear(gone, kYellow, plain) +
                ColourNear(gone, kBlue, plain),
            0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(labels[i], "N/A") << i;
  EXPECT_EQ(CentreList(-1), (std::vector<std::string>{"0002 - FERRY"}));
  EXPECT_EQ(Targets::GetActiveARPATarget(), 6);  // cancelled: unchanged

  // With the last one gone only entry 100 is left: nothing is drawn.
  Send({{"03", "", "", "", "", "", "", "N", "", ""}});
  EXPECT_EQ(ArpaInput::S().highestUsed, -1);
  Redraw();
  EXPECT_EQ(m_image, plain);
  Prompter().Clear();
  Targets::CentreOnARPATarget();
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(ArpaTargetsTest, ConsoleShowsTheActiveTargetAsSent) {
  Send({{"04", "2.5", "45.3", "8", "123.4", "0.4", "6.5", "N", "TUG", "T"}});
  Redraw();
  // No active target: eight "N/A", each written with a pause after it.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(labels[i], "N/A") << i;
  EXPECT_EQ(labelWrites, 8);
  Targets::SetActiveARPATarget(3);
  T(3).Name = "  TUG ";
  labels.clear();
  pauses = 0;
  Targets::ShowARPAConsole();
  EXPECT_EQ(pauses, 2);
  std::string latitude, longitude;
  GenFuncs::FormatLatLong(latitude, longitude, T(3).Position, 0, 1);
  EXPECT_EQ(labels[0], "TUG");
  EXPECT_EQ(labels[1], latitude);
  EXPECT_EQ(labels[2], longitude);
  EXPECT_EQ(labels[3], "45.3");
  EXPECT_EQ(labels[4], "2.500  NM");
  EXPECT_EQ(labels[5], "123.4");
  EXPECT_EQ(labels[6], "8.00 Kts");
  EXPECT_EQ(labels[7], "123.4");
  // Kilometres and km/h for the user; the table keeps nautical miles.
  Units::UnitsRecord u = Units::GetUnits();
  u.distance = 2;
  u.speed = 2;
  Units::SetUnits(u);
  T(3).Heading = -1;
  Targets::ShowARPAConsole();
  EXPECT_EQ(labels[4], "4.630  Km");
  EXPECT_EQ(labels[6], "14.82 K/H");
  EXPECT_EQ(labels[7], "N/A");
  EXPECT_EQ(labels[3], "45.3");
  EXPECT_FLOAT_EQ(T(3).Range, 2.5F);

  // A TTM removing the active target while the console waits for events:
  // the labels read the table after the pause.
  duringPause = [this] {
    duringPause = nullptr;
    Send({{"04", "", "", "", "", "", "", "N", "", "L"}});
  };
  Targets::ShowARPAConsole();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(labels[i], "N/A") << i;
}

TEST_F(ArpaTargetsTest, DistancesAndCpaKeptAsSentInEveryUnit) {
  const std::vector<Ttm> sent = {{"01", "3.75", "10", "12.5", "200", "1.25", "7.5", "K", "KM", "T"},
                                 {"02", "3.75", "20", "12.5", "200", "1.25", "7.5", "N", "NM", "T"},
                                 {"03", "3.75", "30", "12.5", "200", "1.25", "-4.5", "S", "SM", "Q"}};
  Send(sent);
  const auto parsed = RunBuilder({"--parse"}, Build(sent));
  ASSERT_EQ(parsed.size(), 3u);
  Targets::SetActiveARPATarget(2);
  Redraw();
  Redraw();
  const std::map<std::string, double> factor = {{"K", 0.5399568}, {"N", 1.0}, {"S", 0.8689525}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    double range = 0, speed = 0, cpa = 0, tcpa = 0;
    char unit[4] = {};
    ASSERT_EQ(std::sscanf(parsed[static_cast<std::size_t>(i)].c_str(), "[%lf, %lf, %lf, %lf, \"%1s",
                          &range, &speed, &cpa, &tcpa, unit),
              5);
    const double f = factor.at(unit);
    EXPECT_NEAR(T(i).Range, range * f, range * f * 1e-4);
    EXPECT_NEAR(T(i).Speed, speed * f, speed * f * 1e-4);
    EXPECT_NEAR(T(i).Cpa, cpa * f, cpa * f * 1e-4);
    EXPECT_FLOAT_EQ(T(i).Tcpa, static_cast<float>(tcpa));
    EXPECT_EQ(T(i).UnitsLetter, unit[0]);
  }
  EXPECT_EQ(T(2).Status, 1);
}

TEST_F(ArpaTargetsTest, EventsDuringTheDrawingChangeTheTable) {
  Send({{"02", RangeFor(200), "90", "0", "0", "0", "0", "N", "", "T"},
        {"09", RangeFor(200), "270", "0", "0", "0", "0", "N", "", "T"}});
  const QImage plain = Plain();
  // After index 1 a TTM removes target 9 and adds target 5: the loop stops
  // at the new highest index and draws the newcomer.
  int calls = 0;
  duringPause = [&] {
    if (++calls != 2) return;
    Send({{"09", "", "", "", "", "", "", "N", "", "L"},
          {"05", RangeFor(200), "0", "0", "0", "0", "0", "N", "", "T"}});
  };
  Redraw();
  EXPECT_GT(ColourNear(Screen(1), kBlue, plain), 10);
  EXPECT_GT(ColourNear(Screen(4), kBlue, plain), 10);
  EXPECT_TRUE(T(8).Position.inside.empty());  // never placed
  EXPECT_EQ(ArpaInput::S().highestUsed, 4);
}

TEST_F(ArpaTargetsTest, HitTestTakesTheFirstTargetWithinReach) {
  Send({{"02", RangeFor(150), "90", "0", "0", "0", "0", "N", "", "T"},
        {"06", RangeFor(150), "90", "0", "0", "0", "0", "N", "", "T"}});
  Redraw();
  const int32_t reach = Vb::CLng(Chart::GetChartPixelScale() * 8);
  const ChartPixelPoint at = T(1).Position.pixels[0];
  auto pick = [&](int dx, int dy) {
    Selection::PickRecord p;
    p.Button = 2;
    p.Cursor = CursorAt(at.x + dx, at.y + dy);
    Targets::HitTestARPATargets(p);
    return p;
  };
  auto p = pick(reach, -reach);
  ASSERT_EQ(p.ArpaHits, (std::vector<int16_t>{1}));
  EXPECT_EQ(p.Kinds, Selection::kPickArpa);
  EXPECT_TRUE(pick(reach + 1, 0).ArpaHits.empty());
  mouseMode = 3;
  EXPECT_TRUE(pick(0, 0).ArpaHits.empty());
  mouseMode = 0;
  vesselActive = false;
  EXPECT_TRUE(pick(0, 0).ArpaHits.empty());
  // The popup's name for the hit.
  EXPECT_EQ(ChartObjects::H().ArpaTargetName(1), "T#02");
}

// Placement against GeographicLib's direct problem on WGS84.
TEST_F(ArpaTargetsTest, PlacementAgreesWithGeodSolve) {
  const double latitudes[] = {0, 50, 70};
  const float distances[] = {0.1F, 0.5F, 1, 3, 8, 16, 24};
  struct Case {
    double lat, lon;
    float range, bearing;
  };
  std::vector<Case> cases;
  std::vector<std::string> input;
  for (double lat : latitudes)
    for (float r : distances)
      for (int b = 0; b < 360; b += 45) {
        cases.push_back({lat, -4.25, r, static_cast<float>(b)});
        char line[128];
        // The distance and bearing exactly as the single-precision solution takes them.
        std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.6f", lat, -4.25, static_cast<double>(b),
                      static_cast<double>(r * 1852.0F));
        input.push_back(line);
      }
  const auto rows = NavCalcTest::RunPeer("GeodSolve", {"-p", "9"}, input);
  if (rows.empty()) GTEST_SKIP() << "GeodSolve is not installed";
  ASSERT_EQ(rows.size(), cases.size());
  T(0).Name = "T#01";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    vessel.wgs84 = GeoPosition{c.lon * 3600, c.lat * 3600};
    T(0).Range = c.range;
    T(0).Bearing = c.bearing;
    Targets::PlaceARPATarget(0);
    const double lat = T(0).Position.wgs84.lat / 3600, lon = T(0).Position.wgs84.lon / 3600;
    const double north = (lat - rows[i][0]) * 111132.0;
    const double east = std::remainder(lon - rows[i][1], 360.0) * 111320.0 * std::cos(lat * M_PI / 180);
    EXPECT_LT(std::hypot(north, east), 0.01)
        << c.lat << " " << c.range << " NM " << c.bearing << " deg";
  }
}

// The predictor's end against RhumbSolve on the chart engine's sphere, where
// one minute of latitude is one nautical mile.
TEST_F(ArpaTargetsTest, PredictorEndAgreesWithRhumbSolve) {
  Send({{"02", RangeFor(200), "90", "8", "0", "0", "0", "N", "", "T"},
        {"03", RangeFor(200), "270", "0", "0", "0", "0", "N", "", "T"}});
  Redraw();
  const PositionRecord& p = T(1).Position;
  const double sphereRadius = 1852.0 * 60.0 * 180.0 / M_PI;
  char line[128];
  std::snprintf(line, sizeof line, "%.12f %.12f 0 %.9f", p.wgs84.lat / 3600, p.wgs84.lon / 3600,
                8.0 * 6.0 / 60.0 * 1852.0);
  const auto rows = NavCalcTest::RunPeer(
      "RhumbSolve", {"-e", QString::number(sphereRadius, 'f', 9), "0", "-p", "12"}, {line});
  if (rows.empty()) GTEST_SKIP() << "RhumbSolve is not installed";
  const PositionRecord& end = T(1).Predictor.EndPosition;
  EXPECT_NEAR(end.wgs84.lat / 60, rows[0][0] * 60, 1e-6);  // nautical miles
  EXPECT_NEAR(end.wgs84.lon / 60, rows[0][1] * 60, 1e-6);
  ASSERT_FALSE(end.inside.empty());
  EXPECT_TRUE(end.inside[0]);
  // Drawn north: the end lies straight above the target on the chart.
  EXPECT_LT(end.pixels[0].y, p.pixels[0].y);
  // Course 0 at speed 0 has none: its picture is the same with predictors off.
  EXPECT_TRUE(T(2).Predictor.EndPosition.inside.empty());
  T(1).Name.clear();
  ArpaInput::CountARPATargets();
  Redraw();
  const QImage on = m_image.copy();
  Vessel::S().vessel.Predictor.Enabled = Vessel::kFalse;
  Redraw();
  EXPECT_EQ(m_image, on);
}

// The printout's name rule: ARPALabels x the labels choice.
TEST_F(ArpaTargetsTest, PrintedNamesFollowTheLabelsChoice) {
  Send({{"02", RangeFor(200), "90", "0", "0", "0", "0", "N", "BUOY TENDER", "T"},
        {"05", RangeFor(200), "180", "0", "0", "0", "0", "N", "", "T"}});
  Targets::SetActiveARPATarget(4);
  Redraw();
  struct Case {
    int16_t labels, mode;
    bool names;
  };
  const Case cases[] = {{0, 0, false}, {0, 1, true}, {0, 2, false},
                        {1, 0, true},  {1, 1, true}, {1, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.labels) + " x " + std::to_string(c.mode));
    Comm::S().settings.ARPALabels = c.labels;
    Globals::S().ChartLabelMode = c.mode;
    prints.clear();
    Targets::PrintChartAllARPAObjects(6, 5);
    const auto symbols = PrintsNamed("Target");
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].numbers, (std::vector<int32_t>{T(1).Position.pixels[0].x,
                                                        T(1).Position.pixels[0].y, 0,
                                                        Targets::kArpaBlue, 6, 5}));
    EXPECT_EQ(symbols[1].numbers[3], Targets::kArpaYellow);
    const auto texts = PrintsNamed("Text");
    if (!c.names) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].texts[0], "BUOY TENDER");
    EXPECT_EQ(texts[0].numbers, (std::vector<int32_t>{1, T(1).Position.pixels[0].x,
                                                      T(1).Position.pixels[0].y + 15, 18,
                                                      Targets::kArpaBlack}));
    EXPECT_EQ(texts[1].texts[0], "T#05");
    EXPECT_EQ(texts[1].numbers[4], Targets::kArpaRed);  // the active one
  }
  // Without an active vessel nothing is printed.
  vesselActive = false;
  prints.clear();
  Targets::PrintChartAllARPAObjects(6, 5);
  EXPECT_TRUE(prints.empty());
}

// The printed predictor ends where the printed target's course and speed
// take it, whatever the last drawing left.
TEST_F(ArpaTargetsTest, PrintedPredictorIsWorkedOutWhilePrinting) {
  Send({{"02", RangeFor(250), "90", "8", "0", "0", "0", "N", "", "T"}});
  Redraw();
  // Since the drawing the radar turned the target west, and the end the
  // drawing left is lost.
  Send({{"02", RangeFor(250), "90", "8", "270", "0", "0", "N", "", "T"}});
  T(1).Predictor.EndPosition = PositionRecord{};
  prints.clear();
  Targets::PrintChartAllARPAObjects(6, 5);
  const PositionRecord expected = Targets::PredictorEnd(T(1));
  ASSERT_TRUE(expected.inside[0]);
  const ChartPixelPoint start = T(1).Position.pixels[0], end = expected.pixels[0];
  EXPECT_LT(end.x, start.x - 20);
  const auto lines = PrintsNamed("Line");
  ASSERT_GE(lines.size(), 3u);
  // The rhumb line, then the two strokes of the arrow head at its end:
  // stroke 12 (2.5 x 5, half to even) at 270 + 135 = 45 and 270 + 225 = 135.
  const auto& line = lines[lines.size() - 3];
  EXPECT_EQ(line.numbers[0], 0x1200);
  EXPECT_NEAR(line.numbers[3], end.x, 1);
  EXPECT_NEAR(line.numbers[4], end.y, 1);
  for (const auto& l : lines) {
    EXPECT_EQ(l.numbers[5], Targets::kArpaBlack);
    EXPECT_GT(l.numbers[1], 100);  // nothing runs to the chart's corner
  }
  EXPECT_EQ(lines[lines.size() - 2].numbers,
            (std::vector<int32_t>{0x1200, end.x, end.y, end.x + 8, end.y - 8, 0}));
  EXPECT_EQ(lines[lines.size() - 1].numbers,
            (std::vector<int32_t>{0x1200, end.x, end.y, end.x + 8, end.y + 8, 0}));
}

}  // namespace

namespace {

// What start-up installs: the redraw, the print job's overlay bit, the pick,
// and the clearing of the active targets of every source.
TEST_F(ArpaTargetsTest, InstalledHooksReachTheTargets) {
  Send({{"02", RangeFor(200), "90", "8", "0", "0", "0", "N", "", "T"}});
  Targets::ResetArpa();
  Targets::Install();
  Targets::ArpaH().ProcessEvents = nullptr;
  Targets::ArpaH().SetLabARPA = nullptr;
  Redraw();
  ASSERT_FALSE(T(1).Position.inside.empty());
  prints.clear();
  ChartPrintServices::PrintChartOverlays(0x40000, {6, 5});
  EXPECT_EQ(PrintsNamed("Target").size(), 1u);
  Selection::PickRecord p;
  p.Button = 2;
  p.Cursor = CursorAt(T(1).Position.pixels[0].x, T(1).Position.pixels[0].y);
  ChartObjects::H().HitTestARPATargets(p);
  EXPECT_EQ(p.ArpaHits, (std::vector<int16_t>{1}));
  ChartObjects::H().SetActiveARPATarget(1);
  EXPECT_EQ(ChartObjects::H().GetActiveARPATarget(), 1);
  Targets::SetActiveAisTarget(2);
  MainModules::H().ClearActiveTargets();
  EXPECT_EQ(Targets::GetActiveARPATarget(), -1);
  EXPECT_EQ(Targets::GetActiveAisTarget(), -1);
  Targets::SetActiveARPATarget(1);
  Targets::SetActiveAisTarget(2);
  PortsHooks::H().ClearActiveTargets();
  EXPECT_EQ(Targets::GetActiveARPATarget(), -1);
  EXPECT_EQ(Targets::GetActiveAisTarget(), -1);
}

}  // namespace
