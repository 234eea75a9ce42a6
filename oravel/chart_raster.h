// The chart raster: every tile of one resolution decoded into one 8-bit
// picture (ReadChart), its blank-margin extent, and its BMP copy (RealignChart).
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "oravel/chart_object.h"

namespace Oravel {

enum class RasterResolution { None, Full, Low };

// Full resolution for a ".CHR" file, low for ".LOR" (either case), else None.
RasterResolution ResolutionOfRasterPath(const std::string& rasterPath);

// The chart extent of a raster: its width less the blank (colour index 0)
// pixels at the right end of the top line, and its height less the blank
// pixels at the bottom of the left column, at most 128 of them.
void MeasureChartExtent(const QImage& raster, int32_t& width, int32_t& height);

// The 128 colours ReadChart gives the picture for `palette`: that palette,
// else the Day palette, else a grey ramp.
ChartColours RasterColours(const ChartObject& chart, int palette);

// ReadChart. On failure the object is left exactly as it was.
bool ReadChartRaster(ChartObject& chart, int clientWidth, int clientHeight,
                     const std::string& rasterPath, int palette);

// The file RealignChart writes for `target` (see RealignChart) and whether
// its folder is to be created.
std::string BitmapOutputPath(const std::string& chartPath, const std::string& target,
                             std::string* folderToCreate);

// The BMP file of the raster: file header, information header, 256 colours
// (the raster's 128, then 128 zero entries), rows bottom-up.
std::string EncodeChartBitmap(const QImage& raster);

// RealignChart.
bool WriteChartBitmap(const ChartObject& chart, const std::string& target);

}  // namespace Oravel
