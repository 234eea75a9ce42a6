// Printouts of kit charts on the fake printer: the three modes, the tiled
// page sequence with page ranges, the trimmed blank margin, the frame and
// title block, and the failures of a page.
#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "kit_chart.h"
#include "oravel/chart_object.h"
#include "oravel/print/chart_printout.h"
#include "print_test.h"

namespace {

using Oravel::Print::TheChartPrintJob;

class OravelPrintKitTest : public PrintTest {
 protected:
  bool Open(int width, int height, bool low = false) {
    return OpenPrintKitChart(PrintChartRecipe(width, height), MakeDir("kit").string(), m_window,
                             m_chart, low);
  }
  // The main program's page loop; the pages of the job and each call's result.
  std::vector<int> PrintJob(int mode, int32_t* firstOut = nullptr) {
    std::vector<int> results;
    int32_t first = 0, last = 0;
    const int begun = BeginPrinting(nullptr, "Chart 4321", static_cast<int16_t>(mode), &first, &last);
    EXPECT_EQ(begun, 1);
    if (begun != 1) return results;
    if (firstOut) *firstOut = first;
    int count = 1;
    for (int index = 0; index < count; ++index) {
      const bool skip = index + 1 < first || index + 1 > last;
      const int result = PrintChart(nullptr, "", static_cast<int16_t>(mode), skip, "Velkar",
                                    "Kit approaches (03/12/2026).", "GB 4321   Datum: WGS84",
                                    "Printed 16/12/2026\nNot for navigation");
      results.push_back(result);
      if (result <= 0) break;
      m_origins.push_back(TheChartPrintJob().tileOriginX);
      count = result;
    }
    EXPECT_EQ(EndPrinting(), 1);
    return results;
  }

  QWidget m_window;
  PrintKitChart m_chart;
  std::vector<int> m_origins;
};

bool IsBlack(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; }

TEST_F(OravelPrintKitTest, TiledChartRunsLeftToRightWithOverlap) {
  ASSERT_TRUE(Open(3200, 640));
  // 760 pixels at 100 dpi leave 7.5 inches across: 952 raster pixels a page.
  EXPECT_EQ(PrintJob(2), (std::vector<int>{4, 4, 4, 4}));
  EXPECT_EQ(m_origins, (std::vector<int>{0, 921, 1842, 2763}));
  ASSERT_EQ(m_fake->Pages().size(), 4u);
  // The page at true scale: 952 raster pixels over 750 printer pixels.
  const auto& job = TheChartPrintJob();
  EXPECT_EQ(job.sourceWidth, 952);
  EXPECT_EQ(job.areaWidth, 750);
  // The second page starts 921 pixels in: raster x 1000 (land) lies 79 pixels
  // into it; the third starts at 1842, so raster x 2000 (deep sea) lies 158 in.
  const int y = job.areaTop + 100;
  EXPECT_EQ(Page(1).pixel(job.areaLeft + 79 * 750 / 952, y), DayColour(ChartKit::Land));
  EXPECT_EQ(Page(2).pixel(job.areaLeft + 158 * 750 / 952, y), DayColour(ChartKit::SeaDeep));
  EXPECT_EQ(m_fake->Calls().front(), "StartDoc:Chart 4321");
}

TEST_F(OravelPrintKitTest, PageRangeSkipsPagesWithoutSheets) {
  ASSERT_TRUE(Open(3200, 640));
  Platform::PrintChoices range;
  range.fromPage = 2;
  range.toPage = 3;
  m_dialogs->Queue(range);
  EXPECT_EQ(PrintJob(2), (std::vector<int>{4, 4, 4, 4}));
  EXPECT_EQ(m_fake->Pages().size(), 2u);
  // Every page skipped: only the empty page that the job began with.
  range.fromPage = range.toPage = 9;
  m_dialogs->Queue(range);
  m_origins.clear();
  EXPECT_EQ(PrintJob(2), (std::vector<int>{4, 4, 4, 4}));
  ASSERT_EQ(m_fake->Pages().size(), 1u);
  const QImage& empty = Page(0);
  for (int y = 0; y < empty.height(); y += 7)
    for (int x = 0; x < empty.width(); x += 7) ASSERT_EQ(empty.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(OravelPrintKitTest, CompleteChartFramedBelowTheTitleBlock) {
  ASSERT_TRUE(Open(900, 600));
  EXPECT_EQ(PrintJob(1), std::vector<int>{1});
  ASSERT_EQ(m_fake->Pages().size(), 1u);
  const auto& job = TheChartPrintJob();
  // 760 x 1000 at 100 dpi: margins of 5, the chart 750 wide, the title block 100 high.
  EXPECT_EQ(job.sourceWidth, 900);
  EXPECT_EQ(job.sourceHeight, 600);
  EXPECT_EQ(job.areaWidth, 750);
  EXPECT_EQ(job.areaHeight, 500);
  EXPECT_EQ(job.areaLeft, 5);
  const int shiftY = (1000 - 15 - 100 - 500) / 2;
  EXPECT_EQ(job.areaTop, shiftY + 100 + 10);
  const QImage& page = Page();
  // The chart: land at the left, deep sea at the right.
  EXPECT_EQ(page.pixel(job.areaLeft + 50, job.areaTop + 20), DayColour(ChartKit::Land));
  EXPECT_EQ(page.pixel(job.areaLeft + 700, job.areaTop + 20), DayColour(ChartKit::SeaDeep));
  // The frame: black bands of 5 pixels around the chart and the title block.
  EXPECT_TRUE(IsBlack(page.pixel(job.areaLeft - 3, job.areaTop + 200)));
  EXPECT_TRUE(IsBlack(page.pixel(job.areaLeft + job.areaWidth + 2, job.areaTop + 200)));
  EXPECT_TRUE(IsBlack(page.pixel(job.areaLeft + 300, job.areaTop - 3)));
  EXPECT_TRUE(IsBlack(page.pixel(job.areaLeft + 300, job.areaTop + job.areaHeight + 2)));
  EXPECT_TRUE(IsBlack(page.pixel(job.areaLeft + 300, shiftY + 3)));  // top of the title block
  EXPECT_EQ(page.pixel(job.areaLeft + 300, shiftY - 4), qRgb(255, 255, 255));
  // The logo (navy ring) lies in the left part of the title block.
  int navy = 0;
  for (int y = shiftY; y < shiftY + 100; ++y)
    for (int x = 0; x < 240; ++x) navy += page.pixel(x, y) == qRgb(0, 40, 104);
  EXPECT_GT(navy, 50);
}

TEST_F(OravelPrintKitTest, LayoutFilePlacesTheTitleBlock) {
  ASSERT_TRUE(Open(900, 600));
  // The logo moved to the right end of the title block, the texts to the left;
  // a layout read for each page, from the program's folder.
  WriteFile("program/Settings.txt", "70,100,0,100\n0,30,0,50\n0,30,50,100\nKestavo\n");
  EXPECT_EQ(PrintJob(1), std::vector<int>{1});
  const QImage& page = Page();
  const int shiftY = (1000 - 15 - 100 - 500) / 2;
  auto navyIn = [&](int x0, int x1) {
    int navy = 0;
    for (int y = shiftY; y < shiftY + 100; ++y)
      for (int x = x0; x < x1; ++x) navy += page.pixel(x, y) == qRgb(0, 40, 104);
    return navy;
  };
  EXPECT_EQ(navyIn(0, 240), 0);
  EXPECT_GT(navyIn(500, 760), 50);
  // Without a logo picture the block has none, and the page still prints.
  std::filesystem::remove(ProgramDir() / "Kestavo.bmp");
  EXPECT_EQ(PrintJob(1), std::vector<int>{1});
  int navy = 0;
  for (int y = shiftY; y < shiftY + 100; ++y)
    for (int x = 0; x < 760; ++x) navy += Page().pixel(x, y) == qRgb(0, 40, 104);
  EXPECT_EQ(navy, 0);
}

TEST_F(OravelPrintKitTest, BlankMarginOfTheLastTilesIsNotPrinted) {
  // 300 x 192: the last tile column has 84 blank pixels, the last row 64.
  ASSERT_TRUE(Open(300, 192));
  EXPECT_EQ(PrintJob(1), std::vector<int>{1});
  EXPECT_EQ(TheChartPrintJob().sourceWidth, 300);
  EXPECT_EQ(TheChartPrintJob().sourceHeight, 192);
  EXPECT_EQ(TheChartPrintJob().areaHeight, 750 * 192 / 300);
}

TEST_F(OravelPrintKitTest, VisibleChartFromTheLastRedraw) {
  ASSERT_TRUE(Open(1200, 900));
  Oravel::TheChart().m_view = {300, 200, 400, 300};
  EXPECT_EQ(PrintJob(0), std::vector<int>{1});
  const auto& job = TheChartPrintJob();
  EXPECT_EQ(job.sourceLeft, 300);
  EXPECT_EQ(job.sourceTop, 200);
  EXPECT_EQ(job.sourceWidth, 400);
  EXPECT_EQ(job.sourceHeight, 300);
  // A view that begins left of and above the raster prints from its corner.
  Oravel::TheChart().m_view = {-100, -50, 400, 300};
  EXPECT_EQ(PrintJob(0), std::vector<int>{1});
  EXPECT_EQ(job.sourceLeft, 0);
  EXPECT_EQ(job.sourceTop, 0);
  EXPECT_EQ(job.sourceWidth, 300);
  EXPECT_EQ(job.sourceHeight, 250);
  EXPECT_EQ(Page().pixel(job.areaLeft + 5, job.areaTop + 5), DayColour(ChartKit::Land));
}

TEST_F(OravelPrintKitTest, LowResolutionRasterTiles) {
  ASSERT_TRUE(Open(3200, 640, true));
  // The overview raster is a quarter across: 800 pixels at 21.17 to the inch.
  const std::vector<int> results = PrintJob(2);
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(TheChartPrintJob().sourceWidth, static_cast<int>(7.5 * 21.166666666666668));
  const auto& layout = Oravel::TheChart().m_layout;
  const int ph = static_cast<int>(8.85 * 21.166666666666668);
  EXPECT_EQ(results.front(), Oravel::Print::PagesToCover(layout.lowColumns * 128, 158, 5) *
                                 Oravel::Print::PagesToCover(layout.lowRows * 128, ph, 5));
}

TEST_F(OravelPrintKitTest, PagesThatCannotBePrinted) {
  int32_t first = 0, last = 0;
  // No raster: -1, nothing printed.
  ASSERT_EQ(BeginPrinting(nullptr, "Chart", 1, &first, &last), 1);
  EXPECT_EQ(PrintChart(nullptr, "", 1, 0, "", "", "", ""), -1);
  EXPECT_EQ(EndPrinting(), 1);

  ASSERT_TRUE(Open(600, 300));
  // A page not larger than the overlap cannot be tiled.
  UseFakePrinter(100, 30, 1000);  // 20 pixels across: 25 raster pixels
  ASSERT_EQ(BeginPrinting(nullptr, "Chart", 2, &first, &last), 1);
  EXPECT_EQ(PrintChart(nullptr, "", 2, 0, "", "", "", ""), Oravel::Print::kPageTooSmall);
  EXPECT_EQ(EndPrinting(), 1);

  // A raster file that has gone: its own code and the message; the page is not counted.
  UseFakePrinter();
  std::filesystem::remove(m_chart.fullRaster);
  ASSERT_EQ(BeginPrinting(nullptr, "Chart", 1, &first, &last), 1);
  EXPECT_EQ(PrintChart(nullptr, "", 1, 0, "", "", "", ""), Oravel::Print::kRasterFile);
  EXPECT_EQ(Prompter().Last().text, "File Handle Failure");
  EXPECT_EQ(Prompter().Last().title, "Print Chart");
  EXPECT_EQ(TheChartPrintJob().pageCounter, 0);
  EXPECT_EQ(EndPrinting(), 1);
}

TEST_F(OravelPrintKitTest, TiledPageSwitchFailures) {
  ASSERT_TRUE(Open(3200, 640));
  int32_t first = 0, last = 0;
  ASSERT_EQ(BeginPrinting(nullptr, "Chart", 2, &first, &last), 1);
  EXPECT_EQ(PrintChart(nullptr, "", 2, 0, "", "", "", ""), 4);
  m_fake->failEndPage = true;
  EXPECT_EQ(PrintChart(nullptr, "", 2, 0, "", "", "", ""), Oravel::Print::kEndPageFailed);
  m_fake->failEndPage = false;
  m_fake->failStartPage = true;
  EXPECT_EQ(PrintChart(nullptr, "", 2, 0, "", "", "", ""), Oravel::Print::kStartPageFailed);
  EXPECT_EQ(m_fake->Calls().back(), "EndDoc");
  EXPECT_EQ(EndPrinting(), -2);
  EXPECT_FALSE(TheChartPrintJob().InJob());
}

}  // namespace
