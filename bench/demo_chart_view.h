// The demo chart (chart 4000 of the chart kit, or another chart 4000 that the
// benchmark writes) in a temporary folder, opened in the chart picture of a
// hidden window as the main window shows it, for the benchmarks of the
// redraw and its overlays.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "oravel/draw_target.h"
#include "platform/prompter.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"

struct DemoChartView {
  using ChartWriter = std::function<void(const std::string& folder)>;

  DemoChartView(int width, int height, const ChartWriter& writeCharts = ChartKit::WriteDemo)
      : image(width, height, QImage::Format_RGB32) {
    const std::string root = folder.path().toStdString();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root + "/config"));
    Platform::SetPrompter(std::make_shared<Platform::ScriptedPrompter>());
    Globals::S().ProgramTitle = Globals::EditionTitle(1);
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ChartFolder = root + "/charts";
    writeCharts(Globals::S().ChartFolder.string());
    window.resize(width, height);
    auto& m = MainWindowServices::H();
    m.ChartPictureSize = [width, height](int& w, int& h) { w = width, h = height; };
    m.ReloadChart = [](int32_t x, int32_t y) { Chart::ReloadChart(x, y); };
    m.SetScrollValues = [this](int h, int v) { scrollH = h, scrollV = v; };
    auto& v = ChartViewServices::H();
    v.PictureWindow = [this] { return &window; };
    v.PictureDc = [this] { return &dc; };
    v.GetScrollValues = [this](int32_t& h, int32_t& vv) { h = scrollH, vv = scrollV; };
  }
  DemoChartView(const DemoChartView&) = delete;
  DemoChartView& operator=(const DemoChartView&) = delete;

  // Opens the chart; false (with `error` set) when it does not open.
  bool Open() {
    Chart::NewChart("4000");
    if (Chart::IsNoChart()) error = "the demo chart did not open";
    return error.empty();
  }
  // The full-resolution raster centred on a chart pixel.
  bool ShowFullResolution(const ChartPixelPoint& centre) {
    Chart::CentreHiResChart(centre);
    if (Chart::IsLoResChart()) error = "the full-resolution raster did not load";
    return error.empty();
  }

  QTemporaryDir folder;
  QWidget window;
  QImage image;
  OravelDc dc{&image, nullptr};
  int32_t scrollH = 0, scrollV = 0;
  std::string error;
};
