// Picking: the hit tests run in their fixed order and conditions, the
// record they fill, and the "Selection" list that chooses among several hits.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "chart_mouse_env.h"
#include "velkar/foundation/ui/frm_list.h"

namespace {

using namespace Selection;

// Swaps the chart's hit tests for recorders, so that a pick can be steered without a chart. A test
// names in hits the tests that should find something, calls PickObjects, then reads the log for
// what ran and Pick() for what was found. The hooks capture this fixture, so they must not be
// called after it is gone.
class PickTest : public ChartMouseEnv {
 protected:
  void SetUp() override {
    // The base goes first, so that the hooks set below are the ones that remain.
    ChartMouseEnv::SetUp();
    auto& h = ChartObjects::H();
    // Every test records that it ran; the hits are given per case.
    auto test = [this](const std::string& name, std::function<void(PickRecord&)> hit) {
      // The returned function copies name and hit, because the parameters of the outer one are
      // gone when the hook runs. The log entry comes before the look into hits, so a test that
      // finds nothing still counts as run. As hits is read at call time, it may change between two
      // picks.
      return [this, name, hit](PickRecord& p) {
        log.push_back(name);
        if (hits.count(name)) hit(p);
      };
    };
    h.HitTestARPATargets = test("ARPA", [](PickRecord& p) { p.ArpaHits.push_back(4); p.Kinds |= kPickArpa; });
    h.HitTestTargets = test("Tracked", [](PickRecord& p) { p.TrackedHits.push_back(6); p.Kinds |= kPickTracked; });
    h.HitTestVessel = test("Vessel", [](PickRecord& p) { p.VesselHit = true; p.Kinds |= kPickVessel; });
    h.HitTestAisTargets = test("AIS", [](PickRecord& p) { p.AisHits.push_back(0); p.Kinds |= kPickAis; });
    h.HitTestWaypoints = test("Waypoints", [](PickRecord& p) { p.WaypointHits.push_back(3); p.Kinds |= kPickWaypoint; });
    // Two routes are hit in one go, at point 4 of route 1 and point 5 of route 2. Several tests
    // rely on there being two entries to tell apart.
    h.HitTestRoutePoints = test("RoutePoints", [](PickRecord& p) {
      p.RouteHits.push_back({1, 4, 0});
      p.RouteHits.push_back({2, 5, 0});
      p.Kinds |= kPickRoutePoint;
    });
    h.HitTestRouteLegs = test("RouteLegs", [](PickRecord& p) { p.RouteHits.push_back({3, 0, 2}); p.Kinds |= kPickRouteLeg; });
    h.HitTestBoundaryMarks = test("Marks", [](PickRecord& p) { p.BoundaryHits.push_back({1, 2}); p.Kinds |= kPickBoundaryMark; });
    h.HitTestBoundaryLines = test("Lines", [](PickRecord& p) { p.BoundaryHits.push_back({2, 3}); p.Kinds |= kPickBoundaryLine; });
    // One divider is hit at both ends: the first number is the same and the second differs.
    h.HitTestDividers = test("Dividers", [](PickRecord& p) {
      p.DividerHits.push_back({1, 1});
      p.DividerHits.push_back({1, 2});
      p.Kinds |= kPickDivider;
    });
    h.HitTestVectors = test("Vectors", [](PickRecord& p) { p.VectorHits.push_back({1, -1}); p.Kinds |= kPickVector; });
    // Two hits with the same label, to show that the selection list merges them into one row.
    h.HitTestCoastData = test("Coast", [](PickRecord& p) {
      p.CoastHits.push_back({7, "Wreck"});
      p.CoastHits.push_back({8, "Wreck"});
      p.Kinds |= kPickCoast;
    });
    h.GetWaypointDBName = [this] { return dbName; };
    VesselServices::H().IsVesselActive = [this] { return vesselActive; };
  }
  // The recorders ignore the cursor, so the position is just a filling. What matters is plan: 0
  // lets the pick run and -1 stands for no plan.
  CursorRecord At(int16_t plan = 0) {
    CursorRecord c;
    c.plan = plan;
    c.pixel = {500, 400};
    c.wgs84 = {-3600, 180000};
    return c;
  }
  std::set<std::string> hits;
  std::string dbName = "Home";
  bool vesselActive = true;
};

// hits stays empty, so no test finds anything and the log shows purely which tests were tried and
// in what order.
TEST_F(PickTest, TestsRunInTheirOrderUnderTheirConditions) {
  struct Case {
    const char* what;
    int16_t mode, button;
    bool vessel;
    std::string db;
    std::vector<std::string> ran;
    int16_t kinds;
  };
  // A right click in idle mode tries eleven tests, without Coast. A left click leaves out ARPA,
  // Tracked, RouteLegs and Lines but adds Coast. With nothing found, a right click that ran tests
  // reports kPickChart, while a left click reports 0. In modes 3 and 11 a right click tries
  // nothing and also reports 0.
  const Case cases[] = {
      {"right, idle", 0, 2, true, "Home",
       {"ARPA", "Tracked", "Vessel", "AIS", "Waypoints", "RoutePoints", "RouteLegs", "Marks", "Lines", "Dividers",
        "Vectors"},
       kPickChart},
      {"left, idle", 0, 1, true, "Home",
       {"Vessel", "AIS", "Waypoints", "RoutePoints", "Marks", "Dividers", "Vectors", "Coast"}, 0},
      {"right, no vessel, no database", 0, 2, false, "",
       {"Tracked", "RoutePoints", "RouteLegs", "Marks", "Lines", "Dividers"}, kPickChart},
      {"left in route entry", 3, 1, true, "Home", {"Waypoints", "RoutePoints", "Marks", "Dividers", "Vectors", "Coast"}, 0},
      {"right in route entry", 3, 2, true, "Home", {}, 0},
      {"right in boundary entry", 11, 2, true, "Home", {}, 0},
      {"right in append mode", 18, 2, true, "Home",
       {"Waypoints", "RoutePoints", "RouteLegs", "Marks", "Lines", "Dividers", "Vectors"}, kPickChart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartMouse::SetMouseMode(c.mode);
    vesselActive = c.vessel;
    dbName = c.db;
    // The log grows over the cases, so it is emptied before each pick.
    log.clear();
    PickObjects(c.button, At());
    EXPECT_EQ(log, c.ran);
    EXPECT_EQ(GetPickKinds(), c.kinds);
    EXPECT_EQ(Pick().ChartHit, c.kinds == kPickChart);
    EXPECT_EQ(Pick().Button, c.button);
  }
}

// A route point hit keeps the leg test from running, and a boundary mark hit does the same for the
// line test. The other conditions are met by a right click in idle mode, so only these hits can
// hold the two back.
TEST_F(PickTest, LegsAndBoundaryLinesOnlyWithoutPointsAndMarks) {
  hits = {"RoutePoints", "RouteLegs", "Marks", "Lines"};
  PickObjects(2, At());
  EXPECT_EQ(GetPickKinds(), kPickRoutePoint | kPickBoundaryMark);
  ASSERT_EQ(Pick().RouteHits.size(), 2u);  // one entry per route
  EXPECT_EQ(Pick().RouteHits[1].Route, 2);
  // The leg test is absent from the log, so it was skipped and not merely overruled. Its name is
  // in hits, and it would have added a leg if called.
  EXPECT_EQ(std::count(log.begin(), log.end(), "RouteLegs"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Lines"), 0);

  // With points and marks finding nothing, legs and lines get their turn. The kinds are bit flags,
  // so the three results add up in one value.
  hits = {"RouteLegs", "Lines", "Dividers"};
  log.clear();
  PickObjects(2, At());
  EXPECT_EQ(GetPickKinds(), kPickRouteLeg | kPickBoundaryLine | kPickDivider);
  EXPECT_EQ(Pick().DividerHits.size(), 2u);  // both ends of one divider
}

TEST_F(PickTest, NoPlanLeavesTheRecordAndClearEmptiesIt) {
  hits = {"Waypoints"};
  PickObjects(1, At());
  ASSERT_EQ(GetPickKinds(), kPickWaypoint);
  log.clear();
  // A pick without a plan must return before it touches the record. Button shows this: it stays 1
  // from the first pick although this one is made with 2.
  PickObjects(2, At(-1));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(GetPickKinds(), kPickWaypoint);
  EXPECT_EQ(Pick().Button, 1);
  ClearPick();
  EXPECT_EQ(GetPickKinds(), 0);
  EXPECT_EQ(Pick().Button, 0);
  EXPECT_EQ(Pick().Cursor.plan, 0);
  EXPECT_TRUE(Pick().WaypointHits.empty());
}

TEST_F(PickTest, SelectedTargetsFollowPicksThatHitThem) {
  hits = {"ARPA", "Tracked"};
  // Button 2 is needed, because a left click does not try ARPA or Tracked.
  PickObjects(2, At());
  EXPECT_EQ(SelectedARPATarget(), 4);
  EXPECT_EQ(SelectedTrackedVessel(), 6);
  hits.clear();
  // This pick starts a new record without hits, yet the two selected numbers live outside it and
  // stay 4 and 6.
  PickObjects(2, At());
  EXPECT_EQ(SelectedARPATarget(), 4);  // kept until the next hit
  EXPECT_EQ(SelectedTrackedVessel(), 6);
}

// The replaced hook stores its hit and then throws. The stored hit is kept, and the Marks test,
// which comes later in the order, still runs.
TEST_F(PickTest, AFailingHitTestEndsOnlyItself) {
  ChartObjects::H().HitTestWaypoints = [](PickRecord& p) {
    p.WaypointHits.push_back(2);
    p.Kinds |= kPickWaypoint;
    throw std::runtime_error("bad index");
  };
  hits = {"Marks"};
  PickObjects(1, At());
  EXPECT_EQ(GetPickKinds(), kPickWaypoint | kPickBoundaryMark);
}

TEST_F(PickTest, SelectionRowsInTheListOrder) {
  hits = {"Vessel", "AIS", "Waypoints", "RoutePoints", "Marks", "Dividers", "Vectors", "Coast"};
  auto& h = ChartObjects::H();
  // The name is blank, so the row falls back to the MMSI with its outer blanks cut off: "
  // 235009802 " becomes "AIS - 235009802".
  h.GetAisTarget = [](int16_t, std::string& name, std::string& mmsi) {
    name = "   ";
    mmsi = " 235009802 ";
    return true;
  };
  PickObjects(1, At());
  // A left click does not try these two tests, so their hits and flags are put into the record by
  // hand.
  Pick().ArpaHits = {4};
  Pick().TrackedHits = {6};
  Pick().Kinds |= kPickArpa | kPickTracked;
  h.ArpaTargetName = [](int16_t i) { return "T" + std::to_string(i); };
  h.TrackedVesselName = [](int16_t i) { return "BOAT" + std::to_string(i); };
  std::vector<std::string> texts;
  for (const SelectionRow& r : SelectionRows()) texts.push_back(r.Text);
  // The list has its own order: tracked, AIS and ARPA rows come near the end although they are
  // tested early. The divider gives one row per end, while the two wrecks give one row together.
  EXPECT_EQ(texts, (std::vector<std::string>{"Vessel", "Waypoint 3", "Route 1 - Point 4", "Route 2 - Point 5",
                                             "Boundary 1 - Mark 2", "Divider 1", "Divider 1", "RBL 1",
                                             "Vessel - BOAT6", "AIS - 235009802", "ARPA - T4", "NAP - Wreck"}));
  // A target the decoder no longer has gets no row.
  h.GetAisTarget = [](int16_t, std::string&, std::string&) { return false; };
  for (const SelectionRow& r : SelectionRows()) EXPECT_NE(r.Text.substr(0, 3), "AIS");
}

TEST_F(PickTest, ChoosingARowPutsItsHitFirst) {
  hits = {"RoutePoints", "Waypoints"};
  PickObjects(1, At());
  Prompter().QueueForm([](QDialog* d) {
    auto* form = static_cast<Common::FrmList*>(d);
    EXPECT_EQ(form->windowTitle(), "Selection");
    EXPECT_EQ(form->SelectionList()->currentRow(), 0);
    // The rows are Waypoint 3, Route 1 - Point 4 and Route 2 - Point 5, so index 2 is the second
    // route hit.
    form->SelectionList()->setCurrentRow(2);  // Route 2 - Point 5
    form->ComSelect()->click();
    return 1;
  });
  EXPECT_EQ(ChoosePickedObject(), kPickRoutePoint);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeIdle);
  ASSERT_EQ(Pick().RouteHits.size(), 2u);
  // The chosen entry is copied over the first one and not swapped with it: points 4 and 5 become 5
  // and 5. Code that acts on the choice can read element 0.
  EXPECT_EQ(Pick().RouteHits[0].Route, 2);
  EXPECT_EQ(Pick().RouteHits[0].Point, 5);
  EXPECT_EQ(Pick().RouteHits[1].Route, 2);  // the other entries stay

  Prompter().QueueForm([](QDialog* d) {
    static_cast<Common::FrmList*>(d)->ComCancel()->click();
    return 0;
  });
  // Cancel gives 0 and leaves the record as the earlier choice made it.
  EXPECT_EQ(ChoosePickedObject(), 0);
  EXPECT_EQ(Pick().RouteHits[0].Point, 5);

  ClearPick();
  // An empty record gives 1, which differs from the 0 of a cancelled list. No answer is queued
  // here, since no form may open.
  EXPECT_EQ(ChoosePickedObject(), 1);  // nothing to list, nothing shown
  EXPECT_EQ(Prompter().Pending(), 0u);
}

TEST_F(PickTest, ACoastDataRowCanBeChosen) {
  hits = {"Coast", "Waypoints"};
  PickObjects(1, At());
  Prompter().QueueForm([](QDialog* d) {
    auto* form = static_cast<Common::FrmList*>(d);
    EXPECT_EQ(form->SelectionList()->count(), 2);  // the two wrecks share one row
    // Waypoint 3 is row 0, so the merged coast row is row 1.
    form->SelectionList()->setCurrentRow(1);
    form->ComSelect()->click();
    return 1;
  });
  EXPECT_EQ(ChoosePickedObject(), kPickCoast);
  EXPECT_EQ(Pick().CoastHits[0].Label, "Wreck");
  EXPECT_EQ(Prompter().Pending(), 0u);
}

}  // namespace
