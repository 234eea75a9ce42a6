// Printouts of kit charts on the fake printer: the three modes, the tiled
// page sequence with page ranges, the trimmed blank margin, the frame and
// title block, and the failures of a page.
#include <gtest/gtest.h>

#include <QImageReader>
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

TEST_F(OravelPrintKitTest, TiledJobsPrintEveryRowAndColumn) {
  // Charts whose pages end inside the last tile row and column without
  // reaching the raster's edge: pages of 952 x 1123 raster pixels (7.5 x 8.85
  // inches), 921 and 1092 apart; the overview's pages 158 x 187, 153 and 182
  // apart. A marker in each corner of the picture must print, the last one
  // on the last page, and the first page must announce every page.
  struct Case {
    const char* name;
    int width, height;
    bool low;
    int across, down;
  };
  const Case cases[] = {
      {"two by two", 1000, 1140, false, 2, 2},      // raster 1024 x 1152
      {"three by three", 1900, 2250, false, 3, 3},  // raster 1920 x 2304
      {"three across, two down", 1900, 1140, false, 3, 2},
      {"overview, two by two", 1000, 900, true, 2, 2},  // overview 250 x 225 in 256 x 256
  };
  const QRgb topLeft = DayColour(ChartKit::Yellow), topRight = DayColour(ChartKit::Red),
             bottomLeft = DayColour(ChartKit::Green), bottomRight = DayColour(ChartKit::Magenta);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintKitChart chart;
    ChartKit::ChartDescription recipe = PrintChartRecipe(c.width, c.height);
    ChartKit::PaintIndexed(recipe.image, [&](QPainter& g) {
      const int w = c.width, h = c.height, m = 16;
      g.fillRect(QRect(0, 0, m, m), ChartKit::Ink(ChartKit::Yellow));
      g.fillRect(QRect(w - m, 0, m, m), ChartKit::Ink(ChartKit::Red));
      g.fillRect(QRect(0, h - m, m, m), ChartKit::Ink(ChartKit::Green));
      g.fillRect(QRect(w - m, h - m, m, m), ChartKit::Ink(ChartKit::Magenta));
    });
    ASSERT_TRUE(OpenPrintKitChart(recipe, MakeDir("tiled" + std::to_string(n++)).string(), m_window,
                                  chart, c.low));
    const int pages = c.across * c.down;
    EXPECT_EQ(PrintJob(2), std::vector<int>(static_cast<size_t>(pages), pages));
    ASSERT_EQ(m_fake->Pages().size(), static_cast<size_t>(pages));
    auto count = [&](size_t page, QRgb colour) {
      const QImage& image = Page(page);
      int found = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) found += image.pixel(x, y) == colour;
      return found;
    };
    const size_t last = static_cast<size_t>(pages - 1);
    EXPECT_GT(count(0, topLeft), 50);
    EXPECT_GT(count(static_cast<size_t>(c.across - 1), topRight), 50);
    EXPECT_GT(count(static_cast<size_t>(pages - c.across), bottomLeft), 50);
    EXPECT_GT(count(last, bottomRight), 50);
    // The last page starts one step short of the chart's end in each direction.
    const auto& job = TheChartPrintJob();
    const int stepX = c.low ? 153 : 921, stepY = c.low ? 182 : 1092;
    EXPECT_EQ(job.tileOriginX, (c.across - 1) * stepX);
    EXPECT_EQ(job.tileOriginY, (c.down - 1) * stepY);
    m_origins.clear();
  }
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

// The logo is the user's own picture: read as the attachments are, bounded
// by what its reader decodes and shrunk to its box. A 16-bit picture of
// 4200 x 4200 (141 MB decoded, past Qt's default limit) prints; a header
// claiming 60000 x 60000 leaves the block without a logo.
TEST_F(OravelPrintKitTest, ALargeLogoPrintsAndAnAbsurdOneIsLeftOut) {
  ASSERT_TRUE(Open(900, 600));
  const int shiftY = (1000 - 15 - 100 - 500) / 2;
  const auto navy = [&] {
    int count = 0;
    for (int y = shiftY; y < shiftY + 100; ++y)
      for (int x = 0; x < 240; ++x) count += Page().pixel(x, y) == qRgb(0, 40, 104);
    return count;
  };
  {
    QImage deep(4200, 4200, QImage::Format_RGBA64);
    deep.fill(QColor(0, 40, 104));
    ASSERT_TRUE(deep.save(QString::fromStdString((ProgramDir() / "Kestavo.bmp").string()), "PNG"));
  }
  EXPECT_EQ(PrintJob(1), std::vector<int>{1});
  EXPECT_GT(navy(), 50);
  const std::string png =
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0", 29) +
      "\x0f\xb0\xe2\x15" + std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e\0\0\0\0IEND\xae\x42\x60\x82", 24);
  WriteFile("program/Kestavo.bmp", png);
  // A whole header, its size readable: the bound is what refuses it.
  EXPECT_EQ(QImageReader(QString::fromStdString((ProgramDir() / "Kestavo.bmp").string())).size(), QSize(60000, 60000));
  EXPECT_EQ(PrintJob(1), std::vector<int>{1});
  EXPECT_EQ(navy(), 0);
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
  // The overview's chart is 800 x 160 in a raster of 896 x 256: pages of 158
  // sharing 5 cover it in 6 across and 1 down, announced from the first page.
  const int ph = static_cast<int>(8.85 * 21.166666666666668);
  const int pages = Oravel::Print::PagesToCover(800, 158, 5) * Oravel::Print::PagesToCover(160, ph, 5);
  EXPECT_EQ(pages, 6);
  EXPECT_EQ(results, std::vector<int>(6, pages));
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

  // A page with no room for the chart below the title block (a tenth of an
  // inch below it here) is refused in every mode, as the tiled mode refuses
  // a page no larger than the overlap; modes other than 0, 1 and 2 are refused.
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    UseFakePrinter(100, 760, 110);
    ASSERT_EQ(BeginPrinting(nullptr, "Chart", static_cast<int16_t>(mode), &first, &last), 1);
    EXPECT_EQ(PrintChart(nullptr, "", static_cast<int16_t>(mode), 0, "", "", "", ""),
              Oravel::Print::kPageTooSmall);
    EXPECT_EQ(TheChartPrintJob().pageCounter, 0);
    EXPECT_EQ(EndPrinting(), 1);
    ASSERT_EQ(m_fake->Pages().size(), 1u);
    const QImage& blank = Page(0);
    for (int y = 0; y < blank.height(); ++y)
      for (int x = 0; x < blank.width(); ++x) ASSERT_EQ(blank.pixel(x, y), qRgb(255, 255, 255));
  }
  UseFakePrinter();
  for (int mode : {3, -1, 255}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(BeginPrinting(nullptr, "Chart", 1, &first, &last), 1);
    EXPECT_EQ(PrintChart(nullptr, "", static_cast<int16_t>(mode), 0, "", "", "", ""),
              Oravel::Print::kBadMode);
    EXPECT_EQ(TheChartPrintJob().pageCounter, 0);
    EXPECT_EQ(EndPrinting(), 1);
  }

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
