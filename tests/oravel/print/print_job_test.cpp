// The print job: printer dialogs, the start and end of a document with the
// failures a printer can give, and the page metrics with their size cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print_test.h"

namespace {

using Platform::DeviceCaps;
using OravelPrintJobTest = PrintTest;

std::vector<std::string> Calls(const Platform::FakePrintDevice& fake) { return fake.Calls(); }

TEST_F(OravelPrintJobTest, BeginPrintingResultForEachDeviceFailure) {
  struct Case {
    const char* what;
    int technology;
    int rasterCaps;
    bool failStartDoc, failStartPage;
    int expected;
    std::vector<std::string> calls;
  };
  const int all = DeviceCaps::AllRasterCaps;
  const std::vector<Case> cases = {
      {"a raster printer", DeviceCaps::RasterPrinter, all, false, false, 1,
       {"StartDoc:Chart", "StartPage"}},
      {"a plotter", DeviceCaps::Plotter, all, false, false, -1, {}},
      {"a raster display", DeviceCaps::RasterDisplay, all, false, false, -1, {}},
      {"no bit-block transfer", DeviceCaps::RasterPrinter, all & ~DeviceCaps::BitBlt, false, false, -2, {}},
      {"no large bitmaps", DeviceCaps::RasterPrinter, all & ~DeviceCaps::Bitmap64, false, false, -2, {}},
      {"no bitmap to device", DeviceCaps::RasterPrinter, all & ~DeviceCaps::DibToDev, false, false, -2, {}},
      {"no stretched bitmaps", DeviceCaps::RasterPrinter, all & ~DeviceCaps::StretchDib, false, false, -2, {}},
      {"only the four needed", DeviceCaps::RasterPrinter,
       DeviceCaps::BitBlt | DeviceCaps::Bitmap64 | DeviceCaps::DibToDev | DeviceCaps::StretchDib,
       false, false, 1, {"StartDoc:Chart", "StartPage"}},
      {"the document does not start", DeviceCaps::RasterPrinter, all, true, false, -3,
       {"StartDoc:Chart"}},
      {"the first page does not start", DeviceCaps::RasterPrinter, all, false, true, -4,
       {"StartDoc:Chart", "StartPage", "EndDoc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_prepareFake = [&](Platform::FakePrintDevice& fake) {
      fake.caps.technology = c.technology;
      fake.caps.rasterCaps = c.rasterCaps;
      fake.failStartDoc = c.failStartDoc;
      fake.failStartPage = c.failStartPage;
    };
    int32_t first = 0, last = 0;
    EXPECT_EQ(BeginPrinting(nullptr, "Chart", 1, &first, &last), c.expected);
    EXPECT_EQ(Calls(*m_fake), c.calls);
    EXPECT_EQ(Oravel::Print::TheChartPrintJob().InJob(), c.expected == 1);
    if (c.expected == 1) {
      EXPECT_EQ(EndPrinting(), 1);
    }
    EXPECT_FALSE(m_fake->InDoc());
  }
}

TEST_F(OravelPrintJobTest, CancelledDialogOpensNoDocument) {
  Platform::PrintChoices cancel;
  cancel.cancel = true;
  m_dialogs->Queue(cancel);
  int32_t first = -5, last = -5;
  EXPECT_EQ(BeginPrinting(nullptr, "Chart", 2, &first, &last), 0);
  EXPECT_EQ(m_fake, nullptr);  // no printer was even made
  EXPECT_FALSE(Oravel::Print::TheChartPrintJob().InJob());
}

TEST_F(OravelPrintJobTest, DialogsOfTheThreeModes) {
  int32_t first = 0, last = 0;
  // Mode 0 first: the set-up dialog, the record freshly filled.
  ASSERT_EQ(BeginPrinting(nullptr, "A", 0, &first, &last), 1);
  EXPECT_EQ(EndPrinting(), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 32767);
  // Mode 2 always shows the print dialog with pages 1 to 32767 and a range.
  Platform::PrintChoices range;
  range.fromPage = 2;
  range.toPage = 3;
  m_dialogs->Queue(range);
  ASSERT_EQ(BeginPrinting(nullptr, "B", 2, &first, &last), 1);
  EXPECT_EQ(EndPrinting(), 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 3);
  // Mode 1 after a dialog reuses the record unchanged: the print dialog of
  // the last job again; choosing all pages there gives all pages, not the
  // range of the last job.
  ASSERT_EQ(BeginPrinting(nullptr, "C", 1, &first, &last), 1);
  EXPECT_EQ(EndPrinting(), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 32767);

  const auto& requests = m_dialogs->Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].kind, Platform::PrintDialogRequest::Setup);
  EXPECT_FALSE(requests[0].pageRange);
  EXPECT_EQ(requests[1].kind, Platform::PrintDialogRequest::Print);
  EXPECT_TRUE(requests[1].pageRange);
  EXPECT_EQ(requests[1].minPage, 1);
  EXPECT_EQ(requests[1].maxPage, 32767);
  EXPECT_EQ(requests[1].title, "B");
  EXPECT_EQ(requests[2].kind, Platform::PrintDialogRequest::Print);
}

TEST_F(OravelPrintJobTest, SetupPrinterKeepsTheChoiceForLaterJobs) {
  Platform::PrintChoices a3;
  a3.paperWidthMm = 297;
  a3.paperHeightMm = 420;
  a3.orientation = Platform::PrintSettings::Landscape;
  m_dialogs->Queue(a3);
  char text[34] = "stale name";
  EXPECT_EQ(SetupPrinter(nullptr, text), 1);
  // The device chosen is the PDF file, which has no printer name.
  EXPECT_STREQ(text, "");
  Platform::PrintSettings seen;
  Oravel::Print::SetPrintDeviceFactory([&](const Platform::PrintSettings& s) {
    seen = s;
    return std::make_shared<Platform::FakePrintDevice>();
  });
  int32_t first = 0, last = 0;
  ASSERT_EQ(BeginPrinting(nullptr, "A", 0, &first, &last), 1);
  EXPECT_EQ(EndPrinting(), 1);
  EXPECT_EQ(seen.paperWidthMm, 297);
  EXPECT_EQ(seen.orientation, Platform::PrintSettings::Landscape);
  // The set-up dialog's page numbers, and the set-up dialog again.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(m_dialogs->Requests().back().kind, Platform::PrintDialogRequest::Setup);

  Platform::PrintChoices cancel;
  cancel.cancel = true;
  m_dialogs->Queue(cancel);
  EXPECT_EQ(SetupPrinter(nullptr, text), 0);
}

TEST_F(OravelPrintJobTest, PageSizeCap) {
  struct Case {
    int width, height, dpi, cappedWidth, cappedHeight;
  };
  const Case cases[] = {
      {4960, 7016, 600, 4960, 7016},      // A4 at 600 dpi: not capped
      {23622, 30000, 600, 19842, 28062},  // a 1000 mm wide plotter, taller than wide
      {30000, 23622, 600, 28062, 19842},  // wider than tall: 1188 by 840 mm
      {20000, 20000, 600, 20000, 19842},  // square counts as landscape
  };
  for (const Case& c : cases) {
    int w = c.width, h = c.height;
    Oravel::Print::CapPageSize(w, h, c.dpi, c.dpi);
    EXPECT_EQ(w, c.cappedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.cappedHeight) << c.width << "x" << c.height;
  }
  // The job takes the capped metrics (a coarse plotter keeps the fake's page small).
  UseFakePrinter(20, 787, 1000);
  int32_t first = 0, last = 0;
  ASSERT_EQ(BeginPrinting(nullptr, "Plot", 1, &first, &last), 1);
  EXPECT_EQ(Oravel::Print::TheChartPrintJob().pageWidth, 661);
  EXPECT_EQ(Oravel::Print::TheChartPrintJob().pageHeight, 935);
}

TEST_F(OravelPrintJobTest, EndPrintingResults) {
  struct Case {
    bool failEndPage, failEndDoc;
    int expected;
  };
  for (const Case& c : {Case{false, false, 1}, Case{true, false, -1}, Case{false, true, -2},
                        Case{true, true, -2}}) {
    int32_t first = 0, last = 0;
    ASSERT_EQ(BeginPrinting(nullptr, "Chart", 1, &first, &last), 1);
    m_fake->failEndPage = c.failEndPage;
    m_fake->failEndDoc = c.failEndDoc;
    EXPECT_EQ(EndPrinting(), c.expected);
    // The page started by BeginPrinting is ended even when nothing was drawn,
    // and the printer is always let go.
    EXPECT_EQ(Calls(*m_fake),
              (std::vector<std::string>{"StartDoc:Chart", "StartPage", "EndPage", "EndDoc"}));
    EXPECT_FALSE(Oravel::Print::TheChartPrintJob().InJob());
  }
  EXPECT_EQ(EndPrinting(), -2);  // no job
}

TEST_F(OravelPrintJobTest, ChartAreaQueryClipsTheOverlays) {
  StartOverlayPage(100, 400);
  auto& job = Oravel::Print::TheChartPrintJob();
  job.areaLeft = 50;
  job.areaTop = 60;
  job.areaWidth = 100;
  job.areaHeight = 80;
  job.sourceWidth = 50;
  job.sourceHeight = 40;
  OravelDc* dc = nullptr;
  int32_t v[8] = {};
  EXPECT_EQ(GetPrintChartArea(&dc, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]), 2);
  ASSERT_NE(dc, nullptr);
  EXPECT_NE(dc->device, nullptr);
  EXPECT_EQ(std::vector<int32_t>(v, v + 8), (std::vector<int32_t>{50, 60, 100, 80, 100, 100, 50, 40}));
  // A line across the whole page shows only inside the area.
  PrintLineOnChart(0x1000, -100, 10, 400, 10, 0x0000FF);
  const QImage& page = Page();
  EXPECT_EQ(page.pixel(49, 80), qRgb(255, 255, 255));
  EXPECT_EQ(page.pixel(60, 80), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(149, 80), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(151, 80), qRgb(255, 255, 255));
}

}  // namespace
