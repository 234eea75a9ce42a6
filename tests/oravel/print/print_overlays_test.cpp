// Overlays printed over the chart, checked on the rendered page of the fake
// printer at 600 dpi with a 1:1 mapping: raster (x, y) prints at (100 + x, 100 + y).
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "oravel/print/print_overlays.h"
#include "oravel/print/waypoint_icons.h"
#include "print_test.h"

namespace {

using namespace Oravel::Print;
using OravelPrintOverlayTest = PrintTest;

constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;
const QRgb kWhite = qRgb(255, 255, 255);

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// The box of the pixels of colour `c` on the page within `area`.
Box InkBox(const QImage& page, QRgb c, QRect area = QRect()) {
  if (area.isNull()) area = page.rect();
  Box box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (page.pixel(x, y) == c) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TEST(OravelPrintOverlayStyle, PenWidthsHatchesAndLineKinds) {
  // At 600 x 600 dpi: R = 600.
  EXPECT_EQ(PenWidth(0x0100, 600), 4);
  EXPECT_EQ(PenWidth(0x0200, 600), 6);
  EXPECT_EQ(PenWidth(0x0400, 600), 10);
  EXPECT_EQ(PenWidth(0x0800, 600), 15);
  EXPECT_EQ(PenWidth(0x0000, 600), 7);
  EXPECT_EQ(PenWidth(0x0300, 600), 4);  // the first width bit decides
  EXPECT_EQ(PenWidth(0x0C00, 600), 10);
  EXPECT_EQ(LineKind(0), Platform::PenStyle::Dot);
  EXPECT_EQ(LineKind(0x2000), Platform::PenStyle::Dash);
  EXPECT_EQ(LineKind(0x3000), Platform::PenStyle::Solid);
  const std::pair<int, Platform::Hatch> hatches[] = {
      {0, Platform::Hatch::Horizontal}, {-3, Platform::Hatch::Horizontal},
      {1, Platform::Hatch::Vertical},   {2, Platform::Hatch::FDiagonal},
      {3, Platform::Hatch::BDiagonal},  {4, Platform::Hatch::Cross},
      {5, Platform::Hatch::DiagCross},  {9, Platform::Hatch::DiagCross}};
  for (auto [argument, hatch] : hatches) EXPECT_EQ(HatchOf(argument), hatch) << argument;
  // Alignment: 0x12 centred below, 0x42 centred above, 0x22 centred on it.
  EXPECT_EQ(PlaceText(100, 50, 40, 10, 0x12).x, 80);
  EXPECT_EQ(PlaceText(100, 50, 40, 10, 0x12).y, 50);
  EXPECT_EQ(PlaceText(100, 50, 40, 10, 0x42).y, 40);
  EXPECT_EQ(PlaceText(100, 50, 40, 10, 0x22).y, 45);
  EXPECT_EQ(PlaceText(100, 50, 40, 10, 0x01).x, 100);
  EXPECT_EQ(PlaceText(100, 50, 40, 10, 0x04).x, 60);
}

TEST_F(OravelPrintOverlayTest, LineWidthsOnThePage) {
  StartOverlayPage();
  const std::pair<int, int> widths[] = {{0x1100, 4}, {0x1200, 6}, {0x1400, 10}, {0x1800, 15}, {0x1000, 7}};
  int y = 100;
  for (auto [style, width] : widths) {
    EXPECT_EQ(PrintLineOnChart(static_cast<int16_t>(style), 100, y, 500, y, kRed), 1);
    const Box box = InkBox(Page(), qRgb(255, 0, 0), QRect(300, 100 + y - 40, 10, 80));
    EXPECT_EQ(box.bottom - box.top + 1, width) << std::hex << style;
    y += 100;
  }
  // Style 0 is dotted: gaps along the line; 0x3000 is solid.
  PrintLineOnChart(0, 100, 700, 500, 700, kBlue);
  PrintLineOnChart(0x3000, 100, 800, 500, 800, kGreen);
  int dotted = 0, solid = 0;
  for (int x = 250; x < 550; ++x) {
    dotted += Page().pixel(x, 800) == qRgb(0, 0, 255);
    solid += Page().pixel(x, 900) == qRgb(0, 255, 0);
  }
  EXPECT_EQ(solid, 300);
  EXPECT_GT(dotted, 30);
  EXPECT_LT(dotted, 250);
}

TEST_F(OravelPrintOverlayTest, RectangleSpanAndFillBits) {
  StartOverlayPage();
  // 1:1, R = 600, width 10 with the default pen (7): W = 17, spanning x - 8 .. x - 8 + 18.
  PrintRectangleOnChart(0, 0, 200, 200, 10, 10, kRed);
  const Box box = InkBox(Page(), qRgb(255, 0, 0), QRect(250, 250, 100, 100));
  EXPECT_GE(box.left, 300 - 8 - 4);
  EXPECT_LE(box.right, 300 - 8 + 18 + 3);
  EXPECT_EQ(Page().pixel(300, 300), qRgb(255, 0, 0));  // solid fill

  // Hollow (0x10): the inside stays paper; black outline (0x80).
  PrintRectangleOnChart(0x90, 0, 400, 200, 100, 100, kRed);
  EXPECT_EQ(Page().pixel(500, 300), kWhite);
  EXPECT_EQ(Page().pixel(450, 300), qRgb(0, 0, 0));
  // Hatched (0x40): horizontal bands for hatch 0, vertical ones for 1.
  auto bands = [&](int cx, int cy, bool across) {
    int coloured = 0, lines = 0;
    for (int i = -40; i < 40; ++i) {
      int on = 0;
      for (int j = -40; j < 40; ++j) {
        const QRgb c = across ? Page().pixel(cx + j, cy + i) : Page().pixel(cx + i, cy + j);
        on += c == qRgb(0, 0, 255);
      }
      coloured += on;
      lines += on == 80;
    }
    return std::pair<int, int>{coloured, lines};
  };
  PrintRectangleOnChart(0x40, 0, 200, 500, 100, 100, kBlue);
  PrintRectangleOnChart(0x40, 1, 400, 500, 100, 100, kBlue);
  PrintRectangleOnChart(0x40, 9, 600, 500, 100, 100, kBlue);
  EXPECT_GT(bands(300, 600, true).second, 4);   // whole rows coloured
  EXPECT_EQ(bands(300, 600, false).second, 0);
  EXPECT_GT(bands(500, 600, false).second, 4);  // whole columns
  EXPECT_EQ(bands(500, 600, true).second, 0);
  EXPECT_GT(bands(700, 600, true).first, 200);  // diagonal cross: ink, but no whole row or column
  EXPECT_EQ(bands(700, 600, true).second, 0);
  EXPECT_EQ(bands(700, 600, false).second, 0);
}

TEST_F(OravelPrintOverlayTest, EllipseAndAreaKeepTheCallersPoints) {
  StartOverlayPage();
  EXPECT_EQ(PrintEllipseOnChart(0x110, 0, 300, 300, 100, kRed), 1);  // hollow, thin pen
  EXPECT_EQ(Page().pixel(400, 400), kWhite);
  const Box ring = InkBox(Page(), qRgb(255, 0, 0));
  EXPECT_NEAR(ring.left, 400 - 100 - 2, 2);
  EXPECT_NEAR(ring.right, 400 + 100 + 1, 2);

  std::vector<OravelChartPixelPoint> points{{600, 600}, {800, 600}, {700, 800}};
  const auto copy = points;
  EXPECT_EQ(PrintBoundaryAreaOnChart(0x180, 0, 3, points.data(), kGreen), 1);
  EXPECT_EQ(points[0].x, copy[0].x);
  EXPECT_EQ(points[2].y, copy[2].y);
  EXPECT_EQ(Page().pixel(800, 750), qRgb(0, 255, 0));
  EXPECT_EQ(PrintBoundaryAreaOnChart(0x180, 0, 0, points.data(), kGreen), 0);
}

TEST_F(OravelPrintOverlayTest, TextPlacementByAlignmentWord) {
  StartOverlayPage();
  struct Case {
    int alignment;
    int x, y;
  };
  const Case cases[] = {{0x12, 200, 150}, {0x42, 600, 250}, {0x22, 200, 600}, {0x11, 600, 600}, {0x44, 900, 900}};
  for (const Case& c : cases) {
    const int h = PrintTextOnChart(2, c.x, c.y, "HMH", static_cast<int16_t>(c.alignment), kBlue);
    EXPECT_GT(h, 40);  // 8 points at 600 dpi: about 67 pixels
    const int px = 100 + c.x, py = 100 + c.y;
    const Box ink = InkBox(Page(), qRgb(0, 0, 255), QRect(px - 300, py - 150, 600, 300));
    ASSERT_FALSE(ink.Empty()) << c.alignment;
    if (c.alignment & 0x01) EXPECT_GE(ink.left, px);
    else if (c.alignment & 0x04) EXPECT_LE(ink.right, px);
    else EXPECT_NEAR((ink.left + ink.right) / 2.0, px, 4);
    if (c.alignment & 0x10) EXPECT_GE(ink.top, py);
    else if (c.alignment & 0x40) EXPECT_LE(ink.bottom, py);
    else EXPECT_NEAR((ink.top + ink.bottom) / 2.0, py, 12);
  }
  // An empty text draws nothing, box included.
  const QImage before = Page().copy();
  PrintTextOnChart(0x81, 400, 400, "", 0x22, kRed);
  EXPECT_EQ(Page(), before);
}

TEST_F(OravelPrintOverlayTest, BoxedTextAndOwnColours) {
  StartOverlayPage();
  // Boxed with the thin pen in black: the box lies beyond the text by 3p across.
  PrintTextOnChart(0x181, 300, 300, "BOX", 0x22, kRed);
  const Box text = InkBox(Page(), qRgb(255, 0, 0), QRect(200, 200, 400, 400));
  const Box frame = InkBox(Page(), qRgb(0, 0, 0), QRect(200, 200, 400, 400));
  ASSERT_FALSE(text.Empty());
  ASSERT_FALSE(frame.Empty());
  EXPECT_LT(frame.left, text.left - 8);
  EXPECT_GT(frame.right, text.right + 8);
  // The next, unboxed text keeps its own colour.
  PrintTextOnChart(2, 300, 600, "GREEN", 0x22, kGreen);
  EXPECT_FALSE(InkBox(Page(), qRgb(0, 255, 0), QRect(200, 600, 400, 200)).Empty());
}

TEST_F(OravelPrintOverlayTest, TextBackgroundAndBoxBits) {
  StartOverlayPage();
  // Each text goes over a green patch: opaque cells show white around the
  // glyphs, transparent ones let the patch through; a box is outlined in the
  // text's colour, or in black with 0x0080.
  const QRgb green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);
  struct Case {
    int style;
    bool opaque;
    bool boxed;
    QRgb frame;
  };
  const Case cases[] = {{0x0000, true, false, 0},
                        {0x0002, false, false, 0},
                        {0x0001, true, true, blue},
                        {0x0081, true, true, black}};
  int y = 150;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    PrintRectangleOnChart(0, 0, 600, y, 800, 150, kGreen);
    EXPECT_GT(PrintTextOnChart(static_cast<int16_t>(c.style), 600, y, "HMH", 0x22, kBlue), 0);
    const int py = 100 + y;
    int white = 0, blackInk = 0;
    for (int x = 400; x < 1000; ++x)
      for (int row = py - 20; row <= py + 20; ++row) {
        white += Page().pixel(x, row) == kWhite;
        blackInk += Page().pixel(x, row) == black;
      }
    EXPECT_EQ(white > 0, c.opaque);
    if (!c.boxed) {
      EXPECT_EQ(blackInk, 0);
    }
    // The first ink left of the text along its middle row.
    QRgb first = green;
    for (int x = 320; x < 700 && first == green; ++x) first = Page().pixel(x, py);
    if (c.boxed) {
      EXPECT_EQ(first, c.frame);
    } else {
      // Glyph ink (blended with the patch at its edge), or a white cell.
      EXPECT_TRUE(first == kWhite ? c.opaque : qBlue(first) > 0 && qRed(first) == 0)
          << std::hex << first;
    }
    y += 250;
  }
}

TEST_F(OravelPrintOverlayTest, MaskedWaypointIconOverTheChart) {
  StartOverlayPage();
  // A chart-coloured background, then icon 24 ("Red Circle", a red disc) over it.
  PrintRectangleOnChart(0, 0, 500, 500, 300, 300, kGreen);
  PrintWaypointOnChart(500, 500, "WP1", "", "", 24, 0);
  const int cx = 600, cy = 600;  // 1/8 inch square: 75 pixels
  EXPECT_EQ(Page().pixel(cx, cy), qRgb(220, 0, 0));            // the picture shows
  EXPECT_EQ(Page().pixel(cx - 36, cy - 36), qRgb(0, 255, 0));  // corner: the chart stays
  EXPECT_EQ(Page().pixel(cx + 36, cy + 36), qRgb(0, 255, 0));
  // The name is printed centred below, a tenth of an inch down.
  const Box name = InkBox(Page(), qRgb(0, 0, 0), QRect(cx - 200, cy + 60, 400, 150));
  ASSERT_FALSE(name.Empty());
  EXPECT_GE(name.top, cy + 60 - 8);

  // No icon (-1): only the texts; the art has 37 icons.
  const QImage before = Page().copy();
  PrintWaypointOnChart(1000, 200, "", "", "", -1, 0);
  EXPECT_EQ(Page(), before);
  EXPECT_EQ(WaypointIconPictures().width(), 592);
  EXPECT_EQ(WaypointIconMasks().width(), 593);
}

TEST_F(OravelPrintOverlayTest, BoundaryPointAndDivider) {
  StartOverlayPage();
  EXPECT_EQ(PrintBoundaryPointOnChart(300, 300, "B1", "Line 1", "", kRed), 1);
  // A 1/30 inch square (20 pixels) in the colour.
  EXPECT_EQ(Page().pixel(400, 400), qRgb(255, 0, 0));
  EXPECT_NE(Page().pixel(400, 400 + 20), qRgb(255, 0, 0));
  EXPECT_GT(PrintDividerOnChart(700, 700, "1", "12.3 nm", "", kBlue), 0);
  // A white disc with a black outline around the blue mark.
  EXPECT_FALSE(InkBox(Page(), qRgb(0, 0, 255), QRect(760, 760, 80, 80)).Empty());
  EXPECT_FALSE(InkBox(Page(), qRgb(0, 0, 0), QRect(700, 700, 200, 200)).Empty());
}

TEST_F(OravelPrintOverlayTest, NothingWithoutAJob) {
  EXPECT_EQ(PrintLineOnChart(0x1000, 0, 0, 10, 10, 0), 0);
  EXPECT_EQ(PrintTextOnChart(0, 0, 0, "X", 0x22, 0), 0);
  EXPECT_EQ(PrintWaypointOnChart(0, 0, "X", "", "", 1, 0), 0);
}

}  // namespace
