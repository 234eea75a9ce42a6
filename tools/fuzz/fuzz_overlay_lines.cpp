// The file overlays' line readers: a GDD drawing and a coast data line.
// Input: any bytes, read as a whole GDD file and line by line as coast data.
#include <cmath>
#include <cstdlib>

#include "tools/fuzz/fuzz_support.h"
#include "velkar/overlays/coast_db.h"
#include "velkar/overlays/dxf.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a GDD vertex stored", "a coast line read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = Fuzz::Bytes(data, size);
  Overlays::OverlayVertexList list;
  Overlays::LoadReport report;
  Dxf::ReadGDDText(text, list, report);
  // Every stored vertex is a real position with a palette colour.
  if (list.LastEndMarker() > 1) Fuzz::Reached("a GDD vertex stored");
  for (std::size_t k = 1; k < list.LastEndMarker(); ++k) {
    if (std::fabs(list.latitude[k]) > 90 * 3600 || std::fabs(list.longitude[k]) > 180 * 3600) std::abort();
    if (list.colour[k] < 0 || list.colour[k] > 15) std::abort();
  }
  for (std::string_view line : Overlays::SplitLines(text)) {
    std::optional<int16_t> layer;
    bool malformed = false;
    const auto record = CoastDB::ParseCoastLine(line, layer, malformed);
    if (record) Fuzz::Reached("a coast line read");
    if (record && (malformed || !layer || std::fabs(record->position.wgs84.lat) > 90 * 3600)) std::abort();
  }
  return 0;
}
