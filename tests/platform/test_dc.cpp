// The device context on raster images: draw modes, raster operations,
// hatches, palettes, state saving and text measuring.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <functional>
#include <utility>
#include <cstdlib>
#include <random>

#include "platform/dc.h"
#include "tests/testenv/test_env.h"

using namespace Platform;

namespace {

class DcTest : public TestSupport::TestEnv {};

// A busy background so that xor and the raster operations meet every bit.
QImage Noise(int width, int height, unsigned seed) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
  return image;
}

QImage White(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

bool SameImage(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) return false;
  return true;
}

// Bounding box of the pixels that are not white, as left, top, right, bottom (exclusive).
Rect InkBox(const QImage& image) {
  Rect box{image.width(), image.height(), 0, 0};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

}  // namespace

TEST_F(DcTest, XorDrawingTwiceRestoresTheImage) {
  const QImage original = Noise(64, 48, 1);
  QImage image = original;
  const ColourRef colour = Rgb(0xC3, 0x5A, 0x0F);
  auto draw = [&](Dc& dc) {
    dc.SetDrawMode(DrawMode::Xor);
    dc.SetForeColour(colour);
    dc.SetFillColour(colour);
    dc.SetFillStyle(BrushStyle::Solid);
    dc.MoveTo(2, 3);
    dc.LineTo(60, 40);
    dc.SetDrawWidth(3);
    dc.Polyline({{5, 40}, {30, 10}, {55, 44}});
    dc.SetDrawWidth(1);
    dc.Rectangle({10, 10, 30, 20});
    dc.Ellipse({35, 5, 60, 25});
  };
  {
    Dc dc(&image);
    ASSERT_TRUE(dc.IsRaster());
    draw(dc);
    // A point on the first line is the background xor the colour.
    const uint32_t before = original.pixel(2, 3) & 0xFFFFFFu;
    EXPECT_EQ(image.pixel(2, 3) & 0xFFFFFFu, before ^ (ToQRgb(colour) & 0xFFFFFFu));
  }
  EXPECT_FALSE(SameImage(image, original));
  {
    Dc dc(&image);
    draw(dc);
  }
  EXPECT_TRUE(SameImage(image, original));
}

TEST_F(DcTest, DrawModesCombinePenAndBackground) {
  struct Case {
    DrawMode mode;
    uint32_t (*expect)(uint32_t pen, uint32_t dst);
  } cases[] = {
      {DrawMode::Copy, [](uint32_t p, uint32_t) { return p; }},
      {DrawMode::Xor, [](uint32_t p, uint32_t d) { return p ^ d; }},
      {DrawMode::Mask, [](uint32_t p, uint32_t d) { return p & d; }},
      {DrawMode::Merge, [](uint32_t p, uint32_t d) { return p | d; }},
      {DrawMode::Not, [](uint32_t, uint32_t d) { return ~d & 0xFFFFFFu; }},
      {DrawMode::Nop, [](uint32_t, uint32_t d) { return d; }},
  };
  const ColourRef pen = Rgb(0x81, 0x3C, 0xF0);
  for (const Case& c : cases) {
    const QImage original = Noise(20, 4, 7);
    QImage image = original;
    {
      Dc dc(&image);
      dc.SetDrawMode(c.mode);
      dc.SetForeColour(pen);
      dc.MoveTo(0, 1);
      dc.LineTo(20, 1);
    }
    for (int x = 0; x < 20; ++x) {
      const uint32_t dst = original.pixel(x, 1) & 0xFFFFFFu;
      EXPECT_EQ(image.pixel(x, 1) & 0xFFFFFFu, c.expect(ToQRgb(pen) & 0xFFFFFFu, dst))
          << "mode " << static_cast<int>(c.mode) << " x " << x;
      EXPECT_EQ(image.pixel(x, 0), original.pixel(x, 0));
    }
  }
}

TEST_F(DcTest, BitBltRasterOperationsPerPixel) {
  struct Case {
    RasterOp op;
    uint32_t (*expect)(uint32_t src, uint32_t dst);
  } cases[] = {
      {SRCCOPY, [](uint32_t s, uint32_t) { return s; }},
      {SRCAND, [](uint32_t s, uint32_t d) { return s & d; }},
      {SRCPAINT, [](uint32_t s, uint32_t d) { return s | d; }},
      {SRCINVERT, [](uint32_t s, uint32_t d) { return s ^ d; }},
      {NOTSRCCOPY, [](uint32_t s, uint32_t) { return ~s & 0xFFFFFFu; }},
  };
  const QImage source = Noise(16, 16, 3);
  for (const Case& c : cases) {
    const QImage original = Noise(40, 30, 5);
    QImage image = original;
    {
      Dc dc(&image);
      dc.BitBlt(10, 8, 12, 10, source, 2, 3, c.op);
    }
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const uint32_t dst = original.pixel(x, y) & 0xFFFFFFu;
        const bool inside = x >= 10 && x < 22 && y >= 8 && y < 18;
        const uint32_t want =
            inside ? c.expect(source.pixel(x - 8, y - 5) & 0xFFFFFFu, dst) : dst;
        ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, want)
            << "op " << std::hex << c.op << std::dec << " at " << x << "," << y;
      }
  }
}

TEST_F(DcTest, MaskedIconKeepsTheBackgroundAroundIt) {
  // The usual masked picture: AND a mask (black shape on white), then OR
  // the picture (colour shape on black). Dark pixels under the white part of
  // the mask survive SRCAND; the shape ends up in its own colours.
  QImage image = Noise(8, 8, 9);
  const QImage original = image;
  QImage mask = White(8, 8);
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::black);
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) {
      mask.setPixel(x, y, qRgb(0, 0, 0));
      picture.setPixel(x, y, qRgb(0, 200, 40));
    }
  {
    Dc dc(&image);
    dc.BitBlt(0, 0, 8, 8, mask, 0, 0, SRCAND);
    dc.BitBlt(0, 0, 8, 8, picture, 0, 0, SRCPAINT);
  }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool shape = x >= 2 && x < 6 && y >= 2 && y < 6;
      EXPECT_EQ(image.pixel(x, y) & 0xFFFFFFu,
                shape ? 0x00C828u : original.pixel(x, y) & 0xFFFFFFu);
    }
}

TEST_F(DcTest, BitBltClipsToTheSourceAndStretchScales) {
  QImage image = White(20, 20);
  QImage source(4, 4, QImage::Format_RGB32);
  source.fill(Qt::red);
  {
    Dc dc(&image);
    // Only the 4 x 4 that exist are copied, at their own place.
    dc.BitBlt(0, 0, 10, 10, source, -2, -2, SRCCOPY);
    dc.StretchBlt({10, 10, 18, 18}, source, {0, 0, 4, 4}, SRCCOPY);
  }
  EXPECT_EQ(InkBox(image.copy(0, 0, 10, 10)).left, 2);
  EXPECT_EQ(InkBox(image.copy(0, 0, 10, 10)).right, 6);
  const Rect stretched = InkBox(image.copy(10, 10, 10, 10));
  EXPECT_EQ(stretched.Width(), 8);
  EXPECT_EQ(stretched.Height(), 8);
}

TEST_F(DcTest, SixHatchesRender) {
  // Which lines a hatch draws: a pixel is inked when key(x, y) % 8 is the
  // hatch's own offset; the cross hatches ink two families.
  struct Case {
    Hatch hatch;
    int families;  // 1 or 2
    int (*key1)(int x, int y);
    int (*key2)(int x, int y);
  } cases[] = {
      {Hatch::Horizontal, 1, [](int, int y) { return y; }, nullptr},
      {Hatch::Vertical, 1, [](int x, int) { return x; }, nullptr},
      {Hatch::FDiagonal, 1, [](int x, int y) { return x - y + 64; }, nullptr},  // "\"
      {Hatch::BDiagonal, 1, [](int x, int y) { return x + y; }, nullptr},       // "/"
      {Hatch::Cross, 2, [](int, int y) { return y; }, [](int x, int) { return x; }},
      {Hatch::DiagCross, 2, [](int x, int y) { return x - y + 64; }, [](int x, int y) { return x + y; }},
  };
  for (const Case& c : cases) {
    QImage image = White(40, 40);
    {
      Dc dc(&image);
      dc.SetDrawStyle(PenStyle::Null);
      dc.SetFillColour(Rgb(0, 0, 0));
      dc.SetFillStyle(BrushStyle::Hatched, c.hatch);
      dc.SetBackMode(BackMode::Transparent);
      dc.Rectangle({0, 0, 40, 40});
    }
    // Each family has exactly one line class fully inked, and every inked
    // pixel lies on one of those lines.
    int (*keys[2])(int, int) = {c.key1, c.key2};
    int fullClass[2] = {-1, -1};
    for (int f = 0; f < c.families; ++f) {
      int inked[8] = {};
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if ((image.pixel(x, y) & 0xFFFFFFu) == 0) ++inked[keys[f](x, y) % 8];
      int full = 0;
      for (int k = 0; k < 8; ++k)
        if (inked[k] == 128) {  // 32 * 32 / 8 pixels per class
          ++full;
          fullClass[f] = k;
        }
      EXPECT_EQ(full, 1) << "hatch " << static_cast<int>(c.hatch) << " family " << f;
    }
    int stray = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        if ((image.pixel(x, y) & 0xFFFFFFu) != 0) continue;
        bool onLine = false;
        for (int f = 0; f < c.families; ++f) onLine = onLine || keys[f](x, y) % 8 == fullClass[f];
        stray += onLine ? 0 : 1;
      }
    EXPECT_EQ(stray, 0) << "hatch " << static_cast<int>(c.hatch);
  }
}

TEST_F(DcTest, OpaqueHatchFillsItsGapsWithTheBackColour) {
  QImage image = White(16, 16);
  {
    Dc dc(&image);
    dc.SetDrawStyle(PenStyle::Null);
    dc.SetFillColour(Rgb(0, 0, 0));
    dc.SetFillStyle(BrushStyle::Hatched, Hatch::Horizontal);
    dc.SetBackColour(Rgb(255, 0, 0));
    dc.SetBackMode(BackMode::Opaque);
    dc.Rectangle({0, 0, 17, 17});
  }
  for (int y = 0; y < 16; ++y) {
    const uint32_t p = image.pixel(3, y) & 0xFFFFFFu;
    EXPECT_TRUE(p == 0 || p == 0xFF0000u) << y;
  }
}

// A hatch drawn transparently under a raster operation changes the picture
// only along its lines: the gaps keep the picture as it was.
TEST_F(DcTest, TransparentHatchGapsKeepThePictureUnderEveryDrawMode) {
  const QRgb ground = qRgb(120, 160, 200);
  struct Row {
    DrawMode mode;
    QRgb line;  // what a line pixel becomes with a black fill colour
  } rows[] = {{DrawMode::Copy, qRgb(0, 0, 0)},
              {DrawMode::Mask, qRgb(0, 0, 0)},
              {DrawMode::Merge, ground},
              {DrawMode::Xor, ground},
              {DrawMode::NotXor, qRgb(255 - 120, 255 - 160, 255 - 200)}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.mode));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(ground);
    {
      Dc dc(&image);
      dc.SetDrawStyle(PenStyle::Null);
      dc.SetFillColour(Rgb(0, 0, 0));
      dc.SetFillStyle(BrushStyle::Hatched, Hatch::Horizontal);
      dc.SetBackMode(BackMode::Transparent);
      dc.SetDrawMode(r.mode);
      dc.Rectangle({0, 0, 17, 17});
    }
    int lines = 0, gaps = 0;
    for (int y = 0; y < 16; ++y) {
      const QRgb p = image.pixel(3, y) | 0xFF000000u;
      if (p == ground) {
        ++gaps;
      } else {
        EXPECT_EQ(p, r.line) << y;
        ++lines;
      }
    }
    EXPECT_GE(gaps, 8);
    if (r.line != ground) {
      EXPECT_GE(lines, 1);
    }
  }
}

TEST_F(DcTest, FiguresLeaveOutTheirRightAndBottomEdges) {
  QImage image = White(20, 20);
  {
    Dc dc(&image);
    dc.MoveTo(2, 2);
    dc.LineTo(10, 2);  // pixels 2..9
    dc.Rectangle({2, 5, 12, 15});
  }
  EXPECT_EQ(InkBox(image.copy(0, 0, 20, 4)).right, 10);
  const Rect box = InkBox(image.copy(0, 4, 20, 16));
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 12);
  EXPECT_EQ(box.Height(), 10);
}

TEST_F(DcTest, PixelsAndPaletteColours) {
  QImage image = White(8, 8);
  Dc dc(&image);
  dc.SelectPalette({Rgb(0, 0, 0), Rgb(10, 20, 30), Rgb(200, 100, 50)});
  dc.SetPixel(1, 1, PaletteIndex(2));
  dc.SetPixel(2, 1, Rgb(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(1, 1), Rgb(200, 100, 50));
  EXPECT_EQ(dc.GetPixel(2, 1), Rgb(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(8, 0), InvalidColour);
  EXPECT_EQ(dc.GetPixel(-1, 0), InvalidColour);

  // An indexed picture drawn through its colour table.
  QImage indexed = MakeIndexedImage(2, 1, {Rgb(0, 0, 255), Rgb(0, 255, 0)});
  indexed.setPixel(1, 0, 1);
  dc.BitBlt(4, 4, 2, 1, indexed, 0, 0, SRCCOPY);
  EXPECT_EQ(dc.GetPixel(4, 4), Rgb(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(5, 4), Rgb(0, 255, 0));
}

TEST_F(DcTest, SaveRestoreBringsBackStateAndClip) {
  QImage image = White(20, 20);
  Dc dc(&image);
  dc.SetForeColour(Rgb(255, 0, 0));
  const int level = dc.Save();
  EXPECT_EQ(level, 1);
  dc.SetForeColour(Rgb(0, 0, 255));
  EXPECT_EQ(dc.IntersectClip({0, 0, 5, 5}), Dc::SimpleRegion);
  dc.FillRect({0, 0, 20, 20}, Rgb(0, 0, 0));
  EXPECT_EQ(InkBox(image).right, 5);
  dc.Save();
  EXPECT_EQ(dc.IntersectClip({10, 10, 15, 15}), Dc::NullRegion);
  EXPECT_TRUE(dc.Restore(-1));
  EXPECT_TRUE(dc.Restore(level));
  EXPECT_EQ(dc.ForeColour(), Rgb(255, 0, 0));
  dc.FillRect({0, 0, 20, 20}, Rgb(0, 0, 0));
  EXPECT_EQ(InkBox(image).right, 20);
  EXPECT_FALSE(dc.Restore(level));  // nothing saved any more
  EXPECT_FALSE(dc.Restore(-1));
}

TEST_F(DcTest, TextMeasureMatchesWhatIsDrawn) {
  QImage image = White(300, 100);
  Dc dc(&image);
  FontChoice font;
  font.face = "Liberation Sans";
  font.height = -20;
  dc.SetFont(font);
  const Size one = dc.TextExtent("Harbour");
  const Size two = dc.TextExtent("HarbourHarbour");
  EXPECT_GT(one.cx, 0);
  EXPECT_GT(one.cy, 0);
  EXPECT_NEAR(two.cx, 2 * one.cx, 2);
  EXPECT_EQ(two.cy, one.cy);
  font.height = -40;
  dc.SetFont(font);
  EXPECT_GT(dc.TextExtent("Harbour").cx, one.cx * 3 / 2);
  font.height = -20;
  dc.SetFont(font);

  // The opaque background covers exactly the measured box, wherever the
  // alignment puts it.
  struct Case {
    int align;
    int left, top;  // where the box should start, from the point (100, 50)
  } cases[] = {
      {Ta::Left | Ta::Top, 100, 50},
      {Ta::Right | Ta::Top, 100 - one.cx, 50},
      {Ta::Center | Ta::Bottom, 100 - one.cx / 2, 50 - one.cy},
  };
  for (const Case& c : cases) {
    image.fill(Qt::white);
    dc.SetBackMode(BackMode::Opaque);
    dc.SetBackColour(Rgb(0, 0, 255));
    dc.SetTextAlign(c.align);
    dc.TextOut(100, 50, "Harbour");
    const Rect box = InkBox(image);
    EXPECT_EQ(box.left, c.left) << c.align;
    EXPECT_EQ(box.top, c.top) << c.align;
    EXPECT_EQ(box.Width(), one.cx) << c.align;
    EXPECT_EQ(box.Height(), one.cy) << c.align;
  }
  // In transparent mode only the text is inked, inside the same box.
  image.fill(Qt::white);
  dc.SetBackMode(BackMode::Transparent);
  dc.SetTextAlign(Ta::Left | Ta::Top);
  dc.TextOut(100, 50, "Harbour");
  const Rect ink = InkBox(image);
  EXPECT_GE(ink.left, 99);
  EXPECT_LE(ink.right, 100 + one.cx + 1);
  EXPECT_GE(ink.top, 50);
  EXPECT_LE(ink.bottom, 50 + one.cy);
  EXPECT_GT(ink.Width(), one.cx / 2);

  // DrawText measures multi-line text line by line.
  Rect calc{0, 0, 0, 0};
  const int height = dc.DrawText("Harbour\r\nHarbourHarbour", calc, Dt::CalcRect);
  EXPECT_NEAR(calc.Width(), two.cx, 2);
  EXPECT_GE(height, 2 * one.cy - 2);
}

// Texts are measured and shaped once per font and kept between Dcs: each
// label, drawn by a fresh Dc after the font changed (and the same texts in
// another font, and the first font again), inks exactly what Qt's own
// painter draws with that font, and measures as Qt measures it; also on a
// painter that an earlier figure left with an opaque background.
TEST_F(DcTest, KeptTextsFollowTheFont) {
  struct Case {
    const char* face;
    int pixels, weight;
    bool italic;
    const char* text;  // Windows-1252
  };
  const Case cases[] = {
      {"Liberation Sans", 20, 400, false, "Harbour \xC5lesund"},
      {"Liberation Sans", 13, 700, false, "Harbour \xC5lesund"},
      {"Liberation Serif", 16, 400, true, "Harbour \xC5lesund"},
      {"Liberation Serif", 16, 400, true, "244000123"},
      {"Liberation Sans", 20, 400, false, "244000123"},
      {"Liberation Sans", 20, 400, false, "Harbour \xC5lesund"},
  };
  for (const bool opaquePainter : {false, true}) {
    for (const Case& c : cases) {
      const QString text = QString::fromLatin1(c.text);
      QImage got = White(300, 60), want = White(300, 60);
      QPainter painter(&want);
      {
        Dc dc(&got);
        FontChoice font;
        font.face = c.face;
        font.height = -c.pixels;
        font.weight = c.weight;
        font.italic = c.italic;
        dc.SetFont(font);
        if (opaquePainter) {
          // A hatched figure in opaque mode leaves the painter's background opaque.
          dc.SetBackColour(Rgb(200, 255, 200));
          dc.SetFillStyle(BrushStyle::Hatched, Hatch::Cross);
          dc.Rectangle({250, 0, 260, 10});
          painter.setBackgroundMode(Qt::OpaqueMode);
          painter.setBackground(QColor(200, 255, 200));
          painter.setBrush(QBrush(Qt::black, Qt::CrossPattern));
          painter.drawRect(250, 0, 9, 9);
        }
        dc.SetBackMode(BackMode::Transparent);
        dc.SetTextColour(Rgb(0, 0, 160));
        dc.SetTextAlign(Ta::Left | Ta::Top);
        const QFont reference = [&] {
          QFont f(QString::fromLatin1(c.face));
          f.setPixelSize(c.pixels);
          f.setWeight(static_cast<QFont::Weight>(c.weight));
          f.setItalic(c.italic);
          return f;
        }();
        const QFontMetrics metrics(reference, &want);
        const Size size = dc.TextExtent(c.text);
        EXPECT_EQ(size.cx, metrics.horizontalAdvance(text)) << c.face << c.pixels << c.text;
        EXPECT_EQ(size.cy, metrics.height());
        EXPECT_EQ(dc.TextAscent(), metrics.ascent());
        dc.TextOut(10, 12, c.text);
        painter.setFont(reference);
        painter.setPen(QColor(0, 0, 160));
        painter.drawText(10, 12 + metrics.ascent(), text);
      }
      painter.end();
      // The text's part (the figure is drawn to set the painter up).
      EXPECT_TRUE(SameImage(got.copy(0, 0, 240, 60), want.copy(0, 0, 240, 60)))
          << c.face << " " << c.pixels << " " << c.text << " " << opaquePainter;
      EXPECT_GT(InkBox(got).Width(), 0);
    }
  }
}

// Names kept as images look as the names drawn glyph by glyph (within one
// level of each channel), over a coloured picture, in two colours, the second
// time as the first; without transparency they are drawn as ever.
TEST_F(DcTest, KeptTextImagesLookAsTheText) {
  auto draw = [](bool keep, BackMode mode) {
    QImage image(260, 80, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    Dc dc(&image);
    FontChoice font;
    font.height = -13;
    dc.SetFont(font);
    dc.SetBackMode(mode);
    dc.SetBackColour(Rgb(255, 255, 255));
    dc.SetKeepTextImages(keep);
    dc.SetTextAlign(Ta::Center | Ta::Top);
    for (int round = 0; round < 2; ++round) {
      dc.SetTextColour(round == 0 ? Rgb(0, 0, 0) : Rgb(0, 0, 255));
      dc.TextOut(70, 10 + round * 30, "MV ANNA-LENA gjy");
      dc.TextOut(190, 10 + round * 30, "244000123");
    }
    return image;
  };
  const QImage kept = draw(true, BackMode::Transparent);
  const QImage glyphs = draw(false, BackMode::Transparent);
  int worst = 0;
  for (int y = 0; y < kept.height(); ++y)
    for (int x = 0; x < kept.width(); ++x) {
      const QRgb a = kept.pixel(x, y), b = glyphs.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 1);
  QImage plain(kept.size(), QImage::Format_RGB32);
  plain.fill(QColor(40, 120, 200));
  EXPECT_FALSE(SameImage(kept, plain));
  EXPECT_TRUE(SameImage(draw(true, BackMode::Opaque), draw(false, BackMode::Opaque)));
}

TEST_F(DcTest, WrapsAPainterWithoutChangingIt) {
  QPixmap pixmap(10, 10);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setPen(QColor(Qt::green));
  {
    Dc dc(&pixmap, &painter);
    ASSERT_TRUE(dc.IsValid());
    dc.SetDrawMode(DrawMode::Xor);
    dc.SetForeColour(Rgb(255, 0, 0));
    dc.Save();
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
  }
  EXPECT_TRUE(painter.isActive());
  EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
  painter.end();

  QImage indexed = MakeIndexedImage(4, 4, {Rgb(0, 0, 0)});
  Dc cannot(&indexed);
  EXPECT_FALSE(cannot.IsValid());
  cannot.LineTo(3, 3);  // harmless
  EXPECT_EQ(cannot.GetPixel(0, 0), InvalidColour);
}

namespace {

// Raw pixels, alpha bytes included.
bool SameBits(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (!std::equal(a.constScanLine(y), a.constScanLine(y) + a.width() * 4, b.constScanLine(y))) return false;
  return true;
}

}  // namespace

// What the device context writes into the image itself gives the very
// pixels Qt's painter gives: transfers, the masked picture's single pass and
// fills, on both 32-bit formats, partly outside the image, inside a clip,
// drawn a second time over the first.
TEST_F(DcTest, DirectPixelWritesMatchThePainter) {
  const QImage strip = Noise(32, 48, 11);  // two pictures in the top row, their masks in the last
  const auto painted = [](QPainter& p, int x, int y, const QImage& part, QPainter::CompositionMode mode) {
    p.setCompositionMode(mode);
    p.drawImage(x, y, part);
  };
  struct Case {
    const char* what;
    std::function<void(Dc&, int x, int y)> ours;
    std::function<void(QPainter&, int x, int y)> painter;
  } cases[] = {
      {"SRCAND", [&](Dc& dc, int x, int y) { dc.BitBlt(x, y, 12, 10, strip, 3, 2, SRCAND); },
       [&](QPainter& p, int x, int y) {
         painted(p, x, y, strip.copy(3, 2, 12, 10), QPainter::RasterOp_SourceAndDestination);
       }},
      {"SRCPAINT", [&](Dc& dc, int x, int y) { dc.BitBlt(x, y, 12, 10, strip, 3, 2, SRCPAINT); },
       [&](QPainter& p, int x, int y) {
         painted(p, x, y, strip.copy(3, 2, 12, 10), QPainter::RasterOp_SourceOrDestination);
       }},
      {"SRCINVERT", [&](Dc& dc, int x, int y) { dc.BitBlt(x, y, 12, 10, strip, 3, 2, SRCINVERT); },
       [&](QPainter& p, int x, int y) {
         painted(p, x, y, strip.copy(3, 2, 12, 10), QPainter::RasterOp_SourceXorDestination);
       }},
      {"NOTSRCCOPY", [&](Dc& dc, int x, int y) { dc.BitBlt(x, y, 12, 10, strip, 3, 2, NOTSRCCOPY); },
       [&](QPainter& p, int x, int y) { painted(p, x, y, strip.copy(3, 2, 12, 10), QPainter::RasterOp_NotSource); }},
      {"masked pictures",
       [&](Dc& dc, int x, int y) {
         dc.MaskedBlt(x, y, 16, 16, strip, 0, 0, 0, 32);
         dc.MaskedBlt(x + 5, y + 3, 16, 16, strip, 16, 0, 16, 32);
       },
       [&](QPainter& p, int x, int y) {
         for (int cell = 0; cell < 2; ++cell) {
           const int cx = x + 5 * cell, cy = y + 3 * cell;
           painted(p, cx, cy, strip.copy(16 * cell, 0, 16, 16), QPainter::RasterOp_SourceXorDestination);
           painted(p, cx, cy, strip.copy(16 * cell, 32, 16, 16), QPainter::RasterOp_SourceAndDestination);
           painted(p, cx, cy, strip.copy(16 * cell, 0, 16, 16), QPainter::RasterOp_SourceXorDestination);
         }
       }},
      {"fill", [](Dc& dc, int x, int y) { dc.FillRect({x, y, x + 9, y + 7}, Rgb(200, 30, 90)); },
       [](QPainter& p, int x, int y) { p.fillRect(QRect(x, y, 9, 7), QColor(200, 30, 90)); }},
  };
  for (const Case& c : cases)
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
      for (bool clipped : {false, true}) {
        const QImage background = Noise(40, 30, 5).convertToFormat(format);
        QImage ours = background, theirs = background;
        {
          Dc dc(&ours);
          if (clipped) dc.IntersectClip({6, 4, 30, 20});
          for (const auto& [x, y] : {std::pair{10, 8}, std::pair{13, 10}, std::pair{-4, 22}, std::pair{33, -3}})
            c.ours(dc, x, y);
        }
        {
          QPainter p(&theirs);
          if (clipped) p.setClipRect(QRect(6, 4, 24, 16));
          for (const auto& [x, y] : {std::pair{10, 8}, std::pair{13, 10}, std::pair{-4, 22}, std::pair{33, -3}})
            c.painter(p, x, y);
        }
        EXPECT_TRUE(SameBits(ours, theirs)) << c.what << " format " << format << (clipped ? " clipped" : "");
        EXPECT_FALSE(SameBits(ours, background)) << c.what;
      }
}

namespace {

struct Line {
  int x1, y1, x2, y2;
};

// Lines over a kW x kH picture: every direction out of two centres, ends
// on, next to and far beyond the edges both ways round, lines along and
// past the edges, and one of no length.
std::vector<Line> LineCases(int kW, int kH) {
  std::vector<Line> lines;
  for (const auto& [cx, cy] : {std::pair{26, 20}, std::pair{3, 37}})
    for (int dx = -19; dx <= 19; ++dx)
      for (int dy = -19; dy <= 19; ++dy)
        if (std::abs(dx) == 19 || std::abs(dy) == 19 || (dx * dx + dy * dy < 30)) lines.push_back({cx, cy, cx + dx, cy + dy});
  const int edges[] = {-100000, -3000, -61, -2, -1, 0, 1, 17, kW - 2, kW - 1, kW, kW + 1, kW + 2, 90, 2900, 100000};
  std::mt19937 random(77);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(edges)) - 1), inside(0, kW - 1);
  for (int i = 0; i < 3000; ++i) {
    const int a = pick(random) % 3 == 0 ? inside(random) : edges[pick(random)];
    const int b = edges[pick(random)], c = inside(random) * kH / kW, d = edges[pick(random)];
    lines.push_back(i % 2 ? Line{a, c, b, d} : Line{c, a, d, b});
  }
  for (int x = -2; x <= kW + 1; ++x) lines.push_back({x, -1, x, kH});
  lines.push_back({7, 9, 7, 9});
  return lines;
}

}  // namespace

// One-pixel solid lines written into the image give the painter's own
// pixels: every slope in both directions from whole-pixel ends, ends on the
// image's edges, just outside them and far outside (cut on the way in), a
// line of no length, each over a picture already drawn on, on both 32-bit
// formats, with and without a clip rectangle, and in the black and white
// modes. Ends that leave the pen outside the image altogether draw nothing.
TEST_F(DcTest, OnePixelLinesMatchThePainter) {
  constexpr int kW = 53, kH = 41;
  const std::vector<Line> lines = LineCases(kW, kH);

  struct Mode {
    DrawMode mode;
    QColor painted;  // what the painter draws in that mode
  };
  const std::vector<std::pair<ColourRef, QColor>> colours = {{Rgb(200, 30, 90), QColor(200, 30, 90)},
                                                             {Rgb(0, 0, 0), QColor(0, 0, 0)},
                                                             {Rgb(255, 255, 255), QColor(255, 255, 255)}};
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
    for (bool clipped : {false, true})
      for (DrawMode mode : {DrawMode::Copy, DrawMode::Black, DrawMode::White}) {
        const QImage background = Noise(kW, kH, 9).convertToFormat(format);
        QImage ours = background, theirs = background;
        {
          Dc dc(&ours);
          if (clipped) dc.IntersectClip({5, 4, 40, 30});
          dc.SetDrawMode(mode);
          std::size_t n = 0;
          for (const Line& l : lines) {
            dc.SetForeColour(colours[n++ % colours.size()].first);
            dc.MoveTo(l.x1, l.y1);
            dc.LineTo(l.x2, l.y2);
          }
        }
        {
          QPainter p(&theirs);
          if (clipped) p.setClipRect(QRect(5, 4, 35, 26));
          std::size_t n = 0;
          for (const Line& l : lines) {
            QColor c = colours[n++ % colours.size()].second;
            if (mode == DrawMode::Black) c = Qt::black;
            if (mode == DrawMode::White) c = Qt::white;
            QPen pen(c);
            pen.setWidth(1);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(l.x1, l.y1, l.x2, l.y2);
          }
        }
        EXPECT_TRUE(SameBits(ours, theirs)) << "format " << format << (clipped ? " clipped" : "") << " mode "
                                            << static_cast<int>(mode);
        EXPECT_FALSE(SameBits(ours, background));
      }

  // Line by line, so a fault names its line.
  const QImage background = Noise(kW, kH, 3).convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  for (const Line& l : lines) {
    QImage ours = background, theirs = background;
    {
      Dc dc(&ours);
      dc.SetForeColour(Rgb(10, 250, 10));
      dc.MoveTo(l.x1, l.y1);
      dc.LineTo(l.x2, l.y2);
    }
    {
      QPainter p(&theirs);
      QPen pen(QColor(10, 250, 10));
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    if (!SameBits(ours, theirs) && ++differing <= 10)
      ADD_FAILURE() << "line " << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
  }
  EXPECT_EQ(differing, 0);
}

// A held painter state still follows every clip change made through the
// Dc (narrowed, saved and restored, cleared) and, once let go, a clip set
// on the painter itself; the pixels written straight are the painter's own.
TEST_F(DcTest, HeldPainterStateFollowsTheClip) {
  const QImage strip = Noise(16, 32, 4);  // a picture over its mask
  const QImage background = Noise(40, 30, 6);
  QImage ours = background, theirs = background;
  // Each stage draws a little further right, so that none covers another's pixels.
  const auto draw = [&](Dc& dc, int k) {
    dc.MoveTo(k, 2);
    dc.LineTo(39, 27 - k);
    dc.MaskedBlt(3 + 4 * k, 9, 16, 16, strip, 0, 0, 0, 16);
    dc.FillRect({2 + 4 * k, 20, 5 + 4 * k, 23}, Rgb(20, 200, 40));
  };
  const auto paint = [&](QPainter& p, int k) {
    p.setPen(QPen(QColor(200, 30, 90), 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(k, 2, 39, 27 - k);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(3 + 4 * k, 9, strip.copy(0, 0, 16, 16));
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(3 + 4 * k, 9, strip.copy(0, 16, 16, 16));
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(3 + 4 * k, 9, strip.copy(0, 0, 16, 16));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(2 + 4 * k, 20, 3, 3), QColor(20, 200, 40));
  };
  {
    Dc dc(&ours);
    dc.SetForeColour(Rgb(200, 30, 90));
    dc.HoldPainterState(true);
    const int level = dc.Save();
    dc.IntersectClip({10, 5, 30, 25});
    draw(dc, 0);
    dc.IntersectClip({14, 0, 40, 30});
    draw(dc, 1);
    dc.Restore(level);
    draw(dc, 2);
    dc.IntersectClip({0, 0, 18, 30});
    draw(dc, 3);
    dc.ClearClip();
    draw(dc, 4);
    dc.HoldPainterState(false);
    dc.Painter()->setClipRect(QRect(20, 0, 9, 30));
    dc.HoldPainterState(true);
    draw(dc, 5);
  }
  {
    QPainter p(&theirs);
    p.save();
    p.setClipRect(QRect(10, 5, 20, 20));
    paint(p, 0);
    p.setClipRect(QRect(14, 0, 26, 30), Qt::IntersectClip);
    paint(p, 1);
    p.restore();
    paint(p, 2);
    p.setClipRect(QRect(0, 0, 18, 30));
    paint(p, 3);
    p.setClipping(false);
    paint(p, 4);
    p.setClipRect(QRect(20, 0, 9, 30));
    paint(p, 5);
  }
  EXPECT_TRUE(SameBits(ours, theirs));
}

// The whole image may be written straight only where the painter would put
// every pixel as it is: its own untransformed raster 32-bit image,
// unclipped. (A copy taken while it is painted on is a deep one, so the
// image is never shared then.)
TEST_F(DcTest, WholeImageWritableOnlyForThePaintersOwnPlainImage) {
  struct Case {
    const char* what;
    std::function<void(QPainter&)> set;
    QImage::Format format;
    bool writable;
  } cases[] = {
      {"plain", [](QPainter&) {}, QImage::Format_RGB32, true},
      {"premultiplied", [](QPainter&) {}, QImage::Format_ARGB32_Premultiplied, true},
      {"clip of the whole image", [](QPainter& p) { p.setClipRect(QRect(0, 0, 40, 30)); },
       QImage::Format_RGB32, true},
      {"clipped", [](QPainter& p) { p.setClipRect(QRect(0, 0, 39, 30)); }, QImage::Format_RGB32, false},
      {"moved", [](QPainter& p) { p.translate(1, 0); }, QImage::Format_RGB32, false},
      {"16 bits", [](QPainter&) {}, QImage::Format_RGB16, false},
  };
  for (const Case& c : cases) {
    QImage image(40, 30, c.format);
    image.fill(Qt::white);
    QPainter painter(&image);
    c.set(painter);
    Dc dc(&image, &painter);
    EXPECT_EQ(dc.WholeImageWritable(), c.writable) << c.what;
    dc.HoldPainterState(true);
    EXPECT_EQ(dc.WholeImageWritable(), c.writable) << c.what << " held";
  }
  QPixmap pixmap(10, 10);
  EXPECT_FALSE(Dc(&pixmap).WholeImageWritable());
}

// A rectangle may show when it meets the device (right and bottom outside
// it), and always under a transform, which may bring it anywhere.
TEST_F(DcTest, MayShowOnlyWhatMeetsTheDeviceUnlessTransformed) {
  const struct {
    Rect rect;
    bool moved, shows;
  } cases[] = {
      {{0, 0, 1, 1}, false, true},       {{-10, -10, 1, 1}, false, true},   {{39, 29, 60, 60}, false, true},
      {{-10, 5, 0, 8}, false, false},    {{40, 5, 50, 8}, false, false},    {{5, -9, 8, 0}, false, false},
      {{5, 30, 8, 40}, false, false},    {{-50, -50, 100, 100}, false, true}, {{40, 5, 50, 8}, true, true},
  };
  for (const auto& c : cases) {
    QImage image = White(40, 30);
    QPainter painter(&image);
    if (c.moved) painter.translate(-20, 0);
    Dc dc(&image, &painter);
    EXPECT_EQ(dc.MayShow(c.rect), c.shows) << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                           << c.rect.bottom << (c.moved ? " moved" : "");
  }
}

// A masked picture taken from the very image it is drawn on reads the
// picture as it was before the drawing, as the three transfers do.
TEST_F(DcTest, MaskedPictureFromItsOwnImage) {
  QImage ours = Noise(40, 40, 8);
  QImage theirs = ours;
  {
    Dc dc(&ours);
    dc.MaskedBlt(4, 6, 16, 16, ours, 0, 0, 20, 20);
  }
  {
    const QImage picture = theirs.copy(0, 0, 16, 16), mask = theirs.copy(20, 20, 16, 16);
    QPainter p(&theirs);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(4, 6, picture);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(4, 6, mask);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(4, 6, picture);
  }
  EXPECT_TRUE(SameBits(ours, theirs));
}

// Lines handed over in one batch with their end pixels (and lone pixels)
// give what the calls one by one give, and on the straight path what the
// painter draws: on both 32-bit formats, with and without a clip, in the
// copy mode and in modes and widths that leave the drawing to the painter,
// with plain and palette colours; the pen colour and position are left as
// the last line leaves them.
TEST_F(DcTest, LineStepsDrawAsTheCallsOneByOne) {
  constexpr int kW = 53, kH = 41;
  const Palette palette = {Rgb(1, 2, 3), Rgb(40, 220, 130)};
  const ColourRef colours[] = {Rgb(200, 30, 90), Rgb(0, 0, 0), PaletteIndex(1), Rgb(255, 255, 255)};
  std::vector<Dc::LineStep> steps;
  std::size_t n = 0;
  for (const Line& l : LineCases(kW, kH)) {
    steps.push_back({l.x1, l.y1, l.x2, l.y2, colours[n % std::size(colours)], n % 7 != 3});
    ++n;
  }
  steps.push_back({0, 0, 30, 20, Rgb(9, 9, 9), false});  // a lone pixel last: the pen stays the line's
  struct Setup {
    DrawMode mode;
    int width;
  };
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
    for (bool clipped : {false, true})
      for (const Setup setup : {Setup{DrawMode::Copy, 1}, Setup{DrawMode::Copy, 0}, Setup{DrawMode::Xor, 1},
                                Setup{DrawMode::Black, 1}, Setup{DrawMode::Copy, 2}}) {
        SCOPED_TRACE(testing::Message() << "format " << format << (clipped ? " clipped" : "") << " mode "
                                        << static_cast<int>(setup.mode) << " width " << setup.width);
        const QImage background = Noise(kW, kH, 21).convertToFormat(format);
        QImage batch = background, single = background, theirs = background;
        const auto prepare = [&](Dc& dc) {
          dc.SelectPalette(palette);
          if (clipped) dc.IntersectClip({5, 4, 40, 30});
          dc.SetDrawMode(setup.mode);
          dc.SetDrawWidth(setup.width);
        };
        ColourRef batchPen = 0;
        Point batchAt{};
        {
          Dc dc(&batch);
          prepare(dc);
          dc.LineSteps(steps);
          batchPen = dc.ForeColour();
          batchAt = dc.CurrentPosition();
        }
        {
          Dc dc(&single);
          prepare(dc);
          for (const Dc::LineStep& s : steps) {
            if (s.line) {
              dc.SetForeColour(s.colour);
              dc.MoveTo(s.x1, s.y1);
              dc.LineTo(s.x2, s.y2);
            }
            dc.SetPixel(s.x2, s.y2, s.colour);
          }
          EXPECT_EQ(batchPen, dc.ForeColour());
          EXPECT_EQ(batchAt.x, dc.CurrentPosition().x);
          EXPECT_EQ(batchAt.y, dc.CurrentPosition().y);
        }
        EXPECT_TRUE(SameBits(batch, single));
        EXPECT_FALSE(SameBits(batch, background));
        if (setup.mode != DrawMode::Copy || setup.width > 1) continue;
        {
          QPainter p(&theirs);
          if (clipped) p.setClipRect(QRect(5, 4, 35, 26));
          const auto qcolour = [&](ColourRef c) {
            const ColourRef rgb = (c & 0xFF000000u) == 0x01000000u ? palette[c & 0xFFFF] : c;
            return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
          };
          for (const Dc::LineStep& s : steps) {
            if (s.line) {
              QPen pen(qcolour(s.colour));
              pen.setWidth(1);
              pen.setCapStyle(Qt::FlatCap);
              p.setPen(pen);
              p.drawLine(s.x1, s.y1, s.x2, s.y2);
            }
            p.fillRect(QRect(s.x2, s.y2, 1, 1), qcolour(s.colour));
          }
        }
        EXPECT_TRUE(SameBits(batch, theirs));
      }
}

namespace {

// Texts read from a drawing come in UTF-8: drawn with that encoding they are
// the same glyphs as the Windows-1252 bytes of the same words (upright, from
// the kept glyphs, and turned, through the painter), not the glyphs of
// their UTF-8 bytes read as Windows-1252; measured as the font measures
// the words, Cyrillic too; and SaveDc keeps the encoding.
TEST(DcTextEncoding, Utf8TextsDrawTheirOwnGlyphs) {
  const std::string utf8 = "50\u00B0 \u00B1 \u00D8 \u00DC\u00DF";
  const std::string cp1252 = "50\xB0 \xB1 \xD8 \xDC\xDF";
  for (const int escapement : {0, 300}) {
    SCOPED_TRACE(escapement);
    const auto draw = [&](const std::string& text, Dc::TextEncoding encoding) {
      QImage image(200, 80, QImage::Format_RGB32);
      image.fill(Qt::white);
      Dc dc(&image);
      FontChoice font;
      font.height = -16;
      font.escapement = escapement;
      dc.SetFont(font);
      dc.SetBackMode(BackMode::Transparent);
      dc.SetTextColour(Rgb(0, 0, 0));
      dc.SetTextAlign(Ta::Left | Ta::Top);
      dc.SetTextEncoding(encoding);
      dc.TextOut(10, 40, text);
      return image;
    };
    const QImage wanted = draw(cp1252, Dc::TextEncoding::Cp1252);
    EXPECT_TRUE(draw(utf8, Dc::TextEncoding::Utf8) == wanted);
    EXPECT_FALSE(draw(utf8, Dc::TextEncoding::Cp1252) == wanted);
  }
  QImage image(10, 10, QImage::Format_RGB32);
  Dc dc(&image);
  FontChoice font;
  font.height = -16;
  dc.SetFont(font);
  const int cp1252Width = dc.TextExtent(cp1252).cx;
  dc.Save();
  dc.SetTextEncoding(Dc::TextEncoding::Utf8);
  EXPECT_EQ(dc.TextExtent(utf8).cx, cp1252Width);
  const std::string cyrillic = "\u041F\u0440\u0438\u0432\u0435\u0442";
  QFont reference(QStringLiteral("Arial"));
  reference.setPixelSize(16);
  EXPECT_EQ(dc.TextExtent(cyrillic).cx, QFontMetrics(reference, &image).horizontalAdvance(QString::fromUtf8(cyrillic.c_str())));
  dc.Restore(-1);
  EXPECT_EQ(dc.GetTextEncoding(), Dc::TextEncoding::Cp1252);
}

}  // namespace
