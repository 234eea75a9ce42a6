/*
 * Expands a compressed tile: each code byte picks a table entry, whose type says whether to write
 * a run, single pixels, both, or copies of the row's worth of pixels just before. Some types take
 * their run length or repeat count from the bytes that follow. The steps share one write position
 * that stays within the tile, so excess output is dropped.
 */
#include "oravel/tile_decoder.h"

#include <algorithm>
#include <cstring>

namespace Oravel {

namespace {

// Writes up to `count` pixels of `colour` at `pixel`, never past the tile.
inline void Run(uint8_t* tile, int& pixel, int count, int colour) {
  if (count <= 0) return;
  int n = std::min(count, kTilePixels - pixel);
  std::memset(tile + pixel, static_cast<uint8_t>(colour), static_cast<size_t>(n));
  pixel += n;
}

inline void Put(uint8_t* tile, int& pixel, int colour) {
  if (pixel < kTilePixels) tile[pixel++] = static_cast<uint8_t>(colour);
}

}  // namespace

size_t DecodeTile(const uint8_t* data, size_t size, uint8_t* tile, const TileDecodeTable& table) {
  int pixel = 0;
  size_t at = 0;
  while (pixel < kTilePixels && at < size) {
    const TileDecodeEntry& e = table[data[at++]];
    switch (e.type) {
      case 1:
        Run(tile, pixel, e.b, e.a);
        break;
      case 4:
        Run(tile, pixel, e.b, e.a);
        Put(tile, pixel, e.c);
        break;
      case 2:
      case 5: {
        if (at >= size) goto done;
        int m = data[at++];
        int length;
        // A first byte of 128 or more is the whole count: 128 gives 129 pixels and 255 gives 2.
        // Below that it is the high byte of two: 1 then 4 gives 260.
        if (m >= 128) {
          length = 257 - m;
        } else {
          if (at >= size) goto done;
          length = m * 256 + data[at++];
        }
        Run(tile, pixel, length, e.a);
        if (e.type == 5) Put(tile, pixel, e.b);
        break;
      }
      case 3:
        Put(tile, pixel, e.a);
        Put(tile, pixel, e.b);
        break;
      case 6:
        Put(tile, pixel, e.a);
        Put(tile, pixel, e.b);
        Put(tile, pixel, e.c);
        break;
      case 7: {
        if (at >= size) goto done;
        int k = data[at++];
        for (int i = 0; i < k; ++i) {
          // A copy needs a full row's length before the position and room for one after it;
          // otherwise that repeat is passed over.
          if (pixel < kTileSize || pixel > kTilePixels - kTileSize) continue;
          std::memcpy(tile + pixel, tile + pixel - kTileSize, kTileSize);
          pixel += kTileSize;
        }
        break;
      }
      default:  // type 0: the code produces nothing
        break;
    }
  }
done:
  if (pixel < kTilePixels) std::memset(tile + pixel, 0, static_cast<size_t>(kTilePixels - pixel));
  return at;
}

}  // namespace Oravel
