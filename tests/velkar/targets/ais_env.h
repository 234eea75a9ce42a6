// The fixture of the AIS target tests: the demo chart opened in the
// recording chart view, a decoder table held by the test (every index asked
// is logged, an index without a target answers 0), the console's value
// labels recorded, the own vessel's activity and the window events counted.
#pragma once

#include <QImage>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/targets/ais_targets.h"
#include "view_env.h"

class AisEnv : public ChartViewEnv {
 protected:
  void SetUp() override {
    ChartViewEnv::SetUp();
    ResetTargets();
    auto& h = Targets::AisH();
    h.GetNoAisTargets = [this] { return count; };
    h.GetAisTarget = [this](int16_t index, Communications::AisRecordBlock& block) -> int16_t {
      asked.push_back(index);
      const auto found = table.find(index);
      if (found == table.end()) return 0;
      Targets::EncodeAisRecord(found->second, block);
      return 1;
    };
    h.ProcessEvents = [this] {
      ++events;
      if (onEvents) onEvents();
    };
    h.SetAisLabel = [this](int index, const std::string& text) {
      labels.at(static_cast<std::size_t>(index)) = text;
    };
    labels.fill("N\\A");
    VesselServices::H().IsVesselActive = [this] { return vesselActive; };
    // AIS switched on at start-up: the full redraw runs the AIS drawer.
    ChartViewServices::H().GetFeatureSwitches = [] {
      ChartViewServices::FeatureSwitches on;
      on.ais = true;
      return on;
    };
    MainWindowServices::H().CentreHiResChart = [this](const ChartPixelPoint& p) { centred.push_back(p); };
    MainWindowServices::H().RefreshMainWindow = [this] { ++refreshes; };
  }
  void TearDown() override {
    ResetTargets();
    ChartViewEnv::TearDown();
  }
  static void ResetTargets() {
    Targets::ResetAis();
    Comm::Reset();
    ChartObjects::Reset();
    MainModules::Reset();
    PortsHooks::Reset();
    VesselServices::Reset();
  }

  // The demo chart on a 640 x 448 picture, drawn once without targets.
  void OpenDemo() {
    SetPictureSize(640, 448);
    ChartKit::WriteDemo(Root());
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    ChartDisplay::RedrawChartView();
    plain = m_image.copy();
  }

  // A target at a full-resolution pixel of a plan.
  static Targets::AisTargetRecord AtPixel(int16_t plan, int x, int y) {
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, plan, g, OravelChartPixelPoint{x, y});
    Targets::AisTargetRecord r;
    r.Latitude = g.latitude / 3600.0;
    r.Longitude = g.longitude / 3600.0;
    r.Heading = -1;
    r.Cog = -1;
    return r;
  }
  // Where the target shows on the picture in a plan.
  static ChartPixelPoint ScreenOf(const Targets::AisTargetRecord& r, int16_t plan) {
    const PositionRecord placed = Targets::PlaceAisTarget(r);
    return GenFuncs::ChartPixelToScreen(placed.pixels.at(static_cast<std::size_t>(plan)));
  }
  // Holds one target at each given index; the count is the highest + 1.
  void Hold(const std::map<int16_t, Targets::AisTargetRecord>& targets) {
    table = targets;
    count = table.empty() ? 0 : static_cast<int16_t>(table.rbegin()->first + 1);
  }
  // The part of the picture around a point differs from `other` nowhere.
  static bool SameAround(const QImage& a, const QImage& b, const ChartPixelPoint& p, int radius = 60) {
    const QRect r = QRect(p.x - radius, p.y - radius, 2 * radius + 1, 2 * radius + 1).intersected(a.rect());
    return a.copy(r) == b.copy(r);
  }

  std::map<int16_t, Targets::AisTargetRecord> table;
  int16_t count = 0;
  std::vector<int16_t> asked;
  int events = 0;
  std::function<void()> onEvents;
  std::array<std::string, 21> labels;
  bool vesselActive = true;
  std::vector<ChartPixelPoint> centred;
  int refreshes = 0;
  QImage plain;
};
