// The chart raster: every tile of one resolution decoded into one 8-bit
// picture (ReadChart), its blank-margin extent, and its BMP copy (RealignChart).
#pragma once

#include <QFile>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

#include "oravel/chart_object.h"

namespace Oravel {

enum class RasterResolution { None, Full, Low };

// Full resolution for a ".CHR" file, low for ".LOR" (either case), else None.
RasterResolution ResolutionOfRasterPath(const std::string& rasterPath);

// Blank pixels (colour index 0) at the right end of the top line, and at
// the bottom of the left column, at most `limit` of them.
int BlankAtRight(const QImage& raster, int limit);
int BlankAtBottom(const QImage& raster, int limit);

// The chart extent of a raster: its width less the blank (colour index 0)
// pixels at the right end of the top line, and its height less the blank
// pixels at the bottom of the left column, at most 128 of them.
void MeasureChartExtent(const QImage& raster, int32_t& width, int32_t& height);

// The 128 colours ReadChart gives the picture for `palette`: that palette,
// else the Day palette, else a grey ramp.
ChartColours RasterColours(const ChartObject& chart, int palette);

// The stored bytes of tile `entry` (null: none) in the raster file `file`
// of `fileSize` bytes: in `mapped` when the file is mapped, else read into
// `buffer` (kTileReadBuffer bytes). Null, and `size` 0, when the tile lies
// outside the file or cannot be read.
constexpr size_t kTileReadBuffer = 65536;
const uint8_t* TileData(QFile& file, qint64 fileSize, const uchar* mapped,
                        const TileIndexEntry* entry, uint8_t* buffer, size_t& size);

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
