// The fixture of the boundary chart and drawing tests: the waypoint chart
// fixture (the demo chart, two plans) with a boundary database "Shoals" open
// and boundaries put straight into its slots.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "waypoint_chart_env.h"
#include "velkar/waypoints/boundary_db.h"

class BoundaryChartEnv : public WaypointChartEnv {
 protected:
  using Pixels = std::vector<std::pair<int, int>>;

  void SetUp() override {
    WaypointChartEnv::SetUp();
    Boundaries::Reset();
    Boundaries::S().BoundaryDBName = "Shoals";
  }
  void TearDown() override {
    Boundaries::Reset();
    WaypointChartEnv::TearDown();
  }
  static Boundaries::BoundaryRecord& B(int16_t slot) { return Boundaries::Slot(slot); }
  // A shown boundary "BA<slot>" in `slot` with marks B<slot>.BM<n> at
  // full-resolution pixels of `plan`.
  static Boundaries::BoundaryRecord& Put(int16_t slot, int16_t plan, const Pixels& pixels) {
    auto& s = Boundaries::S();
    if (slot > s.BoundaryCount) {
      s.BoundaryTable.resize(static_cast<std::size_t>(slot));
      s.BoundaryCount = slot;
    }
    Boundaries::BoundaryRecord& b = B(slot);
    b = Boundaries::BoundaryRecord{};
    b.Number = slot;
    b.Name = "BA" + Vb::Format(slot, "000");
    b.Displayed = -1;
    for (const auto& [x, y] : pixels) {
      PointRecord m;
      m.Number = static_cast<int16_t>(b.Marks.size() + 1);
      m.Name = "B" + std::to_string(slot) + ".BM" + std::to_string(m.Number);
      m.Position = At(plan, x, y);
      b.Marks.push_back(m);
    }
    b.PointCount = static_cast<int16_t>(b.Marks.size());
    return b;
  }
};
