// The record of one pick on the chart: which kinds of object were found
// under the pointer and, per kind, the hits in the order the tests found them.
#pragma once

#include <cstdint>
#include <vector>

#include "velkar/foundation/geo_position.h"

struct SelectionHit {
  int16_t index = 0;
  int16_t part = 0;  // range/bearing lines: -1 end, 0 line; dividers: 0 line, 1 end 1, 2 end 2
};

struct SelectionRecord {
  int16_t kindsFound = 0;  // 0x80 a divider, 0x100 a range/bearing line
  int16_t button = 1;      // 1 left, 2 right
  int16_t plan = -1;       // plan under the pointer
  ChartPixelPoint pixel;   // the pointer on the full-resolution raster
  std::vector<SelectionHit> vectorHits;
  std::vector<SelectionHit> dividerHits;
};

namespace SelectionKind {
constexpr int16_t Divider = 0x80;
constexpr int16_t Vector = 0x100;
}  // namespace SelectionKind
