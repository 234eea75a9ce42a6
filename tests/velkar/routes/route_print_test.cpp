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
