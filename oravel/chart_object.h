// The one chart held inside the engine: its file set (palettes, decoding
// tables, tile indexes, plans), the chart raster and the view on it.
// Every export acts on TheChart(); the library's single thread owns it.
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "oravel/georef/plan.h"
#include "oravel/oravel.h"

namespace Oravel {

constexpr int kTileSize = 128;                      // tiles are 128 x 128 pixels
constexpr int kTilePixels = kTileSize * kTileSize;  // 16,384
constexpr int kPlanSlots = 12;                      // plan indexes 0 to 11
constexpr int kPaletteEntries = 128;                // chart colour indexes 0 to 127

// One tile of a tile index file (8 bytes on disk).
struct TileIndexEntry {
  uint8_t column = 0;
  uint8_t row = 0;
  uint16_t size = 0;    // stored bytes of the tile in the raster file
  uint32_t offset = 0;  // from the start of the raster file
};

// How one code byte of a tile stream decodes. Type 0 ignores the code.
// For types 1 and 4 the run length is in b.
struct TileDecodeEntry {
  int16_t type = 0;
  int16_t a = 0;
  int16_t b = 0;
  int16_t c = 0;
};
using TileDecodeTable = std::array<TileDecodeEntry, 256>;

// The tiles the raster holds: first column and row, end column and row
// (exclusive), raster size in tiles.
struct TileRect {
  int16_t firstColumn = 0;
  int16_t firstRow = 0;
  int16_t endColumn = 0;
  int16_t endRow = 0;
  int16_t widthTiles = 0;
  int16_t heightTiles = 0;
};

// The window on the zoomed chart, in display pixels. The origin is the
// centre the caller gave less half the client size, which can lie beyond
// the 32-bit range.
struct ChartView {
  int64_t originX = 0;
  int64_t originY = 0;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
};

// 128 colours of one chart palette (opaque QRgb); empty when the palette
// file did not supply it.
using ChartColours = QList<QRgb>;

class ChartObject {
 public:
  ChartObject();
  ~ChartObject();
  ChartObject(const ChartObject&) = delete;
  ChartObject& operator=(const ChartObject&) = delete;

  // Back to "no chart": path, layout, view and palette choice cleared; raster,
  // palettes, plans and tile indexes freed. Decoding tables, tile rectangle,
  // chart extent and pixel size keep their values.
  void Reset();

  // A chart is open while the path is not empty.
  bool IsOpen() const { return !m_path.empty(); }
  bool HasRaster() const { return !m_raster.isNull(); }

  // The plan in slot `index`, or nullptr for an empty slot or an index outside 0..11.
  ChartPlan* PlanAt(int index) const;

  std::string m_path;              // header path after OpenChart, raster path after ReadChart (cp1252)
  ChartTileLayout m_layout{};      // from OpenChart
  TileRect m_tiles;                // set by ReadChart
  ChartView m_view;                // set by ReadChart, SetPixelSize and RedrawChart
  int16_t m_palette = 0;           // ChartPalette of the raster
  int32_t m_chartWidth = 0;        // chart extent in raster pixels (blank margin removed)
  int32_t m_chartHeight = 0;
  std::array<ChartColours, 3> m_palettes;  // Day, Twilight, Night
  TileDecodeTable m_fullDecode{};  // full-resolution decoding table
  TileDecodeTable m_lowDecode{};   // low-resolution decoding table
  std::vector<TileIndexEntry> m_lowIndex;
  std::vector<TileIndexEntry> m_fullIndex;
  std::array<std::unique_ptr<ChartPlan>, kPlanSlots> m_plans;  // filled by OpenChart
  int16_t m_pixelSize = 128;       // display size of 128 raster pixels
  // The chart picture: Indexed8, top line first, colour table of 128 entries
  // from the current palette; null before the first ReadChart.
  QImage m_raster;
};

// The engine's one chart object.
ChartObject& TheChart();

}  // namespace Oravel
