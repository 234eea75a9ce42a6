/*
 * Prints the displayed routes of the open database by walking the route table once. For each route
 * the legs go out first, then the passage track if the route is the selected one, then the points
 * on each plan that contains them. Leg courses and distances are taken as stored, so they must
 * have been computed before printing. The label override is read once at the start and passed
 * down, which gives the whole printout one setting.
 */
#include "velkar/routes/route_print.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "oravel/binding/oravel_binding.h"
#include "platform/error_once.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/units.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"
#include "velkar/routes/route_draw.h"
#include "velkar/routes/route_table.h"

namespace Routes {

namespace {

constexpr int16_t kActiveLegStyle = 0x1800;  // solid, the heaviest pen class
constexpr int16_t kLegStyle = 0x1200;        // solid, 1/100 inch
constexpr int32_t kCircleStyle = 0x210;      // outline only, 1/100 inch
constexpr int16_t kCircleColour = 12;        // red

// The static object lives across calls, so what it remembers of earlier errors carries over to the
// next printout.
Platform::ErrorOnce& PrintErrors() {
  static Platform::ErrorOnce errors("PrintChartRoutes");
  return errors;
}

bool InsidePlan(const PositionRecord& p, int16_t plan) {
  const auto k = static_cast<std::size_t>(plan);
  return plan >= 0 && k < p.inside.size() && k < p.pixels.size() && p.inside[k];
}

int32_t Colour(int16_t index) {
  // A colour outside the table prints with the first entry.
  return static_cast<int32_t>(RouteColourValue(index >= 0 && index <= 15 ? index : int16_t{0}));
}

// The plan must have passed InsidePlan, because pixels is indexed here without a test. A labels
// value of 2 leaves the texts empty, 1 gives name and position whatever the point says, and other
// values follow LabelMode, where 1 is the name, 2 the position and 3 both.
void PrintPoint(const PointRecord& p, int16_t plan, bool icons, int16_t labels) {
  const ChartPixelPoint& at = p.Position.pixels[static_cast<std::size_t>(plan)];
  std::string name, lat, lon;
  if (labels != 2) {
    if ((p.LabelMode & 1) != 0 || labels == 1) name = p.Name;
    if ((p.LabelMode & 2) != 0 || labels == 1)
      GenFuncs::FormatLatLong(lat, lon, p.Position, Globals::S().ForceWGS84Display != 0 ? int16_t{1} : int16_t{0},
                              Chart::IsShiftData(plan));
  }
  NavLines::PrintCalls& print = NavLines::Print();
  // The sign is the switch and the magnitude is the radius in miles: -0.5 at 200 pixels per mile
  // gives 100 pixels, while 0 or a positive range prints no circle.
  if (p.AlarmRange < 0) {
    // Chart pixels per mile of the plan: the engine maps chart pixels onto
    // the sheet, so the circle keeps the printed chart's scale whatever the
    // zoom of the view.
    const auto perMile = static_cast<float>(Oravel::GetPixelsPerNM(plan));
    const int32_t radius = Vb::CLng(std::fabs(p.AlarmRange) * perMile);
    print.PrintEllipseOnChart(kCircleStyle, 0, at.x, at.y, radius, Colour(kCircleColour));
  }
  print.PrintWaypointOnChart(at.x, at.y, name, lat, lon, icons ? p.Icon : int16_t{-1}, 0);
}

void PrintRoute(const RouteRecord& r, int16_t index, bool icons, int16_t labels, int16_t first, int16_t last) {
  const State& s = S();
  const int16_t style = index == s.ActiveRoute ? kActiveLegStyle : kLegStyle;
  const int32_t colour = Colour(r.Colour);
  // Points must not be empty here, or size() - 1 would wrap round; PrintChartRoutes skips such
  // routes. A PointCount beyond the points held is cut down to them.
  const auto count = static_cast<int16_t>(
      std::min<std::size_t>(static_cast<std::size_t>(std::max<int16_t>(r.PointCount, 0)), r.Points.size() - 1));
  for (int j = 1; j < count; ++j) {
    const PointRecord& from = r.Points[static_cast<std::size_t>(j)];
    const PointRecord& to = r.Points[static_cast<std::size_t>(j + 1)];
    // Legs may be shorter than the points call for. The lines stop there, but the points are still
    // printed below.
    if (static_cast<std::size_t>(j) >= r.Legs.size()) break;
    const PassageLegRecord& leg = r.Legs[static_cast<std::size_t>(j)];
    if (leg.LegType != 0) {
      // The override wins over the route's own setting: 1 prints the label even with ShowLegText
      // off, and 2 drops it even with ShowLegText on.
      const bool wanted = (r.ShowLegText != 0 && labels != 2) || labels == 1;
      const std::string label =
          wanted ? GreatCircleLegLabel(leg.Course, leg.Distance, from.MagVar, Units::GetBearingUnits()) : "";
      RLGC::PrintGreatCircle(style, from.Position, to.Position, leg.Course, leg.Distance, label, colour);
    } else {
      RLGC::PrintRhumbLine(style, from.Position, to.Position, r.ShowLegText != 0, Units::GetBearingUnits(),
                           static_cast<double>(from.MagVar), colour);
    }
  }
  if (index == s.SelectedRoute && H().PrintChartPassage) H().PrintChartPassage();
  for (int j = 1; j <= count; ++j) {
    const PointRecord& p = r.Points[static_cast<std::size_t>(j)];
    // A point that lies inside two plans is printed twice, once at its pixel on each.
    for (int k = first; k <= last; ++k)
      if (InsidePlan(p.Position, k)) PrintPoint(p, k, icons, labels);
  }
}

}  // namespace

void PrintChartRoutes(bool icons) {
  const State& s = S();
  if (Chart::IsNoChart() || s.RouteDBName.empty() || s.RouteCount == 0) return;
  PrintErrors().Run([&] {
    const int16_t first = Chart::GetFirstPlan(), last = Chart::GetLastPlan();
    const int16_t labels = NavLines::LabelOverride();
    const int16_t count = s.RouteCount;
    // Starts at 1 because element 0 holds no route. The size test covers a RouteCount larger than
    // the table.
    for (int i = 1; i <= count && static_cast<std::size_t>(i) < s.RouteTable.size(); ++i) {
      const RouteRecord& r = s.RouteTable[static_cast<std::size_t>(i)];
      if (r.Displayed == 0 || r.Points.empty()) continue;
      PrintRoute(r, i, icons, labels, first, last);
    }
  });
}

}  // namespace Routes
