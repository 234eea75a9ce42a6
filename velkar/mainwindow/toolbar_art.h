// The toolbars' artwork, drawn by the program: a row of 20 x 20 button
// images over a row of their masks (black where the image shows, white
// where the bar shows through), and the close box's 9 x 7 cross over its
// mask.
#pragma once

#include <QImage>

namespace ToolbarArt {

// 260 x 40: chart manager, hi res, lo res, zoom in, zoom out, notes, plans,
// centre on vessel, no autoscroll, autoscroll, day, twilight, night.
QImage ViewStore();
// 200 x 40: console, tide program, tidal streams, dividers, RBL, waypoint,
// route, log entry, boundary, man overboard.
QImage NavStore();
// 9 x 14: the cross over its mask.
QImage CloseGlyph();

}  // namespace ToolbarArt
