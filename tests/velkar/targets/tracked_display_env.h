// The fixture of the tracked-vessel display tests: the demo chart open in the
// recording chart view, an active own vessel in its middle with a six-minute
// predictor, the console's labels and the event pauses recorded, the
// engine's print calls recorded, and helpers that put vessels into the table
// at chart pixels through the reports the file reader stores.
#pragma once

#include <QColor>

#include <map>
#include <string>

#include "navlines_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/targets/tracked_display.h"
#include "velkar/targets/tracked_vessels.h"
#include "velkar/vessel/vessel.h"

class TrackedDisplayEnv : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    ResetTrackedModules();
    SetPictureSize(640, 448);
    ChartKit::WriteDemo(Root());
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    vessel = At(0, 1150, 1000);
    Vessel::S().vessel.Mode = Vessel::kDeadReckoning;
    Vessel::S().vessel.Position = vessel;
    Vessel::S().vessel.Predictor.Enabled = Vessel::kTrue;
    Vessel::S().vessel.Predictor.Minutes = 6.0F;
    Clock().Set(QDateTime(QDate(2026, 1, 1), QTime(10, 0), QTimeZone::utc()));
    ChartViewServices::H().GetFeatureSwitches = [] {
      ChartViewServices::FeatureSwitches on;
      on.tracking = true;
      return on;
    };
    Targets::InstallTracking();
    Targets::TrackedH().SetLabTarget = [this](int index, const std::string& text) { labels[index] = text; };
    Targets::TrackedH().ProcessEvents = [this] { ++pauses; };
    NavLines::Print().PrintChartTarget = [this](int32_t x, int32_t y, float heading, int32_t colour,
                                                int32_t ux, int32_t uy) {
      prints.push_back({"Target", {x, y, static_cast<int32_t>(heading), colour, ux, uy}, {}});
      return 1;
    };
    perNM = Oravel::GetPixelsPerNM(0);
    ASSERT_GT(perNM, 0);
  }
  void TearDown() override {
    ResetTrackedModules();
    NavLinesEnv::TearDown();
  }
  static void ResetTrackedModules() {
    Targets::ResetTracking();
    Targets::TrackedH() = Targets::TrackedHooks{};
    Vessel::Reset();
    ChartObjects::Reset();
    MainModules::Reset();
  }

  // One report of a vessel at a full-resolution pixel, `minutesAgo` before now.
  void Report(const std::string& name, int x, int y, double minutesAgo, double speed = 6.5,
              double heading = 270) {
    const double now = Platform::GetClock().Now();
    Targets::StoreVesselReport(name, At(0, x, y).wgs84, speed, heading, now - minutesAgo / 1440.0, now);
  }
  static Targets::TrackedVesselRecord& V(int index) {
    return Targets::Tracking().Vessels[static_cast<std::size_t>(index)];
  }

  void Redraw() {
    m_image.fill(Qt::white);
    ChartDisplay::RedrawChartView();
  }
  // The chart picture without the tracked vessels.
  QImage Plain() {
    const auto saved = Targets::Tracking();
    Targets::Tracking() = Targets::TrackingState{};
    Redraw();
    const QImage plain = m_image.copy();
    Targets::Tracking() = saved;
    return plain;
  }
  static ChartPixelPoint Screen(const PositionRecord& p) {
    for (std::size_t k = 0; k < p.inside.size(); ++k)
      if (p.inside[k]) return GenFuncs::ChartPixelToScreen(p.pixels[k]);
    return {-1000, -1000};
  }
  // Pixels of `colour` in the box round `at` that the plain picture does not
  // have there.
  int ColourNear(const ChartPixelPoint& at, QRgb colour, const QImage& plain, int dx0 = -8, int dx1 = 8,
                 int dy0 = -8, int dy1 = 8) const {
    int n = 0;
    for (int dy = dy0; dy <= dy1; ++dy)
      for (int dx = dx0; dx <= dx1; ++dx) {
        const int x = at.x + dx, y = at.y + dy;
        if (!m_image.rect().contains(x, y)) continue;
        if (m_image.pixel(x, y) == colour && plain.pixel(x, y) != colour) ++n;
      }
    return n;
  }

  std::map<int, std::string> labels;
  int pauses = 0;
  double perNM = 0;
};
