// The chart object's life and the data folder lookup.
#include <gtest/gtest.h>

#include <string>

#include "engine_test.h"

namespace {

using ChartObjectTest = EngineTest;

TEST_F(ChartObjectTest, CloseChartTwiceOrWithoutAChartIsHarmless) {
  // SetUp has already closed the chart, so these two calls run with none open; the pair after the
  // read covers closing a real chart and then repeating the close.
  CloseChart();
  CloseChart();
  ASSERT_TRUE(OpenAndRead(MiniChart::Recipe{MiniChart::Picture(256, 128, 1)}));
  CloseChart();
  CloseChart();
  const Oravel::ChartObject& chart = Oravel::TheChart();
  EXPECT_FALSE(chart.IsOpen());
  EXPECT_FALSE(chart.HasRaster());
  EXPECT_TRUE(chart.m_fullIndex.empty());
  EXPECT_TRUE(chart.m_lowIndex.empty());
  for (const auto& palette : chart.m_palettes) EXPECT_TRUE(palette.isEmpty());
  for (int i = 0; i < Oravel::kPlanSlots; ++i) EXPECT_EQ(chart.PlanAt(i), nullptr);
  // Without a chart the exports answer their "no chart" values.
  OravelDisplayPoint point{10, 10};
  EXPECT_EQ(IsPointSea(&point), 0);
  EXPECT_EQ(ReadChart(nullptr, nullptr, "x.CHR", 0), 0);
  EXPECT_EQ(RealignChart(""), 0);
}

TEST_F(ChartObjectTest, ResetKeepsDecodingTablesExtentAndPixelSize) {
  ASSERT_TRUE(OpenAndRead(MiniChart::Recipe{MiniChart::Picture(256, 128, 1)}));
  OravelSize size{};
  SetPixelSize(&m_window, &size, 64);
  CloseChart();
  const Oravel::ChartObject& chart = Oravel::TheChart();
  // The pixel size, the extent and the decoding tables outlive the close, while the view and the
  // tile layout go back to zero. Code that opens the next chart cannot take the former as cleared.
  EXPECT_EQ(chart.m_pixelSize, 64);
  EXPECT_EQ(chart.m_chartWidth, 256);
  EXPECT_EQ(chart.m_fullDecode[128].type, 7);
  EXPECT_EQ(chart.m_view.clientWidth, 0);
  EXPECT_EQ(chart.m_layout.fullColumns, 0);
}

TEST_F(ChartObjectTest, GetDataPathIsTheCommonDataFolderWithASeparator) {
  char buffer[ORAVEL_DATA_PATH_SIZE];
  int32_t length = GetDataPath(buffer);
  std::string expected = CommonData().string() + "/";
  EXPECT_EQ(std::string(buffer), expected);
  // The returned length counts the separator but not the terminating zero.
  EXPECT_EQ(length, static_cast<int32_t>(expected.size()));
}

TEST_F(ChartObjectTest, GetDataPathNeverOverrunsTheBuffer) {
  std::string deep = CommonData().string() + "/" + std::string(1100, 'd');
  setenv("SUITE_COMMON_DATA", deep.c_str(), 1);
  // The buffer is 8 bytes longer than the promised size and filled with 'x', so the zero at index
  // 0 must come from the call, and a write one byte too far would change the 'x' at
  // ORAVEL_DATA_PATH_SIZE.
  std::string buffer(ORAVEL_DATA_PATH_SIZE + 8, 'x');
  EXPECT_EQ(GetDataPath(buffer.data()), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[ORAVEL_DATA_PATH_SIZE], 'x');
}

}  // namespace
