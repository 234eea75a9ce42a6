/*
 * Draws lines, shapes, text and chart marks on the current page of the running print job.
 * Positions and sizes arrive in raster pixels and go through the job's mapping, while pen widths,
 * the font and the icon size come from the printer's dpi and so keep their size on paper at any
 * chart scale. PageDrawing brackets the drawing, so no pen, font or mode leaks from one call into
 * the next. The waypoint, boundary point and divider marks are put together from the simpler
 * drawing functions, and the exports return 0 when there is no page to draw on.
 */
#include "oravel/print/print_overlays.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "oravel/print/print_job.h"
#include "oravel/print/waypoint_icons.h"

namespace Oravel::Print {

// The first flag that matches wins, thinnest first. At 600 dpi the widths are 4, 6, 10 and 15
// pixels, and 7 when no flag is set; the thin pen comes out as 0 below 140 dpi.
int PenWidth(int style, int meanDpi) {
  if (style & kPenThin) return meanDpi / 140;
  if (style & kPenMedium) return meanDpi / 100;
  if (style & kPenThick) return meanDpi / 60;
  if (style & kPenHeavy) return meanDpi / 40;
  return meanDpi / 80;
}

// Solid wins when both flags are set, and a style with neither is dotted.
Platform::PenStyle LineKind(int style) {
  if (style & kLineSolid) return Platform::PenStyle::Solid;
  if (style & kLineDashed) return Platform::PenStyle::Dash;
  return Platform::PenStyle::Dot;
}

// Out-of-range numbers still give a hatch: 0 and below are horizontal, 5 and above diagonal cross.
Platform::Hatch HatchOf(int hatch) {
  if (hatch < 1) return Platform::Hatch::Horizontal;
  switch (hatch) {
    case 1: return Platform::Hatch::Vertical;
    case 2: return Platform::Hatch::FDiagonal;
    case 3: return Platform::Hatch::BDiagonal;
    case 4: return Platform::Hatch::Cross;
    default: return Platform::Hatch::DiagCross;
  }
}

// Gives the top left corner of the text. An axis without a flag is centred on the point: with x =
// 100 and width 41, left gives 100, right 59 and centred 80.
Platform::Point PlaceText(int x, int y, int width, int height, int alignment) {
  Platform::Point p;
  p.x = (alignment & kAlignLeft) ? x : (alignment & kAlignRight) ? x - width : x - width / 2;
  p.y = (alignment & kAlignTop) ? y : (alignment & kAlignBottom) ? y - height : y - height / 2;
  return p;
}

namespace {

constexpr Platform::ColourRef kWhite = 0xFFFFFF;
constexpr Platform::ColourRef kBlack = 0;

// Drops the top byte, so only the three colour bytes reach the surface.
Platform::ColourRef ColourOf(int32_t colour) { return static_cast<uint32_t>(colour) & 0x00FFFFFFu; }

// A pen has one width for both directions, so differing resolutions are averaged.
int MeanDpi(const ChartPrintJob& job) { return (job.dpiX + job.dpiY) / 2; }

// The Dc of the page with its state saved; the state goes back when it ends.
class PageDrawing {
 public:
  // Whatever was set before, such as the clip of GetPrintChartArea, is part of the saved state and
  // still holds while drawing.
  PageDrawing() : m_job(TheChartPrintJob()), m_dc(m_job.Dc()) {
    if (m_dc) m_level = m_dc->Save();
  }
  ~PageDrawing() {
    if (m_dc && m_level) m_dc->Restore(m_level);
  }
  PageDrawing(const PageDrawing&) = delete;
  PageDrawing& operator=(const PageDrawing&) = delete;
  explicit operator bool() const { return m_dc != nullptr; }
  // Valid only after the bool test has succeeded; without a page this would dereference null.
  Platform::Dc& Dc() { return *m_dc; }
  const ChartPrintJob& Job() const { return m_job; }

 private:
  // Members are initialised in the order declared, so the job must stay ahead of the Dc that is
  // taken from it.
  const ChartPrintJob& m_job;
  Platform::Dc* m_dc;
  int m_level = 0;
};

// Pen and brush of the filled shapes.
int SelectShapeTools(Platform::Dc& dc, const ChartPrintJob& job, int style, int hatch,
                     int32_t colour) {
  // The width is also returned, because callers enlarge their shapes by it. Hollow takes
  // precedence over hatched.
  const int pen = PenWidth(style, MeanDpi(job));
  dc.SetDrawStyle(Platform::PenStyle::Solid);
  dc.SetDrawWidth(pen);
  dc.SetForeColour((style & kBlackOutline) ? kBlack : ColourOf(colour));
  dc.SetFillColour(ColourOf(colour));
  if (style & kHollow)
    dc.SetFillStyle(Platform::BrushStyle::Null);
  else if (style & kHatched)
    dc.SetFillStyle(Platform::BrushStyle::Hatched, HatchOf(hatch));
  else
    dc.SetFillStyle(Platform::BrushStyle::Solid);
  // Lets the chart show through between the hatch lines.
  dc.SetBackMode(Platform::BackMode::Transparent);
  dc.SetBackColour(kWhite);
  return pen;
}

void SelectTextFont(Platform::Dc& dc, const ChartPrintJob& job) {
  Platform::FontChoice font;
  font.face = "Arial";
  // Eight points at 72 to the inch: 66 pixels at 600 dpi. The minimum of 1 only matters below 9
  // dpi.
  font.height = std::max(1, job.dpiY * 8 / 72);
  font.weight = 500;
  dc.SetFont(font);
}

int TextOnPage(Platform::Dc& dc, const ChartPrintJob& job, int style, int32_t x, int32_t y,
               const std::string& text, int alignment, int32_t colour) {
  const int px = MapX(job, x), py = MapY(job, y);
  // The font has to be selected before measuring, or the size would belong to another font.
  SelectTextFont(dc, job);
  Platform::Rect measured{0, 0, 0, 0};
  const int measuredHeight = dc.DrawText(text, measured, Platform::Dt::CalcRect);
  const int w = measured.Width(), h = measured.Height();
  // Empty text leaves nothing on the page, not even its box.
  if (w == 0 || text.empty()) return measuredHeight;
  const Platform::Point corner = PlaceText(px, py, w, h, alignment);
  Platform::Rect rect{corner.x, corner.y, corner.x + w, corner.y + h};
  if (style & kTextBox) {
    const int p = PenWidth(style, MeanDpi(job));
    dc.SetDrawStyle(Platform::PenStyle::Solid);
    dc.SetDrawWidth(p);
    dc.SetForeColour((style & kBlackOutline) ? kBlack : ColourOf(colour));
    dc.SetFillStyle(Platform::BrushStyle::Solid);
    dc.SetFillColour(kWhite);
    // The box comes before the text, which would otherwise be covered by the white fill. With a
    // pen of 7 it reaches 21 pixels beyond the text at the sides and 7 above and below.
    dc.Rectangle({rect.left - 3 * p, rect.top - p, rect.right + 3 * p, rect.bottom + p});
  }
  dc.SetTextColour(ColourOf(colour));
  dc.SetBackColour(kWhite);
  dc.SetBackMode((style & kTextTransparent) ? Platform::BackMode::Transparent
                                            : Platform::BackMode::Opaque);
  // Centring matters for two-line labels, where the shorter line is centred against the longer
  // one.
  return dc.DrawText(text, rect, Platform::Dt::Center | Platform::Dt::NoClip);
}

// Null counts as empty, and the line break is added only between two non-empty lines, so a single
// line is not pushed off its place.
std::string LabelOf(const char* line1, const char* line2) {
  const std::string a = line1 ? line1 : "";
  const std::string b = line2 ? line2 : "";
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "\r" + b;
}

int TextOnChart(int style, int32_t x, int32_t y, const std::string& text, int alignment,
                int32_t colour) {
  PageDrawing page;
  if (!page) return 0;
  return TextOnPage(page.Dc(), page.Job(), style, x, y, text, alignment, colour);
}

// The point is the centre of the rectangle, and the pen width is added to its size. A mapped width
// of 90 with a pen of 7 gives W = 97, from 48 left of the centre to 50 right of it.
int RectangleOnChart(int style, int hatch, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t colour) {
  PageDrawing page;
  if (!page) return 0;
  const ChartPrintJob& job = page.Job();
  const int pen = SelectShapeTools(page.Dc(), job, style, hatch, colour);
  const int W = LengthAcross(job, width) + pen;
  const int H = LengthDown(job, height) + pen;
  const int left = MapX(job, x) - W / 2;
  const int top = MapY(job, y) - H / 2;
  page.Dc().Rectangle({left, top, left + W + 1, top + H + 1});
  return 1;
}

}  // namespace

}  // namespace Oravel::Print

using namespace Oravel::Print;

extern "C" ORAVEL_API int32_t PrintLineOnChart(int32_t style, int32_t x1, int32_t y1, int32_t x2,
                                               int32_t y2, int32_t colour) {
  PageDrawing page;
  if (!page) return 0;
  const ChartPrintJob& job = page.Job();
  Platform::Dc& dc = page.Dc();
  dc.SetDrawStyle(LineKind(style));
  dc.SetDrawWidth(PenWidth(style, MeanDpi(job)));
  dc.SetForeColour(ColourOf(colour));
  dc.SetBackMode(Platform::BackMode::Transparent);
  dc.MoveTo(MapX(job, x1), MapY(job, y1));
  dc.LineTo(MapX(job, x2), MapY(job, y2));
  return 1;
}

extern "C" ORAVEL_API int32_t PrintRectangleOnChart(int32_t style, int16_t hatch, int32_t x,
                                                    int32_t y, int32_t width, int32_t height,
                                                    int32_t colour) {
  return RectangleOnChart(style, hatch, x, y, width, height, colour);
}

extern "C" ORAVEL_API int32_t PrintEllipseOnChart(int32_t style, int16_t hatch, int32_t x,
                                                  int32_t y, int32_t radius, int32_t colour) {
  PageDrawing page;
  if (!page) return 0;
  const ChartPrintJob& job = page.Job();
  const int pen = SelectShapeTools(page.Dc(), job, style, hatch, colour);
  // The radius is scaled separately across and down, so a circle on the raster stays true to the
  // chart when the two scales differ. A radius of 10 at scale 3 with a pen of 7 gives 67.
  const int dx = pen + 2 * LengthAcross(job, radius);
  const int dy = pen + 2 * LengthDown(job, radius);
  const int left = MapX(job, x) - dx / 2;
  const int top = MapY(job, y) - dy / 2;
  page.Dc().Ellipse({left, top, left + dx, top + dy});
  return 1;
}

extern "C" ORAVEL_API int32_t PrintBoundaryAreaOnChart(int32_t style, int16_t hatch, int16_t count,
                                                       const OravelChartPixelPoint* points,
                                                       int32_t colour) {
  PageDrawing page;
  // This also stops a negative count, which would turn into a huge size in the reserve below.
  if (!page || !points || count < 2) return 0;
  const ChartPrintJob& job = page.Job();
  SelectShapeTools(page.Dc(), job, style, hatch, colour);
  // Where an outline crosses itself, areas enclosed an even number of times stay unfilled.
  page.Dc().SetPolyFillMode(Platform::FillMode::Alternate);
  // The caller's points stay as they are; the page points are a copy.
  std::vector<Platform::Point> mapped;
  mapped.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) mapped.push_back({MapX(job, points[i].x), MapY(job, points[i].y)});
  page.Dc().Polygon(mapped);
  return 1;
}

extern "C" ORAVEL_API int32_t PrintTextOnChart(int32_t style, int32_t x, int32_t y,
                                               const char* text, int32_t alignment,
                                               int32_t colour) {
  return TextOnChart(style, x, y, text ? text : "", alignment, colour);
}

extern "C" ORAVEL_API int32_t PrintWaypointOnChart(int32_t x, int32_t y, const char* text1,
                                                   const char* text2, const char* text3,
                                                   int16_t icon, int32_t colour) {
  const ChartPrintJob& job = TheChartPrintJob();
  if (!job.Dc()) return 0;
  // An icon number out of range skips the picture; the texts are still printed.
  if (icon >= 0 && icon < kWaypointIconCount) {
    PageDrawing page;
    // An eighth of an inch each way, whatever the chart scale.
    const int w = job.dpiX / 8, h = job.dpiY / 8;
    const int left = MapX(job, x) - w / 2, top = MapY(job, y) - h / 2;
    const Platform::Rect dest{left, top, left + w, top + h};
    // The icons lie side by side in one strip, so the number picks the horizontal offset.
    const Platform::Rect cell{kWaypointIconSize * icon, 0, kWaypointIconSize * (icon + 1),
                              kWaypointIconSize};
    // The three steps must keep this order. The first XORs the picture into the page; the mask
    // then clears the pixels where it is black, which the last XOR fills with the plain picture.
    // Where the mask is white, the second XOR cancels the first and the page reappears.
    page.Dc().StretchBlt(dest, WaypointIconPictures(), cell, Platform::SRCINVERT);
    page.Dc().StretchBlt(dest, WaypointIconMasks(), cell, Platform::SRCAND);
    page.Dc().StretchBlt(dest, WaypointIconPictures(), cell, Platform::SRCINVERT);
  }
  // TextOnChart takes raster pixels, so a tenth of an inch is converted back. That clears the
  // icon, which reaches only a sixteenth of an inch from the point.
  const int d = RasterDown(job, job.dpiY / 10);
  TextOnChart(0x101, x, y - d, LabelOf(text2, text3), 0x42, colour);
  TextOnChart(0x101, x, y + d, text1 ? text1 : "", 0x12, colour);
  return 1;
}

extern "C" ORAVEL_API int32_t PrintBoundaryPointOnChart(int32_t x, int32_t y, const char* text1,
                                                        const char* text2, const char* text3,
                                                        int32_t colour) {
  const ChartPrintJob& job = TheChartPrintJob();
  if (!job.Dc()) return 0;
  // Converted to raster pixels because RectangleOnChart scales them up again. If this truncates to
  // 0, the mark still has the width of the pen.
  const int w = RasterAcross(job, job.dpiX / 30);
  const int h = RasterDown(job, job.dpiY / 30);
  RectangleOnChart(0x20, 0, x, y, w, h, colour);
  // The labels are printed in colour 0; `colour` applies to the mark alone.
  TextOnChart(0x101, x, y - 2 * h, LabelOf(text2, text3), 0x42, 0);
  TextOnChart(0x101, x, y + 2 * h, text1 ? text1 : "", 0x12, 0);
  return 1;
}

extern "C" ORAVEL_API int32_t PrintDividerOnChart(int32_t x, int32_t y, const char* text1,
                                                  const char* text2, const char* text3,
                                                  int32_t colour) {
  const ChartPrintJob& job = TheChartPrintJob();
  Platform::Dc* dc = job.Dc();
  if (!dc) return 0;
  const std::string mark = text1 ? text1 : "";
  int r = 0;
  {
    PageDrawing page;
    SelectTextFont(page.Dc(), job);
    Platform::Rect measured{0, 0, 0, 0};
    page.Dc().DrawText(mark, measured, Platform::Dt::CalcRect);
    const int64_t s = std::max(measured.Width(), measured.Height());
    // Half the diagonal of a square with the text's longer side, so the circle encloses the text:
    // a side of 30 has a diagonal of 42 and gives 21.
    const int radius = static_cast<int>(std::sqrt(2.0 * static_cast<double>(s * s))) / 2;
    r = RasterDown(job, radius);
  }
  // Drawn first so that the text lies on top of the circle.
  PrintEllipseOnChart(0x280, 0, x, y, r, 0xFFFFFF);
  TextOnChart(0, x, y, mark, 0x22, colour);
  // One and a half radii from the centre puts the label clear of the circle: with r = 20 it is
  // placed at y - 30. The result is that of the text call, not a fixed 1.
  return TextOnChart(0x101, x, y - r / 2 - r, LabelOf(text2, text3), 0x42, colour);
}
