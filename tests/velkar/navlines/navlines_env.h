// The fixture of the navigation line tests: a kit chart opened in the
// recording chart view, the mouse mode kept as the main window would keep
// it, an active own vessel, and the engine's print calls recorded.
#pragma once

#include <QDateTime>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/navcalc/nav_env.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/dividers.h"
#include "velkar/navlines/line_support.h"
#include "velkar/navlines/vectors.h"
#include "view_env.h"

// One recorded engine print call.
struct PrintCall {
  std::string name;
  std::vector<int32_t> numbers;
  std::vector<std::string> texts;
};

class NavLinesEnv : public ChartViewEnv {
 protected:
  void SetUp() override {
    ChartViewEnv::SetUp();
    ResetNavLines();
    ChartDisplay::ResetOptions();
    MainWindowServices::H().SetMouseMode = [this](int16_t mode) {
      mouseModes.push_back(mode);
      mouseMode = mode;
    };
    VesselServices::H().IsVesselActive = [this] { return vesselActive; };
    VesselServices::H().GetVesselPosition = [this] { return vessel; };
    auto& p = NavLines::Print();
    p.PrintLineOnChart = [this](int32_t style, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                int32_t colour) {
      prints.push_back({"Line", {style, x1, y1, x2, y2, colour}, {}});
      return 1;
    };
    p.PrintTextOnChart = [this](int32_t style, int32_t x, int32_t y, const std::string& text,
                                int32_t alignment, int32_t colour) {
      prints.push_back({"Text", {style, x, y, alignment, colour}, {text}});
      return 1;
    };
    p.PrintEllipseOnChart = [this](int32_t style, int16_t hatch, int32_t x, int32_t y,
                                   int32_t radius, int32_t colour) {
      prints.push_back({"Ellipse", {style, hatch, x, y, radius, colour}, {}});
      return 1;
    };
    p.PrintDividerOnChart = [this](int32_t x, int32_t y, const std::string& t1,
                                   const std::string& t2, const std::string& t3, int32_t colour) {
      prints.push_back({"Divider", {x, y, colour}, {t1, t2, t3}});
      return 1;
    };
  }
  void TearDown() override {
    ResetNavLines();
    ChartViewEnv::TearDown();
  }
  static void ResetNavLines() {
    Vectors::Reset();
    Dividers::Reset();
    NavLines::ResetPrintCalls();
    Units::Reset();
    Deviation::Reset();
    MagVar::Reset();
    NavCalc::SetVesselBearingConverter(nullptr);
    VesselServices::Reset();
  }

  // A position at a full-resolution pixel of a plan, placed on the chart.
  static PositionRecord At(int16_t plan, int x, int y) {
    PositionRecord r;
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, plan, g, OravelChartPixelPoint{x, y});
    r.wgs84 = GeoPosition{g.longitude, g.latitude};
    ChartDisplay::PlaceWGS84Position(r);
    return r;
  }
  // The pointer over a full-resolution pixel, as the chart's mouse events build it.
  static CursorRecord CursorAt(int x, int y) {
    CursorRecord c;
    c.pixel = ChartPixelPoint{x, y};
    c.plan = Chart::FindPlanAtChartPt(c.pixel);
    const int16_t plan = c.plan < 0 ? 0 : c.plan;
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, plan, g, OravelChartPixelPoint{x, y});
    c.wgs84 = GeoPosition{g.longitude, g.latitude};
    Oravel::GetLatLong(0, plan, g, OravelChartPixelPoint{x, y});
    c.chartDatum = GeoPosition{g.longitude, g.latitude};
    return c;
  }
  // The magnetic model files the program ships, in the program's dat
  // folder, on a fixed date; false when the build has none.
  bool InstallModels() {
#if defined(NAVLINES_MODEL_DIR)
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(NAVLINES_MODEL_DIR) / "DGRF20.DAT")) return false;
    fs::create_directories(ProgramDir() / "dat");
    for (const auto& e : fs::directory_iterator(NAVLINES_MODEL_DIR))
      fs::copy_file(e.path(), ProgramDir() / "dat" / e.path().filename(),
                    fs::copy_options::overwrite_existing);
    Clock().Set(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC));
    return true;
#else
    return false;
#endif
  }
  // Pixels within `radius` of (x, y) that differ between two pictures.
  static int ChangedNear(const QImage& now, const QImage& before, int x, int y, int radius) {
    int changed = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (now.rect().contains(x + dx, y + dy) && now.pixel(x + dx, y + dy) != before.pixel(x + dx, y + dy))
          ++changed;
    return changed;
  }
  std::vector<PrintCall> PrintsNamed(const std::string& name) const {
    std::vector<PrintCall> out;
    for (const auto& c : prints)
      if (c.name == name) out.push_back(c);
    return out;
  }

  bool vesselActive = true;
  PositionRecord vessel;
  std::vector<PrintCall> prints;
};
