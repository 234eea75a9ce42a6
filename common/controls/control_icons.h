// The panel pictures of the shared controls: the screen switch, zoom, pan
// and centre icons of the remote panels and the dimming pattern of their
// unlit lamps, drawn here rather than loaded.
#pragma once

#include <QIcon>
#include <QImage>

namespace Controls {

// 30647 screen off, 30648 screen on; pans 30652 right, 30653 left, 30654
// down, 30655 up with their lit forms 30658, 30657, 30656, 30659; 30669
// centre and 30670 lit; 30671 zoom out and 30678 lit; 30672 zoom in and
// 30677 lit. A null icon for any other id.
QIcon DrawPanelIcon(int id);
// 30329: the 8 x 8 checker of black and white that dims a lamp; a null
// image for any other id.
QImage DrawPanelBitmap(int id);

}  // namespace Controls
