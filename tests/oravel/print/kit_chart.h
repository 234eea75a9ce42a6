// Kit charts for the print tests: the kit's sample chart, land in the left
// third, deep sea to the right with a shallow patch and a few black lines.
#pragma once

#include <QWidget>
#include <string>

#include "oravel/oravel.h"
#include "tools/chartkit/chartkit.h"

struct PrintKitChart {
  ChartKit::ChartDescription recipe;
  ChartKit::WrittenChart written;
  std::string fullRaster, lowRaster;
};

inline ChartKit::ChartDescription PrintChartRecipe(int width, int height, double pixelsPerNm = 200) {
  return ChartKit::SampleChart("4321", width, height, {"Kit approaches"}, pixelsPerNm);
}

// Writes the chart below `folder`, opens it and reads its full-resolution raster.
inline bool OpenPrintKitChart(const ChartKit::ChartDescription& recipe, const std::string& folder,
                              QWidget& window, PrintKitChart& chart, bool low = false) {
  chart.recipe = recipe;
  chart.written = ChartKit::WriteChart(recipe, folder);
  chart.fullRaster = chart.written.File("CHR");
  chart.lowRaster = chart.written.File("LOR");
  OravelChartTileLayout layout{static_cast<int16_t>(recipe.plans.size() - 1),
                               static_cast<int16_t>(chart.written.fullColumns),
                               static_cast<int16_t>(chart.written.fullRows),
                               static_cast<int16_t>(chart.written.lowColumns),
                               static_cast<int16_t>(chart.written.lowRows)};
  const int16_t lineLength = static_cast<int16_t>(chart.written.headerLineLength);
  if (OpenChart(chart.written.headerPath.c_str(), &layout, lineLength) != 1) return false;
  window.resize(800, 600);
  return ReadChart(&window, nullptr, (low ? chart.lowRaster : chart.fullRaster).c_str(), 0) == 1;
}

inline QRgb DayColour(int index) { return ChartKit::StandardPalette(0)[static_cast<size_t>(index)]; }
