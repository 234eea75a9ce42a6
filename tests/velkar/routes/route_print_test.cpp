// The routes on the chart printout, through the recording print layer: the
// style words by activity and the route colours, the arrival circles in the
// plan's chart pixels, the symbols by the icons flag with the texts kept,
// the selected route's passage track, and what a hidden route prints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "route_draw_env.h"
#include "velkar/routes/route_print.h"

namespace RouteTest {
namespace {

class RoutePrintTest : public RouteDrawEnv {
 protected:
  void SetUp() override {
    RouteDrawEnv::SetUp();
    NavLines::Print().PrintWaypointOnChart = [this](int32_t x, int32_t y, const std::string& t1,
                                                    const std::string& t2, const std::string& t3, int16_t icon,
                                                    int32_t colour) {
      prints.push_back({"Point", {x, y, icon, colour}, {t1, t2, t3}});
      return 1;
    };
    Routes::H().PrintChartPassage = [this] { passages.push_back(Routes::S().SelectedRoute); };
  }
  std::vector<PrintCall> Calls(const std::string& name) const {
    std::vector<PrintCall> out;
    for (const PrintCall& c : prints)
      if (c.name == name) out.push_back(c);
    return out;
  }
};

TEST_F(RoutePrintTest, StylesColoursCirclesAndSymbols) {
  auto active = MakeRoute("Active", 1, {PointAt("A1", 1, 0, 1000, 1000), PointAt("A2", 2, 0, 1200, 1000)}, {0});
  active.Colour = 3;
  active.Points[1].AlarmRange = -0.5f;
  active.Points[1].LabelMode = 1;
  active.Points[1].Icon = 4;
  active.Points[2].AlarmRange = 0.5f;
  auto other = MakeRoute("Other", 2, {PointAt("B1", 1, 0, 1000, 1200), PointAt("B2", 2, 0, 1200, 1200)}, {0});
  other.Colour = 99;  // outside the table: entry 0, and later routes still print
  other.Points[1].AlarmRange = 0.0f;
  auto last = MakeRoute("Last", 3, {PointAt("C1", 1, 0, 1000, 1400), PointAt("C2", 2, 0, 1200, 1400)}, {0});
  last.Colour = 5;
  SetRouteTable({active, other, last});
  Routes::S().ActiveRoute = 1;
  Routes::S().SelectedRoute = 2;

  Routes::PrintChartRoutes(false);
  const std::vector<PrintCall> segments = Calls("Line");
  ASSERT_FALSE(segments.empty());
  std::vector<std::pair<int32_t, int32_t>> styles;  // style word and colour of each route's first segment
  for (int32_t y : {1000, 1200, 1400})
    for (const PrintCall& c : segments)
      if (c.numbers[2] == y) {
        styles.emplace_back(c.numbers[0], c.numbers[5]);
        break;
      }
  EXPECT_EQ(styles, (std::vector<std::pair<int32_t, int32_t>>{
                        {0x1800, static_cast<int32_t>(RouteColourValue(3))},
                        {0x1200, static_cast<int32_t>(RouteColourValue(0))},
                        {0x1200, static_cast<int32_t>(RouteColourValue(5))}}));
  // One circle: the negative range, 0.5 NM in the plan's chart pixels.
  const std::vector<PrintCall> circles = Calls("Ellipse");
  ASSERT_EQ(circles.size(), 1u);
  const double perMile = Oravel::GetPixelsPerNM(0);
  EXPECT_EQ(circles[0].numbers, (std::vector<int32_t>{0x210, 0, 1000, 1000, static_cast<int32_t>(std::lround(0.5 * perMile)),
                                                      static_cast<int32_t>(RouteColourValue(12))}));
  // Icons off: symbol -1 for every point, the name kept where its label mode asks.
  const std::vector<PrintCall> points = Calls("Point");
  ASSERT_EQ(points.size(), 6u);
  for (const PrintCall& p : points) EXPECT_EQ(p.numbers[2], -1);
  EXPECT_EQ(points[0].texts[0], "A1");
  EXPECT_EQ(points[1].texts[0], "");
  EXPECT_EQ(passages, (std::vector<int16_t>{2}));

  prints.clear();
  Routes::PrintChartRoutes(true);
  EXPECT_EQ(Calls("Point").at(0).numbers[2], 4);
}

// What each label mode of the print options shows: leg labels by the
// route's own switch, names and positions by each point's label mode; the
// symbols by the icons flag and the circles whatever the mode. The route's
// last point lies in no plan: no symbol, circle or text, its leg still goes
// to the line printer.
TEST_F(RoutePrintTest, LabelModesShowWhatTheTableSays) {
  auto route = MakeRoute("Labels", 1,
                         {PointAt("P1", 1, 0, 1000, 1000), PointAt("P2", 2, 0, 1300, 1000),
                          PointAt("P3", 3, 0, 1600, 1000), PointAt("P4", 4, 0, 1900, 1000)},
                         {-1, 0, 0});
  route.Legs[1] = {12.35, 90.0, -1};
  route.Points[1].LabelMode = 1;  // name
  route.Points[2].LabelMode = 2;  // position
  route.Points[3].LabelMode = 0;
  route.Points[4].LabelMode = 3;
  route.Points[4].Position.inside.assign(route.Points[4].Position.inside.size(), false);
  for (int j = 1; j <= 4; ++j) {
    route.Points[static_cast<size_t>(j)].AlarmRange = -0.25f;
    route.Points[static_cast<size_t>(j)].Icon = 2;
  }
  SetRouteTable({route});
  struct Case {
    int16_t labels;
    bool own, icons;
    bool legLabels;
    const char* names;      // which of P1..P3 print their name
    const char* positions;  // which of P1..P3 print their position
  } cases[] = {
      {0, true, true, true, "100", "010"},  {0, false, false, false, "100", "010"},
      {1, false, true, true, "111", "111"}, {1, true, false, true, "111", "111"},
      {2, true, true, false, "000", "000"}, {2, false, false, false, "000", "000"},
  };
  for (const Case& c : cases) {
    const std::string what = "labels " + std::to_string(c.labels) + (c.own ? " own" : "") + (c.icons ? " icons" : "");
    Globals::S().ChartLabelMode = c.labels;
    Routes::S().RouteTable[1].ShowLegText = c.own;
    prints.clear();
    Routes::PrintChartRoutes(c.icons);
    int gcLabels = 0, rlLabels = 0;
    for (const PrintCall& t : Calls("Text")) (t.texts[0].ends_with(" RL") ? rlLabels : gcLabels)++;
    EXPECT_EQ(gcLabels > 0, c.legLabels) << what;
    EXPECT_EQ(rlLabels, c.legLabels ? 2 : 0) << what;
    const std::vector<PrintCall> points = Calls("Point");
    ASSERT_EQ(points.size(), 3u) << what;
    for (size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(points[j].numbers[2], c.icons ? 2 : -1) << what;
      EXPECT_EQ(points[j].texts[0], c.names[j] == '1' ? "P" + std::to_string(j + 1) : "") << what << " point " << j + 1;
      EXPECT_EQ(!points[j].texts[1].empty() && !points[j].texts[2].empty(), c.positions[j] == '1') << what << j + 1;
    }
    EXPECT_EQ(Calls("Ellipse").size(), 3u) << what;
    // The leg into the point outside every plan is still printed.
    bool toLast = false;
    for (const PrintCall& l : Calls("Line")) toLast = toLast || l.numbers[3] > 1700 || l.numbers[1] > 1700;
    EXPECT_TRUE(toLast) << what;
  }
}

TEST_F(RoutePrintTest, AHiddenSelectedRoutePrintsNothingNotEvenItsPassage) {
  auto hidden = MakeRoute("Hidden", 1, {PointAt("H1", 1, 0, 1000, 1000), PointAt("H2", 2, 0, 1200, 1000)}, {0});
  hidden.Displayed = 0;
  SetRouteTable({hidden});
  Routes::S().SelectedRoute = 1;
  Routes::PrintChartRoutes(true);
  EXPECT_TRUE(prints.empty());
  EXPECT_TRUE(passages.empty());
}

}  // namespace
}  // namespace RouteTest
