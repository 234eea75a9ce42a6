// The page layout arithmetic of the chart printout and the fitted title texts.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "oravel/print/chart_printout.h"
#include "platform/dc.h"
#include "print_test.h"

namespace {

using namespace Oravel::Print;

TEST(OravelPrintPageLayout, VisibleRegionOfTheView) {
  // 800 x 600 at (300, 200), 1:1, well inside: tile columns 2 to 8 (first
  // pixel 44, last 75), rows 1 to 6 (first 72, last 31).
  PageRegion r = VisibleRegion({300, 200, 800, 600}, 128, 40 * 128, 30 * 128);
  EXPECT_EQ(r.left, 2 * 128 + 44);
  EXPECT_EQ(r.left + r.width - 1, 8 * 128 + 75);
  EXPECT_EQ(r.top, 1 * 128 + 72);
  EXPECT_EQ(r.top + r.height - 1, 6 * 128 + 31);
  EXPECT_FALSE(r.trimRight);
  EXPECT_FALSE(r.trimBottom);

  // 100 display pixels at pixel size 512 lie in one tile: 25 raster pixels.
  r = VisibleRegion({300, 0, 100, 100}, 512, 40 * 128, 30 * 128);
  EXPECT_EQ(r.left, 75);
  EXPECT_EQ(r.width, 25);

  // Zoomed out (pixel size 64): each display pixel is two raster pixels.
  r = VisibleRegion({10, 10, 50, 50}, 64, 40 * 128, 30 * 128);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.width, 100);
}

TEST(OravelPrintPageLayout, VisibleRegionStaysInsideTheRaster) {
  // A zoomed-out chart smaller than the window: the view begins left of and
  // above the raster and ends beyond it.
  PageRegion r = VisibleRegion({-150, -40, 1000, 700}, 64, 3 * 128, 2 * 128);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.width, 3 * 128);
  EXPECT_EQ(r.height, 2 * 128);
  EXPECT_TRUE(r.trimRight);
  EXPECT_EQ(r.maxTrimRight, 128);
  // A view wholly off the raster prints nothing.
  r = VisibleRegion({-900, 0, 100, 100}, 128, 3 * 128, 2 * 128);
  EXPECT_EQ(r.width, 0);
}

TEST(OravelPrintPageLayout, TiledPagesAcross) {
  // 7.5 inches of page across on a full-resolution raster: 952 pixels a page;
  // 3200 pixels take 4 pages, the origins 921 apart.
  const int pw = static_cast<int>(750.0 / 100 * 127);
  EXPECT_EQ(pw, 952);
  EXPECT_EQ(PagesToCover(3200, pw, 31), 4);
  EXPECT_EQ(PagesToCover(952, pw, 31), 1);
  EXPECT_EQ(PagesToCover(953, pw, 31), 2);
  EXPECT_EQ(PagesToCover(100, pw, 31), 1);
  EXPECT_EQ(PagesToCover(3200, 31, 31), 1);  // never loops on a page no larger than the overlap
}

TEST(OravelPrintPageLayout, FitToThePage) {
  int w = 0, h = 0;
  FitArea(800, 600, 600, 600, 4664, 6089, w, h);  // limited by the width
  EXPECT_EQ(w, 4664);
  EXPECT_EQ(h, 3498);
  FitArea(1000, 3000, 600, 600, 4664, 6089, w, h);  // limited by the height
  EXPECT_EQ(h, 6089);
  EXPECT_EQ(w, 2029);
  FitArea(100, 100, 300, 600, 1000, 3000, w, h);  // unequal resolutions keep the shape on paper
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 2000);
}

TEST(OravelPrintPageLayout, CaptionAndLogo) {
  EXPECT_EQ(ComposeCaption(0, 1, "GB 4321", "Plan A"), "GB 4321\nPlan A");
  EXPECT_EQ(ComposeCaption(2, 3, "GB 4321", "Plan A"), "GB 4321   Page: 3\nPlan A");
  // No fixed buffer: a long caption comes out whole.
  const std::string longLine(3000, 'x');
  EXPECT_EQ(ComposeCaption(2, 12, longLine, longLine).size(), 6000u + 12u);

  int w = 0, h = 0;
  FitLogo(100, 100, 200, 100, w, h);  // 200 x 100 logo in a 100 x 100 box
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  FitLogo(100, 100, 50, 200, w, h);
  EXPECT_EQ(w, 25);
  EXPECT_EQ(h, 100);
}

TEST(OravelPrintPageLayout, FittedTextIsAsLargeAsFitsAndCentred) {
  QImage image(2000, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  int height = 0;
  {
    Platform::Dc dc(&image);
    height = PrintFittedText(dc, "NOT SAFE FOR NAVIGATION", {0, 0, 2000, 400}, {10, 0, 60, 50});
  }
  // The box is 1000 x 200; the text's width decides, well below 200 pixels high.
  EXPECT_GT(height, 20);
  EXPECT_LT(height, 200);
  int left = 2000, right = -1, top = 400, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0);
  EXPECT_GE(left, 200);
  EXPECT_LT(right, 1200);
  EXPECT_GT(right - left, 800);  // it fills most of the box across
  EXPECT_NEAR((left + right) / 2.0, 700, 15);
  EXPECT_NEAR((top + bottom) / 2.0, 100, 25);  // centred down too

  // A text that cannot fit even 5 pixels high is left out.
  QImage small(100, 100, QImage::Format_RGB32);
  small.fill(Qt::white);
  Platform::Dc dc(&small);
  EXPECT_EQ(PrintFittedText(dc, std::string(200, 'W'), {0, 0, 100, 100}, {0, 0, 100, 100}), 0);
  EXPECT_EQ(small.pixel(50, 50), qRgb(255, 255, 255));
}

}  // namespace
