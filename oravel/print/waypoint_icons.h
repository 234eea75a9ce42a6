// The waypoint icons printed on the chart: 37 cells of 16 by 16 pixels in
// one picture strip and one mask strip (white in the mask is transparent;
// the picture is black there, so that invert-and-mask printing leaves the
// paper alone).
#pragma once

#include <QImage>

namespace Oravel::Print {

constexpr int kWaypointIconCount = 37;
constexpr int kWaypointIconSize = 16;

const QImage& WaypointIconPictures();  // 592 x 16
const QImage& WaypointIconMasks();     // 593 x 16

}  // namespace Oravel::Print
