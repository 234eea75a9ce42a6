// Merging a chart update (changed full-resolution tiles) into an installed
// chart, and checking a chart's full-resolution index and raster against the
// check values at their ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Oravel {

// The sibling of `file` with its extension replaced by `extension` (".CHR"),
// spelled as it exists on disk when a case-insensitive match exists.
std::filesystem::path SiblingFile(const std::filesystem::path& file, const std::string& extension);

// Merges the update index `updateIndex` (".UPI", raster ".UPR" beside it)
// into the chart index `chartIndex` (".CHI", raster ".CHR" beside it). The
// check values are the 4 bytes to store after the new raster and index, as
// little-endian values. Succeeds only when every update entry was merged and
// the new files carry matching check values; the chart's files are then
// replaced, otherwise left byte for byte as they were. `error` says why it
// failed.
bool MergeChartUpdate(const std::filesystem::path& chartIndex,
                      const std::filesystem::path& updateIndex, const uint8_t rasterCheck[4],
                      const uint8_t indexCheck[4], std::string* error = nullptr);

// The index's check value matches its entries and the raster's matches the
// tiles' data taken in index order.
bool CheckChartFiles(const std::filesystem::path& index, const std::filesystem::path& raster);
bool CheckChartCrc(const std::filesystem::path& chartIndex);

}  // namespace Oravel
