// The DXF reader: ASCII and binary drawings into a CDxf. It trusts nothing:
// every group code and value is checked, counts and lengths are bounded, and
// a malformed file gives an error naming its line (or byte offset, for a
// binary file) with the record left empty, never half filled.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "outside/database/records.h"

namespace DataBase {

struct DxfLimits {
  size_t maxEntities = 20'000'000;       // entities kept, expanded ones included
  size_t maxVertices = 10'000'000;       // vertices of one polyline
  int maxInsertDepth = 16;               // nested INSERTs
  size_t maxArcPoints = 720;             // points made along one bulged segment
};

struct DxfReadResult {
  DxfReadResult() = default;
  DxfReadResult(bool success, std::string why) : ok(success), error(std::move(why)) {}
  bool ok = false;
  std::string error;  // when not ok: "line N: ..." or "byte N: ..."
  std::string warning;  // when ok: what the reader of the drawing should know, else empty
};

// Called now and then with the bytes read so far and the total; return false to cancel.
using DxfProgress = std::function<bool(size_t done, size_t total)>;

// Reads the drawing in `bytes` into `dxf` (whose path stays as it is).
DxfReadResult ReadDxf(std::string_view bytes, CDxf& dxf, const DxfProgress& progress = {},
                      const DxfLimits& limits = {});
// Reads the file at the record's path.
DxfReadResult ReadDxfFile(CDxf& dxf, const DxfProgress& progress = {});

// The DXF colour index palette as 0x00BBGGRR: 0 black, 1-9 the named colours,
// 10-249 the hue wheel, 250-255 greys.
uint32_t GetDxfColour(int index);

}  // namespace DataBase
