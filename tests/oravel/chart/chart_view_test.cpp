// Drawing the chart view at every pixel size, the banded fallback, the
// error boxes and the sea test.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "engine_test.h"
#include "oravel/draw_target.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kBlue = 0xFF4080C0u;
// Differs from white so that blank padding drawn by mistake beside the chart can be told from the
// white outside it.
constexpr QRgb kBlankColour = 0xFF112233u;

// Day palette: 0 blank (dark blue-grey), 1 white sea, 2 black, 4 blue sea,
// 7 buff land; others the fixture colours.
std::string ViewPalette() {
  std::string body;
  for (int i = 0; i < 128; ++i) {
    QRgb c = MiniChart::FixtureColour(0, i);
    if (i == 0) c = kBlankColour;
    if (i == 1) c = kWhite;
    if (i == 2) c = kBlack;
    if (i == 4) c = kBlue;
    if (i == 7) c = qRgb(0xF0, 0xD0, 0x90);
    // An entry is 4 bytes, the index followed by red, green and blue, so 128 entries make a body
    // of 512 bytes and a record of 520.
    body += static_cast<char>(i);
    body += static_cast<char>(qRed(c));
    body += static_cast<char>(qGreen(c));
    body += static_cast<char>(qBlue(c));
  }
  const std::string decode = MiniChart::FixtureDecodeBody();
  return MiniChart::PaletteRecord(0, 1, static_cast<int>(8 + body.size()), 128, body) +
         MiniChart::PaletteRecord(255, 2, static_cast<int>(8 + decode.size()), 0, decode) +
         MiniChart::PaletteRecord(255, 1, static_cast<int>(8 + decode.size()), 0, decode);
}

// 450 x 384 picture in a 512 x 384 raster: blue left half, white right half,
// one-pixel black lines at x = 1 (mod 8) left of x = 200 and at y = 3 (mod 16).
int LinesAt(int x, int y) {
  // Lines are tested before the background, so they cut through both halves. The horizontal ones
  // run over the whole width, the vertical ones end before x = 200.
  if ((x % 8 == 1 && x < 200) || y % 16 == 3) return 2;
  return x < 256 ? 4 : 1;
}

MiniChart::Recipe LinesChart(int width = 450, int height = 384) {
  MiniChart::Recipe recipe{MiniChart::Picture(width, height, 0)};
  // The default 450 columns are filled up to 4 tiles, 512 columns, which leaves 62 blank columns
  // on the right for the edge tests.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) recipe.full.scanLine(y)[x] = static_cast<uchar>(LinesAt(x, y));
  recipe.paletteRecords = ViewPalette();
  return recipe;
}

QRgb ColourOf(int index) {
  switch (index) {
    case 1: return kWhite;
    case 2: return kBlack;
    case 4: return kBlue;
    // The alpha of 0 can equal no pixel of an RGB32 image, so an index outside the three drawn
    // ones fails the comparison.
    default: return 0;
  }
}

class ChartViewTest : public EngineTest {
 protected:
  // Redraws a `w` x `h` view at pixel size `s` into a fresh RGB32 image.
  QImage Redraw(int s, int w, int h, OravelDisplayPoint centre, int mode,
                QImage::Format format = QImage::Format_RGB32) {
    // The window gets its size before SetPixelSize, which is handed that window, and both come
    // before the drawing that depends on them.
    m_window.resize(w, h);
    OravelSize size{};
    SetPixelSize(&m_window, &size, static_cast<int16_t>(s));
    QImage target(w, h, format);
    // Red is not among the colours of the lines chart, so a pixel that the drawing leaves out
    // shows up as a mismatch.
    target.fill(Qt::red);
    OravelDc dc{&target, nullptr};
    RedrawChart(&dc, &centre, static_cast<int16_t>(mode));
    return target.convertToFormat(QImage::Format_RGB32);
  }

  void ExpectImage(const QImage& image, const std::function<QRgb(int, int)>& expected) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, y), expected(x, y)) << "at " << x << "," << y;
  }
};

TEST_F(ChartViewTest, EachPixelSizeMapsTheRasterAsExpected) {
  ASSERT_TRUE(OpenAndRead(LinesChart(), 100, 80));
  const OravelDisplayPoint centre{50, 40};  // view origin (0, 0)
  for (int s : {128, 256, 512}) {
    SCOPED_TRACE(s);
    QImage image = Redraw(s, 100, 80, centre, ORAVEL_STRETCH_COLORONCOLOR);
    // Integer division repeats a raster pixel over s / 128 display pixels. At 512 the display
    // columns 4 to 7 all give raster column 1, a black line four pixels wide.
    ExpectImage(image, [&](int x, int y) { return ColourOf(LinesAt(x * 128 / s, y * 128 / s)); });
  }
  {
    SCOPED_TRACE("64: every second pixel is dropped");
    QImage image = Redraw(64, 100, 80, centre, ORAVEL_STRETCH_COLORONCOLOR);
    // The sampled columns and rows are even, while the lines lie on odd ones (1 mod 8 and 3 mod
    // 16), so no line is left in this picture.
    ExpectImage(image, [&](int x, int y) { return ColourOf(LinesAt(2 * x, 2 * y)); });
  }
  {
    SCOPED_TRACE("32 combining by AND keeps the one-pixel lines");
    QImage image = Redraw(32, 100, 80, centre, ORAVEL_STRETCH_BLACKONWHITE);
    // A display pixel stands for a 4 x 4 block. The vertical line at 8k + 1 falls into the block
    // starting at 8k, hence even x; the horizontal line at 16k + 3 falls into the block starting
    // at 16k, hence y divisible by 4. Black ANDed with another colour stays black.
    ExpectImage(image, [&](int x, int y) {
      // Black where the 4 x 4 block holds a line pixel.
      if ((x % 2 == 0 && 4 * x + 1 < 200) || y % 4 == 0) return kBlack;
      return ColourOf(4 * x < 256 ? 4 : 1);
    });
  }
  {
    SCOPED_TRACE("32 deleting pixels loses them");
    QImage image = Redraw(32, 100, 80, centre, ORAVEL_STRETCH_COLORONCOLOR);
    // The sampled columns and rows are multiples of 4, which are neither 1 mod 8 nor 3 mod 16.
    ExpectImage(image, [&](int x, int y) { return ColourOf(4 * x < 256 ? 4 : 1); });
  }
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(ChartViewTest, OutsideTheChartIsWhiteNotTheBlankMargin) {
  ASSERT_TRUE(OpenAndRead(LinesChart(), 100, 80));
  ASSERT_EQ(Oravel::TheChart().m_chartWidth, 450);
  {
    SCOPED_TRACE("right edge at 128");
    QImage image = Redraw(128, 100, 80, {430, 40}, ORAVEL_STRETCH_COLORONCOLOR);  // origin x 380
    // The origin is 430 - 50 = 380, so the chart ends at display column 70. Raster columns 450 to
    // 511 exist but are padding and must come out white, not in the blank colour.
    ExpectImage(image, [&](int x, int y) {
      return 380 + x < 450 ? ColourOf(LinesAt(380 + x, y)) : kWhite;
    });
  }
  {
    SCOPED_TRACE("right and bottom edges at 256");
    // Origin (800, 700) display pixels = raster (400, 350).
    QImage image = Redraw(256, 100, 80, {850, 740}, ORAVEL_STRETCH_COLORONCOLOR);
    EXPECT_EQ(Oravel::TheChart().m_view.originX, 800);
    // The last display column, 99, is raster column 449, the final one of the chart. Rows from y =
    // 68 on reach raster row 384 and lie below it.
    ExpectImage(image, [&](int x, int y) {
      int rx = 400 + x / 2, ry = 350 + y / 2;
      return rx < 450 && ry < 384 ? ColourOf(LinesAt(rx, ry)) : kWhite;
    });
  }
  {
    SCOPED_TRACE("a view left of and above the chart");
    QImage image = Redraw(128, 100, 80, {20, 10}, ORAVEL_STRETCH_COLORONCOLOR);  // origin (-30, -30)
    ExpectImage(image, [&](int x, int y) {
      return x >= 30 && y >= 30 ? ColourOf(LinesAt(x - 30, y - 30)) : kWhite;
    });
  }
}

TEST_F(ChartViewTest, CentresFarOutsideTheRasterShowNoneOfIt) {
  ASSERT_TRUE(OpenAndRead(LinesChart(), 100, 80));
  auto white = [](int, int) { return kWhite; };
  // At pixel size 32 an origin of -2^30 display pixels is raster x -2^32,
  // which a 32-bit source x would read as column 0.
  const int32_t far = -(1 << 30);
  struct Case {
    const char* name;
    OravelDisplayPoint centre;
  };
  // The first three cases put an origin at exactly -2^30, since half the view, 50 or 40, is added
  // to the centre. The last two take the centre to the ends of the 32-bit range.
  const Case cases[] = {
      {"far left", {far + 50, 40}},
      {"far above", {50, far + 40}},
      {"far left and above", {far + 50, far + 40}},
      {"at the lowest centre", {INT32_MIN, INT32_MIN}},
      {"at the highest centre", {INT32_MAX, INT32_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int mode : {ORAVEL_STRETCH_BLACKONWHITE, ORAVEL_STRETCH_COLORONCOLOR})
      ExpectImage(Redraw(32, 100, 80, c.centre, mode), white);
    // The view keeps the whole origin for the sea test and the printout.
    EXPECT_EQ(Oravel::TheChart().m_view.originX, int64_t{c.centre.x} - 50);
    EXPECT_EQ(Oravel::TheChart().m_view.originY, int64_t{c.centre.y} - 40);
    OravelDisplayPoint corner{0, 0};
    EXPECT_EQ(IsPointSea(&corner), 0);
  }
  // Back inside: the chart again.
  ExpectImage(Redraw(128, 100, 80, {50, 40}, ORAVEL_STRETCH_COLORONCOLOR),
              [](int x, int y) { return ColourOf(LinesAt(x, y)); });
  // A view that misses the chart altogether is not an error and shows no box.
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(ChartViewTest, PainterTargetsGetTheSamePicture) {
  ASSERT_TRUE(OpenAndRead(LinesChart(), 100, 80));
  for (int s : {32, 128, 256}) {
    SCOPED_TRACE(s);
    int mode = s == 32 ? ORAVEL_STRETCH_BLACKONWHITE : ORAVEL_STRETCH_COLORONCOLOR;
    QImage direct = Redraw(s, 100, 80, {70, 60}, mode);
    // The RGB888 target is drawn through a painter instead of directly, then converted, so equal
    // images mean that the two ways agree.
    QImage viaPainter = Redraw(s, 100, 80, {70, 60}, mode, QImage::Format_RGB888);
    EXPECT_EQ(direct, viaPainter);
    // A caller's painter on a pixmap.
    QPixmap pixmap(100, 80);
    pixmap.fill(Qt::red);
    {
      // The painter's block ends before toImage below, so painting on the pixmap is over when it
      // is read.
      QPainter painter(&pixmap);
      OravelDc dc{&pixmap, &painter};
      OravelDisplayPoint centre{70, 60};
      RedrawChart(&dc, &centre, static_cast<int16_t>(mode));
    }
    EXPECT_EQ(direct, pixmap.toImage().convertToFormat(QImage::Format_RGB32));
  }
}

TEST_F(ChartViewTest, BandedDrawingMatchesTheSingleStretch) {
  ASSERT_TRUE(OpenAndRead(LinesChart(2100, 300), 2000, 100));
  for (int s : {128, 256}) {
    SCOPED_TRACE(s);
    Oravel::SetBandedDrawing(false);
    // The origin is (7, 9). At pixel size 256 that is raster 3.5 and 4.5, so the picture starts in
    // the middle of a doubled pixel, and the bands have to keep that phase where they meet.
    QImage single = Redraw(s, 2000, 100, {1000 + 7, 50 + 9}, ORAVEL_STRETCH_COLORONCOLOR);
    Oravel::SetBandedDrawing(true);
    QImage banded = Redraw(s, 2000, 100, {1000 + 7, 50 + 9}, ORAVEL_STRETCH_COLORONCOLOR);
    EXPECT_EQ(single, banded);
  }
  EXPECT_EQ(Oravel::BandHeight(32, 2000), 8);
  EXPECT_EQ(Oravel::BandHeight(24, 1000), 21);  // 3,000 bytes a line
  EXPECT_EQ(Oravel::BandLineBytes(24, 1000), 3000);
}

TEST_F(ChartViewTest, BandsOnAVeryWideTargetTakeOneLineEach) {
  ASSERT_TRUE(OpenAndRead(LinesChart(), 17000, 3));
  // One line takes 68,000 bytes here, more than the bands above hold in total, so the height is
  // kept at 1 instead of dropping to 0.
  EXPECT_EQ(Oravel::BandHeight(32, 17000), 1);
  Oravel::SetBandedDrawing(true);
  QImage image = Redraw(128, 17000, 3, {8500, 1}, ORAVEL_STRETCH_COLORONCOLOR);
  ExpectImage(image, [&](int x, int y) { return x < 450 ? ColourOf(LinesAt(x, y)) : kWhite; });
}

TEST_F(ChartViewTest, DrawingFailuresShowTheEngineErrorBox) {
  ASSERT_TRUE(OpenAndRead(LinesChart(), 100, 80));
  OravelDisplayPoint centre{50, 40};
  // Without a target the first step, filling with white, fails. One box is expected, so the later
  // steps must not add their own.
  RedrawChart(nullptr, &centre, ORAVEL_STRETCH_COLORONCOLOR);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().kind, "MsgBox");
  EXPECT_EQ(Prompter().Last().title, "ERROR Redraw Blit White");
  EXPECT_EQ(Platform::Mb::IconOf(Prompter().Last().flags), Platform::Mb::Information);
  EXPECT_FALSE(Prompter().Last().text.empty());

  QImage image = Redraw(128, 100, 80, centre, 9);
  ASSERT_EQ(Prompter().Records().size(), 2u);
  EXPECT_EQ(Prompter().Last().title, "ERROR Redraw Stretch Mode");
  EXPECT_EQ(image.pixel(9, 9), ColourOf(LinesAt(9, 9)));  // drawing went on
}

TEST_F(ChartViewTest, RefreshChartGivesAnIndexedTargetTheChartColours) {
  QImage indexed(10, 10, QImage::Format_Indexed8);
  OravelDc dc{&indexed, nullptr};
  // The result is the number of colours set, 0 while no chart is open.
  EXPECT_EQ(RefreshChart(&dc), 0);
  ASSERT_TRUE(OpenAndRead(LinesChart(), 100, 80));
  EXPECT_EQ(RefreshChart(&dc), 128);
  ASSERT_EQ(indexed.colorTable().size(), 128);
  EXPECT_EQ(indexed.colorTable()[4], kBlue);
}

TEST_F(ChartViewTest, IsPointSea) {
  // Left: blue sea (4); right: land (7); a black (2) patch inside each; a
  // black patch on white sea (1) in the middle.
  MiniChart::Recipe recipe{MiniChart::Picture(384, 128, 4)};
  recipe.paletteRecords = ViewPalette();
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 384; ++x) {
      uchar v = x < 128 ? 4 : x < 256 ? 1 : 7;
      // The patch covers columns and rows 60 to 63 of each 128-pixel area. A black pixel has no
      // answer of its own: at raster (190, 61) its surroundings are index 1 and make it sea, at
      // (318, 61) they are index 7 and make it land.
      if (y >= 60 && y < 64 && (x % 128) >= 60 && (x % 128) < 64) v = 2;
      recipe.full.scanLine(y)[x] = v;
    }
  ASSERT_TRUE(OpenAndRead(recipe, 200, 100));
  // The point is relative to the view, whose origin is the centre less (100, 50). Centre 400 gives
  // origin 300, so point 18 at 1:1 is raster column 318.
  struct Case { const char* name; int s; OravelDisplayPoint centre; OravelDisplayPoint point; int sea; };
  const std::vector<Case> cases = {
      {"over index 4", 128, {100, 50}, {10, 10}, 1},
      {"over index 7", 128, {400, 50}, {10, 10}, 0},            // origin (300, 0)
      {"index 2 among index 1", 128, {200, 50}, {90, 61}, 1},   // raster (190, 61)
      {"index 2 among land", 128, {400, 50}, {18, 61}, 0},      // raster (318, 61)
      {"index 2 among index 4", 128, {100, 50}, {62, 61}, 1},   // raster (62, 61)
      {"left of the raster", 128, {100, 50}, {-150, 10}, 0},
      {"below the raster", 128, {100, 50}, {10, 200}, 0},
      {"zoomed in: index 4 at raster (5, 5)", 256, {100, 50}, {10, 10}, 1},
      // Display (-1, 10) at 256 truncates to raster (0, 5): inside, over index 4.
      {"zoomed in: display -1 is raster column 0", 256, {99, 50}, {0, 10}, 1},
      {"at 1:1 display -1 is outside", 128, {99, 50}, {0, 10}, 0},
      {"zoomed out: index 2 among land at raster (318, 60)", 64, {100, 50}, {159, 30}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drawing sets the origin and pixel size that IsPointSea works with, so it has to come first.
    QImage image = Redraw(c.s, 200, 100, c.centre, ORAVEL_STRETCH_COLORONCOLOR);
    EXPECT_EQ(IsPointSea(&c.point), c.sea);
  }
}

}  // namespace
