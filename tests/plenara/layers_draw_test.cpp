// The grid view's layers of the host's records, checked by their pixels on
// an 800 x 600 image of a 1024 px / 320 mm screen (3.2 pixels per metre at
// 1:1000, the centre pixel (400, 300)): marks, waypoint rings, routes and
// their zones, boundaries, anchors, targets, AIS and ARPA targets and
// labels; and a sheet of every layer saved for the eye.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/dc.h"
#include "plenara/grid_view.h"
#include "plenara/layers/anchors.h"
#include "plenara/layers/marks.h"
#include "plenara/layers/targets.h"
#include "testenv/test_env.h"
#include "tests/plenara/pixel_probe.h"

namespace {

constexpr double kCentreE = 5000, kCentreN = 7000;
constexpr COLORREF kBackground = 0x404040;
constexpr int kScale1000 = 7, kScale250000 = 14;

class LayersDrawTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    CGridView::SetDeviceMetrics(1024, 320);
    m_view = std::make_unique<CGridView>();
    Prepare(kScale1000);
  }
  void TearDown() override {
    m_view.reset();
    m_dc.reset();
    CGridView::SetDeviceMetrics(0, 0);
    TestEnv::TearDown();
  }
  // A fresh image in the background colour and the view's co-ordinates at
  // a scale, north up or turned.
  void Prepare(int scaleIndex, double turn = 0) {
    m_dc.reset();
    m_image = QImage(800, 600, QImage::Format_RGB32);
    m_image.fill(Rgb(kBackground));
    m_dc = std::make_unique<Platform::Dc>(&m_image);
    m_view->SetTrackMode(3);
    m_view->SetScaleIndex(static_cast<unsigned>(scaleIndex));
    if (turn != 0) {
      m_view->SetOrientationMode(2, 0);
      m_view->SetOrientationAngle(turn);
    } else {
      m_view->SetOrientationMode(0, 0);
      m_view->SetNorthUpMode();
    }
    m_view->SetCentreScreen(kCentreE, kCentreN);
    m_view->UpdateNavGraphics(m_dc.get(), {0, 0, 800, 600}, 0, 0, 0, 0);
  }
  static QRgb Rgb(COLORREF c) { return PixelProbe::Rgb(c); }
  COLORREF At(int x, int y) const { return PixelProbe::At(m_image, x, y); }
  bool Changed(int x, int y) const { return At(x, y) != kBackground; }
  int ChangedIn(int left, int top, int right, int bottom) const {
    return PixelProbe::ChangedIn(m_image, kBackground, left, top, right, bottom);
  }
  int ChangedAll() const { return ChangedIn(0, 0, 800, 600); }
  int CountColour(const Platform::Rect& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
    return n;
  }
  // The changed pixels' bounding box (right and bottom outside).
  Platform::Rect ChangedBox() const {
    Platform::Rect box{800, 600, -1, -1};
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (Changed(x, y)) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                  std::max(box.bottom, y + 1)};
    return box;
  }
  // The grid position of a pixel offset from the centre at 1:1000.
  static double E(double dx) { return kCentreE + dx / 3.2; }
  static double N(double dy) { return kCentreN - dy / 3.2; }
  // Draws `draw` on a fresh image and returns it.
  template <class F>
  QImage Picture(F draw) {
    m_image.fill(Rgb(kBackground));
    draw(m_dc.get());
    return m_image.copy();
  }

  QImage m_image;
  std::unique_ptr<Platform::Dc> m_dc;
  std::unique_ptr<CGridView> m_view;
};

TEST_F(LayersDrawTest, MarkSymbolColoursAndPlace) {
  // Symbol 5 (a filled square) at size 1 shows its colour beside the centre.
  struct Case {
    int colourIndex;
    bool highlight;
    COLORREF colour;
  };
  const Case cases[] = {
      {7, false, 0xFFFFFF},  // white from the table
      {7, true, 0x00FFFF},   // highlighted white turns yellow
      {1, true, 0xFFFFFF},   // any other highlighted colour is white
      {3, false, 0x00FF00},
  };
  for (const Case& c : cases) {
    CMark mark(MarkCode::Make(0, c.colourIndex, 1, 5, 0));
    mark.m_Easting = kCentreE;
    mark.m_Northing = kCentreN;
    mark.m_LabelMode = LABEL_NONE;
    mark.m_Highlight = c.highlight;
    m_image.fill(Rgb(kBackground));
    m_view->DrawMark(m_dc.get(), &mark);
    EXPECT_EQ(At(403, 303), c.colour) << c.colourIndex << " " << c.highlight;
  }

  // Outside the drawing rectangle (right and bottom edges outside) neither
  // symbol nor label shows, even when both would reach inside.
  for (const tagXY& outside : {tagXY{E(400), N(0)}, tagXY{E(0), N(300)}, tagXY{E(-401), N(0)}}) {
    CMark mark(MarkCode::Make(0, 7, 3, 5, 0));
    mark.m_Name = "Outside";
    mark.m_LabelPosition = 2;  // to the left, into the picture
    mark.m_Easting = outside.x;
    mark.m_Northing = outside.y;
    m_image.fill(Rgb(kBackground));
    m_view->DrawMark(m_dc.get(), &mark);
    EXPECT_EQ(ChangedAll(), 0) << outside.x << " " << outside.y;
  }
}

TEST_F(LayersDrawTest, MarkLabelTexts) {
  // Each label mode draws the same pixels as the label helper with the text
  // the mode stands for.
  CMark mark(MarkCode::Make(0, 7, 1, 7, 0));
  mark.m_Name = "Pier";
  mark.m_Easting = 5000.6;
  mark.m_Northing = 6999.4;
  struct Case {
    int mode;
    const char* text;
  };
  const Case cases[] = {{LABEL_NAME, "Pier"},
                        {LABEL_EASTING_NORTHING, "5001E\n6999N"},
                        {LABEL_NAME_EASTING_NORTHING, "Pier\n5001E\n6999N"},
                        {LABEL_NONE, ""}};
  long x = 0, y = 0;
  m_view->Gxy(mark.m_Easting, mark.m_Northing, x, y);
  for (const Case& c : cases) {
    mark.m_LabelMode = c.mode;
    const QImage drawn = Picture([&](Platform::Dc* dc) { m_view->DrawMark(dc, &mark); });
    const QImage expected = Picture([&](Platform::Dc* dc) {
      DrawSymbol(dc, 7, static_cast<int>(x), static_cast<int>(y), 0xFFFFFF, 1);
      DrawSymbolLabel(dc, static_cast<int>(x), static_cast<int>(y), c.text, 0xFF00FF, 1, 1, 400, 1, 0);
    });
    EXPECT_TRUE(drawn == expected) << c.mode;
  }
  // The two-line easting and northing label is taller than the name alone.
  mark.m_LabelMode = LABEL_NAME;
  const QImage name = Picture([&](Platform::Dc* dc) { m_view->DrawMark(dc, &mark); });
  mark.m_LabelMode = LABEL_EASTING_NORTHING;
  m_image.fill(Rgb(kBackground));
  m_view->DrawMark(m_dc.get(), &mark);
  EXPECT_GT(ChangedBox().Height(), 20);
  EXPECT_FALSE(name == m_image);
}

TEST_F(LayersDrawTest, MarkFamilyAndLightsBitmaps) {
  // A buoy from a family is its bitmap cell, not the plain symbol; lights
  // add their cell over it.
  CMark mark(MarkCode::Make(0, 7, 2, 3, 1));
  mark.m_Easting = kCentreE;
  mark.m_Northing = kCentreN;
  mark.m_LabelMode = LABEL_NONE;
  const QImage buoy = Picture([&](Platform::Dc* dc) { m_view->DrawMark(dc, &mark); });
  EXPECT_GT(ChangedAll(), 20);
  mark.m_SymbolCode = MarkCode::Make(0, 7, 2, 3, 0);
  const QImage plain = Picture([&](Platform::Dc* dc) { m_view->DrawMark(dc, &mark); });
  EXPECT_FALSE(buoy == plain);
  mark.m_SymbolCode = MarkCode::Make(2, 7, 2, 3, 1);
  const QImage lit = Picture([&](Platform::Dc* dc) { m_view->DrawMark(dc, &mark); });
  EXPECT_FALSE(lit == buoy);
}

class RingScan : public LayersDrawTest {
 protected:
  // A waypoint on the centre with its rings at 1:250000 (0.0128 px/m: the
  // 10 NM ring 237 pixels out), labels off unless asked.
  CWaypoint Waypoint() {
    Prepare(kScale250000);
    CWaypoint waypoint(MarkCode::Make(0, 7, 1, 1, 0));
    waypoint.m_Easting = kCentreE;
    waypoint.m_Northing = kCentreN;
    waypoint.m_LabelMode = LABEL_NONE;
    waypoint.m_RangeRings.m_On = 1;
    waypoint.m_RangeRings.m_Labels = 0;
    return waypoint;
  }
  // The x of each run of changed pixels along the row east of the centre
  // (past the waypoint's own symbol).
  std::vector<int> RunsEast() const {
    std::vector<int> runs;
    bool in = false;
    for (int x = 410; x < 800; ++x) {
      const bool changed = Changed(x, 300) || Changed(x, 299) || Changed(x, 301);
      if (changed && !in) runs.push_back(x);
      in = changed;
    }
    return runs;
  }
  COLORREF RingColourNear(int x) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Changed(x + dx, 300 + dy)) return At(x + dx, 300 + dy);
    return kBackground;
  }
};

TEST_F(RingScan, TenDottedLightGreenRingsToTenMiles) {
  CWaypointList list;
  list.Add(Waypoint());
  m_view->DrawWaypoints(m_dc.get(), &list);
  // Radii trunc(1852 i x 0.0128) for i = 1 to 10; the last at 10 NM.
  const int radii[10] = {23, 47, 71, 94, 118, 142, 165, 189, 213, 237};
  const std::vector<int> runs = RunsEast();
  ASSERT_EQ(runs.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(runs[i], 400 + radii[i], 1) << i;
    EXPECT_EQ(RingColourNear(400 + radii[i]), 0x80FF80u) << i;
  }
  // Dotted: the top of the outer ring, nearly level, has gaps.
  const int lit = ChangedIn(380, 63, 420, 64);
  EXPECT_GT(lit, 8);
  EXPECT_LT(lit, 32);
}

TEST_F(RingScan, FadingAndArcs) {
  CWaypoint waypoint = Waypoint();
  waypoint.m_RangeRings.m_PenStyle = 0;  // solid, for exact colours
  waypoint.m_RangeRings.m_Fade = 1;
  CWaypointList list;
  list.Add(waypoint);
  m_view->DrawWaypoints(m_dc.get(), &list);
  // Faded from the outside: ring i at (10 - i) / 10 of each byte, rounded
  // half away from zero; the outermost black.
  EXPECT_EQ(RingColourNear(423), 0x73E673u);  // 128 x 0.9 = 115.2, 255 x 0.9 = 229.5
  EXPECT_EQ(RingColourNear(637), 0x000000u);
  // Faded from the inside: the outermost keeps the full colour.
  list[0].m_RangeRings.m_FadeFromOutside = 0;
  m_image.fill(Rgb(kBackground));
  m_view->DrawWaypoints(m_dc.get(), &list);
  EXPECT_EQ(RingColourNear(637), 0x80FF80u);
  EXPECT_EQ(RingColourNear(423), 0x0D1A0Du);  // 12.8, 25.5, 12.8

  // An end angle below the start: the arc from 5 rad across north to 1 rad.
  list[0].m_RangeRings.m_Fade = 0;
  list[0].m_RangeRings.m_StartAngle = 5;
  list[0].m_RangeRings.m_EndAngle = 1;
  m_image.fill(Rgb(kBackground));
  m_view->DrawWaypoints(m_dc.get(), &list);
  EXPECT_GT(ChangedIn(398, 55, 403, 70), 0) << "north of the centre";
  EXPECT_EQ(ChangedIn(398, 530, 403, 545), 0) << "south";
  EXPECT_EQ(ChangedIn(630, 295, 645, 306), 0) << "east (1.57 rad)";
  EXPECT_EQ(ChangedIn(155, 295, 170, 306), 0) << "west (4.71 rad)";
  // 1 rad is east of north-east: the arc ends there.
  EXPECT_GT(ChangedIn(400 + 195, 300 - 130, 400 + 205, 300 - 122), 0);
}

TEST_F(RingScan, LabelsAndBoundedRings) {
  CWaypoint waypoint = Waypoint();
  waypoint.m_RangeRings.m_Labels = 1;
  // Label code 4 puts each label inside the bottom of its ring; code 0 at
  // the top outside it.
  waypoint.m_RangeRings.m_LabelPosition = 4;
  EXPECT_EQ(m_view->DrawRangeRings(m_dc.get(), waypoint.m_RangeRings, 400, 300, 0.0128), 10);
  EXPECT_GT(ChangedIn(380, 520, 420, 537), 20) << "the 10 NM label above the bottom of its ring";
  EXPECT_EQ(ChangedIn(370, 540, 430, 560), 0);

  // A 1 mm interval with 10 NM of rings: never millions of rings. Closer
  // than two pixels none are drawn; otherwise only those that can show.
  waypoint.m_RangeRings.m_Interval = 0.001;
  m_image.fill(Rgb(kBackground));
  EXPECT_EQ(m_view->DrawRangeRings(m_dc.get(), waypoint.m_RangeRings, 400, 300, 0.0128), 0);
  EXPECT_EQ(ChangedAll(), 0);
  // 1 mm rings three pixels apart out to 1000 km: those within the picture.
  waypoint.m_RangeRings.m_MaxRange = 1e6;
  const int drawn = m_view->DrawRangeRings(m_dc.get(), waypoint.m_RangeRings, 400, 300, 3000);
  EXPECT_GT(drawn, 150);
  EXPECT_LT(drawn, 200);
  // A centre far outside: only the rings that cross the picture.
  waypoint.m_RangeRings.m_Interval = 1;
  EXPECT_LE(m_view->DrawRangeRings(m_dc.get(), waypoint.m_RangeRings, 400, -100000, 3), 600 / 3 + 3);
}

TEST_F(LayersDrawTest, ExclusionCorners) {
  // Widths 20 m to port, 10 m to starboard; the corners at the current point.
  struct Case {
    const char* what;
    tagXY prev, cur, next;
    tagXY star, port;
  };
  const Case cases[] = {
      {"straight north", {0, 0}, {0, 100}, {0, 200}, {10, 100}, {-20, 100}},
      {"straight east", {0, 0}, {100, 0}, {200, 0}, {100, -10}, {100, 20}},
      {"right turn", {0, 0}, {0, 100}, {100, 100}, {10, 90}, {-20, 120}},
      {"left turn", {0, 0}, {0, 100}, {-100, 100}, {10, 110}, {-20, 80}},
      {"back the same way", {0, 0}, {0, 100}, {0, 0}, {10, 100}, {-20, 100}},
      {"back the same way east", {500, 700}, {600, 700}, {550, 700}, {600, 690}, {600, 720}},
  };
  for (const Case& c : cases) {
    double se = 0, sn = 0, pe = 0, pn = 0;
    CGridView::GetExclusionLineCoords(20, 10, c.prev.x, c.prev.y, c.cur.x, c.cur.y, c.next.x, c.next.y, se, sn, pe,
                                      pn);
    EXPECT_NEAR(se, c.star.x, 1e-9) << c.what;
    EXPECT_NEAR(sn, c.star.y, 1e-9) << c.what;
    EXPECT_NEAR(pe, c.port.x, 1e-9) << c.what;
    EXPECT_NEAR(pn, c.port.y, 1e-9) << c.what;
  }
}

// A route point with its outgoing leg's bearing.
CRoutePoint Point(double e, double n, double bearing) {
  CRoutePoint p(MarkCode::Make(0, 7, 1, 1, 0));
  p.m_Easting = e;
  p.m_Northing = n;
  p.m_Sine = std::sin(bearing);
  p.m_Cosine = std::cos(bearing);
  p.m_LabelMode = LABEL_NONE;
  return p;
}

TEST_F(LayersDrawTest, RoutesLegsAndZones) {
  // One point with its zone on: its mark only.
  CRouteList routes;
  CRoute route;
  route.m_ExclusionZone = 1;
  route.m_PortWidth = route.m_StarboardWidth = 20;
  route.m_Points.Add(Point(kCentreE, kCentreN, 0));
  routes.Add(route);
  const QImage one = Picture([&](Platform::Dc* dc) { m_view->DrawRoutes(dc, &routes); });
  const QImage mark = Picture([&](Platform::Dc* dc) { m_view->DrawMark(dc, &route.m_Points[0]); });
  EXPECT_TRUE(one == mark);

  // North 50 m then east 50 m, zone 20 m each side: the zone's sides are
  // square to the track (zone pen red over the white legs).
  route.m_Colour = 0xFFFFFF;
  route.m_Points.RemoveAll();
  route.m_Points.Add(Point(kCentreE, kCentreN - 50, 0));
  route.m_Points.Add(Point(kCentreE, kCentreN, M_PI / 2));
  route.m_Points.Add(Point(kCentreE + 50, kCentreN, M_PI / 2));
  routes[0] = route;
  m_image.fill(Rgb(kBackground));
  m_view->DrawRoutes(m_dc.get(), &routes);
  // The first leg: its starboard side 64 px east, its port side 64 px west.
  EXPECT_EQ(At(400 + 64, 300 + 100), 0x0000FFu);
  EXPECT_EQ(At(400 - 64, 300 + 100), 0x0000FFu);
  EXPECT_EQ(At(400, 300 + 100), 0xFFFFFFu);
  // The second leg's sides 64 px above and below it.
  EXPECT_EQ(At(400 + 100, 300 - 64), 0x0000FFu);
  EXPECT_EQ(At(400 + 100, 300 + 64), 0x0000FFu);
  // The corner of the turn: port sides meet 64 px up and left of it.
  EXPECT_EQ(At(400 - 64, 300 - 64), 0x0000FFu);
  EXPECT_EQ(At(400 - 64, 300 - 70), kBackground);

  // Zero widths: the zones are degenerate polygons along the legs, which
  // still show the legs and nothing beside them.
  routes[0].m_PortWidth = routes[0].m_StarboardWidth = 0;
  m_image.fill(Rgb(kBackground));
  m_view->DrawRoutes(m_dc.get(), &routes);
  EXPECT_NE(At(400, 300 + 100), kBackground);
  EXPECT_EQ(ChangedIn(400 + 5, 300 + 20, 400 + 80, 300 + 150), 0);

  // A highlighted point draws the leg to it in the active colour.
  routes[0].m_ExclusionZone = 0;
  routes[0].m_Points[1].m_Highlight = 1;
  m_image.fill(Rgb(kBackground));
  m_view->DrawRoutes(m_dc.get(), &routes);
  EXPECT_EQ(At(400, 300 + 100), 0x0000FFu);
  EXPECT_EQ(At(400 + 100, 300), 0xFFFFFFu);
  routes[0].m_Status = 0;
  m_image.fill(Rgb(kBackground));
  m_view->DrawRoutes(m_dc.get(), &routes);
  EXPECT_EQ(ChangedAll(), 0);
}

TEST_F(LayersDrawTest, OppositeLegsKeepTheirZoneAtThePoint) {
  // Out 50 m east and straight back: the zone stays about the route, never
  // drawn off towards the grid origin (far below left).
  CRouteList routes;
  CRoute route;
  route.m_ExclusionZone = 1;
  route.m_PortWidth = route.m_StarboardWidth = 10;
  route.m_Points.Add(Point(kCentreE - 25, kCentreN, M_PI / 2));
  route.m_Points.Add(Point(kCentreE + 25, kCentreN, 3 * M_PI / 2));
  route.m_Points.Add(Point(kCentreE - 10, kCentreN, 3 * M_PI / 2));
  routes.Add(route);
  m_view->DrawRoutes(m_dc.get(), &routes);
  const Platform::Rect box = ChangedBox();
  EXPECT_GE(box.left, 400 - 80 - 10);
  EXPECT_LE(box.right, 400 + 80 + 10);
  EXPECT_GE(box.top, 300 - 32 - 10);
  EXPECT_LE(box.bottom, 300 + 32 + 10);
}

TEST_F(LayersDrawTest, Boundaries) {
  CBoundaryList list;
  CBoundary boundary;
  boundary.m_Colour = 0x00FF00;
  boundary.m_Symbol = 1;  // a filled square, half size 4 at size index 1
  for (const tagXY& p : {tagXY{E(-100), N(-100)}, tagXY{E(100), N(-100)}, tagXY{E(100), N(100)},
                         tagXY{E(-100), N(100)}}) {
    CMark mark(MarkCode::Make(0, 1, 3, 9, 0));  // red triangles of their own
    mark.m_Easting = p.x;
    mark.m_Northing = p.y;
    mark.m_LabelMode = LABEL_NONE;
    boundary.m_Marks.Add(mark);
  }
  boundary.m_Status = 0;
  list.Add(boundary);
  m_view->DrawBoundary(m_dc.get(), &list);
  EXPECT_EQ(ChangedAll(), 0) << "status 0 draws nothing";

  list[0].m_Status = 1;
  m_view->DrawBoundary(m_dc.get(), &list);
  // Each mark a green square of half size 4, whatever its own code.
  EXPECT_EQ(At(300 + 3, 200 + 3), 0x00FF00u);
  EXPECT_EQ(At(300 - 3, 200 - 3), 0x00FF00u);
  EXPECT_NE(At(300 + 10, 200 + 10), 0x0000FFu);
  EXPECT_EQ(ChangedIn(300 - 15, 200 - 15, 300 - 6, 200 - 6), 0) << "no size-3 symbol";
  // The diagonal cross hatch fills the inside, not the outside.
  EXPECT_GT(ChangedIn(350, 250, 450, 350), 500);
  EXPECT_LT(ChangedIn(350, 250, 450, 350), 5000);
  EXPECT_EQ(ChangedIn(520, 420, 620, 520), 0);
  // A hidden mark is not drawn, the polygon still is.
  list[0].m_Marks[0].m_Display = 0;
  m_image.fill(Rgb(kBackground));
  m_view->DrawBoundary(m_dc.get(), &list);
  EXPECT_NE(At(300 - 3, 200 - 3), 0x00FF00u);
  EXPECT_EQ(At(500 + 3, 200 - 3), 0x00FF00u);
}

class AnchorsDraw : public LayersDrawTest {
 protected:
  // An anchor whose reference point is 50 m west of the centre and whose
  // current position (each drawn status) is 50 m east of it.
  static CAnchor Anchor(int status) {
    CAnchor a;
    a.m_Name = "A1";
    a.m_Easting = kCentreE - 50;
    a.m_Northing = kCentreN;
    for (int s = 2; s <= 4; ++s) a.SetStatusPosition(s, kCentreE + 50, kCentreN);
    a.m_Status = status;
    a.m_Radius = 20;
    return a;
  }
  CAnchorPattern Pattern(const CAnchor& anchor) {
    CAnchorPattern p;
    p.m_Pens[0] = {0, 1, 0x00FFFF, -2};
    p.m_Pens[1] = {0, 1, 0x00FF00, -2};
    p.m_Pens[2] = {0, 1, 0xFF00FF, -2};
    p.m_Pens[3] = {0, 1, 0xFFFFFF, -2};
    p.m_Anchors.Add(anchor);
    return p;
  }
};

TEST_F(AnchorsDraw, StatusesZeroAndOneDrawNothing) {
  for (int status : {0, 1, 5}) {
    const CAnchorPattern pattern = Pattern(Anchor(status));
    m_image.fill(Rgb(kBackground));
    m_view->DrawAnchors(m_dc.get(), &pattern);
    EXPECT_EQ(ChangedAll(), 0) << status;
  }
}

TEST_F(AnchorsDraw, LaidAnchorWithSecondPoint) {
  for (int status : {3, 4}) {
    CAnchor anchor = Anchor(status);
    anchor.m_Second = {kCentreE, kCentreN + 30};  // pixel (400, 204)
    const CAnchorPattern pattern = Pattern(anchor);
    const COLORREF pen = pattern.m_Pens[status - 2].colour;
    m_image.fill(Rgb(kBackground));
    m_view->DrawAnchors(m_dc.get(), &pattern);
    // Second point to reference in the status pen, current position to the
    // second point in the connecting pen.
    EXPECT_EQ(At(320, 252), pen) << status;
    EXPECT_EQ(At(480, 252), 0xFFFFFFu) << status;
    // No line straight from the current position to the reference.
    EXPECT_EQ(At(400, 300), kBackground) << status;
    // The small red circle (symbol 8, half size 12) at the second point.
    EXPECT_GT(CountColour({400 - 14, 204 - 14, 400 + 15, 204 + 15}, 0x0000FF), 40);
    EXPECT_EQ(CountColour({400 - 8, 204 - 8, 400 + 8, 204 - 3}, 0x0000FF), 0) << "hollow";
  }
}

TEST_F(AnchorsDraw, PlannedAnchorIgnoresTheSecondPoint) {
  CAnchor anchor = Anchor(2);
  anchor.m_Second = {kCentreE, kCentreN + 30};
  anchor.m_Segment[0] = {kCentreE - 40, kCentreN - 30};  // row 396
  anchor.m_Segment[1] = {kCentreE + 40, kCentreN - 30};
  anchor.m_SegmentLength = 0;
  CAnchorPattern pattern = Pattern(anchor);
  m_view->DrawAnchors(m_dc.get(), &pattern);
  EXPECT_EQ(At(400, 300), 0x00FFFFu) << "current position to reference, status 2 pen";
  EXPECT_EQ(At(400, 204), kBackground) << "no circle at the second point";
  EXPECT_EQ(At(400, 396), kBackground) << "a segment of length 0 is not drawn";
  pattern.m_Anchors[0].m_SegmentLength = 80;
  m_image.fill(Rgb(kBackground));
  m_view->DrawAnchors(m_dc.get(), &pattern);
  EXPECT_EQ(At(400, 396), 0xFFFFFFu);
}

TEST_F(AnchorsDraw, SymbolCellsAndCircle) {
  // Each status its own cell of the strip, drawn 20 pixels square about
  // the point; the circle of the radius in the status pen.
  QImage cells[3];
  const tagPen pen{0, 1, 0x00FF00, -2};
  for (int status = 2; status <= 4; ++status) {
    m_image.fill(Rgb(kBackground));
    m_view->DrawAnchor(m_dc.get(), &pen, static_cast<ANCHOR_STATUS_OPTIONS>(status), "", kCentreE, kCentreN, 0);
    const Platform::Rect box = ChangedBox();
    EXPECT_GE(box.left, 390);
    EXPECT_LE(box.right, 410);
    EXPECT_GE(box.top, 290);
    EXPECT_LE(box.bottom, 310);
    EXPECT_GT(box.Height(), 16) << "scaled by 5/4";
    cells[status - 2] = m_image.copy(390, 290, 20, 20);
  }
  EXPECT_FALSE(cells[0] == cells[1]);
  EXPECT_FALSE(cells[1] == cells[2]);
  m_image.fill(Rgb(kBackground));
  m_view->DrawAnchor(m_dc.get(), &pen, ANCHOR_LAID, "A1", kCentreE, kCentreN, 50);  // 160 px
  EXPECT_GT(ChangedIn(395, 300 + 12, 405, 300 + 40), 5) << "the name below";
  EXPECT_EQ(At(400, 300 - 160), 0x00FF00u);
  EXPECT_EQ(At(400, 300 - 100), kBackground);
}

// ---- targets

class TargetsDraw : public LayersDrawTest {
 protected:
  static CAisTarget Ais(double dx, double dy, double speed, double heading, double course) {
    CAisTarget t;
    t.m_Easting = E(dx);
    t.m_Northing = N(dy);
    t.m_Latitude = 0.9;
    t.m_Longitude = 0.01;
    t.m_Speed = speed;
    t.m_Heading = heading;
    t.m_Course = course;
    t.m_Mmsi = "235000001";
    return t;
  }
};

TEST_F(TargetsDraw, AisTriangleDirections) {
  // The apex (corner 1) 9 pixels out along the heading, or the course
  // without a heading; neither gives no triangle.
  struct Case {
    const char* what;
    double heading, course, turn;
    int ok, apexDx, apexDy;
  };
  const Case cases[] = {
      {"heading 90", 90, -1, 0, 1, 9, 0},
      {"heading 0", 0, 90, 0, 1, 0, -9},
      {"no heading: the course", -1, 90, 0, 1, 9, 0},
      {"heading not available: the course", DBL_MAX, 270, 0, 1, -9, 0},
      {"neither", -1, -1, 0, 0, 0, 0},
      {"heading missing, course not available", -1, DBL_MAX, 0, 0, 0, 0},
      {"turned 30, heading 30 points up", 30, -1, 30, 1, 0, -9},
      {"turned 30, heading 120 points right", 120, -1, 30, 1, 9, 0},
  };
  for (const Case& c : cases) {
    Prepare(kScale1000, c.turn);
    const CAisTarget target = Ais(0, 0, 5, c.heading, c.course);
    Platform::Point pixel, points[3];
    ASSERT_EQ(m_view->ComputeAisTriangle(&target, &pixel, points), c.ok) << c.what;
    EXPECT_EQ(pixel.x, 400);
    EXPECT_EQ(pixel.y, 300);
    if (!c.ok) continue;
    EXPECT_EQ(points[1].x - 400, c.apexDx) << c.what;
    EXPECT_EQ(points[1].y - 300, c.apexDy) << c.what;
  }
  CAisTarget outside = Ais(500, 0, 5, 90, 90);
  Platform::Point pixel, points[3];
  EXPECT_EQ(m_view->ComputeAisTriangle(&outside, &pixel, points), 0);
  outside = Ais(0, 0, 5, 90, 90);
  outside.m_Latitude = DBL_MAX;
  EXPECT_EQ(m_view->ComputeAisTriangle(&outside, &pixel, points), 0);
}

TEST_F(TargetsDraw, AisCircleOrTriangleAndColours) {
  CAis ais;
  ais.m_Labels = false;
  ais.m_Targets.Add(Ais(-200, 0, 0, 90, 90));    // at rest: a circle
  ais.m_Targets.Add(Ais(0, 0, 5, 90, -1));       // under way east
  ais.m_Targets.Add(Ais(200, 0, 5, -1, -1));     // no direction: a circle
  ais.m_Targets.Add(Ais(0, 150, 5, 180, 180));   // alert
  ais.m_Targets.Add(Ais(0, -150, 5, 0, 0));      // selected and alerted
  ais.m_Targets[3].m_Alert = true;
  ais.m_Targets[4].m_Alert = true;
  ais.m_Selected = 4;
  m_view->DrawAIS(m_dc.get(), &ais);

  // The circle: radius 5 about the pixel, cyan inside a black outline.
  EXPECT_EQ(At(200, 300), 0xFFFF00u);
  EXPECT_EQ(At(200 - 5, 300), 0x000000u);
  EXPECT_EQ(ChangedIn(200 - 12, 300 - 12, 200 + 12, 300 + 12), ChangedIn(200 - 6, 300 - 6, 200 + 6, 300 + 6));
  EXPECT_EQ(At(600, 300), 0xFFFF00u);
  // The triangle: 18 long pointing east, its base 10 wide west of the pixel.
  EXPECT_EQ(At(400, 300), 0xFFFF00u);
  EXPECT_EQ(At(405, 300), 0xFFFF00u);
  EXPECT_EQ(At(394, 302), 0xFFFF00u);
  EXPECT_EQ(At(405, 303), kBackground);
  EXPECT_EQ(At(411, 300), kBackground);
  // Alerted red; selected yellow even when alerted.
  EXPECT_EQ(At(400, 450), 0x0000FFu);
  EXPECT_EQ(At(400, 150), 0x00FFFFu);
  EXPECT_EQ(ais.m_Targets[4].GetSymbol().colour, 65535u);
  EXPECT_EQ(ais.m_Targets[3].GetSymbol().colour, 255u);
  EXPECT_EQ(ais.m_Targets[0].GetSymbol().colour, 16776960u);
  // A selection past the list selects nothing.
  ais.m_Selected = 9;
  m_view->DrawAIS(m_dc.get(), &ais);
  EXPECT_EQ(At(400, 150), 0x0000FFu);
  // An unshown list, a hidden target, a target without position: nothing.
  ais.m_Targets[0].m_Shown = false;
  ais.m_Targets[1].m_Longitude = DBL_MAX;
  m_image.fill(Rgb(kBackground));
  m_view->DrawAIS(m_dc.get(), &ais);
  EXPECT_EQ(ChangedIn(150, 250, 450, 350), 0);
  ais.m_Shown = false;
  m_image.fill(Rgb(kBackground));
  m_view->DrawAIS(m_dc.get(), &ais);
  EXPECT_EQ(ChangedAll(), 0);
}

TEST_F(TargetsDraw, LabelBoxAndTexts) {
  // The box hangs below the pixel: from x - w/2 - 5 to that plus w + 5,
  // from y + 9 to y + h + 10; a black frame around a pale yellow inside.
  Platform::FontChoice font;
  font.face = "Arial";
  font.height = PointsToLogicalHeight(m_dc.get(), 10);
  m_dc->SetFont(font);
  const std::string text = "MMSI";
  const Platform::Size size = m_dc->TextExtent(text);
  m_view->DrawLabel(m_dc.get(), text, {100, 100}, 0x0000FF);
  const int left = 100 - size.cx / 2 - 5, right = left + size.cx + 5, bottom = 100 + size.cy + 10;
  const Platform::Rect box = ChangedBox();
  EXPECT_EQ(box.left, left);
  EXPECT_EQ(box.right, right);
  EXPECT_EQ(box.top, 109);
  EXPECT_EQ(box.bottom, bottom);
  EXPECT_EQ(At(left, 110), 0x000000u);
  EXPECT_EQ(At(right - 1, 110), 0x000000u);
  EXPECT_EQ(At(left + 1, 110), 15204351u);

  // Label mode 3 with "N/A" shows the MMSI; ARPA labels show the name.
  CAisTarget target = Ais(0, 0, 0, -1, -1);
  target.m_Imo = "N/A";
  const QImage imo = Picture([&](Platform::Dc* dc) {
    m_view->DrawAISLabel(dc, &target, {400, 300}, AIS_LABEL_IMO, 0);
  });
  const QImage mmsi = Picture([&](Platform::Dc* dc) { m_view->DrawLabel(dc, "235000001", {400, 300}, 0); });
  EXPECT_TRUE(imo == mmsi);

  CARPA arpa;
  CARPATarget radar;
  radar.m_Easting = kCentreE;
  radar.m_Northing = kCentreN;
  radar.m_Name = "R12";
  radar.m_Valid = true;
  arpa.m_Targets.Add(radar);
  arpa.m_SymbolColour = 0x00FF00;
  const QImage drawn = Picture([&](Platform::Dc* dc) { m_view->DrawARPA(dc, &arpa); });
  EXPECT_EQ(drawn.pixel(400, 300), Rgb(0x00FF00));
  EXPECT_EQ(drawn.pixel(400, 300 + 15), Rgb(15204351));
  arpa.m_Targets[0].m_Valid = false;
  m_image.fill(Rgb(kBackground));
  m_view->DrawARPA(m_dc.get(), &arpa);
  EXPECT_EQ(ChangedAll(), 0);
}

TEST_F(TargetsDraw, TargetShapesAndHeadings) {
  CTarget target;
  target.m_Easting = kCentreE;
  target.m_Northing = kCentreN;
  target.m_Symbols[0] = {0, 1, 0x00FF00, -1, 0, 1, 1};
  struct Case {
    const char* what;
    double turn, heading;
    int shape;       // of the set in use
    int drawnShape;  // what DrawTargetShape must have drawn
    double drawnTurn;
  };
  const Case cases[] = {
      {"shape 1 without dimensions", 0, 45, 1, 1, M_PI / 4},
      {"no heading: the circle of its size", 0, -1, 3, 5, 0},
      {"turned 30, heading 30 points up", 30, 30, 3, 3, 0},
      {"turned 30, heading 0", 30, 0, 3, 3, -M_PI / 6},
  };
  for (const Case& c : cases) {
    Prepare(kScale1000, c.turn);
    target.m_Heading = c.heading;
    target.m_Symbols[0].shape = c.shape;
    const QImage drawn = Picture([&](Platform::Dc* dc) { m_view->DrawTarget(dc, &target); });
    const QImage expected = Picture([&](Platform::Dc* dc) {
      DrawTargetShape(dc, c.drawnShape, 400, 300, c.drawnTurn, 0, 1, 0x00FF00, -1, 1);
    });
    EXPECT_TRUE(drawn == expected) << c.what;
  }

  // With dimensions, shape 1 is the hull at true size: 100 m by 20 m is
  // 320 by 64 pixels at 1:1000.
  Prepare(kScale1000);
  target.m_Heading = 0;
  target.m_Symbols[0].shape = 1;
  target.SetDimensions(50, 50, 10, 10);
  m_view->DrawTarget(m_dc.get(), &target);
  Platform::Rect box = ChangedBox();
  EXPECT_NEAR(box.Height(), 320, 2);
  EXPECT_NEAR(box.Width(), 64, 2);
  // Turned east it lies across.
  target.m_Heading = 90;
  m_image.fill(Rgb(kBackground));
  m_view->DrawTarget(m_dc.get(), &target);
  box = ChangedBox();
  EXPECT_NEAR(box.Width(), 320, 2);
  // A shape outside 1 to 6 and a hidden target draw nothing.
  target.m_Symbols[0].shape = 7;
  m_image.fill(Rgb(kBackground));
  m_view->DrawTarget(m_dc.get(), &target);
  EXPECT_EQ(ChangedAll(), 0);
  target.m_Symbols[0].shape = 2;
  target.m_Shown = false;
  m_view->DrawTarget(m_dc.get(), &target);
  EXPECT_EQ(ChangedAll(), 0);

  // The intended location is drawn at its intended position.
  CIntendedLocation intended;
  intended.m_Easting = kCentreE;
  intended.m_Northing = kCentreN;
  intended.m_IntendedEasting = E(100);
  intended.m_IntendedNorthing = N(0);
  intended.m_Heading = 0;
  m_view->DrawIntendedLocation(m_dc.get(), &intended);
  EXPECT_EQ(ChangedIn(380, 280, 420, 320), 0);
  EXPECT_GT(ChangedIn(480, 280, 520, 320), 50);
}

// Every layer on one sheet, saved beside the build for the eye.
TEST_F(LayersDrawTest, Sheet) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "pictures";
  std::filesystem::create_directories(folder);
  Prepare(kScale1000);
  m_image.fill(Qt::black);

  CBoundaryList boundaries;
  CBoundary boundary;
  for (const tagXY& p : {tagXY{E(-380), N(-280)}, tagXY{E(-200), N(-280)}, tagXY{E(-180), N(-120)},
                         tagXY{E(-380), N(-100)}}) {
    CMark m;
    m.m_Easting = p.x;
    m.m_Northing = p.y;
    m.m_LabelMode = LABEL_NONE;
    boundary.m_Marks.Add(m);
  }
  boundaries.Add(boundary);
  m_view->DrawBoundary(m_dc.get(), &boundaries);

  CRouteList routes;
  CRoute route;
  route.m_Colour = 0xFFFFFF;
  route.m_ExclusionZone = 1;
  route.m_PortWidth = 12;
  route.m_StarboardWidth = 8;
  const tagXY legs[] = {{E(-350), N(250)}, {E(-200), N(150)}, {E(-50), N(230)}, {E(20), N(100)}};
  for (int i = 0; i < 4; ++i) {
    const tagXY& a = legs[i];
    const tagXY& b = legs[std::min(i + 1, 3)];
    const double bearing = i < 3 ? std::atan2(b.x - a.x, b.y - a.y) : 0;
    CRoutePoint p = Point(a.x, a.y, i < 3 ? bearing : std::atan2(legs[3].x - legs[2].x, legs[3].y - legs[2].y));
    p.m_Name = "R" + std::to_string(i + 1);
    p.m_LabelMode = LABEL_NAME;
    routes.Add(CRoute()), routes.RemoveAt(1);
    route.m_Points.Add(p);
  }
  route.m_Points[2].m_Highlight = 1;
  routes[0] = route;
  m_view->DrawRoutes(m_dc.get(), &routes);

  CWaypointList waypoints;
  CWaypoint wp(MarkCode::Make(0, 2, 1, 8, 0));
  wp.m_Name = "WP rings";
  wp.m_Easting = E(120);
  wp.m_Northing = N(-150);
  wp.m_RangeRings.m_On = 1;
  wp.m_RangeRings.m_Interval = 10;
  wp.m_RangeRings.m_MaxRange = 40;
  wp.m_RangeRings.m_LabelPosition = 1;
  wp.m_RangeRings.m_StartAngle = 5;
  wp.m_RangeRings.m_EndAngle = 2.5;
  waypoints.Add(wp);
  CWaypoint buoy(MarkCode::Make(2, 0, 2, 4, 1));
  buoy.m_Name = "Buoy";
  buoy.m_Easting = E(300);
  buoy.m_Northing = N(-240);
  buoy.m_LabelMode = LABEL_NAME_EASTING_NORTHING;
  waypoints.Add(buoy);
  m_view->DrawWaypoints(m_dc.get(), &waypoints);

  CAnchorPattern pattern;
  CAnchor laid;
  laid.m_Name = "Laid";
  laid.m_Easting = E(150);
  laid.m_Northing = N(150);
  laid.m_Status = ANCHOR_LAID;
  laid.SetStatusPosition(ANCHOR_LAID, E(330), N(120));
  laid.m_Second = {E(260), N(220)};
  laid.m_Radius = 10;
  laid.m_Markers.push_back({{E(290), N(170)}, {{E(280), N(180)}, {E(300), N(160)}}});
  pattern.m_Anchors.Add(laid);
  CAnchor planned;
  planned.m_Name = "Planned";
  planned.m_Easting = E(150);
  planned.m_Northing = N(150);
  planned.m_Status = ANCHOR_PLANNED;
  planned.SetStatusPosition(ANCHOR_PLANNED, E(330), N(270));
  planned.m_Segment[0] = {E(200), N(270)};
  planned.m_Segment[1] = {E(300), N(280)};
  planned.m_SegmentLength = 100;
  pattern.m_Anchors.Add(planned);
  m_view->DrawAnchors(m_dc.get(), &pattern);

  CTarget vessel;
  vessel.m_Easting = E(0);
  vessel.m_Northing = N(0);
  vessel.m_Heading = 30;
  vessel.m_Symbols[0].shape = 1;
  vessel.SetDimensions(30, 20, 6, 6);
  m_view->DrawTarget(m_dc.get(), &vessel);
  CIntendedLocation intended;
  intended.m_IntendedEasting = E(60);
  intended.m_IntendedNorthing = N(-60);
  intended.m_Symbols[0].colour = 0xFF00FF;
  intended.m_Symbols[0].brush = -2;
  intended.m_Heading = 30;
  m_view->DrawIntendedLocation(m_dc.get(), &intended);

  CAis ais;
  const double headings[] = {0, 45, 90, 200, -1, -1};
  const double speeds[] = {5, 5, 5, 5, 5, 0};
  for (int i = 0; i < 6; ++i) {
    CAisTarget t;
    t.m_Easting = E(150 + 40 * i);
    t.m_Northing = N(-20);
    t.m_Latitude = 0.9;
    t.m_Longitude = 0.0;
    t.m_Speed = speeds[i];
    t.m_Heading = headings[i];
    t.m_Course = i == 4 ? 300 : -1;
    t.m_Mmsi = std::to_string(235000000 + i);
    t.m_Alert = i == 2;
    ais.m_Targets.Add(t);
  }
  ais.m_Selected = 1;
  m_view->DrawAIS(m_dc.get(), &ais);
  CARPA arpa;
  CARPATarget radar;
  radar.m_Valid = true;
  radar.m_Name = "ARPA 7";
  radar.m_Easting = E(-100);
  radar.m_Northing = N(60);
  arpa.m_Targets.Add(radar);
  m_view->DrawARPA(m_dc.get(), &arpa);
  EXPECT_GT(ChangedAll(), 10000);
  ASSERT_TRUE(m_image.save(QString::fromStdString((folder / "plenara_layers.png").string())));
}

}  // namespace
