/*
 * Renders one page of a chart print job per call: PrintChart picks a raster region by mode,
 * decodes its tiles from the raster file into an 8-bit image, trims the margin and stretches the
 * rest onto the page below a framed title block. The region and fitting helpers are plain
 * arithmetic, while position and progress live in the shared ChartPrintJob. Tiled printing depends
 * on that state: the first call measures the chart, and each later call moves the tile origin one
 * page right or on to the next row. Calls must therefore come in page order, with skipped pages
 * included.
 */
#include "oravel/print/chart_printout.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "oravel/chart_raster.h"
#include "oravel/file_set.h"
#include "oravel/tile_decoder.h"
#include "platform/picture_file.h"
#include "platform/prompter.h"

namespace Oravel::Print {

namespace {

// Rounds towards minus infinity where C++ division rounds towards zero, which matters for views
// that begin left of or above the raster. FloorDiv(-5, 4): the quotient is -1 with a remainder and
// the signs differ, so the result is -2.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

void ShowPrintFailure(const std::string& text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Critical,
                                 "Print Chart");
}

struct TiledScale {
  double pixelsPerInch;  // raster pixels to the printed inch
  int overlap;           // raster pixels shared by neighbouring pages
  double inchesPerPixel;
};

// inchesPerPixel is the reciprocal of pixelsPerInch (1 / 127 = 0.00787...), so the two must change
// together. The low raster has a sixth of the full one's pixels per inch, 127 / 6 = 21.17, and its
// smaller overlap keeps the shared strip near a quarter of an inch on paper.
TiledScale TiledScaleOf(bool full) {
  if (full) return {127.0, 31, 0.007874015748031496};
  return {21.166666666666668, 5, 0.047244094488188976};
}

// The page image's colours: the Day palette, whatever the screen shows.
QList<QRgb> PageColours(const ChartObject& chart) { return RasterColours(chart, 0); }

// Fills `page` with the tiles of the region from the raster file.
void FillPageImage(QImage& page, const PageRegion& region, QFile& file, int columns, int rows,
                   const std::vector<TileIndexEntry>& index, const TileDecodeTable& table,
                   uint8_t* tile, uint8_t* buffer) {
  const int firstColumn = std::max(0, region.left / kTileSize);
  // The last pixel of the region, not the one after it, selects the last tile, so a region ending
  // exactly on a tile edge does not pull in the next tile. The clamps matter for tiled pages,
  // whose region may reach beyond the raster.
  const int lastColumn = std::min(columns - 1, (region.left + region.width - 1) / kTileSize);
  const int firstRow = std::max(0, region.top / kTileSize);
  const int lastRow = std::min(rows - 1, (region.top + region.height - 1) / kTileSize);
  const qint64 fileSize = file.size();
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      size_t size = 0;
      // Index entries are numbered row by row: with 10 columns, row 2 and column 3 give entry 23.
      const uint8_t* data = TileData(file, fileSize, nullptr,
                                     LookupTile(index, static_cast<int64_t>(r) * columns + c),
                                     buffer, size);
      // A tile without data is passed over and its part of the page keeps colour index 0 from the
      // earlier fill, so one bad tile does not end the page.
      if (!data) continue;
      DecodeTile(data, size, tile, table);
      // The part of this tile inside the region, in raster pixels.
      const int x0 = std::max(c * kTileSize, region.left);
      const int x1 = std::min((c + 1) * kTileSize, region.left + region.width);
      const int y0 = std::max(r * kTileSize, region.top);
      const int y1 = std::min((r + 1) * kTileSize, region.top + region.height);
      // Keeps the width positive; a negative one cast to size_t would become a huge copy length.
      if (x1 <= x0 || y1 <= y0) continue;
      for (int y = y0; y < y1; ++y) {
        // The tile is a square of kTileSize bytes a side, one byte per pixel. Copying goes line by
        // line because QImage may pad its scan lines, so the page is not one unbroken block.
        const uint8_t* from = tile + (y - r * kTileSize) * kTileSize + (x0 - c * kTileSize);
        std::memcpy(page.scanLine(y - region.top) + (x0 - region.left), from,
                    static_cast<size_t>(x1 - x0));
      }
    }
  }
}

// Draws a title box above a chart box that share one horizontal line. Each line is centred half a
// pen width in, so its inner edge meets the image: at 600 dpi mx is 30 and h is 15, the left line
// covers 0 to 30 from shiftX, and PrintChart starts the image at 30. The offsets here and areaLeft
// and areaTop there must change together.
void DrawFrame(Platform::Dc& dc, const ChartPrintJob& job, int mx, int my) {
  const int sx = job.shiftX, sy = job.shiftY, Y = job.dpiY;
  const int cw = job.areaWidth, ch = job.areaHeight;
  const int h = mx / 2, v = my / 2;
  dc.SetDrawStyle(Platform::PenStyle::Solid);
  dc.SetForeColour(0);
  // Vertical lines take their thickness from the horizontal resolution and horizontal lines from
  // the vertical one, so both look equally thick on a printer with unequal dpi.
  dc.SetDrawWidth(mx);
  auto line = [&](int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
  };
  line(sx + h, sy + Y + v + my, sx + h, sy + Y + v + 2 * my + ch);
  line(sx + h + mx + cw, sy + Y + v + my, sx + h + mx + cw, sy + Y + v + 2 * my + ch);
  line(sx + h, sy + v, sx + h, sy + Y + v + my);
  line(sx + h + mx + cw, sy + v, sx + h + mx + cw, sy + Y + v + my);
  dc.SetDrawWidth(my);
  line(sx + h, sy + Y + v + my, sx + h + mx + cw, sy + Y + v + my);
  line(sx + h, sy + Y + v + 2 * my + ch, sx + h + mx + cw, sy + Y + v + 2 * my + ch);
  line(sx + h, sy + v, sx + h + mx + cw, sy + v);
}

void DrawTitleBlock(Platform::Dc& dc, const ChartPrintJob& job, int mx, int my,
                    const std::string& caption, const std::string& notice) {
  const int sx = job.shiftX, sy = job.shiftY;
  // Stays clear of the frame lines and ends where the one-inch title height does; the layout boxes
  // below are percentages of this rectangle.
  const Platform::Rect block{sx + 2 * mx, sy + my + my / 2, sx + job.areaWidth - 2 * mx,
                             sy + job.dpiY};
  const int bw = block.Width(), bh = block.Height();
  const PrintLayout layout = ReadPrintLayout();

  const std::filesystem::path logoPath = LogoFile(layout);
  // With a block 2000 pixels wide, a logo box from 10 to 30 percent is 400 pixels wide.
  const double boxWidth = (layout.logo.right - layout.logo.left) * static_cast<double>(bw) * 0.01;
  const double boxHeight = (layout.logo.bottom - layout.logo.top) * static_cast<double>(bh) * 0.01;
  // The user's picture, read no larger than its box on the page, under the
  // same memory bound as every picture from a user's file.
  QImage logo;
  // A box under one pixel is not worth reading a file for. The cap at 1e6 keeps the conversion to
  // int in range whatever percentages the layout holds.
  if (!logoPath.empty() && boxWidth >= 1 && boxHeight >= 1)
    logo = Platform::ReadPictureFile(logoPath, QSize(static_cast<int>(std::ceil(std::min(boxWidth, 1e6))),
                                                     static_cast<int>(std::ceil(std::min(boxHeight, 1e6)))));
  if (!logo.isNull() && logo.width() > 0 && logo.height() > 0) {
    const int boxLeft = block.left + static_cast<int>(static_cast<int64_t>(layout.logo.left) * bw / 100);
    const int boxTop = block.top + static_cast<int>(static_cast<int64_t>(layout.logo.top) * bh / 100);
    int w = 0, h = 0;
    FitLogo(boxWidth, boxHeight, logo.width(), logo.height(), w, h);
    // An extremely narrow or flat picture can shrink to 0 on one side and is then left out.
    // Otherwise it sits at the top left of its box, not centred.
    if (w > 0 && h > 0)
      dc.StretchBlt({boxLeft, boxTop, boxLeft + w, boxTop + h}, logo,
                    {0, 0, logo.width(), logo.height()}, Platform::SRCCOPY);
  }
  PrintFittedText(dc, "NOT SAFE FOR NAVIGATION", block, layout.safetyText);
  PrintFittedText(dc, caption, block, layout.caption);
  // The notice has a fixed box, while the other two texts take theirs from the layout. A text that
  // fits at no size is silently left out, as the results are not used.
  PrintFittedText(dc, notice, block, LayoutBox{67, 0, 100, 100});
}

}  // namespace

// Converts display pixels to raster pixels by kTileSize / pixelSize. With pixelSize at half of
// kTileSize, origin 10 and size 100 cover raster pixels 20 to 219.
PageRegion VisibleRegion(const ChartView& view, int pixelSize, int rasterWidth, int rasterHeight) {
  PageRegion region;
  const int64_t ps = std::max(1, pixelSize);
  if (view.clientWidth <= 0 || view.clientHeight <= 0) return region;
  auto span = [&](int64_t origin, int64_t size, int limit, int& start, int& length, bool& trim,
                  int& maxTrim) {
    // The raster pixels under the display pixels origin .. origin + size - 1,
    // kept inside the raster (the view can begin left of or above it).
    int64_t first = FloorDiv(origin * kTileSize, ps);
    // Takes the raster pixel under the last display pixel and adds one, so a partly visible pixel
    // at the far edge is included.
    int64_t end = FloorDiv((origin + size) * kTileSize - 1, ps) + 1;
    first = std::clamp<int64_t>(first, 0, limit);
    // Clamping end from first upwards keeps the length from going negative; a view wholly outside
    // the raster gets length 0.
    end = std::clamp<int64_t>(end, first, limit);
    start = static_cast<int>(first);
    length = static_cast<int>(end - first);
    // Blank margin is sought only when the region reaches the raster's edge, and then only within
    // the last tile and within the region itself.
    trim = length > 0 && end == limit;
    maxTrim = trim ? static_cast<int>(end - std::max<int64_t>(first, limit - kTileSize)) : 0;
  };
  span(view.originX, view.clientWidth, rasterWidth, region.left, region.width, region.trimRight,
       region.maxTrimRight);
  span(view.originY, view.clientHeight, rasterHeight, region.top, region.height,
       region.trimBottom, region.maxTrimBottom);
  return region;
}

PageRegion CompleteRegion(int rasterWidth, int rasterHeight) {
  PageRegion region{0, 0, rasterWidth, rasterHeight, rasterWidth > 0, rasterHeight > 0, 0, 0};
  region.maxTrimRight = std::min(kTileSize, rasterWidth);
  region.maxTrimBottom = std::min(kTileSize, rasterHeight);
  return region;
}

// Keeps the full page size even where the page overhangs the chart, and records the overhang as
// the amount to cut. Origin 900, page 400 and chart 1000 overhang by 300, leaving 100 pixels to
// print.
PageRegion TileRegion(int originX, int originY, int pageWidth, int pageHeight, int chartWidth,
                      int chartHeight) {
  PageRegion region{originX, originY, pageWidth, pageHeight, false, false, 0, 0};
  const int64_t beyondRight = int64_t{originX} + pageWidth - chartWidth;
  const int64_t beyondBottom = int64_t{originY} + pageHeight - chartHeight;
  region.trimRight = beyondRight > 0;
  region.trimBottom = beyondBottom > 0;
  region.maxTrimRight = static_cast<int>(std::clamp<int64_t>(beyondRight, 0, pageWidth));
  region.maxTrimBottom = static_cast<int>(std::clamp<int64_t>(beyondBottom, 0, pageHeight));
  return region;
}

void TiledChartExtent(const ChartObject& chart, int rasterWidth, int rasterHeight, int& width,
                      int& height) {
  // Measured once for the whole job, so that the page grid announced on the
  // first page holds to the last: a page that merely ends inside the last
  // tiles says nothing about where the chart ends.
  width = chart.m_chartWidth > 0 && chart.m_chartWidth <= rasterWidth ? chart.m_chartWidth
                                                                      : rasterWidth;
  // Width and height are decided separately: a measured value counts only from 1 up to the raster
  // size, otherwise the whole raster is taken.
  height = chart.m_chartHeight > 0 && chart.m_chartHeight <= rasterHeight ? chart.m_chartHeight
                                                                          : rasterHeight;
}

// The first page covers its full size and each further one adds page - overlap. Extent 1000, page
// 400, overlap 31: the rest goes 600, 231, -138, so 3 pages.
int PagesToCover(int extent, int page, int overlap) {
  int pages = 1;
  // Without this the step would be zero or negative and the loop would not end properly.
  if (page <= overlap) return pages;
  for (int64_t rest = static_cast<int64_t>(extent) - page; rest > 0; rest -= page - overlap) ++pages;
  return pages;
}

// Finds the largest area that keeps the picture's shape in inches, not in device pixels. A 1000 x
// 500 region at 600 x 300 dpi has ratio 0.25, so within 3000 x 3000 it becomes 3000 x 750; with
// only 600 available in height it becomes 2400 x 600.
void FitArea(int width, int height, int dpiX, int dpiY, int availableWidth, int availableHeight,
             int& areaWidth, int& areaHeight) {
  areaWidth = areaHeight = 0;
  if (width <= 0 || height <= 0 || dpiX <= 0 || dpiY <= 0) return;
  const double ratio = (static_cast<double>(dpiY) * height) / (static_cast<double>(dpiX) * width);
  if (ratio * availableWidth <= availableHeight) {
    areaWidth = availableWidth;
    areaHeight = static_cast<int>(ratio * availableWidth);
  } else {
    areaHeight = availableHeight;
    areaWidth = static_cast<int>(availableHeight / ratio);
  }
}

std::string ComposeCaption(int mode, int pageNumber, const std::string& line1,
                           const std::string& line2) {
  if (mode == 2) return line1 + "   Page: " + std::to_string(pageNumber) + "\n" + line2;
  return line1 + "\n" + line2;
}

// Scales by the tighter side and also enlarges small pictures. A 200 x 100 picture in a 400 x 100
// box is limited by height and stays 200 x 100.
void FitLogo(double boxWidth, double boxHeight, int pictureWidth, int pictureHeight, int& width,
             int& height) {
  width = height = 0;
  if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return;
  if (boxWidth / pictureWidth < boxHeight / pictureHeight) {
    width = static_cast<int>(boxWidth);
    height = static_cast<int>(boxWidth * pictureHeight / pictureWidth);
  } else {
    width = static_cast<int>(boxHeight * pictureWidth / pictureHeight);
    height = static_cast<int>(boxHeight);
  }
}

// Starts with a font as high as the box and goes down one step at a time until the measured text
// is strictly smaller than the box both ways. Returns the font height used, or 0 when nothing was
// drawn; the previous font is set again in both cases.
int PrintFittedText(Platform::Dc& dc, const std::string& text, const Platform::Rect& block,
                    const LayoutBox& box) {
  const int64_t bw = block.Width(), bh = block.Height();
  Platform::Rect target{static_cast<int>(block.left + bw * box.left / 100),
                        static_cast<int>(block.top + bh * box.top / 100),
                        static_cast<int>(block.left + bw * box.right / 100),
                        static_cast<int>(block.top + bh * box.bottom / 100)};
  const int boxWidth = target.Width(), boxHeight = target.Height();
  const Platform::FontChoice previous = dc.Font();
  Platform::FontChoice font;
  font.face = "Arial";
  font.weight = 700;
  int height = boxHeight;
  while (true) {
    font.height = std::max(1, height);
    dc.SetFont(font);
    Platform::Rect measured{0, 0, 0, 0};
    dc.DrawText(text, measured, Platform::Dt::CalcRect);
    if (measured.Width() < boxWidth && measured.Height() < boxHeight) {
      // Half the spare height goes above the text: box 100 and text 60 move the top down by 20.
      target.top += (boxHeight - measured.Height()) / 2;
      target.bottom = target.top + boxHeight;
      // Several lines are centred across; the box was moved to centre them down.
      dc.DrawText(text, target, Platform::Dt::Center);
      dc.SetFont(previous);
      return font.height;
    }
    // Tested after the attempt, so 5 is still tried, and a box lower than that gets one attempt at
    // its own height.
    if (height <= 5) break;
    --height;
  }
  dc.SetFont(previous);
  return 0;
}

}  // namespace Oravel::Print

// Returns the page count of the whole job, or one of the error codes. A nonzero skip still
// computes the region, areas and counters but neither draws nor changes sheets.
extern "C" ORAVEL_API int32_t PrintChart(OravelDc* /*screenDc*/, const char* /*rasterPath*/,
                                         int16_t mode, int16_t skip, const char* /*title*/,
                                         const char* captionLine2, const char* captionLine1,
                                         const char* notice) {
  using namespace Oravel;
  using namespace Oravel::Print;
  ChartPrintJob& job = TheChartPrintJob();
  ChartObject& chart = TheChart();
  if (!job.InJob()) return kNoRaster;
  if (mode < 0 || mode > 2) return kBadMode;

  // 1. Page quantities.
  const int X = job.dpiX, Y = job.dpiY;
  if (X <= 0 || Y <= 0) return kNoRaster;
  job.shiftX = job.shiftY = 0;
  const int mx = X / 20, my = Y / 20;
  // Leaves room for the two vertical frame lines, and below for three horizontal ones plus the
  // title inch. A 4800 x 6000 page at 600 dpi gives mx = my = 30, AW = 4740 and AH = 5310.
  const int AW = job.pageWidth - 2 * mx;
  const int AH = job.pageHeight - 3 * my - Y;

  // 2. The raster loaded.
  const RasterResolution resolution = chart.IsOpen() && chart.HasRaster()
                                          ? ResolutionOfRasterPath(chart.m_path)
                                          : RasterResolution::None;
  if (resolution == RasterResolution::None) return kNoRaster;
  const bool full = resolution == RasterResolution::Full;
  const int columns = full ? chart.m_layout.fullColumns : chart.m_layout.lowColumns;
  const int rows = full ? chart.m_layout.fullRows : chart.m_layout.lowRows;
  if (columns <= 0 || rows <= 0) return kNoRaster;
  const int rasterWidth = columns * kTileSize, rasterHeight = rows * kTileSize;

  // What the overlays of the previous page changed goes back.
  job.RestoreSavedState();

  // 3. The raster region of the page.
  PageRegion region;
  int PW = 0, PH = 0;
  const TiledScale tiled = TiledScaleOf(full);
  // Tiled mode is left to its own test: a page without room makes PW or PH no larger than the
  // overlap.
  if (mode != 2 && (AW <= 0 || AH <= 0)) return kPageTooSmall;  // no room below the title block
  if (mode == 0) {
    region = VisibleRegion(chart.m_view, chart.m_pixelSize, rasterWidth, rasterHeight);
    job.pagesAcross = job.pagesDown = 1;
  } else if (mode == 1) {
    region = CompleteRegion(rasterWidth, rasterHeight);
    job.pagesAcross = job.pagesDown = 1;
  } else {
    // Device pixels to inches to raster pixels: 4740 / 600 * 127 gives 1003 for the full raster.
    PW = static_cast<int>(static_cast<double>(AW) / X * tiled.pixelsPerInch);
    PH = static_cast<int>(static_cast<double>(AH) / Y * tiled.pixelsPerInch);
    if (PW <= tiled.overlap || PH <= tiled.overlap) return kPageTooSmall;
    const int O = tiled.overlap;
    // Only the first page sets the origin and extent; later pages build on them.
    if (job.pageCounter == 0) {
      job.tileOriginX = job.tileOriginY = 0;
      TiledChartExtent(chart, rasterWidth, rasterHeight, job.chartWidth, job.chartHeight);
    } else {
      // While firstPagePending holds, nothing has been drawn and the open sheet is still blank.
      // Skipping pages 1 and 2 and printing 3 therefore uses that sheet instead of ejecting it.
      if (!skip && !job.firstPagePending) {
        if (!job.device->EndPage()) return kEndPageFailed;
        if (!job.device->StartPage()) {
          job.device->EndDoc();
          return kStartPageFailed;
        }
      }
      job.tileOriginX += PW - O;
      // The same condition as in PagesToCover, so the walk matches the announced grid. With chart
      // 1000, page 400 and overlap 31 the origins are 0, 369 and 738; the next, 1107, wraps to a
      // new row.
      if (job.tileOriginX + O >= job.chartWidth) {
        job.tileOriginX = 0;
        job.tileOriginY += PH - O;
      }
    }
    region = TileRegion(job.tileOriginX, job.tileOriginY, PW, PH, job.chartWidth, job.chartHeight);
    job.pagesAcross = PagesToCover(job.chartWidth, PW, O);
    job.pagesDown = PagesToCover(job.chartHeight, PH, O);
  }
  const int pages = job.pagesAcross * job.pagesDown;

  // 4. The raster file and the images.
  QFile file(QString::fromStdString(ChartFilePath(chart.m_path).string()));
  if (!file.open(QIODevice::ReadOnly)) {
    ShowPrintFailure("File Handle Failure");
    return kRasterFile;
  }
  QImage page;
  // An empty region leaves the image null, which the later steps test for.
  if (region.width > 0 && region.height > 0) {
    page = QImage(region.width, region.height, QImage::Format_Indexed8);
    if (page.isNull()) {
      ShowPrintFailure("Create DIB Failure");
      return kPageImage;
    }
    page.setColorTable(PageColours(chart));
    // New QImage memory is uninitialised, and areas without a decoded tile are not written
    // afterwards.
    page.fill(0);
  }
  // The nothrow form lets a lack of memory come back as a result code instead of an exception
  // crossing the C interface.
  std::unique_ptr<uint8_t[]> tile(new (std::nothrow) uint8_t[kTilePixels]);
  if (!tile) {
    ShowPrintFailure("Tile DIB Failure");
    return kTileImage;
  }
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kTileReadBuffer]);
  if (!buffer) {
    ShowPrintFailure("New Failure");
    return kReadBuffer;
  }

  // 5. The tiles of the region.
  if (!page.isNull())
    FillPageImage(page, region, file, columns, rows, full ? chart.m_fullIndex : chart.m_lowIndex,
                  full ? chart.m_fullDecode : chart.m_lowDecode, tile.get(), buffer.get());

  // 6. The blank margin of the raster's last tiles is not printed; tiled
  // pages end where the chart ends.
  int trimmedWidth = 0, trimmedHeight = 0;
  // Tiled pages know their overhang from the chart extent; the other modes must look at the
  // decoded pixels, so this has to follow the filling of the image.
  if (mode == 2) {
    trimmedWidth = region.maxTrimRight;
    trimmedHeight = region.maxTrimBottom;
  } else if (!page.isNull()) {
    if (region.trimRight) trimmedWidth = BlankAtRight(page, region.maxTrimRight);
    if (region.trimBottom) trimmedHeight = BlankAtBottom(page, region.maxTrimBottom);
  }
  const int printedWidth = region.width - trimmedWidth;
  const int printedHeight = region.height - trimmedHeight;
  if (printedWidth < 1 || printedHeight < 1) return pages;

  // 7. and 8. Where the printed part comes from and where it goes.
  job.sourceLeft = region.left;
  job.sourceTop = region.top;
  job.sourceWidth = printedWidth;
  job.sourceHeight = printedHeight;
  if (mode == 2) {
    // Tiled pages print at a fixed scale instead of filling the paper: 1003 pixels of the full
    // raster at 600 dpi take 4738 device pixels. A partial last page thus stays in scale with its
    // neighbours.
    const int trueWidth = static_cast<int>(printedWidth * tiled.inchesPerPixel * X);
    const int trueHeight = static_cast<int>(printedHeight * tiled.inchesPerPixel * Y);
    FitArea(printedWidth, printedHeight, X, Y, trueWidth, trueHeight, job.areaWidth,
            job.areaHeight);
  } else {
    FitArea(printedWidth, printedHeight, X, Y, AW, AH, job.areaWidth, job.areaHeight);
    // Centres a single page in the room left over: 4740 available and 4000 used shift it by 370.
    // Tiled pages keep a shift of 0.
    if (job.areaWidth < AW) job.shiftX = (AW - job.areaWidth) / 2;
    if (job.areaHeight < AH) job.shiftY = (AH - job.areaHeight) / 2;
  }
  job.areaLeft = job.shiftX + mx;
  job.areaTop = job.shiftY + Y + 2 * my;

  // 9. The chart image.
  Platform::Dc* dc = job.Dc();
  // The image already begins at the region's corner, so the source starts at 0, 0 and only the
  // trimmed size is copied.
  if (!skip && dc)
    dc->StretchBlt({job.areaLeft, job.areaTop, job.areaLeft + job.areaWidth,
                    job.areaTop + job.areaHeight},
                   page, {0, 0, printedWidth, printedHeight}, Platform::SRCCOPY);

  // 10. Tiled: frame and overlays keep the whole page tile at its scale.
  if (mode == 2) {
    // Must follow the stretch above, which needs the trimmed area. From here on, the source and
    // area fields describe the full page tile, also where the chart ends early.
    job.sourceWidth = PW;
    job.sourceHeight = PH;
    FitArea(PW, PH, X, Y, AW, AH, job.areaWidth, job.areaHeight);
  }

  // 11. and 12. Frame and title block.
  if (!skip && dc) {
    // Saving and restoring keeps the frame's pen and colour settings from reaching whatever is
    // drawn next.
    const int level = dc->Save();
    DrawFrame(*dc, job, mx, my);
    const std::string caption =
        ComposeCaption(mode, job.pageCounter + 1, captionLine1 ? captionLine1 : "",
                       captionLine2 ? captionLine2 : "");
    DrawTitleBlock(*dc, job, mx, my, caption, notice ? notice : "");
    dc->Restore(level);
    job.firstPagePending = false;
  }

  // 13.
  ++job.pageCounter;
  // Skipped pages are counted too, so the number in the caption and the tile origin stay in step.
  return pages;
}
