// Writes chart update sets: the changed tiles' index (.UPI) and raster (.UPR).
#include "tools/chartkit/chart_writer.h"
#include "tools/chartkit/text_fields.h"

#include <stdexcept>

namespace ChartKit {

WrittenUpdate WriteUpdate(const ChartDescription& before, const ChartDescription& after, const std::string& root,
                          const std::vector<int>& order) {
    if (before.image.size() != after.image.size())
        throw std::invalid_argument("an update keeps the chart's picture size");
    // The installed chart's decoding table codes the new tiles too.
    const DecodeTable table = FullTableOf(before);
    int columns = 0, rows = 0;
    const std::vector<Bytes> oldTiles = EncodeFullTiles(before, table, columns, rows);
    ChartDescription changed = after;
    const std::vector<Bytes> newTiles = EncodeFullTiles(changed, table, columns, rows);

    WrittenUpdate u;
    std::vector<int> differing;
    for (int t = 0; t < columns * rows; ++t)
        if (CutTile(before.image, t % columns, t / columns) != CutTile(after.image, t % columns, t / columns))
            differing.push_back(t);
    u.tiles = order.empty() ? differing : order;
    for (int t : u.tiles)
        if (t < 0 || t >= columns * rows) throw std::invalid_argument("update tile outside the chart");

    Bytes index, raster;
    for (int t : u.tiles) {
        AppendIndexEntry(index, t % columns, t / columns, newTiles[t].size(),
                         static_cast<std::uint32_t>(raster.size()));
        raster.insert(raster.end(), newTiles[t].begin(), newTiles[t].end());
    }
    AppendU32(index, Crc32(index));

    // The installed chart (written from `before`) merged with this update as a merge
    // takes it: walking the chart's index in order with a pointer into the update's
    // entries, a chart tile is replaced when it is the entry the pointer is at. An entry listed out of the chart's order therefore
    // never matches, and holds back every entry after it.
    Bytes mergedIndex, mergedRaster;
    std::uint32_t offset = 0;
    std::size_t next = 0;
    for (int t = 0; t < columns * rows; ++t) {
        const bool carried = next < u.tiles.size() && u.tiles[next] == t;
        if (carried) {
            u.mergedTiles.push_back(t);
            ++next;
        }
        const Bytes& stream = carried ? newTiles[t] : oldTiles[t];
        AppendIndexEntry(mergedIndex, t % columns, t / columns, stream.size(), offset);
        offset += static_cast<std::uint32_t>(stream.size());
        mergedRaster.insert(mergedRaster.end(), stream.begin(), stream.end());
    }
    u.mergedIndexCrc = Crc32(mergedIndex);
    u.mergedRasterCrc = Crc32(mergedRaster);

    const std::string base = NativeFileBase(root, before.number);
    u.indexPath = base + "UPI";
    u.rasterPath = base + "UPR";
    WriteBytes(u.indexPath, index);
    WriteBytes(u.rasterPath, raster);
    return u;
}

}  // namespace ChartKit
