// Scripted chart sequences on the demo chart: adding by mouse, keyboard and
// at the vessel, the slot and name rules, the pick at three display scales,
// moving with its refusal, cancel and drop, activation and release, edits
// and deletions of the active waypoint, and centring on a chosen waypoint.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_answers.h"
#include "waypoint_chart_env.h"

namespace {

namespace Mb = Platform::Mb;

class WaypointChartTest : public WaypointChartEnv {
 protected:
  static CursorRecord OffChart() {
    CursorRecord c;
    c.plan = -1;
    return c;
  }
  static bool SamePosition(const PositionRecord& a, const PositionRecord& b) {
    return std::memcmp(&a.wgs84, &b.wgs84, sizeof(GeoPosition)) == 0 && a.inside == b.inside &&
           a.pixels.size() == b.pixels.size() &&
           (a.pixels.empty() || std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(ChartPixelPoint)) == 0);
  }
};

TEST_F(WaypointChartTest, AddByMouseClickOutsideThenInsideAndCancelFreesTheMiddleSlot) {
  Waypoints::AddWaypointByMouse();
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeAddWaypoint);
  ASSERT_EQ(Waypoints::S().NewWaypointIndex, 1);
  EXPECT_EQ(Table(1).Name, "WP001");
  // Outside every plan: nothing placed, the mode goes on.
  Waypoints::MoveWaypointWithMouse(OffChart());
  Waypoints::PlaceWaypointAtClick(OffChart());
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeAddWaypoint);
  EXPECT_TRUE(Prompter().Records().empty());
  // Inside the main panel: the dialog, accepted.
  AnswerDialog(true);
  const CursorRecord c = CursorAt(1150, 1000);
  ASSERT_EQ(c.plan, 0);
  Waypoints::PlaceWaypointAtClick(c);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  EXPECT_EQ(Waypoints::S().NewWaypointIndex, 0);
  ASSERT_EQ(Waypoints::S().WaypointCount, 1);
  EXPECT_EQ(Table(1).Number, 1);
  EXPECT_EQ(Table(1).HasShiftData, 1);  // the demo plans carry shift data
  EXPECT_TRUE(Table(1).Position.inside[0]);
  EXPECT_EQ(Table(1).Position.pixels[0].x, 1150);
  EXPECT_FLOAT_EQ(Table(1).AlarmRange, 0.5F);  // setting 35's default
  EXPECT_EQ(Table(1).LabelMode, 1);             // setting 31's default
  if (haveModel) {
    EXPECT_NE(Table(1).MagVar, 0.0F);
  }
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Records()[0].title, "New Waypoint");

  // WP001..WP003 with WP002 deleted: the next one is WP002 in slot 2;
  // cancelled, slot 2 is free again and WP003 untouched.
  AddAt(0, 1200, 1000);
  AddAt(0, 1250, 1000);
  Waypoints::RemoveWaypointSlot(2);
  ASSERT_EQ(Waypoints::S().WaypointCount, 3);
  const PointRecord third = Table(3);
  Waypoints::AddWaypointByMouse();
  ASSERT_EQ(Waypoints::S().NewWaypointIndex, 2);
  EXPECT_EQ(Table(2).Name, "WP002");
  AnswerDialog(false);
  Waypoints::PlaceWaypointAtClick(CursorAt(1300, 1000));
  EXPECT_EQ(Waypoints::S().WaypointCount, 3);
  EXPECT_EQ(Table(2).Number, 0);
  EXPECT_EQ(Table(2).Name, "");
  EXPECT_EQ(Table(3).Name, third.Name);
  EXPECT_TRUE(SamePosition(Table(3).Position, third.Position));
  // Escape while the new one is the last slot shrinks the table.
  Waypoints::RemoveWaypointSlot(2);
  Table(2) = Table(3);
  Table(2).Number = 2;
  Waypoints::RemoveWaypointSlot(3);
  Waypoints::AddWaypointByMouse();
  ASSERT_EQ(Waypoints::S().NewWaypointIndex, 3);
  ChartMouse::HandleChartKey(27);
  EXPECT_EQ(Waypoints::S().WaypointCount, 2);
  EXPECT_EQ(Waypoints::S().NewWaypointIndex, 0);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
}

TEST_F(WaypointChartTest, KeyboardAndVesselAddsAndTheNamesAfter999) {
  // By keyboard: the typed position, placed on the chart, flag 1.
  const PositionRecord target = At(0, 1400, 900);
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, target, 1, 1);
  AnswerDialog(true, [&](Waypoints::FrmWayPoint& f) {
    f.TxtLat()->setText(QString::fromLatin1(lat.c_str()));
    f.TxtLong()->setText(QString::fromLatin1(lon.c_str()));
  });
  Waypoints::AddWaypointByKeyboardOrGPS(1);
  ASSERT_EQ(Waypoints::S().WaypointCount, 1);
  EXPECT_EQ(Table(1).HasShiftData, 1);
  EXPECT_NEAR(Table(1).Position.wgs84.lat, target.wgs84.lat, 0.06);
  ASSERT_TRUE(Table(1).Position.inside[0]);
  EXPECT_NEAR(Table(1).Position.pixels[0].x, 1400, 2);
  if (haveModel) {
    EXPECT_NE(Table(1).MagVar, 0.0F);
  }
  // At the vessel: its position, to the bit.
  VesselAt(1500, 950);
  AnswerDialog(true);
  Waypoints::AddWaypointByKeyboardOrGPS(2);
  ASSERT_EQ(Waypoints::S().WaypointCount, 2);
  EXPECT_EQ(Table(2).Name, "WP002");
  EXPECT_TRUE(SamePosition(Table(2).Position, Vessel::S().vessel.Position));
  EXPECT_EQ(Table(2).HasShiftData, 1);
  // Cancelled in a freed middle slot: freed again, the last untouched.
  AddAt(0, 1600, 950);
  Waypoints::RemoveWaypointSlot(2);
  AnswerDialog(false);
  Waypoints::AddWaypointByKeyboardOrGPS(2);
  EXPECT_EQ(Waypoints::S().WaypointCount, 3);
  EXPECT_EQ(Table(2).Number, 0);
  EXPECT_EQ(Table(3).Name, "WP003");
  // 999 used slots: the next is WP1000 in slot 1000.
  for (int i = 1; i <= 999; ++i) AddAt(0, 1000, 1000, i);
  EXPECT_EQ(Waypoints::NewWaypointSlot(), 1000);
  EXPECT_EQ(Waypoints::NewWaypointName(1000), "WP1000");
}

TEST_F(WaypointChartTest, PickSquareFollowsTheDisplayScaleAndTheLowestSlotWins) {
  const int16_t a = AddAt(0, 1150, 1000);
  AddAt(0, 1153, 1000);
  Chart::CentreHiResChart(Table(a).Position.pixels[0]);
  struct Case {
    int16_t pixelSize;  // 128 is one chart pixel to a display pixel
    int reach;          // the square's half width in chart pixels
  } cases[] = {{128, 8}, {256, 4}, {64, 16}};
  auto pickAt = [](int x, int y, int16_t plan) {
    Selection::PickRecord pick;
    pick.Cursor.plan = plan;
    pick.Cursor.pixel = ChartPixelPoint{x, y};
    Waypoints::HitTestWaypoints(pick);
    return pick;
  };
  for (const Case& c : cases) {
    Chart::S().pixelSize = c.pixelSize;
    // Left of the first by its reach (the second is 3 further): only the first.
    Selection::PickRecord hit = pickAt(1150 - c.reach, 1000 + c.reach, 0);
    ASSERT_EQ(hit.WaypointHits.size(), 1u) << c.pixelSize;
    EXPECT_EQ(hit.WaypointHits[0], 1);
    EXPECT_EQ(hit.Kinds, Selection::kPickWaypoint);
    EXPECT_TRUE(pickAt(1150 - c.reach - 1, 1000, 0).WaypointHits.empty()) << c.pixelSize;
    EXPECT_TRUE(pickAt(1153 + c.reach + 1, 1000, 0).WaypointHits.empty()) << c.pixelSize;
    // Right of the second by its reach: the second alone.
    Selection::PickRecord second = pickAt(1153 + c.reach, 1000 - c.reach, 0);
    ASSERT_EQ(second.WaypointHits.size(), 1u);
    EXPECT_EQ(second.WaypointHits[0], 2);
  }
  Chart::S().pixelSize = 128;
  // Between the two: the lower slot only.
  Selection::PickRecord between = pickAt(1151, 1000, 0);
  ASSERT_EQ(between.WaypointHits.size(), 1u);
  EXPECT_EQ(between.WaypointHits[0], 1);
  // A pick in another plan never hits them; a free slot is skipped.
  EXPECT_TRUE(pickAt(1150, 1000, 1).WaypointHits.empty());
  Waypoints::RemoveWaypointSlot(1);
  Selection::PickRecord freed = pickAt(1151, 1000, 0);
  ASSERT_EQ(freed.WaypointHits.size(), 1u);
  EXPECT_EQ(freed.WaypointHits[0], 2);
  // No database open: nothing.
  Waypoints::S().WaypointDBName.clear();
  EXPECT_TRUE(pickAt(1153, 1000, 0).WaypointHits.empty());
  // The selection takes only slots of the table.
  for (int16_t bad : {int16_t{-1}, int16_t{3}}) {
    Waypoints::SetSelectedWaypoint(bad);
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, 0);
  }
}

TEST_F(WaypointChartTest, MovingRefusedWhileActiveRestoredByEscapeAndDroppedWithThePlansFlag) {
  const int16_t w = AddAt(0, 1150, 1000);
  Table(w).MagVar = -1.5F;
  const PointRecord before = Table(w);
  // The active one is refused with its two lines.
  Waypoints::S().ActiveWaypointIndex = w;
  Waypoints::SetSelectedWaypoint(w);
  Waypoints::StartMoveWaypoint();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "An active waypoint cannot be moved.\r\nYou must de-activate it first.");
  EXPECT_EQ(Waypoints::S().SelectedWaypoint, 0);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  Waypoints::S().ActiveWaypointIndex = 0;
  // Declined: nothing selected, no mode.
  Prompter().QueueMsgBox(Mb::No);
  Waypoints::SetSelectedWaypoint(w);
  Waypoints::StartMoveWaypoint();
  EXPECT_EQ(Waypoints::S().SelectedWaypoint, 0);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  // Confirmed, dragged, then Escape: back where it started.
  Prompter().QueueMsgBox(Mb::Yes);
  Waypoints::SetSelectedWaypoint(w);
  Waypoints::StartMoveWaypoint();
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeDropWaypoint);
  Waypoints::MoveWaypointWithMouse(CursorAt(1300, 1100));
  EXPECT_EQ(Table(w).Position.pixels[0].x, 1300);
  ChartMouse::HandleChartKey(27);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  EXPECT_TRUE(SamePosition(Table(w).Position, before.Position));
  EXPECT_EQ(Table(w).MagVar, -1.5F);
  EXPECT_EQ(Waypoints::S().SelectedWaypoint, 0);
  // Dropped on a plan without shift data: flag 0, the place and variation new.
  Chart::S().header.plans[0].wgs84.present = 0;
  Prompter().QueueMsgBox(Mb::Yes);
  Waypoints::SetSelectedWaypoint(w);
  Waypoints::StartMoveWaypoint();
  Waypoints::MoveWaypointWithMouse(CursorAt(1300, 1100));
  Waypoints::PlaceWaypointAtClick(CursorAt(1320, 1120));
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  EXPECT_EQ(Table(w).Position.pixels[0].x, 1320);
  EXPECT_EQ(Table(w).HasShiftData, 0);
  if (haveModel) {
    EXPECT_NE(Table(w).MagVar, -1.5F);
  }
  EXPECT_EQ(Waypoints::S().SelectedWaypoint, 0);
  // A later Escape has nothing to put back.
  ChartMouse::HandleChartKey(27);
  EXPECT_EQ(Table(w).Position.pixels[0].x, 1320);
}

TEST_F(WaypointChartTest, ActivationBuildsTheTargetAndReleasesTheRoute) {
  const int16_t w = AddAt(0, 1150, 1000);
  Table(w).AlarmRange = -0.5F;
  Table(w).HasShiftData = 0;
  // Off line: the vessel question instead, nothing activated.
  Prompter().QueueMsgBox(Mb::No);
  Waypoints::SetSelectedWaypoint(w);
  Waypoints::ActivateWaypoint();
  EXPECT_EQ(Waypoints::S().ActiveWaypointIndex, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "There is no active vessel. Do you wish to place one");
  EXPECT_TRUE(calls.empty());
  // The autopilot caution declined: nothing, not even the route.
  VesselAt(1400, 900);
  Comm::S().settings.AutopilotActive = -1;
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::No);
  Waypoints::ActivateWaypoint();
  EXPECT_EQ(Waypoints::S().ActiveWaypointIndex, 0);
  EXPECT_EQ(Vessel::GetActiveWaypointKind(), 0);
  EXPECT_TRUE(calls.empty());
  // Accepted: the route released, the target built.
  Prompter().QueueMsgBox(Mb::Yes);
  Waypoints::ActivateWaypoint();
  EXPECT_EQ(Waypoints::S().ActiveWaypointIndex, w);
  EXPECT_EQ(calls, std::vector<std::string>{"DeactivateRoute(0)"});
  EXPECT_TRUE(Waypoints::IsSelectedWaypointActive());
  const Vessel::ActiveWaypointRecord t = Vessel::GetActiveWaypoint();
  EXPECT_EQ(t.Name, "WP001");
  EXPECT_EQ(t.OriginName, "000");
  EXPECT_EQ(t.Kind, Vessel::kWaypoint);
  EXPECT_TRUE(SamePosition(t.Position, Table(w).Position));
  EXPECT_EQ(t.HasShiftData, 0);
  EXPECT_EQ(t.LegStartLongitude, Vessel::S().vessel.Position.wgs84.lon);
  EXPECT_EQ(t.LegStartLatitude, Vessel::S().vessel.Position.wgs84.lat);
  float variation = 0;
  if (MagVar::GetMagVar(Vessel::S().vessel.Position.wgs84, variation)) {
    EXPECT_EQ(t.LegStartVariation, variation);
  }
  EXPECT_FLOAT_EQ(t.ArrivalRadius, 0.5F);
  // Its range edited to -0.2: the arrival radius follows.
  calls.clear();
  AnswerDialog(true, [](Waypoints::FrmWayPoint& f) {
    f.TxtAlarmRange()->setText("0.2");
    f.ChkAlarmDisplay()->setChecked(true);
  });
  Waypoints::EditWaypoint();
  EXPECT_FLOAT_EQ(Table(w).AlarmRange, -0.2F);
  EXPECT_FLOAT_EQ(Vessel::GetActiveWaypoint().ArrivalRadius, 0.2F);
  EXPECT_EQ(calls, std::vector<std::string>{"FillWaypointList"});
  // Deleted: "No Active Waypoint" while the waypoint is still there.
  AddAt(0, 1200, 1000);
  captions.clear();
  Prompter().QueueMsgBox(Mb::OK);
  Waypoints::SetSelectedWaypoint(w);
  Waypoints::DeleteWaypoint(0);
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions[0].first, "No Active Waypoint");
  EXPECT_EQ(captions[0].second, 2);
  EXPECT_EQ(Waypoints::S().ActiveWaypointIndex, 0);
  EXPECT_EQ(Waypoints::S().WaypointCount, 2);
  EXPECT_EQ(Table(1).Number, 0);
  // A deletion cancelled leaves it; the list's deletion takes the row above.
  Waypoints::H().SelectListRowAbove = [] { return int16_t{2}; };
  calls.clear();
  Prompter().QueueMsgBox(Mb::Cancel);
  Waypoints::SetSelectedWaypoint(2);
  Waypoints::DeleteWaypoint(-1);
  EXPECT_EQ(Table(2).Number, 2);
  EXPECT_EQ(Waypoints::S().SelectedWaypoint, 2);
  EXPECT_EQ(calls, std::vector<std::string>{"FillWaypointList"});
}

TEST_F(WaypointChartTest, CentreOnAChosenWaypointOrZoomToItsChart) {
  AddAt(0, 1150, 1000, 10);
  AddAt(0, 1150, 1000, 3);
  PointRecord& far = Table(AddAt(0, 1150, 1000, 11));
  far.Position.wgs84 = GeoPosition{-30 * 3600.0, 10 * 3600.0};  // mid-Atlantic, on no plan
  ChartDisplay::PlaceWGS84Position(far.Position);
  WaypointTest::ListSeen seen;
  WaypointTest::AnswerList(Prompter(), 1, &seen);
  Waypoints::CentreOnWaypoint();
  EXPECT_EQ(seen.caption, "Select Waypoint To Centre On");
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"0003 - WP003", "0010 - WP010", "0011 - WP011"}));
  EXPECT_EQ(seen.preselected, 0);
  // WP010 centred on the full-resolution raster.
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  // WP011 lies on no plan: the zoom-to-chart list for its position.
  Prompter().Clear();
  WaypointTest::AnswerList(Prompter(), 2);
  Waypoints::CentreOnWaypoint();
  bool zoomList = false;
  for (const auto& r : Prompter().Records()) zoomList |= r.kind == "Form" && r.text == "FrmZoomToChart";
  EXPECT_TRUE(zoomList);
}

}  // namespace
