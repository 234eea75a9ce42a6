// One page of a chart print job: the part of the loaded raster that belongs
// on the page, scaled onto the paper, its frame, and the title block with
// logo, safety text, caption and notice.
#pragma once

#include <cstdint>
#include <string>

#include "oravel/chart_object.h"
#include "oravel/print/print_job.h"
#include "oravel/print/print_layout.h"
#include "platform/dc.h"

namespace Oravel::Print {

// PrintChart results besides the page count.
enum PrintChartResult : int {
  kNoRaster = -1,        // no full- or low-resolution raster is loaded
  kRasterFile = -2,      // the raster file cannot be opened
  kPageImage = -3,       // the page image cannot be made
  kTileImage = -4,       // the tile image cannot be made
  kReadBuffer = -5,      // the read buffer cannot be had
  kEndPageFailed = -6,   // tiled: ending the previous page failed
  kStartPageFailed = -7, // tiled: starting the next page failed (document ended)
  kPageTooSmall = -8,    // no room for the chart: below the title block (modes 0 and 1),
                         // or not larger than the overlap (tiled)
  kBadMode = -9,         // a mode other than 0, 1 and 2
};

// The raster pixels of one page: the page image is `width` x `height` from
// (`left`, `top`); pixels outside the raster stay blank. `trimRight` and
// `trimBottom` say whether the blank margin is trimmed there, and at most
// how many pixels.
struct PageRegion {
  int left = 0, top = 0, width = 0, height = 0;
  bool trimRight = false, trimBottom = false;
  int maxTrimRight = 0, maxTrimBottom = 0;
};

// Mode 0: the view of the last redraw (display pixels at pixel size
// `pixelSize`), kept inside a raster of `rasterWidth` x `rasterHeight`.
PageRegion VisibleRegion(const ChartView& view, int pixelSize, int rasterWidth, int rasterHeight);
// Mode 1: the whole raster.
PageRegion CompleteRegion(int rasterWidth, int rasterHeight);
// Mode 2: a page of `pageWidth` x `pageHeight` from the tile origin, on a
// chart of `chartWidth` x `chartHeight` (the raster less its blank margin):
// what lies beyond the chart is trimmed, by the fixed amounts maxTrimRight
// and maxTrimBottom.
PageRegion TileRegion(int originX, int originY, int pageWidth, int pageHeight, int chartWidth,
                      int chartHeight);

// Mode 2: the chart's extent for the page grid, from the extent measured
// when the raster was read; the whole raster when that measure is empty or
// larger than the raster.
void TiledChartExtent(const ChartObject& chart, int rasterWidth, int rasterHeight, int& width,
                      int& height);

// Pages needed to cover `extent` with pages of `page` sharing `overlap`
// (page > overlap).
int PagesToCover(int extent, int page, int overlap);

// The chart area that keeps the shape of `width` x `height` raster pixels
// printed at `dpiX` x `dpiY` within `availableWidth` x `availableHeight`.
void FitArea(int width, int height, int dpiX, int dpiY, int availableWidth, int availableHeight,
             int& areaWidth, int& areaHeight);

// The caption of the title block.
std::string ComposeCaption(int mode, int pageNumber, const std::string& line1,
                           const std::string& line2);

// The logo's size in a box of `boxWidth` x `boxHeight` printer pixels,
// keeping the picture's shape.
void FitLogo(double boxWidth, double boxHeight, int pictureWidth, int pictureHeight, int& width,
             int& height);

// Fits `text` as large as it goes into the box given as percentages of the
// block rectangle, centred; a text that does not fit even 5 pixels high is
// not printed. Returns the font height used, 0 when nothing was printed.
int PrintFittedText(Platform::Dc& dc, const std::string& text, const Platform::Rect& block,
                    const LayoutBox& box);

}  // namespace Oravel::Print
