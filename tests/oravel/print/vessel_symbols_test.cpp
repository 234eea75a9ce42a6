// The vessel's outline and fill files, the screen symbols of the vessel and
// the targets, and the printed vessel and target.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <string>
#include <vector>

#include "oravel/draw_target.h"
#include "oravel/symbols/vessel_symbols.h"
#include "print_test.h"

namespace {

using namespace Oravel::Symbols;

class OravelSymbolsVesselTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    TheBoatSymbol() = BoatSymbol{};
  }
  void TearDown() override {
    TheBoatSymbol() = BoatSymbol{};
    PrintTest::TearDown();
  }
  std::string Folder() const { return (Home() / "Dat").string() + "/"; }
};

std::string Lines(int count, int start = 0) {
  std::string text;
  for (int i = start; i < start + count; ++i)
    text += std::to_string(i) + ".5," + std::to_string(-i) + "\r\n";
  return text;
}

TEST_F(OravelSymbolsVesselTest, OutlineFiles) {
  // 75 valid lines keep the first 60 points.
  WriteFile("Dat/Vessel.csv", Lines(75));
  ReadBoatOutline(Folder().c_str(), "Vessel");
  ASSERT_EQ(TheBoatSymbol().outline.size(), 60u);
  EXPECT_FLOAT_EQ(TheBoatSymbol().outline[59].x, 59.5f);
  EXPECT_FLOAT_EQ(TheBoatSymbol().outline[59].y, -59.0f);

  // A file without a valid point keeps the outline read before.
  WriteFile("Dat/Empty.csv", "x,y\nnan,3\n1;2\n\n");
  ReadBoatOutline(Folder().c_str(), "Empty");
  EXPECT_EQ(TheBoatSymbol().outline.size(), 60u);
  // A missing file too.
  ReadBoatOutline(Folder().c_str(), "Missing");
  EXPECT_EQ(TheBoatSymbol().outline.size(), 60u);

  // Blanks and signs as "%f,%f" takes them; a line with other text skipped;
  // a line longer than 39 characters is read in pieces.
  WriteFile("Dat/Mixed.csv", " -4.5, 12\nbow\n+3,-1e1\n" + std::string(45, ' ') + "7,8\n");
  ReadBoatOutline(Folder().c_str(), "Mixed");
  const auto& outline = TheBoatSymbol().outline;
  ASSERT_EQ(outline.size(), 3u);
  EXPECT_FLOAT_EQ(outline[0].x, -4.5f);
  EXPECT_FLOAT_EQ(outline[0].y, 12.0f);
  EXPECT_FLOAT_EQ(outline[1].y, -10.0f);
  EXPECT_FLOAT_EQ(outline[2].x, 7.0f);
}

TEST_F(OravelSymbolsVesselTest, FillFiles) {
  struct Case {
    const char* what;
    std::string file;
    int style;
    uint32_t colour;
    int hatch;
  };
  const Case cases[] = {
      {"hatched green", "65280\n2\n5\n", 2, 65280, 5},
      {"hollow", "255\n1\n", 1, 255, 0},
      {"a pattern brush is refused", "16711680\n3\n1\n", 0, 16711680, 1},
      {"a hatch out of range is refused", "255\n2\n6\n", 2, 255, 0},
      {"colour only", "12345\n", 0, 12345, 0},
      {"not numbers", "red\nsolid\n", 0, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheBoatSymbol().fill = BoatFill{};
    WriteFile("Dat/Vessel.cfg", c.file);
    ReadBoatOutline(Folder().c_str(), "Vessel");
    EXPECT_EQ(TheBoatSymbol().fill.style, c.style);
    EXPECT_EQ(TheBoatSymbol().fill.colour, c.colour);
    EXPECT_EQ(TheBoatSymbol().fill.hatch, c.hatch);
  }
}

TEST(OravelSymbolsShapes, OutlineScaleChoosesTheShape) {
  const std::vector<OutlinePoint> outline{{-5, -10}, {5, -10}, {5, 20}, {-5, 20}};
  const float k = 5.399568f;  // 10,000 pixels per nautical mile
  std::vector<SymbolPoint> shape = ScreenBoatShape(outline, k, 1);
  ASSERT_EQ(shape.size(), 4u);
  EXPECT_EQ(shape[0], (SymbolPoint{-26, -53}));
  EXPECT_EQ(shape[2], (SymbolPoint{26, 107}));
  EXPECT_EQ(ScreenBoatShape(outline, k, 16), BuiltInBoat());  // 2 across: too small
  EXPECT_EQ(ScreenBoatShape({}, k, 1), BuiltInBoat());

  // Printed: the outline when at least 2 half widths by 3 half heights.
  EXPECT_EQ(PrintedBoatShape(outline, k, 1, 26, 53).size(), 4u);
  EXPECT_EQ(PrintedBoatShape(outline, k, 1, 27, 10), (std::vector<SymbolPoint>{
      {-4, -12}, {-4, 0}, {0, 10}, {4, 0}, {4, -12}}));
  EXPECT_EQ(PrintedBoatShape({}, k, 2.5f, 1, 1), (std::vector<SymbolPoint>{
      {-10, -30}, {-10, 0}, {0, 25}, {10, 0}, {10, -30}}));
}

TEST(OravelSymbolsShapes, AisHullAndTriangle) {
  EXPECT_EQ(AisShape(60, 20, 6, 6, 1, 1),
            (std::vector<SymbolPoint>{{-6, -20}, {-6, 54}, {0, 60}, {6, 54}, {6, -20}}));
  EXPECT_EQ(AisShape(0, 0, 0, 0, 1, 1), TargetTriangle());
  EXPECT_EQ(AisShape(60, 20, 6, 6, 1, 8), TargetTriangle());  // under 2 across
}

TEST(OravelSymbolsShapes, Turning) {
  // Heading 90 on the screen: the bow (0, 10) lands at (10, 0).
  EXPECT_EQ(RotateForScreen({0, 10}, 90), (SymbolPoint{10, 0}));
  EXPECT_EQ(RotateForScreen({4, 0}, 90), (SymbolPoint{0, -4}));
  // On the raster (y down) the same turn: bow east, starboard south.
  EXPECT_EQ(RotateOntoRaster({0, 10}, 90, 100, 100), (SymbolPoint{110, 100}));
  EXPECT_EQ(RotateOntoRaster({4, 0}, 90, 100, 100), (SymbolPoint{100, 104}));
  // Heading 0: bow up, starboard right.
  EXPECT_EQ(RotateOntoRaster({0, 10}, 0, 100, 100), (SymbolPoint{100, 90}));
  EXPECT_EQ(RotateOntoRaster({4, 0}, 0, 100, 100), (SymbolPoint{104, 100}));
}

// A 100 dpi image: one logical unit (0.01 inch) is one pixel.
QImage Screen() {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(3937);
  image.setDotsPerMeterY(3937);
  return image;
}

TEST_F(OravelSymbolsVesselTest, ScreenSymbols) {
  QImage image = Screen();
  OravelDc dc{&image, nullptr};
  const OravelDisplayPoint centre{100, 100};
  DrawBoat(&dc, &centre, 90, 0, 1);  // the built-in boat, red, bow to the right
  EXPECT_EQ(image.pixel(104, 100), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(90, 102), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(100, 92), qRgb(255, 255, 255));
  image = Screen();
  DrawBoat(&dc, &centre, 0, 0, 1);  // bow up
  EXPECT_EQ(image.pixel(100, 96), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(108, 100), qRgb(255, 255, 255));

  // Colour 0 gives yellow, for targets, AIS targets, discs and squares.
  image = Screen();
  DrawTarget(&dc, &centre, 0, 0);
  EXPECT_EQ(image.pixel(100, 95), qRgb(255, 255, 0));
  image = Screen();
  DrawAisTarget(&dc, &centre, 0, 0, 0, 0, 0, 0x0000FF, 0, 1);
  EXPECT_EQ(image.pixel(100, 95), qRgb(255, 0, 0));  // the triangle, in red
  image = Screen();
  DrawCircle(&dc, &centre, 0);
  EXPECT_EQ(image.pixel(105, 95), qRgb(255, 255, 0));
  EXPECT_EQ(image.pixel(93, 93), qRgb(255, 255, 255));  // outside the disc's rim
  image = Screen();
  DrawSquare(&dc, &centre, 0x00FF00);
  EXPECT_EQ(image.pixel(106, 106), qRgb(0, 255, 0));
}

// Symbols drawn again and again come from kept images on a picture; on a
// pixmap they are drawn afresh. Both must give the same pixels, for the
// first drawing of a shape and for every later one, in any pen.
TEST_F(OravelSymbolsVesselTest, KeptSymbolsDrawExactlyAsFreshOnes) {
  QImage image(300, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPixmap pixmap(300, 300);
  pixmap.fill(Qt::white);
  for (QPaintDevice* device : {static_cast<QPaintDevice*>(&image), static_cast<QPaintDevice*>(&pixmap)}) {
    QPainter painter(device);
    OravelDc dc{device, &painter};
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 12; ++i) {
        const OravelDisplayPoint at{30 + (i % 4) * 70, 40 + (i / 4) * 80 + round * 20};
        if (i == 6) painter.setPen(QPen(QColor(0, 0, 200), 2));
        switch (i % 4) {
          case 0: DrawAisTarget(&dc, &at, static_cast<float>(i * 37), 60, 20, 6, 6, 0x00FFFF, 0, 1); break;
          case 1: DrawAisTarget(&dc, &at, static_cast<float>(i * 37), 0, 0, 0, 0, 0x0000FF, 0, 1); break;
          case 2: DrawSquare(&dc, &at, 0xFF0000); break;
          default: DrawTarget(&dc, &at, static_cast<float>(i * 53), 0x00FF00); break;
        }
      }
      painter.setPen(QPen());
    }
  }
  const QImage fresh = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(fresh, image);
}

// A long watch draws ever new headings and sizes: the kept images stay
// within their budget of pixels, and a shape too large to keep is drawn all
// the same.
TEST_F(OravelSymbolsVesselTest, KeptSymbolImagesStayWithinTheirBudget) {
  ClearKeptShapes();
  QImage image(800, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  OravelDc dc{&image, &painter};
  const OravelDisplayPoint at{400, 400};
  int64_t most = 0;
  // A target at every tenth of a degree, then squares in ever wider pens.
  for (int tenth = 0; tenth < 3600; ++tenth) {
    DrawTarget(&dc, &at, static_cast<float>(tenth) / 10, 0x00FF00);
    most = std::max(most, KeptShapePixels());
  }
  for (int width = 1; width <= 300; ++width) {
    painter.setPen(QPen(Qt::black, width));
    DrawSquare(&dc, &at, 0x0000FF);
    most = std::max(most, KeptShapePixels());
  }
  EXPECT_GT(most, 0);
  EXPECT_LE(most, kMaxKeptShapesPixels);
  // The last square's pen reaches 150 pixels out from its 16-pixel sides.
  EXPECT_EQ(image.pixel(400 + 8 + 140, 400), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(400 + 8 + 160, 400), qRgb(255, 255, 255));
}

TEST_F(OravelSymbolsVesselTest, SymbolResults) {
  // Screen symbols: non-zero once drawn with the DC's state restored, 0 with
  // nothing to draw on.
  QImage image = Screen();
  OravelDc dc{&image, nullptr};
  OravelDc none{nullptr, nullptr};
  const OravelDisplayPoint centre{100, 100};
  for (OravelDc* target : {&dc, &none}) {
    const int32_t expected = target == &dc ? 1 : 0;
    SCOPED_TRACE(expected);
    EXPECT_EQ(DrawBoat(target, &centre, 30, 0, 1), expected);
    EXPECT_EQ(DrawTarget(target, &centre, 30, 0), expected);
    EXPECT_EQ(DrawAisTarget(target, &centre, 30, 60, 20, 6, 6, 0, 0, 1), expected);
    EXPECT_EQ(DrawCircle(target, &centre, 0), expected);
    EXPECT_EQ(DrawSquare(target, &centre, 0), expected);
  }
  // The printed ones give their last line print's result: 1 on a page, 0
  // outside a job.
  EXPECT_EQ(PrintChartBoat(300, 300, 0, 0, 1, 0x00FF00, 5, 5), 0);
  EXPECT_EQ(PrintChartTarget(300, 300, 90, 0x0000FF, 20, 20), 0);
  StartOverlayPage(600, 1000);
  EXPECT_EQ(PrintChartBoat(300, 300, 0, 0, 1, 0x00FF00, 5, 5), 1);
  EXPECT_EQ(PrintChartTarget(300, 300, 90, 0x0000FF, 20, 20), 1);
}

TEST_F(OravelSymbolsVesselTest, PrintedVesselIsNotMirrored) {
  StartOverlayPage(600, 1000);
  // An outline lying wholly to starboard: printed heading north it must lie
  // right of the position, heading east below it, as on the screen.
  TheBoatSymbol().outline = {{0, 50000}, {100000, -50000}, {0, -50000}};
  PrintChartBoat(300, 300, 0, 0, 1, 0x00FF00, 5, 5);
  PrintChartBoat(600, 600, 90, 0, 1, 0x00FF00, 5, 5);
  const QImage& page = Page();
  // No chart open: about 0.00054 pixels per metre, so the outline is some
  // 54 by 54 pixels.
  int right = 0, left = 0, below = 0, above = 0;
  for (int d = 10; d < 30; ++d) {
    right += page.pixel(400 + d, 415) == qRgb(0, 255, 0);
    left += page.pixel(400 - d, 415) == qRgb(0, 255, 0);
    below += page.pixel(685, 700 + d) == qRgb(0, 255, 0);
    above += page.pixel(685, 700 - d) == qRgb(0, 255, 0);
  }
  EXPECT_GT(right, 10);
  EXPECT_EQ(left, 0);
  EXPECT_GT(below, 10);
  EXPECT_EQ(above, 0);
  // The black cross over the position.
  EXPECT_EQ(page.pixel(400, 400), qRgb(0, 0, 0));
}

TEST_F(OravelSymbolsVesselTest, PrintedTargetPointsAlongItsHeading) {
  StartOverlayPage(600, 1000);
  PrintChartTarget(300, 300, 90, 0x0000FF, 20, 20);  // bow to the east: 60 pixels out
  const QImage& page = Page();
  EXPECT_EQ(page.pixel(420, 405), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(360, 405), qRgb(255, 0, 0));  // the wide stern end
  EXPECT_NE(page.pixel(450, 410), qRgb(255, 0, 0));  // narrow near the bow
  EXPECT_EQ(page.pixel(400, 400), qRgb(0, 0, 0));    // the cross
}

}  // namespace
