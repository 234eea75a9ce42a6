// Printouts of kit charts to PDF through the real printer, headless, read
// back with poppler: page counts (pdfinfo), the title block texts
// (pdftotext) and the frame and chart area on the rendered page (pdftoppm).
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <string>

#include "kit_chart.h"
#include "oravel/chart_object.h"
#include "print_test.h"

namespace {

using Oravel::Print::TheChartPrintJob;

std::string RunTool(const char* program, const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromUtf8(program), arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().toStdString();
}

class OravelPrintPdfTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (std::string(ORAVEL_PRINT_PDFINFO).empty() || std::string(ORAVEL_PRINT_PDFTOTEXT).empty() ||
        std::string(ORAVEL_PRINT_PDFTOPPM).empty())
      GTEST_SKIP() << "poppler's tools are not installed";
    UseRealPrinter();
  }

  // One job through the main program's page loop into `pdf`.
  int PrintJob(int mode, const std::string& pdf, int* pagesDrawn = nullptr,
               const Platform::PrintChoices& choices = {}) {
    Platform::PrintChoices c = choices;
    c.outputFile = pdf;
    m_dialogs->Queue(c);
    int32_t first = 0, last = 0;
    if (BeginPrinting(nullptr, "Chart 4321", static_cast<int16_t>(mode), &first, &last) != 1)
      return -100;
    int count = 1, drawn = 0;
    for (int index = 0; index < count; ++index) {
      const bool skip = index + 1 < first || index + 1 > last;
      count = PrintChart(nullptr, "", static_cast<int16_t>(mode), skip, "Velkar",
                         "Kit approaches (03/12/2026).", "GB 4321   Datum: WGS84",
                         "Printed on 16/12/2026\r\nPersonal use only");
      if (count <= 0) break;
      if (!skip) {
        ++drawn;
        // Where this page's chart lies, as the overlays see it.
        OravelDc* dc = nullptr;
        int32_t dpiX, dpiY, cw, ch;
        GetPrintChartArea(&dc, &m_left, &m_top, &m_width, &m_height, &dpiX, &dpiY, &cw, &ch);
        PrintTextOnChart(0x101, cw / 2, ch / 2, "OVERLAY MARK", 0x22, 0x0000FF);
        if (m_overlay) m_overlay(cw, ch);
      }
    }
    if (pagesDrawn) *pagesDrawn = drawn;
    return EndPrinting() == 1 ? count : -200;
  }

  int PdfPages(const std::string& pdf) {
    const std::string info = RunTool(ORAVEL_PRINT_PDFINFO, {QString::fromStdString(pdf)});
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
  }
  // The text of the document with each run of blanks as one blank (the
  // tool does not keep the caption's runs of blanks).
  std::string PdfText(const std::string& pdf) {
    const std::string text = RunTool(ORAVEL_PRINT_PDFTOTEXT, {QString::fromStdString(pdf), "-"});
    std::string out;
    for (char c : text)
      if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
  }
  // Page `page` rendered at 60 dpi (a tenth of the printer's 600).
  QImage Render(const std::string& pdf, int page, int dpi = 60) {
    const std::string prefix = (Home() / ("page" + std::to_string(page))).string();
    RunTool(ORAVEL_PRINT_PDFTOPPM, {"-r", QString::number(dpi), "-png", "-singlefile", "-f", QString::number(page), "-l",
                                QString::number(page), QString::fromStdString(pdf),
                                QString::fromStdString(prefix)});
    return QImage(QString::fromStdString(prefix + ".png"));
  }

  // The page's printable area starts at the 5 mm margin: printer pixel p is
  // rendered pixel (p + 118) / 10.
  static int R(int printerPixel) { return (printerPixel + 118) / 10; }

  QWidget m_window;
  PrintKitChart m_chart;
  int32_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  std::function<void(int, int)> m_overlay;  // more overlays on each drawn page
};

bool Near(QRgb a, QRgb b, int tolerance = 40) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
bool Dark(QRgb c) { return qGray(c) < 80; }

TEST_F(OravelPrintPdfTest, CompleteChartWithFrameTitleBlockAndTexts) {
  ASSERT_TRUE(OpenPrintKitChart(PrintChartRecipe(1800, 1200), MakeDir("kit").string(), m_window, m_chart));
  const std::string pdf = (Home() / "complete.pdf").string();
  // A masked waypoint icon (a red disc) on the land.
  m_overlay = [](int cw, int ch) { PrintWaypointOnChart(cw / 6, ch / 4, "WP 7", "", "", 24, 0); };
  ASSERT_EQ(PrintJob(1, pdf), 1);
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("NOT SAFE FOR NAVIGATION"), std::string::npos) << text;
  EXPECT_NE(text.find("GB 4321 Datum: WGS84"), std::string::npos) << text;
  EXPECT_NE(text.find("Kit approaches (03/12/2026)."), std::string::npos) << text;
  EXPECT_NE(text.find("Printed on 16/12/2026"), std::string::npos) << text;
  EXPECT_NE(text.find("Personal use only"), std::string::npos) << text;
  EXPECT_NE(text.find("OVERLAY MARK"), std::string::npos) << text;

  const QImage page = Render(pdf, 1);
  ASSERT_FALSE(page.isNull());
  // A4 less 5 mm margins at 600 dpi: 4724 pixels across, the chart fitted to 4664.
  EXPECT_EQ(m_left, 30);
  EXPECT_EQ(m_width, 4664);
  EXPECT_EQ(m_height, 4664 * 1200 / 1800);
  const int midY = R(m_top + m_height / 2);
  // The frame: a 30-pixel (3 rendered pixels) black band either side of the chart.
  EXPECT_TRUE(Dark(page.pixel(R(m_left) - 2, midY)));
  EXPECT_TRUE(Dark(page.pixel(R(m_left + m_width) + 1, midY)));
  EXPECT_TRUE(Dark(page.pixel(R(m_left + m_width / 2), R(m_top) - 2)));
  EXPECT_TRUE(Dark(page.pixel(R(m_left + m_width / 2), R(m_top + m_height) + 1)));
  EXPECT_FALSE(Dark(page.pixel(R(m_left) - 6, midY)));  // paper outside
  // The chart area: land at the left, deep sea at the right.
  EXPECT_TRUE(Near(page.pixel(R(m_left + m_width / 10), R(m_top + m_height * 3 / 4)), DayColour(ChartKit::Land)));
  EXPECT_TRUE(Near(page.pixel(R(m_left + m_width * 5 / 6), R(m_top + m_height / 4)), DayColour(ChartKit::SeaDeep)));

  // The icon, 1/8 inch (75 printer pixels) square, seen at 150 dpi: the
  // picture at its centre, the chart through its transparent corners.
  EXPECT_NE(text.find("WP 7"), std::string::npos);
  const QImage fine = Render(pdf, 1, 150);
  ASSERT_FALSE(fine.isNull());
  auto at = [](int printerPixel) { return (printerPixel + 118) * 150 / 600; };
  const int cx = m_left + m_width / 6, cy = m_top + m_height / 4;
  EXPECT_TRUE(Near(fine.pixel(at(cx), at(cy)), qRgb(220, 0, 0)));
  EXPECT_TRUE(Near(fine.pixel(at(cx - 34), at(cy - 34)), DayColour(ChartKit::Land)));
  EXPECT_TRUE(Near(fine.pixel(at(cx + 33), at(cy + 33)), DayColour(ChartKit::Land)));
}

TEST_F(OravelPrintPdfTest, VisibleChartOfTheView) {
  ASSERT_TRUE(OpenPrintKitChart(PrintChartRecipe(1800, 1200), MakeDir("kit").string(), m_window, m_chart));
  // The window showed raster pixels 500 to 1099 across: land up to 600, then sea.
  Oravel::TheChart().m_view = {500, 300, 600, 400};
  const std::string pdf = (Home() / "visible.pdf").string();
  ASSERT_EQ(PrintJob(0, pdf), 1);
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_NE(PdfText(pdf).find("NOT SAFE FOR NAVIGATION"), std::string::npos);
  const QImage page = Render(pdf, 1);
  ASSERT_FALSE(page.isNull());
  const int y = R(m_top + m_height / 10);
  EXPECT_TRUE(Near(page.pixel(R(m_left + m_width * 50 / 600), y), DayColour(ChartKit::Land)));
  EXPECT_TRUE(Near(page.pixel(R(m_left + m_width * 200 / 600), y), DayColour(ChartKit::SeaDeep)));
  EXPECT_TRUE(Dark(page.pixel(R(m_left) - 2, y)));
}

TEST_F(OravelPrintPdfTest, TiledChartFourPagesAcross) {
  ASSERT_TRUE(OpenPrintKitChart(PrintChartRecipe(3200, 640), MakeDir("kit").string(), m_window, m_chart));
  const std::string pdf = (Home() / "tiled.pdf").string();
  int drawn = 0;
  ASSERT_EQ(PrintJob(2, pdf, &drawn), 4);
  EXPECT_EQ(drawn, 4);
  EXPECT_EQ(PdfPages(pdf), 4);
  const std::string text = PdfText(pdf);
  for (int page = 1; page <= 4; ++page)
    EXPECT_NE(text.find("GB 4321 Datum: WGS84 Page: " + std::to_string(page)), std::string::npos)
        << page;
  // True scale: 127 raster pixels to the inch, so 600 / 127 printer pixels each.
  const QImage last = Render(pdf, 4);
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(TheChartPrintJob().sourceWidth * 600 / 127 / 10, m_width / 10);
  // The last page holds the chart's right end (437 pixels from 2763) and then paper.
  const int y = R(m_top + 100);
  EXPECT_TRUE(Near(last.pixel(R(m_left + 200 * 600 / 127), y), DayColour(ChartKit::SeaDeep)));
  EXPECT_TRUE(Near(last.pixel(R(m_left + 600 * 600 / 127), y), qRgb(255, 255, 255), 1));
  EXPECT_FALSE(Near(DayColour(ChartKit::SeaDeep), qRgb(255, 255, 255), 1));
  EXPECT_TRUE(Dark(last.pixel(R(m_left) - 2, y)));
}

TEST_F(OravelPrintPdfTest, PageRangePrintsOnlyTheChosenPages) {
  ASSERT_TRUE(OpenPrintKitChart(PrintChartRecipe(3200, 640), MakeDir("kit").string(), m_window, m_chart));
  const std::string pdf = (Home() / "range.pdf").string();
  Platform::PrintChoices range;
  range.fromPage = 2;
  range.toPage = 3;
  int drawn = 0;
  ASSERT_EQ(PrintJob(2, pdf, &drawn, range), 4);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(PdfPages(pdf), 2);
  const std::string text = PdfText(pdf);
  EXPECT_EQ(text.find("Page: 1"), std::string::npos);
  EXPECT_NE(text.find("Page: 2"), std::string::npos);
  EXPECT_NE(text.find("Page: 3"), std::string::npos);
}

TEST_F(OravelPrintPdfTest, DemoChartTiledOnA4ShowsEveryRowAndColumn) {
  // The demo chart at 127 raster pixels to the inch on A4 at 600 dpi, both
  // ways round: every row and column of the chart lies on some page, and
  // each page, rendered, shows the chart's own colours where the grid puts them.
  const ChartKit::ChartDescription demo = ChartKit::DemoChart();
  ASSERT_TRUE(OpenPrintKitChart(demo, MakeDir("demo").string(), m_window, m_chart));
  const QImage& picture = demo.image;
  // The chart inside its raster: the picture less the blank it ends in.
  int chartWidth = picture.width(), chartHeight = picture.height();
  while (chartWidth > 0 && picture.pixelIndex(chartWidth - 1, 0) == ChartKit::Blank) --chartWidth;
  while (chartHeight > 0 && picture.pixelIndex(0, chartHeight - 1) == ChartKit::Blank) --chartHeight;
  ASSERT_LT(chartWidth, m_chart.written.fullColumns * 128);
  ASSERT_LT(chartHeight, m_chart.written.fullRows * 128);

  struct Paper {
    const char* name;
    int orientation;
    int across, down;  // pages of 7.8 x 6.7 inches (landscape), 8.2 x 10.1 (portrait)
  };
  const Paper papers[] = {{"landscape", Platform::PrintSettings::Landscape, 2, 3},
                          {"portrait", Platform::PrintSettings::Portrait, 3, 2}};
  constexpr int kDpi = 100;
  for (const Paper& paper : papers) {
    SCOPED_TRACE(paper.name);
    struct Drawn {
      int originX, originY, pages;
      int32_t left, top;
    };
    std::vector<Drawn> drawnPages;
    int sourceWidth = 0, sourceHeight = 0;
    m_overlay = [&](int, int) {
      const auto& job = TheChartPrintJob();
      drawnPages.push_back({job.tileOriginX, job.tileOriginY, job.pagesAcross * job.pagesDown, m_left, m_top});
      sourceWidth = job.sourceWidth;
      sourceHeight = job.sourceHeight;
    };
    Platform::PrintChoices a4;
    a4.orientation = paper.orientation;
    a4.paperWidthMm = 210;
    a4.paperHeightMm = 297;
    const std::string pdf = (Home() / (std::string("demo-") + paper.name + ".pdf")).string();
    int drawn = 0;
    const int pages = paper.across * paper.down;
    ASSERT_EQ(PrintJob(2, pdf, &drawn, a4), pages);
    ASSERT_EQ(drawn, pages);
    EXPECT_EQ(PdfPages(pdf), pages);
    for (const Drawn& d : drawnPages) EXPECT_EQ(d.pages, pages);  // announced alike on every page

    // Every row and column of the chart on some page.
    auto covered = [&](int extent, int page, bool across) {
      for (int at = 0; at < extent; ++at) {
        bool found = false;
        for (const Drawn& d : drawnPages) {
          const int origin = across ? d.originX : d.originY;
          found = found || (origin <= at && at < origin + page);
        }
        if (!found) return at;
      }
      return -1;
    };
    EXPECT_EQ(covered(chartWidth, sourceWidth, true), -1);
    EXPECT_EQ(covered(chartHeight, sourceHeight, false), -1);

    // The rendered pages: at points of uniform colour in the chart (7 x 7
    // alike around them), the page shows that colour.
    const double scale = 600.0 / 127.0;  // printer pixels per raster pixel
    for (size_t k = 0; k < drawnPages.size(); ++k) {
      SCOPED_TRACE(k + 1);
      const Drawn& d = drawnPages[k];
      const QImage rendered = Render(pdf, static_cast<int>(k + 1), kDpi);
      ASSERT_FALSE(rendered.isNull());
      int samples = 0, matched = 0;
      const int right = std::min(d.originX + sourceWidth, chartWidth) - 3;
      const int bottom = std::min(d.originY + sourceHeight, chartHeight) - 3;
      for (int y = d.originY + 3; y < bottom; y += 5) {
        for (int x = d.originX + 3; x < right; x += 5) {
          const int index = picture.pixelIndex(x, y);
          bool uniform = true;
          for (int j = -3; j <= 3 && uniform; ++j)
            for (int i = -3; i <= 3 && uniform; ++i) uniform = picture.pixelIndex(x + i, y + j) == index;
          if (!uniform) continue;
          const int px = static_cast<int>(std::lround((d.left + (x - d.originX + 0.5) * scale + 118) * kDpi / 600.0));
          const int py = static_cast<int>(std::lround((d.top + (y - d.originY + 0.5) * scale + 118) * kDpi / 600.0));
          ++samples;
          matched += rendered.valid(px, py) && Near(rendered.pixel(px, py), DayColour(index));
        }
      }
      EXPECT_GT(samples, 1000);
      // The page's overlay text covers a few of them.
      EXPECT_GT(matched, samples * 98 / 100) << matched << " of " << samples;
    }
  }
}

}  // namespace
