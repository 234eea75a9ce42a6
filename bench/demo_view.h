// The benchmarks' chart view: the demo chart set written into a temporary
// folder, the settings pointed there, and the chart display's hooks filled
// with an off-screen 1920 x 1080 picture, as the main window fills them.
#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <string>

#include "oravel/draw_target.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"

struct DemoView {
  static constexpr int kWidth = 1920, kHeight = 1080;
  QTemporaryDir folder;
  QWidget window;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  OravelDc dc{&image, nullptr};
  int32_t scrollH = 0, scrollV = 0;

  // Writes the demo set and fills the hooks; the chart is not opened yet.
  void Prepare() {
    const std::string root = folder.path().toStdString();
    qputenv("XDG_CONFIG_HOME", (root + "/config").c_str());
    Globals::S().ProgramTitle = Globals::EditionTitle(1);
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ChartFolder = root + "/charts";
    ChartKit::WriteDemo(Globals::S().ChartFolder.string());
    window.resize(kWidth, kHeight);
    auto& m = MainWindowServices::H();
    m.ChartPictureSize = [](int& w, int& h) { w = kWidth, h = kHeight; };
    m.ReloadChart = [](int32_t x, int32_t y) { Chart::ReloadChart(x, y); };
    m.SetScrollValues = [this](int h, int v) { scrollH = h, scrollV = v; };
    auto& v = ChartViewServices::H();
    v.PictureWindow = [this] { return &window; };
    v.PictureDc = [this] { return &dc; };
    v.GetScrollValues = [this](int32_t& h, int32_t& vv) { h = scrollH, vv = scrollV; };
  }
};
