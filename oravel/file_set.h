// A chart's file set beside its header file: palette file (colour palettes
// and tile decoding tables), tile indexes and plan files, loaded into the
// chart object by OpenChart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "oravel/chart_object.h"

namespace Oravel {

constexpr int kPaletteRecordHeader = 8;
constexpr int kPaletteRecordMaxBody = 2047;

// The native file named by a path text of the interface (Windows-1252),
// matched case-insensitively against what exists (Platform::Fs::Resolve).
// Every file the exports are given by name is found through this.
std::filesystem::path ChartFilePath(const std::string& cp1252Path);

// The file name of `suffix` in the set of the header file `headerPath`: the
// header path less its last three characters, then the suffix ("PAL", "LOI",
// "CHI", "P00" ...). Empty for a path of fewer than three characters.
std::string ChartSetFileName(const std::string& headerPath, std::string_view suffix);

// Reads the records of a palette file (header line included) into `chart`'s
// palettes and decoding tables. A record cut short by the end of the data
// ends the reading; a record whose length is below 8, whose body exceeds
// 2,047 bytes, or whose entries run past its body makes the data malformed:
// false, and `chart` keeps what earlier records gave. Data shorter than the
// header line, or that give no colour palette or not both decoding tables
// (each with a code in it), are refused too (false).
bool ReadPaletteData(std::string_view data, int headerLineLength, ChartObject& chart,
                     std::string* error = nullptr);

// One colour palette record (sub-kind 1 Day, 2 Twilight, 3 Night).
bool BuildChartPalette(int subKind, int count, std::string_view body, ChartObject& chart,
                       std::string* error = nullptr);
// One decoding table record body into `table`; false when an entry runs
// past the body.
bool BuildDecodeTable(std::string_view body, TileDecodeTable& table, std::string* error = nullptr);

// The first `count` entries of a tile index file; nullopt when the data hold
// fewer.
std::optional<std::vector<TileIndexEntry>> ParseTileIndex(std::string_view data, int64_t count);

// The index entry of tile `tileNumber` (row x columns + column), or null.
const TileIndexEntry* LookupTile(const std::vector<TileIndexEntry>& index, int64_t tileNumber);

// OpenChart: loads the file set of `headerPath` into the chart object; on
// any failure the object is reset and the result is false.
bool LoadChartFileSet(ChartObject& chart, const std::string& headerPath,
                      const ChartTileLayout& layout, int headerLineLength);

}  // namespace Oravel
