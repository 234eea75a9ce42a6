// The program's surroundings for a benchmark that draws charts: settings
// under the benchmark's own temporary folder, a prompter that answers every
// question without a window, the first edition's title and settings
// section, the charts read from that folder, and a 1,024 x 768 chart picture
// in an off-screen window with the chart view's hooks on it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>

#include "oravel/draw_target.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"

struct BenchView {
  QTemporaryDir home;
  std::unique_ptr<QWidget> window;
  QImage image{1024, 768, QImage::Format_RGB32};
  OravelDc dc{};

  // The folder the charts go in (the settings below it).
  std::string UseHome() {
    const std::string root = home.path().toStdString();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root + "/config"));
    Platform::SetPrompter(std::make_shared<Platform::ScriptedPrompter>());
    Globals::S().ProgramTitle = Globals::EditionTitle(1);
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ChartFolder = root;
    return root;
  }
  // Opens chart 4000 of the folder in the picture; false when it did not open.
  bool OpenChart() {
    window = std::make_unique<QWidget>();
    window->resize(image.width(), image.height());
    image.fill(Qt::white);
    dc = OravelDc{&image, nullptr};
    auto& v = ChartViewServices::H();
    v.PictureWindow = [this] { return static_cast<OravelWindow>(window.get()); };
    v.PictureDc = [this] { return &dc; };
    MainWindowServices::H().ChartPictureSize = [this](int& w, int& h) { w = image.width(), h = image.height(); };
    MainWindowServices::H().ReloadChart = [](int32_t x, int32_t y) { Chart::ReloadChart(x, y); };
    Chart::NewChart("4000");
    return !Chart::IsNoChart();
  }
};
