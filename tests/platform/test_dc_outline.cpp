// Outlines stroked without their repeated points: the painter's pixels are
// those of the whole point list in the draw modes where drawing a pixel
// twice is drawing it once, on both image formats, clipped or not, with
// points on and far past the picture's edges.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <random>
#include <vector>

#include "platform/dc.h"
#include "platform/dc_outline.h"

using namespace Platform;

namespace {

QImage Busy(int width, int height, QImage::Format format) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 random(5);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
  return image.convertToFormat(format);
}

bool SameBytes(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(a.width()) * 4) != 0) return false;
  return true;
}

QImage Stroked(const QImage& background, const std::vector<Point>& points, DrawMode mode, bool clipped) {
  QImage image = background;
  Dc dc(&image);
  if (clipped) dc.IntersectClip({4, 3, 37, 29});
  dc.SetDrawMode(mode);
  dc.SetForeColour(Rgb(200, 30, 90));
  dc.SetFillStyle(BrushStyle::Null);
  dc.Polygon(points);
  return image;
}

}  // namespace

TEST(DcOutlineTest, OutlinesWithoutRepeatsAreThePaintersOwnPixels) {
  constexpr int kW = 45, kH = 33;
  std::mt19937 random(31);
  std::uniform_int_distribution<int> count(2, 40), repeats(0, 3), near(-3, 3), coin(0, 9);
  std::uniform_int_distribution<int> x(-8, kW + 8), y(-8, kH + 8), far(-5000, 5000);
  std::vector<std::vector<Point>> polygons;
  for (int i = 0; i < 600; ++i) {
    // A walk of short steps (as a long outline scaled down), with jumps
    // and points far outside; each point repeated up to three times.
    std::vector<Point> p;
    Point at{x(random), y(random)};
    const int n = count(random);
    for (int k = 0; k < n; ++k) {
      const int kind = coin(random);
      if (kind == 0) at = {x(random), y(random)};
      else if (kind == 1) at = {far(random), y(random)};
      else at = {at.x + near(random), at.y + near(random)};
      for (int r = repeats(random); r >= 0; --r) p.push_back(at);
    }
    if (i % 3 == 0) p.push_back(p.front());  // closed by hand as well
    polygons.push_back(p);
  }
  polygons.push_back({{5, 5}, {5, 5}, {20, 9}, {20, 9}, {12, 25}, {5, 5}, {5, 5}});
  int fewer = 0;
  for (const std::vector<Point>& p : polygons) fewer += WithoutRepeatedPoints(p).size() < p.size();
  EXPECT_GT(fewer, 500);
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    const QImage background = Busy(kW, kH, format);
    for (bool clipped : {false, true})
      for (DrawMode mode : {DrawMode::Mask, DrawMode::Copy, DrawMode::Merge, DrawMode::Black}) {
        int differing = 0;
        for (const std::vector<Point>& p : polygons) {
          const QImage whole = Stroked(background, p, mode, clipped);
          if (!SameBytes(whole, Stroked(background, WithoutRepeatedPoints(p), mode, clipped)) && ++differing <= 3)
            ADD_FAILURE() << "polygon of " << p.size() << " points from " << p[0].x << "," << p[0].y << " format "
                          << format << " mode " << static_cast<int>(mode) << (clipped ? " clipped" : "");
        }
        EXPECT_EQ(differing, 0);
      }
  }
}

TEST(DcOutlineTest, KeepsTheFirstTwoPointsAndTheLastValue) {
  const std::vector<Point> p = {{1, 1}, {1, 1}, {1, 1}, {4, 2}, {4, 2}, {6, 6}, {6, 6}};
  const std::vector<Point> kept = WithoutRepeatedPoints(p);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[1].x, 1);
  EXPECT_EQ(kept[2].x, 4);
  EXPECT_EQ(kept[3].x, 6);
  EXPECT_TRUE(WithoutRepeatedPoints({}).empty());
}
