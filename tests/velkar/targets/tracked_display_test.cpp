// Tracked vessels on the demo chart: the console panel in each state, the
// hit test of a right click, the centring list, and the printout's calls.
#include <gtest/gtest.h>

#include <QDialog>

#include "list_choice.h"
#include "tracked_display_env.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/navcalc/rlgc.h"

namespace {

constexpr const char* kNA = "N/A";

class TrackedDisplayTest : public TrackedDisplayEnv {
 protected:
  std::vector<std::string> Console() {
    labels.clear();
    Targets::ShowTrackingConsole();
    std::vector<std::string> out;
    for (int i = 0; i < 12; ++i) out.push_back(labels.count(i) ? labels[i] : "(unset)");
    return out;
  }
};

TEST_F(TrackedDisplayTest, ConsoleShowsTheActiveVesselInEachState) {
  Clock().Set(QDateTime(QDate(2004, 11, 15), QTime(10, 20, 30), QTimeZone::utc()));
  Report("  SEA WOLF ", 1000, 900, 0);
  Report("TUG", 1300, 1100, 0, -1, -1);
  const std::vector<std::string> none(12, kNA);
  EXPECT_EQ(Console(), none);  // no active vessel

  Targets::SetActiveTrackedVessel(0);
  Redraw();
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, V(0).Position, 0, 1);
  double course = 0, distance = 0;
  RLGC::CourseDistance(false, vessel.wgs84, V(0).Position.wgs84, course, distance);
  const std::string range = Units::FormatInUnits(Units::KindDistance, static_cast<float>(distance), "0.000") + "  NM";
  const std::string bearing = Vb::Format(course, "##0.0") + "\xB0";
  // One report: its last position, no speed or course made good.
  EXPECT_EQ(Console(), (std::vector<std::string>{"SEA WOLF", "15-Nov-04", "10:20:30", lat, lon, "6.50 Kts",
                                                 "270.0\xB0", "Last Position", kNA, kNA, range, bearing}));
  // A second report 30 minutes later, 5 NM north, in DR mode.
  Clock().AdvanceSeconds(1800);
  Targets::StoreVesselReport("  SEA WOLF ", {V(0).Position.wgs84.lon, V(0).Position.wgs84.lat + 300}, 7, 5,
                             Platform::GetClock().Now(), Platform::GetClock().Now());
  Targets::SetTrackedVesselDR(0);
  Redraw();
  auto shown = Console();
  EXPECT_EQ(shown[1], "15-Nov-04");
  EXPECT_EQ(shown[2], "10:50:30");
  EXPECT_EQ(shown[5], "7.00 Kts");
  EXPECT_EQ(shown[6], "5.0\xB0");
  EXPECT_EQ(shown[7], "DR Mode");
  EXPECT_EQ(shown[8], "10.00 Kts");
  EXPECT_EQ(shown[9], "0.0\xB0");
  EXPECT_NE(shown[10], kNA);
  // The own vessel off line: range and bearing not available.
  vesselActive = false;
  Redraw();
  shown = Console();
  EXPECT_EQ(shown[10], kNA);
  EXPECT_EQ(shown[11], kNA);
  EXPECT_EQ(shown[7], "DR Mode");
  // A vessel without speed or heading.
  Targets::SetActiveTrackedVessel(1);
  shown = Console();
  EXPECT_EQ(shown[0], "TUG");
  EXPECT_EQ(shown[5], kNA);
  EXPECT_EQ(shown[6], kNA);
  // Deactivated: all "N/A" again; the console lets events run between labels.
  Targets::SetActiveTrackedVessel(-1);
  pauses = 0;
  EXPECT_EQ(Console(), none);
  EXPECT_EQ(pauses, 13);
}

TEST_F(TrackedDisplayTest, HitTestTakesTheFirstVesselInTableOrder) {
  Report("FIRST", 1300, 1000, 0);
  Report("SECOND", 1302, 1001, 0);
  Redraw();
  const int32_t reach = Vb::CLng(Chart::GetChartPixelScale() * 8);
  const ChartPixelPoint at = V(1).Position.pixels[0];
  auto pick = [&](int dx, int dy) {
    Selection::PickRecord p;
    p.Button = 2;
    p.Cursor = CursorAt(at.x + dx, at.y + dy);
    Targets::HitTestTargets(p);
    return p;
  };
  auto p = pick(0, 0);
  ASSERT_EQ(p.TrackedHits, (std::vector<int16_t>{0}));
  EXPECT_EQ(p.Kinds, Selection::kPickTracked);
  // Beyond the first one's reach only the second is hit.
  const ChartPixelPoint first = V(0).Position.pixels[0];
  EXPECT_EQ(pick(first.x - at.x + reach + 1, 0).TrackedHits, (std::vector<int16_t>{1}));
  EXPECT_TRUE(pick(first.x - at.x - reach - 1, 0).TrackedHits.empty());
  // No own vessel needed; nothing while a chart interaction is under way.
  vesselActive = false;
  EXPECT_EQ(pick(0, 0).TrackedHits.size(), 1u);
  mouseMode = 3;
  EXPECT_TRUE(pick(0, 0).TrackedHits.empty());
}

TEST_F(TrackedDisplayTest, CentringListChoosesAVesselOrTheOwnVessel) {
  // No vessel listed: the own vessel at once, without a list.
  Targets::CentreOnTarget();
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_EQ(Centre().x, vessel.pixels[0].x);
  EXPECT_EQ(Centre().y, vessel.pixels[0].y);

  for (int i = 0; i < 8; ++i) Report("V" + std::to_string(i), 700 + 40 * i, 700, 0);
  Targets::Tracking().Vessels[7].VesselID = "SEA WOLF";
  Targets::Tracking().Vessels[3].VesselID.clear();
  Redraw();
  auto choose = [&](int row) {
    ListSeen seen;
    Prompter().QueueForm([&seen, row](QDialog* d) { return AnswerList(d, row, seen); });
    mouseModes.clear();
    Targets::CentreOnTarget();
    EXPECT_FALSE(Prompter().Pending());
    EXPECT_EQ(seen.caption, "Select Target To Centre On");
    return seen.entries;
  };
  const std::vector<std::string> entries = {"Default Vessel", "00 - V0", "01 - V1", "02 - V2", "04 - V4",
                                            "05 - V5",        "06 - V6", "07 - SEA WOLF"};
  EXPECT_EQ(choose(7), entries);
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), 7);
  EXPECT_EQ(Centre().x, V(7).Position.pixels[0].x);
  EXPECT_EQ(mouseModes, (std::vector<int16_t>{1, 0}));
  // Cancelled: nothing changes.
  choose(-1);
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), 7);
  EXPECT_EQ(Centre().x, V(7).Position.pixels[0].x);
  // "Default Vessel": the own vessel; the active vessel stays.
  choose(0);
  EXPECT_EQ(Centre().x, vessel.pixels[0].x);
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), 7);
}

TEST_F(TrackedDisplayTest, PrintoutOfVesselsNamesPredictorsAndDeadReckoning) {
  Report("ANCHORED", 900, 1200, 0);
  Report("SEA WOLF", 1000, 900, 30);
  Report("SEA WOLF", 1100, 900, 0);
  Targets::SetTrackedVesselDR(1);
  Targets::SetActiveTrackedVessel(0);
  Clock().AdvanceSeconds(900);
  Targets::DeadReckonTrackedVessels();
  Redraw();
  // Since the drawing the vessel was dead-reckoned on, and the end the
  // drawing left is lost: the printout works its predictor out afresh.
  Clock().AdvanceSeconds(900);
  Targets::DeadReckonTrackedVessels();
  ChartDisplay::PlaceWGS84Position(V(1).Position);
  V(1).Predictor.EndPosition = PositionRecord{};
  const PositionRecord end = Targets::TrackedPredictorEnd(V(1));
  ASSERT_TRUE(end.inside[0]);

  struct Case {
    int16_t mode;
    bool names;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.mode);
    Globals::S().ChartLabelMode = c.mode;
    prints.clear();
    Targets::PrintChartAllTargets(6, 5);
    const auto symbols = PrintsNamed("Target");
    const ChartPixelPoint a = V(0).Position.pixels[0], last = V(1).LastReport.pixels[0],
                          dr = V(1).Position.pixels[0];
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0].numbers, (std::vector<int32_t>{a.x, a.y, 270, Targets::kTrackedYellow, 6, 5}));
    EXPECT_EQ(symbols[1].numbers, (std::vector<int32_t>{last.x, last.y, 270, Targets::kTrackedBlue, 6, 5}));
    EXPECT_EQ(symbols[2].numbers, (std::vector<int32_t>{dr.x, dr.y, 270, Targets::kTrackedBlue, 6, 5}));
    // The boxed names (the lines' own labels come under Force On too).
    std::vector<PrintCall> texts;
    for (const auto& t : PrintsNamed("Text"))
      if (t.numbers[3] == 18) texts.push_back(t);
    if (c.names) {
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_EQ(texts[0].texts[0], "ANCHORED");
      EXPECT_EQ(texts[0].numbers, (std::vector<int32_t>{1, a.x, a.y + 15, 18, 0x0000FF}));
      EXPECT_EQ(texts[1].texts[0], "SEA WOLF");
      EXPECT_EQ(texts[1].numbers, (std::vector<int32_t>{1, dr.x, dr.y + 15, 18, 0}));
    } else {
      EXPECT_TRUE(texts.empty());
    }
    // The predictor in black to the end worked out now, its arrow head
    // (stroke 12 = 2.5 x 5, half to even, at 90 + 135 and 90 + 225), then the
    // DR line in the vessel's colour. The one-report vessel has none.
    std::vector<PrintCall> lines = PrintsNamed("Line");
    ASSERT_GE(lines.size(), 4u);
    std::vector<PrintCall> predictor, drLine;
    for (const auto& l : lines) (l.numbers[0] == 0x1200 ? predictor : drLine).push_back(l);
    ASSERT_GE(predictor.size(), 3u);
    const auto& tail = predictor[predictor.size() - 3];
    EXPECT_NEAR(tail.numbers[3], end.pixels[0].x, 1);
    EXPECT_NEAR(tail.numbers[4], end.pixels[0].y, 1);
    for (const auto& l : predictor) EXPECT_EQ(l.numbers[5], 0);
    const ChartPixelPoint e = end.pixels[0];
    EXPECT_EQ(predictor[predictor.size() - 2].numbers, (std::vector<int32_t>{0x1200, e.x, e.y, e.x - 8, e.y + 8, 0}));
    EXPECT_EQ(predictor[predictor.size() - 1].numbers, (std::vector<int32_t>{0x1200, e.x, e.y, e.x - 8, e.y - 8, 0}));
    ASSERT_FALSE(drLine.empty());
    for (const auto& l : drLine) {
      EXPECT_EQ(l.numbers[0], 0x1400);
      EXPECT_EQ(l.numbers[5], Targets::kTrackedBlue);
    }
    EXPECT_NEAR(drLine.front().numbers[1], last.x, 1);
    EXPECT_NEAR(drLine.back().numbers[3], dr.x, 1);
  }
}

}  // namespace
