// A grid view painting into an 800 x 600 black image, as on a 1024 px /
// 320 mm screen: the fixture of the drawing tests.
#pragma once

#include <QImage>
#include <memory>

#include "platform/dc.h"
#include "plenara/grid_view.h"
#include "testenv/test_env.h"

class GridCanvasTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    CGridView::SetDeviceMetrics(1024, 320);
    m_image = QImage(800, 600, QImage::Format_RGB32);
    m_image.fill(Qt::black);
    m_dc = std::make_unique<Platform::Dc>(&m_image);
    m_view = std::make_unique<CGridView>();
  }
  void TearDown() override {
    m_view.reset();
    m_dc.reset();
    CGridView::SetDeviceMetrics(0, 0);
    TestEnv::TearDown();
  }
  void Paint() { m_view->Draw(m_dc.get(), {0, 0, 800, 600}); }

  QImage m_image;
  std::unique_ptr<Platform::Dc> m_dc;
  std::unique_ptr<CGridView> m_view;
};
