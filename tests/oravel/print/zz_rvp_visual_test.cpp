// Temporary visual dump (removed after review).
#include <gtest/gtest.h>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include "kit_chart.h"
#include "oravel/chart_object.h"
#include "print_test.h"

namespace {
// Prints a kit chart to PDF files for a person to look at; the assertions cover only that the
// chart opens and the print calls succeed, not how the pages look. Dump opens one chart and runs
// Job for each print mode, and Job takes a print from its queued choices through to a copy of the
// finished file. The jobs share the open chart and the global chart's view, so their order
// matters.
class RvpVisual : public PrintTest {
 protected:
  void Job(int mode, const std::string& name, double landscape = false) {
    Platform::PrintChoices c;
    c.outputFile = (Home() / name).string();
    if (landscape) c.orientation = Platform::PrintSettings::Landscape;
    m_dialogs->Queue(c);
    int32_t first = 0, last = 0;
    ASSERT_EQ(BeginPrinting(nullptr, "Chart 4321", mode, &first, &last), 1);
    // Starting at 1 guarantees a first PrintChart call, whose result then becomes the loop bound:
    // a return of 3 gives three passes, while 0 fails the assertion.
    int count = 1;
    for (int index = 0; index < count; ++index) {
      count = PrintChart(nullptr, "", mode, 0, "Velkar", "Kit approaches (03/12/2026).",
                         "GB 4321   Datum: WGS84", "Printed on 16/12/2026\r\nPersonal use only\r\nNot for navigation");
      ASSERT_GT(count, 0);
      OravelDc* dc = nullptr;
      int32_t l, t, w, h, dx, dy, cw, ch;
      GetPrintChartArea(&dc, &l, &t, &w, &h, &dx, &dy, &cw, &ch);
      // Multiplying before dividing keeps the integer precision: dx 300, cw 1800 and w 2700 give
      // 540000 / 25 / 2700 = 8, whereas cw / w first would give 0. Both w and h must be nonzero.
      int hw = dx * cw / 25 / w, hh = dy * ch / 25 / h;
      int bx = 900, by = 600;
      PrintChartBoat(bx, by, 45, 0, 1.0f, 0x00FF00, hw, hh);
      PrintChartTarget(1300, 400, 300, 0x0000FF, hw, hh);
      PrintWaypointOnChart(300, 300, "WP 7", "50 01.23N", "001 02.34W", 0, 0);
      PrintWaypointOnChart(700, 900, "MAN OVERBOARD", "50 00.00N", "001 00.00W", 36, 0);
      PrintBoundaryPointOnChart(1100, 900, "B1", "Mark", "", 0xFF0000);
      PrintDividerOnChart(1500, 300, "1", "2.3 NM", "045 T", 0);
      PrintLineOnChart(0x1200, 300, 300, 900, 600, 0x0000FF);
      PrintLineOnChart(0x2200, 900, 600, 1500, 300, 0x000000);
      PrintLineOnChart(0x0200, 300, 900, 700, 900, 0x000000);
      PrintEllipseOnChart(0x140, 2, 900, 600, 120, 0x0000FF);
      PrintRectangleOnChart(0x210, 0, 1300, 1000, 150, 80, 0x800080);
      OravelChartPixelPoint area[] = {{1600, 800}, {1750, 850}, {1700, 1050}, {1550, 1000}};
      PrintBoundaryAreaOnChart(0x140, 4, 4, area, 0xFF00FF);
      PrintTextOnChart(1, 600, 150, "Boxed text", 0x22, 0);
      PrintTextOnChart(2, 600, 200, "Transparent text", 0x12, 0x0000FF);
    }
    ASSERT_EQ(EndPrinting(), 1);
    // copy_file creates no directories and this overload throws on failure, so /tmp/rvp-vis must
    // already exist. Overwriting lets the test be run again.
    std::filesystem::copy_file(Home() / name, std::filesystem::path("/tmp/rvp-vis") / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  QWidget m_window;
  PrintKitChart m_chart;
};

TEST_F(RvpVisual, Dump) {
  UseRealPrinter();
  // The chart's 1800 by 1200 size leaves room for the fixed positions in Job, which reach x 1750
  // and y 1050.
  ASSERT_TRUE(OpenPrintKitChart(PrintChartSpec(1800, 1200), MakeDir("kit").string(), m_window, m_chart));
  Job(1, "mode1.pdf");
  Job(1, "mode1l.pdf", true);
  // Set after the mode 1 jobs, so only the mode 0 and mode 2 jobs run with this view.
  Oravel::TheChart().m_view = {500, 300, 600, 400};
  Job(0, "mode0.pdf");
  Job(2, "mode2.pdf");
}
}  // namespace
