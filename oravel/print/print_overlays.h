// The main program's objects printed over the chart of a page: lines,
// rectangles, circles, areas, texts, waypoints, boundary marks and divider
// ends, placed in raster pixels and mapped onto the page through the job.
#pragma once

#include <cstdint>

#include "platform/dc.h"

namespace Oravel::Print {

// Bits of the style word (PrintOverlayStyle).
enum OverlayStyle : int {
  kTextBox = 0x0001,
  kTextTransparent = 0x0002,
  kHollow = 0x0010,
  kHatched = 0x0040,
  kBlackOutline = 0x0080,
  kPenThin = 0x0100,     // R / 140
  kPenMedium = 0x0200,   // R / 100
  kPenThick = 0x0400,    // R / 60
  kPenHeavy = 0x0800,    // R / 40; none of the four: R / 80
  kLineSolid = 0x1000,
  kLineDashed = 0x2000,  // neither: dotted
};

// Bits of the alignment word (PrintTextAlign).
enum TextAlign : int {
  kAlignLeft = 0x01,
  kAlignRight = 0x04,
  kAlignTop = 0x10,
  kAlignBottom = 0x40,
};

// The pen width of a style at a mean resolution of `meanDpi` dots per inch.
int PenWidth(int style, int meanDpi);
// The line kind of a style.
Platform::PenStyle LineKind(int style);
// The hatch of a hatch argument.
Platform::Hatch HatchOf(int hatch);
// The top-left corner of a `width` x `height` text placed at (x, y).
Platform::Point PlaceText(int x, int y, int width, int height, int alignment);

}  // namespace Oravel::Print
