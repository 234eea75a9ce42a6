// Picking over a view holding every layer, on an 800 x 600 plan of a
// 1024 px / 320 mm screen at 1:1000 (3.2 pixels per metre, so 5 m are 16
// pixels; the centre (5000, 7000) at pixel (400, 300)). Every object has
// its own place, so a click tests that layer and that the others miss.
#include <gtest/gtest.h>

#include <QCursor>
#include <memory>

#include "platform/dc.h"
#include "plenara/devices.h"
#include "plenara/grid_view.h"
#include "plenara/layers/anchors.h"
#include "plenara/layers/marks.h"
#include "plenara/layers/targets.h"
#include "plenara/vessel.h"
#include "tests/plenara/grid_canvas.h"

namespace {

// The view is centred here in SetUp, and every place in these tests is worked out from it.
constexpr double kCentreE = 5000, kCentreN = 7000;

// The grid point `u` and `v` steps of 5 m east and north of the centre:
// pixel (400 + 16 u, 300 - 16 v).
double E(int u) { return kCentreE + 5.0 * u; }
// North is up while pixel rows count down, so N(-10) = 6950 lies at y = 300 + 160 = 460. One step
// is 16 pixels, just beyond the 15 at which a waypoint is still hit, so a click on one centre
// misses a neighbour one step away.
double N(int v) { return kCentreN + 5.0 * v; }

// A mark, target or transponder named and placed.
template <typename Record>
Record Placed(const std::string& name, int u, int v) {
  // Works for any record with these three members; everything else keeps its default. Tugs and
  // antennas keep their position in other members and are filled in by hand in SetUp.
  Record record;
  record.m_Name = name;
  record.m_Easting = E(u);
  record.m_Northing = N(v);
  return record;
}

// Equal ends are allowed and give a line of no length, as the first divider has.
tagBearingLine LineBetween(int u1, int v1, int u2, int v2) {
  tagBearingLine line;
  line.startEasting = E(u1);
  line.startNorthing = N(v1);
  line.endEasting = E(u2);
  line.endNorthing = N(v2);
  return line;
}

// Switched on and with status 9, so it counts in laser mode too. The fixed and measured places are
// apart, which lets a click tell which of them the view used.
tagLaserStation Station(int id, const std::string& name, int fixedU, int fixedV, int measuredU, int measuredV) {
  tagLaserStation s;
  s.id = id;
  s.name = name;
  s.use = 1;
  s.status = 9;
  s.fixedEasting = E(fixedU);
  s.fixedNorthing = N(fixedV);
  s.measuredEasting = E(measuredU);
  s.measuredNorthing = N(measuredV);
  return s;
}

// The layers are members and the view is given pointers to them, so they must last as long as the
// picks do. A test can move an object in a list and pick it at its new place without setting the
// layer again.
class PickingTest : public GridCanvasTest {
 protected:
  void SetUp() override {
    GridCanvasTest::SetUp();
    m_view->SetTrackMode(3);
    m_view->SetScaleIndex(7);
    m_view->SetCentreScreen(kCentreE, kCentreN);
    // Comes after the scale and centre, as it sets up the 800 x 600 plan that the pixel positions
    // below refer to.
    m_view->UpdateNavGraphics(m_dc.get(), {0, 0, 800, 600}, 0, 0, 0, 0);

    // Lasers: station 0 of laser 1 fixed at (320, 140), measured at
    // (320, 108); laser 2's second station fixed at (720, 140), measured
    // at (720, 108); laser 2's first is off.
    m_laser1.m_Name = "L1";
    m_laser1.m_Stations.Add(Station(7, "Stn A", -5, 10, -5, 12));
    m_laser2.m_Name = "L2";
    // Takes index 0, so Stn B must be reported as index 1. It lies on the same two places as Stn
    // B, so if it counted, a click there would find two stations.
    tagLaserStation unused = Station(1, "Off", 20, 10, 20, 12);
    unused.use = 0;
    m_laser2.m_Stations.Add(unused);
    m_laser2.m_Stations.Add(Station(8, "Stn B", 20, 10, 20, 12));
    m_view->SetLaser(true, &m_laser1, &m_laser2);

    // Waypoints at (80, 60) and (160, 60); two more on one spot (240, 60).
    m_waypoints.Add(Placed<CWaypoint>("Alpha", -20, 15));
    m_waypoints.Add(Placed<CWaypoint>("Beta", -15, 15));
    m_waypoints.Add(Placed<CWaypoint>("Gamma", -10, 15));
    m_waypoints.Add(Placed<CWaypoint>("Delta", -10, 15));
    m_view->SetWaypoints(&m_waypoints);

    // A second route (the first is empty): (80, 140) - (240, 140) - (240, 220).
    CRoute route;
    route.m_Name = "Inbound";
    route.m_Points.Add(Placed<CRoutePoint>("P1", -20, 10));
    route.m_Points.Add(Placed<CRoutePoint>("P2", -10, 10));
    route.m_Points.Add(Placed<CRoutePoint>("P3", -10, 5));
    // The empty route pushes "Inbound" to index 1, which the list text shows as Route 2. It also
    // checks that a route without points does no harm to the search.
    m_routes.Add(CRoute());
    m_routes.Add(route);
    m_view->SetRoutes(&m_routes);

    // A boundary (400, 140) - (560, 140) - (560, 268) - (400, 268).
    CBoundary boundary;
    boundary.m_Name = "Area";
    // The first mark is not repeated at the end. The side from D back to A is still there, as line
    // index 3.
    boundary.m_Marks.Add(Placed<CMark>("A", 0, 10));
    boundary.m_Marks.Add(Placed<CMark>("B", 10, 10));
    boundary.m_Marks.Add(Placed<CMark>("C", 10, 2));
    boundary.m_Marks.Add(Placed<CMark>("D", 0, 2));
    m_boundaries.Add(boundary);
    m_view->SetBoundaries(&m_boundaries);

    // AIS (640, 460), ARPA (720, 460), a transponder (640, 540).
    CAisTarget ais = Placed<CAisTarget>("Ship", 15, -10);
    ais.m_Mmsi = "235000001";
    m_ais.m_Targets.Add(ais);
    m_view->SetAis(&m_ais);
    m_arpa.m_Targets.Add(Placed<CARPATarget>("T4", 20, -10));
    m_view->SetARPA(&m_arpa);
    CTransponder tpdr = Placed<CTransponder>("Vessel", 15, -15);
    // The number is what the list text shows; the name given above does not appear in it.
    tpdr.m_Number = 3;
    m_usbl.m_Transponders.Add(tpdr);
    m_view->SetUsbl(&m_usbl);

    // Tugs at (720, 540) and (320, 540).
    for (const auto& [name, u] : {std::pair<const char*, int>{"Tug A", 20}, {"Tug B", -5}}) {
      // Tugs keep their place in m_X and m_Y, so Placed cannot make them.
      CTug tug;
      tug.m_Name = name;
      tug.m_X = E(u);
      tug.m_Y = N(-15);
      m_tugs.Add(tug);
    }
    m_view->SetTugs(&m_tugs);

    // The vessel's CRP (80, 460), an antenna (160, 460), a bearing line
    // (80, 492) - (80, 572), an anchor (240, 460).
    m_vessel.m_Name = "Boat";
    m_vessel.m_Easting = E(-20);
    m_vessel.m_Northing = N(-10);
    COffset antenna;
    antenna.m_Name = "GPS1";
    // The antenna is found at its computed position, 80 px right of the vessel's own point.
    antenna.m_ComputedEasting = E(-15);
    antenna.m_ComputedNorthing = N(-10);
    // Offsets are kept in one list per kind. A pick gives the kind as its index and the place in
    // that list as its subindex.
    m_vessel.GetOffsets(OFFSET_ANTENNA)->Add(antenna);
    // Starts 32 px below the vessel's point, far enough that a click on either does not hit the
    // other.
    m_vessel.m_EBL.m_Lines.Add(LineBetween(-20, -12, -20, -17));
    CAnchor anchor;
    anchor.m_Name = "No 1";
    anchor.m_Easting = E(-10);
    anchor.m_Northing = N(-10);
    m_vessel.m_AnchorPattern.m_Anchors.Add(anchor);
    m_view->SetVessel(&m_vessel, nullptr);

    // Dividers: one with both ends at (480, 492), one (320, 380) - (480, 380).
    m_dividers.m_Lines.Add(LineBetween(5, -12, 5, -12));
    // Long enough, at 160 px, for its ends and its middle to be clicked separately.
    m_dividers.m_Lines.Add(LineBetween(-5, -5, 5, -5));
    m_view->SetDividers(&m_dividers);
  }
  struct Pick {
    int type;
    int index;
    int subIndex;
  };
  // The outputs start at -9, which is neither an index nor the -1 of a miss, so one that is left
  // unwritten shows up.
  Pick Select(int x, int y) {
    Pick p{-9, -9, -9};
    p.type = m_view->SelectObjectsUnderPoint({x, y}, p.index, p.subIndex);
    return p;
  }

  CLaser m_laser1, m_laser2;
  CWaypointList m_waypoints;
  CRouteList m_routes;
  CBoundaryList m_boundaries;
  CAis m_ais;
  CARPA m_arpa;
  CUsbl m_usbl;
  CTugs m_tugs;
  CVessel m_vessel;
  CEBL m_dividers;
};

// Text is compared in full, so the numbering from 1 is tested along with the indexes from 0.
struct PickCase {
  const char* what;
  int x, y;
  int type, index, subIndex;
  const char* text;  // the candidate's list text; null for no hit
};

TEST_F(PickingTest, EachLayerAloneGivesItsFeatureAndIndexes) {
  // Symbols are hit up to 15 px away and missed at 16. Lines are hit at 3 px and missed at 6. A
  // point wins over its own line: (230, 141) is 1 px off the leg but 10 px from P2, and only P2 is
  // found. The click at (570, 275) is kept outside the area because a mark clicked at the area's
  // corner can bring the boundary itself as a second hit.
  const PickCase cases[] = {
      {"waypoint centre", 80, 60, WAYPOINT, 0, 0, "Waypoint 1 - Alpha"},
      {"15 px right of a waypoint", 95, 60, WAYPOINT, 0, 0, "Waypoint 1 - Alpha"},
      {"16 px right of a waypoint", 96, 60, NOT_SELECTED, -1, -1, nullptr},
      {"15 px left of a waypoint", 65, 60, WAYPOINT, 0, 0, "Waypoint 1 - Alpha"},
      {"16 px left of a waypoint", 64, 60, NOT_SELECTED, -1, -1, nullptr},
      {"15 px below a waypoint", 160, 75, WAYPOINT, 1, 1, "Waypoint 2 - Beta"},
      {"16 px above a waypoint", 160, 44, NOT_SELECTED, -1, -1, nullptr},
      {"route point", 240, 140, ROUTE_WAYPOINT, 1, 1, "Route 2 - Inbound : Route Waypoint 2 - P2"},
      {"leg within its end point's symbol", 230, 141, ROUTE_WAYPOINT, 1, 1,
       "Route 2 - Inbound : Route Waypoint 2 - P2"},
      {"middle of the first leg", 160, 143, ROUTE_LINE, 1, 0, "Route 2 - Inbound : Route Line 1 - P1 to P2"},
      {"middle of the second leg", 238, 180, ROUTE_LINE, 1, 1, "Route 2 - Inbound : Route Line 2 - P2 to P3"},
      {"6 px off a leg", 160, 146, NOT_SELECTED, -1, -1, nullptr},
      {"past a route's last point", 240, 260, NOT_SELECTED, -1, -1, nullptr},
      {"boundary mark, outside the area", 570, 275, BOUNDARY_MARK, 0, 2, "Boundary  1 - Area : Boundary Mark 3 - C"},
      {"inside a boundary", 480, 200, BOUNDARY, 0, 0, "Boundary  1 - Area"},
      {"on a boundary's side", 480, 142, BOUNDARY_LINE, 0, 0, "Boundary  1 - Area : Boundary Line 1 - A to B"},
      {"on the closing side", 402, 200, BOUNDARY_LINE, 0, 3, "Boundary  1 - Area : Boundary Line 4 - D to A"},
      {"AIS target", 640, 460, AIS_TARGET, 0, 0, "AIS Target 1 - MMSI 235000001 Ship"},
      {"ARPA target", 720, 460, ARPA_TARGET, 0, 0, "ARPA Target 1 - ARPA T4"},
      {"transponder", 640, 540, USBL_TRANSPONDER, 0, 0, "USBL Transponder 1 - Tpdr 3 TPDR 3 "},
      {"first tug", 720, 540, TUG, 0, 0, "Tug 1 - TUG Tug A"},
      {"second tug", 320, 540, TUG, 1, 1, "Tug 2 - TUG Tug B"},
      {"vessel CRP", 80, 460, VESSEL, 0, 0, "Vessel 1 - Boat CRP"},
      {"antenna offset", 160, 460, VESSEL_OFFSET, OFFSET_ANTENNA, 0,
       "Vessel 2 - Boat : Vessel Offset 1 - Antenna GPS1 "},
      {"bearing line's end", 80, 572, EBLR_POINT, 0, 0, "EBLR Point 1 - EBL 1"},
      {"along a bearing line", 82, 530, EBLR_LINE, 0, 0, "EBLR Line 1 - EBL 1"},
      {"anchor", 240, 460, ANCHOR, 0, 0, "Anchor 1 - Anchor No 1"},
      {"divider with both ends on the click", 480, 492, DIVIDER_POINT, 0, 0,
       "Divider 1 - Divider 1 : Divider Point 1 - (1)"},
      {"divider's second end", 470, 380, DIVIDER_POINT, 1, 1, "Divider 2 - Divider 2 : Divider Point 2 - (2)"},
      {"along a divider", 400, 383, DIVIDER_LINE, 1, 1, "Divider Line 2 - Divider 2"},
      {"open water", 700, 300, NOT_SELECTED, -1, -1, nullptr},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Pick p = Select(c.x, c.y);
    EXPECT_EQ(p.type, c.type);
    EXPECT_EQ(p.index, c.index);
    EXPECT_EQ(p.subIndex, c.subIndex);
    // The same point is asked again for its full list, which shows that the result above was the
    // one hit and not the first of several.
    const std::vector<tagPickCandidate> found = m_view->GetObjectsUnderPoint({c.x, c.y});
    if (c.text) {
      // Must stop the test when it fails, since found[0] is read next.
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].text, c.text);
    } else {
      EXPECT_TRUE(found.empty());
    }
  }
  // Checked once after all the cases, since none of them may have opened the chooser.
  EXPECT_TRUE(Prompter().Records().empty()) << "a single hit needs no chooser";
}

// In laser mode a station is picked at its measured place and labelled by name; otherwise at its
// fixed place and labelled by id. So (320, 108) hits Stn A only with the mode on, and (320, 140)
// only with it off.
TEST_F(PickingTest, LaserStationsCountAndAreLabelledByTheLaserMode) {
  struct LaserCase {
    bool laserMode;
    int x, y;
    int type, index;
    const char* text;
  };
  const LaserCase cases[] = {
      {true, 320, 108, LASER_1, 0, "Laser 1 - L1 Stn A"}, {true, 320, 140, NOT_SELECTED, -1, nullptr},
      {true, 720, 108, LASER_2, 1, "Laser 2 - L2 Stn B"}, {false, 320, 140, LASER_1, 0, "Laser 1 - L1 ID 7"},
      {false, 320, 108, NOT_SELECTED, -1, nullptr},       {false, 720, 140, LASER_2, 1, "Laser 2 - L2 ID 8"},
  };
  for (const LaserCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.laserMode) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    m_view->SetLaser(c.laserMode, &m_laser1, &m_laser2);
    const Pick p = Select(c.x, c.y);
    EXPECT_EQ(p.type, c.type);
    EXPECT_EQ(p.index, c.index);
    // The subindex repeats the station's index, and both are -1 on a miss, so one column serves
    // for the two.
    EXPECT_EQ(p.subIndex, c.index);
    const std::vector<tagPickCandidate> found = m_view->GetObjectsUnderPoint({c.x, c.y});
    ASSERT_EQ(found.size(), c.text ? 1u : 0u);
    if (c.text) {
      EXPECT_EQ(found[0].text, c.text);
    }
  }
  // A station measured without a fix (status other than 9) counts only
  // out of laser mode.
  m_laser1.m_Stations[0].status = 0;
  // Station 0 now has status 0. It is lost at its measured place in laser mode but is still found
  // at its fixed place without it.
  m_view->SetLaser(true, &m_laser1, &m_laser2);
  EXPECT_EQ(Select(320, 108).type, NOT_SELECTED);
  m_view->SetLaser(false, &m_laser1, &m_laser2);
  EXPECT_EQ(Select(320, 140).type, LASER_1);
}

TEST_F(PickingTest, SeveralHitsGoToTheChooserInLayerOrder) {
  // Two waypoints on one spot: one line each, in waypoint order.
  Prompter().Queue(-1);
  // The queued -1 is a cancelled chooser, which must read just like a click on nothing.
  Pick p = Select(240, 60);
  EXPECT_EQ(p.type, NOT_SELECTED);
  EXPECT_EQ(p.index, -1);
  EXPECT_EQ(p.subIndex, -1);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().kind, "ListPick");
  EXPECT_EQ(Prompter().Last().title, "Select Feature");
  EXPECT_EQ(Prompter().Last().items, (std::vector<std::string>{"Waypoint 3 - Gamma", "Waypoint 4 - Delta"}));

  Prompter().Queue(1);
  p = Select(240, 60);
  EXPECT_EQ(p.type, WAYPOINT);
  EXPECT_EQ(p.index, 3);
  EXPECT_EQ(p.subIndex, 3);

  // A waypoint moved onto a route point and a boundary mark (a corner of
  // its area too): the layers' order decides the lines', and the chosen
  // two-level hit keeps its indexes.
  m_waypoints[0].m_Easting = E(0);
  m_waypoints[0].m_Northing = N(10);
  m_routes[1].m_Points[0].m_Easting = E(0);
  m_routes[1].m_Points[0].m_Northing = N(10);
  Prompter().Queue(2);
  p = Select(400, 140);
  EXPECT_EQ(Prompter().Last().items,
            (std::vector<std::string>{"Waypoint 1 - Alpha", "Route 2 - Inbound : Route Waypoint 1 - P1",
                                      "Boundary  1 - Area : Boundary Mark 1 - A", "Boundary  1 - Area"}));
  EXPECT_EQ(p.type, BOUNDARY_MARK);
  EXPECT_EQ(p.index, 0);
  EXPECT_EQ(p.subIndex, 0);
}

TEST_F(PickingTest, TheMouseCursorIsPutBack) {
  const QPoint before(123, 45);
  QCursor::setPos(before);
  // Some platforms ignore setPos, and there the check at the end would say nothing about the view.
  if (QCursor::pos() != before) GTEST_SKIP() << "this platform does not move the cursor";
  // The chooser moves the mouse while it is up.
  Prompter().QueueAfter([] { QCursor::setPos(5, 7); }, 0);
  EXPECT_EQ(Select(240, 60).type, WAYPOINT);
  EXPECT_EQ(QCursor::pos(), before);
}

// A view that is given a plan but none of its layers. The indexes start at 0, so the -1 in both
// shows that they were written.
TEST_F(PickingTest, NullLayersAreSkipped) {
  CGridView bare;
  bare.SetScaleIndex(7);
  bare.SetCentreScreen(kCentreE, kCentreN);
  bare.UpdateNavGraphics(m_dc.get(), {0, 0, 800, 600}, 0, 0, 0, 0);
  int index = 0, subIndex = 0;
  EXPECT_EQ(bare.SelectObjectsUnderPoint({400, 300}, index, subIndex), NOT_SELECTED);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(subIndex, -1);
}

TEST_F(PickingTest, LineTestsTakeOnlyTheSegmentInsideTheDrawingRectangle) {
  // A line along y = 580 from well left of the plan to well right of it.
  const tagXY west{kCentreE - 200, kCentreN - 87.5}, east{kCentreE + 200, kCentreN - 87.5};
  // 87.5 m south is 280 px, so the line lies at y = 580. Its ends at 200 m either side are 640 px
  // from the centre, at x = -240 and x = 1040.
  EXPECT_TRUE(m_view->IsPointOnLine({400, 580}, west, east, 5));
  // Exactly 5 px off still counts; the next check, at 6 px, does not.
  EXPECT_TRUE(m_view->IsPointOnLine({797, 585}, west, east, 5));
  EXPECT_FALSE(m_view->IsPointOnLine({400, 586}, west, east, 5));
  // Beyond the drawing rectangle's right edge the clipped segment has ended.
  EXPECT_FALSE(m_view->IsPointOnLine({806, 580}, west, east, 5));
  // A line wholly outside the plan is never hit.
  const tagXY farWest{kCentreE - 400, kCentreN}, fartherWest{kCentreE - 300, kCentreN};
  // These ends are at x = -880 and -560. The click lies on the line's extension, which must not
  // count.
  EXPECT_FALSE(m_view->IsPointOnLine({0, 300}, farWest, fartherWest, 5));
}

TEST_F(PickingTest, PolygonTestNeedsThreePoints) {
  // These are opposite corners of the boundary, and the click is inside the box they span, so only
  // the lack of a third point can make it a miss.
  const CXYArray two{{E(0), N(10)}, {E(10), N(2)}};
  EXPECT_FALSE(m_view->IsPointInPoly({480, 200}, &two));
  EXPECT_FALSE(m_view->IsPointInPoly({480, 200}, nullptr));
  const CXYArray triangle{{E(0), N(10)}, {E(10), N(10)}, {E(10), N(2)}};
  // The slanting side runs from (400, 140) to (560, 268), falling 0.8 px per pixel. At x = 540 it
  // is at y = 252, so 160 is inside; at x = 420 it is at 156, so 250 is outside although still
  // within the triangle's bounding box.
  EXPECT_TRUE(m_view->IsPointInPoly({540, 160}, &triangle));
  EXPECT_FALSE(m_view->IsPointInPoly({420, 250}, &triangle));
}

// Needs no view, hence a plain TEST. The closing space in "Boundary " is part of the name and is
// why the list texts above read "Boundary  1" with two spaces.
TEST(FeatureTypeNames, AreTheChoiceListsNames) {
  EXPECT_STREQ(FeatureTypeName(NOT_SELECTED), "Not Selected");
  EXPECT_STREQ(FeatureTypeName(BOUNDARY), "Boundary ");
  EXPECT_STREQ(FeatureTypeName(EBLR_LINE), "EBLR Line");
  EXPECT_STREQ(FeatureTypeName(CHART_NOTE), "Chart Note");
  EXPECT_STREQ(FeatureTypeName(LASER_1), "Laser");
  EXPECT_STREQ(FeatureTypeName(LASER_2), "Laser");
  // A type without a name gives an empty string and not null, so the result can go straight into a
  // text.
  EXPECT_STREQ(FeatureTypeName(27), "");
  EXPECT_STREQ(FeatureTypeName(-1), "");
}

}  // namespace
