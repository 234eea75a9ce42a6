// The host's display records as the grid library constructs, resets and
// copies them: marks, waypoints with their rings, routes, boundaries,
// anchors and targets, and how their arrays grow.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "geodetic/spheroid.h"
#include "plenara/layers/anchors.h"
#include "plenara/layers/marks.h"
#include "plenara/layers/targets.h"
#include "testenv/test_env.h"

namespace {

using LayerRecordsTest = TestSupport::TestEnv;

TEST_F(LayerRecordsTest, MarkDefaultsResetAndCopy) {
  // Packed, these arguments fill the code from the low end: lights 3 in the low byte, colour 12
  // from bit 8 (0x0C00), size 2 from bit 14 (0x8000), symbol 7 in the third byte and family 9 in
  // the top one, which adds up to 0x09078C03.
  CMark mark(MarkCode::Make(3, 12, 2, 7, 9));
  EXPECT_EQ(mark.GetLights(), 3);
  EXPECT_EQ(mark.GetColourIndex(), 12);
  EXPECT_EQ(mark.GetSizeIndex(), 2);
  EXPECT_EQ(mark.GetSymbol(), 7);
  EXPECT_EQ(mark.GetFamily(), 9);
  // The packed layout the host stores: lights, colour, size, symbol, family.
  EXPECT_EQ(MarkCode::Make(3, 12, 2, 7, 9), 0x09078C03u);
  EXPECT_EQ(mark.m_LabelMode, 1);
  EXPECT_EQ(mark.m_LabelPosition, 1);
  EXPECT_EQ(mark.m_LabelColour, 0xFF00FFu);
  EXPECT_EQ(mark.m_LabelHeight, 1);
  EXPECT_EQ(mark.m_LabelWeight, 400);
  EXPECT_EQ(mark.m_Display, 1);
  EXPECT_EQ(mark.m_Highlight, 0);

  // The label mode and highlight set here differ from the defaults checked above, so a field that
  // the copy or the reset misses shows up below.
  mark.m_Name = "Buoy";
  mark.m_Text2 = "two";
  mark.m_Text3 = "three";
  mark.m_Text4 = "four";
  mark.m_Text5 = "five";
  mark.m_Easting = 1000;
  mark.m_Northing = 2000;
  mark.m_Latitude = 0.9;
  mark.m_Extra = 5;
  mark.m_LabelMode = 4;
  mark.m_Highlight = 1;

  // The copy constructor takes the second and third texts but leaves the fourth and fifth empty,
  // so a caller that needs those two must carry them over itself.
  CMark copy(mark);
  EXPECT_EQ(copy.m_Name, "Buoy");
  EXPECT_EQ(copy.m_Text2, "two");
  EXPECT_EQ(copy.m_Text3, "three");
  EXPECT_EQ(copy.m_Text4, "");
  EXPECT_EQ(copy.m_Text5, "");
  EXPECT_EQ(copy.m_Easting, 1000);
  EXPECT_EQ(copy.m_Latitude, 0.9);
  EXPECT_EQ(copy.m_Extra, 5);
  EXPECT_EQ(copy.m_LabelMode, 4);
  EXPECT_EQ(copy.m_Highlight, 1);
  EXPECT_EQ(copy.m_SymbolCode, mark.m_SymbolCode);
  // Assigning keeps the further texts of the record assigned to.
  CMark other;
  // The text is set before the assignment because "mine" afterwards rules out both a copied "four"
  // and a cleared string. Copy construction and assignment differ here.
  other.m_Text4 = "mine";
  other = mark;
  EXPECT_EQ(other.m_Text4, "mine");
  EXPECT_EQ(other.m_Name, "Buoy");

  // The record still holds the values set above, so the zeros and empty texts below come from the
  // reset, which also takes a new symbol code.
  mark.Reset(MarkCode::Make(0, 1, 1, 2, 0));
  EXPECT_EQ(mark.m_Name, "");
  EXPECT_EQ(mark.m_Text2, "");
  EXPECT_EQ(mark.m_Text3, "");
  EXPECT_EQ(mark.m_Easting, 0);
  EXPECT_EQ(mark.m_Northing, 0);
  EXPECT_EQ(mark.m_Latitude, 0);
  EXPECT_EQ(mark.m_Extra, 0);
  EXPECT_EQ(mark.m_LabelMode, 1);
  EXPECT_EQ(mark.m_Highlight, 0);
  EXPECT_EQ(mark.GetSymbol(), 2);
  EXPECT_EQ(mark.GetColourIndex(), 1);
}

TEST_F(LayerRecordsTest, WaypointRingsDefaultsResetAndCopy) {
  CWaypoint waypoint;
  // This is a reference into the waypoint, not a copy, so the default checks have to run before
  // the ring settings are changed below.
  const CRangeRings& r = waypoint.m_RangeRings;
  EXPECT_EQ(r.m_On, 0);
  EXPECT_EQ(r.m_Labels, 1);
  EXPECT_EQ(r.m_Fade, 0);
  EXPECT_EQ(r.m_FadeFromOutside, 1);
  EXPECT_EQ(r.m_LabelPosition, 0);
  // The default range is ten intervals long: 18520 / 1852 = 10.
  EXPECT_EQ(r.m_MaxRange, 18520);
  EXPECT_EQ(r.m_Interval, 1852);
  EXPECT_EQ(r.m_StartAngle, 0);
  // Ring angles are in radians, so 0 to 2 pi is the full circle.
  EXPECT_DOUBLE_EQ(r.m_EndAngle, 2 * M_PI);
  EXPECT_EQ(r.m_PenStyle, 2);
  EXPECT_EQ(r.m_PenWidth, 1);
  EXPECT_EQ(r.m_Colour, 0x80FF80u);
  EXPECT_EQ(r.m_Font.face, "Arial");
  EXPECT_EQ(r.m_Font.weight, 400);
  EXPECT_EQ(r.m_Font.outPrecision, 5);
  EXPECT_EQ(r.m_Font.clipPrecision, 2);
  EXPECT_EQ(waypoint.m_Host1, -1);

  waypoint.m_Name = "WP1";
  waypoint.m_RangeRings.m_On = 1;
  waypoint.m_RangeRings.m_Interval = 500;
  waypoint.m_RangeRings.m_Reserved = 9;
  waypoint.m_RangeRings.m_Font.face = "Courier";
  waypoint.m_RangeRings.m_Font.weight = 700;
  const CWaypoint copy(waypoint);
  EXPECT_EQ(copy.m_Name, "WP1");
  EXPECT_EQ(copy.m_RangeRings.m_On, 1);
  EXPECT_EQ(copy.m_RangeRings.m_Interval, 500);
  // The font and the reserved integer are not copied.
  EXPECT_EQ(copy.m_RangeRings.m_Font.face, "Arial");
  EXPECT_EQ(copy.m_RangeRings.m_Font.weight, 400);
  EXPECT_EQ(copy.m_RangeRings.m_Reserved, 0);

  waypoint.m_Host1 = 3;
  // Reset reaches into the rings as well: the interval of 500 returns to 1852 and the font
  // "Courier" to "Arial", although the copy above left the font out.
  waypoint.Reset(MarkCode::Make(0, 2, 1, 4, 0));
  EXPECT_EQ(waypoint.m_Name, "");
  EXPECT_EQ(waypoint.GetSymbol(), 4);
  EXPECT_EQ(waypoint.m_RangeRings.m_On, 0);
  EXPECT_EQ(waypoint.m_RangeRings.m_Interval, 1852);
  EXPECT_EQ(waypoint.m_RangeRings.m_Font.face, "Arial");
}

TEST_F(LayerRecordsTest, RouteAndBoundaryDefaults) {
  const CRoute route;
  EXPECT_EQ(route.m_Colour, 0u);
  EXPECT_EQ(route.m_ActiveColour, 0x0000FFu);
  EXPECT_EQ(route.m_ZonePen.style, 0);
  EXPECT_EQ(route.m_ZonePen.width, 1);
  EXPECT_EQ(route.m_ZonePen.colour, 0x0000FFu);
  EXPECT_EQ(route.m_ZonePen.brush, -2);
  EXPECT_EQ(route.m_Status, 1);
  EXPECT_EQ(route.m_ExclusionZone, 0);
  // The settings are compared by position, so reordering them fails here; the index is streamed
  // into the message to show which entry differs.
  const int settings[9] = {0, 15, 1, 1, -1, -2, -1, -1, -1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(route.m_HostSettings[i], settings[i]) << i;
  EXPECT_EQ(route.m_Reserved, 1);
  const CRoutePoint point;
  EXPECT_EQ(point.m_Sine, 0);
  EXPECT_EQ(point.m_Cosine, 0);
  EXPECT_EQ(point.m_LegFactor, 1);
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
  EXPECT_STREQ(CRoute::m_ExclusionZonePenTxt, "Exclusion Zone Pen");
  EXPECT_STREQ(CRoute::m_AutoAdvanceTxt, "Auto Advance Waypoint Status");

  const CBoundary boundary;
  EXPECT_EQ(boundary.m_Colour, 0x0000FFu);
  EXPECT_EQ(boundary.m_Status, 1);
  EXPECT_EQ(boundary.m_AlarmOnEntry, 1);
  EXPECT_EQ(boundary.m_FillStyle, 5);
  EXPECT_EQ(boundary.m_Symbol, 1);
  EXPECT_EQ(boundary.m_Host1, 0);
  EXPECT_EQ(boundary.m_Host2, -1);
  EXPECT_STREQ(CBoundary::m_AlarmOnEntryTxt, "Alarm On Entry");
}

TEST_F(LayerRecordsTest, ArraysGrowByStepOrAnEighth) {
  struct Case {
    int from;      // size reached one element at a time first
    int growBy;    // 0: an eighth
    int to;        // then the size set
    int allocated; // the allocation after it
  };
  // The expected allocation is the larger of the size asked for and the old allocation plus the
  // step. From 40 the step is 40 / 8 = 5, giving 45; from 10000 it would be 1250 but is held to
  // 1024, giving 11024; from 0 to 100 the step of 4 falls short, so 100 is taken as it is.
  const Case cases[] = {
      {0, 0, 1, 4},            // at least 4
      {4, 0, 5, 8},            // 4 / 8 is below 4
      {40, 0, 41, 45},         // an eighth of 40
      {10000, 0, 10001, 11024},  // at most 1024
      {0, 0, 100, 100},        // a jump past the step takes the size asked
      {0, 10, 1, 10},          // the set step
      {10, 10, 11, 20},
  };
  for (const Case& c : cases) {
    CWaypointList list;
    list.SetGrowBy(c.growBy);
    // A first size at or above the step allocates exactly that.
    if (c.from > 0) list.SetSize(c.from);
    // The array must be exactly full here, reached by one SetSize call from empty. With spare room
    // left, the next call would not have to grow and the expected allocation would say nothing
    // about the step.
    ASSERT_EQ(list.GetAllocated(), c.from);
    // Each case ends larger than it starts, so element c.to - 1 is one that this call has created.
    list.SetSize(c.to);
    EXPECT_EQ(list.GetAllocated(), c.allocated) << c.from << " to " << c.to;
    // New elements carry the defaults.
    EXPECT_EQ(list[c.to - 1].m_RangeRings.m_Interval, 1852);
    EXPECT_EQ(list[c.to - 1].m_Host1, -1);
  }
  CRouteList routes;
  // GetAt answers null for an index out of range: 0 on an empty list, and -1 or 1 on a list of
  // one. Callers can test the pointer instead of checking the size first.
  EXPECT_EQ(routes.GetAt(0), nullptr);
  routes.Add(CRoute());
  EXPECT_NE(routes.GetAt(0), nullptr);
  EXPECT_EQ(routes.GetAt(-1), nullptr);
  EXPECT_EQ(routes.GetAt(1), nullptr);
}

TEST_F(LayerRecordsTest, AnchorRecordsAndProfileCopy) {
  CAnchor anchor;
  EXPECT_EQ(anchor.m_Status, 0);
  EXPECT_EQ(anchor.m_HostValues[0], 21.93);
  EXPECT_EQ(anchor.m_HostValues[2], 21.93);
  EXPECT_EQ(anchor.m_Profiles[1].m_Last, 1);
  anchor.m_Easting = 10;
  anchor.m_Northing = 20;
  // This position is kept for the laid status beside the anchor's own easting and northing.
  // GetCurrentPosition chooses between them by m_Status, which the test sets itself before each
  // query: on board gives 10, laid gives 30 and 40.
  anchor.SetStatusPosition(ANCHOR_LAID, 30, 40);
  anchor.m_Status = ANCHOR_ON_BOARD;
  EXPECT_EQ(anchor.GetCurrentPosition().x, 10);
  anchor.m_Status = ANCHOR_LAID;
  EXPECT_EQ(anchor.GetCurrentPosition().x, 30);
  EXPECT_EQ(anchor.GetCurrentPosition().y, 40);
  EXPECT_FALSE(anchor.HasSecondPoint());
  // One coordinate other than zero is enough to count as a second point.
  anchor.m_Second = {0, 5};
  EXPECT_TRUE(anchor.HasSecondPoint());

  CAnchorProfile source;
  source.m_Elements.resize(3);
  source.m_Elements[2].values[4] = 7;
  source.m_Point2[1] = 8;
  source.m_Integers[9] = 9;
  source.m_Numbers[0] = 10;
  source.m_Last = 11;
  CAnchorProfile target;
  // The target starts longer than the source, so the assignment has to shrink it from 6 elements
  // to 3, and the 99 in the last one goes.
  target.m_Elements.resize(6);
  target.m_Elements[5].values[0] = 99;
  target = source;
  ASSERT_EQ(target.m_Elements.size(), 3u);
  EXPECT_EQ(target.m_Elements[2].values[4], 7);
  EXPECT_EQ(target.m_Point2[1], 8);
  EXPECT_EQ(target.m_Integers[9], 9);
  // The further numbers stay.
  EXPECT_EQ(target.m_Numbers[0], 0);
  // m_Last is not assigned either: the source holds 11 and the target keeps its 1.
  EXPECT_EQ(target.m_Last, 1);
  // Grown again, the new elements are zero.
  target.m_Elements.resize(1);
  target = source;
  EXPECT_EQ(target.m_Elements[1].values[0], 0);

  const CAnchorPattern pattern;
  // The pen index is the status minus 2: status 2 gives pen 0 and status 4 gives pen 2, while 1
  // and 5, just outside, give null. The pointer leads into the pattern itself, so it must not
  // outlive it.
  EXPECT_EQ(pattern.GetStatusPen(1), nullptr);
  EXPECT_EQ(pattern.GetStatusPen(2), &pattern.m_Pens[0]);
  EXPECT_EQ(pattern.GetStatusPen(4), &pattern.m_Pens[2]);
  EXPECT_EQ(pattern.GetStatusPen(5), nullptr);
  EXPECT_STREQ(CAnchorPattern::m_WorkingDistanceTxt, "Working Distance");
}

TEST_F(LayerRecordsTest, TargetDefaultsResetAndCopy) {
  CTarget target;
  EXPECT_TRUE(target.m_Shown);
  EXPECT_EQ(target.m_Name, "Target");
  EXPECT_EQ(target.m_Text1, "n/a");
  EXPECT_EQ(target.m_Heading.Heading(), -1);
  EXPECT_EQ(target.m_SymbolSet, 0);
  const tagTargetSymbol expected[3] = {
      {0, 1, 16711680, -1, 0, 2, 3}, {0, 1, 255, -1, 0, 5, 1}, {0, 1, 65280, -1, 0, 5, 1}};
  // Colour, brush, shape and size are compared; the remaining members of the expected records are
  // not checked.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(target.m_Symbols[i].colour, expected[i].colour) << i;
    EXPECT_EQ(target.m_Symbols[i].brush, -1) << i;
    EXPECT_EQ(target.m_Symbols[i].shape, expected[i].shape) << i;
    EXPECT_EQ(target.m_Symbols[i].size, expected[i].size) << i;
  }
  EXPECT_EQ(CTarget::GetSpheroid().GetName(), "WGS 84");
  EXPECT_DOUBLE_EQ(CTarget::GetSpheroid().GetSemiMajorAxis(), 6378137.0);

  target.m_Easting = 100;
  target.m_Latitude = 0.5;
  // Heading, course and speed are objects assigned from plain numbers, and are read back through
  // Heading() and Value().
  target.m_Heading = 45;
  target.m_Course = 50;
  target.m_Speed = 3;
  target.m_Text1 = "x";
  target.Updated(10);
  target.SetDimensions(60, 40, 8, 12);
  target.m_FreeOutline.push_back({1, 0, 2, 3});
  target.m_SymbolSet = 2;

  // Unlike a mark's copy, which drops two texts, a target's copy carries both outlines and the
  // update count.
  const CTarget copy(target);
  EXPECT_EQ(copy.m_Easting, 100);
  EXPECT_EQ(copy.m_Heading.Heading(), 45);
  EXPECT_EQ(copy.m_Course.Heading(), 50);
  EXPECT_EQ(copy.m_Speed.Value(), 3);
  EXPECT_EQ(copy.m_Outline.size(), target.m_Outline.size());
  ASSERT_EQ(copy.m_FreeOutline.size(), 1u);
  EXPECT_EQ(copy.m_FreeOutline[0].y, 3);
  EXPECT_EQ(copy.m_SymbolSet, 2);
  EXPECT_EQ(copy.m_UpdateCount, 1u);

  target.Reset();
  EXPECT_EQ(target.m_Easting, 0);
  // An unset latitude is DBL_MAX, since 0 would be a real place on the equator; the easting, by
  // contrast, returns to 0.
  EXPECT_EQ(target.m_Latitude, DBL_MAX);
  EXPECT_EQ(target.m_Heading.Heading(), -1);
  EXPECT_EQ(target.m_Course.Heading(), -1);
  EXPECT_EQ(target.m_Speed.Value(), -1);
  EXPECT_EQ(target.m_Text1, "n/a");
  EXPECT_EQ(target.m_UpdateCount, 0u);
}

TEST_F(LayerRecordsTest, OutlineFromDimensions) {
  CTarget target;
  // The arguments are distances from the reference point: ahead, astern, to port, to starboard.
  // Length is 60 + 40 = 100 and beam 8 + 12 = 20. The four values differ, so a swapped pair would
  // show in the limits below.
  target.SetDimensions(60, 40, 8, 12);
  EXPECT_EQ(target.GetLength(), 100);
  EXPECT_EQ(target.GetBeam(), 20);
  // The outline spans the hull: 40 m astern to 60 m ahead, 8 m to port
  // and 12 m to starboard of the reference point.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  // The limits start far outside the hull, so the first vertex replaces them; an empty outline
  // would leave them at 1e9 and fail the checks.
  for (const tagOutlineVertex& v : target.m_Outline) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  EXPECT_EQ(minX, -8);
  EXPECT_EQ(maxX, 12);
  EXPECT_EQ(minY, -40);
  EXPECT_EQ(maxY, 60);
  EXPECT_EQ(target.m_Outline.front().pen, 0);
  // Without a length there is no outline, even though the beam is still 20.
  target.SetDimensions(0, 0, 8, 12);
  EXPECT_TRUE(target.m_Outline.empty());
}

TEST_F(LayerRecordsTest, TrackHistoryAndAgeText) {
  struct Case {
    int first, second, value;
  };
  // The values follow (first - 1) / second in whole numbers: 10 and 3 give 9 / 3 = 3, while 9 and
  // 3 give 8 / 3 = 2. A second number of zero or below gives 0 instead of a division.
  const Case cases[] = {{5, 1, 4}, {10, 3, 3}, {9, 3, 2}, {5, 5, 0}, {5, 0, 0}, {5, -1, 0}, {5, 6, 0}};
  for (const Case& c : cases) {
    CTrackHistory history;
    history.Set(c.first, c.second);
    EXPECT_EQ(history.GetValue(), c.value) << c.first << "/" << c.second;
  }
  EXPECT_EQ(CTarget().m_TrackHistory.GetValue(), 4);

  CTarget target;
  target.Updated(100);
  // A repeated time still counts as an update, hence the 2 in brackets. The age runs from the
  // update time, 112.4 - 100 shown as 12, padded to four places and held at 9999.
  target.Updated(100);
  EXPECT_EQ(target.GetAgeText(112.4), "(2)   12 Secs");
  EXPECT_EQ(target.GetAgeText(100 + 20000), "(2) 9999 Secs");
}

TEST_F(LayerRecordsTest, AisLabelTextsAndDescription) {
  CAisTarget target;
  target.m_Mmsi = "235000001";
  target.m_Name = "NORTHERN STAR";
  // Both "N/A" and an empty text count as missing, and the label then falls back to the MMSI.
  target.m_CallSign = "N/A";
  target.m_Imo = "";
  struct Case {
    AisLabelMode mode;
    const char* text;
  };
  const Case cases[] = {{AIS_LABEL_MMSI, "235000001"},
                        {AIS_LABEL_NAME, "NORTHERN STAR"},
                        {AIS_LABEL_CALL_SIGN, "235000001"},
                        {AIS_LABEL_IMO, "235000001"}};
  for (const Case& c : cases) EXPECT_EQ(target.GetLabelText(c.mode), c.text) << c.mode;

  target.m_Easting = 500123;
  target.m_Northing = 6000456;
  target.m_Latitude = 0.9;
  target.m_Longitude = 0.01;
  // The speed was never set, so it is described as "n/a". Searching for fragments leaves the order
  // and layout of the description free.
  const std::string text = target.GetDescription(0);
  EXPECT_NE(text.find("MMSI: 235000001"), std::string::npos);
  EXPECT_NE(text.find("Name: NORTHERN STAR"), std::string::npos);
  EXPECT_NE(text.find("500123E 6000456N"), std::string::npos);
  EXPECT_NE(text.find("Speed: n/a"), std::string::npos);

  target.m_Alert = true;
  target.Reset();
  EXPECT_EQ(target.m_Mmsi, "n/a");
  // An AIS target's name resets to "n/a", not to the "Target" that a plain target starts with.
  EXPECT_EQ(target.m_Name, "n/a");
  EXPECT_FALSE(target.m_Alert);

  CAis ais;
  ais.m_Targets.SetSize(2);
  // With two targets the valid indices are 0 and 1, so 2 is the first one past the end and selects
  // nothing. A valid selection returns the list's own element, not a copy.
  ais.m_Selected = 2;
  EXPECT_EQ(ais.GetSelected(), nullptr);
  ais.m_Selected = 1;
  EXPECT_EQ(ais.GetSelected(), ais.GetTarget(1));
  EXPECT_STREQ(CAis::m_PaintWindowMessage, "UM_PAINT_WINDOW-{73DA41D9-30B0-4F1A-8034-B33C62AD5197}");
  EXPECT_STREQ(CAis::m_TimeoutIntervalTxt, "Timeout Interval");
}

}  // namespace
