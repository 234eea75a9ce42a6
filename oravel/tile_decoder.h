// Decoding of one tile's code stream into its 128 x 128 colour indexes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oravel/chart_object.h"

namespace Oravel {

// Decodes the `size` stored bytes at `data` through `table` into `tile`
// (kTilePixels bytes, row by row from the top-left corner). Decoding ends
// when the tile is full or the bytes run out, also in the middle of a code
// whose count bytes are missing; pixels not produced are set to 0 (blank).
// Returns the number of bytes used.
size_t DecodeTile(const uint8_t* data, size_t size, uint8_t* tile, const TileDecodeTable& table);

}  // namespace Oravel
