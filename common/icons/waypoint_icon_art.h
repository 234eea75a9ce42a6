// The waypoint icons: 37 pictures of 16 x 16 pixels side by side, icon k in
// the columns 16k..16k+15, in four rows of 16 pixels: the Day palette's
// pictures (y 0), Twilight's (y 16), Night's (y 32) and the mask common to
// all three (y 48). A white mask pixel is transparent, a black one shows the
// picture; the pictures are black wherever the mask is white, so both the
// XOR/AND/XOR transfer and an invert-and-mask print leave the ground alone.
// Drawn once; the screen, the listing printout and the printed chart take
// every icon from here.
#pragma once

#include <QImage>

namespace IconArt {

constexpr int kWaypointIconCount = 37;
constexpr int kWaypointIconSize = 16;
constexpr int kDayRow = 0, kTwilightRow = 16, kNightRow = 32, kMaskRow = 48;

// 592 x 64, RGB32.
const QImage& WaypointIconStrip();
// Icon `index` of the Day row on a white ground (16 x 16); a null image
// outside 0..36.
QImage WaypointIconOnWhite(int index);

}  // namespace IconArt
