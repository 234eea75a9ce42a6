// The palette file reader (colour palettes and decoding tables).
// Input: the whole palette file, identification line included.
#include "oravel/chart_object.h"
#include "oravel/file_set.h"
#include "tools/fuzz/fuzz_support.h"

// Gives the same bytes, with no choice byte, to the palette reader twice and then to the tile
// index parser. Both palette reads share one chart object, so the second meets whatever the first
// left there.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a palette read", "a tile index parsed"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Oravel::ChartObject chart;
  std::string error;
  if (Oravel::ReadPaletteData(Fuzz::Bytes(data, size), 40, chart, &error)) Fuzz::Reached("a palette read");
  if (Oravel::ReadPaletteData(Fuzz::Bytes(data, size), 0, chart, &error)) Fuzz::Reached("a palette read");
  // The number passed follows the input length: 64 bytes give 8.
  auto index = Oravel::ParseTileIndex(Fuzz::Bytes(data, size), static_cast<int64_t>(size / 8));
  if (index && !index->empty()) Fuzz::Reached("a tile index parsed");
  // An empty index is looked up too; 64 bytes ask for tile 4.
  if (index) Oravel::LookupTile(*index, static_cast<int64_t>(size / 16));
  return 0;
}
