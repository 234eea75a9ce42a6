// Tile decoding: a decoding table record body, then a tile's code stream.
// Input: 2 bytes (little-endian) of table body length, the body, the stream.
#include <cstdlib>
#include <vector>

#include "oravel/file_set.h"
#include "oravel/tile_decoder.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a table built", "a tile decoded"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t bodyLength = static_cast<size_t>(data[0] | (data[1] << 8));
  data += 2;
  size -= 2;
  if (bodyLength > size) bodyLength = size;
  Oravel::TileDecodeTable table{};
  if (!Oravel::BuildDecodeTable(Fuzz::Bytes(data, bodyLength), table)) return 0;
  Fuzz::Reached("a table built");
  // The stream in a buffer of its own exact size, so a read past it is caught.
  std::vector<uint8_t> stream(data + bodyLength, data + size);
  std::vector<uint8_t> tile(Oravel::kTilePixels, 0xEE);
  const size_t used = Oravel::DecodeTile(stream.data(), stream.size(), tile.data(), table);
  if (used > stream.size()) std::abort();
  if (used > 0) Fuzz::Reached("a tile decoded");
  return 0;
}
