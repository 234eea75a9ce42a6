// Chart sets written by the chart kit open, read and match the kit's own
// reading of them, whatever code types their tiles use.
#include <gtest/gtest.h>

#include <QPainter>
#include <filesystem>

#include "engine_test.h"
#include "tools/chartkit/chartkit.h"

namespace {

namespace fs = std::filesystem;
using KitChartTest = EngineTest;

// The sample chart with many sloping lines and a ring over it, so that its
// tiles call for every kind of code.
ChartKit::ChartDescription KitChart(int width, int height, int plans = 1) {
  std::vector<std::string> titles;
  for (int i = 0; i < plans; ++i) titles.push_back("Plan " + std::to_string(i));
  ChartKit::ChartDescription recipe = ChartKit::SampleChart("4321", width, height, titles);
  // A line starts every 37 pixels and drifts right by a third of the height, so at 300 x 200 it
  // moves 66 pixels over 200 rows, about one step in three rows. Neighbouring rows are thus often
  // equal but not for long, which mixes repeated lines with short runs.
  ChartKit::PaintIndexed(recipe.image, [&](QPainter& p) {
    p.setPen(ChartKit::Ink(ChartKit::Black));
    for (int x = 5; x < width; x += 37) p.drawLine(x, 0, x + height / 3, height - 1);
    p.setPen(ChartKit::Ink(ChartKit::Magenta));
    p.drawEllipse(QPoint(width / 2, height / 2), width / 5, height / 5);
  });
  return recipe;
}

// The layout wants the index of the last plan, not the number of plans: two titles give 1. The
// tile counts come from the writer's result, so they describe the files on disk.
OravelChartTileLayout LayoutOf(const ChartKit::ChartDescription& recipe, const ChartKit::WrittenChart& w) {
  return OravelChartTileLayout{static_cast<int16_t>(recipe.plans.size() - 1),
                               static_cast<int16_t>(w.fullColumns), static_cast<int16_t>(w.fullRows),
                               static_cast<int16_t>(w.lowColumns), static_cast<int16_t>(w.lowRows)};
}

// The kit's reading gives a picture with the Day colours; compare colours.
void ExpectSameColours(const QImage& kit) {
  const QImage& raster = Oravel::TheChart().m_raster;
  // The sizes must agree before the loop, which reads both pictures at the same positions. A
  // failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(raster.size(), kit.size());
  for (int y = 0; y < kit.height(); ++y)
    for (int x = 0; x < kit.width(); ++x)
      ASSERT_EQ(raster.pixel(x, y), kit.pixel(x, y)) << x << "," << y;
}

TEST_F(KitChartTest, OpensAndReadsBothResolutions) {
  // 600 x 300 is no multiple of the 128-pixel tile, so the right column and the bottom row of the
  // 5 x 3 tiles are only partly covered by the picture.
  ChartKit::ChartDescription recipe = KitChart(600, 300, 2);
  ChartKit::WrittenChart w = ChartKit::WriteChart(recipe, MakeDir("kit").string());
  OravelChartTileLayout layout = LayoutOf(recipe, w);
  ASSERT_EQ(OpenChart(w.headerPath.c_str(), &layout, static_cast<int16_t>(w.headerLineLength)), 1);
  EXPECT_NE(Oravel::TheChart().PlanAt(1), nullptr);
  m_window.resize(300, 200);
  ASSERT_EQ(ReadChart(&m_window, nullptr, w.File("CHR").c_str(), 0), 1);
  ExpectSameColours(ChartKit::ReadChartPicture(w.headerPath, false));
  // Checked before the low-resolution read, while the full raster is the one loaded; the 300 x 200
  // window must not change the chart's size.
  EXPECT_EQ(Oravel::TheChart().m_chartWidth, 600);
  EXPECT_EQ(Oravel::TheChart().m_chartHeight, 300);
  // The second read uses the same open chart: its raster replaces the full one without another
  // OpenChart.
  ASSERT_EQ(ReadChart(&m_window, nullptr, w.File("LOR").c_str(), 0), 1);
  ExpectSameColours(ChartKit::ReadChartPicture(w.headerPath, true));
}

TEST_F(KitChartTest, PaletteFilesWithLfLineEndsOpen) {
  // Sets copied with LF line ends: the palette file's first line is one byte
  // shorter than the header file's, whose length the caller passes.
  ChartKit::ChartDescription recipe = KitChart(300, 200);
  recipe.lfOnlyIdentificationLines = true;
  ChartKit::WrittenChart w = ChartKit::WriteChart(recipe, MakeDir("kit").string());
  OravelChartTileLayout layout = LayoutOf(recipe, w);
  ASSERT_EQ(OpenChart(w.headerPath.c_str(), &layout, static_cast<int16_t>(w.headerLineLength)), 1);
  ASSERT_EQ(ReadChart(&m_window, nullptr, w.File("CHR").c_str(), 2), 1);
  // The last argument of ReadChart picked palette 2, so the raster must carry the Night colours.
  const QList<QRgb> night = ChartKit::ToQtColourTable(ChartKit::StandardPalette(2));
  EXPECT_EQ(Oravel::TheChart().m_raster.colorTable(), night);
  const QImage& raster = Oravel::TheChart().m_raster;
  // Indices are compared here, not colours, so the result depends on the decoded tiles alone and
  // not on the palette just chosen.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      ASSERT_EQ(raster.pixelIndex(x, y), recipe.image.pixelIndex(x, y)) << x << "," << y;
}

TEST_F(KitChartTest, EveryCodeTypeDecodesAsTheKitEncodedIt) {
  // Seven whole tiles in a single row, one for each code type.
  ChartKit::ChartDescription recipe = KitChart(7 * 128, 128);
  // Tiles count from 0 and types from 1, so type 3 goes to tile 2, which starts at x = 256.
  for (int type = 1; type <= 7; ++type) recipe.tileCoding[type - 1] = static_cast<ChartKit::TileCoding>(type);
  ChartKit::WrittenChart w = ChartKit::WriteChart(recipe, MakeDir("kit").string());
  // Without this check a type the writer never used would pass the pixel comparison below
  // unnoticed.
  for (int type = 1; type <= 7; ++type) EXPECT_GT(w.typesUsed[type], 0) << "type " << type;
  OravelChartTileLayout layout = LayoutOf(recipe, w);
  ASSERT_EQ(OpenChart(w.headerPath.c_str(), &layout, static_cast<int16_t>(w.headerLineLength)), 1);
  ASSERT_EQ(ReadChart(&m_window, nullptr, w.File("CHR").c_str(), 0), 1);
  const QImage& raster = Oravel::TheChart().m_raster;
  ASSERT_EQ(raster.size(), recipe.image.size());
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 7 * 128; ++x)
      ASSERT_EQ(raster.pixelIndex(x, y), recipe.image.pixelIndex(x, y)) << x << "," << y;
}

// A good set is opened before each broken one, so the object holds a plan, palettes and an index
// that the failed open has to clear. On an object never filled, the checks for emptiness would
// prove nothing.
TEST_F(KitChartTest, BrokenSetsFailWithTheObjectReset) {
  struct Case {
    const char* name;
    ChartKit::FileFault fault;
    // -1 keeps the layout that fits the written set.
    int lastPlanOverride;
  };
  auto fault = [](const char* suffix, ChartKit::FileFault::Kind kind, uint64_t offset = 0) {
    ChartKit::FileFault f;
    f.suffix = suffix;
    f.kind = kind;
    f.offset = offset;
    return f;
  };
  const std::vector<Case> cases = {
      {"missing plan file", fault("P01", ChartKit::FileFault::Kind::Remove), -1},
      {"missing .CHI", fault("CHI", ChartKit::FileFault::Kind::Remove), -1},
      {"short .CHI", fault("CHI", ChartKit::FileFault::Kind::Truncate, 12), -1},
      {"last plan index 12", fault("HDR", ChartKit::FileFault::Kind::Append), 12},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartKit::ChartDescription good = KitChart(300, 200, 2);
    // The counter advances only when the bad folder is named, so both sets of a round share a
    // number, such as good0 and bad0, and no round reuses a folder.
    ChartKit::WrittenChart gw = ChartKit::WriteChart(good, MakeDir("good" + std::to_string(n)).string());
    OravelChartTileLayout goodLayout = LayoutOf(good, gw);
    ASSERT_EQ(OpenChart(gw.headerPath.c_str(), &goodLayout, static_cast<int16_t>(gw.headerLineLength)), 1);

    ChartKit::ChartDescription recipe = KitChart(300, 200, 2);
    recipe.faults.push_back(c.fault);
    ChartKit::WrittenChart w = ChartKit::WriteChart(recipe, MakeDir("bad" + std::to_string(n++)).string());
    OravelChartTileLayout layout = LayoutOf(recipe, w);
    // The set has plans 0 and 1 only, so a last index of 12 disagrees with the files.
    if (c.lastPlanOverride >= 0) layout.lastPlan = static_cast<int16_t>(c.lastPlanOverride);
    EXPECT_EQ(OpenChart(w.headerPath.c_str(), &layout, static_cast<int16_t>(w.headerLineLength)), 0);
    EXPECT_FALSE(Oravel::TheChart().IsOpen());
    EXPECT_EQ(Oravel::TheChart().PlanAt(0), nullptr);
    EXPECT_TRUE(Oravel::TheChart().m_palettes[0].isEmpty());
    EXPECT_TRUE(Oravel::TheChart().m_fullIndex.empty());
  }
  // The last open failed, so both calls close a chart that is not open; closing must stand being
  // repeated.
  CloseChart();
  CloseChart();
}

}  // namespace
