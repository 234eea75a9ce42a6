// Small hand-made chart sets for the engine tests: a picture encoded byte by
// byte into the chart file set, with hooks to break any file of it.
#pragma once

#include <QImage>
#include <QRgb>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "oravel/oravel.h"

namespace MiniChart {

// The colour of index `i` in the fixture palette `palette` (0 Day, 1 Twilight, 2 Night).
QRgb FixtureColour(int palette, int index);

// An Indexed8 picture of `width` x `height` pixels, all colour `fill`.
QImage Picture(int width, int height, int fill = 0);

// Bytes of a little-endian number.
std::string U16(unsigned v);
std::string U32(uint32_t v);

// A palette file record.
std::string PaletteRecord(int kind, int subKind, int length, int count, const std::string& body);
// A colour palette record of the fixture colours (128 entries).
std::string ColourRecord(int palette);
// The fixture decoding table: codes 0-127 a run of that colour with its
// length in the stream, code 128 repeats lines; as a record body.
std::string FixtureDecodeBody();

// The code stream of one 128 x 128 tile of `picture` through the fixture table.
std::string EncodeTile(const QImage& picture, int column, int row);

struct Recipe {
  explicit Recipe(QImage picture = QImage()) : full(std::move(picture)) {}
  QImage full;                  // the full-resolution picture (Indexed8)
  QImage low;                   // the low-resolution picture; null: a quarter-size blank
  int lastPlan = 0;
  std::string number = "9001";
  std::string headerLine = "RASGB9001 MINI CHART FOR ENGINE TESTS";  // CR LF added
  // The palette file's records after its header line; nullopt: the three
  // colour palettes and both decoding tables.
  std::optional<std::string> paletteRecords;
  bool writePalette = true;
  std::vector<int> missingPlans;  // plan files not written
  int64_t fullIndexEntries = -1;  // entries written in .CHI (-1: all)
};

struct Written {
  std::filesystem::path folder;
  std::string headerPath;    // native path of the .HDR
  std::string fullRaster;    // .CHR
  std::string lowRaster;     // .LOR
  OravelChartTileLayout layout{};
  int headerLineLength = 0;
};

// Writes the set as folder/<number>.HDR, .PAL, .LOI, .CHI, .LOR, .CHR, .Pnn.
Written Write(const std::filesystem::path& folder, const Recipe& recipe);

}  // namespace MiniChart
