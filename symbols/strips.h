// The bitmap strips of the symbol library: their resource numbers, cell
// counts and cell sizes. One table for the art generator that draws them at
// build time and for the library that loads them.
//
// Every strip is two rows of cells: the pictures on top, their masks below
// (black where the picture shows, white where the background shows through).
// The mark strips (marks, lights, anchors) draw their pictures on black; the
// icon strips draw theirs on white, the colour the image lists take as
// transparent, so no icon pixel that shows is pure white.
#pragma once

namespace SymbolStrips {

enum class Art {
  Buoy,
  PreferredChannel,
  Cardinal,
  Beacon,
  Miscellaneous,
  Lights,
  Anchor,
  Charting,
  Diving,
  Status,
  Flag,
  WreckObstruction,
  WreckStatus,
  WreckSubmerged,
  Tide,
};

struct Strip {
  int id;           // resource number
  int cells;        // pictures in the strip
  int width;        // cell size in pixels
  int height;
  bool whiteBackground;
  Art art;
  int family;       // mark or icon family (buoy colour family for Art::Buoy)
};

inline constexpr Strip kStrips[] = {
    {22201, 47, 32, 96, false, Art::Buoy, 1},
    {22202, 47, 32, 96, false, Art::Buoy, 2},
    {22203, 47, 32, 96, false, Art::Buoy, 3},
    {22204, 47, 32, 96, false, Art::Buoy, 4},
    {22205, 47, 32, 96, false, Art::Buoy, 5},
    {22206, 47, 32, 96, false, Art::Buoy, 6},
    {22207, 14, 32, 96, false, Art::PreferredChannel, 7},
    {22208, 10, 32, 96, false, Art::Cardinal, 8},
    {22209, 23, 32, 96, false, Art::Beacon, 9},
    {22210, 16, 32, 96, false, Art::Miscellaneous, 10},
    {22213, 11, 32, 96, false, Art::Lights, 0},
    {22215, 4, 16, 16, false, Art::Anchor, 0},
    {22214, 33, 32, 32, true, Art::Charting, 1},
    {22212, 3, 32, 32, true, Art::Diving, 2},
    {30710, 4, 32, 32, true, Art::Status, 3},
    {2025, 9, 32, 32, true, Art::Flag, 4},
    {2027, 5, 32, 32, true, Art::WreckObstruction, 5},
    {2015, 5, 32, 32, true, Art::WreckStatus, 6},
    {2019, 5, 32, 32, true, Art::WreckSubmerged, 7},
    {2028, 2, 32, 32, true, Art::Tide, 8},
};

constexpr const Strip* Find(int id) {
  for (const Strip& s : kStrips) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

}  // namespace SymbolStrips
