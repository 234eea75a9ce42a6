// Range/bearing lines and dividers driven as the main window drives them in
// mouse modes 14 to 17: add, move, drop, cancel, delete, reverse and the
// toggles, each leaving its table; the pick lists; drawing and printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "velkar/chartdisplay/display_options.h"
#include "navlines_env.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/navcalc/rlgc.h"

namespace {

class ModesTest : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    Open(ThreePlanChart());
    vessel = At(1, 60, 60);
  }
  static void ExpectAt(const PositionRecord& r, const CursorRecord& c) {
    EXPECT_DOUBLE_EQ(r.wgs84.lon, c.wgs84.lon);
    EXPECT_DOUBLE_EQ(r.wgs84.lat, c.wgs84.lat);
    ASSERT_GE(c.plan, 0);
    EXPECT_TRUE(r.inside[static_cast<std::size_t>(c.plan)]);
  }
  static const Vectors::VectorRecord& Line(int i) { return Vectors::S().lines[static_cast<std::size_t>(i)]; }
  static const Dividers::DividerRecord& Div(int i) { return Dividers::S().table[static_cast<std::size_t>(i)]; }
  SelectionRecord Pick(int x, int y, int16_t button) {
    SelectionRecord s;
    s.button = button;
    s.pixel = {x, y};
    s.plan = Chart::FindPlanAtChartPt(s.pixel);
    return s;
  }
};

// ---------------------------------------------------------------- mode 14, 16

TEST_F(ModesTest, RangeBearingLinesAddMoveCancelDelete) {
  vesselActive = false;
  Vectors::AddVector();
  EXPECT_EQ(Vectors::S().count, 0);
  EXPECT_TRUE(mouseModes.empty());
  vesselActive = true;

  // Place a line: mode 14, the end follows the pointer, the release fixes it.
  Vectors::AddVector();
  EXPECT_EQ(mouseModes, std::vector<int16_t>{14});
  ASSERT_EQ(Vectors::S().count, 1);
  EXPECT_TRUE(Line(1).label);
  EXPECT_EQ(Line(1).end.inside.size(), 3u);
  const int before = redraws;
  Vectors::TrackVectorEnd(CursorAt(100, 100));
  EXPECT_EQ(redraws, before + 1);
  CursorRecord outside = CursorAt(100, 100);
  outside.plan = -1;
  Vectors::TrackVectorEnd(outside);  // no plan under the pointer: nothing
  Vectors::DropVectorEnd(outside);
  EXPECT_EQ(mouseMode, 14);
  Vectors::DropVectorEnd(CursorAt(120, 110));
  EXPECT_EQ(mouseMode, 0);
  ExpectAt(Line(1).end, CursorAt(120, 110));

  // Escape while placing removes the new line; in mode 0 it does nothing.
  Vectors::AddVector();
  Vectors::TrackVectorEnd(CursorAt(300, 300));
  Vectors::CancelVector();
  EXPECT_EQ(Vectors::S().count, 1);
  EXPECT_EQ(Vectors::S().lines.size(), 2u);
  EXPECT_EQ(mouseMode, 0);
  Vectors::CancelVector();
  EXPECT_EQ(Vectors::S().count, 1);

  // Drag the end (the pick selects and sets mode 16); Escape puts it back.
  Vectors::SelectVector(1);
  mouseMode = 16;
  Vectors::TrackVectorEnd(CursorAt(150, 150));
  Vectors::TrackVectorEnd(CursorAt(160, 150));
  ExpectAt(Line(1).end, CursorAt(160, 150));
  Vectors::CancelVector();
  ExpectAt(Line(1).end, CursorAt(120, 110));
  EXPECT_EQ(Vectors::S().selected, 0);
  EXPECT_EQ(mouseMode, 0);
  // Dragged and dropped: it stays; the selection is cleared.
  Vectors::SelectVector(1);
  mouseMode = 16;
  Vectors::TrackVectorEnd(CursorAt(400, 300));
  Vectors::DropVectorEnd(CursorAt(410, 300));
  ExpectAt(Line(1).end, CursorAt(410, 300));
  EXPECT_EQ(Vectors::S().selected, 0);
  EXPECT_EQ(mouseMode, 0);
  // A second drag starts from where the first one ended.
  Vectors::SelectVector(1);
  mouseMode = 16;
  Vectors::TrackVectorEnd(CursorAt(200, 100));
  Vectors::CancelVector();
  ExpectAt(Line(1).end, CursorAt(410, 300));

  // Selection bounds, the label toggle, deleting the middle line.
  for (int16_t bad : {-1, 2, 0}) {
    Vectors::SelectVector(bad);
    EXPECT_EQ(Vectors::S().selected, 0);
  }
  Vectors::SelectVector(1);
  EXPECT_TRUE(Vectors::IsVectorLabelOn());
  Vectors::ToggleVectorLabel();
  EXPECT_FALSE(Vectors::IsVectorLabelOn());
  for (int x : {200, 220}) {
    Vectors::AddVector();
    Vectors::DropVectorEnd(CursorAt(x, 150));
  }
  ASSERT_EQ(Vectors::S().count, 3);
  Vectors::SelectVector(2);
  Vectors::DeleteVector();
  ASSERT_EQ(Vectors::S().count, 2);
  ExpectAt(Line(2).end, CursorAt(220, 150));
  EXPECT_FALSE(Line(1).label);
  Vectors::ClearVectors();
  EXPECT_EQ(Vectors::S().count, 0);
  EXPECT_EQ(Vectors::S().lines.size(), 1u);
}

TEST_F(ModesTest, RangeBearingPickListsEndsBeforeLinesAndLinesOnTheRightButtonOnly) {
  for (auto [x, y] : {std::pair{200, 100}, std::pair{201, 101}}) {
    Vectors::AddVector();
    Vectors::DropVectorEnd(CursorAt(x, y));
  }
  SelectionRecord s = Pick(200, 100, 1);
  Vectors::HitTestVectors(s);
  ASSERT_EQ(s.vectorHits.size(), 2u);
  EXPECT_EQ(s.vectorHits[0].index, 1);
  EXPECT_EQ(s.vectorHits[0].part, -1);
  EXPECT_EQ(s.vectorHits[1].index, 2);
  EXPECT_EQ(s.kindsFound, SelectionKind::Vector);
  // On the body of the lines: nothing with the left button, lines with the right.
  s = Pick(130, 80, 1);
  Vectors::HitTestVectors(s);
  EXPECT_TRUE(s.vectorHits.empty());
  EXPECT_EQ(s.kindsFound, 0);
  s = Pick(130, 80, 2);
  Vectors::HitTestVectors(s);
  ASSERT_EQ(s.vectorHits.size(), 2u);
  EXPECT_EQ(s.vectorHits[0].part, 0);
  // Great circles (setting 29) are tested as such; the vessel off line hits nothing.
  Registry::WriteSetting(Registry::Setting::CoDist3, "True");
  ChartDisplay::LoadDisplayOptions();
  s = Pick(130, 80, 2);
  Vectors::HitTestVectors(s);
  EXPECT_EQ(s.vectorHits.size(), 2u);
  vesselActive = false;
  s = Pick(200, 100, 1);
  Vectors::HitTestVectors(s);
  EXPECT_TRUE(s.vectorHits.empty());
}

TEST_F(ModesTest, RangeBearingLabelsAndPrintout) {
  Vectors::AddVector();
  Vectors::DropVectorEnd(CursorAt(200, 100));
  double course = 0, distance = 0;
  const std::string rl = Vectors::VectorLabel(vessel, Line(1).end, false, course, distance);
  RLGC::CourseDistance(false, vessel.wgs84, Line(1).end.wgs84, course, distance);
  char expected[64];
  std::snprintf(expected, sizeof expected, "%.3f NM %03.0f \xB0T RL", distance, course);
  EXPECT_EQ(rl, expected);
  // Compass bearings come from the own vessel's conversion.
  NavCalc::SetVesselBearingConverter([](double) { return 3.0; });
  Units::SetUnits({0, 0, 2});
  EXPECT_EQ(Vectors::VectorLabel(vessel, Line(1).end, true, course, distance).substr(
                rl.find(' ', rl.find(' ') + 1) + 1),
            "003 \xB0" "C GC");

  prints.clear();
  Vectors::PrintChartVectors(vessel, 5.0F);
  ASSERT_FALSE(PrintsNamed("Line").empty());
  for (const auto& l : PrintsNamed("Line")) EXPECT_EQ(l.numbers[0], 0x1200);
  const auto ellipses = PrintsNamed("Ellipse");
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0].numbers, (std::vector<int32_t>{0x210, 0, Line(1).end.pixels[1].x,
                                                       Line(1).end.pixels[1].y, 5, 0}));
  const auto texts = PrintsNamed("Text");
  ASSERT_EQ(texts.size(), 2u);  // range and bearing, then the end's position
  EXPECT_EQ(texts[1].numbers, (std::vector<int32_t>{0x101, Line(1).end.pixels[1].x,
                                                    Line(1).end.pixels[1].y - 10, 0x42, 0}));
  EXPECT_NE(texts[1].texts[0].find('\r'), std::string::npos);
  Globals::S().ChartLabelMode = 2;
  prints.clear();
  Vectors::PrintChartVectors(vessel, 5.0F);
  EXPECT_TRUE(PrintsNamed("Text").empty());
  EXPECT_EQ(PrintsNamed("Ellipse").size(), 1u);
}

// ---------------------------------------------------------------- mode 15, 17

TEST_F(ModesTest, DividersPlaceDragCancelReverseToggleDelete) {
  Dividers::StartDividers();
  EXPECT_EQ(mouseMode, 15);
  Dividers::PlaceDividerPoint(CursorAt(100, 100));
  ASSERT_EQ(Dividers::S().count, 1);
  EXPECT_TRUE(Dividers::S().placing);
  EXPECT_EQ(mouseMode, 15);
  ExpectAt(Div(1).start, CursorAt(100, 100));
  ExpectAt(Div(1).finish, CursorAt(100, 100));
  EXPECT_TRUE(Div(1).startLabel);
  EXPECT_FALSE(Div(1).finishLabel);
  EXPECT_FALSE(Div(1).greatCircle);
  Dividers::TrackDividerEnd(CursorAt(150, 120));
  ExpectAt(Div(1).finish, CursorAt(150, 120));
  Dividers::PlaceDividerPoint(CursorAt(200, 150));
  ExpectAt(Div(1).finish, CursorAt(200, 150));
  EXPECT_TRUE(Div(1).finishLabel);
  EXPECT_FALSE(Dividers::S().placing);
  EXPECT_EQ(mouseMode, 0);

  // Escape after the first click removes the half-placed divider; with none
  // being placed it only leaves the mode. New dividers take setting 30.
  Registry::WriteSetting(Registry::Setting::CoDist4, "True");
  ChartDisplay::LoadDisplayOptions();
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(CursorAt(300, 300));
  EXPECT_TRUE(Div(2).greatCircle);
  Dividers::CancelDivider();
  EXPECT_EQ(Dividers::S().count, 1);
  EXPECT_EQ(Dividers::S().table.size(), 2u);
  EXPECT_EQ(mouseMode, 0);
  Dividers::StartDividers();
  Dividers::CancelDivider();
  EXPECT_EQ(mouseMode, 0);
  EXPECT_EQ(Dividers::S().count, 1);

  // Drag end 1 and press Escape: it goes back; drag end 2 and drop: it stays.
  Dividers::SelectDivider(1, 1);
  mouseMode = 17;
  Dividers::TrackDividerEnd(CursorAt(60, 180));
  ExpectAt(Div(1).start, CursorAt(60, 180));
  Dividers::CancelDivider();
  ExpectAt(Div(1).start, CursorAt(100, 100));
  EXPECT_EQ(Dividers::S().selected, 0);
  EXPECT_EQ(mouseMode, 0);
  Dividers::SelectDivider(1, 2);
  mouseMode = 17;
  Dividers::TrackDividerEnd(CursorAt(400, 300));
  Dividers::DropDividerEnd(CursorAt(410, 310));
  ExpectAt(Div(1).finish, CursorAt(410, 310));
  ExpectAt(Div(1).start, CursorAt(100, 100));
  EXPECT_EQ(Dividers::S().selected, 0);
  EXPECT_EQ(Dividers::S().selectedPart, 0);
  EXPECT_EQ(mouseMode, 0);

  // Reverse: the ends and their variations change places, the labels stay.
  Dividers::S().table[1].startVariation = 1.5F;
  Dividers::S().table[1].finishVariation = -2.0F;
  Dividers::S().table[1].finishLabel = false;
  Dividers::SelectDivider(1, 0);
  Dividers::ReverseDivider();
  ExpectAt(Div(1).start, CursorAt(410, 310));
  ExpectAt(Div(1).finish, CursorAt(100, 100));
  EXPECT_EQ(Div(1).startVariation, -2.0F);
  EXPECT_EQ(Div(1).finishVariation, 1.5F);
  EXPECT_TRUE(Div(1).startLabel);
  EXPECT_FALSE(Div(1).finishLabel);

  // Great circle and label toggles.
  EXPECT_FALSE(Dividers::IsDividerGC());
  Dividers::ToggleDividerGC();
  EXPECT_TRUE(Dividers::IsDividerGC());
  EXPECT_FALSE(Dividers::IsDividerLabelOn());  // the line itself
  Dividers::ToggleDividerLabel();
  EXPECT_TRUE(Div(1).startLabel);
  Dividers::SelectDivider(1, 2);
  Dividers::ToggleDividerLabel();
  EXPECT_TRUE(Dividers::IsDividerLabelOn());
  Dividers::SelectDivider(1, 1);
  Dividers::ToggleDividerLabel();
  EXPECT_FALSE(Div(1).startLabel);
  for (auto [i, p] : {std::pair{2, 0}, std::pair{1, 3}, std::pair{-1, 1}}) {
    Dividers::SelectDivider(static_cast<int16_t>(i), static_cast<int16_t>(p));
    EXPECT_EQ(Dividers::S().selected, 0);
    EXPECT_EQ(Dividers::S().selectedPart, 0);
  }

  // Deleting divider 2 of 3 makes the third the second.
  for (int x : {200, 220}) {
    Dividers::StartDividers();
    Dividers::PlaceDividerPoint(CursorAt(x, 100));
    Dividers::PlaceDividerPoint(CursorAt(x, 150));
  }
  Dividers::SelectDivider(2, 0);
  Dividers::DeleteDivider();
  ASSERT_EQ(Dividers::S().count, 2);
  ExpectAt(Div(2).start, CursorAt(220, 100));
  Dividers::SelectDivider(0, 0);
  Dividers::DeleteDivider();
  EXPECT_EQ(Dividers::S().count, 2);
  // A pointer over no plan changes nothing.
  CursorRecord none = CursorAt(100, 100);
  none.plan = -1;
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(none);
  EXPECT_EQ(Dividers::S().count, 2);
}

TEST_F(ModesTest, DividerPickListsEndsAndOnTheRightButtonLines) {
  // A divider of length 0 and a long one.
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(CursorAt(100, 100));
  Dividers::PlaceDividerPoint(CursorAt(100, 100));
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(CursorAt(60, 150));
  Dividers::PlaceDividerPoint(CursorAt(240, 150));
  SelectionRecord s = Pick(101, 99, 1);
  Dividers::HitTestDividers(s);
  ASSERT_EQ(s.dividerHits.size(), 2u);
  EXPECT_EQ(s.dividerHits[0].index, 1);
  EXPECT_EQ(s.dividerHits[0].part, 1);
  EXPECT_EQ(s.dividerHits[1].part, 2);
  EXPECT_EQ(s.kindsFound, SelectionKind::Divider);
  // The second divider's body: right button only, part 0; then its end 2.
  s = Pick(150, 151, 1);
  Dividers::HitTestDividers(s);
  EXPECT_TRUE(s.dividerHits.empty());
  s = Pick(150, 151, 2);
  Dividers::HitTestDividers(s);
  ASSERT_EQ(s.dividerHits.size(), 1u);
  EXPECT_EQ(s.dividerHits[0].index, 2);
  EXPECT_EQ(s.dividerHits[0].part, 0);
  s = Pick(240, 150, 2);
  Dividers::HitTestDividers(s);
  ASSERT_EQ(s.dividerHits.size(), 1u);
  EXPECT_EQ(s.dividerHits[0].part, 2);
  // As a great circle the body is still found.
  Dividers::SelectDivider(2, 0);
  Dividers::ToggleDividerGC();
  s = Pick(150, 151, 2);
  Dividers::HitTestDividers(s);
  EXPECT_EQ(s.dividerHits.size(), 1u);
}

TEST_F(ModesTest, DividerPrintoutFollowsTheLabelChoice) {
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(CursorAt(100, 100));
  Dividers::PlaceDividerPoint(CursorAt(420, 300));
  NavLines::InstallNavLineHooks();
  const struct {
    int16_t override;
    bool finishLabel;
    bool startText, finishText;
  } cases[] = {{0, true, true, true}, {0, false, true, false}, {1, false, true, true},
               {2, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.override);
    Globals::S().ChartLabelMode = c.override;
    Dividers::S().table[1].finishLabel = c.finishLabel;
    prints.clear();
    ChartPrintServices::PrintChartOverlays(0);  // not chosen
    EXPECT_TRUE(prints.empty());
    ChartPrintServices::PrintChartOverlays(512);
    const auto lines = PrintsNamed("Line");
    ASSERT_EQ(lines.size(), 2u);  // upper inset, then lower inset
    EXPECT_EQ(lines[0].numbers[0], 4608);
    EXPECT_EQ(PrintsNamed("Text").size(), c.override == 2 ? 0u : 1u);
    const auto marks = PrintsNamed("Divider");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].texts[0], "1");
    EXPECT_EQ(marks[0].numbers[0], Div(1).start.pixels[1].x);
    EXPECT_EQ(marks[1].texts[0], "2");
    EXPECT_EQ(marks[1].numbers[1], Div(1).finish.pixels[2].y);
    EXPECT_EQ(!marks[0].texts[1].empty(), c.startText);
    EXPECT_EQ(!marks[1].texts[2].empty(), c.finishText);
  }
  // Magnetic bearings: the great-circle label uses the start variation.
  Globals::S().ChartLabelMode = 0;
  Units::SetUnits({0, 0, 1});
  Dividers::S().table[1].greatCircle = true;
  Dividers::S().table[1].startVariation = 10.0F;
  double course = 0, distance = 0;
  const std::string label = Dividers::GreatCircleLabel(Div(1), true, course, distance);
  char expected[64];
  std::snprintf(expected, sizeof expected, " %03.0f \xB0M GC",
                NavCalc::WholeDegrees360(course - 10.0 + 360.0));
  EXPECT_NE(label.find(expected), std::string::npos) << label;
  prints.clear();
  ChartPrintServices::PrintChartOverlays(512);
  const auto texts = PrintsNamed("Text");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].texts[0], label);
}

// One divider whose end lies far off the raster at a high zoom never stops
// the drawing of the others.
TEST_F(ModesTest, AFarOffDividerDoesNotStopTheOthers) {
  NavLines::InstallNavLineHooks();
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(CursorAt(100, 100));
  Dividers::PlaceDividerPoint(CursorAt(120, 100));
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(CursorAt(270, 190));
  Dividers::PlaceDividerPoint(CursorAt(300, 190));
  Dividers::S().table[1].finish.pixels[1] = {std::numeric_limits<int32_t>::max() - 5, 100};
  // The full raster at four times its size, on the second divider.
  Chart::CentreHiResChart(Div(2).finish.pixels[0]);
  Chart::PixelZoomIn();
  Chart::PixelZoomIn();
  ASSERT_EQ(Chart::GetPixelSize(), 512);
  // The conversion of the far end to the picture overflows 32 bits.
  EXPECT_THROW(GenFuncs::ChartPixelToScreen(Div(1).finish.pixels[1]), Platform::VbError);
  m_image.fill(Qt::white);
  Dividers::DrawDividers(&m_dc);
  EXPECT_FALSE(ReportedUnder("DrawDividers"));
  const ChartPixelPoint mark = GenFuncs::ChartPixelToScreen(Div(2).finish.pixels[0]);
  int marked = 0;  // its circle and number
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx)
      if (m_image.rect().contains(mark.x + dx, mark.y + dy) &&
          m_image.pixel(mark.x + dx, mark.y + dy) != QColor(Qt::white).rgb())
        ++marked;
  EXPECT_GT(marked, 20);
}

// A dropped end takes the variation where it now lies.
TEST_F(ModesTest, ADroppedDividerEndTakesTheVariationWhereItLies) {
  if (!InstallModels()) GTEST_SKIP() << "model files not built";
  // About 1,000 NM across: the variation changes by degrees.
  Open(ChartKit::SampleChart("5000", 1000, 600, {"Ocean"}, 1.0));
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(CursorAt(100, 300));
  Dividers::PlaceDividerPoint(CursorAt(150, 300));
  float atStart = 0, atFar = 0;
  ASSERT_TRUE(MagVar::GetMagVar(CursorAt(100, 300).wgs84, atStart));
  ASSERT_TRUE(MagVar::GetMagVar(CursorAt(900, 100).wgs84, atFar));
  ASSERT_GT(std::fabs(atFar - atStart), 1.0F);
  EXPECT_EQ(Div(1).startVariation, atStart);
  for (int16_t part : {1, 2}) {
    Dividers::SelectDivider(1, part);
    mouseMode = 17;
    Dividers::TrackDividerEnd(CursorAt(900, 100));
    Dividers::DropDividerEnd(CursorAt(900, 100));
  }
  EXPECT_EQ(Div(1).startVariation, atFar);
  EXPECT_EQ(Div(1).finishVariation, atFar);
  // Escape during a drag puts the variation back with the end.
  Dividers::SelectDivider(1, 1);
  mouseMode = 17;
  Dividers::TrackDividerEnd(CursorAt(100, 300));
  Dividers::CancelDivider();
  EXPECT_EQ(Div(1).startVariation, atFar);
  ExpectAt(Div(1).start, CursorAt(900, 100));
}

// After another chart opens every end is placed again from its WGS84 position.
TEST_F(ModesTest, ANewChartPlacesEveryEndAgain) {
  Vectors::AddVector();
  Vectors::DropVectorEnd(CursorAt(200, 100));
  Dividers::StartDividers();
  Dividers::PlaceDividerPoint(CursorAt(100, 100));
  Dividers::PlaceDividerPoint(CursorAt(420, 300));
  const GeoPosition end = Line(1).end.wgs84, start = Div(1).start.wgs84;
  OpenPlain(1024, 768, "5000");
  Vectors::ProjectVectors();
  Dividers::ProjectDividers();
  for (const PositionRecord* r : {&Line(1).end, &Div(1).start, &Div(1).finish}) {
    ASSERT_EQ(r->inside.size(), 1u);
    EXPECT_TRUE(r->inside[0]);
  }
  EXPECT_EQ(Line(1).end.wgs84.lon, end.lon);
  EXPECT_EQ(Div(1).start.wgs84.lat, start.lat);
  OravelChartPixelPoint p{};
  Oravel::GetPixelPt(1, 0, OravelGeoPosition{start.lon, start.lat}, p);
  EXPECT_EQ(Div(1).start.pixels[0].x, p.x);
  EXPECT_EQ(Div(1).start.pixels[0].y, p.y);
}

// On the screen only a piece whose midpoint lies inside the picture can
// carry the label.
TEST_F(ModesTest, ScreenLabelOnlyOnAVisiblePiece) {
  const PositionRecord a = At(1, 60, 100), b = At(1, 200, 100);
  auto changed = [&] {
    m_image.fill(Qt::white);
    Platform::Dc dc(&m_image);
    RLGC::DrawLabelledRhumbLine(dc, a, b, "A LABEL");
    int n = 0;
    for (int y = 0; y < m_image.height(); ++y)
      for (int x = 0; x < m_image.width(); ++x)
        if (m_image.pixel(x, y) != QColor(Qt::white).rgb()) ++n;
    return n;
  };
  const int withLabel = changed();
  MainWindowServices::H().ChartPictureSize = [](int& w, int& h) { w = 1, h = 1; };
  const int lineOnly = changed();
  EXPECT_GT(lineOnly, 10);
  EXPECT_GT(withLabel, lineOnly + 100);
}

}  // namespace
