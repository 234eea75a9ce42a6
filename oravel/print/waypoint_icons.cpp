#include "oravel/print/waypoint_icons.h"

#include "common/icons/waypoint_icon_art.h"

namespace Oravel::Print {

namespace {

struct IconArt {
  QImage pictures;
  QImage masks;
};

// The Day row and the mask row of the program's one icon strip; the mask
// has one white column more at its end.
IconArt MakeArt() {
  const QImage& strip = ::IconArt::WaypointIconStrip();
  const int width = kWaypointIconCount * kWaypointIconSize;
  IconArt art;
  art.pictures = strip.copy(0, ::IconArt::kDayRow, width, kWaypointIconSize);
  art.masks = QImage(width + 1, kWaypointIconSize, QImage::Format_RGB32);
  art.masks.fill(Qt::white);
  for (int y = 0; y < kWaypointIconSize; ++y)
    for (int x = 0; x < width; ++x) art.masks.setPixel(x, y, strip.pixel(x, ::IconArt::kMaskRow + y));
  return art;
}

const IconArt& Art() {
  static const IconArt art = MakeArt();
  return art;
}

}  // namespace

const QImage& WaypointIconPictures() { return Art().pictures; }
const QImage& WaypointIconMasks() { return Art().masks; }

}  // namespace Oravel::Print
