// The demo chart printed through the chart engine to a PDF page with a
// target source's printer (or without one, for the bare page to compare
// with), and the page rendered by poppler's pdftoppm.
#pragma once

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "oravel/binding/oravel_binding.h"
#include "platform/printer.h"
#include "platform/vbnum.h"
#include "velkar/navlines/line_support.h"

namespace DemoPrint {

// Near-pure colour of a rendered page or picture.
inline int CountColour(const QImage& image, int r, int g, int b) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40)
        ++n;
    }
  return n;
}

// Prints the chart to `pdf`; `printer` (when given) prints the overlay with
// symbol units of a thirtieth of an inch on paper, in chart pixels, while
// the engine's own print calls are in place. Returns the number of target
// symbols it printed.
inline int PrintChart(const std::string& pdf, const std::function<void(int32_t unit)>& printer) {
  int calls = 0;
  auto dialogs = Platform::SetHeadlessPrinting(pdf);
  int32_t first = 0, last = 0;
  EXPECT_EQ(Oravel::BeginPrinting(nullptr, "Targets", 1, first, last), 1);
  const int32_t pages = Oravel::PrintChart(nullptr, "", 1, 0, "Velkar", "Demo chart", "4000   Datum: WGS84",
                                           "Printed by the tests");
  EXPECT_GE(pages, 1);
  OravelDc* dc = nullptr;
  int32_t left = 0, top = 0, width = 0, height = 0, dpiX = 0, dpiY = 0, cw = 0, ch = 0;
  Oravel::GetPrintChartArea(dc, left, top, width, height, dpiX, dpiY, cw, ch);
  EXPECT_GT(width, 0);
  if (printer && width > 0) {
    const int32_t unit = std::max(1, Vb::CLng(static_cast<double>(cw) / width * dpiX / 30.0));
    NavLines::ResetPrintCalls();
    auto& c = NavLines::Print();
    auto target = c.PrintChartTarget;
    c.PrintChartTarget = [&](int32_t x, int32_t y, float h, int32_t colour, int32_t ux, int32_t uy) {
      ++calls;
      return target(x, y, h, colour, ux, uy);
    };
    printer(unit);
    NavLines::ResetPrintCalls();
  }
  EXPECT_EQ(Oravel::EndPrinting(), 1);
  Platform::ClearHeadlessPrinting();
  return calls;
}

// The first page of `stem`.pdf rendered at 60 dpi into `stem`_page.png.
inline QImage RenderPage(const std::string& stem) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("pdftoppm"),
          {"-r", "60", "-png", "-singlefile", "-f", "1", "-l", "1", QString::fromStdString(stem + ".pdf"),
           QString::fromStdString(stem + "_page")});
  EXPECT_TRUE(p.waitForFinished(30000));
  return QImage(QString::fromStdString(stem + "_page.png"));
}

}  // namespace DemoPrint
