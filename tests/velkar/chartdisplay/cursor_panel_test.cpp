// The cursor panel, the zoom rectangle and the scroll bars' re-centring.
#include <gtest/gtest.h>

#include "display_env.h"

namespace {

class CursorPanelTest : public DisplayEnv {
 protected:
  void SetUp() override {
    DisplayEnv::SetUp();
    VesselServices::H().IsVesselActive = [this] { return vesselActive; };
    VesselServices::H().GetVesselPosition = [this] { return vessel; };
  }
  // The three-plan chart at full resolution from its top-left corner; the
  // pointer at (100, 80) lies in plan 1, at (280, 210) in none.
  void OpenThreePlans() {
    ChartKit::ChartDescription c = ThreePlanChart("4100");
    c.firstPlanIsFrame = true;
    Open(c);
    Chart::CentreHiResChart({0, 0});
    cursorX = 100;
    cursorY = 80;
  }
  bool vesselActive = false;
  PositionRecord vessel;
};

TEST_F(CursorPanelTest, NoPlanUnderThePointerShowsNA) {
  OpenThreePlans();
  cursorX = 280;
  cursorY = 210;
  vesselActive = true;
  const CursorRecord r = ChartDisplay::ShowCursorPosition();
  EXPECT_EQ(r.plan, -1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i], "N/A") << i;
  EXPECT_TRUE(engineCalls.empty());
}

TEST_F(CursorPanelTest, RangeAndBearingTexts) {
  OpenThreePlans();
  vesselActive = true;
  const CursorRecord at = GenFuncs::GetCursorLatLong();
  ASSERT_EQ(at.plan, 1);
  struct Case {
    bool greatCircle;
    bool samePosition;
    double distance, course;
    int16_t decimals;
    std::string range, bearing;
    std::size_t engineCalls;
  };
  const std::vector<Case> cases = {
      // Equal positions by great circle: 0 and 0 without asking the engine.
      {true, true, 55, 90, 3, "0.000NM GC", "000 \xB0T GC", 0},
      // By rhumb line the engine is always asked.
      {false, true, 0, 0, 3, "0.000  NM RL", "000 \xB0T RL", 1},
      {false, false, 12.3456, 359.6, 2, "12.35  NM RL", "000 \xB0T RL", 1},
      {true, false, 12.3456, 45.4, 3, "12.346NM GC", "045 \xB0T GC", 1},
      {true, false, 12345.5, 1, 2, "12345.50NM GC", "001 \xB0T GC", 1},
      {true, false, 10000000.5, 1, 3, ">> 9999999.99NM GC", "001 \xB0T GC", 1},
      {false, false, 10000000.5, 1, 3, ">> 9999999.99NM RL", "001 \xB0T RL", 1},
      {false, false, -10000000.5, 1, 3, "<< 9999999.99NM RL", "001 \xB0T RL", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    ChartDisplay::Options().greatCircle[0] = c.greatCircle;
    ChartDisplay::Options().rangeDecimals = c.decimals;
    vessel = PositionRecord{};
    vessel.wgs84 = at.wgs84;
    if (!c.samePosition) vessel.wgs84.lat += 60;
    fakeDistance = c.distance;
    fakeCourse = c.course;
    engineCalls.clear();
    const CursorRecord r = ChartDisplay::ShowCursorPosition();
    EXPECT_EQ(r.plan, 1);
    EXPECT_EQ(labels[3], c.range);
    EXPECT_EQ(labels[2], c.bearing);
    EXPECT_EQ(engineCalls.size(), c.engineCalls);
    EXPECT_FALSE(labels[0].empty());
    EXPECT_NE(labels[0], "N/A");
  }
}

TEST_F(CursorPanelTest, WithoutAnActiveVesselRangeAndBearingKeepTheirTexts) {
  OpenThreePlans();
  labels[2] = "123 \xB0T RL";
  labels[3] = "4.000  NM RL";
  ChartDisplay::ShowCursorPosition();
  EXPECT_EQ(labels[2], "123 \xB0T RL");
  EXPECT_EQ(labels[3], "4.000  NM RL");
  EXPECT_TRUE(engineCalls.empty());
  // The WGS84 display shows the position in the datum asked for.
  const std::string chartDatum = labels[0];
  Globals::S().ForceWGS84Display = -1;
  ChartDisplay::ShowCursorPosition();
  EXPECT_NE(labels[0], chartDatum);
}

TEST_F(CursorPanelTest, NothingWithoutAChartOrWhileADialogIsUp) {
  CursorRecord r = ChartDisplay::ShowCursorPosition();
  EXPECT_EQ(r.plan, 0);
  EXPECT_EQ(r.pixel.x, 0);
  OpenThreePlans();
  mouseMode = 1;
  r = ChartDisplay::ShowCursorPosition();
  EXPECT_EQ(r.plan, 0);
  EXPECT_EQ(r.wgs84.lat, 0);
  EXPECT_TRUE(labels.empty());
}

TEST_F(CursorPanelTest, ZoomRectangleStaysInsideThePicture) {
  OpenPlain(2048, 1536, "4310");  // the overview in a 400 x 300 picture
  ASSERT_TRUE(Chart::IsLoResChart());
  const double ratio = Chart::GetLowResRatio();
  ASSERT_GT(ratio, 1.0);
  const int width = static_cast<int>(std::nearbyint(400 / ratio));
  const int height = static_cast<int>(std::nearbyint(300 / ratio));
  struct Case {
    int x, y;
    bool leftEdge, topEdge, rightEdge, bottomEdge;
  };
  for (const Case& c : std::vector<Case>{{3, 2, true, true, false, false},
                                         {2, 297, true, false, false, true},
                                         {399, 1, false, true, true, false},
                                         {396, 299, false, false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    cursorX = c.x;
    cursorY = c.y;
    zoomRects.clear();
    ChartDisplay::ShowCursorPosition();
    ASSERT_EQ(zoomRects.size(), 1u);
    const ChartDisplay::LayoutRect& r = zoomRects[0];
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.left + r.width, 400);
    EXPECT_LE(r.top + r.height, 300);
    if (c.leftEdge) {
      EXPECT_EQ(r.left, 0);
    }
    if (c.topEdge) {
      EXPECT_EQ(r.top, 0);
    }
    if (c.rightEdge) {
      EXPECT_EQ(r.left + r.width, 400);
    }
    if (c.bottomEdge) {
      EXPECT_EQ(r.top + r.height, 300);
    }
  }
  EXPECT_EQ(zoomFill, 0xFFFFFFu);  // the day palette's background
  // In the middle the rectangle is centred on the pointer.
  cursorX = 200;
  cursorY = 150;
  zoomRects.clear();
  ChartDisplay::ShowCursorPosition();
  ASSERT_EQ(zoomRects.size(), 1u);
  EXPECT_NEAR(zoomRects[0].left + width / 2.0, 200, 1.5);
  // Not with the option off, nor at full resolution, nor in another mode.
  zoomRects.clear();
  ChartDisplay::Options().zoomRect = false;
  ChartDisplay::ShowCursorPosition();
  ChartDisplay::Options().zoomRect = true;
  mouseMode = 14;
  ChartDisplay::ShowCursorPosition();
  mouseMode = 0;
  Chart::CentreHiResChart({1000, 700});
  ChartDisplay::ShowCursorPosition();
  EXPECT_TRUE(zoomRects.empty());
}

TEST_F(CursorPanelTest, ScrollBarsAndResizeRecentre) {
  OpenPlain(2048, 1536, "4310");
  Chart::CentreHiResChart({1000, 700});
  scrollH = 301;
  scrollV = 400;
  ChartDisplay::ScrollChart();
  ChartPixelPoint c = Centre();
  EXPECT_EQ(c.x, 501);  // 400 / 2 + 301
  EXPECT_EQ(c.y, 550);
  // A scroll event while the chart is being loaded does nothing.
  Chart::S().idle = false;
  scrollH = 100;
  ChartDisplay::ScrollChart();
  EXPECT_EQ(Centre().x, 501);
  // A resize re-centres without the idle test; an odd width halves to even.
  SetPictureSize(401, 300);
  scrollH = 100;
  scrollV = 100;
  ChartDisplay::ResizeChartView();
  Chart::S().idle = true;
  c = Centre();
  EXPECT_EQ(c.x, 300);  // 200.5 + 100 to the even 300
  EXPECT_EQ(c.y, 250);
}

TEST_F(CursorPanelTest, HiResAtTheObjectBeingEdited) {
  OpenPlain(2048, 1536, "4310");
  ASSERT_TRUE(Chart::IsLoResChart());
  const double scale = Chart::GetChartPixelScale();
  ChartPixelPoint m = Centre();
  ChartDisplay::ShowHiResChart();  // no vessel: the view's centre at full resolution
  EXPECT_FALSE(Chart::IsLoResChart());
  EXPECT_EQ(Chart::GetPixelSize(), 128);
  ChartPixelPoint c = Centre();
  EXPECT_NEAR(c.x, scale * m.x, 1.0);
  EXPECT_NEAR(c.y, scale * m.y, 1.0);

  // Entering a route: at its last point.
  PositionRecord point;
  point.inside = {true};
  point.pixels = {ChartPixelPoint{1500, 1100}};
  RouteServices::H().GetLastNewRoutePoint = [&] { return point; };
  mouseMode = 3;
  Chart::ShowLoResChart();
  ChartDisplay::ShowHiResChart();
  c = Centre();
  EXPECT_EQ(c.x, std::min(1500, 2048 - 200));
  EXPECT_EQ(c.y, std::min(1100, 1536 - 150));
}

}  // namespace
