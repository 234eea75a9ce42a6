// Tile code streams through a decoding table with every code type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oravel/tile_decoder.h"

namespace {

using Oravel::DecodeTile;
using Oravel::TileDecodeTable;

// Codes used by the cases: 1 type 1 (colour 3, run 16,384), 2 type 2 (colour 5),
// 3 type 3 (6, 7), 4 type 4 (colour 8, run 10, then 9), 5 type 5 (colour 10,
// then 11), 6 type 6 (12, 13, 14), 7 type 7, 8 type 1 (colour 15, run 130),
// 9 type 1 with a negative run, 10 type 0.
TileDecodeTable CaseTable() {
  TileDecodeTable t{};
  t[1] = {1, 3, 16384, 0};
  t[2] = {2, 5, 0, 0};
  t[3] = {3, 6, 7, 0};
  t[4] = {4, 8, 10, 9};
  t[5] = {5, 10, 11, 0};
  t[6] = {6, 12, 13, 14};
  t[7] = {7, 0, 0, 0};
  t[8] = {1, 15, 130, 0};
  t[9] = {1, 16, -5, 0};
  return t;
}

struct Case {
  const char* name;
  std::vector<uint8_t> stream;
  size_t used;                        // bytes consumed
  std::vector<std::pair<int, int>> runs;  // expected (colour, count) from pixel 0
};

std::vector<uint8_t> Decode(const std::vector<uint8_t>& stream, size_t& used) {
  std::vector<uint8_t> tile(Oravel::kTilePixels, 0xEE);
  used = DecodeTile(stream.data(), stream.size(), tile.data(), CaseTable());
  return tile;
}

TEST(DecodeTile, CaseTable) {
  const std::vector<Case> cases = {
      {"type 1 fills the tile", {1}, 1, {{3, 16384}}},
      {"type 2 count 255 gives 2", {2, 255}, 2, {{5, 2}, {0, 16382}}},
      {"type 2 count 128 gives 129", {2, 128}, 2, {{5, 129}, {0, 16255}}},
      {"type 2 count 0,200 gives 200", {2, 0, 200}, 3, {{5, 200}, {0, 16184}}},
      {"type 2 count 1,0 gives 256", {2, 1, 0}, 3, {{5, 256}, {0, 16128}}},
      {"type 3 two pixels", {3}, 1, {{6, 1}, {7, 1}, {0, 16382}}},
      {"type 4 run then pixel", {4}, 1, {{8, 10}, {9, 1}, {0, 16373}}},
      {"type 5 counted run then pixel", {5, 253}, 2, {{10, 4}, {11, 1}, {0, 16379}}},
      {"type 6 three pixels", {6}, 1, {{12, 1}, {13, 1}, {14, 1}, {0, 16381}}},
      {"type 0 consumes one byte", {10, 3}, 2, {{6, 1}, {7, 1}, {0, 16382}}},
      {"type 7 at pixel 0 writes nothing", {7, 3, 3}, 3, {{6, 1}, {7, 1}, {0, 16382}}},
      {"negative fixed run gives none", {9, 3}, 2, {{6, 1}, {7, 1}, {0, 16382}}},
      {"run past the tile is cut", {2, 0x7F, 0xFF, 2, 255}, 3, {{5, 16384}}},
      // Faults: a stream that ends early leaves the rest blank.
      {"missing count byte", {3, 2}, 2, {{6, 1}, {7, 1}, {0, 16382}}},
      {"missing second count byte", {3, 2, 5}, 3, {{6, 1}, {7, 1}, {0, 16382}}},
      {"missing repeat count", {8, 7}, 2, {{15, 130}, {0, 16254}}},
      {"empty stream", {}, 0, {{0, 16384}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t used = 0;
    std::vector<uint8_t> tile = Decode(c.stream, used);
    EXPECT_EQ(used, c.used);
    size_t at = 0;
    for (auto [colour, count] : c.runs) {
      for (int i = 0; i < count; ++i, ++at) {
        ASSERT_LT(at, tile.size());
        ASSERT_EQ(tile[at], colour) << "pixel " << at;
      }
    }
    EXPECT_EQ(at, tile.size());
  }
}

TEST(DecodeTile, RepeatCopiesTheLineAbove) {
  // Line 0: 64 pixels of 5 then 64 of 3 (counted runs, 257 - 64 = 193);
  // then the line is repeated twice.
  TileDecodeTable t = CaseTable();
  t[11] = {2, 3, 0, 0};
  std::vector<uint8_t> stream = {2, 193, 11, 193, 7, 2};
  std::vector<uint8_t> tile(Oravel::kTilePixels, 0xEE);
  size_t used = DecodeTile(stream.data(), stream.size(), tile.data(), t);
  EXPECT_EQ(used, stream.size());
  for (int line = 0; line < 3; ++line) {
    for (int x = 0; x < 128; ++x) ASSERT_EQ(tile[line * 128 + x], x < 64 ? 5 : 3) << line << "," << x;
  }
  for (int p = 3 * 128; p < Oravel::kTilePixels; ++p) ASSERT_EQ(tile[p], 0) << p;
}

TEST(DecodeTile, RepeatNeverWritesPastTheTile) {
  // Fill all but the last line, then ask for 255 repeats: one line is copied.
  TileDecodeTable t = CaseTable();
  t[20] = {1, 4, 16384 - 128, 0};
  std::vector<uint8_t> stream = {20, 7, 255, 3};
  std::vector<uint8_t> tile(Oravel::kTilePixels + 16, 0xEE);
  size_t used = DecodeTile(stream.data(), stream.size(), tile.data(), t);
  EXPECT_EQ(used, 3u);  // the tile is full after the repeat; code 3 is not read
  for (int p = 0; p < Oravel::kTilePixels; ++p) ASSERT_EQ(tile[p], 4) << p;
  for (int p = Oravel::kTilePixels; p < Oravel::kTilePixels + 16; ++p) ASSERT_EQ(tile[p], 0xEE);
}

}  // namespace
