// The drawing helpers drawn into images and read back by pixel: symbols,
// labels (by position only), target shapes, outlines, masked bitmaps, text
// boxes and the colour table; and a contact sheet of all of them in the day
// and night palettes for the eye.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>

#include "common/settings.h"
#include "platform/dc.h"
#include "plenara/render.h"
#include "testenv/test_env.h"

namespace {

using Platform::ColourRef;
using Platform::Dc;
using Platform::Point;
using Platform::Rect;

constexpr ColourRef kRed = 0x0000FF;
constexpr ColourRef kBlue = 0xFF0000;

class RenderTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    m_image = QImage(200, 200, QImage::Format_RGB32);
    m_image.fill(Qt::black);
    m_dc = std::make_unique<Dc>(&m_image);
  }
  void TearDown() override {
    m_dc.reset();
    TestEnv::TearDown();
  }
  ColourRef At(int x, int y) const { return m_dc->GetPixel(x, y); }
  // The box around every pixel that is not black, optionally leaving out a
  // row and a column (a symbol's cross).
  Rect Ink(int skipX = INT_MIN, int skipY = INT_MIN) const {
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < m_image.height(); ++y)
      for (int x = 0; x < m_image.width(); ++x) {
        if (x == skipX || y == skipY || At(x, y) == 0) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    return box;
  }
  void Clear() { m_image.fill(Qt::black); }

  QImage m_image;
  std::unique_ptr<Dc> m_dc;
};

TEST_F(RenderTest, SymbolCentresSizesAndInnerShapes) {
  EXPECT_EQ(DrawSymbol(m_dc.get(), 0, 100, 100, kRed, 1), 1);
  EXPECT_EQ(Ink().right, INT_MIN) << "symbol 0 draws nothing";

  for (int symbol = 1; symbol <= 18; ++symbol) {
    for (ColourRef colour : {kRed, ColourRef{0xFFFFFF}}) {
      Clear();
      EXPECT_EQ(DrawSymbol(m_dc.get(), symbol, 100, 100, colour, 1), 1);
      EXPECT_EQ(At(100, 100), symbol == 1 ? colour : 0xFFFFFF - colour) << "symbol " << symbol;
    }
  }
  // Size index 1: s = 8, so the square symbol is 17 pixels across.
  Clear();
  DrawSymbol(m_dc.get(), 5, 100, 100, kRed, 1);
  const Rect square = Ink();
  EXPECT_EQ(square.Width(), 17);
  EXPECT_EQ(square.Height(), 17);
  EXPECT_EQ(square.left, 92);
  // Symbols 17 and 18: a 17-pixel cross holding a 9-pixel square or circle.
  for (int symbol : {17, 18}) {
    Clear();
    DrawSymbol(m_dc.get(), symbol, 100, 100, kRed, 1);
    EXPECT_EQ(Ink().Width(), 17) << symbol;
    const Rect inner = Ink(100, 100);
    EXPECT_EQ(inner.left, 96) << symbol;
    EXPECT_EQ(inner.Width(), 9) << symbol;
    EXPECT_EQ(inner.Height(), 9) << symbol;
  }
}

TEST_F(RenderTest, LabelsKeepClearOfTheSymbol) {
  // Two lines right of a size-3 symbol (s = 16): 18 pixels right of the
  // centre, the first line ending on the centre line, the second below it.
  DrawSymbolLabel(m_dc.get(), 60, 100, "Wreck\nbuoy", 0xFFFFFF, 1, 2, 400, 3, 0);
  const Rect ink = Ink();
  EXPECT_GE(ink.left, 78);
  EXPECT_LE(ink.left, 81);
  int above = 0, below = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (At(x, y) != 0) (y < 100 ? above : below)++;
  EXPECT_GT(above, 0);
  EXPECT_GT(below, 0);
  const int T = [&] {
    m_dc->SetFont({"Verdana", -PointsToLogicalHeight(m_dc.get(), -12), 400});
    return m_dc->TextExtent("Ag").cy;
  }();
  EXPECT_GE(ink.top, 100 - T);
  // Position 4 (below) starts under the symbol; position 0 draws nothing.
  Clear();
  DrawLabelBelow(m_dc.get(), 100, 50, "A", 0xFFFFFF, 2, 400, 3, 0);
  EXPECT_GE(Ink().top, 50 + 16 + 2);
  Clear();
  DrawSymbolLabel(m_dc.get(), 100, 50, "A", 0xFFFFFF, 0, 2, 400, 3, 0);
  EXPECT_EQ(Ink().right, INT_MIN);
}

TEST_F(RenderTest, TargetShapesTurnWithTheHeading) {
  Point triangle[3] = {{0, 10}, {5, -10}, {-5, -10}};
  RotateShapePoints(100, 100, triangle, 3, 0);
  EXPECT_EQ(triangle[0].x, 100);
  EXPECT_EQ(triangle[0].y, 90);
  EXPECT_EQ(triangle[1].x, 105);
  EXPECT_EQ(triangle[1].y, 110);
  Point turned[3] = {{0, 10}, {5, -10}, {-5, -10}};
  RotateShapePoints(100, 100, turned, 3, M_PI / 2);
  EXPECT_EQ(turned[0].x, 110);
  EXPECT_EQ(turned[0].y, 100);
  EXPECT_EQ(turned[1].x, 90);
  EXPECT_EQ(turned[1].y, 105);

  // Shape 3 at size 0 drawn filled: the tip reaches 10 pixels ahead.
  EXPECT_EQ(DrawTargetShape(m_dc.get(), 3, 100, 100, 0, 0, 1, kRed, -1, 0), 1);
  EXPECT_EQ(Ink().top, 90);
  EXPECT_GE(Ink().left, 95);
  EXPECT_LE(Ink().right, 106);
  EXPECT_EQ(At(100, 100), 0xFFFFFF - kRed);
  Clear();
  DrawTargetShape(m_dc.get(), 3, 100, 100, M_PI / 2, 0, 1, kRed, -1, 0);
  EXPECT_GE(Ink().right, 110) << "at pi/2 it points right";
  EXPECT_LE(Ink().right, 111);
  EXPECT_EQ(Ink().left, 90);
  EXPECT_GE(Ink().top, 95);
}

TEST_F(RenderTest, TwoVertexOutlinePiecesAreLinesEvenWithASolidBrush) {
  // One filled square piece, then a piece of two vertices.
  const tagOutlineVertex outline[] = {{0, 0, -2, -2}, {1, 0, 2, -2}, {1, 0, 2, 2}, {1, 0, -2, 2},
                                      {0, 0, -8, 6},  {1, 0, 8, 6}};
  EXPECT_EQ(DrawOutlineShape(m_dc.get(), outline, 6, 0, 1, kRed, -1, 0, 100, 100, 5), 1);
  EXPECT_EQ(At(100, 100), kRed) << "the square is filled";
  for (int x = 61; x < 139; x += 7) EXPECT_EQ(At(x, 70), kRed) << x;
  EXPECT_EQ(At(100, 80), 0) << "nothing between the line and the square";
}

TEST_F(RenderTest, MaskedBitmapAtEveryScaleCode) {
  // Two cells of 8 x 8: the image row holds a red 4 x 4 square on black, the
  // mask row black under the square and white around it.
  QImage strip(8, 16, QImage::Format_RGB32);
  strip.fill(Qt::black);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
      if (inside) strip.setPixel(x, y, qRgb(255, 0, 0));
      strip.setPixel(x, 8 + y, inside ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  struct Case {
    int code, width, left;  // hot spot (4, 4), placed at (100, 100)
  } cases[] = {{0, 4, 98}, {1, 6, 97}, {2, 8, 96}, {3, 10, 95}, {4, 12, 94}};
  for (const Case& c : cases) {
    m_image.fill(QColor(0, 0, 255));
    DrawBitmapSymbol(m_dc.get(), 100, 100, 0, strip, c.code, 8, 8, 4, 4, 0, 1);
    EXPECT_EQ(At(100, 100), kRed) << "the picture shows, code " << c.code;
    EXPECT_EQ(At(c.left, c.left), kBlue) << "mask white keeps the background, code " << c.code;
    EXPECT_EQ(At(c.left + c.width, 100), kBlue) << c.code;
    int red = 0;
    for (int x = 80; x < 120; ++x) red += At(x, 100) == kRed;
    EXPECT_EQ(red, c.width / 2) << c.code;
  }
}

TEST_F(RenderTest, TextBoxPlacementByCode) {
  m_dc->SetFont({"Verdana", -12, 400});
  m_dc->SetForeColour(kRed);
  const Platform::Size size = m_dc->TextExtent("Box");
  const int w = size.cx, h = size.cy, x = 100, y = 100;
  struct Case {
    int code, left, top;
  } cases[] = {{0, x - w, y - h / 2},     {512, x - w, y - h / 2},   {1, x - w / 2, y - h / 2},
               {513, x - w / 2, y - h / 2}, {2, x, y - h / 2},       {514, x, y - h / 2},
               {256, x - w, y},           {257, x - w / 2, y},       {258, x, y},
               {768, x - w, y - h},       {769, x - w / 2, y - h},   {770, x, y - h}};
  for (const Case& c : cases) {
    Clear();
    DrawTextBox(m_dc.get(), {x, y}, "Box", c.code);
    EXPECT_EQ(At(c.left - 2, c.top - 2), kRed) << "frame corner, code " << c.code;
    EXPECT_EQ(At(c.left - 3, c.top - 3), 0) << c.code;
    EXPECT_EQ(At(c.left - 1, c.top - 1), 0xFFFFFF) << "white inside, code " << c.code;
  }
  Clear();
  DrawTextBox(m_dc.get(), {x, y}, "Box", 0xFFFF);
  EXPECT_EQ(Ink().right, INT_MIN);
}

TEST_F(RenderTest, ColourTableAndBrushes) {
  EXPECT_EQ(GetTableColour(5), 0xFF0000u);
  EXPECT_EQ(GetTableColour(27), 0x8000FFu);
  EXPECT_EQ(GetTableColour(29), 0u);
  EXPECT_EQ(GetTableColour(-1), 0u);
  EXPECT_EQ(GetTableColourIndex(0xFF0080), 24);
  EXPECT_EQ(GetTableColourIndex(0x123456), 0);
  EXPECT_EQ(GetGreyColour(1), 0x555555u);
  EXPECT_EQ(MakeBrush(kRed, -2).style, Platform::BrushStyle::Null);
  EXPECT_EQ(MakeBrush(kRed, -1).style, Platform::BrushStyle::Solid);
  EXPECT_EQ(MakeBrush(kRed, 5).hatch, Platform::Hatch::DiagCross);
  // The night palette dims every colour drawn; a paint's snapshot keeps the
  // palette it started with.
  std::optional<CPaletteSnapshot> paint(std::in_place);
  ASSERT_TRUE(CSettings::WriteInt("Colour Palette", "Mode", 2));
  EXPECT_EQ(GetPaletteAdjustedColour(0xFFFFFF), 0xFFFFFFu);
  paint.reset();
  EXPECT_EQ(MakeBrush(0xFFFFFF, -1).colour, GetPaletteAdjustedColour(0xFFFFFF));
  EXPECT_NE(GetPaletteAdjustedColour(0xFFFFFF), 0xFFFFFFu);
  DrawSymbol(m_dc.get(), 5, 100, 100, 0xFFFFFF, 1);
  EXPECT_EQ(At(95, 95), GetPaletteAdjustedColour(0xFFFFFF));
}

// Every symbol and size, the label positions, the target shapes at 0, 45
// and 90 degrees, the bitmap scale codes and the hatches, in the day and
// the night palette, saved beside the build for the eye.
TEST_F(RenderTest, ContactSheet) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "pictures";
  std::filesystem::create_directories(folder);
  for (int mode : {0, 2}) {
    ASSERT_TRUE(CSettings::WriteInt("Colour Palette", "Mode", mode));
    QImage sheet(1000, 760, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    Dc dc(&sheet);
    for (int size = 0; size <= 5; ++size)
      for (int symbol = 0; symbol <= 18; ++symbol)
        DrawSymbol(&dc, symbol, 30 + symbol * 50, 30 + size * 50, GetTableColour(1 + symbol % 7), size);
    for (int position = 1; position <= 5; ++position) {
      DrawSymbol(&dc, 7, 80 + (position - 1) * 190, 360, 0x00FFFF, 3);
      DrawSymbolLabel(&dc, 80 + (position - 1) * 190, 360, "Label\nline 2", 0xFFFFFF, position, 1, 700, 3, 0);
    }
    for (int shape = 1; shape <= 6; ++shape)
      for (int turn = 0; turn < 3; ++turn)
        DrawTargetShape(&dc, shape, 60 + (shape - 1) * 150 + turn * 45, 470, turn * M_PI / 4, 0, 1,
                        GetTableColour(3 + turn), turn == 0 ? -2 : -1, 1);
    const QImage anchor(8, 8, QImage::Format_RGB32);
    QImage strip(16, 32, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool inside = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 40;
        strip.setPixel(x, y, inside ? qRgb(255, 200, 0) : qRgb(0, 0, 0));
        strip.setPixel(x, 16 + y, inside ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
    for (int code = 0; code <= 4; ++code)
      DrawBitmapSymbol(&dc, 60 + code * 60, 580, 0, strip, code, 16, 16, 8, 8, 0, 1);
    for (int hatch = 0; hatch <= 5; ++hatch) {
      const Point box[] = {{20 + hatch * 80, 640}, {90 + hatch * 80, 640}, {90 + hatch * 80, 720},
                           {20 + hatch * 80, 720}};
      DrawPolyShape(&dc, box, 4, 0, 1, 0x00FF00, hatch);
    }
    DrawSolidArrowHead(&dc, 600, 700, M_PI / 4, 0x0000FF, 40);
    dc.SetFont({"Verdana", -12, 400});
    DrawTextBox(&dc, {800, 680}, "Text box", 1);
    DrawJustifiedText(&dc, 800, 600, 1, 0xFFFFFF, "Justified", 100, 0, 20);
    const auto file = folder / (mode == 0 ? "plenara_render_day.png" : "plenara_render_night.png");
    ASSERT_TRUE(sheet.save(QString::fromStdString(file.string())));
  }
}

}  // namespace
