// The fixture of the print tests: a fresh test home whose program folder
// holds the print layout and the logo, headless print dialogs, and print
// jobs on a fake printer unless a test asks for the real one.
#pragma once

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "oravel/oravel.h"
#include "oravel/print/print_job.h"
#include "platform/printer.h"
#include "testenv/test_env.h"

class PrintTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    CloseChart();
    namespace fs = std::filesystem;
    for (const char* name : {"Settings.txt", "Kestavo.bmp"})
      fs::copy_file(fs::path(ORAVEL_PRINT_RESOURCES) / name, ProgramDir() / name,
                    fs::copy_options::overwrite_existing);
    m_dialogs = Platform::SetHeadlessPrinting((Home() / "out.pdf").string());
    UseFakePrinter();
    auto& job = Oravel::Print::TheChartPrintJob();
    job.Release();
    job.dialog = {};
  }
  void TearDown() override {
    auto& job = Oravel::Print::TheChartPrintJob();
    job.Release();
    job.dialog = {};
    Oravel::Print::SetPrintDeviceFactory(nullptr);
    Platform::ClearHeadlessPrinting();
    CloseChart();
    TestEnv::TearDown();
  }

  // Jobs print on `m_fake` (a fresh one for each job).
  void UseFakePrinter(int dpi = 100, int pageWidth = 760, int pageHeight = 1000) {
    m_fakeDpi = dpi;
    m_fakeWidth = pageWidth;
    m_fakeHeight = pageHeight;
    Oravel::Print::SetPrintDeviceFactory([this](const Platform::PrintSettings&) {
      m_fake = std::make_shared<Platform::FakePrintDevice>();
      m_fake->caps.dpiX = m_fake->caps.dpiY = m_fakeDpi;
      m_fake->caps.pageWidth = m_fake->caps.paperWidth = m_fakeWidth;
      m_fake->caps.pageHeight = m_fake->caps.paperHeight = m_fakeHeight;
      if (m_prepareFake) m_prepareFake(*m_fake);
      return m_fake;
    });
  }
  // Jobs print on the real printer (PDF files).
  void UseRealPrinter() { Oravel::Print::SetPrintDeviceFactory(nullptr); }

  // A 1:1 page of the fake printer at `dpi`, its chart area at (100, 100),
  // ready for overlays: raster pixel (x, y) prints at (100 + x, 100 + y).
  void StartOverlayPage(int dpi = 600, int size = 1400) {
    UseFakePrinter(dpi, size, size);
    int32_t first = 0, last = 0;
    ASSERT_EQ(BeginPrinting(nullptr, "Overlays", 1, &first, &last), 1);
    auto& job = Oravel::Print::TheChartPrintJob();
    job.areaLeft = job.areaTop = 100;
    job.areaWidth = job.areaHeight = size - 200;
    job.sourceLeft = job.sourceTop = 0;
    job.sourceWidth = job.sourceHeight = size - 200;
    OravelDc* dc = nullptr;
    int32_t l, t, w, h, dx, dy, cw, ch;
    ASSERT_EQ(GetPrintChartArea(&dc, &l, &t, &w, &h, &dx, &dy, &cw, &ch), 2);
  }
  const QImage& Page(size_t i = 0) const { return m_fake->Pages().at(i); }

  std::shared_ptr<Platform::HeadlessPrintDialogs> m_dialogs;
  std::shared_ptr<Platform::FakePrintDevice> m_fake;
  std::function<void(Platform::FakePrintDevice&)> m_prepareFake;
  int m_fakeDpi = 100, m_fakeWidth = 760, m_fakeHeight = 1000;
};
