// The routes drawn over the demo chart: the three raster operations on
// their own, the point symbols probed pixel by pixel (flash, icons forced
// off, the point being moved, the pointer's mark), the pens and the rubber
// band handed to the recorded line drawers, the arrival circles, the label
// table through the recorded text output, the great-circle labels, and what
// is not drawn. Pictures of a sample database are saved in the build folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/icons/waypoint_icon_art.h"
#include "platform/dc.h"
#include "route_draw_env.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/navcalc/deviation.h"

namespace RouteTest {
namespace {

// Exact equality is meant: the line drawers are handed positions taken from the route table or
// from RubberBandEnd, not recomputed ones. Pixels and plans are not compared.
bool SamePlace(const PositionRecord& a, const PositionRecord& b) {
  return a.wgs84.lon == b.wgs84.lon && a.wgs84.lat == b.wgs84.lat;
}

TEST(RouteRasterOps, MatchTheirPublishedTruthTables) {
  // Source 0 0 1 1 and destination 0 1 0 1 (black 0, white 1), row by row.
  auto image = [](const int bits[4]) {
    QImage i(2, 2, QImage::Format_RGB32);
    for (int k = 0; k < 4; ++k) i.setPixel(k % 2, k / 2, bits[k] ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return i;
  };
  // Read together, the two arrays cover all four pairs of source and destination.
  const int s[4] = {0, 0, 1, 1}, d[4] = {0, 1, 0, 1};
  struct Case {
    Platform::RasterOp op;
    int result[4];
  } cases[] = {
      {Platform::NOTSRCCOPY, {1, 1, 0, 0}},  // not S
      {Platform::SRCINVERT, {0, 1, 1, 0}},   // S xor D
      {Platform::SRCAND, {0, 0, 0, 1}},      // S and D
  };
  const QImage source = image(s);
  for (const Case& c : cases) {
    // Each operation overwrites its target, so the destination is built anew for every case.
    QImage target = image(d);
    {
      Platform::Dc dc(&target);
      dc.BitBlt(0, 0, 2, 2, source, 0, 0, c.op);
    }
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(target.pixel(k % 2, k / 2) | 0xFF000000u, c.result[k] ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
          << std::hex << c.op << " pixel " << k;
  }
}

// Each test sets routes and modes in the shared module state, draws, and then looks at what came
// out: m_image against plain for symbols and circles, or the lists lines, texts and passages for
// what was handed to the recorders. Draw empties those three lists first; a direct call of
// Routes::DrawRoutes adds to them.
class RouteDrawTest : public RouteDrawEnv {
 protected:
  // Route 1 of three points in a row on plan 0, rhumb-line legs.
  void ThreePointRoute() {
    SetRouteTable({MakeRoute("Coast", 1,
                             {PointAt("R1.WP1", 1, 0, 1000, 1000), PointAt("R1.WP2", 2, 0, 1200, 1000),
                              PointAt("R1.WP3", 3, 0, 1400, 1000)},
                             {0, 0})});
  }
  // The position is read from the table at each call, so the result follows a point that a test
  // has moved.
  ChartPixelPoint Pt(int16_t route, int16_t point, int16_t plan = 0) {
    return ScreenOf(RoutePoint(route, point).Position, plan);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records()) out.push_back(r.text);
    return out;
  }
};

TEST_F(RouteDrawTest, SymbolsByFlashIconsChoiceAndTheMovedPoint) {
  RecordLinesAndTexts();  // the legs would cross the cells
  ThreePointRoute();
  // Symbol 1 is the bar, which is why CellAt is given 1 for this point below.
  RoutePoint(1, 2).Icon = 1;
  Routes::S().ActiveRoute = 1;
  Routes::S().ActiveRoutePoint = 1;
  Routes::S().SelectedRoute = 1;
  Routes::S().SelectedRoutePoint = 3;
  // Flash -1 inverts the active point and no other. Icons off (-1) removes ordinary points, but
  // the active one stays, and in mode 7 so does the selected one: the fifth row expects Symbol,
  // Plain, Symbol.
  struct Case {
    int16_t palette, iconsOff, flash, mode;
    Cell active, other, third;  // points 1, 2 and 3 (3 is moved in mode 7)
  } cases[] = {
      {0, 0, -1, 1, Cell::Inverted, Cell::Symbol, Cell::Symbol},
      {0, 0, 0, 1, Cell::Symbol, Cell::Symbol, Cell::Symbol},
      {0, -1, -1, 1, Cell::Inverted, Cell::Plain, Cell::Plain},
      {0, -1, 0, 1, Cell::Symbol, Cell::Plain, Cell::Plain},
      {0, -1, 0, 7, Cell::Symbol, Cell::Plain, Cell::Symbol},
      {2, 0, -1, 7, Cell::Inverted, Cell::Symbol, Cell::Symbol},
  };
  for (const Case& c : cases) {
    // The hook set by the fixture hands this member to the drawing code and CellAt reads it too:
    // palette 2 takes the expected colours from strip rows 32 to 47.
    palette = c.palette;
    Globals::S().RouteIconsOff = c.iconsOff;
    Routes::S().FlashState = c.flash;
    ChartMouse::SetMouseMode(c.mode);
    Draw();
    const std::string what = "palette " + std::to_string(c.palette) + " icons off " + std::to_string(c.iconsOff) +
                             " flash " + std::to_string(c.flash) + " mode " + std::to_string(c.mode);
    EXPECT_EQ(CellAt(Pt(1, 1)), c.active) << what;
    EXPECT_EQ(CellAt(Pt(1, 2), 1), c.other) << what;
    EXPECT_EQ(CellAt(Pt(1, 3)), c.third) << what;
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RouteDrawTest, PensRubberBandAndPointerMarkByMode) {
  RecordLinesAndTexts();
  // Leg type 0 goes to the rhumb line drawer and -1 to the great circle drawer, so this route must
  // give one call of each.
  auto coast = MakeRoute("Coast", 1,
                         {PointAt("A", 1, 0, 900, 900), PointAt("B", 2, 0, 1100, 900), PointAt("C", 3, 0, 1300, 950)},
                         {0, -1});
  coast.Colour = 9;
  auto entered = MakeRoute("New", 2, {PointAt("D", 1, 0, 900, 1100), PointAt("E", 2, 0, 1100, 1100)}, {0});
  entered.Colour = 4;
  auto foreign = MakeRoute("Foreign", 3, {PointAt("F", 1, 0, 900, 1300), PointAt("G", 2, 0, 1100, 1300)}, {0});
  foreign.Colour = 20;  // outside the table, from another program
  auto hidden = MakeRoute("Hidden", 4, {PointAt("H", 1, 0, 900, 1400), PointAt("I", 2, 0, 1100, 1400)}, {0});
  hidden.Displayed = 0;
  SetRouteTable({coast, entered, foreign, hidden});
  auto& s = Routes::S();
  s.ActiveRoute = 1;
  s.ActiveRoutePoint = 2;
  s.RouteBeingEntered = 2;
  s.SelectedRoute = 4;  // hidden, yet its passage is drawn
  s.RubberBandEnd = At(0, 1400, 1200);
  const ChartPixelPoint end = ScreenOf(s.RubberBandEnd);
  const Platform::ColourRef lightBlue = Platform::Rgb(0, 0, 255), red = Platform::Rgb(128, 0, 0);
  for (int16_t mode : {int16_t{1}, int16_t{3}, int16_t{7}, int16_t{18}}) {
    ChartMouse::SetMouseMode(mode);
    Draw();
    const bool entering = mode == 3 || mode == 18;
    std::vector<std::string> got;
    for (const LineCall& l : lines)
      got.push_back(l.kind + " w" + std::to_string(l.width) + " c" + std::to_string(l.colour));
    // Calls come in table order: the active route's two legs with pen width 2, then the entered
    // route's leg. The rubber band follows its own route and so stands before the foreign one;
    // modes 3 and 18 give five calls, 1 and 7 give four.
    std::vector<std::string> want = {"RL w2 c" + std::to_string(lightBlue), "GC w2 c" + std::to_string(lightBlue),
                                     "RL w1 c" + std::to_string(red)};
    if (entering) want.push_back("RL w1 c" + std::to_string(red));
    want.push_back("RL w1 c0");
    EXPECT_EQ(got, want) << "mode " << mode;
    if (entering && lines.size() == 5) {
      EXPECT_TRUE(SamePlace(lines[3].from, RoutePoint(2, 2).Position));
      EXPECT_TRUE(SamePlace(lines[3].to, s.RubberBandEnd));
    }
    EXPECT_EQ(CellAt(end), entering ? Cell::Symbol : Cell::Plain) << "mode " << mode;
    EXPECT_EQ(passages, std::vector<int16_t>{4}) << "mode " << mode;
  }
  // Great circles chosen for routes: the rubber band is one.
  ChartDisplay::Options().greatCircle[3] = true;
  ChartMouse::SetMouseMode(3);
  Draw();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3].kind, "GC");
  EXPECT_TRUE(SamePlace(lines[3].to, s.RubberBandEnd));
  EXPECT_GT(lines[3].distance, 0.0);
  // The foreign colour drew in black and said nothing, on every redraw.
  EXPECT_TRUE(Shown().empty());
}

// With no point entered there is nothing to start a rubber band from. In mode 3 the pointer's mark
// still shows, in mode 18 it does not.
TEST_F(RouteDrawTest, NewRouteShowsThePointerMarkAloneWithTheDefaultCircle) {
  SetRouteTable({MakeRoute("New", 1, {}, {})});
  Routes::S().RouteBeingEntered = 1;
  Routes::S().RubberBandEnd = At(0, 1200, 1000);
  const ChartPixelPoint end = ScreenOf(Routes::S().RubberBandEnd);
  // Half a nautical mile in screen pixels: the plan's pixels per mile, divided by the scale of the
  // view. Both default ranges below have this size; their sign decides whether the circle is
  // drawn.
  const int radius = static_cast<int>(std::lround(0.5 * Oravel::GetPixelsPerNM(0) / Chart::GetChartPixelScale()));
  // The symbol's cell reaches 8 pixels right of the point, so a radius above 12 keeps the circle
  // outside it.
  ASSERT_GT(radius, 12);
  ASSERT_LT(end.x + radius + 3, m_width);
  RecordLinesAndTexts();
  struct Case {
    int16_t mode;
    float defaultRange;
    Cell mark;
    bool circle;
  } cases[] = {{3, -0.5F, Cell::Symbol, true}, {3, 0.5F, Cell::Symbol, false}, {18, -0.5F, Cell::Plain, false}};
  for (const Case& c : cases) {
    ChartMouse::SetMouseMode(c.mode);
    Alarms::S().settings.WaypointAlarmRange = c.defaultRange;
    Draw();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(CellAt(end), c.mark) << c.mode << " " << c.defaultRange;
    // Rounding may put the edge one pixel further in, so either of two neighbours will do.
    EXPECT_EQ(RedAt(end.x + radius, end.y) || RedAt(end.x + radius - 1, end.y), c.circle) << c.defaultRange;
    EXPECT_EQ(RedAt(end.x, end.y - radius) || RedAt(end.x, end.y - radius + 1), c.circle) << c.defaultRange;
  }
}

TEST_F(RouteDrawTest, OnePointRouteShowsItsSymbolAndLabelsWithoutALine) {
  RecordLinesAndTexts();
  auto lone = MakeRoute("Lone", 1, {PointAt("Buoy", 1, 0, 1100, 1000)}, {});
  // Mode 3 sets both bits, 1 for the name and 2 for the position.
  lone.Points[1].LabelMode = 3;
  SetRouteTable({lone});
  Draw();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(CellAt(Pt(1, 1)), Cell::Symbol);
  std::string lat, lon;
  // The wanted texts come from the program's own formatter, so this checks which texts appear and
  // in what order, not how a position is written.
  GenFuncs::FormatLatLong(lat, lon, RoutePoint(1, 1).Position, 0, Chart::IsShiftData(0));
  std::vector<std::string> got;
  for (const TextCall& t : texts) got.push_back(t.text);
  EXPECT_EQ(got, (std::vector<std::string>{"Buoy", lat, lon}));
}

TEST_F(RouteDrawTest, TheSelectedRoutesPassageDrawsOnThePictureTheRoutesHold) {
  RecordLinesAndTexts();
  SetRouteTable({MakeRoute("Lone", 1, {PointAt("Buoy", 1, 0, 1100, 1000)}, {})});
  Routes::S().SelectedRoute = 1;
  ASSERT_EQ(m_dc.painter, nullptr);  // the routes begin their own painter
  bool drew = false;
  // Qt allows one active painter per image. The passage therefore has to draw with the painter
  // DrawRoutes has begun and passes in target; a second one on the same image would fail to begin.
  PassageServices::H().DrawPassage = [&](OravelDc* target) {
    Platform::Dc dc(target->device, target->painter);
    drew = dc.IsValid();
    if (drew) dc.Painter()->fillRect(QRect(2, 2, 4, 4), QColor(0, 255, 0));
  };
  // Draw would put its own passage recorder in place of this hook, so DrawRoutes is called
  // directly.
  Routes::DrawRoutes(&m_dc);
  EXPECT_TRUE(drew);
  EXPECT_EQ(m_image.pixel(3, 3), qRgb(0, 255, 0));
}

TEST_F(RouteDrawTest, ArrivalCircleOnlyForANegativeRange) {
  RecordLinesAndTexts();
  SetRouteTable({MakeRoute("Circles", 1,
                           {PointAt("A", 1, 0, 900, 1000), PointAt("B", 2, 0, 1300, 1000),
                            PointAt("C", 3, 0, 1700, 1000)},
                           {0, 0})});
  RoutePoint(1, 1).AlarmRange = -0.5F;
  RoutePoint(1, 2).AlarmRange = 0.5F;
  RoutePoint(1, 3).AlarmRange = 0.0F;
  const double perPixel = Oravel::GetPixelsPerNM(0) / Chart::GetChartPixelScale();
  const int radius = static_cast<int>(std::lround(0.5 * perPixel));
  ASSERT_GT(radius, 12);
  Draw();
  const ChartPixelPoint a = Pt(1, 1);
  EXPECT_TRUE(RedAt(a.x + radius, a.y) || RedAt(a.x + radius - 1, a.y));
  EXPECT_TRUE(RedAt(a.x - radius, a.y) || RedAt(a.x - radius + 1, a.y));
  // Three pixels outside and four inside the edge nothing is red: the circle is a thin outline,
  // not a disc.
  EXPECT_FALSE(RedAt(a.x + radius + 3, a.y));
  EXPECT_FALSE(RedAt(a.x + radius - 4, a.y));
  for (int16_t point : {int16_t{2}, int16_t{3}}) {
    const ChartPixelPoint p = Pt(1, point);
    int red = 0;
    // The count starts at 9 because the symbol's cell ends at 8, and runs 3 pixels past the
    // radius, so that a circle drawn by mistake would be crossed.
    for (int dx = 9; dx <= radius + 3; ++dx) red += RedAt(p.x + dx, p.y) + RedAt(p.x, p.y + dx);
    EXPECT_EQ(red, 0) << "point " << point;
  }
}

TEST_F(RouteDrawTest, LabelTableByLabelsChoicePointKindAndLabelMode) {
  RecordLinesAndTexts();
  ThreePointRoute();
  auto& s = Routes::S();
  s.SelectedRoute = 1;
  s.SelectedRoutePoint = 2;  // the point being moved in mode 7
  s.RouteBeingEntered = 1;   // the pointer's mark in mode 3
  s.RubberBandEnd = At(0, 1600, 1100);
  enum Kind { Ordinary, Moved, Cursor };
  // Which texts each kind of point shows: name, position.
  struct Expect {
    bool name, position;
  };
  struct Case {
    int16_t labels, labelMode;
    bool live;  // "Active Position Display"
    Expect ordinary, moved, cursor;
  };
  std::vector<Case> cases;
  for (int16_t labels : {int16_t{0}, int16_t{1}, int16_t{2}})
    for (int mode = 0; mode <= 3; ++mode)
      for (bool live : {true, false}) {
        // Setting 2 hides all texts and 1 shows all; under 0 the bits of the point's own mode
        // count, so mode 2 gives the position alone. The moved point and the pointer's mark ignore
        // both and follow the live setting.
        const Expect ordinary = labels == 2   ? Expect{false, false}
                                : labels == 1 ? Expect{true, true}
                                              : Expect{(mode & 1) != 0, (mode & 2) != 0};
        cases.push_back({labels, static_cast<int16_t>(mode), live, ordinary, {false, live}, {false, live}});
      }
  // The texts centred on the point at its three rows, in the order drawn.
  QImage scratch(8, 8, QImage::Format_RGB32);
  Platform::Dc measure(&scratch);
  // Collects the texts that belong to the point at pt, as row offset and text, and compares them
  // with the wanted ones. p is null for the pointer's mark; its name flag is false in each case,
  // so p->Name is not reached then.
  auto check = [&](const ChartPixelPoint& pt, const PointRecord* p, const Expect& e, const std::string& what) {
    std::vector<std::string> got;
    for (const TextCall& t : texts) {
      // The name is put out 11 pixels below the point, latitude and longitude 38 and 24 above it.
      const bool row = t.y == pt.y + 11 || t.y == pt.y - 38 || t.y == pt.y - 24;
      // Half a pixel is allowed for odd widths: a text 31 wide put out at pt.x - 15 has its centre
      // at pt.x + 0.5.
      if (row && std::abs(t.x + measure.TextExtent(t.text).cx / 2.0 - pt.x) <= 0.5)
        got.push_back(std::to_string(t.y - pt.y) + " " + t.text);
    }
    std::string lat, lon;
    GenFuncs::FormatLatLong(lat, lon, p ? p->Position : s.RubberBandEnd, 0, Chart::IsShiftData(0));
    std::vector<std::string> want;
    if (e.name) want.push_back("11 " + p->Name);
    if (e.position) {
      want.push_back("-38 " + lat);
      want.push_back("-24 " + lon);
    }
    EXPECT_EQ(got, want) << what;
  };
  for (const Case& c : cases) {
    Globals::S().ChartLabelMode = c.labels;
    ChartDisplay::Options().activeCoord = c.live;
    for (int i = 1; i <= 3; ++i) RoutePoint(1, i).LabelMode = c.labelMode;
    const std::string what = "labels " + std::to_string(c.labels) + " mode " + std::to_string(c.labelMode) +
                             (c.live ? " live" : "");
    ChartMouse::SetMouseMode(ChartMouse::kModeDropRoutePoint);
    Draw();
    check(Pt(1, 1), &RoutePoint(1, 1), c.ordinary, what + " ordinary");
    check(Pt(1, 2), &RoutePoint(1, 2), c.moved, what + " moved");
    ChartMouse::SetMouseMode(ChartMouse::kModeRouteEntry);
    Draw();
    // In route entry the same selected point has to behave as an ordinary one again.
    check(Pt(1, 2), &RoutePoint(1, 2), c.ordinary, what + " not moved in mode 3");
    check(ScreenOf(s.RubberBandEnd), nullptr, c.cursor, what + " cursor");
  }
}

TEST_F(RouteDrawTest, GreatCircleLabelsInEveryBearingUnit) {
  Deviation::S().DeviationTable.fill(2.0F);
  // The variation is subtracted and halves round to even: 10.5 - 3 = 7.5 gives 008, 359.5 - 3 =
  // 356.5 gives 356. The compass case writes its C as a separate literal, because C is a hex digit
  // and would otherwise be read as part of the escape before it.
  struct Case {
    int16_t unit;
    double course;
    float variation;
    std::string label;
  } cases[] = {
      {0, 47.2, 3.0F, "12.350 NM 047 \xB0T"},
      {1, 10.5, 3.0F, "12.350 NM 008 \xB0M"},
      {1, 359.5, 3.0F, "12.350 NM 356 \xB0M"},
      {1, 0.5, 3.0F, "12.350 NM 358 \xB0M"},     // 357.5, halves to even
      {2, 2.0, 3.0F, "12.350 NM 001 \xB0" "C"},  // magnetic 359, deviation +2
  };
  for (const Case& c : cases) {
    Units::S().BearingUnits = c.unit;
    EXPECT_EQ(Routes::GreatCircleLegLabel(c.course, 12.35, c.variation, c.unit), c.label) << c.course;
  }
}

TEST_F(RouteDrawTest, GreatCircleLegsTakeTheFirstPointsVariationAndTheLabelsChoice) {
  RecordLinesAndTexts();
  Units::S().BearingUnits = 1;
  auto route = MakeRoute("Ocean", 1,
                         {PointAt("A", 1, 0, 900, 1000), PointAt("B", 2, 0, 1200, 1000), PointAt("C", 3, 0, 1500, 1000)},
                         {-1, 1});
  // The three variations differ so that a wrong choice shows: leg 1 with point 2's variation would
  // be 10.5 - 7 = 3.5, so 004 instead of 008.
  route.Points[1].MagVar = 3.0F;
  route.Points[2].MagVar = 7.0F;
  route.Points[3].MagVar = 11.0F;
  // Distance, course and type are set by hand, so the labels do not depend on the points'
  // positions; types -1 and 1 are both great circles.
  route.Legs[1] = {12.35, 10.5, -1};
  route.Legs[2] = {12.35, 20.5, 1};
  SetRouteTable({route});
  // Setting 0 leaves the label to the route's ShowLegText, 1 forces it on and 2 off, whatever the
  // route says.
  struct Case {
    int16_t labels;
    bool own;
    bool shown;
  } cases[] = {{0, true, true}, {0, false, false}, {1, false, true}, {2, true, false}};
  for (const Case& c : cases) {
    Globals::S().ChartLabelMode = c.labels;
    Routes::S().RouteTable[1].ShowLegText = c.own;
    Draw();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].label, c.shown ? "12.350 NM 008 \xB0M" : "") << c.labels << c.own;
    EXPECT_EQ(lines[1].label, c.shown ? "12.350 NM 014 \xB0M" : "") << c.labels << c.own;
    EXPECT_EQ(lines[0].course, 10.5);
  }
}

TEST_F(RouteDrawTest, GreatCircleLegBetweenEqualPointsDrawsNothing) {
  // The point texts recorded (antialiased text drawn twice is darker), the
  // great circle drawn by the chart lines with its label forced on.
  RecordLinesAndTexts();
  // With no recorder set, the leg goes through the program's own drawer, so the picture itself can
  // be compared.
  Routes::H().DrawGreatCircle = nullptr;
  Globals::S().ChartLabelMode = 1;
  auto same = MakeRoute("Same", 1, {PointAt("A", 1, 0, 1100, 1000), PointAt("A", 2, 0, 1100, 1000)}, {-1});
  same.Legs[1] = {0.0, 0.0, -1};
  SetRouteTable({same});
  Draw();
  const QImage withLeg = m_image.copy();
  // One point fewer takes the leg away too. The second point lies on the first with the same name
  // and symbol, so nothing else in the picture may change.
  Routes::S().RouteTable[1].PointCount = 1;
  Draw();
  // The counter is raised only for differing pixels, so firstX and firstY keep the first of them
  // for the message.
  int changed = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < m_image.height(); ++y)
    for (int x = 0; x < m_image.width(); ++x)
      if (withLeg.pixel(x, y) != m_image.pixel(x, y) && changed++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(changed, 0) << firstX << "," << firstY;
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RouteDrawTest, NothingWithoutChartDatabaseOrRoutes) {
  RecordLinesAndTexts();
  ThreePointRoute();
  Routes::S().SelectedRoute = 1;
  // A first drawing proves that this route gives lines, so the empty lists below mean something.
  Draw();
  ASSERT_FALSE(lines.empty());
  struct Case {
    const char* what;
    void (*set)();
    void (*undo)();
  } cases[] = {
      {"no database", [] { Routes::S().RouteDBName.clear(); }, [] { Routes::S().RouteDBName = "Trip"; }},
      {"no routes", [] { Routes::S().RouteCount = 0; }, [] { Routes::S().RouteCount = 1; }},
  };
  for (const Case& c : cases) {
    c.set();
    Draw();
    EXPECT_TRUE(lines.empty()) << c.what;
    EXPECT_TRUE(texts.empty()) << c.what;
    EXPECT_TRUE(passages.empty()) << c.what;
    EXPECT_EQ(m_image, plain) << c.what;
    c.undo();
  }
  // No chart: the picture stays as it was.
  const QImage before = m_image.copy();
  const std::string raster = Chart::S().rasterPath;
  Chart::S().rasterPath.clear();
  lines.clear();
  // Draw would redraw the chart first, so DrawRoutes is called directly, and the path is put back
  // before the checks.
  Routes::DrawRoutes(&m_dc);
  Chart::S().rasterPath = raster;
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(m_image, before);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RouteDrawTest, PointsOutsideThePlansAreNotDrawnButTheirLegsAre) {
  RecordLinesAndTexts();
  ThreePointRoute();
  for (int i = 1; i <= 3; ++i) RoutePoint(1, i).LabelMode = 1;
  // Point 2 in no plan.
  RoutePoint(1, 2).Position.inside.assign(RoutePoint(1, 2).Position.inside.size(), false);
  Draw();
  EXPECT_EQ(lines.size(), 2u);
  std::vector<std::string> names;
  for (const TextCall& t : texts) names.push_back(t.text);
  EXPECT_EQ(names, (std::vector<std::string>{"R1.WP1", "R1.WP3"}));
  EXPECT_EQ(CellAt(Pt(1, 2)), Cell::Plain);
  // The chart's first plan above its last: the legs alone.
  Chart::S().header.firstPlan = static_cast<int16_t>(Chart::GetLastPlan() + 1);
  Routes::S().RouteBeingEntered = 1;
  Routes::S().RubberBandEnd = At(0, 1600, 1100);
  ChartMouse::SetMouseMode(ChartMouse::kModeRouteEntry);
  // Called without Draw, so the lists are not emptied: lines grow from 2 to 5, while the 2 texts
  // of the first drawing stay the only ones because points and pointer need a plan.
  Routes::DrawRoutes(&m_dc);
  Chart::S().header.firstPlan = 0;
  EXPECT_EQ(lines.size(), 2u + 3u);  // the second call adds both legs and the rubber band
  EXPECT_EQ(texts.size(), 2u);
}

// While a route is entered, each mouse move redraws the chart and the
// routes; the picture of the routes ahead of the one entered is kept and put
// back while nothing it was drawn from changed. Every step is compared with
// a drawing that uses no kept picture (which leaves the kept one as it is),
// so a change the kept picture missed shows as a difference; each step
// marked `changes` alters the picture, so that missing it could not pass.
TEST_F(RouteDrawTest, KeptPictureOfTheRoutesAheadFollowsEveryChange) {
  Routes::H().SymbolStrip = nullptr;  // the program's own strip
  auto coast = MakeRoute("Coast", 1,
                         {PointAt("C1", 1, 0, 700, 800), PointAt("C2", 2, 0, 1100, 900), PointAt("C3", 3, 0, 1500, 750)},
                         {0, -1});
  coast.ShowLegText = true;
  coast.Points[1].LabelMode = 3;
  coast.Points[2].LabelMode = 1;
  coast.Points[2].AlarmRange = -0.3F;
  auto bay = MakeRoute("Bay", 2, {PointAt("B1", 1, 0, 800, 1000), PointAt("B2", 2, 0, 1300, 1100)}, {0});
  bay.Colour = 9;
  bay.ShowLegText = true;
  auto entered = MakeRoute("New", 3, {PointAt("N1", 1, 0, 800, 1300), PointAt("N2", 2, 0, 1200, 1350)}, {0});
  SetRouteTable({coast, bay, entered});
  // The legs hold computed courses and distances, which the labels show; leg j runs from point j
  // to j + 1, so the last point has none.
  for (size_t r = 1; r <= 3; ++r) {
    auto& route = Routes::S().RouteTable[r];
    for (int j = 1; j < route.PointCount; ++j) Routes::ComputeLeg(route, j);
  }
  auto& s = Routes::S();
  // Route 3 is entered, so routes 1 and 2 are the ones ahead of it that the kept picture holds.
  s.RouteBeingEntered = 3;
  s.RubberBandEnd = At(0, 1500, 1250);
  ChartMouse::SetMouseMode(ChartMouse::kModeRouteEntry);
  Deviation::S().DeviationTable.fill(4.0F);

  enum Use { PutBack, Drawn, Neither };
  // The hook set in a later step returns a reference to this image, so it has to live until the
  // loop ends.
  QImage ownStrip = IconArt::WaypointIconStrip();
  // Steps build on each other and must keep their order: the flash steps need the active point set
  // before them, and the deviation card changes the labels only because compass bearings were
  // chosen just before.
  struct Step {
    const char* what;
    std::function<void()> change;
    Use use;
    bool changes;
  } steps[] = {
      {"first drawing", [] {}, Drawn, true},
      {"nothing changed", [] {}, PutBack, false},
      {"pointer moved", [&] { s.RubberBandEnd = At(0, 1600, 1200); }, PutBack, true},
      {"point added to the route entered",
       [&] {
         // Point 3 goes to index 3, as index 0 is unused; Legs grows alongside it, and leg 2 is
         // the one that ends at the new point.
         auto& r = s.RouteTable[3];
         r.Points.push_back(PointAt("N3", 3, 0, 1400, 1300));
         r.Legs.push_back({});
         ++r.PointCount;
         Routes::ComputeLeg(r, 2);
       },
       PutBack, true},
      {"colour of a route ahead", [&] { s.RouteTable[2].Colour = 4; }, Drawn, true},
      {"name of a point ahead", [&] { RoutePoint(1, 2).Name = "C2 renamed"; }, Drawn, true},
      {"point ahead moved",
       [&] {
         RoutePoint(2, 2).Position = At(0, 1350, 1050);
         Routes::ComputeLeg(s.RouteTable[2], 1);
       },
       Drawn, true},
      {"leg ahead made a great circle", [&] { s.RouteTable[2].Legs[1].LegType = -1; }, Drawn, true},
      {"route ahead hidden", [&] { s.RouteTable[2].Displayed = 0; }, Drawn, true},
      {"route ahead shown", [&] { s.RouteTable[2].Displayed = -1; }, Drawn, true},
      {"route ahead made active, point inverted",
       [&] {
         s.ActiveRoute = 1;
         s.ActiveRoutePoint = 3;
         s.FlashState = -1;
       },
       Drawn, true},
      {"flash off", [&] { s.FlashState = 0; }, Drawn, true},
      {"flash on", [&] { s.FlashState = -1; }, Drawn, true},
      {"labels forced on", [] { Globals::S().ChartLabelMode = 1; }, Drawn, true},
      {"labels forced off", [] { Globals::S().ChartLabelMode = 2; }, Drawn, true},
      {"labels as each point says", [] { Globals::S().ChartLabelMode = 0; }, Drawn, true},
      {"route icons off", [] { Globals::S().RouteIconsOff = -1; }, Drawn, true},
      {"route icons on", [] { Globals::S().RouteIconsOff = 0; }, Drawn, true},
      {"night palette", [&] { palette = 2; }, Drawn, true},
      {"magnetic bearings", [] { Units::S().BearingUnits = 1; }, Drawn, true},
      {"compass bearings", [] { Units::S().BearingUnits = 2; }, Drawn, true},
      {"deviation card", [] { Deviation::S().DeviationTable.fill(-6.0F); }, Drawn, true},
      {"kilometres", [] { Units::S().DistanceUnits = 2; }, Drawn, true},
      {"positions in WGS84", [] { Globals::S().ForceWGS84Display = -1; }, Drawn, true},
      {"view scrolled", [&] { scrollH += 7; }, Drawn, true},
      {"a mark drawn under the routes",
       [&] {
         // The hook stays set, so from here on the mark lies under the routes in each drawing; the
         // step after this must therefore find nothing changed.
         underRoutes = [&](QImage& image) {
           const ChartPixelPoint at = Pt(1, 2);
           QPainter(&image).fillRect(at.x - 30, at.y - 30, 60, 60, QColor(250, 200, 0));
         };
       },
       Drawn, true},
      {"the mark stays", [] {}, PutBack, false},
      {"symbol strip changed",
       [&] {
         // Rows 0 to 47 are the three palettes' colours; the mask below is left alone, so the
         // symbols keep their shape and change colour only.
         for (int y = 0; y < 16 * 3; ++y)
           for (int x = 0; x < ownStrip.width(); ++x) ownStrip.setPixel(x, y, qRgb(30, 220, 30));
         Routes::H().SymbolStrip = [&]() -> const QImage& { return ownStrip; };
       },
       Drawn, true},
      {"pointer moved again", [&] { s.RubberBandEnd = At(0, 1450, 1150); }, PutBack, true},
      {"first route selected: nothing kept", [&] { s.SelectedRoute = 1; }, Neither, false},
      {"route entered in the middle",
       [&] {
         // Clearing the selection allows keeping again; with route 2 entered, only route 1 is
         // ahead.
         s.SelectedRoute = 0;
         s.RouteBeingEntered = 2;
       },
       Drawn, true},
      {"second route's pointer moved", [&] { s.RubberBandEnd = At(0, 1500, 1250); }, PutBack, true},
      {"a point dragged", [&] {
         // Dragging works like entry: the routes ahead of the selected route 3 are kept, so the
         // next step can move its point without drawing them again.
         ChartMouse::SetMouseMode(ChartMouse::kModeDropRoutePoint);
         s.SelectedRoute = 3;
         s.SelectedRoutePoint = 1;
       }, Drawn, true},
      {"dragged on", [&] {
         RoutePoint(3, 1).Position = At(0, 850, 1250);
         Routes::ComputeLeg(s.RouteTable[3], 1);
       }, PutBack, true},
      {"no route entered", [] { ChartMouse::SetMouseMode(ChartMouse::kModeNone); }, Neither, true},
  };
  QImage last;
  for (const Step& step : steps) {
    step.change();
    const Routes::KeptRoutesUse before = Routes::GetKeptRoutesUse();
    Draw();
    const Routes::KeptRoutesUse after = Routes::GetKeptRoutesUse();
    const QImage kept = m_image.copy();
    // The second drawing of the same state is the reference; keeping is switched on again at once
    // for the next step.
    Routes::SetKeepRoutesPicture(false);
    Draw();
    Routes::SetKeepRoutesPicture(true);
    EXPECT_TRUE(kept == m_image) << step.what;
    const Use use = after.putBack > before.putBack ? PutBack : after.drawn > before.drawn ? Drawn : Neither;
    EXPECT_EQ(use, step.use) << step.what;
    // Kept picture put back or drawn: exactly one of the two, once. For PutBack the difference is
    // 1 + 0.
    EXPECT_EQ(after.putBack + after.drawn - before.putBack - before.drawn, use == Neither ? 0 : 1) << step.what;
    EXPECT_EQ(kept != last, step.changes) << step.what;
    last = kept;
  }
  EXPECT_TRUE(Shown().empty());
}

// A sample database on the demo chart in both flash phases, for a look.
TEST_F(RouteDrawTest, SampleDatabasePictures) {
  Routes::H().SymbolStrip = nullptr;  // the program's own strip
  Globals::S().ChartLabelMode = 0;
  auto coast = MakeRoute("Coast", 1,
                         {PointAt("R1.WP1", 1, 0, 700, 800), PointAt("R1.WP2", 2, 0, 1100, 900),
                          PointAt("R1.WP3", 3, 0, 1500, 750), PointAt("R1.WP4", 4, 0, 1800, 1000)},
                         {0, -1, 0});
  coast.Colour = 12;
  coast.ShowLegText = true;
  // Points 1 to 4 get modes 1, 2, 3 and 0, so each combination of name and position appears once.
  for (int i = 1; i <= 4; ++i) coast.Points[static_cast<size_t>(i)].LabelMode = static_cast<int16_t>(i % 4);
  coast.Points[2].AlarmRange = -0.3F;
  coast.Points[3].Icon = 5;
  auto entered = MakeRoute("Harbour", 2, {PointAt("R2.WP1", 1, 0, 800, 1300), PointAt("R2.WP2", 2, 0, 1200, 1350)}, {0});
  entered.Colour = 9;
  entered.Points[2].LabelMode = 3;
  SetRouteTable({coast, entered});
  for (size_t r = 1; r <= 2; ++r) {
    auto& route = Routes::S().RouteTable[r];
    for (int j = 1; j < route.PointCount; ++j) Routes::ComputeLeg(route, j);
  }
  auto& s = Routes::S();
  s.ActiveRoute = 1;
  s.ActiveRoutePoint = 2;
  s.RouteBeingEntered = 2;
  s.RubberBandEnd = At(0, 1500, 1250);
  ChartMouse::SetMouseMode(ChartMouse::kModeRouteEntry);
  for (int16_t flash : {int16_t{-1}, int16_t{0}}) {
    s.FlashState = flash;
    Draw();
    Save(flash ? "routes_flash_on.png" : "routes_flash_off.png");
    // CellAt compares with the test strip, but the program's own strip is drawn here; so all that
    // can be asked is that the cell is not the bare chart.
    EXPECT_EQ(CellAt(Pt(1, 2)) == Cell::Plain, false);
    EXPECT_GT(ChangedNear(m_image, plain, ScreenOf(s.RubberBandEnd).x, ScreenOf(s.RubberBandEnd).y, 8), 10);
  }
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace RouteTest
