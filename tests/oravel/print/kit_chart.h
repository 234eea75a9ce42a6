// Kit charts for the print tests: land in the left third, deep sea to the
// right with a shallow patch and a few black lines.
#pragma once

#include <QPainter>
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
  ChartKit::ChartDescription recipe;
  recipe.number = "4321";
  recipe.image = ChartKit::MakeChartImage(width, height);
  ChartKit::PaintIndexed(recipe.image, [&](QPainter& p) {
    p.fillRect(0, 0, width, height, ChartKit::Ink(ChartKit::SeaDeep));
    p.fillRect(0, 0, width / 3, height, ChartKit::Ink(ChartKit::Land));
    p.fillRect(width / 2, height / 2, width / 8, height / 4, ChartKit::Ink(ChartKit::SeaShallow));
    p.setPen(ChartKit::Ink(ChartKit::Black));
    for (int x = 64; x < width; x += 400) p.drawLine(x, 0, x, height - 1);
  });
  ChartKit::PlanDescription plan;
  plan.title = "Kit approaches";
  plan.scale = 25000;
  ChartKit::ZoneDescription zone;
  zone.projection.reference = {50.0, -1.0};
  zone.projection.referencePixel = QPointF(width / 2.0, height / 2.0);
  zone.projection.pixelsPerNm = pixelsPerNm;
  ChartKit::LatLon nw = zone.projection.ToLatLon(QPointF(0, 0));
  ChartKit::LatLon se = zone.projection.ToLatLon(QPointF(width - 1, height - 1));
  zone.border = {nw, {nw.lat, se.lon}, se, {se.lat, nw.lon}};
  plan.zones.push_back(zone);
  recipe.plans.push_back(plan);
  return recipe;
}

// Writes the chart below `folder`, opens it and reads its full-resolution raster.
inline bool OpenPrintKitChart(const ChartKit::ChartDescription& recipe, const std::string& folder,
                              QWidget& window, PrintKitChart& chart, bool low = false) {
  chart.recipe = recipe;
  chart.written = ChartKit::WriteChart(recipe, folder);
  const std::string& header = chart.written.headerPath;
  chart.fullRaster = header.substr(0, header.size() - 3) + "CHR";
  chart.lowRaster = header.substr(0, header.size() - 3) + "LOR";
  OravelChartTileLayout layout{static_cast<int16_t>(recipe.plans.size() - 1),
                               static_cast<int16_t>(chart.written.fullColumns),
                               static_cast<int16_t>(chart.written.fullRows),
                               static_cast<int16_t>(chart.written.lowColumns),
                               static_cast<int16_t>(chart.written.lowRows)};
  if (OpenChart(header.c_str(), &layout, static_cast<int16_t>(chart.written.headerLineLength)) != 1)
    return false;
  window.resize(800, 600);
  return ReadChart(&window, nullptr, (low ? chart.lowRaster : chart.fullRaster).c_str(), 0) == 1;
}

inline QRgb DayColour(int index) { return ChartKit::StandardPalette(0)[static_cast<size_t>(index)]; }
