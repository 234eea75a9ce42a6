// The symbol library: family counts and names, the strips found by their
// resource numbers from a program that links the library, and the icon
// image lists. Contact sheets of the image lists are left in the build
// folder (symbols/art/lists/) beside the strips, for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "symbols/chart_icon.h"
#include "symbols/chart_symbol.h"
#include "symbols/image_lists.h"
#include "symbols/symbol_bitmaps.h"

namespace {

TEST(ChartSymbolTest, FamilyCountsAndPrompts) {
  CChartSymbol symbols;
  const struct {
    int family;
    int count;
  } counts[] = {{0, 0}, {1, 47}, {2, 47}, {3, 47}, {4, 47}, {5, 47}, {6, 47},
                {7, 14}, {8, 10}, {9, 23}, {10, 16}, {11, 0}, {-1, 0}};
  for (const auto& c : counts) {
    EXPECT_EQ(symbols.GetNoSymbols(static_cast<MARK_FAMILY>(c.family)), c.count) << "family " << c.family;
  }

  const struct {
    int family;
    int index;
    const char* prompt;
  } prompts[] = {
      {3, 2, "Pillar Buoy with Red Cylindrical Topmark"},
      {8, 9, "West Spar"},
      {1, 4, "pillar buoy with Black Conical Topmark"},  // the table's own spelling
      {6, 46, "Barrel buoy with White Conical Topmark"},
      {7, 2, "Copnical Buoy To Starboard"},
      {7, 13, "Barrel Buoy To Port"},
      {9, 14, "?Bar Beacon?"},
      {9, 22, "Tower Beacon With Red and White Cylindrical Topmark"},
      {10, 15, "Anchorage"},
      // At or past a family's count, or an unknown family: no text, never a
      // read past the tables.
      {10, 16, ""},
      {7, 14, ""},
      {1, 47, ""},
      {8, 255, ""},
      {0, 0, ""},
      {11, 0, ""},
  };
  for (const auto& p : prompts) {
    EXPECT_EQ(symbols.GetPrompt(static_cast<MARK_FAMILY>(p.family), static_cast<unsigned char>(p.index)), p.prompt)
        << "family " << p.family << " index " << p.index;
  }

  EXPECT_EQ(CChartSymbol::GetNoLights(), 11);
  EXPECT_EQ(symbols.GetLightsPrompt(0), "No Light");
  EXPECT_EQ(symbols.GetLightsPrompt(4), "South East Facing Light");
  EXPECT_EQ(symbols.GetLightsPrompt(10), "Northwest Facing Light");
  EXPECT_EQ(symbols.GetLightsPrompt(11), "");
  EXPECT_STREQ(CChartSymbol::m_FamilyStr[0], "Symbols");
  EXPECT_STREQ(CChartSymbol::m_FamilyStr[7], "Preferred Channel Buoys");
  EXPECT_STREQ(CChartSymbol::m_LightsStr, "Lights");
  EXPECT_STREQ(CChartSymbol::m_MiscSymbolDescriptions[16], "Submerged Wreck");
  EXPECT_EQ(CChartSymbol::m_Size.cx, 32);
  EXPECT_EQ(CChartSymbol::m_Size.cy, 96);
  EXPECT_EQ(CChartSymbol::m_Offset.x, 16);
  EXPECT_EQ(CChartSymbol::m_Offset.y, 64);
}

TEST(ChartIconTest, BitmapsAndPrompts) {
  CChartSymbol symbols;
  CChartIcon icons;
  EXPECT_EQ(symbols.GetBitmap(MARK_NONE), nullptr);
  EXPECT_EQ(symbols.GetBitmap(static_cast<MARK_FAMILY>(11)), nullptr);
  EXPECT_EQ(icons.GetBitmap(ICON_NONE), nullptr);
  EXPECT_EQ(icons.GetBitmap(static_cast<ICON_FAMILY>(9)), nullptr);
  for (int f = 1; f <= 10; ++f) {
    const QImage* strip = symbols.GetBitmap(static_cast<MARK_FAMILY>(f));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(*strip, LoadSymbolBitmap(22200 + f)) << "family " << f;
  }
  EXPECT_EQ(*symbols.GetLightsBitmap(), LoadSymbolBitmap(22213));
  const int iconStrips[] = {22214, 22212, 30710, 2025, 2027, 2015, 2019, 2028};
  for (int f = 1; f <= 8; ++f) {
    const QImage* strip = icons.GetBitmap(static_cast<ICON_FAMILY>(f));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(*strip, LoadSymbolBitmap(iconStrips[f - 1])) << "icon family " << f;
  }

  EXPECT_EQ(icons.GetPrompt(CHARTING_ICONS, 0), "Tidal Height");
  EXPECT_EQ(icons.GetPrompt(CHARTING_ICONS, 24), "Laundrete");
  EXPECT_EQ(icons.GetPrompt(CHARTING_ICONS, 32), "Notice");
  EXPECT_EQ(icons.GetPrompt(CHARTING_ICONS, 33), "");
  EXPECT_EQ(icons.GetPrompt(DIVING_ICONS, 2), "Diver Down");
  EXPECT_EQ(icons.GetPrompt(DIVING_ICONS, 3), "");
  EXPECT_EQ(icons.GetPrompt(WRECK_OBSTRUCTION_ICONS, 0), "");
  EXPECT_EQ(icons.GetPrompt(ICON_NONE, 0), "");
  EXPECT_STREQ(CChartIcon::m_FamilyStr[4], "Wreck/Obstruction");
  EXPECT_EQ(CChartIcon::m_FlagOffset.x, 3);
  EXPECT_EQ(CChartIcon::m_FlagOffset.y, 30);
}

// Every strip: its cells side by side, the pictures over their masks, in at
// most 16 colours; a mask pixel is black or white, a picture pixel where the
// mask is white is the strip's background; every cell but the lights' "No
// Light" shows something.
TEST(SymbolStripsTest, EveryStripHasItsCellsAndMasks) {
  const struct {
    int id;
    int cells;
    int width;
    int height;
    QRgb background;
  } strips[] = {
      {22201, 47, 32, 96, 0xff000000}, {22202, 47, 32, 96, 0xff000000}, {22203, 47, 32, 96, 0xff000000},
      {22204, 47, 32, 96, 0xff000000}, {22205, 47, 32, 96, 0xff000000}, {22206, 47, 32, 96, 0xff000000},
      {22207, 14, 32, 96, 0xff000000}, {22208, 10, 32, 96, 0xff000000}, {22209, 23, 32, 96, 0xff000000},
      {22210, 16, 32, 96, 0xff000000}, {22213, 11, 32, 96, 0xff000000}, {22215, 4, 16, 16, 0xff000000},
      {22214, 33, 32, 32, 0xffffffff}, {22212, 3, 32, 32, 0xffffffff},  {30710, 4, 32, 32, 0xffffffff},
      {2025, 9, 32, 32, 0xffffffff},   {2027, 5, 32, 32, 0xffffffff},   {2015, 5, 32, 32, 0xffffffff},
      {2019, 5, 32, 32, 0xffffffff},   {2028, 2, 32, 32, 0xffffffff},
  };
  for (const auto& s : strips) {
    SCOPED_TRACE(s.id);
    const QImage strip = LoadSymbolBitmap(s.id);
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.width(), s.cells * s.width);
    EXPECT_EQ(strip.height(), 2 * s.height);
    ASSERT_EQ(strip.format(), QImage::Format_Indexed8);
    EXPECT_LE(strip.colorCount(), 16);
    for (int cell = 0; cell < s.cells; ++cell) {
      int shown = 0, strayMask = 0, strayBackground = 0;
      for (int y = 0; y < s.height; ++y) {
        for (int x = cell * s.width; x < (cell + 1) * s.width; ++x) {
          const QRgb mask = strip.pixel(x, s.height + y);
          if (mask == 0xff000000) {
            ++shown;
          } else if (mask != 0xffffffff) {
            ++strayMask;
          } else if (strip.pixel(x, y) != s.background) {
            ++strayBackground;
          }
        }
      }
      EXPECT_EQ(strayMask, 0) << "cell " << cell;
      EXPECT_EQ(strayBackground, 0) << "cell " << cell;
      if (s.id == 22213 && cell == 0) {
        EXPECT_EQ(shown, 0);
      } else {
        EXPECT_GT(shown, 10) << "cell " << cell;
      }
    }
  }
  EXPECT_TRUE(LoadSymbolBitmap(22211).isNull());
  EXPECT_TRUE(LoadSymbolBitmap(0).isNull());
}

// Each image list: its pictures, 32 x 32, with the strip's white taken out:
// the list's masks are the strip's own mask row, and a contact sheet of the
// list on grey is saved for a person to look at.
TEST(SymbolImageListsTest, ListsHoldTheirStrips) {
  CFlagImageList flags;
  CStatusImageList status;
  CTideImageList tide;
  CWreckObstructionImageList wreckObstruction;
  CWreckStatusImageList wreckStatus;
  CWreckSubmergedImageList wreckSubmerged;
  const struct {
    const char* name;
    const Platform::ImageList* list;
    int strip;
    int count;
  } lists[] = {{"flags", &flags, 2025, 9},
               {"status", &status, 30710, 4},
               {"tide", &tide, 2028, 2},
               {"wreck_obstruction", &wreckObstruction, 2027, 5},
               {"wreck_status", &wreckStatus, 2015, 5},
               {"wreck_submerged", &wreckSubmerged, 2019, 5}};
  const QDir sheets(QString(TEST_BINARY_DIR) + "/symbols/art/lists");
  ASSERT_TRUE(QDir().mkpath(sheets.path()));
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    ASSERT_EQ(l.list->GetImageCount(), l.count);
    EXPECT_EQ(l.list->GetImageSize(), QSize(32, 32));
    const QImage strip = LoadSymbolBitmap(l.strip).convertToFormat(QImage::Format_RGB32);
    QImage sheet(l.count * 40 + 8, 48, QImage::Format_RGB32);
    sheet.fill(qRgb(96, 96, 96));
    QPainter painter(&sheet);
    for (int i = 0; i < l.count; ++i) {
      const QImage image = l.list->GetImage(i);
      const QImage mask = l.list->GetMask(i);
      EXPECT_EQ(mask, strip.copy(i * 32, 32, 32, 32)) << "image " << i;
      int clear = 0;
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) clear += qAlpha(image.pixel(x, y)) == 0;
      }
      EXPECT_GT(clear, 0);
      EXPECT_LT(clear, 32 * 32);
      painter.drawImage(8 + i * 40, 8, image);
    }
    painter.end();
    EXPECT_TRUE(l.list->GetImage(l.count).isNull());
    EXPECT_TRUE(sheet.save(sheets.filePath(QString(l.name) + ".png")));
  }
}

}  // namespace
