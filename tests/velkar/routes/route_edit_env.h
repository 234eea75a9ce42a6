// The fixture of the route editing and operations tests: the drawing
// fixture's demo chart and database, the mouse modes' handlers and the
// route window and route deletion of the chart's hooks recorded, and every
// leg computation recorded by kind and by the names of its two ends.
#pragma once

#include <string>
#include <vector>

#include "route_draw_env.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/routes/route_editing.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/frm_way_point.h"

namespace RouteTest {

namespace Mb = Platform::Mb;

class RouteEditEnv : public RouteDrawEnv {
 protected:
  void SetUp() override {
    RouteDrawEnv::SetUp();
    Vessel::Reset();
    RouteServices::H().DrawRoutes = [this](OravelDc*) { ++redraws; };
    auto& o = ChartObjects::H();
    o.AddRoutePointAtClick = Routes::AddRoutePointAtClick;
    o.MoveRoutePointWithMouse = Routes::MoveRoutePointWithMouse;
    o.DropRoutePoint = Routes::DropRoutePoint;
    o.FinishRouteEntry = Routes::FinishRouteEntry;
    o.CancelNewRoute = Routes::CancelNewRoute;
    o.CancelAppendToRoute = Routes::CancelAppendToRoute;
    o.CancelMoveRoutePoint = Routes::CancelMoveRoutePoint;
    o.EditRouteProperties = [this] { calls.push_back("RouteWindow(" + std::to_string(Routes::S().SelectedRoute) + ")"); };
    o.DeleteRoute = [this](int16_t flag) { calls.push_back("DeleteRoute(" + std::to_string(flag) + ")"); };
    // Each leg computed, by kind and its two ends' numbers.
    Routes::H().CourseDistance = [this](bool gc, const GeoPosition& from, const GeoPosition& to, double& course,
                                        double& distance) {
      calls.push_back(std::string(gc ? "GC" : "RL") + "(" + NameAt(from) + "," + NameAt(to) + ")");
      course = gc ? 45.0 : 90.0;
      distance = 1.0;
    };
    Globals::S().ChartLabelMode = 0;
  }
  void TearDown() override {
    Waypoints::UnloadWayPointForm();
    ChartObjects::Reset();
    Vessel::Reset();
    RouteDrawEnv::TearDown();
  }
  // The name of the point of route 1..count at a WGS84 position ("?" when none).
  static std::string NameAt(const GeoPosition& g) {
    for (const auto& r : Routes::S().RouteTable)
      for (size_t i = 1; i < r.Points.size(); ++i)
        if (r.Points[i].Position.wgs84.lon == g.lon && r.Points[i].Position.wgs84.lat == g.lat) return r.Points[i].Name;
    return "?";
  }
  // Mouse events of the chart at a full-resolution pixel.
  void PointerAt(int x, int y) {
    const ChartPixelPoint v = GenFuncs::ChartPixelToScreen(ChartPixelPoint{x, y});
    cursorX = v.x;
    cursorY = v.y;
  }
  void ClickAt(int x, int y) {
    PointerAt(x, y);
    ChartMouse::ChartMouseEvent(ChartMouse::kMove, ChartMouse::kNoButton);
    for (auto kind : {ChartMouse::kPress, ChartMouse::kRelease, ChartMouse::kClick})
      ChartMouse::ChartMouseEvent(kind, ChartMouse::kLeft);
  }
  void DoubleClickAt(int x, int y) {
    ClickAt(x, y);
    ChartMouse::ChartMouseEvent(ChartMouse::kPress, ChartMouse::kLeft);
    ChartMouse::AbsorbDoubleClickPress();
    ChartMouse::ChartMouseEvent(ChartMouse::kDoubleClick, ChartMouse::kLeft);
  }
  void MoveTo(int x, int y) {
    PointerAt(x, y);
    ChartMouse::ChartMouseEvent(ChartMouse::kMove, ChartMouse::kNoButton);
  }
  // Route `slot`'s point names and leg types ("RL"/"GC" for legs 1..n-1).
  static std::vector<std::string> Names(int16_t slot) {
    std::vector<std::string> out;
    const RouteRecord& r = Routes::S().RouteTable.at(static_cast<size_t>(slot));
    for (int i = 1; i <= r.PointCount; ++i) {
      const PointRecord& p = r.Points.at(static_cast<size_t>(i));
      out.push_back(p.Name + "#" + std::to_string(p.Number));
    }
    return out;
  }
  static std::vector<std::string> Legs(int16_t slot) {
    std::vector<std::string> out;
    const RouteRecord& r = Routes::S().RouteTable.at(static_cast<size_t>(slot));
    for (int i = 1; i < r.PointCount; ++i) out.push_back(r.Legs.at(static_cast<size_t>(i)).LegType ? "GC" : "RL");
    return out;
  }
  // A route of named points along row y, with leg types.
  static RouteRecord Row(const std::string& name, int16_t number, const std::vector<std::string>& names, int y,
                         const std::vector<int16_t>& legTypes = {}) {
    std::vector<PointRecord> points;
    for (size_t i = 0; i < names.size(); ++i)
      points.push_back(PointAt(names[i], static_cast<int16_t>(i + 1), 0, 800 + 150 * static_cast<int>(i), y));
    RouteRecord r = MakeRoute(name, number, points, legTypes);
    for (int j = 1; j < r.PointCount; ++j) Routes::ComputeLeg(r, j);
    return r;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }

  int redraws = 0;
  std::vector<std::string> calls;
};

}  // namespace RouteTest
