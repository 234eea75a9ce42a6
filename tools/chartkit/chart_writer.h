// Inside the kit: pieces of the chart writer shared with the catalogue and updates.
#pragma once

#include "tools/chartkit/chartkit.h"

namespace ChartKit {

std::string PlanSuffix(char letter, int index);   // "P01", "N00"
// The path of the set's files below root less their extension, as the header's
// relative path names them: "<root>/raschts/040/4000/4000.".
std::string NativeFileBase(const std::string& root, const std::string& number);
// Tiles needed to cover a number of pixels.
inline int TilesFor(int pixels) { return (pixels + TileSize - 1) / TileSize; }
// One tile index entry: column, row, code stream length and its offset in the raster.
void AppendIndexEntry(Bytes& index, int column, int row, std::size_t length, std::uint32_t offset);
// The issue date a file of the set carries: its override, else the expected date.
std::string IssueDateFor(const ChartDescription& chart, const std::string& suffix);
// The issue date the catalogue expects of a file (overrides make files disagree).
std::string ExpectedIssueDate(const ChartDescription& chart, const std::string& suffix);
std::vector<LatLon> PlanOutline(const ChartDescription& chart, int planIndex);
std::vector<LatLon> ChartOutline(const ChartDescription& chart);   // empty when plan 0 is a frame
QImage LowResolutionImage(const ChartDescription& chart);
DecodeTable FullTableOf(const ChartDescription& chart);
// Every full-resolution tile's code stream, in index order.
std::vector<Bytes> EncodeFullTiles(const ChartDescription& chart, const DecodeTable& table, int& columns, int& rows);

}  // namespace ChartKit
