// The fixture of the chart view tests: a kit chart opened in a recording
// main window whose picture is an off-screen widget and image of a chosen
// size, so the engine loads and draws the real chart.
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "chartdisplay_env.h"
#include "oravel/draw_target.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"

class ChartViewEnv : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    ResetView();
    SetPictureSize(400, 300);
    auto& m = MainWindowServices::H();
    m.ChartPictureSize = [this](int& w, int& h) { w = m_width, h = m_height; };
    m.ShowChartWarning = [this](int16_t code) { warnings.push_back(code); };
    m.SetScrollValues = [this](int h, int v) {
      scrollH = h;
      scrollV = v;
    };
    m.ReloadChart = [](int32_t x, int32_t y) { Chart::ReloadChart(x, y); };
    m.CentreHiResChart = [](const ChartPixelPoint& p) { Chart::CentreHiResChart(p); };
    m.SetMouseMode = [this](int16_t mode) { mouseModes.push_back(mode); };
    auto& v = ChartViewServices::H();
    v.PictureWindow = [this] { return m_window.get(); };
    v.PictureDc = [this] { return &m_dc; };
    v.EnableScrollBars = [this](bool on) { scrollBarsEnabled = on; };
    v.SetScrollRanges = [this](const ChartViewServices::ScrollRanges& r) { ranges.push_back(r); };
    v.GetScrollValues = [this](int32_t& h, int32_t& vv) { h = scrollH, vv = scrollV; };
    v.CursorClientPosition = [this](int32_t& x, int32_t& y) { x = cursorX, y = cursorY; };
    v.IsZoomRectVisible = [this] { return zoomRectVisible; };
    v.GetMouseMode = [this] { return mouseMode; };
    // Every full redraw passes the waypoints once.
    WaypointServices::H().DrawWayPoints = [this](OravelDc*) { ++redraws; };
    VesselViewServices::H().SetAutoscroll = [this](bool, int16_t) { ++autoscrollOff; };
  }
  void TearDown() override {
    ResetView();
    ChartDisplayEnv::TearDown();
  }
  static void ResetView() {
    ResetDisplayServices();
    Chart::ResetChartView();
    ChartDisplay::Reset();
  }

  void SetPictureSize(int w, int h) {
    m_width = w;
    m_height = h;
    m_window = std::make_unique<QWidget>();
    m_window->resize(w, h);
    m_image = QImage(w, h, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_dc = OravelDc{&m_image, nullptr};
  }

  // Writes the chart with its catalogue and opens it: the overview at 128.
  void Open(const ChartKit::ChartDescription& c) {
    m_written = Write(c);
    ChartKit::WriteCatalogue({{c, m_written}}, Root());
    Chart::NewChart(c.number);
    ASSERT_FALSE(Chart::IsNoChart()) << (Prompter().Records().empty() ? "" : Prompter().Last().text);
    ASSERT_TRUE(Chart::S().rasterLoaded);
  }
  // A plain one-plan chart of the given full-resolution size.
  void OpenPlain(int width, int height, const std::string& number = "4000") {
    Open(ChartKit::SampleChart(number, width, height));
  }

  ChartPixelPoint Centre() const {
    ChartPixelPoint p;
    Chart::GetChartCentre(p.x, p.y);
    return p;
  }

  int m_width = 0, m_height = 0;
  std::unique_ptr<QWidget> m_window;
  QImage m_image;
  OravelDc m_dc{};
  ChartKit::WrittenChart m_written;

  std::vector<int16_t> warnings;
  std::vector<int16_t> mouseModes;
  std::vector<ChartViewServices::ScrollRanges> ranges;
  int32_t scrollH = 0, scrollV = 0;
  bool scrollBarsEnabled = true;
  int32_t cursorX = 0, cursorY = 0;
  bool zoomRectVisible = false;
  int16_t mouseMode = 0;
  int redraws = 0;
  int autoscrollOff = 0;
};
