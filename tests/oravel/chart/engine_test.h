// The fixture of the engine tests: a fresh test home and no chart open.
#pragma once

#include <QWidget>

#include "mini_chart.h"
#include "oravel/chart_object.h"
#include "oravel/chart_view.h"
#include "oravel/oravel.h"
#include "testenv/test_env.h"

class EngineTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    CloseChart();
    Oravel::SetBandedDrawing(false);
  }
  void TearDown() override {
    CloseChart();
    Oravel::SetBandedDrawing(false);
    TestEnv::TearDown();
  }

  // Writes `recipe` below the test home and opens it; the result of OpenChart.
  int Open(const MiniChart::Recipe& recipe, MiniChart::Written* written = nullptr,
           const std::string& folder = "charts/9001") {
    MiniChart::Written w = MiniChart::Write(Home() / folder, recipe);
    if (written) *written = w;
    return OpenChart(w.headerPath.c_str(), &w.layout, static_cast<int16_t>(w.headerLineLength));
  }

  // Opens `recipe` and reads its full-resolution raster into a view of `w` x `h`.
  bool OpenAndRead(const MiniChart::Recipe& recipe, int w = 400, int h = 300, int palette = 0,
                   MiniChart::Written* written = nullptr) {
    MiniChart::Written local;
    if (Open(recipe, &local) != 1) return false;
    if (written) *written = local;
    m_window.resize(w, h);
    return ReadChart(&m_window, nullptr, local.fullRaster.c_str(), static_cast<int16_t>(palette)) == 1;
  }

  QWidget m_window;
};
